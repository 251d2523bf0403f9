#pragma once

// Shared test harness for the vector primitives: run a test at every level the
// processor has, guard buffers with canaries at every offset modulo 16, make
// special values, and compare results byte for byte.
//
// A new family (see vector/CMakeLists.txt for its source files) tests each
// primitive with one table-driven test, for example:
//
//   TEST(YVecFoo, MatchesTheScalarRuleAtEveryLevel)
//   {
//       const auto entries = YVEC_TEST_ENTRIES(YVecFoo);
//       for (int len : YVecTestLengths({2048, 2049}))
//           for (unsigned offset = 0; offset < 16; offset += 4)
//           {
//               const std::vector<std::uint32_t> src = YVecRandomFloatBits(len, YVecTestRandom());
//               const std::vector<std::uint8_t> expected = /* scalar rule */;
//               YVecForEachLevel(entries, [&](int level, auto entry) {
//                   YVecGuardedBuffer dst(4 * len, offset);
//                   ASSERT_EQ(YVecOk, entry(..., dst.As<float>(), len));
//                   EXPECT_TRUE(dst.CheckGuards());
//                   EXPECT_TRUE(YVecSameBytes(expected, dst));
//               });
//           }
//   }
//
// YVecForEachLevel skips levels the processor lacks, pins MXCSR to 0x1F80 (no
// flush-to-zero, no denormals-are-zero) and names the level in failures. A run
// prints which levels the library chose and which levels ran; with
// VELLUMBRA_EXPECT_VECTOR_LEVEL set (as on an emulated processor) it fails when
// the library's own level selection chose another level.

#include "vector/YVecDispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

const char* YVecLevelName(int level);
// Whether this processor (and its operating system) can run a level. Tests run levels through
// YVecForEachLevel or YVecAtLevel only, never a level this says no to.
bool YVecLevelSupported(int level);
// Notes that a test ran a level; the run's log ends with the levels that ran.
void YVecNoteLevelRan(int level);

// Sets MXCSR to 0x1F80 for its lifetime and then restores the caller's.
class YVecScopedMxcsr
{
public:
    YVecScopedMxcsr();
    ~YVecScopedMxcsr();
    YVecScopedMxcsr(const YVecScopedMxcsr&) = delete;
    YVecScopedMxcsr& operator=(const YVecScopedMxcsr&) = delete;

private:
    unsigned saved_;
};

// A float's bit pattern, and the float of a bit pattern.
inline std::uint32_t YVecBitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float YVecFloatOf(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The entry that serves each level, indexed by level (a build serves the levels up to the
// next build of its family).
template <typename Fn> using YVecEntryList = std::array<Fn*, YVecLevelCount>;

template <typename F>
YVecEntryList<std::remove_pointer_t<F>> YVecEntriesOf(const YVecSlotTable<F>& slots)
{
    YVecEntryList<std::remove_pointer_t<F>> entries{};
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        entries[level] = slots.slot[level];
    }
    return entries;
}

// The entries of a primitive or a family of kernels declared with YVEC_DECLARE (or
// YVEC_DECLARE_BUILDS), as its dispatch table holds them.
#define YVEC_TEST_ENTRIES(name) YVecEntriesOf(YVecSlots(name##Family()))

// Calls body(level) for every level the processor has.
template <typename Body> void YVecForEachLevel(Body&& body)
{
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        if (!YVecLevelSupported(level))
        {
            continue;
        }
        YVecNoteLevelRan(level);
        SCOPED_TRACE(std::string("level ") + std::to_string(level) + " (" + YVecLevelName(level) +
                     ")");
        YVecScopedMxcsr mxcsr;
        body(level);
    }
}

// Calls body() when the processor has the level (for a test of one level's own kernels) and
// tells whether it did.
template <typename Body> bool YVecAtLevel(int level, Body&& body)
{
    bool ran = false;
    YVecForEachLevel(
        [&](int each)
        {
            if (each == level)
            {
                body();
                ran = true;
            }
        });
    return ran;
}

// Calls body(level, entry) with the entry of each level the processor has.
template <typename Fn, typename Body>
void YVecForEachLevel(const YVecEntryList<Fn>& entries, Body&& body)
{
    YVecForEachLevel([&](int level) { body(level, entries[level]); });
}

// A block of bytes placed at a chosen offset from a 64-byte boundary (0 to 63;
// the offset modulo 16 for the 16-byte kernels, modulo 32 for the 32-byte
// ones) with canary bytes on both sides. The block starts filled with a
// poison pattern, so bytes a kernel forgot to write show up as well.
class YVecGuardedBuffer
{
public:
    static constexpr std::size_t GuardBytes = 64;
    static constexpr std::uint8_t Poison = 0xEE;

    YVecGuardedBuffer(std::size_t bytes, unsigned offset);

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // The block as an array of T; the address may be misaligned for T, so
    // read results through Bytes() or YVecSameBytes.
    template <typename T> T* As() { return reinterpret_cast<T*>(data_); }
    std::vector<std::uint8_t> Bytes() const { return {data_, data_ + size_}; }
    void Assign(const void* bytes, std::size_t count);

    // Success when no canary byte on either side changed.
    testing::AssertionResult CheckGuards() const;
    // Success when, besides, the block still holds the poison from byte
    // `from` on (a kernel wrote only its first bytes).
    testing::AssertionResult CheckUnwrittenFrom(std::size_t from) const;

private:
    static std::uint8_t Canary(std::size_t i);

    std::vector<std::uint8_t> storage_;
    std::uint8_t* data_;
    std::size_t size_;
};

// A guarded block holding the given floats at the given offset.
inline YVecGuardedBuffer YFloatBlock(const std::vector<float>& values, unsigned offset)
{
    YVecGuardedBuffer block(values.size() * sizeof(float), offset);
    block.Assign(values.data(), values.size() * sizeof(float));
    return block;
}

// The floats of a block, read byte-wise since it may be misaligned.
inline std::vector<float> YFloatsOf(const YVecGuardedBuffer& block)
{
    std::vector<float> values(block.Size() / sizeof(float));
    std::memcpy(values.data(), block.Data(), values.size() * sizeof(float));
    return values;
}

// Bit patterns that the kernels must carry or treat exactly: +-0, +-inf,
// quiet and signalling NaNs with payloads, subnormals, the largest and
// smallest normals, +-1.
std::vector<std::uint32_t> YVecSpecialFloatBits();
std::vector<std::uint64_t> YVecSpecialDoubleBits();

// The harness's fixed-seed generator, so failures repeat.
std::mt19937& YVecTestRandom();
// n random finite values with special values at random positions.
std::vector<std::uint32_t> YVecRandomFloatBits(std::size_t n, std::mt19937& rng);
std::vector<std::uint64_t> YVecRandomDoubleBits(std::size_t n, std::mt19937& rng);
// The same random values as floats.
inline std::vector<float> YVecRandomFloats(std::size_t n, std::mt19937& rng)
{
    std::vector<float> values;
    for (std::uint32_t bits : YVecRandomFloatBits(n, rng))
    {
        values.push_back(YVecFloatOf(bits));
    }
    return values;
}

// Lengths 1 to 70 followed by the given thresholds.
std::vector<int> YVecTestLengths(std::initializer_list<int> thresholds = {});

// Success when the bytes are equal; otherwise names the first differing byte.
testing::AssertionResult YVecSameBytes(const void* expected, const void* actual, std::size_t n);
testing::AssertionResult YVecSameBytes(const std::vector<std::uint8_t>& expected,
                                       const YVecGuardedBuffer& actual);

// Runs produce(level) at every level the processor has and checks that each
// result equals the reference byte for byte (so all levels agree too).
template <typename Produce>
void YVecExpectLevelsMatch(const std::vector<std::uint8_t>& reference, Produce&& produce)
{
    YVecForEachLevel(
        [&](int level)
        {
            const std::vector<std::uint8_t> result = produce(level);
            ASSERT_EQ(reference.size(), result.size());
            EXPECT_TRUE(YVecSameBytes(reference.data(), result.data(), result.size()));
        });
}

// Bytes of a vector of elements.
template <typename T> std::vector<std::uint8_t> YVecBytesOf(const std::vector<T>& values)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
    return {p, p + values.size() * sizeof(T)};
}
