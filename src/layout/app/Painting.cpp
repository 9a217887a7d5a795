// Painting the board into PaintBox1's back buffer, redrawing, and the
// feedback figures' common erase.
#include "layout/app/MainForm.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/Resources.h"
#include "layout/app/VorlageDlg.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace mobrik {

// Gathers what the painter needs to know from the form and two dialogs into one value. The
// template bitmaps and the cache go in as pointers, so the view is built afresh for each paint
// call and must not be kept past the objects it points to.
TBoardPaintView TForm1::PaintView()
{
    TBoardPaintView v;
    // Either dialog may not exist yet; its part of the view then keeps the defaults of
    // TBoardPaintView.
    if (VorlageDlg) {
        for (int side = 1; side <= 2; ++side) {
            // Sides and layers count from 1, the view's arrays from 0.
            TTemplateView& t = v.Vorlage[static_cast<size_t>(side - 1)];
            t.Bitmap = &VorlageDlg->Bitmap(side);
            t.Show = VorlageDlg->CB_Vorlage(side)->isChecked();
            t.Dpi = VorlageDlg->SE_DPI(side)->value();
            t.OffsetX = VorlageDlg->SE_XOffset(side)->value();
            t.OffsetY = VorlageDlg->SE_YOffset(side)->value();
            t.Color = VorlageDlg->Farbe(side);
        }
    }
    // The cache is the form's own, since each TBoardPainter here is a temporary that ends with its
    // statement.
    v.TemplateCache = &TemplateCache;
    if (RealAnsichtDlg) {
        v.Photo.Side2 = RealAnsichtDlg->RB_K2->isChecked();
        v.Photo.Bestueckung = RealAnsichtDlg->CB_Bestueckung->isChecked();
        v.Photo.XRay = RealAnsichtDlg->CB_XRay->isChecked();
    }
    v.GridVisible = Rastersichtbar1->isChecked();
    v.GridMarks = GridMarks;
    for (int l = 1; l <= 4; ++l) v.LayerVisible[static_cast<size_t>(l - 1)] = IsLayerVisible(l);
    v.Scroll = QPoint(ScrollX(), ScrollY());
    v.Client = ClientSize();
    v.OnPaintBox = true;
    return v;
}

void TForm1::PaintBox1Paint(TCanvas& C)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).Paint(C);
}

void TForm1::PaintBoardBackground(TCanvas& C)
{
    TBoardPaintView v = PaintView();
    // The other wrappers leave this flag on, as PaintView sets it; here the canvas is not treated
    // as the paint box.
    v.OnPaintBox = false;
    TBoardPainter(Doc, v).PaintBoardBackground(C);
}

void TForm1::PaintFreistanz(TCanvas& C)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).PaintFreistanz(C);
}

void TForm1::PaintVorlage(TCanvas& C)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).PaintVorlage(C);
}

void TForm1::PaintGrid(TCanvas& C)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).PaintGrid(C);
}

void TForm1::PaintLayers(TCanvas& C, TObjektList& List, bool OnlyMarked)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).PaintLayers(C, List, OnlyMarked);
}

void TForm1::PaintConnections(TCanvas& C, TObjekt& O, int DX, int DY, TBoardPainter::TBands Which)
{
    const TBoardPaintView v = PaintView();
    TBoardPainter(Doc, v).PaintConnections(C, O, DX, DY, Which);
}

bool TForm1::ObjektInRect(int Index, const TRect& R, const TObjektList& List) const
{
    // A static test that needs neither a document nor a view, so none is built.
    return TBoardPainter::ObjektInRect(Index, R, List);
}

void TForm1::Redraw()
{
    EraseFeedback();
    PaintBox1->InvalidateAll();
}

void TForm1::ResetMouseState()
{
    // Assigning a fresh TMouseState resets its fields together, including one that is added later.
    Mouse = TMouseState();
    EraseFeedback();
}

} // namespace mobrik
