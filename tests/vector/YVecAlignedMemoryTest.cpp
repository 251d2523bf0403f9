/*
 * Tests the 32-byte aligned allocator through its two replaceable hooks. The fixture points the
 * hooks at HookRecorder, which serves a static arena at a chosen misalignment and logs requests
 * and releases, so that block position, requested size and released pointer can be checked
 * exactly. The final test runs without the fixture and uses the hooks that are installed
 * otherwise.
 */
#include "vector/YVecAlignedMemory.h"
#include "vector/YVecAllocationHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Serves the allocation hook from a fixed arena at a chosen offset and
// records what is asked and released.
struct HookRecorder
{
    // The hooks are plain function pointers without a context argument, so the recorder's state is
    // static and SetUp must reset it before each test.
    static inline std::vector<std::uint64_t> requests;
    static inline std::vector<void*> released;
    static inline bool fail = false;
    static inline unsigned offsetMod32 = 0;
    // The arena's own alignment makes offsetMod32 the exact remainder of the returned address
    // modulo 32.
    alignas(64) static inline unsigned char arena[4096];

    static void* Allocate(std::uint64_t bytes)
    {
        // Recorded before any failure, so that a refused request can still be checked for its
        // size.
        requests.push_back(bytes);
        if (fail)
        {
            return nullptr;
        }
        if (bytes + offsetMod32 > sizeof arena)
        {
            return nullptr;
        }
        return arena + offsetMod32;
    }
    // Nothing is returned to the arena; the next Allocate gives the same address again.
    static void Release(void* p) { released.push_back(p); }
};

class YVecAlignedMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        savedAlloc_ = YVecAllocationHook;
        savedRelease_ = YVecReleaseHook;
        HookRecorder::requests.clear();
        HookRecorder::released.clear();
        HookRecorder::fail = false;
        HookRecorder::offsetMod32 = 0;
        YVecAllocationHook = &HookRecorder::Allocate;
        YVecReleaseHook = &HookRecorder::Release;
    }
    void TearDown() override
    {
        // Without this, later tests would allocate from the arena.
        YVecAllocationHook = savedAlloc_;
        YVecReleaseHook = savedRelease_;
    }

private:
    void* (*savedAlloc_)(std::uint64_t) = nullptr;
    void (*savedRelease_)(void*) = nullptr;
};

std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

TEST_F(YVecAlignedMemoryTest, SizesBelowOneAskTheHookForNothing)
{
    for (std::int32_t size : {0, -5, INT32_MIN})
    {
        EXPECT_EQ(nullptr, YVecAlignedAlloc(size));
        EXPECT_EQ(nullptr, YVecAlloc(size));
        EXPECT_EQ(nullptr, YVecAlloc_Avx(size));
    }
    EXPECT_TRUE(HookRecorder::requests.empty());
}

TEST_F(YVecAlignedMemoryTest, BlockStartsAtTheFirst32ByteBoundaryEightBytesIn)
{
    struct Case
    {
        unsigned rawOffset;  // of the heap memory past a 32-byte boundary
        unsigned blockShift; // block start past the raw start
    };
    // The block starts at the first multiple of 32 at or above raw + 8. Offset 24 gives 32, a
    // shift of 8, the smallest; offset 25 gives 33, rounded up to 64, a shift of 39, the largest.
    // Size + 40 bytes therefore always suffice.
    const Case cases[] = {{0, 32}, {8, 24}, {16, 16}, {24, 8}, {1, 31}, {25, 39}, {31, 33}};
    for (const Case& c : cases)
    {
        HookRecorder::offsetMod32 = c.rawOffset;
        HookRecorder::requests.clear();
        HookRecorder::released.clear();
        void* block = YVecAlignedAlloc(1);
        ASSERT_NE(nullptr, block);
        const unsigned char* raw = HookRecorder::arena + c.rawOffset;
        EXPECT_EQ(0u, Address(block) % 32);
        EXPECT_EQ(c.blockShift, Address(block) - Address(raw)) << c.rawOffset;
        ASSERT_EQ(1u, HookRecorder::requests.size());
        EXPECT_EQ(41u, HookRecorder::requests[0]);
        // The block's one byte lies inside the 41 bytes.
        EXPECT_LE(Address(block) + 1, Address(raw) + 41);
        YVecAlignedFree(block);
        ASSERT_EQ(1u, HookRecorder::released.size());
        // The hook must get back the pointer it handed out, not the aligned block start.
        EXPECT_EQ(raw, HookRecorder::released[0]);
    }
}

TEST_F(YVecAlignedMemoryTest, LargestSizeIsCountedWithoutOverflow)
{
    // The arena could not serve this size; only the recorded request matters. INT32_MAX + 40 no
    // longer fits 32 signed bits, so the sum has to be made in 64.
    HookRecorder::fail = true;
    EXPECT_EQ(nullptr, YVecAlignedAlloc(INT32_MAX));
    ASSERT_EQ(1u, HookRecorder::requests.size());
    EXPECT_EQ(std::uint64_t(INT32_MAX) + 40, HookRecorder::requests[0]);
}

TEST_F(YVecAlignedMemoryTest, FailedHookGivesNullAndFreeOfNullDoesNothing)
{
    HookRecorder::fail = true;
    EXPECT_EQ(nullptr, YVecAlloc(100));
    EXPECT_EQ(nullptr, YVecAlloc_Avx(100));
    // Freeing null must not reach the release hook, hence the empty list below.
    YVecAlignedFree(nullptr);
    YVecFree(nullptr);
    YVecFree_Avx(nullptr);
    EXPECT_TRUE(HookRecorder::released.empty());
}

TEST_F(YVecAlignedMemoryTest, LevelEntriesAllocateAndReleaseTheSameWay)
{
    // Each request is 64 + 40 = 104 bytes, and both releases must name the raw start at offset 12.
    HookRecorder::offsetMod32 = 12;
    void* a = YVecAlloc(64);
    void* b = YVecAlloc_Avx(64);
    EXPECT_EQ(a, b); // the arena hands out one address
    EXPECT_EQ((std::vector<std::uint64_t>{104, 104}), HookRecorder::requests);
    YVecFree(a);
    YVecFree_Avx(b);
    EXPECT_EQ((std::vector<void*>{HookRecorder::arena + 12, HookRecorder::arena + 12}),
              HookRecorder::released);
}

TEST(YVecAlignedMemory, HeapBlocksAreAlignedAndUsable)
{
    std::vector<void*> blocks;
    // The sizes run 1, 4, 13, 40, 121, 364, 1093, 3280.
    for (std::int32_t size = 1; size <= 4096; size = size * 3 + 1)
    {
        void* block = YVecAlignedAlloc(size);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, Address(block) % 32) << size;
        std::memset(block, 0xAB, std::size_t(size));
        // Blocks are kept until the loop ends, so all of them are live at once while they are
        // written.
        blocks.push_back(block);
    }
    for (void* block : blocks)
    {
        YVecAlignedFree(block);
    }
}
