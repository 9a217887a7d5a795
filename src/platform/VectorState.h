#pragma once
// Painting with Qt (the raster engine, the text and font code) runs wide
// vector code (AVX) and can return with the upper halves of the vector
// registers still marked in use: the processor's in-use bits say so right
// after a repaint of the status line or the rulers. Until something clears
// them, the plain (SSE) floating-point code of ours that follows pays for
// merging into those halves on every instruction: the hit test of a mouse
// move right after such a repaint measured twice as slow as the same test
// with nothing painted before it. Clearing them is a single instruction and
// leaves the low halves, all that our code uses, as they are.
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
