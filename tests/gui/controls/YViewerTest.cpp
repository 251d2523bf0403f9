#include <gtest/gtest.h>

#include <vector>

#include "gui/controls/YViewer.h"
#include "tests/gui/controls/ControlTestSupport.h"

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
