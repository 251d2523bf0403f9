/*
 * Checks the coefficients that the filter sections compute, by comparing their frequency response
 * with formulas worked out independently here. Second-order types are measured against an analog
 * prototype over a table of cases, first-order types against one-pole closed forms, and the float
 * version against the double one. The remaining tests fix exact side effects of a design: small
 * offsets in the taps, the change counter, the fields left alone, the exception for a bad type,
 * and the limits put on frequency, rate and Q. A test calls Setup first and then reads the
 * section's fields or passes it to SectionResponse.
 */
#include "dsp/filters/YAudioFilters.h"

#include "foundation/YException.h"
#include "tests/dsp/YFilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using YAudioFilters::Filter;
using ydsptest::Complex;
using ydsptest::SectionResponse;

namespace
{

// The literal is a float widened to double, so it is not the same number as the double 1.0e-15;
// exact comparisons with the offset need this form.
constexpr double Eps = static_cast<double>(1.0e-15f);

// The analog prototype of a second-order type at s, with A = 10^(gain / 40); the bilinear
// transform prewarped at f0 maps it onto the digital section exactly.
Complex Prototype(int type, Complex s, double q, double a)
{
    // s is normalized so that f0 lies at s = j. There d becomes j / q, so the low pass has
    // magnitude q at f0, and the peak has a * a, the full gain.
    const Complex d = s * s + s / q + 1.0;
    // Damping term of the shelves. The low shelf gives a * a at s = 0 and tends to 1 for large s;
    // the high shelf does the reverse.
    const double r = std::sqrt(a) / q;
    switch (type)
    {
    case FilterType::LowPass:
        return 1.0 / d;
    case FilterType::HighPass:
        return s * s / d;
    case FilterType::BandPass:
        return (s / q) / d;
    case FilterType::Notch:
        return (s * s + 1.0) / d;
    case FilterType::AllPass:
        return (s * s - s / q + 1.0) / d;
    case FilterType::Peak:
        return (s * s + s * a / q + 1.0) / (s * s + s / (a * q) + 1.0);
    case FilterType::LowShelf:
        return a * (s * s + r * s + a) / (a * s * s + r * s + 1.0);
    case FilterType::HighShelf:
        return a * (a * s * s + r * s + 1.0) / (s * s + r * s + a);
    default:
        // ADD_FAILURE records the failure but does not leave the function, so a value must still
        // be returned.
        ADD_FAILURE() << "no prototype for type " << type;
        return 0.0;
    }
}

// One design to check. gainDb matters to the peak and shelf prototypes only; the other types use
// 0, which makes a = 1.
struct DesignCase
{
    int type;
    double f0, fs, q, gainDb;
};

std::string Describe(const DesignCase& c)
{
    return "type " + std::to_string(c.type) + " f0 " + std::to_string(c.f0) + " fs " +
           std::to_string(c.fs) + " Q " + std::to_string(c.q) + " gain " + std::to_string(c.gainDb);
}

// clang-format off
const DesignCase kSecondOrderCases[] = {
    {FilterType::Peak, 1000, 48000, 1.0, 6.0},
    {FilterType::Peak, 250, 44100, 4.0, -12.0},
    {FilterType::Peak, 12000, 96000, 0.3, 18.0},
    {FilterType::Peak, 3000, 32000, 2.0, 0.0},
    {FilterType::LowShelf, 200, 44100, 0.7071, 9.0},
    {FilterType::LowShelf, 2500, 48000, 1.5, -6.0},
    {FilterType::LowShelf, 800, 88200, 0.5, 0.0},
    {FilterType::HighShelf, 8000, 48000, 0.7071, 4.5},
    {FilterType::HighShelf, 1500, 44100, 0.9, -15.0},
    {FilterType::HighShelf, 5000, 192000, 2.0, 0.0},
    {FilterType::LowPass, 1000, 48000, 0.7071, 0.0},
    {FilterType::LowPass, 15000, 44100, 3.0, 0.0},
    {FilterType::LowPass, 120, 96000, 0.5, 0.0},
    {FilterType::HighPass, 80, 44100, 0.7071, 0.0},
    {FilterType::HighPass, 6000, 48000, 5.0, 0.0},
    {FilterType::BandPass, 700, 48000, 2.0, 0.0},
    {FilterType::BandPass, 14000, 44100, 0.4, 0.0},
    {FilterType::Notch, 60, 48000, 10.0, 0.0},
    {FilterType::Notch, 9000, 44100, 1.0, 0.0},
    {FilterType::AllPass, 2000, 48000, 0.7071, 0.0},
    {FilterType::AllPass, 400, 32000, 3.0, 0.0},
};
// clang-format on

// Logarithmically spaced from 10 Hz to 0.49 fs, with f0 itself.
std::vector<double> ProbeFrequencies(double f0, double fs)
{
    std::vector<double> f{f0};
    const int n = 48;
    for (int i = 0; i < n; ++i)
    {
        // The exponent runs from 0 to 1, so at 48000 the points go from 10 to 23520 Hz. Staying
        // below half the rate keeps the tangent in the callers finite. The cast prevents an
        // integer division that would give 0 for nearly every point.
        f.push_back(10.0 * std::pow(0.049 * fs, i / double(n - 1)));
    }
    return f;
}

} // namespace

TEST(YAudioFiltersDesign, SecondOrderTypesMatchTheAnalogPrototypeAtThePrewarpedFrequency)
{
    for (const DesignCase& c : kSecondOrderCases)
    {
        SCOPED_TRACE(Describe(c));
        Filter<double> section;
        section.Setup(c.type, c.gainDb, c.f0, c.fs, c.q);
        // Half the gain in decibels as an amplitude: 6 dB gives about 1.4125, whose square 1.995
        // is the full gain.
        const double a = std::pow(10.0, c.gainDb / 40.0);
        const double t0 = std::tan(M_PI * c.f0 / c.fs);
        for (double f : ProbeFrequencies(c.f0, c.fs))
        {
            // Dividing by t0 puts f = f0 at s = j, matching the prewarping of the design.
            const Complex expected =
                Prototype(c.type, Complex(0.0, std::tan(M_PI * f / c.fs) / t0), c.q, a);
            const Complex actual = SectionResponse(section, f, c.fs);
            // The tolerance is absolute for magnitudes up to 1, so the zero of a notch can be
            // checked, and relative above that: an 18 dB peak of about 7.94 is allowed 7.94e-9.
            EXPECT_LE(std::abs(actual - expected), 1e-9 * std::max(1.0, std::abs(expected)))
                << "at " << f << " Hz";
        }
    }
}

TEST(YAudioFiltersDesign, FloatTwinStoresTheDoubleDesignNarrowed)
{
    std::vector<DesignCase> cases(std::begin(kSecondOrderCases), std::end(kSecondOrderCases));
    // First-order types have no entry in Prototype, so they are added to this copy of the table
    // rather than to the table itself.
    cases.push_back({FilterType::LowPass6, 1000, 48000, 0.7, 0});
    cases.push_back({FilterType::HighPass6, 300, 44100, 0.7, 0});
    cases.push_back({FilterType::AllPass6, 5000, 96000, 0.7, 0});
    for (const DesignCase& c : cases)
    {
        SCOPED_TRACE(Describe(c));
        Filter<double> d;
        Filter<float> f;
        d.Setup(c.type, c.gainDb, c.f0, c.fs, c.q);
        f.Setup(c.type, c.gainDb, c.f0, c.fs, c.q);
        const double pairs[5][2] = {
            {d.b0, f.b0}, {d.b1, f.b1}, {d.b2, f.b2}, {d.c1, f.c1}, {d.c2, f.c2}};
        for (const auto& p : pairs)
        {
            // Rounding a double to the nearest float errs by at most 2^-24 of its value, about
            // 3e-8 for 0.5. The small absolute term leaves room for taps that are zero or nearly
            // so.
            EXPECT_NEAR(p[0], p[1], std::abs(p[0]) * 0x1p-24 + 2 * Eps);
        }
        EXPECT_EQ(d.changeCount, f.changeCount);
        EXPECT_EQ(float(c.f0), f.frequency);
        EXPECT_EQ(float(c.fs), f.sampleRate);
    }
}

TEST(YAudioFiltersDesign, FirstOrderTypesAreOnePoleClosedForms)
{
    struct Case
    {
        int type;
        double fc, fs;
    };
    const Case cases[] = {
        {FilterType::LowPass6, 1000, 48000},  {FilterType::LowPass6, 40, 44100},
        {FilterType::LowPass6, 15000, 96000}, {FilterType::HighPass6, 1000, 48000},
        {FilterType::HighPass6, 25, 44100},   {FilterType::HighPass6, 9000, 32000},
        {FilterType::AllPass6, 1000, 48000},  {FilterType::AllPass6, 300, 44100},
        {FilterType::AllPass6, 12000, 96000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + " fc " + std::to_string(c.fc));
        Filter<double> section;
        section.Setup(c.type, 0.0, c.fc, c.fs, 0.7071);
        // The pole: 1000 Hz at 48000 gives exp(-0.1309), about 0.877. It lies between 0 and 1 for
        // positive frequencies, so the section is stable.
        const double p = std::exp(-2.0 * M_PI * c.fc / c.fs);
        for (double f : ProbeFrequencies(c.fc, c.fs))
        {
            const Complex z1 = std::polar(1.0, -2.0 * M_PI * f / c.fs);
            Complex expected;
            if (c.type == FilterType::LowPass6)
            {
                // The factor 1 - p makes the gain 1 at DC, where z1 is 1.
                expected = (1.0 - p) / (1.0 - p * z1);
            }
            else if (c.type == FilterType::HighPass6)
            {
                // Zero at DC, and 1 at half the rate, where z1 is -1 and the factor (1 + p) / 2
                // cancels the rest.
                expected = (1.0 + p) / 2.0 * (1.0 - z1) / (1.0 - p * z1);
            }
            else
            {
                // On the unit circle numerator and denominator have equal magnitude, so only the
                // phase changes.
                expected = (p - z1) / (1.0 - p * z1);
            }
            EXPECT_LE(std::abs(SectionResponse(section, f, c.fs) - expected), 1e-9)
                << "at " << f << " Hz";
        }
        // No second-order part, and the all-pass's fixed b1 carries no offset.
        EXPECT_EQ(0.0, section.b2);
        EXPECT_EQ(0.0, section.c2);
        if (c.type == FilterType::LowPass6)
        {
            EXPECT_EQ(0.0, section.b1);
        }
        if (c.type == FilterType::AllPass6)
        {
            // Doubles just below 1 are about 1.1e-16 apart, so this exact comparison would notice
            // both a plain -1 and an added Eps. The response check above, with its 1e-9, would
            // not.
            EXPECT_EQ(-0.999999999999999, section.b1);
        }
    }
}

TEST(YAudioFiltersDesign, FirstOrderAllPassInvertsAtDcWhereTheSecondOrderOneDoesNot)
{
    Filter<double> allPass6, allPass;
    allPass6.Setup(FilterType::AllPass6, 0.0, 1000, 48000, 0.7071);
    allPass.Setup(FilterType::AllPass, 0.0, 1000, 48000, 0.7071);
    // At DC the first-order form gives (p - 1) / (1 - p) = -1, while the second-order prototype at
    // s = 0 gives 1. Swapping the two types would flip the polarity of low frequencies.
    EXPECT_NEAR(-1.0, SectionResponse(allPass6, 0.0, 48000).real(), 1e-12);
    EXPECT_NEAR(1.0, SectionResponse(allPass, 0.0, 48000).real(), 1e-12);
}

TEST(YAudioFiltersDesign, FirstOrderSetupKeepsTheSecondOrderFields)
{
    for (int type : {FilterType::LowPass6, FilterType::HighPass6, FilterType::AllPass6})
    {
        Filter<double> section;
        section.Setup(FilterType::Peak, 6.0, 1000, 48000, 2.0);
        const double cosW = section.cosW, alpha = section.alpha, gain = section.gain;
        const int32_t count = section.changeCount;
        // Gain, frequency, rate and Q all differ from the first design, so recomputing the kept
        // fields would show.
        section.Setup(type, -3.0, 500, 44100, 0.5);
        EXPECT_EQ(cosW, section.cosW);
        EXPECT_EQ(alpha, section.alpha);
        EXPECT_EQ(gain, section.gain);
        EXPECT_EQ(count + 1, section.changeCount);
        EXPECT_EQ(type, section.type);
        EXPECT_EQ(500.0, section.frequency);
    }
}

TEST(YAudioFiltersDesign, BandPassCarriesTheOffsetOnItsZeroTap)
{
    Filter<double> section;
    section.Setup(FilterType::BandPass, 0.0, 1000, 48000, 1.0);
    // The bilinear transform of s / q has the numerator 1 - z^-2, so the middle tap would be
    // exactly 0 without the offset.
    EXPECT_EQ(Eps, section.b1);
}

TEST(YAudioFiltersDesign, InvalidTypeThrowsAndKeepsTheCoefficients)
{
    for (int type : {5, 6, 10, 11, -1, 1000})
    {
        SCOPED_TRACE("type " + std::to_string(type));
        Filter<double> section;
        section.Setup(FilterType::Peak, 6.0, 1000, 48000, 2.0);
        const Filter<double> before = section;
        // The type is set directly because Setup would not bring 5, 6 or 10 to the check in
        // ComputeCoefficients.
        section.type = type;
        try
        {
            section.ComputeCoefficients(2.0);
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(YString("Invalid filter type."), e.GetMessage());
            EXPECT_EQ(2, e.GetCode());
        }
        // The counter goes up even though the call throws, so a changed count does not prove that
        // the taps changed.
        EXPECT_EQ(before.changeCount + 1, section.changeCount);
        EXPECT_EQ(before.b0, section.b0);
        EXPECT_EQ(before.b1, section.b1);
        EXPECT_EQ(before.b2, section.b2);
        EXPECT_EQ(before.c1, section.c1);
        EXPECT_EQ(before.c2, section.c2);
    }
    // Setup reaches the check only for values outside 0..10, the float twin as well.
    for (int type : {11, -1})
    {
        Filter<double> d;
        EXPECT_THROW(d.Setup(type, 0.0, 1000, 48000, 1.0), YException);
        EXPECT_EQ(1, d.changeCount);
        Filter<float> f;
        EXPECT_THROW(f.Setup(type, 0.0, 1000, 48000, 1.0), YException);
        EXPECT_EQ(1, f.changeCount);
    }
}

TEST(YAudioFiltersDesign, DesignsOutsideTheRateOrQLimitsStayStable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double f, fs, q;
    };
    // Frequencies above half the rate (a 20 kHz band at a 32 kHz host), at or below 0,
    // non-positive Q and sample rates, and values that are not numbers.
    const Case cases[] = {
        {30000, 44100, 1.0}, {20000, 32000, 0.7}, {22050, 44100, 2.0}, {-100, 48000, 1.0},
        {0, 48000, 1.0},     {1000, 48000, 0.0},  {1000, 48000, -2.0}, {1000, 0, 1.0},
        {1000, -48000, 1.0}, {nan, 48000, 1.0},   {1000, nan, 1.0},    {1000, 48000, nan},
        {inf, 48000, 1.0},   {1000, inf, 1.0},    {1e9, 1e-3, 1e-9},
    };
    // Setup accepts each type from 0 to 10, so the limits have to hold for first-order and
    // second-order designs alike.
    for (int type = 0; type <= 10; ++type)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE("type " + std::to_string(type) + " f " + std::to_string(c.f) + " fs " +
                         std::to_string(c.fs) + " Q " + std::to_string(c.q));
            Filter<double> section;
            section.Setup(type, 6.0, c.f, c.fs, c.q);
            EXPECT_TRUE(ydsptest::SectionIsStable(section));
            for (double v : {section.b0, section.b1, section.b2, section.c1, section.c2})
            {
                EXPECT_TRUE(std::isfinite(v));
            }
            // Comparisons with NaN are false, so these four checks also prove that no NaN input
            // was stored in the section.
            EXPECT_GT(section.sampleRate, 0.0);
            EXPECT_LE(section.frequency, 0.49 * section.sampleRate);
            EXPECT_GE(section.frequency, 1e-6 * section.sampleRate);
            EXPECT_GE(section.q, 1e-3);
        }
    }
    // Above the limit the design is the one at 0.49 fs.
    Filter<double> above, atLimit;
    // The limit here is 0.49 * 44100 = 21609 Hz, so a request for 30000 Hz must give the same taps
    // as one for 21609 Hz.
    above.Setup(FilterType::Peak, 6.0, 30000, 44100, 1.0);
    atLimit.Setup(FilterType::Peak, 6.0, 0.49 * 44100, 44100, 1.0);
    EXPECT_EQ(atLimit.b0, above.b0);
    EXPECT_EQ(atLimit.c1, above.c1);
    EXPECT_EQ(atLimit.c2, above.c2);
}
