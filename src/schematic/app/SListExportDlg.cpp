/*
 * Runs the export window of the parts list: separator and row options, a three-column preview and
 * saving to a text file. The dialog does not make the rows itself; it calls OnFillGrid when it is
 * shown and when a check box is clicked, and takes rows through SetRows. The grid is the only
 * store for them: saving reads the cells back through Rows, so the file follows the preview.
 * OKBtnClick asks for the name and SaveTo writes the file.
 */
#include "schematic/app/SListExportDlg.h"

#include "platform/Messages.h"
#include "platform/Streams.h"
#include "schematic/app/FileDialogs.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavlo {

TSListExportDlg::TSListExportDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("SListExportDlg"));
    setWindowTitle(QStringLiteral("Export"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Feldtrenner"), this), "GroupBox1");
    RB_Semikolon = Named(new QRadioButton(QStringLiteral("Se&mikolon"), GroupBox1), "RB_Semikolon");
    RB_Tab = Named(new QRadioButton(QStringLiteral("&Tabulator"), GroupBox1), "RB_Tab");
    // Radio buttons with the same parent exclude each other, so GroupBox1 as parent lets checking
    // one clear the other. SaveTo relies on this when it asks RB_Tab alone.
    RB_Semikolon->setChecked(true);
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Optionen"), this), "GroupBox2");
    CB_Feldnamen = Named(new QCheckBox(QStringLiteral("&Feldnamen als 1. Zeile"), GroupBox2), "CB_Feldnamen");
    CB_Leerzeilen = Named(new QCheckBox(QString::fromUtf8("&Leerzeilen einfügen"), GroupBox2), "CB_Leerzeilen");
    GroupBox3 = Named(new QGroupBox(QStringLiteral("Vorschau"), this), "GroupBox3");
    StringGrid1 = Named(new QTableWidget(GroupBox3), "StringGrid1");
    StringGrid1->setColumnCount(3);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    // The cells are what gets saved, so typing into the preview would change the exported file.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 3; ++c) StringGrid1->setColumnWidth(c, 120);
    StringGrid1->setMinimumSize(3 * 120 + 24, 200);
    OKBtn = Named(new QPushButton(QStringLiteral("&Speichern..."), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* top = new QHBoxLayout;
    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->addWidget(RB_Semikolon);
    g1->addWidget(RB_Tab);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->addWidget(CB_Feldnamen);
    g2->addWidget(CB_Leerzeilen);
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    auto* g3 = new QVBoxLayout(GroupBox3);
    g3->addWidget(StringGrid1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(GroupBox3, 1);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Both boxes change which rows there are, so a click asks for a refill and passes the box
    // along. The separator plays no part in the grid and is read when saving, so the radio buttons
    // need no such connection. OnFillGrid is tested at the click, so it can be set after the
    // constructor has run.
    for (QCheckBox* b : {CB_Feldnamen, CB_Leerzeilen})
        connect(b, &QCheckBox::clicked, this, [this, b] {
            if (OnFillGrid) OnFillGrid(b);
        });
    // Has to come after the widgets are made, since it replaces their texts.
    FormCreate();
}

void TSListExportDlg::FormCreate()
{
    // The constructor has already set the German texts, so language 0 needs nothing more. Below, 1
    // means English and other values take the French texts.
    if (Language == 0) return;
    const bool en = Language == 1;
    setWindowTitle(en ? QStringLiteral("Export") : QStringLiteral("Exporter"));
    GroupBox1->setTitle(en ? QStringLiteral("Field separator") : QString::fromUtf8("Champ séparateur"));
    RB_Semikolon->setText(en ? QStringLiteral("Semicolon") : QStringLiteral("Point-virgule"));
    RB_Tab->setText(en ? QStringLiteral("Tabulator") : QStringLiteral("Tabulateur"));
    GroupBox2->setTitle(QStringLiteral("Options"));
    CB_Feldnamen->setText(en ? QStringLiteral("Field names in 1. row") : QStringLiteral("Noms champs en 1. ligne"));
    CB_Leerzeilen->setText(en ? QStringLiteral("Insert empty lines") : QString::fromUtf8("Insérer lignes vides"));
    GroupBox3->setTitle(en ? QStringLiteral("Preview") : QString::fromUtf8("Vue préliminaire"));
    OKBtn->setText(en ? QStringLiteral("&Save...") : QStringLiteral("&Sauver..."));
    CancelBtn->setText(en ? QStringLiteral("&Cancel") : QStringLiteral("&Annuler"));
}

void TSListExportDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Asks for the rows at each showing and not in the constructor, when the owner has had no
    // chance to set OnFillGrid. Passing the dialog itself tells this call from one made by a check
    // box.
    if (OnFillGrid) OnFillGrid(this);
}

void TSListExportDlg::SetRows(const std::vector<TPartsListExportRow>& Rows)
{
    StringGrid1->clearContents();
    // No rows give an empty grid, which Rows then returns as an empty vector.
    StringGrid1->setRowCount(static_cast<int>(Rows.size()));
    for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(Rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            // Row 0 is set in bold as the heading. This changes the look alone, as Rows reads back
            // nothing but the text.
            if (r == 0) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            // The grid takes ownership of the item, and the next clearContents deletes it.
            StringGrid1->setItem(r, c, item);
        }
}

std::vector<TPartsListExportRow> TSListExportDlg::Rows() const
{
    // The rows start out with empty strings, so a cell without an item stays empty and the cells
    // after it keep their columns.
    std::vector<TPartsListExportRow> rows(static_cast<size_t>(StringGrid1->rowCount()));
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* i = StringGrid1->item(r, c))
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = i->text();
    return rows;
}

void TSListExportDlg::OKBtnClick()
{
    TOpenFileRequest r;
    r.Filter = Lang3("Textdateien (*.txt)|*.txt", "Textfiles (*.txt)|*.txt", "Texte (*.txt)|*.txt");
    r.DefaultExt = QStringLiteral("txt");
    r.InitialDir = StartFolder(DocumentDir);
    const QString name = TDialogService::SaveFileName(r, this);
    // No name means the user cancelled the file chooser; the export window stays open with its
    // options as they were.
    if (name.isEmpty()) return;
    // After a failed write SaveTo has already shown the message, and the window stays open so that
    // another name can be tried.
    if (SaveTo(name)) done(mrOk);
}

bool TSListExportDlg::SaveTo(const QString& FileName)
{
    QString error;
    // The bytes are made afresh from the grid and the chosen separator at each save, so nothing
    // has to be kept in step between clicks.
    if (!SaveBytesAtomically(FileName, PartsListExportBytes(Rows(), RB_Tab->isChecked()), &error)) {
        TMessageService::Show(ListNotWrittenText(FileName, error), QStringLiteral("Tavlo"), mtError, mbOK, mrOk);
        return false;
    }
    return true;
}

QString ListNotWrittenText(const QString& FileName, const QString& Reason)
{
    // Reason is appended after arg has run, so a "%1" inside it is not taken for a placeholder.
    return Lang3("Die Datei \"%1\" konnte nicht geschrieben werden.", "The file \"%1\" could not be written.",
                 "Le fichier \"%1\" n'a pas pu être écrit.")
               .arg(FileName) +
           QLatin1Char('\r') + Reason;
}

} // namespace tavlo
