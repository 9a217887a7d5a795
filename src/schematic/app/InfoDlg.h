#pragma once
// The about box: the title picture in a sunken panel, the maker's address
// and web address centred below it, and OK. Its start-screen form is the
// picture alone, without a border, staying on top while the program
// starts.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tavlo {

class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget* Owner = nullptr);

    QWidget* P_Image;
    QLabel* Titel;
    QLabel* L_Adresse;
    QLabel* WebLabel;
    QPushButton* OKBtn;

    // The maker's web page that WebLabel opens.
    static QString WebAddress();

    // Loads a BMP file into the picture; false (and no picture) when it
    // is missing or cannot be read. The box is laid out anew round it.
    bool LoadPicture(const QString& FileName);
    // No border, the picture panel at (0, 0), the window its size.
    void MakeStartScreen();

    // Centres both labels, puts WebLabel 10 pixels below the address, OK
    // 34 pixels below the top of WebLabel and the bottom edge 65 pixels
    // below the top of OK.
    void FormCreate();
    void SB_HomepageClick();
    void WebLabelMouseEnter();
    void WebLabelMouseExit();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace tavlo
