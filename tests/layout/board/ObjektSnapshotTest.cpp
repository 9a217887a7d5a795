// Undo snapshots give back exactly what a deep copy gives, whatever was
// changed in between and however it was changed; unchanged objects are
// shared and kept.
#include "ObjektTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_map>

namespace {

// A list as the project file would hold it: every object's stored bytes,
// text, groups, points and strokes, and its links by index.
std::string Image(const TObjektList& L)
{
    std::unordered_map<const TObjekt*, int> at;
    at.reserve(L.size());
    for (size_t i = 0; i < L.size(); ++i) at.emplace(L[i].get(), static_cast<int>(i));
    auto index = [&at](const TObjekt* O) {
        const auto it = O ? at.find(O) : at.end();
        return it == at.end() ? -1 : it->second;
    };
    std::string out;
    for (const auto& o : L) {
        out += Snapshot(*o) + " text " + o->Text + " groups";
        for (std::int32_t g : o->Groups) out += " " + std::to_string(g);
        out += " twin " + std::to_string(index(o->Twin)) + " bands";
        for (const TObjekt* c : o->Connections) out += " " + std::to_string(index(c));
        out += " route " + std::to_string(index(o->RouteStart)) + " " + std::to_string(index(o->RouteEnd));
        out += " sel " + std::to_string(o->Selected) + "\n";
    }
    return out;
}

// The table's objects in one list, with a twin pair, rubber bands and a
// routed track between its pads.
TObjektList LinkedBoard()
{
    TObjektList l;
    for (TTableObjekt& t : ObjektTable()) l.push_back(std::move(t.O));
    std::vector<TObjekt*> pads;
    for (auto& o : l)
        if (o->Kind == okPad) pads.push_back(o.get());
    pads[0]->Twin = pads[1];
    pads[1]->Twin = pads[0];
    pads[2]->Connections = {pads[3], pads[5]};
    pads[3]->Connections = {pads[2]};
    pads[5]->Connections = {pads[2]};
    for (auto& o : l)
        if (o->Kind == okTrack) {
            o->Autorouted = 1;
            o->RouteStart = pads[4];
            o->RouteEnd = pads[6];
            break;
        }
    return l;
}

TObjekt& FirstOf(TObjektList& L, Byte Kind, size_t From = 0)
{
    for (size_t i = From; i < L.size(); ++i)
        if (L[i]->Kind == Kind) return *L[i];
    throw std::logic_error("kind missing");
}

// Thousands of tracks and pads in front of the linked table: a list that
// long is compared in parts on several threads, and its links cross the
// parts (rubber bands, twins and route ends to pads far away).
TObjektList LargeLinkedBoard()
{
    TObjektList l;
    std::vector<TObjekt*> pads;
    for (int i = 0; i < 4400; ++i) {
        if (i % 3 == 0) {
            l.push_back(MakePad(TPoint(i, -i), 100 + i % 7));
            pads.push_back(l.back().get());
        } else {
            l.push_back(MakeTrack({{i, 0}, {i + 50, 20}}, 60 + i % 5));
            if (i % 5 == 0) ObjektAddGroup(*l.back(), 1 + i % 40);
        }
    }
    const size_t n = pads.size();
    for (size_t k = 0; k + n / 2 < n; k += 7) {
        pads[k]->Connections = {pads[k + n / 2], pads[n - 1 - k]};
        pads[k + n / 2]->Connections = {pads[k]};
    }
    for (size_t k = 1; k + n / 3 < n; k += 11) {
        pads[k]->Twin = pads[k + n / 3];
        pads[k + n / 3]->Twin = pads[k];
    }
    for (size_t i = 1; i < l.size(); i += 13)
        if (l[i]->Kind == okTrack) {
            l[i]->Autorouted = 1;
            l[i]->RouteStart = pads[(i * 31) % n];
            l[i]->RouteEnd = pads[n - 1 - (i * 17) % n];
        }
    TObjektList table = LinkedBoard();
    for (auto& o : table) l.push_back(std::move(o));
    return l;
}

} // namespace

TEST(ObjektSnapshot, RestoresExactlyWhateverChangedInBetween)
{
    // Each edit is made to the table, which starts at B.
    using TEdit = std::function<void(TObjektList&, size_t)>;
    const std::pair<const char*, TEdit> edits[] = {
        {"nothing", [](TObjektList&, size_t) {}},
        {"a move", [](TObjektList& L, size_t B) { ObjektMove(*L[B + 7], 5, -3); }},
        {"a point changed in place", [](TObjektList& L, size_t B) { FirstOf(L, okTrack, B).Points[1].X += 1; }},
        {"a point added", [](TObjektList& L, size_t B) { ObjektAddPoint(FirstOf(L, okArea, B), TPoint(1, 1)); }},
        {"a reserved byte", [](TObjektList& L, size_t B) { L[B + 3]->Reserved[17] ^= 0x40; }},
        {"the spare, marked and old-group bytes", [](TObjektList& L, size_t B) {
             L[B + 4]->Spare = 9;
             L[B + 5]->Marked = 1;
             L[B + 6]->OldGroup = 7;
         }},
        {"a text character", [](TObjektList& L, size_t B) { FirstOf(L, okFontText, B).Text[0] = 'X'; }},
        {"a group id", [](TObjektList& L, size_t B) { ObjektAddGroup(*L[B + 2], 99); }},
        {"a stroke of a layout text", [](TObjektList& L, size_t B) { FirstOf(L, okLineText, B).Children[1]->Points[0].Y -= 2; }},
        {"the selection", [](TObjektList& L, size_t B) { L[B]->Selected = 1; }},
        {"a twin dropped", [](TObjektList& L, size_t B) {
             TObjekt& p = FirstOf(L, okPad, B);
             p.Twin->Twin = nullptr;
             p.Twin = nullptr;
         }},
        {"rubber bands and route ends", [](TObjektList& L, size_t) {
             for (auto& o : L) {
                 o->Connections.clear();
                 o->RouteStart = o->RouteEnd = nullptr;
             }
         }},
        {"rubber bands added to pads that stay as they were", [](TObjektList& L, size_t B) {
             std::vector<TObjekt*> pads;
             for (size_t i = B; i < L.size(); ++i)
                 if (L[i]->Kind == okPad) pads.push_back(L[i].get());
             pads[4]->Connections = {pads[6], pads[2]};
             pads[6]->Connections = {pads[4]};
             pads[2]->Connections.push_back(pads[4]);
         }},
        {"an object removed from the middle", [](TObjektList& L, size_t B) { L.erase(L.begin() + static_cast<std::ptrdiff_t>(B + 10)); }},
        {"an object inserted at the front", [](TObjektList& L, size_t) { L.insert(L.begin(), MakePad(TPoint(1, 2))); }},
        {"the list reversed", [](TObjektList& L, size_t) { std::reverse(L.begin(), L.end()); }},
        // The rest of the board stays in place, so the two are looked up
        // among the few objects an undo step does not keep.
        {"two pads swapped", [](TObjektList& L, size_t B) {
             std::vector<size_t> pads;
             for (size_t i = B; i < L.size(); ++i)
                 if (L[i]->Kind == okPad) pads.push_back(i);
             std::swap(L[pads[1]], L[pads[3]]);
         }},
        {"everything gone", [](TObjektList& L, size_t) { L.clear(); }},
    };
    for (const bool large : {false, true})
        for (const auto& [name, edit] : edits)
            for (const bool onePass : {false, true}) {
                const std::string what = std::string(name) + (onePass ? ", one pass" : "") + (large ? ", large" : "");
                TObjektList board = large ? LargeLinkedBoard() : LinkedBoard();
                const size_t table = large ? board.size() - LinkedBoard().size() : 0;
                const std::string before = Image(board);
                TObjektSnapshot snapshot(board);
                edit(board, table);
                for (auto& o : board) o->Selected = 0;   // copies are never selected
                const std::string changed = Image(board);
                // Undo takes the snapshot of the current state and restores
                // the older one: in two steps, or in the one pass Undo uses.
                std::unique_ptr<TObjektSnapshot> current;
                if (onePass) {
                    current = snapshot.StepInto(board);
                } else {
                    current = std::make_unique<TObjektSnapshot>(board, &snapshot, false);
                    snapshot.RestoreInto(board);
                }
                EXPECT_EQ(Image(board), before) << what;
                // The snapshot of the changed state gives that state back.
                TObjektList again;
                current->CopyTo(again);
                EXPECT_EQ(Image(again), changed) << what;
            }
}

TEST(ObjektSnapshot, UnchangedObjectsAreKeptAndCopiesAreFresh)
{
    for (const bool onePass : {false, true}) {
        TObjektList board = LinkedBoard();
        std::vector<const TObjekt*> before;
        for (const auto& o : board) before.push_back(o.get());
        TObjektSnapshot snapshot(board);
        for (const auto& o : board) EXPECT_EQ(o->Copied, 1);   // a deep copy marks its sources

        // Every run-time byte of a kept object set, each on its own object
        // and the others clean (as after an earlier undo step), one of them
        // a pad that keeps its twin.
        for (auto& o : board) o->Copied = 0;
        board[12]->Copied = 1;
        board[7]->Selected = 1;
        board[7]->PrintMode = 1;
        board[8]->DrawLayer = 3;
        board[10]->RunTimeSpare = 1;
        board[11]->Closed = board[11]->Kind == okArea ? 0 : 1;
        TObjekt& pad = FirstOf(board, okPad);
        pad.TwinIndex = 4;
        pad.Selected = 1;
        ObjektMove(*board[9], 1, 1);
        if (onePass) {
            snapshot.StepInto(board);
        } else {
            TObjektSnapshot current(board, &snapshot, false);
            snapshot.RestoreInto(board);
        }
        for (size_t i = 0; i < board.size(); ++i) {
            // Only the moved object comes back as a new copy; every object
            // is as a fresh copy would be.
            const std::string at = std::to_string(i) + (onePass ? ", one pass" : "");
            EXPECT_EQ(board[i].get() == before[i], i != 9) << at;
            EXPECT_EQ(board[i]->Selected, 0) << at;
            EXPECT_EQ(board[i]->PrintMode, 0) << at;
            EXPECT_EQ(board[i]->DrawLayer, 0) << at;
            EXPECT_EQ(board[i]->RunTimeSpare, 0) << at;
            EXPECT_EQ(board[i]->Copied, 0) << at;
            EXPECT_EQ(board[i]->TwinIndex, 0) << at;
            EXPECT_EQ(board[i]->Closed, board[i]->Kind == okArea ? 1 : 0) << at;
        }
        EXPECT_NE(pad.Twin, nullptr);
    }
}

TEST(ObjektSnapshot, LinksLeavingTheListOrNamingNoPadAreDropped)
{
    TObjektList board, elsewhere;
    board.push_back(MakePad(TPoint(0, 0)));
    board.push_back(MakeTrack({{0, 0}, {10, 0}}));
    elsewhere.push_back(MakePad(TPoint(5, 5)));
    board[0]->Twin = elsewhere[0].get();
    board[0]->Connections = {elsewhere[0].get(), board[1].get()};
    board[1]->Autorouted = 1;
    board[1]->RouteStart = board[0].get();
    board[1]->RouteEnd = elsewhere[0].get();
    TObjektList copy;
    TObjektSnapshot(board).CopyTo(copy);
    EXPECT_EQ(copy[0]->Twin, nullptr);
    EXPECT_TRUE(copy[0]->Connections.empty());
    EXPECT_EQ(copy[1]->RouteStart, copy[0].get());
    EXPECT_EQ(copy[1]->RouteEnd, nullptr);
    // A plain deep copy relinks the same way.
    TObjektList plain;
    CopyObjektList(plain, board);
    EXPECT_EQ(Image(plain), Image(copy));
    // An undo step to a snapshot of the same board keeps both objects and
    // drops those links from them too, though its links equal the board's.
    const TObjekt* pad = board[0].get();
    TObjektSnapshot(board).StepInto(board);
    EXPECT_EQ(board[0].get(), pad);
    EXPECT_EQ(board[0]->Twin, nullptr);
    EXPECT_TRUE(board[0]->Connections.empty());
    EXPECT_EQ(board[1]->RouteStart, board[0].get());
    EXPECT_EQ(board[1]->RouteEnd, nullptr);
}

TEST(ObjektSnapshot, DocumentHistorySharesRecordsAndRestoresBytes)
{
    for (const bool large : {false, true}) {
        TLayoutDocument doc;
        AddCurrentBoard(doc);
        if (large) *doc.Objekte = LargeLinkedBoard();
        else
            for (TTableObjekt& t : ObjektTable()) doc.Objekte->push_back(std::move(t.O));
        // Edits spread over the list, so that on a large board every part
        // of a comparison meets some.
        const size_t stride = large ? 677 : 7;
        std::vector<std::string> states;
        for (int edit = 0; edit < 60; ++edit) {
            states.push_back(Image(*doc.Objekte));
            doc.SaveUndo();
            for (const auto& o : *doc.Objekte) ASSERT_EQ(o->Copied, 1) << edit;   // a snapshot marks its sources
            TObjekt& o = *(*doc.Objekte)[(static_cast<size_t>(edit) * stride) % doc.Objekte->size()];
            if (edit % 3 == 0) ObjektMove(o, 1, 0);
            else if (edit % 3 == 1) o.Reserved[0] += 1;
            else doc.Objekte->push_back(MakeSmd(TPoint(edit, edit), 20, 30));
        }
        ASSERT_EQ(doc.UndoList->size(), 51u);
        // Every step back gives the state before that edit, byte for byte.
        for (int edit = 59; edit >= 9; --edit) {
            ASSERT_TRUE(doc.Undo());
            ASSERT_EQ(Image(*doc.Objekte), states[static_cast<size_t>(edit)]) << edit << (large ? ", large" : "");
        }
        for (int edit = 9; edit < 59; ++edit) {
            ASSERT_TRUE(doc.Redo());
            ASSERT_EQ(Image(*doc.Objekte), states[static_cast<size_t>(edit + 1)]) << edit << (large ? ", large" : "");
        }
    }
}
