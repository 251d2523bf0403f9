/*
 * Checks the helpers that add standard buttons to a dialog: which buttons they create, which one
 * becomes the default, and where the bottom layout holding them puts them. The first test builds
 * each kind of row through a lambda and inspects the dialog's layouts, children and default
 * buttons. The second arranges a dialog of known size twice, first with stretching buttons and
 * then with fixed ones, and finally measures it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
std::vector<std::string> Names(const YList<YControl*>& controls)
{
    std::vector<std::string> names;
    for (const YControl* control : controls)
        names.push_back(Ascii(control->GetName()));
    return names;
}

TEST_F(LayoutTest, ButtonRowsPutStandardButtonsIntoABottomLayoutAfterTheOthers)
{
    // One entry per button combination; the vectors run parallel, so index i of names, kinds and
    // minimalClientHeights describes the i-th button that make returns.
    const struct
    {
        const char* what;
        std::function<std::vector<YButton*>(YControl&)> make;
        std::vector<std::string> names;
        std::vector<int32_t> kinds;
        std::vector<int32_t> minimalClientHeights;
        std::string defaultButton;
    } cases[] = {
        {"OK alone",
         [](YControl& dialog)
         {
             // The row object is only a local of the lambda. The buttons and the layout it made
             // are reached through the dialog afterwards, so the returned pointers outlive it.
             YOkCancelButtonRow row(&dialog, false);
             EXPECT_EQ(row.cancelButton, nullptr);
             EXPECT_EQ(row.layout, dialog.GetLayouts()[dialog.GetLayouts().Count() - 1]);
             return std::vector<YButton*>{row.okButton};
         },
         {"okbutton"},
         {0},
         {20},
         "okbutton"},
        {"OK and Cancel",
         [](YControl& dialog)
         {
             YOkCancelButtonRow row(&dialog, true);
             EXPECT_EQ(row.layout, dialog.GetLayouts()[dialog.GetLayouts().Count() - 1]);
             return std::vector<YButton*>{row.okButton, row.cancelButton};
         },
         {"okbutton", "cancelbutton"},
         {0, 1},
         {20, 0},
         "okbutton"},
        {"Close",
         [](YControl& dialog)
         {
             YCloseButtonRow row(&dialog);
             EXPECT_EQ(row.layout, dialog.GetLayouts()[dialog.GetLayouts().Count() - 1]);
             return std::vector<YButton*>{row.closeButton};
         },
         {"closebutton"},
         {2},
         {0},
         "closebutton"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl dialog(nullptr, "dialog");
        new YLayoutTop(&dialog); // an earlier layout of the dialog
        const std::vector<YButton*> buttons = c.make(dialog);
        // Fatal, because the next line indexes the second layout. The count is the earlier top
        // layout plus the one the row added, which has to come last.
        ASSERT_EQ(dialog.GetLayouts().Count(), 2);
        auto* row = dynamic_cast<YLayoutBottom*>(dialog.GetLayouts()[1]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Names(row->GetControls()), c.names);
        // The layout's controls and the dialog's children are checked separately, as both have to
        // hold the buttons in the same order.
        EXPECT_EQ(Names(dialog.GetChildren()), c.names);
        EXPECT_EQ(Names(dialog.GetDefaultButtons()), std::vector<std::string>{c.defaultButton});
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const YButton* button = buttons[i];
            SCOPED_TRACE(Ascii(button->GetName()));
            EXPECT_EQ(button->GetStandardKind(), c.kinds[i]);
            EXPECT_EQ(button->GetMinimalClientSize().height, c.minimalClientHeights[i]);
            const bool isDefault = Ascii(button->GetName()) == c.defaultButton;
            EXPECT_EQ(button->IsDefault(), isDefault);
            // The default button shows in the bold font.
            EXPECT_EQ(button->GetFontNumber(), isDefault ? 1 : 0);
            EXPECT_EQ(button->GetPlacingLayout(), row);
        }
    }
}

TEST_F(LayoutTest, AButtonRowLinesTheButtonsUpAlongTheBottom)
{
    // With inclusive edges the client area is 194 wide and 94 high, which is what the positions
    // below are counted from.
    YControl dialog(nullptr, "dialog");
    dialog.SetStyle(style);
    dialog.StoreSize(YSize{200, 100});
    auto* top = new YLayoutTop(&dialog);
    AddBox(*top, dialog, Fixed(30, 10));
    YOkCancelButtonRow row(&dialog, true);
    row.okButton->StoreSize(YSize{40, 26});
    row.cancelButton->StoreSize(YSize{50, 20});
    dialog.ArrangeChildren();
    // The client area is {3, 3, 196, 96}: the top row takes 10 and a spacing of 4, the
    // button row the 26 of the taller button from the bottom. The buttons stretch both
    // ways (ratios 100): they share the 194 - 4 pixels of the row.
    EXPECT_EQ(row.okButton->GetPositionInParent(), (YPoint{3, 71}));
    // 194 pixels less the spacing of 4 leave 190, so each button gets 95. The row is 26 high and
    // ends at 96, hence its top at 96 - 26 + 1 = 71.
    EXPECT_EQ(row.okButton->GetSize(), (YSize{95, 26}));
    EXPECT_EQ(row.cancelButton->GetPositionInParent(), (YPoint{3 + 95 + 4, 71}));
    EXPECT_EQ(row.cancelButton->GetSize(), (YSize{95, 26}));
    // What is left for further layouts starts below the top row at 3 + 10 + 4 = 17 and ends one
    // spacing above the buttons, at 71 - 1 - 4 = 66.
    EXPECT_EQ(dialog.GetLayoutRect(), (YRectangle{3, 3 + 14, 196, 96 - 30}));
    // Buttons that keep their size line up from the left.
    row.okButton->SetLayoutRatio(YPoint{0, 0});
    // The first arrangement widened the buttons to 95, and a control with ratio 0 keeps the size
    // it has, so the original sizes must be stored again before arranging.
    row.okButton->StoreSize(YSize{40, 26});
    row.cancelButton->SetLayoutRatio(YPoint{0, 0});
    row.cancelButton->StoreSize(YSize{50, 20});
    dialog.ArrangeChildren();
    EXPECT_EQ(row.okButton->GetPositionInParent(), (YPoint{3, 71}));
    // The 20 high button is centred in the 26 high row: half of the 6 pixels left over moves it
    // from 71 to 74.
    EXPECT_EQ(row.cancelButton->GetPositionInParent(), (YPoint{3 + 40 + 4, 71 + 3}));
    // Measured, the OK button is at least its minimal client height high (in style
    // units, 3 pixels each) with the style's client border of 3 above and below.
    dialog.UpdateMinimalSizes();
    EXPECT_EQ(row.okButton->GetStoredMinimalSize().height, 20 * 3 + 2 * 3);
    // The fixture's windows object owns this style, so the dialog lets go of it before it is
    // destroyed.
    dialog.SetStyle(nullptr);
}
} // namespace
