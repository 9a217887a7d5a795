#pragma once
// The about box. Its start-screen form is the picture alone, without a
// border, staying on top while the program starts.
#include <QDialog>

class QLabel;

namespace tavlo {

class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget* Owner = nullptr);

    QWidget* P_Image;
    QLabel* Titel;

    // Loads a BMP file into the picture; false (and no picture) when it
    // is missing or cannot be read.
    bool LoadPicture(const QString& FileName);
    // No border, the picture panel at (0, 0), the window its size.
    void MakeStartScreen();
};

} // namespace tavlo
