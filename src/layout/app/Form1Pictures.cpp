// The picture export commands: a bitmap or GIF picture of the visible
// layers at the resolution chosen in the export dialog, and an enhanced
// metafile of the board at its true size.
#include "layout/app/AppCommon.h"
#include "layout/app/BoardPicture.h"
#include "layout/app/ExportDlg.h"
#include "layout/app/MainForm.h"

#include <QRadioButton>

#include <memory>

namespace mobrik {

// Only fills in the request; ChooseFile acts on it. The bitmap, GIF and metafile commands all use
// it, so each starts in BitmapDir and they differ just in filter and extension.
TFileRequest TForm1::SavePictureDialog(const QString& Filter, const QString& Ext) const
{
    TFileRequest r;
    r.Filter = Filter;
    r.DefaultExt = Ext;
    r.Folder = BitmapDir;
    r.Save = true;
    return r;
}

void TForm1::ShowExportDialog(bool Gif)
{
    if (!Doc.Objekte) return;
    EraseFeedback();
    auto dlg = std::make_unique<TExportDlg>(this);
    // Doc counts in 0.01 mm: a BoardWidth of 16000 reaches the dialog as 160 mm. Both sizes are
    // set before UpdateInfo runs.
    dlg->WidthMM = static_cast<float>(Doc.BoardWidth / 100.0);
    dlg->HeightMM = static_cast<float>(Doc.BoardHeight / 100.0);
    dlg->UpdateInfo();
    if (Gif) dlg->MakeGifVariant();
    if (ExecDialog(*dlg) != QDialog::Accepted) return;
    const bool colour = dlg->RB_Farbe->isChecked();
    const QString name = Gif ? ChooseFile(this, SavePictureDialog(QStringLiteral("GIF (*.gif)|*.gif"), QStringLiteral("GIF")))
                             : ChooseFile(this, SavePictureDialog(QStringLiteral("Bitmap (*.bmp)|*.bmp"),
                                                                  QStringLiteral("BMP")));
    if (name.isEmpty()) return;
    // GIF comes first: RB_Farbe only decides between the colour and the monochrome bitmap. The
    // pixel counts and the resolution are read from the closed dialog, which the unique_ptr keeps
    // alive until this method returns.
    const TPictureFormat format =
        Gif ? TPictureFormat::Gif : colour ? TPictureFormat::Bmp : TPictureFormat::MonochromeBmp;
    SaveBoardPicture(Doc, PaintView(), name, format, dlg->PixelsX, dlg->PixelsY, dlg->Dpi(), Language);
}

void TForm1::EMFExport1Click()
{
    if (!Doc.Objekte) return;
    EraseFeedback();
    const QString name =
        ChooseFile(this, SavePictureDialog(QStringLiteral("EMF (*.emf)|*.emf"), QStringLiteral("EMF")));
    if (name.isEmpty()) return;
    SaveBoardEmf(Doc, PaintView(), name, Language);
}

} // namespace mobrik
