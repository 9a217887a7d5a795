/*
 * Implements a composite element that passes drawing, moving, transforming, selecting and
 * colouring on to a symbol group and two text labels, which it owns. The two shown flags govern
 * drawing, region and bounds; moves and transforms reach hidden labels too, so a label switched on
 * again is in the right place. The insertion point is not stored but derived from the symbol's
 * reference point and RefOffset, which Transform recomputes. SaveToStream and LoadFromStream must
 * keep the same field order.
 */
#include "schematic/objects/Bauteil.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <algorithm>
#include <atomic>
#include <string>


std::uint64_t TBauteil::NewSerial()
{
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the old count, so the first component gets 1 and 0 is never the first
    // serial. Relaxed order is enough: the numbers only have to differ, and no other data is
    // published through them.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TBauteil::TBauteil() : TBauteil(std::make_unique<TText>(), std::make_unique<TText>()) {}

TBauteil::TBauteil(TForReading Tag)
    : TBauteil(std::make_unique<TText>(Tag), std::make_unique<TText>(Tag))
{
}

TBauteil::TBauteil(std::unique_ptr<TText> Designator, std::unique_ptr<TText> Value)
{
    TypeCode = etBauteil;
    Symbol = std::make_unique<TGruppe>();
    DesignatorLabel = std::move(Designator);
    DesignatorLabel->DesignatorLabel = 1;
    DesignatorLabel->SetText(AnsiString());
    ValueLabel = std::move(Value);
    ValueLabel->SetText(AnsiString());
    Description.clear();
    Prefix.clear();
    PartsListText.clear();
    ValueShown = 1;
    DesignatorShown = 1;
    AutoNumber = 0;
    AskValue = 0;
    RefOffset = TFloatPoint(0, 0);
    EditorGrid = 10;
    InPartsList = 1;
    // AutoNumber is 0 at this point, so this stores the number and leaves the designator text
    // empty.
    SetNumber(0);
}

void TBauteil::SetHooks(const TElementNotify& TextChange, const TElementNotify& AfterDraw)
{
    OnTextChange = TextChange;
    OnAfterDraw = AfterDraw;
    for (TElement* e : {static_cast<TElement*>(Symbol.get()), static_cast<TElement*>(DesignatorLabel.get()),
                        static_cast<TElement*>(ValueLabel.get())}) {
        e->OnTextChange = TextChange;
        e->OnAfterDraw = AfterDraw;
    }
}

bool TBauteil::HitTest(TCanvas& Canvas, int X, int Y)
{
    // The labels answer whether or not they are shown.
    return Symbol->HitTest(Canvas, X, Y) || DesignatorLabel->HitTest(Canvas, X, Y) ||
           ValueLabel->HitTest(Canvas, X, Y);
}

TRegion TBauteil::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion rgn = Symbol->GetRegion(Canvas, Wide);
    if (DesignatorShown) rgn = rgn.Combined(DesignatorLabel->GetRegion(Canvas, Wide), RGN_OR);
    if (ValueShown) rgn = rgn.Combined(ValueLabel->GetRegion(Canvas, Wide), RGN_OR);
    return rgn;
}

void TBauteil::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    Symbol->Draw(Canvas);
    if (DesignatorShown) DesignatorLabel->Draw(Canvas);
    if (ValueShown) ValueLabel->Draw(Canvas);
}

void TBauteil::MoveBy(const TFloatPoint& D)
{
    // The reference offset is relative and stays.
    Symbol->MoveBy(D);
    DesignatorLabel->MoveBy(D);
    ValueLabel->MoveBy(D);
}

void TBauteil::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    R = TFloatRect();
    bool have = false;
    TFloatRect b;
    // A symbol without children has no box to contribute and is left out, so that it cannot
    // stretch the result. have records whether R already holds a box; if nothing contributes, R
    // stays the default rectangle.
    if (!Symbol->Children.empty()) {
        Symbol->GetBounds(Canvas, b);
        UniteFloatRect(R, have, b);
    }
    if (DesignatorShown) {
        DesignatorLabel->GetBounds(Canvas, b);
        UniteFloatRect(R, have, b);
    }
    if (ValueShown) {
        ValueLabel->GetBounds(Canvas, b);
        UniteFloatRect(R, have, b);
    }
}

void TBauteil::GetDeviceRect(TCanvas& Canvas, TRect& R)
{
    Symbol->GetDeviceRect(Canvas, R);
    auto unite = [&](TText& Label) {
        TRect d, u;
        Label.GetDeviceRect(Canvas, d);
        // The union goes to a separate rectangle first, so R is not source and target of the same
        // call.
        UnionRect(u, R, d);
        R = u;
    };
    if (DesignatorShown) unite(*DesignatorLabel);
    if (ValueShown) unite(*ValueLabel);
}

TFloatPoint TBauteil::InsertionPoint()
{
    TFloatPoint r;
    Symbol->GetRefPoint(r);
    return TFloatPoint(r.X + RefOffset.X, r.Y + RefOffset.Y);
}

template <typename Op, typename PointOp>
void TBauteil::Transform(Op ElementOp, PointOp InsertionOp)
{
    // Must be read before the symbol changes, since it is computed from the symbol's reference
    // point.
    TFloatPoint q = InsertionPoint();
    ElementOp(*Symbol);
    ElementOp(*DesignatorLabel);
    ElementOp(*ValueLabel);
    InsertionOp(q);
    TFloatPoint r;
    Symbol->GetRefPoint(r);
    // Stores the distance between the transformed insertion point and the new reference point.
    // Example: reference (10, 0) and offset (5, 0) give q = (15, 0); scaling by 2 about the origin
    // takes q to (30, 0), and with the reference point now at (20, 0) the offset becomes (10, 0).
    RefOffset = TFloatPoint(q.X - r.X, q.Y - r.Y);
}

void TBauteil::Scale(const TFloatPoint& C, double FX, double FY)
{
    Transform([&](TElement& E) { E.Scale(C, FX, FY); }, [&](TFloatPoint& Q) { ScalePoint(Q, C, Q, FX, FY); });
}

void TBauteil::Shear(const TFloatPoint& C, double KX, double KY)
{
    Transform([&](TElement& E) { E.Shear(C, KX, KY); }, [&](TFloatPoint& Q) { ShearPoint(Q, C, Q, KX, KY); });
}

void TBauteil::Rotate(const TFloatPoint& C, double Angle)
{
    // The elements take the angle in radians, RotatePoint takes it in degrees: Pi / 2 becomes 90.
    const double deg = Angle * 180.0 / Pi;
    Transform([&](TElement& E) { E.Rotate(C, Angle); }, [&](TFloatPoint& Q) { RotatePoint(Q, C, Q, deg); });
}

void TBauteil::MirrorH(const TFloatPoint& C)
{
    Transform([&](TElement& E) { E.MirrorH(C); }, [&](TFloatPoint& Q) { MirrorPointH(Q, C, Q); });
}

void TBauteil::MirrorV(const TFloatPoint& C)
{
    Transform([&](TElement& E) { E.MirrorV(C); }, [&](TFloatPoint& Q) { MirrorPointV(Q, C, Q); });
}

void TBauteil::SetSelected(bool Value)
{
    TElement::SetSelected(Value);
    Symbol->SetSelected(Value);
    DesignatorLabel->SetSelected(Value);
    ValueLabel->SetSelected(Value);
}

void TBauteil::SetBackground(bool Value)
{
    TElement::SetBackground(Value);
    Symbol->SetBackground(Value);
    DesignatorLabel->SetBackground(Value);
    ValueLabel->SetBackground(Value);
}

void TBauteil::SetColor(TColor Color)
{
    Symbol->SetColor(Color);
    DesignatorLabel->SetColor(Color);
    ValueLabel->SetColor(Color);
}

void TBauteil::GetRefPoint(TFloatPoint& P) { Symbol->GetRefPoint(P); }

bool TBauteil::SnapToPoint(TFloatPoint& P)
{
    SnapLineEndsOnly = 1;
    const bool snapped = Symbol->SnapToPoint(P);
    // The flag is set to 0, not back to its earlier value, so a caller cannot count on it staying
    // set across this call.
    SnapLineEndsOnly = 0;
    return snapped;
}

void TBauteil::GetConnectionPoints(TPointPtrList& List)
{
    // The list may already hold points of other elements. Only those from this index on are
    // filtered: with 6 entries on arrival and 4 added by the symbol, entries 6 to 9 are tested.
    const size_t start = List.size();
    Symbol->GetConnectionPoints(List);
    auto atLineEnd = [&](TFloatPoint* P) {
        // SnapToPoint takes its argument by reference and may change it. The pointers lead into
        // the symbol's own points, so testing one directly could shift the drawing.
        TFloatPoint copy = *P;
        return SnapToPoint(copy);
    };
    List.erase(std::remove_if(List.begin() + static_cast<std::ptrdiff_t>(start), List.end(),
                              [&](TFloatPoint* P) { return !atLineEnd(P); }),
               List.end());
}

void TBauteil::SetNumber(std::int32_t N)
{
    Number = N;
    if (!AutoNumber) return;
    TText& d = *DesignatorLabel;
    // Prefix "R" and number 12 give "R12". The text is built only here, so a change of Prefix or
    // AutoNumber shows in the label after the next SetNumber.
    d.SetTextFont(Prefix + std::to_string(N), d.Font, Round(d.GetHeight()), d.RightAligned != 0);
}

// The fields carry no names or tags, so the reader depends on this exact order and on the field
// widths. Serial and Highlighted are left out because they matter only while the program runs.
void TBauteil::SaveToStream(TStream& Stream)
{
    Symbol->SaveToStream(Stream);
    DesignatorLabel->SaveToStream(Stream);
    ValueLabel->SaveToStream(Stream);
    WriteFields(Stream, AutoNumber, AskValue, ValueShown, DesignatorShown);
    WriteCountedString(Stream, Description, MaxComponentString);
    WriteCountedString(Stream, Prefix, MaxComponentString);
    WriteFields(Stream, Number, RefOffset.X, RefOffset.Y, EditorGrid, InPartsList);
    WriteCountedString(Stream, PartsListText, MaxComponentString);
}

void TBauteil::LoadFromStream(TStream& Stream)
{
    const int version = SchematicFileVersion;
    Symbol->LoadFromStream(Stream);
    DesignatorLabel->LoadFromStream(Stream);
    ValueLabel->LoadFromStream(Stream);
    {
        TFieldReader<4> r(Stream);
        AutoNumber = r.Get<Byte>();
        AskValue = r.Get<Byte>();
        ValueShown = r.Get<Byte>();
        DesignatorShown = r.Get<Byte>();
    }
    ReadCountedStringTo(Stream, Description, MaxComponentString);
    ReadCountedStringTo(Stream, Prefix, MaxComponentString);
    std::int32_t number;
    {
        // 17 bytes: the number, two floats and the grid at 4 bytes each, plus 1 for the parts-list
        // flag.
        TFieldReader<17> r(Stream);
        number = r.Get<std::int32_t>();
        const float x = r.Get<float>();
        const float y = r.Get<float>();
        RefOffset = TFloatPoint(x, y);
        // Offsets from files before version 60 are rounded on loading; later ones keep their
        // fractions.
        if (version < 60) RefOffset = RoundFloatPoint(RefOffset);
        EditorGrid = r.Get<std::int32_t>();
        InPartsList = r.Get<Byte>();
    }
    // Files before version 50 are read without this string. Clearing it keeps an object that is
    // loaded again from holding on to its old text.
    if (version >= 50) ReadCountedStringTo(Stream, PartsListText, MaxComponentString);
    else PartsListText.clear();
    // Has to follow the reads above, as it uses AutoNumber, Prefix and the loaded label's font and
    // height. With automatic numbering the text built here replaces the one read with the label.
    SetNumber(number);
    // The designator label's flag decides for the whole component, so the symbol and value label
    // end up in the same state.
    SetBackground(DesignatorLabel->Background != 0);
}
