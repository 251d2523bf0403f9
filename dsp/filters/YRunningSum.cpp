/*
 * Keeps a sliding window of values in a circular buffer together with its running sum, from which
 * the mean is taken without a pass over the window. SetLength must come before Add, which ignores
 * values while the length is 0.
 */
#include "dsp/filters/YRunningSum.h"

#include <cmath>

#include "vector/YVecMemory.h"
#include "vector/YVecSum.h"

void YRunningSum::SetLength(double length)
{
    int32_t n = 1;
    // NaN fails both comparisons and leaves n at 1.
    if (length >= MaximumLength)
    {
        n = MaximumLength;
    }
    else if (length >= 1.0)
    {
        n = static_cast<int32_t>(length);
    }
    // A longer window only grows the buffer; a shorter one fits it again.
    if (n > m_length)
    {
        m_buffer.Reserve(n);
    }
    else
    {
        m_buffer.Fit(n);
    }
    m_length = n;
    m_position = 0;
    m_sum = 0.0;
    m_reciprocal = 1.0 / n;
    YVecZero(m_buffer.Data(), n);
}

void YRunningSum::Add(const float* values, int32_t count)
{
    if (count < 1 || m_length < 1)
    {
        return;
    }
    const int32_t n = m_length;
    float* buffer = m_buffer.Data();
    if (count >= n)
    {
        // The oldest kept value lands at index 0, so the position restarts there.
        const float* last = values + (count - n);
        YVecCopy(last, buffer, n);
        m_position = 0;
        float sum = 0.0f; // an empty buffer sums to 0
        YVecSum(buffer, n, &sum);
        m_sum = sum;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const float v = values[i];
        // The slot at the position holds the oldest value: with 1 2 3 at position 0, adding 5
        // takes the sum from 6 to 10.
        m_sum -= buffer[m_position];
        buffer[m_position] = v;
        m_sum += v;
        if (++m_position == n)
        {
            m_position = 0;
            Resum();
        }
    }
}

void YRunningSum::Resum()
{
    const float* buffer = m_buffer.Data();
    double sum = 0.0;
    for (int32_t i = 0; i < m_length; ++i)
    {
        sum += buffer[i];
    }
    m_sum = sum;
}

double YRunningSum::Mean() const noexcept
{
    // Written so that NaN passes: the owner keeps its last gain then.
    return (m_sum < 0.0 ? 0.0 : m_sum) * m_reciprocal;
}
