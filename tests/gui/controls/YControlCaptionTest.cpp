/*
 * Gives a captioned window with the textured style two children, deletes its contents from a start
 * index, and looks at which children and which caption data of the style are left.
 */
#include <gtest/gtest.h>

#include "gui/controls/YControl.h"
#include "gui/controls/YPanel.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/styles/TexturedDefinitions.h"

namespace
{
// The caption panel the textured style adds as a child goes with the style's data,
// never as one of the contents.
TEST(YControlCaption, TheStylesCaptionPanelOutlivesDeletedContents)
{
    for (int32_t start : {1, 0})
    {
        TexturedTestStyle style;
        LoadTextured(style);
        YControl window(nullptr, "window");
        window.SetStyle(&style);
        window.SetControlType(YControlTypeWindow);
        window.SetCaption("Caption", YCaptionTypeNormal);
        window.StoreSize(YSize{200, 100});
        new YControl(&window, "first");
        new YControl(&window, "second");
        window.Flags().SetWindowLive(true);
        window.UpdateVisibleRects();
        const auto* instance = YTexturedStyle::GetCaptionInstance(&window);
        ASSERT_NE(instance, nullptr);
        // The two children made here and the panel added by the style, which comes last.
        ASSERT_EQ(window.GetChildCount(), 3);
        EXPECT_TRUE(instance->panel->Flags().Overlay());

        // From 1, second goes and the panel moves from index 2 to 1, still with its data; from 0
        // the panel and its data go too.
        window.DeleteContents(start);
        if (start == 1)
        {
            ASSERT_EQ(window.GetChildCount(), 2);
            EXPECT_EQ(Ascii(window.GetChild(1)->GetName()), "CaptionPanel");
            EXPECT_EQ(YTexturedStyle::GetCaptionInstance(&window), instance);
        }
        else
        {
            EXPECT_EQ(window.GetChildCount(), 0);
            EXPECT_EQ(YTexturedStyle::GetCaptionInstance(&window), nullptr);
        }
    }
}
} // namespace
