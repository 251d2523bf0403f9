#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSectionList.h"
#include "dsp/filters/YFilterSectionState.h"
#include "dsp/filters/YGrowableFloatBuffer.h"
#include "dsp/filters/YLowPassFIR.h"

// Writes len x factor samples: dst[F i] = (src[i] + 1e-15) x F and 1e-15 between, all in
// single precision, so that the low pass after it keeps the level. F = 1 only adds 1e-15.
void YUpsampleZeroStuff(const float* src, int32_t len, float* dst, int32_t factor);

// Runs one channel of the effect at F times the host rate: Upsample zero-stuffs a host block
// into the upsampled buffer and low-passes it there; the effect reads that buffer and writes
// the accumulation buffer; Downsample low-passes the accumulation buffer and keeps every
// F-th sample. With high quality the low pass is a linear-phase FIR at 0.49 x the host rate
// by FFT overlap-add (513 taps, or 2049 above 200 kHz), which delays by Latency() host
// samples; otherwise, with the IIR enabled, a 20th-order Butterworth at 20000 / 44100 x the
// host rate with no fixed delay; with neither, no filter.
//
// Set-up (the owner's processing lock held, outside the audio callback): set the fields,
// Reserve the longest host block, then UpdateFilters. Upsample and Downsample then do not
// allocate for blocks up to that length. The object is about 80 KB: keep it on the heap.
class YUpsampler
{
public:
    static constexpr double HighRateLimit = 200000.0; // above it the long FIR serves
    static constexpr double FIRCutoffRatio = 0.49;
    static constexpr double IIRCutoffRatio = 0.45351473922902497; // 20000 / 44100
    static constexpr int32_t IIRSections = 10;
    using ShortFIR = YLowPassFIR<513>;
    using LongFIR = YLowPassFIR<2049>;

    // 44100 Hz, factor 1, both flags set; designs nothing until a factor of 2 or more.
    YUpsampler();
    ~YUpsampler() = default;
    YUpsampler(const YUpsampler&) = delete;
    YUpsampler& operator=(const YUpsampler&) = delete;

    // Designs the filters for the current rate, factor and flags (nothing for a factor below
    // 2). A FIR design restarts both paths of the chosen FIR; an IIR design restarts both
    // directions' filter states. The other kind's state is kept.
    void UpdateFilters();
    // Grows the buffers for host blocks of up to maximumBlockLength samples at the current
    // factor and remembers the length for the queues of the next UpdateFilters.
    void Reserve(int32_t maximumBlockLength);

    // Fills the upsampled buffer with len x F filtered samples and zeroes as many of the
    // accumulation buffer.
    void Upsample(const float* src, int32_t len);
    // Filters len x F samples of the accumulation buffer in place and writes (or, with add,
    // adds) every F-th of them, from the first, to dst[0 .. len-1].
    void Downsample(float* dst, int32_t len, bool add);

    float* UpsampledBuffer() noexcept { return m_upsampled.Data(); }
    float* AccumulationBuffer() noexcept { return m_accumulation.Data(); }
    // The delay of the FIR path in host samples, both directions: 1536 / F, or 6144 / F with
    // the long FIR (integer division; exact for F = 2, 3, 4, 6, 8); 0 for the IIR path and
    // for a factor below 2.
    int32_t Latency() const noexcept;
    // Set by the last FIR design: F x rate above HighRateLimit, the long FIR in use.
    bool HighRate() const noexcept { return m_highRate; }

    const ShortFIR& ShortFilter() const noexcept { return m_shortFIR; }
    const LongFIR& LongFilter() const noexcept { return m_longFIR; }
    const YFilterSectionList<double, IIRSections>& Butterworth() const noexcept
    {
        return m_butterworth;
    }

    // The owner's settings, read by UpdateFilters and the two stages.
    double sampleRate = 44100.0; // host rate, Hz
    int32_t factor = 1;          // F
    bool iirEnabled = true;      // use the Butterworth when high quality is off
    bool highQuality = true;     // use the linear-phase FIR

private:
    int32_t Factor() const noexcept { return factor > 1 ? factor : 1; }
    bool UsesFIR() const noexcept { return factor > 1 && highQuality; }
    bool UsesIIR() const noexcept { return factor > 1 && !highQuality && iirEnabled; }
    // The FIR path of the chosen length over n samples in place.
    void Convolve(bool up, float* samples, int32_t n);

    YGrowableFloatBuffer m_upsampled;
    YGrowableFloatBuffer m_accumulation;
    ShortFIR m_shortFIR;
    ShortFIR::Block m_shortUp;
    ShortFIR::Block m_shortDown;
    LongFIR m_longFIR;
    LongFIR::Block m_longUp;
    LongFIR::Block m_longDown;
    bool m_highRate = false;
    YFilterSectionList<double, IIRSections> m_butterworth;
    YFilterSectionState m_upStates[IIRSections];
    YFilterSectionState m_downStates[IIRSections];
    int32_t m_maximumBlockLength = 0;
};
