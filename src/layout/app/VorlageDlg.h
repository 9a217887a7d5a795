#pragma once
// The scanned templates of the current board, one per board side: the
// picture, its resolution, offset and colour, and whether it is shown.
// Every change takes effect at once (there is no cancel); the board
// painter draws the active side's picture, and the board switch moves the
// names and values between the boards' records and this dialog.
#include "platform/Types.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace mobrik {

class TVorlageDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 29000;

    explicit TVorlageDlg(QWidget* Parent = nullptr);

    // ---- per side (index 1 and 2 as the controls are numbered)
    QImage Bitmap1, Bitmap2;
    QString Datei1, Datei2;
    QString LastLoaded;     // the file the last successful load read, either side
    QString LastFolder;     // where the file chooser starts
    std::function<void(TVorlageDlg* Sender)> OnChanged;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLabel* L_Dateiname1;
    QLabel* L_Dateiname2;
    QPushButton* B_Suchen1;
    QPushButton* B_Suchen;
    QSpinBox* SE_DPI1;
    QSpinBox* SE_DPI2;
    QSpinBox* SE_XOffset1;
    QSpinBox* SE_XOffset2;
    QSpinBox* SE_YOffset1;
    QSpinBox* SE_YOffset2;
    QFrame* P_Farbe1;
    QFrame* P_Farbe2;
    QCheckBox* CB_Vorlage1;
    QCheckBox* CB_Vorlage2;
    QPushButton* B_Entfernen1;
    QPushButton* B_Entfernen2;
    QPushButton* OKBtn;

    QImage& Bitmap(int Side) { return Side == 1 ? Bitmap1 : Bitmap2; }
    QString& Datei(int Side) { return Side == 1 ? Datei1 : Datei2; }
    QLabel* L_Dateiname(int Side) const { return Side == 1 ? L_Dateiname1 : L_Dateiname2; }
    QSpinBox* SE_DPI(int Side) const { return Side == 1 ? SE_DPI1 : SE_DPI2; }
    QSpinBox* SE_XOffset(int Side) const { return Side == 1 ? SE_XOffset1 : SE_XOffset2; }
    QSpinBox* SE_YOffset(int Side) const { return Side == 1 ? SE_YOffset1 : SE_YOffset2; }
    QCheckBox* CB_Vorlage(int Side) const { return Side == 1 ? CB_Vorlage1 : CB_Vorlage2; }
    QFrame* P_Farbe(int Side) const { return Side == 1 ? P_Farbe1 : P_Farbe2; }

    TColor Farbe(int Side) const;
    void SetFarbe(int Side, TColor Colour);

    // Loads side N's picture from Datei<N>. On failure the side keeps the
    // picture and name it had before (none when the board was just
    // entered), with a message; false then.
    bool DateiLaden(int N);
    // Removes side N's picture, name and show mark.
    void DateiEntfernen(int N);
    // The horizontal resolution a bitmap file's header states, in dpi.
    static int GetBitmapDpi(const QString& FileName);
    // The same from the start of a bitmap file's bytes.
    static int BitmapDpi(const QByteArray& Head);
    static QString LoadFailedText(const QString& FileName, int Language);

    void FormShow();
    void B_SuchenClick(int Tag);
    void B_EntfernenClick(int Side);
    void P_FarbeClick(int Tag);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void Changed();
    void EnableShowBoxes();
    QWidget* MakeSide(int Side);
    // The file each side's picture came from: what a failed load falls back to.
    QString FLoadedName[2];
};

} // namespace mobrik
