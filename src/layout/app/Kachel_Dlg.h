#pragma once
// The tiling of a print over several pages.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TKachel_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TKachel_Dlg(QWidget* Parent = nullptr);
};

} // namespace mobrik
