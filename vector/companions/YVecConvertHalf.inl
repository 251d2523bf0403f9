// Conversions between IEEE binary16 halves (16-bit words) and int16 or float, with integer bit
// operations and exact power-of-two products; they need nothing beyond SSE2 and run the same code
// at every level 1-4. Traversal: peel to the destination's 16-byte boundary, blocks of 8, tail 4,
// 2, 1.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecElementwise.h"

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

namespace YVEC_NS
{
namespace
{

constexpr YVecShape kYVecHalfShape{.block = 8};

// Rounds the 13 fraction bits that a half drops to nearest, ties to even, as an integer addition.
inline __m128i YVecRoundHalfFraction(__m128i bits)
{
    const __m128i odd = _mm_and_si128(_mm_srli_epi32(bits, 13), _mm_set1_epi32(1));
    return _mm_add_epi32(_mm_add_epi32(bits, _mm_set1_epi32(0xFFF)), odd);
}

// Four int32 lanes holding int16 values to halves, in the low 16 bits of each lane with the sign
// extended upward, so that a signed pack keeps exactly the half.
inline __m128i YVecInt16LanesToHalf(__m128i x, bool nearest)
{
    const __m128i f = _mm_castps_si128(_mm_cvtepi32_ps(x));
    const __m128i sign = _mm_and_si128(f, _mm_set1_epi32(INT32_MIN));
    __m128i magnitude = _mm_and_si128(f, _mm_set1_epi32(0x7FFFFFFF));
    if (nearest)
        magnitude = YVecRoundHalfFraction(magnitude);
    // Re-base the exponent from 127 to 15; saturation keeps a zero at zero.
    magnitude = _mm_srli_epi32(_mm_subs_epu16(magnitude, _mm_set1_epi32(0x38000000)), 13);
    return _mm_or_si128(magnitude, _mm_srai_epi32(sign, 16));
}

// Four floats to halves in the low 16 bits of each lane, sign extended. Nearest: from 65520 up
// the result is infinity and a NaN gives 0x7FFF; toward zero: finite values stop at 65504.
inline __m128i YVecFloatLanesToHalf(__m128i x, bool nearest)
{
    const __m128i sign = _mm_and_si128(x, _mm_set1_epi32(INT32_MIN));
    const __m128i absolute = _mm_and_si128(x, _mm_set1_epi32(0x7FFFFFFF));
    const __m128 top = _mm_set1_ps(65536.0f);
    __m128 limit = top;
    if (!nearest)
    {
        // Finite values stay below 65536.0; infinities and NaNs keep the limit 65536.0.
        const __m128i finite = _mm_cmplt_epi32(absolute, _mm_set1_epi32(0x7F800000));
        limit = _mm_castsi128_ps(_mm_sub_epi32(_mm_castps_si128(top), _mm_srli_epi32(finite, 31)));
    }
    // MINPS returns its second operand for a NaN lane, so a NaN stays NaN.
    const __m128 a = _mm_mul_ps(_mm_min_ps(limit, _mm_castsi128_ps(absolute)),
                                _mm_castsi128_ps(_mm_set1_epi32(0x07800000)));
    __m128i h;
    if (nearest)
    {
        h = _mm_srli_epi32(YVecRoundHalfFraction(_mm_castps_si128(a)), 13);
        const __m128i most = _mm_set1_epi32(0x7FFF);
        const __m128i over = _mm_cmpgt_epi32(h, most);
        h = _mm_or_si128(_mm_andnot_si128(over, h), _mm_and_si128(over, most));
    }
    else
        h = _mm_and_si128(_mm_srli_epi32(_mm_castps_si128(a), 13), _mm_set1_epi32(0x7FFF));
    return _mm_or_si128(h, _mm_srai_epi32(sign, 16));
}

// Four int32 lanes holding halves to int16 results (sign extended in 32 bits): NaN gives 0, any
// other half value(h) x 2^-sf, rounded (toward zero, or in the caller's rounding mode) and
// saturated. The value is formed exactly and scaled by an exact power of two; a scale beyond
// +-40 cannot change the outcome (every nonzero half then ends below 2^-24 or above 2^16), so it
// is clamped there and the product stays exact.
template <bool Nearest> inline __m128i YVecHalfLanesToInt16(__m128i h, __m128 scale)
{
    __m128i magnitude = _mm_and_si128(h, _mm_set1_epi32(0x7FFF));
    const __m128i infinity = _mm_set1_epi32(0x7C00);
    magnitude = _mm_andnot_si128(_mm_cmpgt_epi32(magnitude, infinity), magnitude); // NaN: 0
    const __m128i exponent = _mm_and_si128(magnitude, infinity);
    const __m128i isSubnormal = _mm_cmpeq_epi32(exponent, _mm_setzero_si128());
    const __m128i isInfinity = _mm_cmpeq_epi32(exponent, infinity);
    // Normal halves: the bits move up and the exponent is re-based from 15 to 127.
    const __m128i normal = _mm_add_epi32(_mm_slli_epi32(magnitude, 13), _mm_set1_epi32(0x38000000));
    // Zeros and subnormals: the fraction times 2^-24.
    const __m128i subnormal = _mm_castps_si128(
        _mm_mul_ps(_mm_cvtepi32_ps(magnitude), _mm_castsi128_ps(_mm_set1_epi32(0x33800000))));
    __m128i bits =
        _mm_or_si128(_mm_and_si128(isSubnormal, subnormal), _mm_andnot_si128(isSubnormal, normal));
    bits = _mm_or_si128(_mm_andnot_si128(isInfinity, bits),
                        _mm_and_si128(isInfinity, _mm_set1_epi32(0x7F800000)));
    bits = _mm_or_si128(bits, _mm_slli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x8000)), 16));
    __m128 v = _mm_mul_ps(_mm_castsi128_ps(bits), scale);
    v = _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(65536.0f)), _mm_set1_ps(-65536.0f));
    return Nearest ? _mm_cvtps_epi32(v) : _mm_cvttps_epi32(v);
}

} // namespace

void YVecConvertInt16ToHalfKernel(const std::int16_t* src, std::uint16_t* dst, int len,
                                  YVecRoundMode mode)
{
    const bool nearest = mode != YVecRoundZero;
    YVecMap<kYVecHalfShape, 2, 2>(YVecIntLanes(
                                      [nearest](__m128i v)
                                      {
                                          const __m128i lo =
                                              _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
                                          const __m128i hi =
                                              _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
                                          return _mm_packs_epi32(YVecInt16LanesToHalf(lo, nearest),
                                                                 YVecInt16LanesToHalf(hi, nearest));
                                      }),
                                  len, dst, src);
}

// Exact for every half: exponent and fraction move into the float positions and the product with
// 2^112 re-bases them (turning subnormal halves into their value, unless the caller's state
// treats subnormal inputs as zero); an all-ones exponent stays all ones, so infinities and NaNs
// keep their kind.
void YVecConvertHalfToFloatKernel(const std::uint16_t* src, float* dst, int len)
{
    YVecMap<kYVecHalfShape, 2, 4>(
        YVecIntLanes(
            [](__m128i v)
            {
                const __m128i d = _mm_unpacklo_epi16(_mm_setzero_si128(), v);
                const __m128i magnitude =
                    _mm_srli_epi32(_mm_and_si128(d, _mm_set1_epi32(0x7FFFFFFF)), 3);
                __m128i g = _mm_or_si128(magnitude, _mm_and_si128(d, _mm_set1_epi32(INT32_MIN)));
                const __m128i exponent = _mm_set1_epi32(0x7C000000);
                const __m128i special = _mm_cmpeq_epi32(_mm_and_si128(d, exponent), exponent);
                g = _mm_or_si128(g, _mm_and_si128(special, _mm_set1_epi32(0x7F800000)));
                const __m128 rebase = _mm_castsi128_ps(_mm_set1_epi32(0x77800000));
                return _mm_castps_si128(_mm_mul_ps(_mm_castsi128_ps(g), rebase));
            }),
        len, dst, src);
}

void YVecConvertFloatToHalfKernel(const float* src, std::uint16_t* dst, int len, YVecRoundMode mode)
{
    const bool nearest = mode != YVecRoundZero;
    YVecMap<kYVecHalfShape, 4, 2>(
        [nearest](auto count, const char* s)
        {
            constexpr int bytes = decltype(count)::value;
            const __m128i lo =
                YVecFloatLanesToHalf(YVecLoad<(bytes < 16 ? bytes : 16)>(s), nearest);
            if constexpr (bytes > 16)
                return _mm_packs_epi32(lo, YVecFloatLanesToHalf(YVecLoad<16>(s + 16), nearest));
            else
                return _mm_packs_epi32(lo, lo);
        },
        len, dst, src);
}

void YVecConvertHalfToInt16Kernel(const std::uint16_t* src, std::int16_t* dst, int len,
                                  YVecRoundMode mode, int sf)
{
    const int clamped = sf < -40 ? -40 : (sf > 40 ? 40 : sf);
    const __m128 scale = _mm_castsi128_ps(_mm_set1_epi32((127 - clamped) << 23));
    const auto run = [&]<bool Nearest>()
    {
        YVecMap<kYVecHalfShape, 2, 2>(
            YVecIntLanes(
                [scale](__m128i v)
                {
                    const __m128i zero = _mm_setzero_si128();
                    return _mm_packs_epi32(
                        YVecHalfLanesToInt16<Nearest>(_mm_unpacklo_epi16(v, zero), scale),
                        YVecHalfLanesToInt16<Nearest>(_mm_unpackhi_epi16(v, zero), scale));
                }),
            len, dst, src);
    };
    if (mode != YVecRoundZero)
        run.template operator()<true>();
    else
        run.template operator()<false>();
}

} // namespace YVEC_NS

#endif
