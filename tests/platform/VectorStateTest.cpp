// The upper halves of the vector registers, left in use by wide code, are
// released again: what a mouse move relies on after a repaint.
#include "platform/VectorState.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// Whether the processor reports which parts of its register state are in
// use (XGETBV with ECX = 1), and knows AVX at all.
bool InUseBitsReadable()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 0xD || !__builtin_cpu_supports("avx")) return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & 4) != 0;
}

// Bit 2: the upper halves of the 256-bit registers hold something.
bool UpperHalvesInUse()
{
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) != 0;
}

} // namespace

TEST(VectorState, ReleasesTheUpperHalvesThatWideCodeLeftInUse)
{
    if (!InUseBitsReadable()) GTEST_SKIP() << "the processor does not report its register state in use";
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
    ASSERT_TRUE(UpperHalvesInUse());
    ReleaseWideVectorState();
    EXPECT_FALSE(UpperHalvesInUse());
}

#endif
