/*
 * Turns a parameter value into a gain factor and applies it to the channels, as a ramp after a
 * change and as a constant otherwise. The last factor is cached in the parameter, and the last
 * applied value links one block's end to the next one's start.
 */
#include "dsp/filters/YParameterGain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/filters/YGainRamp.h"
#include "values/YValueText.h"
#include "vector/YVecScaleMix.h"

double YParameterGainFactor(const YGainParameter& parameter, double value)
{
    if (parameter.textFunction == &YParameterTextVolume)
    {
        return value;
    }
    if (parameter.textFunction == &YParameterTextVolumeSquared)
    {
        return value * value;
    }
    // Decibels to amplitude: 20 gives 10, -20 gives 0.1.
    return std::pow(10.0, value * 0.05);
}

namespace
{
// The factor of a value, taken from the last one worked out when the value (bit for bit) and
// the scale are the same.
double KnownFactor(YGainParameter& parameter, double value)
{
    if (!YParameterGainFactorKnown(parameter, value))
    {
        parameter.factor = YParameterGainFactor(parameter, value);
        parameter.factorValue = value;
        parameter.factorFunction = parameter.textFunction;
        parameter.factorKnown = true;
    }
    return parameter.factor;
}
} // namespace

bool YComputeParameterGainRamp(YGainParameter& parameter, int32_t len, double* start, double* step,
                               double multiplier)
{
    // Read once, so that the value stored below is the one ramped to, even if another thread sets
    // a new one meanwhile.
    const double v = parameter.value.load(std::memory_order_relaxed);
    const double u = parameter.lastAppliedValue.load(std::memory_order_relaxed);
    if (std::abs(v - u) < 1e-50)
    {
        *start = KnownFactor(parameter, v) * multiplier;
        *step = 0.0;
        return false;
    }
    *start = KnownFactor(parameter, u) * multiplier;
    *step = (KnownFactor(parameter, v) * multiplier - *start) / std::max(len, 1);
    // With linear values u = 1 and v = 0.5, len 4 and multiplier 1, start is 1 and step -0.125.
    // The factor of v was worked out last, so it stays cached for the steady blocks that follow.
    parameter.lastAppliedValue.store(v, std::memory_order_relaxed);
    return true;
}

void YApplyParameterGainFully(YGainParameter& parameter, float* const* channels,
                              int32_t channelCount, int32_t len, double multiplier)
{
    if (len < 1 || channelCount < 1)
    {
        return;
    }
    double start = 1.0;
    double step = 0.0;
    if (!YComputeParameterGainRamp(parameter, len, &start, &step, multiplier))
    {
        // Doubles next to 1 lie about 1e-16 apart, so this holds only for exactly 1.
        if (std::abs(start - 1.0) < 1e-50)
        {
            return;
        }
        for (int32_t c = 0; c < channelCount; ++c)
        {
            YVecScaleInPlace(static_cast<float>(start), channels[c], len);
        }
        return;
    }
    // One start and step serve all channels: computing the ramp again per channel would find the
    // change already applied.
    for (int32_t c = 0; c < channelCount; ++c)
    {
        YApplyGainRamp(channels[c], channels[c], len, static_cast<float>(start),
                       static_cast<float>(step));
    }
}
