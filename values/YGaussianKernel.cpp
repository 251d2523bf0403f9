#include "values/YGaussianKernel.h"

#include <bit>
#include <cmath>

#include "foundation/YFloatArray.h"

namespace
{
// Far beyond any smoothing the users ask for (the analyzer's widest is 1024), and
// small enough that 2N + 1 taps stay countable in 32 bits.
constexpr double LargestHalfWidth = 1 << 24;
} // namespace

void YGaussianKernel::SetWidth(double width)
{
    int32_t n = width > 0 ? static_cast<int32_t>(std::ceil(std::fmin(width, LargestHalfWidth))) : 0;
    if (n == m_halfWidth)
        return;
    m_halfWidth = n;
    size_t count = 2 * static_cast<size_t>(n) + 1;
    if (count > m_taps.capacity())
        m_taps.reserve(std::bit_ceil(count));
    m_taps.resize(count);
    m_position = 0;
    ++m_generation;

    m_taps[static_cast<size_t>(n)] = 1.0f;
    double sides = 0.0;
    for (int32_t k = 1; k <= n; ++k)
    {
        double x = 2.0 * k / width;
        float weight = static_cast<float>(std::exp(-(x * x)));
        m_taps[static_cast<size_t>(n - k)] = weight;
        m_taps[static_cast<size_t>(n + k)] = weight;
        sides += weight;
    }
    m_sum = 1.0 + 2.0 * sides;
    YMultiplyFloatsInPlace(m_taps.data(), static_cast<int64_t>(count),
                           static_cast<float>(1.0 / m_sum));
}
