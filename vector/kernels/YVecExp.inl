// Exponential, compiled once per level (see vector/YVecLevelUnit.h). The
// levels run the same operations in the same order, so their results are
// identical; they differ in block size (8 elements at level 0, 16 above) and
// instruction encoding.
//
// x = n ln2/128 + r with n = round(x 128/ln 2): e^x = 2^floor(n/128)
// 2^((n mod 128)/128) e^r, the middle factor from the table as T0 (1 + T1).

#include "vector/YVecExp.h"

#include "vector/kernels/YVecExpTable.h"
#include "vector/kernels/YVecLanes.h"

namespace YVEC_NS
{

constexpr std::uint32_t K = 0x4338AA3B;       // 184.664963, 128 / ln 2
constexpr std::uint32_t Shifter = 0x4B300000; // 1.375 2^23
constexpr std::uint32_t CHi = 0x3BB18000;     // ln 2 / 128, high part
constexpr std::uint32_t CLo = 0xB5DE8083;     // ln 2 / 128, low part
constexpr std::uint32_t Half = 0x3F000000;
constexpr std::uint32_t FastLimit = 0x42AEAC50;      // 87.3365478515625
constexpr std::uint32_t OverflowLimit = 0x42B17218;  // 88.72283935546875
constexpr std::uint32_t UnderflowLimit = 0xC2CE8ED1; // -103.27893829345703

// The denormal road, in double.
constexpr double InvLn2 = __builtin_bit_cast(double, 0x3FF71547652B82FEull);
constexpr double Shifter52 = __builtin_bit_cast(double, 0x4338000000000000ull); // 1.5 2^52
constexpr double C0 = __builtin_bit_cast(double, 0x3FF00000002614FFull);
constexpr double C1 = __builtin_bit_cast(double, 0x3FE62E430C7E922Cull);
constexpr double C2 = __builtin_bit_cast(double, 0x3FCEBFBDADCB0CA8ull);
constexpr double C3 = __builtin_bit_cast(double, 0x3FAC6AED4B951D00ull);
constexpr double C4 = __builtin_bit_cast(double, 0x3F83B2DBBC0F45AEull);
constexpr double C5 = __builtin_bit_cast(double, 0x3F55F456A8A729ECull);
constexpr double C6 = __builtin_bit_cast(double, 0x3F241D33371366F6ull);

// {T0, T1} of row j in the low two lanes.
static inline __m128 TableRow(std::int32_t j)
{
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(YVecExpTable[j]));
}

// 2^(j/128) e^r of four arguments with |x| below 87.34 or a little more;
// *t receives x K + SHIFTER, whose bits hold n in the low mantissa bits.
static inline __m128 ExpMantissas(__m128 x, __m128i* t)
{
    const __m128 shifted = _mm_add_ps(_mm_mul_ps(x, SplatFloat(K)), SplatFloat(Shifter));
    *t = _mm_castps_si128(shifted);
    const __m128 n = _mm_sub_ps(shifted, SplatFloat(Shifter)); // exact
    const __m128 r = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(n, SplatFloat(CHi))),
                                _mm_mul_ps(n, SplatFloat(CLo)));
    alignas(16) std::int32_t row[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(row), _mm_and_si128(*t, SplatBits(0x7F)));
    const __m128 rows01 = _mm_movelh_ps(TableRow(row[0]), TableRow(row[1])); // T0 T1 T0 T1
    const __m128 rows23 = _mm_movelh_ps(TableRow(row[2]), TableRow(row[3]));
    const __m128 t0 = _mm_shuffle_ps(rows01, rows23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 t1 = _mm_shuffle_ps(rows01, rows23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 y = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(r, r), SplatFloat(Half)), _mm_add_ps(t1, r));
    return _mm_add_ps(_mm_mul_ps(y, t0), t0);
}

// The exponent field of 2^floor(n/128), in 32-bit arithmetic.
static inline __m128i ScaleBits(__m128i t)
{
    return _mm_slli_epi32(_mm_add_epi32(_mm_srli_epi32(t, 7), SplatBits(127)), 23);
}

// e^x of four arguments with |x| < FAST_LIMIT.
static inline __m128 ExpLanes(__m128 x)
{
    __m128i t;
    const __m128 y = ExpMantissas(x, &t);
    return _mm_mul_ps(y, _mm_castsi128_ps(ScaleBits(t)));
}

// Results that lie below the smallest normal: e^x = 2^(x / ln 2) in double,
// rounded once to float.
static inline float ExpDenormal(float x)
{
    const double w = double(x) * InvLn2;
    const double shifted = w + Shifter52;
    const double k = shifted - Shifter52;
    const double f = w - k;
    const std::int64_t n = std::int64_t(__builtin_bit_cast(std::uint64_t, shifted) -
                                        __builtin_bit_cast(std::uint64_t, Shifter52));
    const double scale = __builtin_bit_cast(double, std::uint64_t(n + 1023) << 52);
    const double g = f * f;
    const double a = ((C5 * g + C3) * g + C1) * f + C0;
    const double b = ((C6 * g + C4) * g + C2) * g;
    return float((b + a) * scale);
}

// One element of any value; overflow and underflow set the status.
static inline std::uint32_t ExpElement(std::uint32_t bits, YVecStatus& status)
{
    const float x = __builtin_bit_cast(float, bits);
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude > 0x7F800000)
    {
        return __builtin_bit_cast(std::uint32_t, x + x); // the quiet NaN
    }
    if (bits == 0x7F800000)
    {
        return bits;
    }
    if (bits == 0xFF800000)
    {
        return 0;
    }
    if (magnitude < FastLimit)
    {
        return FirstLaneBits(ExpLanes(_mm_set1_ps(x)));
    }
    if (bits < 0x80000000)
    {
        if (bits < OverflowLimit)
        {
            __m128i t;
            const __m128 y = ExpMantissas(_mm_set1_ps(x), &t);
            const __m128i scale = ScaleBits(t);
            if ((_mm_cvtsi128_si32(scale) >> 23 & 0xFF) == 0xFF)
            {
                // 2^128 has no float: scale in two steps.
                return __builtin_bit_cast(std::uint32_t, (_mm_cvtss_f32(y) * 0x1p127f) * 2.0f);
            }
            return FirstLaneBits(_mm_mul_ps(y, _mm_castsi128_ps(scale)));
        }
        // Operands the compiler cannot fold, so the overflow is signalled.
        volatile float huge = 0x1p127f;
        status = YVecWarnOverflow;
        return __builtin_bit_cast(std::uint32_t, huge * huge);
    }
    status = YVecWarnUnderflow;
    if (bits >= UnderflowLimit)
    {
        volatile float tiny = 0x1p-126f;
        return __builtin_bit_cast(std::uint32_t, tiny * tiny);
    }
    return __builtin_bit_cast(std::uint32_t, ExpDenormal(x));
}

static inline __m128i FastLanes(__m128i bits)
{
    return _mm_cmplt_epi32(_mm_and_si128(bits, SplatBits(0x7FFFFFFF)), SplatBits(FastLimit));
}

constexpr std::int32_t Block = YVEC_LEVEL == 0 ? 8 : 16;

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecExp)(const float* src, float* dst, std::int32_t len)
{
    using namespace YVEC_NS;
    return RunInBlocks<Block, FastLanes, ExpLanes, ExpElement>(src, dst, len);
}
