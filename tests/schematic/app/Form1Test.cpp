// The main window: start-up, its controls, adding, copying, switching,
// moving, setting up and deleting sheets, locking while an element is
// drawn, and the save question when it closes. Dialogs and message boxes
// are answered by script.
#include "common/FileProbes.h"
#include "platform/BmpFile.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/BlattEinfuegenDlg.h"
#include "schematic/app/BlattEinrichtenDlg.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/Form1.h"
#include "TavloProgramTest.h"
#include "schematic/app/InfoDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/sheet/DocumentFile.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using Form1Test = TavloProgramTest;

// Answers the insert-position dialog.
TDialogService::Handler InsertAt(TInsertChoice Choice, int Page)
{
    // The lambda copies Choice and Page, because it is stored in the script and runs later, when
    // the main window opens the dialog, long after InsertAt has returned.
    return [=](QDialog& D) {
        // The cast is to a reference, so any other dialog makes it throw std::bad_cast instead of
        // using up this answer unnoticed.
        auto& d = dynamic_cast<TBlattEinfuegenDlg&>(D);
        QRadioButton* b = Choice == TInsertChoice::First    ? d.RB_Anfang
                          : Choice == TInsertChoice::Last   ? d.RB_Ende
                          : Choice == TInsertChoice::Before ? d.RB_Vor
                                                            : d.RB_Nach;
        // click() emits the button's clicked signal as a real mouse click does, so slots connected
        // to it run before the page number is set.
        b->click();
        // Page counts from 1: Before with 1 puts the new sheet at index 0, After with 2 puts it at
        // index 2.
        d.SE_Blatt->setValue(Page);
        return static_cast<int>(mrOk);
    };
}

std::vector<std::string> Names(const TForm1& F)
{
    std::vector<std::string> n;
    for (const TEditor* s : F.Sheets) n.push_back(s->SheetName);
    return n;
}

std::vector<QString> Tabs(const TForm1& F)
{
    std::vector<QString> t;
    // The captions are read from the strip itself, not from Sheets, so a strip that was not
    // refreshed after a change shows up as a difference from Names.
    for (int i = 0; i < F.Blatt_Tabs->count(); ++i) t.push_back(F.Blatt_Tabs->tabText(i));
    return t;
}

TLPunkt* AddDot(TEditor* S, float X)
{
    auto d = std::make_unique<TLPunkt>();
    // X serves for both coordinates, so dots made with different values lie apart on the diagonal.
    d->Centre = TFloatPoint(X, X);
    TLPunkt* raw = d.get();
    // The hooks go in while the element is still owned here; the push then hands it to the sheet,
    // and the returned pointer is only borrowed. Nothing here takes an undo snapshot or reports a
    // change, so a test that needs either calls PushUndo first or OnChange afterwards.
    S->InstallHooks(raw);
    S->Elements.push_back(std::move(d));
    return raw;
}

// A start screen picture (a TITEL.BMP, in lower case) in Folder.
bool WriteStartScreenPicture(const QString& Folder)
{
    QImage title(120, 80, QImage::Format_RGB32);
    title.fill(Qt::darkBlue);
    QFile bmp(Folder + QStringLiteral("/titel.bmp"));
    // A failed open skips the write, and a failed write returns -1, so both give false. The QFile
    // closes when it goes out of scope, which puts the bytes on disk before a form looks for the
    // picture.
    return bmp.open(QIODevice::WriteOnly) && bmp.write(EncodeBmp(title)) > 0;
}

} // namespace

TEST_F(Form1Test, StartsWithOneSheetNamedByLanguage)
{
    const char* names[] = {"Neues Blatt", "New page", "Nouvelle page"};
    const char* yes[] = {"&Ja", "&Yes", "&Oui"};
    const char* cancel[] = {"Abbrechen", "Cancel", "Annuler"};
    for (int l = 0; l < 3; ++l) {
        // The language has to be set before the form is built, since the form takes its texts and
        // the name of its first sheet while it is constructed. Each pass therefore builds a new
        // one.
        SetLanguage(l);
        TForm1 f;
        EXPECT_EQ(Language, l);
        // Qt's own buttons (message boxes, file and print dialogs) too.
        if (QtTranslationsFound()) {
            const QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
            EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QString::fromUtf8(yes[l]));
            EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(cancel[l]));
        }
        ASSERT_EQ(f.Sheets.size(), 1u);
        EXPECT_EQ(AnsiToQString(f.Sheets[0]->SheetName), QString::fromUtf8(names[l]));
        // Without page numbering the caption is the bare sheet name, with no "1: " before it.
        EXPECT_EQ(Tabs(f), std::vector<QString>{QString::fromUtf8(names[l])});
        EXPECT_EQ(f.CurrentSheet, f.Sheets[0]);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0"));
    }
    // The English texts replace the form's German ones.
    SetLanguage(1);
    TForm1 en;
    EXPECT_EQ(en.Datei1->title(), QStringLiteral("&File"));
    EXPECT_EQ(en.NeuesBlatt1->text(), QStringLiteral("&Create new page.."));
    EXPECT_EQ(en.TB_Loetpunkt->toolTip(), QStringLiteral("Connection"));
    EXPECT_EQ(en.L_Hint1->text(), QStringLiteral("Edit: Select, move, rotate, delete elements ..."));
    // Going back to German after an English form shows that the German texts return and are not
    // lost when they are replaced.
    SetLanguage(0);
    TForm1 de;
    EXPECT_EQ(de.Datei1->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(de.TB_Neu->toolTip(), QStringLiteral("Neu [Strg-N]"));
}

TEST_F(Form1Test, ControlsCarryTheirNames)
{
    TForm1 f;
    // findChild searches all descendants by object name, so this checks the names given to the Qt
    // objects and not the C++ members. Actions are not widgets and need the second loop.
    for (const char* n : {"Blatt_Tabs", "ScrollBox_Editor", "ScrollBox_Bibo", "StatusBar", "ToolBar1", "TB_Modus",
                          "P_Modus", "PB_Horz", "PB_Vert", "L_Raster", "L_Hint1", "SB_Winkelfang", "TB_Undo",
                          "TB_Standard", "Splitter1", "Panel_Formblatt", "CB_Bibo"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    for (const char* n : {"Undo", "Blattnachlinks2", "ZoomBlatt1", "BlaetterNumerieren"})
        EXPECT_NE(f.findChild<QAction*>(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_TRUE(f.TB_Standard->isChecked());
    EXPECT_EQ(f.IL_Tools.size(), 41u);
    EXPECT_EQ(f.IL_Modi.size(), 14u);
    EXPECT_EQ(f.ScrollBox_Editor->widget(), f.CurrentSheet);
    EXPECT_EQ(f.L_Raster->text(), QStringLiteral("Raster: 1.0 mm"));
    // Start-up values of the settings.
    EXPECT_EQ(AngleSnap, 450);
    EXPECT_EQ(f.SB_Winkelfang->text(), QStringLiteral("45°"));
    EXPECT_EQ(ShapeDefaults.NoFill, 1);
    EXPECT_EQ(SchematicFileMagic, "TAVLO62");
}

TEST_F(Form1Test, PrintPreviewIsMadeOnceAndKept)
{
    TForm1 f;
    // The preview does not exist until Vorschau() is first called. Later calls must return the
    // same object, which is why addresses are compared.
    EXPECT_EQ(f.DruckVorschau, nullptr);
    TDruckVorschau& p = f.Vorschau();
    EXPECT_EQ(&f.Vorschau(), &p);
    // With the form as its parent, Qt deletes the preview together with the form.
    EXPECT_EQ(p.parentWidget(), &f);
    // Hidden, not freed: the controls keep their state.
    p.RB_1zu1->setChecked(true);
    p.hide();
    EXPECT_TRUE(f.Vorschau().RB_1zu1->isChecked());
    EXPECT_FALSE(f.Printer().PrinterName().isEmpty());
}

TEST_F(Form1Test, InsertedSheetsGoWhereTheDialogSays)
{
    TForm1 f;
    // Inserted sheets get the default name, so the first one is renamed to tell them apart.
    // Setting the field does not reach the strip; UpdateTabCaptions does that.
    f.Sheets[0]->SheetName = "A";
    f.UpdateTabCaptions();
    TScriptedDialogs dialogs;
    dialogs.Answer(InsertAt(TInsertChoice::Before, 1));
    f.NeuesBlatt1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"Neues Blatt", "A"}));
    EXPECT_EQ(f.TabIndex(), 0);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[0]);
    EXPECT_EQ(DocumentModified, 1);

    dialogs.Answer(InsertAt(TInsertChoice::After, 2));
    f.NeuesBlatt1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"Neues Blatt", "A", "Neues Blatt"}));
    EXPECT_EQ(f.TabIndex(), 2);
    EXPECT_EQ(f.ScrollBox_Editor->widget(), f.Sheets[2]);

    f.BlaetterNumerierenClick();
    // Numbers count from 1 and stand before the name, so the sheet at index 1 reads "2: A".
    EXPECT_EQ(Tabs(f), (std::vector<QString>{"1: Neues Blatt", "2: A", "3: Neues Blatt"}));

    // Cancel adds nothing.
    f.NeuesBlatt1Click();
    EXPECT_EQ(f.Sheets.size(), 3u);
    // The third opening had no answer queued and counted as cancelled, but it is still recorded:
    // two answers, three dialogs.
    EXPECT_EQ(dialogs.Shown().size(), 3u);
}

TEST_F(Form1Test, CopiedSheetIsNamedAfterTheOriginal)
{
    TForm1 f;
    // The 25 letters make the copy's name too long: "Kopie von " takes 10 characters, 25 more
    // would give 35, and the name is cut to 30, which keeps A to T.
    f.Sheets[0]->SheetName = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    AddDot(f.Sheets[0], 10);
    AddDot(f.Sheets[0], 20);
    TScriptedDialogs dialogs;
    dialogs.Answer(InsertAt(TInsertChoice::After, 1));
    f.Blattkopieren1Click();
    ASSERT_EQ(f.Sheets.size(), 2u);
    EXPECT_EQ(f.Sheets[1]->SheetName, "Kopie von ABCDEFGHIJKLMNOPQRST");
    // The copy has its own two dots while the original keeps both, so the elements are duplicated
    // and not moved over.
    EXPECT_EQ(f.Sheets[1]->Elements.size(), 2u);
    EXPECT_EQ(f.Sheets[0]->Elements.size(), 2u);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[1]);
    EXPECT_EQ(Tabs(f)[1], QStringLiteral("Kopie von ABCDEFGHIJKLMNOPQRST"));
}

TEST_F(Form1Test, SwitchingTabsCarriesTheToolAndClearsTheSelectionLeft)
{
    TForm1 f;
    TScriptedDialogs dialogs;
    dialogs.Answer(InsertAt(TInsertChoice::Last, 1));
    f.NeuesBlatt1Click();
    // Inserting made the new sheet current, so the first one is selected again before the tool is
    // chosen there.
    f.SetTabIndex(0);
    f.TB_ModeClick(f.TB_Rect);
    EXPECT_EQ(f.Sheets[0]->ToolMode, 1);
    // The user clicks the second tab: the strip reports it afterwards.
    f.Blatt_Tabs->setCurrentIndex(1);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[1]);
    // Each sheet holds its own tool mode. The switch has to hand it on, or the pressed button and
    // the sheet now shown would disagree.
    EXPECT_EQ(f.Sheets[1]->ToolMode, 1);
    EXPECT_TRUE(f.TB_Rect->isChecked());

    f.SelectStandardTool();
    TLPunkt* d = AddDot(f.Sheets[1], 5);
    // The flag is set directly on the sheet about to be left; leaving it must clear the flag
    // although no selection command was used.
    d->Selected = 1;
    f.Blatt_Tabs->setCurrentIndex(0);
    EXPECT_EQ(d->Selected, 0);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[0]);
    EXPECT_EQ(f.ScrollBox_Editor->widget(), f.Sheets[0]);
}

TEST_F(Form1Test, MovingSheetsKeepsTheCurrentOne)
{
    TForm1 f;
    TScriptedDialogs dialogs;
    // Answers are used up in order, one for each dialog, so both can be queued before the first
    // click.
    for (int i = 0; i < 2; ++i) dialogs.Answer(InsertAt(TInsertChoice::Last, 1));
    f.NeuesBlatt1Click();
    f.NeuesBlatt1Click();
    f.Sheets[0]->SheetName = "A";
    f.Sheets[1]->SheetName = "B";
    f.Sheets[2]->SheetName = "C";
    f.UpdateTabCaptions();
    f.SetTabIndex(1);
    // The pointer is kept because equal names would not prove that the same sheet object stays
    // current through all the moves.
    TEditor* b = f.Sheets[1];
    // The two insertions set this global to 1. It is cleared so that the check after the move
    // proves the move itself sets it.
    DocumentModified = 0;

    f.Blattnachlinks1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(f.TabIndex(), 0);
    EXPECT_EQ(DocumentModified, 1);
    f.Blattnachlinks1Click();   // already first
    f.Blatteinsnachlinks1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"B", "A", "C"}));
    // This moves by one place: from B, A, C the sheet B lands in the middle, not at the end.
    f.Blatteinsnachrechts1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"A", "B", "C"}));
    f.Blattnachrechts1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(f.TabIndex(), 2);
    f.Blattnachrechts1Click();   // already last
    f.Blatteinsnachrechts1Click();
    EXPECT_EQ(Names(f), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(f.CurrentSheet, b);
    EXPECT_EQ(Tabs(f), (std::vector<QString>{"A", "C", "B"}));
    // Three sheets: the move items are enabled; with one they are not.
    EXPECT_TRUE(f.Blattnachlinks2->isEnabled());
}

TEST_F(Form1Test, DeletingSheets)
{
    TForm1 f;
    // The script must be in place before the click, because the message is answered inside the
    // click handler.
    TScriptedMessages messages;
    f.Blattlschen1Click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Das letzte Blatt kann nicht gelöscht werden."));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
    EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
    EXPECT_EQ(f.Sheets.size(), 1u);
    EXPECT_FALSE(f.Blattnachlinks1->isEnabled());

    TScriptedDialogs dialogs;
    dialogs.Answer(InsertAt(TInsertChoice::Last, 1));
    f.NeuesBlatt1Click();
    f.Sheets[1]->SheetName = "X";
    // Cleared after the insertion, so that the following checks tell No, which leaves it 0, from
    // Yes, which sets it to 1.
    DocumentModified = 0;
    messages.Answer(mrNo);
    f.Blattlschen1Click();
    EXPECT_EQ(messages.Shown().back().Text, QStringLiteral("Blatt \"X\" wirklich löschen?"));
    EXPECT_EQ(messages.Shown().back().Buttons, mbYesNo);
    EXPECT_EQ(f.Sheets.size(), 2u);
    EXPECT_EQ(DocumentModified, 0);
    messages.Answer(mrYes);
    f.Blattlschen1Click();
    ASSERT_EQ(f.Sheets.size(), 1u);
    // The current pointer and the scroll box must both go over to the remaining sheet, as the one
    // they showed is no longer in the list.
    EXPECT_EQ(f.CurrentSheet, f.Sheets[0]);
    EXPECT_EQ(f.ScrollBox_Editor->widget(), f.Sheets[0]);
    EXPECT_EQ(DocumentModified, 1);

    // Deleting the last sheet leaves no current sheet behind.
    f.DeleteSheet(0);
    // The refusal to delete the last sheet belongs to the menu command; DeleteSheet itself goes
    // down to none. The form then has a null CurrentSheet and tab index -1, which code running in
    // that state has to allow for.
    EXPECT_EQ(f.CurrentSheet, nullptr);
    EXPECT_EQ(f.TabIndex(), -1);
    EXPECT_EQ(f.ScrollBox_Editor->widget(), nullptr);
}

TEST_F(Form1Test, SheetSetupAppliesOnlyOnOk)
{
    TForm1 f;
    TScriptedDialogs dialogs;
    dialogs.Answer([](QDialog& D) {
        auto& d = dynamic_cast<TBlattEinrichten_Dlg&>(D);
        // A new sheet opens the dialog with entry 2, 297 by 210, in landscape. The handler then
        // changes the name, so that Cancel has an edit to throw away.
        EXPECT_EQ(d.CB_Format->currentIndex(), 2);
        EXPECT_EQ(d.SE_Breite->value(), 297);
        EXPECT_EQ(d.SE_Hoehe->value(), 210);
        EXPECT_TRUE(d.RB_Quer->isChecked());
        d.E_Name->setText(QStringLiteral("Netzteil"));
        return static_cast<int>(mrCancel);
    });
    f.Blatteinrichten1Click();
    EXPECT_EQ(AnsiToQString(f.Sheets[0]->SheetName), QStringLiteral("Neues Blatt"));
    EXPECT_EQ(DocumentModified, 0);

    dialogs.Answer([](QDialog& D) {
        auto& d = dynamic_cast<TBlattEinrichten_Dlg&>(D);
        d.CB_Format->setCurrentIndex(1);
        // The size fields have to follow the chosen entry before OK: entry 1 gives 420 by 297
        // although the handler enters neither number.
        d.CB_FormatChange();
        d.E_Name->setText(QStringLiteral("Netzteil"));
        return static_cast<int>(mrOk);
    });
    f.Blatteinrichten1Click();
    const TEditor* s = f.Sheets[0];
    EXPECT_EQ(std::tuple(s->PaperFormat, s->SheetWidth, s->SheetHeight, s->Portrait),
              std::tuple(Byte(1), 420, 297, Byte(0)));
    EXPECT_EQ(s->SheetName, "Netzteil");
    EXPECT_EQ(Tabs(f), std::vector<QString>{QStringLiteral("Netzteil")});
    // The sheet is itself a widget, so a new paper size must also resize it, or the scroll box
    // would go on using the old extent.
    EXPECT_EQ(s->width(), s->SheetPixelWidth());
    EXPECT_EQ(DocumentModified, 1);
}

TEST_F(Form1Test, DrawingAnElementLocksTheWindowAndUndo)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    // The snapshot is taken while the sheet is still empty, so the undo further down removes the
    // dot.
    s->PushUndo();
    AddDot(s, 3);
    EXPECT_TRUE(f.TB_Undo->isEnabled());
    // Creating is a plain field and changing it tells the form nothing. EnableMainControls has to
    // follow each change, here for the lock and again below for the release.
    s->Creating = 1;
    f.EnableMainControls(s);
    for (QAction* a : f.MainMenu1->actions()) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f.TB_Undo->isEnabled());
    EXPECT_FALSE(f.TB_Rect->isEnabled());
    EXPECT_FALSE(f.Blatt_Tabs->isEnabled());
    // A shortcut that reaches undo anyway does nothing.
    f.UndoClick();
    // The dot is still there, and the refused undo has not used up the snapshot that the next
    // UndoClick needs.
    EXPECT_EQ(s->Elements.size(), 1u);
    s->Creating = 0;
    f.EnableMainControls(s);
    EXPECT_TRUE(f.Blatt_Tabs->isEnabled());
    EXPECT_TRUE(f.TB_Undo->isEnabled());
    f.UndoClick();
    EXPECT_TRUE(s->Elements.empty());
    EXPECT_TRUE(f.TB_Redo->isEnabled());
    // The single snapshot was used by that undo, so redo becomes available and undo is disabled
    // again.
    EXPECT_FALSE(f.Undo->isEnabled());
}

TEST_F(Form1Test, SaveQuestionWhenClosing)
{
    // Declared before the forms and so destroyed after them; a message raised while a form closes
    // or is torn down still finds the script.
    TScriptedMessages messages;
    {
        TForm1 f;
        EXPECT_TRUE(f.close());   // nothing changed: no question
        EXPECT_TRUE(messages.Shown().empty());
    }
    TForm1 f;
    // The name is global and the file need not exist for this. The title shows the full path, the
    // question below only its last part, "Amp.TVL".
    DocumentFileName = QStringLiteral("/Plans/Amp.TVL");
    f.UpdateTitleBar();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0 - [/Plans/Amp.TVL]"));
    EXPECT_EQ(DocumentFileName, QStringLiteral("/Plans/Amp.TVL"));
    // Taking a snapshot is enough to count as a change, so closing now asks.
    f.CurrentSheet->PushUndo();
    messages.Answer(mrCancel);
    EXPECT_FALSE(f.close());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Änderungen in \"Amp.TVL\" speichern?"));
    EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(f.CurrentSheet->UndoSnapshots.size(), 1u);
    // Yes, and the save does not happen: the changes are kept.
    DocumentModified = 1;
    messages.Answer(mrYes);
    // close() returns false when the window refuses. A save that did not take place has to stop
    // the closing, or the changes would be lost with the window.
    EXPECT_FALSE(f.close());
    EXPECT_EQ(DocumentModified, 1);
    messages.Answer(mrNo);
    EXPECT_TRUE(f.close());
}

TEST_F(Form1Test, CommandLineDocumentThatCannotBeRead)
{
    QFile doc(Dir.path() + QStringLiteral("/My Plan.TVL"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    // The file has the right magic but nothing after it, so it exists and can be opened, yet is
    // refused as a document.
    doc.write("TAVLO62");
    doc.close();
    TForm1 f;
    // A blank in a path splits it into two arguments. The form joins them with a blank again:
    // "/My" and "Plan.TVL" become "/My Plan.TVL".
    f.CommandLine = {Dir.path() + QStringLiteral("/My"), QStringLiteral("Plan.TVL")};
    // This is not the default name, so a sheet replaced during the failed opening would be
    // noticed.
    f.Sheets[0]->SheetName = "Alt";
    TScriptedMessages msgs;
    f.OpenFromCommandLine();
    EXPECT_TRUE(DocumentFileName.isEmpty());
    // A refused file leaves the window's sheets as they were.
    ASSERT_EQ(f.Sheets.size(), 1u);
    EXPECT_EQ(f.Sheets[0]->SheetName, "Alt");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0"));
    EXPECT_EQ(msgs.Shown().size(), 1u);

    // A name of no file changes nothing, and says so as the open command does.
    f.Sheets[0]->SheetName = "Alt";
    const QString missing = Dir.path() + QStringLiteral("/missing.tvl");
    f.CommandLine = {missing};
    f.OpenFromCommandLine();
    EXPECT_EQ(f.Sheets[0]->SheetName, "Alt");
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_EQ(msgs.Shown()[1].Text, ContainerUnreadableText(missing, 0));
    EXPECT_EQ(msgs.Shown()[1].Type, mtError);
    // Checked after both attempts, so neither the refused file nor the missing one has entered the
    // recent list.
    EXPECT_TRUE(f.MRUList.Items().isEmpty());
}

// The start screen stays on top of everything: it is gone before the file
// named on the command line can get a message.
TEST_F(Form1Test, CommandLineMessageIsNotUnderTheStartScreen)
{
    // The picture must exist before the form is built, because the start screen is created during
    // construction.
    ASSERT_TRUE(WriteStartScreenPicture(Dir.path()));
    QFile doc(Dir.path() + QStringLiteral("/Kaputt.TVL"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("TAVLO62");
    doc.close();
    // Two failures are tried, a file that is refused and one that does not exist, each with a new
    // form and its own start screen.
    for (const QString& name : {doc.fileName(), Dir.path() + QStringLiteral("/fehlt.tvl")}) {
        SCOPED_TRACE(name.toStdString());
        TForm1 f;
        ASSERT_NE(f.StartScreen, nullptr);
        f.CommandLine = {name};
        std::vector<bool> covered;
        // The handler is shared by the whole process and the one set here refers to local
        // variables, so the previous one has to be put back before they go out of scope.
        const TMessageService::Handler previous = TMessageService::GetHandler();
        TMessageService::SetHandler([&](const TMessageRequest&) {
            covered.push_back(f.StartScreen && f.StartScreen->isVisible());
            return mrOk;
        });
        f.AfterSplashStart();
        TMessageService::SetHandler(previous);
        // The list must hold exactly one false: a missing message, a second one or a covered one
        // all fail.
        EXPECT_EQ(covered, std::vector<bool>{false});
    }
}

// A relative name on the command line is remembered absolute: title and
// recent list name a file that is found from any folder.
TEST_F(Form1Test, CommandLineRelativeNameBecomesAbsolute)
{
    {
        TForm1 g;
        ASSERT_TRUE(g.SaveDocumentFile(Dir.path() + QStringLiteral("/Mein Plan.TVL"), false, false, false));
    }
    // Saving may have left its name in this global, which outlives the form. Clearing it proves
    // that the name checked below comes from the opening.
    DocumentFileName.clear();
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is restored right after the opening
    // and before any check.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    TForm1 f;
    f.CommandLine = {QStringLiteral("./Mein"), QStringLiteral("Plan.TVL")};
    f.OpenFromCommandLine();
    QDir::setCurrent(before);
    // The temporary folder may be reached through a symbolic link, while the current folder is
    // reported with links resolved. canonicalPath resolves them here too, so both spellings agree.
    const QString name = QDir::cleanPath(QDir(Dir.path()).canonicalPath() + QStringLiteral("/Mein Plan.TVL"));
    EXPECT_EQ(DocumentFileName, name);
    EXPECT_EQ(f.MRUList.Items(), QStringList{name});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0 - [%1]").arg(name));
}

TEST_F(Form1Test, SelectedTabKeepsOffTheStripsEdges)
{
    TForm1 f;
    TScriptedDialogs dialogs;
    // Eleven insertions and the first sheet make twelve tabs, with indices 0 to 11.
    for (int i = 0; i < 11; ++i) dialogs.Answer(InsertAt(TInsertChoice::Last, 1));
    for (int i = 0; i < 11; ++i) f.NeuesBlatt1Click();
    // A maximized window would not keep the size set next, and the strip might then have room for
    // all the tabs.
    f.setWindowState(Qt::WindowNoState);
    f.resize(700, 400);
    f.show();
    QCoreApplication::processEvents();
    f.SetTabIndex(0);
    QCoreApplication::processEvents();
    const int last = f.Blatt_Tabs->LastVisibleTab();
    // If all the tabs fitted, nothing would need to scroll and the checks below would mean
    // nothing.
    ASSERT_LT(last, 11);
    f.SetTabIndex(last);
    // Selecting the last tab in view makes the strip scroll on, so that at least one more tab
    // shows to its right.
    EXPECT_LT(last, f.Blatt_Tabs->LastVisibleTab());
    EXPECT_EQ(f.CurrentSheet, f.Sheets[static_cast<size_t>(last)]);
    // Further right, then the first tab in view: the strip moves left.
    f.SetTabIndex(6);
    EXPECT_LT(f.Blatt_Tabs->FirstVisibleTab(), 6);
    EXPECT_GT(f.Blatt_Tabs->LastVisibleTab(), 6);
    const int first = f.Blatt_Tabs->FirstVisibleTab();
    f.SetTabIndex(first);
    EXPECT_LT(f.Blatt_Tabs->FirstVisibleTab(), first);

    // The right button selects the tab under it before its menu opens;
    // where there is no tab nothing changes.
    const QRect r = f.Blatt_Tabs->tabRect(first + 1);
    // The rectangle was read after the strip had scrolled, so its centre lies on the tab where it
    // is now.
    f.Blatt_TabsMouseDown(Qt::RightButton, r.center().x(), r.center().y());
    EXPECT_EQ(f.TabIndex(), first + 1);
    f.Blatt_TabsMouseDown(Qt::RightButton, -50, r.center().y());
    EXPECT_EQ(f.TabIndex(), first + 1);
    f.hide();
}

TEST_F(Form1Test, ShownWindowHasTabsAndTheFittedSheet)
{
    TForm1 f;
    f.setWindowState(Qt::WindowNoState);
    f.resize(1000, 700);
    f.show();
    // The sheet waits hidden for the start-up timer, which fits it. Checked
    // before any event runs: on a busy machine the 500 ms may pass while
    // the window is being laid out.
    EXPECT_FALSE(f.CurrentSheet->isVisible());
    EXPECT_TRUE(f.SplashTimer->isActive());
    // The timer is stopped and its handler called by hand, so the result does not hang on the 500
    // ms and the handler does not run a second time.
    f.SplashTimer->stop();
    QCoreApplication::processEvents();
    f.SplashTimerTimer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.CurrentSheet->isVisible());
    EXPECT_GT(f.Blatt_Tabs->height(), 10);
    EXPECT_GT(f.Blatt_Tabs->y(), f.ScrollBox_Editor->y());
    const QSize room = f.ScrollBox_Editor->viewport()->size();
    // The fitted sheet may be up to 20 pixels higher than the visible area.
    EXPECT_LE(f.CurrentSheet->height(), room.height() + 20);
    EXPECT_NE(f.CurrentSheet->Zoom, 0.2f);
    f.hide();
}

TEST_F(Form1Test, StartScreenOnlyWithItsPicture)
{
    {
        TForm1 f;
        EXPECT_EQ(f.StartScreen, nullptr);   // no TITEL.BMP beside the program
    }
    ASSERT_TRUE(WriteStartScreenPicture(Dir.path()));
    TForm1 f;
    ASSERT_NE(f.StartScreen, nullptr);
    EXPECT_EQ(f.StartScreen->size(), QSize(120, 80));
    EXPECT_TRUE(f.StartScreen->isVisible());
    f.AfterSplashStart();
    EXPECT_EQ(f.StartScreen, nullptr);
}

// Select all, rotate and mirror reach the sheet of the selected tab; the
// scale dialog asks for a percentage.
TEST_F(Form1Test, TransformCommandsReachTheSheet)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    TLPunkt* a = AddDot(s, 100);
    TLPunkt* b = AddDot(s, 300);
    // The menus follow the sheet's changes.
    if (s->OnChange) s->OnChange(s);
    // A disabled action ignores trigger(), so the menus had to be brought up to date first; AddDot
    // alone does not do that.
    f.Allesmarkieren1->trigger();
    EXPECT_TRUE(a->Selected && b->Selected);
    f.TB_Rotieren->click();
    // Selecting everything took no snapshot and the rotation took one. The two mirror commands add
    // one each, which makes three.
    EXPECT_EQ(s->UndoSnapshots.size(), 1u);
    f.Horizontalspiegeln1->trigger();
    f.TB_SpiegelnV->click();
    EXPECT_EQ(s->UndoSnapshots.size(), 3u);
    TScriptedDialogs dialogs;
    QString caption;
    // The title is copied inside the handler, while the dialog certainly exists.
    dialogs.Answer([&](QDialog& D) {
        caption = D.windowTitle();
        return static_cast<int>(mrCancel);
    });
    f.Skalieren2->trigger();
    EXPECT_EQ(caption, QStringLiteral("Saklieren um ... %"));
    // Cancelling the scaling must not leave an undo step that changes nothing, so the count stays
    // at three.
    EXPECT_EQ(s->UndoSnapshots.size(), 3u);
}
