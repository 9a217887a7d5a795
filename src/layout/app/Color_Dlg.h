#pragma once
// The colour schemes: the built-in standard scheme and three user schemes.
// The main window reads the chosen scheme's index from the scheme box when
// it closes.
#include "platform/Types.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;

namespace mobrik {

class TColor_Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 35200;

    explicit TColor_Dlg(QWidget* Parent = nullptr);

    std::array<TColor, 9> Farben{};
    QComboBox* CB_Farben;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

} // namespace mobrik
