#pragma once
// A component (type 7): a symbol drawing with a designator label (such as
// R12: a prefix and a number) and a value label, plus what the parts list,
// numbering, the component dialog and the component editor keep with it.
#include "schematic/objects/Element.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"

#include <memory>

// The component's text fields (description, prefix, parts-list text) hold
// at most this many characters.
constexpr int MaxComponentString = 250;

class TBauteil : public TElement {
public:
    // Names the component for its whole life: one made later never gets the
    // same number, even at the same address (a list row that names a
    // component deleted since then finds nothing instead of another one).
    const std::uint64_t Serial = NewSerial();
    std::int32_t Number = 0;                  // the designator number
    std::unique_ptr<TGruppe> Symbol;          // the drawing
    std::unique_ptr<TText> DesignatorLabel;   // its designator-label byte is set
    std::unique_ptr<TText> ValueLabel;
    Byte AutoNumber = 0;        // the designator text is the prefix followed by the number
    Byte AskValue = 0;          // the value is asked for when dropped from the library
    Byte ValueShown = 1;
    Byte DesignatorShown = 1;
    AnsiString Description;     // the caption in the library
    // The insertion point is the symbol's reference point plus this offset.
    TFloatPoint RefOffset;
    // Grid spacing (world units) the component was last edited with in the
    // component editor.
    std::int32_t EditorGrid = 10;
    AnsiString Prefix;          // designator prefix
    Byte InPartsList = 1;
    Byte Highlighted = 0;       // run time only: the library panel's highlighted entry
    AnsiString PartsListText;

    TBauteil();
    explicit TBauteil(TForReading);

    bool HitTest(TCanvas& Canvas, int X, int Y) override;
    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void MoveBy(const TFloatPoint& D) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    // The transforms keep the insertion point on the drawing: it is
    // transformed with it and the reference offset follows.
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void Rotate(const TFloatPoint& C, double Angle) override;
    void MirrorH(const TFloatPoint& C) override;
    void MirrorV(const TFloatPoint& C) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void SetSelected(bool Value) override;
    void SetBackground(bool Value) override;
    void SetColor(TColor Color) override;
    // The symbol's reference point, without the offset.
    void GetRefPoint(TFloatPoint& P) override;
    // Snaps only to the first or last points of the symbol's lines and
    // curves (its pin ends).
    bool SnapToPoint(TFloatPoint& P) override;
    // Of the symbol's connection points only those at line ends.
    void GetConnectionPoints(TPointPtrList& List) override;

    // Symbol reference point plus reference offset.
    TFloatPoint InsertionPoint();
    // Sets the number; with automatic numbering the designator label is
    // laid out anew as prefix and number, keeping its font, alignment and
    // rounded height.
    void SetNumber(std::int32_t N);
    // Installs the two hooks on the component, its symbol and both labels.
    void SetHooks(const TElementNotify& TextChange, const TElementNotify& AfterDraw);

private:
    static std::uint64_t NewSerial();
    TBauteil(std::unique_ptr<TText> Designator, std::unique_ptr<TText> Value);
    template <typename Op, typename PointOp>
    void Transform(Op ElementOp, PointOp InsertionOp);
};
