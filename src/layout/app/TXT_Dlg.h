#pragma once
// The font-text properties: text, height and orientation of a font text.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TTXT_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TTXT_Dlg(QWidget* Parent = nullptr);
};

} // namespace mobrik
