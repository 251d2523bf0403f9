#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/controls/YButton.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
class CaptionClicks : public DialogTest
{
protected:
    // A click on the middle of a caption button, where the screen shows the window now (a
    // maximized window stands elsewhere than where it was opened).
    void ClickButton(YWindow& window, YControl& button)
    {
        const YRectangle placed = system->GetWindowRectangle(&window);
        const YPoint at = button.GetPositionInWindow();
        const YSize size = button.GetCurrentSize();
        ClickAt(YPoint{placed.left + at.x + size.width / 2, placed.top + at.y + size.height / 2});
        SettleAndDispatch();
    }
};

// In the installed style a user clicks the caption bar's buttons where they are drawn: each
// press lands on the button under the mouse and does what that button says.
TEST_F(CaptionClicks, TheCaptionButtonsAnswerTheUsersClicksWhereTheyStand)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    LiveWindow window(&textured, YSize{300, 200}, "Captioned", YCaptionTypeNormal);
    window.SetCaptionButtonFlags(1 | 2 | 4);
    window.Open();
    Run();
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->closeButton, nullptr);
    ASSERT_NE(instance->maximizeButton, nullptr);
    ClickLog closes;
    instance->closeButton->onButtonClick.AddHandler(&closes, &ClickLog::Click);
    YBitmap picture;
    Shot(window, picture);
    WriteArtefact(picture, "caption-buttons-textured.png");

    // The buttons stand apart, so that each press reaches one of them.
    const int32_t close = instance->closeButton->GetPositionInWindow().x;
    const int32_t maximize = instance->maximizeButton->GetPositionInWindow().x;
    EXPECT_GE(std::abs(close - maximize), instance->closeButton->GetCurrentSize().width);

    ClickButton(window, *instance->maximizeButton);
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(closes.Take(), "") << "the press went to the maximize button only";
    ClickButton(window, *instance->maximizeButton);
    EXPECT_FALSE(window.IsMaximized()) << "a second click restores the window";

    ClickButton(window, *instance->closeButton);
    EXPECT_EQ(closes.Take(), "Close:click");
    window.SetStyle(&unit);
}
} // namespace
