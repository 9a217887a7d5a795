// Work shared out over the worker threads: every part runs exactly once and
// is done when the call returns, also when two threads ask at once.
#include "shared/Workers.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <vector>

TEST(Workers, EveryPartRunsOnceAndIsDoneOnReturn)
{
    ASSERT_GE(WorkerParts(), 1u);
    for (const size_t parts : {size_t(0), size_t(1), WorkerParts(), WorkerParts() + 3, size_t(64)}) {
        std::vector<int> runs(parts);
        for (int pass = 0; pass < 200; ++pass) {
            // Plain ints, no atomics: what a part wrote must be visible
            // here once the call returns.
            RunInParts(parts, [&](size_t P) { ++runs[P]; });
            for (size_t p = 0; p < parts; ++p) ASSERT_EQ(runs[p], pass + 1) << parts << " parts, part " << p;
        }
    }
}

TEST(Workers, APartThatThrowsFailsTheCallAfterTheOthersFinish)
{
    const size_t parts = WorkerParts() + 1;
    for (size_t failing = 0; failing < parts; ++failing) {
        std::vector<int> runs(parts);
        EXPECT_THROW(RunInParts(parts,
                                [&](size_t P) {
                                    if (P == failing) throw std::bad_alloc();
                                    ++runs[P];
                                }),
                     std::bad_alloc)
            << failing;
        for (size_t p = 0; p < parts; ++p) EXPECT_EQ(runs[p], p == failing ? 0 : 1) << failing << ", part " << p;
        // The workers are free again.
        RunInParts(parts, [&](size_t P) { ++runs[P]; });
        EXPECT_EQ(runs[failing], 1);
    }
}

TEST(Workers, TwoThreadsAskingAtOnceBothGetEveryPart)
{
    constexpr size_t kParts = 6;
    auto ask = [](std::vector<int>& Runs) {
        for (int pass = 0; pass < 300; ++pass)
            RunInParts(kParts, [&](size_t P) {
                // Long enough for the other thread to ask meanwhile.
                volatile int spin = 0;
                for (int i = 0; i < 2000; ++i) spin = spin + i;
                ++Runs[P];
            });
    };
    std::vector<int> a(kParts), b(kParts);
    std::thread other(ask, std::ref(b));
    ask(a);
    other.join();
    for (size_t p = 0; p < kParts; ++p) {
        EXPECT_EQ(a[p], 300) << p;
        EXPECT_EQ(b[p], 300) << p;
    }
}
