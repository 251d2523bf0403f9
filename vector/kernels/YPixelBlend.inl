// The colour operations on groups of four pixels (vector/YPixelBlend.h),
// compiled once per level (vector/YVecLevelUnit.h). Channels are widened to
// 16-bit words for the products that stay below 65536. The six rules that
// divide or clamp per channel (Lighten, Darken, IncContrast, DecContrast,
// LightenByContrast, DarkenByContrast) run on eight pixels at a time with
// each channel in a vector of its own, no lane spent on alpha; their
// divisions are done in single precision where the divisor changes from
// pixel to pixel and by a multiply with an exact reciprocal where it does not
// (the proofs are beside each rule). Lighten and Darken at one weight, and
// LightenByContrast and DarkenByContrast from source pixels, run on
// single-precision lanes throughout.

#include "vector/YPixelBlend.h"

#if YVEC_BUILDS_HERE(YPixelBlendBuilds)

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace YVEC_NS
{
namespace
{

static inline __attribute__((always_inline)) __m128i LoadPixels(const std::uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static inline __attribute__((always_inline)) void StorePixels(std::uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Eight words from 16-byte aligned memory.
static inline __attribute__((always_inline)) __m128i LoadWords(const std::uint16_t* words)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(words));
}

static inline __attribute__((always_inline)) __m128i Words(int value)
{
    return _mm_set1_epi16(short(value));
}

// A constant to stay a multiplier: GCC turns a multiply by a constant of few
// set bits into shifts and adds, which load the ports the shuffles need.
static inline __attribute__((always_inline)) __m128i Multiplier(int value)
{
    __m128i v = Words(value);
    __asm__("" : "+x"(v));
    return v;
}

static inline __attribute__((always_inline)) __m128i Lanes(std::uint32_t value)
{
    return _mm_set1_epi32(int(value));
}

static inline __attribute__((always_inline)) __m128i AlphaBytes()
{
    return Lanes(0xFF000000u);
}

// The channels of pixels 0 and 1 (lo) and of pixels 2 and 3 (hi) as words.
struct Wide
{
    __m128i lo;
    __m128i hi;
};

static inline __attribute__((always_inline)) Wide Widen(__m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
}

static inline __attribute__((always_inline)) __m128i Narrow(Wide v)
{
    return _mm_packus_epi16(v.lo, v.hi);
}

// The weight of each pixel (one per 32-bit lane, 0 to 255) in each of its
// four channel words.
static inline __attribute__((always_inline)) Wide WeightWords(__m128i weights)
{
#if YVEC_LEVEL >= 2
    const __m128i lo = _mm_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m128i hi = _mm_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    return {_mm_shuffle_epi8(weights, lo), _mm_shuffle_epi8(weights, hi)};
#else
    const __m128i both = _mm_or_si128(weights, _mm_slli_epi32(weights, 16));
    return {_mm_unpacklo_epi32(both, both), _mm_unpackhi_epi32(both, both)};
#endif
}

// e * w + t * rest on words whose products and sums stay below 65536: the
// mixed channel is its high byte.
static inline __attribute__((always_inline)) __m128i MixSum(__m128i e, __m128i t, __m128i w,
                                                            __m128i rest)
{
    return _mm_add_epi16(_mm_mullo_epi16(e, w), _mm_mullo_epi16(t, rest));
}

// (e * w + t * rest) >> 8.
static inline __attribute__((always_inline)) __m128i MixAgainst(__m128i e, __m128i t, __m128i w,
                                                                __m128i rest)
{
    return _mm_srli_epi16(MixSum(e, t, w, rest), 8);
}

// (e * w + t * (255 - w)) >> 8 on words: each product and their sum stay
// below 65536.
static inline __attribute__((always_inline)) __m128i Mix(__m128i e, __m128i t, __m128i w)
{
    return MixAgainst(e, t, w, _mm_sub_epi16(Words(255), w));
}

static inline __attribute__((always_inline)) Wide Mix(Wide e, Wide t, Wide w)
{
    return {Mix(e.lo, t.lo, w.lo), Mix(e.hi, t.hi, w.hi)};
}

// Alphablend's mix with the alpha word weighted 0 against 256, which leaves
// the target's alpha as it is without a blend of bytes afterwards.
static inline __attribute__((always_inline)) Wide MixKeepingAlpha(__m128i c, __m128i t,
                                                                  __m128i weights)
{
#if YVEC_LEVEL >= 2
    const __m128i lo = _mm_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1);
    const __m128i hi = _mm_setr_epi8(8, -1, 8, -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1);
    const Wide w = {_mm_shuffle_epi8(weights, lo), _mm_shuffle_epi8(weights, hi)};
#else
    const __m128i colourWords = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const Wide all = WeightWords(weights);
    const Wide w = {_mm_and_si128(all.lo, colourWords), _mm_and_si128(all.hi, colourWords)};
#endif
    const __m128i full = _mm_setr_epi16(255, 255, 255, 256, 255, 255, 255, 256);
    const Wide colour = Widen(c);
    const Wide target = Widen(t);
    return {MixAgainst(colour.lo, target.lo, w.lo, _mm_sub_epi16(full, w.lo)),
            MixAgainst(colour.hi, target.hi, w.hi, _mm_sub_epi16(full, w.hi))};
}

// Blue, green and red of result with the alpha of t.
static inline __attribute__((always_inline)) __m128i KeepAlpha(__m128i result, __m128i t)
{
    const __m128i alpha = AlphaBytes();
    return _mm_or_si128(_mm_andnot_si128(alpha, result), _mm_and_si128(alpha, t));
}

// The product of 32-bit lanes whose values and product stay below 65536.
static inline __attribute__((always_inline)) __m128i MulSmall(__m128i a, __m128i b)
{
    return _mm_mullo_epi16(a, b);
}

// Eight pixels at a time, one channel per vector ----------------------------
//
// The loops below are bound by the vector ports; shuffles and shifts share
// the fewest of them, so the planes are made with masks and 16-bit moves,
// and words widen to 32-bit lanes by multiply-adds.

// Blue, green and red of eight pixels, each channel as eight words.
struct Planes
{
    __m128i blue;
    __m128i green;
    __m128i red;
};

// Eight pixels as planes, and their red and alpha bytes as eight words (red
// low, alpha high), from which the alpha goes back unchanged.
struct Octet
{
    Planes colour;
    __m128i redAlpha;
    // Their blue and green bytes as eight words (blue low).
    __m128i blueGreen;
};

// Each pixel's two words (blue and green, red and alpha) are gathered word by
// word, then split into bytes by a mask and a shift.
static inline __attribute__((always_inline)) Octet ToPlanes(__m128i first, __m128i second)
{
    __m128i blueGreen;
    __m128i redAlpha;
#if YVEC_LEVEL >= 2
    const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i a = _mm_shuffle_epi8(first, order);
    const __m128i b = _mm_shuffle_epi8(second, order);
    blueGreen = _mm_unpacklo_epi64(a, b);
    redAlpha = _mm_unpackhi_epi64(a, b);
#else
    // The low words sign-extended, so that packing them saturates nothing.
    auto low = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
    blueGreen = _mm_packs_epi32(low(first), low(second));
    redAlpha = _mm_packs_epi32(_mm_srai_epi32(first, 16), _mm_srai_epi32(second, 16));
#endif
    const __m128i byte = Words(255);
    return {{_mm_and_si128(blueGreen, byte), _mm_srli_epi16(blueGreen, 8),
             _mm_and_si128(redAlpha, byte)},
            redAlpha,
            blueGreen};
}

// Planes whose words hold each channel in their high byte (mixes before
// their last shift): the green one goes into place with a mask.
struct Mixed
{
    Planes sums;
};

// Blue and green words, and red words 0 to 255 with the alpha of redAlpha,
// as two vectors of four pixels.
static inline __attribute__((always_inline)) void
Interleave(__m128i blueGreen, __m128i red, __m128i redAlpha, __m128i& first, __m128i& second)
{
#if YVEC_LEVEL >= 3
    // The red words' high bytes are 0: one blend takes the alpha bytes in.
    const __m128i newRedAlpha = _mm_blendv_epi8(red, redAlpha, Words(0xFF00));
#else
    const __m128i newRedAlpha = _mm_or_si128(red, _mm_andnot_si128(Words(255), redAlpha));
#endif
    first = _mm_unpacklo_epi16(blueGreen, newRedAlpha);
    second = _mm_unpackhi_epi16(blueGreen, newRedAlpha);
}

// Planes of words 0 to 255 with the alpha of redAlpha as two vectors of four
// pixels.
static inline __attribute__((always_inline)) void FromPlanes(const Planes& p, __m128i redAlpha,
                                                             __m128i& first, __m128i& second)
{
    Interleave(_mm_or_si128(p.blue, _mm_slli_epi16(p.green, 8)), p.red, redAlpha, first, second);
}

static inline __attribute__((always_inline)) void FromPlanes(const Mixed& m, __m128i redAlpha,
                                                             __m128i& first, __m128i& second)
{
    const Planes& p = m.sums;
    Interleave(_mm_or_si128(_mm_srli_epi16(p.blue, 8), _mm_and_si128(p.green, Words(0xFF00))),
               _mm_srli_epi16(p.red, 8), redAlpha, first, second);
}

// The eight pixels from p on, or with Four the four there twice over (the
// last four of a row, which run as eight; only four are stored).
template <bool Four>
static inline __attribute__((always_inline)) Octet LoadEight(const std::uint32_t* p)
{
    const __m128i first = LoadPixels(p);
    return ToPlanes(first, Four ? first : LoadPixels(p + 4));
}

template <bool Four, class Colour>
static inline __attribute__((always_inline)) void StoreEight(std::uint32_t* p, const Colour& colour,
                                                             __m128i redAlpha)
{
    __m128i first;
    __m128i second;
    FromPlanes(colour, redAlpha, first, second);
    StorePixels(p, first);
    if constexpr (!Four)
    {
        StorePixels(p + 4, second);
    }
}

// The eight bytes from p on, or with Four the four there twice over, as
// eight words.
template <bool Four>
static inline __attribute__((always_inline)) __m128i ByteWords(const std::uint8_t* p)
{
    __m128i bytes;
    if constexpr (Four)
    {
        int four;
        __builtin_memcpy(&four, p, 4);
        bytes = _mm_cvtsi32_si128(four);
        bytes = _mm_unpacklo_epi32(bytes, bytes);
    }
    else
    {
        bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
    return _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
}

static inline __attribute__((always_inline)) Planes ColourPlanes(std::uint32_t colour)
{
    return {Words(int(colour & 255)), Words(int((colour >> 8) & 255)),
            Words(int((colour >> 16) & 255))};
}

// f on each plane of a (and of b).
template <class F>
static inline __attribute__((always_inline)) Planes EachPlane(const Planes& a, F f)
{
    return {f(a.blue), f(a.green), f(a.red)};
}

template <class F>
static inline __attribute__((always_inline)) Planes EachPlane(const Planes& a, const Planes& b, F f)
{
    return {f(a.blue, b.blue), f(a.green, b.green), f(a.red, b.red)};
}

// The value of the first word of a plane whose words are all one.
static inline __attribute__((always_inline)) int FirstWord(__m128i v)
{
    return _mm_cvtsi128_si32(v) & 0xFFFF;
}

static inline __attribute__((always_inline)) __m128i LargestPlane(const Planes& p)
{
    return _mm_max_epi16(_mm_max_epi16(p.blue, p.green), p.red);
}

// The weights of a row or of each of its pixels, as w * 256 + j with j below
// 256 (what a product (alpha + 1) * k leaves, or the red byte beside an
// alpha): w is the high byte of each word. Without Full no weight is 255
// (the drawing's alpha is below 255).
template <bool Full> struct Weights
{
    __m128i shifted;
    // w itself, where it comes cheaper than from shifted.
    __m128i weight;

    static Weights Of(__m128i shifted) { return {shifted, _mm_srli_epi16(shifted, 8)}; }

    __m128i Weight() const { return weight; }
    // w * 256.
    __m128i High() const { return _mm_andnot_si128(Words(255), shifted); }
};

// Eight quotients of 32-bit lanes (the four of lo, then the four of hi) of
// integers n below 2^23 over integers d of 1 or more, truncated, in single
// precision: any rounding leaves the quotient within one unit in the last
// place, which for n below 2^23 stays below 1 / d, the least distance from a
// fraction n / d to the integer above it, so the truncation gives the
// integer quotient (Lighten's reach 2^24, and its proof covers them). A
// division is begun (its operands converted) one eight ahead of its end,
// where a row's long chains would otherwise fill the processor's window.
struct Division
{
#if YVEC_LEVEL >= 4
    __m256 n;
    __m256 d;
#else
    __m128 nLo;
    __m128 nHi;
    __m128 dLo;
    __m128 dHi;
#endif
};

static inline __attribute__((always_inline)) Division BeginDivision(__m128i nLo, __m128i nHi,
                                                                    __m128i dLo, __m128i dHi)
{
#if YVEC_LEVEL >= 4
    return {_mm256_cvtepi32_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(nLo), nHi, 1)),
            _mm256_cvtepi32_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(dLo), dHi, 1))};
#else
    return {_mm_cvtepi32_ps(nLo), _mm_cvtepi32_ps(nHi), _mm_cvtepi32_ps(dLo), _mm_cvtepi32_ps(dHi)};
#endif
}

static inline __attribute__((always_inline)) void EndDivision(const Division& division,
                                                              __m128i& qLo, __m128i& qHi)
{
#if YVEC_LEVEL >= 4
    const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(division.n, division.d));
    qLo = _mm256_castsi256_si128(q);
    qHi = _mm256_extractf128_si256(q, 1);
#else
    qLo = _mm_cvttps_epi32(_mm_div_ps(division.nLo, division.dLo));
    qHi = _mm_cvttps_epi32(_mm_div_ps(division.nHi, division.dHi));
#endif
}

// 255 * n / d rounded down on words, n 0 to 255 and d 1 to 255 (so 255 * n
// is below 2^23), the even words and the odd ones widened to 32-bit lanes by
// multiply-adds.
static inline __attribute__((always_inline)) Division BeginDividedWords(__m128i n, __m128i d)
{
    return BeginDivision(_mm_madd_epi16(n, _mm_set1_epi32(255)),
                         _mm_madd_epi16(n, _mm_set1_epi32(255 << 16)),
                         _mm_and_si128(d, _mm_set1_epi32(0xFFFF)), _mm_srli_epi32(d, 16));
}

static inline __attribute__((always_inline)) __m128i EndDividedWords(const Division& division)
{
    __m128i even;
    __m128i odd;
    EndDivision(division, even, odd);
    return _mm_or_si128(even, _mm_slli_epi32(odd, 16));
}

static inline __attribute__((always_inline)) __m128i AbsoluteWords(__m128i a)
{
#if YVEC_LEVEL >= 2
    return _mm_abs_epi16(a);
#else
    return _mm_max_epi16(a, _mm_sub_epi16(_mm_setzero_si128(), a));
#endif
}

// q with the sign of a (q where a is 0 is 0 in the rules here).
static inline __attribute__((always_inline)) __m128i SignedLike(__m128i q, __m128i a)
{
#if YVEC_LEVEL >= 2
    return _mm_sign_epi16(q, a);
#else
    const __m128i negative = _mm_srai_epi16(a, 15);
    return _mm_sub_epi16(_mm_xor_si128(q, negative), negative);
#endif
}

// The weights of a mix: w and 255 - w.
struct MixWeights
{
    __m128i w;
    __m128i rest;
};

template <bool Full>
static inline __attribute__((always_inline)) MixWeights MixOf(const Weights<Full>& weights)
{
    const __m128i w = weights.Weight();
    return {w, _mm_sub_epi16(Words(255), w)};
}

// A rule on planes: Colour is what the colour (or source) pixels alone give,
// Weighted what they give with the weights, Fix what Weighted gives where
// the colour and the weight are one for the whole row (every word of a plane
// alike), and Apply combines either into the target's planes.
template <int Op> struct PlaneRule;

// For the rules that take nothing more from one colour and weight.
struct Unfixed
{
    template <class Weighted> static Weighted Fix(const Weighted& k) { return k; }
};

// DecContrast: each channel t moves toward 127 by c / 255, to e = 127 + (t -
// 127) * c / 255 truncated toward 0, mixed in by w. With m = |t - 127| (at
// most 128), q = m * c / 255 rounded down is ((2 * m) * M) >> 16 for M = 128
// * c + (c >> 1) + 1, which exceeds 32768 * c / 255 by 0 to 1, so that m * M
// / 32768 exceeds m * c / 255 by less than m / 32768 <= 1 / 256, short of the
// next integer (at least 1 / 255 away). For one colour and weight, q = (m *
// N) >> 16 with N = 257 * c + 1 (see IncContrast) for c below 255; at c =
// 255 e is t, the mix is t * 255 >> 8 whatever w is, and w = 0 against 255
// gives it for any e.
template <> struct PlaneRule<int(YPixelOp::DecContrast)>
{
    struct Colour
    {
        Planes c;
        Planes scale;
    };
    struct Weighted
    {
        Colour colour;
        MixWeights mix;
    };
    struct Fixed
    {
        Planes scale;
        Planes w;
        Planes rest;
    };

    static Colour OfColour(const Planes& c)
    {
        return {c, EachPlane(c,
                             [](__m128i v) {
                                 return _mm_add_epi16(
                                     _mm_add_epi16(_mm_slli_epi16(v, 7), _mm_srli_epi16(v, 1)),
                                     Words(1));
                             })};
    }

    template <bool Full> static Weighted OfWeight(const Colour& colour, const Weights<Full>& w)
    {
        return {colour, MixOf(w)};
    }

    static Fixed Fix(const Weighted& k)
    {
        Fixed fixed;
        auto channel = [&k](__m128i colour, __m128i& n, __m128i& w, __m128i& rest)
        {
            const int c = FirstWord(colour);
            n = Words(c < 255 ? 257 * c + 1 : 0);
            w = c < 255 ? k.mix.w : Words(0);
            rest = c < 255 ? k.mix.rest : Words(255);
        };
        channel(k.colour.c.blue, fixed.scale.blue, fixed.w.blue, fixed.rest.blue);
        channel(k.colour.c.green, fixed.scale.green, fixed.w.green, fixed.rest.green);
        channel(k.colour.c.red, fixed.scale.red, fixed.w.red, fixed.rest.red);
        return fixed;
    }

    static __m128i Channel(__m128i t, __m128i q, __m128i a, __m128i w, __m128i rest)
    {
        return MixSum(_mm_add_epi16(SignedLike(q, a), Words(127)), t, w, rest);
    }

    static Mixed Apply(const Planes& t, const Weighted& k)
    {
        return {EachPlane(t, k.colour.scale,
                          [&k](__m128i v, __m128i scale)
                          {
                              const __m128i a = _mm_sub_epi16(v, Words(127));
                              const __m128i m = AbsoluteWords(a);
                              const __m128i q = _mm_mulhi_epu16(_mm_add_epi16(m, m), scale);
                              return Channel(v, q, a, k.mix.w, k.mix.rest);
                          })};
    }

    static Mixed Apply(const Planes& t, const Fixed& k)
    {
        auto channel = [](__m128i v, __m128i n, __m128i w, __m128i rest)
        {
            const __m128i a = _mm_sub_epi16(v, Words(127));
            return Channel(v, _mm_mulhi_epu16(AbsoluteWords(a), n), a, w, rest);
        };
        return {{channel(t.blue, k.scale.blue, k.w.blue, k.rest.blue),
                 channel(t.green, k.scale.green, k.w.green, k.rest.green),
                 channel(t.red, k.scale.red, k.w.red, k.rest.red)}};
    }
};

// IncContrast's quotient at one colour and weight is a signed one: with a =
// t - 127, y = ((a << s) * M) >> 16 rounded down (a signed high product, M
// below 32768) is a * F / 255 rounded down, and y + 1 where y is negative (a
// is) rounds it toward 0 instead; the steps below are checked against that
// for every colour and target byte.
struct SignedStep
{
    std::int16_t scale;
    std::uint8_t shift;
};
struct SignedSteps
{
    SignedStep of[256];
};

// M = 65536 * F / (255 << s) rounded down, plus 1, for the least s that
// keeps it below 32768 (s at most 6, so that a << s is at most 2^13 and
// 1 << s fits a signed byte).
inline constexpr SignedSteps SignedStepOfColour = []
{
    SignedSteps steps{};
    for (int c = 0; c < 256; ++c)
    {
        const std::int64_t f = 4335 - 16 * c;
        int s = 0;
        while ((65536 * f) / (std::int64_t(255) << s) + 1 >= 32768)
        {
            ++s;
        }
        steps.of[c] = {std::int16_t((65536 * f) / (std::int64_t(255) << s) + 1), std::uint8_t(s)};
    }
    return steps;
}();

// Whether the steps give 127 + (t - 127) * F / 255 (truncated toward 0) kept
// to 0..255 for every colour byte c and target byte t, from t - 127 or from
// 127 - t.
constexpr bool SignedStepsMatchTheRule()
{
    for (int c = 0; c < 256; ++c)
    {
        const SignedStep step = SignedStepOfColour.of[c];
        const int f = 4335 - 16 * c;
        for (int t = 0; t < 256; ++t)
        {
            const int a = t - 127;
            const int exact = 127 + a * f / 255;
            // >> of a negative product rounds down, as the high product does.
            const int y = ((a * (1 << step.shift)) * step.scale) >> 16;
            const int e = 127 + y + (y < 0 ? 1 : 0);
            // The same from 127 - t (a signed byte) and the quotient's
            // negative, -(y + 1) where that is negative.
            const int z = ((-a * (1 << step.shift)) * step.scale) >> 16;
            const int fromBelow = 127 - z - (z < 0 ? 1 : 0);
            auto kept = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
            if (kept(e) != kept(exact) || kept(fromBelow) != kept(exact))
            {
                return false;
            }
        }
    }
    return true;
}
static_assert(SignedStepsMatchTheRule());

// IncContrast: each channel t moves away from 127 by F / 255, F = 4335 - 16
// * c (255 to 4335), to 127 + (t - 127) * F / 255 truncated toward 0, kept
// to 0..255 and mixed in by w. For m = |t - 127| (at most 128), F = 255 * I
// + r (r below 255) and R = 257 * r + 1, m * F / 255 rounds down to m * I +
// ((m * R) >> 16): for m * r = 255 * k + j (j below 255), m * R = 65536 * k
// + 257 * j + m - k, where m - k > 0 (or m = k = 0) and 257 * j + m - k <
// 65536. I = F / 255 rounded down is ((F + 1) * 257) >> 16, as n / 255 is
// ((n + 1) * 257) >> 16 for every n below 65535 (for n = 255 * k + j, (n +
// 1) * 257 = 65536 * k + 257 * (j + 1) - k); and R = 257 * F - 65535 * I +
// 1, which is I - 16 - 4112 * c modulo 65536.
//
// For one colour and weight, q is one signed multiply (SignedStepOfColour
// above), which needs neither |t - 127| nor its sign put back.
//
// Where the colour changes from pixel to pixel (a source), q comes from two
// products instead of four: F = 255 + 16 * k with k = 255 - c, so q = m +
// floor(16 * y / 255) for y = m * k (at most 32640). Once y passes 2040 the
// second term is at least 128 and e is kept to 0 or 255 whatever it is, so y
// is first held to 2040; then 16 * y is at most 32640 and its quotient by
// 255 is ((16 * y + 1) * 257) >> 16 as above.
template <> struct PlaneRule<int(YPixelOp::IncContrast)>
{
    struct Colour
    {
        Planes c;
        Planes whole;
        Planes part;
    };
    struct Weighted
    {
        Colour colour;
        MixWeights mix;
    };
    struct Fixed
    {
        // s in the low quadword of each, and M (SignedStepOfColour).
        Planes shift;
        Planes scale;
        MixWeights mix;
    };

    static Colour OfColour(const Planes& c)
    {
        // F + 1 = 16 * (271 - c), so I is the high word of (271 - c) * 4112;
        // the low word of (255 - c) * 4112 is -16 - 4112 * c, so R is I plus
        // that low word.
        const Planes whole =
            EachPlane(c, [](__m128i v)
                      { return _mm_mulhi_epu16(_mm_sub_epi16(Words(271), v), Words(4112)); });
        const Planes part =
            EachPlane(c, whole,
                      [](__m128i v, __m128i i) {
                          return _mm_add_epi16(
                              i, _mm_mullo_epi16(_mm_sub_epi16(Words(255), v), Multiplier(4112)));
                      });
        return {c, whole, part};
    }

    template <bool Full> static Weighted OfWeight(const Colour& colour, const Weights<Full>& w)
    {
        return {colour, MixOf(w)};
    }

    static Fixed Fix(const Weighted& k)
    {
        auto channel = [](__m128i colour, __m128i& shift, __m128i& scale)
        {
            const SignedStep step = SignedStepOfColour.of[FirstWord(colour)];
            shift = _mm_cvtsi32_si128(step.shift);
            scale = Words(step.scale);
        };
        Fixed fixed;
        channel(k.colour.c.blue, fixed.shift.blue, fixed.scale.blue);
        channel(k.colour.c.green, fixed.shift.green, fixed.scale.green);
        channel(k.colour.c.red, fixed.shift.red, fixed.scale.red);
        fixed.mix = k.mix;
        return fixed;
    }

    // e of the channels t, with the quotients q of m = |a| = |t - 127| from
    // quotient(m), kept to 0..255 and mixed in (see Kept). The signed q (of at most
    // 4335 either way) goes to 127 + q kept to 0..255 in two saturating
    // steps: q + 32639 stops at 32767 where q is 128 or more, and less
    // 32512 it stops at 0 where 127 + q is negative.
    template <class Quotient>
    static __m128i Channel(__m128i v, const MixWeights& mix, Quotient quotient)
    {
        const __m128i a = _mm_sub_epi16(v, Words(127));
        return Kept(
            v, _mm_adds_epi16(SignedLike(quotient(AbsoluteWords(a)), a), Words(32767 - 128)), mix);
    }

    // The second step and the mix (before its last shift), from the signed q
    // + 32639 (saturated).
    static __m128i Kept(__m128i v, __m128i raised, const MixWeights& mix)
    {
        const __m128i kept = _mm_subs_epu16(raised, Words(32767 - 255));
        return MixSum(kept, v, mix.w, mix.rest);
    }

    // 255 - c of a source's pixels; blue and green from their words inverted
    // at once.
    struct Source
    {
        Planes inverse;
    };
    struct SourceWeighted
    {
        Source colour;
        MixWeights mix;
    };

    static Source OfSource(const Octet& s)
    {
        const __m128i inverse = _mm_xor_si128(s.blueGreen, Words(-1));
        return {{_mm_and_si128(inverse, Words(255)), _mm_srli_epi16(inverse, 8),
                 _mm_sub_epi16(Words(255), s.colour.red)}};
    }

    template <bool Full>
    static SourceWeighted OfWeight(const Source& colour, const Weights<Full>& w)
    {
        return {colour, MixOf(w)};
    }

    // The signed q is a + sign(a) * floor(16 * y / 255), so a + 32639 takes
    // the place of 32639.
    static Mixed Apply(const Planes& t, const SourceWeighted& k)
    {
        auto channel = [&k](__m128i v, __m128i inverse)
        {
            const __m128i a = _mm_sub_epi16(v, Words(127));
            const __m128i y =
                _mm_min_epi16(_mm_mullo_epi16(AbsoluteWords(a), inverse), Words(2040));
            const __m128i part =
                _mm_mulhi_epu16(_mm_add_epi16(_mm_slli_epi16(y, 4), Words(1)), Words(257));
            return Kept(v,
                        _mm_adds_epi16(SignedLike(part, a), _mm_add_epi16(a, Words(32767 - 128))),
                        k.mix);
        };
        const Planes& inverse = k.colour.inverse;
        return {{channel(t.blue, inverse.blue), channel(t.green, inverse.green),
                 channel(t.red, inverse.red)}};
    }

    static Mixed Apply(const Planes& t, const Weighted& k)
    {
        auto channel = [&k](__m128i v, __m128i whole, __m128i part)
        {
            return Channel(
                v, k.mix,
                [whole, part](__m128i m)
                { return _mm_add_epi16(_mm_mullo_epi16(m, whole), _mm_mulhi_epu16(m, part)); });
        };
        return {{channel(t.blue, k.colour.whole.blue, k.colour.part.blue),
                 channel(t.green, k.colour.whole.green, k.colour.part.green),
                 channel(t.red, k.colour.whole.red, k.colour.part.red)}};
    }

    // The signed quotient y + 1 where y is negative (its sign bit), raised
    // as in Channel.
    static __m128i RaisedOfShifted(__m128i shifted, __m128i scale)
    {
        const __m128i y = _mm_mulhi_epi16(shifted, scale);
        return _mm_adds_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 15)), Words(32767 - 128));
    }

    static Mixed Apply(const Planes& t, const Fixed& k)
    {
        auto channel = [&k](__m128i v, __m128i shift, __m128i scale)
        {
            const __m128i shifted = _mm_sll_epi16(_mm_sub_epi16(v, Words(127)), shift);
            return Kept(v, RaisedOfShifted(shifted, scale), k.mix);
        };
        return {{channel(t.blue, k.shift.blue, k.scale.blue),
                 channel(t.green, k.shift.green, k.scale.green),
                 channel(t.red, k.shift.red, k.scale.red)}};
    }
};

// Lighten (more true) and Darken: the brightest channel b of a pixel moves to
// v = min(b + g, 255) or max(b - g, 0), g = (amount * w) >> 8, and each
// channel t becomes t * v / b rounded down; a black pixel becomes the grey
// v, which is 1 * v / 1, so its channels and b are taken as 1. With F = 65536
// * v / b rounded up (at most 65536 * 255; (65536 * v + b - 1) / b rounded
// down, from a quotient below 2^24), t * F >> 16 is t * v / b rounded down
// for t <= b: F exceeds 65536 * v / b by less than 1, so t * F / 65536
// exceeds t * v / b by less than t / 65536 <= b / 65536 < 1 / b, short of
// the next integer. As F = 65536 * A + B, t * F >> 16 = t * A + ((t * B) >>
// 16). The single-precision quotient gives F in any rounding, or F + 1 where
// it rounds up across an integer, which only a fraction (b - 1) / b can, one
// of 65536 * v a multiple of b: any other lies at least 2 / b below the next
// integer, more than one unit in the last place (at most 255 / (128 * b)).
// And where 65536 * v / b is an integer, t * (F + 1) / 65536 exceeds t * v /
// b by t / 65536, still short of the next integer.
template <bool Lighter> struct BrightestRule
{
    // Brightest(c) + 1, or 256 - Brightest(c).
    using Colour = __m128i;
    // g.
    using Weighted = __m128i;

    static Colour OfColour(const Planes& c)
    {
        const __m128i brightest = LargestPlane(c);
        return Lighter ? _mm_add_epi16(brightest, Words(1)) : _mm_sub_epi16(Words(256), brightest);
    }

    // (amount * w) >> 8 as the high word of amount * (w * 256).
    template <bool Full> static Weighted OfWeight(Colour amount, const Weights<Full>& w)
    {
        return _mm_mulhi_epu16(amount, w.High());
    }

    struct State
    {
        Division f;
        // The channels, 1 for black.
        Planes taken;
    };

    static State Begin(const Planes& t, Weighted g)
    {
        const __m128i b = LargestPlane(t);
        const __m128i v =
            Lighter ? _mm_min_epi16(_mm_add_epi16(b, g), Words(255)) : _mm_subs_epu16(b, g);
        const __m128i black = _mm_cmpeq_epi16(b, _mm_setzero_si128());
        // b - 1, or 0 for black, where b is taken as 1.
        const __m128i below = _mm_subs_epu16(b, Words(1));
        const __m128i nLo = _mm_unpacklo_epi16(below, v);
        const __m128i nHi = _mm_unpackhi_epi16(below, v);
        const __m128i low = _mm_set1_epi32(0xFFFF);
        const __m128i one = _mm_set1_epi32(1);
        return {BeginDivision(nLo, nHi, _mm_add_epi32(_mm_and_si128(nLo, low), one),
                              _mm_add_epi32(_mm_and_si128(nHi, low), one)),
                EachPlane(t, [black](__m128i channel) { return _mm_sub_epi16(channel, black); })};
    }

    // The low and the high words of F.
    static void SplitF(const Division& f, __m128i& fraction, __m128i& whole)
    {
        __m128i lo;
        __m128i hi;
        EndDivision(f, lo, hi);
#if YVEC_LEVEL >= 2
        const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        const __m128i a = _mm_shuffle_epi8(lo, order);
        const __m128i c = _mm_shuffle_epi8(hi, order);
        fraction = _mm_unpacklo_epi64(a, c);
        whole = _mm_unpackhi_epi64(a, c);
#else
        fraction = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16),
                                   _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
        whole = _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
#endif
    }

    static Planes End(const State& state)
    {
        __m128i fraction;
        __m128i whole;
        SplitF(state.f, fraction, whole);
        return EachPlane(state.taken,
                         [&](__m128i taken) {
                             return _mm_add_epi16(_mm_mullo_epi16(taken, whole),
                                                  _mm_mulhi_epu16(taken, fraction));
                         });
    }
};

template <> struct PlaneRule<int(YPixelOp::Lighten)> : BrightestRule<true>
{
};
template <> struct PlaneRule<int(YPixelOp::Darken)> : BrightestRule<false>
{
};

// Lighten and Darken at one weight for the whole row, where g is one for
// every pixel: eight pixels at a time in single precision, each channel t as
// a float lane of its own, so that no quotient is split into words. With v'
// = v + 2^-10 and s = v' / max(b, 1) (one division per pixel), floor(t * s)
// is t * v / b rounded down for t <= b: t * v' / b exceeds t * v / b by t *
// 2^-10 / b, more than the two roundings can take from it (at most t * v' /
// b * 2^-22 in any rounding mode, as v' < 2^8), and less than the 1 / b -
// 2^-14 that is left below the next integer. Lighten turns a black pixel to
// the grey v = g (Darken's grey is 0) by lifting the channels, below. Green
// and red go back as one exact sum below 2^24, blue beside it as bits.
#if YVEC_LEVEL >= 4
struct Floats
{
    __m256 v;
};

static inline __attribute__((always_inline)) Floats operator+(Floats a, Floats b)
{
    return {_mm256_add_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats operator-(Floats a, Floats b)
{
    return {_mm256_sub_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats operator*(Floats a, Floats b)
{
    return {_mm256_mul_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats operator/(Floats a, Floats b)
{
    return {_mm256_div_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats operator&(Floats a, Floats b)
{
    return {_mm256_and_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats operator|(Floats a, Floats b)
{
    return {_mm256_or_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats Max(Floats a, Floats b)
{
    return {_mm256_max_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats Min(Floats a, Floats b)
{
    return {_mm256_min_ps(a.v, b.v)};
}
static inline __attribute__((always_inline)) Floats AllOf(float value)
{
    return {_mm256_set1_ps(value)};
}
static inline __attribute__((always_inline)) Floats BitsOf(std::uint32_t bits)
{
    return {_mm256_castsi256_ps(_mm256_set1_epi32(int(bits)))};
}
// The 32-bit lanes as integers, converted.
static inline __attribute__((always_inline)) Floats FromIntegers(Floats a)
{
    return {_mm256_cvtepi32_ps(_mm256_castps_si256(a.v))};
}
// Integer floats below 2^24 as the bits of their integers.
static inline __attribute__((always_inline)) Floats ToIntegers(Floats a)
{
    return {_mm256_castsi256_ps(_mm256_cvttps_epi32(a.v))};
}
static inline __attribute__((always_inline)) Floats Truncated(Floats a)
{
    return {_mm256_round_ps(a.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)};
}
// The pixels from p on, or with Four the four there twice over.
template <bool Four>
static inline __attribute__((always_inline)) Floats LoadFloats(const std::uint32_t* p)
{
    if constexpr (Four)
    {
        const __m128i first = LoadPixels(p);
        return {
            _mm256_castsi256_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(first), first, 1))};
    }
    else
    {
        return {_mm256_loadu_ps(reinterpret_cast<const float*>(p))};
    }
}
// The top byte of each lane as an integer.
static inline __attribute__((always_inline)) Floats TopBytes(Floats a)
{
    const __m256i bits = _mm256_castps_si256(a.v);
    const __m128i lo = _mm_srli_epi32(_mm256_castsi256_si128(bits), 24);
    const __m128i hi = _mm_srli_epi32(_mm256_extractf128_si256(bits, 1), 24);
    return {_mm256_castsi256_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(lo), hi, 1))};
}
// The eight lanes of 32 bits from bytes bytes on past p.
static inline __attribute__((always_inline)) Floats LoadFloatsAt(const std::uint32_t* p, int bytes)
{
    return {
        _mm256_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(p) + bytes))};
}
template <bool Four>
static inline __attribute__((always_inline)) void StoreFloats(std::uint32_t* p, Floats a)
{
    if constexpr (Four)
    {
        StorePixels(p, _mm256_castsi256_si128(_mm256_castps_si256(a.v)));
    }
    else
    {
        _mm256_storeu_ps(reinterpret_cast<float*>(p), a.v);
    }
}
#else
// Two halves of four lanes below AVX.
struct Floats
{
    __m128 lo;
    __m128 hi;
};

template <class F>
static inline __attribute__((always_inline)) Floats EachHalf(Floats a, Floats b, F f)
{
    return {f(a.lo, b.lo), f(a.hi, b.hi)};
}
template <class F> static inline __attribute__((always_inline)) Floats EachHalf(Floats a, F f)
{
    return {f(a.lo), f(a.hi)};
}

static inline __attribute__((always_inline)) Floats operator+(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_add_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats operator-(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_sub_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats operator*(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_mul_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats operator/(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_div_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats operator&(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_and_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats operator|(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_or_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats Max(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_max_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats Min(Floats a, Floats b)
{
    return EachHalf(a, b, [](__m128 x, __m128 y) { return _mm_min_ps(x, y); });
}
static inline __attribute__((always_inline)) Floats AllOf(float value)
{
    return {_mm_set1_ps(value), _mm_set1_ps(value)};
}
static inline __attribute__((always_inline)) Floats BitsOf(std::uint32_t bits)
{
    const __m128 v = _mm_castsi128_ps(Lanes(bits));
    return {v, v};
}
static inline __attribute__((always_inline)) Floats FromIntegers(Floats a)
{
    return EachHalf(a, [](__m128 x) { return _mm_cvtepi32_ps(_mm_castps_si128(x)); });
}
static inline __attribute__((always_inline)) Floats ToIntegers(Floats a)
{
    return EachHalf(a, [](__m128 x) { return _mm_castsi128_ps(_mm_cvttps_epi32(x)); });
}
// Of floats below 2^24, as the integers they truncate to.
static inline __attribute__((always_inline)) Floats Truncated(Floats a)
{
    return EachHalf(a, [](__m128 x) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(x)); });
}
template <bool Four>
static inline __attribute__((always_inline)) Floats LoadFloats(const std::uint32_t* p)
{
    const __m128 first = _mm_castsi128_ps(LoadPixels(p));
    return {first, Four ? first : _mm_castsi128_ps(LoadPixels(p + 4))};
}
static inline __attribute__((always_inline)) Floats TopBytes(Floats a)
{
    return EachHalf(a, [](__m128 x)
                    { return _mm_castsi128_ps(_mm_srli_epi32(_mm_castps_si128(x), 24)); });
}
static inline __attribute__((always_inline)) Floats LoadFloatsAt(const std::uint32_t* p, int bytes)
{
    const float* at = reinterpret_cast<const float*>(reinterpret_cast<const char*>(p) + bytes);
    return {_mm_loadu_ps(at), _mm_loadu_ps(at + 4)};
}
template <bool Four>
static inline __attribute__((always_inline)) void StoreFloats(std::uint32_t* p, Floats a)
{
    StorePixels(p, _mm_castps_si128(a.lo));
    if constexpr (!Four)
    {
        StorePixels(p + 4, _mm_castps_si128(a.hi));
    }
}
#endif

// The blue, green and red of eight pixels (or with Four the four there twice
// over) as floats, and their alpha: as it stands in the pixels (bits), or with
// Alpha as floats too. With Inner pixels follow the eight, and each channel
// comes from a load that many bytes on, in the low byte of its lane.
struct FloatChannels
{
    Floats blue;
    Floats green;
    Floats red;
    Floats alpha;
};

template <bool Four, bool Inner, bool Alpha>
static inline __attribute__((always_inline)) FloatChannels ChannelsOf(const std::uint32_t* p)
{
    const Floats raw = LoadFloats<Four>(p);
    const Floats low = BitsOf(0xFF);
    FloatChannels c;
    c.blue = FromIntegers(raw & low);
    if constexpr (Inner)
    {
        c.green = FromIntegers(LoadFloatsAt(p, 1) & low);
        c.red = FromIntegers(LoadFloatsAt(p, 2) & low);
    }
    else
    {
        c.green = FromIntegers(raw & BitsOf(0xFF00)) * AllOf(1.0f / 256);
        c.red = FromIntegers(raw & BitsOf(0xFF0000)) * AllOf(1.0f / 65536);
    }
    if constexpr (!Alpha)
    {
        c.alpha = raw & BitsOf(0xFF000000u);
    }
    else if constexpr (Inner)
    {
        c.alpha = FromIntegers(LoadFloatsAt(p, 3) & low);
    }
    else
    {
        c.alpha = FromIntegers(TopBytes(raw));
    }
    return c;
}

// A row of count pixels (a multiple of 4), eight at a time:
// begin.template operator()<Four, Inner>(i) begins pixel i's eight (Inner
// where pixels follow it, Four for the last four twice over),
// end.template operator()<Four>(i, begun) finishes and stores it. With Ahead
// each eight begins one step before the one ahead of it ends, two eights a
// step so that the begun ones stay in their registers.
template <bool Ahead, class Begin, class End>
static inline __attribute__((always_inline)) void FloatEights(std::int32_t count, Begin begin,
                                                              End end)
{
    if (!Ahead || count < 16)
    {
        std::int32_t i = 0;
        for (; i + 8 < count; i += 8)
        {
            end.template operator()<false>(i, begin.template operator()<false, true>(i));
        }
        if (i + 8 <= count)
        {
            end.template operator()<false>(i, begin.template operator()<false, false>(i));
            i += 8;
        }
        if (i < count)
        {
            end.template operator()<true>(i, begin.template operator()<true, false>(i));
        }
        return;
    }
    auto started = begin.template operator()<false, true>(0);
    std::int32_t i = 8;
    for (; i + 16 < count; i += 16)
    {
        const auto next = begin.template operator()<false, true>(i);
        end.template operator()<false>(i - 8, started);
        started = begin.template operator()<false, true>(i + 8);
        end.template operator()<false>(i, next);
    }
    if (i + 8 < count)
    {
        const auto next = begin.template operator()<false, true>(i);
        end.template operator()<false>(i - 8, started);
        started = next;
        i += 8;
    }
    if (i + 8 == count)
    {
        const auto last = begin.template operator()<false, false>(i);
        end.template operator()<false>(i - 8, started);
        end.template operator()<false>(i, last);
    }
    else
    {
        const auto last = begin.template operator()<true, false>(i);
        end.template operator()<false>(i - 8, started);
        end.template operator()<true>(i, last);
    }
}

// Floats below 2^24 of blue, green and red truncated, with the alpha bits,
// as the pixels: green and red as one exact sum, blue beside it as bits.
static inline __attribute__((always_inline)) Floats PackedPixels(Floats blue, Floats green,
                                                                 Floats red, Floats alpha)
{
    const Floats high = Truncated(green) * AllOf(256) + Truncated(red) * AllOf(65536);
    return ToIntegers(high) | ToIntegers(blue) | alpha;
}

template <bool Lighter>
static void BrightestWeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                               std::uint32_t weight)
{
    // Plain comparisons: std::max leaves weak library functions in unoptimised level
    // objects, which code of another level could then be linked to.
    const std::uint32_t green = (colour >> 8) & 255;
    const std::uint32_t red = (colour >> 16) & 255;
    std::uint32_t largest = colour & 255;
    largest = green > largest ? green : largest;
    largest = red > largest ? red : largest;
    const std::uint32_t g = ((Lighter ? largest + 1 : 256 - largest) * weight) >> 8;
    // Darken by 0 leaves every pixel as it is (t * b / b).
    if (!Lighter && g == 0)
    {
        return;
    }
    constexpr float Raise = 1.0f / 1024;
    const Floats shift = AllOf(Lighter ? float(g) + Raise : Raise - float(g));
    const Floats limit = AllOf(Lighter ? 255 + Raise : Raise);
    const Floats one = AllOf(1);
    // A black pixel's channels (and so b) are lifted to 2^-9 for Lighten, so
    // that each takes v / 2^-9 * 2^-9 = v exactly; any other channel 0 takes
    // at most 2^-9 * (255 + Raise) < 1 / 2, and stays 0.
    const Floats lift = AllOf(1.0f / 512);
    struct Scaled
    {
        Floats blue;
        Floats green;
        Floats red;
        Floats s;
        Floats alpha;
    };
    auto begin = [&]<bool Four, bool Inner>(std::int32_t i)
    {
        FloatChannels c = ChannelsOf<Four, Inner, false>(pixels + i);
        if constexpr (Lighter)
        {
            c.blue = Max(c.blue, lift);
            c.green = Max(c.green, lift);
            c.red = Max(c.red, lift);
        }
        const Floats b = Max(Max(c.blue, c.green), c.red);
        const Floats v = Lighter ? Min(b + shift, limit) : Max(b + shift, limit);
        return Scaled{c.blue, c.green, c.red, v / (Lighter ? b : Max(b, one)), c.alpha};
    };
    auto end = [&]<bool Four>(std::int32_t i, const Scaled& p) {
        StoreFloats<Four>(pixels + i,
                          PackedPixels(p.blue * p.s, p.green * p.s, p.red * p.s, p.alpha));
    };
    FloatEights<true>(count, begin, end);
}

// LightenByContrast (more true) and DarkenByContrast: with d = (amount * w)
// >> 8 and D = 255 - d, a channel t becomes 255 * n / D rounded down, n =
// min(t, D) or, darker, t - d from d on, else 0; n <= D, so the result is at
// most 255. At d = 255, where D is 0, Lighten's result is 255, which n = 1
// over D = 1 gives, and Darken's n is 0. Where d changes from pixel to pixel
// the quotient is taken in single precision; for one colour and weight for
// the whole row, by G = 255 * 65536 / D rounded up: n * G >> 16 is 255 * n /
// D rounded down for n <= D, as for Lighten.
template <bool Lighter> struct ContrastStretchRule
{
    // G for each D from 1 on, so that a row's setup divides nothing.
    struct Table
    {
        std::uint32_t of[256];
    };
    static constexpr Table Reciprocals = []
    {
        Table table{};
        for (std::uint32_t d = 1; d < 256; ++d)
        {
            table.of[d] = (255 * 65536 + d - 1) / d;
        }
        return table;
    }();

    // c + 1, or 256 - c.
    using Colour = Planes;
    // d, which reaches 255 only with Full.
    template <bool Full> struct Shifts
    {
        Planes d;
    };
    // G = 65536 * whole + fraction, n = min(t, bound) | floor, or t - bound
    // from bound on, for one d in every word.
    struct alignas(16) FixedWords
    {
        std::uint16_t whole[8];
        std::uint16_t fraction[8];
        std::uint16_t bound[8];
        std::uint16_t floor[8];
    };
    struct FixedTable
    {
        FixedWords of[256];
    };
    // Every d's words, so that a row's setup is three look-ups.
    static constexpr FixedTable Fixings = []
    {
        FixedTable table{};
        for (int lane = 0; lane < 256; ++lane)
        {
            const int span = 255 - lane;
            const int divisor = span > 0 ? span : 1;
            const std::uint32_t g = Reciprocals.of[divisor];
            FixedWords& words = table.of[lane];
            for (int i = 0; i < 8; ++i)
            {
                words.whole[i] = std::uint16_t(g >> 16);
                words.fraction[i] = std::uint16_t(g & 0xFFFF);
                words.bound[i] = std::uint16_t(Lighter ? span : lane);
                words.floor[i] = std::uint16_t(divisor - span);
            }
        }
        return table;
    }();
    struct Fixed
    {
        const FixedWords* blue;
        const FixedWords* green;
        const FixedWords* red;
    };

    static Colour OfColour(const Planes& c)
    {
        return EachPlane(
            c, [](__m128i v)
            { return Lighter ? _mm_add_epi16(v, Words(1)) : _mm_sub_epi16(Words(256), v); });
    }

    // (amount * w) >> 8 as the high word of amount * (w * 256).
    template <bool Full> static Shifts<Full> OfWeight(const Colour& amount, const Weights<Full>& w)
    {
        const __m128i high = w.High();
        return {EachPlane(amount, [high](__m128i v) { return _mm_mulhi_epu16(v, high); })};
    }

    struct State
    {
        Division blue;
        Division green;
        Division red;
    };

    // Below Full, d is at most 254: then D is 1 or more, d = (amount * w) >>
    // 8 with amount at most 256 and w at most 254.
    template <bool Full> static State Begin(const Planes& t, const Shifts<Full>& shifts)
    {
        auto channel = [](__m128i v, __m128i shift)
        {
            const __m128i span = _mm_sub_epi16(Words(255), shift);
            if constexpr (Full)
            {
                const __m128i divisor = _mm_max_epi16(span, Words(1));
                const __m128i n =
                    Lighter ? _mm_or_si128(_mm_min_epi16(v, span), _mm_sub_epi16(divisor, span))
                            : _mm_subs_epu16(v, shift);
                return BeginDividedWords(n, divisor);
            }
            else
            {
                const __m128i n = Lighter ? _mm_min_epi16(v, span) : _mm_subs_epu16(v, shift);
                return BeginDividedWords(n, span);
            }
        };
        const Planes& d = shifts.d;
        return {channel(t.blue, d.blue), channel(t.green, d.green), channel(t.red, d.red)};
    }

    static Planes End(const State& state)
    {
        return {EndDividedWords(state.blue), EndDividedWords(state.green),
                EndDividedWords(state.red)};
    }

    template <bool Full> static Fixed Fix(const Shifts<Full>& shifts)
    {
        const Planes& d = shifts.d;
        return {&Fixings.of[FirstWord(d.blue)], &Fixings.of[FirstWord(d.green)],
                &Fixings.of[FirstWord(d.red)]};
    }

    static Planes Apply(const Planes& t, Fixed k)
    {
        // The words are read from the table in every eight: held in
        // registers for the row, the twelve leave too few for the rest and
        // the compiler copies each to the stack at the start of every row.
        // The empty asm keeps their loads in the loop.
        __asm__("" : "+r"(k.blue), "+r"(k.green), "+r"(k.red));
        auto channel = [](__m128i v, const FixedWords& f)
        {
            const __m128i n =
                Lighter ? _mm_or_si128(_mm_min_epi16(v, LoadWords(f.bound)), LoadWords(f.floor))
                        : _mm_subs_epu16(v, LoadWords(f.bound));
            return _mm_add_epi16(_mm_mullo_epi16(n, LoadWords(f.whole)),
                                 _mm_mulhi_epu16(n, LoadWords(f.fraction)));
        };
        return {channel(t.blue, *k.blue), channel(t.green, *k.green), channel(t.red, *k.red)};
    }
};

// The same from source pixels, eight at a time in single precision, each
// channel a float lane of its own: w / 256 (from (alpha * (s.alpha + 1)) >> 8,
// or s.alpha at alpha 255), amount * w / 256 and n and 255 * n are exact,
// below 2^17, and d is the first truncated; 255 * n / D is one quotient per
// channel, truncated as Division has it.
template <bool Lighter, bool Opaque>
static void ContrastStretchSourceRow(std::uint32_t* pixels, const std::uint32_t* source,
                                     std::int32_t count, std::uint32_t alpha)
{
    const Floats scale = AllOf(float(alpha) / 256);
    const Floats one = AllOf(1);
    // Quotients of blue, green and red, and the target's alpha.
    struct Quotients
    {
        Floats blue;
        Floats green;
        Floats red;
        Floats alpha;
    };
    auto begin = [&]<bool Four, bool Inner>(std::int32_t i)
    {
        const FloatChannels t = ChannelsOf<Four, Inner, false>(pixels + i);
        const FloatChannels c = ChannelsOf<Four, Inner, true>(source + i);
        const Floats w =
            (Opaque ? c.alpha : Truncated((c.alpha + one) * scale)) * AllOf(1.0f / 256);
        auto channel = [&](Floats target, Floats colour)
        {
            const Floats d = Truncated((Lighter ? colour + one : AllOf(256) - colour) * w);
            const Floats span = AllOf(255) - d;
            // Only at alpha 255 does d reach 255, where D is taken as 1.
            const Floats divisor = Opaque ? Max(span, one) : span;
            Floats n = Lighter ? Min(target, span) : Max(target - d, AllOf(0));
            if constexpr (Lighter && Opaque)
            {
                n = n + (divisor - span);
            }
            return n * AllOf(255) / divisor;
        };
        return Quotients{channel(t.blue, c.blue), channel(t.green, c.green), channel(t.red, c.red),
                         t.alpha};
    };
    auto end = [&]<bool Four>(std::int32_t i, const Quotients& q)
    { StoreFloats<Four>(pixels + i, PackedPixels(q.blue, q.green, q.red, q.alpha)); };
    // Each eight begun and ended in place: with a source row's loads beside
    // the target's this measured faster than beginning one ahead.
    FloatEights<false>(count, begin, end);
}

template <> struct PlaneRule<int(YPixelOp::LightenByContrast)> : ContrastStretchRule<true>
{
};
template <> struct PlaneRule<int(YPixelOp::DarkenByContrast)> : ContrastStretchRule<false>
{
};

template <int Op>
inline constexpr bool
    OnPlanes = Op == int(YPixelOp::Lighten) || Op == int(YPixelOp::Darken) ||
               Op == int(YPixelOp::IncContrast) || Op == int(YPixelOp::DecContrast) ||
               Op == int(YPixelOp::LightenByContrast) || Op == int(YPixelOp::DarkenByContrast);

// Operation Op on the target pixels t with the colour or source pixels c at
// the weights w (one per 32-bit lane); c's alpha plays no part.
template <int Op>
static inline __attribute__((always_inline)) __m128i Rule(__m128i t, __m128i c, __m128i w)
{
    if constexpr (Op == int(YPixelOp::Copy))
    {
        return _mm_or_si128(_mm_andnot_si128(AlphaBytes(), c), _mm_slli_epi32(w, 24));
    }
    else if constexpr (Op == int(YPixelOp::AddAndOverflow))
    {
        return _mm_add_epi8(t, _mm_andnot_si128(AlphaBytes(), c));
    }
    else if constexpr (Op == int(YPixelOp::Alphablend))
    {
        return Narrow(MixKeepingAlpha(c, t, w));
    }
    else
    {
        const Wide target = Widen(t);
        const Wide weight = WeightWords(w);
        if constexpr (Op == int(YPixelOp::Modulate))
        {
            const Wide colour = Widen(c);
            const Wide product = {
                _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(target.lo, Words(1)), colour.lo), 8),
                _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(target.hi, Words(1)), colour.hi), 8)};
            return KeepAlpha(Narrow(Mix(product, target, weight)), t);
        }
        else if constexpr (Op == int(YPixelOp::Overlay))
        {
            const __m128i alpha = AlphaBytes();
            const __m128i weightAlpha = _mm_slli_epi32(w, 24);
            const __m128i over =
                KeepAlpha(Narrow(Mix(Widen(c), target, weight)), _mm_adds_epu8(t, weightAlpha));
            const __m128i fresh = _mm_or_si128(_mm_andnot_si128(alpha, c), weightAlpha);
            const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(t, alpha), _mm_setzero_si128());
            return _mm_or_si128(_mm_and_si128(clear, fresh), _mm_andnot_si128(clear, over));
        }
        else if constexpr (Op == int(YPixelOp::Invert))
        {
            const Wide inverse = {_mm_sub_epi16(Words(255), target.lo),
                                  _mm_sub_epi16(Words(255), target.hi)};
            return KeepAlpha(Narrow(Mix(inverse, target, weight)), t);
        }
        else if constexpr (Op == int(YPixelOp::Add) || Op == int(YPixelOp::Subtract))
        {
            const Wide colour = Widen(c);
            const Wide amount = {
                _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(colour.lo, Words(1)), weight.lo), 8),
                _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(colour.hi, Words(1)), weight.hi), 8)};
            const __m128i d = _mm_andnot_si128(AlphaBytes(), Narrow(amount));
            return Op == int(YPixelOp::Add) ? _mm_adds_epu8(t, d) : _mm_subs_epu8(t, d);
        }
        else
        {
            static_assert(Op == int(YPixelOp::Difference), "an operation with lanes");
            return KeepAlpha(Narrow(Mix(Widen(_mm_subs_epu8(c, t)), target, weight)), t);
        }
    }
}

// The weights of four source pixels under alpha: (alpha * (s.alpha + 1)) >>
// 8, which is s.alpha itself at alpha 255.
template <bool Opaque>
static inline __attribute__((always_inline)) __m128i SourceWeights(__m128i s, __m128i alpha)
{
    const __m128i own = _mm_srli_epi32(s, 24);
    if constexpr (Opaque)
    {
        return own;
    }
    else
    {
        return _mm_srli_epi32(MulSmall(_mm_add_epi32(own, Lanes(1)), alpha), 8);
    }
}

// Modulate at one colour and weight on the even bytes of each word (blue and
// red) and the odd ones (green and alpha) as words, which a mask and a shift
// split and a mask and an or join again, leaving the shuffle ports to the
// shifts. ((t + 1) * c) >> 8 is the high product of t + 1 and c << 8, and the
// alpha word, weighted 0 against 256, comes back as it was.
static void ModulateWeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                              std::uint32_t weight)
{
    const int w = int(weight);
    const __m128i low = Words(255);
    const __m128i high = Words(0xFF00);
    const __m128i one = Words(1);
    const __m128i evenColour =
        _mm_set1_epi32(int(((colour & 0xFFu) << 8) | (colour & 0xFF0000u) << 8));
    const __m128i oddColour = _mm_set1_epi32(int(colour & 0xFF00u));
    const __m128i evenWeight = Words(w);
    const __m128i evenRest = Words(255 - w);
    const __m128i oddWeight = _mm_set1_epi32(w);
    const __m128i oddRest = _mm_set1_epi32(int(0x01000000u | std::uint32_t(255 - w)));
    for (std::int32_t i = 0; i < count; i += 4)
    {
        const __m128i t = LoadPixels(pixels + i);
        const __m128i even = _mm_and_si128(t, low);
        const __m128i odd = _mm_srli_epi16(t, 8);
        const __m128i evenProduct = _mm_mulhi_epu16(_mm_add_epi16(even, one), evenColour);
        const __m128i oddProduct = _mm_mulhi_epu16(_mm_add_epi16(odd, one), oddColour);
        const __m128i evenSum = MixSum(evenProduct, even, evenWeight, evenRest);
        const __m128i oddSum = MixSum(oddProduct, odd, oddWeight, oddRest);
        StorePixels(pixels + i,
                    _mm_or_si128(_mm_srli_epi16(evenSum, 8), _mm_and_si128(oddSum, high)));
    }
}

template <int Op>
static void FourWeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                          std::uint32_t weight)
{
    if constexpr (Op == int(YPixelOp::Modulate))
    {
        ModulateWeightRow(pixels, count, colour, weight);
        return;
    }
    const __m128i c = Lanes(colour);
    const __m128i w = Lanes(weight);
    if constexpr (Op == int(YPixelOp::Alphablend))
    {
        // At full weight the target's colour plays no part: every pixel gets
        // the same blue, green and red and keeps its alpha.
        if (weight == 255)
        {
            const __m128i alpha = AlphaBytes();
            const __m128i mixed = _mm_andnot_si128(alpha, Rule<Op>(_mm_setzero_si128(), c, w));
            for (std::int32_t i = 0; i < count; i += 4)
            {
                StorePixels(pixels + i,
                            _mm_or_si128(mixed, _mm_and_si128(alpha, LoadPixels(pixels + i))));
            }
            return;
        }
    }
    for (std::int32_t i = 0; i < count; i += 4)
    {
        StorePixels(pixels + i, Rule<Op>(LoadPixels(pixels + i), c, w));
    }
}

// Four bytes at p as the four 32-bit lanes 0 to 255.
static inline __attribute__((always_inline)) __m128i ByteLanes(const std::uint8_t* p)
{
    int bytes;
    __builtin_memcpy(&bytes, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}

template <int Op, bool Visits>
static void FourCoverageRows(std::uint32_t* pixels, std::int64_t pixelStep,
                             const std::uint8_t* coverage, const std::uint8_t* visits,
                             std::int64_t coverageStep, std::int32_t count, std::int32_t rows,
                             std::uint32_t colour, std::uint32_t flip)
{
    const __m128i c = Lanes(colour);
    const __m128i scale = Lanes((colour >> 24) + 1);
    const __m128i turn = Lanes(flip);
    for (std::int32_t row = 0; row < rows; ++row)
    {
        for (std::int32_t i = 0; i < count; i += 4)
        {
            const __m128i w =
                _mm_srli_epi32(MulSmall(_mm_xor_si128(ByteLanes(coverage + i), turn), scale), 8);
            const __m128i t = LoadPixels(pixels + i);
            __m128i result = Rule<Op>(t, c, w);
            if constexpr (Visits)
            {
                const __m128i left = _mm_cmpeq_epi32(ByteLanes(visits + i), _mm_setzero_si128());
                result = _mm_or_si128(_mm_and_si128(left, t), _mm_andnot_si128(left, result));
            }
            StorePixels(pixels + i, result);
        }
        pixels += pixelStep;
        coverage += coverageStep;
        if constexpr (Visits)
        {
            visits += coverageStep;
        }
    }
}

template <int Op, bool Opaque>
static void FourSourceRow(std::uint32_t* pixels, const std::uint32_t* source, std::int32_t count,
                          std::uint32_t alpha)
{
    const __m128i a = Lanes(alpha);
    for (std::int32_t i = 0; i < count; i += 4)
    {
        const __m128i s = LoadPixels(source + i);
        StorePixels(pixels + i, Rule<Op>(LoadPixels(pixels + i), s, SourceWeights<Opaque>(s, a)));
    }
}

// The rows of the rules on planes. ------------------------------------------

template <class A, class B> inline constexpr bool SameType = false;
template <class A> inline constexpr bool SameType<A, A> = true;

// Eight pixels begun: what their end needs, and their red and alpha words.
template <class State> struct Begun
{
    State state;
    __m128i redAlpha;
};

// Rule R on the target planes t with k, begun (or, for a rule that is not
// staged, done).
template <class R, class K>
static inline __attribute__((always_inline)) auto BeginEight(const Planes& t, const K& k)
{
    if constexpr (requires { R::Begin(t, k); })
    {
        return R::Begin(t, k);
    }
    else
    {
        return R::Apply(t, k);
    }
}

// Whether a rule's eights of this type are done (as planes or mixes).
template <class State>
inline constexpr bool Done = SameType<State, Planes> || SameType<State, Mixed>;

// Whether rule R begins and ends its eights apart for weights like k.
#define YPIXEL_STAGED(R, k) (!Done<decltype(BeginEight<R>(Planes{}, k))>)

template <class R, class State>
static inline __attribute__((always_inline)) auto EndEight(const State& state)
{
    if constexpr (Done<State>)
    {
        return state;
    }
    else
    {
        return R::End(state);
    }
}

static inline __attribute__((always_inline)) const Planes& AsPlanes(const Planes& p)
{
    return p;
}

static inline __attribute__((always_inline)) Planes AsPlanes(const Mixed& m)
{
    return EachPlane(m.sums, [](__m128i v) { return _mm_srli_epi16(v, 8); });
}

// A row of count pixels (a multiple of 4), eight at a time: begin(i) gives
// pixel i's eight begun (begin.template operator()<true> the last four
// twice over), end(i, begun) finishes and stores them. With Ahead each eight
// begins one step before the eight ahead of it ends; begin only reads its
// own pixels, end only writes its own.
template <bool Ahead, class Begin, class End>
static inline __attribute__((always_inline)) void InEights(std::int32_t count, Begin begin, End end)
{
    std::int32_t i = 0;
    if constexpr (Ahead)
    {
        if (count >= 8)
        {
            auto started = begin.template operator()<false>(0);
            for (i = 8; i + 8 <= count; i += 8)
            {
                auto next = begin.template operator()<false>(i);
                end.template operator()<false>(i - 8, started);
                started = next;
            }
            end.template operator()<false>(i - 8, started);
        }
    }
    else
    {
        for (; i + 8 <= count; i += 8)
        {
            end.template operator()<false>(i, begin.template operator()<false>(i));
        }
    }
    if (i < count)
    {
        end.template operator()<true>(i, begin.template operator()<true>(i));
    }
}

template <int Op>
static void PlaneWeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                           std::uint32_t weight)
{
    using R = PlaneRule<Op>;
    const auto k = R::Fix(R::OfWeight(R::OfColour(ColourPlanes(colour)),
                                      Weights<true>{Words(int(weight << 8)), Words(int(weight))}));
    auto begin = [&]<bool Four>(std::int32_t i)
    {
        const Octet t = LoadEight<Four>(pixels + i);
        return Begun<decltype(BeginEight<R>(t.colour, k))>{BeginEight<R>(t.colour, k), t.redAlpha};
    };
    auto end = [&]<bool Four>(std::int32_t i, const auto& begun)
    { StoreEight<Four>(pixels + i, EndEight<R>(begun.state), begun.redAlpha); };
    InEights<YPIXEL_STAGED(R, k)>(count, begin, end);
}

// The planes of t where keep (one mask word per pixel) is set, else those of
// result.
static inline __attribute__((always_inline)) Planes Choose(__m128i keep, const Planes& t,
                                                           const Planes& result)
{
    return EachPlane(t, result,
                     [keep](__m128i a, __m128i b)
                     { return _mm_or_si128(_mm_and_si128(keep, a), _mm_andnot_si128(keep, b)); });
}

template <int Op, bool Visits, bool Full>
static void PlaneCoverageRows(std::uint32_t* pixels, std::int64_t pixelStep,
                              const std::uint8_t* coverage, const std::uint8_t* visits,
                              std::int64_t coverageStep, std::int32_t count, std::int32_t rows,
                              std::uint32_t colour, std::uint32_t flip)
{
    using R = PlaneRule<Op>;
    const typename R::Colour c = R::OfColour(ColourPlanes(colour));
    const __m128i scale = Words(int(colour >> 24) + 1);
    // flip is 0 or 255: one xor turns each coverage word.
    const __m128i turn = Words(int(flip));
    for (std::int32_t row = 0; row < rows; ++row)
    {
        auto begin = [&]<bool Four>(std::int32_t i)
        {
            const Octet t = LoadEight<Four>(pixels + i);
            const auto w = Weights<Full>::Of(
                _mm_mullo_epi16(_mm_xor_si128(ByteWords<Four>(coverage + i), turn), scale));
            if constexpr (Visits)
            {
                const __m128i keep =
                    _mm_cmpeq_epi16(ByteWords<Four>(visits + i), _mm_setzero_si128());
                const Planes result =
                    AsPlanes(EndEight<R>(BeginEight<R>(t.colour, R::OfWeight(c, w))));
                return Begun<Planes>{Choose(keep, t.colour, result), t.redAlpha};
            }
            else
            {
                auto state = BeginEight<R>(t.colour, R::OfWeight(c, w));
                return Begun<decltype(state)>{state, t.redAlpha};
            }
        };
        auto end = [&]<bool Four>(std::int32_t i, const auto& begun)
        {
            if constexpr (Visits)
            {
                StoreEight<Four>(pixels + i, begun.state, begun.redAlpha);
            }
            else
            {
                StoreEight<Four>(pixels + i, EndEight<R>(begun.state), begun.redAlpha);
            }
        };
        InEights<YPIXEL_STAGED(R, R::OfWeight(c, Weights<Full>{})) && !Visits>(count, begin, end);
        pixels += pixelStep;
        coverage += coverageStep;
        if constexpr (Visits)
        {
            visits += coverageStep;
        }
    }
}

// The weights of eight source pixels under alpha, as in SourceWeights: at
// alpha 255 their own alpha, the high byte of redAlpha. Below 255, w is the
// high word of (s.alpha + 1) * (alpha * 256), one product as the low word of
// (s.alpha + 1) * alpha is.
template <bool Opaque>
static inline __attribute__((always_inline)) Weights<Opaque> SourceWeightWords(__m128i redAlpha,
                                                                               __m128i alpha)
{
    if constexpr (Opaque)
    {
        return Weights<Opaque>::Of(redAlpha);
    }
    else
    {
        const __m128i own = _mm_add_epi16(_mm_srli_epi16(redAlpha, 8), Words(1));
        return {_mm_mullo_epi16(own, alpha), _mm_mulhi_epu16(own, _mm_slli_epi16(alpha, 8))};
    }
}

// What rule R takes from source pixels s: their colour, unless it has a form
// for a colour that changes from pixel to pixel.
template <class R> static inline __attribute__((always_inline)) auto OfSource(const Octet& s)
{
    if constexpr (requires { R::OfSource(s); })
    {
        return R::OfSource(s);
    }
    else
    {
        return R::OfColour(s.colour);
    }
}

// The source pixels (their planes and red and alpha words) on the target's
// planes t under alpha, begun.
template <int Op, bool Opaque>
static inline __attribute__((always_inline)) auto BeginSource(const Planes& t, const Octet& s,
                                                              __m128i alpha)
{
    using R = PlaneRule<Op>;
    return BeginEight<R>(t,
                         R::OfWeight(OfSource<R>(s), SourceWeightWords<Opaque>(s.redAlpha, alpha)));
}

// A row of source pixels: sample(i) gives pixel i's four source pixels.
template <int Op, bool Opaque, class Sample>
static inline __attribute__((always_inline)) void
SourceEights(std::uint32_t* pixels, std::int32_t count, std::uint32_t alpha, Sample sample)
{
    using R = PlaneRule<Op>;
    const __m128i a = Words(int(alpha));
    auto begin = [&]<bool Four>(std::int32_t i)
    {
        const Octet t = LoadEight<Four>(pixels + i);
        const __m128i first = sample(i);
        const Octet s = ToPlanes(first, Four ? first : sample(i + 4));
        auto state = BeginSource<Op, Opaque>(t.colour, s, a);
        return Begun<decltype(state)>{state, t.redAlpha};
    };
    auto end = [&]<bool Four>(std::int32_t i, const auto& begun)
    { StoreEight<Four>(pixels + i, EndEight<R>(begun.state), begun.redAlpha); };
    InEights<YPIXEL_STAGED(R, R::OfWeight(OfSource<R>(Octet{}), Weights<Opaque>{}))>(count, begin,
                                                                                     end);
}

template <int Op, bool Opaque>
static void PlaneSourceRow(std::uint32_t* pixels, const std::uint32_t* source, std::int32_t count,
                           std::uint32_t alpha)
{
    SourceEights<Op, Opaque>(pixels, count, alpha,
                             [source](std::int32_t i) { return LoadPixels(source + i); });
}

// A pixel and its right neighbour (8 bytes at p) as the word pairs (left,
// right) of blue, green, red and alpha.
static inline __attribute__((always_inline)) __m128i Neighbours(const std::uint32_t* p)
{
    const __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
#if YVEC_LEVEL >= 2
    return _mm_shuffle_epi8(both,
                            _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1));
#else
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(both, _mm_srli_si128(both, 4)), _mm_setzero_si128());
#endif
}

// The four channel sums of pairs times weight pairs, over 256: (a * first +
// b * second) >> 8 in 32-bit lanes.
static inline __attribute__((always_inline)) __m128i MixPairs(__m128i pairs, __m128i weights)
{
    return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 8);
}

// Weight pairs (255 - f, f) of each of four 32-bit lanes.
static inline __attribute__((always_inline)) __m128i WeightPairs(__m128i f)
{
    return _mm_or_si128(_mm_sub_epi32(Lanes(255), f), _mm_slli_epi32(f, 16));
}

// The bilinear sample of column cell: near row and far row (or the near
// pixel alone) mixed across by the weight pairs, then down by rowPairs.
template <bool RowMixes>
static inline __attribute__((always_inline)) __m128i
Sample(const std::uint32_t* near, const std::uint32_t* far, std::int32_t cell, __m128i pairs,
       __m128i rowPairs)
{
    const __m128i upper = MixPairs(Neighbours(near + cell), pairs);
    // Without a far row the near pixel stands alone: (p * 256 + 0) >> 8.
    const __m128i lower = RowMixes ? MixPairs(Neighbours(far + cell), pairs)
                                   : MixPairs(Neighbours(near + cell), Lanes(256));
    return MixPairs(_mm_or_si128(upper, _mm_slli_epi32(lower, 16)), rowPairs);
}

// Four bilinear samples of a stretch row, for the target pixels from the
// cells and weights given on.
template <bool RowMixes>
static inline __attribute__((always_inline)) __m128i
SampleFour(const std::uint32_t* near, const std::uint32_t* far, const std::int32_t* cells,
           const std::uint32_t* weights, __m128i rowPairs)
{
    const __m128i pairs = WeightPairs(LoadPixels(weights));
    const __m128i p0 =
        Sample<RowMixes>(near, far, cells[0], _mm_shuffle_epi32(pairs, 0x00), rowPairs);
    const __m128i p1 =
        Sample<RowMixes>(near, far, cells[1], _mm_shuffle_epi32(pairs, 0x55), rowPairs);
    const __m128i p2 =
        Sample<RowMixes>(near, far, cells[2], _mm_shuffle_epi32(pairs, 0xAA), rowPairs);
    const __m128i p3 =
        Sample<RowMixes>(near, far, cells[3], _mm_shuffle_epi32(pairs, 0xFF), rowPairs);
    return _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
}

template <int Op, bool RowMixes, bool Opaque>
static void StretchRow(std::uint32_t* pixels, const YPixelStretchRow& row, std::int32_t count,
                       std::uint32_t alpha)
{
    // Copies, so that the stores into the row cannot be taken to change them.
    const std::uint32_t* const near = row.near;
    const std::uint32_t* const far = row.far;
    const std::int32_t* const cells = row.cells;
    const std::uint32_t* const weights = row.weights;
    const __m128i rowPairs = WeightPairs(Lanes(row.rowWeight));
    if constexpr (OnPlanes<Op>)
    {
        SourceEights<Op, Opaque>(
            pixels, count, alpha,
            [&](std::int32_t i)
            { return SampleFour<RowMixes>(near, far, cells + i, weights + i, rowPairs); });
    }
    else
    {
        const __m128i a = Lanes(alpha);
        for (std::int32_t i = 0; i < count; i += 4)
        {
            const __m128i s = SampleFour<RowMixes>(near, far, cells + i, weights + i, rowPairs);
            StorePixels(pixels + i,
                        Rule<Op>(LoadPixels(pixels + i), s, SourceWeights<Opaque>(s, a)));
        }
    }
}

#if YVEC_LEVEL >= 2
// The blue-green words (blue the low byte) and the red-alpha words of pixels
// 0 to 7 from p (with Four, of pixels 0 to 3 twice). With Blended, the second
// four come with their halves the other way round, so that the blue-green
// words are a word blend, which every port takes, in place of a shuffle: a
// row held up by its shuffles gains by it, one held up by its multiplies
// does not.
template <bool Four, bool Blended = false>
static inline __attribute__((always_inline)) void
LoadChannelWords(const std::uint32_t* p, __m128i& blueGreen, __m128i& redAlpha)
{
    const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i first = _mm_shuffle_epi8(LoadPixels(p), order);
#if YVEC_LEVEL >= 3
    if constexpr (Blended && !Four)
    {
        const __m128i swapped =
            _mm_setr_epi8(2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 4, 5, 8, 9, 12, 13);
        const __m128i second = _mm_shuffle_epi8(LoadPixels(p + 4), swapped);
        blueGreen = _mm_blend_epi16(first, second, 0xF0);
        redAlpha = _mm_alignr_epi8(second, first, 8);
        return;
    }
#endif
    const __m128i second = Four ? first : _mm_shuffle_epi8(LoadPixels(p + 4), order);
    blueGreen = _mm_unpacklo_epi64(first, second);
    redAlpha = _mm_unpackhi_epi64(first, second);
}

#if YVEC_LEVEL >= 3
// Each pixel's two words the other way round.
static inline __attribute__((always_inline)) __m128i SwapWords(__m128i v)
{
    return _mm_shuffle_epi8(v, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}

// The blue-green and red-alpha words of pixels 0 to 7 from p, crossed:
// blue-green word 2j is pixel j's and word 2j + 1 pixel j + 4's, red-alpha
// word 2j pixel j + 4's and word 2j + 1 pixel j's (with Four, pixels 0 to 3
// twice). One shuffle makes them with two word blends, which every port
// takes, where LoadChannelWords needs three shuffles; StoreCrossedWords
// undoes it the same way. For rules that take each word on its own.
template <bool Four>
static inline __attribute__((always_inline)) void
LoadCrossedWords(const std::uint32_t* p, __m128i& blueGreen, __m128i& redAlpha)
{
    const __m128i first = LoadPixels(p);
    const __m128i swapped = SwapWords(Four ? first : LoadPixels(p + 4));
    blueGreen = _mm_blend_epi16(first, swapped, 0xAA);
    redAlpha = _mm_blend_epi16(swapped, first, 0xAA);
}

// Pixels 0 to 7 (with Four, 0 to 3) to p from crossed words.
template <bool Four>
static inline __attribute__((always_inline)) void
StoreCrossedWords(std::uint32_t* p, __m128i blueGreen, __m128i redAlpha)
{
    StorePixels(p, _mm_blend_epi16(blueGreen, redAlpha, 0xAA));
    if constexpr (!Four)
    {
        StorePixels(p + 4, SwapWords(_mm_blend_epi16(redAlpha, blueGreen, 0xAA)));
    }
}
#endif

// The low bytes of a under the high bytes of b; high is 0xFF00 in each word.
static inline __attribute__((always_inline)) __m128i HighBytesOf(__m128i a, __m128i b, __m128i high)
{
#if YVEC_LEVEL >= 3
    return _mm_blendv_epi8(a, b, high);
#else
    return _mm_or_si128(_mm_andnot_si128(high, a), _mm_and_si128(b, high));
#endif
}

// The same where the high bytes of a are 0.
static inline __attribute__((always_inline)) __m128i UnderHighBytes(__m128i a, __m128i b,
                                                                    __m128i high)
{
#if YVEC_LEVEL >= 3
    return HighBytesOf(a, b, high);
#else
    return _mm_or_si128(a, _mm_and_si128(b, high));
#endif
}

// IncContrast moves t away from 127 by D = m * 16 * k / 255 rounded down,
// with m = |t - 127| and k = 255 - c (m * F / 255 is m + m * 16 * k / 255),
// before e is kept to 0..255. For one colour, D is the high product of m <<
// s and M (M below 65536, s at most 5), checked below for every colour and
// target byte.
struct UnsignedStep
{
    std::uint16_t scale;
    std::uint8_t shift;
};
struct UnsignedSteps
{
    UnsignedStep of[256];
};

inline constexpr UnsignedSteps AwayStepOfColour = []
{
    UnsignedSteps steps{};
    for (int c = 0; c < 256; ++c)
    {
        const std::int64_t g = 16 * (255 - c);
        int s = 0;
        while ((65536 * g) / (std::int64_t(255) << s) + 1 >= 65536)
        {
            ++s;
        }
        steps.of[c] = {std::uint16_t((65536 * g) / (std::int64_t(255) << s) + 1), std::uint8_t(s)};
    }
    return steps;
}();

// Whether 127 - e kept to a signed byte is b plus D (taken to at most 127)
// with b's sign, b = 127 - t, for every colour byte c and target byte t: the
// saturating add then keeps it on both sides, b + 127 being at least 127
// where b is at least 0 and b - 127 at most -128 where b is below 0.
constexpr bool AwayStepsMatchTheRule()
{
    for (int c = 0; c < 256; ++c)
    {
        const UnsignedStep step = AwayStepOfColour.of[c];
        const int f = 4335 - 16 * c;
        for (int t = 0; t < 256; ++t)
        {
            const int b = 127 - t;
            const int e = std::clamp(127 + (t - 127) * f / 255, 0, 255);
            const int m = b < 0 ? -b : b;
            const int d = std::min(((m << step.shift) * step.scale) >> 16, 127);
            if (127 - std::clamp(b + (b < 0 ? -d : d), -128, 127) != e)
            {
                return false;
            }
        }
    }
    return true;
}
static_assert(AwayStepsMatchTheRule());

// Each colour byte's shift (as the multiplier 1 << s) and M in every word,
// of AwayStepOfColour and SignedStepOfColour: a row loads its multipliers in
// place of spreading each step's over a vector, which weighs on short rows.
struct alignas(16) StepWords
{
    std::uint16_t shift[8];
    std::uint16_t scale[8];
    // The multiplier in the high byte of each word.
    std::uint16_t shiftHigh[8];
};
struct StepWordsOfColours
{
    StepWords of[256];
};

template <class Steps> constexpr StepWordsOfColours WordsOfSteps(const Steps& steps)
{
    StepWordsOfColours words{};
    for (int c = 0; c < 256; ++c)
    {
        for (int i = 0; i < 8; ++i)
        {
            words.of[c].shift[i] = std::uint16_t(1 << steps.of[c].shift);
            words.of[c].shiftHigh[i] = std::uint16_t(1 << (steps.of[c].shift + 8));
            words.of[c].scale[i] = std::uint16_t(steps.of[c].scale);
        }
    }
    return words;
}
inline constexpr StepWordsOfColours AwayStepWords = WordsOfSteps(AwayStepOfColour);
inline constexpr StepWordsOfColours SignedStepWords = WordsOfSteps(SignedStepOfColour);

// IncContrast at one weight w, any weight, from the bytes b = 127 - t and
// 127 - e kept to a signed byte (AwayStepsMatchTheRule for blue and green;
// for red, 127 - z' with z the high product of b << s and M of
// SignedStepOfColour, z' being z less its sign, packed with signed
// saturation). The mix e * w + t * (255 - w) is then 32385 less one
// multiply-add of the unsigned bytes w and 255 - w with the signed bytes 127
// - e and b: at most 127 * 255 and at least -128 * 255, it never saturates.
// One multiply for eight channels takes the place of the mix's two, and 255
// - w need not fit a signed byte. Blue and green take their D from |b| at
// once, and their pairs of b and 127 - e come from the bytes of each plane
// in a row, so that neither needs a sign put back into its quotient.
static void IncContrastMixRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                              std::uint32_t weight)
{
    const StepWords* blueSteps = &AwayStepWords.of[colour & 255];
    const StepWords* greenSteps = &AwayStepWords.of[(colour >> 8) & 255];
    const StepWords* redSteps = &SignedStepWords.of[(colour >> 16) & 255];
    const int w = int(weight);
    // b in the low byte and 127 - e in the high.
    const __m128i weights = Words((w << 8) | (255 - w));
    const __m128i middle = _mm_set1_epi8(127);
    const __m128i high = Words(0xFF00);
    // The bytes of blue's words, then those of green's.
    const __m128i planes = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    struct State
    {
        __m128i blueGreen;
        __m128i redAlpha;
        // The byte pairs of b and 127 - e.
        Planes pairs;
    };
    auto begin = [&]<bool Four>(std::int32_t i)
    {
        State state;
        // The multipliers are read from their tables in every eight: held
        // in registers they leave too few for the rest, and the compiler
        // then copies each to the stack at the start of every row (about 2 %
        // of a 512-pixel row, 6 % of a 64-pixel one). The empty asm keeps
        // their loads in the loop.
        __asm__("" : "+r"(blueSteps), "+r"(greenSteps), "+r"(redSteps));
        // Every step takes each word on its own until the store.
#if YVEC_LEVEL >= 3
        LoadCrossedWords<Four>(pixels + i, state.blueGreen, state.redAlpha);
#else
        LoadChannelWords<Four, true>(pixels + i, state.blueGreen, state.redAlpha);
#endif
        // Red's chain, the longest, is written first here and its mix first
        // in end: the code keeps this order, and the processor, which starts
        // the oldest ready work first, gets red's multiplies under way
        // sooner (about 2 % a row against blue and green first).
        const __m128i redAlphaBelow = _mm_sub_epi8(middle, state.redAlpha);
        const __m128i blueGreenBelow = _mm_sub_epi8(middle, state.blueGreen);
        const __m128i shifted = _mm_maddubs_epi16(LoadWords(redSteps->shift), redAlphaBelow);
        const __m128i red = _mm_sub_epi16(_mm_mulhi_epi16(shifted, LoadWords(redSteps->scale)),
                                          _mm_srai_epi16(shifted, 15));
        const __m128i magnitudes = _mm_abs_epi8(blueGreenBelow);
        // The signed byte multiplier for |b| << s (in the channel's byte of
        // each word), and M.
        auto away = [&magnitudes](const std::uint16_t* shift, const std::uint16_t* scale)
        {
            return _mm_mulhi_epu16(_mm_maddubs_epi16(magnitudes, LoadWords(shift)),
                                   LoadWords(scale));
        };
        const __m128i below = _mm_shuffle_epi8(blueGreenBelow, planes);
        const __m128i kept = _mm_adds_epi8(
            below, _mm_sign_epi8(_mm_packs_epi16(away(blueSteps->shift, blueSteps->scale),
                                                 away(greenSteps->shiftHigh, greenSteps->scale)),
                                 below));
        // Red's b bytes in a row beside its packed 127 - e: a shuffle, where
        // a byte blend of the words would load the ports of the multiplies,
        // which hold up this row more than its shuffles do.
        const __m128i redKept = _mm_packs_epi16(red, redAlphaBelow);
        state.pairs = {_mm_unpacklo_epi8(below, kept), _mm_unpackhi_epi8(below, kept),
                       _mm_unpacklo_epi8(_mm_shuffle_epi8(redAlphaBelow, planes), redKept)};
        return state;
    };
    auto end = [&]<bool Four>(std::int32_t i, const State& state)
    {
        // Each mix's channel is its high byte.
        auto mixed = [&weights](__m128i pair)
        { return _mm_sub_epi16(Words(32385), _mm_maddubs_epi16(weights, pair)); };
        const __m128i newRed = _mm_srli_epi16(mixed(state.pairs.red), 8);
        const __m128i newRedAlpha = UnderHighBytes(newRed, state.redAlpha, high);
        const __m128i newBlue = _mm_srli_epi16(mixed(state.pairs.blue), 8);
        const __m128i newGreen = mixed(state.pairs.green);
        const __m128i newBlueGreen = UnderHighBytes(newBlue, newGreen, high);
#if YVEC_LEVEL >= 3
        StoreCrossedWords<Four>(pixels + i, newBlueGreen, newRedAlpha);
#else
        StorePixels(pixels + i, _mm_unpacklo_epi16(newBlueGreen, newRedAlpha));
        if constexpr (!Four)
        {
            StorePixels(pixels + i + 4, _mm_unpackhi_epi16(newBlueGreen, newRedAlpha));
        }
#endif
    };
    InEights<true>(count, begin, end);
}

// DecContrast at one weight w from the change d = e - t: with k = 255 - c and
// b = 127 - t, d is b * k / 255 rounded away from 0 (127 + (t - 127) * c /
// 255 truncated toward 0, less t), and the mixed channel (e * w + t * (255 -
// w)) >> 8 is t + ((d * w - t) >> 8). d * w - t wraps only at d = -128, w =
// 255 (t = 255), and a wrap by 65536 leaves its high byte modulo 256 as it
// is; t is added back to the pixel's own byte, alpha's change being 0. No
// product takes 255 - w, so every weight takes this row. With z the high
// product of 2 * b and the M below, d is z, plus 1 where b is above 0
// (DecStepsMatchTheRule).
struct DecStep
{
    // M for k = 255 - c: below 32768 * k / 255, so that z rounds b * k / 255
    // down for b at most 0 and one short of up for b above 0; at k = 0, -1
    // gives z = -1 for b above 0 and 0 otherwise.
    static constexpr int Of(int c)
    {
        const int k = 255 - c;
        return k == 0 ? -1 : 128 * k + (k >> 1);
    }
};

constexpr bool DecStepsMatchTheRule()
{
    for (int c = 0; c < 256; ++c)
    {
        for (int t = 0; t < 256; ++t)
        {
            const int b = 127 - t;
            const int d = 127 + (t - 127) * c / 255 - t;
            const int x = 2 * b;
            // >> of a negative product rounds down, as the high product does.
            const int z = (x * DecStep::Of(c)) >> 16;
            if (z + (x > 0 ? 1 : 0) != d)
            {
                return false;
            }
        }
    }
    return true;
}
static_assert(DecStepsMatchTheRule());

static void DecContrastChangeRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                                 std::uint32_t weight)
{
    struct Constants
    {
        // The byte multipliers for 2 * (127 - t) and for -t, and M.
        __m128i twice;
        __m128i minus;
        __m128i scale;
    };
    auto of = [](std::uint32_t c, bool high)
    {
        const int place = high ? 8 : 0;
        return Constants{Words(2 << place), Words(0xFF << place), Words(DecStep::Of(int(c)))};
    };
    const Constants blue = of(colour & 255, false);
    const Constants green = of((colour >> 8) & 255, true);
    const Constants red = of((colour >> 16) & 255, false);
    const __m128i w = Words(int(weight));
    const __m128i middle = _mm_set1_epi8(127);
    const __m128i high = Words(0xFF00);
    const __m128i zero = _mm_setzero_si128();
    // d * w - t, whose high byte is the change of the channel.
    auto change = [&](__m128i below, __m128i words, const Constants& k)
    {
        const __m128i twice = _mm_maddubs_epi16(k.twice, below);
        const __m128i d =
            _mm_sub_epi16(_mm_mulhi_epi16(twice, k.scale), _mm_cmpgt_epi16(twice, zero));
        return _mm_add_epi16(_mm_mullo_epi16(d, w), _mm_maddubs_epi16(words, k.minus));
    };
    struct State
    {
        __m128i blueGreen;
        __m128i redAlpha;
    };
    auto begin = [&]<bool Four>(std::int32_t i)
    {
        State state;
        LoadChannelWords<Four>(pixels + i, state.blueGreen, state.redAlpha);
        return state;
    };
    auto end = [&]<bool Four>(std::int32_t i, const State& state)
    {
        const __m128i blueGreenBelow = _mm_sub_epi8(middle, state.blueGreen);
        const __m128i newBlue = _mm_srli_epi16(change(blueGreenBelow, state.blueGreen, blue), 8);
        const __m128i newGreen = change(blueGreenBelow, state.blueGreen, green);
        const __m128i newRed =
            _mm_srli_epi16(change(_mm_sub_epi8(middle, state.redAlpha), state.redAlpha, red), 8);
        // The changes in each pixel's bytes, alpha's 0.
        const __m128i blueGreen = UnderHighBytes(newBlue, newGreen, high);
        StorePixels(pixels + i,
                    _mm_add_epi8(LoadPixels(pixels + i), _mm_unpacklo_epi16(blueGreen, newRed)));
        if constexpr (!Four)
        {
            StorePixels(pixels + i + 4, _mm_add_epi8(LoadPixels(pixels + i + 4),
                                                     _mm_unpackhi_epi16(blueGreen, newRed)));
        }
    };
    InEights<false>(count, begin, end);
}
#endif

// Each row on planes or on four pixels at a time.
template <int Op>
static void WeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                      std::uint32_t weight)
{
    if constexpr (Op == int(YPixelOp::Lighten) || Op == int(YPixelOp::Darken))
    {
        BrightestWeightRow<Op == int(YPixelOp::Lighten)>(pixels, count, colour, weight);
    }
    else if constexpr (OnPlanes<Op>)
    {
#if YVEC_LEVEL >= 2
        // IncContrast begins each eight's e before the eight ahead of it
        // is mixed, so that its long chains do not hold up the next eight.
        // DecContrast's change needs no 255 - w and serves every weight.
        if constexpr (Op == int(YPixelOp::IncContrast))
        {
            IncContrastMixRow(pixels, count, colour, weight);
            return;
        }
        if constexpr (Op == int(YPixelOp::DecContrast))
        {
            DecContrastChangeRow(pixels, count, colour, weight);
            return;
        }
#endif
        PlaneWeightRow<Op>(pixels, count, colour, weight);
    }
    else
    {
        FourWeightRow<Op>(pixels, count, colour, weight);
    }
}

template <int Op, bool Visits>
static void CoverageRows(std::uint32_t* pixels, std::int64_t pixelStep,
                         const std::uint8_t* coverage, const std::uint8_t* visits,
                         std::int64_t coverageStep, std::int32_t count, std::int32_t rows,
                         std::uint32_t colour, std::uint32_t flip)
{
    if constexpr (OnPlanes<Op>)
    {
        // Only an opaque colour weighs a pixel 255.
        if (colour >> 24 == 255)
        {
            PlaneCoverageRows<Op, Visits, true>(pixels, pixelStep, coverage, visits, coverageStep,
                                                count, rows, colour, flip);
        }
        else
        {
            PlaneCoverageRows<Op, Visits, false>(pixels, pixelStep, coverage, visits, coverageStep,
                                                 count, rows, colour, flip);
        }
    }
    else
    {
        FourCoverageRows<Op, Visits>(pixels, pixelStep, coverage, visits, coverageStep, count, rows,
                                     colour, flip);
    }
}

template <int Op, bool Opaque>
static void SourceRow(std::uint32_t* pixels, const std::uint32_t* source, std::int32_t count,
                      std::uint32_t alpha)
{
    if constexpr (Op == int(YPixelOp::LightenByContrast) || Op == int(YPixelOp::DarkenByContrast))
    {
        ContrastStretchSourceRow<Op == int(YPixelOp::LightenByContrast), Opaque>(pixels, source,
                                                                                 count, alpha);
    }
    else if constexpr (OnPlanes<Op>)
    {
        PlaneSourceRow<Op, Opaque>(pixels, source, count, alpha);
    }
    else
    {
        FourSourceRow<Op, Opaque>(pixels, source, count, alpha);
    }
}

} // namespace
} // namespace YVEC_NS

// The operations with lanes, by number.
#define YPIXEL_LANE_OPS(X)                                                                         \
    X(1) X(2) X(3) X(4) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)

void YVEC_ENTRY(YPixelBlendWeight)(std::int32_t op, std::uint32_t* pixels, std::int32_t count,
                                   std::uint32_t colour, std::uint32_t weight)
{
    using namespace YVEC_NS;
    switch (op)
    {
#define YPIXEL_CASE(n)                                                                             \
    case n:                                                                                        \
        WeightRow<n>(pixels, count, colour, weight);                                               \
        break;
        YPIXEL_LANE_OPS(YPIXEL_CASE)
#undef YPIXEL_CASE
    default:
        break;
    }
}

void YVEC_ENTRY(YPixelBlendCoverage)(std::int32_t op, std::uint32_t* pixels, std::int64_t pixelStep,
                                     const std::uint8_t* coverage, const std::uint8_t* visits,
                                     std::int64_t coverageStep, std::int32_t count,
                                     std::int32_t rows, std::uint32_t colour, std::uint32_t flip)
{
    using namespace YVEC_NS;
    switch (op)
    {
#define YPIXEL_CASE(n)                                                                             \
    case n:                                                                                        \
        if (visits != nullptr)                                                                     \
            CoverageRows<n, true>(pixels, pixelStep, coverage, visits, coverageStep, count, rows,  \
                                  colour, flip);                                                   \
        else                                                                                       \
            CoverageRows<n, false>(pixels, pixelStep, coverage, visits, coverageStep, count, rows, \
                                   colour, flip);                                                  \
        break;
        YPIXEL_LANE_OPS(YPIXEL_CASE)
#undef YPIXEL_CASE
    default:
        break;
    }
}

void YVEC_ENTRY(YPixelBlendSource)(std::int32_t op, std::uint32_t* pixels,
                                   const std::uint32_t* source, std::int32_t count,
                                   std::uint32_t alpha)
{
    using namespace YVEC_NS;
    switch (op)
    {
#define YPIXEL_CASE(n)                                                                             \
    case n:                                                                                        \
        if (alpha == 255)                                                                          \
            SourceRow<n, true>(pixels, source, count, alpha);                                      \
        else                                                                                       \
            SourceRow<n, false>(pixels, source, count, alpha);                                     \
        break;
        YPIXEL_LANE_OPS(YPIXEL_CASE)
#undef YPIXEL_CASE
    default:
        break;
    }
}

void YVEC_ENTRY(YPixelBlendStretch)(std::int32_t op, std::uint32_t* pixels,
                                    const YPixelStretchRow& row, std::int32_t count,
                                    std::uint32_t alpha)
{
    using namespace YVEC_NS;
    switch (op)
    {
#define YPIXEL_STRETCH(n, mixes)                                                                   \
    if (alpha == 255)                                                                              \
        StretchRow<n, mixes, true>(pixels, row, count, alpha);                                     \
    else                                                                                           \
        StretchRow<n, mixes, false>(pixels, row, count, alpha);
#define YPIXEL_CASE(n)                                                                             \
    case n:                                                                                        \
        if (row.rowMixes)                                                                          \
        {                                                                                          \
            YPIXEL_STRETCH(n, true)                                                                \
        }                                                                                          \
        else                                                                                       \
        {                                                                                          \
            YPIXEL_STRETCH(n, false)                                                               \
        }                                                                                          \
        break;
        YPIXEL_LANE_OPS(YPIXEL_CASE)
#undef YPIXEL_CASE
#undef YPIXEL_STRETCH
    default:
        break;
    }
}

#undef YPIXEL_LANE_OPS

#endif
