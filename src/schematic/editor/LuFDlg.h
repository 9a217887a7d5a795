#pragma once
// The outline-and-fill dialog: pen width and colour, no outline, fill
// colour and hatch, no fill, with a preview. It edits every element kind
// without a dialog of its own; the caller loads an element, shows the
// dialog and on OK saves it back.
#include "platform/Canvas.h"
#include "schematic/editor/DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TElement;

namespace tavlo {

// The preview: a rectangle drawn with the dialog's pen and brush.
class TShapePreview : public QWidget {
public:
    explicit TShapePreview(QWidget* Parent = nullptr);
    TPen Pen;
    TBrush Brush;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// The fill-style list, each item drawn as a hatched rectangle.
class TFillStyleCombo : public QComboBox {
public:
    explicit TFillStyleCombo(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

class TLuFDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2900;

    explicit TLuFDlg(QWidget* Owner = nullptr);

    QGroupBox* GB_Umriss;
    QLabel* L_Breite;
    QSpinBox* SE_Breite;   // pen width in 0.1 mm
    QLabel* Label1;        // "[1/10 mm]"
    QLabel* L_Farbe;
    TColorPanel* P_Farbe;
    QCheckBox* CB_NoLine;
    QGroupBox* GB_Fuellung;
    QLabel* L_FFarbe;
    TColorPanel* P_FFarbe;
    QLabel* L_Stil;
    TFillStyleCombo* CB_Style;
    QCheckBox* CB_NoFill;
    QGroupBox* GB_Vorschau;
    TShapePreview* SH_Vorschau;
    QPushButton* B_Default;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The chooser's custom colours, from TAVLO_COLORS.DAT at creation.
    TCustomColors CustomColors;

    void LoadFromElement(const TElement& Element);
    void SaveToElement(TElement& Element) const;
    void FormActivate();
    void CB_NoLineClick();
    void CB_NoFillClick();
    void P_FarbeMouseDown();
    void P_FFarbeMouseDown();
    void UpdatePreview();
    void B_DefaultClick();
    // Writes the custom colours (OK and Cancel alike).
    void FormCloseQuery();

    TColor PenColor() const { return FPenColor; }
    TColor FillColor() const { return FFillColor; }

    // The element's brush style of a list item and back; -1 for the clear
    // style, which no item shows.
    static Byte ItemBrushStyle(int Item);
    static int BrushStyleItem(int Style);
    // One item of the list: a rectangle inset by 4 on every side, black
    // outline and hatch, silver when the list is disabled.
    static void CB_StyleDrawItem(TCanvas& Canvas, int Item, const TRect& R, bool Enabled);

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormCreate();
    TColor FPenColor = 0xFF0000;
    TColor FFillColor = 0xFF0000;
};

} // namespace tavlo
