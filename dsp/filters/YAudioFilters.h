#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"

// The filter types, stored in settings by the names of YFilterTypeNames.
namespace FilterType
{
enum FilterType : int32_t
{
    Peak = 0,
    LowShelf = 1,
    HighShelf = 2,
    LowPass = 3,
    HighPass = 4,
    LowPass6 = 5,  // first-order low pass
    HighPass6 = 6, // first-order high pass
    BandPass = 7,  // 0 dB peak
    Notch = 8,
    AllPass = 9,
    AllPass6 = 10, // first-order all-pass
};
}

extern const YNameTable YFilterTypeNames; // 11; 9 "AllPass", 10 "AllPass6"
// All 11 names; "AllPass" gives 9. An empty text, or one that is no name, gives 0.
int32_t YParseFilterType(const YString& text);
// clang-format off
template <> struct YEnumNames<FilterType::FilterType>
    : YEnumNamesOf<YFilterTypeNames, YParseFilterType, 11> {};
// clang-format on

// Properties of the filter types 0 to 10 (false outside).
bool YFilterTypeHasGain(int32_t type);
bool YFilterTypeHasOrder(int32_t type);
bool YFilterTypeHasQ(int32_t type);
bool YFilterTypeGainIsPercent(int32_t type);
// Whether the band window's type selector starts a new row of buttons at the type.
bool YFilterTypeStartsButtonRow(int32_t type);

namespace YAudioFilters
{

// Added to the designed coefficients (and by the section lists to the samples) to keep
// the recursions out of denormals: 1e-15 in single precision, widened.
inline constexpr float DenormalOffset = 1.0e-15f;

// The limits every design keeps to, so that no section is unstable at any sample rate:
// the frequency within [MinimumFrequencyRatio, MaximumFrequencyRatio] x the sample rate,
// Q at least MinimumQ, and a positive sample rate (FallbackSampleRate replaces any other,
// as hosts may report 0 before they set the rate).
inline constexpr double MinimumFrequencyRatio = 1e-6;
inline constexpr double MaximumFrequencyRatio = 0.49;
inline constexpr double MinimumQ = 1e-3;
inline constexpr double FallbackSampleRate = 44100.0;

// One second-order section: y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2],
// designed from type, gain, frequency, sample rate and Q. T is the type of the stored
// parameters and coefficients (double, or float for the analyzer's prefilter); cos w and
// alpha are doubles in both.
template <typename T> struct Filter
{
    double cosW = 0.0;       // cos(w) of the last second-order design, w = 2 pi f / fs
    double alpha = 0.0;      // sin(w) / (2 Q) of the last second-order design
    int32_t changeCount = 0; // incremented by every coefficient computation
    int32_t type = FilterType::Peak;
    T gain = 0;       // dB; stored by the second-order path of Setup only
    T frequency = 0;  // Hz
    T sampleRate = 0; // Hz
    T q = 0;
    // An undesigned section passes the signal unchanged.
    T b0 = 1;
    T b2 = 0;
    T c2 = 0; // -a2 / a0
    T b1 = 0;
    T c1 = 0; // -a1 / a0

    // Designs the section of the type (FilterType) from the parameters, which are first
    // limited as LimitDesign says. Throws "Invalid filter type." (code 2) for a type
    // outside 0..10, after the change count was incremented.
    void Setup(int32_t filterType, double gainDb, double filterFrequency, double filterSampleRate,
               double filterQ);
    // The same with the amplitude 10^(gain / 40) given, for a caller that keeps it from one
    // design of the gain to the next.
    void Setup(int32_t filterType, double gainDb, double filterFrequency, double filterSampleRate,
               double filterQ, double amplitude);
    // The coefficients of the second-order types from the stored cos w and alpha and the
    // amplitude a = 10^(gain / 40). Increments the change count first; for the first-order
    // types and unknown values throws "Invalid filter type." (code 2) and keeps the
    // coefficients.
    void ComputeCoefficients(double a);

    // Limits a design's frequency, sample rate and Q in place. Callers that set cos w and
    // alpha themselves take their w and alpha from the limited values.
    static void LimitDesign(double& filterFrequency, double& filterSampleRate, double& filterQ);

private:
    // Setup up to the coefficients of the second-order types, which it leaves to the caller
    // (returning true); the first-order types it designs whole.
    bool SetupPlace(int32_t filterType, double gainDb, double filterFrequency,
                    double filterSampleRate, double filterQ);
};

extern template struct Filter<double>;
extern template struct Filter<float>;

} // namespace YAudioFilters
