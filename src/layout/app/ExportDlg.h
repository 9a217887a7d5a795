#pragma once
// The options of a picture of the board: resolution and colour, with the
// size and memory the picture will take. Made anew for every export.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace mobrik {

class TExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExportDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 32000;
    static constexpr int GifHelpTopic = 32100;
    // Above this a picture needs the user's consent.
    static constexpr int MemoryLimitKB = 25000;

    QGroupBox *GroupBox1, *GroupBox2;
    QSlider* TrackBar;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label7;
    QLabel *L_Original, *L_dpi, *L_Pixel, *L_Speicher;
    QRadioButton *RB_Farbe, *RB_SW;
    QPushButton *OKBtn, *CancelBtn;

    float WidthMM = 0, HeightMM = 0;
    int PixelsX = 0, PixelsY = 0;
    int MemoryKB = 0;

    void SetEnglishTexts();
    void UpdateInfo();
    void TrackBarChange() { UpdateInfo(); }
    void RB_SWClick() { UpdateInfo(); }
    // The GIF variant: colour only, no memory figure.
    void MakeGifVariant();
    // Whether the dialog may close with OK (asks above the memory limit).
    bool FormCloseQuery();
    int Dpi() const;

    void done(int Result) override;

protected:
    bool event(QEvent* Event) override;
};

} // namespace mobrik
