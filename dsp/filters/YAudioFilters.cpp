/*
 * Turns a filter type, gain, frequency, sample rate and Q into the five coefficients of one
 * recursive section, and answers lookups about the filter types from tables indexed by the type
 * number. Both Setup forms go through SetupPlace, which limits and stores the parameters and
 * either finishes a first-order design itself or leaves cos w and alpha for ComputeCoefficients.
 * That method reads the stored type, cosW and alpha, so these have to be set before it runs.
 */
#include "dsp/filters/YAudioFilters.h"

#include <cmath>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace YAudioFilters
{

namespace
{

constexpr double TwoPi = 6.283185307179586;
constexpr double AllPass6B1 = -0.999999999999999;

// A coefficient with the denormal offset: added in double for double sections, and for
// float sections to the value narrowed to float, in single precision.
template <typename T> T WithOffset(double value)
{
    return static_cast<T>(value) + static_cast<T>(DenormalOffset);
}

template <> double WithOffset<double>(double value)
{
    return value + static_cast<double>(DenormalOffset);
}

void IncrementChangeCount(int32_t& count)
{
    // Wraps instead of overflowing; holders only compare counts for equality.
    count = static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
}

} // namespace

template <typename T>
void Filter<T>::LimitDesign(double& filterFrequency, double& filterSampleRate, double& filterQ)
{
    // The negated test also catches NaN. The rate is settled first because both frequency limits
    // are multiples of it: a rate of 0 becomes 44100, and a frequency of 30000 is then cut to 0.49
    // x 44100 = 21609.
    if (!(filterSampleRate > 0.0) || !std::isfinite(filterSampleRate))
    {
        filterSampleRate = FallbackSampleRate;
    }
    const double lowest = MinimumFrequencyRatio * filterSampleRate;
    const double highest = MaximumFrequencyRatio * filterSampleRate;
    // Written so that NaN takes the lower limit.
    if (!(filterFrequency >= lowest))
    {
        filterFrequency = lowest;
    }
    else if (filterFrequency > highest)
    {
        filterFrequency = highest;
    }
    if (!(filterQ >= MinimumQ))
    {
        filterQ = MinimumQ;
    }
}

template <typename T>
void Filter<T>::Setup(int32_t filterType, double gainDb, double filterFrequency,
                      double filterSampleRate, double filterQ)
{
    // The exponent is gain / 40, because the peak and shelf formulas reach the square of the
    // amplitude: 12 dB gives 10^0.3 = 1.995 and a full gain of 3.98.
    if (SetupPlace(filterType, gainDb, filterFrequency, filterSampleRate, filterQ))
        ComputeCoefficients(std::pow(10.0, gainDb * 0.5 * 0.05));
}

template <typename T>
void Filter<T>::Setup(int32_t filterType, double gainDb, double filterFrequency,
                      double filterSampleRate, double filterQ, double amplitude)
{
    if (SetupPlace(filterType, gainDb, filterFrequency, filterSampleRate, filterQ))
        ComputeCoefficients(amplitude);
}

template <typename T>
bool Filter<T>::SetupPlace(int32_t filterType, double gainDb, double filterFrequency,
                           double filterSampleRate, double filterQ)
{
    LimitDesign(filterFrequency, filterSampleRate, filterQ);
    // The type is stored unchecked; the switch in ComputeCoefficients rejects an unknown one
    // later, when type, frequency, sampleRate and q have already been replaced.
    type = filterType;
    frequency = static_cast<T>(filterFrequency);
    sampleRate = static_cast<T>(filterSampleRate);
    q = static_cast<T>(filterQ);
    const double w = filterFrequency * TwoPi / filterSampleRate;

    // The first-order types are one-pole designs, not bilinear ones; they leave cos w,
    // alpha and the gain as they were.
    if (filterType == FilterType::LowPass6 || filterType == FilterType::HighPass6 ||
        filterType == FilterType::AllPass6)
    {
        IncrementChangeCount(changeCount);
        // The pole p lies between 0 and 1, which keeps the recursion stable. For 1000 Hz at 48000
        // Hz, w = 0.1309 and p = 0.877; the low pass then has b0 = 0.123 and c1 = 0.877, a gain of
        // 0.123 / (1 - 0.877) = 1 at zero frequency.
        const double p = std::exp(-w);
        b2 = 0;
        c2 = 0;
        c1 = WithOffset<T>(p);
        if (filterType == FilterType::LowPass6)
        {
            b0 = WithOffset<T>(1.0 - p);
            b1 = 0;
        }
        else if (filterType == FilterType::HighPass6)
        {
            const double h = (1.0 + p) * 0.5;
            b0 = WithOffset<T>(h);
            b1 = WithOffset<T>(-h);
        }
        else
        {
            b0 = WithOffset<T>(p);
            // This is -1 with 1e-15 already added, so it bypasses WithOffset. Together with b0 =
            // c1 = p it makes the numerator mirror the denominator, which gives a magnitude of 1.
            b1 = static_cast<T>(AllPass6B1);
        }
        // False keeps Setup from calling ComputeCoefficients, which throws for the first-order
        // types.
        return false;
    }

    cosW = std::cos(w);
    gain = static_cast<T>(gainDb);
    alpha = std::sin(w) / (2.0 * filterQ);
    return true;
}

template <typename T> void Filter<T>::ComputeCoefficients(double a)
{
    IncrementChangeCount(changeCount);
    const double c = cosW;
    const double al = alpha;
    const double s = 2.0 * std::sqrt(a) * al;
    double nb0, nb1, nb2, na0, na1, na2;
    switch (type)
    {
    case FilterType::Peak:
        // With a = 1 numerator and denominator are equal and the section is flat; replacing a by 1
        // / a swaps them, so a cut mirrors the boost of the same size.
        nb0 = 1.0 + al * a;
        nb1 = -2.0 * c;
        nb2 = 1.0 - al * a;
        na0 = 1.0 + al / a;
        na1 = -2.0 * c;
        na2 = 1.0 - al / a;
        break;
    case FilterType::LowShelf:
        // The gain works out to a squared at zero frequency and 1 at half the sample rate.
        nb0 = a * ((a + 1.0) - (a - 1.0) * c + s);
        nb1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
        nb2 = a * ((a + 1.0) - (a - 1.0) * c - s);
        na0 = (a + 1.0) + (a - 1.0) * c + s;
        na1 = -2.0 * ((a - 1.0) + (a + 1.0) * c);
        na2 = (a + 1.0) + (a - 1.0) * c - s;
        break;
    case FilterType::HighShelf:
        // The low shelf with the sign of c turned and the middle terms negated, which moves the
        // gain of a squared to the upper end.
        nb0 = a * ((a + 1.0) + (a - 1.0) * c + s);
        nb1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
        nb2 = a * ((a + 1.0) + (a - 1.0) * c - s);
        na0 = (a + 1.0) - (a - 1.0) * c + s;
        na1 = 2.0 * ((a - 1.0) - (a + 1.0) * c);
        na2 = (a + 1.0) - (a - 1.0) * c - s;
        break;
    case FilterType::LowPass:
    case FilterType::HighPass:
    case FilterType::BandPass:
    case FilterType::Notch:
    case FilterType::AllPass:
        na0 = 1.0 + al;
        na1 = -2.0 * c;
        na2 = 1.0 - al;
        switch (type)
        {
        case FilterType::LowPass:
            nb0 = (1.0 - c) / 2.0;
            nb1 = 1.0 - c;
            nb2 = (1.0 - c) / 2.0;
            break;
        case FilterType::HighPass:
            nb0 = (1.0 + c) / 2.0;
            nb1 = -(1.0 + c);
            nb2 = (1.0 + c) / 2.0;
            break;
        case FilterType::BandPass:
            nb0 = al;
            nb1 = 0.0;
            nb2 = -al;
            break;
        case FilterType::Notch:
            nb0 = 1.0;
            nb1 = -2.0 * c;
            nb2 = 1.0;
            break;
        default:
            // Only AllPass gets here. The numerator is the denominator in reverse order, so the
            // section changes phase but not magnitude.
            nb0 = 1.0 - al;
            nb1 = -2.0 * c;
            nb2 = 1.0 + al;
            break;
        }
        break;
    default:
        throw YException(YTranslate("Invalid filter type."), 2);
    }
    // Dividing by na0 makes a0 an implied 1. The feedback terms are negated because the section
    // adds c1 and c2 times its past outputs.
    const double g = 1.0 / na0;
    b0 = WithOffset<T>(g * nb0);
    b1 = WithOffset<T>(g * nb1);
    b2 = WithOffset<T>(g * nb2);
    c1 = WithOffset<T>(-(g * na1));
    c2 = WithOffset<T>(-(g * na2));
}

template struct Filter<double>;
template struct Filter<float>;

} // namespace YAudioFilters

namespace
{
// Type 10, the first-order all-pass, is stored as "AllPass6" beside "LowPass6"
// and "HighPass6", so that both all-pass types restore as themselves; "AllPass",
// which older files hold for either, reads as 9.
const char* const s_filterTypes[11] = {
    "Peak",      "LowShelf", "HighShelf", "LowPass", "HighPass", "LowPass6",
    "HighPass6", "BandPass", "Notch",     "AllPass", "AllPass6",
};

// Filter-type properties, indexed by the type 0 to 10.
constexpr bool s_hasGain[11] = {true,  true,  true,  false, false, false,
                                false, false, false, false, false};
constexpr bool s_hasOrder[11] = {false, false, false, true, true, true,
                                 true,  false, false, true, true};
// False for the first-order types 5, 6 and 10, whose coefficients do not depend on Q.
constexpr bool s_hasQ[11] = {true, true, true, true, true, false, false, true, true, true, false};
// Rows open at 0, 1, 3, 5, 7 and 9, which leaves Peak alone and pairs the other types.
constexpr bool s_startsButtonRow[11] = {true,  true, false, true, false, true,
                                        false, true, false, true, false};

bool Property(const bool (&table)[11], int32_t type)
{
    return type >= 0 && type < 11 && table[type];
}
} // namespace

const YNameTable YFilterTypeNames = YNameTable::Of(s_filterTypes);

int32_t YParseFilterType(const YString& text)
{
    return YParseName<s_filterTypes>(text);
}

bool YFilterTypeHasGain(int32_t type)
{
    return Property(s_hasGain, type);
}

bool YFilterTypeHasOrder(int32_t type)
{
    return Property(s_hasOrder, type);
}

bool YFilterTypeHasQ(int32_t type)
{
    return Property(s_hasQ, type);
}

bool YFilterTypeGainIsPercent(int32_t)
{
    return false;
}

bool YFilterTypeStartsButtonRow(int32_t type)
{
    return Property(s_startsButtonRow, type);
}
