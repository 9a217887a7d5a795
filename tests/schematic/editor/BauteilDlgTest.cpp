// The component dialog on its own: its two widths, the pin table and the
// cuts of the stored texts.
#include "platform/Messages.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Rechteck.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Drives the component dialog without an editor around it. WithPins builds a component whose
// symbol holds a rectangle as child 0 and the pins from child 1 on, named "1", "2" and so on with
// the texts "P1", "P2". A test collects the pins into Kontakte, loads the component with
// ComponentToDialog, then works on the widgets or calls the click handlers directly;
// DialogToComponent writes the entries back. The remembered width and the language are globals, so
// tests that change them put them back.
std::unique_ptr<TBauteil> WithPins(int Pins)
{
    auto b = std::make_unique<TBauteil>();
    b->Symbol->Children.push_back(std::make_unique<TRechteck>());
    for (int i = 0; i < Pins; ++i) {
        auto p = std::make_unique<TKontakt>();
        p->PinName = std::to_string(i + 1);
        p->SetTextFont("P" + std::to_string(i + 1), p->Font, 30, false);
        b->Symbol->Children.push_back(std::move(p));
    }
    return b;
}

// Restores the remembered choice even when a failed ASSERT leaves the test early.
struct TContactsShownScope {
    Byte Saved = BauteilDlgContactsShown;
    ~TContactsShownScope() { BauteilDlgContactsShown = Saved; }
};

} // namespace

TEST(BauteilDlg, NarrowWithoutPinsWideByTheRememberedChoice)
{
    TContactsShownScope scope;
    // Asks for the wide form, so the narrow dialog below comes from the lack of pins and not from
    // the remembered choice.
    BauteilDlgContactsShown = 1;
    auto none = WithPins(0);
    TBauteilDlg n;
    n.Kontakte = CollectKontakte(none->Symbol->Children);
    n.ComponentToDialog(none.get());
    n.FormShow();
    EXPECT_FALSE(n.Wide());
    EXPECT_FALSE(n.B_Kontakte->isEnabled());
    EXPECT_FALSE(n.SG_Kontakte->isEnabled());

    auto two = WithPins(2);
    TBauteilDlg w;
    w.Kontakte = CollectKontakte(two->Symbol->Children);
    w.ComponentToDialog(two.get());
    w.FormShow();
    EXPECT_TRUE(w.Wide());
    // Shown, the dialog ends 14 pixels right of its last button.
    const auto rightOf = [](const QWidget* B) { return B->mapTo(B->window(), QPoint(B->width(), 0)).x(); };
    w.show();
    n.show();
    // Lets the pending show and layout events run, since the widths and positions are read right
    // after.
    QApplication::processEvents();
    const int wide = w.width();
    EXPECT_EQ(wide, rightOf(w.B_KontaktEdit) + 14);
    EXPECT_EQ(n.width(), rightOf(n.CancelBtn) + 14);
    // Each click turns the width over and remembers it: 1 becomes 0 here, and the second click
    // below brings back 1.
    w.B_KontakteClick();
    QApplication::processEvents();
    EXPECT_FALSE(w.Wide());
    EXPECT_EQ(BauteilDlgContactsShown, 0);
    EXPECT_LT(w.width(), wide);
    EXPECT_EQ(w.width(), rightOf(w.CancelBtn) + 14);
    w.B_KontakteClick();
    EXPECT_EQ(BauteilDlgContactsShown, 1);
    // Pin names are shown but not edited here; the texts are.
    EXPECT_FALSE(w.SG_Kontakte->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w.SG_Kontakte->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST(BauteilDlg, PinTableOnTheClipboard)
{
    auto k = WithPins(3);
    TBauteilDlg d;
    d.Kontakte = CollectKontakte(k->Symbol->Children);
    d.ComponentToDialog(k.get());
    // Has to exist before the click, so that the message is recorded and can be checked.
    TScriptedMessages messages;
    d.B_ClipboardClick();
    // Name, tab, text, and a CR LF after each pin, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\tP1\r\n2\tP2\r\n3\tP3\r\n"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Die Kontaktdaten wurden in die Zwischenablage kopiert"));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
}

TEST(BauteilDlg, StoredTextsAreCutAndTheValueStaysWithTheCaller)
{
    auto k = WithPins(1);
    k->ValueLabel->SetText("10k");
    TBauteilDlg d;
    d.Kontakte = CollectKontakte(k->Symbol->Children);
    d.ComponentToDialog(k.get());
    // 50 characters more than the 250 that are stored.
    const QString longText(300, QLatin1Char('x'));
    d.E_Bezeichner->setText(longText);   // as the extended text editor puts it in
    d.E_Beschreibung->setText(longText);
    d.E_SLText->setText(longText);
    d.E_Wert->setText(QStringLiteral("4k7"));
    d.RB_AutoNum->setChecked(true);
    d.CB_Slist->setChecked(false);
    d.SG_Kontakte->item(0, 1)->setText(QStringLiteral("VCC"));
    d.DialogToComponent(k.get());
    EXPECT_EQ(k->Prefix.size(), 250u);
    EXPECT_EQ(k->Description.size(), 250u);
    EXPECT_EQ(k->PartsListText.size(), 250u);
    EXPECT_EQ(k->AutoNumber, 1);
    EXPECT_EQ(k->InPartsList, 0);
    // DialogToComponent leaves the value alone: 4k7 was typed, yet the label still reads 10k, and
    // taking over the new value is up to the caller.
    EXPECT_EQ(k->ValueLabel->Text(), "10k");
    // Child 0 is the rectangle, so the single pin is child 1; the cast relies on that order.
    EXPECT_EQ(static_cast<TKontakt&>(*k->Symbol->Children[1]).Text(), "VCC");
}

TEST(BauteilDlg, Captions)
{
    const Byte saved = Language;
    const struct {
        Byte Lang;
        const char *Window, *Value, *Editor, *Cancel;
    } rows[] = {{0, "Bauteileigenschaften", "Wert", "&Editor...", "&Abbrechen"},
                {1, "Component properties", "Type/Value", "&Editor...", "&Cancel"},
                {2, "Propriétés composants", "Type/Valeur", "Editeur...", "&Annuler"}};
    for (const auto& r : rows) {
        // Must come before the dialog is made, because the captions are checked straight after
        // construction.
        Language = r.Lang;
        TBauteilDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(r.Window));
        EXPECT_EQ(d.GroupBox2->title(), QString::fromUtf8(r.Value));
        EXPECT_EQ(d.B_Editor->text(), QString::fromUtf8(r.Editor));
        EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8(r.Cancel));
        EXPECT_TRUE(d.OKBtn->isDefault());
    }
    // Reached even after a mismatch, as the EXPECT checks above don't end the test.
    Language = saved;
}
