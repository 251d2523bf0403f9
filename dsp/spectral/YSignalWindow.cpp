/*
 * Builds a table of window coefficients together with its sum and sum of squares. Generate records
 * the request, lets Resize fit the storage, has Fill write the coefficients, optionally rewrites
 * the first half, and only then sums, so both sums describe the final table. The Kaiser shape
 * takes its normalisation and its points from YBesselI0. The type names at the end serve display
 * and parsing.
 */
#include "dsp/spectral/YSignalWindow.h"

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"
#include "vector/YVecDotProduct.h"
#include "vector/YVecMemory.h"
#include "vector/YVecSum.h"
#include "vector/YVecWindows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

YSignalWindow::~YSignalWindow()
{
    if (m_coefficients != nullptr)
    {
        YFree(m_coefficients);
    }
    m_coefficients = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void YSignalWindow::Generate(int32_t length, YSignalWindowType type, bool complementary)
{
    m_sum = 0.0f;
    m_type = type;
    m_requestedLength = length;
    Resize(length);
    Fill(length, type);

    if (complementary)
    {
        // The second half is kept and the first is made from it: a cosine window of 4 points, 0,
        // 0.866, 0.866, 0, becomes 0.134, 1, 0.866, 0. With an odd length the last coefficient has
        // no partner and stays out of it.
        const int32_t half = length / 2;
        for (int32_t i = 0; i < half; ++i)
        {
            m_coefficients[i] = 1.0f - m_coefficients[i + half];
        }
    }

    float sum = 0.0f; // an empty window sums to 0
    YVecSum(m_coefficients, length, &sum);
    m_sum = sum;
    float squares = 0.0f;
    YVecDotProduct(m_coefficients, m_coefficients, length, &squares);
    m_sumOfSquares = squares;
}

void YSignalWindow::Resize(int32_t length)
{
    // Capacities above 2^30 floats have no signed 32-bit form.
    if (length > (1 << 30))
    {
        throw YException(YTranslate("Out of memory."));
    }
    int32_t capacity = m_capacity;
    if (m_length < length)
    {
        m_length = length;
        capacity = std::max(m_capacity, YListCapacityFor(length));
    }
    else
    {
        m_length = std::max(length, int32_t{0});
        // A shorter window gives storage back: going from 600 to 500 points takes the capacity
        // from 1024 to 512. A length of zero or less ends at capacity 0 and frees the table.
        capacity = YListCapacityFor(m_length);
    }
    if (capacity == m_capacity)
    {
        return;
    }
    if (capacity == 0)
    {
        YFree(m_coefficients);
        m_coefficients = nullptr;
    }
    else
    {
        // The byte count is formed in 64 bits because 2^30 floats take 2^32 bytes.
        m_coefficients = static_cast<float*>(
            YReallocate(m_coefficients, static_cast<uint64_t>(capacity) * sizeof(float)));
    }
    m_capacity = capacity;
}

void YSignalWindow::Fill(int32_t length, YSignalWindowType type)
{
    float* const w = m_coefficients;
    const auto each = [&](auto coefficient)
    {
        // For one point d is 0, which would give 0.077 for Hamming and 0 for the cosine, and the
        // Gauss formula would divide 0 by 0.
        if (length == 1)
        {
            w[0] = 1.0f;
            return;
        }
        for (int32_t n = 0; n < length; ++n)
        {
            w[n] = static_cast<float>(coefficient(static_cast<double>(n)));
        }
    };
    const auto ones = [&] { YVecSet(1.0f, w, length); };

    constexpr double pi = std::numbers::pi;
    const double d = length > 1 ? 1.0 / (length - 1) : 0.0;
    // Unsigned, so that a negative type also lands in the default case.
    switch (static_cast<uint32_t>(type))
    {
    case YSignalWindowRectangular:
        ones();
        break;
    case YSignalWindowHamming:
        each([&](double n) { return 0.53836 - 0.46164 * std::cos(2.0 * pi * n * d); });
        break;
    case YSignalWindowHann:
        ones();
        YVecWindowHann(w, length);
        break;
    case YSignalWindowBlackman:
        ones();
        YVecWindowBlackman(w, length);
        break;
    case YSignalWindowCosine:
        each([&](double n) { return std::sin(pi * n * d); });
        break;
    case YSignalWindowLanczos:
        each(
            [&](double n)
            {
                const double x = 2.0 * n * d - 1.0;
                // The middle point of an odd length has x = 0 (5 points, n = 2), where the
                // quotient is 0 / 0 and its limit is 1.
                return std::abs(x) < 1e-50 ? 1.0 : std::sin(x) / x;
            });
        break;
    case YSignalWindowBartlett:
        ones();
        YVecWindowBartlett(w, length);
        break;
    case YSignalWindowGauss:
    {
        const double h = (length - 1) / 2.0;
        each(
            [&](double n)
            {
                // The deviation is 0.4 of the half width, so the ends lie at u = -2.5 and 2.5 and
                // have the value 0.044.
                const double u = (n - h) / (0.4 * h);
                return std::exp(-0.5 * u * u);
            });
        break;
    }
    case YSignalWindowKaiser:
    {
        const double a = m_kaiserAttenuation;
        // 170 dB gives a beta of 17.8. Below 20 dB beta is 0 and each coefficient becomes 1.
        const double beta = a >= 20.0 ? 0.1102 * (a - 8.7) : 0.0;
        const double scale = 1.0 / YBesselI0(&beta);
        const double centre = 0.5 * length;
        // Squared as a double, since an int32_t product overflows from 46341 points on.
        const double n2 = static_cast<double>(length) * length;
        for (int32_t n = 0; n < length; ++n)
        {
            const double offset = n - centre;
            // At n = 0 the difference is 0 in exact terms; the max keeps a rounding error from
            // putting a negative number under the root.
            const double x = beta * std::sqrt(std::max(0.0, 1.0 - 4.0 * offset * offset / n2));
            w[n] = static_cast<float>(YBesselI0(&x) * scale);
        }
        break;
    }
    default:
        throw YException(YTranslate("Unknown signal window type."));
    }
}

double YBesselI0(const double* x)
{
    const double half = *x / 2.0;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 25; ++k)
    {
        // The term is (x / 2)^k / k!, built from the one before so that no factorial is needed,
        // and its square is what the series adds. For x = 2 the sum runs 1, 2, 2.25, 2.2778 and on
        // towards 2.2796.
        term = term * half / k;
        const double square = term * term;
        sum += square;
        if (sum * 1e-8 - square > 0.0)
        {
            break;
        }
    }
    return sum;
}

namespace
{
// "DirectSound" (9) is a display name only: the parser knows the first nine.
const char* const s_signalWindowTypes[10] = {
    "Rectangular", "Hamming",  "Hann",  "Blackman", "Cosine",
    "Lanczos",     "Bartlett", "Gauss", "Kaiser",   "DirectSound",
};
} // namespace

// The names stand in the order of the enum's values, and settings store them as text, so
// reordering or renaming one changes what saved settings select.
const YNameTable YSignalWindowTypeNames = YNameTable::Of(s_signalWindowTypes);

int32_t YParseSignalWindowType(const YString& text)
{
    return YParseName<s_signalWindowTypes, 9>(text);
}
