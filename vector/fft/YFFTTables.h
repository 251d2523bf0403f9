#pragma once

#include "vector/fft/YFFTRealSpec.h"

#include <cstdint>

// Table builders of the real FFT set-up. Each writes into memory given to it and returns the next
// 32-byte boundary after what it wrote; none allocates or checks its arguments. Every twiddle is
// an exact copy of a quarter-wave sine table entry or of 0 minus it, so no table holds -0.0.
// A builder named with the _Sse3 suffix serves levels 1 to 4, whose layouts agree.

// sin(2 pi j / 1024) for j = 0 .. 256: the sine table of every order up to 10.
extern const float YFFTSineTable10[257];

// The quarter-wave table of an order from 11 on: sin(2 pi j / 2^order), j = 0 .. 2^order / 4.
uint8_t* YFFTRealBuildSineTable(int order, float* table);

// (cos, -sin) of 2 pi p / 2^circleOrder, read from a sine table of order sineOrder by quadrant.
void YFFTTwiddle(const float* sine, int sineOrder, int circleOrder, int64_t p, float* c, float* s);

// Split tables of the real length 2^order: level 0 in pairs per k, levels 1 to 4 in blocks of four
// values of one kind for k = 4q + 1 .. 4q + 4.
uint8_t* YFFTRealBuildSplitForwardTable_Sse2(int order, const float* sine, int sineOrder,
                                             float* out);
uint8_t* YFFTRealBuildSplitInverseTable_Sse2(int order, const float* sine, int sineOrder,
                                             float* out);
uint8_t* YFFTRealBuildSplitForwardTable_Sse3(int order, const float* sine, int sineOrder,
                                             float* out);
uint8_t* YFFTRealBuildSplitInverseTable_Sse3(int order, const float* sine, int sineOrder,
                                             float* out);

// Bit-reversal tables of 2^m complex points, 2^(m-2) + 1 entries: the swap list of level 0 and
// the index form of levels 1 to 4.
uint8_t* YFFTRealBuildSwapList(int m, int32_t* table);
uint8_t* YFFTRealBuildBitReverseIndex_Sse3(int m, int32_t* table);

// The block table of the tiled bit reversal (2^(m - 2 shift) partner offsets) followed by the
// swap list of a block of 2^(2 shift) points; levels 1 to 4.
uint8_t* YFFTBuildBitReverseTable_Sse3(int m, int shift, int32_t* table);
uint8_t* YFFTBuildPairSwapTable_Sse3(int u, int32_t* table);

// Butterfly twiddles of the complex transform of 2^m points in the level's layout: level 0 as
// records of W^k, W^2k, W^3k (the _Sse2 form, which the level-0 decomposition also builds for its
// columns); levels 1 to 4 as pass blocks in each level's radix plan.
uint8_t* YFFTRealBuildButterflyTable(int level, int m, const float* sine, int sineOrder,
                                     float* out);
uint8_t* YFFTRealBuildButterflyTable_Sse2(int m, const float* sine, int sineOrder, float* out);

// The order limits of each level's transform paths: the set-up builds the tables of the path that
// the same level's transform takes, so both read the limits from here.
// Real orders up to this one run a direct kernel and need no table.
static constexpr int YFFTLastDirectOrder(int level)
{
    return level == YFFTLevelSse2 ? 5 : 4;
}

// From this real order on the transform runs the large-order decomposition.
static constexpr int YFFTFirstLargeOrder(int level)
{
    return level == YFFTLevelSse2 ? 12 : level == YFFTLevelSse3 ? 18 : 19;
}

// Rows of the decomposition of up to 2^m points with m this half order are transformed by the
// level's butterfly passes; larger rows are split again.
static constexpr int YFFTLastLeafOrder(int level)
{
    return level == YFFTLevelSse2 ? 10 : level == YFFTLevelSse3 ? 16 : 17;
}

// From this half order on, levels 1 to 4 bit-reverse the large orders tile by tile, in tiles of
// 2^YFFTTileBits x 2^YFFTTileBits points.
static constexpr int YFFTFirstTiledOrder(int level)
{
    return level == YFFTLevelSse3 ? 20 : 19;
}

static constexpr int YFFTTileBits = 6;

// The radices of the passes after the first four-point pass of a level's butterfly plan for 2^m
// points; returns the number of passes.
int YFFTButterflyPlan(int level, int m, int* radices);

// Large-order decomposition. The split exponent s of order m (level 0: 0 for no split), the block
// exponent t of levels 1 to 4, and the sizes that the size query adds for a large order.
int YFFTRealLargeSplit(int level, int m, int* blockExponent);
void YFFTRealGetLargeSizes(int level, int m, int64_t* tableBytes, int64_t* scratchBytes,
                           int64_t* workBytes);

// Builds the bit-reversal table at spec->bitReverseTable and the decomposition tables from out on,
// sets their record fields and workSize, and returns where the tables end.
uint8_t* YFFTRealBuildLargeTables(int level, YFFTRealSpec* spec, int m, const float* sine,
                                  int sineOrder, float* out, uint8_t* scratch);

// The helpers below have internal linkage: the per-level units use them too.
static inline uint8_t* YFFTAlignUp32(const void* p)
{
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31));
}

static constexpr int64_t YFFTUp32(int64_t x)
{
    return (x + 31) & ~int64_t(31);
}

// i with its low `bits` bits reversed.
static constexpr int64_t YFFTReverseBits(int64_t i, int bits)
{
    int64_t r = 0;
    for (int b = 0; b < bits; ++b)
    {
        r = (r << 1) | ((i >> b) & 1);
    }
    return r;
}
