#pragma once

#include <cstdint>

#include "dsp/spectral/YRealFFT.h"
#include "dsp/spectral/YSignalWindow.h"
#include "foundation/YObject.h"

// The root of the FFT block processors; it adds no operation of its own.
class YAudioFFTProcessorBase : public YObject
{
protected:
    YAudioFFTProcessorBase() = default;
};

// Weighted overlap-add of one channel: the input is cut into blocks of N = FFTSize samples
// every H = N / Overlap samples, each block is multiplied by a complementary Hann window and
// transformed, ProcessSpectrum may change its spectrum, and the inverse transforms are added
// up into an output that lags the input by exactly N samples, whatever the sizes of the
// calls. With an unchanged spectrum and Overlap a power of two of at least 2 the output is
// the input delayed by N (the shifted windows add up to Overlap / 2).
//
// The buffers are members (about 920 KB, of which a set-up touches a third): keep the object
// on the heap. The window of each size is made once per process and read by every processor
// of that size. Set-up (the constructor and UpdateWindow) finds or makes the window and
// allocates the transform; Process does so only when the owner changed FFTSize without
// calling UpdateWindow.
class YAudioFFTProcessor : public YAudioFFTProcessorBase
{
public:
    static constexpr int32_t LargestFFTSize = 32768;

    // N 1024, Overlap 8, no synthesis window; the window and transform are set up and the
    // stream is silent.
    YAudioFFTProcessor();
    ~YAudioFFTProcessor() override;
    YAudioFFTProcessor(const YAudioFFTProcessor&) = delete;
    YAudioFFTProcessor& operator=(const YAudioFFTProcessor&) = delete;

    // After a change of FFTSize: regenerates the window, sets the transform up for the new
    // size and calls Reset. Does nothing, Reset included, when both already match.
    virtual void UpdateWindow();
    // Returns the stream to silence: the next N outputs are zero, and the next block is
    // due after one hop.
    virtual void Reset();
    // Called once per block with N and the packed spectrum (unscaled forward transform,
    // 1e-15 added to every value); an override changes it in place.
    virtual void ProcessSpectrum(int32_t size, float* spectrum);
    // A spectrum operation that only multiplies each bin of the packed spectrum (both parts by
    // the same factor) may answer its N/2 + 1 factors here instead, one per bin 0 .. N/2: a
    // transform's own pass then adds the offset and multiplies, with the same result, and
    // ProcessSpectrum is not called. Null (the default) calls ProcessSpectrum. Asked once per
    // block, before its forward transform.
    virtual const float* SpectrumFactors(int32_t size);

    // Consumes count input samples and writes count output samples. The output may be the
    // input buffer itself (or start before it): the input is then copied aside in pieces
    // before any output is written, since within a call an output sample can be due up to
    // H - 1 samples before the input sample at its index has been read.
    void Process(float* output, const float* input, int32_t count);

    int32_t FFTSize() const noexcept { return m_fftSize; }
    // A power of two from 2 to 32768 and not below Overlap; anything else is ignored. Call
    // UpdateWindow afterwards (Process does it for an owner that forgets).
    void SetFFTSize(int32_t size);
    int32_t Overlap() const noexcept { return m_overlap; }
    // Blocks per FFT length, 1 to FFTSize; anything else is ignored. A change resets the
    // stream, whose accumulated blocks were laid out at the old hop.
    void SetOverlap(int32_t overlap);
    bool SynthesisWindow() const noexcept { return m_synthesisWindow; }
    // Also windows each block after the inverse transform; the normalisation then uses the
    // window's sum of squares instead of its sum.
    void SetSynthesisWindow(bool on) noexcept { m_synthesisWindow = on; }

    // A frame's spectrum waits for its inverse, which the next call runs first.
    bool InversePending() const noexcept { return m_pendingInverse; }
    int32_t OutputPosition() const noexcept { return m_outputPosition; }
    int32_t InputFill() const noexcept { return m_inputFill; }
    const YSignalWindow& Window() const noexcept { return *m_window; }
    // The complementary Hann window of a size SetFFTSize accepts, shared by every processor
    // and never changed once made (set-up code: the first call for a size makes it). Throws
    // for any other size.
    static const YSignalWindow& SharedWindow(int32_t size);
    const YRealFFT& FFT() const noexcept { return m_fft; }

private:
    static constexpr int32_t InputCopyLength = 4096;
    // Room for the input and the accumulated output to advance by many hops before what
    // they hold is moved back to their start.
    static constexpr int32_t InputCapacity = 2 * LargestFFTSize;
    static constexpr int32_t OutputCapacity = 4 * LargestFFTSize;

    bool IsSetUp() const noexcept;
    void SetUp();
    void Run(float* output, const float* input, int32_t count);
    // The inverse of the spectrum in the work buffer, multiplied by factors unless they are
    // null (they are with the synthesis window, whose spectrum the forward weighed), added
    // into the N samples at target.
    void AddInverse(const float* factors, bool synthesisWindow, float* target);
    // The inverse a previous call left for this one, if any.
    void FinishPendingInverse();

    int32_t m_outputPosition = 0; // from m_outputOrigin
    int32_t m_inputFill = 0;      // from m_inputStart
    int32_t m_inputStart = 0;
    int32_t m_outputOrigin = 0;
    int32_t m_fftSize = 1024;
    YRealFFT m_fft;
    int32_t m_overlap = 8;
    const YSignalWindow* m_window = nullptr;
    bool m_synthesisWindow = false;
    // The work buffer holds the spectrum (factors applied) of the frame before the last hop,
    // whose inverse is not yet added; with the settings it had.
    bool m_pendingInverse = false;
    bool m_pendingSynthesisWindow = false;
    float m_pendingFactor = 1.0f;
    alignas(32) float m_inputBuffer[InputCapacity];
    alignas(32) float m_outputBuffer[OutputCapacity];
    alignas(32) float m_workBuffer[LargestFFTSize];
    // The input of an in-place call, one piece at a time.
    alignas(32) float m_inputCopy[InputCopyLength];
};
