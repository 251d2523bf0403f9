// The eight-lane butterfly passes and medium-order kernels of level 4 on their own, with the
// level-4 tables, against the complex DFT and against each other.
#include "vector/fft/YFFTSplit8Butterflies.h"
#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace yfft_test;

namespace
{

constexpr int LastMediumM = 16;
constexpr int LastPassesM = 17;

// Runs body at level 4 when the processor has it.
template <typename Body> void AtLevel4(Body&& body)
{
    YFFTForEachLevelIn(4, 4, [&](int) { body(); });
}

// The passes on a bit-reversed copy of x, data at the given offset from a 32-byte boundary.
std::vector<float> RunButterflies(bool inverse, const LevelSpec& spec, const std::vector<float>& x,
                                  int m, int mode, unsigned offset = 0)
{
    const int points = 1 << m;
    YVecGuardedBuffer data = YFloatBlock(BitReversed(x, m), offset);
    YVecGuardedBuffer work(8 * points, 0);
    (inverse ? YFFTInvButterflies_Avx : YFFTFwdButterflies_Avx)(
        data.As<float>(), points, spec.Twiddles(), work.As<float>(), mode);
    return YFloatsOf(data);
}

std::vector<float> RunMedium(bool inverse, const LevelSpec& spec, const std::vector<float>& x,
                             int m, unsigned offset = 0)
{
    const int points = 1 << m;
    YVecGuardedBuffer data = YFloatBlock(x, offset);
    YVecGuardedBuffer work(8 * points, 0);
    (inverse ? YFFTInvMediumOrder_Avx
             : YFFTFwdMediumOrder_Avx)(data.As<float>(), data.As<float>(), points, spec.Twiddles(),
                                       spec.BitReverse(), work.As<float>());
    return YFloatsOf(data);
}

} // namespace

// Both kernels give the DFT at every size in both directions; the medium kernel gives exactly the
// bits of the permutation followed by the passes, and the split-4 output interleaves to exactly
// the interleaved one (any mode but 1 asks for it).
TEST(YFFTSplit8Butterflies, GiveTheDftAtEverySizeAndTheMediumKernelTheSameBits)
{
    AtLevel4(
        []
        {
            for (int m = 6; m <= LastPassesM; ++m)
            {
                const LevelSpec spec(4, m);
                const std::vector<float> x = RandomFloats(int64_t(2) << m, 100 + m);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "m " << m << " inverse " << inverse);
                    const std::vector<double> want = ReferenceComplex(x.data(), m, inverse);
                    const std::vector<float> passes = RunButterflies(inverse, spec, x, m, 1);
                    const ErrorStats e = Compare(passes.data(), want);
                    EXPECT_LE(e.relativeL2, 1e-6);
                    EXPECT_LE(e.maxOverRms, 1e-5);
                    for (int mode : {0, 2, -1})
                    {
                        EXPECT_TRUE(SameBits(
                            Interleaved(RunButterflies(inverse, spec, x, m, mode), 4), passes));
                    }
                    if (m <= LastMediumM)
                    {
                        EXPECT_TRUE(SameBits(RunMedium(inverse, spec, x, m), passes));
                    }
                }
            }
        });
}

// No alignment of data, source, destination or work changes a bit. The passes run in place on
// 32-byte aligned data and keep off the work buffer, and otherwise write no more than 8 N bytes
// of it; the medium kernel writes its destination only, leaves a separate source untouched, and
// ignores what the work buffer held.
TEST(YFFTSplit8Butterflies, AlignmentPlacementAndWorkContentsNeverChangeBits)
{
    AtLevel4(
        []
        {
            for (int m : {6, 7, 8, 11, 14, LastMediumM, LastPassesM})
            {
                const int points = 1 << m;
                const LevelSpec spec(4, m);
                const std::vector<float> x = RandomFloats(2 * points, 200 + m);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "m " << m << " inverse " << inverse);
                    const std::vector<float> want = RunButterflies(inverse, spec, x, m, 1);
                    for (unsigned offset = 0; offset < 32; offset += 4)
                    {
                        SCOPED_TRACE(offset);
                        for (int mode : {1, 0})
                        {
                            YVecGuardedBuffer data = YFloatBlock(BitReversed(x, m), offset);
                            YVecGuardedBuffer work(8 * points + 32, 0);
                            (inverse ? YFFTInvButterflies_Avx : YFFTFwdButterflies_Avx)(
                                data.As<float>(), points, spec.Twiddles(), work.As<float>(), mode);
                            EXPECT_TRUE(SameBits(mode == 1 ? YFloatsOf(data)
                                                           : Interleaved(YFloatsOf(data), 4),
                                                 want));
                            EXPECT_TRUE(work.CheckUnwrittenFrom(offset == 0 ? 0 : 8 * points));
                        }

                        if (m > LastMediumM)
                        {
                            continue;
                        }
                        YVecGuardedBuffer src = YFloatBlock(x, offset);
                        YVecGuardedBuffer dst(8 * points, (offset + 8) % 32);
                        YVecGuardedBuffer garbage(8 * points, 0);
                        std::memset(garbage.Data(), 0x11 * offset, 8 * points);
                        (inverse ? YFFTInvMediumOrder_Avx : YFFTFwdMediumOrder_Avx)(
                            src.As<float>(), dst.As<float>(), points, spec.Twiddles(),
                            spec.BitReverse(), garbage.As<float>());
                        EXPECT_TRUE(SameBits(YFloatsOf(dst), want));
                        EXPECT_TRUE(SameBits(YFloatsOf(src), x)) << "source written";
                        EXPECT_TRUE(dst.CheckGuards());
                        EXPECT_TRUE(SameBits(RunMedium(inverse, spec, x, m, offset), want));
                    }
                }
            }
        });
}

// The inverse is the conjugated forward of the conjugated input: equal values, where only the
// sign of an exact zero may differ, at every size and for both kernels.
TEST(YFFTSplit8Butterflies, InverseIsTheConjugatedForwardOfTheConjugatedInput)
{
    AtLevel4(
        []
        {
            for (int m = 6; m <= LastPassesM; ++m)
            {
                SCOPED_TRACE(m);
                const LevelSpec spec(4, m);
                // Small integers make many exact zeros appear along the way.
                std::vector<float> x = RandomFloats(int64_t(2) << m, 400 + m);
                for (size_t i = 0; i < x.size(); i += 3)
                {
                    x[i] = static_cast<float>(static_cast<int>(x[i] * 4.0f));
                }
                EXPECT_EQ(RunButterflies(true, spec, x, m, 1),
                          Conjugated(RunButterflies(false, spec, Conjugated(x), m, 1)));
                if (m <= LastMediumM)
                {
                    EXPECT_EQ(RunMedium(true, spec, x, m),
                              Conjugated(RunMedium(false, spec, Conjugated(x), m)));
                }
            }
        });
}

// Exact spectra and the direction of rotation of the medium-order kernels; where the last pass
// is radix 8 its rotation constant shows.
TEST(YFFTSplit8Butterflies, ExactSpectraAndTheDirectionOfRotation)
{
    AtLevel4(
        []
        {
            for (int m = 6; m <= LastMediumM; ++m)
            {
                SCOPED_TRACE(m);
                const int64_t points = int64_t(1) << m;
                const LevelSpec spec(4, m);
                for (bool inverse : {false, true})
                {
                    const std::vector<float> turn =
                        CheckExactComplexSpectra(m, inverse,
                                                 [&](const std::vector<float>& x)
                                                 { return RunMedium(inverse, spec, x, m); });
                    // Where the last pass is radix 8, bin N/8 is its eighth-circle rotation of
                    // residue 1 alone, with the rotation constant one unit above sqrt(1/2).
                    if (m % 3 == 1)
                    {
                        const float h = 0.70710683f;
                        EXPECT_EQ(turn[points / 4], h);
                        EXPECT_EQ(turn[points / 4 + 1], inverse ? h : -h);
                    }
                }
            }
        });
}
