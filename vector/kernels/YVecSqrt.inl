// Square root, compiled once per level (see vector/YVecLevelUnit.h). Blocks
// of 4 elements (8 at levels 1 and 2) take the vector road when every element
// is one the road handles; otherwise the whole block goes element by element,
// which gives the same bits for the same input.

#include "vector/YVecSqrt.h"

#include "vector/kernels/YVecLanes.h"

namespace YVEC_NS
{

constexpr std::uint32_t Sign = 0x80000000;
constexpr std::uint32_t NegativeResult = 0xFFC00000;

#if YVEC_LEVEL <= 2

constexpr std::uint32_t HighPart = 0xFFFF8000; // sign, exponent, top 8 mantissa bits
constexpr std::uint32_t One = 0x3F800000;
// (1 + e)^(-1/2) = 1 - e/2 + 3e^2/8 - 5e^3/16
constexpr std::uint32_t C1 = 0xBF000000; // -0.5
constexpr std::uint32_t C2 = 0x3EC00000; // 0.375
constexpr std::uint32_t C3 = 0xBEA00000; // -0.3125
constexpr float Up = 0x1p26f;    // brings a positive denormal to the normal range
constexpr float Down = 0x1p-13f; // and its root back

constexpr std::int32_t Block = YVEC_LEVEL == 0 ? 4 : 8;

// Roots of four zeros or positive normal numbers. y, the estimate cut to its
// top bits, makes y^2 and the products with the parts of x exact, so that a
// processor's estimate matters only through those bits.
static inline __m128 SqrtLanes(__m128 x)
{
    const __m128 zero = _mm_cmpeq_ps(x, _mm_setzero_ps());
    const __m128 y = _mm_andnot_ps(zero, _mm_and_ps(_mm_rsqrt_ps(x), SplatFloat(HighPart)));
    const __m128 xHi = _mm_and_ps(x, SplatFloat(HighPart));
    const __m128 xLo = _mm_sub_ps(x, xHi);
    const __m128 y2 = _mm_mul_ps(y, y);
    const __m128 a = _mm_sub_ps(_mm_mul_ps(xHi, y2), SplatFloat(One));
    const __m128 b = _mm_mul_ps(xLo, y2);
    const __m128 e = _mm_add_ps(b, a); // x y^2 - 1
    __m128 q = _mm_add_ps(_mm_mul_ps(e, SplatFloat(C3)), SplatFloat(C2));
    q = _mm_add_ps(_mm_mul_ps(q, e), SplatFloat(C1));
    const __m128 p = _mm_mul_ps(e, q);
    const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, y), x), _mm_mul_ps(xLo, y)),
                                _mm_mul_ps(xHi, y));
    return _mm_or_ps(r, _mm_and_ps(x, SplatFloat(Sign))); // -0 stays -0
}

// The lanes the estimate road handles: zeros and positive normal numbers.
// (These are exactly the lanes whose x_hi y stays finite.)
static inline __m128i BlockLanes(__m128i bits)
{
    const __m128i zero = _mm_cmpeq_epi32(_mm_and_si128(bits, SplatBits(0x7FFFFFFF)),
                                         _mm_setzero_si128());
    return _mm_or_si128(zero, BitsWithin(bits, 0x00800000, 0x7F7FFFFF));
}

static inline float PositiveDenormalRoot(float x)
{
    const float scaled = x * Up; // exact
    return _mm_cvtss_f32(SqrtLanes(_mm_set1_ps(scaled))) * Down;
}

#else

constexpr std::int32_t Block = 4;

static inline __m128 SqrtLanes(__m128 x)
{
    return _mm_sqrt_ps(x);
}

static inline __m128i BlockLanes(__m128i bits)
{
    return BitsWithin(bits, 0x00800000, 0x7F7FFFFF);
}

static inline float PositiveDenormalRoot(float x)
{
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
}

#endif

// One element of any value; a negative argument sets the status.
static inline std::uint32_t SqrtElement(std::uint32_t bits, YVecStatus& status)
{
    const float x = __builtin_bit_cast(float, bits);
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    if (bits >= 0x00800000 && bits <= 0x7F7FFFFF)
    {
        return FirstLaneBits(SqrtLanes(_mm_set1_ps(x)));
    }
    if (magnitude == 0 || bits == 0x7F800000)
    {
        return bits;
    }
    if (magnitude > 0x7F800000)
    {
        // A multiplication the compiler cannot drop: it quiets a signalling NaN.
        volatile float one = 1.0f;
        return __builtin_bit_cast(std::uint32_t, x * one);
    }
    if (bits & Sign)
    {
        status = YVecWarnDomain;
        return NegativeResult;
    }
    return __builtin_bit_cast(std::uint32_t, PositiveDenormalRoot(x));
}

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecSqrt)(const float* src, float* dst, std::int32_t len)
{
    using namespace YVEC_NS;
    return RunInBlocks<Block, BlockLanes, SqrtLanes, SqrtElement>(src, dst, len);
}
