/*
 * Builds the constant tables of the large transforms. A quarter wave of sines comes first, and the
 * twiddle and split tables are read out of it by index, so an angle is rounded alike in each of
 * them; the bit-reversal lists come from integers alone. Builders write at the pointer they get
 * and return where the next table may start, which lets YFFTRealBuildLargeTables and
 * BuildDecomposition chain tables in one buffer and record their addresses in the spec.
 * YFFTRealGetLargeSizes walks the same splits to size that buffer, so a change of layout has to be
 * made in both.
 */
#include "vector/fft/YFFTTables.h"

#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTRealSpec.h"

#include <algorithm>
#include <cmath>

namespace
{

float Negated(float x)
{
    // 0 - x keeps exact zeros positive.
    return 0.0f - x;
}

// Rounds the end of a table up to a 32-byte boundary, where the next table can start.
uint8_t* After(const void* p, int64_t bytes)
{
    return YFFTAlignUp32(static_cast<const uint8_t*>(p) + bytes);
}

// Writes n twiddles (cos, -sin) of exponents base + k * step, k = 0 .. n-1, on the 2^l circle as
// pairs, one after another.
void WritePairs(const float* sine, int sineOrder, int l, int64_t n, int64_t step, float* out)
{
    // Exponents start at 0 and may run past 2^l, since YFFTTwiddle reduces them to the circle.
    for (int64_t k = 0; k < n; ++k)
    {
        YFFTTwiddle(sine, sineOrder, l, k * step, &out[2 * k], &out[2 * k + 1]);
    }
}

// Levels 1 to 4 store w consecutive butterflies of a pass as, for each power j = 1 .. r-1, the w
// cosines and then the w sines of W_L^(jk) on the 2^m circle.
float* WritePassBlocks(const float* sine, int sineOrder, int m, int l, int radix, int width,
                       float* out)
{
    // The pass has L / radix butterflies, and stride carries an exponent from the L-point circle
    // to the 2^m one. With l = 4, radix 4 and m = 6, stride is 4, so j = 3 and k = 2 read exponent
    // 24 of 64.
    const int64_t span = int64_t(1) << l;
    const int64_t count = span / radix;
    const int64_t stride = (int64_t(1) << m) / span;
    // Blocks are written whole, so width must divide count.
    for (int64_t k0 = 0; k0 < count; k0 += width)
    {
        for (int j = 1; j < radix; ++j)
        {
            for (int q = 0; q < width; ++q)
            {
                YFFTTwiddle(sine, sineOrder, m, j * (k0 + q) * stride, &out[q], &out[width + q]);
            }
            out += 2 * width;
        }
    }
    return out;
}

uint8_t* BuildPassBlockTable(int level, int m, const float* sine, int sineOrder, float* out)
{
    int radices[16];
    const int passes = YFFTButterflyPlan(level, m, radices);
    float* p = out;
    // Starts at 2 because the first radix-4 pass has no twiddles and gets no block.
    int l = 2;
    for (int i = 0; i < passes; ++i)
    {
        const int bits = radices[i] == 8 ? 3 : 2;
        l += bits;
        const int64_t count = (int64_t(1) << l) / radices[i];
        // Count equals 2^l before this pass, so the first planned pass has only four butterflies
        // and keeps four-wide blocks even at the eight-lane level.
        const int width = level == YFFTLevelAvx && count >= 8 ? 8 : 4;
        p = WritePassBlocks(sine, sineOrder, m, l, radices[i], width, p);
    }
    // The passes write 2 * (2^m - 4) floats together, 32 bytes less than the size taken here: for
    // m = 6, 480 of 512 bytes.
    return After(out, 8 * (int64_t(1) << m));
}

// Level 0: W_M^(rev_s(j) c) for each group of four columns c and row j, four pairs side by side.
// The rows are formed in natural order in the scratch and put into bit-reversed order by the
// level's own permutation.
float* BuildDecompositionTwiddles0(int m, int s, const float* sine, int sineOrder, float* out,
                                   uint8_t* scratch)
{
    const int64_t rowCount = int64_t(1) << s;
    const int64_t columns = int64_t(1) << (m - s);
    // The scratch holds four rows of 2^s pairs (32 * 2^s bytes) and then the swap list, the same
    // sum that YFFTRealGetLargeSizes reports.
    float* rows = reinterpret_cast<float*>(scratch);
    int32_t* swapList = reinterpret_cast<int32_t*>(scratch + 32 * rowCount);
    YFFTRealBuildSwapList(s, swapList);
    float* p = out;
    for (int64_t g = 0; g < columns / 4; ++g)
    {
        for (int t = 0; t < 4; ++t)
        {
            float* row = rows + 2 * rowCount * t;
            // Column c = 4g + t takes the exponents k * c for k = 0 .. 2^s - 1; the permutation
            // then moves them to the row order used below.
            WritePairs(sine, sineOrder, m, rowCount, 4 * g + t, row);
            YFFTBitReverseInPlace_Sse2(row, static_cast<int>(rowCount), swapList);
        }
        for (int64_t j = 0; j < rowCount; ++j)
        {
            for (int t = 0; t < 4; ++t)
            {
                p[2 * t] = rows[2 * rowCount * t + 2 * j];
                p[2 * t + 1] = rows[2 * rowCount * t + 2 * j + 1];
            }
            p += 8;
        }
    }
    return p;
}

// Levels 1 to 4: the twiddles of the column passes of a transform split into 2^s rows of 2^r
// points, blocks of 2^(t-s) columns, each block in pass order.
float* BuildColumnTwiddles(int m, int s, int t, const float* sine, int sineOrder, float* out)
{
    const int64_t rowCount = int64_t(1) << s;
    const int64_t columns = int64_t(1) << (m - s);
    const int64_t blockColumns = int64_t(1) << (t - s);
    float* p = out;
    for (int64_t c0 = 0; c0 < columns; c0 += blockColumns)
    {
        int l = 0;
        while (l < s)
        {
            // The choice never leaves a single bit over, which neither radix could cover: s = 8
            // gives 8, 8, 4 and s = 4 gives 4, 4.
            const int radix = (s - l >= 5 || s - l == 3) ? 8 : 4;
            l += radix == 8 ? 3 : 2;
            const int64_t span = int64_t(1) << l;
            for (int64_t k = 0; k < span / radix; ++k)
            {
                for (int64_t cg = c0; cg < c0 + blockColumns; cg += 4)
                {
                    for (int j = 1; j < radix; ++j)
                    {
                        for (int q = 0; q < 4; ++q)
                        {
                            // Since rowCount * columns = 2^m, the k * columns part is the
                            // butterfly twiddle W_span^(jk), and cg + q folds the column's own
                            // decomposition twiddle into the same factor. With s = 4, a first
                            // radix-4 pass (span 4, k = 0), j = 3 and column 5, the exponent is 4
                            // * 3 * 5 = 60.
                            const int64_t e = (rowCount / span) * j * (k * columns + cg + q);
                            YFFTTwiddle(sine, sineOrder, m, e, &p[q], &p[4 + q]);
                        }
                        p += 8;
                    }
                }
            }
        }
    }
    return p;
}

// Split coefficients of the real length 2^order for k = 0 .. N/4: forward 0.5 cos phi and
// 0.5 - 0.5 sin phi (rounded once from double), inverse cos phi and -sin phi. Level 0 stores
// pairs for k = 0 .. N/4 - 1; levels 1 to 4 blocks of four values of one kind for
// k = 4q + 1 .. 4q + 4.
uint8_t* BuildSplitTable(int order, const float* sine, int sineOrder, bool inverse, bool blocks,
                         float* out)
{
    const int64_t quarter = (int64_t(1) << order) / 4;
    // The sine table must cover a circle at least as fine as N; st is the step between
    // neighbouring angles of N in it.
    const int64_t st = int64_t(1) << (sineOrder - order);
    for (int64_t i = 0; i < quarter; ++i)
    {
        const int64_t k = blocks ? i + 1 : i;
        // The cosine is read as the sine of the complementary angle, which stays inside the
        // quarter wave for k up to N/4.
        const float c = sine[(quarter - k) * st];
        const float s = sine[k * st];
        const float first = inverse ? c : 0.5f * c;
        const float second =
            inverse ? Negated(s) : static_cast<float>(0.5 - 0.5 * static_cast<double>(s));
        if (blocks)
        {
            // For i = 5, which is k = 6, the two values go to out[9] and out[13]. Blocks come out
            // complete only when N/4 is a multiple of four.
            out[8 * (i / 4) + i % 4] = first;
            out[8 * (i / 4) + 4 + i % 4] = second;
        }
        else
        {
            out[2 * i] = first;
            out[2 * i + 1] = second;
        }
    }
    return After(out, 8 * quarter);
}

// The level-0 inner part of 2^11 or 2^12 points: 1024-point runs combined by radix-2 stages with
// the quarter-circle twiddles of its own length.
uint8_t* BuildRunTables0(YFFTRealSpec* spec, int r, const float* sine, int sineOrder, float* out)
{
    spec->butterflyTable = out;
    uint8_t* end = YFFTRealBuildButterflyTable_Sse2(10, sine, sineOrder, out);
    spec->quarterTwiddles = reinterpret_cast<float*>(end);
    const int64_t pairs = (int64_t(1) << r) / 4;
    WritePairs(sine, sineOrder, r, pairs, 1, spec->quarterTwiddles);
    return After(spec->quarterTwiddles, 8 * pairs);
}

// Lays out the innermost tables first and those of this split after them, recursing while the row
// length is itself split. Depth 0 is the outermost split and indexes the per-split pointers in the
// spec; butterflyTable is set only once, at the innermost length.
uint8_t* BuildDecomposition(int level, YFFTRealSpec* spec, int m, const float* sine, int sineOrder,
                            int depth, float* out, uint8_t* scratch)
{
    int t = 0;
    const int s = YFFTRealLargeSplit(level, m, &t);
    const int r = m - s;
    const int64_t points = int64_t(1) << m;
    uint8_t* end = nullptr;
    if (r <= YFFTLastLeafOrder(level))
    {
        spec->butterflyTable = out;
        end = YFFTRealBuildButterflyTable(level, r, sine, sineOrder, out);
        spec->workSize = level == YFFTLevelSse2 ? 0 : 8 << r;
    }
    else if (YFFTRealLargeSplit(level, r, nullptr) != 0)
    {
        end = BuildDecomposition(level, spec, r, sine, sineOrder, depth + 1, out, scratch);
    }
    else
    {
        end = BuildRunTables0(spec, r, sine, sineOrder, out);
        spec->workSize = 0;
    }

    float* twiddles = nullptr;
    if (level == YFFTLevelSse2)
    {
        spec->columnButterflyTables[depth] = reinterpret_cast<float*>(end);
        twiddles = reinterpret_cast<float*>(YFFTRealBuildButterflyTable_Sse2(
            s, sine, sineOrder, spec->columnButterflyTables[depth]));
        BuildDecompositionTwiddles0(m, s, sine, sineOrder, twiddles, scratch);
        // The inner call has already assigned workSize, so each enclosing split only raises it.
        // Here the need is four columns of 2^s points at 8 bytes each.
        spec->workSize = std::max<int32_t>(spec->workSize, 32 << s);
    }
    else
    {
        twiddles = reinterpret_cast<float*>(end);
        BuildColumnTwiddles(m, s, t, sine, sineOrder, twiddles);
        // One block of columns holds 2^t points of 8 bytes.
        spec->workSize = std::max<int32_t>(spec->workSize, 8 << t);
    }
    spec->decompositionTwiddles[depth] = twiddles;
    // Reserves 8 bytes per point; the column twiddles of levels 1 to 4 fill slightly less, 8 *
    // (2^m - 2^(m-s)) bytes.
    return After(twiddles, 8 * points);
}

} // namespace

// Fills sin(2 pi j / 2^order) for j = 0 .. 2^order / 4, both ends included, because the quadrant
// folding in YFFTTwiddle reads the end points.
uint8_t* YFFTRealBuildSineTable(int order, float* table)
{
    const int64_t size = int64_t(1) << order;
    const double step = 6.283185307179586 / static_cast<double>(size);
    for (int64_t j = 0; j <= size / 8; ++j)
    {
        table[j] = static_cast<float>(std::sin(static_cast<double>(j) * step));
    }
    // Past one eighth of the circle the value comes from the cosine of the small complementary
    // angle, so the last entry is cos 0, exactly 1.
    for (int64_t j = size / 8 + 1; j <= size / 4; ++j)
    {
        table[j] = static_cast<float>(std::cos(static_cast<double>(size / 4 - j) * step));
    }
    return After(table, 4 * (size / 4 + 1));
}

// Gives cos and -sin of 2 pi p / 2^circleOrder by folding p into the stored quarter wave. The sine
// table's order must be at least circleOrder, or the step shift would be negative. On the 8-point
// circle p = 3 lands in the second quadrant, and both results are the negated entry for one eighth
// of a turn.
void YFFTTwiddle(const float* sine, int sineOrder, int circleOrder, int64_t p, float* c, float* s)
{
    const int64_t size = int64_t(1) << circleOrder;
    const int64_t q = size / 4;
    const int64_t st = int64_t(1) << (sineOrder - circleOrder);
    // The mask reduces p modulo the circle, so callers can pass plain products.
    p &= size - 1;
    if (p <= q)
    {
        *c = sine[(q - p) * st];
        *s = Negated(sine[p * st]);
    }
    else if (p <= 2 * q)
    {
        *c = Negated(sine[(p - q) * st]);
        *s = Negated(sine[(2 * q - p) * st]);
    }
    else if (p <= 3 * q)
    {
        *c = Negated(sine[(3 * q - p) * st]);
        *s = sine[(p - 2 * q) * st];
    }
    else
    {
        *c = sine[(p - 3 * q) * st];
        *s = sine[(4 * q - p) * st];
    }
}

// Pairs for k = 0 .. N/4 - 1, so the table opens with 0.5, 0.5.
uint8_t* YFFTRealBuildSplitForwardTable_Sse2(int order, const float* sine, int sineOrder,
                                             float* out)
{
    return BuildSplitTable(order, sine, sineOrder, false, false, out);
}

uint8_t* YFFTRealBuildSplitInverseTable_Sse2(int order, const float* sine, int sineOrder,
                                             float* out)
{
    return BuildSplitTable(order, sine, sineOrder, true, false, out);
}

// Blocks of four starting at k = 1; the entry for k = 0 is left out and k = N/4 is the last.
uint8_t* YFFTRealBuildSplitForwardTable_Sse3(int order, const float* sine, int sineOrder,
                                             float* out)
{
    return BuildSplitTable(order, sine, sineOrder, false, true, out);
}

uint8_t* YFFTRealBuildSplitInverseTable_Sse3(int order, const float* sine, int sineOrder,
                                             float* out)
{
    return BuildSplitTable(order, sine, sineOrder, true, true, out);
}

// Lists the bit-reversal of groups of four, each entry being four times a group number. Pairs to
// exchange grow from the front and groups that are their own reverse fill in from the back, each
// run ended by a zero. For m = 4 the table is 4, 8, 0, 12, 0. Needs m of at least 2.
uint8_t* YFFTRealBuildSwapList(int m, int32_t* table)
{
    const int64_t quarter = int64_t(1) << (m - 2);
    int64_t pair = 0;
    int64_t single = quarter - 1;
    // Group 0 maps to itself and is left out, which frees the value 0 to serve as the end mark.
    for (int64_t i = 1; i < quarter; ++i)
    {
        const int64_t j = YFFTReverseBits(i, m - 2);
        if (i < j)
        {
            table[pair++] = static_cast<int32_t>(4 * i);
            table[pair++] = static_cast<int32_t>(4 * j);
        }
        else if (i == j)
        {
            table[single--] = static_cast<int32_t>(4 * i);
        }
    }
    // Pairs and singles together take quarter - 1 entries, so exactly one slot remains between
    // them for this zero.
    table[pair] = 0;
    table[quarter] = 0;
    return After(table, 4 * (quarter + 1));
}

// Stores twice the reversed group number for each of the 2^(m-2) groups, then a closing zero; for
// m = 4 that is 0, 4, 2, 6, 0.
uint8_t* YFFTRealBuildBitReverseIndex_Sse3(int m, int32_t* table)
{
    const int64_t quarter = int64_t(1) << (m - 2);
    for (int64_t i = 0; i < quarter; ++i)
    {
        table[i] = static_cast<int32_t>(2 * YFFTReverseBits(i, m - 2));
    }
    table[quarter] = 0;
    return After(table, 4 * (quarter + 1));
}

// Writes 2^(m - 2 * shift) reversed indices scaled by 2^shift, followed at once, without
// alignment, by the pair swap list for 2 * shift bits. Needs m >= 2 * shift.
uint8_t* YFFTBuildBitReverseTable_Sse3(int m, int shift, int32_t* table)
{
    const int bits = m - 2 * shift;
    const int64_t count = int64_t(1) << bits;
    // Steps j through the reversed counting sequence: each step is amortised constant time.
    int64_t j = 0;
    for (int64_t i = 1; i < count; ++i)
    {
        int64_t bit = count / 2;
        // Adds one at the top bit and carries downwards. With three bits, going on from 6 clears 4
        // and 2 and then sets 1. The loop ends before j is all ones, so bit never reaches 0.
        while (bit <= j)
        {
            j -= bit;
            bit /= 2;
        }
        j += bit;
        table[i] = static_cast<int32_t>(j << shift);
    }
    table[0] = 0;
    return YFFTBuildPairSwapTable_Sse3(2 * shift, table + count);
}

uint8_t* YFFTBuildPairSwapTable_Sse3(int u, int32_t* table)
{
    // The swap list works on groups of four and cannot be formed for fewer than two bits; nothing
    // is written then, and the pointer comes back as it was.
    if (u < 2)
    {
        return reinterpret_cast<uint8_t*>(table);
    }
    return YFFTRealBuildSwapList(u, table);
}

// One record of six floats per k from 0 to 2^m / 4 inclusive: cos and -sin for exponents k, 2k and
// 3k.
uint8_t* YFFTRealBuildButterflyTable_Sse2(int m, const float* sine, int sineOrder, float* out)
{
    const int64_t quarter = int64_t(1) << (m - 2);
    for (int64_t k = 0; k <= quarter; ++k)
    {
        float* record = out + 6 * k;
        for (int j = 1; j <= 3; ++j)
        {
            YFFTTwiddle(sine, sineOrder, m, j * k, &record[2 * j - 2], &record[2 * j - 1]);
        }
    }
    return After(out, 24 * (quarter + 1));
}

// The two layouts are not interchangeable: level 0 gets one table of records for the whole circle,
// the other levels a separate run of blocks for each pass.
uint8_t* YFFTRealBuildButterflyTable(int level, int m, const float* sine, int sineOrder, float* out)
{
    if (level == YFFTLevelSse2)
    {
        return YFFTRealBuildButterflyTable_Sse2(m, sine, sineOrder, out);
    }
    return BuildPassBlockTable(level, m, sine, sineOrder, out);
}

// Fills radices in pass order, beginning after the twiddle-free radix-4 pass, and returns their
// number. BuildPassBlockTable lays out its blocks by this plan, so changing it moves the twiddles
// too. An order of 3 leaves one bit that no radix matches; 2 gives no passes.
int YFFTButterflyPlan(int level, int m, int* radices)
{
    int passes = 0;
    int l = 2;
    while (l < m)
    {
        const int rem = m - l;
        bool eight = false;
        if (level == YFFTLevelSse3)
        {
            // The listed orders open with a radix-8 pass: 7 becomes 8, 4 here, while the rule
            // without the list gives 4, 8.
            eight = rem == 3 || (rem >= 5 && l >= 3) ||
                    (l == 2 && (m == 7 || m == 10 || m == 11 || m == 13 || m == 14));
        }
        else if (level == YFFTLevelAvx)
        {
            eight = rem == 3 || (rem >= 5 && l >= 3);
        }
        else
        {
            // Radix 8 waits until the remaining bits divide by three, so the radix-4 passes come
            // first: m = 7 gives 4, 8.
            eight = rem % 3 == 0;
        }
        radices[passes++] = eight ? 8 : 4;
        l += eight ? 3 : 2;
    }
    return passes;
}

// Returns s, the exponent of the row count, and through blockExponent the exponent t of the points
// in one column block; a null pointer skips t. At level 0, t is 0, and s = 0 means no split.
int YFFTRealLargeSplit(int level, int m, int* blockExponent)
{
    int s = 0;
    int t = 0;
    if (level == YFFTLevelSse2)
    {
        // An inner length can split again: 23 gives s = 10 and leaves 13, for which s is 6.
        s = m <= 12 ? 0 : m <= 14 ? 6 : m == 15 ? 7 : m <= 18 ? 8 : 10;
    }
    else if (level == YFFTLevelSse3 || level == YFFTLevelSsse3)
    {
        static const int splits[10][2] = {{3, 9},  {4, 10}, {4, 10}, {4, 10}, {5, 13},
                                          {8, 15}, {8, 15}, {8, 15}, {8, 15}, {8, 15}};
        // Indexed directly by the order, which must be 17 to 26.
        s = splits[m - 17][0];
        t = splits[m - 17][1];
    }
    else
    {
        static const int splits[9][2] = {{4, 10}, {4, 10}, {6, 13}, {6, 13}, {6, 13},
                                         {8, 14}, {8, 14}, {8, 14}, {8, 14}};
        // Here the order must be 18 to 26.
        s = splits[m - 18][0];
        t = splits[m - 18][1];
    }
    if (blockExponent != nullptr)
    {
        *blockExponent = t;
    }
    return s;
}

// Follows the recursion of BuildDecomposition: table and scratch bytes add up over the splits,
// while work bytes take the largest need. The table figure leaves out the permutation table.
void YFFTRealGetLargeSizes(int level, int m, int64_t* tableBytes, int64_t* scratchBytes,
                           int64_t* workBytes)
{
    const int64_t points = int64_t(1) << m;
    int t = 0;
    const int s = YFFTRealLargeSplit(level, m, &t);
    if (level == YFFTLevelSse2 && s == 0)
    {
        *tableBytes = YFFTUp32(2 * points) + YFFTUp32(8 * 1024 + 8);
        *scratchBytes = 0;
        *workBytes = 0;
        return;
    }
    const int r = m - s;
    const int64_t inner = int64_t(1) << r;
    // An upper bound for level 0, whose records take 24 * (inner / 4 + 1) bytes: 6168 for 1024
    // points, against 8200 before rounding.
    if (r <= YFFTLastLeafOrder(level))
    {
        *tableBytes = YFFTUp32(8 * inner + 8);
        *scratchBytes = 0;
        *workBytes = level == YFFTLevelSse2 ? 0 : 8 * inner;
    }
    else
    {
        // The inner call assigns all three results, so the amounts of this split must be added
        // after it.
        YFFTRealGetLargeSizes(level, r, tableBytes, scratchBytes, workBytes);
    }
    if (level == YFFTLevelSse2)
    {
        const int64_t rows = int64_t(1) << s;
        *tableBytes += 8 * points + YFFTUp32(8 * rows + 8);
        *scratchBytes += YFFTUp32(rows + 4) + 32 * rows;
        *workBytes = std::max(*workBytes, 32 * rows);
    }
    else
    {
        *tableBytes += 8 * points;
        *workBytes = std::max(*workBytes, int64_t(8) << t);
    }
}

// Writes the permutation table through spec->bitReverseTable, which must already point at its
// storage, and the remaining tables from out onwards. Returns the end of the latter; scratch is
// used only at level 0 and only when there is a split.
uint8_t* YFFTRealBuildLargeTables(int level, YFFTRealSpec* spec, int m, const float* sine,
                                  int sineOrder, float* out, uint8_t* scratch)
{
    if (level == YFFTLevelSse2)
    {
        YFFTRealBuildSwapList(m, spec->bitReverseTable);
        if (YFFTRealLargeSplit(level, m, nullptr) == 0)
        {
            spec->workSize = 0;
            return BuildRunTables0(spec, m, sine, sineOrder, out);
        }
    }
    else if (m < YFFTFirstTiledOrder(level))
    {
        // The form of the permutation table depends on the order, so whatever reads it must switch
        // at the same YFFTFirstTiledOrder.
        YFFTRealBuildBitReverseIndex_Sse3(m, spec->bitReverseTable);
    }
    else
    {
        YFFTBuildBitReverseTable_Sse3(m, YFFTTileBits, spec->bitReverseTable);
    }
    return BuildDecomposition(level, spec, m, sine, sineOrder, 0, out, scratch);
}
