// Butterfly passes of the complex FFT eight lanes wide, level 4: the medium-order kernels whose
// first pass gathers in bit-reversed order, and the passes over bit-reversed points.
#if YVEC_LEVEL == 4

#include "vector/fft/YFFTRealSpec.h"
#include "vector/fft/YFFTSplit8Butterflies.h"
#include "vector/fft/YFFTTables.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

// Eight points of the split-8 layout, or two groups of four in pass 2: real parts, imaginary
// parts.
struct Oct
{
    __m256 re;
    __m256 im;
};

inline Oct Add(Oct a, Oct b)
{
    return {_mm256_add_ps(a.re, b.re), _mm256_add_ps(a.im, b.im)};
}

inline Oct Sub(Oct a, Oct b)
{
    return {_mm256_sub_ps(a.re, b.re), _mm256_sub_ps(a.im, b.im)};
}

// a + (-i) b forward, a + i b inverse.
template <bool Inv> inline Oct AddRot(Oct a, Oct b)
{
    if constexpr (Inv)
    {
        return {_mm256_sub_ps(a.re, b.im), _mm256_add_ps(a.im, b.re)};
    }
    else
    {
        return {_mm256_add_ps(a.re, b.im), _mm256_sub_ps(a.im, b.re)};
    }
}

// a - (-i) b forward, a - i b inverse.
template <bool Inv> inline Oct SubRot(Oct a, Oct b)
{
    return AddRot<!Inv>(a, b);
}

// x times the twiddle (c, s) = (cos, -sin); the inverse takes its conjugate.
template <bool Inv> inline Oct Twist(Oct x, __m256 c, __m256 s)
{
    if constexpr (Inv)
    {
        return {_mm256_add_ps(_mm256_mul_ps(x.re, c), _mm256_mul_ps(x.im, s)),
                _mm256_sub_ps(_mm256_mul_ps(x.im, c), _mm256_mul_ps(x.re, s))};
    }
    else
    {
        return {_mm256_sub_ps(_mm256_mul_ps(x.re, c), _mm256_mul_ps(x.im, s)),
                _mm256_add_ps(_mm256_mul_ps(x.im, c), _mm256_mul_ps(x.re, s))};
    }
}

// Table power k of a pass block: eight cosines, then eight negated sines.
template <bool Inv> inline Oct TwistBy(Oct x, const float* block, int k)
{
    const float* w = block + 16 * (k - 1);
    return Twist<Inv>(x, _mm256_load_ps(w), _mm256_load_ps(w + 8));
}

inline Oct LoadOct(const float* p)
{
    return {_mm256_load_ps(p), _mm256_load_ps(p + 8)};
}

// Where a pass puts a block of eight results: back into the aligned working area, into data as
// two split-4 blocks, or into data as interleaved points. The last two need no alignment.
enum class Output
{
    Area,
    Quads,
    Points,
    AddedPoints // interleaved points times the factor added to those in place
};

template <Output Out> inline void StoreOct(float* p, Oct v, float factor = 1.0f)
{
    if constexpr (Out == Output::Area)
    {
        _mm256_store_ps(p, v.re);
        _mm256_store_ps(p + 8, v.im);
    }
    else if constexpr (Out == Output::Quads)
    {
        _mm_storeu_ps(p, _mm256_castps256_ps128(v.re));
        _mm_storeu_ps(p + 4, _mm256_castps256_ps128(v.im));
        _mm_storeu_ps(p + 8, _mm256_extractf128_ps(v.re, 1));
        _mm_storeu_ps(p + 12, _mm256_extractf128_ps(v.im, 1));
    }
    else
    {
        const __m256 lo = _mm256_unpacklo_ps(v.re, v.im); // points 0, 1 | 4, 5
        const __m256 hi = _mm256_unpackhi_ps(v.re, v.im); // points 2, 3 | 6, 7
        if constexpr (Out == Output::AddedPoints)
        {
            // Points 0 .. 3 and 4 .. 7 whole, so that each sum reads and writes 32 bytes.
            const __m256 f = _mm256_set1_ps(factor);
            const __m256 first = _mm256_permute2f128_ps(lo, hi, 0x20);
            const __m256 second = _mm256_permute2f128_ps(lo, hi, 0x31);
            _mm256_storeu_ps(p, _mm256_add_ps(_mm256_loadu_ps(p), _mm256_mul_ps(first, f)));
            _mm256_storeu_ps(p + 8,
                             _mm256_add_ps(_mm256_loadu_ps(p + 8), _mm256_mul_ps(second, f)));
        }
        else
        {
            const __m128 pieces[4] = {_mm256_castps256_ps128(lo), _mm256_castps256_ps128(hi),
                                      _mm256_extractf128_ps(lo, 1), _mm256_extractf128_ps(hi, 1)};
            for (int k = 0; k < 4; ++k)
                _mm_storeu_ps(p + 4 * k, pieces[k]);
        }
    }
}

// (-i) x forward, i x inverse, on four interleaved points: the parts exchanged and one of them
// negated.
template <bool Inv> inline __m256 RotatePoints(__m256 x)
{
    const __m256 swapped = _mm256_permute_ps(x, _MM_SHUFFLE(2, 3, 0, 1));
    const __m256 odd = _mm256_castsi256_ps(
        _mm256_set_epi32(static_cast<int>(0x80000000), 0, static_cast<int>(0x80000000), 0,
                         static_cast<int>(0x80000000), 0, static_cast<int>(0x80000000), 0));
    const __m256 even = _mm256_castsi256_ps(
        _mm256_set_epi32(0, static_cast<int>(0x80000000), 0, static_cast<int>(0x80000000), 0,
                         static_cast<int>(0x80000000), 0, static_cast<int>(0x80000000)));
    return _mm256_xor_ps(swapped, Inv ? even : odd);
}

// The first pass: the four-point transforms of four interleaved points x0 .. x3 in each of four
// lanes d, where x0, x1, x2, x3 hold the residues 0, 2, 1, 3 of the four-point sub-transform.
// Lane d's results y0 .. y3 are written as one split-4 block to blocks[d].
template <bool Inv>
inline void FirstRadix4(__m256 x0, __m256 x1, __m256 x2, __m256 x3, float* const blocks[4])
{
    const __m256 s01 = _mm256_add_ps(x0, x1);
    const __m256 d01 = _mm256_sub_ps(x0, x1);
    const __m256 s23 = _mm256_add_ps(x2, x3);
    const __m256 r23 = RotatePoints<Inv>(_mm256_sub_ps(x2, x3));
    const __m256 y0 = _mm256_add_ps(s01, s23);
    const __m256 y1 = _mm256_add_ps(d01, r23);
    const __m256 y2 = _mm256_sub_ps(s01, s23);
    const __m256 y3 = _mm256_sub_ps(d01, r23);
    // Transposed so that each lane's four results become one block.
    const __m256 a = _mm256_unpacklo_ps(y0, y1); // lanes 0 | 2: y0.re y1.re y0.im y1.im
    const __m256 b = _mm256_unpacklo_ps(y2, y3);
    const __m256 c = _mm256_unpackhi_ps(y0, y1); // lanes 1 | 3
    const __m256 d = _mm256_unpackhi_ps(y2, y3);
    const __m256 re02 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 im02 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 re13 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 im13 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(3, 2, 3, 2));
    _mm256_store_ps(blocks[0], _mm256_permute2f128_ps(re02, im02, 0x20));
    _mm256_store_ps(blocks[1], _mm256_permute2f128_ps(re13, im13, 0x20));
    _mm256_store_ps(blocks[2], _mm256_permute2f128_ps(re02, im02, 0x31));
    _mm256_store_ps(blocks[3], _mm256_permute2f128_ps(re13, im13, 0x31));
}

// The first pass over points in bit-reversed order: quads 4i .. 4i + 3 go through the lanes, so
// the four loaded rows are transposed in units of one point first. Reading all 32 floats before
// writing them keeps the pass exact when area is data.
template <bool Inv> void GroupedFirstPass(const float* data, float* area, long long points)
{
    for (long long q = 0; q < points / 4; q += 4)
    {
        const float* p = data + 8 * q;
        const __m256d v0 = _mm256_castps_pd(_mm256_loadu_ps(p));
        const __m256d v1 = _mm256_castps_pd(_mm256_loadu_ps(p + 8));
        const __m256d v2 = _mm256_castps_pd(_mm256_loadu_ps(p + 16));
        const __m256d v3 = _mm256_castps_pd(_mm256_loadu_ps(p + 24));
        const __m256d t0 = _mm256_unpacklo_pd(v0, v1);
        const __m256d t1 = _mm256_unpackhi_pd(v0, v1);
        const __m256d t2 = _mm256_unpacklo_pd(v2, v3);
        const __m256d t3 = _mm256_unpackhi_pd(v2, v3);
        float* out = area + 8 * q;
        float* const blocks[4] = {out, out + 8, out + 16, out + 24};
        FirstRadix4<Inv>(_mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x20)),
                         _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x20)),
                         _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x31)),
                         _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x31)), blocks);
    }
}

// The first pass of the medium-order kernels: group j reads four consecutive points at each
// quarter of the input, starting at 4 rev(j) (twice the table entry 4j), and its lane d goes to
// block j of quarter rev2(d). The loop runs by count, not by the table's terminating zero.
template <bool Inv>
void GatheringFirstPass(const float* src, float* area, long long points, const int* bitReverse)
{
    const long long quarter = points / 4;
    const long long groups = points / 16;
    const auto load = [](const float* p) { return _mm256_loadu_ps(p); };
    for (long long j = 0; j < groups; ++j)
    {
        const float* p = src + (j == 0 ? 0 : 4LL * bitReverse[4 * j]);
        float* out = area + 8 * j;
        float* const blocks[4] = {out, out + 4 * quarter, out + 2 * quarter, out + 6 * quarter};
        FirstRadix4<Inv>(load(p), load(p + 4 * quarter), load(p + 2 * quarter),
                         load(p + 6 * quarter), blocks);
    }
}

// The same pass with the result in the place of the input (data 32-byte aligned): group j reads
// the quads at rev(j) and writes those at j, so each group runs with its partner, both read
// before either is written. The pairs are walked without a test: with j's k = log2(groups) bits
// taken as a high part a and a low part b of h bits each (and a middle bit between them when k
// is odd), rev(j) has rev(b) for its high part and rev(a) for its low part, so the groups with
// b = rev(a) are their own partners and the others pair as (a, rev(u)) and (u, rev(a)), u > a.
template <bool Inv, bool Windowed = false>
void GatheringFirstPassInPlace(float* data, long long points, const int* bitReverse,
                               const float* window = nullptr)
{
    const long long quarter = points / 4;
    const int k = __builtin_ctzll(static_cast<unsigned long long>(points / 16));
    const int h = k / 2;
    const long long halves = 1LL << h;
    const long long middles = 1LL << (k % 2);
    // rev_h(u), through the table's k-bit reversal of u placed in the high bits.
    const auto reversed = [&](long long u)
    { return u == 0 ? 0LL : static_cast<long long>(bitReverse[4 * (u << (k - h))] / 2); };
    const auto load = [&](const float* p)
    {
        const __m256 x = _mm256_load_ps(p);
        if constexpr (Windowed)
            return _mm256_mul_ps(x, _mm256_loadu_ps(window + (p - data)));
        else
            return x;
    };
    const auto loadGroup = [&](const float* p, __m256 x[4])
    {
        x[0] = load(p);
        x[1] = load(p + 4 * quarter);
        x[2] = load(p + 2 * quarter);
        x[3] = load(p + 6 * quarter);
    };
    const auto storeGroup = [&](float* out, const __m256 x[4])
    {
        float* const blocks[4] = {out, out + 4 * quarter, out + 2 * quarter, out + 6 * quarter};
        FirstRadix4<Inv>(x[0], x[1], x[2], x[3], blocks);
    };
    for (long long a = 0; a < halves; ++a)
    {
        const long long reversedA = reversed(a);
        for (long long middle = 0; middle < middles; ++middle)
        {
            const long long base = (a << (h + k % 2)) | (middle << h);
            __m256 x[4];
            __m256 y[4];
            loadGroup(data + 8 * (base | reversedA), x);
            storeGroup(data + 8 * (base | reversedA), x);
            for (long long u = a + 1; u < halves; ++u)
            {
                float* const mine = data + 8 * (base | reversed(u));
                float* const theirs = data + 8 * ((u << (h + k % 2)) | (middle << h) | reversedA);
                loadGroup(theirs, x);
                loadGroup(mine, y);
                storeGroup(mine, x);
                storeGroup(theirs, y);
            }
        }
    }
}

// Pass 2: radix 4 over groups of 16 points with the twiddles of the 16-point circle, two groups
// per step (one per 128-bit half), split-4 blocks in and split-8 blocks out. Returns the table
// after its 24 floats.
template <bool Inv> const float* SecondPass(float* area, long long points, const float* twiddles)
{
    const __m256 c1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles));
    const __m256 s1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles + 4));
    const __m256 c2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles + 8));
    const __m256 s2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles + 12));
    const __m256 c3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles + 16));
    const __m256 s3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(twiddles + 20));
    for (float* p = area; p < area + 2 * points; p += 64)
    {
        Oct x[4];
        for (int b = 0; b < 4; ++b)
        {
            const __m256 first = _mm256_load_ps(p + 8 * b);
            const __m256 second = _mm256_load_ps(p + 32 + 8 * b);
            x[b] = {_mm256_permute2f128_ps(first, second, 0x20),
                    _mm256_permute2f128_ps(first, second, 0x31)};
        }
        const Oct u1 = Twist<Inv>(x[1], c2, s2);
        const Oct u2 = Twist<Inv>(x[2], c1, s1);
        const Oct u3 = Twist<Inv>(x[3], c3, s3);
        const Oct e0 = Add(x[0], u1);
        const Oct e1 = Sub(x[0], u1);
        const Oct e2 = Add(u2, u3);
        const Oct e3 = Sub(u2, u3);
        const Oct y0 = Add(e0, e2);
        const Oct y1 = AddRot<Inv>(e1, e3);
        const Oct y2 = Sub(e0, e2);
        const Oct y3 = SubRot<Inv>(e1, e3);
        _mm256_store_ps(p, _mm256_permute2f128_ps(y0.re, y1.re, 0x20));
        _mm256_store_ps(p + 8, _mm256_permute2f128_ps(y0.im, y1.im, 0x20));
        _mm256_store_ps(p + 16, _mm256_permute2f128_ps(y2.re, y3.re, 0x20));
        _mm256_store_ps(p + 24, _mm256_permute2f128_ps(y2.im, y3.im, 0x20));
        _mm256_store_ps(p + 32, _mm256_permute2f128_ps(y0.re, y1.re, 0x31));
        _mm256_store_ps(p + 40, _mm256_permute2f128_ps(y0.im, y1.im, 0x31));
        _mm256_store_ps(p + 48, _mm256_permute2f128_ps(y2.re, y3.re, 0x31));
        _mm256_store_ps(p + 56, _mm256_permute2f128_ps(y2.im, y3.im, 0x31));
    }
    return twiddles + 24;
}

// Radix 4 on one block of eight butterflies: the positions hold the residues 0, 2, 1, 3 and take
// the table powers 2, 1 and 3.
template <bool Inv, Output Out>
inline void Radix4(const float* in, float* out, long long step, const float* w, float factor)
{
    const Oct u0 = LoadOct(in);
    const Oct u1 = TwistBy<Inv>(LoadOct(in + step), w, 2);
    const Oct u2 = TwistBy<Inv>(LoadOct(in + 2 * step), w, 1);
    const Oct u3 = TwistBy<Inv>(LoadOct(in + 3 * step), w, 3);
    const Oct e0 = Add(u0, u1);
    const Oct e1 = Sub(u0, u1);
    const Oct e2 = Add(u2, u3);
    const Oct e3 = Sub(u2, u3);
    StoreOct<Out>(out, Add(e0, e2), factor);
    StoreOct<Out>(out + step, AddRot<Inv>(e1, e3), factor);
    StoreOct<Out>(out + 2 * step, Sub(e0, e2), factor);
    StoreOct<Out>(out + 3 * step, SubRot<Inv>(e1, e3), factor);
}

// Radix 8 on one block of eight butterflies: position t holds residue rev3(t) and takes the
// power 4, 2, 6, 1, 5, 3, 7 for t = 1 .. 7. The eighth-circle rotations multiply each part by
// the diagonal constant before the sum.
template <bool Inv, Output Out>
inline void Radix8(const float* in, float* out, long long step, const float* w, float factor)
{
    static constexpr int Powers[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Oct a[8];
    a[0] = LoadOct(in);
    for (int t = 1; t < 8; ++t)
    {
        a[t] = TwistBy<Inv>(LoadOct(in + t * step), w, Powers[t]);
    }
    const Oct e0 = Add(a[0], a[1]);
    const Oct e1 = Sub(a[0], a[1]);
    const Oct e2 = Add(a[2], a[3]);
    const Oct e3 = Sub(a[2], a[3]);
    const Oct e4 = Add(a[4], a[5]);
    const Oct e5 = Sub(a[4], a[5]);
    const Oct e6 = Add(a[6], a[7]);
    const Oct e7 = Sub(a[6], a[7]);
    const Oct s02 = Add(e0, e2);
    const Oct s46 = Add(e4, e6);
    const Oct f = Sub(e0, e2);
    const Oct h = Sub(e4, e6);
    const Oct a1 = AddRot<Inv>(e1, e3);
    const Oct a3 = SubRot<Inv>(e1, e3);
    const Oct b1 = AddRot<Inv>(e5, e7);
    const Oct b3 = SubRot<Inv>(e5, e7);

    // b1 W_8 and b3 W_8^3 forward, b1 conj(W_8) and b3 conj(W_8^3) inverse.
    const __m256 r = _mm256_castsi256_ps(_mm256_set1_epi32(0x3F3504F4));
    const __m256 minusR = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0xBF3504F4)));
    const __m256 p1re = _mm256_mul_ps(r, b1.re);
    const __m256 p1im = _mm256_mul_ps(r, b1.im);
    const __m256 p3re = _mm256_mul_ps(minusR, b3.re);
    const __m256 p3im = _mm256_mul_ps(minusR, b3.im);
    Oct q1;
    Oct q3;
    if constexpr (Inv)
    {
        q1 = {_mm256_sub_ps(p1re, p1im), _mm256_add_ps(p1im, p1re)};
        q3 = {_mm256_add_ps(p3re, p3im), _mm256_sub_ps(p3im, p3re)};
    }
    else
    {
        q1 = {_mm256_add_ps(p1re, p1im), _mm256_sub_ps(p1im, p1re)};
        q3 = {_mm256_sub_ps(p3re, p3im), _mm256_add_ps(p3im, p3re)};
    }

    StoreOct<Out>(out, Add(s02, s46), factor);
    StoreOct<Out>(out + step, Add(a1, q1), factor);
    StoreOct<Out>(out + 2 * step, AddRot<Inv>(f, h), factor);
    StoreOct<Out>(out + 3 * step, Add(a3, q3), factor);
    StoreOct<Out>(out + 4 * step, Sub(s02, s46), factor);
    StoreOct<Out>(out + 5 * step, Sub(a1, q1), factor);
    StoreOct<Out>(out + 6 * step, SubRot<Inv>(f, h), factor);
    StoreOct<Out>(out + 7 * step, Sub(a3, q3), factor);
}

// One pass of radix R over sub-transforms of span points: each group of R span points becomes one
// sub-transform, block by block, each block of eight butterflies with its own twiddle block; the
// blocks restart for every group. Each butterfly writes the places it read (in out). Returns the
// next pass's twiddles.
template <int R, bool Inv, Output Out>
const float* Pass(const float* in, float* out, long long points, long long span,
                  const float* twiddles, float factor = 1.0f)
{
    const long long step = 2 * span;
    const long long blockFloats = 16 * (R - 1);
    for (long long g = 0; g < 2 * points; g += R * step)
    {
        const float* w = twiddles;
        for (long long p = g; p < g + step; p += 16, w += blockFloats)
        {
            if constexpr (R == 4)
            {
                Radix4<Inv, Out>(in + p, out + p, step, w, factor);
            }
            else
            {
                Radix8<Inv, Out>(in + p, out + p, step, w, factor);
            }
        }
    }
    return twiddles + blockFloats * (span / 8);
}

// Passes 2 to the last on the area; the last one writes out in the given layout.
template <bool Inv, Output Out>
void LaterPasses(float* area, float* out, long long points, const float* twiddles,
                 float factor = 1.0f)
{
    int radices[16];
    const int m = __builtin_ctzll(static_cast<unsigned long long>(points));
    const int passes = YFFTButterflyPlan(YFFTLevelAvx, m, radices);
    const float* w = SecondPass<Inv>(area, points, twiddles);
    long long span = 16;
    for (int i = 1; i < passes - 1; ++i)
    {
        w = radices[i] == 8 ? Pass<8, Inv, Output::Area>(area, area, points, span, w)
                            : Pass<4, Inv, Output::Area>(area, area, points, span, w);
        span *= radices[i];
    }
    if (radices[passes - 1] == 8)
    {
        Pass<8, Inv, Out>(area, out, points, span, w, factor);
    }
    else
    {
        Pass<4, Inv, Out>(area, out, points, span, w, factor);
    }
}

template <bool Inv>
void MediumOrder(const float* src, float* dst, int points, const float* twiddles,
                 const int* bitReverse, float* work)
{
    GatheringFirstPass<Inv>(src, work, points, bitReverse);
    LaterPasses<Inv, Output::Points>(work, dst, points, twiddles);
}

template <bool Inv>
void Butterflies(float* data, int points, const float* twiddles, float* work, int outputMode)
{
    float* area = (reinterpret_cast<uintptr_t>(data) & 31) == 0 ? data : work;
    GroupedFirstPass<Inv>(data, area, points);
    if (outputMode == 1)
    {
        LaterPasses<Inv, Output::Points>(area, data, points, twiddles);
    }
    else
    {
        LaterPasses<Inv, Output::Quads>(area, data, points, twiddles);
    }
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

void YFFTFwdMediumOrder_Avx(const float* src, float* dst, int points, const float* twiddles,
                            const int* bitReverse, float* work)
{
    MediumOrder<false>(src, dst, points, twiddles, bitReverse, work);
}

void YFFTInvMediumOrder_Avx(const float* src, float* dst, int points, const float* twiddles,
                            const int* bitReverse, float* work)
{
    MediumOrder<true>(src, dst, points, twiddles, bitReverse, work);
}

void YFFTFwdMediumOrderWindowed_Avx(const float* src, const float* window, float* dst, int points,
                                    const float* twiddles, const int* bitReverse, float* work)
{
    if (work == src)
    {
        GatheringFirstPassInPlace<false, true>(work, points, bitReverse, window);
    }
    else
    {
        // The products go to the area in order first: read at the gathering's scattered places,
        // the input and the window would each come from far in the caches, twice per line.
        for (long long i = 0; i < 2LL * points; i += 8)
            _mm256_store_ps(work + i,
                            _mm256_mul_ps(_mm256_loadu_ps(src + i), _mm256_loadu_ps(window + i)));
        GatheringFirstPassInPlace<false>(work, points, bitReverse);
    }
    LaterPasses<false, Output::Points>(work, dst, points, twiddles);
}

void YFFTInvMediumOrderAdd_Avx(float* src, float* dst, float factor, int points,
                               const float* twiddles, const int* bitReverse, float* work)
{
    if (work == src)
        GatheringFirstPassInPlace<true>(work, points, bitReverse);
    else
        GatheringFirstPass<true>(src, work, points, bitReverse);
    LaterPasses<true, Output::AddedPoints>(work, dst, points, twiddles, factor);
}

void YFFTFwdButterflies_Avx(float* data, int points, const float* twiddles, float* work,
                            int outputMode)
{
    Butterflies<false>(data, points, twiddles, work, outputMode);
}

void YFFTInvButterflies_Avx(float* data, int points, const float* twiddles, float* work,
                            int outputMode)
{
    Butterflies<true>(data, points, twiddles, work, outputMode);
}

#endif
