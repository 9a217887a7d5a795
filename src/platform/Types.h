#pragma once
// Plain value types of the window system that the drawing code is written
// against: integer points and rectangles in device or logical units, and
// 32-bit colours in the 0x00BBGGRR layout.
#include <cstdint>
#include <string>

using TColor = std::int32_t;

struct TPoint {
    int X = 0;
    int Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x, int y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Left and top are inside the rectangle, right and bottom outside, as the
// window system has it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Strings of the files and models: bytes in the Windows Western code page.
using AnsiString = std::string;

// PtInRect: left and top edges inclusive, right and bottom exclusive.
constexpr bool PtInRect(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// IntersectRect: true when the two rectangles share an area; Out receives it.
bool IntersectRect(TRect& Out, const TRect& A, const TRect& B);
// UnionRect: the smallest rectangle holding both (an empty one is ignored).
bool UnionRect(TRect& Out, const TRect& A, const TRect& B);
void InflateRect(TRect& R, int dx, int dy);
void OffsetRect(TRect& R, int dx, int dy);
