// The autoroute tool (tool mode 11): its tool window, the view the router
// reports to, and the forwarders the mouse handlers call. The routing itself
// is the router's (layout/output/AutoRoute.h).
#include "layout/app/AppCommon.h"
#include "layout/app/AutoRouterDlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/app/Resources.h"
#include "layout/output/AutoRoute.h"
#include "shared/widgets/BufferedView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QToolButton>

namespace mobrik {

namespace {

// The routing window's feedback figure.
const char kRouteWindowFigure = 0;

// The router's window onto the main window: the tool window's status line,
// the blue routing window as a figure of the board's back buffer, the
// rubber bands and painting at once.
class TForm1RouteView : public TAutoRouteView {
public:
    explicit TForm1RouteView(TForm1& F) : F(F) {}

    void SetBusyCursor(bool Busy) override
    {
        if (Busy == FBusy) return;
        FBusy = Busy;
        if (Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    void SetStatus(const QString& Text) override
    {
        if (F.AutoRouter) F.AutoRouter->SetStatus(Text);
    }
    void ToggleRouteWindow(const TRect& BoardRect) override
    {
        if (!F.PaintBox1) return;
        TLayoutDocument& doc = F.Doc;
        F.PaintBox1->ToggleFigure(&kRouteWindowFigure,
                                  [&doc, BoardRect](TCanvas& C) { DrawRouteWindow(C, doc, BoardRect); });
        F.PaintBox1->UpdateNow();
    }
    void PaintConnections() override
    {
        // The bands are content: drawn straight into the buffer, under the figures.
        if (!F.PaintBox1 || !F.Doc.Objekte) return;
        TCanvas* c = F.PaintBox1->Canvas();
        if (!c) return;
        F.Doc.SetViewMapping(*c);
        for (auto& o : *F.Doc.Objekte) F.PaintConnections(*c, *o, 0, 0);
        F.PaintBox1->update();
    }
    void UpdateNow() override
    {
        if (F.PaintBox1) F.PaintBox1->UpdateNow();
    }
    void DrawObjektNow(TLayoutDocument& Doc, int Index) override
    {
        if (!Doc.Objekte) return;
        Doc.InvalidateObjekt(Index, *Doc.Objekte);
        UpdateNow();
    }
    ~TForm1RouteView() override { SetBusyCursor(false); }

private:
    TForm1& F;
    bool FBusy = false;
};

} // namespace

TAutoRouteSettings TForm1::AutoRouteSettings() const
{
    TAutoRouteSettings s;
    if (AutoRouter) {
        s.Width = AutoRouter->SE_AutoWidth->GetValue();
        s.Clearance = AutoRouter->SE_AutoAbstand->GetValue();
    }
    s.Language = Language;
    return s;
}

int TForm1::AutoRouteHitTest(int X, int Y)
{
    TForm1RouteView view(*this);
    return ::AutoRouteHitTest(Doc, view, TPoint(X, Y));
}

bool TForm1::AutoRouteTrackAt(int X, int Y)
{
    TForm1RouteView view(*this);
    return ::AutoRouteTrackAt(Doc, view, TPoint(X, Y));
}

void TForm1::AutoRoute()
{
    EraseFeedback();
    TForm1RouteView view(*this);
    ::AutoRoute(Doc, view, AutoRouteSettings());
    UpdateSelectionState();
}

void TForm1::ResolveAutoRoute()
{
    EraseFeedback();
    TForm1RouteView view(*this);
    ::ResolveAutoRoute(Doc, view, Language);
    UpdateSelectionState();
}

void TForm1::SB_AutoRouteClick()
{
    EraseFeedback();
    SB_AutoRoute->setChecked(true);
    Doc.ToolMode = 11;
    AutoRouteHover = 0;
    PaintBox1->setCursor(Cursor(crAutoRoute));
    if (AutoRouter) {
        AutoRouter->SetStatus(Txt("Bereit", "Ready"));
        AutoRouter->ShowCentred(this);
    }
}

void TForm1::LeaveAutoRouteTool()
{
    AutoRouteHover = 0;
    // Hiding is not closing: the tool window's close notice stays silent.
    if (AutoRouter) AutoRouter->hide();
    if (Doc.ToolMode == 11) Doc.ToolMode = 0;
    PaintBox1->unsetCursor();
    EraseFeedback();
    Redraw();
}

void TForm1::ConnectAutoRouteTool()
{
    connect(ToolButtons, &QButtonGroup::idClicked, this, [this](int Id) {
        if (Id == 11) SB_AutoRouteClick();
        else if (Doc.ToolMode == 11) LeaveAutoRouteTool();
    });
    // The tool's mouse handling comes before whatever the view did before.
    auto previousMove = std::move(PaintBox1->OnMouseMove);
    PaintBox1->OnMouseMove = [this, previousMove](QMouseEvent* E) {
        if (Doc.ToolMode == 11) {
            const QPoint p = E->position().toPoint();
            AutoRouteHover = AutoRouteHitTest(p.x(), p.y());
        } else if (previousMove) {
            previousMove(E);
        }
    };
    auto previousDown = std::move(PaintBox1->OnMouseDown);
    PaintBox1->OnMouseDown = [this, previousDown](QMouseEvent* E) {
        if (Doc.ToolMode == 11) {
            if (E->button() != Qt::LeftButton) return;
            if (AutoRouteHover == 1) AutoRoute();
            else if (AutoRouteHover == 2) ResolveAutoRoute();
        } else if (previousDown) {
            previousDown(E);
        }
    };
}

} // namespace mobrik
