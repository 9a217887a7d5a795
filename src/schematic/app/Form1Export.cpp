// The picture export command: the options dialog the window keeps, the
// file name, then the sheet written as a picture (schematic/sheet/
// SheetExport.h does the rendering and encoding).
#include "schematic/app/ExportDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/Hourglass.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRadioButton>

#include <new>
#include <stdexcept>

namespace tavlo {

namespace {

// The sheet's change event when the command ends, whichever way.
class TChangeAtEnd {
public:
    explicit TChangeAtEnd(TEditor& Sheet) : FSheet(Sheet) {}
    ~TChangeAtEnd()
    {
        // Runs while the command's frame is being left, so the sheet must outlive this object. A
        // sheet with no handler set is passed over.
        if (FSheet.OnChange) FSheet.OnChange(&FSheet);
    }
    // A copy would raise the event a second time from its own destructor.
    TChangeAtEnd(const TChangeAtEnd&) = delete;
    TChangeAtEnd& operator=(const TChangeAtEnd&) = delete;

private:
    TEditor& FSheet;
};

} // namespace

TOpenFileRequest ExportFileRequest(TExportFormat Format)
{
    TOpenFileRequest r;
    // There is no default case: a new format needs its own, or the request goes out without
    // pattern and filter.
    switch (Format) {
    case TExportFormat::Bmp:
        r.FileName = QStringLiteral("*.BMP");
        r.Filter = QStringLiteral("Bitmaps (*.BMP)|*.BMP");
        break;
    case TExportFormat::Gif:
        r.FileName = QStringLiteral("*.GIF");
        r.Filter = QStringLiteral("GIF-Files (*.GIF)|*.GIF");
        break;
    case TExportFormat::Jpeg:
        r.FileName = QStringLiteral("*.JPG");
        r.Filter = QStringLiteral("JPG-Files (*.JPG)|*.JPG");
        break;
    case TExportFormat::Emf:
        r.FileName = QStringLiteral("*.EMF");
        r.Filter = QStringLiteral("Enhanced Metafiles (*.EMF)|*.EMF");
        break;
    }
    // A name typed without an extension gets the format's, as a document
    // saved gets ".TVL".
    r.DefaultExt = r.FileName;
    // Empty until a first export has succeeded. A folder removed since then is not proposed
    // either.
    if (!ExportDir.isEmpty() && QDir(ExportDir).exists()) r.InitialDir = ExportDir;
    return r;
}

// Only TooLarge and NoMemory get a translated reason; any other status shows Result.Error as it
// stands.
QString ExportFailureText(const QString& FileName, const TWriteResult& Result)
{
    QString reason = Result.Error;
    if (Result.Status == TWriteStatus::TooLarge)
        reason = Lang3("Das Bild ist für dieses Format zu groß.", "The picture is too large for this format.",
                       "L´image est trop grande pour ce format.");
    else if (Result.Status == TWriteStatus::NoMemory)
        reason = Lang3("Für ein Bild dieser Größe reicht der Speicher nicht.",
                       "There is not enough memory for a picture of this size.",
                       "La mémoire ne suffit pas pour une image de cette taille.");
    // Both values go in with one arg call, so a file name that itself contains "%2" is not filled
    // in again.
    return Lang3("Das Bild\r%1\rwurde nicht geschrieben.\r%2", "The picture\r%1\rwas not written.\r%2",
                 "L´image\r%1\rn´a pas été écrite.\r%2")
        .arg(FileName, reason);
}

void ExportImage(TEditor& Sheet, TExportDlg& Dialog)
{
    // Declared before the first return, so cancelling either dialog raises the event too; after a
    // failed write it comes once the message is closed.
    TChangeAtEnd notify(Sheet);
    // Selecting BMP and GIF again gives the dialog GIF's enabled and
    // visible states.
    if (Dialog.RB_GIF->isChecked()) {
        Dialog.RB_BMP->setChecked(true);
        Dialog.RB_BMPClick();
        Dialog.RB_GIF->setChecked(true);
        Dialog.RB_GIFClick();
    }
    // Without elements there is no picture; the command is disabled then.
    TExportArea area;
    if (!BitmapExportArea(Sheet, area)) return;
    // The dialog is kept between exports and still holds the last sheet's size, so both values are
    // set before the size display is refreshed.
    Dialog.WidthMM = area.WidthMM;
    Dialog.HeightMM = area.HeightMM;
    Dialog.UpdateSizeInfo();
    if (TDialogService::Execute(Dialog) != mrOk) return;

    const TExportOptions options = Dialog.Options();
    const QString name = TDialogService::SaveFileName(ExportFileRequest(options.Format), Sheet.window());
    if (name.isEmpty()) return;
    TWriteResult result;
    {
        THourglass wait;
        // Repaints at once, because no paint event is handled while the picture is being written.
        if (QWidget* w = Sheet.window()) w->repaint();
        try {
            result = WriteSheetPicture(Sheet, options, name);
        } catch (const std::bad_alloc&) {
            // This handler has to precede the std::exception one, which would also catch
            // bad_alloc. The status selects the translated reason, so this English text is not
            // shown.
            result = {TWriteStatus::NoMemory, QStringLiteral("Not enough memory")};
        } catch (const std::exception& e) {
            result = {TWriteStatus::WriteFailed, QString::fromLocal8Bit(e.what())};
        }
    }
    // The folder is remembered only after a successful write; the hourglass is already gone when
    // the message appears.
    if (result.Ok())
        ExportDir = QFileInfo(name).absolutePath();
    else
        TMessageService::Show(ExportFailureText(name, result), QStringLiteral("Tavlo"), mtError, mbOK, mrOk);
}

TExportDlg& TForm1::ExportDialog()
{
    // Created on first use and then reused, so the options chosen last are still set at the next
    // export.
    if (!ExportDlg) ExportDlg = new TExportDlg(this);
    return *ExportDlg;
}

void TForm1::BitmapExport1Click()
{
    if (TEditor* s = TabSheet()) ExportImage(*s, ExportDialog());
}

void TForm1::ConnectExportHandlers()
{
    // To be called once per window: a second connection would run the export twice per click.
    connect(BitmapExport1, &QAction::triggered, this, [this] { BitmapExport1Click(); });
}

} // namespace tavlo
