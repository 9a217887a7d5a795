#include "platform/PoolThread.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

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
