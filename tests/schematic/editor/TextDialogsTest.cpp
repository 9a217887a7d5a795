// The text, text-block, pin and inscription-font dialogs.
#include "platform/Messages.h"
#include "schematic/editor/BTFontDlg.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/KontaktDlg.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/editor/TextRectDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Switches the global Language for one block. Scopes in a loop body end with each round, so every
// row starts from the language that was set before the loop.
struct TLanguageScope {
    Byte Saved = Language;
    explicit TLanguageScope(Byte L) { Language = L; }
    ~TLanguageScope() { Language = Saved; }
};

// The five default fonts, put back afterwards.
struct TDefaultFontsScope {
    // Restored by index, so the order here must be the order of All(); swapping two entries in one
    // list alone would give fonts back to the wrong kind of text.
    TDefaultFont Saved[5] = {TextDefaultFont, TextRectDefaultFont, ContactDefaultFont, ValueDefaultFont,
                             DesignatorDefaultFont};
    TDefaultFontsScope()
    {
        // Height 1 differs from the heights the tests store (77 or 66), so a default font that was
        // written can be told from one left alone.
        for (TDefaultFont* f : All()) *f = TDefaultFont{"Arial", 1, 0, 0, 0};
    }
    ~TDefaultFontsScope()
    {
        int i = 0;
        for (TDefaultFont* f : All()) *f = Saved[i++];
    }
    // Hands out the addresses of the global fonts, not copies, so writing through the pointers
    // changes the defaults themselves and a row can name its target by address.
    static std::vector<TDefaultFont*> All()
    {
        return {&TextDefaultFont, &TextRectDefaultFont, &ContactDefaultFont, &ValueDefaultFont, &DesignatorDefaultFont};
    }
};

// Link targets and the extended editor as a main window would give them.
struct TStateScope {
    TTextDialogsState State;
    // Only the address of State is registered, so tests can fill in its callbacks afterwards. The
    // destructor body takes the registration back before the member is destroyed, so no pointer to
    // a dead object remains.
    TStateScope() { SetTextDialogsState(&State); }
    ~TStateScope() { SetTextDialogsState(nullptr); }
};

// Gives the entries in menu order with "-" for a separator, so that one list comparison checks
// texts, order and separators together.
QStringList MenuTexts(QMenu* Menu)
{
    QStringList out;
    for (QAction* a : Menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Which default font a confirmed text sets: ordinary texts the text font,
// fixed pins the pin font, a fixed text that is the current language's
// value placeholder (exactly) the value font, any other fixed text the
// designator font.
TEST(TextDlg, StoreAsDefaultFontTargets)
{
    // The same fixed text changes target with the language: "[Value]" sets the value font in
    // language 1 but the designator font in 0 and 2. "[wert]" shows that case counts, and the
    // first row that the placeholder means nothing in a text that is not fixed.
    const struct {
        Byte Lang;
        bool Pin;
        Byte Fixed;
        const char* Text;
        TDefaultFont* Target;
    } rows[] = {
        {0, false, 0, "[Wert]", &TextDefaultFont},
        {0, true, 1, "X1", &ContactDefaultFont},
        {0, false, 1, "[Wert]", &ValueDefaultFont},
        {0, false, 1, "[Value]", &DesignatorDefaultFont},
        {0, false, 1, "[wert]", &DesignatorDefaultFont},
        {0, false, 1, "R1", &DesignatorDefaultFont},
        {1, false, 1, "[Value]", &ValueDefaultFont},
        {1, false, 1, "[Wert]", &DesignatorDefaultFont},
        {2, false, 1, "[Valeur]", &ValueDefaultFont},
        {2, false, 1, "[Value]", &DesignatorDefaultFont},
        {2, false, 0, "Texte", &TextDefaultFont},
    };
    // One shared dialog serves all rows and keeps its fields between them, so font and height are
    // set anew in each round.
    TTextDlg& d = TextDlg();
    for (const auto& r : rows) {
        TLanguageScope lang(r.Lang);
        TDefaultFontsScope fonts;
        // A pin is passed on as a TText pointer, so StoreAsDefaultFont has to tell the kinds apart
        // from the object itself.
        std::unique_ptr<TText> t = r.Pin ? std::make_unique<TKontakt>() : std::make_unique<TText>();
        t->SetText(r.Text);
        t->Undeletable = r.Fixed;
        d.FontDialog = TFontChoice{QStringLiteral("Courier New"), true, false, false, false, 0x0000FF};
        d.SE_mmHoehe->setValue(77);
        // The name, style and colour come from FontDialog and the height from the spin box; the
        // element only decides which default font receives them.
        d.StoreAsDefaultFont(t.get());
        for (TDefaultFont* f : TDefaultFontsScope::All()) {
            // Exactly one of the five may change: the target takes height 77, and the other four
            // must still have the 1 set by the scope.
            const bool target = f == r.Target;
            EXPECT_EQ(f->Height, target ? 77 : 1) << int(r.Lang) << " " << r.Text;
            if (target) {
                EXPECT_EQ(f->Name, "Courier New");
                EXPECT_EQ(f->Bold, 1);
                EXPECT_EQ(f->Italic, 0);
                EXPECT_EQ(f->Color, 0x0000FF);
            }
        }
    }
}

// Loading a text, then a font chosen and the dialog cancelled: the caller
// saves nothing, so the element and the default fonts stay.
TEST(TextDlg, LoadsATextAndACancelLeavesEverything)
{
    TDefaultFontsScope fonts;
    TTextDlg& d = TextDlg();
    TText t;
    TTextFont f;
    f.Name = "Arial";
    f.Style = fsItalic;
    f.Color = 0x00FF00;
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and \xDFe would be read as one number. The element holds code-page bytes; the dialog shows
    // them as Unicode.
    t.SetTextFont("Gr\xFC\xDF" "e", f, 45, true);
    t.LinkFlag = 1;
    t.LinkTarget = "Ziel";
    d.LoadFromElement(&t);
    EXPECT_EQ(d.E_Text->text(), QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_EQ(d.SE_mmHoehe->value(), 45);
    EXPECT_TRUE(d.CB_Rechts->isChecked());
    EXPECT_TRUE(d.FontDialog.Italic);
    EXPECT_EQ(d.FontDialog.Color, 0x00FF00);
    EXPECT_EQ(d.L_LinkZiel->text(), QStringLiteral("Ziel"));
    EXPECT_TRUE(d.CB_Link->isChecked());

    TScriptedDialogs dialogs;
    dialogs.AnswerFont([](TFontChoice& F) {
        // The chooser is opened with size 24 although the text's height is 45: the height belongs
        // to the spin box and is not taken from the font choice.
        EXPECT_EQ(F.Size, 24);
        F.Name = QStringLiteral("Courier New");
        F.Bold = true;
        return true;
    });
    // Plays the user inside the running dialog: the font button uses up the font answer queued
    // above, then the text is edited, then the dialog is cancelled.
    dialogs.Answer([&](QDialog&) {
        d.Button1Click();
        d.E_Text->setText(QStringLiteral("anders"));
        return mrCancel;
    });
    const TTextFont before = t.Font;
    // The caller's side of the contract: the dialog changes only its own fields, and the element
    // is written by SaveToElement after mrOk.
    if (TDialogService::Execute(d) == mrOk) d.SaveToElement(&t);
    EXPECT_EQ(t.Text(), "Gr\xFC\xDF" "e");
    EXPECT_EQ(t.Font, before);
    EXPECT_EQ(TextDefaultFont.Height, 1);
    EXPECT_EQ(TextDefaultFont.Name, "Arial");
}

// Typed text is stored as code-page bytes, "?" for what the code page
// cannot hold, at most 254 of them; link targets at most 255.
TEST(TextDlg, TypedTextBecomesCodePageBytes)
{
    TDefaultFontsScope fonts;
    TTextDlg& d = TextDlg();
    // Three cases in one text: the umlaut becomes byte C4, the euro sign the single byte 80, and
    // the check mark, which the code page lacks, a question mark.
    d.E_Text->setText(QStringLiteral("\u00c4 \u20ac \u2713"));
    d.L_LinkZiel->setText(QString(300, QLatin1Char('z')));
    TText t;
    d.SaveToElement(&t);
    EXPECT_EQ(t.Text(), "\xC4 \x80 ?");
    EXPECT_EQ(t.LinkTarget.size(), 255u);
    // The limit already applies in TypedText, before anything is saved: 400 characters come back
    // as 254.
    d.E_Text->setText(QString(400, QLatin1Char('x')));
    EXPECT_EQ(d.TypedText().size(), 254u);
}

// The link menu is rebuilt at every opening from the main window's list:
// the remove item only while a target is set, the separator, one item per
// target; choosing takes the text after "Blatt n: ".
TEST(TextDlg, LinkMenuFromTheTargetList)
{
    TLanguageScope lang(0);
    TStateScope state;
    TScriptedMessages messages;
    // The second name contains a colon and an ampersand of its own. Only the first ": " ends the
    // sheet prefix, and the ampersand is doubled in the menu, where Qt would otherwise take a
    // single one as a shortcut mark.
    state.State.CollectLinkTargets = [](std::vector<AnsiString>& T) {
        T.push_back("Blatt 1: Eingang");
        T.push_back("Blatt 2: A: B & C");
    };
    TTextDlg& d = TextDlg();
    // The shared dialog may still hold a target from an earlier test, and that would add the
    // remove item and shift the indexes used below.
    d.L_LinkZiel->clear();
    // An entry left over from an earlier opening; the size of 2 below shows that the list is
    // emptied before the callback appends to it.
    d.LinkTargets.push_back("stale");
    d.Popup_LinkPopup();
    EXPECT_EQ(MenuTexts(d.Popup_Link), (QStringList{"-", "Blatt 1: Eingang", "Blatt 2: A: B && C"}));
    EXPECT_EQ(d.LinkTargets.size(), 2u);
    // Without the remove item the separator is at 0 and the targets start at 1, so action 2 is the
    // second target. Its name arrives with a single ampersand, unlike the menu text.
    d.Popup_Link->actions()[2]->trigger();
    EXPECT_EQ(d.L_LinkZiel->text(), QStringLiteral("A: B & C"));

    // A target is set now, so the remove item comes first and each later entry moves down by one.
    d.Popup_LinkPopup();
    EXPECT_EQ(MenuTexts(d.Popup_Link),
              (QStringList{"Ziel entfernen", "-", "Blatt 1: Eingang", "Blatt 2: A: B && C"}));
    // The tag tells the items apart: -1 removes the target, and a target item carries its index in
    // LinkTargets, so action 3 has tag 1.
    EXPECT_EQ(TTextDlg::ItemTag(d.Popup_Link->actions()[0]), -1);
    EXPECT_EQ(TTextDlg::ItemTag(d.Popup_Link->actions()[3]), 1);
    d.Popup_Link->actions()[0]->trigger();
    EXPECT_TRUE(d.L_LinkZiel->text().isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(TextDlg, EmptyLinkListIsReportedInEachLanguage)
{
    TStateScope state;
    // The callback is present but adds nothing, which is the case that brings up the message.
    state.State.CollectLinkTargets = [](std::vector<AnsiString>&) {};
    const char* const texts[] = {"Es sind keine m\u00f6glichen Links definiert.",
                                 "There are no possible links defined.",
                                 "Il n\u00b4y a aucun lien possible de d\u00e9fini."};
    const char* const remove[] = {"Ziel entfernen", "Delete link", "Effacer lien"};
    for (Byte lang = 0; lang < 3; ++lang) {
        // The shared dialog lives on through all three rounds, so message and menu texts must be
        // looked up at each opening and not kept from its creation.
        TLanguageScope l(lang);
        TScriptedMessages messages;
        TTextDlg& d = TextDlg();
        // With a target set, the remove item is offered even though there is nothing to choose;
        // the menu then ends with the separator.
        d.L_LinkZiel->setText(QStringLiteral("Alt"));
        d.Popup_LinkPopup();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(texts[lang]));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
        EXPECT_EQ(MenuTexts(d.Popup_Link), (QStringList{QString::fromUtf8(remove[lang]), "-"}));
    }
}

// A fixed text (a component label, a pin) opens with its text and link
// controls disabled.
TEST(TextDlg, FixedTextDisablesTextAndLinks)
{
    TTextDlg& d = TextDlg();
    for (const bool fixed : {true, false}) {
        // The caller marks a fixed text only by disabling E_Text; FormShow passes that state on to
        // the other controls. The second round shows that it also enables them again.
        d.E_Text->setEnabled(!fixed);
        d.FormShow();
        for (QWidget* w : std::initializer_list<QWidget*>{d.B_ExText, d.CB_Link, d.L_LinkZiel, d.Label3, d.GroupBox2})
            EXPECT_EQ(w->isEnabled(), !fixed) << w->objectName().toStdString();
    }
}

// "..." hands text and selection to the extended editor and takes its
// text back on OK only; the pin dialog's does the same.
TEST(TextDlg, ExtendedEditorGetsTheSelection)
{
    TStateScope state;
    int start = -1, length = -1;
    bool confirm = true;
    state.State.EditExtendedText = [&](QString& Text, int S, int L) {
        start = S;
        length = L;
        // The text is changed even when the answer is false, so an unchanged field after that
        // proves that the dialog drops the edited copy.
        Text = QStringLiteral("<PAGENO>") + Text;
        return confirm;
    };
    TTextDlg& d = TextDlg();
    d.E_Text->setText(QStringLiteral("Seite 1"));
    // Positions count from 0, so start 2 and length 3 select "ite" in "Seite 1".
    d.E_Text->setSelection(2, 3);
    d.B_ExTextClick();
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(d.E_Text->text(), QStringLiteral("<PAGENO>Seite 1"));

    TKontaktDlg k;
    k.E_Text->setText(QStringLiteral("GND"));
    confirm = false;
    k.B_ExTextClick();
    EXPECT_EQ(k.E_Text->text(), QStringLiteral("GND"));
    confirm = true;
    k.B_ExTextClick();
    EXPECT_EQ(k.E_Text->text(), QStringLiteral("<PAGENO>GND"));
}

// Alignment bytes and radio buttons both ways: 0 left, 2 centred, 1
// right.
TEST(TextRectDlg, AlignmentMapAndSave)
{
    TDefaultFontsScope fonts;
    TTextRectDlg& d = TextRectDlg();
    const struct {
        Byte Alignment;
        QRadioButton* Button;
    } rows[] = {{0, d.RB_Links}, {2, d.RB_Zentriert}, {1, d.RB_Rechts}};
    // Each row loads one alignment and saves it without touching the buttons, so both directions
    // of the mapping must agree for the byte to come back.
    for (const auto& r : rows) {
        TTextRect t;
        t.Lines = {"eins", "zwei"};
        t.Font.Name = "Arial";
        t.Font.Height = 55;
        t.Font.Style = fsBold;
        t.Alignment = r.Alignment;
        d.LoadFromElement(&t);
        EXPECT_TRUE(r.Button->isChecked()) << int(r.Alignment);
        EXPECT_EQ(d.SE_mmHoehe->value(), 55);
        // The memo keeps its 8-point font whatever the element's height, here 55.
        EXPECT_EQ(d.Memo1->font().pointSize(), 8);
        d.SE_mmHoehe->setValue(66);
        // Two lines, the second too long: saving cuts it from 300 to 250 characters and leaves
        // LineElements with one entry per line.
        d.Memo1->setPlainText(QStringLiteral("a\n") + QString(300, QLatin1Char('b')));
        d.SaveToElement(&t);
        EXPECT_EQ(t.Alignment, r.Alignment);
        EXPECT_EQ(t.Lines.size(), 2u);
        EXPECT_EQ(t.Lines[1].size(), 250u);
        EXPECT_EQ(t.LineElements.size(), 2u);
        EXPECT_EQ(t.Font.Height, 66);
        // Saving also makes the font the default for new text blocks and notes the height in the
        // dialogs' shared state. Bold comes from the loaded element, 66 from the spin box.
        EXPECT_EQ(TextRectDefaultFont.Height, 66);
        EXPECT_EQ(TextRectDefaultFont.Bold, 1);
        EXPECT_EQ(TextDialogsState().TextRectHeight, 66);
    }
}

TEST(TextRectDlg, OneLineTextIsSelectedOnShow)
{
    TTextRectDlg& d = TextRectDlg();
    for (const bool oneLine : {true, false}) {
        TTextRect t;
        // The two-line text is loaded into the same dialog after the one-line text was selected,
        // so it must also end up without the old selection.
        t.Lines = oneLine ? std::vector<AnsiString>{"Hallo Welt"} : std::vector<AnsiString>{"Hallo", "Welt"};
        d.LoadFromElement(&t);
        d.FormShow();
        EXPECT_EQ(d.Memo1->textCursor().hasSelection(), oneLine);
        if (oneLine) EXPECT_EQ(d.Memo1->textCursor().selectedText(), QStringLiteral("Hallo Welt"));
    }
}

// The pin dialog sets its captions whenever it is shown, calls the
// caller's handler for the font and stores its fields as the record holds
// them.
TEST(KontaktDlg, CaptionsAtShowCallbackAndLimits)
{
    TKontaktDlg d;
    {
        // The inner block ends the French language before the second FormShow, which then has to
        // replace the captions already set in the same dialog.
        TLanguageScope lang(2);
        d.FormShow();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Contact"));
        EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Propri\u00e9t\u00e9s"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Nom:"));
        EXPECT_EQ(d.Button1->text(), QStringLiteral("&Fonte..."));
    }
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kontakt"));
    EXPECT_EQ(d.Button1->text(), QStringLiteral("&Schrift..."));
    d.Button1->click();   // no handler: nothing happens
    int calls = 0;
    d.OnFontClick = [&] { ++calls; };
    d.Button1->click();
    EXPECT_EQ(calls, 1);
    // The check mark is not in the code page, so each becomes "?". The name is cut at 255 bytes,
    // the text one earlier at 254.
    d.E_Name->setText(QString(300, QChar(0x2713)));
    d.E_Text->setText(QString(300, QLatin1Char('t')));
    EXPECT_EQ(d.PinName(), AnsiString(255, '?'));
    EXPECT_EQ(d.PinText().size(), 254u);
}

// The preview's label heights are -(v / 10 / 3 * 39) rounded half to even
// and the designator stands above the component by 1.1 times that plus 4.
TEST(BTFontDlg, PreviewHeightsAndPosition)
{
    TBTFontDlg d;
    EXPECT_EQ(d.SE_Bez_mmHoehe->value(), 24);
    EXPECT_EQ(d.SE_Wert_mmHoehe->minimum(), 1);
    EXPECT_EQ(d.SE_Wert_mmHoehe->maximum(), 10000);
    EXPECT_TRUE(d.RB_Markierte->isChecked());
    const struct {
        int Value, Height, Above;
    } rows[] = {
        {24, -31, 34},        // 31.2; 34.1
        {5, -6, 7},           // 6.5 goes to 6; 6.6
        {15, -20, 22},        // 19.5 goes to 20; 22.0
        {25, -32, 35},        // 32.5 goes to 32; 35.2
        {50, -65, 72},        // 71.5 goes to 72
        {1, -1, 1},           // 1.3; 1.1
        {10000, -13000, 14300},
    };
    for (const auto& r : rows) {
        d.SE_Bez_mmHoehe->setValue(r.Value);
        d.SE_Wert_mmHoehe->setValue(r.Value);
        // A spin box sends no change signal when it is set to the value it already has, as
        // SE_Bez_mmHoehe is by the first row's 24. Calling the handlers directly has the heights
        // worked out in that case too.
        d.SE_Bez_mmHoeheChange();
        d.SE_Wert_mmHoeheChange();
        // The heights are negative, which stands for the character height in pixels; the label's
        // pixelSize below is the same number without the sign.
        EXPECT_EQ(d.BezFontHeight, r.Height) << r.Value;
        EXPECT_EQ(d.WertFontHeight, r.Height) << r.Value;
        EXPECT_EQ(d.L_Bez->font().pixelSize(), -r.Height) << r.Value;
        // The distance is worked out from the height already rounded: for 25, 32.5 becomes 32, and
        // 1.1 times 32 is 35.2, so 35 and the fixed 4 make 39 pixels. Taking 32.5 instead would
        // give 35.75 and so 36.
        EXPECT_EQ(d.L_Bez->y(), d.SH_Rect->y() - r.Above - 4) << r.Value;
    }
    const int wertY = d.L_Wert->y();
    // Only the designator moves with its height; the value label keeps its top edge when its own
    // height changes.
    d.SE_Wert_mmHoehe->setValue(200);
    EXPECT_EQ(d.L_Wert->y(), wertY);
}

TEST(BTFontDlg, FontButtonsTakeTheChoiceAndKeepTheHeight)
{
    TScriptedDialogs dialogs;
    // Only one font answer is queued, so the first button gets this choice and the second request
    // ends as cancelled.
    dialogs.AnswerFont([](TFontChoice& F) {
        EXPECT_EQ(F.Size, 24);
        F.Name = QStringLiteral("Courier New");
        F.Italic = true;
        return true;
    });
    TBTFontDlg d;
    d.SE_Bez_mmHoehe->setValue(40);
    d.B_BezClick();
    EXPECT_EQ(d.BezFont.Name, QStringLiteral("Courier New"));
    EXPECT_TRUE(d.L_Bez->font().italic());
    // Still the height from the spin box, 40 / 10 / 3 * 39 = 52, and not the size 24 in the font
    // choice.
    EXPECT_EQ(d.L_Bez->font().pixelSize(), 52);
    d.B_WertClick();   // cancelled
    EXPECT_EQ(d.WertFont.Name, QStringLiteral("Arial"));
}

TEST(TextDialogs, CaptionsInThreeLanguages)
{
    const struct {
        Byte Lang;
        const char *Link, *Rect, *Site, *Preview;
    } rows[] = {
        {0, "Als Ziel freigeben", "Mengentext", "Aktuelle Seite", "Vorschau"},
        {1, "Available as target", "Textrect", "Current site", "Preview"},
        {2, "Dispo. Comme cible", "Texte-Long", "Site courant", "Vue pr\u00e9liminaire"},
    };
    for (const auto& r : rows) {
        TLanguageScope lang(r.Lang);
        // New dialogs are made in each round, not the shared ones, because these captions are read
        // without showing the dialogs and so must follow the language at creation. The pin dialog,
        // which sets its captions when shown, is tested separately.
        TTextDlg t;
        TTextRectDlg b;
        TBTFontDlg f;
        EXPECT_EQ(t.CB_Link->text(), QString::fromUtf8(r.Link));
        EXPECT_EQ(b.windowTitle(), QString::fromUtf8(r.Rect));
        EXPECT_EQ(f.RB_Seite->text(), QString::fromUtf8(r.Site));
        EXPECT_EQ(f.GroupBox3->title(), QString::fromUtf8(r.Preview));
    }
}
