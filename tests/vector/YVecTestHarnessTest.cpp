// The harness itself: its guards must see stray writes, or every test that
// relies on them would pass vacuously.

#include "tests/vector/YVecTestHarness.h"
#include "vector/YVecMemory.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

TEST(YVecTestHarness, GuardsSeeWritesJustOutsideTheBlock)
{
    for (unsigned offset = 0; offset < 16; ++offset)
    {
        YVecGuardedBuffer buffer(10, offset);
        // The block is placed relative to a 64-byte boundary, a multiple of 16, so the remainder
        // is the offset itself.
        EXPECT_EQ(offset, reinterpret_cast<std::uintptr_t>(buffer.Data()) % 16);
        EXPECT_TRUE(buffer.CheckGuards());
        // Bytes 0 and 9 are the first and last of the 10, so writing them must leave the guards
        // intact.
        buffer.Data()[0] = 1;
        buffer.Data()[9] = 1;
        EXPECT_TRUE(buffer.CheckGuards());
        // Flipping all bits changes the byte whatever its canary is. The second flip restores it,
        // so the later failure can come only from byte -1.
        buffer.Data()[10] ^= 0xFF;
        EXPECT_FALSE(buffer.CheckGuards());
        buffer.Data()[10] ^= 0xFF;
        buffer.Data()[-1] ^= 0xFF;
        EXPECT_FALSE(buffer.CheckGuards());
    }
    // Unwritten bytes keep the poison, which no kernel result here has.
    YVecGuardedBuffer untouched(4, 0);
    // The sizes match, so the failure must come from the poison bytes.
    EXPECT_FALSE(YVecSameBytes(std::vector<std::uint8_t>(4, 0), untouched));
}

TEST(YVecTestHarness, SpecialValuesCoverTheCasesKernelsMustCarry)
{
    int signallingNaNs = 0, quietNaNs = 0, subnormals = 0, infinities = 0, negativeZeros = 0;
    for (std::uint32_t bits : YVecSpecialFloatBits())
    {
        float v;
        std::memcpy(&v, &bits, 4);
        if (std::isnan(v))
        {
            // Bit 22, the top fraction bit, is set in quiet NaNs: 0x7FC00000 is quiet, 0x7F800001
            // signalling.
            ++((bits & 0x00400000) ? quietNaNs : signallingNaNs);
        }
        subnormals += std::fpclassify(v) == FP_SUBNORMAL;
        infinities += std::isinf(v);
        // Both zeros equal 0.0f; only the sign bit tells them apart.
        negativeZeros += v == 0.0f && std::signbit(v);
    }
    EXPECT_GE(signallingNaNs, 2);
    EXPECT_GE(quietNaNs, 2);
    EXPECT_GE(subnormals, 2);
    EXPECT_EQ(2, infinities);
    EXPECT_EQ(1, negativeZeros);
    EXPECT_EQ(YVecSpecialFloatBits().size(), YVecSpecialDoubleBits().size());
}

TEST(YVecTestHarness, LevelsMatchComparesEveryLevelWithTheReference)
{
    const std::vector<std::uint32_t> values = YVecRandomFloatBits(50, YVecTestRandom());
    const std::vector<std::uint8_t> reference = YVecBytesOf(values);
    const auto copy = YVEC_TEST_ENTRIES(YVecCopy);
    int levels = 0;
    YVecExpectLevelsMatch(reference,
                          [&](int level)
                          {
                              ++levels;
                              // Shows that the pinned control register is in force while the body
                              // runs.
                              EXPECT_EQ(0x1F80u, _mm_getcsr());
                              std::vector<std::uint32_t> out(values.size());
                              // The values include signalling NaNs, so a copy that did arithmetic
                              // on them would turn 0x7F800001 into 0x7FC00001 and differ from the
                              // reference.
                              copy[level](reinterpret_cast<const float*>(values.data()),
                                          reinterpret_cast<float*>(out.data()), int(values.size()));
                              return YVecBytesOf(out);
                          });
    int supported = 0;
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        supported += YVecLevelSupported(level);
    }
    // Without this count, a loop that skipped levels would pass because it compared nothing for
    // them.
    EXPECT_EQ(supported, levels);
}
