// The picture export's dialog and command: the size figures, the states
// the file formats give the dialog, the question above 25000 kB, its
// texts and help, and the command from the menu to the file, the refusals
// ending in a message with no file.
#include "TavloProgramTest.h"
#include "common/TestSupport.h"
#include "platform/Messages.h"
#include "schematic/app/ExportDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// ExportDir is a global that the export command reads as its starting folder and rewrites after a
// successful export. TearDown empties it before the base class cleans up, so a folder from one
// test does not become the starting folder of the next.
class ExportCommandTest : public TavloProgramTest {
protected:
    void TearDown() override
    {
        ExportDir.clear();
        TavloProgramTest::TearDown();
    }
};

// Builds the size text expected in L_Original from the system locale, so the decimal sign follows
// the machine the test runs on. Group separators are left out: 1000.5 must appear as "1000.5" or
// "1000,5", without a mark after the thousands digit.
QString Mm(double W, double H)
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(W, 'f', 1) + QStringLiteral(" mm x ") + l.toString(H, 'f', 1) + QStringLiteral(" mm");
}

// The sheet owns the rectangle; the returned pointer is valid as long as the element stays in
// Elements. The hooks go in before the element joins the list. Pushing into the vector notifies
// nobody, so OnChange is called by hand, if one is set.
TRechteck* AddRect(TEditor* S, float X1, float Y1, float X2, float Y2)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X1, Y1, X2, Y2));
    r->NoFill = 0;
    r->FillColor = 0x0000FF;
    TRechteck* raw = r.get();
    S->InstallHooks(raw);
    S->Elements.push_back(std::move(r));
    if (S->OnChange) S->OnChange(S);
    return raw;
}

// A file that cannot be opened gives an empty array, so the comparison with the expected signature
// fails on a missing file instead of needing a check of its own. A shorter file gives fewer than N
// bytes.
QByteArray Head(const QString& Path, int N)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.read(N) : QByteArray();
}

// Writes the elements into memory so that the drawing can be compared byte for byte before and
// after an export.
QByteArray Stream(const TSheet& S)
{
    TMemoryStream m;
    S.SaveElements(m, false);
    return m.Data();
}

// Answers the export dialog: a format button clicked, the resolution set,
// then OK.
TDialogService::Handler Choose(QRadioButton* TExportDlg::*Format, int Dpi = 150, bool BlackAndWhite = false)
{
    // Captures by value, because the handler runs only when the dialog opens, after Choose has
    // returned. The cast is to a reference, so another dialog arriving here throws instead of
    // being operated wrongly. OK may be refused by the dialog, hence the result is read back from
    // it rather than assumed.
    return [=](QDialog& D) {
        auto& d = dynamic_cast<TExportDlg&>(D);
        (d.*Format)->click();
        // Comes after the click on the format, which decides whether black and white is available:
        // with GIF, JPEG or EMF the button is disabled and the request is dropped.
        if (BlackAndWhite && d.RB_SW->isEnabled()) d.RB_SW->click();
        d.TrackBar->setValue(Dpi);
        d.OKBtn->click();
        return d.result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    };
}

} // namespace

// Pixels are dpi x mm / 25.4 rounded; a BMP takes pixels x 3 / 1024 kB in
// colour and (pixels / 1024 rounded) div 8 in black and white; the other
// formats show no memory figure.
TEST(ExportDlg, SizeFigures)
{
    Language = 0;
    TExportDlg d;
    EXPECT_EQ(d.TrackBar->value(), 150);
    EXPECT_EQ(d.TrackBar->minimum(), 20);
    EXPECT_EQ(d.TrackBar->maximum(), 300);
    EXPECT_TRUE(d.RB_GIF->isChecked());
    EXPECT_TRUE(d.RB_SW->isChecked());
    // First row: 100 mm x 150 / 25.4 = 590.55, so 591, and 50 mm gives 295; 591 x 295 x 3 / 1024 =
    // 510.8, shown as 511 kB. Third row: 3000000 / 1024 rounds to 2930, and 2930 div 8 = 366. The
    // 108 mm row rounds one side down (85.04) and the other up (45.67).
    const struct {
        double W, H;
        int Dpi;
        QRadioButton* TExportDlg::*Format;
        bool BlackAndWhite;
        const char *Pixels, *Memory;
    } cases[] = {
        {100, 50, 150, &TExportDlg::RB_BMP, false, "591 x 295", "511 kB"},
        {200, 150, 254, &TExportDlg::RB_BMP, false, "2000 x 1500", "8789 kB"},
        {200, 150, 254, &TExportDlg::RB_BMP, true, "2000 x 1500", "366 kB"},
        {200, 150, 254, &TExportDlg::RB_GIF, false, "2000 x 1500", "-"},
        {108, 58, 20, &TExportDlg::RB_JPG, false, "85 x 46", "-"},
        {1000.5, 8, 300, &TExportDlg::RB_EMF, false, "11817 x 94", "-"},
    };
    for (const auto& c : cases) {
        d.WidthMM = c.W;
        d.HeightMM = c.H;
        (d.*c.Format)->click();
        (c.BlackAndWhite ? d.RB_SW : d.RB_Farbe)->setChecked(true);
        d.TrackBar->setValue(c.Dpi);   // moving it updates the figures
        // Several rows keep the slider where it already was, 150 at the start and then 254 three
        // times. QSlider signals no change for an equal value, and WidthMM and HeightMM are plain
        // assignments, so the figures are refreshed explicitly.
        d.UpdateSizeInfo();
        EXPECT_EQ(d.L_Pixel->text().toStdString(), c.Pixels) << c.W << " " << c.Dpi;
        EXPECT_EQ(d.L_Speicher->text().toStdString(), c.Memory) << c.W << " " << c.Dpi;
        EXPECT_EQ(d.L_Original->text(), Mm(c.W, c.H));
        EXPECT_EQ(d.L_dpi->text(), QString::number(c.Dpi) + QStringLiteral(" dpi"));
    }
    // The black-and-white button updates the figure at once.
    d.WidthMM = 200;
    d.HeightMM = 150;
    d.TrackBar->setValue(254);
    d.RB_BMP->click();
    // From here on there is no call of UpdateSizeInfo: click() emits clicked, unlike the
    // setChecked used in the loop, and the figure must follow from that alone.
    d.RB_Farbe->click();
    EXPECT_EQ(d.L_Speicher->text(), QStringLiteral("8789 kB"));
    d.RB_SW->click();
    EXPECT_EQ(d.L_Speicher->text(), QStringLiteral("366 kB"));
    EXPECT_EQ(d.MemoryKB, 366);
    // Half of 254 dpi, so both sides halve: 200 x 127 / 25.4 = 1000. Moving the slider has to be
    // enough to refresh the text.
    d.TrackBar->setValue(127);
    EXPECT_EQ(d.L_Pixel->text(), QStringLiteral("1000 x 750"));
}

// GIF and JPEG force colour and hide the memory figure; BMP offers both;
// EMF has no resolution at all. Only a BMP keeps black and white.
TEST(ExportDlg, FormatStates)
{
    Language = 0;
    TExportDlg d;
    struct TState {
        QRadioButton* TExportDlg::*Format;
        bool ColourChoice, Resolution, Values, Memory;
        TExportFormat Written;
    };
    // BMP comes back after GIF and again after EMF, to show that whatever those formats disabled
    // or hid is restored. The order of the rows therefore matters, since one dialog goes through
    // them all.
    const TState states[] = {
        {&TExportDlg::RB_BMP, true, true, true, true, TExportFormat::Bmp},
        {&TExportDlg::RB_GIF, false, true, true, false, TExportFormat::Gif},
        {&TExportDlg::RB_BMP, true, true, true, true, TExportFormat::Bmp},
        {&TExportDlg::RB_JPG, false, true, true, false, TExportFormat::Jpeg},
        {&TExportDlg::RB_EMF, false, false, false, false, TExportFormat::Emf},
        {&TExportDlg::RB_BMP, true, true, true, true, TExportFormat::Bmp},
    };
    for (const TState& s : states) {
        // Black and white is set again before each format, so that colour being checked afterwards
        // proves that the format forced it. setChecked is needed here: after GIF, JPEG or EMF the
        // button is disabled, and click() does nothing on a disabled button.
        d.RB_SW->setChecked(true);
        (d.*s.Format)->click();
        const std::string at = (d.*s.Format)->text().toStdString();
        EXPECT_EQ(d.GroupBox2->isEnabled(), s.ColourChoice) << at;
        EXPECT_EQ(d.RB_Farbe->isEnabled(), s.ColourChoice) << at;
        EXPECT_EQ(d.RB_SW->isEnabled(), s.ColourChoice) << at;
        if (!s.ColourChoice) {
            EXPECT_TRUE(d.RB_Farbe->isChecked()) << at;
        }
        // The captions are greyed but stay in place, while the figures beside them are hidden,
        // which is why these are tested for enabled and the labels below for hidden.
        for (QWidget* w : {static_cast<QWidget*>(d.GroupBox1), static_cast<QWidget*>(d.TrackBar),
                           static_cast<QWidget*>(d.Label1), static_cast<QWidget*>(d.Label3),
                           static_cast<QWidget*>(d.Label5)})
            EXPECT_EQ(w->isEnabled(), s.Resolution) << at << " " << w->objectName().toStdString();
        EXPECT_EQ(d.Label7->isEnabled(), s.Memory) << at;
        // isHidden and not isVisible: the dialog itself is not shown in this test, so isVisible
        // would be false for every label whatever the format.
        for (QLabel* l : {d.L_Original, d.L_dpi, d.L_Pixel}) EXPECT_EQ(!l->isHidden(), s.Values) << at;
        EXPECT_EQ(!d.L_Speicher->isHidden(), s.Memory) << at;
        const TExportOptions o = d.Options();
        EXPECT_EQ(o.Format, s.Written) << at;
        // Black and white was requested before the click, so a BMP must report it and the other
        // formats must have dropped it.
        EXPECT_EQ(o.Monochrome, s.Format == &TExportDlg::RB_BMP) << at;
    }
}

// OK with a BMP above 25000 kB asks; only Yes closes. Other formats and
// smaller pictures close at once.
TEST(ExportDlg, QuestionAboveTheMemoryLimit)
{
    // Indexed by Language: 0 German, 1 English, 2 French.
    const char* texts[] = {
        "Das erstellen von so großen Bitmaps kann das System instabil\nwerden lassen, wenn nicht genügend freier "
        "Speicher vorhanden ist.\n\nMöchten Sie trotzdem fortfahren ?",
        "You are about to create a large bitmap.\nMake sure you have enough memory!\n\nContinue creation of bitmap?",
        "Vous êtes sur le point de créer une grande image.\nAssurez-vous que vous disposez de suffisamment de "
        "mémoire !\n\nContinuer la création de l´image ?",
    };
    for (int lang = 0; lang < 3; ++lang) {
        Language = lang;
        TExportDlg d;
        d.WidthMM = 1000;
        d.HeightMM = 700;   // 300 dpi: 11811 x 8268 pixels, 286089 kB
        d.TrackBar->setValue(300);
        d.RB_BMP->click();
        d.RB_Farbe->click();
        // The answers are used in order. No leaves the dialog unaccepted, so the second click on
        // OK must ask again and gets Yes; this makes two messages for each language.
        TScriptedMessages messages;
        messages.Answer(mrNo);
        messages.Answer(mrYes);
        d.OKBtn->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.OKBtn->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        ASSERT_EQ(messages.Shown().size(), 2u);
        EXPECT_EQ(messages.Shown()[0].Text.toStdString(), texts[lang]);
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtWarning);
        EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNo);
    }
    Language = 0;
    TExportDlg d;
    d.WidthMM = 1000;
    d.HeightMM = 700;
    d.TrackBar->setValue(300);
    // No answers are queued, because no question is expected. The check for an empty list at the
    // end covers the three formats in the loop as well as the BMP below the limit.
    TScriptedMessages messages;
    for (QRadioButton* b : {d.RB_GIF, d.RB_JPG, d.RB_EMF}) {
        b->click();
        // Clears the Accepted left by the format before; otherwise the expectation would hold even
        // if OK did nothing.
        d.setResult(0);
        d.OKBtn->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Exactly at the limit no question either: 25000 kB is allowed.
    d.RB_BMP->click();
    // The millimetres are worked back from the wanted pixels: 25.4 x 1600 / 150 = 270.93 mm, which
    // at 150 dpi gives 1600 again. The formats clicked in the loop forced colour, so the BMP
    // counts three bytes a pixel and lands just under the limit.
    d.WidthMM = 25.4 * 1600 / 150;   // 1600 x 5333 pixels at 150 dpi, 24999 kB
    d.HeightMM = 25.4 * 5333 / 150;
    d.TrackBar->setValue(150);
    d.UpdateSizeInfo();
    EXPECT_LE(d.MemoryKB, TExportDlg::MemoryLimitKB);
    d.setResult(0);
    d.OKBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(ExportDlg, CaptionsAndHelp)
{
    // The texts are compared raw, with Qt's mnemonic marks: a single & marks the shortcut letter
    // and && stands for a visible ampersand, so "&B && W" reads "B & W" on the button.
    const struct {
        int Lang;
        const char *Title, *Size, *Colour, *Type, *Original, *Resolution, *Pixels, *Memory, *Bw, *Coloured,
            *Cancel;
    } rows[] = {
        {0, "Schaltplan exportieren", "Auflösung", "Farbe", "Dateiformat", "Originalgröße:", "Auflösung (dpi):",
         "Größe der Bitmap in Pixel:", "Speicherbedarf:", "&S/W", "&Farbe", "&Abbrechen"},
        {1, "Export", "Size", "Color", "Filetype", "Original", "Resolution (dpi)", "Size (pixels)", "Memory",
         "&B && W", "&Colored", "&Cancel"},
        {2, "Exporter", "Taille", "Couleur", "Type de fichier", "Dim. Originale", "Résolution (dpi)",
         "Taille (pixels)", "Mémoire", "&N && B", "&Couleur", "&Annuler"},
    };
    for (const auto& r : rows) {
        // Set before the dialog is built. Nothing is called between the constructor and the
        // comparison, so the captions must already be in the right language by then.
        Language = r.Lang;
        TExportDlg d;
        const std::pair<QString, const char*> texts[] = {
            {d.windowTitle(), r.Title},     {d.GroupBox1->title(), r.Size},   {d.GroupBox2->title(), r.Colour},
            {d.GroupBox3->title(), r.Type}, {d.Label1->text(), r.Original},  {d.Label5->text(), r.Resolution},
            {d.Label3->text(), r.Pixels},   {d.Label7->text(), r.Memory},    {d.RB_SW->text(), r.Bw},
            {d.RB_Farbe->text(), r.Coloured}, {d.CancelBtn->text(), r.Cancel}, {d.OKBtn->text(), "&OK"},
            {d.RB_GIF->text(), "&GIF"},     {d.RB_BMP->text(), "&BMP"},      {d.RB_EMF->text(), "EMF"},
            {d.RB_JPG->text(), "JPG"},
        };
        for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, QString::fromUtf8(expected)) << r.Lang;
    }
    Language = 0;
    QWidget main;
    // Watches the parent for the help request and notes its topic. The type is checked before the
    // cast, and returning false lets the events go on to the parent as usual.
    struct TCatcher : QObject {
        int Topic = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            if (E->type() == THelpRequestEvent::EventType()) Topic = static_cast<THelpRequestEvent*>(E)->Topic;
            return false;
        }
    } catcher;
    main.installEventFilter(&catcher);
    // Owned by main, which deletes it at the end of the test.
    auto* d = new TExportDlg(&main);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &f1);
    // No event loop runs in this test, so a request that was posted rather than sent is delivered
    // here, before the topic is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(catcher.Topic, 5900);
}

// From the menu to the file: each format's file, named as chosen, starting
// in the export folder; the folder of the file becomes the export folder;
// the dialog and its choices are kept; the sheet's elements unchanged and
// unselected; the cursor back; the sheet notified also when cancelled.
TEST_F(ExportCommandTest, MenuToFile)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    TRechteck* r = AddRect(s, 100, 100, 1100, 600);
    ASSERT_TRUE(f.BitmapExport1->isEnabled());
    int changes = 0;
    // Replaces the handler the sheet had, so from here on notifications are only counted.
    s->OnChange = [&](TSheet*) { ++changes; };
    const QString out = Dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    ExportDir = Dir.path();
    const QByteArray before = Stream(*s);
    const struct {
        QRadioButton* TExportDlg::*Format;
        const char *Name, *Pattern, *Filter;
        // The bytes that identify the format and where they stand. "GIF8" is common to GIF87a and
        // GIF89a. An EMF begins with its header record and carries the signature " EMF" at byte
        // 40, so Head reads 44 bytes and the first 40 are skipped.
        QByteArray Magic;
        int MagicAt;
    } cases[] = {
        {&TExportDlg::RB_BMP, "p.bmp", "*.BMP", "Bitmaps (*.BMP)|*.BMP", "BM", 0},
        {&TExportDlg::RB_GIF, "p.gif", "*.GIF", "GIF-Files (*.GIF)|*.GIF", "GIF8", 0},
        {&TExportDlg::RB_JPG, "p.jpg", "*.JPG", "JPG-Files (*.JPG)|*.JPG", "\xFF\xD8\xFF", 0},
        {&TExportDlg::RB_EMF, "p.emf", "*.EMF", "Enhanced Metafiles (*.EMF)|*.EMF", " EMF", 40},
    };
    for (const auto& c : cases) {
        TScriptedDialogs dialogs;
        dialogs.Answer(Choose(c.Format));
        const QString file = out + QLatin1Char('/') + QString::fromLatin1(c.Name);
        dialogs.AnswerFile(file);
        // Selected by hand for each format, so that finding it unselected afterwards is the work
        // of the command.
        r->Selected = 1;
        changes = 0;
        // Copied before the command runs, which changes ExportDir. The first format starts in
        // Dir.path(), the later ones in out, the folder of the file written before.
        const QString startedIn = ExportDir;
        f.BitmapExport1->trigger();
        ASSERT_EQ(dialogs.FileRequests().size(), 1u) << c.Name;
        const TOpenFileRequest& q = dialogs.FileRequests()[0];
        EXPECT_TRUE(q.Save);
        EXPECT_EQ(q.FileName, QString::fromLatin1(c.Pattern));
        // A name typed without an extension gets the format's.
        EXPECT_EQ(q.DefaultExt, QString::fromLatin1(c.Pattern));
        EXPECT_EQ(q.Filter, QString::fromLatin1(c.Filter));
        EXPECT_EQ(q.InitialDir, startedIn);
        EXPECT_EQ(Head(file, c.MagicAt + c.Magic.size()).mid(c.MagicAt), c.Magic) << c.Name;
        EXPECT_EQ(ExportDir, out);
        EXPECT_FALSE(r->Selected);
        EXPECT_EQ(Hex(Stream(*s)), Hex(before));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ExportRender, 0);
        EXPECT_GE(changes, 1);
    }
    // The dialog is the same one, with the last choice.
    TExportDlg* kept = f.ExportDlg;
    ASSERT_NE(kept, nullptr);
    {
        // With no answer queued the dialog counts as cancelled: the choice of the last format,
        // EMF, is still there, no file name is asked for, and the sheet is notified exactly once.
        TScriptedDialogs dialogs;   // cancelled
        changes = 0;
        f.BitmapExport1->trigger();
        EXPECT_EQ(f.ExportDlg, kept);
        EXPECT_TRUE(kept->RB_EMF->isChecked());
        EXPECT_TRUE(dialogs.FileRequests().empty());
        EXPECT_EQ(changes, 1);
    }
    {
        TScriptedDialogs dialogs;   // OK, then no file chosen
        dialogs.Answer(Choose(&TExportDlg::RB_GIF));
        changes = 0;
        f.BitmapExport1->trigger();
        EXPECT_EQ(dialogs.FileRequests().size(), 1u);
        EXPECT_EQ(changes, 1);
    }
    // One file for each of the four formats; the two cancelled runs added none.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4);
}

// The dialog opens in GIF's state even when nothing was clicked yet.
TEST_F(ExportCommandTest, OpensInTheStateOfItsFormat)
{
    TForm1 f;
    AddRect(f.CurrentSheet, 0, 0, 100, 100);
    TScriptedDialogs dialogs;
    bool checked = false;
    // The checks run inside the handler because the state at the moment of opening is what counts.
    // A new dialog has black and white checked, so finding colour here shows that the command
    // applied the GIF state before opening it. The flag guards against the handler not being
    // called at all.
    dialogs.Answer([&](QDialog& D) {
        auto& d = dynamic_cast<TExportDlg&>(D);
        checked = true;
        EXPECT_TRUE(d.RB_GIF->isChecked());
        EXPECT_TRUE(d.RB_Farbe->isChecked());
        EXPECT_FALSE(d.GroupBox2->isEnabled());
        EXPECT_TRUE(d.L_Speicher->isHidden());
        EXPECT_EQ(d.L_Original->text(), Mm(18, 18));
        // At the default 150 dpi: 18 x 150 / 25.4 = 106.3, shown as 106.
        EXPECT_EQ(d.L_Pixel->text(), QStringLiteral("106 x 106"));
        return static_cast<int>(mrCancel);
    });
    f.BitmapExport1->trigger();
    EXPECT_TRUE(checked);
}

// Too large for GIF, or a file that cannot be written: a message naming
// the file and the reason, no file, the export folder as it was, the
// cursor and the drawing state back.
TEST_F(ExportCommandTest, FailuresEndInAMessage)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    AddRect(s, 0, 0, 10, 10);
    // GIF and JPEG store width and height in 16 bits, so 65535 is the most a side can have, and
    // 70961 pixels cannot be written in either.
    AddRect(s, 60000, 0, 60010, 10);   // 6 m apart: 70961 pixels at 300 dpi
    ExportDir = Dir.path();
    const struct {
        int Lang;
        QRadioButton* TExportDlg::*Format;
        int Dpi;
        QString File;
        const char* Text;
    } cases[] = {
        {0, &TExportDlg::RB_GIF, 300, Dir.filePath(QStringLiteral("big.gif")),
         "Das Bild\n%1\nwurde nicht geschrieben.\nDas Bild ist für dieses Format zu groß."},
        {1, &TExportDlg::RB_JPG, 300, Dir.filePath(QStringLiteral("big.jpg")),
         "The picture\n%1\nwas not written.\nThe picture is too large for this format."},
        {2, &TExportDlg::RB_GIF, 300, Dir.filePath(QStringLiteral("big.gif")),
         "L´image\n%1\nn´a pas été écrite.\nL´image est trop grande pour ce format."},
    };
    for (const auto& c : cases) {
        // Changed while the form and its dialog live on, so the message must take its language
        // when the failure happens, not when the form was made.
        Language = c.Lang;
        TScriptedDialogs dialogs;
        TScriptedMessages messages;
        dialogs.Answer(Choose(c.Format, c.Dpi));
        dialogs.AnswerFile(c.File);
        f.BitmapExport1->trigger();
        ASSERT_EQ(messages.Shown().size(), 1u) << c.Lang;
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(c.Text).arg(c.File));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtError);
        EXPECT_FALSE(QFile::exists(c.File));
        EXPECT_EQ(ExportDir, Dir.path());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ExportRender, 0);
    }
    // Back to German for the text expected below, and because Language is a global that later
    // tests share.
    Language = 0;
    TScriptedDialogs dialogs;
    TScriptedMessages messages;
    dialogs.Answer(Choose(&TExportDlg::RB_EMF));
    // The folder "missing" is not created, so the file cannot be opened for writing. EMF is used
    // because the size of the picture, too large for the other two formats, must not be the cause
    // here.
    const QString nowhere = Dir.filePath(QStringLiteral("missing/folder.emf"));
    dialogs.AnswerFile(nowhere);
    f.BitmapExport1->trigger();
    ASSERT_EQ(messages.Shown().size(), 1u);
    // Only the beginning with the file name is compared; the reason that follows is left open.
    EXPECT_TRUE(messages.Shown()[0].Text.startsWith(QStringLiteral("Das Bild\n") + nowhere));
    EXPECT_EQ(s->MetafileMode, 0);
    // The chosen file lay in another folder than ExportDir, so taking over its folder before the
    // write had succeeded would show here.
    EXPECT_EQ(ExportDir, Dir.path());
}
