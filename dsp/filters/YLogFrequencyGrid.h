#pragma once

#include <cstdint>

// The analyzer's logarithmic frequency grid: the centres of count equal divisions of the
// logarithmic axis from the minimum to the maximum frequency. Its owner constructs it with
// every field 0.
struct YLogFrequencyGrid
{
    static constexpr int32_t MaxCount = 1024;

    float table[MaxCount] = {};
    int32_t count = 0;
    double minFrequency = 0.0;
    double maxFrequency = 0.0;
    double logMinimum = 0.0;       // log10 of the minimum
    double logMaximum = 0.0;       // log10 of the maximum
    double entriesPerDecade = 0.0; // count / (log10 maximum - log10 minimum)

    // Refills the table when a parameter differs from the stored one; 0 < min < max is the
    // caller's duty, and a count above MaxCount fills MaxCount entries.
    void Update(double minimum, double maximum, int32_t entries);
};
