/*
 * Shows the components a search has found and lets their values be edited inside the list.
 * Searching, showing and changing are left to the handlers of OnSearch, OnShowComponent and
 * OnValueChange; FEventRow tells the last two which row is meant. One line edit, Edit, is laid
 * over the value cell of row FEditRow, which is -1 while none is open. Mouse events of the list
 * and the keys and focus changes of Edit come in through eventFilter. A changed text is stored by
 * EditExit, which HideEdit calls; ClearRows drops the edit without storing, so HideEdit has to
 * come first where a change must be kept.
 */
#include "schematic/app/Suchen.h"

#include "platform/Codec1252.h"
#include "schematic/editor/DialogKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// The order is that of the texts in SetRows and of the header labels in SetLanguageCaptions; a new
// column has to be added in the same place there. colCount is the number of columns.
enum TColumn { colDesignator, colValue, colSheet, colComponent, colSheetSerial, colCount };

constexpr int kRowHeight = 16;

} // namespace

TF_Suchen::TF_Suchen(QWidget* Owner) : THelpDialog(Owner, HelpTopicSearch)
{
    setObjectName(QStringLiteral("F_Suchen"));
    // Not modal, so the sheets stay usable while the results are open.
    setModal(false);
    Label1 = Named(new QLabel(this), "Label1");
    Label2 = Named(new QLabel(this), "Label2");
    E_Bez = Named(new QLineEdit(this), "E_Bez");
    E_Wert = Named(new QLineEdit(this), "E_Wert");
    CB_All = Named(new QCheckBox(this), "CB_All");
    CB_All->setChecked(true);
    Button1 = Named(new QPushButton(this), "Button1");
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(this), "Button2");
    Label3 = Named(new QLabel(this), "Label3");

    LB_Found = Named(new QTreeWidget(this), "LB_Found");
    LB_Found->setColumnCount(colCount);
    LB_Found->setRootIsDecorated(false);
    LB_Found->setUniformRowHeights(true);
    LB_Found->setAllColumnsShowFocus(true);
    LB_Found->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_Found->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_Found->setColumnWidth(colDesignator, 75);
    LB_Found->setColumnWidth(colValue, 90);
    // So wide that a long sheet name is scrolled to instead of being shortened; the last section
    // must not stretch, or this width would not hold.
    LB_Found->setColumnWidth(colSheet, 2000);
    LB_Found->setColumnHidden(colComponent, true);
    LB_Found->setColumnHidden(colSheetSerial, true);
    LB_Found->header()->setStretchLastSection(false);
    // Grid lines between the cells, as the list has always shown them.
    LB_Found->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; border-right: 1px solid #D0D0D0; "
                                           "border-bottom: 1px solid #D0D0D0; } "
                                           "QTreeView::item:selected { background: palette(highlight); "
                                           "color: palette(highlighted-text); }")
                                .arg(kRowHeight));
    // An item view receives its mouse events on the viewport, so a filter on LB_Found itself would
    // not see them.
    LB_Found->viewport()->installEventFilter(this);

    // A child of the list and not of its viewport: its position is in list coordinates, and it
    // does not move when the rows scroll.
    Edit = Named(new QLineEdit(LB_Found), "Edit");
    Edit->setFrame(false);
    Edit->setMaxLength(255);
    Edit->hide();
    Edit->installEventFilter(this);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(100);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* filters = new QGridLayout;
    filters->addWidget(Label1, 0, 0);
    filters->addWidget(E_Bez, 0, 1);
    filters->addWidget(Button1, 0, 2);
    filters->addWidget(Label2, 1, 0);
    filters->addWidget(E_Wert, 1, 1);
    filters->addWidget(Button2, 1, 2);
    filters->addWidget(CB_All, 2, 1);
    filters->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 0);
    column->addLayout(filters);
    column->addWidget(Label3);
    column->addWidget(LB_Found, 1);
    column->addWidget(StatusBar1);
    resize(360, 420);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    SetLanguageCaptions();
}

void TF_Suchen::SetLanguageCaptions()
{
    setWindowTitle(Lang3("Suchen", "Search", "Recherche"));
    Label1->setText(Lang3("Bezeichner:", "Identifier:", "Identificateur:"));
    Label2->setText(Lang3("Wert:", "Type/Value:", "Type/Valeur:"));
    CB_All->setText(Lang3("Alle Blätter", "&All pages", "&Toutes les pages"));
    Button1->setText(Lang3("Suche starten", "&Start search", "&Démarrer recherche"));
    Button2->setText(Lang3("&Schliessen", "&Close", "&Fermer"));
    Label3->setText(Lang3("Doppelklick zeigt das Bauteil an.", "Double click to show component",
                          "Double cliquez pour montrer le composant"));
    LB_Found->setHeaderLabels({Lang3("Bezeichner", "Identifier", "Identificateur"), Lang3("Wert", "Value", "Valeur"),
                               Lang3("Blatt", "Page", "Page"), QString(), QString()});
}

void TF_Suchen::showEvent(QShowEvent* Event)
{
    THelpDialog::showEvent(Event);
    // A spontaneous show event comes from the window system, for example after minimizing, and
    // must not empty the results.
    if (!Event->spontaneous()) FormShow();
}

void TF_Suchen::hideEvent(QHideEvent* Event)
{
    // Stores an edit still open while its row exists, so closing the window does not lose the
    // value.
    HideEdit();
    THelpDialog::hideEvent(Event);
}

void TF_Suchen::FormShow()
{
    HideEdit();
    ClearRows();
    StatusBar1->clearMessage();
}

void TF_Suchen::Button1Click()
{
    // The handler normally replaces the rows, so an open edit is stored first.
    HideEdit();
    if (OnSearch) OnSearch(this);
    // The count is taken directly after OnSearch, so the handler must have set the rows by the
    // time it returns.
    const QString n = QString::number(RowCount());
    StatusBar1->showMessage(Lang3(" Gefunden: ", " Found: ", " Trouvé(s): ") + n +
                            Lang3(" Bauteile", " components", " composant(s)"));
}

void TF_Suchen::Button2Click() { close(); }

// ---------------------------------------------------------------- rows

void TF_Suchen::ClearRows()
{
    // Reset before the edit is hidden: hiding can take the focus from it, and the EditExit that
    // follows then finds no row and returns.
    FEditRow = -1;
    Edit->hide();
    LB_Found->clear();
}

void TF_Suchen::SetRows(const std::vector<TFoundRow>& Rows)
{
    ClearRows();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(Rows.size()));
    for (const TFoundRow& r : Rows)
        items.push_back(new QTreeWidgetItem({AnsiToQString(r.Designator), AnsiToQString(r.Value), r.Sheet,
                                             QString::number(r.ComponentSerial), QString::number(r.SheetSerial)}));
    // The list takes ownership of the items here, and clear() deletes them later. They are built
    // first and added in one call.
    LB_Found->addTopLevelItems(items);
}

int TF_Suchen::RowCount() const { return LB_Found->topLevelItemCount(); }

int TF_Suchen::CurrentRow() const
{
    QTreeWidgetItem* i = LB_Found->currentItem();
    return i ? LB_Found->indexOfTopLevelItem(i) : -1;
}

void TF_Suchen::SetCurrentRow(int Row)
{
    // A row out of range has no item, and the current row stays.
    if (QTreeWidgetItem* i = LB_Found->topLevelItem(Row)) LB_Found->setCurrentItem(i);
}

namespace {
// A row out of range gives an empty text, so the callers need no check of their own; the two
// serial number methods turn it into 0.
QString Cell(const QTreeWidget* List, int Row, int Column)
{
    const QTreeWidgetItem* i = List->topLevelItem(Row);
    return i ? i->text(Column) : QString();
}
} // namespace

QString TF_Suchen::RowDesignator(int Row) const { return Cell(LB_Found, Row, colDesignator); }
QString TF_Suchen::RowValue(int Row) const { return Cell(LB_Found, Row, colValue); }
QString TF_Suchen::RowSheet(int Row) const { return Cell(LB_Found, Row, colSheet); }
std::uint64_t TF_Suchen::RowComponentSerial(int Row) const { return Cell(LB_Found, Row, colComponent).toULongLong(); }
std::uint64_t TF_Suchen::RowSheetSerial(int Row) const { return Cell(LB_Found, Row, colSheetSerial).toULongLong(); }

// ---------------------------------------------------------------- mouse

void TF_Suchen::LB_FoundDblClick()
{
    // A double click on the list arrives as press, release, double click, release. The flag lets
    // LB_FoundMouseUp pass over the last release.
    FDoubleClicked = true;
    // Set before the handler runs, which asks EventRow() for the row; with no current row it is -1
    // and nothing fires.
    FEventRow = CurrentRow();
    if (FEventRow >= 0 && OnShowComponent) OnShowComponent(this);
}

void TF_Suchen::LB_FoundMouseUp(Qt::MouseButton Button, int X, int Y)
{
    (void)Button;
    (void)Y;
    // The release that ends a double click leaves the edit as it is.
    if (FDoubleClicked) {
        FDoubleClicked = false;
        return;
    }
    const QHeaderView* h = LB_Found->header();
    // Both limits are viewport coordinates, like X. At the initial widths of 75 and 90,
    // unscrolled, they are 75 and 165: X from 76 to 165 opens the edit, and anything else closes
    // it.
    const int right0 = h->sectionViewportPosition(colDesignator) + h->sectionSize(colDesignator);
    const int right1 = h->sectionViewportPosition(colValue) + h->sectionSize(colValue);
    const int row = CurrentRow();
    if (X > right0 && X <= right1 && row >= 0) OpenEdit(row);
    else HideEdit();
}

// ---------------------------------------------------------------- value edit

int TF_Suchen::RowTop(int Row) const
{
    // visualItemRect counts from the viewport, which lies below the header, while the edit is
    // placed in the list. A viewport at y 24 and an item at 32 give 56. Timer1Timer compares the
    // result with the edit's y.
    const QTreeWidgetItem* i = LB_Found->topLevelItem(Row);
    return i ? LB_Found->viewport()->y() + LB_Found->visualItemRect(i).top() : 0;
}

void TF_Suchen::OpenEdit(int Row)
{
    if (Row < 0 || Row >= RowCount()) return;
    // EditExit works on FEditRow, so the text of the row being left is stored before the number
    // changes.
    if (FEditRow >= 0 && FEditRow != Row) EditExit();
    FEditRow = Row;
    // Timer1Timer closes the edit when its row is not the current one, so moving by key has to
    // move the current row too.
    SetCurrentRow(Row);
    // Scrolling comes before setGeometry, as RowTop depends on the scroll position.
    LB_Found->scrollToItem(LB_Found->topLevelItem(Row));
    const QHeaderView* h = LB_Found->header();
    const QTreeWidgetItem* item = LB_Found->topLevelItem(Row);
    const int height = std::max(kRowHeight, LB_Found->visualItemRect(item).height());
    Edit->setGeometry(h->sectionSize(colDesignator) + 8, RowTop(Row), h->sectionSize(colValue) - 3, height);
    Edit->setText(RowValue(Row));
    Edit->show();
    Edit->raise();
    Edit->setFocus();
    Edit->selectAll();
    Timer1->start();
}

void TF_Suchen::EditExit()
{
    // Also reached when the edit loses the focus while it is closed or its row is gone; there is
    // nothing to store then.
    if (FEditRow < 0 || FEditRow >= RowCount()) return;
    // An edit left as it was changes nothing: the row shows a display text,
    // and writing that back would replace the placeholders it came from.
    if (Edit->text() == RowValue(FEditRow)) return;
    // The cell changes before the event fires, so the handler reads the new value with
    // RowValue(EventRow()). It also makes a second call harmless: after "10k" became "22k", the
    // texts are equal and nothing fires again.
    LB_Found->topLevelItem(FEditRow)->setText(colValue, Edit->text());
    FEventRow = FEditRow;
    if (OnValueChange) OnValueChange(this);
}

void TF_Suchen::HideEdit()
{
    if (FEditRow >= 0) EditExit();
    // Cleared before hide(), because the loss of focus calls EditExit once more. Calling this with
    // no edit open is allowed.
    FEditRow = -1;
    Timer1->stop();
    Edit->hide();
}

void TF_Suchen::EditKeyDown(int Key)
{
    if (FEditRow < 0) return;
    switch (Key) {
    case Qt::Key_Escape:
        // Puts the row's value back first, so that the EditExit inside HideEdit sees no change and
        // stores nothing.
        Edit->setText(RowValue(FEditRow));
        HideEdit();
        break;
    case Qt::Key_Up:
        if (FEditRow > 0) OpenEdit(FEditRow - 1);
        break;
    case Qt::Key_Down:
        // With 5 rows, Down in row 3 opens row 4, and in row 4 it does nothing, since 4 + 1 is not
        // below 5. OpenEdit stores the text of the row being left.
        if (FEditRow + 1 < RowCount()) OpenEdit(FEditRow + 1);
        break;
    default:
        break;
    }
}

// Runs every 100 ms while the edit is open, because the edit does not follow when the list
// scrolls. Closing it this way stores a changed text.
void TF_Suchen::Timer1Timer()
{
    if (FEditRow < 0) return;
    if (CurrentRow() != FEditRow || RowTop(FEditRow) != Edit->y()) HideEdit();
}

bool TF_Suchen::eventFilter(QObject* Watched, QEvent* Event)
{
    // The press before has made the row under the mouse the current one.
    if (Watched == LB_Found->viewport()) {
        if (Event->type() == QEvent::MouseButtonDblClick) {
            LB_FoundDblClick();
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(Event);
            const QPoint p = m->position().toPoint();
            LB_FoundMouseUp(m->button(), p.x(), p.y());
        }
    } else if (Watched == Edit) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down) {
                EditKeyDown(key);
                // Consumed here: passed on, Escape would reach the dialog and close the window.
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            // Stores the text but leaves the edit visible, and the event still goes on to the line
            // edit.
            EditExit();
        } else if (Event->type() == QEvent::MouseButtonDblClick) {
            // The first click may already have opened the edit over the cell, so the second one
            // lands on it. OpenEdit made its row the current one, which is the row
            // LB_FoundDblClick shows.
            LB_FoundDblClick();
            return true;
        }
    }
    return THelpDialog::eventFilter(Watched, Event);
}

} // namespace tavlo
