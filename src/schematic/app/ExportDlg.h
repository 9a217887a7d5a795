#pragma once
// The options of a picture of the sheet: file format, resolution and, for
// a BMP, colour or black and white, with the picture's size and the
// memory a BMP takes. The main window makes it once and keeps it, so the
// choices stay as long as the program runs.
#include "schematic/app/BiboDialogs.h"
#include "schematic/sheet/SheetExport.h"
#include "shared/widgets/DialogService.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TEditor;

namespace tavlo {

class TExportDlg : public THelpDialog {
    Q_OBJECT
public:
    explicit TExportDlg(QWidget* Owner = nullptr);
    static constexpr int HelpTopic = 5900;
    // Above this a BMP needs the user's consent.
    static constexpr int MemoryLimitKB = 25000;

    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    QSlider* TrackBar;
    QLabel *Label1, *Label3, *Label5, *Label7;
    QLabel *L_Original, *L_dpi, *L_Pixel, *L_Speicher;
    QRadioButton *RB_Farbe, *RB_SW;
    QRadioButton *RB_GIF, *RB_BMP, *RB_EMF, *RB_JPG;
    QPushButton *OKBtn, *CancelBtn;

    // The picture's size in mm (set by the export), in pixels and the
    // memory of a BMP in kB (set by UpdateSizeInfo).
    double WidthMM = 0, HeightMM = 0;
    int PixelWidth = 0, PixelHeight = 0;
    int MemoryKB = 0;

    void UpdateSizeInfo();
    void TrackBarChange() { UpdateSizeInfo(); }
    void RB_FarbeClick() { UpdateSizeInfo(); }
    // GIF and JPEG (RB_JPG shares it) are always in colour.
    void RB_GIFClick();
    void RB_BMPClick();
    void RB_EMFClick();
    // Whether the dialog may close with OK: a BMP above the memory limit
    // needs a Yes.
    bool FormCloseQuery();
    int Dpi() const;
    // The choices as the export takes them.
    TExportOptions Options() const;

    void done(int Result) override;

private:
    // Enables the resolution group and its labels; shows the memory
    // figure or not.
    void SetResolutionState(bool Enabled, bool ShowValues, bool ShowMemory);
    void ForceColour(bool Forced);
};

// The whole export command on a sheet: the dialog (its pixel size from
// the sheet's elements), the file name, then the picture written. A
// picture that cannot be written ends in a message and leaves no file.
// The sheet's OnChange follows on every path, also a cancelled one.
void ExportImage(TEditor& Sheet, TExportDlg& Dialog);

// What the save chooser is asked for each format: the name pattern, the
// filter and the starting folder (ExportDir when it exists).
TOpenFileRequest ExportFileRequest(TExportFormat Format);

// The message for a picture that was not written.
QString ExportFailureText(const QString& FileName, const TWriteResult& Result);

} // namespace tavlo
