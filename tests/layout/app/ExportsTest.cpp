// The drill-data and picture exports: their dialogs, the figures the export
// dialog shows, and the files read back by other readers.
#include "MainFormTestSupport.h"

#include "common/ExternalTools.h"
#include "layout/app/BoardPicture.h"
#include "layout/app/ExportDlg.h"
#include "layout/app/LochDlg.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/DrillExport.h"
#include "platform/PictureWriter.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace mobrik;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so a failed
// export shows up in the callers as a failed comparison or size check.
QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The board is 2000 x 1200 units, which the picture tests below count as 20.0 x 12.0 mm, so 100
// units make a millimetre. Objects lie at negative y and end well short of the right edge; the
// background check in the bitmap test relies on that free strip.
void SmallBoard(TLayoutDocument& Doc)
{
    Doc.BoardWidth = 2000;
    Doc.BoardHeight = 1200;
    Doc.Objekte->clear();
    Doc.Objekte->push_back(MakeTrack({{200, -200}, {1800, -1000}}, 80, 1));
    Doc.Objekte->push_back(MakeTrack({{200, -1000}, {1800, -200}}, 60, 3));
    Doc.Objekte->push_back(MakePad({1000, -600}, 150, 50, 1));
    Doc.Objekte->push_back(MakeArea({{100, -100}, {600, -100}, {600, -400}}, 0, 2));
}

} // namespace

// ---------------------------------------------------------------- drill data

TEST_F(MobrikWindow, DrillDialogCouplesUnitAndDigits)
{
    TForm1& f = Start();
    TLochDlg& d = *f.LochDlg;
    EXPECT_TRUE(d.RB_Best->isChecked());
    EXPECT_TRUE(d.RB_MM->isChecked());
    EXPECT_TRUE(d.RB_32->isChecked());
    EXPECT_TRUE(d.CB_LeadingZero->isChecked());
    // Clicking the inch button also switches the format to RB_33. The coupling runs one way:
    // picking a format afterwards leaves the unit alone.
    d.RB_Zoll->click();
    EXPECT_TRUE(d.RB_33->isChecked());
    d.RB_32->click();   // the user may take the other format afterwards
    EXPECT_TRUE(d.RB_Zoll->isChecked());
    EXPECT_TRUE(d.RB_32->isChecked());
    d.RB_MM->click();
    EXPECT_TRUE(d.RB_32->isChecked());
    d.RB_33->click();
    // RB_MM is already checked here. Qt still emits clicked for it but no toggled, so the return
    // to RB_32 has to hang on the click and not on a change of state.
    d.RB_MM->click();
    EXPECT_TRUE(d.RB_32->isChecked());
}

TEST_F(MobrikWindow, DrillCommandWritesTheOptionsFileInTheGerberFolder)
{
    SetLanguage(1);
    TForm1& f = Start();
    EXPECT_EQ(f.LochDlg->windowTitle(), QStringLiteral("Excellon export"));
    EXPECT_EQ(f.LochDlg->RB_Zoll->text(), QStringLiteral("Inch"));
    f.GerberDir = Dir.path() + QStringLiteral("/");
    f.Doc.Objekte->push_back(MakePad({1000, -500}, 80, 40, 1));
    TFileRequest asked;
    // Stands in for running the dialog modally: it presses the real buttons and hands back the
    // result Button1 left. A dialog of another type is rejected, so the export would stop there.
    Dialogs().Exec = [&](QDialog& D) {
        auto* d = qobject_cast<TLochDlg*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        d->RB_Kupfer->click();
        d->RB_Zoll->click();
        // The box starts checked, so this click clears it, giving the false at the end of the
        // expected options. The inch click before it has already brought RB_33 along.
        d->CB_LeadingZero->click();
        d->Button1->click();
        return d->result();
    };
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest& R) {
        asked = R;
        return Path(QStringLiteral("board.drl"));
    };
    f.Item(QStringLiteral("BohrDatenExcellon1"))->trigger();
    EXPECT_EQ(asked.Filter, QStringLiteral("Drill files (*.drl)|*.DRL"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("DRL"));
    EXPECT_EQ(asked.Folder, f.GerberDir);
    EXPECT_TRUE(asked.Save);
    const TDrillOptions o{true, true, true, false};
    // The expected text comes from the exporter's own functions, so this checks that the dialog's
    // choices and the chosen path reach the writer, not the Excellon syntax itself.
    EXPECT_EQ(ReadAll(Path(QStringLiteral("board.drl"))), ExcellonText(DrillHoles(f.Doc, true), o));
    // The options stay for the next export.
    EXPECT_TRUE(f.LochDlg->RB_Kupfer->isChecked());
}

// ---------------------------------------------------------------- the export dialog's figures

TEST(ExportDlg, SizeMemoryAndPixelFigures)
{
    // The size label uses the system's decimal separator, so the expected text is built with it:
    // "100,0 mm" on one machine, "100.0 mm" on another.
    const QString sep = QLocale::system().decimalPoint();
    TExportDlg d;
    d.WidthMM = 100;
    d.HeightMM = 80;
    // The sizes are plain fields, and setting them refreshes nothing. The labels follow at the
    // next UpdateInfo or, as further down, when a control is moved.
    d.UpdateInfo();
    EXPECT_EQ(d.L_Original->text(), QStringLiteral("100") + sep + QStringLiteral("0 mm x 80") + sep + QStringLiteral("0 mm"));
    EXPECT_EQ(d.L_dpi->text(), QStringLiteral("300 dpi"));
    // 100 mm / 25.4 * 300 dpi = 1181.1 and 80 mm gives 944.9, each rounded to the nearest pixel.
    EXPECT_EQ(d.L_Pixel->text(), QStringLiteral("1181 x 945"));
    // One bit a pixel: 1181 * 945 / 8 / 1024 = 136.2. In colour it is three bytes a pixel, hence
    // the 3270 below.
    EXPECT_EQ(d.L_Speicher->text(), QStringLiteral("136 kB"));
    d.RB_Farbe->click();
    EXPECT_EQ(d.MemoryKB, 3270);
    EXPECT_EQ(d.TrackBar->minimum(), 100);
    EXPECT_EQ(d.TrackBar->maximum(), 600);
    EXPECT_EQ(d.TrackBar->tickInterval(), 20);

    d.WidthMM = d.HeightMM = 300;
    d.TrackBar->setValue(600);
    EXPECT_EQ(d.L_Pixel->text(), QStringLiteral("7087 x 7087"));
    // The figure fits a rounding before the factor of three: 7087 * 7087 / 1024 = 49048.4, rounded
    // to 49048, times 3 is 147144. Rounding only at the end would give 147145.
    EXPECT_EQ(d.MemoryKB, 147144);
    d.TrackBar->setValue(300);
    d.RB_SW->click();
    EXPECT_EQ(d.L_Pixel->text(), QStringLiteral("3543 x 3543"));
    EXPECT_EQ(d.MemoryKB, 1532);
}

TEST(ExportDlg, LargePicturesAskBeforeClosingWithOK)
{
    struct TCase {
        int Language;
        TModalResult Answer;
        bool Closes;
        const char* Start;
    };
    const TCase cases[] = {
        {0, mrYes, true, "Das erstellen von so großen Bitmaps"},
        {1, mrNo, false, "You are about to create a large bitmap."},
        {2, mrYes, true, "You are about to create a large bitmap."},
    };
    for (const TCase& c : cases) {
        Language = static_cast<std::uint8_t>(c.Language);
        TExportDlg d;
        d.WidthMM = d.HeightMM = 300;
        d.RB_Farbe->click();
        d.TrackBar->setValue(600);
        // Made anew for each case, so the count of shown messages starts at zero. One answer is
        // queued for OK; the count must still be one after Cancel.
        TScriptedMessages messages;
        messages.Answer(c.Answer);
        d.OKBtn->click();
        ASSERT_EQ(messages.Shown().size(), 1u);
        const TMessageRequest& m = messages.Shown()[0];
        EXPECT_TRUE(m.Text.startsWith(QString::fromUtf8(c.Start))) << m.Text.toStdString();
        EXPECT_EQ(m.Title, QStringLiteral("Mobrik"));
        EXPECT_EQ(m.Type, mtWarning);
        EXPECT_EQ(m.Buttons, mbYesNo);
        EXPECT_EQ(d.result() == QDialog::Accepted, c.Closes);
        // Cancel always closes, without a question.
        d.CancelBtn->click();
        EXPECT_EQ(messages.Shown().size(), 1u);
    }
    // Language is a global that outlives this test, so it goes back to 0 for whatever runs next in
    // the process.
    Language = 0;
    // 1532 kB closes without a question.
    TExportDlg d;
    d.WidthMM = d.HeightMM = 300;
    // No control is touched in this case, so the figures have to be worked out by hand: the
    // defaults, black and white at 300 dpi, give the 1532 kB.
    d.UpdateInfo();
    TScriptedMessages messages;
    d.OKBtn->click();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(ExportDlg, GifVariantIsColouredWithoutAMemoryFigureButStillWarns)
{
    TExportDlg d;
    d.WidthMM = d.HeightMM = 300;
    d.UpdateInfo();
    d.MakeGifVariant();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("GIF-Export"));
    EXPECT_TRUE(d.RB_Farbe->isChecked());
    EXPECT_FALSE(d.RB_SW->isEnabled());
    // The dialog is never shown, so isVisible would be false for every label and prove nothing.
    // isHidden tells whether the label itself was hidden explicitly.
    EXPECT_TRUE(d.L_Speicher->isHidden());
    EXPECT_TRUE(d.Label7->isHidden());
    d.TrackBar->setValue(600);
    TScriptedMessages messages;
    messages.Answer(mrNo);
    d.OKBtn->click();
    EXPECT_EQ(messages.Shown().size(), 1u);
}

// ---------------------------------------------------------------- the pictures read back

TEST_F(MobrikWindow, BitmapsCarryTheirSizeResolutionAndThePaintersPixels)
{
    TForm1& f = Start();
    SmallBoard(f.Doc);
    f.BitmapDir = Dir.path() + QStringLiteral("/");
    struct TCase {
        bool Colour;
        int Dpi;
    };
    for (const TCase c : {TCase{true, 300}, TCase{false, 150}}) {
        SCOPED_TRACE(c.Colour);
        TFileRequest asked;
        // The hooks capture this pass's locals by reference, so each pass must install its own
        // before triggering the command.
        Dialogs().Exec = [&](QDialog& D) {
            auto* d = qobject_cast<TExportDlg*>(&D);
            if (!d) return static_cast<int>(QDialog::Rejected);
            (c.Colour ? d->RB_Farbe : d->RB_SW)->click();
            d->TrackBar->setValue(c.Dpi);
            d->OKBtn->click();
            return d->result();
        };
        const QString file = Path(c.Colour ? QStringLiteral("c.bmp") : QStringLiteral("bw.bmp"));
        Dialogs().ChooseFile = [&](QWidget*, const TFileRequest& R) {
            asked = R;
            return file;
        };
        f.Item(QStringLiteral("N1"))->trigger();
        EXPECT_EQ(asked.Folder, f.BitmapDir);
        EXPECT_EQ(asked.DefaultExt, QStringLiteral("BMP"));
        // 20 mm at 300 dpi is 236.2, so 236 pixels, and 12 mm is 141.7, so 142. At 150 dpi the
        // picture is 118 x 71.
        const int w = static_cast<int>(std::nearbyint(c.Dpi * 20.0 / 25.4));
        const int h = static_cast<int>(std::nearbyint(c.Dpi * 12.0 / 25.4));
        QImageReader reader(file);
        EXPECT_EQ(reader.imageFormat(), c.Colour ? QImage::Format_RGB32 : QImage::Format_Mono);
        const QImage read = reader.read();
        ASSERT_EQ(read.size(), QSize(w, h));
        EXPECT_EQ(read.dotsPerMeterX(), DpiToPelsPerMeter(c.Dpi));
        EXPECT_EQ(read.dotsPerMeterY(), DpiToPelsPerMeter(c.Dpi));
        const QImage want = BoardPicture(f.Doc, f.PaintView(), w, h, c.Colour);
        const QImage got = read.convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The three channels add up to 0 to 765, so the limit of 383 is about half: a sum
                // of 382 turns black, 383 white. The mask in the comparison leaves out the alpha
                // byte.
                QRgb p = want.pixel(x, y);
                // One bit: black where darker than half.
                if (!c.Colour) p = (qRed(p) + qGreen(p) + qBlue(p)) < 383 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                differ += (got.pixel(x, y) & 0xFFFFFF) != (p & 0xFFFFFF);
            }
        EXPECT_EQ(differ, 0);
        // The sampled pixel lies two columns from the right edge at half height. At 300 dpi that
        // is column 234 of 236, about x = 1983 on the board, beyond the tracks' ends at 1800.
        if (c.Colour) {
            // Screen colours: the board background and the copper of side 1.
            EXPECT_EQ(got.pixel(w - 2, h / 2) & 0xFFFFFF, ToQColor(f.Doc.Farben[0]).rgb() & 0xFFFFFF);
        } else {
            EXPECT_EQ(got.pixel(w - 2, h / 2) & 0xFFFFFF, 0xFFFFFFu);   // black on white
        }
    }
    // The document's colours are its own again.
    EXPECT_EQ(f.Doc.Farben, StandardFarben);
}

TEST_F(MobrikWindow, GifAndEmfExportsAreReadBack)
{
    TForm1& f = Start();
    SmallBoard(f.Doc);
    // Accepts whatever dialog comes up with its defaults and without pressing OK. The GIF is
    // therefore made at 300 dpi, which gives the 236 x 142 below.
    Dialogs().Exec = [&](QDialog& D) {
        D.accept();
        return D.result();
    };
    const QString gif = Path(QStringLiteral("board.gif"));
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest&) { return gif; };
    f.Item(QStringLiteral("GIFExport1"))->trigger();
    const QImage read = QImage(gif).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), QSize(236, 142));
    const QImage want = BoardPicture(f.Doc, f.PaintView(), 236, 142, true);
    // An exact match is possible because GIF compression loses nothing, as long as the board
    // picture keeps to the 256 colours a GIF palette can hold.
    EXPECT_EQ(read, want.convertToFormat(QImage::Format_RGB32));

    const QString emf = Path(QStringLiteral("board.emf"));
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest&) { return emf; };
    f.Item(QStringLiteral("EMFExport1"))->trigger();
    const QByteArray bytes = ReadAll(emf);
    ASSERT_GT(bytes.size(), 100);
    // An enhanced metafile carries this signature at byte 40 of its header. The size check before
    // it also catches a file that was never written, since ReadAll then returns nothing.
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    const QString tool = FindTool(QStringLiteral("emf2svg-conv"));
    // The GIF and the signature have been checked by now. Without the converter only the colour
    // check is left out, though the whole test is reported as skipped.
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed";
    const QString svg = Path(QStringLiteral("board.svg"));
    const TToolRun run = RunTool(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    const QString text = QString::fromUtf8(ReadAll(svg));
    // The copper colours of both sides appear.
    EXPECT_TRUE(text.contains(ToQColor(f.Doc.Farben[2]).name(), Qt::CaseInsensitive)) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(ToQColor(f.Doc.Farben[4]).name(), Qt::CaseInsensitive));
}

TEST_F(MobrikWindow, APictureThatCannotBeWrittenIsReported)
{
    TForm1& f = Start();
    SmallBoard(f.Doc);
    TScriptedMessages messages;
    // The folder "missing" is never created, so the file cannot be opened for writing. The failure
    // must give false and exactly one message.
    EXPECT_FALSE(SaveBoardPicture(f.Doc, f.PaintView(), Path(QStringLiteral("missing/x.bmp")), TPictureFormat::Bmp, 50,
                                  30, 100, 1));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Shown()[0].Text.startsWith(QStringLiteral("The picture\n")));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing/x.bmp"))));
    // More pixels than the format holds: reported before anything is drawn.
    EXPECT_FALSE(SaveBoardPicture(f.Doc, f.PaintView(), Path(QStringLiteral("big.gif")), TPictureFormat::Gif, 70000,
                                  10, 100, 0));
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("big.gif"))));
}
