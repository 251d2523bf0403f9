// The real-FFT set-up: sizes, statuses, the record and its tables at every level, and the
// entry functions' handling of memory and bad arguments.
#include "tests/vector/YFFTLevelChecks.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YFFTReal.h"
#include "vector/YVecAllocationHooks.h"
#include "vector/fft/YFFTRealSetup.h"
#include "vector/fft/YFFTRealTransform.h"
#include "vector/fft/YFFTTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// The three byte counts of one size query. The defaulted comparison lets a test check them
// together in one expectation.
struct Sizes
{
    int spec;
    int init;
    int work;
    bool operator==(const Sizes&) const = default;
};

Sizes SizesAt(int level, int order)
{
    // Starting from -1 makes a count the query leaves unwritten differ from any expected size, as
    // 0 is a valid answer.
    Sizes s{-1, -1, -1};
    EXPECT_EQ(YFFTEntriesOfLevel[level].getSize(order, 8, 0, &s.spec, &s.init, &s.work), YVecOk);
    return s;
}

// A record built by a level's initialiser in memory of exactly the reported sizes, zero-filled so
// that alignment gaps hold +0.0, at a chosen misalignment of the record block.
struct BuiltSpec
{
    // The record lies inside this vector, and spec and end point into it. The struct must
    // therefore outlive each use of spec, and a copy of it would still refer to the first one's
    // memory.
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> init;
    YFFTRealSpec* spec = nullptr;
    Sizes sizes{};

    BuiltSpec(int level, int order, int flag = 8, unsigned offset = 0)
    {
        const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
        EXPECT_EQ(e.getSize(order, flag, 0, &sizes.spec, &sizes.init, &sizes.work), YVecOk);
        // The 64 spare bytes cover up to 31 for reaching a 32-byte boundary plus the chosen
        // offset, so with offset 8 at most 39 are used.
        block.assign(sizes.spec + 64, 0);
        init.assign(sizes.init + 64, 0);
        std::uint8_t* start = YFFTAlignUp32(block.data()) + offset;
        // When the query reports no set-up bytes the initialiser gets a null buffer, so each such
        // build also checks that it does without one.
        EXPECT_EQ(e.init(&spec, order, flag, 0, start,
                         sizes.init > 0 ? YFFTAlignUp32(init.data()) + offset : nullptr),
                  YVecOk);
        // Counted from the misaligned start, so the bytes lost to aligning the record inside the
        // block have to fit the reported size as well.
        end = start + sizes.spec;
    }
    const std::uint8_t* end = nullptr;
};

// Counts the raw allocations of the library and can refuse them from a chosen one on.
struct CountingHooks
{
    // The counters are static because the hooks are plain function pointers without a context
    // argument. They outlive a test, so the fixture resets them.
    static inline int allocations = 0;
    static inline int releases = 0;
    static inline int failFrom = -1;

    static void* Allocate(std::uint64_t bytes)
    {
        // The request is counted before it may be refused, so refused requests show up in
        // allocations but have no matching release. With failFrom = 3 the fourth request and all
        // later ones fail.
        const int index = allocations++;
        if (failFrom >= 0 && index >= failFrom)
        {
            return nullptr;
        }
        return std::malloc(bytes);
    }
    static void Release(void* p)
    {
        ++releases;
        std::free(p);
    }
};

// Routes the library's allocations through the counting hooks for the length of one test. A record
// made inside such a test should also be freed there, so that its block passes through the same
// pair of hooks.
class YFFTMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The earlier hooks are saved before they are replaced. Done the other way round, TearDown
        // would put the counting hooks back.
        savedAlloc_ = YVecAllocationHook;
        savedRelease_ = YVecReleaseHook;
        CountingHooks::allocations = 0;
        CountingHooks::releases = 0;
        CountingHooks::failFrom = -1;
        YVecAllocationHook = &CountingHooks::Allocate;
        YVecReleaseHook = &CountingHooks::Release;
    }
    void TearDown() override
    {
        // GoogleTest also runs TearDown after a failed ASSERT, so a test that stops early, even
        // while refusing memory, does not affect the next one.
        YVecAllocationHook = savedAlloc_;
        YVecReleaseHook = savedRelease_;
    }

private:
    void* (*savedAlloc_)(std::uint64_t) = nullptr;
    void (*savedRelease_)(void*) = nullptr;
};

bool HasNegativeZero(const float* p, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
    {
        // -0.0f compares equal to 0.0f and every negative number has its sign bit set, so only
        // both conditions together single out a negative zero.
        if (std::signbit(p[i]) && p[i] == 0.0f)
        {
            return true;
        }
    }
    return false;
}

// (cos, -sin) of 2 pi e / 2^circleOrder in double, for checking table layouts.
void Expect(const float* got, int circleOrder, std::int64_t e)
{
    // Exponent 32 on the circle of order 7 is a quarter turn, so the expected pair is (0, -1). An
    // ASSERT in this helper leaves only the helper; the calling test goes on with its next pair.
    const double angle = 2.0 * M_PI * static_cast<double>(e) / std::ldexp(1.0, circleOrder);
    ASSERT_NEAR(got[0], std::cos(angle), 2e-7) << "exponent " << e;
    ASSERT_NEAR(got[1], -std::sin(angle), 2e-7) << "exponent " << e;
}

} // namespace

TEST(YFFTRealSetup, ReportsTheSizesOfEveryLevel)
{
    struct Row
    {
        int order;
        Sizes level0;
        Sizes level1;
        Sizes levels2to4;
    };
    // From order 7 the work size at levels 1 to 4 is 8 bytes for each of the 2^(order-1) complex
    // points plus 32: order 7 gives 8 * 64 + 32 = 544 and order 12 gives 8 * 2048 + 32 = 16416.
    // Level 0 needs none in these rows. A set-up buffer first appears at order 11.
    const Row rows[] = {
        {0, {168, 0, 0}, {168, 0, 0}, {168, 0, 0}},
        {5, {168, 0, 0}, {320, 0, 0}, {320, 0, 0}},
        {6, {448, 0, 0}, {448, 0, 0}, {448, 0, 0}},
        {7, {1344, 0, 0}, {1344, 0, 544}, {1344, 0, 544}},
        {11, {17664, 2112, 0}, {17664, 2112, 8224}, {17664, 2112, 8224}},
        {12, {30976, 4160, 0}, {35072, 4160, 16416}, {35072, 4160, 16416}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.order);
        EXPECT_EQ(SizesAt(0, row.order), row.level0);
        EXPECT_EQ(SizesAt(1, row.order), row.level1);
        for (int level = 2; level <= 4; ++level)
        {
            EXPECT_EQ(SizesAt(level, row.order), row.levels2to4);
        }
    }
    // At the large orders the work no longer grows with the whole transform. Level 1 at order 21
    // has 2^16 columns and needs 8 * 65536 + 32 bytes, while level 4 splits off more rows and has
    // 2^14 columns, so 8 * 16384 + 32 are enough.
    EXPECT_EQ(SizesAt(0, 14).init, 18592);
    EXPECT_EQ(SizesAt(0, 14).work, 2048 + 32);
    EXPECT_EQ(SizesAt(0, 22).work, 32768 + 32);
    EXPECT_EQ(SizesAt(1, 18).work, 131104);
    EXPECT_EQ(SizesAt(3, 21).work, 131072 + 32);
    EXPECT_EQ(SizesAt(4, 21).work, 131072 + 32);
    EXPECT_EQ(SizesAt(1, 21).work, 524288 + 32);
    EXPECT_EQ(SizesAt(2, 21).work, 524288 + 32);
    // The largest record still fits the 32-bit size.
    EXPECT_GT(SizesAt(0, 27).spec, 1 << 30);
}

TEST(YFFTRealSetup, SizeQueryChecksInItsOrder)
{
    int a = 0;
    int b = 0;
    int c = 0;
    for (int level = 0; level < 5; ++level)
    {
        SCOPED_TRACE(level);
        const auto getSize = YFFTEntriesOfLevel[level].getSize;
        // The pointers are null here as well, so the status shows that an order outside the range
        // is reported before a missing pointer.
        EXPECT_EQ(getSize(31, 1, 0, nullptr, nullptr, nullptr), YVecErrBadFFTOrder);
        EXPECT_EQ(getSize(-1, 1, 0, nullptr, nullptr, nullptr), YVecErrBadFFTOrder);
        // Flag 3 is invalid too, yet the null pointer is what comes back. The next call supplies
        // the pointer, and only then does the flag decide the status.
        EXPECT_EQ(getSize(10, 3, 0, &a, nullptr, &c), YVecErrNullPointer);
        EXPECT_EQ(getSize(10, 3, 0, &a, &b, &c), YVecErrBadFFTFlag);
        // With valid pointers and a valid flag the order alone is at fault. 27 is the largest
        // order accepted.
        EXPECT_EQ(getSize(28, 1, 0, &a, &b, &c), YVecErrBadFFTOrder);
        EXPECT_EQ(getSize(30, 1, 0, &a, &b, &c), YVecErrBadFFTOrder);
        EXPECT_EQ(getSize(27, 1, 0, &a, &b, &c), YVecOk);
    }
}

TEST(YFFTRealSetup, InitialiserChecksBeforeWritingAndNeverLeavesAValidLookingRecord)
{
    for (int level = 0; level < 5; ++level)
    {
        SCOPED_TRACE(level);
        const auto init = YFFTEntriesOfLevel[level].init;
        // A valid record of order 11 occupies the block first, so a later call that stops halfway
        // could leave its id behind and the record would still look usable.
        BuiltSpec old(level, 11);
        YFFTRealSpec* const oldSpec = old.spec;
        std::uint8_t* block = YFFTAlignUp32(old.block.data());
        // A byte copy of the block, record and tables, against which the refusals that must not
        // write anything are compared.
        std::vector<std::uint8_t> before(old.block);
        YFFTRealSpec* out = nullptr;

        EXPECT_EQ(init(nullptr, 11, 1, 0, block, old.init.data()), YVecErrNullPointer);
        EXPECT_EQ(init(&out, 28, 1, 0, block, old.init.data()), YVecErrBadFFTOrder);
        EXPECT_EQ(init(&out, -1, 1, 0, block, old.init.data()), YVecErrBadFFTOrder);
        EXPECT_EQ(init(&out, 11, 1, 0, nullptr, old.init.data()), YVecErrNullPointer);
        EXPECT_EQ(old.block, before) << "a refused argument wrote the block";

        // A refused flag or a missing set-up buffer leaves a record with id 0, out unwritten.
        EXPECT_EQ(init(&out, 11, 3, 5, block, old.init.data()), YVecErrBadFFTFlag);
        // The order and the hint have already been stored when the flag is refused, but the id is
        // 0, so the half-built record cannot pass for a finished one.
        EXPECT_EQ(oldSpec->id, 0u);
        EXPECT_EQ(oldSpec->order, 11);
        EXPECT_EQ(oldSpec->hint, 5);
        EXPECT_EQ(out, nullptr);
        // A successful build sets the id again. Without it the next refusal would find id 0 left
        // over from the previous one and prove nothing.
        ASSERT_EQ(init(&out, 11, 1, 0, block, old.init.data()), YVecOk);
        EXPECT_EQ(init(&out, 11, 1, 0, block, nullptr), YVecErrNullPointer);
        EXPECT_EQ(oldSpec->id, 0u);
        // The table pointer of the successful build must be gone too, so nothing can reach the old
        // tables through the refused record.
        EXPECT_EQ(oldSpec->bitReverseTable, nullptr);

        // Orders up to 10 never touch the set-up buffer.
        out = nullptr;
        EXPECT_EQ(init(&out, 10, 1, 0, block, nullptr), YVecOk);
        EXPECT_EQ(out, oldSpec);
    }
}

TEST(YFFTRealSetup, FlagsSetTheSwitchesAndTheFactor)
{
    struct Case
    {
        int order;
        int flag;
        unsigned forward;
        unsigned inverse;
        float scale;
    };
    // Flag 4 scales both directions by 1/sqrt(n), flags 1 and 2 scale forward or inverse by 1/n,
    // and flag 8 scales neither and leaves the factor 0. For order 10 the factor 1/n is 1/1024 =
    // 0.0009765625.
    const Case cases[] = {
        {1, 4, 1, 1, 0.70710677f}, {10, 1, 1, 0, 0.0009765625f}, {10, 2, 0, 1, 0.0009765625f},
        {7, 8, 0, 0, 0.0f},        {0, 1, 1, 0, 1.0f},           {13, 4, 1, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
        BuiltSpec b(0, c.order, c.flag);
        EXPECT_EQ(b.spec->id, YFFTRealSpecId);
        EXPECT_EQ(b.spec->scaleForward, c.forward);
        EXPECT_EQ(b.spec->scaleInverse, c.inverse);
        if (c.order == 13)
        {
            // 8192 is 2^13, so its root is irrational and the factor has to be rounded. The
            // expectation makes the same single rounding from double to float and can ask for
            // equality.
            EXPECT_EQ(b.spec->scale, static_cast<float>(1.0 / std::sqrt(8192.0)));
        }
        else
        {
            EXPECT_EQ(b.spec->scale, c.scale);
        }
        // The record lies in the caller's memory, so it must not be marked as one whose block the
        // library releases.
        EXPECT_EQ(b.spec->owned, 0u);
    }
}

// Every table of every level and order of the normal range starts at a 32-byte boundary, lies
// inside the reported size from a misaligned block on, and holds no -0.0; the hint changes no
// byte, and the reported work size is the record's work size plus 32.
TEST(YFFTRealSetup, TablesFitTheirRoomAtEveryLevelAndOrder)
{
    for (int level = 0; level < 5; ++level)
    {
        for (int order = 0; order <= 20; ++order)
        {
            SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
            // Offset 8 makes the record move up 24 bytes to the next boundary, which uses up part
            // of the reported room before the first table.
            BuiltSpec b(level, order, 8, 8);
            const YFFTRealSpec* s = b.spec;
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % 32, 0u);
            EXPECT_EQ(s->workSize > 0 ? s->workSize + 32 : 0, b.sizes.work);
            EXPECT_EQ(s->level, YFFTRecordLevel(level));
            // The smallest orders have no tables, so the remaining checks do not apply. The limit
            // makes sure that a larger order cannot skip them by having lost its table.
            if (s->splitForwardTable == nullptr)
            {
                EXPECT_LE(order, level == 0 ? 5 : 4);
                continue;
            }
            const std::int64_t n = std::int64_t(1) << order;
            // The inverse split table comes last and holds n/2 floats, for order 6 that is 32
            // floats or 16 pairs. Its end is therefore the end of all table data.
            const float* tablesEnd = s->splitInverseTable + n / 2;
            EXPECT_LE(reinterpret_cast<const std::uint8_t*>(tablesEnd), b.end);
            // The butterfly table precedes the split tables where there is one, so the scan from
            // here to the end covers both kinds and the zero-filled gaps between them.
            const float* first =
                s->butterflyTable != nullptr ? s->butterflyTable : s->splitForwardTable;
            // A null table passes this check because 0 is a multiple of 32, so orders without a
            // bit reversal or butterfly table need no special case.
            for (const void* table : {static_cast<const void*>(s->bitReverseTable),
                                      static_cast<const void*>(s->butterflyTable),
                                      static_cast<const void*>(s->splitForwardTable),
                                      static_cast<const void*>(s->splitInverseTable)})
            {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table) % 32, 0u);
            }
            EXPECT_FALSE(HasNegativeZero(first, tablesEnd - first));

            // The second record gets the same order, flag and offset and differs only in its hint,
            // so any difference between the tables would come from the hint.
            std::vector<std::uint8_t> block(b.sizes.spec + 64, 0);
            std::vector<std::uint8_t> init(b.sizes.init + 64, 0);
            YFFTRealSpec* hinted = nullptr;
            ASSERT_EQ(YFFTEntriesOfLevel[level].init(&hinted, order, 8, 12345,
                                                     YFFTAlignUp32(block.data()) + 8,
                                                     YFFTAlignUp32(init.data()) + 8),
                      YVecOk);
            hinted->hint = 0;
            const std::uint8_t* a = reinterpret_cast<const std::uint8_t*>(s);
            const std::uint8_t* h = reinterpret_cast<const std::uint8_t*>(hinted);
            // The two records lie at different addresses, so their table pointers cannot be equal.
            // Taking off the distance between the records compares the positions inside the blocks
            // instead.
            const std::ptrdiff_t shift = h - a;
            // The comparison starts behind the record itself, whose pointers differ between the
            // two blocks, and runs to the end of the last table.
            EXPECT_EQ(std::memcmp(a + sizeof(YFFTRealSpec), h + sizeof(YFFTRealSpec),
                                  reinterpret_cast<const std::uint8_t*>(tablesEnd) - a -
                                      sizeof(YFFTRealSpec)),
                      0);
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(hinted->splitForwardTable) - shift,
                      reinterpret_cast<const std::uint8_t*>(s->splitForwardTable));
        }
    }
}

TEST(YFFTRealTables, SineTables)
{
    // A quarter turn of the 1024-point circle has 257 values with both ends included. The built
    // table must equal the constant one to the bit, not just closely.
    std::vector<float> computed(257 + 8);
    YFFTRealBuildSineTable(10, computed.data());
    EXPECT_EQ(std::memcmp(computed.data(), YFFTSineTable10, sizeof YFFTSineTable10), 0);
    EXPECT_EQ(YFFTSineTable10[0], 0.0f);
    EXPECT_FALSE(std::signbit(YFFTSineTable10[0]));
    EXPECT_EQ(YFFTSineTable10[256], 1.0f);

    std::vector<float> t11(513 + 8);
    YFFTRealBuildSineTable(11, t11.data());
    const double step = 6.283185307179586 / 2048.0;
    EXPECT_EQ(t11[256], static_cast<float>(std::sin(256.0 * step)));
    // Past the middle the table takes cosines of the remaining angle. 512 steps make a quarter
    // turn, so entry 257 is cos(255 steps), which can round differently from sin(257 steps).
    EXPECT_EQ(t11[257], static_cast<float>(std::cos(255.0 * step)));
    EXPECT_EQ(t11[512], 1.0f);
}

TEST(YFFTRealTables, SplitTables)
{
    BuiltSpec level0(0, 6);
    const float* fwd = level0.spec->splitForwardTable;
    const float* inv = level0.spec->splitInverseTable;
    EXPECT_EQ(fwd[0], 0.5f);
    EXPECT_EQ(fwd[1], 0.5f);
    EXPECT_EQ(inv[0], 1.0f);
    EXPECT_EQ(inv[1], 0.0f);
    // Order 6 has 64 samples and one pair for each k from 0 to 15. The forward pair holds half the
    // cosine and 0.5 minus half the sine, the inverse pair the cosine and the negated sine.
    for (int k = 0; k < 16; ++k)
    {
        const double phi = 2 * M_PI * k / 64;
        EXPECT_NEAR(fwd[2 * k], 0.5 * std::cos(phi), 1e-7);
        EXPECT_NEAR(fwd[2 * k + 1], 0.5 - 0.5 * std::sin(phi), 1e-7);
        EXPECT_NEAR(inv[2 * k], std::cos(phi), 1e-7);
        EXPECT_NEAR(inv[2 * k + 1], -std::sin(phi), 1e-7);
    }

    // Levels 1 to 4: blocks of four values of one kind for k = 4q + 1 .. 4q + 4, k = N/4 last.
    for (int level = 1; level < 5; ++level)
    {
        BuiltSpec b(level, 5);
        const float* f = b.spec->splitForwardTable;
        // With 32 samples k = 8 is the quarter turn and sits in block q = 1 at place l = 3. Its
        // two values are therefore at 8 + 3 = 11 and 8 + 4 + 3 = 15, and both must come out as
        // exact zeros.
        EXPECT_EQ(f[11], 0.0f);
        EXPECT_EQ(f[15], 0.0f);
        for (int q = 0; q < 2; ++q)
        {
            for (int l = 0; l < 4; ++l)
            {
                const double phi = 2 * M_PI * (4 * q + 1 + l) / 32;
                EXPECT_NEAR(f[8 * q + l], 0.5 * std::cos(phi), 1e-7);
                EXPECT_NEAR(f[8 * q + 4 + l], 0.5 - 0.5 * std::sin(phi), 1e-7);
                EXPECT_NEAR(b.spec->splitInverseTable[8 * q + 4 + l], -std::sin(phi), 1e-7);
            }
        }
    }
}

TEST(YFFTRealTables, BitReversalTables)
{
    // Offsets count points in groups of four. Group 1 of 16 reverses to group 8, which gives the
    // pair 4, 32. After the six pairs come the groups that reverse to themselves, 0, 60, 36 and
    // 24, and a closing 0.
    const std::vector<std::int32_t> swapList6 = {4,  32, 8,  16, 12, 48, 20, 40, 28,
                                                 56, 44, 52, 0,  60, 36, 24, 0};
    // Entry i is twice the four-bit reversal of i, so entry 1 is 2 * 8 = 16 and entry 2 is 2 * 4 =
    // 8. A closing 0 follows the 16 entries.
    const std::vector<std::int32_t> index6 = {0,  16, 8,  24, 4,  20, 12, 28, 2,
                                              18, 10, 26, 6,  22, 14, 30, 0};
    std::vector<std::int32_t> table(64, -1);
    YFFTRealBuildSwapList(6, table.data());
    EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.begin() + 17), swapList6);
    YFFTRealBuildBitReverseIndex_Sse3(6, table.data());
    EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.begin() + 17), index6);
    // Four groups give one pair, 4 and 8, then the self-reversed groups 0 and 12 and the closing
    // 0. With two bits there is a single group, so just its 0 and the closing 0 remain.
    YFFTBuildPairSwapTable_Sse3(4, table.data());
    EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.begin() + 5),
              (std::vector<std::int32_t>{4, 8, 0, 12, 0}));
    YFFTBuildPairSwapTable_Sse3(2, table.data());
    EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.begin() + 2),
              (std::vector<std::int32_t>{0, 0}));
    // Here each entry is four times the four-bit reversal of its index: entry 1 is 4 * 8 = 32 and
    // entry 15 is 4 * 15 = 60.
    YFFTBuildBitReverseTable_Sse3(8, 2, table.data());
    EXPECT_EQ(
        std::vector<std::int32_t>(table.begin(), table.begin() + 16),
        (std::vector<std::int32_t>{0, 32, 16, 48, 8, 40, 24, 56, 4, 36, 20, 52, 12, 44, 28, 60}));

    // Two-part form: 64 rev(i) for the tiles, then the 12-bit swap list.
    std::vector<std::int32_t> big(128 + 1025 + 8);
    YFFTBuildBitReverseTable_Sse3(19, 6, big.data());
    EXPECT_EQ(std::vector<std::int32_t>(big.begin(), big.begin() + 8),
              (std::vector<std::int32_t>{0, 4096, 2048, 6144, 1024, 5120, 3072, 7168}));
    const std::int32_t* pairs = big.data() + 128;
    EXPECT_EQ(std::vector<std::int32_t>(pairs, pairs + 6),
              (std::vector<std::int32_t>{4, 2048, 8, 1024, 12, 3072}));
    // The 1024 groups have ten-bit numbers, and 32 of those read the same backwards. The other 992
    // form 496 pairs and fill entries 0 to 991, so the self-reversed groups begin at entry 992
    // with 0 and 4 * 1023 = 4092 and end at 1023, before the closing 0.
    EXPECT_EQ(pairs[992], 0);
    EXPECT_EQ(pairs[993], 4092);
    EXPECT_EQ(pairs[1023], 192);
    EXPECT_EQ(pairs[1024], 0);
}

TEST(YFFTRealTables, Level0ButterflyRecords)
{
    BuiltSpec b(0, 8); // m = 7, K = 32
    const float* t = b.spec->butterflyTable;
    // Each k has six floats, the pairs for W^k, W^2k and W^3k. At k = 32 on the 128-point circle
    // these are a quarter, a half and three quarters of a turn: (0, -1), (-1, 0) and (0, 1).
    EXPECT_EQ(std::vector<float>(t + 6 * 32, t + 6 * 33),
              (std::vector<float>{0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f}));
    // The comparison above would accept -0.0 as well, so the sign of the first zero is checked on
    // its own.
    EXPECT_FALSE(std::signbit(t[6 * 32]));
    for (int k = 0; k <= 32; ++k)
    {
        for (int j = 1; j <= 3; ++j)
        {
            Expect(t + 6 * k + 2 * j - 2, 7, j * k);
        }
    }
}

TEST(YFFTRealTables, PassPlansOfEachLevel)
{
    struct Row
    {
        int m;
        std::vector<int> level1;
        std::vector<int> levels23;
        std::vector<int> level4;
    };
    // The radices of a plan multiply to 2^m / 4, because the first four-point step is not listed.
    // For m = 11 both 8 * 8 * 8 and 4 * 8 * 4 * 4 give 512. An empty list skips that level for the
    // row.
    const Row rows[] = {
        {6, {4, 4}, {4, 4}, {4, 4}},
        {7, {8, 4}, {4, 8}, {4, 8}},
        {8, {4, 4, 4}, {8, 8}, {4, 4, 4}},
        {9, {4, 8, 4}, {4, 4, 8}, {4, 8, 4}},
        {10, {8, 8, 4}, {4, 8, 8}, {4, 8, 8}},
        {11, {8, 8, 8}, {8, 8, 8}, {4, 8, 4, 4}},
        {12, {4, 8, 8, 4}, {4, 4, 8, 8}, {4, 8, 8, 4}},
        {13, {8, 8, 8, 4}, {4, 8, 8, 8}, {4, 8, 8, 8}},
        {14, {8, 8, 8, 8}, {8, 8, 8, 8}, {4, 8, 8, 4, 4}},
        {15, {4, 8, 8, 8, 4}, {4, 4, 8, 8, 8}, {4, 8, 8, 8, 4}},
        {16, {4, 8, 8, 8, 8}, {4, 8, 8, 8, 8}, {4, 8, 8, 8, 8}},
        {17, {}, {8, 8, 8, 8, 8}, {4, 8, 8, 8, 4, 4}},
    };
    auto plan = [](int level, int m)
    {
        int radices[16];
        const int count = YFFTButterflyPlan(level, m, radices);
        return std::vector<int>(radices, radices + count);
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m);
        if (!row.level1.empty())
        {
            EXPECT_EQ(plan(1, row.m), row.level1);
        }
        EXPECT_EQ(plan(2, row.m), row.levels23);
        EXPECT_EQ(plan(3, row.m), row.levels23);
        EXPECT_EQ(plan(4, row.m), row.level4);
    }
}

// The pass-block tables of levels 1 to 4: per pass, groups of w butterflies, for each power j the
// w cosines then the w sines of W_L^(jk). Where the plans of level 1 and levels 2 and 3 agree the
// tables agree to the bit.
TEST(YFFTRealTables, PassBlockButterflyTables)
{
    for (int level = 1; level < 5; ++level)
    {
        for (int m = 6; m <= 12; ++m)
        {
            SCOPED_TRACE(testing::Message() << "level " << level << " m " << m);
            BuiltSpec b(level, m + 1);
            const float* t = b.spec->butterflyTable;
            int radices[16];
            const int passes = YFFTButterflyPlan(level, m, radices);
            // The first four-point step has no entries in the table, so the circle order starts at
            // 2 and each pass adds 2 or 3 before its twiddles are checked.
            int l = 2;
            for (int p = 0; p < passes; ++p)
            {
                const int r = radices[p];
                l += r == 8 ? 3 : 2;
                const int count = (1 << l) / r;
                // Level 4 stores eight butterflies side by side once a pass has that many. Its
                // first pass for m = 6 has 16 / 4 = 4 of them and keeps groups of four, the second
                // has 64 / 4 = 16 and uses groups of eight.
                const int w = level >= 4 && count >= 8 ? 8 : 4;
                for (int k0 = 0; k0 < count; k0 += w)
                {
                    for (int j = 1; j < r; ++j)
                    {
                        for (int q = 0; q < w; ++q)
                        {
                            const float pair[2] = {t[q], t[w + q]};
                            Expect(pair, l, j * (k0 + q));
                        }
                        t += 2 * w;
                    }
                }
            }
            // A pass stores (r - 1) * count pairs, which is the growth from the previous transform
            // length to the new one, so the sum telescopes. For m = 6 it is 3 * 4 + 3 * 16 = 60 =
            // 64 - 4 pairs of two floats.
            EXPECT_EQ(t - b.spec->butterflyTable, 2 * ((1 << m) - 4));
        }
    }
    // These are two of the sizes at which levels 1 and 2 have the same radix plan: 4, 4 for m = 6
    // and 8, 8, 8 for m = 11.
    for (int m : {6, 11})
    {
        BuiltSpec one(1, m + 1);
        BuiltSpec two(2, m + 1);
        EXPECT_EQ(
            std::memcmp(one.spec->butterflyTable, two.spec->butterflyTable, 8 * ((1 << m) - 4)), 0);
    }
}

TEST(YFFTRealTables, Level0LargeOrderTables)
{
    // m = 11: 1024-point runs and the combining quarter table, no decomposition.
    BuiltSpec b12(0, 12);
    const YFFTRealSpec* s = b12.spec;
    EXPECT_EQ(s->workSize, 0);
    EXPECT_EQ(s->decompositionTwiddles[0], nullptr);
    EXPECT_EQ(s->columnButterflyTables[0], nullptr);
    // The butterfly table has 257 records of six floats, k = 0 to 256 on the 1024-point circle,
    // and the quarter table starts at the next 32-byte boundary after them.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(s->quarterTwiddles),
              YFFTAlignUp32(s->butterflyTable + 6 * 257));
    for (int q = 0; q < 512; q += 37)
    {
        Expect(s->quarterTwiddles + 2 * q, 11, q);
    }
    Expect(s->butterflyTable + 6 * 256, 10, 256);

    // m = 13 = 6 + 7: rows of 128, 64-point columns, twiddles W_M^(rev_6(j) c).
    BuiltSpec b14(0, 14);
    s = b14.spec;
    EXPECT_EQ(s->workSize, 2048);
    EXPECT_EQ(s->decompositionTwiddles[1], nullptr);
    const float* d = s->decompositionTwiddles[0];
    // Row j = 0 has the exponent 0 for every column, so its first four pairs are all (1, 0).
    EXPECT_EQ(std::vector<float>(d, d + 8), (std::vector<float>{1, 0, 1, 0, 1, 0, 1, 0}));
    for (int g = 0; g < 32; g += 5)
    {
        for (int j = 0; j < 64; j += 7)
        {
            for (int t = 0; t < 4; ++t)
            {
                // The twiddles lie by groups of four columns, then by row, with four pairs per
                // row. For g = 5, j = 7 and t = 2 the place is 8 * 327 + 4, and the exponent is
                // rev_6(7) * 22 = 56 * 22 = 1232.
                const float* pair = d + 8 * (64 * g + j) + 2 * t;
                Expect(pair, 13, YFFTReverseBits(j, 6) * (4 * g + t));
            }
        }
    }
    Expect(s->columnButterflyTables[0] + 6 * 16, 6, 16);
    Expect(s->butterflyTable + 6 * 32, 7, 32);

    // m = 21 = 10 + 11: the rows are runs with a quarter table of the 2048-circle.
    BuiltSpec b22(0, 22);
    s = b22.spec;
    EXPECT_EQ(s->workSize, 32768);
    Expect(s->quarterTwiddles + 2 * 511, 11, 511);
    Expect(s->columnButterflyTables[0] + 6 * 256, 10, 256);

    // m = 23 = 10 + (13 = 6 + 7): two depths.
    BuiltSpec b24(0, 24);
    s = b24.spec;
    // The inner split of 13 = 6 + 7 needs 2048 bytes on its own, as at order 14, but the size
    // stays at the 32768 of the outer split and is not the sum of both.
    EXPECT_EQ(s->workSize, 32768);
    ASSERT_NE(s->decompositionTwiddles[1], nullptr);
    // Row 3 and column 1 of the first group at the inner depth: three reverses to 48 in six bits,
    // so the exponent is 48 on the circle of order 13, not on that of the whole transform.
    Expect(s->decompositionTwiddles[1] + 8 * 3 + 2, 13, YFFTReverseBits(3, 6) * 1);
    Expect(s->columnButterflyTables[1] + 6 * 16, 6, 16);
    Expect(s->butterflyTable + 6 * 32, 7, 32);
}

// The column twiddles of levels 1 to 4: per column block, per pass, per butterfly k and group of
// four columns, for j = 1 .. r-1 the four cosines then the four sines of W_M^((S/L) j (kR + c)).
TEST(YFFTRealTables, LargeOrderColumnTwiddlesOfLevels1To4)
{
    struct Case
    {
        int level;
        int order;
        int s;
        int t;
        int blockEntries; // 2^(m-12) tiles, or 0 for the index form
    };
    const Case cases[] = {{1, 18, 3, 9, 0},
                          {2, 19, 4, 10, 0},
                          {3, 20, 4, 10, 128},
                          {4, 21, 6, 13, 256},
                          {1, 21, 4, 10, 256}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
        BuiltSpec b(c.level, c.order);
        const YFFTRealSpec* s = b.spec;
        const int m = c.order - 1;
        const std::int64_t rows = 1 << c.s;
        const std::int64_t columns = std::int64_t(1) << (m - c.s);
        const std::int64_t block = 1 << (c.t - c.s);
        // The buffer has to hold the larger of one row and one column block, at 8 bytes a point.
        // Level 1 at order 18 has rows of 2^14 points, 131072 bytes, against 8 * 512 = 4096 for a
        // block.
        EXPECT_EQ(s->workSize, std::max<std::int64_t>(8 * columns, 8 << c.t));
        if (c.blockEntries > 0)
        {
            // In the tiled form entry 1 is 64 times the reversal of 1, which is half the number of
            // entries. The swap list follows directly behind the tiles, and its first offset is 4.
            EXPECT_EQ(s->bitReverseTable[1], 64 * (c.blockEntries / 2));
            EXPECT_EQ(s->bitReverseTable[c.blockEntries], 4);
        }
        else
        {
            // The index form stores twice the reversal of i in m - 2 bits, and 1 reverses to
            // 2^(m-3) there.
            EXPECT_EQ(s->bitReverseTable[1], 2 * (1 << (m - 3)));
        }
        const float* p = s->decompositionTwiddles[0];
        for (std::int64_t c0 = 0; c0 < columns; c0 += block)
        {
            int l = 0;
            while (l < c.s)
            {
                // Radix 8 is taken while at least five bits remain or exactly three do, which
                // never strands a single bit. s = 4 gives 4, 4, s = 6 gives 8, 8 and s = 3 a
                // single 8.
                const int r = (c.s - l >= 5 || c.s - l == 3) ? 8 : 4;
                l += r == 8 ? 3 : 2;
                const std::int64_t span = std::int64_t(1) << l;
                for (std::int64_t k = 0; k < span / r; ++k)
                {
                    for (std::int64_t g = c0; g < c0 + block; g += 4)
                    {
                        for (int j = 1; j < r; ++j)
                        {
                            // Checking about one group in 61 keeps the millions of entries
                            // affordable. The pointer moves on for the skipped groups too, so a
                            // shift in the layout would still show in later samples.
                            if ((g + k) % 61 == 0)
                            {
                                for (int q = 0; q < 4; ++q)
                                {
                                    const float pair[2] = {p[q], p[4 + q]};
                                    Expect(pair, m, (rows / span) * j * (k * columns + g + q));
                                }
                            }
                            p += 8;
                        }
                    }
                }
            }
        }
        // Over the passes the stored powers add up to rows - 1 per column. Level 1 at order 18 has
        // 8 rows and 2^14 columns, so 2 * 16384 * 7 = 229376 floats. A walk that read the right
        // values but stopped short of this total would fail here.
        EXPECT_EQ(p - s->decompositionTwiddles[0], 2 * columns * (rows - 1));
    }
}

TEST_F(YFFTMemoryTest, InitAllocRefusesAndFailsWithoutWritingOutOrLeaking)
{
    // An arbitrary address that is compared but not dereferenced. It shows that a failed call
    // leaves the caller's pointer alone instead of setting it to null.
    YFFTRealSpec* const untouched = reinterpret_cast<YFFTRealSpec*>(std::uintptr_t(0x1234));
    YFFTRealSpec* out = untouched;
    EXPECT_EQ(YFFTRealInitAlloc(nullptr, 10, 1, 0), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealInitAlloc(&out, 28, 1, 0), YVecErrBadFFTOrder);
    EXPECT_EQ(YFFTRealInitAlloc(&out, -3, 1, 0), YVecErrBadFFTOrder);
    EXPECT_EQ(YFFTRealInitAlloc(&out, 10, 0, 0), YVecErrBadFFTFlag);
    // Bad arguments have to be refused before any memory is requested.
    EXPECT_EQ(CountingHooks::allocations, 0);
    // The record block, then the set-up block of order 11 and up.
    for (int failFrom : {0, 1})
    {
        // Added to the current count, 0 refuses the record block itself and 1 grants that block
        // but refuses the set-up block, so the second round has a block to give back.
        CountingHooks::failFrom = CountingHooks::allocations + failFrom;
        EXPECT_EQ(YFFTRealInitAlloc(&out, 14, 1, 0), YVecErrNoMemory);
        EXPECT_EQ(out, untouched);
    }
    // Three requests were made, two were refused and the one granted was released, so the counts
    // differ by exactly the two refusals.
    EXPECT_EQ(CountingHooks::releases, CountingHooks::allocations - 2);
    CountingHooks::failFrom = -1;
    ASSERT_EQ(YFFTRealInitAlloc(&out, 14, 1, 0), YVecOk);
    EXPECT_EQ(out->owned, 1u);
    EXPECT_EQ(YFFTRealFree(out), YVecOk);
    // The successful call adds two requests and two releases, the set-up block and the record, so
    // the difference is still 2. A leaked set-up block would raise it to 3.
    EXPECT_EQ(CountingHooks::releases, CountingHooks::allocations - 2);
}

TEST_F(YFFTMemoryTest, TransformsAllocateOnlyWhenTheSpecNeedsWorkAndFailCleanly)
{
    YFFTRealSpec* spec = nullptr;
    ASSERT_EQ(YFFTRealInitAlloc_Sse2(&spec, 9, 1, 0), YVecOk);
    // The -1 proves that the query writes the 0 and does not simply leave the variable alone.
    int size = -1;
    EXPECT_EQ(YFFTRealGetBufferSize(spec, &size), YVecOk);
    EXPECT_EQ(size, 0);
    std::vector<float> data(512, 1.0f);
    const int before = CountingHooks::allocations;
    EXPECT_EQ(YFFTRealForward_Sse2(data.data(), spec, nullptr), YVecOk);
    EXPECT_EQ(YFFTRealInverse_Sse2(data.data(), spec, nullptr), YVecOk);
    EXPECT_EQ(CountingHooks::allocations, before);
    YFFTRealFree(spec);

    ASSERT_EQ(YFFTRealInitAlloc_Sse2(&spec, 14, 8, 0), YVecOk);
    std::vector<float> x(1 << 14, 0.25f);
    const int released = CountingHooks::releases;
    EXPECT_EQ(YFFTRealForward_Sse2(x.data(), spec, nullptr), YVecOk);
    // The temporary work block is given back before the call returns, so each call costs one
    // request and one release.
    EXPECT_EQ(CountingHooks::releases, released + 1);
    const std::vector<float> snapshot = x;
    // Every request from now on fails, so the two transforms below cannot get work memory and must
    // stop before they touch the data.
    CountingHooks::failFrom = CountingHooks::allocations;
    EXPECT_EQ(YFFTRealForward_Sse2(x.data(), spec, nullptr), YVecErrNoMemory);
    EXPECT_EQ(YFFTRealInverse_Sse2(x.data(), spec, nullptr), YVecErrNoMemory);
    EXPECT_EQ(x, snapshot) << "a failed transform wrote its data";
    CountingHooks::failFrom = -1;
    YFFTRealFree(spec);
}

// At levels 1 to 4 every medium order needs work: a missing buffer costs one allocation per call,
// and a failed one leaves the data as it was.
TEST_F(YFFTMemoryTest, MediumOrdersOfLevels1To4AllocateTheirWorkPerCallAndFailCleanly)
{
    YFFTForEachVectorLevel(
        [&](int level)
        {
            const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
            for (int order : {9, YFFTLastMediumOrder(level)})
            {
                YFFTRealSpec* spec = nullptr;
                ASSERT_EQ(e.initAlloc(&spec, order, 1, 0), YVecOk);
                int size = 0;
                EXPECT_EQ(YFFTRealGetBufferSize(spec, &size), YVecOk);
                // Each of the 2^(order-1) complex points takes 8 bytes, and 32 more allow for
                // alignment: order 9 gives 8 * 256 + 32 = 2080.
                EXPECT_EQ(size, (8 << (order - 1)) + 32);
                std::vector<float> x(std::size_t(1) << order, 0.25f);
                const int allocations = CountingHooks::allocations;
                const int releases = CountingHooks::releases;
                EXPECT_EQ(e.forward(x.data(), spec, nullptr), YVecOk);
                EXPECT_EQ(e.inverse(x.data(), spec, nullptr), YVecOk);
                // One request for the forward call and one for the inverse: the block is not kept
                // in the record between calls.
                EXPECT_EQ(CountingHooks::allocations, allocations + 2);
                EXPECT_EQ(CountingHooks::releases, releases + 2);
                const std::vector<float> snapshot = x;
                CountingHooks::failFrom = CountingHooks::allocations;
                EXPECT_EQ(e.forward(x.data(), spec, nullptr), YVecErrNoMemory);
                EXPECT_EQ(e.inverse(x.data(), spec, nullptr), YVecErrNoMemory);
                EXPECT_EQ(x, snapshot) << "a failed transform wrote its data";
                CountingHooks::failFrom = -1;
                std::vector<std::uint8_t> work(size);
                const int before = CountingHooks::allocations;
                EXPECT_EQ(e.forward(x.data(), spec, work.data()), YVecOk);
                EXPECT_EQ(CountingHooks::allocations, before);
                YFFTRealFree(spec);
            }
        });
}

// A transform that is given a work buffer of the reported size never allocates, at every level
// and path: the medium orders, the large orders and, at levels 1 to 4, the tiled bit reversal.
TEST_F(YFFTMemoryTest, TransformsWithASuppliedWorkBufferNeverAllocate)
{
    YVecForEachLevel(
        [](int level)
        {
            const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
            const int lastMedium = YFFTLastMediumOrder(level);
            // These three orders stand for the medium path, the first large order and the first
            // tiled one, which is 21 at level 1 and 20 at levels 2 to 4.
            for (int order : {lastMedium, lastMedium + 1, level == 1 ? 21 : 20})
            {
                SCOPED_TRACE(order);
                YFFTLevelRecord r(level, order, 4);
                std::vector<float> x(std::size_t(1) << order, 0.25f);
                // Taken after the record and its buffers exist, so only requests made by the
                // transforms themselves can change the count.
                const int allocations = CountingHooks::allocations;
                EXPECT_EQ(e.forward(x.data(), r.Spec(), r.Work()), YVecOk);
                EXPECT_EQ(e.inverse(x.data(), r.Spec(), r.Work()), YVecOk);
                EXPECT_EQ(CountingHooks::allocations, allocations);
            }
        });
}

TEST(YFFTRealEntries, StatusesOfTheTransformsAndTheOtherEntries)
{
    YFFTRealSpec* spec = nullptr;
    ASSERT_EQ(YFFTRealInitAlloc(&spec, 8, 1, 0), YVecOk);
    std::vector<float> data(256, 0.0f);
    int size = 0;
    EXPECT_EQ(YFFTRealForward(data.data(), nullptr, nullptr), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealInverse(data.data(), nullptr, nullptr), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealForward(nullptr, spec, nullptr), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealInverse(nullptr, spec, nullptr), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealGetBufferSize(nullptr, &size), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealGetBufferSize(spec, nullptr), YVecErrNullPointer);
    // The entry is picked by the level stored in the record, because an entry of another level
    // could refuse the record itself and hide the null destination.
    EXPECT_EQ(
        YFFTEntriesOfLevel[spec->level].forwardOutOfPlace(data.data(), nullptr, spec, nullptr),
        YVecErrNullPointer);

    spec->id = 5;
    // The data pointer is null as well, so this status shows that the id is checked before the
    // data.
    EXPECT_EQ(YFFTRealForward(nullptr, spec, nullptr), YVecErrWrongContext);
    EXPECT_EQ(YFFTRealInverse(nullptr, spec, nullptr), YVecErrWrongContext);
    EXPECT_EQ(YFFTRealGetBufferSize(spec, &size), YVecErrWrongContext);
    EXPECT_EQ(YFFTRealFree(spec), YVecErrWrongContext);
    // The refused Free left the record alive. Its id has to be put back, or the last Free could
    // not release the memory.
    spec->id = YFFTRealSpecId;

    // A record laid out for another level is refused rather than read with the wrong layout.
    BuiltSpec level1(1, 8);
    EXPECT_EQ(YFFTRealForward_Sse2(data.data(), level1.spec, nullptr), YVecErrWrongContext);
    EXPECT_EQ(YFFTRealInverse_Sse2(data.data(), level1.spec, nullptr), YVecErrWrongContext);

    EXPECT_EQ(YFFTRealFree(nullptr), YVecErrNullPointer);
    EXPECT_EQ(YFFTRealFree(spec), YVecOk);

    // A record in the caller's memory: Free ends it and releases nothing.
    BuiltSpec own(0, 8);
    EXPECT_EQ(YFFTRealFree_Sse2(own.spec), YVecOk);
    // Clearing the id makes the ended record unusable, although its memory still belongs to the
    // caller and can be read here.
    EXPECT_EQ(own.spec->id, 0u);
    EXPECT_EQ(YFFTRealForward(data.data(), own.spec, nullptr), YVecErrWrongContext);
}

// The transforms move the caller's work pointer to its next 32-byte boundary, so a buffer of the
// reported size is enough from any 4-byte offset, and nothing after it is written.
TEST(YFFTRealEntries, ReportedWorkSizeIsEnoughFromAnyOffset)
{
    for (int order : {14, 16, 19, 22})
    {
        SCOPED_TRACE(order);
        YFFTRealSpec* spec = nullptr;
        ASSERT_EQ(YFFTRealInitAlloc(&spec, order, 4, 0), YVecOk);
        int size = 0;
        ASSERT_EQ(YFFTRealGetBufferSize(spec, &size), YVecOk);
        ASSERT_GT(size, 0);
        std::vector<float> x(std::size_t(1) << order, 0.5f);
        for (unsigned offset : {4u, 8u, 12u})
        {
            // The buffer has exactly the reported size. A pointer 4 bytes past a boundary moves up
            // by 28, which the extra 32 bytes absorb; a work area without them would run into the
            // guards.
            YVecGuardedBuffer work(size, offset);
            EXPECT_EQ(YFFTRealForward(x.data(), spec, work.Data()), YVecOk);
            EXPECT_EQ(YFFTRealInverse(x.data(), spec, work.Data()), YVecOk);
            EXPECT_TRUE(work.CheckGuards());
        }
        YFFTRealFree(spec);
    }
}

// Level 1 at order 26 (m = 25 = 8 + (17 = 3 + 14)) uses two depths, level 2 one (its inner
// order 17 is plain). The records are near a gigabyte, so this runs with VELLUMBRA_LONG_TESTS=1.
TEST(YFFTRealTables, LongLargestOrdersOfLevels1And2)
{
    if (!YFFTLongTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_LONG_TESTS=1 to build the order-26 records";
    }
    {
        // The inner scope frees this record before the next one is built, so the two very large
        // blocks are not held at the same time.
        BuiltSpec level1(1, 26);
        EXPECT_NE(level1.spec->decompositionTwiddles[0], nullptr);
        EXPECT_NE(level1.spec->decompositionTwiddles[1], nullptr);
        EXPECT_EQ(level1.spec->decompositionTwiddles[2], nullptr);
        // Level 1 splits its rows of 2^17 points once more and so gets by with 262144 bytes, while
        // level 2 keeps these rows whole and needs 8 * 2^17 = 1048576.
        EXPECT_EQ(level1.spec->workSize, 8 << 15);
    }
    BuiltSpec level2(2, 26);
    EXPECT_NE(level2.spec->decompositionTwiddles[0], nullptr);
    EXPECT_EQ(level2.spec->decompositionTwiddles[1], nullptr);
    EXPECT_EQ(level2.spec->workSize, 8 << 17);
}
