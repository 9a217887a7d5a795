// Commands on the selection that change nothing: no undo step, the redo
// step kept, the document not marked changed, the sheet's bytes the same.
#include "EditorCommandsFixture.h"

#include "platform/Streams.h"
#include "shared/widgets/DialogService.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray SheetBytes(const TEditor& E)
{
    TMemoryStream s;
    E.SaveElements(s, false);
    E.SaveMagnetLines(s);
    return s.Data();
}

} // namespace

TEST(EditorUnchanged, CommandsThatChangeNothingTakeNoUndoStep)
{
    using TCommand = std::function<void(TEditor&)>;
    // Rectangles a, b (b undeletable) and c, all with their top at 0; c
    // lies against the sheet's left edge.
    struct TCase {
        const char* Name;
        std::vector<int> Selected;   // indices into a, b, c
        TCommand Run;
    } cases[] = {
        {"rotate", {}, [](TEditor& E) { E.RotateSelection(90); }},
        {"rotate by 0", {0}, [](TEditor& E) { E.RotateSelection(0); }},
        {"mirror h", {}, [](TEditor& E) { E.MirrorHorizontal(); }},
        {"mirror v", {}, [](TEditor& E) { E.MirrorVertical(); }},
        {"scale", {}, [](TEditor& E) { E.ScaleSelectionBy(150); }},
        {"scale by 100 %", {0, 2}, [](TEditor& E) { E.ScaleSelectionBy(100); }},
        {"align", {}, [](TEditor& E) { E.AlignSelection(1); }},
        {"align one", {0}, [](TEditor& E) { E.AlignSelection(3); }},
        {"align aligned tops", {0, 1, 2}, [](TEditor& E) { E.AlignSelection(1); }},
        {"nudge", {}, [](TEditor& E) { E.NudgeSelection(1); }},
        {"nudge off the sheet", {2}, [](TEditor& E) { E.NudgeSelection(2); }},
        {"delete", {}, [](TEditor& E) { E.DeleteSelection(); }},
        {"delete undeletable", {1}, [](TEditor& E) { E.DeleteSelection(); }},
        {"cut", {}, [](TEditor& E) { E.CutSelection(); }},
        {"group", {}, [](TEditor& E) { E.GroupSelection(); }},
        {"group the last alone", {2}, [](TEditor& E) { E.GroupSelection(); }},
        {"ungroup", {}, [](TEditor& E) { E.UngroupSelection(); }},
        {"ungroup no group", {0, 1}, [](TEditor& E) { E.UngroupSelection(); }},
        {"to front", {}, [](TEditor& E) { E.BringSelectionToFront(); }},
        {"to front the last", {2}, [](TEditor& E) { E.BringSelectionToFront(); }},
        {"to back", {}, [](TEditor& E) { E.SendSelectionToBack(); }},
        {"to back the first", {0}, [](TEditor& E) { E.SendSelectionToBack(); }},
        {"component", {}, [](TEditor& E) { E.MakeComponentFromSelection(); }},
        {"explode", {0}, [](TEditor& E) { E.ExplodeComponent(); }},
        {"colour", {}, [](TEditor& E) { E.RecolourSelection(); }},
        {"line width", {}, [](TEditor& E) { E.ApplyLineWidth({true, 7, 100}); }},
        {"line width as it is", {0, 2}, [](TEditor& E) { E.ApplyLineWidth({true, 2, 100}); }},
    };
    for (const TCase& c : cases) {
        TCommandsFixture f;
        TScriptedDialogs dialogs;   // a chooser that should not open picks red
        dialogs.AnswerColor(0x0000FF);
        f.Rect(100, 0, 200, 50);
        f.Rect(300, 0, 400, 80);
        f.Rect(0, 0, 50, 60);
        // A redo step waiting: a command that changes nothing keeps it.
        f.Editor.PushUndo();
        f.Editor.Undo();
        ASSERT_EQ(f.Editor.RedoSnapshots.size(), 1u);
        ASSERT_EQ(f.Editor.Elements.size(), 3u);
        TElement* r[3];
        for (int i = 0; i < 3; ++i) {
            r[i] = f.Editor.Elements[static_cast<size_t>(i)].get();
            r[i]->LineWidth = 2;
        }
        r[1]->Undeletable = 1;
        for (int i : c.Selected) f.Editor.SetElementSelected(r[i], true);
        f.Editor.ShowSelectionFrame();
        DocumentModified = 0;
        const QByteArray before = SheetBytes(f.Editor);
        c.Run(f.Editor);
        EXPECT_EQ(f.Undos(), 0u) << c.Name;
        EXPECT_EQ(f.Editor.RedoSnapshots.size(), 1u) << c.Name;
        EXPECT_EQ(DocumentModified, 0) << c.Name;
        EXPECT_EQ(SheetBytes(f.Editor), before) << c.Name;
    }
    // The same commands still take their step where they change something.
    TCommandsFixture f;
    TRechteck* a = f.Rect(100, 0, 200, 50);
    f.Rect(300, 10, 400, 80);
    f.Editor.SetElementSelected(a, true);
    f.Editor.ShowSelectionFrame();
    f.Editor.GroupSelection();   // the one element moves to the end
    EXPECT_EQ(f.Undos(), 1u);
    f.Editor.SelectAll();
    f.Editor.AlignSelection(1);
    EXPECT_EQ(f.Undos(), 2u);
    f.Editor.RotateSelection(90);
    EXPECT_EQ(f.Undos(), 3u);
}
