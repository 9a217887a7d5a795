// The text constants (USERTEXT.DAT and its dialog), the user-variables
// dialog over the document's rows, and the extended text editor's menus.
#include "common/FileProbes.h"
#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserTexts.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using TTexts = std::vector<AnsiString>;
using TRows = std::vector<TUserVariableRow>;

// Many of these tests change the global Language. TearDown puts it back even when an ASSERT has
// ended a test early, so one failure does not spread to later tests.
class TextHelpers : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    void TearDown() override { Language = 0; }
    QString File() const { return Dir.filePath(QStringLiteral("USERTEXT.DAT")); }
    void Put(const QByteArray& Bytes) const
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    }
    QByteArray FileBytes() const
    {
        // Unlike an empty result, "<missing>" shows that the file was not written at all. The
        // dialog test needs this difference, as it expects a file with no bytes.
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

void SetCell(QTableWidget* G, int Row, int Col, const QString& Text)
{
    // A QTableWidget cell has no item until one is set, and item() then returns null. The table
    // owns the new item. Setting its text raises the table's change signal, so a dialog listening
    // to it reacts as it would to typing.
    if (!G->item(Row, Col)) G->setItem(Row, Col, new QTableWidgetItem);
    G->item(Row, Col)->setText(Text);
}

// ---- USERTEXT.DAT

TEST_F(TextHelpers, LinesEndedByCrLfLfOrCr)
{
    // An end mark closes a line and does not open another: "a\r\nb\r\n" is two lines, not three. A
    // last line without a mark still counts. "\r\n" is one empty line, while no bytes at all give
    // no line.
    struct Case { QByteArray Bytes; TTexts Lines; } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},   // LF then CR: two ends
        {"", {}},
        {"\r\n", {""}},
    };
    // The bytes are shown in hex on failure, since CR and LF can't be seen in the output.
    for (const Case& c : cases) EXPECT_EQ(ParseUserTextLines(c.Bytes), c.Lines) << c.Bytes.toHex().toStdString();
}

// In the longer list the blank sorts before the letters, and \xE4 and \xC4 sort after "zeta".
// These two count as equal, so the next letters decide: "h" comes before "p". The expected text is
// split after "\x20" because the "b" would otherwise be read as part of the hex escape.
TEST_F(TextHelpers, WrittenSortedWithCrLfAndNoEmptyLines)
{
    EXPECT_EQ(UserTextFileBytes({"b", "A", ""}), QByteArray("A\r\nb\r\n"));
    // Case ignored in the order, accented capitals with their small letters;
    // blank rows go, leading blanks stay.
    EXPECT_EQ(UserTextFileBytes({"\xC4pfel", "zeta", "   ", " b", "\xE4hre", "Apfel"}),
              QByteArray("\x20" "b\r\nApfel\r\nzeta\r\n\xE4hre\r\n\xC4pfel\r\n"));
    // A list with nothing but empty rows gives no bytes, not a lone CR LF.
    EXPECT_EQ(UserTextFileBytes({""}), QByteArray());
    // Code-page bytes, as the dialog's text is converted.
    EXPECT_EQ(UserTextFileBytes({QStringToAnsi(QStringLiteral("Gr\u00f6\u00dfe"))}), QByteArray("Gr\xF6\xDF" "e\r\n"));
}

TEST_F(TextHelpers, MissingOrUnreadableFileIsAnEmptyList)
{
    // An empty list means one empty row here, not none, so the grid has a row to type in.
    EXPECT_EQ(LoadUserTexts(File()), TTexts{""});
    EXPECT_EQ(LoadUserTexts(QString()), TTexts{""});
    EXPECT_EQ(LoadUserTexts(Dir.path()), TTexts{""});   // a folder, not a file
    // A device without end is read no further than a settings file can be.
    const qint64 before = BytesReadSoFar();
    // A device like this never reports its end, so the loader must stop by itself. The byte
    // counter proves that it does: the result alone would look the same after reading far too
    // much.
    EXPECT_EQ(LoadUserTexts(QStringLiteral("/dev/zero")), TTexts{""});
    EXPECT_LE(BytesReadSoFar() - before, MaxSettingsFileBytes + 1 + 4096);
    // Loading applies the same rules as writing: the empty line goes and the rest is sorted
    // without regard to case, so "Eins" comes before "zwei".
    Put("zwei\rEins\n\n");
    EXPECT_EQ(LoadUserTexts(File()), (TTexts{"Eins", "zwei"}));
}

TEST_F(TextHelpers, TextConstantsDialogSortsAddsDeletesAndWrites)
{
    Put("b\r\nGr\xF6\xDF" "e\r\n");
    // The first path is the file to read, the second the file to write. The later dialogs pass an
    // empty first path to start without texts.
    TUserTexteDlg d(File(), File());
    EXPECT_EQ(d.Rows(), (TTexts{"b", "Gr\xF6\xDF" "e"}));
    // Rows() holds code-page bytes, the grid holds Unicode. The conversion happens on the way in
    // and again on the way out.
    EXPECT_EQ(d.StringGrid1->item(1, 0)->text(), QStringLiteral("Gr\u00f6\u00dfe"));
    d.B_AddClick();
    SetCell(d.StringGrid1, 2, 0, QStringLiteral("A"));
    d.B_AddClick();   // left empty
    d.StringGrid1->setCurrentCell(0, 0);
    d.B_DeleteClick();
    // Deleting takes out the current row, here "b". Until OK the rows keep the order in which they
    // were typed, and the empty one stays.
    EXPECT_EQ(d.Rows(), (TTexts{"Gr\xF6\xDF" "e", "A", ""}));
    d.OKBtn->click();
    EXPECT_EQ(d.Rows(), (TTexts{"A", "Gr\xF6\xDF" "e"}));
    EXPECT_EQ(FileBytes(), QByteArray("A\r\nGr\xF6\xDF" "e\r\n"));

    // The only text deleted: its row is emptied, so nothing is written.
    TUserTexteDlg one(QString(), File());
    SetCell(one.StringGrid1, 0, 0, QStringLiteral("allein"));
    one.B_DeleteClick();
    EXPECT_EQ(one.Rows(), TTexts{""});
    EXPECT_EQ(one.StringGrid1->rowCount(), 1);
    one.OKBtnClick();
    // The old file is overwritten with nothing. It still exists, or FileBytes would give
    // "<missing>".
    EXPECT_EQ(FileBytes(), QByteArray());
}

TEST_F(TextHelpers, FailedWriteShowsAMessageAndKeepsTheList)
{
    TScriptedMessages messages;
    const QString bad = Dir.filePath(QStringLiteral("gone/USERTEXT.DAT"));
    // The folder "gone" was never created, so the file can't be opened for writing.
    TUserTexteDlg d(QString(), bad);
    SetCell(d.StringGrid1, 0, 0, QStringLiteral("bleibt"));
    d.OKBtnClick();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(bad));
    // The text is still in the dialog after the failed write, so the user's input is not lost.
    EXPECT_EQ(d.Rows(), TTexts{"bleibt"});
}

// ---- User variables

TEST_F(TextHelpers, UserVariablesGridIsAViewOfTheRows)
{
    // The dialog works on these rows directly and keeps no copy. They are therefore declared
    // first, so that they outlive it.
    TUserVariables v;
    v.Rows = {{"Projekt", "Tavlo"}};
    TUserVariablenDlg d(v);
    EXPECT_EQ(d.SG_UserVar->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    EXPECT_EQ(d.SG_UserVar->item(0, 1)->text(), QStringLiteral("Tavlo"));
    d.B_AddClick();
    SetCell(d.SG_UserVar, 1, 0, QStringLiteral("Gr\u00f6\u00dfe"));
    SetCell(d.SG_UserVar, 1, 1, QStringLiteral("12"));
    // Both cells have reached the rows although OK was not pressed: an edit takes effect at once.
    EXPECT_EQ(v.Rows, (TRows{{"Projekt", "Tavlo"}, {"Gr\xF6\xDF" "e", "12"}}));
    // A name takes no "|": the file would split the entry there.
    SetCell(d.SG_UserVar, 1, 0, QStringLiteral("a|b"));
    EXPECT_EQ(v.Rows[1].Name, "ab");
    // The corrected name also goes back into the cell, so the grid and the rows agree.
    EXPECT_EQ(d.SG_UserVar->item(1, 0)->text(), QStringLiteral("ab"));
    SetCell(d.SG_UserVar, 1, 1, QStringLiteral("x|y"));   // texts may hold one
    EXPECT_EQ(v.Rows[1].Value, "x|y");
    // Rows changed by the document reader show on the next opening.
    v.Rows = {{"neu", "1"}};
    // The grid doesn't notice when the rows are changed from outside. Refresh rebuilds it from
    // them, here from two rows down to one.
    d.Refresh();
    EXPECT_EQ(d.SG_UserVar->rowCount(), 1);
    EXPECT_EQ(d.SG_UserVar->item(0, 0)->text(), QStringLiteral("neu"));
}

TEST_F(TextHelpers, DuplicateNamesKeepTheDialogOpenWithOneMessagePerPair)
{
    struct Case { int Language; QString Text; } cases[] = {
        {0, QStringLiteral("Die Variable \"a\" ist doppelt definiert.\nDoppelte Definitionen sind nicht erlaubt.\n"
                           "Entfernen Sie bitte eine der Variablen oder benennen Sie diese um.")},
        {1, QStringLiteral("The variable \"a\" is defined twice.\nMultiple definitions are not allowed.\n"
                           "Please delete or rename the variable.")},
        {2, QStringLiteral("La variable \"a\" est d\u00e9finie deux fois.\nLes d\u00e9finitions multiples ne sont pas "
                           "permises.\nEffacez ou renommez la variable s\u00b4il vous pla\u00eet.")},
    };
    for (const Case& c : cases) {
        Language = static_cast<Byte>(c.Language);
        // A new recorder for each language starts with no messages, so the count of one holds in
        // every round.
        TScriptedMessages messages;
        TUserVariables v;
        // Names are compared trimmed and without regard to case, so " A " clashes with "a". The
        // message names the first of the two.
        v.Rows = {{"a", "1"}, {"b", "2"}, {" A ", "3"}};
        TUserVariablenDlg d(v);
        int changes = 0;
        d.OnChange = [&changes](QObject*) { ++changes; };
        // Neither accepting nor rejecting gives -1. If it is still there after the click, the
        // dialog has not closed.
        d.setResult(-1);
        d.OKBtn->click();
        EXPECT_EQ(d.result(), -1) << "closed with duplicates";
        EXPECT_EQ(changes, 0);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, c.Text);
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
        EXPECT_EQ(v.Rows[2].Name, "A");   // trimmed on the way

        // Renamed: the dialog closes, sorted, and tells its owner.
        SetCell(d.SG_UserVar, 2, 0, QStringLiteral("c"));
        // With a, b and c the names are distinct. OnChange has to fire on this click only, so its
        // count goes from 0 to 1.
        d.OKBtn->click();
        EXPECT_EQ(d.result(), mrOk);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(TextHelpers, ClosingDropsNamelessRowsSortsAndKeepsOneRow)
{
    TUserVariables v;
    // The second row has a text but no name. The name alone decides, so it is dropped along with
    // the wholly empty row.
    v.Rows = {{"zeta", "z"}, {"", "nur Text"}, {"Alpha", "a"}, {"", ""}};
    TUserVariablenDlg d(v);
    // Rejecting does not bring the old rows back. They are cleaned up and sorted just as on OK.
    d.reject();   // any road out runs the same rules
    EXPECT_EQ(v.Rows, (TRows{{"Alpha", "a"}, {"zeta", "z"}}));
    EXPECT_EQ(d.SG_UserVar->rowCount(), 2);

    // Deleting the only data row leaves one empty row.
    v.Rows = {{"einzig", "1"}};
    d.Refresh();
    d.SG_UserVar->setCurrentCell(0, 0);
    d.B_DeleteClick();
    EXPECT_EQ(v.Rows, (TRows{{"", ""}}));
    EXPECT_EQ(d.SG_UserVar->rowCount(), 1);
    d.accept();
    // The rule against nameless rows stops at the last one: closing leaves a single empty row, so
    // the grid is never without a row.
    EXPECT_EQ(v.Rows, (TRows{{"", ""}}));
}

TEST_F(TextHelpers, SelectingACellTrimsAndWarnsButMoves)
{
    TScriptedMessages messages;
    TUserVariables v;
    v.Rows = {{"x ", "1"}, {"X", "2"}};
    TUserVariablenDlg d(v);
    // Moving to another cell runs the same trimming and duplicate check as OK, but it only warns.
    // "x " becomes "x", clashes with "X" and gives one message, and the selection still ends on
    // row 1.
    d.SG_UserVar->setCurrentCell(1, 1);
    EXPECT_EQ(v.Rows[0].Name, "x");
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(d.SG_UserVar->currentRow(), 1);
}

// ---- The extended text editor

struct TTextDialogs {
    // The order of the members matters. The variables dialog refers to Variables, and Ex refers to
    // both dialogs. Members are built from top to bottom and destroyed in reverse, so whatever is
    // referred to outlives its user.
    TUserVariables Variables;
    TUserVariablenDlg UserVariablen{Variables};
    TUserTexteDlg UserTexte{QString(), QString()};
    TExTextDlg Ex{UserVariablen, UserTexte};
};

// Looks an item up by the text it inserts, not by its caption, where "&" is doubled. Returns null
// if there is no such item.
QAction* ItemNamed(QMenu* M, const QString& Text)
{
    for (QAction* a : M->actions())
        if (TExTextDlg::ItemText(a) == Text) return a;
    return nullptr;
}

TEST_F(TextHelpers, FixedVariableInsertedAtTheCursorAndLeftOnTheClipboard)
{
    TTextDialogs d;
    QStringList items;
    for (QAction* a : d.Ex.Popup_Variable->actions()) items << TExTextDlg::ItemText(a);
    EXPECT_EQ(items, (QStringList{"<TIME>", "<DATE>", "<PAGENO>", "<PAGECOUNT>", "<PAGENAME>", "<FILENAME>",
                                  "<FILEPATH>", "<VERSION>"}));

    d.Ex.Edit1->setText(QStringLiteral("Seite  von 3"));
    // Position 6 lies between the two blanks. "<PAGENO>" has 8 characters, so the cursor ends at
    // 14, right behind it, ready for more typing.
    d.Ex.Edit1->setCursorPosition(6);
    d.Ex.PopupItemClick(ItemNamed(d.Ex.Popup_Variable, QStringLiteral("<PAGENO>")));
    EXPECT_EQ(d.Ex.Edit1->text(), QStringLiteral("Seite <PAGENO> von 3"));
    EXPECT_EQ(d.Ex.Edit1->cursorPosition(), 14);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("<PAGENO>"));

    // A selection is replaced.
    d.Ex.Edit1->setText(QStringLiteral("Datum: heute"));
    // The selection starts at 7, after "Datum: ", and its 5 characters are "heute".
    d.Ex.Edit1->setSelection(7, 5);
    d.Ex.PopupItemClick(ItemNamed(d.Ex.Popup_Variable, QStringLiteral("<DATE>")));
    EXPECT_EQ(d.Ex.Edit1->text(), QStringLiteral("Datum: <DATE>"));
}

TEST_F(TextHelpers, UserMenusRebuiltEachTimeAndInsertTheirExactText)
{
    TTextDialogs d;
    // The row whose name is only blanks gets no menu item, although it has a text. The same goes
    // for the blank text constant below.
    d.Variables.Rows = {{"R&D", "x"}, {"  ", "kein Name"}, {"Projekt", "p"}};
    d.UserTexte.SetRows({"Tom & Jerry", "   ", "Gr\xF6\xDF" "e"});
    // The menu is filled by this call, which returns true when there is something to show. Without
    // it the actions used below would not exist.
    ASSERT_TRUE(d.Ex.Popup_UserVarPopup());
    QStringList captions;
    for (QAction* a : d.Ex.Popup_UserVar->actions()) captions << a->text();
    // "&" doubled, so no letter is underlined and the item shows its text.
    EXPECT_EQ(captions, (QStringList{"<R&&D>", "<Projekt>"}));
    ASSERT_TRUE(d.Ex.Popup_UserTextPopup());
    ASSERT_EQ(d.Ex.Popup_UserText->actions().size(), 2);

    d.Ex.Edit1->clear();
    d.Ex.PopupItemClick(d.Ex.Popup_UserVar->actions()[0]);
    d.Ex.PopupItemClick(d.Ex.Popup_UserText->actions()[0]);
    d.Ex.PopupItemClick(d.Ex.Popup_UserText->actions()[1]);
    // Each item goes in at the cursor, which the one before left at the end, so the three texts
    // join up. "&" is single again, and the code-page text arrives as Unicode.
    EXPECT_EQ(d.Ex.Edit1->text(), QStringLiteral("<R&D>Tom & JerryGr\u00f6\u00dfe"));

    d.Variables.Rows = {{"Neu", ""}};
    ASSERT_TRUE(d.Ex.Popup_UserVarPopup());
    // One item, not three: the menu is emptied before it is filled, so names deleted in the
    // meantime can't be picked.
    EXPECT_EQ(d.Ex.Popup_UserVar->actions().size(), 1);
}

TEST_F(TextHelpers, EmptyMenusShowTheirMessage)
{
    struct Case { int Language; QString NoVariables, NoTexts; } cases[] = {
        {0, QStringLiteral("Es sind keine Anwender-Variablen definiert."),
         QStringLiteral("Es sind keine Textkonstanten definiert.")},
        {1, QStringLiteral("There are no user variables defined."), QStringLiteral("There are no text constants defined.")},
        {2, QStringLiteral("Il n\u00b4y a aucune variable de d\u00e9finie."),
         QStringLiteral("Il n\u00b4y a aucune constante Texte de d\u00e9finie.")},
    };
    for (const Case& c : cases) {
        Language = static_cast<Byte>(c.Language);
        TScriptedMessages messages;
        // The text constants are built without a file and hold one empty row. That counts as no
        // text, just as the blank variable name counts as no variable, so both menus give their
        // message instead of opening.
        TTextDialogs d;
        d.Variables.Rows = {{" ", "nur Text"}};
        EXPECT_FALSE(d.Ex.Popup_UserVarPopup());
        EXPECT_FALSE(d.Ex.Popup_UserTextPopup());
        ASSERT_EQ(messages.Shown().size(), 2u);
        EXPECT_EQ(messages.Shown()[0].Text, c.NoVariables);
        EXPECT_EQ(messages.Shown()[1].Text, c.NoTexts);
        for (const TMessageRequest& m : messages.Shown()) {
            EXPECT_EQ(m.Title, QStringLiteral("Tavlo"));
            EXPECT_EQ(m.Type, mtInformation);
        }
    }
}

TEST_F(TextHelpers, DefineButtonsSortAndOpenTheListDialogs)
{
    // Records the names of the dialogs that are opened. It has to exist before the buttons are
    // used, as a modal dialog would wait for a user.
    TScriptedDialogs dialogs;
    TTextDialogs d;
    d.Variables.Rows = {{"b", ""}, {"", "x"}, {"a", ""}};
    d.UserTexte.SetRows({"z", "", "y"});
    d.Ex.Button2Click();
    // Sorting and dropping nameless rows happens before the list dialog opens, so the user sees a
    // tidy list.
    EXPECT_EQ(d.Variables.Rows, (TRows{{"a", ""}, {"b", ""}}));
    d.Ex.Button1Click();
    EXPECT_EQ(d.UserTexte.Rows(), (TTexts{"y", "z"}));
    EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{"UserVariablenDlg", "UserTexteDlg"}));
}

TEST_F(TextHelpers, CaptionsInThreeLanguages)
{
    struct Case {
        int Language;
        const char16_t *Title, *Group, *Fixed, *User, *Const, *Define, *Cancel, *VarTitle, *Header0, *Add, *Close;
    } cases[] = {
        {0, u"Erweiterte Texteingabe", u"Text", u"Feste Variable einf\u00fcgen", u"Anwender-Variable einf\u00fcgen",
         u"Textkonstante einf\u00fcgen", u"Definieren...", u"&Abbrechen", u"Anwender-Variablen", u"Name", u"&Neue Zeile",
         u"&Schliessen"},
        {1, u"Extended text edit", u"Text", u"Insert fixed variable...", u"Insert user variable...",
         u"Insert text constant...", u"Define...", u"&Cancel", u"User variables", u"Name", u"New entry", u"&Close"},
        {2, u"Editer texte \u00e9tendu", u"Texte", u"Ins\u00e9rer variable fixe...", u"Ins\u00e9rer var. personnalisable...",
         u"Ins\u00e9rer constante texte...", u"D\u00e9finir...", u"&Annuler", u"Variables personnalisables", u"Nom",
         u"Nouvelle s\u00e9lection", u"&Fermer"},
    };
    for (const Case& c : cases) {
        Language = static_cast<Byte>(c.Language);
        // Built anew in each round, after Language is set, so that the captions come from that
        // language.
        TTextDialogs d;
        EXPECT_EQ(d.Ex.windowTitle(), QString::fromUtf16(c.Title));
        // The group box is found by its object name and read through the general "title" property.
        // If it is renamed in the dialog, findChild returns null and this line fails.
        EXPECT_EQ(d.Ex.findChild<QWidget*>(QStringLiteral("GroupBox1"))->property("title").toString(),
                  QString::fromUtf16(c.Group));
        EXPECT_EQ(d.Ex.B_Variable->text(), QString::fromUtf16(c.Fixed));
        // The numbers go in pairs: LMDButton2 and Button2 belong to the user variables, LMDButton1
        // and Button1 to the text constants.
        EXPECT_EQ(d.Ex.LMDButton2->text(), QString::fromUtf16(c.User));
        EXPECT_EQ(d.Ex.LMDButton1->text(), QString::fromUtf16(c.Const));
        EXPECT_EQ(d.Ex.Button1->text(), QString::fromUtf16(c.Define));
        EXPECT_EQ(d.Ex.Button2->text(), QString::fromUtf16(c.Define));
        EXPECT_EQ(d.Ex.CancelBtn->text(), QString::fromUtf16(c.Cancel));
        EXPECT_EQ(d.UserVariablen.windowTitle(), QString::fromUtf16(c.VarTitle));
        EXPECT_EQ(d.UserVariablen.SG_UserVar->horizontalHeaderItem(0)->text(), QString::fromUtf16(c.Header0));
        EXPECT_EQ(d.UserVariablen.B_Add->text(), QString::fromUtf16(c.Add));
        EXPECT_EQ(d.UserTexte.OKBtn->text(), QString::fromUtf16(c.Close));
    }
    Language = 0;
    EXPECT_EQ(TExTextDlg::HelpTopic, 6730);
    EXPECT_EQ(TUserTexteDlg::HelpTopic, 6740);
    EXPECT_EQ(TUserVariablenDlg::HelpTopic, 6750);
}

} // namespace
