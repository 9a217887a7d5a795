// The autosave and working-folder dialogs and their commands, help on F1 in
// the layout dialogs, the template resolution and load reports, and the
// project information kept whole.
#include "MainFormTestSupport.h"

#include "layout/app/AutoSaveDlg.h"
#include "layout/app/BogenDlg.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/L_Groesse.h"
#include "layout/app/LayerInfo.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/MouseTools.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/RasterDlg.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/VerzeichnisDlg.h"
#include "layout/app/VielEckDlg.h"
#include "layout/app/VorlageDlg.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "common/FileProbes.h"
#include "platform/BmpFile.h"
#include "platform/Picture.h"

#include <QCursor>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QMouseEvent>

using namespace mobrik;

namespace {

class SmallDialogs : public MobrikWindow {};

void F1(QWidget* To)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(To, &e);
}

void Click(QWidget* W)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, W->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, W->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(W, &release);
}

// Typing as the keyboard delivers it.
void Type(QWidget* W, const QString& Text)
{
    for (const QChar c : Text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &e);
    }
}

QStringList GroupTitles(const QWidget& W)
{
    QStringList out;
    for (const QGroupBox* g : W.findChildren<QGroupBox*>()) out << g->title();
    return out;
}

TEST_F(SmallDialogs, AutoSaveLabelTogglesTheBoxAndTheInterval)
{
    TAutoSaveDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Autospeichern"));
    EXPECT_EQ(GroupTitles(d), QStringList{"Optionen"});
    EXPECT_EQ(d.L_Zyklus->text(), QStringLiteral("Speicherzyklus:"));
    EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(d.SE_Zyklus->minimum(), 1);
    EXPECT_EQ(d.SE_Zyklus->maximum(), 60);
    EXPECT_EQ(d.SE_Zyklus->value(), 5);
    EXPECT_EQ(d.SE_Zyklus->suffix(), QStringLiteral(" min"));
    EXPECT_FALSE(d.RB_AutoSave->isChecked());
    d.UpdateControls();
    EXPECT_FALSE(d.SE_Zyklus->isEnabled());
    Click(d.Label1);
    EXPECT_TRUE(d.RB_AutoSave->isChecked());
    EXPECT_TRUE(d.SE_Zyklus->isEnabled());
    EXPECT_TRUE(d.L_Zyklus->isEnabled());
    Click(d.Label1);
    EXPECT_FALSE(d.RB_AutoSave->isChecked());
    EXPECT_FALSE(d.SE_Zyklus->isEnabled());
    EXPECT_FALSE(d.L_Zyklus->isEnabled());
    d.RB_AutoSave->click();   // the box's own click updates as well
    EXPECT_TRUE(d.SE_Zyklus->isEnabled());
}

TEST_F(SmallDialogs, EnglishTexts)
{
    Language = 1;
    TAutoSaveDlg a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("AutoSave"));
    EXPECT_EQ(GroupTitles(a), QStringList{"Options"});
    EXPECT_EQ(a.Label1->text(), QStringLiteral("Save layout periodical\rto backup file (*.bak)"));
    EXPECT_EQ(a.L_Zyklus->text(), QStringLiteral("Interval:"));
    EXPECT_EQ(a.CancelBtn->text(), QStringLiteral("&Cancel"));
    TVerzeichnisDlg v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Edit Default-Directories"));
    EXPECT_EQ(GroupTitles(v), QStringList{"Default-Directories"});
    const QStringList labels{v.Label1->text(), v.Label2->text(), v.Label3->text(), v.Label4->text()};
    EXPECT_EQ(labels, (QStringList{"Layout files:", "Gerber export:", "Graphic export:", "Scanned copy:"}));
    EXPECT_EQ(v.Button2->text(), QStringLiteral("&OK"));
    EXPECT_EQ(v.Button1->text(), QStringLiteral("&Cancel"));
    Language = 0;
    TVerzeichnisDlg g;
    const QStringList german{g.Label1->text(), g.Label2->text(), g.Label3->text(), g.Label4->text()};
    EXPECT_EQ(german, (QStringList{"Layout-Dateien:", "Gerber-Export:", "Grafik-Export:", "Vorlagen:"}));
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Arbeitsverzeichnisse"));
    EXPECT_EQ(GroupTitles(g), QStringList{"Vorgaben"});
}

// The command fills the dialog from the timer and takes its choice on OK only.
TEST_F(SmallDialogs, AutoSaveCommandTakesTheChoiceOnOk)
{
    TForm1& f = Start();
    f.SetAutoSave(false, 7 * 60000);
    bool wasChecked = true, wasEnabled = true;
    int wasMinutes = 0;
    Scripted.Service().Exec = [&](QDialog& D) {
        auto& d = dynamic_cast<TAutoSaveDlg&>(D);
        wasChecked = d.RB_AutoSave->isChecked();
        wasEnabled = d.SE_Zyklus->isEnabled();
        wasMinutes = d.SE_Zyklus->value();
        d.Label1Click();
        d.SE_Zyklus->setValue(12);
        return int(QDialog::Accepted);
    };
    f.Item(QStringLiteral("Autospeichern1"))->trigger();
    EXPECT_FALSE(wasChecked);
    EXPECT_FALSE(wasEnabled);
    EXPECT_EQ(wasMinutes, 7);
    EXPECT_TRUE(f.AutoSaveOn());
    EXPECT_EQ(f.AutoSaveMilliseconds(), 12 * 60000);

    Scripted.Service().Exec = [](QDialog& D) {
        dynamic_cast<TAutoSaveDlg&>(D).Label1Click();
        return int(QDialog::Rejected);
    };
    f.Autospeichern1Click();
    EXPECT_TRUE(f.AutoSaveOn());
    EXPECT_EQ(f.AutoSaveMilliseconds(), 12 * 60000);
}

// Folders keep the case typed; the browser starts at the row's folder with a
// prompt naming the row, and a cancelled browser leaves the row alone.
TEST_F(SmallDialogs, WorkingFoldersKeepCaseAndBecomeCurrent)
{
    TForm1& f = Start();
    f.ApplyWorkingFolders({"/l", "/g", "/b", "/v"});
    std::vector<TFileRequest> asked;
    QStringList answers{QStringLiteral("/Scans/Side A"), QString()};
    Scripted.Service().ChooseFile = [&](QWidget*, const TFileRequest& R) {
        asked.push_back(R);
        return answers.takeFirst();
    };
    QStringList filled;
    Scripted.Service().Exec = [&](QDialog& D) {
        auto& d = dynamic_cast<TVerzeichnisDlg&>(D);
        for (const QString& s : d.Folders()) filled << s;
        d.Edit2->clear();
        Type(d.Edit2, QStringLiteral("/Daten/GerBer"));
        d.SpeedButton4->click();
        d.SpeedButton3->click();
        EXPECT_EQ(d.SpeedButton3->property("Tag").toInt(), 3);
        return int(QDialog::Accepted);
    };
    f.Arbeitsverzeichnisse1Click();
    EXPECT_EQ(filled, (QStringList{"/l", "/g", "/b", "/v"}));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].ChooseFolder);
    EXPECT_EQ(asked[0].Title, QString::fromUtf8("Arbeitsverzeichnis wählen"));
    EXPECT_EQ(asked[0].Text, QString::fromUtf8("Bitte wählen Sie ein Arbeitsverzeichnis für Vorlagen:"));
    EXPECT_EQ(asked[0].Folder, QStringLiteral("/v"));
    EXPECT_EQ(asked[1].Folder, QStringLiteral("/b"));
    EXPECT_EQ(f.LayoutDir, QStringLiteral("/l"));
    EXPECT_EQ(f.GerberDir, QStringLiteral("/Daten/GerBer"));
    EXPECT_EQ(f.BitmapDir, QStringLiteral("/b"));
    EXPECT_EQ(f.VorlageDir, QStringLiteral("/Scans/Side A"));
    EXPECT_EQ(f.Remembered.Gerber, QStringLiteral("/Daten/GerBer"));
    EXPECT_EQ(f.Remembered.Vorlage, QStringLiteral("/Scans/Side A"));

    // Cancel changes nothing.
    Scripted.Service().Exec = [](QDialog& D) {
        dynamic_cast<TVerzeichnisDlg&>(D).Edit1->setText(QStringLiteral("/x"));
        return int(QDialog::Rejected);
    };
    f.Arbeitsverzeichnisse1Click();
    EXPECT_EQ(f.LayoutDir, QStringLiteral("/l"));
}

// F1 anywhere in a dialog asks for its topic; through the main window the
// topic's page opens.
TEST_F(SmallDialogs, F1AsksForTheDialogsTopic)
{
    std::vector<int> topics;
    HelpHandler() = [&](int T) { topics.push_back(T); };
    std::uint8_t real = 0;
    std::array<TColor, 9> farben{};
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.emplace_back(new TL_Groesse);
    dialogs.emplace_back(new TRasterDlg);
    dialogs.emplace_back(new TLayerInfo(farben));
    dialogs.emplace_back(new TBogenDlg);
    dialogs.emplace_back(new TVielEckDlg);
    dialogs.emplace_back(new TLinienText_Dlg);
    dialogs.emplace_back(new TRealAnsichtDlg(&real));
    dialogs.emplace_back(new TAutoSaveDlg);
    dialogs.emplace_back(new TVorlageDlg);
    dialogs.emplace_back(new TProjektInfoDlg);
    dialogs.emplace_back(new TVerzeichnisDlg);
    for (auto& d : dialogs) {
        // From a control inside when the dialog has a text field, else the dialog itself.
        QLineEdit* edit = d->findChild<QLineEdit*>();
        F1(edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ? static_cast<QWidget*>(edit) : d.get());
    }
    EXPECT_EQ(topics, (std::vector<int>{4000, 5000, 5500, 10000, 12000, 13000, 19300, 25000, 29000, 35100, 35300}));
    HelpHandler() = nullptr;

    TForm1& f = Start();
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/MOBRIK40.MAP"), "35300=directories.html\n");
    WriteFile(QStringLiteral("help/directories.html"), "<html/>");
    QStringList opened;
    HelpOpener() = [&](const QString& Page, const THelpFailure&) {
        opened << QFileInfo(Page).fileName();
        return true;
    };
    Scripted.Service().Exec = [](QDialog& D) {
        F1(dynamic_cast<TVerzeichnisDlg&>(D).Edit3);
        return int(QDialog::Rejected);
    };
    f.Arbeitsverzeichnisse1Click();
    EXPECT_EQ(opened, QStringList{"directories.html"});
    HelpOpener() = nullptr;
}

// The resolution comes from the header's pixels per metre; none gives the
// edit's least, 20 dpi.
TEST_F(SmallDialogs, TemplateResolutionFromTheHeader)
{
    const QImage picture(QImage(4, 3, QImage::Format_RGB32));
    const struct {
        int PelsPerMetre, Dpi, Edit;
    } cases[] = {{23622, 600, 600}, {0, 0, 20}, {3937, 100, 100}, {118110, 3000, 2400}};
    for (const auto& c : cases) {
        const QString name = QStringLiteral("t%1.bmp").arg(c.PelsPerMetre);
        WriteFile(name, EncodeBmp(picture, c.PelsPerMetre, c.PelsPerMetre));
        EXPECT_EQ(TVorlageDlg::GetBitmapDpi(Path(name)), c.Dpi) << c.PelsPerMetre;
        TVorlageDlg d;
        d.Datei1 = Path(name);
        ASSERT_TRUE(d.DateiLaden(1));
        EXPECT_EQ(d.SE_DPI1->value(), c.Edit) << c.PelsPerMetre;
    }
    WriteFile(QStringLiteral("short.bmp"), "BM");
    EXPECT_EQ(TVorlageDlg::GetBitmapDpi(Path(QStringLiteral("short.bmp"))), 0);
    EXPECT_EQ(TVorlageDlg::GetBitmapDpi(Path(QStringLiteral("missing.bmp"))), 0);
}

// A load reports through the show box first and then once more; a failed
// load reports nothing and leaves the side with its own picture and name.
TEST_F(SmallDialogs, TemplateLoadReportsAndFailureLeavesTheSide)
{
    WriteFile(QStringLiteral("a.bmp"), EncodeBmp(QImage(4, 3, QImage::Format_RGB32), 23622, 23622));
    WriteFile(QStringLiteral("bad.bmp"), "BM this is no bitmap at all, only text that is long enough...........");
    TVorlageDlg d;
    std::vector<bool> reports;   // the show box's state at each report
    d.OnChanged = [&](TVorlageDlg* S) { reports.push_back(S->CB_Vorlage1->isChecked()); };
    d.Datei1 = Path(QStringLiteral("a.bmp"));
    ASSERT_TRUE(d.DateiLaden(1));
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
    const QImage loaded = d.Bitmap1;

    reports.clear();
    TScriptedMessages messages;
    d.Datei1 = Path(QStringLiteral("bad.bmp"));
    EXPECT_FALSE(d.DateiLaden(1));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Vorlagen-Datei ") + Path(QStringLiteral("bad.bmp")) +
                                            QStringLiteral(" kann nicht geladen werden."));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(d.Datei1, Path(QStringLiteral("a.bmp")));
    EXPECT_EQ(d.L_Dateiname1->text(), QStringLiteral("a.bmp"));
    EXPECT_EQ(d.Bitmap1, loaded);
    EXPECT_TRUE(d.CB_Vorlage1->isChecked());

    // The other side never takes this side's file.
    d.Datei2 = Path(QStringLiteral("bad.bmp"));
    EXPECT_FALSE(d.DateiLaden(2));
    EXPECT_TRUE(d.Datei2.isEmpty());
    EXPECT_TRUE(d.Bitmap2.isNull());
    EXPECT_FALSE(d.CB_Vorlage2->isEnabled());
    EXPECT_TRUE(reports.empty());
}

// A device without end or a pipe named as a template is read no further
// than the picture limit and refused with the loader's message; a picture
// that comes through a pipe loads, its resolution from the same bytes (the
// pipe has no more to give).
TEST_F(SmallDialogs, EndlessAndPipedTemplatesAreReadNoFurtherThanTheLimit)
{
    const QString pipe = Path(QStringLiteral("pipe.bmp"));
    // The writer gives up well past the limit, so a reader without one
    // still ends.
    TPipeFeed feed(pipe, "BM", MaxPictureFileBytes + (8 << 20));
    ASSERT_TRUE(feed.Made());
    TVorlageDlg d;
    for (const QString& name : {QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(name.toStdString());
        TScriptedMessages messages;
        d.Datei1 = name;
        const qint64 before = BytesReadSoFar();
        EXPECT_FALSE(d.DateiLaden(1));
        EXPECT_LE(BytesReadSoFar() - before, MaxPictureFileBytes + 1 + 4096);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text,
                  QStringLiteral("Vorlagen-Datei ") + name + QStringLiteral(" kann nicht geladen werden."));
        EXPECT_TRUE(d.Bitmap1.isNull());
        EXPECT_TRUE(d.Datei1.isEmpty());
    }
    feed.Finish();

    const QByteArray picture = EncodeBmp(QImage(4, 3, QImage::Format_RGB32), 23622, 23622);
    const QString small = Path(QStringLiteral("small.bmp"));
    TPipeFeed bmp(small, picture, picture.size());
    ASSERT_TRUE(bmp.Made());
    d.Datei1 = small;
    ASSERT_TRUE(d.DateiLaden(1));
    EXPECT_EQ(d.Bitmap1.size(), QSize(4, 3));
    EXPECT_EQ(d.SE_DPI1->value(), 600);
}

// Texts longer than the limits, as a file may hold them, survive showing and
// storing; typing stops at the limits.
TEST_F(SmallDialogs, ProjectInformationIsNeverShortened)
{
    TProjectInfo in;
    in.Title = std::string(150, 'T');
    in.Author = "A";
    in.Company = std::string(100, 'C');
    in.Comment = std::string(1000, 'x') + "\r\n" + std::string(1500, 'y');
    TProjektInfoDlg d;
    d.LoadFrom(in);
    TProjectInfo out;
    d.StoreInto(out);
    EXPECT_EQ(out, in);

    d.E_Firma->setFocus();
    d.E_Firma->end(false);
    Type(d.E_Firma, QStringLiteral("zz"));
    EXPECT_EQ(d.E_Firma->text().size(), 100);
    d.E_Titel->end(false);
    Type(d.E_Titel, QStringLiteral("zz"));
    EXPECT_EQ(d.E_Titel->text().size(), 150);

    d.Clear();
    Type(d.E_Autor, QString(101, QLatin1Char('a')));
    EXPECT_EQ(d.E_Autor->text().size(), 100);
    d.Memo1->setPlainText(QString(1905, QLatin1Char('m')));
    EXPECT_EQ(d.Memo1->toPlainText().size(), 1900);
}

// A double-clicked line text is rebuilt from the dialog's values as the last
// object of the list, keeping its place, layer and groups, without a number.
TEST_F(SmallDialogs, DoubleClickedLineTextIsRebuiltLast)
{
    TForm1& f = Start();
    f.SetZoom(1.0);
    const TPoint mid = ViewMiddle(f, true);
    TObjektList& list = *f.Doc.Objekte;
    list.push_back(MakePad(TPoint(mid.X - 3000, mid.Y)));
    TLineTextParams p;
    p.Text = "AB";
    p.Height = 3.0;
    const int n = ::CreateLineText(f.Doc, list, mid, p);
    list[static_cast<size_t>(n)]->Layer = 3;
    list[static_cast<size_t>(n)]->Groups = {7};
    f.Doc.ObjektChanged(n);
    list.push_back(MakePad(TPoint(mid.X + 3000, mid.Y)));
    const size_t count = list.size();
    f.Doc.UndoList->clear();
    // On a stroke of the first letter: a text is hit only on its strokes.
    const TObjekt& text = *list[static_cast<size_t>(n)];
    ASSERT_FALSE(text.Children.empty());
    ASSERT_FALSE(text.Children[0]->Points.empty());
    const TPoint at = BoardToPaintBox(f.Doc, text.Children[0]->Points[0]);
    QCursor::setPos(f.PaintBox1->mapToGlobal(QPoint(at.X, at.Y)));
    Scripted.Service().Exec = [](QDialog& D) {
        auto& d = dynamic_cast<TLinienText_Dlg&>(D);
        EXPECT_EQ(d.E_Text->text(), QStringLiteral("AB"));
        d.E_Text->setText(QStringLiteral("XY"));
        return int(QDialog::Accepted);
    };
    f.LinienText_Dlg->CB_WillsteZahl->setChecked(true);
    f.PaintBox1DblClick();
    ASSERT_EQ(list.size(), count);
    const TObjekt& t = *list.back();
    EXPECT_EQ(t.Kind, okLineText);
    EXPECT_EQ(t.Text, "XY");   // no running number appended
    EXPECT_EQ(t.Layer, 3);
    EXPECT_EQ(t.Groups, std::vector<std::int32_t>{7});
    EXPECT_EQ(list[0]->Kind, okPad);
    EXPECT_EQ(list[1]->Kind, okPad);
    EXPECT_EQ(f.Doc.UndoList->size(), 1u);
}

// A text placed with its running number ("R" and 5) is "R5": its
// properties show that, and OK without a change builds the same strokes.
TEST_F(SmallDialogs, NumberedLineTextComesBackFromItsPropertiesAsShown)
{
    TForm1& f = Start();
    f.SetZoom(1.0);
    const TPoint mid = ViewMiddle(f, true);
    TObjektList& list = *f.Doc.Objekte;
    TLineTextParams p;
    p.Text = "R";
    p.Height = 3.0;
    p.AppendNumber = true;
    f.Doc.TextCounter = 5;
    const int n = ::CreateLineText(f.Doc, list, mid, p);
    const auto strokes = [](const TObjekt& T) {
        std::vector<std::vector<TPoint>> out;
        for (const auto& c : T.Children) out.emplace_back(c->Points.begin(), c->Points.end());
        return out;
    };
    const TObjekt& placed = *list[static_cast<size_t>(n)];
    EXPECT_EQ(placed.Text, "R5");
    EXPECT_EQ(f.Doc.TextCounter, 6);
    const auto before = strokes(placed);
    ASSERT_EQ(before.size(), 3u);   // R has two strokes, 5 one
    const TPoint at = BoardToPaintBox(f.Doc, placed.Children[0]->Points[0]);
    QCursor::setPos(f.PaintBox1->mapToGlobal(QPoint(at.X, at.Y)));
    QString shown;
    Scripted.Service().Exec = [&](QDialog& D) {
        shown = dynamic_cast<TLinienText_Dlg&>(D).E_Text->text();
        return int(QDialog::Accepted);
    };
    f.PaintBox1DblClick();
    EXPECT_EQ(shown, QStringLiteral("R5"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.back()->Text, "R5");
    EXPECT_EQ(strokes(*list.back()), before);
    EXPECT_EQ(f.Doc.TextCounter, 6);
}

// The properties of a numbered text show its number, but the text tool
// reads the same dialog: the next new text starts from the tool's own text
// and gets its number once, whether the properties ended with OK or Cancel.
TEST_F(SmallDialogs, PropertiesOfANumberedTextLeaveTheToolItsOwnText)
{
    TForm1& f = Start();
    f.SetZoom(1.0);
    const TPoint mid = ViewMiddle(f, true);
    TObjektList& list = *f.Doc.Objekte;
    const auto place = [&](TPoint At) {
        const TPoint p = BoardToPaintBox(f.Doc, At);
        f.PaintBox1MouseMove(TShiftState{}, p.X, p.Y);
        f.PaintBox1MouseDown(Qt::LeftButton, TShiftState{}, p.X, p.Y);
        f.PaintBox1MouseUp(Qt::LeftButton, TShiftState{}, p.X, p.Y);
        f.PaintBox1MouseDown(Qt::RightButton, TShiftState{}, p.X, p.Y);
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        while (!list.empty()) f.DeleteObjekt(static_cast<int>(list.size()) - 1, list);
        Scripted.Service().Exec = [](QDialog& D) {
            auto& d = dynamic_cast<TLinienText_Dlg&>(D);
            d.E_Text->setText(QStringLiteral("X"));
            d.CB_WillsteZahl->setChecked(true);
            d.SE_Start->setValue(1);
            return int(QDialog::Accepted);
        };
        f.SB_LineText->click();
        place(mid);
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0]->Text, "X1");

        QString shown;
        Scripted.Service().Exec = [&](QDialog& D) {
            shown = dynamic_cast<TLinienText_Dlg&>(D).E_Text->text();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        };
        const TPoint at = BoardToPaintBox(f.Doc, list[0]->Children[0]->Points[0]);
        QCursor::setPos(f.PaintBox1->mapToGlobal(QPoint(at.X, at.Y)));
        f.PaintBox1DblClick();
        EXPECT_EQ(shown, QStringLiteral("X1"));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->Text, "X1");

        Scripted.Service().Exec = [&](QDialog& D) {
            auto& d = dynamic_cast<TLinienText_Dlg&>(D);
            shown = d.E_Text->text();
            EXPECT_TRUE(d.CB_WillsteZahl->isChecked());
            return int(QDialog::Accepted);
        };
        f.SB_LineText->click();
        EXPECT_EQ(shown, QStringLiteral("X"));
        place(TPoint(mid.X, mid.Y - 1000));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1]->Text, "X1");
    }
}

} // namespace
