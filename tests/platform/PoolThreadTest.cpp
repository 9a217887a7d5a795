#include "platform/PoolThread.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

// Work runs on one of the threads of Qt's pool, this thread waiting for it;
// called there, it runs at once; what it throws comes back to the caller.
TEST(PoolThread, RunsOnAPoolThreadAndHandsBackWhatWorkThrows)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    ASSERT_FALSE(pool->contains(QThread::currentThread()));
    bool onPool = false, nestedHere = false;
    int value = 0;
    RunOnPoolThread([&] {
        onPool = pool->contains(QThread::currentThread());
        const QThread* outer = QThread::currentThread();
        RunOnPoolThread([&] { nestedHere = QThread::currentThread() == outer; });
        value = 42;
    });
    EXPECT_TRUE(onPool);
    EXPECT_TRUE(nestedHere);
    EXPECT_EQ(value, 42);   // written before the call returned
    EXPECT_THROW(RunOnPoolThread([] { throw std::runtime_error("out of memory"); }), std::runtime_error);
    // The pool is still there for the next call.
    bool again = false;
    RunOnPoolThread([&] { again = pool->contains(QThread::currentThread()); });
    EXPECT_TRUE(again);
}

// Every call runs once, on a pool thread, however many the pool can start;
// on a pool thread the calls run there; the first exception comes back
// once all calls have ended.
TEST(PoolThread, RunsEveryPartOnceOnPoolThreads)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    for (const int count : {1, 3, 8, 40}) {
        SCOPED_TRACE(count);
        std::vector<int> runs(static_cast<size_t>(count), 0);
        std::vector<char> onPool(static_cast<size_t>(count), 0);
        RunOnPoolThreads(count, [&](int I) {
            ++runs[static_cast<size_t>(I)];
            onPool[static_cast<size_t>(I)] = pool->contains(QThread::currentThread());
        });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(runs[static_cast<size_t>(i)], 1);
            EXPECT_TRUE(onPool[static_cast<size_t>(i)]);
        }
    }
    std::vector<const QThread*> nested(4, nullptr);
    const QThread* outer = nullptr;
    RunOnPoolThread([&] {
        outer = QThread::currentThread();
        RunOnPoolThreads(4, [&](int I) { nested[static_cast<size_t>(I)] = QThread::currentThread(); });
    });
    for (const QThread* t : nested) EXPECT_EQ(t, outer);
    std::atomic<int> ended{0};
    EXPECT_THROW(RunOnPoolThreads(6,
                                  [&](int I) {
                                      ++ended;
                                      if (I % 2) throw std::runtime_error("out of memory");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 6);
}
