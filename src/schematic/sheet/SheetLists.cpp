// Element lists, the magnet-line block and the undo history of a sheet.
//
// An undo snapshot is the whole sheet as bytes: the page-number option
// byte, the element list of all elements and the magnet-line block. No
// differences are kept; the depth bounds the memory.
#include "schematic/sheet/Sheet.h"

#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"

#include <utility>

namespace {

// A snapshot taken by BeginChange holds at least an element list and a
// magnet-line block; anything shorter is no snapshot.
constexpr std::int64_t MinChangeSnapshotBytes = 3;

template <class TLine>
void WriteLines(TStream& Stream, const std::vector<std::unique_ptr<TLine>>& Lines, float TLine::*Pos)
{
    Stream.WriteInt32(static_cast<std::int32_t>(Lines.size()) - 1);
    for (const auto& l : Lines) Stream.WriteSingle((*l).*Pos);
}

template <class TLine>
std::vector<std::unique_ptr<TLine>> ReadLines(TStream& Stream, float TLine::*Pos, float TLine::*Prev,
                                              const char* What)
{
    const std::int64_t count = static_cast<std::int64_t>(Stream.ReadInt32()) + 1;
    Stream.CheckCount(count, 4, What);
    std::vector<std::unique_ptr<TLine>> out;
    out.reserve(static_cast<size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        auto l = std::make_unique<TLine>();
        (*l).*Pos = (*l).*Prev = Stream.ReadSingle();
        out.push_back(std::move(l));
    }
    return out;
}

struct TMagnetLineBlock {
    std::vector<std::unique_ptr<THilfsl_H>> H;
    std::vector<std::unique_ptr<THilfsl_V>> V;
};

// Both lists are read before either is used.
TMagnetLineBlock ReadMagnetLineBlock(TStream& Stream)
{
    TMagnetLineBlock b;
    b.H = ReadLines(Stream, &THilfsl_H::Y, &THilfsl_H::PrevY, "horizontal magnet lines");
    b.V = ReadLines(Stream, &THilfsl_V::X, &THilfsl_V::PrevX, "vertical magnet lines");
    return b;
}

template <class TLine>
void AppendLines(std::vector<std::unique_ptr<TLine>>& To, std::vector<std::unique_ptr<TLine>>& From)
{
    for (auto& l : From) To.push_back(std::move(l));
    From.clear();
}

// Visit, when given, sees every element just before it is written.
void WriteSheetElements(TStream& Stream, const TElementList& Elements, bool LabelGrabbed, bool OnlySelected,
                        const std::function<void(TElement&)>& Visit)
{
    // A label or pin moved alone sits at the end of the list for the
    // while, but it is its component's: it is written with the component.
    const TElement* grabbed = LabelGrabbed && !Elements.empty() ? Elements.back().get() : nullptr;
    std::function<bool(const TElement&)> filter;
    if (OnlySelected || grabbed)
        filter = [OnlySelected, grabbed](const TElement& E) {
            return &E != grabbed && (!OnlySelected || E.Selected != 0);
        };
    if (Visit) WriteElementListVisiting(Stream, Elements, Visit, filter);
    else WriteElementList(Stream, Elements, filter);
}

} // namespace

void TSheet::SaveElements(TStream& Stream, bool OnlySelected) const
{
    WriteSheetElements(Stream, Elements, LabelGrabbed, OnlySelected, {});
}

void TSheet::AppendLoaded(TElementList& Read)
{
    for (auto& e : Read) {
        TElement* raw = e.get();
        Elements.push_back(std::move(e));
        SetElementSelected(raw, false);
    }
    Read.clear();
}

void TSheet::LoadElements(TStream& Stream, bool WholeStream)
{
    // The list is read aside (lines become polylines, elements that cannot
    // be drawn are left out) and taken over only when all of it has read.
    TElementList read;
    ReadElementList(Stream, read, TextChangeHook(), AfterDrawHook());
    if (WholeStream) Stream.CheckAtEnd("element list");
    AppendLoaded(read);
}

void TSheet::SaveBackgroundElements(TStream& Stream) const
{
    WriteElementList(Stream, Elements, [](const TElement& E) { return E.Background != 0; });
}

void TSheet::LoadBackgroundElements(TStream& Stream)
{
    const size_t first = Elements.size();
    LoadElements(Stream);
    TCanvas& c = Canvas();
    PrepareCanvas();
    for (size_t i = first; i < Elements.size(); ++i) {
        TElement* e = Elements[i].get();
        e->SetBackground(true);
        e->Draw(c);
        PrepareCanvas();
        TRect r;
        e->GetDeviceRect(c, r);
        FlushDeviceRect(r);
    }
}

void TSheet::SaveMagnetLines(TStream& Stream) const
{
    WriteLines(Stream, HMagnetLines, &THilfsl_H::Y);
    WriteLines(Stream, VMagnetLines, &THilfsl_V::X);
}

void TSheet::LoadMagnetLines(TStream& Stream)
{
    TMagnetLineBlock b = ReadMagnetLineBlock(Stream);
    AppendLines(HMagnetLines, b.H);
    AppendLines(VMagnetLines, b.V);
}

void TSheet::WriteState(TStream& Stream) const
{
    Stream.WriteByte(ComponentsWithPageNumber);
    SaveElements(Stream, false);
    SaveMagnetLines(Stream);
}

void TSheet::BeginChange()
{
    ChangeSnapshot->Clear();
    SaveElements(*ChangeSnapshot, false);
    SaveMagnetLines(*ChangeSnapshot);
}

void TSheet::PushUndo() { PushUndo({}); }

void TSheet::PushUndo(const std::function<void(TElement&)>& Visit)
{
    // One is dropped per push, so at most UndoDepth + 1 are held.
    if (static_cast<int>(UndoSnapshots.size()) > UndoDepth) UndoSnapshots.erase(UndoSnapshots.begin());
    auto snap = std::make_unique<TMemoryStream>();
    snap->WriteByte(ComponentsWithPageNumber);
    if (ChangeSnapshot->Size() >= MinChangeSnapshotBytes) {
        // The state from before the change, taken when it began.
        ChangeSnapshot->SetPosition(0);
        snap->CopyFrom(*ChangeSnapshot, ChangeSnapshot->Size());
        ChangeSnapshot->Clear();
        if (Visit)
            for (const auto& e : Elements) Visit(*e);
    } else {
        snap->Expect(FSnapshotBytes);
        WriteSheetElements(*snap, Elements, LabelGrabbed, false, Visit);
        SaveMagnetLines(*snap);
        FSnapshotBytes = snap->Size();
    }
    UndoSnapshots.push_back(std::move(snap));
    RedoSnapshots.clear();
    if (OnChange) OnChange(this);
}

void TSheet::RestoreSnapshot(std::vector<std::unique_ptr<TMemoryStream>>& From,
                             std::vector<std::unique_ptr<TMemoryStream>>& To)
{
    // Creating too: a shortcut can arrive while a polyline is being drawn,
    // and replacing the elements would free the one being made.
    if (Busy || Creating || From.empty()) return;
    auto current = std::make_unique<TMemoryStream>();
    WriteState(*current);
    if (FrameShown) HideSelectionFrame();
    if (NodeHandlesShown) HideNodeHandles();

    // The snapshot is read completely before the sheet changes, so even a
    // snapshot that could not be read would leave the sheet as it was.
    TMemoryStream& snap = *From.back();
    snap.SetPosition(0);
    const Byte option = snap.ReadByte();
    TElementList read;
    ReadElementList(snap, read, TextChangeHook(), AfterDrawHook());
    TMagnetLineBlock lines = ReadMagnetLineBlock(snap);

    ComponentsWithPageNumber = option;
    // The node handles point into the elements about to go.
    Changer->Clear();
    SegmentElement = nullptr;
    Elements.clear();
    DeleteMagnetLines(false);
    AppendLoaded(read);
    AppendLines(HMagnetLines, lines.H);
    AppendLines(VMagnetLines, lines.V);

    const TSize client = ClientSize();
    InvalidateDeviceRect(TRect(0, 0, client.cx, client.cy));
    UpdateNow();
    From.pop_back();
    To.push_back(std::move(current));
    if (OnChange) OnChange(this);
}

void TSheet::Undo() { RestoreSnapshot(UndoSnapshots, RedoSnapshots); }

void TSheet::Redo() { RestoreSnapshot(RedoSnapshots, UndoSnapshots); }

void TSheet::ClearUndo()
{
    UndoSnapshots.clear();
    RedoSnapshots.clear();
}
