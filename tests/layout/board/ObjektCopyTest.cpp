// A fresh copy of an object is made in place, member by member; a record
// that is refilled (the clipboard's) is overwritten. Both must hold the
// same: every field byte, list and link, for every kind of object.
#include "ObjektTable.h"

#include "layout/board/ObjektList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every member of the object, the run-time bytes and links included.
std::string Whole(const TObjekt& O)
{
    std::ostringstream s;
    const auto* f = reinterpret_cast<const unsigned char*>(static_cast<const TObjektFields*>(&O));
    for (size_t i = 0; i < sizeof(TObjektFields); ++i) s << int(f[i]) << '.';
    s << " groups";
    for (std::int32_t g : O.Groups) s << ' ' << g;
    s << " points";
    for (const TPoint& p : O.Points) s << ' ' << p.X << ',' << p.Y;
    s << " text " << O.Text.c_str() << " bands";
    for (const TObjekt* c : O.Connections) s << ' ' << c;
    s << " twin " << O.Twin << " route " << O.RouteStart << ' ' << O.RouteEnd << " index " << O.TwinIndex
      << " record " << O.UndoRecord.get();
    for (const auto& c : O.Children) s << " [" << Whole(*c) << ']';
    return s.str();
}

// Run-time bytes a copy must not take.
void Dirty(TObjekt& O)
{
    O.Selected = 1;
    O.DrawLayer = 3;
    O.PrintMode = 1;
    O.Copied = 1;
    O.RunTimeSpare = 7;
    O.Closed = O.Kind == okArea ? 0 : 1;
    O.TwinIndex = 5;
}

} // namespace

TEST(ObjektCopy, AFreshCopyHoldsWhatARefilledRecordHolds)
{
    std::vector<TTableObjekt> table = BaseShapes();
    TObjekt partner, other;
    partner.Kind = other.Kind = okPad;
    // A pad with twin and rubber bands, a routed track and an unrouted one
    // that still carries stale route ends.
    auto linked = MakePad(TPoint(0, 0));
    linked->Twin = &partner;
    linked->Connections.push_back(&partner);
    linked->Connections.push_back(&other);
    linked->Groups = {3, 8};
    table.push_back({"linked pad", std::move(linked)});
    for (const bool routed : {true, false}) {
        auto track = MakeTrack({{0, 0}, {100, 0}});
        track->Autorouted = routed ? 1 : 0;
        track->RouteStart = &partner;
        track->RouteEnd = &other;
        table.push_back({routed ? "routed track" : "stale route ends", std::move(track)});
    }
    // What the refilled record held before: a layout text with strokes and
    // every link, so that anything left over shows.
    auto stale = [&] {
        auto d = MakeTrack({{9, 9}, {8, 8}, {7, 7}});
        d->Kind = okLineText;
        d->Text = "stale text that is long enough to leave the inline room";
        d->Groups = {1, 2, 3};
        d->Connections.push_back(&other);
        d->Twin = d->RouteStart = d->RouteEnd = &other;
        d->Children.push_back(MakeTrack({{1, 1}, {2, 2}}));
        Dirty(*d);
        return d;
    };
    for (TTableObjekt& t : table) {
        SCOPED_TRACE(t.Name);
        Dirty(*t.O);
        t.O->Copied = 0;
        for (const auto& c : t.O->Children) {
            Dirty(*c);
            c->Copied = 0;
        }
        const std::unique_ptr<TObjekt> fresh = CopyObjekt(*t.O);
        const std::unique_ptr<TObjekt> refilled = stale();
        CopyObjekt(*t.O, *refilled);
        EXPECT_EQ(Whole(*fresh), Whole(*refilled));
        // The copy is the source's content: its stored record and points.
        EXPECT_EQ(Snapshot(*fresh), Snapshot(*t.O));
        EXPECT_EQ(fresh->Selected, t.O->Selected);
        EXPECT_EQ(fresh->Closed, t.O->Kind == okArea ? 1 : 0);
        EXPECT_EQ(fresh->Copied | fresh->DrawLayer | fresh->PrintMode | fresh->RunTimeSpare, 0);
        // The source and its strokes are marked as copied.
        EXPECT_EQ(t.O->Copied, 1);
        for (const auto& c : t.O->Children) EXPECT_EQ(c->Copied, 1);
    }
}
