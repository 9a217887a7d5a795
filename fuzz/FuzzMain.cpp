// The libFuzzer entry points of one target, chosen when it is built.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

#ifndef TM_FUZZ_TARGET
#error "TM_FUZZ_TARGET names the target this program runs"
#endif

namespace {
// Set by the initializer, which libFuzzer calls before the first input; the run below uses it
// unchecked.
const TFuzzTarget* Target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInit();
    Target = FindFuzzTarget(TM_FUZZ_TARGET);
    if (!Target) {
        std::fprintf(stderr, "unknown fuzz target %s\n", TM_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string failed = Target->Run(Data, Size);
    if (!failed.empty()) {
        std::fprintf(stderr, "%s: property failed: %s\n", Target->Name, failed.c_str());
        // libFuzzer takes the abort for a crash and keeps the input. A plain return means the
        // input passed.
        std::abort();
    }
    return 0;
}
