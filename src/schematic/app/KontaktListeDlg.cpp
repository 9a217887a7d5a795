/*
 * Fills a grid from tab-separated lines and turns a grid back into such text for the clipboard.
 * The caller sets Lines before showing the dialog; showEvent then has FormShow rebuild the rows,
 * so one dialog object can be shown again with other lines. Button2Click copies the grid as it
 * stands on the screen, with the columns in the order the user has dragged them to.
 */
#include "schematic/app/KontaktListeDlg.h"

#include "platform/Clipboard.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavlo {

QString GridClipboardText(const QTableWidget& Grid)
{
    const QHeaderView* h = Grid.horizontalHeader();
    QString out;
    for (int r = 0; r < Grid.rowCount(); ++r) {
        for (int v = 0; v < Grid.columnCount(); ++v) {
            // Tabs stand between cells only, and a cell without an item still gets its tab, so the
            // columns stay aligned: an empty row of four columns gives three tabs.
            if (v) out += QLatin1Char('\t');
            // v counts the columns as shown and item() wants the original index. With the last of
            // four columns dragged to the front, v = 0 reads column 3.
            if (const QTableWidgetItem* i = Grid.item(r, h->logicalIndex(v))) out += i->text();
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QTableWidget* MakeListGrid(QWidget* Parent, const std::vector<int>& Widths)
{
    auto* g = Named(new QTableWidget(1, static_cast<int>(Widths.size()), Parent), "SG1");
    for (size_t i = 0; i < Widths.size(); ++i) g->setColumnWidth(static_cast<int>(i), Widths[i]);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(18);
    // Moving a section changes only its shown place, not the column numbers FormShow fills by.
    g->horizontalHeader()->setSectionsMovable(true);
    g->horizontalHeader()->setStretchLastSection(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // $F0FFFE: a light yellow.
    g->setStyleSheet(QStringLiteral("QTableWidget { background: #FEFFF0; }"));
    // With no horizontal scroll bar, columns beyond the edge would be out of reach, so the grid
    // may not get narrower than their sum and some space for the vertical bar: 110 + 90 + 89 + 99
    // + 24 = 412.
    int width = 0;
    for (int w : Widths) width += w;
    g->setMinimumWidth(width + 24);
    return g;
}

TKontaktListeDlg::TKontaktListeDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("KontaktListeDlg"));
    setWindowTitle(Lang3("Kontaktliste", "Contact list", "Liste de contacts"));
    SG1 = MakeListGrid(this, {110, 90, 89, 99});
    Button1 = Named(new QPushButton(Lang3("&Schliessen", "&Close", "&Fermer"), this), "Button1");
    Button2 = Named(new QPushButton(Lang3("&Zwischenablage...", "Clip&board", "&Presse-papiers"), this), "Button2");
    Button1->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(SG1, 1);
    AddButtonRow(column, {Button2}, {Button1});
    resize(440, 360);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TKontaktListeDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, such as a restored window, and must not
    // refill the grid and lose the selection.
    if (!Event->spontaneous()) FormShow();
}

void TKontaktListeDlg::FormShow()
{
    // Drops the cells of the last showing; without Lines the one row left is then blank.
    SG1->clearContents();
    SG1->setRowCount(1);
    SG1->setHorizontalHeaderLabels({Lang3("Blatt", "Page", "Page"), Lang3("Bauteil", "Component", "Composant"),
                                    Lang3("Kontakt", "Contact", "Contact"), Lang3("Name", "Name", "Nom")});
    if (!Lines) return;
    // One row per line; the single row stays, empty, when there are none.
    SG1->setRowCount(std::max(1, static_cast<int>(Lines->size())));
    int row = 0;
    for (const AnsiString& line : *Lines) {
        // The first three tabs end the first three cells; the rest is the
        // pin's text, tabs and all. A cell without its tab stays empty.
        size_t from = 0;
        // "2\tIC1\t4\tGND" fills the cells 2, IC1, 4 and GND. In "2\tIC1" the second search finds
        // no tab and from stays put, so IC1 lands in the last cell and the two between are empty.
        for (int col = 0; col < 3; ++col) {
            const size_t tab = line.find('\t', from);
            AnsiString cell;
            if (tab != AnsiString::npos) {
                cell = line.substr(from, tab - from);
                from = tab + 1;
            }
            SG1->setItem(row, col, new QTableWidgetItem(AnsiToQString(cell)));
        }
        SG1->setItem(row, 3, new QTableWidgetItem(AnsiToQString(line.substr(from))));
        ++row;
    }
}

void TKontaktListeDlg::Button2Click()
{
    SetClipboardText(GridClipboardText(*SG1));
    TMessageService::Show(Lang3("Die Kontaktdaten wurden in die Zwischenablage kopiert",
                                "The contact data is now in the clipboard",
                                "Les données du contact sont maintenant dans le presse-papiers"),
                          QStringLiteral("Tavlo"), mtInformation, mbOK, mrOk);
}

} // namespace tavlo
