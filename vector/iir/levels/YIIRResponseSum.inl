// The weighted sum of unit-state responses over channels (see vector/iir/YIIRResponseSum.h),
// compiled once per level. Every build keeps a sum per sample and channel and adds the products
// to it in the order of the states; the builds differ only in how many sums a vector holds.

#include "vector/iir/YIIRResponseSum.h"

#include <immintrin.h>

#if YVEC_BUILDS_HERE(YIIRResponseSumBuilds)

namespace YVEC_NS
{
namespace
{

// Samples [from, len) of lanes l and l + 1, one sum at a time.
void SumRest(const double* weights, int states, int lanes, int l, const double* responses, int len,
             int from, double* out)
{
    for (int i = from; i < len; ++i)
    {
        for (int k = l; k < l + 2; ++k)
        {
            double sum = 0.0;
            for (int r = 0; r < states; ++r)
                sum = sum + weights[r * lanes + k] * responses[r * len + i];
            out[i * lanes + k] = sum;
        }
    }
}

#if YVEC_LEVEL == 0
// Eight samples of two lanes at a time, in eight vectors of two sums: the sums proceed side by
// side, so that no addition waits on the one before it. Returns the samples done; those left are
// fewer than two.
int SumBlocks(const double* weights, int states, int lanes, int l, const double* responses, int len,
              double* out)
{
    int i = 0;
    for (; i + 8 <= len; i += 8)
    {
        // Lane l in a0 .. a3, lane l + 1 in b0 .. b3, two samples each; named, so that they
        // stay in registers.
        __m128d a0 = _mm_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
        __m128d b0 = a0, b1 = a0, b2 = a0, b3 = a0;
        for (int r = 0; r < states; ++r)
        {
            const __m128d wa = _mm_set1_pd(weights[r * lanes + l]);
            const __m128d wb = _mm_set1_pd(weights[r * lanes + l + 1]);
            const double* const response = responses + r * len + i;
            const __m128d x0 = _mm_loadu_pd(response);
            const __m128d x1 = _mm_loadu_pd(response + 2);
            const __m128d x2 = _mm_loadu_pd(response + 4);
            const __m128d x3 = _mm_loadu_pd(response + 6);
            a0 = _mm_add_pd(a0, _mm_mul_pd(wa, x0));
            b0 = _mm_add_pd(b0, _mm_mul_pd(wb, x0));
            a1 = _mm_add_pd(a1, _mm_mul_pd(wa, x1));
            b1 = _mm_add_pd(b1, _mm_mul_pd(wb, x1));
            a2 = _mm_add_pd(a2, _mm_mul_pd(wa, x2));
            b2 = _mm_add_pd(b2, _mm_mul_pd(wb, x2));
            a3 = _mm_add_pd(a3, _mm_mul_pd(wa, x3));
            b3 = _mm_add_pd(b3, _mm_mul_pd(wb, x3));
        }
        // Out in the samples' interleaved order.
        const __m128d sums[2][4] = {{a0, a1, a2, a3}, {b0, b1, b2, b3}};
        for (int k = 0; k < 4; ++k)
        {
            double* const o = out + (i + 2 * k) * lanes + l;
            _mm_storeu_pd(o, _mm_unpacklo_pd(sums[0][k], sums[1][k]));
            _mm_storeu_pd(o + lanes, _mm_unpackhi_pd(sums[0][k], sums[1][k]));
        }
    }
    // Then two samples at a time, for the short sums over states.
    for (; i + 2 <= len; i += 2)
    {
        __m128d a = _mm_setzero_pd(), b = a;
        for (int r = 0; r < states; ++r)
        {
            const __m128d x = _mm_loadu_pd(responses + r * len + i);
            a = _mm_add_pd(a, _mm_mul_pd(_mm_set1_pd(weights[r * lanes + l]), x));
            b = _mm_add_pd(b, _mm_mul_pd(_mm_set1_pd(weights[r * lanes + l + 1]), x));
        }
        _mm_storeu_pd(out + i * lanes + l, _mm_unpacklo_pd(a, b));
        _mm_storeu_pd(out + (i + 1) * lanes + l, _mm_unpackhi_pd(a, b));
    }
    return i;
}
#else
// A loaded vector kept in its register: GCC otherwise folds the load into both of its multiplies,
// loading it twice, and the loads then bound the loop.
inline __attribute__((always_inline)) __m256d Held(__m256d v)
{
    __asm__("" : "+x"(v));
    return v;
}

// Four samples of lanes l and l + 1, a vector of sums each, out in the samples' interleaved order.
inline __attribute__((always_inline)) void StoreFour(__m256d a, __m256d b, int lanes, double* o)
{
    const __m256d low = _mm256_unpacklo_pd(a, b);
    const __m256d high = _mm256_unpackhi_pd(a, b);
    if (lanes == 2)
    {
        _mm256_storeu_pd(o, _mm256_permute2f128_pd(low, high, 0x20));
        _mm256_storeu_pd(o + 4, _mm256_permute2f128_pd(low, high, 0x31));
        return;
    }
    _mm_storeu_pd(o, _mm256_castpd256_pd128(low));
    _mm_storeu_pd(o + lanes, _mm256_castpd256_pd128(high));
    _mm_storeu_pd(o + 2 * lanes, _mm256_extractf128_pd(low, 1));
    _mm_storeu_pd(o + 3 * lanes, _mm256_extractf128_pd(high, 1));
}

// Sixteen samples of two lanes at a time, in eight vectors of four sums; the samples left are
// fewer than four.
int SumBlocks(const double* weights, int states, int lanes, int l, const double* responses, int len,
              double* out)
{
    int i = 0;
    for (; i + 16 <= len; i += 16)
    {
        __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
        __m256d b0 = a0, b1 = a0, b2 = a0, b3 = a0;
        const double* weight = weights + l;
        const double* response = responses + i;
#pragma GCC unroll 4
        for (int r = 0; r < states; ++r, weight += lanes, response += len)
        {
            const __m256d wa = _mm256_broadcast_sd(weight);
            const __m256d wb = _mm256_broadcast_sd(weight + 1);
            const __m256d x0 = Held(_mm256_loadu_pd(response));
            const __m256d x1 = Held(_mm256_loadu_pd(response + 4));
            const __m256d x2 = Held(_mm256_loadu_pd(response + 8));
            const __m256d x3 = Held(_mm256_loadu_pd(response + 12));
            a0 = _mm256_add_pd(a0, _mm256_mul_pd(wa, x0));
            b0 = _mm256_add_pd(b0, _mm256_mul_pd(wb, x0));
            a1 = _mm256_add_pd(a1, _mm256_mul_pd(wa, x1));
            b1 = _mm256_add_pd(b1, _mm256_mul_pd(wb, x1));
            a2 = _mm256_add_pd(a2, _mm256_mul_pd(wa, x2));
            b2 = _mm256_add_pd(b2, _mm256_mul_pd(wb, x2));
            a3 = _mm256_add_pd(a3, _mm256_mul_pd(wa, x3));
            b3 = _mm256_add_pd(b3, _mm256_mul_pd(wb, x3));
        }
        // Samples j and j + 1 of both lanes in the low pair of vectors, j + 2 and j + 3 in the
        // high one.
        double* const o = out + i * lanes + l;
        StoreFour(a0, b0, lanes, o);
        StoreFour(a1, b1, lanes, o + 4 * lanes);
        StoreFour(a2, b2, lanes, o + 8 * lanes);
        StoreFour(a3, b3, lanes, o + 12 * lanes);
    }
    // Then four samples at a time, for the short sums over states.
    for (; i + 4 <= len; i += 4)
    {
        __m256d a = _mm256_setzero_pd(), b = a;
        for (int r = 0; r < states; ++r)
        {
            const __m256d x = _mm256_loadu_pd(responses + r * len + i);
            a = _mm256_add_pd(a, _mm256_mul_pd(_mm256_set1_pd(weights[r * lanes + l]), x));
            b = _mm256_add_pd(b, _mm256_mul_pd(_mm256_set1_pd(weights[r * lanes + l + 1]), x));
        }
        StoreFour(a, b, lanes, out + i * lanes + l);
    }
    return i;
}
#endif

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YIIRResponseSum)(const double* weights, std::int32_t states,
                                       std::int32_t lanes, const double* responses,
                                       std::int32_t len, double* out)
{
    using namespace YVEC_NS;
    if (len < 0 || states < 0 || lanes < 2 || lanes % 2 != 0)
        return YVecErrBadSize;
    if (len == 0)
        return YVecOk;
    if (out == nullptr || (states > 0 && (weights == nullptr || responses == nullptr)))
        return YVecErrNullPointer;
    for (int l = 0; l < lanes; l += 2)
    {
        const int done = SumBlocks(weights, states, lanes, l, responses, len, out);
        SumRest(weights, states, lanes, l, responses, len, done, out);
    }
    return YVecOk;
}

#endif
