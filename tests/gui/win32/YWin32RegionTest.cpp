#include <gtest/gtest.h>

#include "gui/win32/YWin32Region.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
TEST(YWin32Region, PixelsAtOrAboveTheThresholdAsRuns)
{
    // Rows of a 20 x 3 mask, one character per pixel: '.' 0, 'o' 99, 'O' 100, '#' 255.
    const char* rows[] = {
        "..ooOO##....########",
        "####################",
        "#..................O",
    };
    YAlphaMask mask;
    mask.SetSize(20, 3);
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            char c = rows[y][x];
            mask.SetCoverage(x, y, c == '.' ? 0 : c == 'o' ? 99 : c == 'O' ? 100 : 255);
        }
    }
    const struct
    {
        uint8_t threshold;
        std::vector<YAlphaMaskSpan> runs;
    } cases[] = {
        {0, {{0, 0, 19}, {1, 0, 19}, {2, 0, 19}}},
        {1, {{0, 2, 7}, {0, 12, 19}, {1, 0, 19}, {2, 0, 0}, {2, 19, 19}}},
        {100, {{0, 4, 7}, {0, 12, 19}, {1, 0, 19}, {2, 0, 0}, {2, 19, 19}}},
        {255, {{0, 6, 7}, {0, 12, 19}, {1, 0, 19}, {2, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.threshold));
        YWin32Region region;
        YWin32Region::FromAlphaMask(mask, region, c.threshold);
        std::vector<YAlphaMaskSpan> runs(region.GetRuns().begin(), region.GetRuns().end());
        EXPECT_EQ(runs, c.runs);
    }

    YAlphaMask empty;
    YWin32Region region;
    YWin32Region::FromAlphaMask(mask, region, 0);
    YWin32Region::FromAlphaMask(empty, region, 0);
    EXPECT_TRUE(region.IsEmpty());
}
} // namespace
