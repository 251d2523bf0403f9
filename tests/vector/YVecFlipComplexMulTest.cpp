// Reversal and complex multiplication: maps whose output element depends on more than the one
// input element of the same index.

#include "tests/vector/YVecElementwiseCheck.h"
#include "vector/YVecComplexMul.h"
#include "vector/YVecFlip.h"
#include "vector/companions/YVecCompanions.h"

#include <cmath>

namespace
{

using Bytes = std::uint8_t*;

// Reads the word with index i, counted in words and not bytes. memcpy permits any alignment of p,
// and as no float is involved, the bits of a NaN can be compared exactly.
std::uint32_t Word(const std::uint8_t* p, std::size_t i)
{
    std::uint32_t w;
    std::memcpy(&w, p + 4 * i, 4);
    return w;
}

// (ar br - ai bi, ar bi + ai br) in single precision. Where two or more of the four parts are
// not finite, several NaN terms can meet, and then only NaN-ness is fixed.
struct ComplexProduct
{
    std::uint32_t re;
    std::uint32_t im;
    // Says that the choice of NaN is open, not that a result is NaN; a sum may still be a number
    // or an infinity.
    bool anyNaN;

    // a and b each point to two words, the bits of the real part followed by those of the
    // imaginary part.
    ComplexProduct(const std::uint32_t* a, const std::uint32_t* b)
    {
        const float ar = YVecFloatOf(a[0]), ai = YVecFloatOf(a[1]);
        const float br = YVecFloatOf(b[0]), bi = YVecFloatOf(b[1]);
        re = std::uint32_t(YVecBitsOf(ar * br - ai * bi));
        im = std::uint32_t(YVecBitsOf(ar * bi + ai * br));
        // Each part enters one term of re and one term of im. With a single non-finite part, at
        // most one term of a sum can be NaN, and the bits are fixed. With ar and ai both NaN, both
        // terms are NaN, and the order of the operands decides whose bits survive.
        const int nonFinite =
            !std::isfinite(ar) + !std::isfinite(ai) + !std::isfinite(br) + !std::isfinite(bi);
        anyNaN = nonFinite >= 2;
    }

    // Even with anyNaN set, an expected number or infinity must match bit for bit; only a NaN may
    // stand in for another NaN.
    bool Matches(std::uint32_t bits, std::uint32_t expected) const
    {
        return bits == expected || (anyNaN && YVecIsNaNBits(bits) && YVecIsNaNBits(expected));
    }
};

} // namespace

TEST(YVecFlip, ReversesTheBitPatternsAtEveryLevelAndOffset)
{
    const auto flip = YVEC_TEST_ENTRIES(YVecFlip);
    const auto flipInPlace = YVEC_TEST_ENTRIES(YVecFlipInPlace);
    const std::vector<int> lengths = YVecTestLengths({1000, 1001, 2048});
    // One set of inputs serves all lengths; each length uses the first n words.
    const std::vector<std::uint32_t> x = YVecRandomInputs(lengths);
    for (int len : lengths)
    {
        const std::size_t n = std::size_t(len);
        for (const auto& offsets : YVecOffsetTriples(len))
        {
            YVecForEachLevel(
                [&](int level)
                {
                    // offsets[0] places the destination and offsets[1] the source; the third
                    // offset has no use here, with only one input.
                    YVecGuardedBuffer src(4 * n, offsets[1]);
                    src.Assign(x.data(), 4 * n);
                    YVecGuardedBuffer dst(4 * n, offsets[0]);
                    // The copy must come first, since the in-place call afterwards reverses src
                    // itself. Both then have to show the same reversed words.
                    ASSERT_EQ(YVecOk, flip[level](src.As<const float>(), dst.As<float>(), len));
                    ASSERT_EQ(YVecOk, flipInPlace[level](src.As<float>(), len));
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        // For n = 5, word 0 must be x[4] and word 4 must be x[0], while the middle
                        // word x[2] keeps its place.
                        ASSERT_EQ(x[n - 1 - i], Word(dst.Data(), i)) << len << " at " << i;
                        ASSERT_EQ(x[n - 1 - i], Word(src.Data(), i)) << len << " at " << i;
                    }
                    EXPECT_TRUE(src.CheckGuards());
                    EXPECT_TRUE(dst.CheckGuards());
                });
        }
    }
}

TEST(YVecComplexMul, ProductsMatchTheScalarFormulaAtEveryLevelAndOffset)
{
    const auto entries = YVEC_TEST_ENTRIES(YVecComplexMul);
    // Complex lengths across the roads: one by one below 5, blocks of four pairs, and level 1's
    // streaming from 10,923 blocks.
    const std::vector<int> lengths = YVecTestLengths({1000, 2048, 43691, 43693});
    // Two words make one pair. Assign below reads 8 * n bytes for each length, so the last length
    // has to be the largest.
    const std::vector<std::uint32_t> a = YVecRandomInputs({2 * lengths.back()});
    const std::vector<std::uint32_t> b = YVecRandomInputs({2 * lengths.back()});
    // dst apart, dst = src1 and dst = src2.
    for (int alias = 0; alias < 3; ++alias)
    {
        // Counted from the first pair, 43691 pairs make 10,922 blocks of four with three left
        // over, and 43693 make 10,923 with one left over, which puts the two on either side of the
        // streaming limit.
        for (int len : lengths)
        {
            const std::size_t n = std::size_t(len);
            for (const auto& offsets : YVecOffsetTriples(len))
            {
                YVecForEachLevel(
                    [&](int level)
                    {
                        // All buffers are filled anew for each level, because with an alias the
                        // call overwrites one of its own sources.
                        YVecGuardedBuffer src1(8 * n, offsets[1]);
                        YVecGuardedBuffer src2(8 * n, offsets[2]);
                        YVecGuardedBuffer apart(8 * n, offsets[0]);
                        src1.Assign(a.data(), 8 * n);
                        src2.Assign(b.data(), 8 * n);
                        // When dst is one of the sources it also takes that source's offset, and
                        // apart must then come through with its guards intact though it was not
                        // passed.
                        YVecGuardedBuffer& dst = alias == 0 ? apart : alias == 1 ? src1 : src2;
                        ASSERT_EQ(YVecOk,
                                  entries[level](src1.As<const float>(), src2.As<const float>(),
                                                 dst.As<float>(), len));
                        for (std::size_t j = 0; j < n; ++j)
                        {
                            // Computed from a and b and not from the buffers, as one of these may
                            // already hold the product.
                            const ComplexProduct expected(&a[2 * j], &b[2 * j]);
                            ASSERT_TRUE(expected.Matches(Word(dst.Data(), 2 * j), expected.re) &&
                                        expected.Matches(Word(dst.Data(), 2 * j + 1), expected.im))
                                << "pair " << j << " of " << len << " (alias " << alias
                                << ", offsets " << offsets[0] << " " << offsets[1] << " "
                                << offsets[2] << ")";
                        }
                        EXPECT_TRUE(src1.CheckGuards());
                        EXPECT_TRUE(src2.CheckGuards());
                        EXPECT_TRUE(apart.CheckGuards());
                    });
            }
        }
    }
}

TEST(YVecComplexMul, InPlaceProductReadsBothPartsBeforeWriting)
{
    YVecForEachLevel(YVEC_TEST_ENTRIES(YVecComplexMul),
                     [&](int, auto entry)
                     {
                         // (1 + 2i)(3 + 4i) gives 3 - 8 = -5 and 4 + 6 = 10. If the real part were
                         // stored before the imaginary part had read its inputs, the latter would
                         // become -5 * 4 + 2 * 3 = -14.
                         float a[2] = {1, 2};
                         const float b[2] = {3, 4};
                         ASSERT_EQ(YVecOk, entry(a, b, a, 1));
                         EXPECT_EQ(-5.0f, a[0]);
                         EXPECT_EQ(10.0f, a[1]);
                     });
}

TEST(YVecComplexMul, InPlaceCompanionMatchesThePrimitive)
{
    using Kernel = void (*)(const float*, float*, int);
    const Kernel kernels[YVecLevelCount] = YVEC_COMPANIONS(YVecComplexMulInPlaceKernel);
    // 140 words are 70 pairs, so no length in the loop below may exceed 70.
    const std::vector<std::uint32_t> a = YVecRandomInputs({140});
    const std::vector<std::uint32_t> b = YVecRandomInputs({140});
    for (int len : YVecTestLengths())
    {
        for (unsigned offset : {0u, 4u, 8u, 12u, 2u})
        {
            YVecForEachLevel(
                [&](int level)
                {
                    // Only the kernels of the levels above 0 are compared with the formula; entry
                    // 0 of the table is not called.
                    if (level == 0)
                    {
                        return;
                    }
                    const std::size_t n = std::size_t(len);
                    YVecGuardedBuffer srcDst(8 * n, offset);
                    // Shifts the source by 4 bytes modulo 16, so the two operands never share an
                    // alignment: offset 0 pairs with 4, 12 with 0 and 2 with 6.
                    YVecGuardedBuffer src(8 * n, (offset + 4) % 16);
                    srcDst.Assign(a.data(), 8 * n);
                    src.Assign(b.data(), 8 * n);
                    // The kernel returns no status. The first factor, a, lies in srcDst and is
                    // replaced by the product, though it is passed second.
                    kernels[level](src.As<const float>(), srcDst.As<float>(), len);
                    for (std::size_t j = 0; j < n; ++j)
                    {
                        const ComplexProduct expected(&a[2 * j], &b[2 * j]);
                        ASSERT_TRUE(expected.Matches(Word(srcDst.Data(), 2 * j), expected.re) &&
                                    expected.Matches(Word(srcDst.Data(), 2 * j + 1), expected.im))
                            << "pair " << j << " of " << len;
                    }
                    EXPECT_TRUE(srcDst.CheckGuards());
                });
        }
    }
}
