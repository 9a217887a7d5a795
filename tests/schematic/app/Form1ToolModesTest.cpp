// The main window's tool modes, its lock while an element is drawn point
// by point, the language of its file dialogs, and the zoom and magnet-line
// commands that go to the sheet.
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/Form1.h"
#include "TavloProgramTest.h"
#include "schematic/editor/VieleckDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using Form1ToolModesTest = TavloProgramTest;

// Delivers a shortcut to an action as the shortcut map does.
void FireShortcut(QAction* A)
{
    QShortcutEvent e(A->shortcut(), 0);
    QCoreApplication::sendEvent(A, &e);
}

} // namespace

TEST_F(Form1ToolModesTest, ShortcutsAreRefusedWhileAnElementIsDrawn)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    s->PushUndo();
    auto dot = std::make_unique<TLPunkt>();
    s->Elements.push_back(std::move(dot));
    f.UpdateMenuState(s);
    ASSERT_TRUE(f.Undo->isEnabled());
    ASSERT_EQ(f.Undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    int triggered = 0;
    QObject::connect(f.Undo, &QAction::triggered, [&] { ++triggered; });

    s->Creating = 1;
    f.EnableMainControls(s);
    FireShortcut(f.Undo);
    EXPECT_EQ(triggered, 0);
    // Undo is refused by the sheet too while it draws.
    EXPECT_EQ(s->Elements.size(), 1u);

    s->Creating = 0;
    f.EnableMainControls(s);
    FireShortcut(f.Undo);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(s->Elements.empty());
}

TEST_F(Form1ToolModesTest, SpecialFormCancelledReturnsToSelecting)
{
    TForm1 f;
    for (int answer : {static_cast<int>(mrOk), static_cast<int>(mrCancel)}) {
        bool shown = false;
        TDialogService::SetHandler([&](QDialog& D) {
            shown = dynamic_cast<TVieleckDlg*>(&D) != nullptr;
            return answer;
        });
        f.TB_Vieleck->click();
        EXPECT_TRUE(shown);
        const bool kept = answer == mrOk;
        EXPECT_EQ(f.CurrentSheet->ToolMode, kept ? 11 : 0);
        EXPECT_EQ(f.TB_Vieleck->isChecked(), kept);
        EXPECT_EQ(f.TB_Standard->isChecked(), !kept);
        EXPECT_EQ(f.L_Hint1->text().startsWith(QStringLiteral(" Spezialform:")), kept);
    }
    // OK keeps the dialog's choice in the settings every sheet reads;
    // Cancel leaves them.
    for (int answer : {static_cast<int>(mrOk), static_cast<int>(mrCancel)}) {
        TDialogService::SetHandler([&](QDialog& D) {
            if (auto* v = dynamic_cast<TVieleckDlg*>(&D)) v->PageControl->setCurrentIndex(answer == mrOk ? 3 : 1);
            return answer;
        });
        f.TB_Vieleck->click();
        EXPECT_EQ(f.SpecialForms.Page, 3);
        EXPECT_EQ(f.CurrentSheet->SpecialForm, &f.SpecialForms);
    }
    TDialogService::SetHandler(nullptr);
}

TEST_F(Form1ToolModesTest, FileDialogsOpenWithTheLanguagesFilterEntry)
{
    for (int language : {0, 1, 2}) {
        SetLanguage(language);
        TForm1 f;
        for (const TFileDialog* d : {&f.OpenDialog, &f.SaveDialog, &f.OpenDialog_Blatt, &f.SaveDialog_Blatt,
                                     &f.OpenDialog_BK, &f.SaveDialog_BK})
            EXPECT_EQ(d->FilterIndex, language + 1) << language;
        if (language == 2) {
            EXPECT_EQ(f.TB_Neu->toolTip(), QStringLiteral("Nouveau"));
            EXPECT_EQ(f.Datei1->title(), QStringLiteral("&Fichier"));
        }
    }
}

TEST_F(Form1ToolModesTest, PasteFollowsTheClipboard)
{
    TForm1 f;
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    f.UpdateMenuState(f.CurrentSheet);
    EXPECT_FALSE(f.TB_Paste->isEnabled());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    c->setImage(picture);
    f.UpdateMenuState(f.CurrentSheet);
    EXPECT_TRUE(f.TB_Paste->isEnabled());
    EXPECT_TRUE(f.Einfuegen1->isEnabled());
    c->setText(QStringLiteral("R1"));
    f.UpdateMenuState(f.CurrentSheet);
    EXPECT_TRUE(f.Einfgen1->isEnabled());
    c->clear();
}

TEST_F(Form1ToolModesTest, MagnetLineAndZoomCommandsReachTheSheet)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    f.NeueHilfslinie1->trigger();
    f.NeueHilfslinieHorizontal1->trigger();
    EXPECT_EQ(s->VMagnetLines.size(), 1u);
    EXPECT_EQ(s->HMagnetLines.size(), 1u);
    EXPECT_EQ(s->UndoSnapshots.size(), 2u);
    // Without elements the element zooms do nothing.
    s->SetZoom(1.0f);
    const float z = s->Zoom;
    f.ZoomElemente1->trigger();
    f.ZoommarkierteElemente1->trigger();
    EXPECT_FLOAT_EQ(s->Zoom, z);
    auto dot = std::make_unique<TLPunkt>();
    dot->Centre = TFloatPoint(1000, 1000);
    s->Elements.push_back(std::move(dot));
    f.UpdateMenuState(s);   // the item is disabled while the sheet is empty
    f.ZoomElemente1->trigger();
    EXPECT_NE(s->Zoom, z);
}

// The status line names the component under the resting mouse: after the
// component is deleted (or its value changed) while the mouse rests, it
// names what is there now; a sheet that goes takes its hint along.
TEST_F(Form1ToolModesTest, HintFollowsTheElementUnderTheRestingMouse)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    auto b = std::make_unique<TBauteil>();
    auto body = std::make_unique<TRechteck>();
    body->SetRect(TFloatRect(400, 400, 600, 500));
    b->Symbol->Children.push_back(std::move(body));
    TBauteil* k = b.get();
    s->InstallHooks(k);
    s->Elements.push_back(std::move(b));
    k->Prefix = "R";
    k->AutoNumber = 1;
    k->SetNumber(7);
    k->ValueLabel->SetText("10k");
    k->InPartsList = 1;
    TPoint at;
    s->WorldToScreen(TFloatPoint(500, 450), at);
    s->MouseMove(0, at.X, at.Y);
    ASSERT_EQ(f.L_Bezeichner->text(), QStringLiteral("R7"));
    EXPECT_EQ(f.L_Wert->text(), QStringLiteral("10k"));

    // A change of the value while the mouse rests shows the new value.
    s->PushUndo();
    k->ValueLabel->SetText("22k");
    if (s->OnChange) s->OnChange(s);
    EXPECT_EQ(f.L_Wert->text(), QStringLiteral("22k"));

    s->SetElementSelected(k, true);
    s->ShowSelectionFrame();
    f.Loeschen1Click();
    ASSERT_TRUE(s->Elements.empty());
    EXPECT_TRUE(f.L_Bezeichner->text().isEmpty());
    EXPECT_TRUE(f.L_Wert->text().isEmpty());

    // Undone, it is back under the mouse; a new document takes the hint
    // with the sheets it deletes.
    s->Undo();
    s->MouseMove(0, at.X, at.Y);
    ASSERT_EQ(f.L_Bezeichner->text(), QStringLiteral("R7"));
    TScriptedMessages msgs;
    msgs.Answer(mrNo);
    f.Neu1Click();
    EXPECT_TRUE(f.L_Bezeichner->text().isEmpty());
    EXPECT_TRUE(f.L_Wert->text().isEmpty());
}
