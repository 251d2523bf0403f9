#include "dsp/spectral/YAudioFFTProcessor.h"

#include "foundation/YException.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>

namespace
{

// Added to every spectrum value so that no bin is exactly zero.
constexpr float DenormalOffset = 1.0e-15f;

bool Overlaps(const float* a, const float* b, int32_t count)
{
    const auto first = reinterpret_cast<std::uintptr_t>(a);
    const auto second = reinterpret_cast<std::uintptr_t>(b);
    const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(float);
    return first < second + bytes && second < first + bytes;
}

} // namespace

YAudioFFTProcessor::YAudioFFTProcessor()
{
    m_fft.scaledInverse = false;
    SetUp();
    YAudioFFTProcessor::Reset();
}

YAudioFFTProcessor::~YAudioFFTProcessor() = default;

const YSignalWindow& YAudioFFTProcessor::SharedWindow(int32_t size)
{
    // One slot per power of two up to LargestFFTSize; a window once made stays until the
    // process ends, so a processor may keep its address.
    static std::mutex lock;
    static std::unique_ptr<YSignalWindow> windows[32];
    if (size < 2 || size > LargestFFTSize || !std::has_single_bit(static_cast<uint32_t>(size)))
        throw YException("No FFT processor takes a window of that size.");
    const int32_t slot = std::countr_zero(static_cast<uint32_t>(size));
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<YSignalWindow>& window = windows[slot];
    if (window == nullptr)
    {
        auto made = std::make_unique<YSignalWindow>();
        made->Generate(size, YSignalWindowHann, true);
        window = std::move(made);
    }
    return *window;
}

bool YAudioFFTProcessor::IsSetUp() const noexcept
{
    return m_window != nullptr && m_window->RequestedLength() == m_fftSize &&
           m_fft.size == m_fftSize;
}

void YAudioFFTProcessor::SetUp()
{
    if (m_window == nullptr || m_window->RequestedLength() != m_fftSize)
    {
        m_window = &SharedWindow(m_fftSize);
    }
    m_fft.Setup(m_fftSize);
}

void YAudioFFTProcessor::UpdateWindow()
{
    if (IsSetUp())
    {
        return;
    }
    SetUp();
    Reset();
}

void YAudioFFTProcessor::Reset()
{
    // The cleared input buffer already holds the N - H samples that precede the stream, so
    // the first block comes after one hop and the first samples of the stream pass through
    // as many blocks as every later sample (instead of fading in over N - H samples).
    m_inputFill = m_fftSize - m_fftSize / m_overlap;
    m_outputPosition = m_inputFill;
    m_inputStart = 0;
    m_outputOrigin = 0;
    m_pendingInverse = false;
    YVecZero(m_inputBuffer, LargestFFTSize);
    YVecZero(m_outputBuffer, 2 * LargestFFTSize);
}

void YAudioFFTProcessor::ProcessSpectrum(int32_t, float*)
{
}

const float* YAudioFFTProcessor::SpectrumFactors(int32_t)
{
    return nullptr;
}

void YAudioFFTProcessor::SetFFTSize(int32_t size)
{
    if (size >= 2 && size <= LargestFFTSize && (size & (size - 1)) == 0 && size >= m_overlap)
    {
        m_fftSize = size;
    }
}

void YAudioFFTProcessor::SetOverlap(int32_t overlap)
{
    if (overlap < 1 || overlap > m_fftSize || overlap == m_overlap)
    {
        return;
    }
    m_overlap = overlap;
    Reset();
}

void YAudioFFTProcessor::Process(float* output, const float* input, int32_t count)
{
    if (!IsSetUp())
    {
        // The owner changed FFTSize without UpdateWindow: the window and the buffers no
        // longer fit the size.
        YAudioFFTProcessor::UpdateWindow();
    }
    const float s = m_synthesisWindow ? m_window->SumOfSquares() : m_window->Sum();
    m_fft.factor = 1.0f / (static_cast<float>(m_overlap) * s);
    if (count <= 0)
    {
        return;
    }
    if (!Overlaps(output, input, count))
    {
        Run(output, input, count);
        return;
    }
    // Each piece is read completely before its outputs are written, and the outputs of a
    // piece land at or before the piece's own input.
    while (count > 0)
    {
        const int32_t piece = std::min(count, InputCopyLength);
        YVecCopy(input, m_inputCopy, piece);
        Run(output, m_inputCopy, piece);
        input += piece;
        output += piece;
        count -= piece;
    }
}

void YAudioFFTProcessor::AddInverse(const float* factors, bool synthesisWindow, float* target)
{
    const int32_t n = m_fftSize;
    if (synthesisWindow)
    {
        m_fft.InverseScaled(m_workBuffer);
        YVecMul(m_workBuffer, m_window->Coefficients(), m_workBuffer, n);
        YVecAddInPlace(m_workBuffer, target, n);
    }
    else
    {
        m_fft.InverseAdd(m_workBuffer, factors, DenormalOffset, target);
    }
}

void YAudioFFTProcessor::FinishPendingInverse()
{
    if (!m_pendingInverse)
    {
        return;
    }
    m_pendingInverse = false;
    // The buffers have advanced by a hop since the frame: its span starts at N - H.
    const float factor = m_fft.factor;
    m_fft.factor = m_pendingFactor;
    AddInverse(nullptr, m_pendingSynthesisWindow,
               m_outputBuffer + m_outputOrigin + m_fftSize - m_fftSize / m_overlap);
    m_fft.factor = factor;
}

void YAudioFFTProcessor::Run(float* output, const float* input, int32_t count)
{
    FinishPendingInverse();
    const int32_t n = m_fftSize;
    const int32_t hop = n / m_overlap;
    const int32_t overlap = n - hop;
    const float* const window = m_window->Coefficients();
    int32_t inLeft = count;
    int32_t outLeft = count;
    while (inLeft > 0)
    {
        const int32_t take = std::min(n - m_inputFill, inLeft);
        YVecCopy(input, m_inputBuffer + m_inputStart + m_inputFill, take);
        m_inputFill += take;
        inLeft -= take;
        input += take;
        if (m_inputFill < n)
        {
            break;
        }

        float* const accumulated = m_outputBuffer + m_outputOrigin;
        // A block whose last input completes the frame emits nothing of the frame's span
        // (it starts N samples after the frame's first input): its inverse waits for the
        // next call, so that no single call runs both transforms. The factors are only
        // valid during this call: a waiting frame has them applied by the forward transform.
        const bool waits = inLeft == 0 && m_outputPosition + outLeft <= n;
        const float* const factors = SpectrumFactors(n);
        // The window, the spectrum's factors and the scaled sum run inside the transforms'
        // own passes, with the products and sums of separate passes. The forward applies the
        // factors where the inverse cannot: for a waiting frame, and before a synthesis
        // window.
        const bool forwardWeighs = waits || m_synthesisWindow;
        m_fft.ForwardWindowed(m_inputBuffer + m_inputStart, window, m_workBuffer,
                              forwardWeighs ? factors : nullptr, DenormalOffset);
        if (factors == nullptr)
        {
            YVecAddConstInPlace(DenormalOffset, m_workBuffer, n);
            ProcessSpectrum(n, m_workBuffer);
        }
        if (waits)
        {
            m_pendingInverse = true;
            m_pendingSynthesisWindow = m_synthesisWindow;
            m_pendingFactor = m_fft.factor;
        }
        else
        {
            AddInverse(forwardWeighs ? nullptr : factors, m_synthesisWindow, accumulated + n);
        }

        const int32_t emit = std::min(hop, outLeft);
        YVecCopy(accumulated + m_outputPosition, output, emit);
        output += emit;
        outLeft -= emit;
        m_outputPosition += emit - hop;

        // Both buffers advance by a hop; what they hold moves to their start only when the
        // room ahead is used up.
        m_outputOrigin += hop;
        if (m_outputOrigin + 2 * n > OutputCapacity)
        {
            YVecMove(m_outputBuffer + m_outputOrigin, m_outputBuffer, 2 * n - hop);
            m_outputOrigin = 0;
        }
        YVecZero(m_outputBuffer + m_outputOrigin + 2 * n - hop, hop);
        m_inputStart += hop;
        if (m_inputStart + n > InputCapacity)
        {
            YVecMove(m_inputBuffer + m_inputStart, m_inputBuffer, overlap);
            m_inputStart = 0;
        }
        m_inputFill = overlap;
    }
    if (outLeft > 0)
    {
        YVecCopy(m_outputBuffer + m_outputOrigin + m_outputPosition, output, outLeft);
        m_outputPosition += outLeft;
    }
}
