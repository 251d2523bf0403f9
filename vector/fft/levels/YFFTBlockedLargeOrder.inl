// The large-order transform of levels 1 to 4: tiled bit reversal, rows by the level's
// butterflies in the split-4 layout, columns in blocks through the work buffer.
#if YVEC_LEVEL >= 1

#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTLargeOrder.h"
#include "vector/fft/YFFTLargeOrderPasses.h"
#include "vector/fft/YFFTQuadButterflies.h"
#include "vector/fft/YFFTRealSpec.h"
#include "vector/fft/YFFTSplit8Butterflies.h"
#include "vector/fft/YFFTTables.h"

namespace YVEC_NS
{
namespace
{

constexpr int TilePoints = 1 << (2 * YFFTTileBits);

// A row of points in bit-reversed order transformed into the split-4 layout, and scaled when the
// record asks for it while the row is in cache.
template <bool Inv>
static void Leaf(const YFFTRealSpec* spec, float* row, int points, std::uint8_t* work)
{
#if YVEC_LEVEL == 4
    (Inv ? YFFTInvButterflies_Avx : YFFTFwdButterflies_Avx)(row, points, spec->butterflyTable,
                                                            reinterpret_cast<float*>(work), 0);
#else
    (Inv ? YVEC_ENTRY(YFFTInvButterflies) : YVEC_ENTRY(YFFTFwdButterflies))(
        row, static_cast<std::uint64_t>(points), spec->butterflyTable, work, 0);
#endif
    if (Inv ? spec->scaleInverse : spec->scaleForward)
    {
        YVEC_ENTRY(YVecMulConstInPlace)(spec->scale, row, 2 * points);
    }
}

// The m-bit reversal of 2^m points as exchanges of 64 x 64-point tiles: tile i (64 points at
// 64 i in each of 64 rows) goes through the work buffer to its partner's place, reversed within
// itself by the pair swap on the way.
static void TiledBitReverse(float* data, int m, const int32_t* table, std::uint8_t* work)
{
    const int64_t points = int64_t(1) << m;
    const int stride = static_cast<int>(points >> YFFTTileBits);
    const int64_t tiles = points / TilePoints;
    const int32_t* pairs = table + tiles;
    float* first = reinterpret_cast<float*>(work);
    float* second = first + 2 * TilePoints;
    constexpr int side = 1 << YFFTTileBits;
    for (int64_t i = 0; i < tiles; ++i)
    {
        const int64_t p = side * i;
        const int64_t q = table[i];
        if (p > q)
        {
            continue;
        }
        YVEC_ENTRY(YFFTGatherBlocks)(data + 2 * p, first, stride, side, side);
        YVEC_ENTRY(YFFTPairSwap)(first, TilePoints, pairs);
        if (p == q)
        {
            YVEC_ENTRY(YFFTScatterBlocks)(data + 2 * p, first, stride, side, side, 0);
            continue;
        }
        YVEC_ENTRY(YFFTGatherBlocks)(data + 2 * q, second, stride, side, side);
        YVEC_ENTRY(YFFTPairSwap)(second, TilePoints, pairs);
        YVEC_ENTRY(YFFTScatterBlocks)(data + 2 * q, first, stride, side, side, 0);
        YVEC_ENTRY(YFFTScatterBlocks)(data + 2 * p, second, stride, side, side, 0);
    }
}

template <bool Inv>
static void ColumnPass(int radix, float* block, int span, int groups, const float* twiddles)
{
    if (radix == 4)
    {
        (Inv ? YVEC_ENTRY(YFFTInvRadix4Pass) : YVEC_ENTRY(YFFTRadix4Pass))(block, block, span,
                                                                           groups, twiddles);
    }
    else
    {
        (Inv ? YVEC_ENTRY(YFFTInvRadix8Pass) : YVEC_ENTRY(YFFTRadix8Pass))(block, block, span,
                                                                           groups, twiddles);
    }
}

// 2^m points in bit-reversed order, as 2^k rows transformed on their own (or split again one
// depth down) and combined by the column passes of this depth. The top depth interleaves the
// result as it writes it back; the depths below leave the split-4 layout for the depth above.
template <bool Inv>
static void Decompose(const YFFTRealSpec* spec, float* data, int m, int depth, std::uint8_t* work)
{
    int blockOrder = 0;
    const int k = YFFTRealLargeSplit(YVEC_LEVEL, m, &blockOrder);
    const int rowOrder = m - k;
    const int rowPoints = 1 << rowOrder;
    const int rows = 1 << k;
    const int columns = 1 << (blockOrder - k);
    for (int r = 0; r < rows; ++r)
    {
        float* row = data + 2 * int64_t(r) * rowPoints;
        if (rowOrder > YFFTLastLeafOrder(YVEC_LEVEL))
        {
            Decompose<Inv>(spec, row, rowOrder, depth + 1, work);
        }
        else
        {
            Leaf<Inv>(spec, row, rowPoints, work);
        }
    }

    // Each column block reads its own part of the twiddle stream, pass after pass.
    const float* twiddles = spec->decompositionTwiddles[depth];
    float* block = reinterpret_cast<float*>(work);
    for (int c0 = 0; c0 < rowPoints; c0 += columns)
    {
        YVEC_ENTRY(YFFTGatherBlocks)(data + 2 * c0, block, rowPoints, rows, columns);
        int span = columns;
        int groups = rows;
        for (int done = 0; done < k;)
        {
            const int radix = (k - done == 2 || k - done == 4) ? 4 : 8;
            groups /= radix;
            ColumnPass<Inv>(radix, block, span, groups, twiddles);
            twiddles += 2 * (radix - 1) * int64_t(span);
            span *= radix;
            done += radix == 4 ? 2 : 3;
        }
        YVEC_ENTRY(YFFTScatterBlocks)
        (data + 2 * c0, block, rowPoints, rows, columns, depth == 0 ? 1 : 0);
    }
}

template <bool Inv>
static void Large(const YFFTRealSpec* spec, const float* src, float* dst, int m, std::uint8_t* work)
{
    const int points = 1 << m;
    // A separate source is copied first, so that the result is exactly the in-place one.
    if (src != dst)
    {
        YVEC_ENTRY(YVecCopy)(src, dst, 2 * points);
    }
    if (m < YFFTFirstTiledOrder(YVEC_LEVEL))
    {
        YVEC_ENTRY(YFFTBitReverseInPlace)(dst, points, spec->bitReverseTable);
    }
    else
    {
        TiledBitReverse(dst, m, spec->bitReverseTable, work);
    }
    Decompose<Inv>(spec, dst, m, 0, work);
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

#if YVEC_LEVEL == 4
#define Y_FORWARD_LARGE YFFTFwdLargeOrder_Avx
#define Y_FORWARD_LARGE_BLOCK YFFTFwdLargeOrderBlock_Avx
#else
#define Y_FORWARD_LARGE YVEC_ENTRY(YFFTFwdLarge)
#define Y_FORWARD_LARGE_BLOCK YVEC_ENTRY(YFFTFwdLargeStep)
#endif

void Y_FORWARD_LARGE(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                     std::uint8_t* work)
{
    Large<false>(spec, src, dst, m, work);
}

void YVEC_ENTRY(YFFTInvLargeOrder)(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                                   std::uint8_t* work)
{
    Large<true>(spec, src, dst, m, work);
}

void Y_FORWARD_LARGE_BLOCK(const YFFTRealSpec* spec, float* data, int m, int depth,
                           std::uint8_t* work)
{
    Decompose<false>(spec, data, m, depth, work);
}

void YVEC_ENTRY(YFFTInvLargeOrderBlock)(const YFFTRealSpec* spec, float* data, int m, int depth,
                                        std::uint8_t* work)
{
    Decompose<true>(spec, data, m, depth, work);
}

#undef Y_FORWARD_LARGE
#undef Y_FORWARD_LARGE_BLOCK

#endif
