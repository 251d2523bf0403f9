#pragma once

#include <cstdint>

#include "dsp/spectral/YRealFFT.h"
#include "dsp/spectral/YSignalWindow.h"
#include "foundation/YObject.h"

// The analysis-only sibling of the FFT block processor: cuts a sample stream into blocks of
// N = FFTSize samples that share OverlapLength samples, multiplies each by a Hann window,
// transforms it and hands the spectrum to ProcessSpectrum; there is no output stream. The
// buffers are members (about 256 KB): keep the object on the heap.
class YAudioFFTReader : public YObject
{
public:
    static constexpr int32_t LargestFFTSize = 32768;

    // N 4096, Overlap 0, the window generated for 4096 points.
    YAudioFFTReader();
    ~YAudioFFTReader() override;
    YAudioFFTReader(const YAudioFFTReader&) = delete;
    YAudioFFTReader& operator=(const YAudioFFTReader&) = delete;

    // After a change of FFTSize or Overlap: regenerates the window when it does not fit and
    // derives OverlapLength = trunc(N x Overlap), within 0..N - 1. Keeps the input held
    // (at most N samples) and the transform set-up.
    virtual void UpdateWindow();
    // Called once per block with N and the packed spectrum (unscaled forward transform,
    // 1e-15 added to every value).
    virtual void ProcessSpectrum(int32_t size, float* spectrum);

    // Feeds count samples; the transform is set up by the first call after a change of N.
    void Process(const float* input, int32_t count);

    int32_t FFTSize() const noexcept { return m_fftSize; }
    // A power of two from 2 to FFTSizeLimit; anything else is ignored. Call UpdateWindow
    // afterwards (Process does it for an owner that forgets).
    void SetFFTSize(int32_t size);
    int32_t FFTSizeLimit() const noexcept { return m_fftSizeLimit; }
    double Overlap() const noexcept { return m_overlap; }
    // The fraction of N that consecutive blocks share, at least 0 and below 1; anything
    // else is ignored. Takes effect with UpdateWindow.
    void SetOverlap(double fraction);
    double EffectiveOverlap() const noexcept { return m_effectiveOverlap; }
    int32_t OverlapLength() const noexcept { return m_overlapLength; }
    int32_t InputFill() const noexcept { return m_inputFill; }
    const YSignalWindow& Window() const noexcept { return m_window; }
    const YRealFFT& FFT() const noexcept { return m_fft; }

protected:
    // For readers whose analysis holds fewer bins: FFTSize stays within the limit.
    explicit YAudioFFTReader(int32_t fftSizeLimit);

private:
    alignas(32) float m_inputBuffer[LargestFFTSize];
    alignas(32) float m_workBuffer[LargestFFTSize];
    int32_t m_inputFill = 0;
    int32_t m_fftSize = 4096;
    double m_overlap = 0.0;
    double m_effectiveOverlap = 0.0;
    int32_t m_overlapLength = 0;
    YSignalWindow m_window;
    YRealFFT m_fft;
    int32_t m_fftSizeLimit = LargestFFTSize;
};
