/*
 * Moves a host's time record into the MIDI state as far as its flags allow. The time signature is
 * copied before the bar start because the snapping uses the state's denominator, which is the
 * earlier one when the host sends none.
 */
#include "hosts/YVstTransport.h"

#include <cmath>

namespace Vst2
{
void YCopyVstTransport(const VstTimeInfo& info, YMIDIState& state, bool withCycle)
{
    if ((info.flags & kVstTempoValid) != 0)
        state.tempo = info.tempo;
    if ((info.flags & kVstPpqPosValid) != 0)
        state.position = info.ppqPos;
    if ((info.flags & kVstTimeSigValid) != 0)
    {
        state.numerator = info.timeSigNumerator;
        state.denominator = info.timeSigDenominator;
    }
    if ((info.flags & kVstBarsValid) != 0)
        state.barStart = YSnapBarStart(info.barStartPos, state.denominator);
    if (withCycle && (info.flags & kVstCyclePosValid) != 0)
    {
        const bool cycle = info.cycleEndPos - 1e-20 > info.cycleStartPos;
        state.cycleStart = cycle ? info.cycleStartPos : -1.0;
        state.cycleEnd = cycle ? info.cycleEndPos : -1.0;
    }
}

double YSnapBarStart(double barStart, int32_t denominator)
{
    int32_t q = denominator / 4;
    if (q < 1)
        q = 1;
    // With denominator 8, q is 2: a bar start of 3.3 gives x = 6.6, b goes from 6 to 7, and the
    // result is 3.5.
    const double x = q * barStart;
    double b = std::floor(x);
    if (x - b >= 0.5)
        b += 1.0;
    return b / q;
}
} // namespace Vst2
