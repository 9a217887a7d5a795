#pragma once
// Qt's raster painting and some of the C library run wide vector code
// (AVX) and may return with the upper halves of the vector registers still
// in use. Until something clears them, every plain (SSE) floating-point
// instruction of ours that follows pays for merging into those halves: the
// hit test of a mouse move right after a repaint of the status line or the
// rulers measured twice as slow as the same test with nothing painted
// before it. Clearing the halves costs a single instruction; it leaves the
// low halves, which our code uses, as they are.
#if defined(__x86_64__) || defined(__i386__)

inline void ReleaseWideVectorState()
{
    // The instruction exists only where the processor knows AVX.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) asm volatile("vzeroupper");
}

#else

inline void ReleaseWideVectorState() {}

#endif
