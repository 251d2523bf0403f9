/*
 * Collects samples until N are held, transforms a windowed copy, passes it to ProcessSpectrum and
 * slides the raw input by one hop. UpdateWindow derives the window and overlap length that Process
 * reads, so a new overlap fraction alone waits for that call. Partial blocks stay held between
 * calls, so block boundaries do not depend on call sizes.
 */
#include "dsp/spectral/YAudioFFTReader.h"

#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

#include <algorithm>
#include <cmath>

YAudioFFTReader::YAudioFFTReader() : YAudioFFTReader(LargestFFTSize)
{
}

YAudioFFTReader::YAudioFFTReader(int32_t fftSizeLimit)
    : m_fftSizeLimit(std::clamp(fftSizeLimit, int32_t{2}, LargestFFTSize))
{
    m_fftSize = std::min(m_fftSize, m_fftSizeLimit);
    YAudioFFTReader::UpdateWindow();
}

YAudioFFTReader::~YAudioFFTReader() = default;

void YAudioFFTReader::SetFFTSize(int32_t size)
{
    if (size >= 2 && size <= m_fftSizeLimit && (size & (size - 1)) == 0)
    {
        m_fftSize = size;
    }
}

void YAudioFFTReader::SetOverlap(double fraction)
{
    if (fraction >= 0.0 && fraction < 1.0)
    {
        m_overlap = fraction;
    }
}

void YAudioFFTReader::UpdateWindow()
{
    const int32_t n = m_fftSize;
    // Keeps take in Process from going negative after N shrinks: of 3000 held samples, N 1024
    // keeps the first 1024.
    m_inputFill = std::min(m_inputFill, n);
    if (m_window.Type() != YSignalWindowHann || m_window.RequestedLength() != n)
    {
        m_window.Generate(n, YSignalWindowHann, false);
    }
    // N 4096 and fraction 0.75 give 3072, a hop of 1024; the upper bound keeps the hop at least 1.
    m_overlapLength = std::clamp(static_cast<int32_t>(n * m_overlap), int32_t{0}, n - 1);
    m_effectiveOverlap = static_cast<double>(m_overlapLength) / n;
}

void YAudioFFTReader::ProcessSpectrum(int32_t, float*)
{
}

void YAudioFFTReader::Process(const float* input, int32_t count)
{
    if (m_window.RequestedLength() != m_fftSize)
    {
        // The owner changed FFTSize without UpdateWindow.
        UpdateWindow();
    }
    const int32_t n = m_fftSize;
    m_fft.Setup(n);
    const int32_t overlap = m_overlapLength;
    const int32_t hop = n - overlap;
    while (count > 0)
    {
        const int32_t take = std::min(n - m_inputFill, count);
        YVecCopy(input, m_inputBuffer + m_inputFill, take);
        m_inputFill += take;
        input += take;
        count -= take;
        if (m_inputFill < n)
        {
            continue;
        }
        YVecMul(m_inputBuffer, m_window.Coefficients(), m_workBuffer, n);
        m_fft.Forward(m_workBuffer);
        YVecAddConstInPlace(1.0e-15f, m_workBuffer, n);
        ProcessSpectrum(n, m_workBuffer);
        // With overlap 3072 and hop 1024 the two ranges overlap, hence a move.
        YVecMove(m_inputBuffer + hop, m_inputBuffer, overlap);
        m_inputFill = overlap;
    }
}
