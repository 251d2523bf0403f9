#pragma once

// Checks for the element-wise primitives: every level, every length of a list, source and
// destination offsets modulo 16 (misaligned for the element type too), guarded buffers, and
// each output element compared with a scalar reference of the per-element rule.

#include "tests/vector/YVecTestHarness.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// Offsets modulo 16 of (destination, first source, second source) to try for a length: every
// destination offset with aligned, 8-byte and odd source offsets for short arrays, and a few
// mixed ones for long arrays, whose runs differ only in their heads and tails.
inline std::vector<std::array<unsigned, 3>> YVecOffsetTriples(int len)
{
    std::vector<std::array<unsigned, 3>> triples;
    if (len > 100)
    {
        return {{0, 0, 0}, {4, 0, 12}, {8, 4, 0}, {12, 8, 4}, {2, 2, 2}, {0, 7, 0}};
    }
    for (unsigned dst = 0; dst < 16; ++dst)
    {
        std::set<unsigned> sources = {0, 4, 8, 12, dst, (dst + 3) % 16};
        for (unsigned src : sources)
        {
            triples.push_back({dst, src, (src + 4 * dst + 8) % 16});
        }
    }
    return triples;
}

// The bit patterns an output element may hold: one, or either of two where the rule leaves the
// choice open (which operand's NaN a sum of two NaNs returns).
struct YVecAllowedBits
{
    std::uint64_t first;
    std::uint64_t second;

    YVecAllowedBits(std::uint64_t bits) : first(bits), second(bits) {}
    YVecAllowedBits(std::uint64_t a, std::uint64_t b) : first(a), second(b) {}
    bool Allows(std::uint64_t bits) const { return bits == first || bits == second; }
};

// The bit pattern of an element of any other type, widened to 64 bits.
template <typename T> std::uint64_t YVecBitsOf(T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// Compares count output elements of type D in out with the reference, and names the first
// element that differs.
template <typename D, typename Reference>
testing::AssertionResult YVecElementsMatch(const std::uint8_t* out, std::size_t count,
                                           Reference&& reference)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        D value;
        std::memcpy(&value, out + i * sizeof(D), sizeof(D));
        const YVecAllowedBits allowed = reference(i);
        if (!allowed.Allows(YVecBitsOf(value)))
        {
            return testing::AssertionFailure()
                   << "element " << i << " of " << count << " is 0x" << std::hex
                   << YVecBitsOf(value) << ", expected 0x" << allowed.first;
        }
    }
    return testing::AssertionSuccess();
}

// The companion kernels of levels 1-4 in their level namespaces, indexed by level; level 5 runs
// level 4's.
#define YVEC_COMPANIONS(name)                                                                      \
    {                                                                                              \
        nullptr, YVEC_IN_LEVELS(name, YVecCompanionBuilds), YVEC_LEVEL_NS(4)::name                 \
    }

// Levels from first to last.
struct YVecLevels
{
    int first = 0;
    int last = YVecLevelCount - 1;
};

// Runs run(level, dst, src1, src2, len) for every level of the range that the processor has,
// with guarded sources holding the first len elements of each input and a guarded destination
// (or, in place, the destination holding the first input and src1 the second). Each output
// element i must match expected(i); nothing outside the blocks may change.
template <typename S, typename D, typename Expected, typename Run>
void YVecExpectMap(const std::vector<int>& lengths, YVecLevels levels, bool inPlace,
                   const std::vector<S>& input1, const std::vector<S>& input2, Expected&& expected,
                   Run&& run)
{
    for (int len : lengths)
    {
        const std::size_t n = std::size_t(len);
        for (const auto& offsets : YVecOffsetTriples(len))
        {
            YVecForEachLevel(
                [&](int level)
                {
                    if (level < levels.first || level > levels.last)
                    {
                        return;
                    }
                    YVecGuardedBuffer src1(n * sizeof(S), offsets[1]);
                    YVecGuardedBuffer src2(n * sizeof(S), offsets[2]);
                    YVecGuardedBuffer dst(n * sizeof(D), offsets[0]);
                    if (inPlace)
                    {
                        dst.Assign(input1.data(), n * sizeof(S));
                        src1.Assign(input2.data(), n * sizeof(S));
                    }
                    else
                    {
                        src1.Assign(input1.data(), n * sizeof(S));
                        src2.Assign(input2.data(), n * sizeof(S));
                    }
                    run(level, dst.Data(), src1.Data(), src2.Data(), len);
                    const std::string where = "length " + std::to_string(len) + ", offsets " +
                                              std::to_string(offsets[0]) + " " +
                                              std::to_string(offsets[1]) + " " +
                                              std::to_string(offsets[2]);
                    EXPECT_TRUE(dst.CheckGuards()) << where;
                    EXPECT_TRUE(src1.CheckGuards()) << where;
                    EXPECT_TRUE(src2.CheckGuards()) << where;
                    EXPECT_TRUE(YVecElementsMatch<D>(dst.Data(), n, expected)) << where;
                });
            if (testing::Test::HasFailure())
            {
                return;
            }
        }
    }
}

// Random float bits for the longest length of a list, special values included.
inline std::vector<std::uint32_t> YVecRandomInputs(const std::vector<int>& lengths)
{
    int longest = 0;
    for (int len : lengths)
    {
        longest = len > longest ? len : longest;
    }
    return YVecRandomFloatBits(std::size_t(longest), YVecTestRandom());
}

inline bool YVecIsNaNBits(std::uint32_t bits)
{
    return (bits & 0x7FFFFFFF) > 0x7F800000;
}

// A NaN as an arithmetic operation returns it: quiet, payload and sign kept.
inline std::uint32_t YVecQuieted(std::uint32_t bits)
{
    return bits | 0x00400000;
}
