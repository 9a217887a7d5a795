#pragma once
// The values of the regular-polygon tool.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TVielEckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVielEckDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 12000;
};

} // namespace mobrik
