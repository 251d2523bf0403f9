#pragma once

// Helpers shared by the tests of the reduction, window and complex
// primitives, on top of the cross-level harness.

#include "tests/vector/YVecTestHarness.h"

#include <cstdint>
#include <random>
#include <vector>

// n finite values in +-range with no zero among them, so that the order of
// comparisons cannot show through signed zeros.
inline std::vector<float> YOrdinaryFloats(std::size_t n, std::mt19937& rng, float range = 1000.0f)
{
    std::uniform_real_distribution<float> value(-range, range);
    std::vector<float> out(n);
    for (float& v : out)
    {
        do
        {
            v = value(rng);
        } while (v == 0.0f);
    }
    return out;
}

// Offsets modulo 16 for arrays that may start anywhere: every 4-byte-aligned
// place and two that are not even 4-byte aligned.
inline const std::vector<unsigned>& YAllOffsets()
{
    static const std::vector<unsigned> offsets = {0, 4, 8, 12, 1, 6};
    return offsets;
}

// Runs a primitive that turns len complex pairs into len floats on copies of
// the pairs and a guarded destination, and returns the floats.
template <typename Entry>
std::vector<float> YPairsToFloats(Entry entry, const std::vector<float>& pairs, unsigned srcOffset,
                                  unsigned dstOffset)
{
    const auto len = std::int32_t(pairs.size() / 2);
    YVecGuardedBuffer src = YFloatBlock(pairs, srcOffset);
    YVecGuardedBuffer dst(4 * len, dstOffset);
    EXPECT_EQ(YVecOk, entry(src.As<float>(), dst.As<float>(), len));
    EXPECT_TRUE(dst.CheckGuards());
    return YFloatsOf(dst);
}

// Calls body(kernels[level]) for levels 1-4 that the processor has: the
// kernels that only those levels hold.
template <typename Kernels, typename Body>
void YForEachKernelLevel(const Kernels (&kernels)[YVecLevelCount], Body&& body)
{
    YVecForEachLevel(
        [&](int level)
        {
            if (level > 0)
            {
                body(kernels[level]);
            }
        });
}
