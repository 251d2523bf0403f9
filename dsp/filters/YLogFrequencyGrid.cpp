/*
 * Fills a table of centre frequencies spaced evenly in log10, and skips the work when both limits
 * and the count are unchanged.
 */
#include "dsp/filters/YLogFrequencyGrid.h"

#include <algorithm>
#include <cmath>

void YLogFrequencyGrid::Update(double minimum, double maximum, int32_t entries)
{
    // The table is fixed in size; never write past it.
    entries = std::min(entries, MaxCount);
    if (std::fabs(minimum - minFrequency) < 1e-50 && std::fabs(maximum - maxFrequency) < 1e-50 &&
        entries == count)
    {
        return;
    }
    minFrequency = minimum;
    maxFrequency = maximum;
    count = entries;
    logMinimum = std::log10(minimum);
    logMaximum = std::log10(maximum);
    const double step = (logMaximum - logMinimum) / entries;
    entriesPerDecade = entries / (logMaximum - logMinimum);
    // Half a step in gives centres: 20 to 20000 in 3 entries has step 1, so about 63.2, 632 and
    // 6325.
    double e = logMinimum + step / 2.0;
    for (int32_t i = 0; i < entries; ++i)
    {
        table[i] = static_cast<float>(std::pow(10.0, e));
        e = e + step;
    }
}
