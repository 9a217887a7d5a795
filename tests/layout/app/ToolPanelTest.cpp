// The tool fields editing the selection, the preset menus and their
// settings, and the edit commands reached through the window.
#include "MainFormTestSupport.h"

#include "layout/app/CommandState.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/RasterDlg.h"
#include "layout/board/BoardTestSupport.h"
#include "shared/widgets/BufferedView.h"
#include "common/ExternalTools.h"
#include "platform/Colors.h"

#include <QtEndian>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace mobrik;

namespace {

// Fixture that starts the window before each test. The tests put objects straight into the
// window's document, set their selection flags by hand, and then call the handlers that a mouse, a
// menu or a focus change would reach.
class ToolPanel : public MobrikWindow {
protected:
    // Points to the window that Start() made. After Form.reset() it dangles, so tests that start a
    // second window go through Form instead.
    TForm1* F = nullptr;
    void SetUp() override
    {
        MobrikWindow::SetUp();
        F = &Start();
    }
    TObjekt& Add(std::unique_ptr<TObjekt> O)
    {
        // The list owns the object and holds it by pointer, so the returned reference stays valid
        // while further objects are added. No undo step is recorded here, which lets the tests
        // count steps from zero.
        F->Doc.Objekte->push_back(std::move(O));
        return *F->Doc.Objekte->back();
    }
    size_t UndoSteps() const { return F->Doc.UndoList->size(); }
    // A value typed into a field: entering it, the change, leaving it.
    void Type(TLaySpinEdit* Field, float V, bool Leave = true)
    {
        // The handlers are called directly, so the field needs no keyboard focus. SetValue itself
        // brings the change to the window.
        Field->OnEditEnter(Field);
        Field->SetValue(V);
        if (Leave) Field->OnEditExit(Field);
    }
    QStringList Captions(QMenu* M) const
    {
        QStringList out;
        for (QAction* a : M->actions()) out << a->text();
        return out;
    }
};

} // namespace

TEST_F(ToolPanel, PadFieldsKeepTheDrillInsideThePad)
{
    // Sizes are in hundredths of a millimetre. A drill of 1.2 mm does not fit the 1.0 mm pad, so
    // the outer diameter follows it, and its radius becomes 120 / 2 = 60.
    F->SetPadOuter(100);
    Type(F->SE_Innen, 1.2f);
    EXPECT_EQ(F->SE_Aussen->Text(), QStringLiteral("1.2"));
    EXPECT_EQ(F->PadOuterRadius, 60);
    // The other way round, a pad of 0.5 mm pulls the 0.8 mm drill down to its own size, radius 25.
    F->SetPadDrill(80);
    Type(F->SE_Aussen, 0.5f);
    EXPECT_EQ(F->SE_Innen->Text(), QStringLiteral("0.5"));
    EXPECT_EQ(F->PadDrillRadius, 25);
}

TEST_F(ToolPanel, TheFieldsShowTheSelectionsCommonValues)
{
    TObjekt& a = Add(MakeTrack({{0, 0}, {1000, 0}}, 40));
    TObjekt& b = Add(MakeTrack({{0, -500}, {1000, -500}}, 60));
    // The saved width is the tool's own value. It comes back once nothing is selected, whatever
    // the selection showed meanwhile.
    F->SavedTrackWidth = 120;
    F->SetTrackWidth(80);
    a.Selected = b.Selected = 1;
    F->LoadToolValuesFromSelection();
    EXPECT_EQ(F->SE_Breite->Text(), QStringLiteral("0.8"));   // differing: left as it was
    // Setting the flag tells the window nothing, so the fields are reloaded by hand after each
    // change.
    a.Selected = 0;
    F->LoadToolValuesFromSelection();
    EXPECT_EQ(F->SE_Breite->Text(), QStringLiteral("0.6"));
    b.Selected = 0;
    F->UpdateSelectionState();
    EXPECT_EQ(F->SE_Breite->Text(), QStringLiteral("1.2"));
    EXPECT_EQ(F->Doc.TrackWidth, 120);
}

TEST_F(ToolPanel, ShowingAValueTheFieldCannotHoldChangesNoObject)
{
    // With one decimal the field cannot show 0.49 mm. Writing the shown value back would turn the
    // width 49 into a multiple of 10.
    TObjekt& t = Add(MakeTrack({{0, 0}, {1000, 0}}, 49));
    TObjekt& ring = Add(MakeRing({0, 0}, 200, 151, 0, 0));   // odd width 49
    t.Selected = ring.Selected = 1;
    F->LoadToolValuesFromSelection();
    t.Selected = 0;
    F->LoadToolValuesFromSelection();
    // Entering and leaving without typing must not count as a change either, although leaving
    // rewrites the field's text.
    F->SE_Breite->OnEditEnter(F->SE_Breite);
    F->SE_Breite->OnEditExit(F->SE_Breite);
    EXPECT_EQ(t.Width, 49);
    EXPECT_EQ(ring.X2, 200);
    EXPECT_EQ(ring.Y2, 151);
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(ToolPanel, OneUndoStepPerStayInAField)
{
    TObjekt& t = Add(MakeTrack({{0, 0}, {1000, 0}}, 40));
    t.Selected = 1;
    F->SE_Breite->OnEditEnter(F->SE_Breite);
    // Each value reaches the track at once, but the three changes share the step of this stay. The
    // last one, 0.9 mm, leaves 90.
    for (float v : {0.5f, 0.7f, 0.9f}) F->SE_Breite->SetValue(v);
    F->SE_Breite->OnEditExit(F->SE_Breite);
    EXPECT_EQ(t.Width, 90);
    EXPECT_EQ(UndoSteps(), 1u);
    // Nothing selected: no step at all.
    t.Selected = 0;
    Type(F->SE_Breite, 1.5f);
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(F->Doc.TrackWidth, 150);
}

TEST_F(ToolPanel, RingWidthKeepsTheMiddleRadius)
{
    TObjekt& ring = Add(MakeRing({0, 0}, 200, 150, 0, 0));
    ring.Selected = 1;
    F->Doc.TrackWidth = 25;
    // The middle radius is (200 + 150) / 2 = 175. Half of the new width 25 is cut to 12, which
    // gives 175 + 12 = 187 and 175 - 12 = 163.
    F->ApplyToSelection(1);
    EXPECT_EQ(ring.X2, 187);
    EXPECT_EQ(ring.Y2, 163);
}

TEST_F(ToolPanel, PlatedPicturesFollowTheSelection)
{
    TObjekt& plated = Add(MakePad({0, 0}, 100, 40, lyCopper1, pfSquare));
    // Index 0 is the square pad, the sole object so far. Its twin joins the list too, so with the
    // plain pad below there are three objects.
    F->MakeTwinPad(0, *F->Doc.Objekte);
    TObjekt& plain = Add(MakePad({2000, 0}, 100, 40, lyCopper1, pfOctagon));
    QAction* round = F->Item(QStringLiteral("rund1"));
    ASSERT_FALSE(F->Durchkontaktierung1->isChecked());
    EXPECT_EQ(round->property("ImageIndex").toInt(), 0);
    // The menu and the pad tool's button show pictures of the one list
    // loaded at start, by the index each has chosen.
    ASSERT_EQ(F->IL_LAForms.size(), 18u);
    const auto samePictures = [&] {
        // Images of different pixel formats compare unequal, so both sides are converted first.
        // Asking for the picture's own size avoids scaling.
        const auto same = [&](const QIcon& Icon, const QVariant& Index) {
            const QPixmap& want = F->IL_LAForms[static_cast<size_t>(Index.toInt())];
            return Icon.pixmap(want.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
                   want.toImage().convertToFormat(QImage::Format_ARGB32);
        };
        EXPECT_TRUE(same(F->SB_Circle->icon(), F->SB_Circle->property("ImageIndex")));
        int shapes = 0;
        for (QAction* a : F->LAForm_Popup->actions()) {
            // Entries without a picture need a negative index: a missing property would read as 0
            // and be counted as a shape.
            if (a->property("ImageIndex").toInt() < 0) continue;
            ++shapes;
            EXPECT_TRUE(same(a->icon(), a->property("ImageIndex"))) << a->objectName().toStdString();
        }
        EXPECT_EQ(shapes, 9);
    };
    EXPECT_EQ(F->SB_Circle->property("ImageIndex").toInt(), F->Doc.PadForm - 1);
    samePictures();

    // Both halves of a plated pad are selected together.
    plated.Selected = plated.Twin->Selected = 1;
    F->LoadToolValuesFromSelection();
    EXPECT_TRUE(F->Durchkontaktierung1->isChecked());
    // The list holds nine plain pictures followed by nine plated ones. A plain shape has the index
    // form - 1, a plated one form - 1 + 9, hence the + 8.
    EXPECT_EQ(F->SB_Circle->property("ImageIndex").toInt(), pfSquare + 8);
    EXPECT_EQ(round->property("ImageIndex").toInt(), 9);
    samePictures();

    plated.Selected = plated.Twin->Selected = 0;
    plain.Selected = 1;
    F->LoadToolValuesFromSelection();
    EXPECT_FALSE(F->Durchkontaktierung1->isChecked());
    EXPECT_EQ(F->SB_Circle->property("ImageIndex").toInt(), pfOctagon - 1);
    EXPECT_EQ(round->property("ImageIndex").toInt(), 0);
    samePictures();
    EXPECT_EQ(F->Doc.Objekte->size(), 3u);   // showing never plated or unplated a pad

    // The menu item makes the selected pad through-plated, in one undo step.
    F->Durchkontaktierung1->trigger();
    // The step count also shows that loading the fields above recorded nothing.
    EXPECT_NE(plain.Twin, nullptr);
    EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(ToolPanel, PresetCaptionsGiveTheirTwoNumbers)
{
    // Captions are in millimetres, results in hundredths: 1.6 becomes 160. A menu's shortcut
    // ampersand is skipped, and words that are no number give 0.
    const struct {
        const char* Caption;
        int First, Second;
    } cases[] = {
        {"1.6 x 0.8 mm", 160, 80},
        {"&1.6 x 0.8 mm", 160, 80},
        {"10.5 x 12.0 mm", 1050, 1200},
        {"0.90 x 1.80 mm", 90, 180},
        {"abc x def mm", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TForm1::PresetFirstValue(QString::fromLatin1(c.Caption)), c.First) << c.Caption;
        EXPECT_EQ(TForm1::PresetSecondValue(QString::fromLatin1(c.Caption)), c.Second) << c.Caption;
    }
}

TEST_F(ToolPanel, APadPresetSetsBothFieldsAndChangesTheSelectionInOneStep)
{
    F->SetPadOuter(160);
    F->SetPadDrill(80);
    F->LA_HinzufuegenClick();
    ASSERT_EQ(F->LA_Popup->actions().first()->text(), QStringLiteral("1.6 x 0.8 mm"));
    // The menu's state is refreshed when it opens. The current pair is already in it, so adding is
    // disabled.
    F->LA_PopupPopup();
    EXPECT_FALSE(F->Item(QStringLiteral("LA_Hinzufuegen"))->isEnabled());
    // The tool values are moved away from the preset, so that both must come back from its
    // caption.
    F->SetPadOuter(300);
    F->SetPadDrill(100);
    TObjekt& p = Add(MakePad({0, 0}, 150, 50));
    p.Selected = 1;
    F->LA_Popup->actions().first()->trigger();
    // The preset names diameters while the pad stores radii: 160 / 2 = 80 and 80 / 2 = 40.
    EXPECT_EQ(p.X2, 80);
    EXPECT_EQ(p.Y2, 40);
    EXPECT_EQ(F->SavedOuterDiameter, 160);
    EXPECT_EQ(F->SavedDrillDiameter, 80);
    EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(ToolPanel, PresetsAreWrittenAndReadBack)
{
    F->SetTrackWidth(60);
    F->L_HinzufuegenClick();
    F->SetTrackWidth(40);
    F->L_HinzufuegenClick();   // sorted in front of 0.6
    F->SetSmdX(90);
    F->SetSmdY(180);
    F->SMD_HinzufuegenClick();
    // The scripted dialog is accepted without being shown, so the value has to be in its field
    // beforehand.
    F->RasterDlg->SE_Raster->SetValue(0.5f);
    Scripted.Service().Exec = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    F->R_HinzufuegenClick();
    F->R_HinzufuegenClick();   // the same pitch again: chosen, not added
    EXPECT_EQ(F->Doc.Raster, 50.0);
    F->RasterPopupPopup();
    EXPECT_TRUE(F->Item(QStringLiteral("R_Trenner"))->isVisible());
    EXPECT_TRUE(F->Item(QStringLiteral("R_Entfernen"))->isEnabled());

    // The captions are copied before closing, because the menus go away with the window.
    const QStringList lines = Captions(F->LinienPopup), grid = Captions(F->RasterPopup),
                      smd = Captions(F->SMD_Popup);
    ASSERT_TRUE(Close());
    QFile ini(Path(QStringLiteral("MOBRIK40.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    // Track and grid presets store a number T and a caption S, while pad pairs store the caption
    // alone. Grid numbering starts at 8, the position of the first added pitch in its menu.
    EXPECT_TRUE(bytes.contains("[L_POPUP]\r\nT0=40\r\nS0=0.4 mm\r\nT1=60\r\nS1=0.6 mm\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[R_POPUP]\r\nT8=50\r\nS8=      0.50 mm\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[SMD_POPUP]\r\nS0=0.90 x 1.80 mm\r\n")) << bytes.toStdString();

    Form.reset();
    Start();
    EXPECT_EQ(Captions(Form->LinienPopup), lines);
    EXPECT_EQ(Captions(Form->RasterPopup), grid);
    EXPECT_EQ(Captions(Form->SMD_Popup), smd);
    EXPECT_EQ(Tag(Form->LinienPopup->actions().at(1)), 60);
}

TEST_F(ToolPanel, StoredPresetsOutsideTheirRangeAreLeftOut)
{
    // The fixture's window started without this file. It is removed first, so that the second
    // start reads the settings written here.
    Form.reset();
    WriteFile(QStringLiteral("MOBRIK40.INI"),
              "[L_POPUP]\r\nT0=40\r\nS0=0.4 mm\r\nT1=99999\r\nS1=huge\r\nT2=80\r\nS2=0.8 mm\r\n"
              "[R_POPUP]\r\nT8=0\r\nS8=0 mm\r\nT9=100\r\nS9=1.00 mm\r\n");
    Start();
    // The width 99999 is dropped and the next valid preset moves up to its place.
    EXPECT_EQ(Captions(Form->LinienPopup).mid(0, 2), (QStringList{"0.4 mm", "0.8 mm"}));
    // T8=0 is dropped, so T9 takes position 8. Its caption gets the menu's leading spaces, which
    // the stored text lacks. The entry behind it is no pitch and has the tag -1.
    EXPECT_EQ(Form->RasterPopup->actions().at(8)->text(), QStringLiteral("      1.00 mm"));
    EXPECT_EQ(Tag(Form->RasterPopup->actions().at(9)), -1);
}

TEST_F(ToolPanel, StandardPitchIsCheckedAndCannotBeRemoved)
{
    F->SetRaster(254.0);
    F->RasterPopupPopup();
    EXPECT_TRUE(F->Item(QStringLiteral("R254"))->isChecked());
    EXPECT_FALSE(F->Item(QStringLiteral("R_Entfernen"))->isEnabled());
    EXPECT_FALSE(F->Item(QStringLiteral("R_Trenner"))->isVisible());
}

TEST_F(ToolPanel, HighlightingFollowsTheSelection)
{
    TObjekt& smd = Add(MakeSmd({0, 0}, 100, 100));
    smd.Selected = 1;
    F->UpdateSelectionState();
    // The selected SMD pad highlights its own field, while the track width field keeps its normal
    // colours.
    EXPECT_EQ(F->SE_SMDPad_X->EditBKColor(), 0x0000FFu);
    EXPECT_EQ(F->SE_SMDPad_X->EditTextColor(), 0xFFFFFFu);
    EXPECT_EQ(F->SE_Breite->EditBKColor(), 0u);
    EXPECT_EQ(F->SE_Breite->EditTextColor(), 0x00FFFFu);
}

TEST_F(ToolPanel, PasteThroughTheWindowIsOneUndoStepAndOneGroup)
{
    Add(MakePad({1000, -1000})).Selected = 1;
    Add(MakeSmd({2000, -1000}, 100, 100)).Selected = 1;
    Add(MakeTrack({{1000, -1500}, {2000, -1500}})).Selected = 1;
    F->SB_CopyClick();
    // Copying leaves the selection as it was.
    for (const auto& o : *F->Doc.Objekte) EXPECT_TRUE(o->Selected);
    EXPECT_TRUE(F->Item(QStringLiteral("Einfgen1"))->isEnabled());
    F->SB_InsertClick();
    EXPECT_EQ(F->Doc.ToolMode, 12);
    // The offset stands for the mouse movement between picking up the copies and placing them.
    F->Mouse.MoveOffset = TPoint(0, -2540);
    F->PlaceClipboard();
    ASSERT_EQ(F->Doc.Objekte->size(), 6u);
    EXPECT_EQ(F->Doc.ToolMode, 0);
    // The copies are appended behind the three originals, so they are at 3 to 5. They must share
    // one top group, and 0 would mean none.
    const std::int32_t g = TopGroup(*(*F->Doc.Objekte)[3]);
    EXPECT_NE(g, 0);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(TopGroup(*(*F->Doc.Objekte)[i]), g);
    F->TB_UndoClick();
    EXPECT_EQ(F->Doc.Objekte->size(), 3u);
    EXPECT_TRUE(F->Doc.Modified);
}

TEST_F(ToolPanel, TheArcDialogTakesOneUndoStep)
{
    TObjekt& ring = Add(MakeRing({0, 0}, 200, 150, 0, 0));
    ring.Selected = 1;
    // Cleared so that the check below sees the dialog's own effect.
    F->Doc.Modified = 0;
    Scripted.Service().Exec = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    F->Kreisbogen1Click();
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_TRUE(F->Doc.Modified);
}

TEST_F(ToolPanel, TheClipboardPictureHasTheSelectionsExtent)
{
    TObjekt& t = Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 100, lyCopper1));
    Add(MakePad({8000, -5000}));   // not selected: outside the picture
    t.Selected = 1;
    TRect r = F->Doc.SelectionBounds();
    // The edges are put in order first, so that the differences below are positive.
    NormalizeRect(r);
    const QByteArray emf = F->MakeClipboardPicture(true);
    ASSERT_GT(emf.size(), 100);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    // The frame (0.01 mm) is the selection's extent.
    auto i32 = [&](int At) { return qFromLittleEndian<qint32>(emf.constData() + At); };
    // The frame is four 32-bit integers from byte 24: left, top, right, bottom. Board units are
    // hundredths of a millimetre as well, so no scaling is needed.
    EXPECT_EQ(i32(32) - i32(24), r.Right - r.Left);
    EXPECT_EQ(i32(36) - i32(28), r.Bottom - r.Top);
    // Making the picture must leave the selection and the marks of the document as they were.
    EXPECT_TRUE(t.Selected);
    EXPECT_EQ(t.Marked, 0);

    const QString tool = FindTool(QStringLiteral("emf2svg-conv"));
    // Skipping ends the test here. The header checks above have run by then and need no tool.
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed";
    const QString in = Path(QStringLiteral("clip.emf")), svg = Path(QStringLiteral("clip.svg"));
    WriteFile(QStringLiteral("clip.emf"), emf);
    const TToolRun run = RunTool(tool, {QStringLiteral("-i"), in, QStringLiteral("-o"), svg});
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Drawn in the normal copper colour, not the selection's.
    EXPECT_TRUE(text.contains(ToQColor(F->Doc.Farben[2]).name(), Qt::CaseInsensitive)) << text.left(1500).toStdString();
}
