#pragma once
// The drill-data export options.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include "layout/output/DrillExport.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mobrik {

class TLochDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLochDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 34000;

    QLabel* Label1;
    QGroupBox *GroupBox2, *GroupBox1, *GroupBox3;
    QRadioButton *RB_Best, *RB_Kupfer, *RB_MM, *RB_Zoll, *RB_32, *RB_33;
    QCheckBox* CB_LeadingZero;
    QPushButton *Button1, *Button2;

    void SetEnglishTexts();
    // A choice of unit presets the digits that suit it.
    void RB_MMClick();
    void RB_ZollClick();

    TDrillOptions Options() const;

protected:
    bool event(QEvent* Event) override;
};

} // namespace mobrik
