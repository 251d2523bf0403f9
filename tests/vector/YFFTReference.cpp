/*
 * Computes unscaled reference transforms, random test signals and error measures for checking
 * float FFT results. Each transform turns 2^order into a point count and then takes one of two
 * routes: up to 2^10 points it sums the definition directly with long double tables, above that it
 * runs an FFTW plan and copies the bins to or from the caller's layout. The FFTW routes share one
 * lock, held while a plan is made or destroyed but not while it runs. Scaling stays outside the
 * transforms: a caller gets the factor separately and hands it to the comparison, which applies it
 * to the reference.
 */
#include "tests/vector/YFFTReference.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace yfft_test
{
namespace
{

// The direct sum grows with the square of the size: 2^10 points already take 513 * 1024 terms
// forward, so larger orders go to FFTW.
constexpr int NaiveLimit = 10;

// FFTW's planner is not thread-safe.
std::mutex& PlannerLock()
{
    // A function-local static is built once even when threads race to the first call, so all
    // transforms lock the same mutex.
    static std::mutex lock;
    return lock;
}

std::vector<long double> Circle(int64_t n, bool sine)
{
    std::vector<long double> table(n);
    const long double step = 2.0L * 3.141592653589793238462643383279502884L / n;
    for (int64_t j = 0; j < n; ++j)
    {
        table[j] = sine ? std::sin(step * j) : std::cos(step * j);
    }
    return table;
}

} // namespace

std::vector<double> ReferenceForward(const float* x, int order)
{
    const int64_t n = int64_t(1) << order;
    std::vector<double> packed(n);
    if (n == 1)
    {
        packed[0] = x[0];
        return packed;
    }
    if (order <= NaiveLimit)
    {
        const std::vector<long double> c = Circle(n, false);
        const std::vector<long double> s = Circle(n, true);
        for (int64_t k = 0; k <= n / 2; ++k)
        {
            long double re = 0;
            long double im = 0;
            for (int64_t j = 0; j < n; ++j)
            {
                // Reducing the exponent modulo n keeps it inside the one-turn table, so no
                // accuracy is lost to large angles. For n = 8, j = 5 and k = 3 it is 15 % 8 = 7.
                const int64_t e = (j * k) % n;
                re += x[j] * c[e];
                im -= x[j] * s[e];
            }
            // For real input the bins 0 and n/2 have no imaginary part, so their real parts share
            // the first two slots. With n = 2 these are the only bins.
            if (k == 0)
            {
                packed[0] = static_cast<double>(re);
            }
            else if (k == n / 2)
            {
                packed[1] = static_cast<double>(re);
            }
            else
            {
                packed[2 * k] = static_cast<double>(re);
                packed[2 * k + 1] = static_cast<double>(im);
            }
        }
        return packed;
    }
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan;
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        // The plan is made before the input is filled, an order that also holds for planner flags
        // that overwrite the arrays.
        plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE);
    }
    for (int64_t j = 0; j < n; ++j)
    {
        in[j] = x[j];
    }
    fftw_execute(plan);
    packed[0] = out[0][0];
    packed[1] = out[n / 2][0];
    for (int64_t k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = out[k][0];
        packed[2 * k + 1] = out[k][1];
    }
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        fftw_destroy_plan(plan);
    }
    fftw_free(in);
    fftw_free(out);
    return packed;
}

std::vector<double> ReferenceInverse(const float* packed, int order)
{
    const int64_t n = int64_t(1) << order;
    std::vector<double> x(n);
    if (n == 1)
    {
        x[0] = packed[0];
        return x;
    }
    if (order <= NaiveLimit)
    {
        const std::vector<long double> c = Circle(n, false);
        const std::vector<long double> s = Circle(n, true);
        for (int64_t j = 0; j < n; ++j)
        {
            // Bins 0 and n/2 count once, and the second alternates in sign with j. For n = 2 and
            // packed {3, 5} this line alone gives 8 and -2.
            long double sum = packed[0] + ((j & 1) ? -1.0L : 1.0L) * packed[1];
            for (int64_t k = 1; k < n / 2; ++k)
            {
                const int64_t e = (j * k) % n;
                // Bin k also stands for its conjugate at n - k, so the pair adds twice the real
                // part of the product.
                sum += 2.0L * (packed[2 * k] * c[e] - packed[2 * k + 1] * s[e]);
            }
            x[j] = static_cast<double>(sum);
        }
        return x;
    }
    fftw_complex* in = fftw_alloc_complex(n / 2 + 1);
    double* out = fftw_alloc_real(n);
    fftw_plan plan;
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        plan = fftw_plan_dft_c2r_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE);
    }
    in[0][0] = packed[0];
    // The packed form has no room for these two imaginary parts, and the allocated array starts
    // uninitialised, so they must be set.
    in[0][1] = 0;
    in[n / 2][0] = packed[1];
    in[n / 2][1] = 0;
    for (int64_t k = 1; k < n / 2; ++k)
    {
        in[k][0] = packed[2 * k];
        in[k][1] = packed[2 * k + 1];
    }
    fftw_execute(plan);
    std::copy(out, out + n, x.begin());
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        fftw_destroy_plan(plan);
    }
    fftw_free(in);
    fftw_free(out);
    return x;
}

std::vector<double> ReferenceComplex(const float* x, int order, bool inverse)
{
    const int64_t n = int64_t(1) << order;
    if (order > NaiveLimit)
    {
        fftw_complex* data = fftw_alloc_complex(n);
        fftw_plan plan;
        {
            std::lock_guard<std::mutex> guard(PlannerLock());
            // Input and output are the same array, so the points are read back from where they
            // were written.
            plan = fftw_plan_dft_1d(static_cast<int>(n), data, data,
                                    inverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_ESTIMATE);
        }
        for (int64_t j = 0; j < n; ++j)
        {
            data[j][0] = x[2 * j];
            data[j][1] = x[2 * j + 1];
        }
        fftw_execute(plan);
        std::vector<double> out(2 * n);
        for (int64_t k = 0; k < n; ++k)
        {
            out[2 * k] = data[k][0];
            out[2 * k + 1] = data[k][1];
        }
        {
            std::lock_guard<std::mutex> guard(PlannerLock());
            fftw_destroy_plan(plan);
        }
        fftw_free(data);
        return out;
    }
    const std::vector<long double> c = Circle(n, false);
    const std::vector<long double> s = Circle(n, true);
    const long double sign = inverse ? 1.0L : -1.0L;
    std::vector<double> out(2 * n);
    for (int64_t k = 0; k < n; ++k)
    {
        long double re = 0;
        long double im = 0;
        for (int64_t j = 0; j < n; ++j)
        {
            const int64_t e = (j * k) % n;
            const long double wr = c[e];
            const long double wi = sign * s[e];
            re += x[2 * j] * wr - x[2 * j + 1] * wi;
            im += x[2 * j] * wi + x[2 * j + 1] * wr;
        }
        out[2 * k] = static_cast<double>(re);
        out[2 * k + 1] = static_cast<double>(im);
    }
    return out;
}

std::vector<float> RandomFloats(int64_t count, uint32_t seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values)
    {
        v = dist(engine);
    }
    return values;
}

double ScaleFactor(int order, int flag, int ownFlag)
{
    const double n = std::ldexp(1.0, order);
    // 1/n is exact for these powers of two. The square root is divided in double and rounded to
    // float once, so the result can be compared with a stored float factor.
    const float f = flag == ownFlag ? 1.0f / static_cast<float>(n)
                    : flag == 4     ? static_cast<float>(1.0 / std::sqrt(n))
                                    : 1.0f;
    return f;
}

ErrorStats Compare(const float* got, const std::vector<double>& want, double factor)
{
    double errSq = 0;
    double refSq = 0;
    double maxErr = 0;
    // The reference sets the length, so got must hold at least as many floats. For got {3, 5} and
    // want {3, 4} the errors are 1 / 5 = 0.2 and 1 / sqrt(12.5), about 0.28.
    for (size_t i = 0; i < want.size(); ++i)
    {
        const double w = want[i] * factor;
        const double e = std::abs(static_cast<double>(got[i]) - w);
        errSq += e * e;
        refSq += w * w;
        maxErr = std::max(maxErr, e);
    }
    const double rms = std::sqrt(refSq / static_cast<double>(want.size()));
    ErrorStats stats;
    // An all-zero reference would divide by zero, so both figures then fall back to the absolute
    // error.
    stats.relativeL2 = refSq > 0 ? std::sqrt(errSq / refSq) : std::sqrt(errSq);
    stats.maxOverRms = rms > 0 ? maxErr / rms : maxErr;
    return stats;
}

} // namespace yfft_test
