#pragma once

// Four-lane helpers of the elementary-function kernels. Static functions
// only: the level units include this file after vector/YVecLevelUnit.h.

#include "vector/YVecStatus.h"
#include "vector/kernels/YVecFloatEnvironment.h"

#include <immintrin.h>

#include <cstdint>

namespace YVEC_NS
{

static inline __m128i SplatBits(std::uint32_t bits)
{
    return _mm_set1_epi32(static_cast<int>(bits));
}

// Four floats of the given bit pattern.
static inline __m128 SplatFloat(std::uint32_t bits)
{
    return _mm_castsi128_ps(SplatBits(bits));
}

static inline __m128i LoadBits(const float* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static inline void StoreLanes(float* p, __m128 v)
{
    _mm_storeu_ps(p, v);
}

static inline std::uint32_t BitsAt(const float* p)
{
    std::uint32_t b;
    __builtin_memcpy(&b, p, 4);
    return b;
}

static inline void StoreBits(float* p, std::uint32_t b)
{
    __builtin_memcpy(p, &b, 4);
}

static inline std::uint32_t FirstLaneBits(__m128 v)
{
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(v)));
}

// Whether every lane of a comparison mask is set.
static inline bool AllLanes(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xFFFF;
}

// mask ? a : b, lane by lane.
static inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Lanes whose bit pattern lies in [low, high], both below 0x80000000 (signed
// comparison, so patterns with the sign bit set fall outside).
static inline __m128i BitsWithin(__m128i b, std::uint32_t low, std::uint32_t high)
{
    return _mm_and_si128(_mm_cmpgt_epi32(b, SplatBits(low - 1)),
                         _mm_cmplt_epi32(b, SplatBits(high + 1)));
}

// Argument tests of the elementary functions, in their order.
static inline YVecStatus CheckArguments(const float* src, const float* dst, std::int32_t len)
{
    if (!dst || !src)
    {
        return YVecErrNullPointer;
    }
    return len < 1 ? YVecErrBadSize : YVecOk;
}

// The walk of a function over fixed blocks: a block of Block elements takes
// the vector road (Lanes) when Handled accepts every lane's bit pattern, and
// otherwise goes element by element (Element, which may set the status), as
// do the elements after the last whole block. Every block is read and tested
// before any of it is stored, so the call may work in place.
template <std::int32_t Block, __m128i (*Handled)(__m128i), __m128 (*Lanes)(__m128),
          std::uint32_t (*Element)(std::uint32_t, YVecStatus&)>
static inline YVecStatus RunInBlocks(const float* src, float* dst, std::int32_t len)
{
    if (const YVecStatus refused = CheckArguments(src, dst, len))
    {
        return refused;
    }
    const unsigned saved = YVecEnterControl(YVecRoundingAndDenormalBits);
    YVecStatus status = YVecOk;
    const std::int32_t whole = len - len % Block;
    std::int32_t i = 0;
    for (; i < whole; i += Block)
    {
        __m128 x[Block / 4];
        __m128i handled = SplatBits(0xFFFFFFFF);
        for (int g = 0; g < Block / 4; ++g)
        {
            const __m128i bits = LoadBits(src + i + 4 * g);
            x[g] = _mm_castsi128_ps(bits);
            handled = _mm_and_si128(handled, Handled(bits));
        }
        if (AllLanes(handled))
        {
            __m128 y[Block / 4];
            for (int g = 0; g < Block / 4; ++g)
            {
                y[g] = Lanes(x[g]);
            }
            for (int g = 0; g < Block / 4; ++g)
            {
                StoreLanes(dst + i + 4 * g, y[g]);
            }
            continue;
        }
        for (std::int32_t k = i; k < i + Block; ++k)
        {
            StoreBits(dst + k, Element(BitsAt(src + k), status));
        }
    }
    for (; i < len; ++i)
    {
        StoreBits(dst + i, Element(BitsAt(src + i), status));
    }
    YVecLeaveControl(saved, YVecRoundingAndDenormalBits);
    return status;
}

} // namespace YVEC_NS
