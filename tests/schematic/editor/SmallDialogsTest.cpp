// The grid, request-value and progress windows.
#include "platform/Messages.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {
// Sets the global Language for one block and puts the earlier value back in the destructor, so an
// early return from a test cannot leave its language to the tests that follow.
struct TLanguageScope {
    // Member initializers run before the constructor body, so this holds the old language before L
    // overwrites it.
    Byte Saved = Language;
    explicit TLanguageScope(Byte L) { Language = L; }
    ~TLanguageScope() { Language = Saved; }
};
} // namespace

TEST(SmallDialogs, CaptionsInEveryLanguage)
{
    const struct {
        Byte Lang;
        const char *Raster, *Group, *Label, *Visible, *Contrast, *Wert, *Cancel;
    } rows[] = {
        {0, "Raster einrichten", "Raster", "Rasterweite in 1/10 mm:", "&Raster sichtbar", "starker &Kontrast",
         "Automatische Werteingabe", "&Abbrechen"},
        {1, "Grid properties", "Grid", "Grid distance in 1/10 mm", "&visible", "&more contrast", "Request type/value",
         "&Cancel"},
        {2, "Propriétés grille", "Grille", "Dimension grille (pas de 1/10 mm)", "&visible", "plus de &contraste",
         "Type/valeur", "&Annuler"},
    };
    for (const auto& r : rows) {
        // The language has to be set before the dialogs are made: neither is shown here, so their
        // captions must already be right after construction.
        TLanguageScope lang(r.Lang);
        TRasterDlg g;
        EXPECT_EQ(g.windowTitle(), QString::fromUtf8(r.Raster));
        EXPECT_EQ(g.GroupBox1->title(), QString::fromUtf8(r.Group));
        EXPECT_EQ(g.Label1->text(), QString::fromUtf8(r.Label));
        EXPECT_EQ(g.CB_RasterSichtbar->text(), QString::fromUtf8(r.Visible));
        EXPECT_EQ(g.CB_Kontrast->text(), QString::fromUtf8(r.Contrast));
        EXPECT_EQ(g.OKBtn->text(), QStringLiteral("&OK"));
        EXPECT_EQ(g.CancelBtn->text(), QString::fromUtf8(r.Cancel));
        EXPECT_TRUE(g.OKBtn->isDefault());
        TWertDlg w;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(r.Wert));
        EXPECT_EQ(w.OKBtn->text(), QStringLiteral("&OK"));
        EXPECT_EQ(w.CancelBtn->text(), QString::fromUtf8(r.Cancel));
        EXPECT_TRUE(w.OKBtn->isDefault());
    }
}

TEST(SmallDialogs, GridSpacingStaysAtLeastOneAndButtonsGiveTheirResults)
{
    TRasterDlg g;
    EXPECT_EQ(g.SE_Raster->value(), 1);
    // The spin box pulls 0 up to its minimum of 1, while 100000 below is taken unchanged.
    g.SE_Raster->setValue(0);
    EXPECT_EQ(g.SE_Raster->value(), 1);
    g.SE_Raster->setValue(100000);
    EXPECT_EQ(g.SE_Raster->value(), 100000);

    TScriptedDialogs script;
    // Answers are used up in the order they were queued: the first Execute gets this one and
    // confirms, the second gets the next one and cancels. The cast holds because both calls run a
    // TWertDlg.
    script.Answer([](QDialog& D) {
        auto& w = static_cast<TWertDlg&>(D);
        w.Wert->setText(QStringLiteral("4k7"));
        w.OKBtn->click();
        return D.result();
    });
    script.Answer([](QDialog& D) {
        static_cast<TWertDlg&>(D).CancelBtn->click();
        return D.result();
    });
    TWertDlg w;
    EXPECT_EQ(TDialogService::Execute(w), mrOk);
    // The typed text is still in the field after the dialog has closed, which is where a caller
    // reads it.
    EXPECT_EQ(w.Wert->text(), QStringLiteral("4k7"));
    EXPECT_EQ(TDialogService::Execute(w), mrCancel);
}

TEST(SmallDialogs, ProgressWindowGeometry)
{
    // The function returns a reference to one shared window, so a change made here would be seen
    // by later users; the test only reads.
    TF_Fortschritt& f = F_Fortschritt();
    EXPECT_EQ(&f, &F_Fortschritt());   // made once
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.size(), QSize(226, 50));
    EXPECT_EQ(f.Panel1->geometry(), QRect(0, 0, 226, 50));
    EXPECT_EQ(f.L_Titel->pos(), QPoint(10, 7));
    EXPECT_EQ(f.L_Titel->width(), 205);
    EXPECT_EQ(f.ProgressBar->geometry(), QRect(10, 23, 203, 16));
    EXPECT_EQ(f.ProgressBar->minimum(), 0);
    EXPECT_EQ(f.ProgressBar->maximum(), 100);
}
