#pragma once

#include <cstdint>

#include "dsp/spectral/YAudioFFTReader.h"

// The analysis arrays of a pitch detector for transforms of up to MaxSize points (MaxSize / 2
// bins) and its two steps. Bin 0 holds the pair (DC, half-rate value) and is never searched.
template <int32_t MaxSize> struct YPitchFFTBase
{
    static constexpr int32_t BinCount = MaxSize / 2;

    double hopRatio = 1.0; // N / H
    int32_t minBin = 1;    // lowest bin searched
    int32_t maxBin = 0;    // bins below it are searched
    float binMagnitudes[BinCount] = {};
    float binPhases[BinCount] = {};
    float peakWork[BinCount] = {};
    double binFrequencies[BinCount] = {}; // Hz, of the searched bins
    double previousPhases[BinCount] = {}; // of the searched bins, from the previous block
    double phaseAdvance = 0.0;            // expected phase advance of bin 1 per block, 2 pi H / N
    double binWidth = 0.0;                // sample rate / N

    // Magnitudes and phases of the n / 2 packed pairs of the spectrum, and the frequency of
    // each bin from minBin up to (not including) maxBin from its phase advance since the
    // previous block (the phase-vocoder estimate).
    void ComputeFrequencies(int32_t n, const float* spectrum, int32_t firstBin, int32_t endBin);
    // The bin of the fundamental within minBin..maxBin - 1 from the last magnitudes: peak
    // isolation, a harmonic product over the 2nd to 4th harmonics when a lower peak reaches
    // 1 % of the highest, and an octave check; -1 when no bin reaches a magnitude of 1.
    int32_t FindFundamental(int32_t n);
};

extern template struct YPitchFFTBase<4096>;

// Finds the fundamental frequency of a sample stream, block by block (N = 4096 and half
// overlap by default), and keeps it as Pitch: a new value may have to persist for HoldTime
// before it is reported, and reports may be slew-limited in log frequency by Speed. About
// 320 KB: keep the detector on the heap (std::make_unique), not on a thread's stack. The
// owner sets the sample rate before feeding samples; until then every block is ignored.
class YPitchDetectorFFT : public YAudioFFTReader, public YPitchFFTBase<4096>
{
public:
    static constexpr int32_t LargestDetectorFFTSize = 4096;

    YPitchDetectorFFT();
    ~YPitchDetectorFFT() override;

    // The reader's window update, then the derivations of SetSampleRate for the new N.
    void UpdateWindow() override;
    // The detection step of one block.
    void ProcessSpectrum(int32_t size, float* spectrum) override;

    // Stores a rate above 0 and restarts the detection: Pitch, the candidate, the hold
    // counter and the phase history are cleared and the hold count, slew step and searched
    // bins derived anew. Any other rate, or an FFTSize above 4096, changes nothing.
    void SetSampleRate(double rate);
    // Reports a pitch, slew-limited when Speed is below 1.
    void SetPitch(double frequency);

    double SampleRate() const noexcept { return m_sampleRate; }
    double Pitch() const noexcept { return m_pitch; }
    double Candidate() const noexcept { return m_candidate; }

    // Blocks whose largest bin magnitude is below (N / 2) x threshold are ignored; 0 or
    // below is off.
    double LevelThreshold() const noexcept { return m_levelThreshold; }
    void SetLevelThreshold(double threshold);
    // The accepted pitch range in Hz; the lowest bin searched follows MinimumFrequency (the
    // highest stays at 2000 Hz). Negative and non-finite values are ignored.
    double MinimumFrequency() const noexcept { return m_minimumFrequency; }
    void SetMinimumFrequency(double frequency);
    double MaximumFrequency() const noexcept { return m_maximumFrequency; }
    void SetMaximumFrequency(double frequency);
    // Seconds a new pitch must persist before it is reported, and the slew speed (1 or more
    // reports pitches unchanged); both take effect with the next SetSampleRate. Negative and
    // non-finite values are ignored.
    double HoldTime() const noexcept { return m_holdTime; }
    void SetHoldTime(double seconds);
    double Speed() const noexcept { return m_speed; }
    void SetSpeed(double speed);

    int32_t HoldCount() const noexcept { return m_holdCount; }
    int32_t HoldCounter() const noexcept { return m_holdCounter; }
    bool SlewLimit() const noexcept { return m_slewLimit; }
    double MaxStep() const noexcept { return m_maxStep; }

private:
    void DeriveMinBin();

    double m_sampleRate = 0.0;
    double m_pitch = 0.0;
    double m_levelThreshold = -1.0;
    double m_minimumFrequency = 50.0;
    double m_maximumFrequency = 2000.0;
    double m_candidate = 0.0;
    double m_holdTime = 0.0;
    double m_speed = 1.0;
    double m_maxStep = 0.0;
    bool m_slewLimit = false;
    int32_t m_holdCount = 0;
    int32_t m_holdCounter = 0;
    // The N the bins were derived for by SetSampleRate; 0 before a valid rate.
    int32_t m_analysisSize = 0;
};
