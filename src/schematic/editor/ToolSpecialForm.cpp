// The special-form tool (11): the form of the special-form dialog's page
// is made on the press and laid into the rubber band the mouse spans; the
// release keeps it or, when the band stayed too small, gives it up.
#include "schematic/editor/Editor.h"
#include "schematic/editor/EditorTools.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"

#include <cmath>

namespace {

// A form whose band is smaller than this either way is given up, as a
// rectangle is.
constexpr float kMinSpecialForm = 5.0f;

class TSpecialFormTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::Vieleck; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        E.DeselectAll();
        E.BeginChange();
        E.CreateSpecialForm();
        TElement* e = E.Elements.back().get();
        TFloatPoint a;
        E.ScreenToWorld(E.DownPoint, a);
        E.Selector->Frame = TFloatRect(a.X, a.Y, a.X, a.Y);
        E.LayoutSpecialForm(e, E.Selector->Frame);
        if (E.EditBackground) e->SetBackground(true);
        // The polygon's band shows the circle its corners lie on.
        E.Selector->Ellipse = E.SpecialFormSettings().Page == 0 ? 1 : 0;
        E.Selector->Active = 1;
        E.SecondCorner = E.SnappedPoint(M.X, M.Y);
    }

    void RubberBand(TEditor& E, const TMouseInput& M) override
    {
        E.PrepareCanvas();
        auto band = [&E](TCanvas& C) { E.Selector->Draw(C); };
        if (E.Selector->Drawn) E.DrawFigure(E.Selector.get(), band, &E.Selector->Drawn);
        const TFloatPoint a = E.SnappedPoint(E.DownPoint.X, E.DownPoint.Y);
        TFloatPoint b = E.SnappedPoint(M.X, M.Y);
        // Polygons and stars are regular: only the band's width counts, so
        // their band is square; the other forms are square with Ctrl.
        const int page = E.SpecialFormSettings().Page;
        if (page == 0 || page == 1 || (M.Shift & ssCtrl)) {
            double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
            ForceSquare(dx, dy);
            b = TFloatPoint(static_cast<float>(a.X + dx), static_cast<float>(a.Y + dy));
        }
        E.Selector->Frame = TFloatRect(a.X, a.Y, b.X, b.Y);
        if (!E.DragScrolled) E.DrawFigure(E.Selector.get(), band, &E.Selector->Drawn);
    }

    void Drag(TEditor& E, const TMouseInput& M) override
    {
        if (E.DragScrolled || E.Elements.empty()) return;
        const TFloatPoint p2 = E.SnappedPoint(M.X, M.Y);
        // Laid out again only when the mouse moved by a whole unit.
        if (SameFloatPoint(p2, E.SecondCorner)) return;
        E.SecondCorner = p2;
        if (E.NewElementShown) E.DrawNewElement();
        E.LayoutSpecialForm(E.Elements.back().get(), E.Selector->Frame);
        E.DrawNewElement();
        E.NewElementShown = 1;
    }

    void Release(TEditor& E, const TMouseInput&) override
    {
        E.PrepareCanvas();
        const TFloatRect& r = E.Selector->Frame;
        const bool discard = std::abs(r.X2 - r.X1) < kMinSpecialForm || std::abs(r.Y2 - r.Y1) < kMinSpecialForm;
        if (E.Selector->Drawn)
            E.DrawFigure(E.Selector.get(), [&E](TCanvas& C) { E.Selector->Draw(C); }, &E.Selector->Drawn);
        E.Selector->Drawn = 0;
        E.Selector->Active = 0;
        E.Selector->Ellipse = 0;
        if (E.NewElementShown) E.DrawNewElement();
        E.NewElementShown = 0;
        if (E.Elements.empty()) return;
        if (discard) {
            E.DiscardNewElement();
            return;
        }
        E.SetElementSelected(E.Elements.back().get(), true);
        E.PushUndo();
    }
};

} // namespace

std::unique_ptr<TEditorTool> MakeSpecialFormTool() { return std::make_unique<TSpecialFormTool>(); }

const TSpecialFormSettings& TEditor::SpecialFormSettings() const
{
    static const TSpecialFormSettings defaults;
    return SpecialForm ? *SpecialForm : defaults;
}

void TEditor::CreateSpecialForm()
{
    std::unique_ptr<TElement> e = MakeSpecialForm(SpecialFormSettings());
    // Groups and their cell texts take both hooks; the other forms only
    // the drawing hook.
    if (auto* g = dynamic_cast<TGruppe*>(e.get())) {
        InstallHooks(g);
        for (auto& c : g->Children)
            if (c->TypeCode == etText) InstallHooks(c.get());
    } else {
        e->OnAfterDraw = AfterDrawHook();
    }
    Elements.push_back(std::move(e));
}

void TEditor::LayoutSpecialForm(TElement* Element, const TFloatRect& R)
{
    if (Element) PlaceSpecialForm(SpecialFormSettings(), *Element, R);
}
