/*
 * Carries a block up to factor times the host rate and back, with one low-pass design serving both
 * directions and separate states for each. Upsample fills the upsampled buffer and clears the
 * accumulation buffer; the caller works between the two, and Downsample filters and thins out the
 * result. The settings are plain fields, so a change of rate, factor or quality needs
 * UpdateFilters before the next block, and Reserve before that for the queue lengths.
 */
#include "dsp/filters/YUpsampler.h"

#include <cmath>

#include "dsp/filters/YAudioFilters.h"
#include "vector/YVecMemory.h"

// Zeros between samples divide the level after the low pass by factor, so each sample is
// multiplied by it: at factor 4, 0.5 becomes 2.0 followed by three tiny offsets.
void YUpsampleZeroStuff(const float* src, int32_t len, float* dst, int32_t factor)
{
    if (len < 1)
    {
        return;
    }
    const float offset = YAudioFilters::DenormalOffset;
    const float f = static_cast<float>(factor);
    // At factor 1 the loop below overwrites each slot, so no fill is needed.
    if (factor > 1)
    {
        YVecSet(offset, dst, len * factor);
    }
    for (int32_t i = 0; i < len; ++i)
    {
        dst[static_cast<int64_t>(i) * factor] = (src[i] + offset) * f;
    }
}

namespace
{

// len x factor, or a count no buffer can hold (refused as out of memory) where that would
// pass 2^30.
int32_t HighRateCount(int32_t len, int32_t factor)
{
    // The product is formed in 64 bits, where two int32_t values cannot overflow.
    const int64_t n = static_cast<int64_t>(len) * factor;
    return n <= (1 << 30) ? static_cast<int32_t>(n) : (1 << 30) + 1;
}

} // namespace

YUpsampler::YUpsampler()
{
    m_butterworth.count = IIRSections;
    UpdateFilters();
}

void YUpsampler::Reserve(int32_t maximumBlockLength)
{
    m_maximumBlockLength = maximumBlockLength > 0 ? maximumBlockLength : 0;
    const int32_t count = HighRateCount(m_maximumBlockLength, Factor());
    m_upsampled.Reserve(count);
    m_accumulation.Reserve(count);
}

void YUpsampler::UpdateFilters()
{
    if (factor <= 1)
    {
        return;
    }
    double rate = sampleRate;
    // The negated comparison also catches a NaN, which would pass a test for rate <= 0.
    if (!(rate > 0.0) || !std::isfinite(rate))
    {
        rate = YAudioFilters::FallbackSampleRate;
    }
    const double high = factor * rate;
    const int32_t longestCall = HighRateCount(m_maximumBlockLength, factor);
    if (highQuality)
    {
        // Convolve and Latency pick the filter by this flag, so it changes together with the
        // design. For example, 48000 Hz at factor 4 gives 192000 and the short filter, at factor 6
        // 288000 and the long one.
        m_highRate = high > HighRateLimit;
        const float cutoff = static_cast<float>(rate * FIRCutoffRatio);
        // Both paths restart: what the down path held was filtered for the old rate.
        if (m_highRate)
        {
            m_longFIR.Design(cutoff, static_cast<float>(high), LongFIR::Taps, true);
            m_longFIR.PrepareKernel();
            m_longUp.Reset(longestCall);
            m_longDown.Reset(longestCall);
        }
        else
        {
            m_shortFIR.Design(cutoff, static_cast<float>(high), ShortFIR::Taps, true);
            m_shortFIR.PrepareKernel();
            m_shortUp.Reset(longestCall);
            m_shortDown.Reset(longestCall);
        }
        return;
    }
    if (!iirEnabled)
    {
        return;
    }
    for (int32_t i = 0; i < IIRSections; ++i)
    {
        m_upStates[i].Reset();
        m_downStates[i].Reset();
    }
    m_butterworth.SetupButterworthLowPass(rate * IIRCutoffRatio, high, IIRSections);
    // The states are made here, with zero delay lines, rather than by the first block.
    m_butterworth.Prepare(m_upStates);
    m_butterworth.Prepare(m_downStates);
}

int32_t YUpsampler::Latency() const noexcept
{
    if (!UsesFIR())
    {
        return 0;
    }
    // Each direction waits for one block and for half the taps of a linear-phase filter. The short
    // one gives 2 x (512 + 256) = 1536 samples, or 384 host samples at factor 4.
    const int32_t atHighRate = m_highRate ? 2 * (LongFIR::BlockLength + LongFIR::Taps / 2)
                                          : 2 * (ShortFIR::BlockLength + ShortFIR::Taps / 2);
    return atHighRate / factor;
}

void YUpsampler::Convolve(bool up, float* samples, int32_t n)
{
    if (m_highRate)
    {
        m_longFIR.Convolve(up ? m_longUp : m_longDown, samples, samples, n);
    }
    else
    {
        m_shortFIR.Convolve(up ? m_shortUp : m_shortDown, samples, samples, n);
    }
}

void YUpsampler::Upsample(const float* src, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    const int32_t f = Factor();
    const int32_t n = HighRateCount(len, f);
    // Longer blocks than reserved still work; only they allocate.
    m_upsampled.Reserve(n);
    m_accumulation.Reserve(n);
    float* up = m_upsampled.Data();
    YUpsampleZeroStuff(src, len, up, f);
    if (UsesFIR())
    {
        Convolve(true, up, n);
    }
    else if (UsesIIR())
    {
        m_butterworth.Process(m_upStates, up, up, n);
    }
    // Starting from zero lets the effect add into the buffer as well as overwrite it.
    YVecZero(m_accumulation.Data(), n);
}

void YUpsampler::Downsample(float* dst, int32_t len, bool add)
{
    if (len < 1)
    {
        return;
    }
    const int32_t f = Factor();
    const int32_t n = HighRateCount(len, f);
    m_accumulation.Reserve(n);
    float* acc = m_accumulation.Data();
    // The filter has to run before samples are dropped, or content above half the host rate would
    // fold back into the audible band.
    if (UsesFIR())
    {
        Convolve(false, acc, n);
    }
    else if (UsesIIR())
    {
        m_butterworth.Process(m_downStates, acc, acc, n);
    }
    for (int32_t i = 0; i < len; ++i)
    {
        const float v = acc[static_cast<int64_t>(i) * f];
        dst[i] = add ? dst[i] + v : v;
    }
}
