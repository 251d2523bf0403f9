/*
 * Checks that the dot product entries return, bit for bit, the sum that their level's order of
 * additions gives. Float addition is not associative, so DotOrder repeats the additions in scalar
 * code, choosing its peel and group sizes from the very addresses the entry received. The input
 * values mix magnitudes, so that a changed order changes the rounding. Hand-worked cases of 16
 * elements and fewer pin the orders without the emulation, and the last test covers the error
 * statuses and the result they leave untouched.
 */
#include "vector/YVecDotProduct.h"
#include "tests/vector/YVecReductionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

// The summation orders of each level, emulated with sixteen scalar lanes
// (lane 4k + l is accumulator k, lane l). The orders depend on the 16-byte
// offsets of the arrays, so the emulation looks at the real addresses.
class DotOrder
{
public:
    DotOrder(const float* a, const float* b, int len) : a_(a), b_(b), len_(len) {}

    // Levels 2 and above share one order. Level1 and Level2 gather their sums in v_, which is not
    // cleared here, so one object serves one call.
    float Level(int level)
    {
        if (level == 0)
            return Level0();
        // From here on at least 16 elements are left to Level1 and Level2. A peel of at most 3
        // then leaves 13 or more, which Split needs for its first group of 4.
        if (len_ <= 15)
            return Short();
        return level == 1 ? Level1() : Level2();
    }

private:
    static std::uintptr_t Mod(const float* p, std::uintptr_t n)
    {
        return reinterpret_cast<std::uintptr_t>(p) % n;
    }
    static bool Aligned(const float* p) { return Mod(p, 16) == 0; }
    static bool Words(const float* p) { return Mod(p, 4) == 0; }
    // Elements before the next 16-byte boundary, 0 to 3. An address 4 bytes past a boundary gives
    // (4 - 1) % 4 = 3; the outer % 4 turns the 4 of an aligned address into 0. It has a meaning
    // only where Words(p) holds, as whole floats cannot reach the boundary otherwise.
    static int Peel(const float* p) { return int((4 - Mod(p, 16) / 4) % 4); }

    float P(int i) const
    {
        float x, y;
        // The addresses need not be multiples of 4, so the floats are copied out instead of being
        // read through the pointers.
        std::memcpy(&x, a_ + i, 4);
        std::memcpy(&y, b_ + i, 4);
        return x * y;
    }

    float Level0()
    {
        float s = 0.0f;
        // Only b_ decides here; the alignment of a_ plays no part at level 0. One block of 8 must
        // fit after the peel: with a peel of 3, len 10 is summed in order and len 11 runs a block.
        if (!Words(b_) || len_ < Peel(b_) + 8)
        {
            for (int i = 0; i < len_; ++i)
                s = s + P(i);
            return s;
        }
        // m is the end of the last whole block. With len 20 and a peel of 3, 17 elements follow
        // the peel, so m = 20 - 1 = 19 and one element is left for the end.
        const int peel = Peel(b_), m = len_ - (len_ - peel) % 8;
        float A[4] = {0, 0, 0, 0}, B[4] = {0, 0, 0, 0};
        for (int i = 0; i < peel; ++i)
            A[0] = A[0] + P(i);
        for (int j = peel; j < m; j += 8)
            for (int l = 0; l < 4; ++l)
            {
                A[l] = A[l] + P(j + l);
                B[l] = B[l] + P(j + 4 + l);
            }
        float C[4];
        for (int l = 0; l < 4; ++l)
            C[l] = A[l] + B[l];
        s = (C[0] + C[2]) + (C[1] + C[3]);
        // The tail joins the reduced sum, not the lanes, so it is rounded against the whole total.
        for (int i = m; i < len_; ++i)
            s = s + P(i);
        return s;
    }

    float Short() const
    {
        float even = 0.0f, odd = 0.0f;
        int k = 0;
        for (; k + 1 < len_; k += 2)
        {
            even = even + P(k);
            odd = odd + P(k + 1);
        }
        // The last element of an odd length has an even index but joins the odd sum: len 5 gives
        // odd = p(1) + p(3) + p(4) and even = p(0) + p(2).
        if (len_ % 2 == 1)
            odd = odd + P(len_ - 1);
        return odd + even;
    }

    void PeelInto(int count)
    {
        for (int i = 0; i < count && i < len_; ++i)
            v_[0] = v_[0] + P(i);
    }
    // Adds groups while at least `minimum` elements remain and returns the first index not added,
    // which the callers hand to Pairs. `minimum` must not be below 4 * accumulators, or P would
    // read past the arrays. From j = 4 with len 40, stride 12 and minimum 16, groups start at 4
    // and 16 and the result is 28.
    int Groups(int j, int accumulators, int stride, int minimum)
    {
        for (; len_ - j >= minimum; j += stride)
            for (int k = 0; k < accumulators; ++k)
                for (int l = 0; l < 4; ++l)
                    v_[4 * k + l] = v_[4 * k + l] + P(j + 4 * k + l);
        return j;
    }
    void Pairs(int j)
    {
        for (; len_ - j >= 2; j += 2)
        {
            v_[0] = v_[0] + P(j);
            v_[1] = v_[1] + P(j + 1);
        }
        // Unlike in Short, a single leftover goes to lane 0, the even side.
        if (j < len_)
            v_[0] = v_[0] + P(j);
    }
    // One group of 4 into V0, then groups of 12 into V0-V2 while 16 remain.
    void Split(int j)
    {
        for (int l = 0; l < 4; ++l)
            v_[l] = v_[l] + P(j + l);
        Pairs(Groups(j + 4, 3, 12, 16));
    }
    float Reduce() const
    {
        float w[4];
        // The accumulators are joined lane by lane first, and the four lanes after that. Lanes
        // that were not used still hold +0.
        for (int l = 0; l < 4; ++l)
            w[l] = (v_[l] + v_[4 + l]) + (v_[8 + l] + v_[12 + l]);
        return (w[0] + w[2]) + (w[1] + w[3]);
    }

    float Level1()
    {
        // b_ is the array to bring to a boundary, unless only a_ lies on a 4-byte address.
        const float* align = Words(b_) || !Words(a_) ? b_ : a_;
        int peel = 0;
        // If neither array lies on a 4-byte address, no peel reaches a boundary: peel = len_ then
        // puts the whole sum into lane 0 and skips the groups.
        if (!(Aligned(a_) && Aligned(b_)))
            peel = Words(align) ? Peel(align) : len_;
        PeelInto(peel);
        if (peel < len_)
            Pairs(Groups(peel, 4, 16, 16));
        return Reduce();
    }

    float Level2()
    {
        // At len 16 the first three branches give one group of 16, eight pairs, and Split's group
        // of 4 followed by six pairs, since the 12 elements left are below its minimum of 16.
        if (Aligned(a_) && Aligned(b_))
            Pairs(Groups(0, 4, 16, 16));
        else if (!Words(a_) || !Words(b_))
            Pairs(0);
        else if (Aligned(a_) || Aligned(b_))
            Split(0);
        else
        {
            // Peeling b_ aligns a_ as well only if both had the same offset. With a_ at 8 and b_
            // at 4 the peel is 3, and a_ ends at 8 + 12 = 20, 4 bytes past a boundary, so Split
            // takes over.
            const int peel = Peel(b_);
            PeelInto(peel);
            if (Aligned(a_ + peel))
                Pairs(Groups(peel, 4, 16, 16));
            else
                Split(peel);
        }
        return Reduce();
    }

    const float* a_;
    const float* b_;
    int len_;
    float v_[16] = {};
};

// Values whose sums show their order: large magnitudes that cancel beside
// small ones.
std::vector<float> OrderVisible(int n, std::mt19937& rng)
{
    // Magnitudes run from 2^-8 to about 2^27, more than the 24 significant bits of a float span,
    // so a small value added to a large partial sum loses bits.
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-8, 26);
    std::bernoulli_distribution negative(0.5);
    std::vector<float> v(n);
    for (float& x : v)
        x = std::ldexp(mantissa(rng), exponent(rng)) * (negative(rng) ? -1.0f : 1.0f);
    return v;
}

TEST(YVecDotProduct, EachLevelSumsInItsOrderForEveryAlignment)
{
    std::mt19937& rng = YVecTestRandom();
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    for (int len : YVecTestLengths({2040, 2048, 2056, 5001}))
        for (unsigned offset1 : YAllOffsets())
            for (unsigned offset2 : YAllOffsets())
            {
                YVecGuardedBuffer a = YFloatBlock(OrderVisible(len, rng), offset1);
                YVecGuardedBuffer b = YFloatBlock(OrderVisible(len, rng), offset2);
                YVecForEachLevel(
                    entries,
                    [&](int level, auto entry)
                    {
                        float result = 0;
                        ASSERT_EQ(YVecOk, entry(a.As<float>(), b.As<float>(), len, &result));
                        // The emulation must see the guarded buffers themselves: a copy could lie
                        // at another offset and select another order.
                        const float want = DotOrder(a.As<float>(), b.As<float>(), len).Level(level);
                        EXPECT_EQ(YVecBitsOf(want), YVecBitsOf(result))
                            << "len " << len << " offsets " << offset1 << ", " << offset2;
                    });
            }
}

// The window generator's own use: the energy of one array.
TEST(YVecDotProduct, SameArrayTwiceGivesTheSumOfSquaresInTheLevelOrder)
{
    std::mt19937& rng = YVecTestRandom();
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    for (int len : YVecTestLengths({1024}))
        for (unsigned offset : YAllOffsets())
        {
            // With one array on both sides the offsets are equal, so Split is not reached here.
            YVecGuardedBuffer a = YFloatBlock(OrderVisible(len, rng), offset);
            double exact = 0;
            // A product of two floats has at most 48 significant bits and is exact in double; only
            // the additions round.
            for (float x : YFloatsOf(a))
                exact += double(x) * double(x);
            YVecForEachLevel(
                entries,
                [&](int level, auto entry)
                {
                    float result = 0;
                    ASSERT_EQ(YVecOk, entry(a.As<float>(), a.As<float>(), len, &result));
                    EXPECT_EQ(YVecBitsOf(DotOrder(a.As<float>(), a.As<float>(), len).Level(level)),
                              YVecBitsOf(result));
                    // Squares do not cancel, so a bound relative to the sum makes sense. It checks
                    // the value independently of DotOrder.
                    EXPECT_NEAR(exact, result, exact * 1e-5);
                });
        }
}

// len 16, both arrays aligned: levels 1-4 add p(l) + p(4 + l) first, level 0
// p(l) + p(8 + l). With 1e8 at index 0, -1e8 at index 8 and 1 at index 4,
// level 0 cancels the large pair and keeps the 1; levels 1-4 lose the 1 in
// 1e8 + 1 and then cancel.
TEST(YVecDotProduct, LengthSixteenPairsTheProductsDifferentlyAtLevelZero)
{
    std::vector<float> a(16, 0.0f), ones(16, 1.0f);
    a[0] = 1e8f;
    a[4] = 1.0f;
    a[8] = -1e8f;
    YVecGuardedBuffer x = YFloatBlock(a, 0), y = YFloatBlock(ones, 0);
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    YVecForEachLevel(entries,
                     [&](int level, auto entry)
                     {
                         // Neither expected value is -1, so an entry that returns YVecOk without
                         // writing fails.
                         float result = -1;
                         ASSERT_EQ(YVecOk, entry(x.As<float>(), y.As<float>(), 16, &result));
                         EXPECT_EQ(level == 0 ? 1.0f : 0.0f, result);
                     });
}

// len 15: levels 1-4 pair even and odd indexes; level 0 with an aligned src2
// runs one block over indexes 0-7 and then adds 8 to 14 one by one.
TEST(YVecDotProduct, LengthFifteenSplitsEvenAndOddAtLevelsOneToFour)
{
    std::vector<float> a(15, 0.0f), ones(15, 1.0f);
    a[0] = 1e8f;  // even sum
    a[1] = 1.0f;  // odd sum
    a[14] = 1.0f; // odd sum
    a[8] = -1e8f; // even sum
    YVecGuardedBuffer x = YFloatBlock(a, 0), y = YFloatBlock(ones, 0);
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    YVecForEachLevel(entries,
                     [&](int level, auto entry)
                     {
                         float result = -1;
                         ASSERT_EQ(YVecOk, entry(x.As<float>(), y.As<float>(), 15, &result));
                         // Level 0: (1e8 + 1 + ...) reduced = 1e8, then - 1e8 + 1 = 1. Levels
                         // 1-4: even sum 0, odd sum 2.
                         EXPECT_EQ(level == 0 ? 1.0f : 2.0f, result);
                     });
}

TEST(YVecDotProduct, ShortSumsAndSpecialProducts)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // The cases have at most 4 elements, so level 0 adds in order and the other levels use the
        // even and odd sums.
        std::vector<float> a, b;
        float level0, levels1to4;
    };
    const Case cases[] = {
        // A product of -0 comes out as +0: every sum starts at +0.
        {{-0.0f}, {1.0f}, 0.0f, 0.0f},
        {{3.0f}, {-2.0f}, -6.0f, -6.0f},
        // len 3 at levels 1-4 is (p(1) + p(2)) + p(0), at level 0 in order.
        {{1.0f, 1e8f, -1e8f}, {1, 1, 1}, 0.0f, 1.0f},
        {{inf, 1.0f, -inf, 2.0f}, {1, 1, 1, 1}, nan, nan},
        {{1.0f, nan, 2.0f}, {1, 1, 1}, nan, nan},
    };
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    for (const Case& c : cases)
    {
        YVecGuardedBuffer x = YFloatBlock(c.a, 0), y = YFloatBlock(c.b, 0);
        const auto len = std::int32_t(c.a.size());
        YVecForEachLevel(entries,
                         [&](int level, auto entry)
                         {
                             float result = -1;
                             ASSERT_EQ(YVecOk, entry(x.As<float>(), y.As<float>(), len, &result));
                             const float want = level == 0 ? c.level0 : c.levels1to4;
                             // A NaN's sign and payload are left open; other results must match in
                             // their bits, which tells -0 from +0.
                             if (std::isnan(want))
                             {
                                 EXPECT_TRUE(std::isnan(result));
                             }
                             else
                             {
                                 EXPECT_EQ(YVecBitsOf(want), YVecBitsOf(result)) << "len " << len;
                             }
                         });
    }
}

TEST(YVecDotProduct, BadArgumentsWriteNothing)
{
    float v[2] = {1, 2}, result = 42;
    const auto entries = YVEC_TEST_ENTRIES(YVecDotProduct);
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         // Both a null pointer and a bad length: the null pointer has to win.
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, v, 0, &result));
                         EXPECT_EQ(YVecErrNullPointer, entry(v, nullptr, 2, &result));
                         EXPECT_EQ(YVecErrNullPointer, entry(v, v, 2, nullptr));
                         EXPECT_EQ(YVecErrBadSize, entry(v, v, 0, &result));
                         EXPECT_EQ(YVecErrBadSize, entry(v, v, -3, &result));
                         EXPECT_EQ(42.0f, result);
                     });
    EXPECT_EQ(YVecOk, YVecDotProduct(v, v, 2, &result));
    EXPECT_EQ(5.0f, result);
}

} // namespace
