#include <gtest/gtest.h>

#include <vector>

#include "gui/controls/YScrollBar.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YViewer.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// A text as a block of pixels that wraps: at a width it needs the area over the width,
// rounded up; with a grain the width narrows to a multiple of it.
struct WrappedText
{
    int64_t area;
    int32_t grain = 1;
    std::vector<int32_t> asked;

    int32_t operator()(int32_t& width)
    {
        asked.push_back(width);
        width = width / grain * grain;
        return static_cast<int32_t>((area + width - 1) / width);
    }
};

TEST(YViewerSize, TheTextTakesTheWorkAreasShapeWithinItsHalf)
{
    const YRectangle screen{0, 0, 1919, 1039};
    const struct
    {
        const char* name;
        YRectangle workArea;
        YSize minimal;
        int64_t area;
        int32_t grain;
        YSize chosen;
        std::vector<int32_t> asked;
    } cases[] = {
        // sqrt(20 x 100 x 960 / 520) is 60, below a quarter of the half width.
        {"a short text", screen, {100, 20}, 2000, 1, {240, 9}, {240}},
        {"a short text whose width narrows", screen, {100, 20}, 2000, 7, {238, 9}, {240}},
        // At 960 it needs 42 lines: sqrt(42 x 960 x 960 / 520) is 272.
        {"a long text that fits half the height",
         screen,
         {2000, 20},
         40000,
         1,
         {272, 148},
         {960, 272}},
        {"a long text higher than half the screen",
         screen,
         {5000, 20},
         1000000,
         1,
         {960, 520},
         {960}},
        {"a work area elsewhere on the desktop",
         {1920, 100, 3839, 1139},
         {100, 20},
         2000,
         1,
         {240, 9},
         {240}},
        {"a work area without height", {0, 0, 1919, -1}, {100, 20}, 2000, 1, {240, 9}, {240}},
    };
    for (const auto& c : cases)
    {
        WrappedText text{c.area, c.grain, {}};
        const YSize chosen = YChooseViewerTextSize(c.workArea, c.minimal,
                                                   [&](int32_t& width) { return text(width); });
        EXPECT_EQ(chosen, c.chosen) << c.name;
        EXPECT_EQ(text.asked, c.asked) << c.name;
    }
}

} // namespace

namespace
{

class Viewers : public LiveTest
{
protected:
    Viewers() : window(&style, YSize{300, 200}) {}
    LiveWindow window;
};

// The viewer's parts: the vertical bar alone, the text as the container's wrapping client
// control, a border around the scrolled area; with autoSize the text's size for the screen.
TEST_F(Viewers, TheTextIsTheContainersWrappingClient)
{
    const YContent shown = YContent::FromText(YString::FromLiteral("Some words to show."), 0);
    for (const bool autoSize : {false, true})
    {
        YViewer viewer(&window, YString::FromLiteral("viewer"), shown, autoSize);
        EXPECT_FALSE(viewer.horizontalScrollBar->IsVisible());
        EXPECT_TRUE(viewer.verticalScrollBar->IsVisible());
        EXPECT_EQ(viewer.GetControlType(), YControlTypePanel);
        ASSERT_NE(viewer.text, nullptr);
        EXPECT_EQ(viewer.text->GetParent(), viewer.content);
        EXPECT_EQ(viewer.content->GetClientControl(), viewer.text);
        EXPECT_TRUE(viewer.text->Flags().Plastic());
        EXPECT_EQ(viewer.text->GetLayoutRatio(), (YPoint{100, 100}));
        EXPECT_EQ(viewer.text->GetContent().Get(), shown.Get());
        EXPECT_EQ(viewer.GetLayouts().Count(), 2);
        if (!autoSize)
        {
            EXPECT_EQ(viewer.text->GetMinimalClientSize().width, 200);
            continue;
        }
        // A style without fonts measures the text as nothing wide.
        EXPECT_EQ(viewer.text->GetMinimalClientSize(), (YSize{0, 0}));
        EXPECT_EQ(viewer.GetMinimalClientSize(), viewer.text->GetMinimalClientSize());
    }
}

} // namespace
