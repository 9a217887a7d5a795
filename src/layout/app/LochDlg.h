#pragma once
// The drill-data export options.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TLochDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLochDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 34000;
};

} // namespace mobrik
