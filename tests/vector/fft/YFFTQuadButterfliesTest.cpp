// The quad-split butterfly passes and fused kernels of levels 1 to 3 on their own, with the
// tables of each level's set-up, against the complex DFT and against each other.
#include "vector/fft/YFFTQuadButterflies.h"
#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace yfft_test;

namespace
{

using ButterfliesFn = decltype(&YFFTFwdButterflies_Sse3);
using FusedFn = decltype(&YFFTFwdFused_Sse3);

struct QuadKernels
{
    ButterfliesFn butterflies[2]; // forward, inverse
    FusedFn fused[2];
    int lastFusedM;
    int lastPassesM;
};

QuadKernels KernelsOf(int level, int lastFusedM, int lastPassesM)
{
    return {{YVEC_TEST_ENTRIES(YFFTFwdButterflies)[level],
             YVEC_TEST_ENTRIES(YFFTInvButterflies)[level]},
            {YVEC_TEST_ENTRIES(YFFTFwdFused)[level], YVEC_TEST_ENTRIES(YFFTInvFused)[level]},
            lastFusedM,
            lastPassesM};
}

const QuadKernels Kernels[4] = {
    {}, KernelsOf(1, 15, 16), KernelsOf(2, 16, 17), KernelsOf(3, 16, 17)};

// The passes on a bit-reversed copy of x, data and work at the given offsets.
std::vector<float> RunButterflies(int level, bool inverse, const LevelSpec& spec,
                                  const std::vector<float>& x, int m, int layout,
                                  unsigned offset = 0)
{
    const int64_t points = int64_t(1) << m;
    YVecGuardedBuffer data = YFloatBlock(BitReversed(x, m), offset);
    YVecGuardedBuffer work(8 * points, 0);
    Kernels[level].butterflies[inverse](data.As<float>(), points, spec.Twiddles(), work.Data(),
                                        layout);
    return YFloatsOf(data);
}

std::vector<float> RunFused(int level, bool inverse, const LevelSpec& spec,
                            const std::vector<float>& x, int m, unsigned offset = 0)
{
    const int64_t points = int64_t(1) << m;
    YVecGuardedBuffer data = YFloatBlock(x, offset);
    YVecGuardedBuffer work(8 * points, 0);
    Kernels[level].fused[inverse](data.As<float>(), data.As<float>(), points, spec.Twiddles(),
                                  spec.BitReverse(), work.Data());
    return YFloatsOf(data);
}

} // namespace

// Both kernels give the DFT at every size of their level in both directions; the fused kernel
// gives exactly the bits of the permutation followed by the passes, and the quad-split layout
// interleaves to exactly the interleaved result.
TEST(YFFTQuadButterflies, GiveTheDftAtEverySizeAndTheFusedKernelTheSameBits)
{
    YFFTForEachQuadLevel(
        [](int level)
        {
            for (int m = 6; m <= Kernels[level].lastPassesM; ++m)
            {
                const LevelSpec spec(level, m);
                const std::vector<float> x = RandomFloats(int64_t(2) << m, 100 + m);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "m " << m << " inverse " << inverse);
                    const std::vector<double> want = ReferenceComplex(x.data(), m, inverse);
                    const std::vector<float> passes = RunButterflies(level, inverse, spec, x, m, 1);
                    const ErrorStats e = Compare(passes.data(), want);
                    EXPECT_LE(e.relativeL2, 1e-6);
                    EXPECT_LE(e.maxOverRms, 1e-5);
                    EXPECT_TRUE(SameBits(
                        Interleaved(RunButterflies(level, inverse, spec, x, m, 0), 4), passes));
                    if (m <= Kernels[level].lastFusedM)
                    {
                        EXPECT_TRUE(SameBits(RunFused(level, inverse, spec, x, m), passes));
                    }
                }
            }
        });
}

// No alignment of data, source, destination or work changes a bit. The passes keep off an
// unused work buffer and write no more than 8 N bytes of a used one; the fused kernel writes its
// destination only, leaves an untouched source, and ignores what the work buffer held.
TEST(YFFTQuadButterflies, AlignmentPlacementAndWorkContentsNeverChangeBits)
{
    YFFTForEachQuadLevel(
        [](int level)
        {
            for (int m : {6, 7, 10, 13, Kernels[level].lastFusedM})
            {
                const int64_t points = int64_t(1) << m;
                const LevelSpec spec(level, m);
                const std::vector<float> x = RandomFloats(2 * points, 200 + m);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "m " << m << " inverse " << inverse);
                    const std::vector<float> want = RunFused(level, inverse, spec, x, m);
                    for (unsigned offset = 0; offset < 16; offset += 4)
                    {
                        SCOPED_TRACE(offset);
                        YVecGuardedBuffer data = YFloatBlock(BitReversed(x, m), offset);
                        YVecGuardedBuffer work(8 * points + 32, 0);
                        Kernels[level].butterflies[inverse](data.As<float>(), points,
                                                            spec.Twiddles(), work.Data(), 1);
                        EXPECT_TRUE(SameBits(YFloatsOf(data), want));
                        EXPECT_TRUE(work.CheckUnwrittenFrom(offset == 0 ? 0 : 8 * points));

                        YVecGuardedBuffer src = YFloatBlock(x, offset);
                        YVecGuardedBuffer dst(8 * points, (offset + 8) % 16);
                        YVecGuardedBuffer garbage(8 * points, 0);
                        std::memset(garbage.Data(), 0x11 * offset, 8 * points);
                        Kernels[level].fused[inverse](src.As<float>(), dst.As<float>(), points,
                                                      spec.Twiddles(), spec.BitReverse(),
                                                      garbage.Data());
                        EXPECT_TRUE(SameBits(YFloatsOf(dst), want));
                        EXPECT_TRUE(SameBits(YFloatsOf(src), x)) << "source written";
                    }
                }
            }
        });
}

// Levels 2 and 3 run one plan and agree to the bit everywhere; level 1 has the same tables and
// bits where its plan is the same (2^6, 2^11, 2^14, 2^16 points) and float accuracy elsewhere.
TEST(YFFTQuadButterflies, LevelsAgreeToTheBitWhereTheirPlansAgree)
{
    for (int m = 6; m <= 17; ++m)
    {
        SCOPED_TRACE(m);
        const std::vector<float> x = RandomFloats(int64_t(2) << m, 300 + m);
        std::vector<float> results[4][2];
        YFFTForEachQuadLevel(
            [&](int level)
            {
                if (m > Kernels[level].lastPassesM)
                {
                    return;
                }
                const LevelSpec spec(level, m);
                for (bool inverse : {false, true})
                {
                    results[level][inverse] = RunButterflies(level, inverse, spec, x, m, 1);
                }
            });
        const bool samePlan = m == 6 || m == 11 || m == 14 || m == 16;
        for (bool inverse : {false, true})
        {
            const std::vector<float>& l1 = results[1][inverse];
            const std::vector<float>& l2 = results[2][inverse];
            const std::vector<float>& l3 = results[3][inverse];
            if (!l2.empty() && !l3.empty())
            {
                EXPECT_TRUE(SameBits(l2, l3));
            }
            if (!l1.empty() && !l2.empty())
            {
                if (samePlan)
                {
                    EXPECT_TRUE(SameBits(l1, l2));
                }
                else
                {
                    const std::vector<double> l2Values(l2.begin(), l2.end());
                    EXPECT_LE(Compare(l1.data(), l2Values).relativeL2, 1e-6);
                    EXPECT_FALSE(SameBits(l1, l2)) << "the plans differ, so should some bits";
                }
            }
        }
    }
}

// The inverse is the conjugated forward of the conjugated input: equal values, where only the
// sign of an exact zero may differ, at every size and for both kernels.
TEST(YFFTQuadButterflies, InverseIsTheConjugatedForwardOfTheConjugatedInput)
{
    YFFTForEachQuadLevel(
        [](int level)
        {
            for (int m = 6; m <= Kernels[level].lastPassesM; ++m)
            {
                SCOPED_TRACE(m);
                const LevelSpec spec(level, m);
                // Small integers make many exact zeros appear along the way.
                std::vector<float> x = RandomFloats(int64_t(2) << m, 400 + m);
                for (size_t i = 0; i < x.size(); i += 3)
                {
                    x[i] = static_cast<float>(static_cast<int>(x[i] * 4.0f));
                }
                const std::vector<float> inverse = RunButterflies(level, true, spec, x, m, 1);
                const std::vector<float> mirrored =
                    Conjugated(RunButterflies(level, false, spec, Conjugated(x), m, 1));
                EXPECT_EQ(inverse, mirrored);
                if (m <= Kernels[level].lastFusedM)
                {
                    EXPECT_EQ(RunFused(level, true, spec, x, m),
                              Conjugated(RunFused(level, false, spec, Conjugated(x), m)));
                }
            }
        });
}

// Exact spectra and the direction of rotation of the fused kernels.
TEST(YFFTQuadButterflies, ExactSpectraAndTheDirectionOfRotation)
{
    YFFTForEachQuadLevel(
        [](int level)
        {
            for (int m : {6, 9, 12, Kernels[level].lastFusedM})
            {
                SCOPED_TRACE(m);
                const LevelSpec spec(level, m);
                for (bool inverse : {false, true})
                {
                    CheckExactComplexSpectra(m, inverse,
                                             [&](const std::vector<float>& x)
                                             { return RunFused(level, inverse, spec, x, m); });
                }
            }
        });
}
