// Window kernels and entries: Bartlett, Hann and Blackman applied in place.
// Pair k is element k with its mirror len - 1 - k; both get the same weight,
// and the middle element of an odd length keeps its value. Level 0 forms the
// weights in double; levels 1-4 form them in single from double recurrences.

#include "vector/YVecWindows.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecWindowPairs.h"

#include <immintrin.h>

namespace YVEC_NS
{

constexpr double kYTwoPi = 6.283185307179586;
constexpr double kYFourPi = 12.566370614359172;

// x * w in double, rounded once to single.
static inline void YWeightDouble(float* p, double w)
{
    YStoreFloat(p, static_cast<float>(static_cast<double>(YLoadFloat(p)) * w));
}

static inline void YWeightSingle(float* p, float w)
{
    YStoreFloat(p, YLoadFloat(p) * w);
}

#if YVEC_LEVEL == 0

// Level 0 Bartlett: the weight is the step added k times in double.
static void YBartlettLevel0(float* srcDst, int len)
{
    const double step = 2.0 / (len - 1);
    YStoreFloat(srcDst + len - 1, 0.0f);
    YStoreFloat(srcDst, 0.0f);
    double w = 0.0;
    for (int k = 1; k < (len >> 1); ++k)
    {
        w = w + step;
        YWeightDouble(srcDst + k, w);
        YWeightDouble(srcDst + len - 1 - k, w);
    }
}

// Level 0 Hann: cos(k theta) by a rotation recurrence in double.
static void YHannLevel0(float* srcDst, int len)
{
    const double c = __builtin_cos(kYTwoPi / (len - 1));
    const double sn = YSqrtDouble(1.0 - c * c);
    double cs = 1.0, sk = 0.0;
    int k = 0;
    for (; k < ((len - 1) >> 1); ++k)
    {
        const double w = (1.0 - cs) * 0.5;
        YWeightDouble(srcDst + k, w);
        YWeightDouble(srcDst + len - 1 - k, w);
        const double next = cs * c - sk * sn;
        sk = sk * c + cs * sn;
        cs = next;
    }
    if ((len & 1) == 0)
    {
        const double w = (1.0 - cs) * 0.5;
        YWeightDouble(srcDst + k, w);
        YWeightDouble(srcDst + len - 1 - k, w);
    }
}

// Level 0 Blackman: cos(k theta) by rotation, cos(2k theta) from it, the
// weight ((alpha + 1) / 2 - cos / 2) - cos2 * alpha / 2 in double.
static void YBlackmanLevel0(float* srcDst, int len, float alpha, double c)
{
    const double sn = YSqrtDouble(1.0 - c * c);
    const double a0 = (static_cast<double>(alpha) + 1.0) * 0.5;
    const double a2 = static_cast<double>(alpha) * 0.5;
    double cs = 1.0, sk = 0.0, c2 = 1.0;
    int k = 0;
    for (; k < ((len - 1) >> 1); ++k)
    {
        const double w = (a0 - cs * 0.5) - c2 * a2;
        YWeightDouble(srcDst + k, w);
        YWeightDouble(srcDst + len - 1 - k, w);
        const double next = cs * c - sk * sn;
        sk = sk * c + cs * sn;
        cs = next;
        c2 = (cs + cs) * cs - 1.0;
    }
    if ((len & 1) == 0)
    {
        const double w = (a0 - cs * 0.5) - a2 * c2;
        YWeightDouble(srcDst + k, w);
        YWeightDouble(srcDst + len - 1 - k, w);
    }
}

#else

static void YVecBartlettPairsKernel(float* first, float* last, int pairCount, const float* step)
{
    YBartlettPairs(first, last, first, last, pairCount, *step);
}

// Levels 1-4 Hann: y(k) = 0.5 cos(k theta) in double, as two interleaved
// sequences y(k + 4) = y(k + 2) * q - y(k) with q = 2 cos(2 theta); each
// weight 0.5 - y(k) is rounded to single and multiplies in single.
static void YVecHannPairsKernel(const float* srcFirst, const float* srcLast, float* dstFirst,
                                float* dstLast, int len, const double* q, const double* h,
                                const double* d)
{
    const int pairs = len >> 1;
    double y0 = 0.5;
    double y1 = 0.5 * *d - *h;
    double y2 = y1 * *d - y0;
    double y3 = y2 * *d - y1;
    int k = 0;
    for (; pairs - k >= 2; k += 2)
    {
        const float w0 = static_cast<float>(0.5 - y0);
        const float w1 = static_cast<float>(0.5 - y1);
        YStoreFloat(dstFirst + k, YLoadFloat(srcFirst + k) * w0);
        YStoreFloat(dstFirst + k + 1, YLoadFloat(srcFirst + k + 1) * w1);
        YStoreFloat(dstLast - k, YLoadFloat(srcLast - k) * w0);
        YStoreFloat(dstLast - k - 1, YLoadFloat(srcLast - k - 1) * w1);
        const double y4 = y2 * *q - y0;
        const double y5 = y3 * *q - y1;
        y0 = y2, y1 = y3, y2 = y4, y3 = y5;
    }
    if (k < pairs)
    {
        const float w = static_cast<float>(0.5 - y0);
        YStoreFloat(dstFirst + k, YLoadFloat(srcFirst + k) * w);
        YStoreFloat(dstLast - k, YLoadFloat(srcLast - k) * w);
    }
    if (len & 1)
        YStoreFloat(dstFirst + pairs, YLoadFloat(srcFirst + pairs));
}

static void YHannLevel1(float* srcDst, int len)
{
    const double c = __builtin_cos(kYTwoPi / (len - 1));
    const double c2 = __builtin_cos(kYFourPi / (len - 1));
    const double h = 0.5 * c, d = c + c, q = c2 + c2;
    float* last = srcDst + len - 1;
    YVecHannPairsKernel(srcDst, last, srcDst, last, len, &q, &h, &d);
}

// Levels 1-4 Blackman: x(k) = 0.5 cos(k theta) by the three-term recurrence
// in double, each rounded to single; the weight (0.5 + alpha) - x - 4 alpha
// x^2 is formed in single, grouped differently for the last 1-3 pairs.
static void YVecWindowBlackmanKernel(float* first, float* last, const float* alpha,
                                     unsigned pairCount, const double* halfC, const double* twoC)
{
    const __m128 a = _mm_set1_ps(0.5f + *alpha);
    const __m128 b = _mm_set1_ps(*alpha * -4.0f);
    const double d = *twoC;
    double x[4];
    x[0] = 0.5;
    x[1] = 0.5 * d - *halfC;
    x[2] = x[1] * d - x[0];
    x[3] = x[2] * d - x[1];
    const int pairs = static_cast<int>(pairCount);
    int k = 0;
    for (; pairs - k >= 4; k += 4)
    {
        const __m128 xs = _mm_setr_ps(static_cast<float>(x[0]), static_cast<float>(x[1]),
                                      static_cast<float>(x[2]), static_cast<float>(x[3]));
        const __m128 w = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(xs, xs), b), _mm_sub_ps(a, xs));
        YWeightFourPairs(first + k, last - k, first + k, last - k, w);
        x[0] = x[3] * d - x[2];
        x[1] = x[0] * d - x[3];
        x[2] = x[1] * d - x[0];
        x[3] = x[2] * d - x[1];
    }
    if (k < pairs)
    {
        const __m128 xs = _mm_setr_ps(static_cast<float>(x[0]), static_cast<float>(x[1]),
                                      static_cast<float>(x[2]), static_cast<float>(x[3]));
        float w[4];
        _mm_storeu_ps(w, _mm_add_ps(_mm_sub_ps(a, xs), _mm_mul_ps(_mm_mul_ps(b, xs), xs)));
        for (int j = 0; k < pairs; ++k, ++j)
        {
            YWeightSingle(first + k, w[j]);
            YWeightSingle(last - k, w[j]);
        }
    }
}

#endif

} // namespace YVEC_NS

using namespace YVEC_NS;

// The tests shared by the three windows; a length of 3 is finished here.
// Returns false when the window itself must still be applied.
static bool YWindowPrologue(float* srcDst, std::int32_t len, YVecStatus* status)
{
    *status = srcDst == nullptr ? YVecErrNullPointer : len < 3 ? YVecErrBadSize : YVecOk;
    if (*status != YVecOk)
        return true;
    if (len == 3)
    {
        YStoreFloat(srcDst, 0.0f);
        YStoreFloat(srcDst + 2, 0.0f);
        return true;
    }
    return false;
}

YVecStatus YVEC_ENTRY(YVecWindowBartlett)(float* srcDst, std::int32_t len)
{
    YVecStatus status;
    if (YWindowPrologue(srcDst, len, &status))
        return status;
#if YVEC_LEVEL == 0
    YBartlettLevel0(srcDst, len);
#else
    const float step = static_cast<float>(2.0 / (len - 1));
    YVecBartlettPairsKernel(srcDst, srcDst + len - 1, len >> 1, &step);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecWindowHann)(float* srcDst, std::int32_t len)
{
    YVecStatus status;
    if (YWindowPrologue(srcDst, len, &status))
        return status;
#if YVEC_LEVEL == 0
    YHannLevel0(srcDst, len);
#else
    YHannLevel1(srcDst, len);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecWindowBlackmanAlpha)(float* srcDst, std::int32_t len, float alpha)
{
    YVecStatus status;
    if (YWindowPrologue(srcDst, len, &status))
        return status;
    const double c = __builtin_cos(kYTwoPi / (len - 1));
#if YVEC_LEVEL == 0
    YBlackmanLevel0(srcDst, len, alpha, c);
#else
    const double halfC = 0.5 * c, twoC = c + c;
    YVecWindowBlackmanKernel(srcDst, srcDst + len - 1, &alpha, static_cast<unsigned>(len) >> 1,
                             &halfC, &twoC);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecWindowBlackman)(float* srcDst, std::int32_t len)
{
    return YVEC_ENTRY(YVecWindowBlackmanAlpha)(srcDst, len, -0.16f);
}
