#pragma once

#include <cstdint>
#include <vector>

// The Gaussian smoothing kernel of the spectrum analyzer and the signal
// generator: 2N + 1 taps around the centre tap N, weight exp(-(2k / width)^2) at
// distance k, normalised to the sum 1. The sum before normalising is kept, so
// that a weighted maximum can scale the centre tap back to 1.
class YGaussianKernel
{
public:
    explicit YGaussianKernel(double width) { SetWidth(width); }

    // Rebuilds the kernel for a half-width of width rounded up; a width with the
    // same half-width as now changes nothing. Widths at or below 0 (and NaN) give
    // the single tap 1.
    void SetWidth(double width);

    int32_t GetHalfWidth() const noexcept { return m_halfWidth; }
    int32_t GetTapCount() const noexcept { return static_cast<int32_t>(m_taps.size()); }
    const float* GetTaps() const noexcept { return m_taps.data(); }
    int32_t GetCapacity() const noexcept { return static_cast<int32_t>(m_taps.capacity()); }
    // The sum of the taps before they were normalised.
    double GetSum() const noexcept { return m_sum; }
    // Where the users of the kernel stand in their work on it (the convolver's
    // prepared size); 0 after every rebuild, so they start again.
    int32_t GetPosition() const noexcept { return m_position; }
    void SetPosition(int32_t position) noexcept { m_position = position; }
    // Counts the rebuilds, so that each of several users can tell its own work is stale.
    uint32_t GetGeneration() const noexcept { return m_generation; }

private:
    int32_t m_halfWidth = -1;
    // Grows to powers of two and never shrinks, so changing the width back and
    // forth allocates only the first time.
    std::vector<float> m_taps;
    int32_t m_position = 0;
    uint32_t m_generation = 0;
    double m_sum = 0.0;
};
