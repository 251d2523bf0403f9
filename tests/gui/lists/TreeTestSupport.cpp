/*
 * Gives tree tests a ready tree and turns its nodes and events into short strings they can
 * compare. MakeTree builds the tree, connects TreeEvents to it and shows it through the list
 * fixture, which also makes it the target of input. The event log and the string helpers share
 * NameOf, so a node reads the same in an event, in Shown and in a search with Find.
 */
#include "tests/gui/lists/TreeTestSupport.h"

#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"

void TreeEvents::Watch(YTreeControl& tree)
{
    tree.OnSelectionChange.AddHandler(this, &TreeEvents::Select);
    tree.OnItemCheck.AddHandler(this, &TreeEvents::Check);
    tree.OnItemOpen.AddHandler(this, &TreeEvents::Open);
    tree.OnScroll.AddHandler(this, &TreeEvents::Scroll);
}

void TreeEvents::Check(const YOnItemParams<YTreeControlItem*>& params)
{
    m_seen.push_back("check:" + NameOf(params.item));
}

void TreeEvents::Open(const YOnItemParams<YTreeControlItem*>& params)
{
    m_seen.push_back("open:" + NameOf(params.item));
}

std::string TreeEvents::Take()
{
    std::string joined;
    for (const std::string& seen : m_seen)
        joined += (joined.empty() ? "" : " ") + seen;
    m_seen.clear();
    return joined;
}

std::string NameOf(const YTreeControlItem* node)
{
    return node != nullptr ? Ascii(node->GetText()) : "-";
}

std::string Shown(const YTreeControl& tree)
{
    std::string joined;
    for (YTreeControlItem* n = tree.GetFirstVisibleItem(); n != nullptr;
         n = tree.GetNextVisibleItem(n))
        joined += (joined.empty() ? "" : " ") + NameOf(n);
    return joined;
}

YTreeControlItem* Find(YTreeControlItem* node, const char* text)
{
    if (node == nullptr)
        return nullptr;
    if (NameOf(node) == text)
        return node;
    // Depth first: a1, a2 and a2x are searched before b, so of two nodes with one text the earlier
    // one is returned.
    for (YTreeControlItem* child : node->children)
    {
        if (YTreeControlItem* found = Find(child, text))
            return found;
    }
    return nullptr;
}

TreeTest::~TreeTest()
{
    // Runs before the base fixture's members are destroyed, so the tree goes while its window
    // still exists.
    delete tree;
}

YTreeControl& TreeTest::MakeTree(YSize size, bool showRoot)
{
    // A second call deletes the earlier tree, so references to it must not be kept.
    delete tree;
    tree = new YTreeControl(&window, "Tree");
    tree->SetFlag(YTreeControl::ShowRoot, showRoot);
    auto* root = new YTreeControlItem();
    root->content = YListBoxSupport::MakeTextContent(YString("r"));
    YTreeControlItem* a = root->AddChild(YString("a"));
    a->AddChild(YString("a1"));
    a->AddChild(YString("a2"))->AddChild(YString("a2x"));
    root->AddChild(YString("b"))->AddChild(YString("b1"));
    root->AddChild(YString("c"));
    tree->SetRoot(root);
    treeEvents.Watch(*tree);
    Show(*tree, size);
    // Drops what building and showing logged, so a test starts with an empty log.
    treeEvents.Take();
    return *tree;
}

YPoint TreeTest::RowPoint(const YTreeControlItem* node, int32_t x)
{
    const YRectangle r = tree->GetItemRect(const_cast<YTreeControlItem*>(node));
    return YPoint{x, (r.top + r.bottom) / 2};
}

void TreeTest::Relayout()
{
    tree->Actualise();
    Settle();
}
