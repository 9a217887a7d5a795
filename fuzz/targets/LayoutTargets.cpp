// Project and macro files. A refused file must leave the open document as
// it was and say so once; an accepted one must leave links that hold and
// must write back to bytes that read again to the same bytes.
#include "FuzzTargets.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/LayoutFile.h"
#include "platform/Messages.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Everything of the document a failed read must not touch.
std::string Fingerprint(const TLayoutDocument& D)
{
    TMemoryStream s;
    WriteLayoutProject(s, D);
    std::string f(s.Data().constData(), static_cast<size_t>(s.Data().size()));
    for (const double v : {double(D.CurrentBoard), double(D.Modified), double(D.NoRepaint), double(D.SuppressUndo),
                           double(D.AppendBoards), double(D.BoardWidth), double(D.BoardHeight), D.Zoom, D.Raster,
                           double(D.ActiveLayer), double(D.AutoMasse1), double(D.AutoMasse2), double(D.Origin.X),
                           double(D.Origin.Y), double(D.TextCounter), double(D.TrackWidth), double(D.SaveDone),
                           double(D.Platinen.size()), double(D.BoardUndoLists.size()),
                           double(D.UndoList ? D.UndoList->size() : 99)})
        f += "|" + std::to_string(v);
    f += D.CurrentBoard >= 0 && D.Objekte == D.Platinen[static_cast<size_t>(D.CurrentBoard)]->Objekte.get() ? "+" : "-";
    return f;
}

// The links and limits every list must keep after a read.
std::string CheckList(const TObjektList& L, const char* Where)
{
    std::unordered_set<const TObjekt*> members;
    for (const auto& o : L) members.insert(o.get());
    auto isPad = [](const TObjekt* O) { return O->Kind == okPad || O->Kind == okSmdPad; };
    for (const auto& p : L) {
        const TObjekt& o = *p;
        const std::string at = std::string(Where) + ": ";
        if (o.Twin) {
            if (o.Kind != okPad || o.Twin == &o || !members.count(o.Twin) || o.Twin->Kind != okPad ||
                o.Twin->Twin != &o)
                return at + "twin link does not hold";
        }
        std::unordered_set<const TObjekt*> partners;
        for (const TObjekt* c : o.Connections) {
            if (!isPad(&o) || c == &o || !members.count(c) || !isPad(c)) return at + "connection to no pad";
            if (!partners.insert(c).second) return at + "connection named twice";
            const auto& back = c->Connections;
            if (std::find(back.begin(), back.end(), &o) == back.end()) return at + "connection not mutual";
        }
        for (const TObjekt* e : {o.RouteStart, o.RouteEnd})
            if (e && (!members.count(e) || !isPad(e))) return at + "route end is no pad of the list";
        for (const std::int32_t g : o.Groups)
            if (g < 1) return at + "group id below 1";
        if (o.Text.size() > MaxObjektText) return at + "text too long";
        if ((o.Kind == okArea || o.Kind == okTrack) && o.Points.size() < 2) return at + "degenerate area or track";
        if (o.Kind == okArea && o.Points.size() > MaxAreaPoints) return at + "area too large";
        if (o.Kind == okFontText && std::string(Where) == "macro") return at + "font text left in a macro";
        // The bounds of anything read are plain integer arithmetic (rings
        // go through their region, which is slow for large radii and has
        // its own bounds on what it scans).
        if (o.Kind != okRing) (void)ObjektBounds(o);
    }
    return {};
}

// The open project the reads land in: two boards, an edit, a macro.
void OpenProject(TLayoutDocument& D)
{
    for (const char* name : {"Eins", "Zwei"}) {
        auto b = NewPlatine();
        b->Name = name;
        D.AddBoardEntry(std::move(b));
    }
    SwitchBoardSettings(D, 1);
    D.SaveUndo();
    auto pad = std::make_unique<TObjekt>();
    InitPad(*pad, TPoint(100, -100), 80, 40, 1, 1);
    D.Objekte->push_back(std::move(pad));
    auto track = std::make_unique<TObjekt>();
    InitTrack(*track, 30, 3);
    ObjektAddPoint(*track, TPoint(0, 0));
    ObjektAddPoint(*track, TPoint(100, -100));
    D.MakroObjekte.push_back(std::move(track));
    D.ProjectInfo = {"T", "A", "F", "K"};
    D.Modified = 1;
    D.TextCounter = 3;
}

// A load closes gaps in the group numbering by one scan over the ids, which
// may leave gaps that the next load closes: group ids are only stable from
// one read to the next when they have no gaps. Numbering them by rank keeps
// every group and its nesting, so the rest of the file must then come back
// byte for byte.
void NumberGroupsWithoutGaps(TObjektList& L)
{
    std::vector<std::int32_t> ids;
    for (const auto& o : L) ids.insert(ids.end(), o->Groups.begin(), o->Groups.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const auto& o : L)
        for (std::int32_t& g : o->Groups)
            g = static_cast<std::int32_t>(std::lower_bound(ids.begin(), ids.end(), g) - ids.begin()) + 1;
}

std::string CheckDocument(const TLayoutDocument& D)
{
    if (D.CurrentBoard < 0 || D.CurrentBoard >= static_cast<int>(D.Platinen.size())) return "no current board";
    if (D.Objekte != D.Platinen[static_cast<size_t>(D.CurrentBoard)]->Objekte.get()) return "current list is not the board's";
    if (D.BoardUndoLists.size() != D.Platinen.size() || D.BoardRedoLists.size() != D.Platinen.size() ||
        D.BoardZoomHistories.size() != D.Platinen.size())
        return "board lists out of step";
    for (const auto& b : D.Platinen)
        if (std::string e = CheckList(*b->Objekte, "board"); !e.empty()) return e;
    return {};
}

} // namespace

std::string FuzzLayoutProject(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    for (const Byte append : {Byte(0), Byte(1)}) {
        TScriptedMessages messages;   // questions take their default: convert
        TLayoutDocument doc;
        OpenProject(doc);
        doc.AppendBoards = append;
        const std::string before = Fingerprint(doc);
        TLayoutFileHooks hooks;
        hooks.Language = append;
        if (!LoadLayoutBytes(doc, bytes, QStringLiteral("fuzz.lay"), hooks)) {
            if (Fingerprint(doc) != before) return "a refused project changed the document";
            if (messages.Shown().size() != 1) return "a refused project did not say so once";
            continue;
        }
        if (std::string e = CheckDocument(doc); !e.empty()) return e;

        for (const auto& b : doc.Platinen) NumberGroupsWithoutGaps(*b->Objekte);
        const QByteArray first = LayoutProjectBytes(doc, hooks);
        TLayoutDocument again;
        if (!LoadLayoutBytes(again, first, QStringLiteral("again.lay"), hooks)) return "a written project does not read";
        if (std::string e = FirstDifference("a written project", first, LayoutProjectBytes(again, hooks)); !e.empty())
            return e;

        // Deleting every pad, then a deep copy: nothing may point at a released record.
        TObjektList& list = *doc.Objekte;
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
            if (list[static_cast<size_t>(i)]->Kind == okPad || list[static_cast<size_t>(i)]->Kind == okSmdPad)
                DeleteObjekt(doc, i, list);
        doc.SaveUndo();
    }
    return {};
}

std::string FuzzLayoutMacro(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    TScriptedMessages messages;
    TLayoutDocument doc;
    OpenProject(doc);
    const std::string before = Fingerprint(doc);
    AnsiString l1 = "vorher", l2 = "vorher";
    TLayoutFileHooks hooks;
    if (!LoadMakroBytes(doc, bytes, QStringLiteral("fuzz.lmk"), l1, l2, hooks)) {
        if (!doc.MakroObjekte.empty() || !l1.empty() || !l2.empty()) return "a refused macro left objects or lines";
        if (Fingerprint(doc) != before) return "a refused macro changed the document";
        if (messages.Shown().size() != 1) return "a refused macro did not say so once";
        return {};
    }
    if (Fingerprint(doc) != before) return "reading a macro changed the document";
    if (!messages.Shown().empty()) return "an accepted macro showed a message";
    if (l1.size() > MaxMakroLine || l2.size() > MaxMakroLine) return "description line too long";
    if (std::string e = CheckList(doc.MakroObjekte, "macro"); !e.empty()) return e;
    for (size_t i = 0; i < doc.MakroObjekte.size(); ++i) {
        const TObjekt& o = *doc.MakroObjekte[i];
        if (o.Kind != okPad) continue;
        const std::int32_t want = o.Twin ? IndexOfObjekt(doc.MakroObjekte, o.Twin) : -1;
        if (o.TwinIndex != want) return "twin index does not name the twin";
    }

    const QByteArray first = MakroBytes(doc, l1, l2, doc.MakroObjekte);
    TLayoutDocument other;
    AnsiString m1, m2;
    if (!LoadMakroBytes(other, first, QStringLiteral("again.lmk"), m1, m2, hooks)) return "a written macro does not read";
    if (std::string e = FirstDifference("a written macro", first, MakroBytes(other, m1, m2, other.MakroObjekte));
        !e.empty())
        return e;

    // Every other object alone: the links leaving the selection go.
    for (size_t i = 0; i < other.MakroObjekte.size(); ++i) other.MakroObjekte[i]->Selected = i % 2;
    other.MakroSelectionOnly = 1;
    const QByteArray part = MakroBytes(other, m1, m2, other.MakroObjekte);
    other.MakroSelectionOnly = 0;
    if (!LoadMakroBytes(other, part, QStringLiteral("part.lmk"), m1, m2, hooks)) return "a selection macro does not read";
    if (other.MakroObjekte.size() != doc.MakroObjekte.size() / 2) return "a selection macro lost or gained objects";
    return {};
}
