#pragma once
// The photo-view window: which side is viewed, with or without the
// component print, and whether the other side shows through. A tool
// window that stays on top; the photo view is on exactly while it is
// shown.
#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QRadioButton;

namespace mobrik {

class TRealAnsichtDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 19300;

    // RealAnsicht: the document's photo-view flag, which showing and hiding set.
    explicit TRealAnsichtDlg(std::uint8_t* RealAnsicht, QWidget* Parent = nullptr);

    QRadioButton* RB_K1;
    QRadioButton* RB_K2;
    QCheckBox* CB_Bestueckung;
    QCheckBox* CB_XRay;
    std::function<void(TRealAnsichtDlg* Sender)> OnChanged;
    std::function<void(TRealAnsichtDlg* Sender)> OnClosed;
    std::uint8_t InShowHide = 0;

    void FormShow();
    void FormHide();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    // Escape closes the window as its close button does (a dialog would
    // only hide and not report the close).
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Changed();
    std::uint8_t* FRealAnsicht;
};

} // namespace mobrik
