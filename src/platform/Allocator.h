#pragma once
// Heap settings both programs apply at start (and the benchmarks, so that
// they time what a user gets).
void ApplyAllocatorSettings();
