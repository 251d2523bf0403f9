// Bit-reversal permutations of complex points. Level 0 walks a swap list over the whole array;
// levels 1 to 4 exchange 4 x 4 groups through the index table, and walk the same swap list
// within a block (the pair swap of the tiled large-order permutation).

#include "vector/fft/YFFTBitReverse.h"

namespace YVEC_NS
{
namespace
{

// The swap list holds the pairs (v < rev(v)), a 0 for group 0, the self-reversed groups and a
// final 0. The counts follow from m, so the loops run by count and never depend on the zeros.
struct SwapListShape
{
    int64_t pairs;
    int64_t singles;
};

static SwapListShape ShapeOf(int64_t points)
{
    int bits = 0;
    while ((int64_t(4) << bits) < points)
    {
        ++bits;
    }
    // Self-reversed values of `bits` bits, 0 included: 2^ceil(bits / 2).
    const int64_t palindromes = int64_t(1) << ((bits + 1) / 2);
    const int64_t quarter = points / 4;
    return {(quarter - palindromes) / 2, palindromes - 1};
}

struct PointMover
{
    const float* src;
    float* dst;

    // dst[a] <- src[b] and dst[b] <- src[a], read before written so that src may equal dst.
    void Exchange(int64_t a, int64_t b) const
    {
        const float ar = src[2 * a];
        const float ai = src[2 * a + 1];
        const float br = src[2 * b];
        const float bi = src[2 * b + 1];
        dst[2 * a] = br;
        dst[2 * a + 1] = bi;
        dst[2 * b] = ar;
        dst[2 * b + 1] = ai;
    }

    void Keep(int64_t a) const
    {
        if (src != dst)
        {
            dst[2 * a] = src[2 * a];
            dst[2 * a + 1] = src[2 * a + 1];
        }
    }
};

static void Permute(const PointMover& move, int64_t points, const int32_t* table)
{
    if (points < 4)
    {
        for (int64_t p = 0; p < points; ++p)
        {
            move.Keep(p);
        }
        return;
    }
    const int64_t h = points / 2;
    const SwapListShape shape = ShapeOf(points);
    for (int64_t k = 0; k < shape.pairs; ++k)
    {
        const int64_t i = table[2 * k] >> 1;
        const int64_t j = table[2 * k + 1] >> 1;
        move.Exchange(i, j);
        move.Exchange(i + 1, j + h);
        move.Exchange(i + h, j + 1);
        move.Exchange(i + h + 1, j + h + 1);
    }
    // Group 0 and the self-reversed groups: only the two middle points move.
    const int32_t* singles = table + 2 * shape.pairs;
    for (int64_t k = 0; k <= shape.singles; ++k)
    {
        const int64_t i = singles[k] >> 1;
        move.Exchange(i + 1, i + h);
        move.Keep(i);
        move.Keep(i + h + 1);
    }
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

#if YVEC_LEVEL == 0

void YFFTBitReverseInPlace_Sse2(float* data, int points, const int32_t* table)
{
    Permute(PointMover{data, data}, points, table);
}

void YFFTBitReverseCopy_Sse2(const float* src, float* dst, int points, const int32_t* table)
{
    Permute(PointMover{src, dst}, points, table);
}

#else

namespace YVEC_NS
{
namespace
{

static inline std::uint64_t LoadPoint(const float* data, int64_t p)
{
    std::uint64_t v;
    __builtin_memcpy(&v, data + 2 * p, 8);
    return v;
}

static inline void StorePoint(float* data, int64_t p, std::uint64_t v)
{
    __builtin_memcpy(data + 2 * p, &v, 8);
}

} // namespace
} // namespace YVEC_NS

// The points are four rows of n/4; point (r, b, l) = r n/4 + 4 b + l maps onto
// (rev2(l), rev(b), rev2(r)). Group b (block b of every row, 16 points) and its partner group
// are read whole and written transposed with both indices reversed.
void YVEC_ENTRY(YFFTBitReverseInPlace)(float* data, int points, const int32_t* table)
{
    static const int rev2[4] = {0, 2, 1, 3};
    const int64_t quarter = points / 4;
    for (int64_t b = quarter / 4 - 1; b >= 0; --b)
    {
        const int64_t partner = table[b] / 8;
        if (partner < b)
        {
            continue;
        }
        std::uint64_t mine[4][4];
        std::uint64_t theirs[4][4];
        for (int r = 0; r < 4; ++r)
        {
            for (int l = 0; l < 4; ++l)
            {
                mine[r][l] = LoadPoint(data, r * quarter + 4 * b + l);
                theirs[r][l] = LoadPoint(data, r * quarter + 4 * partner + l);
            }
        }
        for (int r = 0; r < 4; ++r)
        {
            for (int l = 0; l < 4; ++l)
            {
                StorePoint(data, r * quarter + 4 * partner + l, mine[rev2[l]][rev2[r]]);
                StorePoint(data, r * quarter + 4 * b + l, theirs[rev2[l]][rev2[r]]);
            }
        }
    }
}

// A block of 2^b points bit-reversed in place by a swap list for b bits; fewer than four points
// are left alone.
void YVEC_ENTRY(YFFTPairSwap)(float* data, int count, const int32_t* pairs)
{
    Permute(PointMover{data, data}, count, pairs);
}

#endif
