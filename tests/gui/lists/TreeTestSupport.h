#pragma once

#include <string>
#include <vector>

#include "gui/lists/YTreeControl.h"
#include "tests/gui/lists/ListTestSupport.h"

// Every event of a tree, as "select", "check:<text>", "open:<text>" and "scroll", in the
// order they ran.
class TreeEvents : public YEventTarget
{
public:
    void Watch(YTreeControl& tree);
    // The events since the last call, joined by blanks.
    std::string Take();

    void Select(const YOnNotifyParams&) { m_seen.push_back("select"); }
    void Check(const YOnItemParams<YTreeControlItem*>& params);
    void Open(const YOnItemParams<YTreeControlItem*>& params);
    void Scroll(const YOnNotifyParams&) { m_seen.push_back("scroll"); }

private:
    std::vector<std::string> m_seen;
};

// The node's text as ASCII; "-" for none.
std::string NameOf(const YTreeControlItem* node);
// The texts of the shown nodes in order, joined by blanks.
std::string Shown(const YTreeControl& tree);
// The first node of the subtree in pre-order with the text; null when none has it.
YTreeControlItem* Find(YTreeControlItem* node, const char* text);

// The list fixture with a tree in place of the list: a tree of 150 x 106 (five rows of
// 20 pixels in its client area) over the fixture's nodes:
//   r: a (a1, a2 (a2x)), b (b1), c
// every node open, enabled and with a check box.
class TreeTest : public ListTest
{
public:
    ~TreeTest() override;
    // The input of the fixture, for the cases of tables.
    using ListTest::Click;
    using ListTest::DoubleClick;
    using ListTest::Key;
    using ListTest::Show;
    using ListTest::Wheel;

    YTreeControl& MakeTree(YSize size = YSize{150, 106}, bool showRoot = true);
    YTreeControlItem* Node(const char* text) { return Find(tree->GetRoot(), text); }
    // The point at the middle of the node's row, at x in the tree.
    YPoint RowPoint(const YTreeControlItem* node, int32_t x);
    // A layout and a repaint done as the window does them.
    void Relayout();

    YTreeControl* tree = nullptr;
    TreeEvents treeEvents;
};
