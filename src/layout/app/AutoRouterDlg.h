#pragma once
// The autorouter's tool window: the width and clearance of routed tracks
// and the router's status line. Stays on top while the autoroute tool is
// active.
#include <QDialog>

#include <functional>

class QLabel;

namespace mobrik {

class TLaySpinEdit;

class TAutoRouter : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 19100;

    explicit TAutoRouter(QWidget* Parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    TLaySpinEdit* SE_AutoWidth;
    TLaySpinEdit* SE_AutoAbstand;
    QLabel* P_AutoInfo;
    std::function<void(TAutoRouter* Sender)> OnClosed;

    // The status line shows " " + Text at once.
    void SetStatus(const QString& Text);
    // Shows the window in the middle of Owner.
    void ShowCentred(QWidget* Owner);
    // Screens not at 96 dots per inch: Arial for the window and the status
    // line, and a spin-edit text size that keeps the fields' height.
    void ApplyFonts(int DotsPerInch);

protected:
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};

} // namespace mobrik
