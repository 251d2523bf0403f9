#pragma once

#include <cstdint>

#include "analyzer/YSpectralAnalyzerT.h"
#include "dsp/spectral/YFFTConvolver.h"
#include "values/YGaussianKernel.h"

// Multiplies value i by factor^i (i from 0); nothing when |factor - 1| < 1e-50.
void YSpectrumTilt(float* values, int32_t count, double factor) noexcept;
// destination[i] = (source[i] - low) / (high - low); the buffers may be the same.
void YVecRangeToUnit(float* destination, const float* source, int32_t count, double low,
                     double high) noexcept;

// The display settings a curve applies to the Points linear magnitudes of a spectrum. Each
// pointer reaches a setting the analyzer owns; a null pointer means the setting is absent.
template <typename T, int32_t Points> class YSpectralAnalyzerT<T, Points>::PostProcessor
{
public:
    // The width of one display point in octaves (about log2(1000) / 1024).
    static constexpr double PointOctaves = 0.0097322265625;
    // Band counts of the band modes: full resolution, third octaves, octaves.
    static constexpr int32_t BandModeCounts[3] = {0, 30, 10};

    virtual ~PostProcessor() = default;

    // The settings' values, 0 (false) when absent.
    virtual double GetSlope() const noexcept { return slope != nullptr ? *slope : 0.0; }
    virtual double GetGain() const noexcept { return gain != nullptr ? *gain : 0.0; }
    virtual double GetDeharmonize() const noexcept
    {
        return deharmonize != nullptr ? *deharmonize : 0.0;
    }
    virtual bool IsNormalizing() const noexcept { return normalize != nullptr && *normalize; }

    // In this order: the slope in dB per octave (0 dB at the first point), the gain, the
    // smoothing (kernels of half-width 2 and more; the weighted maximum or mean), the bands
    // (every value of a band raised to the band's largest). The smoothing's work lists grow
    // once and are kept.
    void Apply(float* values);
    // With normalising on: divides by the reference (or the largest value) when it is above
    // 1e-6, so that it shows as 0 dB.
    void Normalize(float* values) const noexcept;
    // The number of bands the settings ask for; 0 for full resolution.
    int32_t GetBandCount() const noexcept;

    const double* slope = nullptr;
    const double* gain = nullptr;
    const double* deharmonize = nullptr;
    YGaussianKernel* kernel = nullptr;
    const int32_t* bandCount = nullptr;
    const int32_t* bandMode = nullptr;
    const bool* maximizedSmoothing = nullptr;
    const bool* normalize = nullptr;
    const float* normalisationReference = nullptr;

private:
    YFFTConvolver m_convolver;
};

// The value function the curves sample over the levels (x from 0 to 1 over the display
// points), chosen from the zoom so that a zoomed-in curve is interpolated and a zoomed-out
// one never hides a peak that falls between two pixel columns.
template <typename T, int32_t Points> class YSpectralAnalyzerT<T, Points>::Interpolator
{
public:
    using Function = float (*)(const float* levels, int32_t parameter, double x);

    // Between the two points around x.
    static float Linear(const float* levels, int32_t parameter, double x) noexcept;
    // The larger of the two points around x.
    static float MaxOfPair(const float* levels, int32_t parameter, double x) noexcept;
    // The largest of the points within the parameter of the point at x.
    static float MaxOfWindow(const float* levels, int32_t parameter, double x) noexcept;
    // The point at or below x, held to 0 .. Points - 2 (0 for NaN).
    static int32_t PointAt(double x) noexcept;

    // From the display points per pixel column d = (x1 - x0) Points / (right - left + 1) of
    // the visible window x0 .. x1 over the plot columns left .. right: Linear up to 1,
    // MaxOfPair up to 3, else MaxOfWindow over trunc(d) / 2 points on each side. False, with
    // nothing chosen, for an empty plot area: nothing is to be painted then.
    bool Choose(double x0, double x1, int32_t left, int32_t right) noexcept;
    float Value(const float* levels, double x) const noexcept
    {
        return function(levels, parameter, x);
    }

    int32_t parameter = -1;
    Function function = &Linear;
};

// One curve's display values: what the analyzer delivers, held with a release, with the
// display settings applied, and turned into levels for painting.
template <typename T, int32_t Points>
class YSpectralAnalyzerT<T, Points>::DisplayValues : public PostProcessor, public Interpolator
{
public:
    // The level of a point at 0 dB, and the lowest decibels a value is shown with.
    static constexpr double DecibelFloor = -200.0;
    // The floor of the level scale without an analyzer to give one, dB.
    static constexpr double DefaultFloor = -90.0;

    // Takes a new (prefiltered) spectrum of Points values: with a release the held values
    // decay by the square root of the release setting (held to 0 .. 1) and keep the larger
    // of themselves and the spectrum; then the settings are applied to the values. The
    // release acts before the settings, so they never accumulate. Returns the largest value.
    float Update(const float* spectrum);
    // levels = the values in decibels (at least DecibelFloor) on a scale where 0 dB is 1 and
    // the floor (dB) is 0.
    void PrepareLevels(double floor) noexcept;

    // The most peaks a curve labels.
    static constexpr int32_t MaxPeaks = 4;
    // The strongest peaks of the values, strongest first: points 2 .. Points - 3 above a
    // tenth of the largest value and strictly above the two points on each side; none when
    // the largest value is at most 1e-10. Returns how many were written (at most MaxPeaks).
    int32_t FindPeaks(int32_t* points) const noexcept;
    // The frequency of the peak at point i from the levels around it: the vertex of the
    // parabola through the three levels, held between the point's frequency and that of
    // its higher neighbour (the left one when R <= L), interpolated on the log axis.
    double RefinePeak(const float* frequencies, int32_t i) const noexcept;

    float values[Points] = {};
    float levels[Points] = {};
    float held[Points] = {};
    const double* release = nullptr;
};

// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
extern template class YSpectralAnalyzerT<float, 1024>::Interpolator;
