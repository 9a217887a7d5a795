/*
 * Builds the link list window: a five-column grid above a clipboard button and a close button. The
 * constructor makes the widgets and ends with ClearGrid, so the grid starts with its headers and
 * one blank row; the real rows are put in from outside through SG1. Button2Click reads the grid as
 * it stands at the moment of the click, so the copied text matches what is shown.
 */
#include "schematic/app/LinkListeDlg.h"

#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "schematic/app/KontaktListeDlg.h"
#include "schematic/editor/DialogKit.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavlo {

TLinkListeDlg::TLinkListeDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("LinkListeDlg"));
    setWindowTitle(Lang3("Linkliste", "Link list", "Liste de liens"));
    SG1 = MakeListGrid(this, {89, 88, 34, 84, 88});
    OKBtn = Named(new QPushButton(Lang3("&Schliessen", "&Close", "&Fermer"), this), "OKBtn");
    Button2 = Named(new QPushButton(Lang3("&Zwischenablage...", "Clip&board", "&Presse-papiers"), this), "Button2");
    OKBtn->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(SG1, 1);
    AddButtonRow(column, {Button2}, {OKBtn});
    resize(440, 360);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ClearGrid();
}

void TLinkListeDlg::ClearGrid()
{
    SG1->clearContents();
    SG1->setRowCount(1);
    SG1->setHorizontalHeaderLabels({Lang3("Blatt", "Page", "Page"), Lang3("Linktext", "Link", "Lien"),
                                    QStringLiteral("->"), Lang3("Blatt", "Page", "Page"),
                                    Lang3("Linktext", "Link", "Lien")});
    // clearContents has deleted the old items, so the cells of row 0 get new ones; otherwise
    // item(0, c) would be null for code that writes through it. The grid owns them.
    for (int c = 0; c < SG1->columnCount(); ++c) SG1->setItem(0, c, new QTableWidgetItem);
}

void TLinkListeDlg::Button2Click()
{
    SetClipboardText(GridClipboardText(*SG1));
    TMessageService::Show(Lang3("Die Linkliste wurde in die Zwischenablage kopiert", "The link list is now in the clipboard",
                                "La liste des liaison est maintenant dans le presse-papiers"),
                          QStringLiteral("Tavlo"), mtInformation, mbOK, mrOk);
}

} // namespace tavlo
