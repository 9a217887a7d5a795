#include "schematic/objects/ElementList.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"

#include <algorithm>
#include <string>

namespace {

// The smallest element in a list: its type byte and the record of a group
// without children (a count of minus one).
constexpr std::int64_t MinElementBytes = 1 + 4;

// Nesting depth of the list being read; lists are read on the user
// interface thread only, but one depth per thread costs nothing.
thread_local int ListDepth = 0;

class TDepthGuard {
public:
    TDepthGuard()
    {
        if (ListDepth >= MaxElementNesting) throw EReadError("Element groups are nested too deeply");
        ++ListDepth;
    }
    ~TDepthGuard() { --ListDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

// Elements that cannot be drawn or placed and that no editing can make:
// they are left out of the list, as a circle without points always was.
// The type code tells the class: each class sets its own in its
// constructor and nothing changes it.
bool IsDamagedElement(const TElement& E)
{
    switch (E.TypeCode) {
    case etKreis: return static_cast<const TKreis&>(E).Points.Empty();
    case etPolyline: return static_cast<const TPolyline&>(E).Points.Count() < 2;
    case etGruppe: return static_cast<const TGruppe&>(E).Children.empty();
    case etBauteil: return static_cast<const TBauteil&>(E).Symbol->Children.empty();
    default: return false;
    }
}

// Asks for the first bytes of an element ahead of their use.
void Prefetch(const TElement* E)
{
    const char* p = reinterpret_cast<const char*>(E);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(p + 64 * line);
}

} // namespace

namespace {

// The texts among the new elements get Args (TForReading, or nothing).
template <typename... TArgs>
std::unique_ptr<TElement> NewElement(Byte Code, TArgs... Args)
{
    switch (Code & 127) {
    case etLinie: return std::make_unique<TLinie>();
    case etKreis: return std::make_unique<TKreis>();
    case etRechteck: return std::make_unique<TRechteck>();
    case etText: return std::make_unique<TText>(Args...);
    case etPolyline: return std::make_unique<TPolyline>();
    case etPolygon: return std::make_unique<TPolygon>();
    case etGruppe: return std::make_unique<TGruppe>();
    case etBauteil: return std::make_unique<TBauteil>(Args...);
    case etLPunkt: return std::make_unique<TLPunkt>();
    case etPixelBitmap: return std::make_unique<TPixelBitmap>();
    case etTextRect: return std::make_unique<TTextRect>();
    case etKontakt: return std::make_unique<TKontakt>(Args...);
    case etBezier: return std::make_unique<TBezier>();
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<TElement> ElementFromType(Byte Code) { return NewElement(Code); }

std::unique_ptr<TPolyline> LinieToPolyline(std::unique_ptr<TLinie> Line)
{
    auto p = std::make_unique<TPolyline>();
    p->OnTextChange = Line->OnTextChange;
    p->OnAfterDraw = Line->OnAfterDraw;
    p->Points.Clear();
    p->Points.Add(Line->P1);
    p->Points.Add(Line->P2);
    p->NoLine = Line->NoLine;
    p->NoFill = Line->NoFill;
    p->LineWidth = Line->LineWidth;
    p->LineColor = Line->LineColor;
    p->LinePattern = Line->LinePattern;
    p->FillColor = Line->FillColor;
    p->FillStyle = Line->FillStyle;
    p->SetBackground(Line->Background != 0);
    p->StartStyle = 0;
    p->EndStyle = 0;
    p->PfeilGroesse = 1;
    return p;
}

void InstallElementHooks(TElement& E, const TElementNotify& TextChange, const TElementNotify& AfterDraw)
{
    if (E.TypeCode == etBauteil) {
        static_cast<TBauteil&>(E).SetHooks(TextChange, AfterDraw);
        return;
    }
    E.OnTextChange = TextChange;
    E.OnAfterDraw = AfterDraw;
}

namespace {

template <typename TVisit>
void WriteList(TStream& Stream, const TElementList& List, const std::function<bool(const TElement&)>& Filter,
               TVisit&& Visit)
{
    std::int32_t count = static_cast<std::int32_t>(List.size());
    if (Filter) {
        count = 0;
        for (const auto& e : List)
            if (Filter(*e)) ++count;
    }
    Stream.WriteInt32(count - 1);
    const size_t n = List.size();
    for (size_t i = 0; i < n; ++i) {
        // The elements lie wherever the heap put them: the next ones are
        // fetched while this one is written.
        if (i + 2 < n) Prefetch(List[i + 2].get());
        TElement& e = *List[i];
        Visit(e);
        if (Filter && !Filter(e)) continue;
        Stream.WriteByte(e.TypeCode);
        e.SaveToStream(Stream);
    }
}

} // namespace

void WriteElementList(TStream& Stream, const TElementList& List, const std::function<bool(const TElement&)>& Filter)
{
    WriteList(Stream, List, Filter, [](TElement&) {});
}

void WriteElementListVisiting(TStream& Stream, const TElementList& List, const std::function<void(TElement&)>& Visit,
                              const std::function<bool(const TElement&)>& Filter)
{
    WriteList(Stream, List, Filter, Visit);
}

void ReadElementList(TStream& Stream, TElementList& List, const TElementNotify& TextChange,
                     const TElementNotify& AfterDraw)
{
    TDepthGuard depth;
    const std::int64_t count = static_cast<std::int64_t>(Stream.ReadInt32()) + 1;
    Stream.CheckCount(count, MinElementBytes, "element count");
    // Read aside and append at the end, so that a damaged stream adds
    // nothing to the list. The count is checked against the bytes left,
    // but only a plausible number of places is taken ahead.
    TElementList read;
    read.reserve(static_cast<size_t>(std::min<std::int64_t>(count, 1 << 16)));
    for (std::int64_t i = 0; i < count; ++i) {
        const Byte code = Stream.ReadByte();
        // Texts are laid out by their records, not by their constructors.
        std::unique_ptr<TElement> e = NewElement(code, TForReading{});
        if (!e) throw EReadError("Unknown element type " + std::to_string(code) + " in element list");
        InstallElementHooks(*e, TextChange, AfterDraw);
        e->LoadFromStream(Stream);
        if (e->TypeCode == etLinie)
            e = LinieToPolyline(std::unique_ptr<TLinie>(static_cast<TLinie*>(e.release())));
        if (IsDamagedElement(*e)) continue;
        read.push_back(std::move(e));
    }
    if (List.empty()) {
        List.swap(read);
        return;
    }
    List.reserve(List.size() + read.size());
    for (auto& e : read) List.push_back(std::move(e));
}
