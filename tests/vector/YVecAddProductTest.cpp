/*
 * Checks float srcDst[i] += src1[i] * src2[i] against a plain scalar loop. The first test computes
 * the expected bytes once per mix of length and offsets, then runs each level's entry on a fresh
 * copy of the destination. The second places the destination over one of the factors, where the
 * order of loads and stores changes the numbers. The last one covers refused arguments and the
 * YVecAddProduct call itself. Results are compared bit for bit, apart from a narrow allowance for
 * competing NaNs.
 */
#include "vector/YVecAddProduct.h"
#include "tests/vector/YVecReductionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Levels 0-3 share one entry, levels 4 and 5 another.
const YVecEntryList<decltype(YVecAddProduct)> kEntries = {YVecAddProduct_Sse2, YVecAddProduct_Sse2,
                                                          YVecAddProduct_Sse2, YVecAddProduct_Sse2,
                                                          YVecAddProduct_Avx,  YVecAddProduct_Avx};

// srcDst[i] + src1[i] * src2[i], the product rounded first, in increasing
// index order over memory that the arrays may share.
void ScalarRule(const std::uint8_t* src1, const std::uint8_t* src2, std::uint8_t* srcDst, int len)
{
    // The order matters when srcDst overlaps a source: a sum stored for element i may be read as a
    // factor of a later element.
    for (int i = 0; i < len; ++i)
    {
        // Going through memcpy lets the three pointers sit at any byte address, and reloading in
        // each pass picks up what earlier passes stored.
        float a, b, d;
        std::memcpy(&a, src1 + 4 * i, 4);
        std::memcpy(&b, src2 + 4 * i, 4);
        std::memcpy(&d, srcDst + 4 * i, 4);
        // Two roundings, not one. With a = b = 1 + 2^-12 and d = -(1 + 2^-11) the product rounds
        // to 1 + 2^-11 and the sum is 0, where a fused multiply-add would leave 2^-24.
        d = d + a * b;
        std::memcpy(srcDst + 4 * i, &d, 4);
    }
}

// Equal bytes, except that where two operands of the product or the sum are
// NaN either one's NaN may come out (the compiler may order the operands of
// a float addition or multiplication either way).
testing::AssertionResult SameSums(const std::vector<std::uint8_t>& expected,
                                  const YVecGuardedBuffer& got, const std::vector<bool>& twoNaNs)
{
    // twoNaNs sets the element count, so both buffers must hold at least four bytes for each of
    // its entries.
    for (std::size_t i = 0; i < twoNaNs.size(); ++i)
    {
        std::uint32_t e, g;
        std::memcpy(&e, expected.data() + 4 * i, 4);
        std::memcpy(&g, got.Data() + 4 * i, 4);
        // The bits are compared, so +0 and -0 count as different. The allowance accepts any NaN
        // payload, but only for flagged elements and never an ordinary number.
        if (e != g && !(twoNaNs[i] && std::isnan(YVecFloatOf(g))))
            return testing::AssertionFailure() << "element " << i << " is " << YVecFloatOf(g)
                                               << ", expected " << YVecFloatOf(e);
    }
    return testing::AssertionSuccess();
}

TEST(YVecAddProduct, MatchesTheScalarRuleAtEveryLevel)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({2048, 2055, 10000}))
        for (unsigned offset1 : {0u, 4u, 1u})
            for (unsigned offset2 : {0u, 8u, 2u})
                for (unsigned dstOffset : YAllOffsets())
                {
                    const auto a = YVecRandomFloatBits(len, rng), b = YVecRandomFloatBits(len, rng),
                               d = YVecRandomFloatBits(len, rng);
                    YVecGuardedBuffer src1(4 * len, offset1), src2(4 * len, offset2);
                    src1.Assign(a.data(), 4 * len);
                    src2.Assign(b.data(), 4 * len);
                    std::vector<std::uint8_t> expected = YVecBytesOf(d);
                    // The expected bytes live in their own vector, so nothing overlaps here and
                    // the loop order has no influence.
                    ScalarRule(src1.Data(), src2.Data(), expected.data(), len);
                    std::vector<bool> twoNaNs(len);
                    for (int i = 0; i < len; ++i)
                    {
                        const float x = YVecFloatOf(a[i]), y = YVecFloatOf(b[i]),
                                    z = YVecFloatOf(d[i]);
                        // Counting NaN inputs is not enough: x = 0, y = infinity and z = NaN has
                        // one NaN input, yet the product is a second NaN that meets z in the sum.
                        // With a single NaN operand the result is fixed and must match exactly.
                        twoNaNs[i] = std::isnan(x) + std::isnan(y) + std::isnan(z) >= 2 ||
                                     (std::isnan(z) && std::isnan(x * y));
                    }
                    YVecForEachLevel(kEntries,
                                     [&](int, auto entry)
                                     {
                                         // The entry accumulates into its destination, so each
                                         // level needs a new one holding d.
                                         YVecGuardedBuffer dst(4 * len, dstOffset);
                                         dst.Assign(d.data(), 4 * len);
                                         ASSERT_EQ(YVecOk, entry(src1.As<float>(), src2.As<float>(),
                                                                 dst.As<float>(), len));
                                         EXPECT_TRUE(dst.CheckGuards());
                                         EXPECT_TRUE(SameSums(expected, dst, twoNaNs))
                                             << "len " << len << " offsets " << offset1 << ", "
                                             << offset2 << ", " << dstOffset;
                                     });
                }
}

// srcDst overlapping a source, from equal arrays to shifts either way by a
// few elements or a fraction of one: one scalar pass in increasing order.
TEST(YVecAddProduct, OverlappingArraysRunInIncreasingIndexOrder)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : {1, 7, 16, 40, 100, 1000})
        for (int shift : {0, 4, -4, 12, -12, 32, 2, -6})
            for (bool first : {true, false})
            {
                // Room for the largest shift: the target then starts at 32 + 32 = 64 and ends at
                // 64 + 4 * len, exactly the span. The lowest start is 32 - 12 = 20.
                const int span = 4 * len + 64;
                // Numbers only: the order shows in the values themselves.
                const auto initial = YOrdinaryFloats(span / 4, rng);
                const auto other = YOrdinaryFloats(len, rng);
                YVecGuardedBuffer memory(span, 0), expected(span, 0), src(4 * len, 4);
                memory.Assign(initial.data(), span);
                expected.Assign(initial.data(), span);
                src.Assign(other.data(), 4 * len);
                // With shift 4 the result of element i lands on source element i + 1 before that
                // is read, so loading several elements ahead would give other sums. With shift -4
                // it lands on element i - 1, which is already used.
                const int source = 32, target = 32 + shift;
                std::uint8_t* e = expected.Data();
                // The flag first decides which factor shares memory with the target; the other one
                // comes from the separate src.
                ScalarRule(first ? e + source : src.Data(), first ? src.Data() : e + source,
                           e + target, len);
                YVecForEachLevel(
                    kEntries,
                    [&](int, auto entry)
                    {
                        // The previous level has overwritten the shared memory, its source
                        // elements included, so the starting values are put back.
                        memory.Assign(initial.data(), span);
                        std::uint8_t* m = memory.Data();
                        const auto* shared = reinterpret_cast<const float*>(m + source);
                        ASSERT_EQ(YVecOk, entry(first ? shared : src.As<float>(),
                                                first ? src.As<float>() : shared,
                                                reinterpret_cast<float*>(m + target), len));
                        EXPECT_TRUE(memory.CheckGuards());
                        // The whole span is compared, which also covers the bytes before and after
                        // the target.
                        EXPECT_TRUE(YVecSameBytes(expected.Data(), memory.Data(), span))
                            << "len " << len << " shift " << shift;
                    });
            }
}

TEST(YVecAddProduct, BadArgumentsWriteNothing)
{
    float a[2] = {1, 2}, d[2] = {5, 6};
    YVecForEachLevel(kEntries,
                     [&](int, auto entry)
                     {
                         // A null pointer together with length 0 reports the null pointer, so
                         // pointers are tested before the length.
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, a, d, 0));
                         EXPECT_EQ(YVecErrNullPointer, entry(a, nullptr, d, 2));
                         EXPECT_EQ(YVecErrNullPointer, entry(a, a, nullptr, 2));
                         EXPECT_EQ(YVecErrBadSize, entry(a, a, d, 0));
                         EXPECT_EQ(YVecErrBadSize, entry(a, a, d, -2));
                         EXPECT_EQ(5.0f, d[0]);
                     });
    // The refused calls left d at 5 and 6, so this gives 5 + 1 * 1 = 6 and 6 + 2 * 2 = 10.
    EXPECT_EQ(YVecOk, YVecAddProduct(a, a, d, 2));
    EXPECT_EQ(6.0f, d[0]);
    EXPECT_EQ(10.0f, d[1]);
}

} // namespace
