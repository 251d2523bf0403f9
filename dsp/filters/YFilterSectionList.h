#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "dsp/filters/YAudioFilters.h"
#include "dsp/filters/YFilterSectionState.h"

// The Q values of Butterworth filters of order 2k made of k second-order sections: row
// k - 1 holds count k and, highest first, 1 / (2 sin((2i - 1) pi / (4k))) for i = 1..k,
// rounded to 10 decimals; the unused entries are 0.
struct YButterworthQRow
{
    int32_t count;
    double q[10];
};
extern const YButterworthQRow YButterworthQTable[10];

// The largest order index of the Butterworth designs.
inline constexpr int32_t YButterworthMaxOrderIndex = 10;

// Fills sections with a Butterworth low pass (or high pass) of order 2 x orderIndex, or one
// first-order section for order index 0; the order index is limited to 0..10 and to what
// capacity holds. Returns the number of sections written.
int32_t YSetupButterworth(YAudioFilters::Filter<double>* sections, int32_t capacity,
                          double frequency, double sampleRate, int32_t orderIndex, bool highPass);

// Brings the double-tap states of the first count sections up to date, creating missing
// ones: the set-up form, which throws YException when a state cannot be created or takes
// no taps.
void YPrepareSections(const YAudioFilters::Filter<double>* sections, int32_t count,
                      YFilterSectionState* states);

// Runs len samples from src into dst through the sections in series (src may be dst).
// Missing states are created, changed sections re-tapped with their delay lines kept, and
// 1e-15 is added after each section. A section whose state cannot be created passes its
// input on, so no section count leaves dst unwritten.
void YProcessSections(const YAudioFilters::Filter<double>* sections, int32_t count,
                      YFilterSectionState* states, const float* src, float* dst, int32_t len);

// N sections run in series, of which the first count are in use. T is the sections'
// coefficient type; only double lists filter (the float twin serves the analyzer's own
// float-tap path).
template <typename T, int32_t N> struct YFilterSectionList
{
    static_assert(N > 0);
    static constexpr int32_t Capacity = N;

    YAudioFilters::Filter<T> sections[N];
    int32_t count = 0;

    // A Butterworth low pass or high pass of order 2 x orderIndex (order 1 for index 0).
    void SetupButterworthLowPass(double frequency, double sampleRate,
                                 int32_t orderIndex) requires(std::is_same_v<T, double>)
    {
        count = YSetupButterworth(sections, N, frequency, sampleRate, orderIndex, false);
    }
    void SetupButterworthHighPass(double frequency, double sampleRate,
                                  int32_t orderIndex) requires(std::is_same_v<T, double>)
    {
        count = YSetupButterworth(sections, N, frequency, sampleRate, orderIndex, true);
    }

    // Creates or re-taps the state of every section in use (states holds one holder per
    // section), so that Process only filters; call it at set-up, after each design.
    void Prepare(YFilterSectionState* states) const requires(std::is_same_v<T, double>)
    {
        YPrepareSections(sections, InUse(), states);
    }

    // Filters len samples of src into dst through the sections in use.
    void Process(YFilterSectionState* states, const float* src, float* dst, int32_t len) const
        requires(std::is_same_v<T, double>)
    {
        YProcessSections(sections, InUse(), states, src, dst, len);
    }

private:
    int32_t InUse() const { return std::clamp(count, int32_t{0}, N); }
};
