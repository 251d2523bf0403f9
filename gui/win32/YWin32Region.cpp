/*
 * Scans each mask row for stretches of covered pixels and stores them as runs.
 */
#include "gui/win32/YWin32Region.h"

void YWin32Region::FromAlphaMask(const YAlphaMask& mask, YWin32Region& region, uint8_t threshold)
{
    region.m_runs.FreeStorage();
    for (int32_t y = 0; y < mask.GetHeight(); ++y)
    {
        int32_t x = 0;
        while (x < mask.GetWidth())
        {
            while (x < mask.GetWidth() && mask.GetCoverage(x, y) < threshold)
                ++x;
            int32_t first = x;
            while (x < mask.GetWidth() && mask.GetCoverage(x, y) >= threshold)
                ++x;
            // Coverage 0, 200, 255, 10, 255 at threshold 128 gives runs 1-2 and 4-4.
            if (x > first)
                region.m_runs.Add(YAlphaMaskSpan{y, first, x - 1});
        }
    }
}
