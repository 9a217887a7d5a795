// The Gerber and drill-data export commands: the options dialog, the file
// name, then the file (layout/output/GerberExport.h, DrillExport.h).
#include "layout/app/AppCommon.h"
#include "layout/app/GerberDlg.h"
#include "layout/app/LochDlg.h"
#include "layout/app/MainForm.h"
#include "layout/board/LayoutRepairs.h"
#include "layout/output/DrillExport.h"
#include "layout/output/GerberExport.h"

namespace mobrik {

TFileRequest TForm1::SaveGerberDialog() const
{
    TFileRequest r;
    r.Filter = QStringLiteral("Gerber-274X (*.gbr)|*.gbr");
    r.DefaultExt = QStringLiteral("GBR");
    // The settings' Gerber folder is where photoplots belong; it is set in
    // the folders dialog and not moved by an export.
    r.Folder = GerberDir;
    r.Save = true;
    return r;
}

void TForm1::Gerber274Xerzeugen1Click()
{
    if (!GerberDlg || !Doc.Objekte) return;
    EraseFeedback();
    // Font texts are not plotted; the user may have them converted first.
    ConvertFontTexts(Doc, FileHooks());
    GerberDlg->SetLayerColors(Doc.Farben[2], Doc.Farben[3], Doc.Farben[4], Doc.Farben[5]);
    if (ExecDialog(*GerberDlg) != QDialog::Accepted) return;
    const QString name = ChooseFile(this, SaveGerberDialog());
    if (name.isEmpty()) return;
    PlotteGerberfile(Doc, GerberDlg->Options(), name, Language);
}

TFileRequest TForm1::SaveDrillDlg() const
{
    TFileRequest r;
    r.Filter = Txt("Bohrdaten (*.drl)|*.drl", "Drill files (*.drl)|*.DRL");
    r.DefaultExt = QStringLiteral("DRL");
    // Drill files go to the board maker with the photoplots.
    r.Folder = GerberDir;
    r.Save = true;
    return r;
}

void TForm1::Bohrdaten1Click()
{
    if (!LochDlg || !Doc.Objekte) return;
    EraseFeedback();
    if (ExecDialog(*LochDlg) != QDialog::Accepted) return;
    const QString name = ChooseFile(this, SaveDrillDlg());
    if (name.isEmpty()) return;
    WriteDrillFile(Doc, LochDlg->Options(), name, Language);
}

} // namespace mobrik
