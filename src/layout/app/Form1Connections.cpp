// The connectivity test, the ground-plane switches and clearance, and the
// removal of rubber bands whose pads are already joined in copper. What is
// joined is worked out by the flood of layout/output/Connectivity.h; this
// file holds what the window adds: cursor, hit test, undo, messages.
#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/output/Connectivity.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"

#include <QApplication>
#include <QToolButton>

namespace mobrik {

namespace {

// The flood's view of the window: the edit tool's hit test and the hourglass.
class TForm1ConnectivityView : public TConnectivityView {
public:
    explicit TForm1ConnectivityView(TForm1& F) : F(F) {}
    ~TForm1ConnectivityView() override { SetBusyCursor(false); }
    int ObjektAtPoint(TLayoutDocument&, TPoint PaintBoxPoint, bool CopperOnly) override
    {
        return F.ObjektAtPoint(PaintBoxPoint.X, PaintBoxPoint.Y, CopperOnly);
    }
    void SetBusyCursor(bool Busy) override
    {
        if (Busy == FBusy) return;
        FBusy = Busy;
        if (Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }

private:
    TForm1& F;
    bool FBusy = false;
};

} // namespace

// ---------------------------------------------------------------- connectivity

void TForm1::TestConnections(int X, int Y)
{
    if (!Doc.Objekte) return;
    EraseFeedback();
    TForm1ConnectivityView view(*this);
    ::TestConnections(Doc, view, TPoint(X, Y));
    UpdateSelectionState();
}

void TForm1::MarkConnected(int Index) { ::MarkConnected(Doc, Index); }

bool TForm1::InsideCutout(const TObjekt& O) { return ::InsideCutout(Doc, O); }

void TForm1::TB_ClearConnectionsClick()
{
    if (!Doc.Objekte) return;
    EraseFeedback();
    Doc.SaveUndo();
    TForm1ConnectivityView view(*this);
    view.SetBusyCursor(true);
    Doc.NoRepaint = 1;
    const TConnectionCounts counts = ClearRealisedConnections(Doc);
    Doc.NoRepaint = 0;
    view.SetBusyCursor(false);
    if (counts.Removed > 0) Redraw();
    UpdateSelectionState();
    // Both ends of a band hold an entry: each band was counted twice.
    const QString text = Txt("Es konnten %1 Luftlinien entfernt werden.\rEs verbleiben noch %2 Luftlinien",
                             "%1 connections (rubberbands) removed.\r%2 connections (rubberbands) remaining.")
                             .arg(counts.Removed / 2)
                             .arg(counts.Remaining / 2);
    TMessageService::Show(text, MobrikTitle(), mtInformation, mbOK, mrOk);
}

// ---------------------------------------------------------------- ground planes

void TForm1::SB_AutoMasseClick()
{
    const Byte on = SB_AutoMasse->isChecked() ? 1 : 0;
    if (IsSide1Layer(Doc.ActiveLayer)) Doc.AutoMasse1 = on;
    else Doc.AutoMasse2 = on;
    SB_Sperrflaeche->setChecked(false);
    ShowGroundPlaneControls();
    Redraw();
    Doc.Modified = 1;
}

void TForm1::M_AutoMasseClick()
{
    Byte& sw = IsSide1Layer(Doc.ActiveLayer) ? Doc.AutoMasse1 : Doc.AutoMasse2;
    sw = sw ? 0 : 1;
    SB_AutoMasse->setChecked(sw != 0);
    if (M_AutoMasse) M_AutoMasse->setChecked(sw != 0);
    ShowGroundPlaneControls();
    Redraw();
    // As the button does: a plane switched from the menu is a change to save.
    Doc.Modified = 1;
}

void TForm1::SB_SperrflaecheClick()
{
    // Areas drawn while the button is down become keep-out areas.
    SB_Polygon->setChecked(true);
    SB_POLYGONClick();
}

void TForm1::SE_FreistanzOffsetEnter() { FFreistanzSpan = true; }

void TForm1::SE_FreistanzOffsetExit() { FFreistanzSpan = false; }

void TForm1::SE_FreistanzOffsetChange()
{
    if (!Doc.Objekte) return;
    // Typed in, the clearance goes to the selected objects and takes an
    // undo step: a floating text, selected but not placed, ends first.
    if (FFreistanzSpan) EndFloatingText();
    TObjektList& list = *Doc.Objekte;
    bool any = false;
    for (const auto& o : list) any = any || o->Selected;
    // One snapshot per visit of the field, at its first change.
    if (FFreistanzSpan && any) {
        FFreistanzSpan = false;
        Doc.SaveUndo();
    }
    Doc.FreistanzOffset = Round(SE_FreistanzOffset->GetValue() * 100.0);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (!o.Selected) continue;
        Doc.InvalidateObjekt(i, list);
        o.Freistanz = Doc.FreistanzOffset;
        // A layout text's strokes are what the Gerber file cuts out.
        for (auto& stroke : o.Children) stroke->Freistanz = Doc.FreistanzOffset;
        Doc.InvalidateObjekt(i, list);
    }
    if (any) Redraw();
}

} // namespace mobrik
