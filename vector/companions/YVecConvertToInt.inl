// Float-to-integer conversions with a rounding mode and a scale factor: each element times
// 2^-sf, limited, converted to a 32-bit integer (truncated or rounded to nearest, ties to even)
// and narrowed with saturation; NaN gives 0. The caller's MXCSR is saved on entry and restored
// exactly before return, so its rounding mode, its denormal controls and any flag it had raised
// survive, and nothing this call raised is left behind. Only levels 1-4 hold these kernels;
// their copies are the same code. Traversal: peel to a 16-byte boundary (of the source for
// 8-bit outputs, else of the destination), blocks of 8 (4 for doubles), halving tail.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecElementwise.h"

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

namespace YVEC_NS
{

// 2^-sf, formed by halving or doubling 1.0 |sf| times in single precision. Once the multiplier
// reaches 0 or infinity further steps cannot change it.
float YVecScaleFactorMultiplier(int sf)
{
    const float step = sf > 0 ? 0.5f : 2.0f;
    float m = 1.0f;
    for (std::int64_t k = sf > 0 ? sf : -static_cast<std::int64_t>(sf);
         k > 0 && m != 0.0f && m != __builtin_inff(); --k)
    {
        m *= step;
    }
    return m;
}

namespace
{

enum class YVecIntKind
{
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32
};

struct YVecScale
{
    bool scaled; // sf != 0: without it no multiplication is done at all
    float multiplier;
};

// One vector of floats to 32-bit integers, with the limit that keeps the later saturating packs
// right: MINPS and MAXPS return their second operand for a NaN lane, so NaN takes the limit.
template <YVecIntKind Kind, bool Nearest>
inline __m128i YVecFloatToInt32Lanes(__m128 v, YVecScale scale)
{
    if (scale.scaled)
        v = _mm_mul_ps(v, _mm_set1_ps(scale.multiplier));
    if constexpr (Kind == YVecIntKind::Int8)
        v = _mm_min_ps(v, _mm_set1_ps(127.0f));
    else if constexpr (Kind == YVecIntKind::UInt8)
        v = _mm_min_ps(v, _mm_set1_ps(255.0f));
    else if constexpr (Kind == YVecIntKind::Int16)
        v = _mm_min_ps(v, _mm_set1_ps(32767.0f));
    else if constexpr (Kind == YVecIntKind::UInt16)
        v = _mm_max_ps(v, _mm_setzero_ps());
    __m128i r = Nearest ? _mm_cvtps_epi32(v) : _mm_cvttps_epi32(v);
    if constexpr (Kind == YVecIntKind::Int32)
        // 2^31 and above (and +infinity) came out as 0x80000000: invert to 0x7FFFFFFF.
        r = _mm_xor_si128(r, _mm_cmpgt_epi32(_mm_castps_si128(v), _mm_set1_epi32(0x4EFFFFFF)));
    else if constexpr (Kind == YVecIntKind::UInt16)
        // Offset into the signed range so that the signed pack saturates at both ends.
        r = _mm_add_epi32(r, _mm_set1_epi32(-32768));
    return r;
}

// Narrows two vectors of 32-bit results (lo first) into the destination type, low end first.
template <YVecIntKind Kind> inline __m128i YVecNarrowInt32(__m128i lo, __m128i hi)
{
    const __m128i words = _mm_packs_epi32(lo, hi);
    if constexpr (Kind == YVecIntKind::Int8)
        return _mm_packs_epi16(words, words);
    else if constexpr (Kind == YVecIntKind::UInt8)
        return _mm_packus_epi16(words, words);
    else if constexpr (Kind == YVecIntKind::UInt16)
        return _mm_xor_si128(words, _mm_set1_epi16(static_cast<short>(0x8000)));
    else
        return words;
}

// Element of the source whose bits are a NaN.
inline bool YVecIsNaN(const float* p)
{
    std::uint32_t bits;
    __builtin_memcpy(&bits, p, 4);
    return (bits & 0x7FFFFFFFu) > 0x7F800000u;
}

inline bool YVecIsNaN(const double* p)
{
    std::uint64_t bits;
    __builtin_memcpy(&bits, p, 8);
    return (bits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull;
}

// Runs a conversion with round-to-nearest forced when asked, then puts the caller's MXCSR back
// exactly. Where the conversion raised the invalid-operation flag (a NaN or an out-of-range
// element) the destination elements of NaN sources are set to 0.
template <class Src, class Dst, class Run>
inline void YVecConvertUnderOwnControl(const Src* src, Dst* dst, std::int64_t n, bool nearest,
                                       Run run)
{
    const unsigned saved = _mm_getcsr();
    // No flags at the start, so that the test below sees this call's own; every exception
    // masked, since NaN and out-of-range elements raise the invalid operation by design.
    unsigned own = (saved & ~0x3Fu) | 0x1F80u;
    if (nearest)
    {
        own &= ~0x6000u;
    }
    _mm_setcsr(own);
    run();
    const bool invalid = (_mm_getcsr() & 0x1u) != 0;
    _mm_setcsr(saved);
    if (!invalid)
        return;
    for (std::int64_t i = 0; i < n; ++i)
        if (YVecIsNaN(src + i))
        {
            const Dst zero = 0;
            __builtin_memcpy(dst + i, &zero, sizeof(Dst));
        }
}

template <YVecIntKind Kind, class Dst>
inline void YVecConvertFloatToInt(const float* src, Dst* dst, int len, YVecRoundMode mode, int sf)
{
    // 8-bit outputs align their source, the others their destination.
    constexpr YVecShape shape{.block = 8, .alignSource = sizeof(Dst) == 1};
    const YVecScale scale{sf != 0, sf != 0 ? YVecScaleFactorMultiplier(sf) : 1.0f};
    const auto run = [&]<bool Nearest>()
    {
        YVecMap<shape, 4, sizeof(Dst)>(
            [scale](auto count, const char* s)
            {
                constexpr int bytes = decltype(count)::value;
                const __m128i lo = YVecFloatToInt32Lanes<Kind, Nearest>(
                    _mm_castsi128_ps(YVecLoad<(bytes < 16 ? bytes : 16)>(s)), scale);
                if constexpr (Kind == YVecIntKind::Int32)
                    return lo;
                else if constexpr (bytes > 16)
                    return YVecNarrowInt32<Kind>(
                        lo, YVecFloatToInt32Lanes<Kind, Nearest>(
                                _mm_castsi128_ps(YVecLoad<16>(s + 16)), scale));
                else
                    return YVecNarrowInt32<Kind>(lo, lo);
            },
            len, dst, src);
    };
    const bool nearest = mode != YVecRoundZero;
    YVecConvertUnderOwnControl(src, dst, len, nearest,
                               [&]
                               {
                                   if (nearest)
                                       run.template operator()<true>();
                                   else
                                       run.template operator()<false>();
                               });
}

} // namespace

void YVecConvertFloatToInt8Kernel(const float* src, std::int8_t* dst, int len, YVecRoundMode mode,
                                  int sf)
{
    YVecConvertFloatToInt<YVecIntKind::Int8>(src, dst, len, mode, sf);
}

void YVecConvertFloatToUInt8Kernel(const float* src, std::uint8_t* dst, int len, YVecRoundMode mode,
                                   int sf)
{
    YVecConvertFloatToInt<YVecIntKind::UInt8>(src, dst, len, mode, sf);
}

void YVecConvertFloatToInt16Kernel(const float* src, std::int16_t* dst, int len, YVecRoundMode mode,
                                   int sf)
{
    YVecConvertFloatToInt<YVecIntKind::Int16>(src, dst, len, mode, sf);
}

// NaN already gives 0 here: the lower limit takes it.
void YVecConvertFloatToUInt16Kernel(const float* src, std::uint16_t* dst, int len,
                                    YVecRoundMode mode, int sf)
{
    YVecConvertFloatToInt<YVecIntKind::UInt16>(src, dst, len, mode, sf);
}

void YVecConvertFloatToInt32Kernel(const float* src, std::int32_t* dst, int len, YVecRoundMode mode,
                                   int sf)
{
    YVecConvertFloatToInt<YVecIntKind::Int32>(src, dst, len, mode, sf);
}

// Double to int32: the product is formed in double with the float multiplier widened.
void YVecConvertDoubleToInt32Kernel(const double* src, std::int32_t* dst, int len,
                                    YVecRoundMode mode, int sf)
{
    const bool scaled = sf != 0;
    const __m128d m =
        _mm_set1_pd(scaled ? static_cast<double>(YVecScaleFactorMultiplier(sf)) : 1.0);
    const __m128d limit = _mm_set1_pd(2147483647.0);
    const auto run = [&]<bool Nearest>()
    {
        const auto pair = [&](__m128i bits)
        {
            __m128d v = _mm_castsi128_pd(bits);
            if (scaled)
                v = _mm_mul_pd(v, m);
            v = _mm_min_pd(v, limit);
            return Nearest ? _mm_cvtpd_epi32(v) : _mm_cvttpd_epi32(v);
        };
        YVecMap<YVecShape{.block = 4}, 8, 4>(
            [&](auto count, const char* s)
            {
                constexpr int bytes = decltype(count)::value;
                const __m128i lo = pair(YVecLoad<(bytes < 16 ? bytes : 16)>(s));
                if constexpr (bytes > 16)
                    return _mm_unpacklo_epi64(lo, pair(YVecLoad<16>(s + 16)));
                else
                    return lo;
            },
            len, dst, src);
    };
    const bool nearest = mode != YVecRoundZero;
    YVecConvertUnderOwnControl(src, dst, len, nearest,
                               [&]
                               {
                                   if (nearest)
                                       run.template operator()<true>();
                                   else
                                       run.template operator()<false>();
                               });
}

} // namespace YVEC_NS

#endif
