/*
 * Folds a stream of equally sized log spectra into one curve, either as a mean or as a peak hold,
 * each with a finite and an endless form. Setup gives a processor its buffers and has to come
 * first, since until then its size is 0 and Process returns at once. Process then folds in one
 * spectrum per block, and GetResult derives the curve without altering the accumulated state.
 * Setup with unchanged sizes keeps that state, while Reset clears it but leaves the buffers in
 * place.
 */
#include "analyzer/YSpectralAnalyzerBlockProcessors.h"

#include <algorithm>

#include "vector/YVecArithmetic.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

namespace
{

// A fresh array of count copies of the value, made before anything is replaced.
template <typename V> YAlignedArrayT<V> Filled(int32_t count, V value)
{
    YAlignedArrayT<V> array;
    array.Resize(count);
    array.Fill(value);
    return array;
}

} // namespace

// An unknown kind gives a null pointer, so a caller passing an unchecked number must test the
// result. The new processor has size 0 and needs Setup.
template <typename T, int32_t P>
std::unique_ptr<typename YSpectralAnalyzerT<T, P>::BlockProcessor>
YSpectralAnalyzerT<T, P>::BlockProcessor::Create(int32_t kind)
{
    switch (kind)
    {
    case ProcessorAverage:
        return std::make_unique<BlockProcessorAverage>();
    case ProcessorAverageInfinite:
        return std::make_unique<BlockProcessorAverageInfinite>();
    case ProcessorMaximum:
        return std::make_unique<BlockProcessorMaximum>();
    case ProcessorMaximumInfinite:
        return std::make_unique<BlockProcessorMaximumInfinite>();
    default:
        return nullptr;
    }
}

// Average.

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::BlockProcessorAverage::LimitBlockCount(int32_t blockCount,
                                                                         int32_t fftSize) noexcept
{
    // Taking half as at least 1 keeps the division below defined for FFT sizes under 2. For 4096,
    // half is 2048 and the limit 2^24 / 2048 = 8192 blocks, so a request for 10000 gives 8192 and
    // one for 0 gives 1.
    const int64_t half = std::max(fftSize / 2, int32_t{1});
    const int64_t largest = std::max(LargestHistory / half, int64_t{1});
    return static_cast<int32_t>(std::clamp(int64_t{blockCount}, int64_t{1}, largest));
}

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::BlockProcessorAverage::KeepsSizes(int32_t blockCount,
                                                                 int32_t fftSize) const noexcept
{
    const int32_t half = std::max(fftSize / 2, int32_t{0});
    // The stored count is already limited, so the request is limited before comparing. Otherwise a
    // request above the limit would never match, and each Setup would discard the history.
    return this->m_size == half && m_sum.Count() == half &&
           m_blockCount == LimitBlockCount(blockCount, fftSize);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverage::Setup(int32_t blockCount, int32_t fftSize,
                                                            const double*)
{
    if (KeepsSizes(blockCount, fftSize))
    {
        return;
    }
    const int32_t half = std::max(fftSize / 2, int32_t{0});
    const int32_t blocks = LimitBlockCount(blockCount, fftSize);
    // Both arrays are complete before either is swapped in, so an allocation that throws leaves
    // the old sizes and contents matching each other. The product below fits 32 bits because of
    // the block limit.
    Spectrum sum = Filled(half, 0.0f);
    YAlignedArrayT<float> history = Filled(blocks * half, 0.0f);
    m_sum.Swap(sum);
    m_history.Swap(history);
    this->m_size = half;
    m_blockCount = blocks;
    m_filled = 0;
    m_position = 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverage::Reset() noexcept
{
    m_sum.Fill(0.0f);
    m_history.Fill(0.0f);
    m_filled = 0;
    m_position = 0;
}

// The history is a ring, with m_position at the block to be overwritten next. With three blocks
// and one bin receiving 1, 2, 3, 4, the fourth call subtracts 1 and adds 4: the sum is 9, m_filled
// stays 3 and the mean is 3.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverage::Process(const Spectrum& spectrum) noexcept
{
    const int32_t half = this->m_size;
    if (half < 1 || spectrum.Count() != half || m_blockCount < 1)
    {
        return;
    }
    float* const old = m_history.Data() + static_cast<int64_t>(m_position) * half;
    // The leaving block must be subtracted before the copy below overwrites it. While the ring is
    // still filling, the slot holds zeros and nothing is taken away.
    YVecSubInPlace(old, m_sum.Data(), half);
    YVecAddInPlace(spectrum.Data(), m_sum.Data(), half);
    m_position = (m_position + 1) % m_blockCount;
    YVecCopy(spectrum.Data(), old, half);
    m_filled = std::min(m_filled + 1, m_blockCount);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverage::GetResult(Spectrum& out) const
{
    const int32_t half = this->m_size;
    out.Grow(half);
    if (half < 1)
    {
        return;
    }
    // Without a block there is no mean: the floor is written, which also avoids dividing by zero.
    if (m_filled <= 0)
    {
        YVecSet(LogFloor, out.Data(), half);
        return;
    }
    // Dividing by the blocks received, not by the ring's length, gives a true mean from the first
    // block on.
    YVecScale(m_sum.Data(), static_cast<float>(1.0 / m_filled), out.Data(), half);
}

// Infinite average.

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::BlockProcessorAverageInfinite::KeepsSizes(
    int32_t, int32_t fftSize) const noexcept
{
    // The block count plays no part here, so changing the averaging length keeps the running mean.
    const int32_t half = std::max(fftSize / 2, int32_t{0});
    return this->m_size == half && m_sum.Count() == half;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverageInfinite::Setup(int32_t blockCount,
                                                                    int32_t fftSize, const double*)
{
    if (KeepsSizes(blockCount, fftSize))
    {
        return;
    }
    const int32_t half = std::max(fftSize / 2, int32_t{0});
    YAlignedArrayT<double> sum = Filled(half, 0.0);
    m_sum.Swap(sum);
    this->m_size = half;
    m_blockCount = 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverageInfinite::Reset() noexcept
{
    m_sum.Fill(0.0);
    m_blockCount = 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverageInfinite::Process(
    const Spectrum& spectrum) noexcept
{
    const int32_t half = this->m_size;
    if (half < 1 || spectrum.Count() != half)
    {
        return;
    }
    double* const sum = m_sum.Data();
    const float* const values = spectrum.Data();
    for (int32_t i = 0; i < half; ++i)
    {
        sum[i] += values[i];
    }
    ++m_blockCount;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorAverageInfinite::GetResult(Spectrum& out) const
{
    const int32_t half = this->m_size;
    out.Grow(half);
    if (half < 1)
    {
        return;
    }
    if (m_blockCount <= 0)
    {
        YVecSet(LogFloor, out.Data(), half);
        return;
    }
    const double count = static_cast<double>(m_blockCount);
    for (int32_t i = 0; i < half; ++i)
    {
        // Logs are averaged, not magnitudes, so the result is the log of their geometric mean: 0
        // and -2 give -1.
        out[i] = static_cast<float>(m_sum[i] / count);
    }
}

// Maximum.

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::BlockProcessorMaximum::KeepsSizes(int32_t,
                                                                 int32_t fftSize) const noexcept
{
    const int32_t half = std::max(fftSize / 2, int32_t{0});
    return this->m_size == half && m_held.Count() == half;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorMaximum::Setup(int32_t blockCount, int32_t fftSize,
                                                            const double* blockRate)
{
    if (!KeepsSizes(blockCount, fftSize))
    {
        const int32_t half = std::max(fftSize / 2, int32_t{0});
        Spectrum held = Filled(half, Initial);
        m_held.Swap(held);
        this->m_size = half;
    }
    // Set even when the sizes are kept, because KeepsSizes does not look at the rate: a new rate
    // changes the fall while the held peaks stay. At 50 blocks per second the step is -0.02,
    // adding up to -1 over a second.
    m_fallPerBlock =
        blockRate != nullptr && *blockRate > 0.0 ? static_cast<float>(-1.0 / *blockRate) : 0.0f;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorMaximum::Reset() noexcept
{
    m_held.Fill(Initial);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorMaximum::Process(const Spectrum& spectrum) noexcept
{
    const int32_t half = this->m_size;
    if (half < 1 || spectrum.Count() != half)
    {
        return;
    }
    // The fall comes before the comparison, so a new peak enters at its full level. With a step of
    // -0.02, a held -2 becomes -2.02 against an incoming -2.5, but exactly -1 against an incoming
    // -1.
    YVecAddConstInPlace(m_fallPerBlock, m_held.Data(), half);
    YVecMaxInPlace(spectrum.Data(), m_held.Data(), half);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorMaximum::GetResult(Spectrum& out) const
{
    // Before the first block this hands out Initial, not the LogFloor the averages give.
    out.Grow(this->m_size);
    if (this->m_size > 0)
    {
        YVecCopy(m_held.Data(), out.Data(), this->m_size);
    }
}

// Infinite maximum.

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::BlockProcessorMaximumInfinite::Setup(int32_t blockCount,
                                                                    int32_t fftSize, const double*)
{
    // A null rate sets the fall to 0, so the inherited Process becomes a pure maximum.
    BlockProcessorMaximum::Setup(blockCount, fftSize, nullptr);
}

// The member bodies are visible only in this source file, so another sample type or point count
// needs its own set of these instantiations to link.
template class YSpectralAnalyzerT<float, 1024>::BlockProcessor;
template class YSpectralAnalyzerT<float, 1024>::BlockProcessorAverage;
template class YSpectralAnalyzerT<float, 1024>::BlockProcessorAverageInfinite;
template class YSpectralAnalyzerT<float, 1024>::BlockProcessorMaximum;
template class YSpectralAnalyzerT<float, 1024>::BlockProcessorMaximumInfinite;
