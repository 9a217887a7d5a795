// The special-form dialog: its defaults and ranges, the text height
// following CB_TabText, the settings it edits, and its captions.
#include "schematic/editor/VieleckDlg.h"
#include "schematic/objects/ElementSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tavlo;

// Nothing is loaded or set before the checks, so they see the values and ranges the constructor
// leaves; the height check at the end then toggles CB_TabText itself.
TEST(VieleckDlg, DefaultsRangesAndTextHeight)
{
    TVieleckDlg d;
    struct TCase {
        QSpinBox* Spin;
        int Value, Min, Max;
    };
    const TCase cases[] = {
        {d.SE_Ecken, 5, 3, 360},           {d.SE_WinkelOffset, 0, 0, 360},
        {d.SE_SternZacken, 5, 3, 360},     {d.SE_SternWinkelOffset, 0, 0, 360},
        {d.SE_SternZackenTiefe, 50, 0, 100}, {d.SE_TabSpalten, 3, 1, 50},
        {d.SE_TabZeilen, 3, 1, 50},        {d.SE_TabTextHoehe, 80, 5, 100},
        {d.SE_SinusSchwingungen, 1, 1, 20},
    };
    for (const TCase& c : cases) {
        // All rows share the same three checks, so a failure names its spin box only through this
        // trace.
        SCOPED_TRACE(c.Spin->objectName().toStdString());
        EXPECT_EQ(c.Spin->value(), c.Value);
        EXPECT_EQ(c.Spin->minimum(), c.Min);
        EXPECT_EQ(c.Spin->maximum(), c.Max);
    }
    EXPECT_TRUE(d.RB_VieleckPolygon->isChecked());
    EXPECT_TRUE(d.RB_SternPolygon->isChecked());
    EXPECT_TRUE(d.CB_TabRahmen->isChecked());
    EXPECT_EQ(d.PageControl->count(), 4);
    // If the box is already unchecked, the first pass emits no toggled signal and so tests the
    // state as constructed; the next two test the change in both directions.
    for (bool on : {false, true, false}) {
        d.CB_TabText->setChecked(on);
        EXPECT_EQ(d.SE_TabTextHoehe->isEnabled(), on);
        EXPECT_EQ(d.L_TabTexthoehe->isEnabled(), on);
        EXPECT_EQ(d.L_TabZellenhoehe->isEnabled(), on);
    }
    EXPECT_EQ(TVieleckDlg::HelpTopic, 2100);
}

TEST(VieleckDlg, EditsTheSettingsItIsGiven)
{
    // Each number differs from the dialog's default and lies within its spin box's range. A
    // skipped field would show as its default, and a value out of range would come back clamped: 2
    // for Ecken would return as 3.
    TSpecialFormSettings s;
    s.Page = 2;
    s.Ecken = 7;
    s.VieleckPolygon = false;
    s.SternZackenTiefe = 30;
    s.SternPolygon = false;
    s.TabSpalten = 28;
    s.TabText = true;
    s.TabTextHoehe = 60;
    s.SinusSchwingungen = 3;
    TVieleckDlg d;
    d.LoadSettings(s);
    // The test never touches CB_TabText, so loading TabText alone has to enable the height.
    EXPECT_TRUE(d.SE_TabTextHoehe->isEnabled());
    TSpecialFormSettings back;
    d.SaveSettings(back);
    EXPECT_EQ(back.Page, 2);
    EXPECT_EQ(back.Ecken, 7);
    EXPECT_FALSE(back.VieleckPolygon);
    EXPECT_EQ(back.SternZackenTiefe, 30);
    EXPECT_FALSE(back.SternPolygon);
    EXPECT_EQ(back.TabSpalten, 28);
    EXPECT_TRUE(back.TabText);
    EXPECT_EQ(back.TabTextHoehe, 60);
    EXPECT_EQ(back.SinusSchwingungen, 3);
}

TEST(VieleckDlg, CaptionsInThreeLanguages)
{
    // Language outlives this test, so it is put back at the end. The checks in the loop are
    // EXPECT, not ASSERT, so a failed one still reaches that line.
    const Byte saved = Language;
    struct TCase {
        Byte Lang;
        const char *Title, *Cancel, *Page2, *Edges, *Depth, *Text, *Cell, *Waves;
    } cases[] = {
        {0, "Spezialform", "&Abbrechen", "Stern", "Zacken:", "Zackentiefe:", "Textfelder hinterlegen",
         "% der Zellenhoehe", "Schwingungen:"},
        {1, "Special form", "&Cancel", "Star", "Edges:", "Edge depth:", "Text labels", "% of cell height", "Waves:"},
        {2, "Formes spéciales", "&Annuler", "Etoile", "Bords:", "Profond.bords:", "Etiquette texte",
         "% hauteur cellule", "Ondulations:"},
    };
    for (const TCase& c : cases) {
        Language = c.Lang;
        // Built anew in each pass, after Language is set, because the captions are checked as
        // construction leaves them.
        TVieleckDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.Title));
        // text() keeps the mnemonic's ampersand, so the expected strings carry it too.
        EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8(c.Cancel));
        EXPECT_EQ(d.PageControl->tabText(1), QString::fromUtf8(c.Page2));
        EXPECT_EQ(d.Label3->text(), QString::fromUtf8(c.Edges));
        EXPECT_EQ(d.Label5->text(), QString::fromUtf8(c.Depth));
        EXPECT_EQ(d.CB_TabText->text(), QString::fromUtf8(c.Text));
        EXPECT_EQ(d.L_TabZellenhoehe->text(), QString::fromUtf8(c.Cell));
        EXPECT_EQ(d.Label7->text(), QString::fromUtf8(c.Waves));
    }
    Language = saved;
}
