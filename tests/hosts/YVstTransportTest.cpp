#include <cmath>
#include <gtest/gtest.h>

#include "hosts/YVstTransport.h"

using namespace Vst2;

namespace
{
VstTimeInfo HostTime(VstInt32 flags)
{
    VstTimeInfo info{};
    info.tempo = 97.5;
    info.ppqPos = 12.25;
    info.barStartPos = 11.7;
    info.cycleStartPos = 4.0;
    info.cycleEndPos = 8.0;
    info.timeSigNumerator = 6;
    info.timeSigDenominator = 8;
    info.flags = flags;
    return info;
}

// Each field is copied with its valid bit only; the others keep what they held.
TEST(YVstTransportTest, FieldsAreCopiedOnlyWhereTheHostMarksThemValid)
{
    struct Case
    {
        VstInt32 flags;
        bool tempo, position, signature, bars, cycle;
    };
    const Case cases[] = {
        {0, false, false, false, false, false},
        {kVstTempoValid, true, false, false, false, false},
        {kVstPpqPosValid, false, true, false, false, false},
        {kVstTimeSigValid, false, false, true, false, false},
        {kVstBarsValid, false, false, false, true, false},
        {kVstCyclePosValid, false, false, false, false, true},
        {kBlockTransportMask | kVstTransportPlaying, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        YMIDIState state;
        state.cycleStart = 1.0;
        state.cycleEnd = 2.0;
        YCopyVstTransport(HostTime(c.flags), state, true);
        EXPECT_EQ(state.tempo, c.tempo ? 97.5 : 120.0) << c.flags;
        EXPECT_EQ(state.position, c.position ? 12.25 : 0.0) << c.flags;
        EXPECT_EQ(state.numerator, c.signature ? 6 : 4) << c.flags;
        EXPECT_EQ(state.denominator, c.signature ? 8 : 4) << c.flags;
        EXPECT_EQ(state.cycleStart, c.cycle ? 4.0 : 1.0) << c.flags;
        EXPECT_EQ(state.cycleEnd, c.cycle ? 8.0 : 2.0) << c.flags;
        // 11.7 on the grid of 6/8 (halves) is 11.5, on that of 4/4 (wholes) 12.
        EXPECT_EQ(state.barStart, c.bars ? (c.signature ? 11.5 : 12.0) : 0.0) << c.flags;
    }

    // With the events' request the cycle is left alone.
    YMIDIState state;
    YCopyVstTransport(HostTime(kVstCyclePosValid), state, false);
    EXPECT_EQ(state.cycleStart, -1.0);
}

// The bar start is rounded to the nearest 1/q of a quarter note, halves up, q
// from the time signature in effect (the host's when valid).
TEST(YVstTransportTest, TheBarStartIsRoundedToTheSignaturesGrid)
{
    const double starts[] = {11.7, 11.74, 11.75, 11.76, 3.5, 3.49, -2.3, 0.0, 7.125};
    const VstInt32 denominators[] = {1, 2, 4, 8, 16, 32};
    for (VstInt32 denominator : denominators)
    {
        for (double start : starts)
        {
            VstTimeInfo info = HostTime(kVstBarsValid | kVstTimeSigValid);
            info.timeSigDenominator = denominator;
            info.barStartPos = start;
            YMIDIState state;
            YCopyVstTransport(info, state, false);
            const double q = denominator / 4 > 1 ? denominator / 4 : 1;
            EXPECT_DOUBLE_EQ(state.barStart, std::floor(q * start + 0.5) / q)
                << "start " << start << " denominator " << denominator;
        }
    }
}

TEST(YVstTransportTest, AnEmptyCycleIsNone)
{
    VstTimeInfo info = HostTime(kVstCyclePosValid);
    info.cycleEndPos = info.cycleStartPos;
    YMIDIState state;
    state.cycleStart = 1.0;
    YCopyVstTransport(info, state, true);
    EXPECT_EQ(state.cycleStart, -1.0);
    EXPECT_EQ(state.cycleEnd, -1.0);
}
} // namespace
