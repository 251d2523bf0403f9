// Natural logarithm, compiled once per level (see vector/YVecLevelUnit.h).
// The levels run the same float operations in the same order, so their
// results are identical; only the instruction encoding differs.
//
// For x = 2^e m (1 <= m < 2) and a table row j chosen by the top mantissa
// bits, ln x = e ln 2 - ln R_j + ln(1 + r) with r = m R_j - 1 small. The
// high parts (e LN2_HI, A_j, u) add exactly; the low parts and the polynomial
// are summed first.

#include "vector/YVecLn.h"

#include "vector/kernels/YVecLanes.h"
#include "vector/kernels/YVecLnTable.h"

namespace YVEC_NS
{

constexpr std::uint32_t Ln2Hi = 0x3F317000;    // 0.693115234375
constexpr std::uint32_t Ln2Lo = 0x3805FDF4;    // 3.19461833e-05
constexpr std::uint32_t P0 = 0xBF000000;       // -0.5
constexpr std::uint32_t P1 = 0x3EAAAAAB;       // 0.333333343
constexpr std::uint32_t P2 = 0xBE800000;       // -0.25
constexpr std::uint32_t One = 0x3F800000;      // 1.0
constexpr std::uint32_t HighPart = 0x7FFFC000; // sign, exponent, top 9 mantissa bits
constexpr std::uint32_t MinusInfinity = 0xFF800000;
constexpr std::uint32_t NegativeResult = 0x7FFC0000;

// ln of four positive normal numbers given by their bit patterns. bias is the
// exponent bias (127, or 150 for a denormal scaled by 2^23); nearOne marks the
// lanes of 0.9921875 < x < 1.015625.
static inline __m128 LnLanes(__m128i bits, __m128i bias, __m128 nearOne)
{
    const __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(bits, 23), bias));
    const __m128 m =
        _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, SplatBits(0x007FFFFF)), SplatBits(One)));
    // The top seven mantissa bits rounded to six, a half upwards: 0 to 64.
    const __m128i j = _mm_srli_epi32(
        _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(bits, 16), SplatBits(0x7F)), SplatBits(1)), 1);
    alignas(16) std::int32_t row[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(row), j);
    __m128 a = _mm_load_ps(reinterpret_cast<const float*>(YVecLnTable[row[0]]));
    __m128 b = _mm_load_ps(reinterpret_cast<const float*>(YVecLnTable[row[1]]));
    __m128 r = _mm_load_ps(reinterpret_cast<const float*>(YVecLnTable[row[2]]));
    __m128 unused = _mm_load_ps(reinterpret_cast<const float*>(YVecLnTable[row[3]]));
    _MM_TRANSPOSE4_PS(a, b, r, unused); // rows of four lanes to the A, B and R columns

    const __m128 mHi = _mm_and_ps(m, SplatFloat(HighPart));
    const __m128 mLo = _mm_sub_ps(m, mHi);
    const __m128 u = _mm_sub_ps(_mm_mul_ps(mHi, r), SplatFloat(One)); // exact
    const __m128 v = _mm_mul_ps(mLo, r);                              // exact
    const __m128 reduced = _mm_add_ps(u, v);
    __m128 p = _mm_add_ps(_mm_mul_ps(reduced, SplatFloat(P2)), SplatFloat(P1));
    p = _mm_add_ps(_mm_mul_ps(p, reduced), SplatFloat(P0));
    p = _mm_mul_ps(_mm_mul_ps(p, reduced), reduced);
    __m128 high = _mm_add_ps(_mm_add_ps(_mm_mul_ps(e, SplatFloat(Ln2Hi)), a), u);
    high = Select(nearOne, _mm_add_ps(high, v), high);
    const __m128 low = _mm_add_ps(_mm_mul_ps(e, SplatFloat(Ln2Lo)), b);
    const __m128 sum = _mm_add_ps(p, low);
    return Select(nearOne, _mm_add_ps(sum, high), _mm_add_ps(_mm_add_ps(sum, v), high));
}

static inline __m128 LnNormal(__m128i b)
{
    // (b + 0x407E0000) > 0x7FFC0000, signed: b in [0x3F7E0001, 0x3F81FFFF].
    const __m128i nearOne =
        _mm_cmpgt_epi32(_mm_add_epi32(b, SplatBits(0x407E0000)), SplatBits(0x7FFC0000));
    return LnLanes(b, SplatBits(127), _mm_castsi128_ps(nearOne));
}

// One element of any value; zero and negative arguments set the status.
static inline std::uint32_t LnElement(std::uint32_t b, YVecStatus& status)
{
    if ((b & 0x7FFFFFFF) == 0)
    {
        status = YVecWarnZeroArgument;
        return MinusInfinity;
    }
    if (b < 0x00800000)
    {
        // A positive denormal, normalised to x 2^23 on its bit pattern.
        const int top = 31 - __builtin_clz(b);
        const std::uint32_t scaled =
            (std::uint32_t(top + 1) << 23) | ((b << (23 - top)) & 0x007FFFFF);
        return FirstLaneBits(LnLanes(SplatBits(scaled), SplatBits(150), _mm_setzero_ps()));
    }
    if (b < 0x7F800000)
    {
        return FirstLaneBits(LnNormal(SplatBits(b)));
    }
    if (b >= 0x80000000 && b <= MinusInfinity)
    {
        status = YVecWarnDomain;
        return NegativeResult;
    }
    return b; // +inf and NaNs of either sign
}

static inline __m128i NormalLanes(__m128i b)
{
    return BitsWithin(b, 0x00800000, 0x7F7FFFFF);
}

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecLn)(const float* src, float* dst, std::int32_t len)
{
    using namespace YVEC_NS;
    if (const YVecStatus refused = CheckArguments(src, dst, len))
    {
        return refused;
    }
    const unsigned saved = YVecEnterControl(YVecRoundingAndDenormalBits);
    YVecStatus status = YVecOk;
    std::int32_t i = 0;
    while (len - i >= 8)
    {
        // Both groups are read and tested before anything is stored, so the
        // call may work in place.
        const __m128i b0 = LoadBits(src + i), b1 = LoadBits(src + i + 4);
        if (AllLanes(_mm_and_si128(NormalLanes(b0), NormalLanes(b1))))
        {
            StoreLanes(dst + i, LnNormal(b0));
            StoreLanes(dst + i + 4, LnNormal(b1));
            i += 8;
            continue;
        }
        // One at a time until the rest is a whole number of blocks again.
        do
        {
            StoreBits(dst + i, LnElement(BitsAt(src + i), status));
            ++i;
        } while ((len - i) % 8 != 0);
    }
    for (; i < len; ++i)
    {
        StoreBits(dst + i, LnElement(BitsAt(src + i), status));
    }
    YVecLeaveControl(saved, YVecRoundingAndDenormalBits);
    return status;
}
