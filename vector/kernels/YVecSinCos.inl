// Sine and cosine, compiled for the builds of vector/YVecSinCos.h.
//
// n = x 2/pi rounded in float, r = x - n pi/2 in double with a two-part pi/2,
// polynomials of degree 7 (sine) and 8 (cosine) in r; the quadrant n mod 4,
// read from the bits of the rounding sum, picks and signs the two results
// without a branch. A block takes this road only when no element exceeds
// 10000 in magnitude (infinities and NaNs included); otherwise each of its
// elements goes to YSinCosElement, as does such an element of the tail.

#include "vector/YVecSinCos.h"

#include "vector/elementary/YVecElementRoutines.h"
#include "vector/kernels/YVecLanes.h"

#if YVEC_BUILDS_HERE(YVecSinCosBuilds)

namespace YVEC_NS
{

constexpr std::uint32_t TwoOverPi = 0x3F22F983; // 0.636619747
constexpr std::uint32_t Shift = 0x4B400000;     // 1.5 2^23
constexpr std::uint32_t FastLimit = 0x461C4000; // 10000
constexpr double Pio2Hi = __builtin_bit_cast(double, 0x3FF921FB54440000ull);
constexpr double Pio2Lo = __builtin_bit_cast(double, 0x3D868C234C4C6629ull);
constexpr double S1 = __builtin_bit_cast(double, 0xBFC55554527AF340ull);
constexpr double S2 = __builtin_bit_cast(double, 0x3F811073AFCE563Full);
constexpr double S3 = __builtin_bit_cast(double, 0xBF29943E0FBEA90Aull);
constexpr double C1 = __builtin_bit_cast(double, 0xBFE0000000000000ull);
constexpr double C2 = __builtin_bit_cast(double, 0x3FA55554A115B568ull);
constexpr double C3 = __builtin_bit_cast(double, 0xBF56C0C33A81BD97ull);
constexpr double C4 = __builtin_bit_cast(double, 0x3EF99EB9C49F772Eull);

constexpr std::int32_t Block = YVEC_LEVEL == 0 ? 4 : 8;

using Element = void (*)(std::int32_t, const float*, float*, float*, YVecStatus*);

static inline __m128d SplatDouble(double value)
{
    return _mm_set1_pd(value);
}

// The two polynomials of two reduced arguments r (as doubles), rounded to float in the low lanes.
// The tail adds r last to the sine's sum, as the one-element form always did.
template <bool Tail> static inline void Polynomials(__m128d x, __m128d n, __m128* s, __m128* c)
{
    const __m128d r = _mm_sub_pd(_mm_add_pd(x, _mm_mul_pd(n, SplatDouble(-Pio2Hi))),
                                 _mm_mul_pd(n, SplatDouble(Pio2Lo)));
    const __m128d z = _mm_mul_pd(r, r);
    __m128d p = _mm_add_pd(_mm_mul_pd(SplatDouble(S3), z), SplatDouble(S2));
    p = _mm_add_pd(_mm_mul_pd(p, z), SplatDouble(S1));
    p = Tail ? _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(p, z), r))
             : _mm_mul_pd(_mm_add_pd(_mm_mul_pd(p, z), SplatDouble(1.0)), r);
    __m128d q = _mm_add_pd(_mm_mul_pd(SplatDouble(C4), z), SplatDouble(C3));
    q = _mm_add_pd(_mm_mul_pd(q, z), SplatDouble(C2));
    q = _mm_add_pd(_mm_mul_pd(q, z), SplatDouble(C1));
    q = _mm_add_pd(_mm_mul_pd(q, z), SplatDouble(1.0));
    *s = _mm_cvtpd_ps(p);
    *c = _mm_cvtpd_ps(q);
}

// Sines and cosines of four arguments of magnitude up to 10000. The tail works on |x| and gives
// the sine the sign of x.
template <bool Tail> static inline void SinCosLanes(__m128 signedX, __m128* sines, __m128* cosines)
{
    const __m128 signBit = SplatFloat(0x80000000);
    const __m128 x = Tail ? _mm_andnot_ps(signBit, signedX) : signedX;
    const __m128 t = _mm_add_ps(_mm_mul_ps(x, SplatFloat(TwoOverPi)), SplatFloat(Shift));
    const __m128 n = _mm_sub_ps(t, SplatFloat(Shift)); // the integer nearest x 2/pi
    __m128 s01, c01, s23, c23;
    Polynomials<Tail>(_mm_cvtps_pd(x), _mm_cvtps_pd(n), &s01, &c01);
    Polynomials<Tail>(_mm_cvtps_pd(_mm_movehl_ps(x, x)), _mm_cvtps_pd(_mm_movehl_ps(n, n)), &s23,
                      &c23);
    const __m128 s = _mm_movelh_ps(s01, s23);
    const __m128 c = _mm_movelh_ps(c01, c23);
    // The low bits of t hold n mod 4, also for negative n.
    const __m128i q = _mm_and_si128(_mm_castps_si128(t), SplatBits(0x007FFFFF));
    const __m128i odd = _mm_and_si128(q, SplatBits(1));
    const __m128 swap = _mm_castsi128_ps(_mm_cmpeq_epi32(odd, SplatBits(1)));
    const __m128 sinSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_sub_epi32(q, odd), 30));
    const __m128 cosSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(q, odd), 30));
    *sines = _mm_xor_ps(Select(swap, c, s), _mm_and_ps(sinSign, signBit));
    if constexpr (Tail)
    {
        *sines = _mm_xor_ps(*sines, _mm_and_ps(signedX, signBit));
    }
    *cosines = _mm_xor_ps(Select(swap, s, c), _mm_and_ps(cosSign, signBit));
}

// Lanes beyond the fast path: magnitudes above 10000, infinities and NaNs.
static inline __m128i RoutedLanes(__m128i bits)
{
    return _mm_cmpgt_epi32(_mm_and_si128(bits, SplatBits(0x7FFFFFFF)), SplatBits(FastLimit));
}

static inline YVecStatus RunSinCos(const float* src, float* sinDst, float* cosDst, std::int32_t len,
                                   Element element)
{
    if (!cosDst || !sinDst || !src)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    const unsigned saved = YVecEnterControl(YVecRoundingAndDenormalBits);
    YVecStatus status = YVecOk;
    const std::int32_t whole = len - len % Block;
    std::int32_t i = 0;
    for (; i < whole; i += Block)
    {
        __m128 x[Block / 4];
        __m128i routed = _mm_setzero_si128();
        for (int g = 0; g < Block / 4; ++g)
        {
            const __m128i bits = LoadBits(src + i + 4 * g);
            x[g] = _mm_castsi128_ps(bits);
            routed = _mm_or_si128(routed, RoutedLanes(bits));
        }
        if (_mm_movemask_epi8(routed) != 0)
        {
            for (std::int32_t k = i; k < i + Block; ++k)
            {
                element(k, src, sinDst, cosDst, &status);
            }
            continue;
        }
        __m128 sines[Block / 4], cosines[Block / 4];
        for (int g = 0; g < Block / 4; ++g)
        {
            SinCosLanes<false>(x[g], &sines[g], &cosines[g]);
        }
        for (int g = 0; g < Block / 4; ++g)
        {
            StoreLanes(sinDst + i + 4 * g, sines[g]);
        }
        for (int g = 0; g < Block / 4; ++g)
        {
            StoreLanes(cosDst + i + 4 * g, cosines[g]);
        }
    }
    // The tail one at a time.
    for (; i < len; ++i)
    {
        const std::uint32_t bits = BitsAt(src + i);
        if ((bits & 0x7FFFFFFF) > FastLimit)
        {
            element(i, src, sinDst, cosDst, &status);
            continue;
        }
        __m128 sine, cosine;
        SinCosLanes<true>(_mm_castsi128_ps(SplatBits(bits)), &sine, &cosine);
        StoreBits(sinDst + i, FirstLaneBits(sine));
        StoreBits(cosDst + i, FirstLaneBits(cosine));
    }
    YVecLeaveControl(saved, YVecRoundingAndDenormalBits);
    return status;
}

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecSinCos)(const float* src, float* sinDst, float* cosDst, std::int32_t len)
{
    using namespace YVEC_NS;
    return RunSinCos(src, sinDst, cosDst, len, YVEC_SERVING(YVecSlots(YSinCosElementFamily())));
}

YVecStatus YVEC_ENTRY(YVecSinCosA11)(const float* src, float* sinDst, float* cosDst,
                                     std::int32_t len)
{
    using namespace YVEC_NS;
    // The base level reports under the accurate routine's name, the others under their own.
    constexpr Element element = YVEC_LEVEL == 0
                                    ? YVEC_SERVING(YVecSlots(YSinCosElementFamily()))
                                    : YVEC_SERVING(YVecSlots(YSinCosElementA11Family()));
    return RunSinCos(src, sinDst, cosDst, len, element);
}

#endif
