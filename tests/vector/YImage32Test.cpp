#include "vector/YImage32.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YCpu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{

constexpr std::uint64_t Kb = 1024, Mb = 1024 * 1024;

// A pixel area inside a buffer of random bytes: rows of rowBytes at start +
// r * step, the start placed at a chosen offset modulo 4096 (so modulo 16 as
// well), with at least 64 bytes of the buffer before the lowest row and after
// the highest. Comparing whole buffers checks the rows, the gaps between them
// and the bytes around the area at once.
class TestArea
{
public:
    TestArea(std::int64_t rowBytes, std::int32_t height, std::int32_t step, unsigned startMod4096)
        : rowBytes_(rowBytes), height_(height), step_(step)
    {
        const std::int64_t below = step < 0 ? -std::int64_t(step) * (height - 1) : 0;
        const std::int64_t span = std::int64_t(std::abs(step)) * (height - 1) + rowBytes;
        bytes_.resize(std::size_t(span + 2 * Guard + 4096));
        const auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
        const std::uintptr_t lowest = base + Guard + below;
        start_ = std::ptrdiff_t(lowest - base + ((startMod4096 - lowest) & 4095));
        // Random bytes from a pool whose length is no power of two, each
        // buffer from its own place in it.
        static const std::vector<std::uint8_t> pool = []
        {
            std::vector<std::uint8_t> bytes(65521);
            for (std::uint8_t& b : bytes)
            {
                b = std::uint8_t(YVecTestRandom()());
            }
            return bytes;
        }();
        static std::size_t next = 0;
        for (std::size_t i = 0; i < bytes_.size();)
        {
            const std::size_t from = (next + i) % pool.size();
            const std::size_t n = std::min(pool.size() - from, bytes_.size() - i);
            std::memcpy(&bytes_[i], &pool[from], n);
            i += n;
        }
        next += 7919;
    }

    std::uint8_t* Start() { return bytes_.data() + start_; }
    std::int32_t Step() const { return step_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t RowAt(std::int32_t row) const
    {
        return std::size_t(start_ + std::ptrdiff_t(row) * step_);
    }

    // What the buffer must hold after a copy of the area from (src, srcStep):
    // a plain memcpy of each row.
    std::vector<std::uint8_t> AfterCopyFrom(const std::uint8_t* src, std::int32_t srcStep) const
    {
        std::vector<std::uint8_t> expected = bytes_;
        for (std::int32_t r = 0; r < height_; ++r)
        {
            std::memcpy(&expected[RowAt(r)], src + std::ptrdiff_t(r) * srcStep,
                        std::size_t(rowBytes_));
        }
        return expected;
    }

    // What it must hold after a fill with the 4 bytes at value: a byte loop.
    std::vector<std::uint8_t> AfterFillWith(const std::uint8_t* value) const
    {
        std::vector<std::uint8_t> expected = bytes_;
        for (std::int32_t r = 0; r < height_; ++r)
        {
            for (std::int64_t i = 0; i < rowBytes_; ++i)
            {
                expected[RowAt(r) + std::size_t(i)] = value[i % 4];
            }
        }
        return expected;
    }

private:
    static constexpr std::int64_t Guard = 64;
    std::int64_t rowBytes_;
    std::int32_t height_;
    std::int32_t step_;
    std::vector<std::uint8_t> bytes_;
    std::ptrdiff_t start_;
};

testing::AssertionResult SameBuffer(const std::vector<std::uint8_t>& expected,
                                    const std::vector<std::uint8_t>& actual)
{
    return YVecSameBytes(expected.data(), actual.data(), expected.size());
}

struct CopyCase
{
    std::int32_t width, height;
    std::int32_t srcStep, dstStep;
    unsigned srcMod4096, dstMod4096;
};

std::string Describe(const CopyCase& c)
{
    std::ostringstream text;
    text << c.width << "x" << c.height << " steps " << c.srcStep << "/" << c.dstStep << " at "
         << c.srcMod4096 << "/" << c.dstMod4096;
    return text.str();
}

// Copies the case at every level and compares the destination buffer with
// the row-by-row memcpy; the source must stay as it was.
void ExpectCopyMatches(const CopyCase& c)
{
    const auto entries = YVEC_TEST_ENTRIES(YImageCopy32);
    TestArea src(4 * std::int64_t(c.width), c.height, c.srcStep, c.srcMod4096);
    const std::vector<std::uint8_t> source = src.Bytes();
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         TestArea dst(4 * std::int64_t(c.width), c.height, c.dstStep, c.dstMod4096);
                         const std::vector<std::uint8_t> expected =
                             dst.AfterCopyFrom(src.Start(), c.srcStep);
                         ASSERT_EQ(YVecOk, entry(src.Start(), c.srcStep, dst.Start(), c.dstStep,
                                                 {c.width, c.height}))
                             << Describe(c);
                         EXPECT_TRUE(SameBuffer(expected, dst.Bytes())) << Describe(c);
                         EXPECT_TRUE(SameBuffer(source, src.Bytes())) << Describe(c);
                     });
}

void ExpectFillMatches(std::int32_t width, std::int32_t height, std::int32_t step,
                       unsigned dstMod4096)
{
    const auto entries = YVEC_TEST_ENTRIES(YImageSet32);
    const std::uint8_t value[4] = {0x11, 0xA2, 0x33, 0xC4};
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         TestArea dst(4 * std::int64_t(width), height, step, dstMod4096);
                         const std::vector<std::uint8_t> expected = dst.AfterFillWith(value);
                         ASSERT_EQ(YVecOk, entry(value, dst.Start(), step, {width, height}));
                         EXPECT_TRUE(SameBuffer(expected, dst.Bytes()))
                             << width << "x" << height << " step " << step << " at " << dstMod4096;
                     });
}

} // namespace

TEST(YImage32, RefusesNullPointersAndEmptyAreasWithoutWriting)
{
    const auto copies = YVEC_TEST_ENTRIES(YImageCopy32);
    const auto fills = YVEC_TEST_ENTRIES(YImageSet32);
    struct Case
    {
        bool nullFirst, nullSecond;
        YImageSize size;
        YVecStatus status;
    };
    // The pointers are tested before the size.
    const Case cases[] = {
        {true, false, {4, 4}, YVecErrNullPointer}, {false, true, {4, 4}, YVecErrNullPointer},
        {true, true, {0, 0}, YVecErrNullPointer},  {true, false, {-1, 4}, YVecErrNullPointer},
        {false, true, {4, 0}, YVecErrNullPointer}, {false, false, {0, 4}, YVecErrBadSize},
        {false, false, {4, 0}, YVecErrBadSize},    {false, false, {-5, 4}, YVecErrBadSize},
        {false, false, {4, -1}, YVecErrBadSize},   {false, false, {INT32_MIN, 1}, YVecErrBadSize},
    };
    YVecForEachLevel(
        [&](int level)
        {
            for (const Case& c : cases)
            {
                std::vector<std::uint8_t> src(64, 0x5A), dst(64, 0xEE);
                const std::uint8_t* s = c.nullFirst ? nullptr : src.data();
                std::uint8_t* d = c.nullSecond ? nullptr : dst.data();
                EXPECT_EQ(c.status, copies[level](s, 16, d, 16, c.size));
                EXPECT_EQ(c.status, fills[level](s, d, 16, c.size));
                EXPECT_EQ(std::vector<std::uint8_t>(64, 0xEE), dst);
            }
        });
}

TEST(YImage32, CopyWritesExactlyTheRowsForEveryOffsetWidthAndStep)
{
    for (std::int32_t width = 1; width <= 50; ++width)
    {
        const std::int32_t row = 4 * width;
        // Contiguous, with gaps (also odd ones), upwards (negative) and mixed.
        const std::pair<std::int32_t, std::int32_t> steps[] = {
            {row, row}, {row + 13, row + 4}, {row, row + 1}, {-row, -row}, {-(row + 7), row + 20},
        };
        for (const auto& [srcStep, dstStep] : steps)
        {
            // Every pair of offsets for the narrow rows (whose heads and tails
            // are all there is) and two step kinds; a grid of them otherwise.
            const bool everyOffset =
                width <= 20 || (width % 8 == 0 && (srcStep == row + 13 || srcStep == row));
            for (unsigned srcOffset = 0; srcOffset < 16; ++srcOffset)
            {
                for (unsigned dstOffset = 0; dstOffset < 16; ++dstOffset)
                {
                    if (everyOffset || (srcOffset % 5 == 0 && dstOffset % 3 == 0))
                    {
                        ExpectCopyMatches(
                            {width, 3, srcStep, dstStep, 1024 + srcOffset, 2048 + 512 + dstOffset});
                    }
                }
            }
        }
    }
}

TEST(YImage32, CopyCopiesRowsWhoseDestinationIsJustAheadInItsPage)
{
    // The area copy of levels 2-4 copies these rows from their end (after
    // the head that aligns the destination, so odd source offsets leave odd
    // counts); the source offsets 4, 8 and 12 take its joined aligned loads.
    for (unsigned srcOffset : {0u, 1u, 2u, 3u, 4u, 8u, 12u})
    {
        for (unsigned ahead = 1; ahead <= 161; ++ahead)
        {
            for (std::int32_t width : {16, 17, 31, 50, 64, 300})
            {
                const std::int32_t row = 4 * width;
                ExpectCopyMatches(
                    {width, 2, row + 64, row + 32, 256 + srcOffset, 256 + srcOffset + ahead});
                // The same distance across the end of a page.
                ExpectCopyMatches({width, 2, row + 64, row + 32, 4000 + srcOffset,
                                   (4000 + srcOffset + ahead) % 4096});
            }
        }
    }
}

TEST(YImage32, FillWritesTheValueInPhaseWithEveryRowStart)
{
    for (std::int32_t width = 1; width <= 50; ++width)
    {
        const std::int32_t row = 4 * width;
        for (std::int32_t step : {row, row + 3, row + 16, -row, -(row + 5)})
        {
            for (unsigned offset = 0; offset < 16; ++offset)
            {
                ExpectFillMatches(width, 3, step, 512 + offset);
            }
        }
    }
}

TEST(YImage32, OnePixelAreaTouchesFourBytesOnly)
{
    for (unsigned offset = 0; offset < 16; ++offset)
    {
        ExpectCopyMatches({1, 1, 4, 4, offset, 100 + offset});
        ExpectFillMatches(1, 1, 4, 700 + offset);
    }
}

// Areas of 1024 x 1024 pixels (4 MiB) and wide rows with gaps take the
// streaming roads where the processor allows them (level 1 copies of more
// than 1 MiB always stream); the forced small cache makes levels 2-4 stream
// too. The bytes are the same either way.
class YImage32Streaming : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
        {
            YCpuReplaceStreamingInfo(&smallCache_);
        }
    }
    void TearDown() override { YCpuReplaceStreamingInfo(nullptr); }

private:
    YCpuStreamingInfo smallCache_{512 * 1024, 1};
};

TEST_P(YImage32Streaming, LargeAreasKeepTheirBytes)
{
    ExpectCopyMatches({1024, 1024, 4096, 4096, 0, 0});
    ExpectCopyMatches({1024, 1024, 4096, 4096, 4, 7});
    ExpectCopyMatches({1024, 1024, -4096, 4100, 9, 2});
    // Rows past one 256-KB block, with gaps, at misaligned destinations.
    ExpectCopyMatches({70001, 8, 280012, 280020, 3, 13});
    ExpectCopyMatches({65536, 9, -262144, 262148, 8, 1});
    ExpectFillMatches(1024, 1024, 4096, 0);
    ExpectFillMatches(1024, 1024, 4100, 6);
}

INSTANTIATE_TEST_SUITE_P(CacheAsReported, YImage32Streaming, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(SmallCache, YImage32Streaming, testing::Values(true));

TEST(YImage32, RowRoutinesGiveTheSameBytesWithStreamingStores)
{
    // The level-1 copy row and the fill row with and without non-temporal
    // stores; the entries decide streaming for large areas only.
    const auto copyRow = YVEC_TEST_ENTRIES(YImageCopyRow)[1];
    const auto fillRow = YVEC_TEST_ENTRIES(YImageFillRow)[1];
    const bool ran = YVecAtLevel(
        1,
        [&]
        {
            const std::uint8_t value[4] = {0xDE, 0xAD, 0xBE, 0xEF};
            alignas(16) std::uint8_t pattern[32];
            for (int i = 0; i < 32; ++i)
            {
                pattern[i] = value[i % 4];
            }
            for (bool streaming : {false, true})
            {
                for (std::int32_t width : {1, 2, 15, 16, 17, 31, 64, 100, 1000})
                {
                    const std::int64_t bytes = 4 * std::int64_t(width);
                    for (unsigned srcOffset : {0u, 1u, 4u, 8u, 12u})
                    {
                        for (unsigned dstOffset = 0; dstOffset < 16; ++dstOffset)
                        {
                            TestArea src(bytes, 1, 0, srcOffset), dst(bytes, 1, 0, 64 + dstOffset);
                            const std::vector<std::uint8_t> expected =
                                dst.AfterCopyFrom(src.Start(), 0);
                            copyRow(src.Start(), dst.Start(), std::uint64_t(bytes), streaming);
                            EXPECT_TRUE(SameBuffer(expected, dst.Bytes()))
                                << width << " at " << srcOffset << "/" << dstOffset << " streaming "
                                << streaming;
                        }
                    }
                    for (unsigned dstOffset = 0; dstOffset < 16; ++dstOffset)
                    {
                        TestArea dst(bytes, 1, 0, dstOffset);
                        const std::vector<std::uint8_t> expected = dst.AfterFillWith(value);
                        fillRow(pattern, dst.Start(), std::uint64_t(bytes), streaming);
                        EXPECT_TRUE(SameBuffer(expected, dst.Bytes()))
                            << width << " at " << dstOffset << " streaming " << streaming;
                    }
                }
            }
        });
    if (!ran)
    {
        GTEST_SKIP() << "the processor lacks SSE3";
    }
}

TEST(YImage32Decision, AreaCopyStreamsFromTwoMegabytesAndHalfTheCache)
{
    struct Case
    {
        std::uint64_t total;
        std::int64_t cacheSize;
        bool streams;
    };
    const Case cases[] = {
        {2 * Mb - 4, 512 * Kb, false},                         // below 2 MiB the cache is not asked
        {2 * Mb, 512 * Kb, true},      {2 * Mb, 4 * Mb, true}, // exactly half the cache
        {2 * Mb, 4 * Mb + 2, false},   {8 * Mb, 16 * Mb, true},
        {8 * Mb, 24 * Mb, false},      {64 * Mb, -1, false}, // no leaf-2 size (other vendors)
        {64 * Mb, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.streams, YImageCopyAreaStreams(c.total, c.cacheSize))
            << c.total << " cache " << c.cacheSize;
    }
}

namespace
{

// A stand-in for YCpuGetCacheSize that counts its calls.
std::int32_t fakeCacheStatus = 0;
std::int32_t fakeCacheSize = 0;
int fakeCacheCalls = 0;

std::int32_t FakeCacheSize(std::int32_t* size)
{
    ++fakeCacheCalls;
    *size = fakeCacheSize;
    return fakeCacheStatus;
}

} // namespace

TEST(YImage32Decision, FillStreamsAboveHalfAMegabyteWhenTheCacheIsFilled)
{
    struct Case
    {
        std::uint64_t total;
        std::int32_t status, size;
        bool asks, streams;
    };
    const Case cases[] = {
        {512 * Kb, 0, 4, false, false}, // not above 524,288: no query
        {512 * Kb + 4, 0, 512 * Kb + 4, true, true},
        {512 * Kb + 4, 0, 512 * Kb + 8, true, false},
        {16 * Mb, 0, 8 * Mb, true, true},
        {16 * Mb, YVecWarnNoProcessorInfo, 0, true, false},
        {16 * Mb, YVecWarnNoCacheSize, 0, true, false},
    };
    for (const Case& c : cases)
    {
        fakeCacheStatus = c.status;
        fakeCacheSize = c.size;
        fakeCacheCalls = 0;
        EXPECT_EQ(c.streams, YImageFillStreams(c.total, FakeCacheSize)) << c.total;
        EXPECT_EQ(c.asks ? 1 : 0, fakeCacheCalls) << c.total;
    }
}

TEST(YImage32Decision, CacheDescriptorsOfTheAreaCopyDecodeTheirSizeCodes)
{
    // Descriptors in table order with their size codes: (code >> 4) *
    // 2^((code & 15) + 18) bytes.
    struct Row
    {
        std::uint8_t sizeCode;
        std::vector<std::uint8_t> descriptors;
    };
    const Row rows[] = {
        {0xC3, {0xEC}},
        {0x93, {0xEB}},
        {0x16, {0x4D}},
        {0x34, {0xEA, 0x4C}},
        {0x15, {0xE4, 0xDE, 0x4B, 0x47}},
        {0x33, {0x4E, 0x4A}},
        {0x14, {0xE3, 0xDD, 0xD8, 0x49, 0x29, 0x46}},
        {0x32, {0x48}},
        {0x13, {0xE2, 0xDC, 0xD7, 0xD2, 0x25, 0x7D, 0x85, 0x45}},
        {0x12, {0xD6, 0xD1, 0x23, 0x87, 0x7C, 0x78, 0x84, 0x44}},
        {0x11, {0xD0, 0x22, 0x7B, 0x80, 0x86, 0x3E, 0x7F, 0x83, 0x43}},
    };
    std::size_t index = 0;
    for (const Row& row : rows)
    {
        const std::uint32_t bytes = (row.sizeCode >> 4) * (1u << ((row.sizeCode & 15) + 18));
        for (std::uint8_t descriptor : row.descriptors)
        {
            ASSERT_LT(index, 43u);
            EXPECT_EQ(descriptor, YFillCacheDescriptorTable[index].code & 0xFF) << index;
            EXPECT_EQ(bytes, YFillCacheDescriptorTable[index].size) << index;
            ++index;
        }
    }
    EXPECT_EQ(43u, index);
    EXPECT_EQ(0u, YFillCacheDescriptorTable[43].code);
}
