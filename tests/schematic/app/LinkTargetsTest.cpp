// The main window's answers to the text dialog: the document's link
// targets and the extended text editor.
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/Form1.h"
#include "TavloProgramTest.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using LinkTargets = TavloProgramTest;

template <class T>
T* Add(TElementList& List, const AnsiString& Text, Byte Link)
{
    auto t = std::make_unique<T>();
    t->SetText(Text);
    t->LinkFlag = Link;
    T* raw = t.get();
    List.push_back(std::move(t));
    return raw;
}

// Two sheets: their own texts marked as targets, in sheet and list order;
// unmarked texts, pins and texts inside groups are not offered.
void FillDocument(TForm1& F)
{
    F.AddSheet("Zwei");
    TElementList& one = F.Sheets[0]->Elements;
    TElementList& two = F.Sheets[1]->Elements;
    Add<TText>(one, "Eingang", 1);
    Add<TText>(one, "kein Ziel", 0);
    Add<TKontakt>(one, "Pin", 1);
    auto g = std::make_unique<TGruppe>();
    Add<TText>(g->Children, "in der Gruppe", 1);
    one.push_back(std::move(g));
    Add<TText>(two, "Ausgang: A", 1);
    Add<TText>(one, "Ende", 1);
}

} // namespace

TEST_F(LinkTargets, TextsMarkedAsTargetsOnEverySheet)
{
    for (const int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        FillDocument(f);
        std::vector<AnsiString> targets{"kept"};
        f.WMCollectLinkTargets(targets);
        const AnsiString page = lang == 0 ? "Blatt " : "Page ";
        EXPECT_EQ(targets, (std::vector<AnsiString>{"kept", page + "1: Eingang", page + "1: Ende", page + "2: Ausgang: A"}))
            << lang;
    }
}

// The text dialog asks the window for the list each time its menu opens,
// and takes the text after the sheet; without the window it has none.
TEST_F(LinkTargets, TextDialogMenuFollowsTheDocument)
{
    {
        TForm1 f;
        FillDocument(f);
        TTextDlg& d = TextDlg();
        d.L_LinkZiel->setText(QStringLiteral("Alt"));
        d.Popup_LinkPopup();
        const QList<QAction*> items = d.Popup_Link->actions();
        ASSERT_EQ(items.size(), 5);
        EXPECT_EQ(items[0]->text(), QStringLiteral("Ziel entfernen"));
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_EQ(items[4]->text(), QStringLiteral("Blatt 2: Ausgang: A"));
        items[4]->trigger();
        EXPECT_EQ(d.L_LinkZiel->text(), QStringLiteral("Ausgang: A"));
    }
    EXPECT_FALSE(TextDialogsState().CollectLinkTargets);
}

TEST_F(LinkTargets, ExtendedEditorOpensOnTheTextDialogsField)
{
    TForm1 f;
    TScriptedDialogs dialogs;
    dialogs.Answer([&](QDialog& D) {
        EXPECT_EQ(&D, f.ExTextDlg);
        EXPECT_EQ(f.ExTextDlg->Edit1->text(), QStringLiteral("R12"));
        EXPECT_EQ(f.ExTextDlg->Edit1->selectedText(), QStringLiteral("12"));
        f.ExTextDlg->Edit1->setText(QStringLiteral("R<PAGENO>"));
        return static_cast<int>(mrOk);
    });
    TTextDlg& d = TextDlg();
    d.E_Text->setText(QStringLiteral("R12"));
    d.E_Text->setSelection(1, 2);
    d.B_ExTextClick();
    EXPECT_EQ(d.E_Text->text(), QStringLiteral("R<PAGENO>"));
    EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{QStringLiteral("ExTextDlg")}));
}

namespace {

// Three sheets: "Ziel" marked on sheets 1 and 3 (on 3 inside a group,
// after an unmarked "Ziel"), "ziel" marked on sheet 2.
struct TLinkDocument {
    TForm1& F;
    TText* OnOne;
    TText* OnThree;
    explicit TLinkDocument(TForm1& Form) : F(Form)
    {
        F.AddSheet("Zwei");
        F.AddSheet("Drei");
        F.SetTabIndex(0);
        OnOne = Add<TText>(F.Sheets[0]->Elements, "Ziel", 1);
        Add<TText>(F.Sheets[1]->Elements, "ziel", 1);
        Add<TText>(F.Sheets[2]->Elements, "Ziel", 0);
        auto g = std::make_unique<TGruppe>();
        OnThree = Add<TText>(g->Children, "Ziel", 1);
        Add<TText>(g->Children, "Ziel", 1);
        F.Sheets[2]->Elements.push_back(std::move(g));
    }
};

} // namespace

TEST_F(LinkTargets, FindLinkTargetTakesTheLastSheetAndCountsCase)
{
    TForm1 f;
    TLinkDocument doc(f);
    struct {
        const char* Name;
        bool Found;
        int Sheet;
        TText* Element;
    } cases[] = {
        {"Ziel", true, 2, doc.OnThree},   // sheets 1 and 3: the last, the first in its text order
        {"ziel", true, 1, nullptr},
        {"ZIEL", false, -1, nullptr},
        {"Zie", false, -1, nullptr},
        {"", false, -1, nullptr},
    };
    for (const auto& c : cases) {
        int sheet = -1;
        TText* element = nullptr;
        EXPECT_EQ(f.FindLinkTarget(c.Name, sheet, element), c.Found) << c.Name;
        EXPECT_EQ(sheet, c.Sheet) << c.Name;
        if (c.Element) {
            EXPECT_EQ(element, c.Element) << c.Name;
        }
        if (!c.Found) {
            EXPECT_EQ(element, nullptr) << c.Name;
        }
    }
}

// Following a link from sheet 2 reaches the target on sheet 3 with the
// zoom of sheet 2, the text selected and framed.
TEST_F(LinkTargets, FollowingALinkShowsTheTargetsSheet)
{
    TForm1 f;
    TLinkDocument doc(f);
    f.SetTabIndex(1);
    f.Sheets[1]->SetZoom(0.5f);
    TText* link = Add<TText>(f.Sheets[1]->Elements, "weiter", 0);
    link->LinkTarget = "Ziel";
    TText* other = Add<TText>(f.Sheets[1]->Elements, "anderes", 0);
    f.Sheets[1]->SetElementSelected(link, true);
    f.Sheets[1]->SetElementSelected(other, true);
    f.UpdateMenuState(f.Sheets[1]);
    ASSERT_TRUE(f.LinkFolgen1->isEnabled());
    TScriptedMessages messages;
    f.LinkFolgen1->trigger();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(f.TabIndex(), 2);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[2]);
    EXPECT_FLOAT_EQ(f.CurrentSheet->Zoom, 0.5f);
    EXPECT_TRUE(doc.OnThree->Selected);
    EXPECT_FALSE(link->Selected);
    EXPECT_FALSE(other->Selected);

    // A target of a sheet's own list is framed.
    TText* back = Add<TText>(f.Sheets[2]->Elements, "zurück", 0);
    back->LinkTarget = "ziel";
    f.Sheets[2]->SetElementSelected(back, true);
    f.LinkFolgen1Click();
    EXPECT_EQ(f.TabIndex(), 1);
    EXPECT_TRUE(f.CurrentSheet->FrameShown);
    EXPECT_FALSE(doc.OnThree->Selected);
}

TEST_F(LinkTargets, LinkWithoutTargetSaysSoAfterDeselecting)
{
    const char* texts[] = {"Link nicht gefunden.", "Link not found.", "Lien non trouvé."};
    for (const int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        TLinkDocument doc(f);
        TText* link = Add<TText>(f.Sheets[0]->Elements, "weiter", 0);
        link->LinkTarget = "ZIEL";
        f.Sheets[0]->SetElementSelected(link, true);
        f.Sheets[0]->SetElementSelected(doc.OnOne, true);
        TScriptedMessages messages;
        f.LinkFolgen1Click();
        ASSERT_EQ(messages.Shown().size(), 1u) << lang;
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(texts[lang]));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
        EXPECT_EQ(f.TabIndex(), 0);
        EXPECT_FALSE(link->Selected);
        EXPECT_FALSE(doc.OnOne->Selected);
    }
}

// The first selected text in the sheet's text order decides between a web
// address and a link target; only http and https addresses reach the
// desktop. Nothing selected: nothing happens.
TEST_F(LinkTargets, SelectedWebAddressOpensOnlyAsHttp)
{
    struct {
        const char* Shown;
        bool LinkFirst;
        const char* Opened;   // nullptr: nothing handed to the desktop
        int Tab;
    } cases[] = {
        {"www.example.com/a", false, "http://www.example.com/a", 0},
        {"https://example.org", false, "https://example.org", 0},
        {"www.example.com", true, nullptr, 2},      // the link target comes first
        {"http:/etc/passwd", false, nullptr, 0},    // no host: a local path
        {"httpd.conf", false, nullptr, 0},
    };
    for (const auto& c : cases) {
        TForm1 f;
        TLinkDocument doc(f);
        TElementList& list = f.Sheets[0]->Elements;
        TText* link = nullptr;
        if (c.LinkFirst) link = Add<TText>(list, "weiter", 0);
        TText* web = Add<TText>(list, c.Shown, 0);
        web->LinkTarget = "Ziel";   // a web address wins over its own target
        if (!c.LinkFirst) link = Add<TText>(list, "weiter", 0);
        link->LinkTarget = "Ziel";
        f.Sheets[0]->SetElementSelected(web, true);
        f.Sheets[0]->SetElementSelected(link, true);
        QStringList opened;
        TDesktop::SetOpener([&](const QUrl& U) {
            opened << U.toString();
            return true;
        });
        TScriptedMessages messages;
        f.LinkFolgen1Click();
        TDesktop::SetOpener({});
        EXPECT_EQ(opened, c.Opened ? QStringList{QString::fromLatin1(c.Opened)} : QStringList{}) << c.Shown;
        EXPECT_EQ(f.TabIndex(), c.Tab) << c.Shown;
        EXPECT_TRUE(messages.Shown().empty()) << c.Shown;
    }
    TForm1 f;
    TLinkDocument doc(f);
    TScriptedMessages messages;
    f.LinkFolgen1Click();
    EXPECT_EQ(f.TabIndex(), 0);
    EXPECT_TRUE(messages.Shown().empty());
}
