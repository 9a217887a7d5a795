#pragma once
// The inscription-font dialog: fonts and heights of component designators
// and values, with a preview of a component and where to apply them. The
// caller loads the two label fonts and heights (calling the two height
// handlers), shows the dialog and on OK reads fonts, heights and scope.
#include "shared/widgets/DialogService.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavlo {

class TBTFontDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 4510;

    explicit TBTFontDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QSpinBox* SE_Bez_mmHoehe;   // 0.1 mm
    QPushButton* B_Bez;
    QGroupBox* GroupBox2;
    QLabel* Label5;
    QSpinBox* SE_Wert_mmHoehe;
    QPushButton* B_Wert;
    QGroupBox* GroupBox3;
    QFrame* Panel2;
    QFrame* Shape2;
    QFrame* SH_Rect;
    QLabel* L_Bez;   // "R1"
    QLabel* L_Wert;  // "4k7"
    QGroupBox* GroupBox4;
    QRadioButton* RB_Alles;
    QRadioButton* RB_Seite;
    QRadioButton* RB_Markierte;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The fonts of L_Bez and L_Wert (the size is the chooser's; the
    // height comes from the spin edits).
    TFontChoice BezFont{QStringLiteral("Arial")};
    TFontChoice WertFont{QStringLiteral("Arial")};
    // The labels' font heights in pixels, negative: the character height.
    int BezFontHeight = 0;
    int WertFontHeight = 0;

    // Sets a label's font, turning 0.1 mm into pixels of the preview.
    void SetBezFont(const TFontChoice& Font);
    void SetWertFont(const TFontChoice& Font);
    void SE_Bez_mmHoeheChange();
    void SE_Wert_mmHoeheChange();
    void B_BezClick();
    void B_WertClick();

    // The preview's font height of a height in 0.1 mm: -(v / 10 / 3 * 39)
    // rounded.
    static int PreviewFontHeight(int Value);

private:
    void FormCreate();
    void ApplyFont(QLabel* Label, const TFontChoice& Font, int Height);
};

} // namespace tavlo
