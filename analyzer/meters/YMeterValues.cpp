/*
 * Turns fed blocks of audio or gains into falling levels, held peaks and a running maximum, then
 * into bar positions and label text. FeedBlock reduces a block to one value and passes it to
 * SetValue, which updates the channel's power, peak and hold counter and then the maximum shared
 * by the channels. GetPositions reads power and peak back and scales them for the meter's kind.
 * Decay and hold are counted in samples, so SetSampleRate has to run before they match real time.
 */
#include "analyzer/meters/YMeterValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "values/YValueText.h"

YMeterValues::YMeterValues(Kind kind, double floorDb) : m_kind(kind), m_floorDb(floorDb)
{
    for (Channel& channel : m_channels)
    {
        // Until a rate is set, the level falls with a time constant of 256 samples.
        channel.release.store(std::exp(-1.0 / 256.0), Relaxed);
    }
}

void YMeterValues::SetSampleRate(double sampleRate) noexcept
{
    // A rate of 0 or less would make the level grow and the hold meaningless.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
    {
        return;
    }
    // The time constant in samples: at 44100 Hz it is 13230, giving a coefficient of about
    // 0.999924 per sample and a hold of 88200 samples.
    const double t = 0.3 * sampleRate;
    const double release = std::fabs(t) < 1e-50 ? 0.0 : std::exp(-1.0 / t);
    const int32_t hold =
        static_cast<int32_t>(std::min(std::trunc(2.0 * sampleRate), double(INT32_MAX)));
    // Every channel, counted or not: one counted later must not keep the default time.
    for (Channel& channel : m_channels)
    {
        channel.release.store(release, Relaxed);
        channel.holdLength.store(hold, Relaxed);
    }
}

void YMeterValues::SetChannelCount(int32_t count) noexcept
{
    m_channelCount.store(std::clamp(count, int32_t{0}, MaxChannels), Relaxed);
}

void YMeterValues::SetValue(int32_t channel, double value, int32_t sampleCount) noexcept
{
    if (!Valid(channel))
    {
        return;
    }
    double v = std::isfinite(value) ? value : 0.0;
    if (m_kind != PeakMeter)
    {
        // From here on v is the reduction: a gain of 0.25 becomes 0.75, and gains above 1 count as
        // no reduction.
        v = std::max(0.0, 1.0 - v);
    }
    Channel& c = m_channels[channel];
    // The whole block's decay in one step; a negative count is taken as 0 and leaves the power as
    // it was.
    const double decay = std::pow(c.release.load(Relaxed), std::max(sampleCount, int32_t{0}));

    double power = c.power.load(Relaxed);
    // A louder block takes effect at once, a quieter one only lets the old power decay. A failed
    // exchange reloads power, so the retry starts from a reset's 0.
    while (!c.power.compare_exchange_weak(power, std::max(v * v, power * decay) + PowerFloor,
                                          Relaxed))
    {
    }

    double peak = c.peak.load(Relaxed);
    for (;;)
    {
        if (v > peak)
        {
            if (c.peak.compare_exchange_weak(peak, v, Relaxed))
            {
                c.holdCounter.store(0, Relaxed);
                break;
            }
            // The failed exchange has reloaded peak, so v must be compared again.
            continue;
        }
        // Not above the held peak (an equal one too): the hold goes on counting.
        int32_t counter = c.holdCounter.load(Relaxed);
        int32_t counted = 0;
        do
        {
            // Summed in 64 bits so that a long hold saturates instead of overflowing.
            counted = static_cast<int32_t>(
                std::min(int64_t{counter} + std::max(sampleCount, int32_t{0}), int64_t{INT32_MAX}));
        } while (!c.holdCounter.compare_exchange_weak(counter, counted, Relaxed));
        // Once the hold has run out the current value takes over; when a reset came in
        // between, it stands.
        if (counted >= c.holdLength.load(Relaxed) &&
            c.peak.compare_exchange_strong(peak, v, Relaxed))
        {
            // The new peak gets a full hold of its own. With a hold of 88200 and blocks of 441,
            // takeover comes at the 200th block that is not louder.
            c.holdCounter.store(0, Relaxed);
        }
        break;
    }

    double shown = m_shownMaximum.load(Relaxed);
    while (v > shown && !m_shownMaximum.compare_exchange_weak(shown, v, Relaxed))
    {
    }
}

void YMeterValues::FeedBlock(int32_t channel, const float* samples, int32_t count) noexcept
{
    if (samples == nullptr)
    {
        return;
    }
    float largest = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        largest = std::max(largest, std::fabs(samples[i]));
    }
    // NaN samples lose the comparison above and are skipped; an infinite one reaches SetValue,
    // which counts it as 0.
    SetValue(channel, largest, count);
}

void YMeterValues::Reset() noexcept
{
    const int32_t count = GetChannelCount();
    for (int32_t i = 0; i < count; ++i)
    {
        m_channels[i].power.store(0.0, Relaxed);
        m_channels[i].peak.store(0.0, Relaxed);
        m_channels[i].holdCounter.store(0, Relaxed);
    }
    if (m_kind == PeakMeter)
    {
        ResetMaximum();
    }
}

YString YMeterValues::GetValueText(double value) const
{
    // Gain-reduction kinds store 1 - gain, so a stored 0.75 is formatted as the gain 0.25.
    return YFormatVolumeNumber(m_kind == PeakMeter ? value : 1.0 - value);
}

double YMeterValues::Logarithmic(double amplitude) const noexcept
{
    const double span = 0.0 - m_floorDb;
    if (!(amplitude > 0.0) || !(span > 0.0))
    {
        // No logarithm or division is possible here, so only full amplitude reaches the top.
        return amplitude >= 1.0 ? 1.0 : 0.0;
    }
    // With a floor of -20 dB, 0.5 is about -6 dB and lands near 0.70.
    return std::clamp((20.0 * std::log10(amplitude) - m_floorDb) / span, 0.0, 1.0);
}

YMeterValues::Positions YMeterValues::GetPositions(int32_t channel) const noexcept
{
    Positions positions;
    if (!Valid(channel))
    {
        return positions;
    }
    const double power = GetPower(channel);
    const double peak = GetPeak(channel);
    const double amplitude = std::sqrt(power);
    switch (m_kind)
    {
    case PeakMeter:
        // The second square root is the display scale: amplitude 0.25 sits at 0.5.
        positions.levelTo = std::sqrt(amplitude);
        positions.peakFrom = positions.peakTo = std::sqrt(peak);
        break;
    case GainReductionMeter:
        // The bar hangs from the top.
        positions.levelFrom = std::sqrt(std::max(0.0, 1.0 - amplitude));
        positions.levelTo = 1.0;
        positions.peakFrom = positions.peakTo = std::sqrt(std::max(0.0, 1.0 - peak));
        break;
    case GainReductionMeterLogarithmic:
        // The stored reduction is turned back into a gain before scaling, so more reduction lowers
        // the bar's bottom edge.
        positions.levelFrom = Logarithmic(1.0 - amplitude);
        positions.levelTo = 1.0;
        positions.peakFrom = positions.peakTo = Logarithmic(1.0 - peak);
        break;
    }
    return positions;
}

double YMeterValues::GetPower(int32_t channel) const noexcept
{
    return Valid(channel) ? m_channels[channel].power.load(Relaxed) : 0.0;
}

double YMeterValues::GetPeak(int32_t channel) const noexcept
{
    return Valid(channel) ? m_channels[channel].peak.load(Relaxed) : 0.0;
}

int32_t YMeterValues::GetHoldCounter(int32_t channel) const noexcept
{
    return Valid(channel) ? m_channels[channel].holdCounter.load(Relaxed) : 0;
}

int32_t YMeterValues::GetHoldLength(int32_t channel) const noexcept
{
    return Valid(channel) ? m_channels[channel].holdLength.load(Relaxed) : 0;
}

double YMeterValues::GetReleaseCoefficient(int32_t channel) const noexcept
{
    return Valid(channel) ? m_channels[channel].release.load(Relaxed) : 0.0;
}
