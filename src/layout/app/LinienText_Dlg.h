#pragma once
// The layout-text properties that the text tool and the text builder read.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TLinienText_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TLinienText_Dlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 13000;
};

} // namespace mobrik
