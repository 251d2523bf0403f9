#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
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

// The box that a picture's ink covers: the pixels at least half as bright as its
// brightest one (rows and columns counted from the box's left and top).
struct Ink
{
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
};

template <typename Level> Ink InkOf(int32_t width, int32_t height, Level level)
{
    int32_t brightest = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            brightest = std::max(brightest, level(x, y));
    Ink ink;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (2 * level(x, y) >= brightest && brightest > 0)
            {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The standard caption icons are drawn as the style's pictures are: unscaled, their ink
// covering the same box as in the picture, and at full strength.
TEST_F(CaptionClicks, TheStandardCaptionIconsShowAtTheirDesignSize)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    LiveWindow window(&textured, YSize{300, 200}, "Captioned", YCaptionTypeNormal);
    // A window with help keeps its help button.
    window.SetHelp(YString("<name>Captioned</name> shows every standard caption button."));
    window.SetCaptionButtonFlags(1 | 2 | 4 | 8);
    window.Open();
    Run();
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    YBitmap picture;
    ShootWindow(window, "caption-icons-textured.png", picture);
    const YColor background = picture.GetPixels()[0];
    const struct
    {
        YButton* button;
        int32_t icon;
    } cases[] = {{instance->closeButton, YStdIconClose},
                 {instance->maximizeButton, YStdIconMaximize},
                 {instance->minimizeButton, YStdIconMinimize},
                 {instance->helpButton, YStdIconHelp}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.icon);
        ASSERT_NE(c.button, nullptr);
        YBitmap* design = textured.GetIcon(c.icon, c.button, YDrawStateEnabled);
        ASSERT_NE(design, nullptr);
        const Ink wanted =
            InkOf(design->GetWidth(), design->GetHeight(),
                  [&](int32_t x, int32_t y)
                  { return int32_t{design->GetPixels()[y * design->GetWidth() + x].alpha}; });
        int32_t strongest = 0;
        for (int32_t i = 0; i < design->GetWidth() * design->GetHeight(); ++i)
        {
            const YColor p = design->GetPixels()[i];
            strongest = std::max(strongest, p.red * p.alpha / 255);
        }

        const YPoint at = c.button->GetPositionInWindow();
        const YSize size = c.button->GetCurrentSize();
        int32_t brightest = 0;
        const Ink drawn =
            InkOf(size.width, size.height,
                  [&](int32_t x, int32_t y)
                  {
                      const YColor p =
                          picture.GetPixels()[(at.y + y) * picture.GetWidth() + at.x + x];
                      const int32_t level = std::max(0, int32_t{p.red} - background.red);
                      brightest = std::max(brightest, int32_t{p.red});
                      return level;
                  });
        EXPECT_EQ(drawn.Width(), wanted.Width());
        EXPECT_EQ(drawn.Height(), wanted.Height());
        EXPECT_GE(brightest, strongest - 8) << "the icon is drawn at full opacity";
    }
    window.SetStyle(&unit);
}

// A caption button added to a window that is already open, or to a captioned panel in it,
// shows at the next repaint where the caption's row places it, and answers a click there.
TEST_F(CaptionClicks, ACaptionButtonAddedToAnOpenWindowIsDrawnAndClickable)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    const struct
    {
        const char* name;
        bool panel;
        const char* picture;
    } cases[] = {{"the window's caption", false, "caption-button-added-textured.png"},
                 {"a panel's caption", true, "caption-button-added-panel-textured.png"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LiveWindow window(&textured, YSize{300, 200}, "Captioned", YCaptionTypeNormal);
        window.SetCaptionButtonFlags(1);
        YControl* owner = &window;
        if (c.panel)
        {
            auto* panel = new YPanel(&window, "panel", true);
            panel->SetCaption("Inner", YCaptionTypeSmall);
            window.SetClientControl(panel);
            owner = panel;
        }
        window.Open();
        Run();
        YBitmap before;
        Shot(window, before);

        auto* added = new YCaptionButton(36);
        added->name = YString("copy");
        added->description = YString("Copies the settings.");
        int clicks = 0;
        struct Counter : YEventTarget
        {
            int* clicks;
            void Click(const YCaptionButtonClickParams&) { ++*clicks; }
        } counter;
        counter.clicks = &clicks;
        added->onClick.AddHandler(&counter, &Counter::Click);
        owner->AddCaptionButton(added);
        Run();
        YBitmap after;
        ShootWindow(window, c.picture, after);

        YButton* shown = textured.GetSpecialCaptionButton(added);
        ASSERT_NE(shown, nullptr) << "the caption made no button for it";
        EXPECT_TRUE(shown->IsVisible());
        const YPoint at = shown->GetPositionInWindow();
        const YSize size = shown->GetCurrentSize();
        ASSERT_GT(size.width, 0);
        ASSERT_GT(size.height, 0);
        // It stands in its owner's caption row, at the right.
        const YPoint ownerAt = owner->GetPositionInWindow();
        const YSize ownerSize = owner->GetCurrentSize();
        EXPECT_GE(at.x, ownerAt.x + ownerSize.width / 2);
        EXPECT_LE(at.x + size.width, ownerAt.x + ownerSize.width);
        EXPECT_GE(at.y, ownerAt.y);
        EXPECT_LE(at.y + size.height, ownerAt.y + ownerSize.height / 4);
        if (!c.panel)
        {
            auto* instance = YTexturedStyle::GetCaptionInstance(&window);
            ASSERT_NE(instance, nullptr);
            ASSERT_NE(instance->closeButton, nullptr);
            EXPECT_LE(at.x + size.width, instance->closeButton->GetPositionInWindow().x)
                << "it stands left of the close button";
        }
        ASSERT_LE(at.x + size.width, after.GetWidth());
        ASSERT_LE(at.y + size.height, after.GetHeight());

        // Its icon is drawn where it stands: there the picture changed.
        int32_t changed = 0;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
            {
                const YColor p = before.GetPixels()[y * before.GetWidth() + x];
                const YColor q = after.GetPixels()[y * after.GetWidth() + x];
                if (std::abs(p.red - q.red) + std::abs(p.green - q.green) +
                        std::abs(p.blue - q.blue) >
                    48)
                    ++changed;
            }
        EXPECT_GE(changed, 10) << "nothing drawn where the button stands";

        ClickButton(window, *shown);
        EXPECT_EQ(clicks, 1);
        window.SetStyle(&unit);
    }
}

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
