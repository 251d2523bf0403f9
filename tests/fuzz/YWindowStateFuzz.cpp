// Window state files lie in the user's data folder, where another program, a hand edit or a
// damaged disk may leave anything. A window of the stateful controls restores whatever such a
// file parses to: its scroll bar keeps its position within its range and its page within its
// length, a zoomer keeps a finite view within its range, a splitter keeps tracks of positive
// finite sizes through a layout pass, an edit keeps its text within its length, a selector,
// a tab set, a list and a tree select one of their entries, a graph editor shows a finite
// window; and what the window then stores restores to the same state again.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/controls/YZoomer.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/lists/YStringListBox.h"
#include "gui/lists/YTreeControl.h"
#include "gui/menus/YTabSet.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDocument.h"
#include "tests/gui/StyleTestSupport.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"

namespace
{
using ListValue = YValueList<const char*, const char* const*, int>;
const char* const Names[] = {"a", "b", "c", "d"};
constexpr int32_t EditLength = 40;

// The window, made anew for every input so that no state carries over.
struct StateWindow
{
    StateWindow()
        : window("State"), bar(&window, "bar", 2, 5, 50, 20, 10, 1),
          zoomer(&window, "zoomer", 1, 0.0, 10.0, YZoomer::ZoomInButton, 0.01),
          splitter(&window, "split", false), left(&splitter, "left", false),
          right(&splitter, "right", false), below(&splitter, "below", false),
          edit(&window, "edit", "some text"), multi(&window, "multi", "one\ntwo\nthree"),
          value(ListValue::Reference::Bind(index), Names, 4), selector(&window, "selector", &value),
          tabs(&window, "tabs", false), box(&window, "box"), tracker(&window, "tracker", &number),
          list(&window, "list"), graph(&window, "graph"), tree(&window, "tree")
    {
        window.SetStyle(&style);
        window.Flags().SetAutoSaveState(false);
        splitter.SetDimensions(YSize{2, 2});
        splitter.SetControl(0, 0, &left);
        splitter.SetControl(1, 0, &right);
        splitter.SetControl(0, 1, &below);
        edit.SetMaxLength(EditLength);
        for (const char* caption : {"one", "two", "three"})
            tabs.AddTab(YContent::FromLiteral(caption, 0), nullptr);
        list.SetFlag(YStringListBox::ItemChecks, true);
        list.SetFlag(YStringListBox::MultiSelect, true);
        for (const char* text : {"Alpha", "Beta", "Gamma", "beta"})
            list.AddItem(new YStringListBoxItem(YString::FromAnsi(text)));
        tree.SetFlag(YTreeControl::ItemChecks, true);
        auto* root = new YTreeControlItem();
        root->content = YListBoxSupport::MakeTextContent(YString("r"));
        YTreeControlItem* a = root->AddChild(YString("a"));
        a->AddChild(YString("a1"));
        a->AddChild(YString("a2"))->AddChild(YString("a2x"));
        root->AddChild(YString("b"))->AddChild(YString("a"));
        root->AddChild(YString("c"));
        tree.SetRoot(root);
        window.SetSize(YSize{400, 300});
        splitter.SetSize(YSize{300, 200});
    }

    void Check()
    {
        const int64_t minimum = bar.GetMinimum(), maximum = bar.GetMaximum();
        const int64_t page = bar.GetPageSize(), position = bar.GetScrollPosition();
        Y_FUZZ_CHECK(page >= 0 && page <= std::max<int64_t>(maximum - minimum + 1, 0));
        Y_FUZZ_CHECK(position >= minimum);
        Y_FUZZ_CHECK(position + page <= std::max(maximum + 1, minimum + page));

        for (double number :
             {zoomer.rangeMinimum, zoomer.rangeMaximum, zoomer.viewStart, zoomer.viewSize})
            Y_FUZZ_CHECK(std::isfinite(number));
        if (zoomer.rangeMaximum > zoomer.rangeMinimum)
            Y_FUZZ_CHECK(zoomer.viewStart >= zoomer.rangeMinimum &&
                         zoomer.viewStart <= zoomer.rangeMaximum);

        // A layout pass turns the restored weights into pixels within the splitter.
        splitter.ArrangeChildren();
        for (YList<YSplitter::Track>* tracks : {&splitter.GetColumns(), &splitter.GetRows()})
        {
            for (const YSplitter::Track& track : *tracks)
                Y_FUZZ_CHECK(std::isfinite(track.size) && track.size > 0.0);
        }

        Y_FUZZ_CHECK(edit.GetText().Length() <= EditLength);
        Y_FUZZ_CHECK(selector.GetSelected() >= 0 && selector.GetSelected() < 4);
        Y_FUZZ_CHECK(index == selector.GetSelected());
        Y_FUZZ_CHECK(tabs.GetCurrentTab() >= 0 && tabs.GetCurrentTab() < tabs.GetTabCount());
        Y_FUZZ_CHECK(std::isfinite(number.GetValue()));
        Y_FUZZ_CHECK(list.current >= -1 && list.current < list.GetCount());
        Y_FUZZ_CHECK(InTree(tree.current) && InTree(tree.topItem));
        // The graph editor's visible window follows its zoomers.
        for (int32_t i = 0; i < 4; ++i)
            Y_FUZZ_CHECK(std::isfinite(graph.GetVisibleWindow()[i]));
    }

    NeutralMetrics<YBaseStyle> style;
    YWindow window;
    YScrollBar bar;
    YZoomer zoomer;
    YSplitter splitter;
    YPanel left, right, below;
    YEdit edit;
    YMultiLineEdit multi;
    int index = 1;
    ListValue value;
    YSelector selector;
    YTabSet tabs;
    YCheckBox box;
    YValueNumber<double, double, 0, 0> number{YValueReference<double>(0.5), 0.0, 1.0};
    YTracker tracker;
    YStringListBox list;
    YGraphEditor graph;
    YTreeControl tree;

    // A node of the tree, or none.
    bool InTree(const YTreeControlItem* node) const
    {
        if (node == nullptr)
            return true;
        while (node != nullptr && node != tree.GetRoot())
            node = node->parent;
        return node == tree.GetRoot();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    YXMLItem tree("ControlState");
    if (!YFuzzReadDocument(data, static_cast<int32_t>(size), tree))
        return 0;
    StateWindow window;
    window.window.RestoreState(tree);
    window.Check();

    // A state stored and restored once holds what the controls made of the file (a tree
    // without a current node takes its root, for one); from then on it stays.
    YXMLItem first("ControlState");
    window.window.StoreState(first);
    window.window.RestoreState(first);
    YXMLItem stored("ControlState");
    window.window.StoreState(stored);
    // As written before the restore, which may add the elements it looked for.
    std::vector<std::string> texts;
    for (const YXMLItem* control : stored.GetSubItems())
        texts.push_back(YFuzzDocumentText(*control));
    window.window.RestoreState(stored);
    window.Check();
    YXMLItem again("ControlState");
    window.window.StoreState(again);
    // The window's own place and size belong to the window system; its controls' state
    // comes back as it was.
    Y_FUZZ_CHECK(again.GetSubItemCount() == static_cast<int32_t>(texts.size()));
    for (int32_t i = 0; i < again.GetSubItemCount(); ++i)
        Y_FUZZ_CHECK_TEXT(YFuzzDocumentText(*again.GetSubItem(i)) == texts[size_t(i)],
                          (texts[size_t(i)] + YFuzzDocumentText(*again.GetSubItem(i))).c_str());
    return 0;
}
