// The colour operations on four pixels at a time (vector/YPixelBlend.h),
// compiled once per level (vector/YVecLevelUnit.h). Channels are widened to
// 16-bit words for the products that stay below 65536 and to 32-bit lanes
// where a rule divides; a division of integers below 2^24 by a positive
// integer is done in single precision, whose quotient truncates to the exact
// integer quotient (its rounding error stays below the distance 1 / divisor
// to the next integer), and the contrast rules' signed products stay below
// 2^24 as well, so they are exact in single precision too.

#include "vector/YPixelBlend.h"

#if YVEC_BUILDS_HERE(YPixelBlendBuilds)

#include <immintrin.h>

#include <cstdint>

namespace YVEC_NS
{

static inline __attribute__((always_inline)) __m128i LoadPixels(const std::uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static inline __attribute__((always_inline)) void StorePixels(std::uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

static inline __attribute__((always_inline)) __m128i Words(int value)
{
    return _mm_set1_epi16(short(value));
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

// (e * w + t * rest) >> 8 on words whose products and sums stay below 65536.
static inline __attribute__((always_inline)) __m128i MixAgainst(__m128i e, __m128i t, __m128i w,
                                                                __m128i rest)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(e, w), _mm_mullo_epi16(t, rest)), 8);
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

// Lanes between -32768 and 32767 kept to 0..255.
static inline __attribute__((always_inline)) __m128i ClampToByte(__m128i v)
{
    return _mm_max_epi16(_mm_min_epi16(v, Lanes(255)), _mm_setzero_si128());
}

// The largest of blue, green and red of each pixel, in its 32-bit lane.
static inline __attribute__((always_inline)) __m128i Brightest(__m128i v)
{
    const __m128i colour = _mm_andnot_si128(AlphaBytes(), v);
    const __m128i most = _mm_max_epu8(colour, _mm_srli_epi32(colour, 8));
    return _mm_and_si128(_mm_max_epu8(most, _mm_srli_epi32(colour, 16)), Lanes(255));
}

// Blue, green and red of four pixels, one channel per vector in 32-bit lanes.
// Named, not an array, so that the channels stay in registers.
struct Channels
{
    __m128i blue;
    __m128i green;
    __m128i red;
};

static inline __attribute__((always_inline)) Channels Split(__m128i v)
{
    const __m128i byte = Lanes(255);
    return {_mm_and_si128(v, byte), _mm_and_si128(_mm_srli_epi32(v, 8), byte),
            _mm_and_si128(_mm_srli_epi32(v, 16), byte)};
}

// The channels (each 0 to 255) with the alpha of t.
static inline __attribute__((always_inline)) __m128i Join(const Channels& v, __m128i t)
{
    const __m128i colour =
        _mm_or_si128(_mm_or_si128(v.blue, _mm_slli_epi32(v.green, 8)), _mm_slli_epi32(v.red, 16));
    return _mm_or_si128(colour, _mm_and_si128(t, AlphaBytes()));
}

static inline __attribute__((always_inline)) __m128 Floats(__m128i v)
{
    return _mm_cvtepi32_ps(v);
}

// One channel of Lighten and Darken: the channel times v over the brightest
// channel, or grey where the pixel is black.
static inline __attribute__((always_inline)) __m128i ScaledChannel(__m128i channel, __m128i v,
                                                                   __m128i grey, __m128 divisor)
{
    const __m128i numerator = _mm_or_si128(MulSmall(channel, v), grey);
    return _mm_cvttps_epi32(_mm_div_ps(Floats(numerator), divisor));
}

// Lighten (more true) and Darken: the brightest channel moves to v, the
// others keep their ratio to it, a black pixel becomes the grey v: its
// channels are 0, so the numerator v over the divisor 1 gives it.
template <bool Lighter>
static inline __attribute__((always_inline)) __m128i ScaleToBrightest(__m128i t, __m128i c,
                                                                      __m128i w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i brightest = Brightest(t);
    __m128i v;
    if constexpr (Lighter)
    {
        const __m128i gain = _mm_srli_epi32(MulSmall(_mm_add_epi32(Brightest(c), Lanes(1)), w), 8);
        v = _mm_min_epi16(_mm_add_epi32(brightest, gain), Lanes(255));
    }
    else
    {
        const __m128i loss =
            _mm_srli_epi32(MulSmall(_mm_sub_epi32(Lanes(256), Brightest(c)), w), 8);
        v = _mm_max_epi16(_mm_sub_epi32(brightest, loss), zero);
    }
    const __m128i grey = _mm_and_si128(_mm_cmpeq_epi32(brightest, zero), v);
    const __m128 divisor = Floats(_mm_max_epi16(brightest, Lanes(1)));
    const Channels in = Split(t);
    const Channels out = {ScaledChannel(in.blue, v, grey, divisor),
                          ScaledChannel(in.green, v, grey, divisor),
                          ScaledChannel(in.red, v, grey, divisor)};
    return Join(out, t);
}

// One channel of IncContrast: pushed from 127 by a factor over 255 (17 down
// to 1) that c's channel sets, mixed in by w.
static inline __attribute__((always_inline)) __m128i
IncreasedChannel(__m128i target, __m128i colour, __m128i w, __m128i rest)
{
    const __m128i factor = _mm_sub_epi32(Lanes(4335), _mm_slli_epi32(colour, 4));
    const __m128 product = _mm_mul_ps(Floats(_mm_sub_epi32(target, Lanes(127))), Floats(factor));
    const __m128i quotient = _mm_cvttps_epi32(_mm_div_ps(product, _mm_set1_ps(255.0f)));
    const __m128i e = ClampToByte(_mm_add_epi32(quotient, Lanes(127)));
    return _mm_srli_epi32(_mm_add_epi32(MulSmall(e, w), MulSmall(target, rest)), 8);
}

static inline __attribute__((always_inline)) __m128i IncreasedContrast(__m128i t, __m128i c,
                                                                       __m128i w)
{
    const __m128i rest = _mm_sub_epi32(Lanes(255), w);
    const Channels target = Split(t);
    const Channels colour = Split(c);
    const Channels out = {IncreasedChannel(target.blue, colour.blue, w, rest),
                          IncreasedChannel(target.green, colour.green, w, rest),
                          IncreasedChannel(target.red, colour.red, w, rest)};
    return Join(out, t);
}

// One channel of LightenByContrast (more true) and DarkenByContrast:
// stretched from 0 up (or from 255 down) by the amount d that c's channel
// and w give.
template <bool Lighter>
static inline __attribute__((always_inline)) __m128i StretchChannel(__m128i target, __m128i colour,
                                                                    __m128i w)
{
    const __m128i amount =
        Lighter ? _mm_add_epi32(colour, Lanes(1)) : _mm_sub_epi32(Lanes(256), colour);
    const __m128i d = _mm_srli_epi32(MulSmall(amount, w), 8);
    const __m128i full = _mm_cmpeq_epi32(d, Lanes(255));
    const __m128 divisor = Floats(_mm_max_epi16(_mm_sub_epi32(Lanes(255), d), Lanes(1)));
    const __m128i numerator = Lighter ? target : _mm_sub_epi32(target, d);
    __m128 quotient = _mm_div_ps(_mm_mul_ps(Floats(numerator), _mm_set1_ps(255.0f)), divisor);
    if constexpr (!Lighter)
    {
        quotient = _mm_max_ps(quotient, _mm_setzero_ps());
    }
    const __m128i scaled = _mm_cvttps_epi32(_mm_min_ps(quotient, _mm_set1_ps(255.0f)));
    return Lighter ? _mm_or_si128(_mm_and_si128(full, Lanes(255)), scaled)
                   : _mm_andnot_si128(full, scaled);
}

template <bool Lighter>
static inline __attribute__((always_inline)) __m128i ContrastStretch(__m128i t, __m128i c,
                                                                     __m128i w)
{
    const Channels target = Split(t);
    const Channels colour = Split(c);
    const Channels out = {StretchChannel<Lighter>(target.blue, colour.blue, w),
                          StretchChannel<Lighter>(target.green, colour.green, w),
                          StretchChannel<Lighter>(target.red, colour.red, w)};
    return Join(out, t);
}

// DecContrast's pull of each channel word t to 127 by c / 255: (t - 127) * c
// / 255 truncated toward 0, plus 127. |t - 127| * c stays below 32768, and
// x / 255 truncates to (x + 1 + (x >> 8)) >> 8 for every x below 65535; the
// result lies in 0..255.
static inline __attribute__((always_inline)) __m128i PulledToMiddle(__m128i t, __m128i c)
{
    const __m128i a = _mm_sub_epi16(t, Words(127));
#if YVEC_LEVEL >= 2
    const __m128i x = _mm_mullo_epi16(_mm_abs_epi16(a), c);
#else
    const __m128i x = _mm_mullo_epi16(_mm_max_epi16(a, _mm_sub_epi16(_mm_setzero_si128(), a)), c);
#endif
    const __m128i q =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, Words(1)), _mm_srli_epi16(x, 8)), 8);
#if YVEC_LEVEL >= 2
    const __m128i pulled = _mm_sign_epi16(q, a);
#else
    const __m128i negative = _mm_srai_epi16(a, 15);
    const __m128i pulled = _mm_sub_epi16(_mm_xor_si128(q, negative), negative);
#endif
    return _mm_add_epi16(pulled, Words(127));
}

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
    else if constexpr (Op == int(YPixelOp::Lighten) || Op == int(YPixelOp::Darken))
    {
        return ScaleToBrightest<Op == int(YPixelOp::Lighten)>(t, c, w);
    }
    else if constexpr (Op == int(YPixelOp::IncContrast))
    {
        return IncreasedContrast(t, c, w);
    }
    else if constexpr (Op == int(YPixelOp::DecContrast))
    {
        const Wide target = Widen(t);
        const Wide colour = Widen(c);
        const Wide pulled = {PulledToMiddle(target.lo, colour.lo),
                             PulledToMiddle(target.hi, colour.hi)};
        return KeepAlpha(Narrow(Mix(pulled, target, WeightWords(w))), t);
    }
    else if constexpr (Op == int(YPixelOp::LightenByContrast) ||
                       Op == int(YPixelOp::DarkenByContrast))
    {
        return ContrastStretch<Op == int(YPixelOp::LightenByContrast)>(t, c, w);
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

template <int Op>
static void WeightRow(std::uint32_t* pixels, std::int32_t count, std::uint32_t colour,
                      std::uint32_t weight)
{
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
static void CoverageRows(std::uint32_t* pixels, std::int64_t pixelStep,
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
static void SourceRow(std::uint32_t* pixels, const std::uint32_t* source, std::int32_t count,
                      std::uint32_t alpha)
{
    const __m128i a = Lanes(alpha);
    for (std::int32_t i = 0; i < count; i += 4)
    {
        const __m128i s = LoadPixels(source + i);
        StorePixels(pixels + i, Rule<Op>(LoadPixels(pixels + i), s, SourceWeights<Opaque>(s, a)));
    }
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
    const __m128i a = Lanes(alpha);
    for (std::int32_t i = 0; i < count; i += 4)
    {
        const __m128i pairs = WeightPairs(LoadPixels(weights + i));
        const __m128i p0 =
            Sample<RowMixes>(near, far, cells[i], _mm_shuffle_epi32(pairs, 0x00), rowPairs);
        const __m128i p1 =
            Sample<RowMixes>(near, far, cells[i + 1], _mm_shuffle_epi32(pairs, 0x55), rowPairs);
        const __m128i p2 =
            Sample<RowMixes>(near, far, cells[i + 2], _mm_shuffle_epi32(pairs, 0xAA), rowPairs);
        const __m128i p3 =
            Sample<RowMixes>(near, far, cells[i + 3], _mm_shuffle_epi32(pairs, 0xFF), rowPairs);
        const __m128i s = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
        StorePixels(pixels + i, Rule<Op>(LoadPixels(pixels + i), s, SourceWeights<Opaque>(s, a)));
    }
}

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
