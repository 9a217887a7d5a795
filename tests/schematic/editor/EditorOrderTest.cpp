// Deleting, the order commands and groups.
#include "EditorCommandsFixture.h"

#include "schematic/objects/Overlays.h"

#include <gtest/gtest.h>

TEST(EditorOrder, FrontAndBackKeepTheSelectionTogether)
{
    TCommandsFixture f;
    TRechteck* a = f.Rect(0, 0, 10, 10);
    TRechteck* b = f.Rect(20, 0, 30, 10);
    TRechteck* c = f.Rect(40, 0, 50, 10);
    TRechteck* d = f.Rect(60, 0, 70, 10);
    f.Select({b, d});
    f.Editor.BringSelectionToFront();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{a, c, d, b}));
    f.Editor.Undo();
    a = static_cast<TRechteck*>(f.Editor.Elements[0].get());
    b = static_cast<TRechteck*>(f.Editor.Elements[1].get());
    c = static_cast<TRechteck*>(f.Editor.Elements[2].get());
    d = static_cast<TRechteck*>(f.Editor.Elements[3].get());
    f.Select({b, d});
    f.Editor.SendSelectionToBack();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{d, b, a, c}));
    EXPECT_EQ(f.Undos(), 1u);
}

// On the background layer to back means the very start and to front the
// end of the background block, also for an element appended behind the
// drawing (a paste on that layer).
TEST(EditorOrder, BackgroundLayerOrderAfterAPaste)
{
    TCommandsFixture f;
    TRechteck* g1 = f.Rect(0, 0, 10, 10);
    TRechteck* g2 = f.Rect(20, 0, 30, 10);
    TRechteck* draw = f.Rect(40, 0, 50, 10);
    g1->SetBackground(true);
    g2->SetBackground(true);
    f.Editor.SetEditBackground(true);
    f.Select({g1});
    f.Editor.CopySelection();
    f.Editor.PasteClipboard();
    f.Editor.ToolMode = 0;
    ASSERT_EQ(f.Editor.Elements.size(), 4u);
    TElement* pasted = f.Editor.Elements[3].get();
    EXPECT_TRUE(pasted->Background && pasted->Selected);

    f.Editor.BringSelectionToFront();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{g1, g2, pasted, draw}));
    f.Editor.DeselectAll();
    f.Select({g2});
    f.Editor.SendSelectionToBack();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{g2, g1, pasted, draw}));

    // On the drawing layer to back stops behind the background block.
    f.Editor.SetEditBackground(false);
    f.Select({draw});
    f.Editor.SendSelectionToBack();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{g2, g1, pasted, draw}));
    EXPECT_EQ(f.Editor.GridColorIndex, 1);
    EXPECT_EQ(f.Editor.PaperColorIndex, 0);
}

TEST(EditorOrder, GroupAndUngroup)
{
    TCommandsFixture f;
    TRechteck* a = f.Rect(0, 0, 10, 10);
    TRechteck* x = f.Rect(100, 0, 110, 10);
    TRechteck* b = f.Rect(20, 0, 30, 10);
    TRechteck* c = f.Rect(40, 0, 50, 10);
    f.Select({a, b, c});
    f.Editor.GroupSelection();
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    EXPECT_EQ(f.Editor.Elements[0].get(), x);
    auto* g = static_cast<TGruppe*>(f.Editor.Elements[1].get());
    ASSERT_EQ(g->TypeCode, etGruppe);
    ASSERT_EQ(g->Children.size(), 3u);
    EXPECT_EQ(g->Children[0].get(), a);
    EXPECT_EQ(g->Children[2].get(), c);
    EXPECT_TRUE(g->Selected);

    // Grouped again with x: the first member of the outer group is a group.
    f.Select({x});
    f.Editor.GroupSelection();
    ASSERT_EQ(f.Editor.Elements.size(), 1u);
    auto* outer = static_cast<TGruppe*>(f.Editor.Elements[0].get());
    ASSERT_EQ(outer->Children.size(), 2u);
    EXPECT_EQ(outer->Children[0].get(), x);
    EXPECT_EQ(outer->Children[1].get(), g);

    // Ungrouping dissolves the outer group only.
    f.Editor.UngroupSelection();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{x, g}));
    EXPECT_TRUE(x->Selected && g->Selected);
    f.Editor.DeselectAll();
    f.Select({g});
    f.Editor.UngroupSelection();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{x, a, b, c}));
    EXPECT_TRUE(a->Selected && b->Selected && c->Selected);
    EXPECT_EQ(f.Undos(), 4u);

    // A group of one member is dissolved again at once; of none, removed.
    f.Editor.DeselectAll();
    f.Select({a});
    f.Editor.GroupSelection();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{x, b, c, a}));
    f.Editor.DeselectAll();
    f.Editor.GroupSelection();
    EXPECT_EQ(f.Editor.Elements.size(), 4u);
}

TEST(EditorOrder, DeleteKeepsUndeletableAndMarkedLinesGoWithoutUndo)
{
    TCommandsFixture f;
    TRechteck* a = f.Rect(0, 0, 10, 10);
    TRechteck* b = f.Rect(20, 0, 30, 10);
    b->Undeletable = 1;
    auto line = std::make_unique<THilfsl_V>();
    line->Marked = 1;
    f.Editor.VMagnetLines.push_back(std::move(line));

    f.Editor.DeleteSelection();
    EXPECT_TRUE(f.Editor.VMagnetLines.empty());
    EXPECT_EQ(f.Undos(), 0u);
    EXPECT_EQ(f.Editor.Elements.size(), 2u);

    f.Select({a, b});
    f.Editor.DeleteSelection();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{b}));
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_FALSE(f.Editor.FrameShown);

    // The form sheet goes, its undeletable parts stay.
    TRechteck* g1 = f.Rect(40, 0, 50, 10);
    TRechteck* g2 = f.Rect(60, 0, 70, 10);
    g1->SetBackground(true);
    g2->SetBackground(true);
    g2->Undeletable = 1;
    f.Editor.DeleteBackgroundElements();
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{b, g2}));
}
