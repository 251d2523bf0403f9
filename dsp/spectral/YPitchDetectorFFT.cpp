/*
 * Turns each block's spectrum into a pitch estimate and decides when that estimate becomes the
 * reported pitch. ProcessSpectrum runs ComputeFrequencies, which fills the magnitudes and a
 * phase-based frequency per searched bin, then FindFundamental, which picks a bin from those
 * magnitudes. The frequency of that bin must pass the range test and the hold logic before
 * SetPitch stores it. SetSampleRate derives the bins, hold count and slew step from rate, size and
 * overlap, and UpdateWindow calls it again; blocks of a size it did not derive for are dropped.
 */
#include "dsp/spectral/YPitchDetectorFFT.h"

#include "vector/YVecComplexMagnitude.h"
#include "vector/YVecComplexPhase.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecMemory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double Pi = std::numbers::pi;

// Brings a phase difference into -pi..pi by whole turns.
double WrapPhase(double d)
{
    // Half turns are counted by truncation and then paired into whole ones, mirrored for the two
    // signs. For d = 4 there is one half turn, turns = (1 + 1) / 2 = 1 and the result is -2.283;
    // for d = 3 there is none, 1 / 2 truncates to 0 and d stays.
    if (d > 0.0)
    {
        const int64_t turns = (1 - static_cast<int64_t>(std::trunc(-d / Pi))) / 2;
        return d - 2.0 * Pi * static_cast<double>(turns);
    }
    const int64_t turns = (1 - static_cast<int64_t>(std::trunc(d / Pi))) / 2;
    return d + 2.0 * Pi * static_cast<double>(turns);
}

bool IsSetting(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

} // namespace

template <int32_t MaxSize>
void YPitchFFTBase<MaxSize>::ComputeFrequencies(int32_t n, const float* spectrum, int32_t firstBin,
                                                int32_t endBin)
{
    const int32_t half = std::min(n / 2, BinCount);
    if (half < 1)
    {
        return;
    }
    YVecComplexPhase(spectrum, binPhases, half);
    const int32_t end = std::min(endBin, half);
    for (int32_t k = std::max(firstBin, int32_t{0}); k < end; ++k)
    {
        double d = binPhases[k] - previousPhases[k];
        previousPhases[k] = binPhases[k];
        d = WrapPhase(d - k * phaseAdvance);
        // What is left of the phase after the expected advance is the distance from the bin's
        // centre. At half overlap hopRatio is 2, so a rest of pi / 2 is half a bin: bin 10 at
        // 48000 Hz and 4096 points gives 10.5 x 11.72 = 123 Hz.
        binFrequencies[k] = (k + d * hopRatio / (2.0 * Pi)) * binWidth;
    }
    YVecComplexMagnitude(spectrum, binMagnitudes, half);
}

template <int32_t MaxSize> int32_t YPitchFFTBase<MaxSize>::FindFundamental(int32_t n)
{
    const int32_t half = std::min(n / 2, BinCount);
    if (half < 2)
    {
        return -1;
    }
    YVecCopy(binMagnitudes, peakWork, half);
    float floor = 0.0f;
    float highest = 0.0f;
    YVecMinMax(peakWork, half, &floor, &highest);
    if (highest < 1.0f)
    {
        return -1;
    }

    // Each peak keeps its height while its falling flanks sink to the floor, so that the
    // searches below see peaks, not the bins beside them.
    int32_t i = 1;
    while (i < half - 1)
    {
        const float height = peakWork[i];
        if (!(height > peakWork[i - 1] && height > peakWork[i + 1]))
        {
            ++i;
            continue;
        }
        float former = height;
        for (int32_t j = i - 1; j >= 1 && peakWork[j] < former; --j)
        {
            former = peakWork[j];
            peakWork[j] = floor;
        }
        former = height;
        int32_t j = i + 1;
        for (; j <= half - 1 && peakWork[j] < former; ++j)
        {
            former = peakWork[j];
            peakWork[j] = floor;
        }
        // The right flank ended at the first bin that does not fall, which may climb to the next
        // peak, so the scan resumes there.
        i = j;
    }

    // The bounds are kept within the bins this n has.
    const int32_t first = std::clamp(minBin, int32_t{1}, half - 1);
    const int32_t end = std::clamp(maxBin, first, half);
    const auto firstMaximum = [&](int32_t from)
    {
        if (end <= from)
        {
            return from;
        }
        float value = 0.0f;
        int32_t index = 0;
        YVecMaxIndex(peakWork + from, end - from, &value, &index);
        return from + index;
    };

    const int32_t p = firstMaximum(first);
    int32_t base = first;
    if (p > first)
    {
        const float threshold = 0.01f * peakWork[p];
        float below = 0.0f;
        if (p - 1 > first)
        {
            YVecMax(peakWork + first, p - 1 - first, &below);
        }
        if (below >= threshold)
        {
            // Another peak below the highest: weigh every bin by its harmonics.
            YVecCopy(binMagnitudes, peakWork, half);
            base = p;
            for (int32_t j = p - 1; j >= first; --j)
            {
                if (peakWork[j] >= threshold)
                {
                    base = j;
                }
                else
                {
                    peakWork[j] = 0.0f;
                }
            }
            int32_t stop = base;
            for (int32_t r = 2; r <= 4; ++r)
            {
                for (stop = base; r * stop < half; ++stop)
                {
                    // The factors come from binMagnitudes because peakWork already holds products
                    // of the earlier passes at the higher bins.
                    peakWork[stop] *= binMagnitudes[r * stop];
                }
            }
            // After the pass for r = 4, stop is the first bin whose 4th harmonic lies outside the
            // spectrum (512 for 2048 bins, if base is lower). From there on the products are
            // incomplete and not comparable, so they are cleared.
            YVecZero(peakWork + stop, half - stop);
        }
    }

    const int32_t k = firstMaximum(base);
    // A bin near half of k wins if it reaches a tenth of k's value. The neighbours are tried too
    // because halving truncates: for k = 21 the octave below lies at 10.5, so bin 10 is tried,
    // then 11, then 9.
    if (k >= 2 * first)
    {
        const int32_t h = k / 2;
        const float t = 0.1f * peakWork[k];
        if (peakWork[h] >= t)
        {
            return h;
        }
        if (peakWork[h + 1] >= t)
        {
            return h + 1;
        }
        if (peakWork[h - 1] >= t)
        {
            return h - 1;
        }
    }
    return k;
}

// The member definitions are visible only here and the header declares this instantiation extern,
// so another MaxSize needs its own line.
template struct YPitchFFTBase<4096>;

YPitchDetectorFFT::YPitchDetectorFFT() : YAudioFFTReader(LargestDetectorFFTSize)
{
    SetOverlap(0.5);
    // The rate is still 0 at this point, so SetSampleRate returns early and m_analysisSize stays
    // 0.
    YPitchDetectorFFT::UpdateWindow();
}

YPitchDetectorFFT::~YPitchDetectorFFT() = default;

void YPitchDetectorFFT::UpdateWindow()
{
    // The reader goes first, because SetSampleRate reads the transform size and overlap.
    YAudioFFTReader::UpdateWindow();
    SetSampleRate(m_sampleRate);
}

void YPitchDetectorFFT::SetSampleRate(double rate)
{
    const int32_t n = FFTSize();
    if (!(rate > 0.0 && std::isfinite(rate)) || n > LargestDetectorFFTSize)
    {
        return;
    }
    const int32_t hop = n - OverlapLength();
    m_pitch = 0.0;
    m_candidate = 0.0;
    m_holdCounter = 0;
    m_sampleRate = rate;

    // Rounded half up; limited so that no hold time overflows the count.
    const double blocks = std::min(rate / hop * m_holdTime, 1e9);
    const double whole = std::floor(blocks);
    m_holdCount = static_cast<int32_t>(whole) + (blocks - whole >= 0.5 ? 1 : 0);

    if (m_speed + 1e-50 >= 1.0)
    {
        m_slewLimit = false;
    }
    else
    {
        // 20 Speed^4 + 0.01 decades per second, per report.
        const double speed2 = m_speed * m_speed;
        m_maxStep = (20.0 * speed2 * speed2 + 0.01) * hop / rate;
        if (m_holdCount > 0)
        {
            // With a hold, reports of a steady pitch come m_holdCount blocks apart, so the step
            // grows by that count to keep the speed per second. Speed 0.5 gives 1.26 decades per
            // second, or 0.054 per block of 2048 samples at 48000 Hz.
            m_maxStep *= m_holdCount;
        }
        m_slewLimit = true;
    }

    hopRatio = 1.0 / (1.0 - EffectiveOverlap());
    phaseAdvance = 2.0 * Pi / hopRatio;
    binWidth = rate / n;
    maxBin = static_cast<int32_t>(std::min(n / 2 - 1.0, std::trunc(2000.0 * n / rate)));
    m_analysisSize = n;
    // Needs the new rate, maxBin and m_analysisSize, so it has to follow them.
    DeriveMinBin();
    YVecZeroDouble(previousPhases, BinCount);
}

void YPitchDetectorFFT::DeriveMinBin()
{
    if (m_analysisSize < 1)
    {
        return;
    }
    // Clamped while still a double, so that a huge frequency cannot overflow the integer. 50 Hz at
    // 4096 points and 48000 Hz gives 4.27, hence bin 4.
    const double lowest = std::trunc(m_minimumFrequency * m_analysisSize / m_sampleRate);
    minBin = static_cast<int32_t>(std::clamp(lowest, 1.0, std::max(1.0, double(maxBin))));
}

void YPitchDetectorFFT::SetLevelThreshold(double threshold)
{
    // Negative values are accepted here, unlike in the other setters, because they switch the test
    // off.
    if (std::isfinite(threshold))
    {
        m_levelThreshold = threshold;
    }
}

void YPitchDetectorFFT::SetMinimumFrequency(double frequency)
{
    if (IsSetting(frequency))
    {
        m_minimumFrequency = frequency;
        DeriveMinBin();
    }
}

void YPitchDetectorFFT::SetMaximumFrequency(double frequency)
{
    if (IsSetting(frequency))
    {
        m_maximumFrequency = frequency;
    }
}

void YPitchDetectorFFT::SetHoldTime(double seconds)
{
    if (IsSetting(seconds))
    {
        m_holdTime = seconds;
    }
}

void YPitchDetectorFFT::SetSpeed(double speed)
{
    if (IsSetting(speed))
    {
        m_speed = speed;
    }
}

void YPitchDetectorFFT::SetPitch(double frequency)
{
    // After a restart the pitch is 0, which has no logarithm to slew from, so the first report is
    // taken as it is.
    if (!m_slewLimit || m_pitch < 1.0)
    {
        m_pitch = frequency;
        return;
    }
    const double current = std::log10(m_pitch);
    const double wanted =
        std::clamp(std::log10(frequency), current - m_maxStep, current + m_maxStep);
    m_pitch = std::pow(10.0, wanted);
}

void YPitchDetectorFFT::ProcessSpectrum(int32_t size, float* spectrum)
{
    if (size != m_analysisSize)
    {
        return; // no rate yet, or bins derived for another size
    }
    // Runs before the level test so that the phase history also advances over blocks that are then
    // ignored.
    ComputeFrequencies(size, spectrum, minBin, maxBin);
    const int32_t half = size / 2;
    if (m_levelThreshold > 0.0)
    {
        float largest = 0.0f;
        YVecMax(binMagnitudes, half, &largest);
        if (half * m_levelThreshold > largest)
        {
            return;
        }
    }
    const int32_t k = FindFundamental(size);
    // The octave check may step one bin below the searched ones, which have no frequency.
    if (k <= 0 || k < minBin || k >= maxBin)
    {
        return;
    }
    const double f = binFrequencies[k];
    if (!(f >= m_minimumFrequency && f <= m_maximumFrequency))
    {
        return;
    }
    if (m_holdCount <= 0)
    {
        SetPitch(f);
        return;
    }
    // The candidate follows each agreeing block, so a slow glide keeps counting while a jump
    // beyond a ratio of 1.25 either way starts over. With a hold count of 2 the first block sets
    // the candidate, the second lowers the counter to 1 and the third reports. Blocks rejected
    // above leave both untouched.
    if (f >= 0.8 * m_candidate && f <= 1.25 * m_candidate)
    {
        --m_holdCounter;
        if (m_holdCounter > 0)
        {
            m_candidate = f;
            return;
        }
        SetPitch(f);
        m_holdCounter = m_holdCount;
        m_candidate = f;
        return;
    }
    m_holdCounter = m_holdCount;
    m_candidate = f;
}
