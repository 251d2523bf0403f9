/*
 * Checks the gain ramp applied to a block of samples and the way a YGainParameter drives it.
 * YComputeParameterGainRamp turns lastAppliedValue and value into linear factors by the scale that
 * textFunction selects, returns a start and a step per sample, and records value as applied.
 * YApplyParameterGain then scales the channels in place. A block therefore ramps when the value
 * has moved since the last one and holds a constant factor otherwise, so the order of the calls on
 * one parameter matters.
 */
#include "dsp/filters/YParameterGain.h"
#include "dsp/filters/YGainRamp.h"

#include "tests/dsp/YFilterTestSupport.h"
#include "values/YValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Sets the state as a previous block would have left it: the next ramp runs from last to value,
// and equal numbers mean a held gain. A null text function selects decibels.
void Prime(YGainParameter& p, YParameterTextFunction text, double last, double value)
{
    p.textFunction = text;
    p.lastAppliedValue = last;
    p.value = value;
}

} // namespace

TEST(YApplyGainRamp, MultipliesByTheRampOrTheConstant)
{
    struct Case
    {
        const char* name;
        float g, step;
    };
    // A fade over 300 samples with a step of 1/300 ends at 299/300. The full target belongs to the
    // first sample of the following block.
    const Case cases[] = {
        {"fade in", 0.0f, 1.0f / 300},
        {"fade out", 1.0f, -1.0f / 300},
        {"rising from 0.5", 0.5f, 0.003f},
        {"constant", 0.7f, 0.0f},
        {"step below 1e-20 is constant", 0.7f, 1e-21f},
    };
    const std::vector<float> src = ydsptest::Noise(300);
    for (const Case& c : cases)
    {
        std::vector<float> dst(src.size()), inPlace(src);
        YApplyGainRamp(dst.data(), src.data(), 300, c.g, c.step);
        YApplyGainRamp(inPlace.data(), inPlace.data(), 300, c.g, c.step);
        for (int i = 0; i < 300; ++i)
        {
            // The expected gain comes from the index and not from a running sum, so rounding
            // errors do not build up and exact equality can be asked for.
            const float gain = std::abs(c.step) < 1e-20f ? c.g : c.g + float(i) * c.step;
            ASSERT_EQ(src[i] * gain, dst[i]) << c.name << ", sample " << i;
            ASSERT_EQ(dst[i], inPlace[i]) << c.name << ", sample " << i;
        }
    }

    // Unit gain copies bit for bit; in place it leaves the buffer alone.
    std::vector<float> dst(src.size());
    YApplyGainRamp(dst.data(), src.data(), 300, 1.0f, 0.0f);
    EXPECT_EQ(0, std::memcmp(src.data(), dst.data(), 300 * sizeof(float)));
}

TEST(YParameterGain, DecibelStepRampsOnceThenHolds)
{
    // 0 dB to -6 dB between two blocks of 100 samples.
    YGainParameter p;
    Prime(p, nullptr, 0.0, -6.0);
    const double target = std::pow(10.0, -0.3);
    std::vector<float> ones(100, 1.0f);
    float* channels[1] = {ones.data()};
    YApplyParameterGain(p, channels, 1, 100, 1.0);
    EXPECT_EQ(-6.0, p.lastAppliedValue.load());
    // The target is 10^(-6/20), about 0.5012, so the step is about -0.00499: sample 0 keeps gain 1
    // and sample 99 gets about 0.5062.
    const float step = float((target - 1.0) / 100);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(1.0f + float(i) * step, ones[i]) << i;
    }

    // The gain worked in place, so the ones have to be restored. The first call recorded -6 as
    // applied, which makes this block constant.
    std::fill(ones.begin(), ones.end(), 1.0f);
    YApplyParameterGain(p, channels, 1, 100, 1.0);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(float(target), ones[i]) << i;
    }
}

TEST(YParameterGain, ScalesByTheParameterText)
{
    struct Case
    {
        const char* name;
        YParameterTextFunction text;
        double last, value, multiplier;
        double start, end;
    };
    // The squared scale takes 0.5 to 0.25 and 2 to 4, and decibels take -20 to 0.1. The multiplier
    // acts after the scale: the unchanged value 3 gives 3 x 3 x 2 = 18 at both ends.
    const Case cases[] = {
        {"linear", &YParameterTextVolume, 0.5, 2.0, 1.0, 0.5, 2.0},
        {"squared", &YParameterTextVolumeSquared, 0.5, 2.0, 1.0, 0.25, 4.0},
        {"decibels", &YParameterTextPercents, -20.0, 20.0, 1.0, 0.1, 10.0},
        {"with a multiplier", &YParameterTextVolume, 1.0, 3.0, 0.5, 0.5, 1.5},
        {"unchanged", &YParameterTextVolumeSquared, 3.0, 3.0, 2.0, 18.0, 18.0},
    };
    for (const Case& c : cases)
    {
        YGainParameter p;
        Prime(p, c.text, c.last, c.value);
        double start = 0.0, step = 0.0;
        const bool changed = YComputeParameterGainRamp(p, 64, &start, &step, c.multiplier);
        EXPECT_EQ(c.last != c.value, changed) << c.name;
        EXPECT_NEAR(c.start, start, 1e-12) << c.name;
        // The end is reached after 64 steps, one sample past the block, where the next block
        // starts.
        EXPECT_NEAR(c.end, start + 64 * step, 1e-12) << c.name;
        EXPECT_EQ(c.value, p.lastAppliedValue.load()) << c.name;
    }
}

TEST(YParameterGain, UnitGainAndEmptyBlocksLeaveBuffersAlone)
{
    const std::vector<float> original = ydsptest::Noise(50);
    std::vector<float> a(original), b(original);
    float* channels[2] = {a.data(), b.data()};

    YGainParameter unit;
    Prime(unit, nullptr, 0.0, 0.0);
    YApplyParameterGain(unit, channels, 2, 50, 1.0);
    EXPECT_EQ(original, a);
    EXPECT_EQ(original, b);

    // A change with no samples to ramp over waits for the next block.
    YGainParameter changed;
    Prime(changed, &YParameterTextVolume, 1.0, 0.5);
    // Had the empty calls recorded 0.5 as applied, the later block would jump to the new gain
    // without a ramp.
    YApplyParameterGain(changed, channels, 2, 0, 1.0);
    YApplyParameterGain(changed, channels, 0, 50, 1.0);
    EXPECT_EQ(1.0, changed.lastAppliedValue.load());
    EXPECT_EQ(original, a);
    YApplyParameterGain(changed, channels, 2, 50, 1.0);
    EXPECT_EQ(0.5, changed.lastAppliedValue.load());
    // The ramp starts at the old factor 1, so the first sample is unchanged. Both channels held
    // the same noise and get the same ramp, so they stay equal.
    EXPECT_EQ(original[0], a[0]);
    EXPECT_EQ(b, a);
}

TEST(YParameterGain, AParameterKeptAcrossBlocksGivesTheFactorsOfAFreshOne)
{
    // The audio thread keeps one parameter for good: each block's ramp must be the one a
    // parameter made afresh with the same last and current values gives, bit for bit, also
    // when only the scale or the sign of a zero changes.
    struct Block
    {
        YParameterTextFunction text;
        double value;
    };
    // Repeated rows hold the gain. The value 3.5 stays while the scale changes from decibels to
    // linear to squared, and 0.0 followed by -0.0 compares equal although the bits differ.
    const Block blocks[] = {
        {nullptr, -6.0},
        {nullptr, -6.0},
        {nullptr, 3.5},
        {nullptr, 3.5},
        {&YParameterTextVolume, 3.5},
        {&YParameterTextVolume, 3.5},
        {&YParameterTextVolumeSquared, 3.5},
        {&YParameterTextVolume, 0.0},
        {&YParameterTextVolume, -0.0},
        {&YParameterTextVolume, -0.0},
        {nullptr, -6.0},
    };
    YGainParameter kept;
    Prime(kept, nullptr, 0.0, 0.0);
    for (size_t i = 0; i < std::size(blocks); ++i)
    {
        const Block& b = blocks[i];
        YGainParameter fresh;
        // This must read the last applied value of kept before the call on kept overwrites it.
        Prime(fresh, b.text, kept.lastAppliedValue.load(), b.value);
        kept.textFunction = b.text;
        kept.value = b.value;
        double keptStart = 0.0, keptStep = 0.0, freshStart = 0.0, freshStep = 0.0;
        const bool keptChanged = YComputeParameterGainRamp(kept, 64, &keptStart, &keptStep, 0.5);
        const bool freshChanged =
            YComputeParameterGainRamp(fresh, 64, &freshStart, &freshStep, 0.5);
        EXPECT_EQ(freshChanged, keptChanged) << "block " << i;
        // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
        EXPECT_EQ(0, std::memcmp(&freshStart, &keptStart, sizeof(double))) << "block " << i;
        EXPECT_EQ(0, std::memcmp(&freshStep, &keptStep, sizeof(double))) << "block " << i;
    }
}

// A gain that has held at exactly 1 over blocks leaves them alone; what moves the factor
// without moving the value, the scale of the value or the multiplier, applies the new factor
// from the next block on.
TEST(YParameterGain, AHeldUnitGainFollowsAChangedScaleOrMultiplier)
{
    struct Case
    {
        const char* name;
        YParameterTextFunction before, after;
        double value;
        double multiplierBefore, multiplierAfter;
        double factor; // after the change
    };
    // The value 1 is factor 1 on the linear scale but 10^(1/20), about 1.122, in decibels.
    const Case cases[] = {
        {"linear to decibels", &YParameterTextVolume, nullptr, 1.0, 1.0, 1.0,
         std::pow(10.0, 1.0 / 20.0)},
        {"decibels, the multiplier halved", nullptr, nullptr, 0.0, 1.0, 0.5, 0.5},
        {"squared, the multiplier doubled", &YParameterTextVolumeSquared,
         &YParameterTextVolumeSquared, 1.0, 1.0, 2.0, 2.0},
    };
    const std::vector<float> original = ydsptest::Noise(64);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YGainParameter p;
        // Last and current value are the same, so a comparison of values alone would report no
        // change in any block.
        Prime(p, c.before, c.value, c.value);
        std::vector<float> samples(original);
        float* channels[1] = {samples.data()};
        for (int32_t block = 0; block < 3; ++block)
            YApplyParameterGain(p, channels, 1, 64, c.multiplierBefore);
        EXPECT_EQ(original, samples);
        p.textFunction = c.after;
        YApplyParameterGain(p, channels, 1, 64, c.multiplierAfter);
        // The value did not move, so the new factor holds from sample 0 with no ramp.
        for (int32_t i = 0; i < 64; ++i)
            ASSERT_EQ(original[i] * static_cast<float>(c.factor), samples[i]) << i;
    }
}
