/*
 * Turns a spectrum of linear magnitudes into curve levels for painting and finds labelled peaks in
 * it. Update fills values from the spectrum, through held when a release is set, and runs Apply on
 * them. PrepareLevels then derives levels from values, and the Interpolator functions sample those
 * levels by position. FindPeaks reads values but RefinePeak reads levels, so PrepareLevels has to
 * follow Update before peaks are refined. Update does not call Normalize; a caller wanting it runs
 * it before PrepareLevels.
 */
#include "analyzer/YSpectralAnalyzerDisplayMath.h"

#include <algorithm>
#include <cmath>

#include "analyzer/YSmoothFilters.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecLn.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecThreshold.h"

void YSpectrumTilt(float* values, int32_t count, double factor) noexcept
{
    // Doubles near 1 lie about 1e-16 apart, so in effect only a factor of exactly 1 returns here.
    if (std::fabs(factor - 1.0) < 1e-50)
        return;
    double gain = 1.0;
    for (int32_t i = 0; i < count; ++i)
    {
        values[i] = static_cast<float>(values[i] * gain);
        gain *= factor;
    }
}

void YVecRangeToUnit(float* destination, const float* source, int32_t count, double low,
                     double high) noexcept
{
    // Needs high different from low. With -90 and 0, a source of -45 gives 0.5; values outside the
    // range are not clamped.
    const double scale = 1.0 / (high - low);
    for (int32_t i = 0; i < count; ++i)
        destination[i] = static_cast<float>((source[i] - low) * scale);
}

template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::PostProcessor::Apply(float* values)
{
    if (slope != nullptr)
    {
        const double s = GetSlope();
        // Decibels per octave become a ratio per point: a slope of 3 gives about 1.00337, which
        // adds up to some 29.9 dB at the last of 1024 points.
        const double k = std::fabs(s) < 0.0001 ? 1.0 : std::pow(10.0, s * PointOctaves * 0.05);
        YSpectrumTilt(values, P, k);
    }
    if (gain != nullptr)
        YVecScaleInPlace(static_cast<float>(std::pow(10.0, GetGain() * 0.05)), values, P);
    if (kernel != nullptr && kernel->GetHalfWidth() >= 2)
    {
        if (maximizedSmoothing != nullptr && *maximizedSmoothing)
            YSmoothMaximum(*kernel, m_convolver, values, values, P);
        else
            YSmoothConvolve(*kernel, m_convolver, values, values, P, true);
    }
    const int32_t bands = GetBandCount();
    int32_t first = 0;
    for (int32_t b = 0; b < bands; ++b)
    {
        // Edges come from the running product, so rounding never accumulates and the last band
        // ends exactly at P: 30 bands over 1024 points end at 34, 68, 102 and so on. Zero bands
        // skip the loop, and with it the division.
        const int32_t end = static_cast<int32_t>(int64_t{P} * (b + 1) / bands);
        // With more bands than points some bands are empty and are passed over.
        if (end > first)
        {
            float largest = 0.0f;
            YVecMax(values + first, end - first, &largest);
            std::fill(values + first, values + end, largest);
        }
        first = end;
    }
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::PostProcessor::GetBandCount() const noexcept
{
    // A positive explicit count wins over the mode.
    if (bandCount != nullptr && *bandCount > 0)
        return *bandCount;
    // A mode outside the table shows full resolution.
    if (bandMode != nullptr && *bandMode >= 0 && *bandMode < 3)
        return BandModeCounts[*bandMode];
    return 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::PostProcessor::Normalize(float* values) const noexcept
{
    if (!IsNormalizing())
        return;
    float reference = 0.0f;
    // Curves given the same reference keep their relative heights; without one, each is scaled by
    // its own maximum.
    if (normalisationReference != nullptr)
        reference = *normalisationReference;
    else
        YVecMax(values, P, &reference);
    if (reference > 1e-6f)
        YVecScaleInPlace(static_cast<float>(1.0 / double(reference)), values, P);
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::Interpolator::PointAt(double x) noexcept
{
    const double at = x * (P - 1);
    // Written as a negation so that NaN also returns here, before the integer cast.
    if (!(at > 0.0))
        return 0;
    // Stopping at P - 2 keeps point i + 1 readable for the callers. At x = 1 this gives 1022, and
    // Linear's t becomes 1, which yields the last point.
    return at >= P - 2 ? P - 2 : static_cast<int32_t>(at);
}

template <typename T, int32_t P>
float YSpectralAnalyzerT<T, P>::Interpolator::Linear(const float* levels, int32_t,
                                                     double x) noexcept
{
    const int32_t i = PointAt(x);
    const float t = static_cast<float>(x * (P - 1) - i);
    return (1.0f - t) * levels[i] + t * levels[i + 1];
}

template <typename T, int32_t P>
float YSpectralAnalyzerT<T, P>::Interpolator::MaxOfPair(const float* levels, int32_t,
                                                        double x) noexcept
{
    const int32_t i = PointAt(x);
    return std::max(levels[i], levels[i + 1]);
}

template <typename T, int32_t P>
float YSpectralAnalyzerT<T, P>::Interpolator::MaxOfWindow(const float* levels, int32_t parameter,
                                                          double x) noexcept
{
    const int32_t i = PointAt(x);
    const int32_t from = std::max(0, i - parameter);
    const int32_t to = std::min(P - 1, i + parameter);
    return *std::max_element(levels + from, levels + to + 1);
}

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::Interpolator::Choose(double x0, double x1, int32_t left,
                                                    int32_t right) noexcept
{
    const int64_t columns = int64_t{right} - left + 1;
    if (columns < 1)
        return false;
    // The full range over 800 columns gives 1.28 and picks MaxOfPair; half of it gives 0.64 and
    // picks Linear; the full range over 200 columns gives 5.12, a window of 2 points each side.
    const double d = (x1 - x0) * P / double(columns);
    if (d <= 1.0)
    {
        function = &Linear;
        parameter = -1;
    }
    else if (d <= 3.0)
    {
        function = &MaxOfPair;
        parameter = 0;
    }
    else
    {
        function = &MaxOfWindow;
        // A window wider than the points reads them all.
        parameter = d >= P ? P : static_cast<int32_t>(d) / 2;
    }
    return true;
}

template <typename T, int32_t P>
float YSpectralAnalyzerT<T, P>::DisplayValues::Update(const float* spectrum)
{
    if (release == nullptr)
        std::copy(spectrum, spectrum + P, values);
    else
    {
        // The decay is applied once per call, so its speed follows the call rate. A release of
        // 0.81 keeps 0.9 of the held value.
        const float r = static_cast<float>(std::sqrt(std::clamp(*release, 0.0, 1.0)));
        for (int32_t i = 0; i < P; ++i)
            held[i] = std::max(held[i] * r, spectrum[i]);
        std::copy(held, held + P, values);
    }
    this->Apply(values);
    float largest = 0.0f;
    YVecMax(values, P, &largest);
    return largest;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::DisplayValues::PrepareLevels(double floor) noexcept
{
    YVecLn(values, levels, P);
    // 20 / ln 10: amplitude to decibels.
    YVecScaleInPlace(8.685889f, levels, P);
    // Clamped while still in decibels: with a floor of -90, the lowest level is (-200 + 90) / 90,
    // about -1.22, so levels can be negative. The floor must not be 0.
    YVecThresholdLowerInPlace(levels, P, static_cast<float>(DecibelFloor));
    YVecRangeToUnit(levels, levels, P, floor, 0.0);
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::DisplayValues::FindPeaks(int32_t* points) const noexcept
{
    float largest = 0.0f;
    YVecMax(values, P, &largest);
    if (!(largest > 1e-10f))
        return 0;
    const float threshold = 0.1f * largest;
    // The strongest few kept in order as the scan meets them: no list to grow.
    int32_t count = 0;
    for (int32_t i = 2; i < P - 2; ++i)
    {
        const float v = values[i];
        // Strict comparisons mean that a flat top of two or more equal points gives no peak.
        if (!(v > threshold) || !(v > values[i - 2]) || !(v > values[i - 1]) ||
            !(v > values[i + 1]) || !(v > values[i + 2]))
            continue;
        int32_t at = 0;
        // When the list is full, a new peak must beat the weakest, which it overwrites. With 9, 7,
        // 5, 3 kept, a 6 replaces the 3 and moves up to give 9, 7, 6, 5. On a tie the earlier
        // point stays ahead.
        if (count < MaxPeaks)
            at = count++;
        else if (v > values[points[MaxPeaks - 1]])
            at = MaxPeaks - 1;
        else
            continue;
        while (at > 0 && v > values[points[at - 1]])
        {
            points[at] = points[at - 1];
            --at;
        }
        points[at] = i;
    }
    return count;
}

template <typename T, int32_t P>
double YSpectralAnalyzerT<T, P>::DisplayValues::RefinePeak(const float* frequencies,
                                                           int32_t i) const noexcept
{
    if (i < 1 || i > P - 2)
        return frequencies[std::clamp(i, 0, P - 1)];
    const double left = levels[i - 1];
    const double centre = levels[i];
    const double right = levels[i + 1];
    const int32_t side = right <= left ? -1 : 1;
    const double curvature = left - 2.0 * centre + right;
    // Levels 0.5, 0.9, 0.7 give a curvature of -0.6 and an offset of 0.167 toward the right;
    // between 1000 and 1010 Hz that is about 1001.7 Hz.
    double offset = curvature != 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    // Only toward the higher neighbour, and no further than it.
    offset = std::isfinite(offset) ? std::clamp(offset * side, 0.0, 1.0) : 0.0;
    const double here = frequencies[i];
    const double there = frequencies[i + side];
    // The ratio and its power need two positive frequencies.
    if (!(here > 0.0) || !(there > 0.0))
        return here;
    return here * std::pow(there / here, offset);
}

// The member bodies are defined in this source file, so another type or point count needs its own
// instantiations here.
template class YSpectralAnalyzerT<float, 1024>::PostProcessor;
template class YSpectralAnalyzerT<float, 1024>::Interpolator;
template class YSpectralAnalyzerT<float, 1024>::DisplayValues;
