/*
 * Checks a table of inputs against the value each listed waveform map must return, to within
 * 1e-12; the maps take the address of one double, so the table can hold plain function pointers.
 */
#include "dsp/filters/YWaveformMap.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(YWaveformMap, MapsFollowTheirFormulas)
{
    struct Case
    {
        double (*map)(const double*);
        const char* name;
        double x, expected;
    };
    // In the decibel rows 0.01 is -40 dB, so the 90 dB map gives 1 - 40/90 = 0.556. Levels below
    // the floor, and zero itself, give 0, while 2.0 may go above 1.
    const Case cases[] = {
        {YWaveformMapLinear, "linear", -0.3, -0.3},
        {YWaveformMapAbs, "abs", -0.3, 0.3},
        {YWaveformMapSquare, "square", -0.3, 0.09},
        {YWaveformMapDb90, "dB 90", 1.0, 1.0},
        {YWaveformMapDb90, "dB 90", -1.0, 1.0},
        {YWaveformMapDb90, "dB 90", 0.01, 1.0 - 40.0 / 90.0},
        {YWaveformMapDb90, "dB 90", std::pow(10.0, -4.5), 0.0},
        {YWaveformMapDb90, "dB 90", 3.1e-5, 0.0},
        {YWaveformMapDb90, "dB 90", 0.0, 0.0},
        {YWaveformMapDb120, "dB 120", -1.0, 1.0},
        {YWaveformMapDb120, "dB 120", 0.001, 0.5},
        {YWaveformMapDb120, "dB 120", 1e-6, 0.0},
        {YWaveformMapDb120, "dB 120", 9.9e-7, 0.0},
        {YWaveformMapDb120, "dB 120", 2.0, 1.0 + 20.0 * std::log10(2.0) / 120.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.expected, c.map(&c.x), 1e-12) << c.name << " of " << c.x;
    }
}
