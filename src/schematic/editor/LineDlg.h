#pragma once
// The line dialog: width, colour, dash pattern, two-colour line with its
// second colour, the line ends and their size, for polylines, Bezier
// curves and the default line style. The buttons and menu items show
// samples drawn by a polyline of the dialog's own.
#include "platform/Canvas.h"
#include "schematic/editor/DialogKit.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class TElement;
class TPolyline;

namespace tavlo {

class TLineDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3000;

    explicit TLineDlg(QWidget* Owner = nullptr);
    ~TLineDlg() override;

    QGroupBox* GroupBox1;
    TDropDownButton* SB_StartStyle;
    TDropDownButton* SB_Style;
    TDropDownButton* SB_EndStyle;
    QLabel* L_Breite;
    QSpinBox* SE_Breite;   // width in 0.1 mm
    QLabel* Label1;        // "[1/10 mm]"
    QLabel* L_Farbe;
    TColorPanel* P_Farbe;
    QCheckBox* CB_Zweifarbig;
    TColorPanel* P_ExFarbe;
    QLabel* L_Pfeilgroesse;
    QComboBox* CB_PfeilGroesse;
    QPushButton* B_Default;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // Line ends M1 ... M11 (Tags 0 to 10), shared by both end buttons.
    QMenu* POP_StartStyle;
    // Patterns (Tags 0 to 6).
    QMenu* POP_Style;

    TCustomColors CustomColors;
    // The glyphs of the three buttons as last drawn.
    QImage StartGlyph, StyleGlyph, EndGlyph;

    void LoadFromElement(const TElement& Element);
    void SaveToElement(TElement& Element) const;
    void FormActivate();
    void SB_StartStyleDropDown() { FChoosingStart = true; }
    void SB_EndStyleDropDown() { FChoosingStart = false; }
    // A line-end item chosen (start or end by which button dropped the
    // menu down); a pattern item chosen.
    void M1Click(int Tag);
    void S1Click(int Tag);
    void CB_ZweifarbigClick();
    void P_FarbeMouseDown();
    void P_ExFarbeMouseDown();
    void B_DefaultClick();
    // Frees the sample polyline and writes the custom colours.
    void FormCloseQuery();

    // The samples: a button glyph of the given size; a menu item (frame
    // navy when selected) in R.
    void DrawStartGlyph(TCanvas& Canvas, int W, int H);
    void DrawEndGlyph(TCanvas& Canvas, int W, int H);
    void DrawStyleGlyph(TCanvas& Canvas, int W, int H);
    void M10DrawItem(TCanvas& Canvas, const TRect& R, bool Selected, int Tag);
    void S5DrawItem(TCanvas& Canvas, const TRect& R, bool Selected, int Tag);
    // Redraws the glyphs of the three buttons.
    void DrawGlyphs();

    int Pattern() const { return FPattern; }
    int StartStyle() const { return FStartStyle; }
    int EndStyle() const { return FEndStyle; }
    bool ChoosingStart() const { return FChoosingStart; }
    TColor PenColor() const { return FPenColor; }
    TColor ExColor() const { return FExColor; }
    TPolyline* Preview() const { return FPreview.get(); }

    // Draws Sample from A to B on Canvas with world units as pixels: the
    // drawing scale and origin are 1 and 0 meanwhile and as they were
    // afterwards.
    static void DrawSample(TCanvas& Canvas, TPolyline& Sample, TPoint A, TPoint B);

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormCreate();
    void MakeMenus();
    // Draws the preview with its style changed for one sample; puts the
    // style back.
    void DrawPreview(TCanvas& Canvas, TPoint A, TPoint B, int Width, int Pattern, int Start, int End, int Size,
                     bool KeepTwoColour);
    QImage Glyph(const TDropDownButton* Button, void (TLineDlg::*Draw)(TCanvas&, int, int));

    TColor FPenColor = 0;
    TColor FExColor = 0xFF;
    int FPattern = 0;
    int FStartStyle = 0;
    int FEndStyle = 0;
    bool FChoosingStart = false;
    std::unique_ptr<TPolyline> FPreview;
};

} // namespace tavlo
