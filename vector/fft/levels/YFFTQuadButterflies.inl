// Butterfly passes of the complex FFT in the quad-split layout, levels 1 to 3: the passes over
// bit-reversed points and the fused kernel whose first pass gathers in bit-reversed order.
#include "vector/fft/YFFTQuadButterflies.h"

#if YVEC_BUILDS_HERE(YFFTQuadButterflyBuilds)

#include "vector/fft/YFFTQuadMath.h"
#include "vector/fft/YFFTTables.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

// Where a pass puts its results: back into the aligned working area, into the destination in
// the quad-split layout, or into the destination as interleaved points.
enum class Output
{
    Area,
    Blocks,
    Points
};

template <Output Out> inline void StoreBlock(float* p, Quad q)
{
    if constexpr (Out == Output::Area)
    {
        StoreQuad(p, q);
    }
    else if constexpr (Out == Output::Blocks)
    {
        _mm_storeu_ps(p, q.re);
        _mm_storeu_ps(p + 4, q.im);
    }
    else
    {
        _mm_storeu_ps(p, _mm_unpacklo_ps(q.re, q.im));
        _mm_storeu_ps(p + 4, _mm_unpackhi_ps(q.re, q.im));
    }
}

// The radix-8 rotation constant, one unit in the last place above the float nearest to sqrt(1/2).
inline __m128 Diagonal()
{
    return _mm_castsi128_ps(_mm_set1_epi32(0x3F3504F4));
}

// The twiddle of table power r within a quad record.
inline const float* Power(const float* record, int r)
{
    return record + 8 * (r - 1);
}

// Radix 4: the positions hold the residues 0, 2, 1, 3, so they take the powers 2, 1 and 3.
template <bool Inv, Output Out>
inline void Radix4(const float* in, float* out, long long span, const float* w)
{
    const long long step = 2 * span;
    const Quad a0 = LoadQuad(in);
    const Quad t1 = Twist<Inv>(LoadQuad(in + step), Power(w, 2));
    const Quad t2 = Twist<Inv>(LoadQuad(in + 2 * step), Power(w, 1));
    const Quad t3 = Twist<Inv>(LoadQuad(in + 3 * step), Power(w, 3));
    const Quad s01 = Add(a0, t1);
    const Quad d01 = Sub(a0, t1);
    const Quad s23 = Add(t2, t3);
    const Quad d23 = Sub(t2, t3);
    StoreBlock<Out>(out, Add(s01, s23));
    StoreBlock<Out>(out + step, AddRot<Inv>(d01, d23));
    StoreBlock<Out>(out + 2 * step, Sub(s01, s23));
    StoreBlock<Out>(out + 3 * step, SubRot<Inv>(d01, d23));
}

// Radix 8: position p holds residue rev_3(p) and takes the power 4, 2, 6, 1, 5, 3, 7 for
// p = 1 .. 7. The odd outputs turn the d45 / d67 terms by the eighth-circle rotations, as sums
// scaled by the diagonal constant.
template <bool Inv, Output Out>
inline void Radix8(const float* in, float* out, long long span, const float* w)
{
    const long long step = 2 * span;
    const Quad b0 = LoadQuad(in);
    const Quad b1 = Twist<Inv>(LoadQuad(in + step), Power(w, 4));
    const Quad b2 = Twist<Inv>(LoadQuad(in + 2 * step), Power(w, 2));
    const Quad b3 = Twist<Inv>(LoadQuad(in + 3 * step), Power(w, 6));
    const Quad s01 = Add(b0, b1);
    const Quad d01 = Sub(b0, b1);
    const Quad s23 = Add(b2, b3);
    const Quad d23 = Sub(b2, b3);
    const Quad a0 = Add(s01, s23);
    const Quad a1 = Sub(s01, s23);
    const Quad y1 = AddRot<Inv>(d01, d23);
    const Quad y3 = SubRot<Inv>(d01, d23);

    const Quad b4 = Twist<Inv>(LoadQuad(in + 4 * step), Power(w, 1));
    const Quad b5 = Twist<Inv>(LoadQuad(in + 5 * step), Power(w, 5));
    const Quad b6 = Twist<Inv>(LoadQuad(in + 6 * step), Power(w, 3));
    const Quad b7 = Twist<Inv>(LoadQuad(in + 7 * step), Power(w, 7));
    const Quad s45 = Add(b4, b5);
    const Quad d45 = Sub(b4, b5);
    const Quad s67 = Add(b6, b7);
    const Quad d67 = Sub(b6, b7);
    const Quad c0 = Add(s45, s67);
    const Quad c1 = Sub(s45, s67);

    // (alpha, beta) and (gamma, delta) of the eighth-circle terms.
    const __m128 c = Diagonal();
    const __m128 minusC = _mm_xor_ps(c, _mm_set1_ps(-0.0f));
    const Quad u = AddRot<Inv>(d45, d67);
    const Quad v = SubRot<Inv>(d45, d67);
    const __m128 alpha = _mm_mul_ps(u.re, c);
    const __m128 beta = _mm_mul_ps(u.im, c);
    const __m128 gamma = _mm_mul_ps(v.re, minusC);
    const __m128 delta = _mm_mul_ps(v.im, minusC);
    Quad z1;
    Quad z3;
    if constexpr (Inv)
    {
        z1 = {_mm_sub_ps(alpha, beta), _mm_add_ps(alpha, beta)};
        z3 = {_mm_add_ps(gamma, delta), _mm_sub_ps(delta, gamma)};
    }
    else
    {
        z1 = {_mm_add_ps(alpha, beta), _mm_sub_ps(beta, alpha)};
        z3 = {_mm_sub_ps(gamma, delta), _mm_add_ps(gamma, delta)};
    }

    StoreBlock<Out>(out, Add(a0, c0));
    StoreBlock<Out>(out + step, Add(y1, z1));
    StoreBlock<Out>(out + 2 * step, AddRot<Inv>(a1, c1));
    StoreBlock<Out>(out + 3 * step, Add(y3, z3));
    StoreBlock<Out>(out + 4 * step, Sub(a0, c0));
    StoreBlock<Out>(out + 5 * step, Sub(y1, z1));
    StoreBlock<Out>(out + 6 * step, SubRot<Inv>(a1, c1));
    StoreBlock<Out>(out + 7 * step, Sub(y3, z3));
}

// One pass of radix R over sub-transforms of span points: each group of R * span points becomes
// one sub-transform, quad by quad, each quad with its own twiddle record; the records restart
// for every group. Each step writes the blocks it read (at the same places in out). Returns the
// next pass's records.
template <int R, bool Inv, Output Out>
const float* Pass(const float* in, float* out, long long points, long long span,
                  const float* twiddles)
{
    const long long record = 8 * (R - 1);
    for (long long base = 0; base < points; base += R * span)
    {
        const float* w = twiddles;
        for (long long k = base; k < base + span; k += 4, w += record)
        {
            if constexpr (R == 8)
            {
                Radix8<Inv, Out>(in + 2 * k, out + 2 * k, span, w);
            }
            else
            {
                Radix4<Inv, Out>(in + 2 * k, out + 2 * k, span, w);
            }
        }
    }
    return twiddles + record * (span / 4);
}

template <int R, bool Inv>
const float* LastPass(const float* area, float* dst, long long points, long long span,
                      const float* twiddles, bool interleaved)
{
    return interleaved ? Pass<R, Inv, Output::Points>(area, dst, points, span, twiddles)
                       : Pass<R, Inv, Output::Blocks>(area, dst, points, span, twiddles);
}

// The passes after the four-point pass, in the level's radix plan, in the working area; the last
// writes dst.
template <bool Inv>
void RadixPasses(float* area, float* dst, long long points, const float* twiddles, bool interleaved)
{
    int radices[16];
    const int passes = YFFTButterflyPlan(YVEC_LEVEL, __builtin_ctzll(points), radices);
    long long span = 4;
    for (int i = 0; i < passes; ++i)
    {
        const bool eight = radices[i] == 8;
        if (i == passes - 1)
        {
            eight ? LastPass<8, Inv>(area, dst, points, span, twiddles, interleaved)
                  : LastPass<4, Inv>(area, dst, points, span, twiddles, interleaved);
        }
        else
        {
            twiddles = eight ? Pass<8, Inv, Output::Area>(area, area, points, span, twiddles)
                             : Pass<4, Inv, Output::Area>(area, area, points, span, twiddles);
        }
        span *= radices[i];
    }
}

inline __m128 SignMask(bool l0, bool l1, bool l2, bool l3)
{
    const float n = -0.0f;
    return _mm_setr_ps(l0 ? n : 0.0f, l1 ? n : 0.0f, l2 ? n : 0.0f, l3 ? n : 0.0f);
}

// The four-point transform of the interleaved points x0 x1 (first) and x2 x3 (second) into one
// block: X0 = s0 + s1, X2 = s0 - s1 and X1, X3 = d0 -+ i d1 forward (d0 +- i d1 inverse), with
// s0, d0 = x0 +- x1 and s1, d1 = x2 +- x3. A negated operand added equals the subtraction.
template <bool Inv> inline Quad FourPoint(__m128 first, __m128 second)
{
    const __m128 a = _mm_shuffle_ps(first, second, _MM_SHUFFLE(1, 0, 1, 0)); // x0, x2
    const __m128 b = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 2, 3, 2)); // x1, x3
    const __m128 s = _mm_add_ps(a, b);                                       // s0, s1
    const __m128 d = _mm_sub_ps(a, b);                                       // d0, d1
    const __m128 lo = _mm_unpacklo_ps(s, d); // s0.re d0.re s0.im d0.im
    const __m128 hi = _mm_unpackhi_ps(s, d); // s1.re d1.re s1.im d1.im
    const __m128 reLeft = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 imLeft = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 reRight = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(3, 0, 3, 0)); // s1.re d1.im
    const __m128 imRight = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 2, 1, 2)); // s1.im d1.re
    const __m128 reSigns =
        Inv ? SignMask(false, true, true, false) : SignMask(false, false, true, true);
    const __m128 imSigns =
        Inv ? SignMask(false, false, true, true) : SignMask(false, true, true, false);
    return {_mm_add_ps(reLeft, _mm_xor_ps(reRight, reSigns)),
            _mm_add_ps(imLeft, _mm_xor_ps(imRight, imSigns))};
}

template <bool Inv> void FourPointPass(const float* data, float* area, long long points)
{
    for (long long p = 0; p < points; p += 4)
    {
        const Quad y = FourPoint<Inv>(_mm_loadu_ps(data + 2 * p), _mm_loadu_ps(data + 2 * p + 4));
        _mm_store_ps(area + 2 * p, y.re);
        _mm_store_ps(area + 2 * p + 4, y.im);
    }
}

// The four-point transforms of two blocks at once from u0 .. u3, each holding one point for the
// first block and the next point for the second: stores them at first and second.
template <bool Inv>
inline void GatheredFourPoint(__m128 u0, __m128 u1, __m128 u2, __m128 u3, float* first,
                              float* second)
{
    const __m128 s0 = _mm_add_ps(u0, u1);
    const __m128 d0 = _mm_sub_ps(u0, u1);
    const __m128 s1 = _mm_add_ps(u2, u3);
    const __m128 d1 = _mm_sub_ps(u2, u3);
    // -i d1: (d1.im, -d1.re) per point.
    const __m128 r = _mm_xor_ps(_mm_shuffle_ps(d1, d1, _MM_SHUFFLE(2, 3, 0, 1)),
                                SignMask(false, true, false, true));
    const __m128 y0 = _mm_add_ps(s0, s1);
    const __m128 y2 = _mm_sub_ps(s0, s1);
    const __m128 y1 = Inv ? _mm_sub_ps(d0, r) : _mm_add_ps(d0, r);
    const __m128 y3 = Inv ? _mm_add_ps(d0, r) : _mm_sub_ps(d0, r);
    const __m128 lo01 = _mm_unpacklo_ps(y0, y1);
    const __m128 lo23 = _mm_unpacklo_ps(y2, y3);
    const __m128 hi01 = _mm_unpackhi_ps(y0, y1);
    const __m128 hi23 = _mm_unpackhi_ps(y2, y3);
    _mm_store_ps(first, _mm_movelh_ps(lo01, lo23));
    _mm_store_ps(first + 4, _mm_movehl_ps(lo23, lo01));
    _mm_store_ps(second, _mm_movelh_ps(hi01, hi23));
    _mm_store_ps(second + 4, _mm_movehl_ps(hi23, hi01));
}

// The first pass of the fused kernel: block b of the area gets the four-point transform of the
// points that the bit-reversal permutation puts at 4b .. 4b + 3, r = rev(4b), r + P/2, r + P/4
// and r + 3P/4. Points r and r + 1 are read together and serve blocks b and b + P/8; the table
// entry T[4i] = rev(8i) gives r for block 2i, and r + P/8 is the source of block 2i + 1. The
// table is read by count.
template <bool Inv>
void GatherPass(const float* src, float* area, long long points, const int32_t* table)
{
    const long long eighth = points / 8;
    const float* q1 = src + points / 2;     // P/4 points further
    const float* q2 = src + points;         // P/2
    const float* q3 = src + 3 * points / 2; // 3P/4
    for (long long i = 0; i < points / 16; ++i)
    {
        for (long long half = 0; half < 2; ++half)
        {
            const long long r = 2 * (table[4 * i] + half * eighth);
            const long long b = 2 * i + half;
            GatheredFourPoint<Inv>(_mm_loadu_ps(src + r), _mm_loadu_ps(q2 + r),
                                   _mm_loadu_ps(q1 + r), _mm_loadu_ps(q3 + r), area + 8 * b,
                                   area + 8 * (b + eighth));
        }
    }
}

inline bool Aligned16(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

template <bool Inv>
void Butterflies(float* data, std::uint64_t points, const float* twiddles, std::uint8_t* work,
                 std::int32_t layout)
{
    float* area = Aligned16(data) ? data : reinterpret_cast<float*>(work);
    const long long n = static_cast<long long>(points);
    FourPointPass<Inv>(data, area, n);
    RadixPasses<Inv>(area, data, n, twiddles, layout == 1);
}

template <bool Inv>
void Fused(const float* src, float* dst, std::uint64_t points, const float* twiddles,
           const std::int32_t* bitReverse, std::uint8_t* work)
{
    float* area = reinterpret_cast<float*>(work);
    const long long n = static_cast<long long>(points);
    GatherPass<Inv>(src, area, n, bitReverse);
    RadixPasses<Inv>(area, dst, n, twiddles, true);
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

void YVEC_ENTRY(YFFTFwdButterflies)(float* data, std::uint64_t points, const float* twiddles,
                                    std::uint8_t* work, std::int32_t layout)
{
    Butterflies<false>(data, points, twiddles, work, layout);
}

void YVEC_ENTRY(YFFTInvButterflies)(float* data, std::uint64_t points, const float* twiddles,
                                    std::uint8_t* work, std::int32_t layout)
{
    Butterflies<true>(data, points, twiddles, work, layout);
}

void YVEC_ENTRY(YFFTFwdFused)(const float* src, float* dst, std::uint64_t points,
                              const float* twiddles, const std::int32_t* bitReverse,
                              std::uint8_t* work)
{
    Fused<false>(src, dst, points, twiddles, bitReverse, work);
}

void YVEC_ENTRY(YFFTInvFused)(const float* src, float* dst, std::uint64_t points,
                              const float* twiddles, const std::int32_t* bitReverse,
                              std::uint8_t* work)
{
    Fused<true>(src, dst, points, twiddles, bitReverse, work);
}

#endif
