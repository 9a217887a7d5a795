/*
 * Edits four default folders, each in a row of label, text field and browse button. The caller
 * fills the rows with SetFolders and reads them back with Folders; the dialog itself stores
 * nothing beyond its fields. Browsing only replaces the text of its row. Rows are numbered from 1
 * to 4, while the arrays behind them count from 0.
 */
#include "layout/app/VerzeichnisDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

TVerzeichnisDlg::TVerzeichnisDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("VerzeichnisDlg"));
    setWindowTitle(Txt("Arbeitsverzeichnisse", "Edit Default-Directories"));
    auto* group = new QGroupBox(Txt("Vorgaben", "Default-Directories"), this);
    auto* grid = new QGridLayout(group);
    struct TRowText {
        const char* German;
        const char* English;
    };
    // The order here fixes the meaning of each row and has to match the order the caller uses in
    // SetFolders and Folders.
    static constexpr TRowText texts[4] = {
        {"Layout-Dateien:", "Layout files:"},
        {"Gerber-Export:", "Gerber export:"},
        {"Grafik-Export:", "Graphic export:"},
        {"Vorlagen:", "Scanned copy:"},
    };
    // These tables hold the addresses of the members, so the loop can fill in Edit1 to Edit4 and
    // their companions by row number.
    QLineEdit** edits[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
    QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
    QPushButton** buttons[4] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (int r = 1; r <= 4; ++r) {
        const QString n = QString::number(r);
        auto* label = new QLabel(Txt(texts[r - 1].German, texts[r - 1].English), group);
        label->setObjectName(QStringLiteral("Label") + n);
        // Folder names keep the letter case typed: on a case-sensitive file
        // system a lower-cased name would be another folder.
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("Edit") + n);
        edit->setMinimumWidth(280);
        label->setBuddy(edit);
        auto* browse = new QPushButton(QStringLiteral("..."), group);
        browse->setObjectName(QStringLiteral("SpeedButton") + n);
        browse->setProperty("Tag", r);
        browse->setFixedWidth(28);
        // r is captured by value, so each button keeps its own row; a reference would dangle once
        // the loop ends.
        connect(browse, &QPushButton::clicked, this, [this, r] { SpeedButton1Click(r); });
        grid->addWidget(label, r - 1, 0);
        grid->addWidget(edit, r - 1, 1);
        grid->addWidget(browse, r - 1, 2);
        *edits[r - 1] = edit;
        *labels[r - 1] = label;
        *buttons[r - 1] = browse;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // Button2 accepts and Button1 cancels, against the order of their numbers. The call fills in
    // both pointers, so it must come before the lines that use them.
    AddOkCancelRow(this, layout, Button2, Button1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(Txt("&Abbrechen", "&Cancel"));
    SendHelpOnF1(this, HelpTopic);
}

QLineEdit* TVerzeichnisDlg::Edit(int Row) const
{
    QLineEdit* const edits[4] = {Edit1, Edit2, Edit3, Edit4};
    // The mask keeps the index within the array by wrapping: row 5 gives row 1 and row 0 gives row
    // 4. RowLabel does the same, so both agree on the row.
    return edits[(Row - 1) & 3];
}

QLabel* TVerzeichnisDlg::RowLabel(int Row) const
{
    QLabel* const labels[4] = {Label1, Label2, Label3, Label4};
    return labels[(Row - 1) & 3];
}

void TVerzeichnisDlg::SetFolders(const std::array<QString, 4>& Folders)
{
    for (int r = 1; r <= 4; ++r) Edit(r)->setText(Folders[static_cast<size_t>(r - 1)]);
}

std::array<QString, 4> TVerzeichnisDlg::Folders() const
{
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
}

void TVerzeichnisDlg::SpeedButton1Click(int Tag)
{
    // Needed because Edit and RowLabel wrap: a tag of 5 would otherwise overwrite row 1.
    if (Tag < 1 || Tag > 4) return;
    TFileRequest r;
    r.Title = Txt("Arbeitsverzeichnis wählen", "Select Default-Directories");
    r.ChooseFolder = true;
    // The prompt ends with the row's label, as in "Please select a default-directory for Layout
    // files:".
    r.Text = Txt("Bitte wählen Sie ein Arbeitsverzeichnis für ", "Please select a default-directory for ") +
             RowLabel(Tag)->text();
    // Browsing starts from the text now in the row, including edits not yet confirmed.
    r.Folder = Edit(Tag)->text();
    const QString chosen = ChooseFile(this, r);
    // A cancelled browser still has the folder it started with selected;
    // the chooser reports that as no choice, so the row keeps its text.
    if (!chosen.isEmpty()) Edit(Tag)->setText(chosen);
}

} // namespace mobrik
