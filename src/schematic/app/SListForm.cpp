/*
 * Shows a parts list as rich text in a dialog and moves it to and from RTF files, the printer, the
 * clipboard and the text export. The document inside RichEdit is the state the commands share:
 * SetPartsList fills it, also for an opened file, and saving, printing, copying and exporting read
 * it back, so text typed by the user goes along. A click on an option leaves the text alone and
 * calls OnRebuild, whose handler can read PartsListOptions and hand in a new list. Each change of
 * the text runs RichEditChange, which renews the line count in the status bar.
 */
#include "schematic/app/SListForm.h"

#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/RtfDocument.h"
#include "platform/Streams.h"
#include "schematic/app/FileDialogs.h"
#include "schematic/app/SListExportDlg.h"
#include "schematic/editor/DialogKit.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace tavlo {

namespace {

// The list's text box: what it copies goes to the clipboard as RTF too.
class TRichEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // QTextEdit calls this for copying, cutting and dragging, so each of them carries RTF beside
    // the formats the base class has put in.
    QMimeData* createMimeDataFromSelection() const override
    {
        QMimeData* m = QTextEdit::createMimeDataFromSelection();
        // RtfFromTextDocument converts a whole document, so the selection is first copied, with
        // its formatting, into a temporary one.
        QTextDocument selected;
        QTextCursor(&selected).insertFragment(textCursor().selection());
        m->setData(QStringLiteral("text/rtf"), WriteRtf(RtfFromTextDocument(selected)));
        return m;
    }
};

// The list files' filter has one wording in every language.
QString RtfFilter() { return QString::fromUtf8("Stücklisten (*.rtf)|*.RTF"); }

void ShowError(const QString& Text) { TMessageService::Show(Text, QStringLiteral("Tavlo"), mtError, mbOK, mrOk); }

} // namespace

// The order matters at the end: FormCreate measures the close button and therefore needs the
// finished layout. The captions given here are the German ones, which FormCreate replaces for the
// other two languages.
TSListForm::TSListForm(QWidget* Owner) : THelpDialog(Owner, HelpTopicPartsList)
{
    setObjectName(QStringLiteral("SListForm"));
    setWindowTitle(QString::fromUtf8("Stückliste"));
    RichEdit = Named(new TRichEdit(this), "RichEdit");
    // Without wrapping a long paragraph stays one row on the screen, so the block count in the
    // status bar agrees with the rows the user sees.
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key types a tab into the list instead of moving the focus to the next control.
    RichEdit->setTabChangesFocus(false);
    RichEdit->setAcceptRichText(true);
    RichEdit->setMinimumSize(360, 200);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Optionen"), this), "GroupBox1");
    RB_Dateidaten = Named(new QCheckBox(QStringLiteral("&Dateidaten "), GroupBox1), "RB_Dateidaten");
    RB_Werte = Named(new QCheckBox(QStringLiteral("Gleiche &Werte zus."), GroupBox1), "RB_Werte");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Gruppen sortieren"), this), "GroupBox2");
    RB_Anzahl = Named(new QRadioButton(QString::fromUtf8("Häufigkeit"), GroupBox2), "RB_Anzahl");
    RB_Alphabet = Named(new QRadioButton(QStringLiteral("Alphabetisch"), GroupBox2), "RB_Alphabet");
    RB_Alphabet->setChecked(true);
    GroupBox3 = Named(new QGroupBox(QString::fromUtf8("Rand für Ausdruck"), this), "GroupBox3");
    Label1 = Named(new QLabel(QStringLiteral("Oben:"), GroupBox3), "Label1");
    Label2 = Named(new QLabel(QStringLiteral("Links:"), GroupBox3), "Label2");
    SE_Oben = Named(new QSpinBox(GroupBox3), "SE_Oben");
    SE_Links = Named(new QSpinBox(GroupBox3), "SE_Links");
    for (QSpinBox* s : {SE_Oben, SE_Links}) {
        s->setRange(0, 99);
        s->setSuffix(QStringLiteral(" mm"));
    }
    SE_Oben->setValue(10);
    SE_Links->setValue(20);
    B_Print = Named(new QPushButton(QStringLiteral("&Drucken..."), this), "B_Print");
    B_Kopieren = Named(new QPushButton(QStringLiteral("&Kopieren"), this), "B_Kopieren");
    B_Open = Named(new QPushButton(QString::fromUtf8("Ö&ffnen..."), this), "B_Open");
    B_Save = Named(new QPushButton(QStringLiteral("&Speichern..."), this), "B_Save");
    B_Exportieren = Named(new QPushButton(QStringLiteral("Exportieren..."), this), "B_Exportieren");
    BitBtn4 = Named(new QPushButton(QString::fromUtf8("&Schließen"), this), "BitBtn4");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    for (QPushButton* b : {B_Print, B_Kopieren, B_Open, B_Save, B_Exportieren, BitBtn4}) b->setAutoDefault(false);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // Made once and kept as a child of this window, so its check boxes hold their state from one
    // export to the next.
    ExportDlg = new TSListExportDlg(this);

    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->addWidget(RB_Dateidaten);
    g1->addWidget(RB_Werte);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->addWidget(RB_Anzahl);
    g2->addWidget(RB_Alphabet);
    auto* g3 = new QGridLayout(GroupBox3);
    g3->addWidget(Label1, 0, 0);
    g3->addWidget(SE_Oben, 0, 1);
    g3->addWidget(Label2, 1, 0);
    g3->addWidget(SE_Links, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addWidget(GroupBox2);
    side->addWidget(GroupBox3);
    for (QPushButton* b : {B_Print, B_Kopieren, B_Open, B_Save, B_Exportieren}) side->addWidget(b);
    side->addSpacing(8);
    side->addWidget(BitBtn4);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(RichEdit, 1);
    body->addLayout(side);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->addLayout(body, 1);
    v->addWidget(StatusBar1);

    connect(RichEdit, &QTextEdit::textChanged, this, [this] { RichEditChange(); });
    // The signal is clicked and not toggled: setting a button in code rebuilds nothing, and
    // changing from one radio button to the other rebuilds once, where toggled would fire for
    // both.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RB_Dateidaten, RB_Werte, RB_Anzahl, RB_Alphabet})
        connect(b, &QAbstractButton::clicked, this, [this] { RB_DateidatenClick(); });
    connect(B_Open, &QPushButton::clicked, this, [this] { B_OpenClick(); });
    connect(B_Save, &QPushButton::clicked, this, [this] { B_SaveClick(); });
    connect(B_Print, &QPushButton::clicked, this, [this] { B_PrintClick(); });
    connect(B_Kopieren, &QPushButton::clicked, this, [this] { B_KopierenClick(); });
    connect(B_Exportieren, &QPushButton::clicked, this, [this] { B_ExportierenClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { done(mrOk); });
    FormCreate();
    // No text has changed yet, so the count of the empty list is put into the status bar by hand.
    RichEditChange();
}

TSListForm::~TSListForm() = default;

// Language 1 is English and 2 French; with any other value the constructor's captions stay.
void TSListForm::FormCreate()
{
    if (Language == 1 || Language == 2) {
        const bool en = Language == 1;
        const auto t = [en](const char* En, const char* Fr) { return QString::fromUtf8(en ? En : Fr); };
        setWindowTitle(t("Component list", "Liste composants"));
        GroupBox1->setTitle(t("Options", "Options"));
        GroupBox3->setTitle(t("Border for printout", "Marges impression"));
        RB_Dateidaten->setText(t("&File data", "&Fichier données"));
        RB_Werte->setText(t("Collect &values", "Collecter &valeurs"));
        Label1->setText(t("Top:", "Haut:"));
        Label2->setText(t("Left:", "Gauche:"));
        B_Print->setText(t("&Print...", "&Imprimer..."));
        B_Kopieren->setText(t("Clip&board", "Presse&papier"));
        B_Open->setText(t("&Open...", "&Ouvrir..."));
        B_Save->setText(t("&Save...", "&Sauvegarder..."));
        BitBtn4->setText(t("&Close", "&Fermer"));
        GroupBox2->setTitle(t("Sort groups", "Trier groupes"));
        RB_Anzahl->setText(t("&Quantity", "&Quantité"));
        RB_Alphabet->setText(t("&Alphabetical", "&Alphabétique"));
        B_Exportieren->setText(t("Export...", "Exporter..."));
    }
    // As high as the command column, with room for the status bar.
    layout()->activate();
    // The button's position is right only after the layout has been activated, hence the call
    // before. A close button at y 400 that is 25 high gives a dialog 400 + 25 + 51 = 476 high; the
    // width is at least 600.
    resize(std::max(width(), 600), BitBtn4->mapTo(this, QPoint(0, 0)).y() + BitBtn4->height() + 51);
}

// An empty QTextDocument still has one block, so without the test an empty list would count as one
// line. A line break at the end opens a further block: "A", "B" and a final break count as 3.
int TSListForm::LineCount() const { return RichEdit->document()->isEmpty() ? 0 : RichEdit->document()->blockCount(); }

// Follows the same rule for the empty document as LineCount, so the two agree on the number of
// lines.
QStringList TSListForm::Lines() const
{
    QStringList l;
    if (RichEdit->document()->isEmpty()) return l;
    for (QTextBlock b = RichEdit->document()->begin(); b.isValid(); b = b.next()) l.push_back(b.text());
    return l;
}

void TSListForm::RichEditChange() { StatusBar1->showMessage(PartsListLineCountText(LineCount(), Language)); }

// Serves the four option buttons. sender() is the clicked one while its signal is being delivered,
// and nullptr when this is called directly.
void TSListForm::RB_DateidatenClick()
{
    if (OnRebuild) OnRebuild(sender());
}

TPartsListOptions TSListForm::PartsListOptions() const
{
    TPartsListOptions o;
    o.FileData = RB_Dateidaten->isChecked();
    o.Combine = RB_Werte->isChecked();
    // The two radio buttons exclude each other, so false stands for the alphabetical order.
    o.ByFrequency = RB_Anzahl->isChecked();
    o.Language = Language;
    // The clock is read once for both fields; two readings around midnight could pair the old date
    // with the new time.
    const QDateTime now = Now();
    const QLocale locale;
    o.Date = locale.toString(now.date(), QLocale::ShortFormat);
    o.Time = locale.toString(now.time(), QLocale::ShortFormat);
    o.FileName = DocumentFileName;
    return o;
}

void TSListForm::SetPartsList(const TRtfDocument& List)
{
    // Replacing the content fires textChanged, so the line count needs no call here.
    RtfToTextDocument(List, *RichEdit->document());
    RichEdit->moveCursor(QTextCursor::Start);
    RichEdit->ensureCursorVisible();
}

void TSListForm::ShowPartsListModal() { TDialogService::Execute(*this); }

// Each failure returns before SetPartsList, which is what keeps the shown list unchanged. The same
// limits apply to loading the bytes and to parsing them.
bool TSListForm::LoadFromFile(const QString& FileName)
{
    // A file beyond what the reader takes is not read into memory first,
    // nor a pipe or device further than that.
    const TRtfLimits limits;
    QByteArray bytes;
    TRtfError error = TRtfError::None;
    switch (LoadWholeFile(FileName, limits.MaxBytes, bytes)) {
    case TFileLoad::CannotOpen:
        ShowError(Lang3("Die Datei \"%1\" kann nicht geöffnet werden.", "The file \"%1\" cannot be opened.",
                        "Le fichier \"%1\" ne peut pas être ouvert.")
                      .arg(FileName));
        return false;
    // These two loading failures are turned into reader errors so that they share the message
    // below with a file that does not parse.
    case TFileLoad::TooLarge: error = TRtfError::TooLarge; break;
    case TFileLoad::Stalled: error = TRtfError::Truncated; break;
    case TFileLoad::Read: break;
    }
    TRtfDocument doc;
    // Parses into a document of its own, and only when loading succeeded; an error from loading
    // would otherwise be overwritten.
    if (error == TRtfError::None) error = ReadRtf(bytes, doc, limits);
    if (error != TRtfError::None) {
        ShowError(FileName + QLatin1Char('\r') + RtfErrorText(error, Language));
        return false;
    }
    SetPartsList(doc);
    return true;
}

bool TSListForm::SaveToFile(const QString& FileName)
{
    QString error;
    // The RTF is complete in memory before the file is written, and it covers the whole document
    // whatever is selected.
    if (!SaveBytesAtomically(FileName, WriteRtf(RtfFromTextDocument(*RichEdit->document())), &error)) {
        ShowError(ListNotWrittenText(FileName, error));
        return false;
    }
    return true;
}

void TSListForm::B_OpenClick()
{
    TOpenFileRequest r;
    r.Filter = RtfFilter();
    r.DefaultExt = QStringLiteral("*.RTF");
    const QString name = TDialogService::OpenFileName(r, this);
    // An empty name means no file was chosen, and the list stays.
    if (!name.isEmpty()) LoadFromFile(name);
}

void TSListForm::B_SaveClick()
{
    TOpenFileRequest r;
    r.Filter = RtfFilter();
    r.DefaultExt = QStringLiteral("*.RTF");
    // The dialog starts in a folder worked out from DocumentDir; B_OpenClick sets no folder.
    r.InitialDir = StartFolder(DocumentDir);
    const QString name = TDialogService::SaveFileName(r, this);
    if (!name.isEmpty()) SaveToFile(name);
}

// Returns false when the document cannot be begun, a new page fails or the end fails; the message
// is left to the caller.
bool TSListForm::PrintList(TPrinterService& P)
{
    const TPrinterMetrics m = P.Metrics();
    // Margins in millimetres on the printer's pixels.
    const int left = static_cast<int>(std::nearbyint(SE_Links->value() / 25.4 * m.DpiX));
    // Rounds to the nearest pixel where the cast alone would cut off: 11 mm at 600 dpi is 259.84,
    // so 260 and not 259. The default 10 mm gives 236.
    const int top = static_cast<int>(std::nearbyint(SE_Oben->value() / 25.4 * m.DpiY));
    P.Title = PartsListTitle(Language);
    if (!P.BeginDoc()) return false;
    const TRtfDocument doc = RtfFromTextDocument(*RichEdit->document());
    // The callback notes a failed page here, since the false it returns goes to PrintRtf and not
    // to this method.
    bool failed = false;
    PrintRtf(*P.Canvas(), doc, TRect(left, top, m.PrintableWidth, m.PrintableHeight), [&P, &failed] {
        if (P.NewPage()) return true;
        failed = true;
        return false;
    });
    if (failed) return false;
    return P.EndDoc();
}

void TSListForm::B_PrintClick()
{
    TPrinterService* p = Printer ? Printer() : nullptr;
    // Printing ends here without a message when no printer is supplied or the setup dialog is not
    // confirmed.
    if (!p || !p->ExecuteSetupDialog(this)) return;
    // A false from PrintList alone brings no message; the printer service decides whether there is
    // a failure to report. The message names the output file when printing to a file, otherwise
    // the printer.
    if (!PrintList(*p) && p->FailureToReport()) {
        const QString target = p->ToFile() ? p->OutputFileName() : p->PrinterName();
        ShowError(PrintFailureMessage(p->LastResult(), target, p->LastError(), Language));
    }
}

void TSListForm::B_KopierenClick()
{
    // copy() takes only the selection, so the whole list is selected first, replacing what the
    // user had marked. Moving the cursor to the start afterwards removes the selection. With an
    // empty list nothing is selected and the clipboard keeps its content.
    RichEdit->selectAll();
    RichEdit->copy();
    RichEdit->moveCursor(QTextCursor::Start);
}

void TSListForm::B_ExportierenClick()
{
    // Must be set before the dialog runs, because the preview is filled as it is shown.
    ExportDlg->OnFillGrid = [this](QObject* Sender) { FillExportGrid(Sender); };
    TDialogService::Execute(*ExportDlg);
}

// The rows are built from the text in the window and not from the sheets, so edits and opened
// files are exported as shown. Two options come from this window and two from the export dialog.
// Sender is not used: whichever option changed, the whole grid is filled again.
void TSListForm::FillExportGrid(QObject* Sender)
{
    TPartsListExportOptions o;
    o.FileData = RB_Dateidaten->isChecked();
    o.Combine = RB_Werte->isChecked();
    o.FieldNames = ExportDlg->CB_Feldnamen->isChecked();
    o.EmptyLines = ExportDlg->CB_Leerzeilen->isChecked();
    o.Language = Language;
    ExportDlg->SetRows(PartsListExportRows(Lines(), o));
}

} // namespace tavlo
