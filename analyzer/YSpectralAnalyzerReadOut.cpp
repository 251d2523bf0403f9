/*
 * Turns the spectra held by the block processors into P display values spaced evenly on a
 * logarithmic frequency axis. DisplayMapping works out where each point lies among the FFT bins
 * whenever size, rate or frequency range change, and Apply reads the bins through those positions.
 * GetSpectrum and GetBlockSpectrum collect first and map second: CollectResults fills a read-out
 * set from the processors, and MapResults undoes the logarithm, weights by harmonics and blends
 * the resolution levels. Mapping overwrites the set, so it has to be collected afresh for each
 * read.
 */
#include <algorithm>
#include <cmath>

#include "analyzer/YSpectralAnalyzerBlockProcessors.h"
#include "analyzer/YSpectralAnalyzerT.h"
#include "dsp/filters/YGainRamp.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecExp.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecLn.h"
#include "vector/YVecMemory.h"
#include "vector/YVecThreshold.h"

// The read-out: processor results in FFT bins become the display points.

// Display mapping.

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::DisplayMapping::FrequenciesChange(int32_t count, double low,
                                                                 double high) const noexcept
{
    // Written as a negated less-than so that a NaN limit counts as a change instead of passing as
    // equal. The count is clamped before comparing because the clamped one is stored: with P at
    // 1024, a request for 2000 points matches a stored 1024.
    return !(std::fabs(low - m_low) < 1e-50) || !(std::fabs(high - m_high) < 1e-50) ||
           std::clamp(count, int32_t{0}, P) != m_count;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::DisplayMapping::SetFrequencies(int32_t count, double low,
                                                              double high)
{
    if (!FrequenciesChange(count, low, high))
    {
        return;
    }
    m_count = std::clamp(count, int32_t{0}, P);
    m_low = low;
    m_high = high;
    m_logLow = std::log10(low);
    m_logHigh = std::log10(high);
    const double span = m_logHigh - m_logLow;
    // From 20 to 20000 the span is 3 decades, so 1024 points give about 341 per decade. Equal or
    // non-finite limits give 0 instead of a division by zero.
    m_pointsPerDecade = span != 0.0 && std::isfinite(span) ? m_count / span : 0.0;
    for (int32_t i = 0; i < m_count; ++i)
    {
        // The added half puts a point at the centre of its slot on the log axis: 10 to 1000 in 2
        // points gives 10^1.5 and 10^2.5, about 31.6 and 316.
        m_frequencies[i] =
            static_cast<float>(std::pow(10.0, m_logLow + (i + 0.5) * span / m_count));
    }
}

// Edges lie half a slot away from the point frequencies: for 10 to 1000 in 2 points, edges 0, 1
// and 2 are 10, 100 and 1000. Without points there is no slot width to divide by, so the low limit
// is returned.
template <typename T, int32_t P>
double YSpectralAnalyzerT<T, P>::DisplayMapping::GetEdge(int32_t j) const noexcept
{
    if (m_count < 1)
    {
        return m_low;
    }
    return std::pow(10.0, m_logLow + j * (m_logHigh - m_logLow) / m_count);
}

// Tests the same conditions under which Build recomputes the positions, so the two have to be kept
// in step.
template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::DisplayMapping::Changes(int32_t fftSize, double rate, double low,
                                                       double high, int32_t count) const noexcept
{
    return FrequenciesChange(count, low, high) || fftSize != m_fftSize ||
           !(std::fabs(rate - m_sampleRate) < 1e-50);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::DisplayMapping::Build(int32_t fftSize, double rate, double low,
                                                     double high, int32_t count)
{
    // New frequencies need new positions too, whatever the size and rate.
    const bool frequencies = FrequenciesChange(count, low, high);
    // The comparison above has to come first, since this call overwrites the values it compares
    // with.
    SetFrequencies(count, low, high);
    if (!frequencies && fftSize == m_fftSize && std::fabs(rate - m_sampleRate) < 1e-50)
    {
        return;
    }
    m_fftSize = fftSize;
    m_sampleRate = rate;
    // Points are held 1 Hz below half the rate, 23999 at 48000. The scale comes to fftSize / rate
    // bins per hertz: with 4096 at 48000, a point at 1000 Hz lands at about bin 85.33.
    const double limit = (rate - 2.0) / 2.0;
    const double scale = (2.0 / rate) * (fftSize / 2.0);
    for (int32_t i = 0; i < m_count; ++i)
    {
        const double position = std::min(static_cast<double>(m_frequencies[i]), limit) * scale;
        // Below bin 0 (rates under 2 Hz) and NaN read bin 0.
        m_positions[i] = position > 0.0 ? static_cast<float>(position) : 0.0f;
    }
}

// Works in two stretches. While neighbouring points are at most one bin apart, values are
// interpolated between two bins; from the first wider gap onward, a point gathers a range of bins,
// as maximum or mean.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::DisplayMapping::Apply(const float* bins, int32_t binCount,
                                                     float* out, bool useMaximum) const noexcept
{
    const int32_t count = m_count;
    if (count < 1)
    {
        return;
    }
    if (binCount < 1)
    {
        YVecZero(out, count);
        return;
    }
    const int32_t last = binCount - 1;
    // Limits the position while it is still a double, because converting one beyond the int32_t
    // range would be undefined.
    const auto bin = [binCount](double position)
    { return static_cast<int32_t>(std::min(position, static_cast<double>(binCount))); };
    int32_t i = 0;
    for (; i < count; ++i)
    {
        const double position = m_positions[i];
        // The first point is excluded from this test, so the second loop starts at 1 or higher and
        // can read the position below.
        if (i > 0 && position - 1.0 > m_positions[i - 1])
        {
            break;
        }
        const int32_t k = bin(m_positions[i]);
        if (k >= last)
        {
            out[i] = bins[last];
            continue;
        }
        // Interpolates geometrically, a straight line in decibels: a quarter of the way from 1 to
        // 16 gives 16^0.25 = 2. At a whole position the upper factor is x^0 = 1, which leaves
        // bins[k] exactly.
        const double f = position - k;
        out[i] = static_cast<float>(std::pow(static_cast<double>(bins[k + 1]), f) *
                                    std::pow(static_cast<double>(bins[k]), 1.0 - f));
    }
    // Wider points take the bins nearer to them than to either neighbour: from the midpoint
    // to the point below up to the midpoint to the point above (a bin on a midpoint goes
    // up). A point whose upper neighbour does not rise reaches as far up as it does down.
    for (; i < count; ++i)
    {
        const double position = m_positions[i];
        const double below = m_positions[i - 1];
        // Points cut to the same limit in Build no longer rise. They have no bins of their own, so
        // the rest of the output becomes zero.
        if (!(position > below))
        {
            YVecZero(out + i, count - i);
            return;
        }
        const double above = i + 1 < count && m_positions[i + 1] > position
                                 ? m_positions[i + 1]
                                 : position + (position - below);
        // With points at 20, 23 and 27, the middle one takes bins ceil(21.5) = 22 up to but not
        // including ceil(25) = 25, and the next starts at 25. The clamps guarantee at least one
        // bin and none past the end.
        const int32_t k0 = std::min(bin(std::ceil(0.5 * (below + position))), last);
        const int32_t k1 = std::max(bin(std::ceil(0.5 * (position + above))), k0 + 1);
        if (useMaximum)
        {
            float largest = 0.0f;
            YVecMax(bins + k0, k1 - k0, &largest);
            out[i] = largest;
        }
        else
        {
            double sum = 0.0;
            for (int32_t k = k0; k < k1; ++k)
            {
                sum += bins[k];
            }
            out[i] = static_cast<float>(sum / (k1 - k0));
        }
    }
}

// Engine read-out.

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::CollectResults(ChannelAnalysis& analysis, ReadOutSet& set,
                                              int32_t kind) const
{
    const int32_t half = m_fftSize / 2;
    const bool ready = IsReady(analysis) && kind >= 0 && kind < ProcessorKindCount;
    set.size = half;
    set.levels = ready ? (analysis.m_multiResolution ? LevelCount : 1) : 0;
    set.logDomain = analysis.m_logDomain;
    // Runs over all levels, not just those in use, so that present flags from an earlier
    // collection are cleared.
    for (int32_t level = 0; level < LevelCount; ++level)
    {
        const BlockProcessor* processor =
            level < set.levels ? analysis.m_processors[level][kind].get() : nullptr;
        Spectrum& result = set.results[level];
        // A result that would not fit is left out rather than grown here.
        set.present[level] =
            processor != nullptr && processor->GetSize() == half && result.Capacity() >= half;
        if (set.present[level])
        {
            processor->GetResult(result);
        }
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::MapResults(const ChannelAnalysis&, ReadOutSet& set, float* out,
                                          double amount) const noexcept
{
    const int32_t half = set.size;
    // Converts the set's values in place, so it may run just once per level after a collection; a
    // second call would take the exponential twice. The logarithm is undone first because
    // Deharmonize multiplies linear magnitudes.
    const auto magnitudes = [&](int32_t level)
    {
        float* values = set.results[level].Data();
        if (set.logDomain)
        {
            YVecExp(values, values, half);
        }
        Deharmonize(values, half, amount, set.scratch);
        return values;
    };

    if (set.levels <= 1)
    {
        if (set.levels < 1 || !set.present[0])
        {
            YVecZero(out, P);
            return;
        }
        m_mappings->main.Apply(magnitudes(0), half, out, true);
        return;
    }

    // Levels blend in the log domain: each level's points are faded in over the range it
    // shares with the level above and out over the one it shares with the level below.
    alignas(32) float row[P];
    bool any = false;
    YVecZero(out, P);
    for (int32_t level = 0; level < LevelCount; ++level)
    {
        if (!set.present[level])
        {
            continue;
        }
        any = true;
        const int32_t from = LevelFrom(level);
        const int32_t to = LevelTo(level);
        YVecZero(row, P);
        const DisplayMapping& mapping = m_mappings->levels[level];
        // A mapping whose point count does not match this level's range would write outside it or
        // leave gaps; its row stays zero and becomes the floor below.
        if (mapping.GetCount() == to - from + 1)
        {
            mapping.Apply(magnitudes(level), half, row + from, true);
        }
        YVecLn(row, row, P);
        // Zeros have no finite logarithm. The floor keeps the ramps from multiplying an infinity
        // by 0, which would give NaN.
        YVecThresholdLowerInPlace(row, P, LogFloor);
        if (level < LevelCount - 1)
        {
            // This range is the one the next level fades out over, so the two gains add up to 1:
            // over 4 points, 0, 0.25, 0.5, 0.75 here against 1, 0.75, 0.5, 0.25 there.
            const int32_t n = LevelTo(level + 1) - from + 1;
            YApplyGainRamp(row + from, row + from, n, 0.0f, 1.0f / static_cast<float>(n));
        }
        if (level > 0)
        {
            const int32_t start = LevelFrom(level - 1);
            const int32_t n = to - start + 1;
            YApplyGainRamp(row + start, row + start, n, 1.0f, -1.0f / static_cast<float>(n));
        }
        YVecAddInPlace(row + from, out + from, to - from + 1);
    }
    if (!any)
    {
        // No level has the kind: zeros, as for a single level, not e^0.
        return;
    }
    // Adding weighted logarithms makes the blend a geometric mean: levels reading 1 and 100 at
    // half weight each give 10.
    YVecExp(out, out, P);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::GetSpectrum(ChannelAnalysis& analysis, float* out, int32_t kind,
                                           double amount)
{
    // Taken before the analysis lock and held to the end, since it guards m_readOut through both
    // steps. The analysis is locked for the collection alone, because Deliver sets a block aside
    // whenever it finds the analysis busy.
    YSynchronizerLocker readOut(analysis.m_readOutLock);
    {
        YSynchronizerLocker channel(analysis);
        CollectResults(analysis, analysis.m_readOut, kind);
    }
    MapResults(analysis, analysis.m_readOut, out, amount);
}

// Takes no lock, so the caller must already hold the analysis, as Deliver does around OnBlock. Its
// own set keeps it from overwriting one that GetSpectrum is still mapping.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::GetBlockSpectrum(ChannelAnalysis& analysis, float* out, int32_t kind,
                                                double amount) noexcept
{
    // The block set was sized with the processors, so collecting allocates nothing.
    CollectResults(analysis, analysis.m_blockReadOut, kind);
    MapResults(analysis, analysis.m_blockReadOut, out, amount);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::CopyDisplayFrequencies(ChannelAnalysis& analysis, float* out)
{
    YSynchronizerLocker readOut(analysis.m_readOutLock);
    const float* frequencies = m_mappings->main.GetFrequencies();
    std::copy(frequencies, frequencies + P, out);
}

template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::ApplyPrefilter(float*)
{
}

// Multiplies each bin by the original values at 2, 3 and 4 times its distance from bin 1, so bins
// with strong partners stand out, then restores the former peak level. A NaN or tiny amount
// changes nothing.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::Deharmonize(float* x, int32_t n, double amount,
                                           Spectrum& scratch) noexcept
{
    if (!(amount > 1e-10) || n < 1 || scratch.Capacity() < n)
    {
        return;
    }
    float largest = 0.0f;
    YVecMax(x, n, &largest);
    if (!(largest > 1e-5f))
    {
        return;
    }
    float* const s = scratch.Data();
    // Later passes need the unweighted partners, which x no longer holds after the first pass.
    YVecCopy(x, s, n);
    // An amount of 0.1 keeps 0.9^16, about 0.185, of the plain value per pass; from 1 upward just
    // the product remains.
    const double keep = std::pow(1.0 - std::min(amount, 1.0), 16.0);
    const double weight = 1.0 - keep;
    for (int32_t h = 2; h <= 4; ++h)
    {
        int32_t i = 1;
        // The partner of bin i is 1 + (i - 1) h.
        for (; 1 + static_cast<int64_t>(i - 1) * h < n; ++i)
        {
            // With n = 8 and h = 2, bins 1 to 4 find partners 1, 3, 5 and 7. Bins 5 to 7 have none
            // inside the spectrum and are merely scaled by keep.
            const double v = x[i];
            x[i] = static_cast<float>(v * s[1 + (i - 1) * h] * weight + v * keep);
        }
        x[0] = static_cast<float>(x[0] * keep);
        if (i < n)
        {
            YVecMulConstInPlace(static_cast<float>(keep), x + i, n - i);
        }
    }
    float after = 0.0f;
    YVecMax(x, n, &after);
    // A spectrum that has all but vanished is left as it is, which avoids dividing by zero.
    if (after > 1e-20f)
    {
        YVecMulConstInPlace(static_cast<float>(static_cast<double>(largest) / after), x, n);
    }
}

// The bodies of these members are visible in this source alone, so they are instantiated here by
// name; the class-wide instantiation beside the engine cannot generate them.
template class YSpectralAnalyzerT<float, 1024>::DisplayMapping;
template void YSpectralAnalyzerT<float, 1024>::CollectResults(ChannelAnalysis&, ReadOutSet&,
                                                              int32_t) const;
template void YSpectralAnalyzerT<float, 1024>::MapResults(const ChannelAnalysis&, ReadOutSet&,
                                                          float*, double) const noexcept;
template void YSpectralAnalyzerT<float, 1024>::GetSpectrum(ChannelAnalysis&, float*, int32_t,
                                                           double);
template void YSpectralAnalyzerT<float, 1024>::GetBlockSpectrum(ChannelAnalysis&, float*, int32_t,
                                                                double) noexcept;
template void YSpectralAnalyzerT<float, 1024>::ApplyPrefilter(float*);
template void YSpectralAnalyzerT<float, 1024>::Deharmonize(float*, int32_t, double,
                                                           Spectrum&) noexcept;
template void YSpectralAnalyzerT<float, 1024>::CopyDisplayFrequencies(ChannelAnalysis&, float*);
