// The tools that make an element by dragging its rectangle: rectangle (1),
// circle (2) and text block (9). The element is made on the press, shaped
// while the mouse moves (shown only by its inverting image) and kept or
// given up on the release.
#include "schematic/editor/Editor.h"
#include "schematic/editor/EditorTools.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/TextRect.h"

#include <cmath>

namespace {

// Rectangles and circles smaller than this either way are given up.
constexpr float kMinShape = 5.0f;
// Text blocks smaller than this either way are given up.
constexpr float kMinTextRect = 10.0f;

TFloatRect Normalized(const TFloatPoint& A, const TFloatPoint& B)
{
    TFloatRect r;
    NormalizeFloatRect(TFloatRect(A.X, A.Y, B.X, B.Y), r);
    return r;
}

// The image gives way to the element itself (or to nothing): the buffer
// keeps figures over repaints, so it is taken away rather than forgotten.
void EraseImage(TEditor& E)
{
    if (E.NewElementShown) E.DrawNewElement();
}

class TShapeTool : public TEditorTool {
public:
    explicit TShapeTool(bool Circle) : FCircle(Circle) {}
    TEditorCursor Cursor() const override { return FCircle ? TEditorCursor::Kreis : TEditorCursor::Rechteck; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        E.DeselectAll();
        E.BeginChange();
        const TFloatPoint p = E.SnappedPoint(M.X, M.Y);
        std::unique_ptr<TElement> e;
        if (FCircle) {
            // A circle starts 1.0 large: a click alone is too small to keep.
            E.SecondCorner = TFloatPoint(p.X + 1.0f, p.Y + 1.0f);
            auto k = std::make_unique<TKreis>();
            k->SetRect(Normalized(p, E.SecondCorner));
            e = std::move(k);
        } else {
            E.SecondCorner = p;
            auto r = std::make_unique<TRechteck>();
            r->SetRect(TFloatRect(p.X, p.Y, p.X, p.Y));
            e = std::move(r);
        }
        e->OnAfterDraw = E.AfterDrawHook();
        if (E.EditBackground) e->SetBackground(true);
        E.Elements.push_back(std::move(e));
    }

    void Drag(TEditor& E, const TMouseInput& M) override
    {
        if (E.DragScrolled || E.Elements.empty()) return;
        const TFloatPoint p1 = E.SnappedPoint(E.DownPoint.X, E.DownPoint.Y);
        TFloatPoint p2 = E.SnappedPoint(M.X, M.Y);
        if (M.Shift & ssCtrl) {
            double dx = static_cast<double>(p2.X) - p1.X, dy = static_cast<double>(p2.Y) - p1.Y;
            ForceSquare(dx, dy);
            p2 = TFloatPoint(static_cast<float>(p1.X + dx), static_cast<float>(p1.Y + dy));
        }
        // Redrawn only when the corner moved by a whole unit.
        if (SameFloatPoint(p2, E.SecondCorner)) return;
        E.SecondCorner = p2;
        EraseImage(E);
        TElement* e = E.Elements.back().get();
        if (FCircle) static_cast<TKreis*>(e)->SetRect(Normalized(p1, p2));
        else static_cast<TRechteck*>(e)->SetRect(Normalized(p1, p2));
        E.DrawNewElement();
        E.NewElementShown = 1;
    }

    void Release(TEditor& E, const TMouseInput&) override
    {
        if (E.Elements.empty()) return;
        EraseImage(E);
        const TFloatPoint p1 = E.SnappedPoint(E.DownPoint.X, E.DownPoint.Y);
        if (std::abs(E.SecondCorner.X - p1.X) < kMinShape || std::abs(E.SecondCorner.Y - p1.Y) < kMinShape) {
            E.DiscardNewElement();
        } else {
            E.SetElementSelected(E.Elements.back().get(), true);
            E.PushUndo();
        }
        E.NewElementShown = 0;
    }

private:
    bool FCircle;
};

class TTextRectTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::TextRect; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        E.DeselectAll();
        E.BeginChange();
        auto t = std::make_unique<TTextRect>();
        E.InstallHooks(t.get());
        const TFloatPoint p = E.SnappedPoint(M.X, M.Y);
        t->SetRect(TFloatRect(p.X, p.Y, p.X, p.Y));
        t->BuildLines();
        t->LayoutLines();
        if (E.EditBackground) t->SetBackground(true);
        E.Elements.push_back(std::move(t));
    }

    void Drag(TEditor& E, const TMouseInput& M) override
    {
        if (E.Elements.empty()) return;
        EraseImage(E);
        if (E.DragScrolled) return;
        auto* t = static_cast<TTextRect*>(E.Elements.back().get());
        t->SetRect(Normalized(E.SnappedPoint(E.DownPoint.X, E.DownPoint.Y), E.SnappedPoint(M.X, M.Y)));
        t->LayoutLines();
        E.DrawNewElement();
        E.NewElementShown = 1;
    }

    void Release(TEditor& E, const TMouseInput&) override
    {
        if (E.Elements.empty()) return;
        EraseImage(E);
        auto* t = static_cast<TTextRect*>(E.Elements.back().get());
        const TFloatPoint& c1 = t->Corners[0];
        const TFloatPoint& c3 = t->Corners[2];
        if (std::abs(c3.X - c1.X) < kMinTextRect || std::abs(c3.Y - c1.Y) < kMinTextRect) {
            E.DiscardNewElement();
            E.NewElementShown = 0;
            return;
        }
        E.SetElementSelected(t, true);
        // The first block of a sheet takes the default font; later ones the
        // height last used in the text-block dialog.
        if (E.TextRectFontPending) {
            t->Font = FromDefaultFont(TextRectDefaultFont);
            E.TextRectFontPending = 0;
        } else {
            t->Font.Height = tavlo::TextDialogsState().TextRectHeight;
        }
        t->BuildLines();
        t->LayoutLines();
        E.PushUndo();
        E.EditTextRectProperties(t);
        E.NewElementShown = 0;
    }
};

} // namespace

std::unique_ptr<TEditorTool> MakeShapeTool(int Mode)
{
    if (Mode == 9) return std::make_unique<TTextRectTool>();
    return std::make_unique<TShapeTool>(Mode == 2);
}
