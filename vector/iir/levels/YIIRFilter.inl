// The filter entries and the block kernels of the IIR filters, compiled once
// per level (see vector/YVecLevelUnit.h).
//
// Level 0 takes every sample through all sections on the taps and the delay
// line alone. Levels 1 to 4 share one code: chunks of at most 1024 samples,
// short chunks sample by sample, longer ones section by section as a
// numerator pass and a recursion pass of four outputs per step. The kernels
// use 128-bit SSE2 operations only, so levels 1 to 4 give the same bits
// except where level 4 evaluates two float sums in its own order.

#include "vector/iir/YIIRFilter.h"
#include "vector/iir/YIIRKernels.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

// Level 4 forms the second output of a float block and the float section sum
// in another order than levels 0 to 3.
constexpr bool kAvxSums = YVEC_LEVEL == 4;

int CheckFilterArgs(const float* src, float* dst, int len, const YIIRState* st, std::uint32_t id)
{
    if (!st || !src || !dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    if (st->id != id)
    {
        return YVecErrWrongContext;
    }
    return YVecOk;
}

#if YVEC_LEVEL == 0

// Transposed direct form II, every sample through every section in turn.
template <typename T> void FilterPerSample(const float* src, float* dst, int len, YIIRState* st)
{
    const int n = st->numSections;
    const T* taps = static_cast<const T*>(st->taps);
    T* d = static_cast<T*>(st->delayLine);
    for (int i = 0; i < len; ++i)
    {
        T x = src[i];
        for (int sec = 0; sec < n; ++sec)
        {
            const T* t = taps + 5 * sec;
            T* s = d + 2 * sec;
            const T y = t[0] * x + s[0];
            s[0] = (t[1] * x + s[1]) - t[3] * y;
            s[1] = t[2] * x - t[4] * y;
            x = y;
        }
        dst[i] = static_cast<float>(x);
    }
}

#endif

#if YVEC_BUILDS_HERE(YIIRBlockKernelBuilds)

// Lanes 0 to 2 clear, lane 3 all ones.
alignas(16) const std::uint32_t kLane3Mask[4] = {0, 0, 0, 0xFFFFFFFFu};
// Low lane clear, high lane all ones.
alignas(16) const std::uint64_t kUpperLaneMask[2] = {0, ~std::uint64_t(0)};

__m128 Broadcast(__m128 v, int lane)
{
    switch (lane)
    {
    case 0:
        return _mm_shuffle_ps(v, v, 0x00);
    case 1:
        return _mm_shuffle_ps(v, v, 0x55);
    case 2:
        return _mm_shuffle_ps(v, v, 0xAA);
    default:
        return _mm_shuffle_ps(v, v, 0xFF);
    }
}

// Two floats at p, widened to double.
__m128d WidenPair(const float* p)
{
    return _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)));
}

// Numerator outputs w[k] = b2 x[k] + b1 x[k+1] + b0 x[k+2] of a double
// section, two per vector. pair(i) gives (x[i], x[i+1]) and one(i) x[i];
// nothing past x[count+1] is read. Wide steps run eight outputs per loop
// step, summed b2 x[k] + (b0 x[k+2] + b1 x[k+1]); all other outputs are
// summed (b2 x[k] + b1 x[k+1]) + b0 x[k+2].
template <typename Pair, typename One>
void DoubleNumerator(Pair pair, One one, double* w, int count, const double* numRow, bool wideSteps)
{
    if (count <= 0)
    {
        return;
    }
    const __m128d b0 = _mm_load_pd(numRow);
    const __m128d b1 = _mm_load_pd(numRow + 2);
    const __m128d b2 = _mm_load_pd(numRow + 4);
    int k = 0;
    __m128d p = pair(0);
    if (wideSteps)
    {
        for (; count - k >= 8; k += 8)
        {
            __m128d q[5];
            q[0] = p;
            for (int j = 1; j < 5; ++j)
            {
                q[j] = pair(k + 2 * j);
            }
            for (int j = 0; j < 4; ++j)
            {
                const __m128d mid = _mm_shuffle_pd(q[j], q[j + 1], 1);
                const __m128d v =
                    _mm_add_pd(_mm_mul_pd(b2, q[j]),
                               _mm_add_pd(_mm_mul_pd(b0, q[j + 1]), _mm_mul_pd(b1, mid)));
                _mm_store_pd(w + k + 2 * j, v);
            }
            p = q[4];
        }
    }
    auto twoOutputs = [&](int at, __m128d lo, __m128d hi)
    {
        const __m128d mid = _mm_shuffle_pd(lo, hi, 1);
        const __m128d v =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(b2, lo), _mm_mul_pd(b1, mid)), _mm_mul_pd(b0, hi));
        _mm_store_pd(w + at, v);
    };
    for (; count - k >= 4; k += 4)
    {
        const __m128d q1 = pair(k + 2);
        const __m128d q2 = pair(k + 4);
        twoOutputs(k, p, q1);
        twoOutputs(k + 2, q1, q2);
        p = q2;
    }
    if (count - k >= 2)
    {
        const __m128d q1 = pair(k + 2);
        twoOutputs(k, p, q1);
        p = q1;
        k += 2;
    }
    if (count - k == 1)
    {
        const double x0 = _mm_cvtsd_f64(p);
        const double x1 = _mm_cvtsd_f64(_mm_unpackhi_pd(p, p));
        w[k] = (numRow[4] * x0 + numRow[2] * x1) + numRow[0] * one(k + 2);
    }
}

// The recursion of a double section over w, four outputs per step from the
// two outputs before them. On entry y[0] and y[1] hold the first outputs.
// With dst, the outputs go narrowed to dst[2] ..; of the doubles only what a
// later step reads is stored, and the last two always.
void DoubleRecursion(const double* w, double* y, int count, const double* rec, float* dst)
{
    const __m128d v01 = _mm_load_pd(rec);
    const __m128d v23 = _mm_load_pd(rec + 2);
    const __m128d v45 = _mm_load_pd(rec + 4);
    const __m128d v67 = _mm_load_pd(rec + 6);
    const __m128d v89 = _mm_load_pd(rec + 8);
    const __m128d v1011 = _mm_load_pd(rec + 10);
    const __m128d mask = _mm_load_pd(reinterpret_cast<const double*>(kUpperLaneMask));
    const __m128d first = _mm_loadu_pd(y);
    __m128d q = _mm_unpacklo_pd(first, first);
    __m128d p = _mm_unpackhi_pd(first, first);
    int k = 0;
    int m = 2;
    __m128d last = first;
    for (; count - k >= 4; k += 4, m += 4)
    {
        const __m128d u01 = _mm_load_pd(w + k);
        const __m128d u23 = _mm_load_pd(w + k + 2);
        const __m128d u0 = _mm_unpacklo_pd(u01, u01);
        const __m128d u1 = _mm_unpackhi_pd(u01, u01);
        const __m128d u2 = _mm_unpacklo_pd(u23, u23);
        const __m128d lo = _mm_add_pd(_mm_add_pd(_mm_mul_pd(p, v01), _mm_mul_pd(q, v45)),
                                      _mm_add_pd(_mm_and_pd(u01, mask), _mm_mul_pd(u0, v89)));
        const __m128d hi =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(q, v67), _mm_mul_pd(p, v23)),
                       _mm_add_pd(_mm_add_pd(_mm_mul_pd(u1, v01), _mm_mul_pd(u0, v1011)),
                                  _mm_add_pd(_mm_mul_pd(u2, v89), _mm_and_pd(u23, mask))));
        if (dst)
        {
            _mm_storel_pi(reinterpret_cast<__m64*>(dst + m), _mm_cvtpd_ps(lo));
            _mm_storel_pi(reinterpret_cast<__m64*>(dst + m + 2), _mm_cvtpd_ps(hi));
        }
        else
        {
            _mm_storeu_pd(y + m, lo);
            _mm_storeu_pd(y + m + 2, hi);
        }
        q = _mm_unpacklo_pd(hi, hi);
        p = _mm_unpackhi_pd(hi, hi);
        last = hi;
    }
    if (dst && m > 2)
    {
        _mm_storeu_pd(y + m - 2, last);
    }
    const double c1 = rec[0];
    const double c2 = rec[4];
    for (; k < count; ++k, ++m)
    {
        const double v = (c1 * y[m - 1] + w[k]) + c2 * y[m - 2];
        y[m] = v;
        if (dst)
        {
            dst[m] = static_cast<float>(v);
        }
    }
}

#endif

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

#if YVEC_LEVEL == 0

YVecStatus YVEC_ENTRY(YIIRFloatFilter)(const float* src, float* dst, int len, YIIRState* state)
{
    const int status = CheckFilterArgs(src, dst, len, state, kYIIRFloatBiquadId);
    if (status == 0)
    {
        FilterPerSample<float>(src, dst, len, state);
    }
    return status;
}

YVecStatus YVEC_ENTRY(YIIRDoubleFilter)(const float* src, float* dst, int len, YIIRState* state)
{
    const int status = CheckFilterArgs(src, dst, len, state, kYIIRDoubleBiquadId);
    if (status == 0)
    {
        FilterPerSample<double>(src, dst, len, state);
    }
    return status;
}

#endif

// The block kernels, and the entries of the levels that have them.
#if YVEC_BUILDS_HERE(YIIRBlockKernelBuilds)

// ---- float kernels, levels 1 to 4 ----

void YVEC_ENTRY(YIIRFloatBiquadStep)(const float* x, float* y, YIIRState* state)
{
    const int n = state->numSections;
    const float* row = static_cast<const float*>(state->stepTable);
    float* d = static_cast<float*>(state->delayLine);
    __m128 xv = _mm_set1_ps(*x);
    for (int sec = 0; sec < n; ++sec, row += 8, d += 2)
    {
        const __m128 ff = _mm_load_ps(row);     // b0 b1 b2 0
        const __m128 fb = _mm_load_ps(row + 4); // c1 c2 0 0
        const __m128 s = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(d));
        const __m128 v = _mm_add_ps(_mm_mul_ps(ff, xv), s);
        const __m128 yv = Broadcast(v, 0);
        const __m128 next =
            _mm_add_ps(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 2, 1)), _mm_mul_ps(fb, yv));
        _mm_storel_pi(reinterpret_cast<__m64*>(d), next);
        xv = yv;
    }
    _mm_store_ss(y, xv);
}

void YVEC_ENTRY(YIIRFloatBiquadNumerator)(const float* x, float* w, int count, const float* numRow)
{
    const __m128 b0 = _mm_load_ps(numRow);
    const __m128 b1 = _mm_load_ps(numRow + 4);
    const __m128 b2 = _mm_load_ps(numRow + 8);
    auto group = [&](int k)
    {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(b2, _mm_loadu_ps(x + k)),
                                     _mm_mul_ps(b1, _mm_loadu_ps(x + k + 1))),
                          _mm_mul_ps(b0, _mm_loadu_ps(x + k + 2)));
    };
    auto one = [&](int k)
    { w[k] = (numRow[8] * x[k] + numRow[4] * x[k + 1]) + numRow[0] * x[k + 2]; };
    int k = 0;
    // Single outputs until the stores can be aligned.
    for (; k < count && (reinterpret_cast<std::uintptr_t>(w + k) & 15) != 0; ++k)
    {
        one(k);
    }
    for (; count - k >= 8; k += 8)
    {
        _mm_store_ps(w + k, group(k));
        _mm_store_ps(w + k + 4, group(k + 4));
    }
    if (count - k >= 4)
    {
        _mm_store_ps(w + k, group(k));
        k += 4;
    }
    for (; k < count; ++k)
    {
        one(k);
    }
}

void YVEC_ENTRY(YIIRFloatBiquadRecursion)(const float* w, float* y, int count, const float* recRow)
{
    const __m128 r0 = _mm_load_ps(recRow);
    const __m128 r1 = _mm_load_ps(recRow + 4);
    const __m128 r2 = _mm_load_ps(recRow + 8);
    const __m128 r3 = _mm_load_ps(recRow + 12);
    const __m128 r4 = _mm_load_ps(recRow + 16);
    const __m128 mask = _mm_load_ps(reinterpret_cast<const float*>(kLane3Mask));
    __m128 p2 = _mm_set1_ps(y[0]);
    __m128 p1 = _mm_set1_ps(y[1]);
    int k = 0;
    int m = 2;
    for (; count - k >= 4; k += 4, m += 4)
    {
        const __m128 u = _mm_load_ps(w + k);
        const __m128 v = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(r1, p2), _mm_mul_ps(r0, p1)),
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(r2, Broadcast(u, 0)), _mm_mul_ps(r3, Broadcast(u, 1))),
                       _mm_add_ps(_mm_mul_ps(r4, Broadcast(u, 2)), _mm_and_ps(u, mask))));
        _mm_storeu_ps(y + m, v);
        p2 = Broadcast(v, 2);
        p1 = Broadcast(v, 3);
    }
    const float c1 = recRow[0];
    const float c2 = recRow[4];
    for (; k < count; ++k, ++m)
    {
        y[m] = (w[k] + c2 * y[m - 2]) + c1 * y[m - 1];
    }
}

YVecStatus YVEC_ENTRY(YIIRFloatFilter)(const float* src, float* dst, int len, YIIRState* state)
{
    const int status = CheckFilterArgs(src, dst, len, state, kYIIRFloatBiquadId);
    if (status != 0)
    {
        return status;
    }
    while (len > 0)
    {
        const int n = len < kYIIRChunk ? len : kYIIRChunk;
        const int sections = state->numSections;
        if (n <= 4 * sections)
        {
            for (int i = 0; i < n; ++i)
            {
                // A copy, so that src may be dst.
                const float x = src[i];
                YVEC_ENTRY(YIIRFloatBiquadStep)(&x, dst + i, state);
            }
        }
        else
        {
            const float* taps = static_cast<const float*>(state->taps);
            const float* num = static_cast<const float*>(state->numeratorTable);
            const float* rec = static_cast<const float*>(state->recursionTable);
            float* d = static_cast<float*>(state->delayLine);
            float* work = static_cast<float*>(state->workBuffer);
            for (int sec = 0; sec < sections; ++sec)
            {
                const float* x = sec == 0 ? src : dst;
                const float* t = taps + 5 * sec;
                const float* numRow = num + 12 * sec;
                const float* recRow = rec + 20 * sec;
                float* s = d + 2 * sec;
                YVEC_ENTRY(YIIRFloatBiquadNumerator)(x, work, n - 2, numRow);
                const float x0 = x[0];
                const float x1 = x[1];
                const float y0 = t[0] * x0 + s[0];
                const float y1 = kAvxSums ? ((s[1] - t[3] * y0) + t[1] * x0) + t[0] * x1
                                          : ((s[1] - t[3] * y0) + t[0] * x1) + t[1] * x0;
                dst[0] = y0;
                dst[1] = y1;
                // The feed-forward part of the new delay values, taken before
                // the outputs overwrite an in-place input.
                float s1 = numRow[8] * x[n - 2] + numRow[4] * x[n - 1];
                float s2 = numRow[8] * x[n - 1];
                YVEC_ENTRY(YIIRFloatBiquadRecursion)(work, dst, n - 2, recRow);
                s1 = s1 + (recRow[4] * dst[n - 2] + recRow[0] * dst[n - 1]);
                s2 = s2 + recRow[4] * dst[n - 1];
                s[0] = s1;
                s[1] = s2;
            }
        }
        src += n;
        dst += n;
        len -= n;
    }
    return YVecOk;
}

// ---- double kernels, levels 1 to 4 ----

void YVEC_ENTRY(YIIRDoubleBiquadStep)(const float* x, float* y, YIIRState* state)
{
    const int order = state->order;
    const double* row = static_cast<const double*>(state->stepTable);
    double* d = static_cast<double*>(state->delayLine);
    __m128d xv = _mm_set1_pd(static_cast<double>(*x));
    const __m128d zero = _mm_setzero_pd();
    for (int i = 0; i < order; i += 2, row += 6)
    {
        const __m128d s = _mm_load_pd(d + i); // s1 s2
        const __m128d yv = _mm_add_pd(_mm_mul_pd(xv, _mm_load_pd(row)), _mm_unpacklo_pd(s, s));
        const __m128d next =
            _mm_add_pd(_mm_mul_pd(_mm_load_pd(row + 2), xv),
                       _mm_add_pd(_mm_mul_pd(_mm_load_pd(row + 4), yv), _mm_unpackhi_pd(s, zero)));
        _mm_store_pd(d + i, next);
        xv = yv;
    }
    *y = static_cast<float>(_mm_cvtsd_f64(xv));
}

void YVEC_ENTRY(YIIRDoubleInputStage)(const float* src, double* w, int count, const double* numRow,
                                      int)
{
    DoubleNumerator([src](int i) { return WidenPair(src + i); },
                    [src](int i) { return static_cast<double>(src[i]); }, w, count, numRow, true);
}

void YVEC_ENTRY(YIIRDoubleInputStageFromDouble)(const double* src, double* w, int count,
                                                const double* numRow, int)
{
    // src may sit at any byte address.
    auto one = [src](int i) { return _mm_cvtsd_f64(_mm_loadl_pd(_mm_setzero_pd(), src + i)); };
    if ((reinterpret_cast<std::uintptr_t>(src) & 15) == 0)
    {
        DoubleNumerator([src](int i) { return _mm_load_pd(src + i); }, one, w, count, numRow, true);
    }
    else
    {
        DoubleNumerator([src](int i) { return _mm_loadu_pd(src + i); }, one, w, count, numRow,
                        false);
    }
}

void YVEC_ENTRY(YIIRDoubleOutputStageToDouble)(const double* w, double* y, int count,
                                               const double* recRow, int)
{
    DoubleRecursion(w, y, count, recRow, nullptr);
}

void YVEC_ENTRY(YIIRDoubleOutputStage)(const double* w, double* y, int count, const double* recRow,
                                       int, float* dst)
{
    DoubleRecursion(w, y, count, recRow, dst);
}

YVecStatus YVEC_ENTRY(YIIRDoubleFilter)(const float* src, float* dst, int len, YIIRState* state)
{
    const int status = CheckFilterArgs(src, dst, len, state, kYIIRDoubleBiquadId);
    if (status != 0)
    {
        return status;
    }
    while (len > 0)
    {
        const int n = len < kYIIRChunk ? len : kYIIRChunk;
        const int sections = state->numSections;
        if (n <= 4 * sections)
        {
            for (int i = 0; i < n; ++i)
            {
                const float x = src[i];
                YVEC_ENTRY(YIIRDoubleBiquadStep)(&x, dst + i, state);
            }
        }
        else
        {
            const double* taps = static_cast<const double*>(state->taps);
            const double* num = static_cast<const double*>(state->numeratorTable);
            const double* rec = static_cast<const double*>(state->recursionTable);
            double* d = static_cast<double*>(state->delayLine);
            double* work = static_cast<double*>(state->workBuffer);
            double* y = state->workBuffer2;
            for (int sec = 0; sec < sections; ++sec)
            {
                const double* t = taps + 5 * sec;
                const double* recRow = rec + 20 * sec;
                double* s = d + 2 * sec;
                double x0, x1, xLast2, xLast1, y0, y1;
                // The first section widens the float input; the later ones
                // run in place on the previous section's outputs.
                if (sec == 0)
                {
                    YVEC_ENTRY(YIIRDoubleInputStage)(src, work, n - 2, num, 2);
                    x0 = src[0];
                    x1 = src[1];
                    xLast2 = src[n - 2];
                    xLast1 = src[n - 1];
                    y0 = t[0] * x0 + s[0];
                    y1 = ((s[1] - t[3] * y0) + t[0] * x1) + t[1] * x0;
                }
                else
                {
                    YVEC_ENTRY(YIIRDoubleInputStageFromDouble)(y, work, n - 2, num + 6 * sec, 2);
                    x0 = y[0];
                    x1 = y[1];
                    xLast2 = y[n - 2];
                    xLast1 = y[n - 1];
                    y0 = t[0] * x0 + s[0];
                    y1 = ((s[1] - t[3] * y0) + t[1] * x0) + t[0] * x1;
                }
                y[0] = y0;
                y[1] = y1;
                const double s1 = t[2] * xLast2 + t[1] * xLast1;
                const double s2 = t[2] * xLast1;
                if (sec == sections - 1)
                {
                    dst[0] = static_cast<float>(y0);
                    dst[1] = static_cast<float>(y1);
                    YVEC_ENTRY(YIIRDoubleOutputStage)(work, y, n - 2, recRow, 2, dst);
                }
                else
                {
                    YVEC_ENTRY(YIIRDoubleOutputStageToDouble)(work, y, n - 2, recRow, 2);
                }
                s[0] = (recRow[4] * y[n - 2] + recRow[0] * y[n - 1]) + s1;
                s[1] = recRow[4] * y[n - 1] + s2;
            }
        }
        src += n;
        dst += n;
        len -= n;
    }
    return YVecOk;
}

#endif

#if YVEC_BUILDS_HERE(YIIRBiquadSectionBuilds)

void YVEC_ENTRY(YIIRFloatBiquadSection)(const float* src, float* dst, int len, const float* taps,
                                        float* state)
{
    const float b0 = taps[0], b1 = taps[1], b2 = taps[2], a1 = taps[3], a2 = taps[4];
    float x2 = state[0], x1 = state[1], y2 = state[2], y1 = state[3];
    for (int i = 0; i < len; ++i)
    {
        const float x = src[i];
        const float y = kAvxSums ? (((b0 * x + b1 * x1) + b2 * x2) - a1 * y1) - a2 * y2
                                 : (((b1 * x1 + b2 * x2) - a1 * y1) - a2 * y2) + b0 * x;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        dst[i] = y;
    }
    state[0] = x2;
    state[1] = x1;
    state[2] = y2;
    state[3] = y1;
}
#endif

#if YVEC_BUILDS_HERE(YIIRBlockMatrixBuilds)

int YVEC_ENTRY(YIIRFloatBlockMatrix8)(int order, const float* dividedTaps, float* matrix)
{
    if (order != 2)
    {
        return 0;
    }
    float m[15][8] = {};
    const float b0 = dividedTaps[0];
    const float b1 = dividedTaps[1];
    const float b2 = dividedTaps[2];
    const float a1 = dividedTaps[3];
    const float a2 = dividedTaps[4];
    for (int j = 0; j < 8; ++j)
    {
        m[j][j] = b2;
        m[j + 1][j] = b1;
        m[j + 2][j] = b0;
    }
    m[10][0] = -a2;
    m[11][0] = -a1;
    m[11][1] = -a2;
    for (int r = 0; r < 12; ++r)
    {
        m[r][1] = m[r][1] + (-a1) * m[r][0];
        for (int j = 2; j < 8; ++j)
        {
            m[r][j] = (m[r][j] + (-a1) * m[r][j - 1]) - a2 * m[r][j - 2];
        }
    }
    // The area may have any alignment: copy it byte for byte.
    unsigned char* outBytes = reinterpret_cast<unsigned char*>(matrix);
    const unsigned char* inBytes = reinterpret_cast<const unsigned char*>(m);
    for (unsigned i = 0; i < sizeof(m); ++i)
    {
        outBytes[i] = inBytes[i];
    }
    return 1;
}
#endif
