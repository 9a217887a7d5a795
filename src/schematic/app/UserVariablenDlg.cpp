/*
 * Shows name and text pairs in a two-column grid and edits them in place in the caller's
 * TUserVariables. What the user types travels from the grid through CellChanged into the rows,
 * while changes the dialog's methods make to the rows come back to the grid through Refresh.
 * FUpdating keeps the two directions apart: while it is above zero, the grid's signals are
 * ignored. Leaving goes through done, which trims and checks the names, then sorts the rows and
 * calls OnChange before the dialog ends.
 */
#include "schematic/app/UserVariablenDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {
QString DuplicateText(const QString& Name)
{
    switch (Language) {
    case 1:
        return QStringLiteral("The variable \"%1\" is defined twice.\rMultiple definitions are not allowed.\r"
                              "Please delete or rename the variable.")
            .arg(Name);
    case 2:
        return QStringLiteral("La variable \"%1\" est d\u00e9finie deux fois.\rLes d\u00e9finitions multiples ne sont "
                              "pas permises.\rEffacez ou renommez la variable s\u00b4il vous pla\u00eet.")
            .arg(Name);
    default:
        return QStringLiteral("Die Variable \"%1\" ist doppelt definiert.\rDoppelte Definitionen sind nicht erlaubt.\r"
                              "Entfernen Sie bitte eine der Variablen oder benennen Sie diese um.")
            .arg(Name);
    }
}

// The name column takes no "|": the document splits an entry at the
// first one, so such a name would come back cut.
class TNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // The pattern has to match the whole input, so a typed "|" is refused while an empty name
        // is accepted. The editor is the validator's parent and deletes it along with itself.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), e));
        return w;
    }
};

} // namespace

// FVariables refers to the caller's rows, so there is no copy to discard: what was entered stays
// in them however the dialog is closed. The signals are connected before the first Refresh, which
// relies on FUpdating to keep the grid from writing back while it is filled.
TUserVariablenDlg::TUserVariablenDlg(TUserVariables& Variables, QWidget* Owner) : QDialog(Owner), FVariables(Variables)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("UserVariablenDlg"));
    setWindowTitle(QStringLiteral("Anwender-Variablen"));
    SG_UserVar = Named(new QTableWidget(this), "SG_UserVar");
    SG_UserVar->setColumnCount(2);
    SG_UserVar->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Text")});
    SG_UserVar->verticalHeader()->hide();
    SG_UserVar->verticalHeader()->setDefaultSectionSize(18);
    SG_UserVar->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG_UserVar->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SG_UserVar->setColumnWidth(0, 99);
    SG_UserVar->setColumnWidth(1, 206);
    SG_UserVar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SG_UserVar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG_UserVar->setSelectionMode(QAbstractItemView::SingleSelection);
    SG_UserVar->setItemDelegateForColumn(0, new TNameDelegate(SG_UserVar));
    // 99 + 206 + 24 gives 329 pixels: both columns at their starting widths fit beside the
    // vertical scroll bar, which matters because the horizontal one is switched off.
    SG_UserVar->setMinimumWidth(99 + 206 + 24);
    B_Add = Named(new QPushButton(QStringLiteral("&Neue Zeile"), this), "B_Add");
    B_Delete = Named(new QPushButton(QStringLiteral("&Zeile l\u00f6schen"), this), "B_Delete");
    OKBtn = Named(new QPushButton(QStringLiteral("&Schliessen"), this), "OKBtn");
    // Push buttons in a QDialog are auto-default, so without these calls Enter could press one of
    // them while the user works in the grid.
    OKBtn->setAutoDefault(false);
    B_Add->setAutoDefault(false);
    B_Delete->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(SG_UserVar);
    AddButtonRow(v, {B_Add, B_Delete}, {OKBtn});
    resize(360, 300);

    connect(B_Add, &QPushButton::clicked, this, [this] { B_AddClick(); });
    connect(B_Delete, &QPushButton::clicked, this, [this] { B_DeleteClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(SG_UserVar, &QTableWidget::cellChanged, this, [this](int R, int C) { CellChanged(R, C); });
    // A move to another cell trims the names and reports duplicates. Moves made during Refresh are
    // left out, and so is row -1, which means that no cell is current.
    connect(SG_UserVar, &QTableWidget::currentCellChanged, this, [this](int R, int C, int, int) {
        if (!FUpdating && R >= 0) SG_UserVarSelectCell(C, R + 1);
    });
    FormCreate();
    Refresh();
}

// The constructor has already set the German texts, so a Language other than 1 or 2 needs nothing
// here.
void TUserVariablenDlg::FormCreate()
{
    if (Language == 1) {
        setWindowTitle(QStringLiteral("User variables"));
        B_Delete->setText(QStringLiteral("Delete entry"));
        B_Add->setText(QStringLiteral("New entry"));
        OKBtn->setText(QStringLiteral("&Close"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Variables personnalisables"));
        SG_UserVar->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Texte")});
        B_Delete->setText(QStringLiteral("Effacer s\u00e9lection"));
        B_Add->setText(QStringLiteral("Nouvelle s\u00e9lection"));
        OKBtn->setText(QStringLiteral("&Fermer"));
    }
}

void TUserVariablenDlg::Refresh()
{
    // A counter rather than a flag, so that nested updates do not lift the block too early.
    ++FUpdating;
    const int current = SG_UserVar->currentRow();
    const int rows = static_cast<int>(FVariables.Rows.size());
    SG_UserVar->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const TUserVariableRow& row = FVariables.Rows[static_cast<size_t>(r)];
        const QString cells[2] = {AnsiToQString(row.Name), AnsiToQString(row.Value)};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = SG_UserVar->item(r, c);
            // A new grid row has no items yet; they are created here once and reused by later
            // calls.
            if (!item) SG_UserVar->setItem(r, c, item = new QTableWidgetItem);
            if (item->text() != cells[c]) item->setText(cells[c]);
        }
    }
    // After the last of four rows is deleted, current is 3 and rows is 3, so row 2 becomes
    // current. With no rows left, row -1 clears the current cell.
    if (current >= rows) SG_UserVar->setCurrentCell(rows - 1, SG_UserVar->currentColumn());
    --FUpdating;
}

void TUserVariablenDlg::CellChanged(int Row, int Col)
{
    if (FUpdating || Row < 0 || Row >= static_cast<int>(FVariables.Rows.size())) return;
    QString text = SG_UserVar->item(Row, Col)->text();
    TUserVariableRow& row = FVariables.Rows[static_cast<size_t>(Row)];
    if (Col == 0) {
        // Pasted or set from code: the separator goes all the same.
        if (text.contains(QLatin1Char(UserVariableSeparator))) {
            text.remove(QLatin1Char(UserVariableSeparator));
            // Setting the cleaned text raises cellChanged again; the counter makes that inner call
            // return at once. Entering "A|B" thus leaves "AB" both in the cell and in the row.
            ++FUpdating;
            SG_UserVar->item(Row, Col)->setText(text);
            --FUpdating;
        }
        row.Name = QStringToAnsi(text);
    } else {
        row.Value = QStringToAnsi(text);
    }
}

void TUserVariablenDlg::ClearVariables()
{
    FVariables.ClearVariables();
    Refresh();
}

QString TUserVariablenDlg::ExpandVariables(const QString& Text) const
{
    // The rows work on code-page bytes, so the text is converted on the way in and back on the way
    // out.
    return AnsiToQString(FVariables.ExpandVariables(QStringToAnsi(Text)));
}

void TUserVariablenDlg::SortVariables()
{
    FVariables.SortVariables();
    Refresh();
}

void TUserVariablenDlg::TrimNames()
{
    FVariables.TrimNames();
    Refresh();
}

bool TUserVariablenDlg::CheckDuplicates()
{
    const std::vector<AnsiString> names = FVariables.DuplicateNames();
    // The messages come one after another and change nothing; the user has to rename or delete a
    // row.
    for (const AnsiString& n : names)
        TMessageService::Show(DuplicateText(AnsiToQString(n)), QStringLiteral("Tavlo"), mtInformation, mbOK);
    return !names.empty();
}

void TUserVariablenDlg::SG_UserVarSelectCell(int Col, int Row)
{
    TrimNames();
    CheckDuplicates();
}

void TUserVariablenDlg::B_AddClick()
{
    FVariables.AddRow();
    Refresh();
}

void TUserVariablenDlg::B_DeleteClick()
{
    const int row = SG_UserVar->currentRow();
    // With no current row, the first one is deleted.
    FVariables.DeleteRow(row < 0 ? 0 : row);
    Refresh();
}

bool TUserVariablenDlg::FormCloseQuery()
{
    // Trimming comes first, so that the names are compared in the form in which they will be kept.
    TrimNames();
    return !CheckDuplicates();
}

void TUserVariablenDlg::FormClose()
{
    // This has to precede the sort, after which nameless rows need no longer be at the end.
    // SortVariables also refreshes the grid, and OnChange comes last so that it sees the final
    // rows.
    FVariables.DropTrailingNameless();
    SortVariables();
    if (OnChange) OnChange(this);
}

void TUserVariablenDlg::done(int Result)
{
    // Returning without calling QDialog::done keeps the dialog open until the duplicates are gone.
    if (!FormCloseQuery()) return;
    FormClose();
    QDialog::done(Result);
}

void TUserVariablenDlg::showEvent(QShowEvent* Event)
{
    Refresh();
    QDialog::showEvent(Event);
}

} // namespace tavlo
