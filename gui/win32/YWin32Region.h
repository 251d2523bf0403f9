#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "gui/images/YAlphaMask.h"

// A set of pixels as horizontal runs (row, first and last column, inclusive),
// ordered by row and then by first column: what a window shape is handed to
// the window platform as.
class YWin32Region
{
public:
    // The region of the mask's pixels whose coverage is at least the
    // threshold: the mask's rectangle with every pixel below it cut out.
    // Threshold 0 keeps the whole rectangle.
    static void FromAlphaMask(const YAlphaMask& mask, YWin32Region& region, uint8_t threshold);

    const YList<YAlphaMaskSpan>& GetRuns() const noexcept { return m_runs; }
    bool IsEmpty() const noexcept { return m_runs.IsEmpty(); }

private:
    YList<YAlphaMaskSpan> m_runs;
};
