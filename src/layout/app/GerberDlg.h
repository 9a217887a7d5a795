#pragma once
// The options of the Gerber photoplot export.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TGerberDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGerberDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 33000;
};

} // namespace mobrik
