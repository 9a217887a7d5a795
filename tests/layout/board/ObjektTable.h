/*
 * Builds one list of hand-picked shapes near the origin, then repeats that list for every pairing
 * of turn count and mirroring, changing each object in place. Each call makes new objects and
 * hands over their ownership, so a test may edit them or move them out without touching another
 * table. The order is fixed, and the snapshot tests pick objects by position, so a shape inserted
 * early shifts which ones they edit.
 */
#pragma once
// A table of objects of every kind and shape, each also turned a quarter,
// a half and three quarters and mirrored, on all four layers: the cases
// over which the fast paths (row-limited hit tests, direct bounds, the
// spatial index, snapshots) must give exactly what the plain ones give.
#include "BoardTestSupport.h"

#include <string>
#include <vector>

struct TTableObjekt {
    std::string Name;
    std::unique_ptr<TObjekt> O;
};

inline std::vector<TTableObjekt> BaseShapes()
{
    std::vector<TTableObjekt> v;
    // Takes ownership of the object, so fields such as Closed must be set before the call; the
    // caller's pointer is empty afterwards.
    auto add = [&v](std::string Name, std::unique_ptr<TObjekt> O) { v.push_back({std::move(Name), std::move(O)}); };
    for (int form = 1; form <= 9; ++form) add("pad form " + std::to_string(form), MakePad(TPoint(0, 0), 120, 40, 1, form));
    add("plain hole", MakePad(TPoint(0, 0), 60, 60));
    add("smd", MakeSmd(TPoint(0, 0), 101, 250));
    // The last segment is only one unit long, from x 150 to 151.
    add("track", MakeTrack({{-300, -40}, {0, 0}, {150, 260}, {151, 260}}, 60));
    add("zero-length track", MakeTrack({{5, 5}, {5, 5}}, 30));
    add("track of width 0", MakeTrack({{-200, 10}, {200, -13}}, 0));
    add("area", MakeArea({{-250, -200}, {250, -180}, {100, 0}, {260, 220}, {-240, 210}}, 20));
    auto open = MakeArea({{-150, 0}, {0, 150}, {150, 0}}, 40);
    open->Closed = 0;
    add("open area", std::move(open));
    auto keepOut = MakeArea({{-100, -100}, {100, -100}, {0, 120}}, 10);
    keepOut->Sperrflaeche = 1;
    add("keep-out area", std::move(keepOut));
    add("full ring", MakeRing(TPoint(0, 0), 200, 120, 0, 0));
    add("filled ring", MakeRing(TPoint(0, 0), 150, 60, 45, 45, true));
    // Includes ends smaller than their start (350 to 10, 91 to 89, 270 to 0) and a span of just 1
    // (180 to 181).
    for (const auto& [s, e] : std::vector<std::pair<int, int>>{{0, 90}, {30, 200}, {350, 10}, {91, 89}, {180, 181}, {270, 0}}) {
        add("arc " + std::to_string(s) + "-" + std::to_string(e), MakeRing(TPoint(0, 0), 220, 150, s, e));
        add("filled arc " + std::to_string(s) + "-" + std::to_string(e), MakeRing(TPoint(0, 0), 180, 20, s, e, true));
    }
    add("pie", MakeRing(TPoint(0, 0), 160, 0, 10, 100, true));
    auto line = std::make_unique<TObjekt>();
    line->Kind = okLine;
    line->X = -180;
    line->Y = 30;
    line->X2 = 170;
    line->Y2 = -90;
    line->Width = 50;
    line->Layer = 1;
    add("line", std::move(line));
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->X = -100;
    font->Y = 40;
    font->X2 = 220;
    font->Y2 = -30;
    font->Width = -40;
    font->Layer = 2;
    font->Text = "Font";
    add("font text", std::move(font));
    auto text = std::make_unique<TObjekt>();
    InitLineText(*text, TPoint(-150, -40), "R7", 300, 1, 1, 0, 2, false, false);
    text->Children.push_back(MakeTrack({{-150, -40}, {-150, 60}, {-90, 60}, {-150, 10}, {-90, -40}}, 25, 2));
    text->Children.push_back(MakeTrack({{-60, 60}, {0, 60}, {-40, -40}}, 25, 2));
    add("layout text", std::move(text));
    return v;
}

// Every base shape moved off the origin, in four turns, each also mirrored,
// and cycled over the four layers.
inline std::vector<TTableObjekt> ObjektTable()
{
    std::vector<TTableObjekt> out;
    int layer = 0;
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            // Built anew for each pass, because the objects are changed in place and then moved
            // into the result.
            std::vector<TTableObjekt> shapes = BaseShapes();
            for (TTableObjekt& t : shapes) {
                ObjektMove(*t.O, 1234, -567);
                for (int q = 0; q < turns; ++q) ObjektRotate90(*t.O, TPoint(1000, -500));
                if (mirrored) ObjektMirrorX(*t.O, TPoint(1300, 0));
                // Replaces the layer set in BaseShapes. The counter runs on across passes: with 35
                // shapes, the first one gets layer 1, then 1 + 35 % 4 = 4 in the next pass. A
                // shape count divisible by 4 would leave each shape on one layer throughout.
                t.O->Layer = static_cast<Byte>(1 + layer++ % 4);
                // Strokes carry their own layer, so they must follow their text.
                for (auto& c : t.O->Children) c->Layer = t.O->Layer;
                t.Name += ", " + std::to_string(turns) + " turns" + (mirrored ? ", mirrored" : "") + ", layer " +
                          std::to_string(t.O->Layer);
                out.push_back(std::move(t));
            }
        }
    return out;
}
