/*
 * Lets the user edit a list of text constants in a one-column grid. FRows holds the texts and the
 * grid mirrors them: buttons change FRows and call Refresh, while typing comes back through
 * CellChanged. FUpdating keeps the two directions apart. The list is loaded in the constructor,
 * and sorted and saved by OKBtnClick.
 */
#include "schematic/app/UserTexteDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "schematic/app/UserTexts.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavlo {

// The texts may come from one file and be saved to another: FileToRead is used once here, while
// FileToWrite is kept for OKBtnClick.
TUserTexteDlg::TUserTexteDlg(const QString& FileToRead, const QString& FileToWrite, QWidget* Owner)
    : QDialog(Owner), FFileName(FileToWrite)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("UserTexteDlg"));
    setWindowTitle(QStringLiteral("Textkonstanten"));
    StringGrid1 = Named(new QTableWidget(this), "StringGrid1");
    StringGrid1->setColumnCount(1);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setColumnWidth(0, 327);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Leaves 24 pixels beside the column of 327 for the scroll bar, which is always shown, and the
    // frame.
    StringGrid1->setMinimumWidth(327 + 24);
    B_Add = Named(new QPushButton(QStringLiteral("&Neue Zeile"), this), "B_Add");
    B_Delete = Named(new QPushButton(QStringLiteral("&Zeile l\u00f6schen"), this), "B_Delete");
    OKBtn = Named(new QPushButton(QStringLiteral("&Schliessen"), this), "OKBtn");
    // In a QDialog, Enter presses an auto-default button; with this off, Enter while editing the
    // grid does not set one off.
    for (QPushButton* b : {B_Add, B_Delete, OKBtn}) b->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(StringGrid1);
    AddButtonRow(v, {B_Add, B_Delete}, {OKBtn});
    resize(380, 300);

    connect(B_Add, &QPushButton::clicked, this, [this] { B_AddClick(); });
    connect(B_Delete, &QPushButton::clicked, this, [this] { B_DeleteClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(mrOk);
    });
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int R, int C) { CellChanged(R, C); });
    // Needs the buttons to exist, since it replaces their captions.
    FormCreate();
    // A missing or unreadable file is an empty list; the start goes on.
    SetRows(LoadUserTexts(FileToRead));
}

void TUserTexteDlg::FormCreate()
{
    // Any value other than 1 or 2 keeps the German texts set by the constructor.
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Text constants"));
        B_Delete->setText(QStringLiteral("Delete entry"));
        B_Add->setText(QStringLiteral("New entry"));
        OKBtn->setText(QStringLiteral("&Close"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Constantes Texte"));
        B_Delete->setText(QStringLiteral("Effacer s\u00e9lection"));
        B_Add->setText(QStringLiteral("Nouvelle s\u00e9lection"));
        OKBtn->setText(QStringLiteral("&Fermer"));
    }
}

void TUserTexteDlg::SetRows(const std::vector<AnsiString>& Rows)
{
    FRows = Rows;
    // The grid needs a row to type in, so an empty list is held as one empty text.
    if (FRows.empty()) FRows.emplace_back();
    Refresh();
}

void TUserTexteDlg::Refresh()
{
    // Filling cells emits cellChanged, which would write back into FRows during the loop. Being a
    // counter, it also stays set through nested calls until the outermost one ends.
    ++FUpdating;
    const int rows = static_cast<int>(FRows.size());
    StringGrid1->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QString text = AnsiToQString(FRows[static_cast<size_t>(r)]);
        QTableWidgetItem* item = StringGrid1->item(r, 0);
        // New rows have no item yet; the table takes ownership of the one created here.
        if (!item) StringGrid1->setItem(r, 0, item = new QTableWidgetItem);
        if (item->text() != text) item->setText(text);
    }
    --FUpdating;
}

void TUserTexteDlg::CellChanged(int Row, int Col)
{
    // Changes made by Refresh are ignored, and the row is checked because it indexes FRows
    // directly.
    if (FUpdating || Col != 0 || Row < 0 || Row >= static_cast<int>(FRows.size())) return;
    FRows[static_cast<size_t>(Row)] = QStringToAnsi(StringGrid1->item(Row, 0)->text());
}

void TUserTexteDlg::SG_Sortieren() { SetRows(SortUserTexts(FRows)); }

void TUserTexteDlg::B_AddClick()
{
    FRows.emplace_back();
    Refresh();
}

void TUserTexteDlg::B_DeleteClick()
{
    // currentRow is -1 when no cell is current, so the first row is then the one deleted.
    const int row = std::max(0, StringGrid1->currentRow());
    if (row >= static_cast<int>(FRows.size())) return;
    // The only row is emptied: removing it would leave no row to type in,
    // and its text must go all the same.
    if (FRows.size() == 1) FRows.front().clear();
    else FRows.erase(FRows.begin() + row);
    Refresh();
}

void TUserTexteDlg::OKBtnClick()
{
    // Sorting comes first so that the file gets the sorted order; through SetRows, FRows still has
    // at least one entry when it is saved.
    SG_Sortieren();
    QString error;
    if (!SaveUserTexts(FFileName, FRows, &error))
        TMessageService::Show(IniWriteFailedText(FFileName, Language), QStringLiteral("Tavlo"), mtError, mbOK);
}

} // namespace tavlo
