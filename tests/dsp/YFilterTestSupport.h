#pragma once

// What the filter tests share: the frequency response of a designed section, and an
// independent long-double transposed-direct-form-II cascade that runs sections the way a
// section list does (each section's output rounded to float, then the denormal offset
// added).

#include "dsp/filters/YAudioFilters.h"
#include "tests/vector/YVecTestHarness.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace ydsptest
{

using Complex = std::complex<double>;

// H(e^jw) of a section at frequency f for its sample rate.
template <typename T>
Complex SectionResponse(const YAudioFilters::Filter<T>& s, double f, double fs)
{
    const Complex z1 = std::polar(1.0, -2.0 * M_PI * f / fs); // z^-1
    const Complex num = double(s.b0) + double(s.b1) * z1 + double(s.b2) * z1 * z1;
    const Complex den = 1.0 - double(s.c1) * z1 - double(s.c2) * z1 * z1;
    return num / den;
}

// Whether the poles of a section lie inside the unit circle: with a1 = -c1 and a2 = -c2,
// |a2| < 1 and |a1| < 1 + a2.
template <typename T> bool SectionIsStable(const YAudioFilters::Filter<T>& s)
{
    const double a1 = -double(s.c1);
    const double a2 = -double(s.c2);
    return std::abs(a2) < 1.0 && std::abs(a1) < 1.0 + a2;
}

// A cascade of sections in long double.
class ReferenceCascade
{
public:
    explicit ReferenceCascade(const std::vector<YAudioFilters::Filter<double>>& sections)
    {
        SetSections(sections);
    }

    // New coefficients; the delay lines carry on.
    void SetSections(const std::vector<YAudioFilters::Filter<double>>& sections)
    {
        taps_.clear();
        for (const auto& s : sections)
        {
            taps_.push_back({s.b0, s.b1, s.b2, s.c1, s.c2});
        }
        delay_.resize(taps_.size(), {0.0L, 0.0L});
    }

    std::vector<float> Run(const std::vector<float>& in)
    {
        std::vector<float> out(in);
        for (size_t k = 0; k < taps_.size(); ++k)
        {
            const Taps& t = taps_[k];
            long double* d = delay_[k].data();
            for (float& sample : out)
            {
                const long double x = sample;
                const long double y = t.b0 * x + d[0];
                d[0] = t.b1 * x + d[1] + t.c1 * y;
                d[1] = t.b2 * x + t.c2 * y;
                sample = static_cast<float>(y) + YAudioFilters::DenormalOffset;
            }
        }
        return out;
    }

private:
    struct Taps
    {
        long double b0, b1, b2, c1, c2;
    };
    std::vector<Taps> taps_;
    std::vector<std::array<long double, 2>> delay_;
};

// n samples of white noise in [-1, 1] from the harness's fixed-seed generator.
inline std::vector<float> Noise(size_t n)
{
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
    {
        x = dist(YVecTestRandom());
    }
    return v;
}

} // namespace ydsptest
