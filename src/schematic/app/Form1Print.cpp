// The main window's printer and print preview. The print command that
// fills the preview with the document's sheets and exchanges their print
// settings builds on these.
#include "platform/print/QtPrinter.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/ElementSettings.h"

#include <QDir>
#include <QStandardPaths>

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
} // namespace

TPrinterService& TForm1::Printer()
{
    if (!FPrinter) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        FPrinter = std::make_unique<TQtPrinterService>(folder + QStringLiteral("/Tavlo.pdf"));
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

} // namespace tavlo
