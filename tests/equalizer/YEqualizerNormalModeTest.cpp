// The Normal mode: the impulse response through the processor, after the 32768-sample delay,
// against the product of the designed sections evaluated in the test.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

constexpr int32_t L = 1 << 17; // samples of the measured response

std::string TypeName(int32_t type)
{
    static const char* const names[] = {"Peak",     "LowShelf",  "HighShelf", "LowPass", "HighPass",
                                        "LowPass6", "HighPass6", "BandPass",  "Notch"};
    return names[type];
}

// The response of the effect: the first N samples must be silent (the delay; only the
// denormal offsets ring there, through resonant sections, far below -180 dB), the next L are
// returned.
std::vector<float> MeasuredResponse(EqualizerEffect& effect, const std::vector<int32_t>& blocks)
{
    const std::vector<float> y = RunThrough(effect, Impulse(N + L), blocks);
    for (int32_t n = 0; n < N; ++n)
    {
        EXPECT_LT(std::abs(y[n]), 1e-9) << "before the delay at " << n;
        if (std::abs(y[n]) >= 1e-9)
            break;
    }
    return std::vector<float>(y.begin() + N, y.end());
}

void ExpectResponse(EqualizerEffect& effect, const std::vector<Design>& expected, double tolerance,
                    const std::string& what, const std::vector<int32_t>& blocks = {4096, 333})
{
    const std::vector<float> h = MeasuredResponse(effect, blocks);
    const double error = RelativeResponseError(Dft(h.data(), L), L, effect.sampleRate, expected);
    EXPECT_LT(error, tolerance) << what;
}

// The main list a band without harmonics makes: a Peak once, a shelf as two half-gain
// sections, the other types as two sections per step.
std::vector<Design> MainList(int32_t type, double f, double gain, double q, int32_t order)
{
    std::vector<Design> designs;
    if (type == FilterType::Peak)
        designs.push_back({type, gain, f, q});
    else if (type == FilterType::LowShelf || type == FilterType::HighShelf)
        Repeat(designs, {type, gain / 2, f, q}, 2);
    else
        Repeat(designs, {type, 0.0, f, q}, 2 * (order + 1));
    return designs;
}

struct BandCase
{
    int32_t type;
    double gain;
    double q;
    int32_t order;
};

// Every type, with the parameters that matter for it: gains for the gain types, orders for
// the others, Q where the design has one.
std::vector<BandCase> BandCases()
{
    std::vector<BandCase> cases;
    for (int32_t type = FilterType::Peak; type <= FilterType::Notch; ++type)
    {
        const bool hasGain = type <= FilterType::HighShelf;
        const bool hasQ = type != FilterType::LowPass6 && type != FilterType::HighPass6;
        for (double gain : hasGain ? std::vector<double>{-24, -6, 12, 24} : std::vector<double>{0})
            for (int32_t order : hasGain ? std::vector<int32_t>{0} : std::vector<int32_t>{0, 2})
                for (double q :
                     hasQ ? std::vector<double>{0.05, 0.707, 10} : std::vector<double>{1})
                    cases.push_back({type, gain, q, order});
    }
    return cases;
}

class NormalMode : public ::testing::Test
{
protected:
    void SetUp() override { effect.Prepare(0); }
    EqualizerEffect effect{48000.0};
};

TEST_F(NormalMode, EachBandTypeMatchesItsSectionCascade)
{
    for (const BandCase& c : BandCases())
    {
        const double f = 1500.0;
        EqualizerEffect effect(48000.0);
        effect.Prepare(0);
        effect.SetBand(2, MakeBand(c.type, f, c.gain, c.q, c.order));
        ExpectResponse(effect, MainList(c.type, f, c.gain, c.q, c.order), 1e-6,
                       TypeName(c.type) + " gain " + std::to_string(c.gain) + " Q " +
                           std::to_string(c.q) + " order " + std::to_string(c.order));
    }
}

TEST_F(NormalMode, BandsCascadeInOrderWithThePassGroups)
{
    effect.SetBand(0, MakeBand(FilterType::LowShelf, 120.0, 6.0, 0.9));
    effect.SetBand(3, MakeBand(FilterType::Peak, 2500.0, -9.0, 3.0));
    effect.SetBand(6, MakeBand(FilterType::Notch, 7000.0, 0.0, 4.0));
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.highPassX = std::log10(60.0);
        effect.equalizer.highPassSlope = 2; // two Butterworth sections, 24 dB/oct
        effect.equalizer.lowPassX = std::log10(12000.0);
        effect.equalizer.lowPassSlope = 0; // one first-order section
    }
    effect.equalizer.UpdateFilters();
    std::vector<Design> expected = MainList(FilterType::LowShelf, 120.0, 6.0, 0.9, 0);
    expected.push_back({FilterType::Peak, -9.0, 2500.0, 3.0});
    Repeat(expected, {FilterType::Notch, 0.0, 7000.0, 4.0}, 2);
    // Butterworth Q of order 4: 1 / (2 cos((2j - 1) pi / 8)) for j = 2, 1.
    for (int32_t j = 2; j >= 1; --j)
        expected.push_back(
            {FilterType::HighPass, 0.0, 60.0, 1.0 / (2.0 * std::cos((2 * j - 1) * M_PI / 8))});
    expected.push_back({FilterType::LowPass6, 0.0, 12000.0, 1.0});
    ExpectResponse(effect, expected, 1e-6, "three bands and both pass groups", {512});
}

TEST_F(NormalMode, PassGroupsActFromTheirThresholds)
{
    struct Case
    {
        double highPass, lowPass;
        bool highActive, lowActive;
    };
    for (const Case& c : {Case{20.0, 20000.0, false, false}, Case{21.0, 19999.0, true, true}})
    {
        {
            YSynchronizerLocker locked(effect.equalizer.modelLock);
            effect.equalizer.highPassX = std::log10(c.highPass);
            effect.equalizer.lowPassX = std::log10(c.lowPass);
            effect.equalizer.highPassSlope = 1;
            effect.equalizer.lowPassSlope = 1;
        }
        effect.equalizer.UpdateFilters();
        std::vector<Design> expected;
        if (c.highActive)
            expected.push_back({FilterType::HighPass, 0.0, c.highPass, M_SQRT1_2});
        if (c.lowActive)
            expected.push_back({FilterType::LowPass, 0.0, c.lowPass, M_SQRT1_2});
        ExpectResponse(effect, expected, 1e-6, "high pass " + std::to_string(c.highPass));
    }
}

TEST(NormalModeHarmonics, HarmonicsAppearWhereTheirSpacingPutsThem)
{
    const double f0 = 1000.0;
    const double q0 = 0.7071;
    struct Case
    {
        const char* what;
        double gain, depth, semitones;
        bool linear;
        int32_t disabled; // a harmonic switched off, -1 for none
        std::vector<Design> expected;
    };
    std::vector<Case> cases;
    // Octaves up to 16 kHz; 32 kHz is beyond 22.05 kHz.
    cases.push_back({"octaves", 6.0, 1.0, 12.0, false, -1, {}});
    for (double f : {1000.0, 2000.0, 4000.0, 8000.0, 16000.0})
        cases.back().expected.push_back({FilterType::Peak, 6.0, f, q0});
    // The third harmonic (4 kHz) switched off.
    cases.push_back({"octaves without the second harmonic", 6.0, 1.0, 12.0, false, 1, {}});
    for (double f : {1000.0, 2000.0, 8000.0, 16000.0})
        cases.back().expected.push_back({FilterType::Peak, 6.0, f, q0});
    // Linear spacing: 17 steps at 1..17 kHz, each narrower.
    cases.push_back({"linear", 6.0, 1.0, 12.0, true, -1, {}});
    {
        double q = q0;
        for (int32_t k = 0; k < 17; ++k, q += (20.0 - q) * 0.1)
            cases.back().expected.push_back({FilterType::Peak, 6.0, f0 * (k + 1), q});
    }
    // Seven semitones apart, below 22.05 kHz; half the gain each time.
    cases.push_back({"fifths", 8.0, 0.5, 7.0, false, -1, {}});
    for (double f = f0, g = 8.0; f < 22050.0; f *= std::pow(2.0, 7.0 / 12.0), g *= 0.5)
        cases.back().expected.push_back({FilterType::Peak, g, f, q0});
    // Linear with seven semitones: f0 (k + 2)^(2^(7/12) - 1).
    cases.push_back({"linear fifths", 4.0, -1.0, 7.0, true, -1, {}});
    {
        double q = q0, g = 4.0;
        cases.back().expected.push_back({FilterType::Peak, g, f0, q});
        for (int32_t k = 0; k < 16; ++k)
        {
            g = -g;
            q += (20.0 - q) * 0.1;
            cases.back().expected.push_back(
                {FilterType::Peak, g, f0 * std::pow(k + 2.0, std::pow(2.0, 7.0 / 12.0) - 1.0), q});
        }
    }
    // 0.003 dB at depth 0.5: 0.0015 dB is kept, 0.00075 dB is below the 0.001 dB floor.
    cases.push_back({"fading", 0.003, 0.5, 12.0, false, -1, {}});
    cases.back().expected = {{FilterType::Peak, 0.003, 1000.0, q0},
                             {FilterType::Peak, 0.0015, 2000.0, q0}};

    for (const Case& c : cases)
    {
        EqualizerEffect effect(44100.0);
        effect.Prepare(0);
        Band band = MakeBand(FilterType::Peak, f0, c.gain, q0);
        band.harmonicsDepth = c.depth;
        band.harmonicsSemitones = c.semitones;
        band.harmonicsLinear = c.linear;
        if (c.disabled >= 0)
            band.harmonicEnables[c.disabled] = false;
        effect.SetBand(1, band);
        const std::vector<float> h = MeasuredResponse(effect, {4096});
        const std::vector<Complex> dft = Dft(h.data(), L);
        EXPECT_LT(RelativeResponseError(dft, L, 44100.0, c.expected), 1e-6) << c.what;
        // The peaks themselves, at the bins nearest to each expected frequency.
        for (const Design& d : c.expected)
        {
            const int32_t bin = static_cast<int32_t>(std::lround(d.frequency * L / 44100.0));
            const double f = 44100.0 * bin / L;
            EXPECT_NEAR(std::abs(dft[bin]), std::abs(Response(c.expected, 44100.0, f)), 1e-5)
                << c.what << " at " << d.frequency;
        }
    }
}

TEST_F(NormalMode, DryWetFoldsIntoTheGainsAndSurvivesRebuilds)
{
    effect.Prepare(0, 0.5);
    effect.SetBand(0, MakeBand(FilterType::Peak, 1000.0, 12.0, 1.0));
    // 20 log10(0.5 x 10^(12/20) + 0.5) = 7.93 dB at the centre.
    const double folded = 20.0 * std::log10(0.5 * std::pow(10.0, 12.0 / 20.0) + 0.5);
    EXPECT_NEAR(folded, 7.93, 0.005);
    ExpectResponse(effect, {{FilterType::Peak, folded, 1000.0, 1.0}}, 1e-6, "Peak at 0.5");

    // A band change without a new set-up keeps folding the user's dry/wet.
    effect.SetBand(1, MakeBand(FilterType::HighShelf, 5000.0, -8.0, 0.7));
    const double shelf = 20.0 * std::log10(0.5 * std::pow(10.0, -4.0 / 20.0) + 0.5);
    ExpectResponse(effect,
                   {{FilterType::Peak, folded, 1000.0, 1.0},
                    {FilterType::HighShelf, shelf, 5000.0, 0.7},
                    {FilterType::HighShelf, shelf, 5000.0, 0.7}},
                   1e-6, "after a band change");
}

TEST_F(NormalMode, NoDryWetPassesTheDelayedInputUnfiltered)
{
    effect.Prepare(0, 0.0);
    // A low pass is not touched by the gain fold; at 0 % the band sections are skipped.
    effect.SetBand(0, MakeBand(FilterType::LowPass, 800.0, 0.0, 0.7, 1));
    const std::vector<float> x = Noise(N + 5000);
    const std::vector<float> y = RunThrough(effect, x, {700});
    for (int32_t n = N; n < N + 5000; ++n)
        ASSERT_NEAR(y[n], x[n - N], 1e-6) << n;
}

TEST_F(NormalMode, AutoListenPlaysOnlyWhatTheSelectedBandAdds)
{
    effect.SetBand(0, MakeBand(FilterType::LowShelf, 100.0, 9.0, 0.7));
    effect.SetBand(3, MakeBand(FilterType::Peak, 1000.0, 12.0, 8.0));
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.highPassX = std::log10(400.0); // would cut the low end
        effect.equalizer.autoListen.enabled = true;
        effect.equalizer.autoListen.selectedBand = 3;
    }
    effect.equalizer.UpdateFilters();
    const double gain = std::abs(20.0 * std::log10(std::pow(10.0, 12.0 / 20.0) + 1.0));
    const std::vector<Design> expected = {{FilterType::Peak, gain, 1000.0, 8.0, true}};
    const std::vector<float> h = MeasuredResponse(effect, {1024});
    const std::vector<Complex> dft = Dft(h.data(), L);
    EXPECT_LT(RelativeResponseError(dft, L, 48000.0, expected), 1e-6);
    // At the centre the band's own level, far from it less than -40 dB.
    const auto at = [&](double f) { return std::abs(dft[std::lround(f * L / 48000.0)]); };
    EXPECT_NEAR(at(1000.0), std::pow(10.0, 12.0 / 20.0), 1e-4);
    EXPECT_LT(20.0 * std::log10(at(20.0)), -40.0);
    EXPECT_LT(20.0 * std::log10(at(20000.0)), -40.0);

    // A low pass band is heard through its own sections, once per step.
    effect.SetBand(3, MakeBand(FilterType::LowPass, 3000.0, 0.0, 0.8, 1));
    ExpectResponse(
        effect, {{FilterType::LowPass, 0.0, 3000.0, 0.8}, {FilterType::LowPass, 0.0, 3000.0, 0.8}},
        1e-6, "low pass band");

    // Holding a point of the field: one band pass there, nothing else.
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.autoListen.enabled = false;
        effect.equalizer.autoListen.bandActive = true;
        effect.equalizer.autoListen.frequency = 600.0;
        effect.equalizer.autoListen.qSetting = SettingOf(4.0);
    }
    effect.equalizer.UpdateFilters();
    ExpectResponse(effect, {{FilterType::BandPass, 0.0, 600.0, 4.0}}, 1e-6, "field point");
}

TEST(NormalModeLimits, DesignsAboveTheRatesHalfStayStable)
{
    // At 32 kHz a 20 kHz band and a 19999 Hz low pass lie above half the rate: their
    // sections are designed at 0.49 x 32 kHz; a Q setting beyond 1 acts as 1 (Q 0.05).
    EqualizerEffect effect(32000.0);
    effect.Prepare(0);
    Band band = MakeBand(FilterType::HighShelf, 20000.0, 6.0, 1.0);
    band.q = 1.5;
    effect.SetBand(0, band);
    effect.SetBand(1, MakeBand(FilterType::HighPass, 20000.0, 0.0, 0.7));
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.lowPassX = std::log10(19999.0);
    }
    effect.equalizer.UpdateFilters();
    const double edge = 0.49 * 32000.0;
    std::vector<Design> expected;
    Repeat(expected, {FilterType::HighShelf, 3.0, edge, 0.05}, 2);
    Repeat(expected, {FilterType::HighPass, 0.0, edge, 0.7}, 2);
    expected.push_back({FilterType::LowPass, 0.0, edge, M_SQRT1_2});
    ExpectResponse(effect, expected, 1e-6, "at 32 kHz");
}

TEST(NormalModeLimits, NonFiniteInputRestartsTheChannelFromSilence)
{
    EqualizerEffect effect(48000.0);
    effect.Prepare(0);
    effect.SetBand(2, MakeBand(FilterType::Peak, 300.0, 12.0, 8.0));
    std::vector<float> x = Noise(4 * N);
    x[1000] = std::numeric_limits<float>::quiet_NaN();
    x[1001] = std::numeric_limits<float>::infinity();
    const int32_t probe = 2 * N + 100;
    std::fill(x.begin() + probe - 20000, x.end(), 0.0f);
    x[probe] = 1.0f;
    const std::vector<float> y = RunThrough(effect, x, {512});
    for (size_t n = 0; n < y.size(); ++n)
        ASSERT_TRUE(std::isfinite(y[n])) << n;
    // An impulse after the incident comes out with the band's response.
    std::vector<float> h(y.begin() + probe + N, y.end());
    h.resize(1 << 14);
    const std::vector<Complex> dft = Dft(h.data(), 1 << 14);
    EXPECT_LT(RelativeResponseError(dft, 1 << 14, 48000.0, {{FilterType::Peak, 12.0, 300.0, 8.0}}),
              1e-3);
}

// A NaN or an infinity reaches the sections at every position of a block, for block lengths
// that end in each of the check's strides (16, 4 and single samples): no such output gets out.
TEST(NormalModeLimits, NonFiniteSampleAtAnyBlockPositionIsCaught)
{
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity()};
    for (const int32_t length : {1, 3, 7, 23, 64})
    {
        for (int32_t position = 0; position < length; ++position)
        {
            SCOPED_TRACE("blocks of " + std::to_string(length) + ", position " +
                         std::to_string(position));
            EqualizerEffect effect(48000.0);
            effect.Prepare(0);
            effect.SetBand(2, MakeBand(FilterType::Peak, 300.0, 12.0, 2.0));
            // The bad sample leaves the delay, N samples later, at the position of its block.
            const int32_t at = length * (1 + N / length) + position - N % length;
            std::vector<float> x = Noise(at + N + 4 * length);
            x[at] = odd[position % 2];
            const std::vector<float> y = RunThrough(effect, x, {length});
            size_t bad = 0;
            for (float sample : y)
                bad += std::isfinite(sample) ? 0 : 1;
            EXPECT_EQ(bad, 0u);
        }
    }
}

} // namespace
