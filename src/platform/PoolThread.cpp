#include "platform/PoolThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

void RunOnPoolThread(const std::function<void()>& Work)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        Work();
        return;
    }
    std::exception_ptr error;
    QSemaphore done;
    const bool started = pool->tryStart([&] {
        try {
            Work();
        } catch (...) {
            error = std::current_exception();
        }
        done.release();
    });
    if (!started) {
        Work();
        return;
    }
    done.acquire();
    if (error) std::rethrow_exception(error);
}
