#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/YException.h"
#include "gui/lists/YTreeControl.h"
#include "presets/YPresetFolderTree.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"

namespace
{

// A preset file's top element: presets at the top level, a folder named "Default", a
// folder without a name holding one of its own, and a last folder with a preset.
std::unique_ptr<YXMLItem> PresetFile()
{
    auto top = std::make_unique<YXMLItem>("Presets");
    top->AddSubItem("preset")->SetAttribute("Name", "Flat");
    top->AddSubItem("Directory")->SetAttribute("Name", "Default");
    YXMLItem* unnamed = top->AddSubItem("Directory");
    unnamed->AddSubItem("Directory")->SetAttribute("Name", "Inner");
    YXMLItem* last = top->AddSubItem("Directory");
    last->SetAttribute("Name", "Mastering");
    last->AddSubItem("preset")->SetAttribute("Name", "Loud");
    return top;
}

std::string Folders(const YPresetFolderNode& node)
{
    std::string text = "[" + Ascii(node.GetText()) + "]";
    for (const YPresetFolderNode* child : node.children)
        text += " " + Folders(*child);
    return text;
}

class PresetFolders : public ::testing::Test
{
protected:
    PresetFolders() : file(PresetFile()), tree(nullptr, "tree")
    {
        root = new YPresetFolderNode();
        root->Fill(*file);
        tree.SetRoot(root);
    }

    std::unique_ptr<YXMLItem> file;
    YPresetFolderTree tree;
    YPresetFolderNode* root = nullptr;
};

TEST_F(PresetFolders, TheFillMakesOneOpenNodePerDirectoryInOrder)
{
    EXPECT_EQ(Folders(*root), "[] [Default] [] [Inner] [Mastering]");
    ASSERT_EQ(root->children.Count(), 3);
    EXPECT_EQ(root->settings, file.get());
    EXPECT_EQ(root->children[2]->settings, file->GetSubItem(3));
    EXPECT_EQ(root->children[1]->children[0]->depth, 2u);
    EXPECT_EQ(root->children[0]->next, root->children[1]);
    EXPECT_EQ(root->children[2]->previous, root->children[1]);
    for (const YPresetFolderNode* n = root; n != nullptr;
         n = tree.GetNextVisibleItem(const_cast<YPresetFolderNode*>(n)))
        EXPECT_EQ(n->flags, YTreeNodeFlags::New) << Ascii(n->GetText());
    // Every folder is shown until a state closes some.
    EXPECT_EQ(tree.GetVisibleIndex(root->children[1]->children[0]), 3);
}

// The root reads "Default" in the italic font; the folder named "Default" is another node
// in the plain one.
TEST_F(PresetFolders, TheRootShowsDefaultInItalics)
{
    const YContent shown = root->GetContent();
    EXPECT_EQ(Ascii(shown.GetText()), "Default");
    EXPECT_EQ(shown->font, 2);
    EXPECT_EQ(shown->textFlags, 24);
    EXPECT_TRUE(root->GetText().IsEmpty());
    YPresetFolderNode* named = root->children[0];
    EXPECT_EQ(Ascii(named->GetContent().GetText()), "Default");
    EXPECT_EQ(named->GetContent()->font, -1);
    EXPECT_NE(named, root);
    // An unnamed folder shows an empty row.
    EXPECT_TRUE(root->children[1]->GetContent().GetText().IsEmpty());
}

// The state keeps folders by name: an unnamed one is left out with its subfolders, and
// a restore clears every node's open and check state before it applies the stored ones.
TEST_F(PresetFolders, UnnamedFoldersAreLeftOutOfTheState)
{
    YXMLItem state("tree");
    EXPECT_TRUE(tree.StoreState(state));
    std::string items;
    YXMLItem::Iterator it;
    it.Begin(&state, "item");
    while (YXMLItem* item = it.Next())
        items += Ascii(item->GetAttribute("id", YString())) + " ";
    EXPECT_EQ(items, "Default Mastering ");

    root->children[0]->flags |= 1;
    tree.RestoreState(state);
    EXPECT_EQ(root->children[0]->flags,
              YTreeNodeFlags::Enabled | YTreeNodeFlags::HasCheckBox | YTreeNodeFlags::Open);
    EXPECT_EQ(root->children[1]->flags & YTreeNodeFlags::Open, 0);
    EXPECT_EQ(root->children[1]->children[0]->flags & YTreeNodeFlags::Open, 0);
    EXPECT_EQ(Folders(*root), "[] [Default] [] [Inner] [Mastering]");
}

TEST_F(PresetFolders, FindByTagSearchesInPreOrder)
{
    EXPECT_EQ(root->FindByTag(file.get()), root);
    YXMLItem* inner = file->GetSubItem(2)->GetSubItem(0);
    EXPECT_EQ(root->FindByTag(inner), root->children[1]->children[0]);
    YXMLItem stranger("Directory");
    EXPECT_EQ(root->FindByTag(&stranger), nullptr);

    // The generic node matches its payload, the first of equal ones in pre-order.
    YTreeControlItem item;
    YTreeControlItem* a = item.AddChild(YString("a"));
    YTreeControlItem* deep = a->AddChild(YString("deep"));
    YTreeControlItem* b = item.AddChild(YString("b"));
    deep->payload = 7;
    b->payload = 7;
    EXPECT_EQ(item.FindByTag(7), deep);
    EXPECT_EQ(item.FindByTag(0), &item);
    EXPECT_EQ(item.FindByTag(9), nullptr);
}

TEST_F(PresetFolders, RemovingAFolderRelinksItsSiblingsAndRefusesBadIndexes)
{
    for (const int32_t bad : {-1, 3})
    {
        try
        {
            root->RemoveAt(bad);
            ADD_FAILURE() << "no exception for " << bad;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "Index out of range.");
        }
    }
    EXPECT_EQ(root->children.Count(), 3);

    // The window deletes the current folder, which holds the top row: the parent takes
    // over both without a selection event.
    YPresetFolderNode* unnamed = root->children[1];
    tree.SetSelected(unnamed->children[0], false);
    tree.topItem = unnamed->children[0];
    tree.ReleaseSubtree(unnamed);
    root->RemoveAt(1);
    EXPECT_EQ(tree.GetCurrentItem(), root);
    EXPECT_EQ(tree.topItem, root);
    EXPECT_EQ(root->children[0]->next, root->children[1]);
    EXPECT_EQ(root->children[1]->previous, root->children[0]);
    EXPECT_EQ(Folders(*root), "[] [Default] [Mastering]");

    // Kept, the folder lives on outside the tree.
    YPresetFolderNode* kept = root->children[1];
    root->RemoveAt(1, true);
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(root->children[0]->next, nullptr);
    delete kept;
    root->DeleteAll();
    EXPECT_EQ(root->children.Count(), 0);
}

TEST_F(PresetFolders, TheHelpIsTheTreesOwn)
{
    YXMLItem help("help");
    tree.GetHelpInfo(help);
    EXPECT_EQ(Ascii(help.GetAttribute("controlname", YString())), "Tree-control");
    EXPECT_EQ(help.GetSubItemCount(), 5);
}

} // namespace
