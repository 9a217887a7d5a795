#pragma once
// The four working folders: layout files, Gerber export, graphic export and
// scanned templates. Made by the folders command, filled, shown and released.
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mobrik {

class TVerzeichnisDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 35300;

    explicit TVerzeichnisDlg(QWidget* Parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QLabel *Label1, *Label2, *Label3, *Label4;
    // The "..." buttons; each one's Tag (property "Tag") is its row, 1 to 4.
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QPushButton *Button2, *Button1;   // OK, Cancel

    QLineEdit* Edit(int Row) const;
    QLabel* RowLabel(int Row) const;

    // Fills the edits, in row order, and reads them back.
    void SetFolders(const std::array<QString, 4>& Folders);
    std::array<QString, 4> Folders() const;

    // Lets the user pick row Tag's folder in the folder browser.
    void SpeedButton1Click(int Tag);
};

} // namespace mobrik
