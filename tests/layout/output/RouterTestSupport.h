#pragma once
// Boards for the router and flood tests, and a view that records what the
// router shows.
#include "layout/output/AutoRoute.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// A view that keeps the status texts and routing windows it was given.
struct TRecordingView : TAutoRouteView {
    std::vector<QString> Statuses;
    std::vector<TRect> Windows;   // every toggle, so each window twice
    bool Busy = false;   // the hourglass is shown
    void SetStatus(const QString& Text) override { Statuses.push_back(Text); }
    void ToggleRouteWindow(const TRect& R) override { Windows.push_back(R); }
    void SetBusyCursor(bool On) override { Busy = On; }
};

// A document with one current board of the given size (board units) at
// zoom 0.1, shown unscrolled, routing on layer 1.
inline std::unique_ptr<TLayoutDocument> MakeBoardDoc(int Width = 10000, int Height = 10000)
{
    auto doc = std::make_unique<TLayoutDocument>();
    doc->MakeBoardCurrent(doc->AddBoardEntry(NewPlatine()));
    doc->BoardWidth = Width;
    doc->BoardHeight = Height;
    doc->Zoom = 0.1;
    doc->PaintSurface.Origin = [] { return TPoint(0, 0); };
    return doc;
}

inline TObjekt* AddObjekt(TLayoutDocument& Doc, std::unique_ptr<TObjekt> O)
{
    Doc.Objekte->push_back(std::move(O));
    return Doc.Objekte->back().get();
}

inline TObjekt* AddPad(TLayoutDocument& Doc, TPoint C, int R = 60, int Drill = 30, int Layer = 1, int Form = pfRound)
{
    auto o = std::make_unique<TObjekt>();
    InitPad(*o, C, R, Drill, Layer, Form);
    o->Freistanz = 40;
    return AddObjekt(Doc, std::move(o));
}

inline TObjekt* AddSmd(TLayoutDocument& Doc, TPoint C, int W, int H, int Layer = 1)
{
    auto o = std::make_unique<TObjekt>();
    InitSmdPad(*o, C, W, H, Layer);
    o->Freistanz = 40;
    return AddObjekt(Doc, std::move(o));
}

inline TObjekt* AddTrack(TLayoutDocument& Doc, std::vector<TPoint> Pts, int Width = 80, int Layer = 1,
                         int Clearance = 40)
{
    auto o = std::make_unique<TObjekt>();
    InitTrack(*o, Width, Layer);
    o->Freistanz = Clearance;
    for (const TPoint& p : Pts) ObjektAddPoint(*o, p);
    return AddObjekt(Doc, std::move(o));
}

inline TObjekt* AddArea(TLayoutDocument& Doc, std::vector<TPoint> Pts, int Layer = 1, bool KeepOut = false)
{
    auto o = std::make_unique<TObjekt>();
    InitArea(*o, 20, Layer);
    o->Sperrflaeche = KeepOut ? 1 : 0;
    o->Freistanz = 40;
    for (const TPoint& p : Pts) ObjektAddPoint(*o, p);
    return AddObjekt(Doc, std::move(o));
}

inline void Connect(TObjekt* A, TObjekt* B)
{
    A->Connections.push_back(B);
    B->Connections.push_back(A);
}

// The centre of grid cell (X, Y) at pitch P, in board units.
inline TPoint CellCentreAt(int X, int Y, int P) { return TPoint(X * P + P / 2, -Y * P - P / 2); }

inline int IndexOf(const TLayoutDocument& Doc, const TObjekt* O) { return IndexOfObjekt(*Doc.Objekte, O); }

// Selects the two pads of a band directly, as the hover test does.
inline void PickBand(TLayoutDocument& Doc, TObjekt* A, TObjekt* B)
{
    DeselectAllObjekte(Doc);
    Doc.SetSelected(*A, true);
    Doc.SetSelected(*B, true);
}

// Everything the router may change on the board, as one string: per object
// its kind, layer, selection, width, flags, points and connections (by
// index), route ends (by index).
inline std::string BoardState(const TLayoutDocument& Doc)
{
    std::string out;
    auto field = [&out](const char* Name, long long V) {
        out += Name;
        out += std::to_string(V);
    };
    for (const auto& o : *Doc.Objekte) {
        field("", o->Kind);
        field(" L", o->Layer);
        field(" s", o->Selected);
        field(" w", o->Width);
        field(" a", o->Autorouted);
        for (const TPoint& p : o->Points) {
            field(" ", p.X);
            field(",", p.Y);
        }
        out += " c[";
        for (const TObjekt* c : o->Connections) field(" ", IndexOf(Doc, c));
        field(" ] r", IndexOf(Doc, o->RouteStart));
        field(",", IndexOf(Doc, o->RouteEnd));
        out += "\n";
    }
    return out;
}
