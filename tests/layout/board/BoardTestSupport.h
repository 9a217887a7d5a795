#pragma once
// Small builders and comparisons for the board object tests.
#include "layout/board/LayoutDocument.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline std::unique_ptr<TObjekt> MakeTrack(std::vector<TPoint> Pts, int Width = 80, int Layer = 1)
{
    auto o = std::make_unique<TObjekt>();
    InitTrack(*o, Width, Layer);
    for (const TPoint& p : Pts) ObjektAddPoint(*o, p);
    return o;
}

inline std::unique_ptr<TObjekt> MakeArea(std::vector<TPoint> Pts, int Width = 20, int Layer = 1)
{
    auto o = std::make_unique<TObjekt>();
    InitArea(*o, Width, Layer);
    for (const TPoint& p : Pts) ObjektAddPoint(*o, p);
    return o;
}

inline std::unique_ptr<TObjekt> MakePad(TPoint C, int R = 100, int r = 40, int Layer = 1, int Form = pfRound)
{
    auto o = std::make_unique<TObjekt>();
    InitPad(*o, C, R, r, Layer, Form);
    return o;
}

inline std::unique_ptr<TObjekt> MakeSmd(TPoint C, int W, int H, int Layer = 1)
{
    auto o = std::make_unique<TObjekt>();
    InitSmdPad(*o, C, W, H, Layer);
    return o;
}

inline std::unique_ptr<TObjekt> MakeRing(TPoint C, int R, int r, int Start, int End, bool Filled = false,
                                         int Layer = 1)
{
    auto o = std::make_unique<TObjekt>();
    InitRing(*o, C, R, r, Layer, 1);
    o->Angle = Start;
    o->Width = End;
    o->Filled = Filled ? 1 : 0;
    return o;
}

// Everything a transform may change, as one comparable string: the stored
// bytes, the points and the children.
inline std::string Snapshot(const TObjekt& O)
{
    TMemoryStream s;
    ObjektWriteFileRecord(s, O);
    std::string out = s.Data().toHex().toStdString();
    for (const TPoint& p : O.Points) out += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    for (const auto& c : O.Children) out += " [" + Snapshot(*c) + "]";
    return out;
}

// A document with one current board.
inline void AddCurrentBoard(TLayoutDocument& Doc)
{
    Doc.MakeBoardCurrent(Doc.AddBoardEntry(NewPlatine()));
}

// A document with one current board that objects are added to.
struct TTestBoard {
    TLayoutDocument Doc;
    TTestBoard() { AddCurrentBoard(Doc); }
    TObjekt& Add(std::unique_ptr<TObjekt> O)
    {
        Doc.Objekte->push_back(std::move(O));
        return *Doc.Objekte->back();
    }
};

// The group ids of a list of objects, one list of ids per object.
using TGroupLists = std::vector<std::vector<std::int32_t>>;

// The gaps in the group numbering closed by the scan itself, on plain
// lists: m is the next free group id (the highest outermost id plus 1),
// the ids 1 to m are visited in order, a run of unused ids ends at the next
// used one, which lowers every id above the run's first by the run's
// length, and the scan goes on with the next id. Only a long run of unused
// ids is stepped over at once.
inline void WalkGroupIds(TGroupLists& L)
{
    long long top = 0;
    for (const auto& g : L) top = std::max<long long>(top, g.empty() ? 0 : g.back());
    const long long m = std::clamp<long long>(top + 1, 1, INT32_MAX);
    const auto used = [&](long long Id) {
        for (const auto& g : L)
            if (std::find(g.begin(), g.end(), Id) != g.end()) return true;
        return false;
    };
    const auto nextUsed = [&](long long Id) {
        long long n = LLONG_MAX;
        for (const auto& g : L)
            for (std::int32_t x : g)
                if (x > Id) n = std::min<long long>(n, x);
        return n;
    };
    long long runStart = 0, runLength = 0;
    for (long long id = 1; id <= m; ++id) {
        if (!used(id)) {
            const long long stop = std::min(nextUsed(id), m + 1);
            if (runLength == 0) runStart = id;
            runLength += stop - id;
            id = stop - 1;
            continue;
        }
        if (runLength == 0) continue;
        for (auto& g : L)
            for (std::int32_t& x : g)
                if (x > runStart) x = static_cast<std::int32_t>(x - runLength);
        runLength = 0;
    }
}
