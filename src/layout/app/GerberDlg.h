#pragma once
// The options of the Gerber photoplot export.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next. The export itself reads the
// options through Options(); what a click on a layer or on punching does to
// the other options is the export's own rule (GerberExport.h).
#include "layout/output/GerberExport.h"
#include "platform/Types.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mobrik {

class TLaySpinEdit;

class TGerberDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGerberDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 33000;

    QGroupBox* GroupBox1;
    QRadioButton *K1, *B1, *LStop1, *K2, *B2, *LStop2;
    QFrame *P_K1, *P_B1, *P_K2, *P_B2;
    QGroupBox* GroupBox2;
    QCheckBox *Spiegeln, *Umriss, *BohrungenFrei, *Koernen;
    QGroupBox* GB_Loetstop;
    QLabel* L_Offset;
    QCheckBox* CB_Loetaugen;
    TLaySpinEdit* SE_LAOffset;
    QCheckBox* CB_SMDPads;
    TLaySpinEdit* SE_SMDOffset;
    QCheckBox* Invertieren;
    QLabel* Label3;
    QPushButton *OKBtn, *CancelBtn;

    void FormCreate();
    void SetEnglishTexts();
    void K1Click() { LayerClick(TGerberLayer::K1); }
    void B1Click() { LayerClick(TGerberLayer::B1); }
    void LStop1Click() { LayerClick(TGerberLayer::LStop1); }
    void K2Click() { LayerClick(TGerberLayer::K2); }
    void B2Click() { LayerClick(TGerberLayer::B2); }
    void LStop2Click() { LayerClick(TGerberLayer::LStop2); }
    void BohrungenFreiClick();
    // True: the drill options of copper and silkscreen; false: the
    // solder-mask options.
    void EnableOptions(bool Drill);

    // The colour panels beside K1, B1, K2 and B2 (layers 1 to 4).
    void SetLayerColors(TColor K1Color, TColor B1Color, TColor K2Color, TColor B2Color);
    static TColor PanelColor(const QFrame* Panel);

    // The layer radio that is checked.
    TGerberLayer Layer() const;
    // The options as the controls show them.
    TGerberOptions Options() const;

protected:
    bool event(QEvent* Event) override;

private:
    void LayerClick(TGerberLayer L);
};

} // namespace mobrik
