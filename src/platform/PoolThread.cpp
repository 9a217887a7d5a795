#include "platform/PoolThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <mutex>

void RunOnPoolThread(const std::function<void()>& Work)
{
    RunOnPoolThreads(1, [&Work](int) { Work(); });
}

void RunOnPoolThreads(int Count, const std::function<void(int)>& Work)
{
    if (Count < 1) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        for (int i = 0; i < Count; ++i) Work(i);
        return;
    }
    // Each thread started takes the next call until none is left, so that
    // every call runs on a pool thread however many of them could start.
    std::atomic<int> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    QSemaphore done;
    auto take = [&] {
        for (int i = next++; i < Count; i = next++) {
            try {
                Work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock);
                if (!error) error = std::current_exception();
            }
        }
        done.release();
    };
    int started = 0;
    while (started < Count && pool->tryStart(take)) ++started;
    if (started == 0) {
        for (int i = 0; i < Count; ++i) Work(i);
        return;
    }
    done.acquire(started);
    if (error) std::rethrow_exception(error);
}
