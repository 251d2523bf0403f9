#pragma once

#include <cstdint>

#include "dsp/filters/YGrowableFloatBuffer.h"

// A moving sum over the last N values (the AGC's loudness windows). The sum is kept in
// double by subtracting the value that leaves and adding the one that enters, and summed
// again from the stored values each time the window position wraps, so rounding errors and a
// NaN that has left the window do not stay in it.
class YRunningSum
{
public:
    YRunningSum() = default;

    // N = trunc(length), at least 1 (also for NaN) and at most MaximumLength; empties the
    // window (N zeros). Set-up code: allocates.
    void SetLength(double length);
    // Pushes count values; for count >= N the window becomes the last N of them.
    void Add(const float* values, int32_t count);

    // The mean of the window, sum x reciprocal, with a sum below 0 taken as 0; NaN while a
    // NaN value is in the window.
    double Mean() const noexcept;
    double Sum() const noexcept { return m_sum; }
    int32_t Length() const noexcept { return m_length; }
    int32_t Position() const noexcept { return m_position; }
    const float* Values() const noexcept { return m_buffer.Data(); }

    static constexpr int32_t MaximumLength = 1 << 28;

private:
    void Resum();

    int32_t m_position = 0;
    double m_sum = 0.0;
    double m_reciprocal = 1.0;
    YGrowableFloatBuffer m_buffer;
    int32_t m_length = 0;
};
