#pragma once
// The colour schemes: the built-in standard scheme and three user schemes
// kept beside the program, edited here with a live preview on the board.
// The main window copies its colours in, installs the two callbacks and
// reads the colours back on OK; it reads the chosen scheme's index from
// the scheme box when it closes.
#include "layout/app/ColorSchemes.h"
#include "shared/CustomColors.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace mobrik {

class TColor_Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 35200;

    explicit TColor_Dlg(QWidget* Parent = nullptr);

    // The colours shown and edited (the board's table while the dialog is open).
    TFarbTabelle Farben{};
    // The scheme the panels show (the box's index when it was last taken).
    int SchemeIndex = 0;
    bool Changed = false;
    // A panel took a new colour; the box changed to another scheme.
    std::function<void()> OnColorChanged;
    std::function<void()> OnSchemeChanged;

    // The panels for entries 0, 1, 2, 3, 4, 5 and 7, with their labels.
    QFrame *BK, *Raster, *K1, *B1, *K2, *B2, *Luftlinie;
    QLabel *L_BK, *L_Raster, *L_K1, *L_B1, *L_K2, *L_B2, *L_Luftlinie;
    QComboBox* CB_Farben;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // The custom colours of the colour chooser (ColorDialog1), kept in
    // "COLORS.DAT" beside the program.
    TCustomColors CustomColors;

    void FormCreate();
    void FormShow();
    void FormClose();
    // A panel pressed: the colour chooser for its colour.
    void BKMouseDown(QFrame* Panel);
    void CB_FarbenChange();
    void OKBtnClick();
    // Writes the colours as user scheme Index's file; false (with its
    // message shown) when the file could not be written.
    bool SaveScheme(int Index);
    void LoadPanels();
    void StorePanels();
    // Only the user schemes can be edited.
    void EnablePanels();
    void SetEnglishTexts();
    // The title bar's help button.
    void WMSysCommand();

    // The seven panels in the order of PanelEntries.
    std::array<QFrame*, 7> Panels() const { return {BK, Raster, K1, B1, K2, B2, Luftlinie}; }
    static constexpr std::array<int, 7> PanelEntries = {0, 1, 2, 3, 4, 5, 7};

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

public:
    void done(int Result) override;
};

// The file beside the program that keeps the colour chooser's custom colours.
QString ColorsFileName();

} // namespace mobrik
