// Dot products of other element types, built once, at the base level.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecFloatEnvironment.h"
#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

#if YVEC_BUILDS_HERE(YVecDotProductCompanionBuilds)

namespace YVEC_NS
{
namespace
{

template <typename T> T YLoad(const T* p)
{
    T v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// Sums of the real-by-complex or complex-by-complex products of one
// element, accumulated separately and combined at the end.
template <typename Sum> struct YComplexSums
{
    Sum ac = 0, bd = 0, ad = 0, bc = 0;
    void AddComplex(Sum a, Sum b, Sum c, Sum d)
    {
        ac = ac + a * c, bd = bd + b * d, ad = ad + a * d, bc = bc + b * c;
    }
    void AddReal(Sum a, Sum c, Sum d) { ac = ac + a * c, ad = ad + a * d; }
    template <typename Out> void Store(Out* result) const
    {
        result[0] = Out(ac - bd);
        result[1] = Out(ad + bc);
    }
};

template <typename Sum, typename T>
YComplexSums<Sum> YComplexByComplex(const T* src1, const T* src2, int len)
{
    YComplexSums<Sum> s;
    for (int i = 0; i < len; ++i)
        s.AddComplex(Sum(YLoad(src1 + 2 * i)), Sum(YLoad(src1 + 2 * i + 1)),
                     Sum(YLoad(src2 + 2 * i)), Sum(YLoad(src2 + 2 * i + 1)));
    return s;
}

template <typename Sum, typename R, typename C>
YComplexSums<Sum> YRealByComplex(const R* real, const C* complex, int len)
{
    YComplexSums<Sum> s;
    for (int i = 0; i < len; ++i)
        s.AddReal(Sum(YLoad(real + i)), Sum(YLoad(complex + 2 * i)),
                  Sum(YLoad(complex + 2 * i + 1)));
    return s;
}

// The scaled 32-bit results: saturated, rounded to nearest for the call.
std::int32_t YSaturate(double v)
{
    if (v > 2147483647.0)
        return 2147483647;
    if (v < -2147483648.0)
        return -2147483647 - 1;
    return _mm_cvtsd_si32(_mm_set_sd(v));
}

void YStoreScaled(const double* sums, int count, const double* scale, std::int32_t* result)
{
    const unsigned saved = YVecEnterControl(YVecRoundingBits);
    for (int k = 0; k < count; ++k)
        result[k] = YSaturate(sums[k] * *scale);
    YVecLeaveControl(saved, YVecRoundingBits);
}

// Exact sum of 16-bit products, eight per step.
std::int64_t YInt16Sum(const std::int16_t* src1, const std::int16_t* src2, int from, int len)
{
    std::int64_t s = 0;
    for (int i = from; i < len; ++i)
        s += std::int32_t(YLoad(src1 + i)) * YLoad(src2 + i);
    return s;
}

} // namespace

void YVecDotProductFloatToDoubleKernel(const float* src1, const float* src2, int len,
                                       double* result)
{
    // Three two-lane accumulators per 6 elements, the tail into the second.
    __m128d acc[3] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    int i = 0;
    for (; len - i >= 6; i += 6)
        for (int k = 0; k < 3; ++k)
        {
            const __m128d x = _mm_setr_pd(YLoad(src1 + i + 2 * k), YLoad(src1 + i + 2 * k + 1));
            const __m128d y = _mm_setr_pd(YLoad(src2 + i + 2 * k), YLoad(src2 + i + 2 * k + 1));
            acc[k] = _mm_add_pd(acc[k], _mm_mul_pd(x, y));
        }
    for (; i < len; ++i)
        acc[1] = _mm_add_sd(acc[1], _mm_set_sd(double(YLoad(src1 + i)) * YLoad(src2 + i)));
    const __m128d s = _mm_add_pd(_mm_add_pd(acc[0], acc[1]), acc[2]);
    *result = _mm_cvtsd_f64(s) + _mm_cvtsd_f64(_mm_unpackhi_pd(s, s));
}

void YVecDotProductFloatComplexToDoubleKernel(const float* src1, const float* src2Complex, int len,
                                              double* result)
{
    YRealByComplex<double>(src1, src2Complex, len).Store(result);
}

void YVecDotProductComplexToDoubleKernel(const float* src1, const float* src2, int len,
                                         double* result)
{
    YComplexByComplex<double>(src1, src2, len).Store(result);
}

void YVecDotProductFloatComplexKernel(const float* src1, const float* src2Complex, int len,
                                      float* result)
{
    YRealByComplex<float>(src1, src2Complex, len).Store(result);
}

void YVecDotProductComplexKernel(const float* src1, const float* src2, int len, float* result)
{
    YComplexByComplex<float>(src1, src2, len).Store(result);
}

void YVecDotProductDoubleKernel(const double* src1, const double* src2, int len, double* result)
{
    // Four two-lane accumulators over groups of 8, then pairs, then one.
    __m128d acc[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    int i = 0;
    for (; len - i >= 8; i += 8)
        for (int k = 0; k < 4; ++k)
            acc[k] = _mm_add_pd(
                acc[k], _mm_mul_pd(_mm_loadu_pd(src1 + i + 2 * k), _mm_loadu_pd(src2 + i + 2 * k)));
    for (; len - i >= 2; i += 2)
        acc[0] = _mm_add_pd(acc[0], _mm_mul_pd(_mm_loadu_pd(src1 + i), _mm_loadu_pd(src2 + i)));
    if (i < len)
        acc[0] = _mm_add_sd(acc[0], _mm_mul_sd(YLoadLowDouble(src1 + i), YLoadLowDouble(src2 + i)));
    const __m128d s = _mm_add_pd(_mm_add_pd(acc[0], acc[1]), _mm_add_pd(acc[2], acc[3]));
    *result = _mm_cvtsd_f64(s) + _mm_cvtsd_f64(_mm_unpackhi_pd(s, s));
}

void YVecDotProductDoubleComplexKernel(const double* src1, const double* src2Complex, int len,
                                       double* result)
{
    YRealByComplex<double>(src1, src2Complex, len).Store(result);
}

void YVecDotProductComplexDoubleKernel(const double* src1, const double* src2, int len,
                                       double* result)
{
    YComplexByComplex<double>(src1, src2, len).Store(result);
}

void YVecDotProductInt32ScaledKernel(const std::int32_t* src1, const std::int32_t* src2, int len,
                                     const double* scale, std::int32_t* result)
{
    double s = 0;
    for (int i = 0; i < len; ++i)
        s = s + double(YLoad(src1 + i)) * double(YLoad(src2 + i));
    YStoreScaled(&s, 1, scale, result);
}

void YVecDotProductInt32ComplexScaledKernel(const std::int32_t* src1,
                                            const std::int32_t* src2Complex, int len,
                                            const double* scale, std::int32_t* result)
{
    double s[2];
    YRealByComplex<double>(src1, src2Complex, len).Store(s);
    YStoreScaled(s, 2, scale, result);
}

void YVecDotProductComplexInt32ScaledKernel(const std::int32_t* src1, const std::int32_t* src2,
                                            int len, const double* scale, std::int32_t* result)
{
    double s[2];
    YComplexByComplex<double>(src1, src2, len).Store(s);
    YStoreScaled(s, 2, scale, result);
}

void YVecDotProductInt16Int32ScaledKernel(const std::int16_t* src1, const std::int32_t* src2,
                                          int len, const double* scale, std::int32_t* result)
{
    double s = 0;
    for (int i = 0; i < len; ++i)
        s = s + double(YLoad(src1 + i)) * double(YLoad(src2 + i));
    YStoreScaled(&s, 1, scale, result);
}

void YVecDotProductInt16Kernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                               std::int64_t* result)
{
    *result = YInt16Sum(src1, src2, 0, len);
}

void YVecDotProductInt16BlockedKernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                                      std::int64_t* result)
{
    if (!YIsAligned(src1, 16) || !YIsAligned(src2, 16))
    {
        *result = YInt16Sum(src1, src2, 0, len);
        return;
    }
    // pmaddwd adds two products in 32 bits; the only sum that does not fit,
    // 2 * (-32768 * -32768) = 2^31, wraps to -2^31, which no true sum
    // reaches, so it is read back as 2^31.
    std::int64_t s = 0;
    int i = 0;
    for (; len - i >= 16; i += 16)
    {
        const __m128i* a = reinterpret_cast<const __m128i*>(src1 + i);
        const __m128i* b = reinterpret_cast<const __m128i*>(src2 + i);
        std::int32_t pairs[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs),
                         _mm_madd_epi16(_mm_load_si128(a), _mm_load_si128(b)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 4),
                         _mm_madd_epi16(_mm_load_si128(a + 1), _mm_load_si128(b + 1)));
        for (std::int32_t p : pairs)
            s += p == -2147483647 - 1 ? std::int64_t(1) << 31 : p;
    }
    *result = s + YInt16Sum(src1, src2, i, len);
}

void YVecDotProductComplexInt16Int16Kernel(const std::int16_t* src1Complex,
                                           const std::int16_t* src2, int len, std::int64_t* result)
{
    std::int64_t re = 0, im = 0;
    for (int i = 0; i < len; ++i)
    {
        const std::int32_t c = YLoad(src2 + i);
        re += c * YLoad(src1Complex + 2 * i);
        im += c * YLoad(src1Complex + 2 * i + 1);
    }
    result[0] = re, result[1] = im;
}

void YVecDotProductComplexInt16Kernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                                      std::int64_t* result)
{
    YComplexByComplex<std::int64_t>(src1, src2, len).Store(result);
}

} // namespace YVEC_NS

#endif
