#pragma once
// The element base type: what every drawing element of a sheet shares. The
// common fields, the virtual operations in their fixed order, the draw and
// region protocols and the 23-byte common part of every element record.
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/Streams.h"
#include "schematic/objects/ElementPool.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/FloatTypes.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TElement;
// The two hooks the creator installs: a text reports a change of its text
// (Sender = the element), an element reports it has drawn itself (Sender
// nil) so that the editor can restore its mapping.
//
// Used like a std::function. A sheet installs the same two hooks in each of
// its many thousand elements: copies share the one callable (a count, no
// allocation), where every copy of a std::function holding a sheet's hook
// would allocate its own. Elements, and so their hooks, belong to one
// thread: the count is a plain number. A locked count cost more than the
// rest of installing the hooks, as each locked step waits for every store
// before it, those of the element just made included.
class TElementNotify {
public:
    TElementNotify() = default;
    TElementNotify(std::nullptr_t) {}
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TElementNotify> &&
                                                      std::is_invocable_v<F&, TElement*>>>
    TElementNotify(F&& Fn)
    {
        std::function<void(TElement*)> f(std::forward<F>(Fn));
        if (f) FShared = new TShared{{1}, std::move(f)};
    }
    TElementNotify(const TElementNotify& Other) noexcept : FShared(Other.FShared)
    {
        if (FShared) ++FShared->Refs;
    }
    TElementNotify(TElementNotify&& Other) noexcept : FShared(Other.FShared) { Other.FShared = nullptr; }
    TElementNotify& operator=(TElementNotify Other) noexcept
    {
        std::swap(FShared, Other.FShared);
        return *this;
    }
    ~TElementNotify()
    {
        if (FShared && --FShared->Refs == 0) delete FShared;
    }
    explicit operator bool() const { return FShared != nullptr; }
    void operator()(TElement* Sender) const
    {
        if (!FShared) throw std::bad_function_call();
        FShared->Fn(Sender);
    }
    friend bool operator==(const TElementNotify& A, std::nullptr_t) { return !A.FShared; }

private:
    // One pointer in each element, not two: elements are many.
    struct TShared {
        long Refs;
        std::function<void(TElement*)> Fn;
    };
    TShared* FShared = nullptr;
};

enum TElementType : Byte {
    etLinie = 0, etKreis = 1, etRechteck = 2, etText = 3, etPolyline = 4, etPolygon = 5, etGruppe = 6,
    etBauteil = 7, etLPunkt = 8, etPixelBitmap = 9, etTextRect = 10, etKontakt = 11, etBezier = 12,
};

// Handed to the constructors of the text-like elements when their text,
// font and box are set right after (a record read by the element-list
// reader, a line of a text block laid out): the defaults and the layout of
// the default caption would be work thrown away.
struct TForReading {
    explicit TForReading() = default;
};

class TElement {
public:
    TElementNotify OnTextChange;
    TElementNotify OnAfterDraw;
    Byte NoLine = 0;
    Byte NoFill = 1;
    std::int32_t LineWidth = 2;
    TColor LineColor = 0;
    Byte LinePattern = 0;
    TColor FillColor = 0xFFFFFF;
    Byte FillStyle = 0;
    Byte Visible = 1;
    Byte TypeCode = 0;
    Byte Undeletable = 0;
    Byte Mark = 0;
    Byte Selected = 0;
    Byte Background = 0;
    // Padding bytes of the common record part: zero for new elements, the
    // stored bytes for elements read from a stream.
    std::array<Byte, 3> Padding1{};
    std::array<Byte, 3> Padding2{};

    TElement() { Init(); }
    // The destructor takes the place of Done: it releases what the element
    // owns (points, children, fonts, pictures).
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    // Elements come from the pools of ElementPool.h: a sheet makes and
    // frees them by the thousand.
    static void* operator new(std::size_t Size) { return ElementStorage::Allocate(Size); }
    static void operator delete(void* P, std::size_t Size) noexcept { ElementStorage::Free(P, Size); }
    TElement& operator=(const TElement&) = delete;

    // Virtual operations, in their slot order.
    virtual bool HitTest(TCanvas& Canvas, int X, int Y);
    virtual TRegion GetRegion(TCanvas& Canvas, bool Wide) { return TRegion(); }
    virtual void Draw(TCanvas& Canvas) = 0;
    virtual void MoveBy(const TFloatPoint& D);
    virtual void GetBounds(TCanvas& Canvas, TFloatRect& R) = 0;
    virtual void GetDeviceRect(TCanvas& Canvas, TRect& R);
    virtual void GetPoints(TPointPtrList& List) {}
    virtual void Scale(const TFloatPoint& C, double FX, double FY);
    virtual void Shear(const TFloatPoint& C, double KX, double KY);
    virtual void RecalcGeometry() {}
    virtual void Rotate(const TFloatPoint& C, double Angle);
    virtual void MirrorH(const TFloatPoint& C);
    virtual void MirrorV(const TFloatPoint& C);
    virtual TRegion GetHandleRegion(TCanvas& Canvas) { return TRegion(); }
    virtual void SaveToStream(TStream& Stream) = 0;
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SetSelected(bool Value) { Selected = Value ? 1 : 0; }
    virtual void GetRefPoint(TFloatPoint& P) = 0;
    virtual void SetBackground(bool Value) { Background = Value ? 1 : 0; }
    virtual void SetColor(TColor Color);
    virtual void LoadDefaults();
    virtual bool SnapToPoint(TFloatPoint& P) { return false; }
    virtual void GetConnectionPoints(TPointPtrList& List) {}
    virtual int SegmentAt(TCanvas& Canvas, const TPoint& P) { return -1; }
    // Only polylines and polygons answer this; the editor asks no others.
    virtual TRegion GetSegmentRegion(TCanvas& Canvas, bool Wide, int Index) { return TRegion(); }
    // A rectangle that surely holds what GetBounds answers, for an element
    // whose GetBounds measures a widened outline: false when there is none
    // cheaper than GetBounds itself. Unions of bounds (UniteElementBounds)
    // then measure only the elements that reach beyond the rest.
    virtual bool GetOuterBounds(TCanvas& Canvas, TFloatRect& R) { return false; }

    // Non-virtual parts shared by all types.
    void Init();
    void ApplyPenBrush(TPen& Pen, TBrush& Brush) const;
    void WriteCommon(TStream& Stream) const;
    void ReadCommon(TStream& Stream);
    // Reads every defining point (a group or component has none of its
    // own): an element snaps only onto points of these.
    void VisitPoints(const std::function<void(const TFloatPoint&)>& F)
    {
        ForEachPoint([&F](TFloatPoint& P) { F(P); });
    }

protected:
    // Every defining point of the element, for the transforms that act on
    // each point alike (move, scale, shear, rotate, mirror).
    virtual void ForEachPoint(const std::function<void(TFloatPoint&)>& F) {}

    // Steps 1 to 5 of the draw protocol: false when the element is hidden;
    // otherwise pen and brush are set (selection and inverting images
    // included) and the canvas is in device units with the pen width scaled.
    bool BeginDraw(TCanvas& Canvas);
    // Step 5 alone: device units (MM_TEXT, origin 0) and the pen width
    // scaled to device pixels.
    static void SwitchToDeviceUnits(TCanvas& Canvas);
    // Step 7: reports the finished drawing.
    void EndDraw();
    // Stroke, fill or both, by the pen and brush styles, of the path just
    // traced.
    static void FinishPath(TCanvas& Canvas);

    // Region protocol: the traced outline (in logical units) widened with a
    // pen of Width and united into Rgn.
    static void AddWidenedPath(TCanvas& Canvas, TRegion& Rgn, const TPen& WidePen,
                               const std::function<void(TCanvas&)>& Trace);
    // The region of the traced closed outline (filled shapes).
    static void AddFilledPath(TCanvas& Canvas, TRegion& Rgn, const std::function<void(TCanvas&)>& Trace);
    // A device square of Half pixels around a world point.
    static TRegion DeviceSquareAround(TCanvas& Canvas, const TFloatPoint& P, int Half);
    // Bounds inflated by the wide hit tolerance (and the line width unless
    // WithoutLineWidth), mapped to device pixels.
    void BoundsToDeviceRect(TCanvas& Canvas, const TFloatRect& Bounds, TRect& R, bool WithoutLineWidth = false);
    // The same for the element's own bounds.
    void DeviceRectOfBounds(TCanvas& Canvas, TRect& R, bool WithoutLineWidth);
};

// An owning, ordered list of elements (list order is painting order).
using TElementList = std::vector<std::unique_ptr<TElement>>;

// Applies F to every point of a list (for ForEachPoint of the concrete
// types).
void ApplyToPoints(TPointList& L, const std::function<void(TFloatPoint&)>& F);
