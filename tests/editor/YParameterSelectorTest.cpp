// The parameter selector over the effect adapter: its tree from the parameters' identifiers,
// the preselected rows and the answers of a confirmed or cancelled window.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/plugin/YParameterSelector.h"
#include "gui/controls/YButton.h"
#include "gui/files/YStringListBoxWithTree.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "tests/editor/AdapterWindowTestSupport.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{

YTreeControlItem* Child(YTreeControlItem* node, const char* text)
{
    for (YTreeControlItem* child : node->children)
    {
        if (Ascii(child->GetText()) == text)
            return child;
    }
    return nullptr;
}

std::string Rows(const YStringListBox& list)
{
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        text += (i == 0 ? "" : "|") + Ascii(list.GetItem(i)->text);
    return text;
}

std::string CurrentRow(const YStringListBox& list)
{
    return list.IsValidIndex(list.current) ? Ascii(list.GetItem(list.current)->text) : "<none>";
}

class ParameterSelectorTest : public AdapterWindowTest
{
protected:
    explicit ParameterSelectorTest(std::vector<std::string> names = {"Band 1 - Gain",
                                                                     "Band 1 - Frequency",
                                                                     "Band 2 - Gain", "Output"})
        : AdapterWindowTest(std::move(names))
    {
        owner.Open();
        Run();
    }

    // A click in the middle of the list's row.
    void ClickRow(YStringListBox& list, int32_t row)
    {
        list.EnsureVisible(row);
        Run();
        const YRectangle r = list.GetItemRect(row);
        const YPoint origin = list.GetPositionInWindow();
        const YPoint window = list.GetRoot()->GetPosition();
        ClickAt(YPoint{window.x + origin.x + (r.left + r.right) / 2,
                       window.y + origin.y + (r.top + r.bottom) / 2});
    }
    // The selector in front as the screen shows it, also left as the named artefact. The tree
    // took its row height from the test's default style when it was made: it gets the
    // installed style's.
    void Shoot(YStringListBoxWithTree& picker, const char* name, YBitmap& picture)
    {
        picker.GetTree()->itemHeight = 18;
        picker.GetTree()->Invalidate();
        Run();
        ShotOfForeground(picture);
        WriteArtefact(picture, name);
    }
    // Runs the selector with what the user does in its window, given by the loop once the
    // selector has returned; the answer it then tells.
    int32_t Select(int32_t preselected,
                   const std::function<void(YStringListBoxWithTreeWindow&)>& user)
    {
        constexpr int32_t NotAnswered = -2;
        bool shown = false;
        int32_t answer = NotAnswered;
        Later(
            [&]
            {
                auto* window =
                    dynamic_cast<YStringListBoxWithTreeWindow*>(system->GetForegroundControl());
                ASSERT_NE(window, nullptr) << "the selector runs in front";
                shown = true;
                Run();
                const YLivenessToken alive = window->GetLivenessToken();
                user(*window);
                // A window the user left open is cancelled; an ended one went with its answer.
                if (alive.IsAlive() && window->IsModalDialog())
                    ClickOn(*window->GetCancelButton());
            });
        YSelectParameter(*adapter, &owner, preselected, [&](int32_t chosen) { answer = chosen; });
        EXPECT_FALSE(shown) << "the selector returned before the user answered";
        EXPECT_EQ(answer, NotAnswered);
        Run();
        EXPECT_TRUE(shown);
        return answer;
    }
};

TEST_F(ParameterSelectorTest, IdentifiersGiveTheTreeAndThePreselectionIsCurrentInBothLists)
{
    const int32_t band2Gain = ParameterOf("Band 2 - Gain");
    const int32_t band1Frequency = ParameterOf("Band 1 - Frequency");
    ASSERT_GE(band2Gain, 0);
    ASSERT_GE(band1Frequency, 0);

    const int32_t answer = Select(band2Gain,
                                  [&](YStringListBoxWithTreeWindow& window)
                                  {
                                      EXPECT_EQ(Ascii(window.GetName()), "ParameterSelector");
                                      EXPECT_EQ(Ascii(window.GetCaption()), "Select parameter");
                                      YStringListBoxWithTree& picker = window.GetPicker();
                                      YTreeControlItem* root = picker.GetTree()->GetRoot();
                                      EXPECT_EQ(Ascii(root->GetText()), "Global");
                                      // Every part before the last is a node: the effect's bands
                                      // and the multiparameters' own host parameters under their
                                      // captions.
                                      YTreeControlItem* band1 = Child(root, "Band 1");
                                      YTreeControlItem* band2 = Child(root, "Band 2");
                                      ASSERT_NE(band1, nullptr);
                                      ASSERT_NE(band2, nullptr);
                                      EXPECT_TRUE(band1->children.IsEmpty());
                                      EXPECT_NE(Child(root, "MultiParameter 1"), nullptr);
                                      EXPECT_EQ(Child(root, "Output"), nullptr)
                                          << "a one-part identifier is an entry";

                                      // The preselected parameter's node and rows are current.
                                      EXPECT_EQ(picker.GetTree()->GetCurrentItem(), band2);
                                      EXPECT_EQ(Rows(*picker.GetList()), "Gain");
                                      EXPECT_EQ(CurrentRow(*picker.GetList()), "Gain");
                                      EXPECT_EQ(CurrentRow(*picker.GetSingleList()), "Gain");
                                      YBitmap picture;
                                      Shoot(picker, "parameter-selector.png", picture);

                                      // The user picks Band 1's frequency: its node, then its row,
                                      // then OK.
                                      picker.GetTree()->SetSelected(band1, true);
                                      Run();
                                      EXPECT_EQ(Rows(*picker.GetList()), "Gain|Frequency");
                                      ClickRow(*picker.GetList(), 1);
                                      EXPECT_EQ(CurrentRow(*picker.GetList()), "Frequency");
                                      ClickOn(*window.GetOkButton());
                                  });
    EXPECT_EQ(answer, band1Frequency);

    EXPECT_EQ(Select(band2Gain,
                     [&](YStringListBoxWithTreeWindow& window) { ClickOn(*window.GetOkButton()); }),
              band2Gain)
        << "OK on the preselection answers it";
    EXPECT_EQ(Select(band2Gain, [&](YStringListBoxWithTreeWindow& window)
                     { ClickOn(*window.GetCancelButton()); }),
              -1)
        << "cancelled";
}

// The identifiers of one part, in the order of the parameters: the root's entries.
std::string RootEntries(YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    std::string rows;
    for (int32_t i = 0; i < adapter.GetParameterCount(); ++i)
    {
        const std::string id = Ascii(adapter.GetParameterID(i));
        if (id.find(" - ") == std::string::npos)
            rows += (rows.empty() ? "" : "|") + id;
    }
    return rows;
}

// Without an item to preselect, the tree's first shown node, the root, is current and the list
// beside the tree shows its parameters from the start, the first row current as after any
// node is picked; the user can still choose another node's parameter.
TEST_F(ParameterSelectorTest, WithoutAnItemToPreselectTheRootsParametersShowAndTheUserCanChoose)
{
    const int32_t band1Gain = ParameterOf("Band 1 - Gain");
    const int32_t output = ParameterOf("Output");
    ASSERT_GE(band1Gain, 0);
    ASSERT_GE(output, 0);
    const std::string rootEntries = RootEntries(*adapter);
    ASSERT_EQ(rootEntries.rfind("Output", 0), 0u) << rootEntries;
    // An index no parameter has (a target whose parameter went) and no index at all.
    for (const int32_t preselected : {adapter->GetParameterCount() + 3, -1})
    {
        SCOPED_TRACE(preselected);
        EXPECT_EQ(Select(preselected,
                         [&](YStringListBoxWithTreeWindow& window)
                         {
                             YStringListBoxWithTree& picker = window.GetPicker();
                             EXPECT_EQ(picker.GetTree()->GetCurrentItem(),
                                       picker.GetTree()->GetRoot());
                             EXPECT_EQ(picker.GetVisibleList(), picker.GetList());
                             EXPECT_EQ(Rows(*picker.GetList()), rootEntries);
                             EXPECT_EQ(CurrentRow(*picker.GetList()), "Output");
                             // The rows are drawn: the list's first row is not a plain fill.
                             YBitmap picture;
                             Shoot(picker, "parameter-selector-nothing-preselected.png", picture);
                             const YRectangle row = picker.GetList()->GetItemRect(0);
                             const YPoint at = picker.GetList()->GetPositionInWindow();
                             std::set<uint32_t> colours;
                             for (int32_t y = row.top; y <= row.bottom; ++y)
                                 for (int32_t x = row.left; x <= row.right; ++x)
                                 {
                                     const YColor c = picture.GetColor(at.x + x, at.y + y);
                                     colours.insert(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 |
                                                    c.blue);
                                 }
                             EXPECT_GT(colours.size(), 2u);
                             ClickOn(*window.GetOkButton());
                         }),
                  output)
            << "OK answers the current row";
        // The user can still choose.
        EXPECT_EQ(Select(preselected,
                         [&](YStringListBoxWithTreeWindow& window)
                         {
                             YStringListBoxWithTree& picker = window.GetPicker();
                             picker.GetTree()->SetSelected(
                                 Child(picker.GetTree()->GetRoot(), "Band 1"), true);
                             Run();
                             ClickRow(*picker.GetList(), 0);
                             ClickOn(*window.GetOkButton());
                         }),
                  band1Gain);
    }
}

// A node whose parameters all lie in nodes below it lists nothing: OK then answers -1.
class NestedParameterSelectorTest : public ParameterSelectorTest
{
protected:
    NestedParameterSelectorTest() : ParameterSelectorTest({"Group - Inner - Gain", "Output"}) {}
};

TEST_F(NestedParameterSelectorTest, ConfirmingWithoutARowAnswersMinusOne)
{
    EXPECT_EQ(Select(-1,
                     [&](YStringListBoxWithTreeWindow& window)
                     {
                         YStringListBoxWithTree& picker = window.GetPicker();
                         YTreeControlItem* group = Child(picker.GetTree()->GetRoot(), "Group");
                         ASSERT_NE(group, nullptr);
                         ASSERT_NE(Child(group, "Inner"), nullptr);
                         picker.GetTree()->SetSelected(group, true);
                         Run();
                         EXPECT_EQ(Rows(*picker.GetList()), "");
                         EXPECT_EQ(CurrentRow(*picker.GetVisibleList()), "<none>");
                         ClickOn(*window.GetOkButton());
                     }),
              -1);
}

} // namespace
