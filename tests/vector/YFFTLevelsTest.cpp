// The real FFT at every processor level: the small-order kernels of each level, its four-bin
// splits and its entries, against the references and against each other.
#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YFFTReal.h"
#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTRealSplit.h"
#include "vector/fft/YFFTRealTransform.h"
#include "vector/fft/YFFTSmallKernels.h"
#include "vector/fft/YFFTTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace yfft_test;

namespace
{

// The bytes of n floats, for comparing bit patterns. As floats, 0.0 equals -0.0 and a NaN differs
// from itself; as bytes, neither holds.
std::vector<std::uint8_t> Bytes(const float* p, std::size_t n)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return {b, b + 4 * n};
}

} // namespace

// Every level makes its own records and runs its own kernels at the small and medium orders: every
// order and flag gives the transform, and in place equals out of place from misaligned buffers to
// the bit.
TEST(YFFTRealLevels, EveryLevelTransformsTheSmallAndMediumOrdersOnItsOwnRecords)
{
    // A failed ASSERT returns from the lambda only, so it ends this level's remaining orders and
    // flags but not the test function itself.
    YVecForEachLevel(
        [&](int level)
        {
            const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
            for (int order = 0; order <= 13; ++order)
            {
                const int n = 1 << order;
                const std::vector<float> x = RandomFloats(n, 500 + order);
                const std::vector<double> spectrum = ReferenceForward(x.data(), order);
                // The same n floats serve as samples for the forward transform and as a packed
                // spectrum for the inverse. That works because the packed form keeps the two
                // purely real bins, 0 and n/2, in its first pair and so needs just n values.
                const std::vector<double> signal = ReferenceInverse(x.data(), order);
                for (int flag : {1, 2, 4, 8})
                {
                    SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                    YFFTRealSpec* spec = nullptr;
                    ASSERT_EQ(e.initAlloc(&spec, order, flag, 0), YVecOk);
                    // A level that runs another level's records must find that level's number
                    // here: level 5 expects 4.
                    EXPECT_EQ(spec->level, YFFTRecordLevel(level));
                    // y and z, computed in place, are first measured against the references and
                    // then serve as the exact bits expected from the out-of-place calls below.
                    std::vector<float> y = x;
                    ASSERT_EQ(e.forward(y.data(), spec, nullptr), YVecOk);
                    EXPECT_LE(Compare(y.data(), spectrum, ScaleFactor(order, flag, 1)).relativeL2,
                              1e-6);
                    std::vector<float> z = x;
                    ASSERT_EQ(e.inverse(z.data(), spec, nullptr), YVecOk);
                    EXPECT_LE(Compare(z.data(), signal, ScaleFactor(order, flag, 2)).relativeL2,
                              1e-6);

                    for (unsigned offset : {4u, 8u})
                    {
                        YVecGuardedBuffer src(4 * n, offset);
                        YVecGuardedBuffer dst(4 * n, (offset + 4) % 16);
                        src.Assign(x.data(), 4 * n);
                        ASSERT_EQ(
                            e.forwardOutOfPlace(src.As<float>(), dst.As<float>(), spec, nullptr),
                            YVecOk);
                        EXPECT_TRUE(YVecSameBytes(y.data(), dst.Data(), 4 * n));
                        // The next call reads the same src as its packed spectrum, so a source
                        // changed here would also spoil the inverse comparison.
                        EXPECT_TRUE(YVecSameBytes(x.data(), src.Data(), 4 * n));
                        ASSERT_EQ(
                            e.inverseOutOfPlace(src.As<float>(), dst.As<float>(), spec, nullptr),
                            YVecOk);
                        EXPECT_TRUE(YVecSameBytes(z.data(), dst.Data(), 4 * n));
                        EXPECT_TRUE(src.CheckGuards());
                        EXPECT_TRUE(dst.CheckGuards());
                    }
                    EXPECT_EQ(YFFTRealFree(spec), YVecOk);
                }
            }
        });
}

// A level's transforms refuse a record laid out by another level.
TEST(YFFTRealLevels, RecordsOfAnotherLayoutAreRefused)
{
    // Orders 6 and 9 lie within level 0's medium limit of 11, while 19 lies beyond it and takes
    // the large-order decomposition, so both kinds of record are offered to the other levels.
    const int level0Orders[] = {6, 9, 19};
    YFFTRealSpec* level0Records[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(YFFTRealInitAlloc_Sse2(&level0Records[i], level0Orders[i], 8, 0), YVecOk);
    }
    std::vector<float> data(1 << 19, 1.0f);
    YFFTForEachVectorLevel(
        [&](int level)
        {
            const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
            for (int i = 0; i < 3; ++i)
            {
                SCOPED_TRACE(level0Orders[i]);
                EXPECT_EQ(e.forward(data.data(), level0Records[i], nullptr), YVecErrWrongContext);
                EXPECT_EQ(e.inverse(data.data(), level0Records[i], nullptr), YVecErrWrongContext);
            }
            YFFTRealSpec* own = nullptr;
            // The reverse direction: a record of this level goes to level 0 and to the other
            // vector levels that the processor has.
            ASSERT_EQ(e.initAlloc(&own, 5, 8, 0), YVecOk);
            EXPECT_EQ(YFFTRealForward_Sse2(data.data(), own, nullptr), YVecErrWrongContext);
            YFFTForEachVectorLevel(
                [&](int other)
                {
                    if (other != level)
                    {
                        EXPECT_EQ(YFFTEntriesOfLevel[other].forward(data.data(), own, nullptr),
                                  YVecErrWrongContext);
                    }
                });
            // The record is this level's own here, so the null data pointer is the one reason left
            // to refuse, and it has its own status.
            EXPECT_EQ(e.forward(nullptr, own, nullptr), YVecErrNullPointer);
            YFFTRealFree(own);
        });
    // Freed only after the loop, since the same three records are offered at each level.
    for (YFFTRealSpec* record : level0Records)
    {
        YFFTRealFree(record);
    }
}

namespace
{

// The kernel pointers of one level, indexed by order 0 to 4.
struct SmallSet
{
    YFFTSmallKernel real[5];
    YFFTSmallScaledKernel realScaled[5];
    YFFTSmallKernel inverse[5];
    YFFTSmallScaledKernel inverseScaled[5];
};

// The forward real kernels of orders 0 to 4 and the inverse ones, per level, from the tables.
SmallSet SetOf(int level)
{
    SmallSet set{};
    const int at = YFFTRecordLevel(level);
    for (int order = 0; order < 5; ++order)
    {
        set.real[order] = YFFTSmallKernelTable[at].real[order];
        set.realScaled[order] = YFFTSmallKernelTable[at].realScaled[order];
        // The table keeps the forward entries at 0 to 4 and the inverse ones five further on,
        // where the real members hold the inverse kernels. Level 5 has record level 4 and so reads
        // entries 4 and 9.
        set.inverse[order] = YFFTSmallKernelTable[5 + at].real[order];
        set.inverseScaled[order] = YFFTSmallKernelTable[5 + at].realScaled[order];
    }
    return set;
}

} // namespace

// Every level computes the same flow graph for the real kernels, so all agree with level 0 to the
// bit; the level 1 to 3 order-5 kernels that no driver selects agree too.
TEST(YFFTSmallKernelsLevels, RealKernelsOfEveryLevelGiveTheLevel0Bits)
{
    const SmallSet level0 = SetOf(0);
    for (int order = 0; order < 5; ++order)
    {
        const int n = 1 << order;
        const std::vector<float> x = RandomFloats(n, 700 + order);
        // Callers pass one of the two kernels and null for the other; the scaled one is taken when
        // it is set. The factor 0.3 is no power of two, so multiplying by it rounds, and a kernel
        // that scaled at a different step could give different bits.
        auto run = [&](YFFTSmallKernel k, YFFTSmallScaledKernel ks)
        {
            std::vector<float> y(n);
            ks ? ks(x.data(), y.data(), 0.3f) : k(x.data(), y.data());
            return Bytes(y.data(), n);
        };
        YVecForEachLevel(
            [&](int level)
            {
                SCOPED_TRACE(order);
                const SmallSet set = SetOf(level);
                EXPECT_EQ(run(set.real[order], nullptr), run(level0.real[order], nullptr));
                EXPECT_EQ(run(nullptr, set.realScaled[order]),
                          run(nullptr, level0.realScaled[order]));
                EXPECT_EQ(run(set.inverse[order], nullptr), run(level0.inverse[order], nullptr));
                EXPECT_EQ(run(nullptr, set.inverseScaled[order]),
                          run(nullptr, level0.inverseScaled[order]));
            });
    }
    // Order 5 lies outside SmallSet, so its kernel is read straight from the table and held
    // against the level-0 function called by name. EXPECT_EQ on the float vectors compares values,
    // so it does not tell 0.0 from -0.0.
    const std::vector<float> x = RandomFloats(32, 99);
    std::vector<float> want(32);
    YFFTRealDirect5_Sse2(x.data(), want.data());
    YFFTForEachQuadLevel(
        [&](int level)
        {
            std::vector<float> y(32);
            YFFTSmallKernelTable[level].real[5](x.data(), y.data());
            EXPECT_EQ(y, want);
        });
}

// The direct complex kernels of levels 1 to 3 agree with each other to the bit and with the DFT;
// scaled with a factor of 1 they give the unscaled bits.
TEST(YFFTSmallKernelsLevels, ComplexDirectKernelsOfLevels1To3)
{
    for (int order = 0; order <= 5; ++order)
    {
        const int n = 1 << order;
        const std::vector<float> x = RandomFloats(2 * n, 800 + order);
        const std::vector<double> want = ReferenceComplex(x.data(), order, false);
        // Filled by the first level visited and compared with at the later ones. It is declared
        // inside the order loop so that one order's bits do not reach the next.
        std::vector<std::uint8_t> level1;
        YFFTForEachQuadLevel(
            [&](int level)
            {
                SCOPED_TRACE(order);
                const YFFTSmallKernels& t = YFFTSmallKernelTable[level];
                // y is transformed in place, while one comes from a separate source. Multiplying
                // by 1 is exact, so their equality covers both the scaled kernel and the choice of
                // buffers.
                std::vector<float> y = x;
                t.complex[order](y.data(), y.data());
                EXPECT_LE(Compare(y.data(), want).relativeL2, 1e-6);
                std::vector<float> one(2 * n);
                t.complexScaled[order](x.data(), one.data(), 1.0f);
                EXPECT_EQ(one, y);
                std::vector<float> scaled(2 * n);
                t.complexScaled[order](x.data(), scaled.data(), 0.25f);
                EXPECT_LE(Compare(scaled.data(), want, 0.25).relativeL2, 1e-6);
                if (level1.empty())
                {
                    level1 = Bytes(y.data(), 2 * n);
                }
                EXPECT_EQ(Bytes(y.data(), 2 * n), level1);
            });
    }
}

// The 16- and 32-point half-size kernels: the DFT in both directions at every level, with the
// aligned and the unaligned route, in place and not, giving the same bits.
TEST(YFFTSmallKernelsLevels, HalfSizeComplexKernelsAtEveryAlignment)
{
    for (int slot : {4, 5})
    {
        const int n = 1 << slot;
        const std::vector<float> x = RandomFloats(2 * n, 900 + slot);
        for (bool inverse : {false, true})
        {
            const std::vector<double> want = ReferenceComplex(x.data(), slot, inverse);
            YVecForEachLevel(
                [&](int level)
                {
                    const YFFTSmallKernels& t =
                        YFFTSmallKernelTable[(inverse ? 5 : 0) + YFFTRecordLevel(level)];
                    // A table with no kernel in this slot skips the level for this size and
                    // direction; the calls below would otherwise go through a null pointer.
                    if (t.complex[slot] == nullptr)
                    {
                        return;
                    }
                    SCOPED_TRACE(testing::Message() << n << (inverse ? " inverse" : " forward"));
                    // The in-place result at offset 0 is compared with the DFT and then gives the
                    // expected bits for the nine placements below, of which only 0 with 0 has both
                    // buffers on a 16-byte boundary.
                    YVecGuardedBuffer a(8 * n, 0);
                    a.Assign(x.data(), 8 * n);
                    t.complex[slot](a.As<float>(), a.As<float>());
                    EXPECT_LE(Compare(reinterpret_cast<const float*>(a.Data()), want).relativeL2,
                              1e-6);
                    for (unsigned srcOffset : {0u, 4u, 8u})
                    {
                        for (unsigned dstOffset : {0u, 8u, 12u})
                        {
                            YVecGuardedBuffer src(8 * n, srcOffset);
                            YVecGuardedBuffer dst(8 * n, dstOffset);
                            src.Assign(x.data(), 8 * n);
                            t.complex[slot](src.As<float>(), dst.As<float>());
                            EXPECT_TRUE(YVecSameBytes(a.Bytes(), dst));
                            EXPECT_TRUE(YVecSameBytes(x.data(), src.Data(), 8 * n));
                            EXPECT_TRUE(dst.CheckGuards());
                        }
                    }
                    YVecGuardedBuffer scaled(8 * n, 4);
                    scaled.Assign(x.data(), 8 * n);
                    t.complexScaled[slot](scaled.As<float>(), scaled.As<float>(), 0.125f);
                    std::vector<float> got(2 * n);
                    std::memcpy(got.data(), scaled.Data(), 8 * n);
                    EXPECT_LE(Compare(got.data(), want, 0.125).relativeL2, 1e-6);
                });
        }
    }
}

// The four-bin splits of levels 1 to 4 compute each bin as the level-0 split does, so on data
// without zeros they give the level-0 bits, in place and from a separate source.
TEST(YFFTRealSplitLevels, FourBinSplitsGiveTheLevel0Bits)
{
    const auto forwards = YVecEntriesOf(YFFTRealSplitForwardSlots());
    const auto inverses = YVecEntriesOf(YFFTRealSplitInverseSlots());
    for (int order : {5, 6, 7, 10})
    {
        const int n = 1 << order;
        const int points = n / 2;
        std::vector<float> pairs(n / 2 + 8);
        std::vector<float> blocks(n / 2 + 8);
        const std::vector<float> x = RandomFloats(n, 1100 + order);
        std::vector<float> wantForward = x;
        std::vector<float> wantInverse(n);
        YFFTRealBuildSplitForwardTable_Sse2(order, YFFTSineTable10, 10, pairs.data());
        YFFTRealSplitForward_Sse2(wantForward.data(), points, 1, pairs.data());
        // pairs holds one table at a time, so the forward result has to be finished before the
        // inverse builder overwrites the table it was computed from.
        YFFTRealBuildSplitInverseTable_Sse2(order, YFFTSineTable10, 10, pairs.data());
        YFFTRealPreProcess_Sse2(x.data(), wantInverse.data(), points, -1, pairs.data());
        YFFTForEachVectorLevel(
            [&](int level)
            {
                SCOPED_TRACE(order);
                // The eight spare floats give 32 bytes of slack. Moving the start up to a 32-byte
                // boundary takes at most 28 of them, so n/2 floats still fit behind it.
                std::vector<float> table(n / 2 + 8);
                float* aligned = reinterpret_cast<float*>(YFFTAlignUp32(table.data()));
                // The vector levels take their tables from the Sse3 builders, not from the Sse2
                // ones used for level 0 above, yet the results must match.
                YFFTRealBuildSplitForwardTable_Sse3(order, YFFTSineTable10, 10, aligned);
                YVecGuardedBuffer data(4 * n, 4);
                data.Assign(x.data(), 4 * n);
                forwards[level](data.As<float>(), points, 1, aligned);
                // The first two floats, the packed bins 0 and n/2, are compared apart from the
                // rest, so a failure shows which part differs. The rest is 4n - 8 bytes, 120 at
                // order 5.
                EXPECT_TRUE(YVecSameBytes(wantForward.data(), data.Data(), 8));
                EXPECT_TRUE(YVecSameBytes(wantForward.data() + 2, data.Data() + 8, 4 * n - 8));
                EXPECT_TRUE(data.CheckGuards());

                YFFTRealBuildSplitInverseTable_Sse3(order, YFFTSineTable10, 10, aligned);
                YVecGuardedBuffer dst(4 * n, 12);
                // dst receives only the first pair of the source, and the comparison starts at
                // float 2, so the inverse split is judged on bins 1 and up; what it does with the
                // first pair is left open.
                std::memcpy(dst.Data(), x.data(), 8);
                inverses[level](x.data(), dst.As<float>(), points, -1, aligned);
                EXPECT_TRUE(YVecSameBytes(wantInverse.data() + 2, dst.Data() + 8, 4 * n - 8));
                std::vector<float> inPlace = x;
                inverses[level](inPlace.data(), inPlace.data(), points, -1, aligned);
                EXPECT_TRUE(YVecSameBytes(wantInverse.data() + 2, inPlace.data() + 2, 4 * n - 8));
                EXPECT_TRUE(dst.CheckGuards());
            });
    }
}

namespace
{

const auto BitReversals = YVEC_TEST_ENTRIES(YFFTBitReverseInPlace);
const auto PairSwaps = YVEC_TEST_ENTRIES(YFFTPairSwap);

} // namespace

// Point j of Numbered is the pair (j, -j), so a misplaced point shows by its value. At the
// smallest order, m = 4, point 1 (0001) has to change places with point 8 (1000). Even m put the
// data 4 bytes off the boundary and odd m on it, so both alignments occur across the orders.
TEST(YFFTBitReverseLevels, GroupExchangeIsTheBitReversalAtAnyAlignment)
{
    for (int m = 4; m <= 18; ++m)
    {
        const int n = 1 << m;
        std::vector<std::int32_t> table(n / 4 + 8);
        YFFTRealBuildBitReverseIndex_Sse3(m, table.data());
        const std::vector<float> numbered = Numbered(n);
        YFFTForEachVectorLevel(
            [&](int level)
            {
                SCOPED_TRACE(m);
                YVecGuardedBuffer data(8 * n, m % 2 == 0 ? 4 : 0);
                data.Assign(numbered.data(), 8 * n);
                BitReversals[level](data.As<float>(), n, table.data());
                std::vector<float> got(2 * n);
                std::memcpy(got.data(), data.Data(), 8 * n);
                EXPECT_TRUE(IsBitReversed(got.data(), m));
                // Reversing an index twice gives it back, so a second call with the same table has
                // to restore the input to the byte.
                BitReversals[level](data.As<float>(), n, table.data());
                EXPECT_TRUE(YVecSameBytes(numbered.data(), data.Data(), 8 * n));
                EXPECT_TRUE(data.CheckGuards());
            });
    }
}

// A tile of 4096 points has 12-bit indices, so point 1 must change places with point 2048, and a
// second pass must undo the first.
TEST(YFFTBitReverseLevels, PairSwapReversesTwelveBitsOfATile)
{
    std::vector<std::int32_t> pairs(1025 + 8);
    YFFTBuildPairSwapTable_Sse3(12, pairs.data());
    const std::vector<float> numbered = Numbered(4096);
    const std::int32_t zeros[2] = {0, 0};
    YFFTForEachVectorLevel(
        [&](int level)
        {
            std::vector<float> tile = numbered;
            PairSwaps[level](tile.data(), 4096, pairs.data());
            EXPECT_TRUE(IsBitReversed(tile.data(), 12));
            PairSwaps[level](tile.data(), 4096, pairs.data());
            EXPECT_EQ(tile, numbered);

            // The smallest counts run on a table of zeros. With two index bits, 01 and 10 change
            // places while 00 and 11 stay, hence point 2 before point 1.
            std::vector<float> four = Numbered(4);
            PairSwaps[level](four.data(), 4, zeros);
            EXPECT_EQ(four, (std::vector<float>{0, 0, 2, -2, 1, -1, 3, -3}));
            // A one-bit index is its own reversal, so two points must stay where they are.
            std::vector<float> two = Numbered(2);
            PairSwaps[level](two.data(), 2, zeros);
            EXPECT_EQ(two, Numbered(2));
        });
}
