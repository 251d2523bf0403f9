#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YString.h"

// The value side of the side panel's meters: per channel a level that falls by a power
// time constant of 0.3 s and a peak held for 2 s, and the largest value since the last
// reset, for three kinds: peak meters, gain-reduction meters (fed gains, showing 1 -
// gain) and logarithmic gain-reduction meters (the same on a dB scale above a floor).
//
// Threads. SetValue and FeedBlock run on the audio thread; everything else on the GUI
// thread. Every value that crosses is a relaxed atomic; the audio thread changes the
// fields a reset clears only by compare-exchange, so a reset is never undone by an update
// that read the value before it.
class YMeterValues
{
public:
    enum Kind : int32_t
    {
        PeakMeter = 0,
        GainReductionMeter = 1,
        GainReductionMeterLogarithmic = 2,
    };

    static constexpr int32_t MaxChannels = 8;
    // The level's floor (the 32-bit float nearest 1e-15): the power is never 0.
    static constexpr double PowerFloor = 1.0000000036274937e-15;

    // Where UpdateDisplay puts a channel's bar ranges, 0 at the bottom and 1 at the top.
    struct Positions
    {
        double levelFrom = 0.0;
        double levelTo = 0.0;
        double peakFrom = 0.0;
        double peakTo = 0.0;
    };

    // floorDb is the logarithmic kind's scale floor in dB (the side panel's -20).
    explicit YMeterValues(Kind kind, double floorDb = -20.0);
    YMeterValues(const YMeterValues&) = delete;
    YMeterValues& operator=(const YMeterValues&) = delete;

    Kind GetKind() const noexcept { return m_kind; }
    double GetFloor() const noexcept { return m_floorDb; }

    // Release and hold of every channel for the rate, those counted later among them:
    // c = e^(-1 / (0.3 fs)) per sample, hold 2 fs samples. A rate that is not a positive
    // finite number is ignored.
    void SetSampleRate(double sampleRate) noexcept;
    // Limited to 0 .. MaxChannels.
    void SetChannelCount(int32_t count) noexcept;
    int32_t GetChannelCount() const noexcept { return m_channelCount.load(Relaxed); }

    // Audio thread: a block of sampleCount samples whose peak is the value (the gain for
    // the gain-reduction kinds). Channels outside 0 .. 7 are ignored; a value that is not
    // finite counts as 0.
    void SetValue(int32_t channel, double value, int32_t sampleCount) noexcept;
    // SetValue with the block's largest absolute sample (as a 32-bit float).
    void FeedBlock(int32_t channel, const float* samples, int32_t count) noexcept;

    // Clears power, peak and hold of the counted channels, and for the peak kind the
    // shown maximum too.
    void Reset() noexcept;
    void ResetMaximum() noexcept { m_shownMaximum.store(0.0, Relaxed); }

    // The largest value fed since the last reset of it (1 - gain for the gain-reduction
    // kinds), and its label text.
    double GetShownMaximum() const noexcept { return m_shownMaximum.load(Relaxed); }
    YString GetValueText(double value) const;
    YString GetLabelText() const { return GetValueText(GetShownMaximum()); }
    Positions GetPositions(int32_t channel) const noexcept;

    double GetPower(int32_t channel) const noexcept;
    double GetPeak(int32_t channel) const noexcept;
    int32_t GetHoldCounter(int32_t channel) const noexcept;
    int32_t GetHoldLength(int32_t channel) const noexcept;
    double GetReleaseCoefficient(int32_t channel) const noexcept;

private:
    static constexpr std::memory_order Relaxed = std::memory_order_relaxed;

    struct Channel
    {
        std::atomic<double> power{0.0};
        std::atomic<double> release{0.0};
        std::atomic<double> peak{0.0};
        std::atomic<int32_t> holdCounter{0};
        std::atomic<int32_t> holdLength{256};
    };

    static bool Valid(int32_t channel) noexcept { return channel >= 0 && channel < MaxChannels; }
    // A position on the logarithmic scale: 0 at the floor, 1 at 0 dB.
    double Logarithmic(double amplitude) const noexcept;

    Kind m_kind;
    double m_floorDb;
    std::atomic<int32_t> m_channelCount{MaxChannels};
    std::atomic<double> m_shownMaximum{0.0};
    Channel m_channels[MaxChannels];
};
