/*
 * Checks kernels that find minima, maxima and their positions by calling them directly through a
 * table of function pointers with one row per level. A test draws random input, works out the
 * answer with the standard library or a scalar loop, and places the input in a guarded buffer at a
 * chosen byte offset. YForEachKernelLevel then hands over the rows of the table, so the levels are
 * compared with the same answer for the same input. The answer has to be computed after the last
 * change to the input, because several tests plant extremes over random values.
 */
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{

// The pointer types come from level 1, so another level's kernel must have the same signature or
// its row does not compile. Where a maximum and a minimum share a declaration, they must agree in
// type too.
struct Companions
{
    decltype(&yvec::lvl1::YVecMinInPlaceKernel) minInPlace;
    decltype(&yvec::lvl1::YVecMaxDoubleKernel) maxDouble, minDouble;
    decltype(&yvec::lvl1::YVecMinMaxDoubleKernel) minMaxDouble;
    decltype(&yvec::lvl1::YVecMaxIndexDoubleKernel) maxIndexDouble, minIndexDouble;
    decltype(&yvec::lvl1::YVecMaxInt16Kernel) maxInt16, minInt16;
    decltype(&yvec::lvl1::YVecMinMaxInt16Kernel) minMaxInt16;
    decltype(&yvec::lvl1::YVecMinMaxUInt16Kernel) minMaxUInt16;
    decltype(&yvec::lvl1::YVecMinMaxUInt8Kernel) minMaxUInt8;
    decltype(&yvec::lvl1::YVecMinMaxInt32Kernel) minMaxInt32;
    decltype(&yvec::lvl1::YVecBlockMaxInt16Kernel) blockMaxInt16, blockMinInt16;
    decltype(&yvec::lvl1::YVecFindValueInt16Kernel) findValueInt16;
};

// The names are matched to the fields by position. The compiler catches a swap between different
// types, but not one between maxDouble and minDouble, so keep this order in step with the struct.
#define YVEC_EXTREME_COMPANIONS(ns)                                                                \
    Companions                                                                                     \
    {                                                                                              \
        ns::YVecMinInPlaceKernel, ns::YVecMaxDoubleKernel, ns::YVecMinDoubleKernel,                \
            ns::YVecMinMaxDoubleKernel, ns::YVecMaxIndexDoubleKernel,                              \
            ns::YVecMinIndexDoubleKernel, ns::YVecMaxInt16Kernel, ns::YVecMinInt16Kernel,          \
            ns::YVecMinMaxInt16Kernel, ns::YVecMinMaxUInt16Kernel, ns::YVecMinMaxUInt8Kernel,      \
            ns::YVecMinMaxInt32Kernel, ns::YVecBlockMaxInt16Kernel, ns::YVecBlockMinInt16Kernel,   \
            ns::YVecFindValueInt16Kernel                                                           \
    }

// The index is the level. Row 0 holds only null pointers, and the tests call through a row without
// checking it, so the walk must not hand that row out.
const Companions kCompanions[YVecLevelCount] = {
    {},
    YVEC_EXTREME_COMPANIONS(yvec::lvl1),
    YVEC_EXTREME_COMPANIONS(yvec::lvl2),
    YVEC_EXTREME_COMPANIONS(yvec::lvl3),
    YVEC_EXTREME_COMPANIONS(yvec::lvl4),
    YVEC_EXTREME_COMPANIONS(yvec::lvl4), // level 5 runs level 4's
};

// Integers at any element offset from a 16-byte boundary, read back through
// memcpy.
template <typename T> struct Placed
{
    // The block is exactly as long as the values, which puts its end right behind the last
    // element. The offset counts bytes, not elements, so an odd one misaligns any type wider than
    // a byte.
    Placed(const std::vector<T>& values, unsigned offset) : block(values.size() * sizeof(T), offset)
    {
        block.Assign(values.data(), values.size() * sizeof(T));
    }
    // The pointer may be misaligned for T, so pass it to a kernel and do not dereference it in a
    // test. It must not be used after this object is gone.
    const T* Get() { return block.As<T>(); }
    YVecGuardedBuffer block;
};

TEST(YVecExtremeCompanions, IntegerExtremesAreExact)
{
    std::mt19937& rng = YVecTestRandom();
    // The lengths must be at least 1: for an empty vector the searches below return end(), which
    // must not be dereferenced.
    for (int len : YVecTestLengths({100, 1000, 1031}))
        for (unsigned offset : {0u, 2u, 4u, 8u, 14u, 1u})
        {
            std::vector<std::int16_t> s16(len);
            std::vector<std::uint16_t> u16(len);
            std::vector<std::uint8_t> u8(len);
            std::vector<std::int32_t> s32(len);
            for (int i = 0; i < len; ++i)
            {
                // The casts keep the low bits of a draw, so the full range of each type can occur:
                // low bits 0xFFFF give -1 here and 65535 in the next line.
                s16[i] = std::int16_t(rng());
                u16[i] = std::uint16_t(rng());
                u8[i] = std::uint8_t(rng());
                s32[i] = std::int32_t(rng());
            }
            // The ends of the ranges, at random places.
            if (len > 4)
            {
                // The second write may land on the first and remove it. The test still holds,
                // because the expected values are searched for afterwards.
                s16[rng() % len] = -32768, s16[rng() % len] = 32767;
                // The ends also expose a comparison of the wrong signedness: read as signed, 65535
                // is -1 and would lose to 0. The same goes for 255 among the bytes.
                u16[rng() % len] = 0, u16[rng() % len] = 65535;
                u8[rng() % len] = 0, u8[rng() % len] = 255;
                s32[rng() % len] = -2147483647 - 1, s32[rng() % len] = 2147483647;
            }
            // One byte offset serves four element types: 2 keeps the 16-bit values aligned but not
            // the 32-bit ones, and 1 misaligns everything but the bytes.
            Placed<std::int16_t> a(s16, offset);
            Placed<std::uint16_t> b(u16, offset);
            Placed<std::uint8_t> c(u8, offset);
            Placed<std::int32_t> d(s32, offset);
            // Plain variables rather than structured bindings, which clang 14's lambdas cannot capture.
            const auto m16 = std::minmax_element(s16.begin(), s16.end());
            const auto mU16 = std::minmax_element(u16.begin(), u16.end());
            const auto m8 = std::minmax_element(u8.begin(), u8.end());
            const auto m32 = std::minmax_element(s32.begin(), s32.end());
            // std::minmax_element gives the first smallest but the last largest element. Only
            // values are compared here, so the position does not matter.
            const auto lo16 = m16.first, hi16 = m16.second;
            const auto loU16 = mU16.first, hiU16 = mU16.second;
            const auto lo8 = m8.first, hi8 = m8.second;
            const auto lo32 = m32.first, hi32 = m32.second;
            YForEachKernelLevel(kCompanions,
                                [&](const Companions& k)
                                {
                                    std::int16_t x = 0, y = 0;
                                    k.maxInt16(a.Get(), len, &x);
                                    k.minInt16(a.Get(), len, &y);
                                    EXPECT_EQ(*hi16, x) << "len " << len << " offset " << offset;
                                    EXPECT_EQ(*lo16, y);
                                    // The kernels that find both take the address for the minimum
                                    // first, hence y before x.
                                    k.minMaxInt16(a.Get(), len, &y, &x);
                                    EXPECT_EQ(*hi16, x);
                                    EXPECT_EQ(*lo16, y);
                                    std::uint16_t ux = 0, uy = 0;
                                    k.minMaxUInt16(b.Get(), len, &uy, &ux);
                                    EXPECT_EQ(*hiU16, ux);
                                    EXPECT_EQ(*loU16, uy);
                                    std::uint8_t bx = 0, by = 0;
                                    k.minMaxUInt8(c.Get(), len, &by, &bx);
                                    EXPECT_EQ(*hi8, bx);
                                    EXPECT_EQ(*lo8, by);
                                    std::int32_t ix = 0, iy = 0;
                                    k.minMaxInt32(d.Get(), len, &iy, &ix);
                                    EXPECT_EQ(*hi32, ix);
                                    EXPECT_EQ(*lo32, iy);
                                });
        }
}

TEST(YVecExtremeCompanions, Int16BlocksAndTheirFirstPosition)
{
    std::mt19937& rng = YVecTestRandom();
    // Each count is a multiple of 16 and the block starts on a 16-byte boundary; this test tries
    // neither other counts nor other offsets.
    for (int count : {16, 32, 48, 2048})
    {
        std::vector<std::int16_t> v(count);
        // The subtraction is unsigned and wraps for draws below 1000, and the cast brings the
        // value back: 0 - 1000 ends in 0xFC18, which is -1000. The values therefore run from -1000
        // to 999.
        for (auto& x : v)
            x = std::int16_t(rng() % 2000 - 1000);
        // Both planted values lie outside the random range, so each occurs once. For 16 elements
        // they sit at 13 and 8; count - 3 is among the last eight, so a kernel that stops early
        // misses it.
        v[count - 3] = 5000;
        v[count / 2] = -5000;
        Placed<std::int16_t> block(v, 0);
        YForEachKernelLevel(kCompanions,
                            [&](const Companions& k)
                            {
                                EXPECT_EQ(5000, k.blockMaxInt16(block.Get(), count));
                                EXPECT_EQ(-5000, k.blockMinInt16(block.Get(), count));
                                // These positions are the edges of groups of eight 16-bit values,
                                // and the last element. The kernel gets no length, so the value
                                // must occur in the block. Random values can repeat, so the
                                // expected index is that of the first occurrence and may be
                                // smaller than at.
                                for (int at : {0, 7, 8, 15, count - 1})
                                    EXPECT_EQ(std::find(v.begin(), v.end(), v[at]) - v.begin(),
                                              k.findValueInt16(block.Get(), v[at]));
                            });
    }
}

TEST(YVecExtremeCompanions, DoubleExtremesAndFirstIndex)
{
    std::mt19937& rng = YVecTestRandom();
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int len : YVecTestLengths({1001}))
        for (unsigned offset : {0u, 8u, 4u, 3u})
        {
            std::vector<double> v(len);
            for (auto& x : v)
                x = value(rng);
            if (len > 2)
            {
                // Both extremes occur twice; the first index counts.
                const auto hi = std::max_element(v.begin(), v.end()) - v.begin();
                const auto lo = std::min_element(v.begin(), v.end()) - v.begin();
                // The draw starts at hi, so the copy lands there or later and cannot become an
                // earlier maximum: with hi = 10 and 1001 elements it goes to 10 to 1000. If it
                // draws hi itself, nothing changes.
                v[std::uniform_int_distribution<long>(hi, len - 1)(rng)] = v[hi];
                v[std::uniform_int_distribution<long>(lo, len - 1)(rng)] = v[lo];
            }
            // Searched again because a copy may have overwritten the other extreme. Two separate
            // searches are needed: both return the first match, while std::minmax_element would
            // give the last maximum.
            const auto hi = std::max_element(v.begin(), v.end());
            const auto lo = std::min_element(v.begin(), v.end());
            Placed<double> src(v, offset);
            YForEachKernelLevel(kCompanions,
                                [&](const Companions& k)
                                {
                                    double x = 0, y = 0;
                                    // -1 is no valid index, so a kernel that leaves i unwritten is
                                    // noticed.
                                    int i = -1;
                                    k.maxDouble(src.Get(), len, &x);
                                    k.minDouble(src.Get(), len, &y);
                                    EXPECT_EQ(*hi, x) << "len " << len << " offset " << offset;
                                    EXPECT_EQ(*lo, y);
                                    k.minMaxDouble(src.Get(), len, &y, &x);
                                    EXPECT_EQ(*hi, x);
                                    EXPECT_EQ(*lo, y);
                                    k.maxIndexDouble(src.Get(), len, &x, &i);
                                    EXPECT_EQ(*hi, x);
                                    EXPECT_EQ(hi - v.begin(), i);
                                    k.minIndexDouble(src.Get(), len, &y, &i);
                                    EXPECT_EQ(*lo, y);
                                    EXPECT_EQ(lo - v.begin(), i);
                                });
        }
}

// The element-wise minimum keeps srcDst on equality and on NaN, like the
// maximum in place.
TEST(YVecExtremeCompanions, MinInPlaceKeepsTheDestinationOnTiesAndNaN)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({1000}))
        for (unsigned offset : {0u, 4u, 1u})
        {
            const auto a = YVecRandomFloatBits(len, rng), b = YVecRandomFloatBits(len, rng);
            std::vector<std::uint32_t> expected(len);
            // The comparison is false for equal values and when either side is NaN, and then b's
            // bits stay. With -0 in a and +0 in b the result is +0; with NaN in a and 1 in b it is
            // 1, and the other way round NaN.
            for (int i = 0; i < len; ++i)
                expected[i] = YVecFloatOf(a[i]) < YVecFloatOf(b[i]) ? a[i] : b[i];
            YVecGuardedBuffer src(4 * len, 8);
            src.Assign(a.data(), 4 * len);
            YForEachKernelLevel(kCompanions,
                                [&](const Companions& k)
                                {
                                    // The kernel overwrites its destination, so each level needs a
                                    // new one filled from b, while the source is only read and can
                                    // be shared.
                                    YVecGuardedBuffer dst(4 * len, offset);
                                    dst.Assign(b.data(), 4 * len);
                                    k.minInPlace(src.As<float>(), dst.As<float>(), len);
                                    EXPECT_TRUE(dst.CheckGuards());
                                    // Compared as bytes, because as floats a kept NaN would differ
                                    // from itself and -0 would pass for +0.
                                    EXPECT_TRUE(YVecSameBytes(YVecBytesOf(expected), dst));
                                });
        }
}

} // namespace
