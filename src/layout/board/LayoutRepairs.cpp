#include "layout/board/LayoutRepairs.h"

#include "layout/board/BoardEdits.h"
#include "platform/Messages.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

QString LayoutText(int Language, const char* German, const char* English)
{
    return QString::fromUtf8(Language == 0 ? German : English);
}

void SwapCopperLayers(TObjektList& List)
{
    for (const auto& o : List) {
        if (o->Layer == lyCopper1) o->Layer = lyCopper2;
        else if (o->Layer == lyCopper2) o->Layer = lyCopper1;
    }
}

void ShowLayerSwapNotice(int Language)
{
    TMessageService::Show(
        LayoutText(Language,
                   "Dieses Layout wurde mit einer älteren Version erstellt.\r\rDie Elemente auf den Kupferlayer K1 "
                   "und K2 werden automatisch getauscht,\rum sich an die neue Layerzuordnung anzupassen.",
                   "This layout was create with an older version.\r\rThe elements on the copper-layer C1 and C2 "
                   "will be exchanged,\rbecause of the new layer-structure."),
        QStringLiteral("Mobrik"), mtWarning, mbOK);
}

bool CheckTwinLinks(TObjektList& List)
{
    std::unordered_set<const TObjekt*> members;
    members.reserve(List.size());
    for (const auto& o : List) members.insert(o.get());
    bool changed = false;
    for (const auto& p : List) {
        TObjekt& o = *p;
        if (!o.Twin) continue;
        TObjekt* t = o.Twin;
        if (o.Kind != okPad || t == &o || !members.count(t) || t->Kind != okPad) {
            o.Twin = nullptr;
            changed = true;
        } else if (t->Twin != &o) {
            o.Twin = nullptr;
            t->Twin = nullptr;
            changed = true;
        }
    }
    // A pair checked before a third pad named one of its pads has lost that
    // pad's side: the other pad would keep a link to a pad that no longer
    // names it, so it goes too.
    for (const auto& p : List)
        if (p->Twin && p->Twin->Twin != p.get()) {
            p->Twin = nullptr;
            changed = true;
        }
    return changed;
}

bool RemoveDegeneratePolys(TObjektList& List)
{
    const auto degenerate = [](const std::unique_ptr<TObjekt>& o) {
        return (o->Kind == okArea || o->Kind == okTrack) && o->Points.size() < 2;
    };
    const auto end = std::remove_if(List.begin(), List.end(), degenerate);
    if (end == List.end()) return false;
    List.erase(end, List.end());
    return true;
}

void GroupsFromOldNumbers(TObjektList& List)
{
    // The objects of each old number, in list order. An object takes part
    // only as the first of its number or after it, and grouping a single
    // object does nothing, so every number with two or more objects becomes
    // one new group; numbers get their ids in the order they first appear.
    std::unordered_map<std::uint16_t, std::vector<TObjekt*>> members;
    std::vector<std::uint16_t> order;
    std::int64_t top = 0;
    for (size_t i = 0; i < List.size(); ++i) {
        TObjekt& o = *List[i];
        top = std::max<std::int64_t>(top, TopGroup(o));
        if (o.OldGroup == 0) continue;
        auto& m = members[o.OldGroup];
        // The last object of the list starts no group of its own.
        if (m.empty() && i + 1 == List.size()) continue;
        if (m.empty()) order.push_back(o.OldGroup);
        m.push_back(&o);
    }
    for (const std::uint16_t number : order) {
        const auto& m = members[number];
        if (m.size() < 2) continue;
        top = std::min<std::int64_t>(top + 1, INT_MAX);
        for (TObjekt* o : m) ObjektAddGroup(*o, static_cast<std::int32_t>(top));
    }
    // Every number is spent now, the last object's included.
    for (const auto& o : List) o->OldGroup = 0;
}

namespace {

// The height the layout-text dialog ends up with: its spin edit keeps
// 0.1 to 50.0 mm with one decimal and hands back a Single.
double SpinEditHeight(double Mm)
{
    if (!std::isfinite(Mm)) Mm = 0.1;
    Mm = std::clamp(Mm, 0.1, 50.0);
    return static_cast<double>(QByteArray::number(Mm, 'f', 1).toFloat());
}

int QuarterTurnsOf(std::int32_t Angle)
{
    const int a = static_cast<int>(((static_cast<long long>(Angle) % 360) + 360) % 360);
    return a == 90 ? 1 : a == 180 ? 2 : a == 270 ? 3 : 0;
}

int ClampInt(long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }

// A font text at the edge of what a file may hold would give strokes beyond
// it, and a file that could not be read again: the text moves inward.
void KeepWithinFileLimits(TObjekt& T)
{
    TRect r = ObjektBounds(T);
    r.Left = std::min(r.Left, T.X);
    r.Right = std::max(r.Right, T.X);
    r.Top = std::min(r.Top, T.Y);
    r.Bottom = std::max(r.Bottom, T.Y);
    auto inward = [](long long Low, long long High) {
        if (Low < -MaxFileValue) return -MaxFileValue - Low;
        if (High > MaxFileValue) return MaxFileValue - High;
        return 0ll;
    };
    const long long dx = inward(r.Left, r.Right), dy = inward(r.Top, r.Bottom);
    if (dx != 0 || dy != 0) ObjektMove(T, ClampInt(dx), ClampInt(dy));
}

} // namespace

void FontTextsToLineTexts(TLayoutDocument& Doc, TObjektList& List, double ScreenPixelsPerInch)
{
    if (std::none_of(List.begin(), List.end(), [](const auto& o) { return o->Kind == okFontText; })) return;
    const double ppi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96.0;
    const Byte suppress = Doc.SuppressUndo;
    Doc.SuppressUndo = 1;

    // Deleting a font text and appending its replacement, one after another:
    // the remaining objects keep their order, the new texts follow in the
    // order of the font texts they replace.
    TObjektList kept, made;
    kept.reserve(List.size());
    for (auto& o : List) {
        if (o->Kind != okFontText) {
            kept.push_back(std::move(o));
            continue;
        }
        TLineTextParams p;
        p.Text = o->Text;
        p.Height = SpinEditHeight(-static_cast<double>(o->Width) / ppi * 72 / 100 * 0.9);
        p.Strength = 2;
        p.Style = 1;
        p.QuarterTurns = QuarterTurnsOf(o->Angle);
        p.AppendNumber = false;   // a converted text never takes the running number
        TObjektList one;
        CreateLineText(Doc, one, TPoint(o->X, o->Y), p);
        TObjekt& t = *one.front();

        // The corner of the new text's bounds that stands where the font
        // text's text started (board y points up: the upper edge is Bottom).
        const TRect b = ObjektBounds(t);
        const bool right = p.QuarterTurns == 1 || p.QuarterTurns == 2;
        const bool lower = p.QuarterTurns == 2 || p.QuarterTurns == 3;
        const long long dx = static_cast<long long>(o->X) - (right ? b.Right : b.Left);
        const long long dy = static_cast<long long>(o->Y) - (lower ? b.Top : b.Bottom);
        ObjektMove(t, ClampInt(dx), ClampInt(dy));
        KeepWithinFileLimits(t);
        t.Groups = o->Groups;
        t.Layer = o->Layer;
        made.push_back(std::move(one.front()));
        ObjektFreeLists(*o);
        o.reset();
    }
    List.swap(kept);
    for (auto& t : made) List.push_back(std::move(t));
    Doc.SuppressUndo = suppress;
}

bool ConvertFontTexts(TLayoutDocument& Doc, const TLayoutFileHooks& Hooks)
{
    long long count = 0;
    for (const auto& board : Doc.Platinen)
        for (const auto& o : *board->Objekte)
            if (o->Kind == okFontText) ++count;
    if (count == 0) return false;
    const QString n = QString::number(count);
    const QString question =
        Hooks.Language == 0
            ? QStringLiteral("Sie haben ") + n +
                  QString::fromUtf8(" Font-Text Elemente auf dem Layout.\rDiese Elemente werden nicht mehr "
                                    "unterstützt.\r\rSollen diese automatisch in Layout-Texte umgewandelt werden?")
            : QStringLiteral("There are ") + n +
                  QStringLiteral(" Font-Text elements on the layout.\rThese elements will not be supported "
                                 "anymore.\r\rReplace these elements with Layout-Text elements?");
    if (TMessageService::Show(question, QStringLiteral("Mobrik"), mtConfirmation, mbYesNo) != mrYes) return false;

    // Each board is converted as if it were current: its strokes take its
    // own active layer.
    const Byte active = Doc.ActiveLayer;
    for (size_t i = 0; i < Doc.Platinen.size(); ++i) {
        TPlatine& board = *Doc.Platinen[i];
        if (static_cast<int>(i) != Doc.CurrentBoard) Doc.ActiveLayer = static_cast<Byte>(board.ActiveLayer);
        FontTextsToLineTexts(Doc, *board.Objekte, Hooks.ScreenPixelsPerInch);
        Doc.ActiveLayer = active;
    }
    if (Doc.PaintSurface.Repaint) Doc.PaintSurface.Repaint();
    TMessageService::Show(LayoutText(Hooks.Language, "Texte wurden konvertiert", "Text-elements converted."),
                          QStringLiteral("Mobrik"), mtInformation, mbOK);
    Doc.Modified = 1;
    return true;
}

void UpdateTwinIndices(TObjektList& List)
{
    std::unordered_map<const TObjekt*, std::int32_t> index;
    index.reserve(List.size());
    for (size_t i = 0; i < List.size(); ++i) index.emplace(List[i].get(), static_cast<std::int32_t>(i));
    for (const auto& o : List) {
        if (o->Kind != okPad) continue;
        const auto it = o->Twin ? index.find(o->Twin) : index.end();
        o->TwinIndex = it != index.end() ? it->second : -1;
    }
}
