// Powers, compiled for the builds of vector/YVecPow.h.
//
// t = y ln x in double (vector/kernels/YVecPowLog.h); t = n ln2/128 + r with
// n = round(t 128/ln 2) and r rounded to float; x^y = 2^floor(n/128)
// 2^((n mod 128)/128) e^r, the middle factor from the exponential's table as
// A (1 + B) and e^r - 1 - r as r^2/2, all in float. The group test admits
// positive normal bases with |t| up to 87.3338, where every result is a
// normal float.

#include "vector/YVecPow.h"

#include "vector/elementary/YVecElementRoutines.h"
#include "vector/kernels/YVecExpTable.h"
#include "vector/kernels/YVecLanes.h"
#include "vector/kernels/YVecPowLog.h"

#if YVEC_BUILDS_HERE(YVecPowBuilds)

namespace YVEC_NS
{

constexpr double InvLn2Over128 = __builtin_bit_cast(double, 0x40671547652B82FEull); // 128/ln 2
constexpr double Ln2Over128 = __builtin_bit_cast(double, 0x3F762E42FEFA39EFull);
constexpr double Shifter = __builtin_bit_cast(double, 0x4338000000000000ull); // 1.5 2^52
constexpr std::uint32_t FastHigh = 0x4055D55C;                                // |t| up to 87.3338
constexpr std::uint32_t Half = 0x3F000000;
constexpr std::uint32_t Two = 0x40000000;

constexpr int Group = YVEC_LEVEL == 0 ? 4 : 8;

// Whether the fast path takes an element with this t = y ln x (NaN and infinities fail).
static inline bool InFastRange(double t)
{
    return std::uint32_t(__builtin_bit_cast(std::uint64_t, t) >> 32 & 0x7FFFFFFF) <= FastHigh;
}

// {A, B} of row j in the low two lanes.
static inline __m128 PowTableRow(std::int32_t j)
{
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(YVecExpTable[j]));
}

// e^t of four t in the fast range, from two pairs of doubles.
static inline __m128 ExpLanes(__m128d t01, __m128d t23)
{
    const __m128d k01 =
        _mm_add_pd(_mm_mul_pd(t01, _mm_set1_pd(InvLn2Over128)), _mm_set1_pd(Shifter));
    const __m128d k23 =
        _mm_add_pd(_mm_mul_pd(t23, _mm_set1_pd(InvLn2Over128)), _mm_set1_pd(Shifter));
    // n: the low 32 bits of each k.
    const __m128i n =
        _mm_unpacklo_epi64(_mm_shuffle_epi32(_mm_castpd_si128(k01), _MM_SHUFFLE(2, 0, 2, 0)),
                           _mm_shuffle_epi32(_mm_castpd_si128(k23), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128d r01 =
        _mm_sub_pd(t01, _mm_mul_pd(_mm_sub_pd(k01, _mm_set1_pd(Shifter)), _mm_set1_pd(Ln2Over128)));
    const __m128d r23 =
        _mm_sub_pd(t23, _mm_mul_pd(_mm_sub_pd(k23, _mm_set1_pd(Shifter)), _mm_set1_pd(Ln2Over128)));
    const __m128 r = _mm_movelh_ps(_mm_cvtpd_ps(r01), _mm_cvtpd_ps(r23));
    alignas(16) std::int32_t row[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(row), _mm_and_si128(n, SplatBits(0x7F)));
    const __m128 rows01 = _mm_movelh_ps(PowTableRow(row[0]), PowTableRow(row[1])); // A B A B
    const __m128 rows23 = _mm_movelh_ps(PowTableRow(row[2]), PowTableRow(row[3]));
    const __m128 a = _mm_shuffle_ps(rows01, rows23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 b = _mm_shuffle_ps(rows01, rows23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 scale = _mm_castsi128_ps(_mm_and_si128(
        _mm_add_epi32(_mm_slli_epi32(n, 16), SplatBits(0x3F800000)), SplatBits(0x7F800000)));
    const __m128 u = _mm_add_ps(b, r);
    __m128 v = _mm_mul_ps(r, r);
    v = _mm_mul_ps(v, SplatFloat(Half));
    v = _mm_add_ps(v, u);
    v = _mm_mul_ps(v, a);
    v = _mm_add_ps(v, a);
    return _mm_mul_ps(v, scale);
}

// Lanes whose base the fast path admits: positive normal floats.
static inline __m128i AdmittedLanes(__m128i bits)
{
    return BitsWithin(bits, 0x00800000, 0x7F7FFFFF);
}

static inline bool Admitted(std::uint32_t bits)
{
    return bits >= 0x00800000 && bits <= 0x7F7FFFFF;
}

static inline double PowArgument(float x, float y)
{
    return double(y) * PowTableLog(double(x));
}

// The exponent of element i: one for all, or an array's. Internal, so that no level's member
// functions become weak symbols another level could bind to.
namespace
{
struct OneExponent
{
    float y;
    float At(std::int32_t) const { return y; }
};

struct ExponentArray
{
    const float* y;
    float At(std::int32_t i) const { return __builtin_bit_cast(float, BitsAt(y + i)); }
};
} // namespace

// The walk over groups of the first len - len mod 8 elements and then one at a time; element(i,
// &status) computes element i by the per-element routine.
template <class Exponent, class Element>
static inline YVecStatus RunPow(const float* src, Exponent exponent, float* dst, std::int32_t len,
                                Element element)
{
    YVecStatus status = YVecOk;
    const std::int32_t count = len - len % 8;
    std::int32_t i = 0;
    for (; i < count; i += Group)
    {
        __m128i admitted = SplatBits(0xFFFFFFFF);
        for (int g = 0; g < Group / 4; ++g)
        {
            admitted = _mm_and_si128(admitted, AdmittedLanes(LoadBits(src + i + 4 * g)));
        }
        bool fast = AllLanes(admitted);
        alignas(16) double t[Group];
        for (int k = 0; fast && k < Group; ++k)
        {
            const float x = __builtin_bit_cast(float, BitsAt(src + i + k));
            t[k] = PowArgument(x, exponent.At(i + k));
            fast = InFastRange(t[k]);
        }
        if (!fast)
        {
            for (std::int32_t k = i; k < i + Group; ++k)
            {
                element(k, &status);
            }
            continue;
        }
        __m128 y[Group / 4];
        for (int g = 0; g < Group / 4; ++g)
        {
            y[g] = ExpLanes(_mm_load_pd(t + 4 * g), _mm_load_pd(t + 4 * g + 2));
        }
        for (int g = 0; g < Group / 4; ++g)
        {
            StoreLanes(dst + i + 4 * g, y[g]);
        }
    }
    for (; i < len; ++i)
    {
        const std::uint32_t bits = BitsAt(src + i);
        const double t =
            Admitted(bits) ? PowArgument(__builtin_bit_cast(float, bits), exponent.At(i)) : 0.0;
        if (Admitted(bits) && InFastRange(t))
        {
            const __m128d lanes = _mm_set1_pd(t);
            StoreBits(dst + i, FirstLaneBits(ExpLanes(lanes, lanes)));
        }
        else
        {
            element(i, &status);
        }
    }
    return status;
}

static inline YVecStatus RunPowArrays(const float* src1, const float* src2, float* dst,
                                      std::int32_t len)
{
    if (!dst || !src2 || !src1)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    const unsigned saved = YVecEnterControl(YVecRoundingAndDenormalBits);
    const YVecStatus status = RunPow(src1, ExponentArray{src2}, dst, len,
                                     [=](std::int32_t i, YVecStatus* s)
                                     {
                                         YVEC_SERVING(YVecSlots(YPowElementFamily()))
                                         (src1, src2, dst, i, s);
                                     });
    YVecLeaveControl(saved, YVecRoundingAndDenormalBits);
    return status;
}

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecPow)(const float* src1, const float* src2, float* dst, std::int32_t len)
{
    return YVEC_NS::RunPowArrays(src1, src2, dst, len);
}

YVecStatus YVEC_ENTRY(YVecPowA11)(const float* src1, const float* src2, float* dst,
                                  std::int32_t len)
{
    return YVEC_NS::RunPowArrays(src1, src2, dst, len);
}

YVecStatus YVEC_ENTRY(YVecPowConst)(const float* src, float y, float* dst, std::int32_t len)
{
    using namespace YVEC_NS;
    if (!dst || !src)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    const unsigned saved = YVecEnterControl(YVecRoundingAndDenormalBits);
    YVecStatus status = YVecOk;
    if (__builtin_bit_cast(std::uint32_t, y) == Two)
    {
        // The square in float, with no special value decided.
        std::int32_t i = 0;
        for (; len - i >= 8; i += 8)
        {
            const __m128 a = _mm_castsi128_ps(LoadBits(src + i));
            const __m128 b = _mm_castsi128_ps(LoadBits(src + i + 4));
            StoreLanes(dst + i, _mm_mul_ps(a, a));
            StoreLanes(dst + i + 4, _mm_mul_ps(b, b));
        }
        for (; i < len; ++i)
        {
            const float x = __builtin_bit_cast(float, BitsAt(src + i));
            StoreBits(dst + i, __builtin_bit_cast(std::uint32_t, x * x));
        }
    }
    else
    {
        status = RunPow(src, OneExponent{y}, dst, len,
                        [=](std::int32_t i, YVecStatus* s) {
                            YVEC_SERVING(YVecSlots(YVecPowConstElementFamily()))(src, y, dst, i, s);
                        });
    }
    YVecLeaveControl(saved, YVecRoundingAndDenormalBits);
    return status;
}

#endif
