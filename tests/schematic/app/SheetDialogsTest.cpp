// The sheet setup and insert-position dialogs, driven as a user would.
#include "schematic/app/BlattEinfuegenDlg.h"
#include "schematic/app/BlattEinrichtenDlg.h"
#include "schematic/objects/ElementSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// The user picks a format from the list.
void Pick(TBlattEinrichten_Dlg& D, int Index)
{
    // The handler is called by hand after the index is set. It is CB_FormatChange that puts the
    // sizes in the fields, and the checks that follow read those fields.
    D.CB_Format->setCurrentIndex(Index);
    D.CB_FormatChange();
}

std::pair<int, int> Sizes(const TBlattEinrichten_Dlg& D) { return {D.SE_Breite->value(), D.SE_Hoehe->value()}; }

} // namespace

TEST(SheetSetupDialog, FormatsAndOrientation)
{
    TBlattEinrichten_Dlg d;
    d.RB_Hoch->setChecked(true);
    d.SizesPortrait = true;
    // Index 0, the free format, comes last so that the fields hold 162 x 229 when it is picked.
    // Picked from the list it sets 50 x 50, while entering a size field (below) also leads to
    // index 0 but leaves the sizes alone.
    const struct {
        int Index;
        int W, H;
    } portrait[] = {{2, 210, 297}, {3, 148, 209}, {4, 250, 354}, {5, 176, 249}, {6, 324, 458}, {8, 162, 229},
                    {0, 50, 50}};
    for (const auto& c : portrait) {
        Pick(d, c.Index);
        EXPECT_EQ(Sizes(d), std::pair(c.W, c.H)) << c.Index;
    }
    Pick(d, 2);
    d.RB_Quer->setChecked(true);   // landscape swaps what the fields hold
    EXPECT_EQ(Sizes(d), std::pair(297, 210));
    EXPECT_FALSE(d.SizesPortrait);
    // With landscape checked, a picked format arrives already turned, wider than high, so no
    // second swap is needed.
    Pick(d, 1);
    EXPECT_EQ(Sizes(d), std::pair(420, 297));

    // Entering a size field makes the sheet a free format; the sizes stay.
    Pick(d, 2);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(d.SE_Breite, &in);
    EXPECT_EQ(d.CB_Format->currentIndex(), 0);
    EXPECT_EQ(Sizes(d), std::pair(297, 210));
}

TEST(SheetSetupDialog, FillingForASheetSwapsNothing)
{
    for (const bool portrait : {false, true}) {
        TBlattEinrichten_Dlg d;
        // The handler is left out here on purpose: the sizes are filled in by the test, as for an
        // existing sheet.
        d.CB_Format->setCurrentIndex(2);
        d.SE_Breite->setValue(portrait ? 210 : 297);
        d.SE_Hoehe->setValue(portrait ? 297 : 210);
        // SizesPortrait says which way round the fields stand now. It has to be set before the
        // button is checked. A flag that disagrees with the button makes the check swap 210 x 297
        // into 297 x 210.
        d.SizesPortrait = portrait;
        (portrait ? d.RB_Hoch : d.RB_Quer)->setChecked(true);
        EXPECT_EQ(Sizes(d), portrait ? std::pair(210, 297) : std::pair(297, 210));
        EXPECT_EQ(d.CB_Format->currentIndex(), 2);
    }
}

TEST(SheetSetupDialog, CaptionsByLanguage)
{
    // Language is a global that the dialog takes its captions from, so it is set before each
    // dialog is built. The last round leaves it at 0 for the tests that follow.
    Language = 2;
    TBlattEinrichten_Dlg fr;
    EXPECT_EQ(fr.windowTitle(), QStringLiteral("Propriétés page"));
    EXPECT_EQ(fr.RB_Quer->text(), QStringLiteral("&Paysage"));
    Language = 1;
    TBlattEinrichten_Dlg en;
    EXPECT_EQ(en.Label3->text(), QStringLiteral("Height:"));
    Language = 0;
    TBlattEinrichten_Dlg de;
    EXPECT_EQ(de.windowTitle(), QStringLiteral("Blatt einrichten"));
    EXPECT_EQ(de.E_Name->maxLength(), 30);
}

TEST(InsertPositionDialog, PageFieldOnlyForBeforeAndAfter)
{
    Language = 1;
    TBlattEinfuegenDlg d;
    // Putting the language back at once does no harm: the title checked next is still the English
    // one given during construction.
    Language = 0;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert page"));
    EXPECT_TRUE(d.RB_Ende->isChecked());
    EXPECT_FALSE(d.SE_Blatt->isEnabled());
    EXPECT_FALSE(d.L_Blatt->isEnabled());
    // TargetIndex takes the page count and gives a zero-based position, while the page field
    // counts from 1. With 3 pages the end is 3, before page 2 is 1, after page 2 is 2 and the
    // start is 0.
    EXPECT_EQ(d.TargetIndex(3), 3);
    d.RB_Vor->click();
    EXPECT_TRUE(d.SE_Blatt->isEnabled());
    // A spin box clamps its value to its maximum, so the maximum goes in first.
    d.SE_Blatt->setMaximum(3);
    d.SE_Blatt->setValue(2);
    EXPECT_EQ(d.TargetIndex(3), 1);
    d.RB_Nach->click();
    EXPECT_EQ(d.TargetIndex(3), 2);
    d.RB_Anfang->click();
    EXPECT_FALSE(d.SE_Blatt->isEnabled());
    EXPECT_EQ(d.TargetIndex(3), 0);
}
