#pragma once
// Small builders and comparisons for the board object tests.
#include "layout/board/LayoutDocument.h"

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
