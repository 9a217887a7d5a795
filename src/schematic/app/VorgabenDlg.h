#pragma once
// The defaults dialog: whether the working folders and the default fonts
// are remembered from the last run or preset here, and the preset values.
// Created at start and kept: it holds its own copies of the folders and
// fonts, filled once after start-up, so a cancelled edit is still there at
// the next opening.
#include "schematic/objects/ElementSettings.h"

#include <QDialog>

#include <array>

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tavlo {

class TVorgabenDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 7550;
    // The tabs of TC_Font, in order.
    enum TFontTab { ftText, ftTextRect, ftContact, ftDesignator, ftValue, FontTabCount };

    explicit TVorgabenDlg(QWidget* Owner = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QRadioButton* RB_VerzMerken;
    QRadioButton* RB_VerzSetzen;
    QLabel* Label1;
    QLineEdit* Verz_TVL;
    QToolButton* B_TVL;
    QLabel* Label2;
    QLineEdit* Verz_Export;
    QToolButton* B_Export;
    QLabel* Label3;
    QLineEdit* Verz_Formblatt;
    QToolButton* B_Formblatt;
    QWidget* TabSheet2;
    QRadioButton* RB_FontMerken;
    QRadioButton* RB_FontSetzen;
    QTabBar* TC_Font;
    QLabel* Label4;
    QSpinBox* SE_Hoehe;
    QLabel* Label5;
    QPushButton* B_Font;
    QLabel* P_Vorschau;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QFileDialog* BrowseDlg;

    // One record per TC_Font tab.
    std::array<TDefaultFont, FontTabCount> Fonts;

    void FormCreate();
    void FormShow();
    void RB_VerzMerkenClick();
    void RB_FontMerkenClick();
    // Sender's Tag (1, 2, 3) picks the folder row.
    void B_TVLClick(QObject* Sender);
    void TC_FontChange();
    void SE_HoeheChange();
    void B_FontClick();

    // From the settings block: the three folders and the five fonts.
    void LoadSettings();
    // Into the settings block.
    void StoreFolders() const;
    void StoreFonts() const;

    // The browse dialog's caption for a row's label.
    static QString BrowseCaption(const QString& Label);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void RefreshPreview();
    int FUpdating = 0;
};

} // namespace tavlo
