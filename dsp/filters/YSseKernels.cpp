/*
 * Runs the kernels through one shared loop, RunScheme, to which each passes one lambda for a
 * single element and one for four. Kernels that write an array align on the array they write,
 * while YSseAbsMax and YSseSum align on their input and carry the running value in a captured
 * register. The functions taking int32_t lengths return on a length below 1 and then pick a kernel
 * or a plain loop by YProcessorHasSSE. That test has to stay ahead of the cast to unsigned, which
 * would turn a negative length into a huge count.
 */
#include "dsp/filters/YSseKernels.h"

#include <emmintrin.h>

#include "dsp/filters/YProcessorFeatures.h"

namespace
{

// The common scheme: single elements until the first pointer is 16-byte aligned, then
// blocks of 16 as four vectors, then (for some kernels) blocks of 4, then the remaining
// single elements. single(i) handles element i, quad(i) elements i..i+3 with the first
// pointer aligned there; the other operands are loaded unaligned, which costs nothing
// extra on aligned data.
template <typename Single, typename Quad>
inline void RunScheme(const float* first, unsigned len, bool quadTail, Single&& single, Quad&& quad)
{
    // With len 23 and first 8 bytes past a boundary, 2 singles reach alignment and one block of 16
    // brings i to 18; quadTail then takes one quad and 1 single, otherwise 5 singles follow.
    unsigned i = 0;
    while (i < len && (reinterpret_cast<uintptr_t>(first + i) & 15u) != 0)
    {
        single(i++);
    }
    // i never passes len, so the unsigned len - i cannot wrap.
    for (; len - i >= 16; i += 16)
    {
        quad(i);
        quad(i + 4);
        quad(i + 8);
        quad(i + 12);
    }
    if (quadTail)
    {
        for (; len - i >= 4; i += 4)
        {
            quad(i);
        }
    }
    for (; i < len; ++i)
    {
        single(i);
    }
}

inline __m128 AbsoluteValue(__m128 v)
{
    // Clearing the sign bit leaves the magnitude; -0 becomes 0 and a NaN stays a NaN.
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

} // namespace

void YSseAbsMax(const float* src, unsigned len, float* result)
{
    // The first four elements seed the maximum, which is why len must be at least 4: below that,
    // len - 4 would wrap. With exactly 4, the scheme has nothing left to do.
    __m128 m = AbsoluteValue(_mm_loadu_ps(src));
    const float* rest = src + 4;
    // The _ss form changes lane 0 only and keeps lanes 1 to 3, so singles and quads can share m.
    RunScheme(
        rest, len - 4, true,
        [&](unsigned i) { m = _mm_max_ss(m, AbsoluteValue(_mm_load_ss(rest + i))); },
        [&](unsigned i) { m = _mm_max_ps(m, AbsoluteValue(_mm_load_ps(rest + i))); });
    // Folds lanes 2 and 3 onto 0 and 1; the next step folds lane 1 onto lane 0, which then holds
    // the maximum of all four.
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
    *result = _mm_cvtss_f32(m);
}

void YSseSum(const float* src, unsigned len, float* sum)
{
    __m128 s = _mm_setzero_ps();
    // Singles add to lane 0 and quads to four partial sums, so the rounding depends on the
    // alignment of src as well as on its values.
    RunScheme(
        src, len, true, [&](unsigned i) { s = _mm_add_ss(s, _mm_load_ss(src + i)); },
        [&](unsigned i) { s = _mm_add_ps(s, _mm_load_ps(src + i)); });
    // (lane 0 + lane 2) + (lane 1 + lane 3)
    s = _mm_add_ps(s, _mm_movehl_ps(s, s));
    s = _mm_add_ss(s, _mm_shuffle_ps(s, s, 1));
    *sum = _mm_cvtss_f32(s);
}

void YSseClamp(float* srcDst, unsigned len, float low, float high)
{
    const __m128 lo = _mm_set1_ps(low);
    const __m128 hi = _mm_set1_ps(high);
    // The element must be the first operand of max: the instruction returns its second operand
    // when either is a NaN. Swapped, the NaN would reach the min and come out as high instead of
    // low.
    RunScheme(
        srcDst, len, true,
        [&](unsigned i)
        { _mm_store_ss(srcDst + i, _mm_min_ss(_mm_max_ss(_mm_load_ss(srcDst + i), lo), hi)); },
        [&](unsigned i)
        { _mm_store_ps(srcDst + i, _mm_min_ps(_mm_max_ps(_mm_load_ps(srcDst + i), lo), hi)); });
}

void YSseScale(float* srcDst, unsigned len, float factor)
{
    const __m128 f = _mm_set1_ps(factor);
    RunScheme(
        srcDst, len, true, [&](unsigned i) { srcDst[i] *= factor; },
        [&](unsigned i) { _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_load_ps(srcDst + i), f)); });
}

void YSseScaleCopy(float* dst, const float* src, unsigned len, float factor)
{
    const __m128 f = _mm_set1_ps(factor);
    // Four elements are loaded before any is stored, so dst may equal src; with dst one element
    // ahead of src, the quads would read values that a plain loop had already overwritten.
    RunScheme(
        dst, len, false, [&](unsigned i) { dst[i] = src[i] * factor; },
        [&](unsigned i) { _mm_store_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(src + i), f)); });
}

void YSseScaleAdd(float* dst, const float* src, unsigned len, float factor)
{
    const __m128 f = _mm_set1_ps(factor);
    // Only dst is known to be aligned in a quad, hence the unaligned load for src.
    RunScheme(
        dst, len, false, [&](unsigned i) { dst[i] = dst[i] + src[i] * factor; },
        [&](unsigned i) {
            _mm_store_ps(dst + i,
                         _mm_add_ps(_mm_load_ps(dst + i), _mm_mul_ps(_mm_loadu_ps(src + i), f)));
        });
}

void YSseMul(float* dst, const float* src1, const float* src2, unsigned len)
{
    RunScheme(
        dst, len, false, [&](unsigned i) { dst[i] = src1[i] * src2[i]; },
        [&](unsigned i)
        { _mm_store_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(src1 + i), _mm_loadu_ps(src2 + i))); });
}

void YSseOffsetMul(float* srcDst, float offset, const float* gains, unsigned len)
{
    const __m128 o = _mm_set1_ps(offset);
    // The offset is added before the gain: 2 with offset 1 and gain 0.5 gives 1.5.
    RunScheme(
        srcDst, len, true, [&](unsigned i) { srcDst[i] = (srcDst[i] + offset) * gains[i]; },
        [&](unsigned i)
        {
            _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_add_ps(_mm_load_ps(srcDst + i), o),
                                                _mm_loadu_ps(gains + i)));
        });
}

void YSseMix2(float* dst, const float* src1, float gain1, const float* src2, float gain2,
              unsigned len)
{
    const __m128 g1 = _mm_set1_ps(gain1);
    const __m128 g2 = _mm_set1_ps(gain2);
    RunScheme(
        dst, len, false, [&](unsigned i) { dst[i] = src1[i] * gain1 + src2[i] * gain2; },
        [&](unsigned i)
        {
            _mm_store_ps(dst + i, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(src1 + i), g1),
                                             _mm_mul_ps(_mm_loadu_ps(src2 + i), g2)));
        });
}

void YMultiplyElements(float* dst, const float* a, const float* b, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    if (YProcessorHasSSE)
    {
        YSseMul(dst, a, b, static_cast<unsigned>(len));
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        dst[i] = a[i] * b[i];
    }
}

void YMultiplyByConstant(float* dst, const float* src, int32_t len, float k)
{
    if (len < 1)
    {
        return;
    }
    if (YProcessorHasSSE)
    {
        YSseScaleCopy(dst, src, static_cast<unsigned>(len), k);
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        dst[i] = src[i] * k;
    }
}

void YAddMultipliedByConstant(float* dst, const float* src, int32_t len, float k)
{
    if (len < 1)
    {
        return;
    }
    if (YProcessorHasSSE)
    {
        YSseScaleAdd(dst, src, static_cast<unsigned>(len), k);
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        dst[i] = dst[i] + src[i] * k;
    }
}

void YAddConstantAndMultiply(float* data, float offset, const float* gains, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    if (YProcessorHasSSE)
    {
        YSseOffsetMul(data, offset, gains, static_cast<unsigned>(len));
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        data[i] = (data[i] + offset) * gains[i];
    }
}

float YSumElements(const float* src, int32_t len)
{
    // Set before the length test, since an empty range returns it as it is.
    float sum = 0.0f;
    if (len < 1)
    {
        return sum;
    }
    if (YProcessorHasSSE)
    {
        // May differ from the loop below in the last bits, because the additions run in another
        // order.
        YSseSum(src, static_cast<unsigned>(len), &sum);
        return sum;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        sum += src[i];
    }
    return sum;
}
