// The pin list and the link list: their lines, their grids, and what the
// clipboard buttons copy.
#include "platform/Clipboard.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/KontaktListeDlg.h"
#include "schematic/app/LinkListeDlg.h"
#include "TavloProgramTest.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/Sheet.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// The pin's own name, such as "8", and its text, such as "VCC", are separate fields and become the
// third and fourth columns of the pin list.
TKontakt* AddPin(TElementList& List, const AnsiString& Name, const AnsiString& Text)
{
    auto p = std::make_unique<TKontakt>();
    p->PinName = Name;
    p->SetText(Text);
    TKontakt* raw = p.get();
    List.push_back(std::move(p));
    return raw;
}

// A component with a fixed designator and the pins given as name, text.
TBauteil* AddComponent(TSheet& S, TElementList& List, const AnsiString& Designator,
                       const std::vector<std::pair<AnsiString, AnsiString>>& Pins)
{
    auto b = std::make_unique<TBauteil>();
    b->DesignatorLabel->SetText(Designator);
    for (const auto& [name, text] : Pins) AddPin(b->Symbol->Children, name, text);
    S.InstallHooks(b.get());
    // Moving the unique_ptr into the list leaves the component where it is, so the pointer
    // outlives later growth of the list.
    TBauteil* raw = b.get();
    List.push_back(std::move(b));
    return raw;
}

// A line is sheet name, designator, pin name and pin text, parted by tabs. Groups are entered
// where they stand in the list, both in the sheet and inside a symbol, and C1, having no pins,
// gives no line.
TEST(ListContacts, EveryPinOfEveryComponent)
{
    TSheet s;
    s.SheetName = "Netzteil";
    TBauteil* r1 = AddComponent(s, s.Elements, "R1", {{"1", "IN"}});
    // A pin in a group of the symbol, a component in a group of the sheet.
    auto inner = std::make_unique<TGruppe>();
    AddPin(inner->Children, "2", "OUT");
    r1->Symbol->Children.push_back(std::move(inner));
    auto g = std::make_unique<TGruppe>();
    AddComponent(s, g->Children, "U1", {{"8", "VCC"}, {"4", "GND"}});
    s.Elements.push_back(std::move(g));
    AddComponent(s, s.Elements, "C1", {});
    // The entry already present must survive, because ListContacts appends and does not clear;
    // that lets one list collect several sheets.
    std::vector<AnsiString> lines{"kept"};
    s.ListContacts(lines);
    EXPECT_EQ(lines, (std::vector<AnsiString>{"kept", "Netzteil\tR1\t1\tIN", "Netzteil\tR1\t2\tOUT",
                                              "Netzteil\tU1\t8\tVCC", "Netzteil\tU1\t4\tGND"}));
}

using PinList = TavloProgramTest;

// What the pin-list dialog showed: its title, header and data rows.
struct TShownGrid {
    QString Title;
    QStringList Header;
    std::vector<QStringList> Rows;
};

TShownGrid Shown(QTableWidget& Grid, const QString& Title)
{
    TShownGrid g;
    g.Title = Title;
    // Each column must have a header item, since it is used without a check.
    for (int c = 0; c < Grid.columnCount(); ++c) g.Header << Grid.horizontalHeaderItem(c)->text();
    for (int r = 0; r < Grid.rowCount(); ++r) {
        QStringList row;
        // A table cell that was never filled has no item and is read as empty text, so a row has
        // as many entries as the grid has columns.
        for (int c = 0; c < Grid.columnCount(); ++c) row << (Grid.item(r, c) ? Grid.item(r, c)->text() : QString());
        g.Rows.push_back(row);
    }
    return g;
}

// Runs the pin-list command: the picker chooses Chosen, the list is shown,
// its clipboard button pressed.
TShownGrid RunPinList(TForm1& F, const std::vector<int>& Chosen, QString* PickerTitle = nullptr)
{
    TScriptedDialogs d;
    // Answers are used in the order they are queued, the picker first and the list second. The
    // casts to a reference throw if another dialog comes up, so a changed order does not go
    // unnoticed.
    d.Answer([&](QDialog& D) {
        auto& p = dynamic_cast<TAutoNumDlg&>(D);
        if (PickerTitle) *PickerTitle = p.windowTitle();
        // Drops whatever the picker had preselected, so that only the sheets in Chosen count.
        p.LB_Seiten->clearSelection();
        for (int i : Chosen) p.LB_Seiten->item(i)->setSelected(true);
        return static_cast<int>(mrOk);
    });
    TShownGrid shown;
    d.Answer([&](QDialog& D) {
        auto& k = dynamic_cast<TKontaktListeDlg&>(D);
        k.FormShow();
        // The texts are copied out while the dialog is open, and the caller gets plain strings
        // that no longer depend on it.
        shown = Shown(*k.SG1, k.windowTitle());
        k.Button2Click();
        return static_cast<int>(mrOk);
    });
    // Both dialogs have run by the time this returns, so the lambdas may refer to local variables.
    // If the list never appears, the result stays empty and the callers' row counts fail.
    F.Kontaktlisteerstellen1Click();
    return shown;
}

TEST_F(PinList, ChosenSheetsNumberedOrNot)
{
    TForm1 f;
    // Catches the message that follows the copying; no real box waits for a click.
    TScriptedMessages m;
    f.AddSheet("Zwei");
    f.AddSheet("Drei");
    AddComponent(*f.Sheets[0], f.Sheets[0]->Elements, "R1", {{"1", "A"}});
    AddComponent(*f.Sheets[2], f.Sheets[2]->Elements, "U1", {{"8", "VCC"}, {"4", "GND\tx"}});
    // The first sheet's name is read from the window instead of being written out here, because it
    // was not set by this test.
    const AnsiString first = f.Sheets[0]->SheetName;
    QString picker;
    TShownGrid g = RunPinList(f, {0, 2}, &picker);
    EXPECT_EQ(picker, QStringLiteral("Kontaktliste erstellen"));
    // Sheet 1 is left out; one pin from sheet 0 and two from sheet 2 make three rows.
    ASSERT_EQ(g.Rows.size(), 3u);
    EXPECT_EQ(g.Rows[0], (QStringList{AnsiToQString(first), "R1", "1", "A"}));
    // Tabs after the third stay in the pin's text.
    EXPECT_EQ(g.Rows[2], (QStringList{"Drei", "U1", "4", "GND\tx"}));

    // The number is the sheet's place in the document, not among the chosen ones: "Drei" is chosen
    // second but shows as 3.
    f.BlaetterNumerieren->setChecked(true);
    g = RunPinList(f, {0, 2});
    ASSERT_EQ(g.Rows.size(), 3u);
    EXPECT_EQ(g.Rows[0][0], "1: " + AnsiToQString(first));
    EXPECT_EQ(g.Rows[1][0], QStringLiteral("3: Drei"));
    // The clipboard holds the second, numbered run. Cells are parted by tabs and each row ends in
    // CR LF; the tab inside "GND\tx" is copied as it is, so that line has four tabs instead of
    // three.
    EXPECT_EQ(ClipboardText(), "1: " + AnsiToQString(first) + "\tR1\t1\tA\r\n3: Drei\tU1\t8\tVCC\r\n3: Drei\tU1\t4\tGND\tx\r\n");

    // Cancelled in the picker: no list.
    TScriptedDialogs none;
    // No answer is queued, so the picker does not return OK. The single dialog recorded is the
    // picker itself.
    f.Kontaktlisteerstellen1Click();
    EXPECT_EQ(none.Shown().size(), 1u);
}

// Without pins the list has its header and one empty row, which the
// clipboard gets as three tabs.
TEST_F(PinList, WithoutPinsInEveryLanguage)
{
    struct {
        const char* Title;
        QStringList Header;
        const char* Message;
    } texts[] = {
        {"Kontaktliste", {"Blatt", "Bauteil", "Kontakt", "Name"}, "Die Kontaktdaten wurden in die Zwischenablage kopiert"},
        {"Contact list", {"Page", "Component", "Contact", "Name"}, "The contact data is now in the clipboard"},
        {"Liste de contacts", {"Page", "Composant", "Contact", "Nom"},
         "Les données du contact sont maintenant dans le presse-papiers"},
    };
    // The language number is also the index into texts, so the rows there must stay in the order
    // German, English, French.
    for (int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        TScriptedMessages m;
        const TShownGrid g = RunPinList(f, {0});
        EXPECT_EQ(g.Title, QString::fromUtf8(texts[lang].Title));
        EXPECT_EQ(g.Header, texts[lang].Header);
        ASSERT_EQ(g.Rows.size(), 1u);
        EXPECT_EQ(g.Rows[0], (QStringList{"", "", "", ""}));
        EXPECT_EQ(ClipboardText(), QStringLiteral("\t\t\t\r\n"));
        // The message collector is new for each language, so one message means one for this run.
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, QString::fromUtf8(texts[lang].Message));
        EXPECT_EQ(m.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(m.Shown()[0].Type, mtInformation);
    }
}

// ---------------------------------------------------------------- link list

using LinkList = TavloProgramTest;

// Target makes the text a link to the text of that wording, and IsTarget marks it as a place links
// may lead to. The two are independent, and most links here leave IsTarget at 0.
TText* AddText(TSheet& S, TElementList& List, const AnsiString& Text, const AnsiString& Target, Byte IsTarget = 0)
{
    auto t = std::make_unique<TText>();
    t->SetText(Text);
    t->LinkTarget = Target;
    t->LinkFlag = IsTarget;
    S.InstallHooks(t.get());
    TText* raw = t.get();
    List.push_back(std::move(t));
    return raw;
}

// Unlike the pin list, this command opens no picker, so one answer is enough and the sheets of the
// whole document are covered.
TShownGrid RunLinkList(TForm1& F)
{
    TScriptedDialogs d;
    TShownGrid shown;
    d.Answer([&](QDialog& D) {
        auto& l = dynamic_cast<TLinkListeDlg&>(D);
        shown = Shown(*l.SG1, l.windowTitle());
        l.Button2Click();
        return static_cast<int>(mrOk);
    });
    F.Linklisteerstellen1Click();
    return shown;
}

TEST_F(LinkList, LinksWithTheirTargets)
{
    TForm1 f;
    f.AddSheet("Zwei");
    TSheet& one = *f.Sheets[0];
    TSheet& two = *f.Sheets[1];
    AddText(one, one.Elements, "zum Ausgang", "Ausgang");
    // Differs from the target "Ausgang" only in its first letter. Case counts in the search, so
    // this link finds nothing and shows question marks.
    AddText(one, one.Elements, "ins Leere", "ausgang");
    // Texts in groups point nowhere; targets in groups are found.
    auto g = std::make_unique<TGruppe>();
    AddText(one, g->Children, "in der Gruppe", "Ausgang");
    auto h = std::make_unique<TGruppe>();
    // The only text marked "Ausgang" lies inside a group on the second sheet, so the first link
    // resolves only if the search enters groups.
    AddText(two, h->Children, "Ausgang", "", 1);
    one.Elements.push_back(std::move(g));
    two.Elements.push_back(std::move(h));
    // Texts are code-page bytes.
    AddText(two, two.Elements, "zur\xFC" "ck", "Eingang");
    AddText(one, one.Elements, "Eingang", "", 1);
    // Rows name a sheet by its tab caption, which is taken from the window so that the check does
    // not depend on the start sheet's name.
    const QString a = f.Blatt_Tabs->tabText(0);
    TScriptedMessages m;
    const TShownGrid shown = RunLinkList(f);
    // Three links stand directly on a sheet. The one inside the group has a valid target and still
    // gets no row.
    ASSERT_EQ(shown.Rows.size(), 3u);
    EXPECT_EQ(shown.Rows[0], (QStringList{a, "zum Ausgang", "->", "Zwei", "Ausgang"}));
    EXPECT_EQ(shown.Rows[1], (QStringList{a, "ins Leere", "->", "???", "???"}));
    // Links may lead back to an earlier sheet, and the code-page byte FC in the link's text
    // arrives as ü.
    EXPECT_EQ(shown.Rows[2], (QStringList{"Zwei", QString::fromUtf8("zurück"), "->", a, "Eingang"}));
    EXPECT_EQ(ClipboardText(), a + "\tzum Ausgang\t->\tZwei\tAusgang\r\n" + a + "\tins Leere\t->\t???\t???\r\n" +
                                   QString::fromUtf8("Zwei\tzurück\t->\t") + a + "\tEingang\r\n");
    ASSERT_EQ(m.Shown().size(), 1u);
}

TEST_F(LinkList, WithoutLinksInEveryLanguage)
{
    struct {
        const char* Title;
        QStringList Header;
        const char* Message;
    } texts[] = {
        {"Linkliste", {"Blatt", "Linktext", "->", "Blatt", "Linktext"}, "Die Linkliste wurde in die Zwischenablage kopiert"},
        {"Link list", {"Page", "Link", "->", "Page", "Link"}, "The link list is now in the clipboard"},
        {"Liste de liens", {"Page", "Lien", "->", "Page", "Lien"},
         "La liste des liaison est maintenant dans le presse-papiers"},
    };
    for (int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        TScriptedMessages m;
        const TShownGrid g = RunLinkList(f);
        EXPECT_EQ(g.Title, QString::fromUtf8(texts[lang].Title));
        EXPECT_EQ(g.Header, texts[lang].Header);
        // An empty list still has one row; its five empty cells reach the clipboard as four tabs
        // and a line end.
        ASSERT_EQ(g.Rows.size(), 1u);
        EXPECT_EQ(ClipboardText(), QStringLiteral("\t\t\t\t\r\n"));
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, QString::fromUtf8(texts[lang].Message));
        EXPECT_EQ(m.Shown()[0].Title, QStringLiteral("Tavlo"));
    }
}

} // namespace
