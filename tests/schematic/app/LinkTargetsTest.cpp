// The main window's answers to the text dialog: the document's link
// targets and the extended text editor.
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
