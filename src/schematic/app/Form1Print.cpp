// The main window's printer, the print command and the exchange of the
// per-sheet print settings with the print preview.
#include "platform/Messages.h"
#include "platform/print/QtPrinter.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/Form1.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace tavlo {

namespace {
class TForm1PreviewOwner : public TPreviewOwner {
public:
    explicit TForm1PreviewOwner(TForm1& Form) : FForm(Form) {}
    TPrinterService& Printer() override { return FForm.Printer(); }
    QString DocumentFileName() const override { return ::DocumentFileName; }

private:
    TForm1& FForm;
};

// Sets a page picker up for a command over chosen sheets: caption, the
// command button's picture, the tab captions with the selected tab's item
// selected.
void PreparePagePicker(TAutoNumDlg& Picker, const QString& Caption, const QIcon& Picture, const TTabSet& Tabs)
{
    Picker.setWindowTitle(Caption);
    Picker.SetPicture(Picture.pixmap(20, 20).toImage());
    Picker.LB_Seiten->clear();
    for (int i = 0; i < Tabs.count(); ++i) Picker.LB_Seiten->addItem(Tabs.tabText(i));
    if (QListWidgetItem* item = Picker.LB_Seiten->item(Tabs.currentIndex())) item->setSelected(true);
}

// The main window steps aside for the preview. Meanwhile the preview, a
// message or a file chooser may be the only window shown, and closing it
// must not end the program as closing its last window would: the program
// ends only through the main window's close path, which asks about
// unsaved changes. A window that is not shown (a test, the start) is not
// shown afterwards either.
class TMainWindowAside {
public:
    explicit TMainWindowAside(QWidget& Window)
        : FWindow(Window), FWasVisible(Window.isVisible()), FQuitOnLastClosed(QApplication::quitOnLastWindowClosed())
    {
        QApplication::setQuitOnLastWindowClosed(false);
        FWindow.hide();
    }
    ~TMainWindowAside()
    {
        if (FWasVisible) FWindow.show();
        QApplication::setQuitOnLastWindowClosed(FQuitOnLastClosed);
    }
    TMainWindowAside(const TMainWindowAside&) = delete;
    TMainWindowAside& operator=(const TMainWindowAside&) = delete;

private:
    QWidget& FWindow;
    const bool FWasVisible;
    const bool FQuitOnLastClosed;
};
} // namespace

TPrinterService& TForm1::Printer()
{
    if (!FPrinter) {
        const QString folder = DocumentsFolder();
        auto printer = std::make_unique<TQtPrinterService>(QDir(folder).filePath(QStringLiteral("Tavlo.pdf")));
        // Without a printer, each print asks where its PDF goes and says
        // where it went.
        printer->SetPdfQuestion(
            [this](const QString& Proposed) {
                TOpenFileRequest r;
                r.Title = PdfQuestionTitle(Language);
                r.Filter = PdfFileFilter(Language);
                r.DefaultExt = QStringLiteral("*.pdf");
                r.InitialDir = QFileInfo(Proposed).absolutePath();
                r.FileName = Proposed;
                return TDialogService::SaveFileName(r, this);
            },
            [](const QString& File) {
                TMessageService::Show(PdfWrittenMessage(File, Language), QStringLiteral("Tavlo"), mtInformation, mbOK);
            });
        FPrinter = std::move(printer);
    }
    return *FPrinter;
}

TDruckVorschau& TForm1::Vorschau()
{
    if (!DruckVorschau) {
        FPreviewOwner = std::make_unique<TForm1PreviewOwner>(*this);
        DruckVorschau = new TDruckVorschau(*FPreviewOwner, this);
    }
    return *DruckVorschau;
}

void TForm1::ConnectPrintHandlers()
{
    connect(Drucken1, &QAction::triggered, this, [this] { TB_PrintClick(); });
    connect(TB_Print, &QToolButton::clicked, this, [this] { TB_PrintClick(); });
}

void TForm1::TB_PrintClick()
{
    TEditor* sheet = CurrentSheet;
    if (!sheet || Sheets.empty()) return;
    TDruckVorschau& preview = Vorschau();
    PreviewFirstShow = 0;
    // The printout shows no selection colour, and no frame or handles are
    // left round nothing.
    sheet->DeselectAll();
    sheet->UpdateNow();

    QStringList captions;
    for (int i = 0; i < Blatt_Tabs->count(); ++i) captions << Blatt_Tabs->tabText(i);
    preview.SetTabCaptions(captions);
    preview.OnApplyToAll = [this](QObject* Sender) { ApplyPrintSettingsToAll(Sender); };
    preview.OnTabsChange = [this](TDruckVorschau*, int NewTab, bool& AllowChange) {
        PreviewTabsChange(NewTab, AllowChange);
    };
    // No tab is shown after the captions were replaced: this loads the
    // selected sheet's settings and stores nothing.
    preview.SelectTab(TabIndex());

    TAutoNumDlg picker(this);
    picker.setObjectName(QStringLiteral("Druckauswahl"));
    PreparePagePicker(picker, Lang3("Druckauswahl", "Select pages", "Sélection pages"), IL_Tools.at(3), *Blatt_Tabs);
    preview.PagePicker = &picker;

    {
        TMainWindowAside aside(*this);
        sheet->PaintSuppressed = 1;
        TDialogService::Execute(preview);

        ExchangePrintSettings(preview.TabIndex(), -1);
        preview.PagePicker = nullptr;
        // The preview keeps nothing of a sheet between uses.
        preview.OnPrint = nullptr;
        sheet->PaintSuppressed = 0;
        if (CurrentSheet) DrawScaleX = DrawScaleY = CurrentSheet->Zoom;
    }
}

void TForm1::PreviewTabsChange(int NewTab, bool& AllowChange)
{
    if (!DruckVorschau) return;
    ExchangePrintSettings(DruckVorschau->TabIndex(), NewTab);
    AllowChange = true;
    DruckVorschau->Tabs->KeepTabInView(NewTab);
}

void TForm1::ExchangePrintSettings(int OldIndex, int NewIndex)
{
    if (!DruckVorschau) return;
    TDruckVorschau& p = *DruckVorschau;
    const int count = static_cast<int>(Sheets.size());
    if (OldIndex > -1 && OldIndex < count && p.TabIndex() > -1)
        TakePreviewSettings(*Sheets[static_cast<std::size_t>(OldIndex)]);
    if (NewIndex <= -1 || NewIndex >= count) return;

    TEditor* s = Sheets[static_cast<std::size_t>(NewIndex)];
    TFloatRect bounds{};
    s->GetAllElementsBounds(bounds);
    p.PictureBounds = bounds;
    p.OnPrint = [s](TCanvas& Canvas, const TPoint& At, float ScaleX, float ScaleY, const TPoint& Shift,
                    bool ShowPaper, bool Preview, TPrintPaper* Paper) {
        s->PrintTo(Canvas, At, ScaleX, ScaleY, Shift, ShowPaper, Preview, Paper);
    };
    p.PreviewOffsetX = s->PrintOffsetX;
    p.PreviewOffsetY = s->PrintOffsetY;
    p.DocPortrait = s->Portrait != 0;
    // Checking a button runs its handler: the scale mode and the printer's
    // orientation follow the sheet.
    (s->PrintFreeScale ? p.RB_Frei : p.RB_1zu1)->setChecked(true);
    (s->PrintPortrait ? p.RB_Hoch : p.RB_Quer)->setChecked(true);
    if (p.isVisible()) p.CheckOrientation();
    if (p.TB_Prozent->value() == s->PrintPercent) {
        p.PaintPage();
    } else {
        p.TB_Prozent->setValue(s->PrintPercent);
        p.SE_Prozent->setValue(p.TB_Prozent->value());
    }
}

void TForm1::TakePreviewSettings(TSheet& Sheet) const
{
    const TDruckVorschau& p = *DruckVorschau;
    Sheet.PrintOffsetX = p.PreviewOffsetX;
    Sheet.PrintOffsetY = p.PreviewOffsetY;
    Sheet.PrintPercent = p.TB_Prozent->value();
    Sheet.PrintFreeScale = p.RB_Frei->isChecked() ? 1 : 0;
    Sheet.PrintPortrait = p.RB_Hoch->isChecked() ? 1 : 0;
}

void TForm1::ApplyPrintSettingsToAll(QObject* Sender)
{
    if (!DruckVorschau) return;
    for (TEditor* s : Sheets) TakePreviewSettings(*s);
}

} // namespace tavlo
