#pragma once
// The print options of a board.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TPrint_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrint_Dlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 30000;
};

} // namespace mobrik
