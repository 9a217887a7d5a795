#pragma once
// The small value windows of the sheet editor: the grid dialog TRasterDlg,
// the request-value dialog TWertDlg (asked when a component that wants its
// value is dropped) and the progress window TF_Fortschritt of long
// commands. Callers fill the dialogs, run them through the dialog service
// and read them back after OK; Cancel changes nothing.
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tavlo {

// Moves a window so that it sits in the middle of the screen it is on.
void CentreOnScreen(QWidget& W);

class TRasterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 1500;

    explicit TRasterDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QSpinBox* SE_Raster;   // grid spacing in 0.1 mm, at least 1
    QCheckBox* CB_RasterSichtbar;
    QCheckBox* CB_Kontrast;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void FormCreate();
    void SetLanguageCaptions();
    // SE_Raster takes the focus with its text selected.
    void FormShow();

protected:
    void showEvent(QShowEvent* Event) override;
};

class TWertDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWertDlg(QWidget* Owner = nullptr);

    QLineEdit* Wert;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void FormCreate();
    void SetLanguageCaptions();
    // Wert takes the focus.
    void FormShow();

protected:
    void showEvent(QShowEvent* Event) override;
};

// Borderless, always on top, 226 x 50 pixels: a title and a bar from 0 to
// 100. It has no behaviour of its own; the command that runs sets the
// title and the bar and shows and hides it.
class TF_Fortschritt : public QWidget {
    Q_OBJECT
public:
    explicit TF_Fortschritt(QWidget* Owner = nullptr);

    QFrame* Panel1;
    QLabel* L_Titel;
    QProgressBar* ProgressBar;

protected:
    void showEvent(QShowEvent* Event) override;
};

// The program's one progress window, made when first needed.
TF_Fortschritt& F_Fortschritt();

} // namespace tavlo
