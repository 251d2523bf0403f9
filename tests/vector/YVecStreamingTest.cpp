/*
 * Tests when large zero, copy and fill operations switch to streaming stores, and that the switch
 * leaves the memory contents unchanged. The decision functions take sizes, alignments and a cache
 * size as plain numbers, so tables of cases pin each limit from both sides without touching
 * memory. The fixture then installs a small cache size for the real kernels and runs them on
 * blocks above the limits, comparing each result byte for byte and checking the guards around the
 * buffer.
 */
#include "vector/YVecStreaming.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YCpu.h"
#include "vector/YVecMemory.h"

#include <cstring>

namespace
{

constexpr std::int64_t Kb = 1024, Mb = 1024 * 1024;
// Every case that passes this expects no streaming, however large the block. It needs its own
// check, since as a plain number -1 would be a cache size that any count reaches.
constexpr std::int64_t NoCache = -1;

} // namespace

TEST(YVecStreamingDecision, ZeroStreamsAboveHalfAMegabyteWhenTheCacheIsReached)
{
    struct Case
    {
        std::uint64_t count;
        unsigned dstMod16;
        std::int64_t cache;
        bool streams;
    };
    // Two conditions must hold for the bytes left after the head: more than 524,288 of them, and
    // at least the cache size. In the last case the head from 1 modulo 16 is 15 bytes, which uses
    // up the whole count.
    const Case cases[] = {
        {524288, 0, 512 * Kb, false}, // exactly 524,288 never streams
        {524289, 0, 512 * Kb, true},
        {524289, 0, 524289, true},
        {524289, 0, 524290, false},
        {4 * Mb, 0, 4 * Mb, true},
        {4 * Mb - 1, 0, 4 * Mb, false},
        {64 * Mb, 0, NoCache, false},
        // The count that matters is the one after the head: 524,289 + 3
        // bytes at 13 modulo 16 leave 524,289.
        {524292, 13, 512 * Kb, true},
        {524291, 13, 512 * Kb, false},
        {15, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.streams, YVecZeroStreams(c.count, c.dstMod16, c.cache))
            << c.count << " at " << c.dstMod16 << " cache " << c.cache;
    }
}

TEST(YVecStreamingDecision, CopyStreamsByLevelAgainstTheCache)
{
    struct Case
    {
        const char* what;
        std::uint64_t count;
        unsigned srcMod16, dstMod16;
        std::int64_t cache;
        std::int32_t cores;
        bool level1, level2to4;
    };
    // Level 1 needs 524,288 bytes and half the cache per core: 8 MB over 4 cores, halved, is 1 MB.
    // Levels 2 to 4 need 1 MB and half the whole cache, and take no core count. Both count what is
    // left after the head: 1 MB + 4 at destination 8 loses 8 bytes and falls short of 1 MB. A
    // nonzero head that leaves the source aligned rules streaming out, though blocks aligned from
    // the start may stream.
    const Case cases[] = {
        {"aligned 524,288 reaches the level-1 test", 524288, 4, 0, 512 * Kb, 1, true, false},
        {"aligned 524,287", 524287, 4, 0, 512 * Kb, 1, false, false},
        {"level 1 halves the cache per core", 1 * Mb, 0, 0, 8 * Mb, 4, true, false},
        {"level 1, below half the cache per core", 1 * Mb - 16, 0, 0, 8 * Mb, 4, false, false},
        {"levels 2-4 from 1 MB and half the cache", 1 * Mb, 0, 0, 2 * Mb, 4, true, true},
        {"levels 2-4 below half the cache", 2 * Mb - 16, 0, 0, 4 * Mb, 1, false, false},
        {"levels 2-4 at half the cache", 2 * Mb, 8, 0, 4 * Mb, 1, true, true},
        {"head aligns the source: never", 64 * Mb, 4, 4, 512 * Kb, 1, false, false},
        {"head leaves the source unaligned", 64 * Mb, 0, 4, 512 * Kb, 1, true, true},
        {"head takes the count below 1 MB", 1 * Mb + 4, 0, 8, 512 * Kb, 1, true, false},
        {"other vendor", 64 * Mb, 0, 0, NoCache, 1, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.level1, YVecCopyStreams_Sse3(c.count, c.srcMod16, c.dstMod16, c.cache, c.cores))
            << c.what;
        EXPECT_EQ(c.level2to4, YVecCopyStreams_Ssse3(c.count, c.srcMod16, c.dstMod16, c.cache))
            << c.what;
    }
}

TEST(YVecStreamingDecision, FillStreamsWhenTheAlignedRestExceedsTheCache)
{
    struct Case
    {
        const char* what;
        // Counted in elements, not in bytes as in the tables above.
        std::uint64_t len;
        unsigned dstMod16, elementSize;
        std::int64_t cache;
        bool streams;
    };
    // The bytes after the head must exceed both 1 MB and the cache. From 4 modulo 16 three floats
    // come first, so 524,292 leaves 524,289 floats, four bytes over 2 MB. The element size also
    // decides which addresses can stream: at 2 modulo 16 floats may, doubles may not.
    const Case cases[] = {
        {"2 MB cache, aligned, one float more", 524289, 0, 4, 2 * Mb, true},
        {"2 MB cache, aligned, exactly the cache", 524288, 0, 4, 2 * Mb, false},
        {"4 past a boundary: three floats first", 524292, 4, 4, 2 * Mb, true},
        {"4 past a boundary, one fewer", 524291, 4, 4, 2 * Mb, false},
        {"1 MB is the small road", 262144, 0, 4, 512 * Kb, false},
        {"one float above 1 MB", 262145, 0, 4, 512 * Kb, true},
        {"odd address never streams", 64 * 1024 * 1024, 1, 4, 512 * Kb, false},
        // At 2 modulo 16 the units start at 4 and number one less: four
        // more floats than an aligned block.
        {"half-aligned floats", 524293, 2, 4, 2 * Mb, true},
        {"half-aligned floats, one fewer", 524292, 2, 4, 2 * Mb, false},
        {"doubles, aligned", 262145, 0, 8, 2 * Mb, true},
        {"doubles, 8 past a boundary", 262146, 8, 8, 2 * Mb, true},
        {"doubles, 8 past a boundary, one fewer", 262145, 8, 8, 2 * Mb, false},
        {"doubles at 4 modulo 8", 262147, 4, 8, 2 * Mb, true},
        {"doubles at 2 modulo 4 never stream", 64 * 1024 * 1024, 2, 8, 512 * Kb, false},
        {"no cache size", 64 * 1024 * 1024, 0, 4, NoCache, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.streams, YVecFillStreams(c.len, c.dstMod16, c.elementSize, c.cache)) << c.what;
    }
}

namespace
{

// Runs the kernels as on a processor with a 512 KB cache, the smallest that
// the streaming table knows, so that every large block streams.
class YVecStreamingRoads : public testing::Test
{
protected:
    void SetUp() override { YCpuReplaceStreamingInfo(&smallCache_); }
    // SetUp hands over the address of a member, so it must be withdrawn before the fixture is
    // destroyed. TearDown runs before the destructor.
    void TearDown() override { YCpuReplaceStreamingInfo(nullptr); }

private:
    const YCpuStreamingInfo smallCache_{512 * Kb, 2};
};

} // namespace

TEST_F(YVecStreamingRoads, LeaveTheSameBytesAsTheOrdinaryStores)
{
    std::mt19937& rng = YVecTestRandom();
    // A little over 1 MB: two 256-KB blocks and a rest of the copy's
    // streaming road, and a tail after the store fence.
    const int len = 262144 + 65536 + 7;
    const std::vector<std::uint8_t> source = YVecBytesOf(YVecRandomFloatBits(len, rng));
    const std::vector<std::uint8_t> zeros(source.size(), 0);
    // Arithmetic on the value would set its quiet bit and show in the comparison. The differing
    // top byte also exposes a pattern stored at the wrong rotation.
    const std::uint32_t fill = 0x7FA5A5A5; // a signalling NaN
    std::vector<std::uint8_t> filled(source.size());
    for (std::size_t i = 0; i < std::size_t(len); ++i)
    {
        std::memcpy(&filled[4 * i], &fill, 4);
    }
    float fillValue;
    std::memcpy(&fillValue, &fill, 4);
    const auto zero = YVEC_TEST_ENTRIES(YVecZero);
    const auto copy = YVEC_TEST_ENTRIES(YVecCopy);
    const auto set = YVEC_TEST_ENTRIES(YVecSet);
    // By the tables above, the offsets mix both kinds of road: at 9 the fill keeps to ordinary
    // stores while zeroing may stream, and a copy from 4 to 4 has a head that aligns the source
    // and does not stream.
    for (unsigned dstOffset : {0u, 2u, 4u, 9u})
    {
        for (unsigned srcOffset : {0u, 4u, 8u, 13u})
        {
            YVecGuardedBuffer src(source.size(), srcOffset);
            src.Assign(source.data(), source.size());
            YVecForEachLevel(
                [&](int level)
                {
                    // A new destination per level, so that bytes left by an earlier level cannot
                    // make a later one pass.
                    YVecGuardedBuffer dst(source.size(), dstOffset);
                    ASSERT_EQ(YVecOk, copy[level](src.As<const float>(), dst.As<float>(), len));
                    EXPECT_TRUE(dst.CheckGuards()) << srcOffset << " to " << dstOffset;
                    EXPECT_TRUE(YVecSameBytes(source, dst)) << srcOffset << " to " << dstOffset;
                    // Zero and set have no source, so one source offset is enough. They follow the
                    // copy on the same buffer, and each must replace contents that differ from its
                    // own.
                    if (srcOffset == 0)
                    {
                        ASSERT_EQ(YVecOk, zero[level](dst.As<float>(), len));
                        EXPECT_TRUE(dst.CheckGuards()) << dstOffset;
                        EXPECT_TRUE(YVecSameBytes(zeros, dst)) << dstOffset;
                        ASSERT_EQ(YVecOk, set[level](fillValue, dst.As<float>(), len));
                        EXPECT_TRUE(dst.CheckGuards()) << dstOffset;
                        EXPECT_TRUE(YVecSameBytes(filled, dst)) << dstOffset;
                    }
                });
        }
    }
}

TEST_F(YVecStreamingRoads, DoubleFillStreamsAtEveryHalfAlignment)
{
    // 1,048,840 bytes, 264 above 1 MB, so the block stays over the fill's limit after the head.
    const int len = 131072 + 33;
    // Only the top bit is set, so the two halves of the double differ. At 4 modulo 8 an aligned
    // store starts in the middle of a double, and swapped halves would show.
    const double value = -0.0;
    std::vector<std::uint8_t> expected(std::size_t(len) * 8);
    for (std::size_t i = 0; i < std::size_t(len); ++i)
    {
        std::memcpy(&expected[8 * i], &value, 8);
    }
    const auto set = YVEC_TEST_ENTRIES(YVecSetDouble);
    // The four multiples of 4 can stream. Offset 2 cannot for doubles and checks the ordinary
    // stores with the same expected bytes.
    for (unsigned offset : {0u, 4u, 8u, 12u, 2u})
    {
        YVecForEachLevel(
            [&](int level)
            {
                YVecGuardedBuffer dst(expected.size(), offset);
                ASSERT_EQ(YVecOk, set[level](value, dst.As<double>(), len));
                EXPECT_TRUE(dst.CheckGuards()) << offset;
                EXPECT_TRUE(YVecSameBytes(expected, dst)) << offset;
            });
    }
}
