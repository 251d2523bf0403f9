// The column passes and block copies of the large-order transforms of levels 1 to 4: their
// defining cases, and the same bits at every level.
#include "vector/fft/YFFTLargeOrderPasses.h"
#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/fft/YFFTTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

using namespace yfft_test;

namespace
{

using RadixFn = decltype(&YFFTRadix4Pass_Sse3);

struct Passes
{
    RadixFn radix4[2]; // forward, inverse
    RadixFn radix8[2];
    decltype(&YFFTGatherBlocks_Sse3) gather;
    decltype(&YFFTScatterBlocks_Sse3) scatter;
};

Passes PassesOf(int level)
{
    return {{YVEC_TEST_ENTRIES(YFFTRadix4Pass)[level], YVEC_TEST_ENTRIES(YFFTInvRadix4Pass)[level]},
            {YVEC_TEST_ENTRIES(YFFTRadix8Pass)[level], YVEC_TEST_ENTRIES(YFFTInvRadix8Pass)[level]},
            YVEC_TEST_ENTRIES(YFFTGatherBlocks)[level],
            YVEC_TEST_ENTRIES(YFFTScatterBlocks)[level]};
}

const Passes LevelPasses[YVecLevelCount] = {PassesOf(0), PassesOf(1), PassesOf(2),
                                            PassesOf(3), PassesOf(4), PassesOf(5)};

// Twiddle blocks of one pass that are all 1 + 0i: r - 1 pairs of four ones and four zeros.
std::vector<float> UnitTwiddles(int radix, int span)
{
    std::vector<float> w((span / 4) * (radix - 1) * 8, 0.0f);
    for (size_t i = 0; i < w.size(); i += 8)
    {
        for (int l = 0; l < 4; ++l)
        {
            w[i + l] = 1.0f;
        }
    }
    return w;
}

// Point p of a pass area in the split-4 layout.
std::complex<float> PointOf(const std::vector<float>& area, int p)
{
    const int run = p / 4;
    const int lane = p % 4;
    return {area[8 * run + lane], area[8 * run + 4 + lane]};
}

void SetPoint(std::vector<float>& area, int p, std::complex<float> v)
{
    area[8 * (p / 4) + p % 4] = v.real();
    area[8 * (p / 4) + 4 + p % 4] = v.imag();
}

// One pass of the given radix over one group of span 4, on an aligned copy of area.
std::vector<float> RunPass(int level, int radix, bool inverse, const std::vector<float>& area,
                           const std::vector<float>& twiddles, int span, int groups)
{
    YVecGuardedBuffer data = YFloatBlock(area, 0);
    YVecGuardedBuffer w = YFloatBlock(twiddles, 0);
    const Passes& p = LevelPasses[level];
    (radix == 4 ? p.radix4 : p.radix8)[inverse](data.As<float>(), data.As<float>(), span, groups,
                                                w.As<float>());
    return YFloatsOf(data);
}

} // namespace

// With unit twiddles a pass is the plain DFT over its residues: point 0 spreads unchanged, the
// residue-1 input turns by the r-th roots of unity, the inverse the other way round, and the
// radix-8 rotations use the constant one unit above sqrt(1/2).
TEST(YFFTLargeOrderPasses, UnitTwiddlesGiveTheRootsOfUnity)
{
    const float h = 0.70710683f;
    YFFTForEachVectorLevel(
        [&](int level)
        {
            for (bool inverse : {false, true})
            {
                SCOPED_TRACE(inverse);
                const float sign = inverse ? 1.0f : -1.0f;
                std::vector<float> area(2 * 4 * 4, 0.0f);
                SetPoint(area, 0, 1.0f);
                std::vector<float> out = RunPass(level, 4, inverse, area, UnitTwiddles(4, 4), 4, 1);
                for (int s = 0; s < 4; ++s)
                {
                    EXPECT_EQ(PointOf(out, 4 * s), std::complex<float>(1.0f, 0.0f)) << s;
                }
                // Position 2 holds residue 1.
                area.assign(area.size(), 0.0f);
                SetPoint(area, 8, 1.0f);
                out = RunPass(level, 4, inverse, area, UnitTwiddles(4, 4), 4, 1);
                const std::complex<float> quarter[4] = {
                    {1.0f, 0.0f}, {0.0f, sign}, {-1.0f, 0.0f}, {0.0f, -sign}};
                for (int s = 0; s < 4; ++s)
                {
                    EXPECT_EQ(PointOf(out, 4 * s), quarter[s]) << s;
                    EXPECT_EQ(PointOf(out, 4 * s + 1), std::complex<float>(0.0f, 0.0f)) << s;
                }

                // Position 4 holds residue 1 of a radix-8 pass.
                std::vector<float> eight(2 * 8 * 4, 0.0f);
                SetPoint(eight, 16, 1.0f);
                out = RunPass(level, 8, inverse, eight, UnitTwiddles(8, 4), 4, 1);
                const std::complex<float> eighth[8] = {
                    {1.0f, 0.0f},  {h, sign * h},   {0.0f, sign},  {-h, sign * h},
                    {-1.0f, 0.0f}, {-h, -sign * h}, {0.0f, -sign}, {h, -sign * h}};
                for (int s = 0; s < 8; ++s)
                {
                    EXPECT_EQ(PointOf(out, 4 * s), eighth[s]) << s;
                }
            }
        });
}

// Each pass, with the twiddles applied to the inputs of residues 1 .. r-1, is the r-point DFT
// over the residues, in every group and for each lane; the twiddle blocks restart per group.
TEST(YFFTLargeOrderPasses, PassesAreTwiddledDftsOverTheResidues)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            for (int radix : {4, 8})
            {
                const int bits = radix == 4 ? 2 : 3;
                const int span = 8;
                const int groups = 3;
                const int points = radix * span * groups;
                const std::vector<float> area = RandomFloats(2 * points, 50 + radix);
                const std::vector<float> twiddles =
                    RandomFloats((span / 4) * (radix - 1) * 8, 60 + radix);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "radix " << radix << " inverse " << inverse);
                    const std::vector<float> out =
                        RunPass(level, radix, inverse, area, twiddles, span, groups);
                    const double sign = inverse ? 1.0 : -1.0;
                    double worst = 0.0;
                    for (int g = 0; g < groups; ++g)
                    {
                        for (int j = 0; j < span; ++j)
                        {
                            std::complex<double> by[8];
                            for (int p = 0; p < radix; ++p)
                            {
                                const int residue = static_cast<int>(YFFTReverseBits(p, bits));
                                std::complex<double> x =
                                    PointOf(area, g * radix * span + p * span + j);
                                if (residue > 0)
                                {
                                    const int block = 8 * ((j / 4) * (radix - 1) + residue - 1);
                                    std::complex<double> t(twiddles[block + j % 4],
                                                           twiddles[block + 4 + j % 4]);
                                    x *= inverse ? std::conj(t) : t;
                                }
                                by[residue] = x;
                            }
                            for (int s = 0; s < radix; ++s)
                            {
                                std::complex<double> want = 0.0;
                                for (int r = 0; r < radix; ++r)
                                {
                                    want +=
                                        by[r] * std::polar(1.0, sign * 2 * M_PI * r * s / radix);
                                }
                                const std::complex<double> got(
                                    PointOf(out, g * radix * span + s * span + j));
                                worst = std::max(worst, std::abs(got - want));
                            }
                        }
                    }
                    EXPECT_LE(worst, 2e-6);
                }
            }
        });
}

// Every level runs the same 128-bit operations, so all levels give the same bits.
TEST(YFFTLargeOrderPasses, EveryLevelGivesTheSameBits)
{
    const int span = 16;
    const int groups = 2;
    for (int radix : {4, 8})
    {
        const std::vector<float> area = RandomFloats(2 * radix * span * groups, 70 + radix);
        const std::vector<float> twiddles = RandomFloats((span / 4) * (radix - 1) * 8, 80 + radix);
        for (bool inverse : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "radix " << radix << " inverse " << inverse);
            std::vector<float> first;
            YFFTForEachVectorLevel(
                [&](int level)
                {
                    const std::vector<float> out =
                        RunPass(level, radix, inverse, area, twiddles, span, groups);
                    if (first.empty())
                    {
                        first = out;
                    }
                    EXPECT_TRUE(SameBits(out, first));
                });
        }
    }
}

// The scatter interleaves the two split-4 runs of each 64 bytes with mode 1 and copies them with
// any other mode, at any alignment of its destination rows.
TEST(YFFTLargeOrderPasses, ScatterInterleavesOrCopies)
{
    std::vector<float> numbered(16);
    for (int i = 0; i < 16; ++i)
    {
        numbered[i] = static_cast<float>(i);
    }
    const std::vector<float> interleaved = {0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15};
    YFFTForEachVectorLevel(
        [&](int level)
        {
            YVecGuardedBuffer src = YFloatBlock(numbered, 0);
            for (unsigned offset : {0u, 8u, 16u})
            {
                for (int mode : {1, 0, 2})
                {
                    YVecGuardedBuffer dst(64, offset);
                    LevelPasses[level].scatter(dst.As<float>(), src.As<float>(), 8, 1, 8, mode);
                    EXPECT_EQ(YFloatsOf(dst), mode == 1 ? interleaved : numbered)
                        << "mode " << mode << " offset " << offset;
                    EXPECT_TRUE(dst.CheckGuards());
                }
            }
        });
}

// A gather followed by a scatter with mode 0 over the same rows restores them exactly, for
// aligned and unaligned row starts; the gather fills its destination row after row, and neither
// touches what lies between the rows.
TEST(YFFTLargeOrderPasses, GatherAndScatterMoveRowsOfBlocks)
{
    const int stride = 40;
    const int rows = 5;
    const int cols = 16;
    const std::vector<float> matrix = RandomFloats(2 * stride * rows, 90);
    YFFTForEachVectorLevel(
        [&](int level)
        {
            for (unsigned offset : {0u, 4u, 8u, 16u, 24u})
            {
                SCOPED_TRACE(offset);
                YVecGuardedBuffer rowsIn = YFloatBlock(matrix, offset);
                YVecGuardedBuffer block(8 * rows * cols, 0);
                LevelPasses[level].gather(rowsIn.As<float>() + 6, block.As<float>(), stride, rows,
                                          cols);
                const std::vector<float> gathered = YFloatsOf(block);
                for (int t = 0; t < rows; ++t)
                {
                    for (int c = 0; c < 2 * cols; ++c)
                    {
                        ASSERT_EQ(gathered[2 * cols * t + c], matrix[2 * stride * t + 6 + c]);
                    }
                }
                YVecGuardedBuffer rowsOut(8 * stride * rows, offset);
                LevelPasses[level].scatter(rowsOut.As<float>() + 6, block.As<float>(), stride, rows,
                                           cols, 0);
                const std::vector<float> out = YFloatsOf(rowsOut);
                std::vector<float> fill(1);
                std::memset(fill.data(), YVecGuardedBuffer::Poison, 4);
                for (int t = 0; t < rows; ++t)
                {
                    for (int c = 0; c < 2 * stride; ++c)
                    {
                        const bool inside = c >= 6 && c < 6 + 2 * cols;
                        const float want = inside ? matrix[2 * stride * t + c] : fill[0];
                        ASSERT_EQ(std::memcmp(&out[2 * stride * t + c], &want, 4), 0)
                            << "row " << t << " float " << c;
                    }
                }
            }
        });
}
