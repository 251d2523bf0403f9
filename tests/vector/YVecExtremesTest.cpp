/*
 * Checks the searches for the largest and smallest float of an array, and the elementwise maximum
 * written in place, through tables of entries indexed by level. Most tests build a vector, copy it
 * into a guarded block at a chosen offset and run every level on that block. For ordinary numbers
 * the expected result comes from a plain standard-library scan. NaN and signed zeros have tests of
 * their own, because there level 0 and levels 1 to 4 obey different rules. The last test calls the
 * functions without choosing a level.
 */
#include "vector/YVecExtremes.h"
#include "tests/vector/YVecReductionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Compares unequal to everything, itself included, so the tests look for it with std::isnan or by
// its bits, not with a float comparison.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Extremes
{
    float min, max;
    std::int32_t minIndex, maxIndex;
};

// The extremes of data without NaN and signed zeros, with the index of the
// first occurrence, as every level must find them.
Extremes Reference(const std::vector<float>& v)
{
    // Both algorithms return the first of equal elements, which is the index rule the searches are
    // held to. v must hold at least one element, since for an empty vector the iterators are end()
    // and cannot be dereferenced.
    const auto lo = std::min_element(v.begin(), v.end());
    const auto hi = std::max_element(v.begin(), v.end());
    return {*lo, *hi, std::int32_t(lo - v.begin()), std::int32_t(hi - v.begin())};
}

// Runs all six searches of one level on the block and checks them against
// the expected extremes.
void ExpectExtremes(int level, const YVecGuardedBuffer& block, std::int32_t len,
                    const Extremes& want)
{
    const auto* src = reinterpret_cast<const float*>(block.Data());
    float value = 0, other = 0;
    // No valid search can return -1, so an entry that left the index unwritten would be noticed.
    std::int32_t index = -1;
    // A failed ASSERT leaves only this function; the caller's loop still goes on to the next
    // level.
    ASSERT_EQ(YVecOk, YVEC_TEST_ENTRIES(YVecMax)[level](src, len, &value));
    EXPECT_EQ(want.max, value);
    ASSERT_EQ(YVecOk, YVEC_TEST_ENTRIES(YVecMin)[level](src, len, &value));
    EXPECT_EQ(want.min, value);
    // The minimum comes back through the first output pointer and the maximum through the second.
    ASSERT_EQ(YVecOk, YVEC_TEST_ENTRIES(YVecMinMax)[level](src, len, &value, &other));
    EXPECT_EQ(want.min, value);
    EXPECT_EQ(want.max, other);
    // value holds the minimum at this point and the maximum after the call, so an index search
    // that returned YVecOk without storing its extreme would fail unless the two are equal.
    ASSERT_EQ(YVecOk, YVEC_TEST_ENTRIES(YVecMaxIndex)[level](src, len, &value, &index));
    EXPECT_EQ(want.max, value);
    EXPECT_EQ(want.maxIndex, index);
    ASSERT_EQ(YVecOk, YVEC_TEST_ENTRIES(YVecMinIndex)[level](src, len, &value, &index));
    EXPECT_EQ(want.min, value);
    EXPECT_EQ(want.minIndex, index);
}

TEST(YVecExtremes, EveryLevelFindsTheExtremesAndTheirFirstIndex)
{
    std::mt19937& rng = YVecTestRandom();
    // 33/34 switch the index searches of levels 1-4 to blocks of 2,048.
    for (int len : YVecTestLengths({2047, 2048, 2049, 2056, 4104, 5000}))
        for (unsigned offset : YAllOffsets())
        {
            std::vector<float> v = YOrdinaryFloats(len, rng);
            if (len > 3)
            {
                // Repeat both extremes later on: the earlier index must win.
                const Extremes e = Reference(v);
                // The range starts at the first occurrence itself, so the copy may land there and
                // change nothing. It may also hit the other extreme: in {5, 1, 3, 2} the 5 can be
                // copied over the 1 at index 1, and the 1 is then put back at index 1, 2 or 3.
                v[std::uniform_int_distribution<int>(e.maxIndex, len - 1)(rng)] = e.max;
                v[std::uniform_int_distribution<int>(e.minIndex, len - 1)(rng)] = e.min;
            }
            YVecGuardedBuffer block = YFloatBlock(v, offset);
            SCOPED_TRACE(testing::Message() << "len " << len << " offset " << offset);
            // The reference is taken again from the changed vector, because the two writes above
            // may have moved or overwritten an extreme and e no longer describes the data.
            YVecForEachLevel([&](int level) { ExpectExtremes(level, block, len, Reference(v)); });
        }
}

TEST(YVecExtremes, IndexSearchesKeepTheFirstOfEqualExtremes)
{
    struct Case
    {
        std::vector<float> values;
        // Written by hand with the maximum first, the reverse of the order in Extremes.
        std::int32_t maxIndex, minIndex;
    };
    std::vector<Case> cases = {
        {{1, 3, 3, 2}, 1, 0},
        {{3, 1, 2, 1}, 0, 1},
    };
    // Two value lanes hold the extreme: the smaller index wins.
    std::vector<float> twenty(20, 0.5f);
    // Maxima stand at 6 and 9, minima at 7 and 10. In groups of four counted from the first
    // element, 6 is at place 2 and 9 at place 1, so a join that simply preferred the lower lane
    // would answer 9 instead of 6.
    twenty[6] = twenty[9] = 7.0f;
    twenty[6 + 1] = twenty[9 + 1] = -7.0f;
    cases.push_back({twenty, 6, 7});
    // The second occurrence lies in a later block of 2,048.
    std::vector<float> long5000(5000, 0.5f);
    // Counted from the start, indices 5 and 4 lie in the first 2,048 elements, 3000 and 2999 in
    // the second. An equal extreme from a later block must therefore not replace the pair already
    // found.
    long5000[5] = long5000[3000] = 9.0f;
    long5000[4] = long5000[2999] = -9.0f;
    cases.push_back({long5000, 5, 4});
    for (const Case& c : cases)
        for (unsigned offset : YAllOffsets())
        {
            YVecGuardedBuffer block = YFloatBlock(c.values, offset);
            const Extremes want = Reference(c.values);
            // Tests the reference before the searches: the handwritten indices must agree with it,
            // so a slip in either does not pass unseen.
            ASSERT_EQ(c.maxIndex, want.maxIndex);
            ASSERT_EQ(c.minIndex, want.minIndex);
            YVecForEachLevel(
                [&](int level)
                { ExpectExtremes(level, block, std::int32_t(c.values.size()), want); });
        }
}

// The per-level orders: level 0 keeps the running value on equality and
// against NaN, levels 1-4 take the element, so a NaN survives there only as
// the last element its lane sees. The blocks start on a 64-byte boundary.
TEST(YVecExtremes, SignedZerosAndNaNFollowTheOrderOfEachLevel)
{
    struct Case
    {
        std::vector<float> values;
        std::uint32_t level0, levels1to4; // the bits of max, min and both of min-max
    };
    const std::uint32_t nan = YVecBitsOf(kNaN);
    // Within each pair neither element compares greater or less than the other. Max and min
    // therefore give the same answer: the first element at level 0, the second at levels 1 to 4.
    // For {1, NaN} that is 1.0, bits 0x3F800000, at level 0 and NaN at the others.
    const Case cases[] = {
        {{0.0f, -0.0f}, 0x00000000u, 0x80000000u},
        {{-0.0f, 0.0f}, 0x80000000u, 0x00000000u},
        {{1.0f, kNaN}, 0x3F800000u, nan},
        {{kNaN, 1.0f}, nan, 0x3F800000u},
    };
    const auto minMax = YVEC_TEST_ENTRIES(YVecMinMax);
    const auto max = YVEC_TEST_ENTRIES(YVecMax);
    const auto min = YVEC_TEST_ENTRIES(YVecMin);
    for (const Case& c : cases)
    {
        YVecGuardedBuffer block = YFloatBlock(c.values, 0);
        YVecForEachLevel(
            [&](int level)
            {
                const std::uint32_t want = level == 0 ? c.level0 : c.levels1to4;
                float lo = 1, hi = 1, m = 1, n = 1;
                ASSERT_EQ(YVecOk, minMax[level](block.As<float>(), 2, &lo, &hi));
                ASSERT_EQ(YVecOk, max[level](block.As<float>(), 2, &m));
                ASSERT_EQ(YVecOk, min[level](block.As<float>(), 2, &n));
                // The bits are compared because +0 and -0 are equal as floats, while a NaN would
                // not even equal itself.
                EXPECT_EQ(want, YVecBitsOf(lo));
                EXPECT_EQ(want, YVecBitsOf(hi));
                EXPECT_EQ(want, YVecBitsOf(m));
                EXPECT_EQ(want, YVecBitsOf(n));
            });
    }
}

// Level 0 folds element first: a NaN element never enters, and a NaN first
// element is never replaced.
TEST(YVecExtremes, LevelZeroSkipsNaNElementsAndKeepsALeadingNaN)
{
    std::mt19937& rng = YVecTestRandom();
    const auto max = YVEC_TEST_ENTRIES(YVecMax);
    const auto min = YVEC_TEST_ENTRIES(YVecMin);
    const auto minMax = YVEC_TEST_ENTRIES(YVecMinMax);
    YVecScopedMxcsr mxcsr;
    for (int len : YVecTestLengths({100, 1000}))
        for (unsigned offset : YAllOffsets())
        {
            std::vector<float> v = YOrdinaryFloats(len, rng);
            std::vector<float> leading = v;
            // Level 0 starts from this element, and since any comparison with NaN is false, no
            // later number can displace it. At length 1 the NaN is the whole input.
            leading[0] = kNaN;
            YVecGuardedBuffer lead = YFloatBlock(leading, offset);
            float a = 0, b = 0;
            ASSERT_EQ(YVecOk, minMax[0](lead.As<float>(), len, &a, &b));
            EXPECT_TRUE(std::isnan(a) && std::isnan(b));
            ASSERT_EQ(YVecOk, max[0](lead.As<float>(), len, &a));
            EXPECT_TRUE(std::isnan(a));
            // A single element leaves no room for a NaN after a leading number, so only the
            // leading case applies.
            if (len < 2)
                continue;
            // NaN at every other place, the first element a number.
            std::vector<float> sprinkled = v;
            // Sets indices 1, 4, 7 and so on. Element 0 stays a number, which matters because a
            // NaN there would win; length 5 becomes number, NaN, number, number, NaN.
            for (int i = 1; i < len; i += 3)
                sprinkled[i] = kNaN;
            // NaN has no place in the ordering that std::min_element relies on, so the NaNs are
            // removed before the reference runs. Removal shifts the positions, and only the
            // extremes of want are used below, not its indices.
            std::vector<float> numbers;
            for (float x : sprinkled)
                if (!std::isnan(x))
                    numbers.push_back(x);
            const Extremes want = Reference(numbers);
            YVecGuardedBuffer block = YFloatBlock(sprinkled, offset);
            ASSERT_EQ(YVecOk, minMax[0](block.As<float>(), len, &a, &b));
            EXPECT_EQ(want.min, a);
            EXPECT_EQ(want.max, b);
            ASSERT_EQ(YVecOk, max[0](block.As<float>(), len, &a));
            EXPECT_EQ(want.max, a);
            ASSERT_EQ(YVecOk, min[0](block.As<float>(), len, &a));
            EXPECT_EQ(want.min, a);
        }
}

// A NaN never takes over the running pair of an index search: a NaN first
// element gives (NaN, 0) at every level and length, and NaN elsewhere is
// never chosen on the short road.
TEST(YVecExtremes, IndexSearchesNeverChooseANaN)
{
    std::mt19937& rng = YVecTestRandom();
    const auto maxIndex = YVEC_TEST_ENTRIES(YVecMaxIndex);
    const auto minIndex = YVEC_TEST_ENTRIES(YVecMinIndex);
    for (int len : YVecTestLengths({2048, 5000}))
        for (unsigned offset : YAllOffsets())
        {
            std::vector<float> v = YOrdinaryFloats(len, rng);
            std::vector<float> leading = v;
            leading[0] = kNaN;
            YVecGuardedBuffer lead = YFloatBlock(leading, offset);
            std::vector<float> sprinkled = v;
            // Indices 1, 5, 9 and so on become NaN; element 0 stays a number so that the search
            // starts from one.
            for (int i = 1; i < len; i += 4)
                sprinkled[i] = kNaN;
            // The extremes of the numbers alone: a NaN place can win neither.
            std::vector<float> forMax = sprinkled, forMin = sprinkled;
            // The NaNs are replaced and not removed, so that the indices still fit the block. {2,
            // NaN, 3, 1} becomes {2, -inf, 3, 1} for the maximum, 3 at index 2, and {2, inf, 3, 1}
            // for the minimum, 1 at index 3.
            for (int i = 0; i < len; ++i)
                if (std::isnan(sprinkled[i]))
                    forMax[i] = -INFINITY, forMin[i] = INFINITY;
            // Only the maximum half of wantMax and the minimum half of wantMin mean anything; the
            // other halves may be the infinities put in above.
            const Extremes wantMax = Reference(forMax), wantMin = Reference(forMin);
            YVecGuardedBuffer block = YFloatBlock(sprinkled, offset);
            YVecForEachLevel(
                [&](int level)
                {
                    float m = 0;
                    // Starts at -1 because the expected index is 0, which must come from the
                    // search and not from the initial value.
                    std::int32_t k = -1;
                    ASSERT_EQ(YVecOk, maxIndex[level](lead.As<float>(), len, &m, &k));
                    EXPECT_TRUE(std::isnan(m));
                    EXPECT_EQ(0, k);
                    ASSERT_EQ(YVecOk, minIndex[level](lead.As<float>(), len, &m, &k));
                    EXPECT_TRUE(std::isnan(m));
                    EXPECT_EQ(0, k);
                    // Level 0 takes the short road at any length, levels 1 to 4 only below 34
                    // elements. For longer input at those levels, only the leading NaN is checked.
                    if (level == 0 || len < 34)
                    {
                        ASSERT_EQ(YVecOk, maxIndex[level](block.As<float>(), len, &m, &k));
                        EXPECT_EQ(wantMax.max, m);
                        EXPECT_EQ(wantMax.maxIndex, k);
                        ASSERT_EQ(YVecOk, minIndex[level](block.As<float>(), len, &m, &k));
                        EXPECT_EQ(wantMin.min, m);
                        EXPECT_EQ(wantMin.minIndex, k);
                    }
                });
        }
}

// Levels 1-4 run one routine, so they agree bit for bit on any data at the
// same address, NaN and signed zeros included.
TEST(YVecExtremes, LevelsOneToFourAgreeOnAnyData)
{
    std::mt19937& rng = YVecTestRandom();
    const auto max = YVEC_TEST_ENTRIES(YVecMax);
    const auto min = YVEC_TEST_ENTRIES(YVecMin);
    const auto minMax = YVEC_TEST_ENTRIES(YVecMinMax);
    for (int len : YVecTestLengths({100, 2049}))
        for (unsigned offset : YAllOffsets())
        {
            const std::vector<std::uint32_t> bits = YVecRandomFloatBits(len, rng);
            // Built once outside the lambda, so all levels read the same address. Which lane sees
            // a NaN last can depend on the alignment.
            YVecGuardedBuffer block(4 * len, offset);
            block.Assign(bits.data(), 4 * len);
            // Holds the results of the first level that runs after level 0, and the later ones are
            // compared with it. The test thus proves agreement between levels, not that the values
            // are right.
            std::vector<std::uint32_t> first;
            YVecForEachLevel(
                [&](int level)
                {
                    // Level 0 resolves NaN and signed zeros in another order, so it cannot be held
                    // to the same bits. The return ends only this level's turn.
                    if (level == 0)
                        return;
                    float r[4];
                    ASSERT_EQ(YVecOk, max[level](block.As<float>(), len, &r[0]));
                    ASSERT_EQ(YVecOk, min[level](block.As<float>(), len, &r[1]));
                    ASSERT_EQ(YVecOk, minMax[level](block.As<float>(), len, &r[2], &r[3]));
                    const std::vector<std::uint32_t> got = {YVecBitsOf(r[0]), YVecBitsOf(r[1]),
                                                            YVecBitsOf(r[2]), YVecBitsOf(r[3])};
                    if (first.empty())
                        first = got;
                    EXPECT_EQ(first, got);
                });
        }
}

TEST(YVecExtremes, NullIndexAsksForTheExtremeAlone)
{
    // The maximum 9 occurs twice, but with no index asked for, it does not matter which one is
    // found.
    YVecGuardedBuffer block = YFloatBlock({2, -5, 9, 1, 9}, 4);
    const auto maxIndex = YVEC_TEST_ENTRIES(YVecMaxIndex);
    const auto minIndex = YVEC_TEST_ENTRIES(YVecMinIndex);
    YVecForEachLevel(
        [&](int level)
        {
            float m = 0;
            // A null index is a valid request and gives YVecOk, unlike a null pointer for the
            // value, which is refused.
            EXPECT_EQ(YVecOk, maxIndex[level](block.As<float>(), 5, &m, nullptr));
            EXPECT_EQ(9.0f, m);
            EXPECT_EQ(YVecOk, minIndex[level](block.As<float>(), 5, &m, nullptr));
            EXPECT_EQ(-5.0f, m);
        });
}

// srcDst keeps its value on equality and whenever either element is NaN: the
// same bytes at every level.
TEST(YVecExtremes, MaxInPlaceMatchesTheElementRuleAtEveryLevel)
{
    std::mt19937& rng = YVecTestRandom();
    const auto entries = YVEC_TEST_ENTRIES(YVecMaxInPlace);
    for (int len : YVecTestLengths({2048, 2057}))
        for (unsigned srcOffset : {0u, 4u, 8u, 1u})
            for (unsigned dstOffset : YAllOffsets())
            {
                const std::vector<std::uint32_t> a = YVecRandomFloatBits(len, rng);
                const std::vector<std::uint32_t> b = YVecRandomFloatBits(len, rng);
                std::vector<std::uint32_t> expected(len);
                // The comparison is false for equal elements and for NaN on either side, and b,
                // the old content of dst, then stays. With a = +0 and b = -0 the result is -0;
                // with a = 1 and b = NaN it is that NaN, bit for bit.
                for (int i = 0; i < len; ++i)
                    expected[i] = YVecFloatOf(a[i]) > YVecFloatOf(b[i]) ? a[i] : b[i];
                // srcOffset 1 puts the floats off their natural 4-byte boundary, so the entries
                // must also cope with such a source.
                YVecGuardedBuffer src(4 * len, srcOffset);
                src.Assign(a.data(), 4 * len);
                YVecForEachLevel(entries,
                                 [&](int, auto entry)
                                 {
                                     // Each level needs a fresh destination, as the call
                                     // overwrites it; src is only read and can be shared.
                                     YVecGuardedBuffer dst(4 * len, dstOffset);
                                     dst.Assign(b.data(), 4 * len);
                                     ASSERT_EQ(YVecOk,
                                               entry(src.As<float>(), dst.As<float>(), len));
                                     EXPECT_TRUE(dst.CheckGuards());
                                     EXPECT_TRUE(YVecSameBytes(YVecBytesOf(expected), dst));
                                 });
            }
}

TEST(YVecExtremes, BadArgumentsWriteNothing)
{
    float v[4] = {1, 2, 3, 4};
    // 42 is neither an element of v nor a valid index for it, so any write to an output shows in
    // the checks at the end.
    float out = 42, out2 = 42;
    std::int32_t index = 42;
    YVecForEachLevel(
        [&](int level)
        {
            const auto max = YVEC_TEST_ENTRIES(YVecMax)[level];
            const auto min = YVEC_TEST_ENTRIES(YVecMin)[level];
            const auto minMax = YVEC_TEST_ENTRIES(YVecMinMax)[level];
            const auto maxIndex = YVEC_TEST_ENTRIES(YVecMaxIndex)[level];
            const auto minIndex = YVEC_TEST_ENTRIES(YVecMinIndex)[level];
            const auto inPlace = YVEC_TEST_ENTRIES(YVecMaxInPlace)[level];
            // The pointer test comes before the length test.
            EXPECT_EQ(YVecErrNullPointer, max(nullptr, 0, &out));
            EXPECT_EQ(YVecErrNullPointer, max(v, 4, nullptr));
            EXPECT_EQ(YVecErrNullPointer, min(nullptr, -1, &out));
            // One good output next to a null one must stay untouched too, so both pointers have to
            // be tested before either is written.
            EXPECT_EQ(YVecErrNullPointer, minMax(v, 4, &out, nullptr));
            EXPECT_EQ(YVecErrNullPointer, minMax(v, 4, nullptr, &out));
            EXPECT_EQ(YVecErrNullPointer, maxIndex(v, 4, nullptr, &index));
            EXPECT_EQ(YVecErrNullPointer, minIndex(nullptr, 4, &out, &index));
            EXPECT_EQ(YVecErrNullPointer, inPlace(nullptr, v, 4));
            EXPECT_EQ(YVecErrNullPointer, inPlace(v, nullptr, 4));
            // The last value is the smallest 32-bit integer, written as a difference because
            // 2147483648 does not fit in an int.
            for (std::int32_t len : {0, -1, -2147483647 - 1})
            {
                EXPECT_EQ(YVecErrBadSize, max(v, len, &out));
                EXPECT_EQ(YVecErrBadSize, min(v, len, &out));
                EXPECT_EQ(YVecErrBadSize, minMax(v, len, &out, &out2));
                EXPECT_EQ(YVecErrBadSize, maxIndex(v, len, &out, &index));
                // The null index is no error in itself, so the bad length is what gets reported.
                EXPECT_EQ(YVecErrBadSize, minIndex(v, len, &out, nullptr));
                EXPECT_EQ(YVecErrBadSize, inPlace(v, v, len));
            }
            EXPECT_EQ(42.0f, out);
            EXPECT_EQ(42.0f, out2);
            EXPECT_EQ(42, index);
        });
}

TEST(YVecExtremes, StubsReachTheSelectedLevel)
{
    const float v[5] = {4, -1, 8, 8, 0};
    float lo = 0, hi = 0;
    std::int32_t k = -1;
    // The minimum -1 is at index 1. The maximum 8 stands at 2 and 3, so the index search must give
    // 2.
    EXPECT_EQ(YVecOk, YVecMinMax(v, 5, &lo, &hi));
    EXPECT_EQ(-1.0f, lo);
    EXPECT_EQ(8.0f, hi);
    EXPECT_EQ(YVecOk, YVecMaxIndex(v, 5, &hi, &k));
    EXPECT_EQ(2, k);
    EXPECT_EQ(YVecOk, YVecMinIndex(v, 5, &lo, &k));
    EXPECT_EQ(1, k);
    EXPECT_EQ(YVecOk, YVecMax(v, 5, &hi));
    EXPECT_EQ(YVecOk, YVecMin(v, 5, &lo));
    float d[5] = {5, 5, 5, 5, 5};
    // d becomes {5, 5, 8, 8, 5}: at index 2 the 8 from v is greater, at index 0 the 4 is not and
    // the 5 stays.
    EXPECT_EQ(YVecOk, YVecMaxInPlace(v, d, 5));
    EXPECT_EQ(8.0f, d[2]);
    EXPECT_EQ(5.0f, d[0]);
}

} // namespace
