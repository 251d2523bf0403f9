// The parameter selector over the effect adapter: its tree from the parameters' identifiers,
// the preselected rows and the answers of a confirmed or cancelled window.

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    ParameterSelectorTest()
        : AdapterWindowTest({"Band 1 - Gain", "Band 1 - Frequency", "Band 2 - Gain", "Output"})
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
    // Runs the selector with what the user does in its window; the selector's answer.
    int32_t Select(int32_t preselected,
                   const std::function<void(YStringListBoxWithTreeWindow&)>& user)
    {
        bool shown = false;
        Later(
            [&]
            {
                auto* window =
                    dynamic_cast<YStringListBoxWithTreeWindow*>(system->GetForegroundControl());
                ASSERT_NE(window, nullptr) << "the selector runs in front";
                shown = true;
                Run();
                user(*window);
                // A window the user left open is cancelled.
                if (window->IsModalDialog())
                    ClickOn(*window->GetCancelButton());
            });
        const int32_t answer = YSelectParameter(*adapter, &owner, preselected);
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
                                      // The tree took its row height from the test's default style
                                      // when it was made.
                                      picker.GetTree()->itemHeight = 18;
                                      picker.GetTree()->Invalidate();
                                      Run();
                                      YBitmap picture;
                                      ShotOfForeground(picture);
                                      WriteArtefact(picture, "parameter-selector.png");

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

TEST_F(ParameterSelectorTest,
       WithoutAnItemToPreselectTheWindowOpensAndConfirmingNothingAnswersMinusOne)
{
    const int32_t band1Gain = ParameterOf("Band 1 - Gain");
    ASSERT_GE(band1Gain, 0);
    // An index no parameter has (a target whose parameter went) and no index at all.
    for (const int32_t preselected : {adapter->GetParameterCount() + 3, -1})
    {
        SCOPED_TRACE(preselected);
        EXPECT_EQ(Select(preselected,
                         [&](YStringListBoxWithTreeWindow& window)
                         {
                             YStringListBoxWithTree& picker = window.GetPicker();
                             EXPECT_EQ(CurrentRow(*picker.GetVisibleList()), "<none>");
                             ClickOn(*window.GetOkButton());
                         }),
                  -1)
            << "confirmed with no row chosen";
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

} // namespace
