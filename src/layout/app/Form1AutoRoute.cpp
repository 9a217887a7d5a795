// The autoroute tool (tool mode 11): its tool window, the view the router
// reports to, and the forwarders its mouse tool calls (MouseTools.cpp). The
// routing itself is the router's (layout/output/AutoRoute.h).
#include "layout/app/AppCommon.h"
#include "layout/app/AutoRouterDlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/app/Resources.h"
#include "layout/output/AutoRoute.h"
#include "shared/widgets/BufferedView.h"

#include <QApplication>
#include <QButtonGroup>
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
    int ObjektAtPoint(TLayoutDocument&, TPoint PaintBoxPoint, bool CopperOnly) override
    {
        return F.ObjektAtPoint(PaintBoxPoint.X, PaintBoxPoint.Y, CopperOnly);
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
    SelectTool(11, Cursor(crAutoRoute));
    SB_AutoRoute->setChecked(true);
    AutoRouteHover = 0;
    if (AutoRouter) {
        AutoRouter->SetStatus(Txt("Bereit", "Ready"));
        AutoRouter->ShowCentred(this);
    }
}

void TForm1::LeaveAutoRouteTool()
{
    // Hiding is not closing: the tool window's close notice stays silent.
    if (Doc.ToolMode == 11) SelectEditTool();
    Redraw();
}

} // namespace mobrik
