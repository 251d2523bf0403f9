#pragma once

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

#include "foundation/YString.h"

// The value-to-text function of a floating parameter (values/YValueText.h); for a gain
// parameter it also tells the scale of the value.
using YParameterTextFunction = YString (*)(double& value, const YString& text);

// What a gain parameter of an effect supplies to the gain ramp. The value is written by the
// thread that sets parameters and the last applied value by the audio thread, hence atomics
// (relaxed: each is one value on its own).
struct YGainParameter
{
    std::atomic<double> value{0.0};
    // The value the audio last ramped to; written by YComputeParameterGainRamp.
    std::atomic<double> lastAppliedValue{0.0};
    // YParameterTextVolume: the value is the gain factor; YParameterTextVolumeSquared: the
    // gain is the value squared; anything else: the value is in decibels.
    YParameterTextFunction textFunction = nullptr;
    // The audio thread's last factor, with the value and scale it is for, so that a steady gain
    // takes no power function per block.
    double factorValue = 0.0;
    double factor = 1.0;
    YParameterTextFunction factorFunction = nullptr;
    bool factorKnown = false;
};

// The gain factor of a parameter value on the parameter's scale.
double YParameterGainFactor(const YGainParameter& parameter, double value);

// Whether the audio thread's last factor is the one of the value (bit for bit) on the
// parameter's current scale.
inline bool YParameterGainFactorKnown(const YGainParameter& parameter, double value) noexcept
{
    return parameter.factorKnown && parameter.factorFunction == parameter.textFunction &&
           std::bit_cast<std::uint64_t>(parameter.factorValue) ==
               std::bit_cast<std::uint64_t>(value);
}

// With v the current value and u the last applied one: when |v - u| < 1e-50 the gain is
// constant, *start = G(v) x multiplier, *step = 0, and the answer is false; otherwise the
// ramp runs from *start = G(u) x multiplier by *step per sample to G(v) x multiplier over len
// samples, u becomes v, and the answer is true. A len below 1 counts as 1.
bool YComputeParameterGainRamp(YGainParameter& parameter, int32_t len, double* start, double* step,
                               double multiplier);

// YApplyParameterGain past its inline look.
void YApplyParameterGainFully(YGainParameter& parameter, float* const* channels,
                              int32_t channelCount, int32_t len, double multiplier);
// Applies the parameter's gain to len samples of channels[0 .. channelCount-1] in place: a
// ramp in the first block after a change, then a constant, and nothing at all while the gain
// stays exactly 1. Nothing happens, and a change waits, for a len below 1 or no channels. A
// gain that holds at exactly 1 with its factor already worked out is found inline: a steady
// block needs nothing more.
inline void YApplyParameterGain(YGainParameter& parameter, float* const* channels,
                                int32_t channelCount, int32_t len, double multiplier)
{
    const double v = parameter.value.load(std::memory_order_relaxed);
    const double u = parameter.lastAppliedValue.load(std::memory_order_relaxed);
    if (len >= 1 && channelCount >= 1 && std::abs(v - u) < 1e-50 &&
        YParameterGainFactorKnown(parameter, v) &&
        std::abs(parameter.factor * multiplier - 1.0) < 1e-50)
        return;
    YApplyParameterGainFully(parameter, channels, channelCount, len, multiplier);
}
