/*
 * Designs Butterworth low and high passes as second-order sections in series and runs blocks of
 * samples through such series. Coefficients live in the sections and delay lines in separate
 * states, paired by index, so states has to hold at least count entries. UpdateState joins the two
 * by comparing change counts. YPrepareSections calls it at set-up and reports failures, while
 * YProcessSections repeats it in each block and carries on past a section without a state.
 */
#include "dsp/filters/YFilterSectionList.h"

#include <cmath>

#include "dsp/YVecStatusCheck.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/iir/YIIRFilter.h"

// clang-format off
const YButterworthQRow YButterworthQTable[10] = {
    {1, {0.7071067812}},
    {2, {1.3065629649, 0.5411961001}},
    {3, {1.9318516526, 0.7071067812, 0.5176380902}},
    {4, {2.5629154477, 0.8999762231, 0.6013448869, 0.5097955791}},
    {5, {3.1962266107, 1.1013446323, 0.7071067812, 0.5611631188, 0.5062325629}},
    {6, {3.8306487878, 1.3065629649, 0.8213398159, 0.6302362070, 0.5411961001, 0.5043144803}},
    {7, {4.4657021352, 1.5138713215, 0.9397929600, 0.7071067812, 0.5905110548, 0.5297264863,
         0.5031637883}},
    {8, {5.1011486187, 1.7224470982, 1.0606776860, 0.7881546235, 0.6468217834, 0.5669440348,
         0.5224986149, 0.5024192862}},
    {9, {5.7368566228, 1.9318516526, 1.1831007916, 0.8717233978, 0.7071067812, 0.6103872944,
         0.5516889595, 0.5176380902, 0.5019099188}},
    {10, {6.3727474216, 2.1418287849, 1.3065629649, 0.9569404277, 0.7698845216, 0.6575434999,
          0.5864138483, 0.5411961001, 0.5142075968, 0.5015460992}},
};
// clang-format on

int32_t YSetupButterworth(YAudioFilters::Filter<double>* sections, int32_t capacity,
                          double frequency, double sampleRate, int32_t orderIndex, bool highPass)
{
    using YAudioFilters::Filter;
    // Index 12 with capacity 4 gives k = 4: four sections, order 8.
    const int32_t k =
        std::clamp(orderIndex, int32_t{0}, std::min(YButterworthMaxOrderIndex, capacity));
    if (k == 0)
    {
        sections[0].Setup(highPass ? FilterType::HighPass6 : FilterType::LowPass6, 0.0, frequency,
                          sampleRate, 0.7071067811865476);
        return 1;
    }
    const YButterworthQRow& row = YButterworthQTable[k - 1];
    const int32_t n = row.count;
    double q = row.q[0];
    // Has to come before w is formed, as ComputeCoefficients does no limiting of its own. The q
    // here only fills the parameter; the table values used below all lie above the minimum.
    Filter<double>::LimitDesign(frequency, sampleRate, q);
    const double w = frequency * 6.283185307179586 / sampleRate;
    const double c = std::cos(w);
    const double sn = std::sin(w);
    for (int32_t i = 0; i < n; ++i)
    {
        Filter<double>& section = sections[i];
        section.type = highPass ? FilterType::HighPass : FilterType::LowPass;
        section.gain = 0.0;
        section.frequency = frequency;
        section.sampleRate = sampleRate;
        section.q = row.q[i];
        section.cosW = c;
        section.alpha = sn / (2.0 * section.q);
        // The amplitude 1 matches the gain of 0 dB. The call also raises the change count, which
        // gets running states re-tapped.
        section.ComputeCoefficients(1.0);
    }
    return n;
}

namespace
{

// b0 b1 b2 a0 a1 a2 of a section, for the IIR state.
void SectionTaps(const YAudioFilters::Filter<double>& section, double taps[6])
{
    taps[0] = section.b0;
    taps[1] = section.b1;
    taps[2] = section.b2;
    taps[3] = 1.0;
    // The section adds its feedback terms while the taps hold them as denominator coefficients, so
    // the sign turns back: c1 = 1.8 becomes a1 = -1.8.
    taps[4] = -section.c1;
    taps[5] = -section.c2;
}

// Creates the state or hands it the section's new taps, as the change count asks; returns
// the status of the primitive (YVecOk when nothing was to be done).
YVecStatus UpdateState(const YAudioFilters::Filter<double>& section, YFilterSectionState& state)
{
    // Both tests are needed: YFilterSectionState::Reset frees the state but leaves its count, so
    // an equal count alone does not show that a state exists.
    if (state.doubleState && state.doubleChangeCount == section.changeCount)
    {
        return YVecOk;
    }
    double taps[6];
    SectionTaps(section, taps);
    const YVecStatus status = state.doubleState
                                  ? YIIRDoubleSetTaps(taps, state.doubleState)
                                  : YIIRDoubleInitAllocBiquad(&state.doubleState, taps, 1, nullptr);
    // Recorded only on success, so that a failed update is tried again at the next call.
    if (status >= 0)
    {
        state.doubleChangeCount = section.changeCount;
    }
    return status;
}

} // namespace

void YPrepareSections(const YAudioFilters::Filter<double>* sections, int32_t count,
                      YFilterSectionState* states)
{
    for (int32_t i = 0; i < count; ++i)
    {
        YCheckVecStatus(UpdateState(sections[i], states[i]));
    }
}

void YProcessSections(const YAudioFilters::Filter<double>* sections, int32_t count,
                      YFilterSectionState* states, const float* src, float* dst, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    const float* in = src;
    for (int32_t i = 0; i < count; ++i)
    {
        // A refused re-tap keeps the previous taps running and is tried again next block.
        UpdateState(sections[i], states[i]);
        // After the first section that filters, in points to dst and the later ones run in place;
        // a section that is skipped or fails leaves in where it was.
        if (states[i].doubleState &&
            YIIRDoubleFilter(in, dst, len, states[i].doubleState) == YVecOk)
        {
            YVecAddConstInPlace(YAudioFilters::DenormalOffset, dst, len);
            in = dst;
        }
    }
    // Nothing filtered (no sections, or none with a state): the block passes unchanged.
    if (in != dst)
    {
        YVecMove(src, dst, len);
    }
}
