/*
 * Checks the zero, copy, set and move primitives, and the byte forms of zero and copy, against
 * expected bytes built with plain C++ and the C library. Apart from the stub test, each test takes
 * tables with one entry point per processor level and repeats the same call at each level. Where a
 * written block is checked level by level, bytes are compared rather than floats, so NaN patterns
 * and the sign of zero count. Guarded buffers show writes outside the block, and the move test
 * also compares the whole arena around it.
 */
#include "vector/YVecMemory.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/companions/YVecCompanions.h"

#include <cmath>
#include <cstring>

namespace
{

// Lengths across the kernels' roads: below and above 16 and 64 bytes, the
// 1 MB fill threshold (262,144 floats, 131,072 doubles), the 524,288-byte
// zero and copy thresholds and the 1 MB copy threshold of levels 2-4.
std::vector<int> FloatLengths()
{
    // 131072 floats are exactly 524,288 bytes and 262144 exactly 1 MB, so each threshold is tried
    // at its value and one float beyond. 262147 leaves three floats, 12 bytes, after the last full
    // 16-byte block.
    return YVecTestLengths({100, 1000, 4099, 131072, 131073, 262144, 262145, 262147});
}

std::vector<int> DoubleLengths()
{
    return YVecTestLengths({100, 1001, 65536, 65537, 131072, 131073});
}

// Offsets modulo 16 to try for a length: all of them for short blocks, a few
// for long ones (the long blocks differ only in their head and tail).
std::vector<unsigned> Offsets(int len)
{
    if (len <= 100)
    {
        return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    }
    // 4, 8 and 12 are whole floats away from a 16-byte boundary, while from 2 and 7 no number of
    // whole floats reaches one.
    return {0, 2, 4, 7, 8, 12};
}

} // namespace

TEST(YVecZero, ClearsExactlyTheBlockAtEveryLevelAndOffset)
{
    const auto floats = YVEC_TEST_ENTRIES(YVecZero);
    const auto doubles = YVEC_TEST_ENTRIES(YVecZeroDouble);
    for (int elementSize : {4, 8})
    {
        for (int len : elementSize == 4 ? FloatLengths() : DoubleLengths())
        {
            const std::vector<std::uint8_t> zeros(std::size_t(len) * elementSize, 0);
            for (unsigned offset : Offsets(len))
            {
                YVecForEachLevel(
                    [&](int level)
                    {
                        YVecGuardedBuffer dst(zeros.size(), offset);
                        const YVecStatus status = elementSize == 4
                                                      ? floats[level](dst.As<float>(), len)
                                                      : doubles[level](dst.As<double>(), len);
                        // A failed ASSERT returns from the enclosing function, which is the lambda
                        // here, so it ends this level's checks without returning from the test
                        // body.
                        ASSERT_EQ(YVecOk, status) << len << " at " << offset;
                        EXPECT_TRUE(dst.CheckGuards()) << len << " at " << offset;
                        EXPECT_TRUE(YVecSameBytes(zeros, dst)) << len << " at " << offset;
                    });
            }
        }
    }
}

// Every tried source offset is paired with every tried destination offset, because a kernel can
// align only one of two pointers whose offsets differ. Short blocks give 16 x 16 = 256 pairs per
// length and level, longer ones 6 x 6 = 36.
TEST(YVecCopy, CopiesTheBitsForEverySourceAndDestinationOffset)
{
    const auto floats = YVEC_TEST_ENTRIES(YVecCopy);
    const auto doubles = YVEC_TEST_ENTRIES(YVecCopyDouble);
    std::mt19937& rng = YVecTestRandom();
    for (int elementSize : {4, 8})
    {
        const std::vector<int> lengths = elementSize == 4
                                             ? YVecTestLengths({100, 1000, 131072, 131075, 262147})
                                             : YVecTestLengths({100, 1001, 65536, 131075});
        for (int len : lengths)
        {
            const std::vector<std::uint8_t> source =
                elementSize == 4 ? YVecBytesOf(YVecRandomFloatBits(std::size_t(len), rng))
                                 : YVecBytesOf(YVecRandomDoubleBits(std::size_t(len), rng));
            for (unsigned srcOffset : Offsets(len))
            {
                // The source is shared by all levels and destination offsets, so a call that
                // changed it would spoil the later ones; the last check of each round holds them
                // to that.
                YVecGuardedBuffer src(source.size(), srcOffset);
                src.Assign(source.data(), source.size());
                for (unsigned dstOffset : Offsets(len))
                {
                    YVecForEachLevel(
                        [&](int level)
                        {
                            YVecGuardedBuffer dst(source.size(), dstOffset);
                            const YVecStatus status =
                                elementSize == 4
                                    ? floats[level](src.As<const float>(), dst.As<float>(), len)
                                    : doubles[level](src.As<const double>(), dst.As<double>(), len);
                            ASSERT_EQ(YVecOk, status);
                            EXPECT_TRUE(dst.CheckGuards())
                                << len << " from " << srcOffset << " to " << dstOffset;
                            EXPECT_TRUE(YVecSameBytes(source, dst))
                                << len << " from " << srcOffset << " to " << dstOffset;
                            EXPECT_TRUE(YVecSameBytes(source, src));
                        });
                }
            }
        }
    }
}

TEST(YVecCopy, AlignedBlocksCopyTheSameBothWaysAroundAPage)
{
    // Both pointers 16-byte aligned with the source 32 bytes ahead of, level
    // with, or 32 bytes behind the destination in their page offsets: the
    // kernels may choose either direction, the bytes must not change.
    std::mt19937& rng = YVecTestRandom();
    const int len = 3000;
    const std::vector<std::uint8_t> source = YVecBytesOf(YVecRandomFloatBits(len, rng));
    // With the destination 64 bytes into its page, the source starts at byte 32, 64, 96 or 4064 of
    // its own. Each shift is a multiple of 16, so both pointers stay aligned.
    for (int shift : {-32, 0, 32, 4000})
    {
        // Room for the page alignment, the destination, the gap, the largest shift and the
        // source.
        std::vector<std::uint8_t> arena(5 * 4096 + 2 * source.size());
        // Adding 4095 and clearing the low 12 bits rounds up to a page start, or keeps an address
        // already on one; at most 4095 bytes of the arena are lost.
        const auto base =
            (reinterpret_cast<std::uintptr_t>(arena.data()) + 4095) & ~std::uintptr_t(4095);
        std::uint8_t* dstBytes = reinterpret_cast<std::uint8_t*>(base) + 64;
        // The block is 12,000 bytes, and 12,000 / 4096 * 4096 is 8192 in integer arithmetic, so
        // the source begins 16,384 bytes plus the shift after the destination. Even at -32 that is
        // 16,352, so the two blocks never overlap.
        std::uint8_t* srcBytes = dstBytes + 2 * 4096 + shift + source.size() / 4096 * 4096;
        std::memcpy(srcBytes, source.data(), source.size());
        const auto entries = YVEC_TEST_ENTRIES(YVecCopy);
        YVecForEachLevel(entries,
                         [&](int, auto entry)
                         {
                             // The arena is shared by the levels, so the destination is cleared
                             // first; otherwise a level that wrote nothing would pass on the bytes
                             // of the one before.
                             std::memset(dstBytes, 0, source.size());
                             ASSERT_EQ(YVecOk, entry(reinterpret_cast<const float*>(srcBytes),
                                                     reinterpret_cast<float*>(dstBytes), len));
                             EXPECT_TRUE(YVecSameBytes(source.data(), dstBytes, source.size()))
                                 << shift;
                         });
    }
}

TEST(YVecCopy, SourceEndingAtTheEndOfAPageIsNotReadBeyond)
{
    // The source sits 12 bytes past a 16-byte boundary and ends exactly where
    // a guard begins; AddressSanitizer and the canaries see any overread.
    std::mt19937& rng = YVecTestRandom();
    // With 16 and 100 floats the source ends 12 bytes past a 16-byte boundary (12 + 64 = 76), so
    // an aligned 16-byte load of its tail would reach 4 bytes beyond the block. With 17 and 1021
    // it ends on a boundary (12 + 68 = 80, 12 + 4084 = 4096).
    for (int len : {16, 17, 100, 1021})
    {
        const std::vector<std::uint8_t> source = YVecBytesOf(YVecRandomFloatBits(len, rng));
        // A heap block that ends with the source; malloc aligns to 16, so
        // the source starts 12 bytes past a boundary.
        std::vector<std::uint8_t> block(source.size() + 12);
        std::uint8_t* srcBytes = block.data() + 12;
        std::memcpy(srcBytes, source.data(), source.size());
        const auto entries = YVEC_TEST_ENTRIES(YVecCopy);
        YVecForEachLevel(entries,
                         [&](int, auto entry)
                         {
                             YVecGuardedBuffer dst(source.size(), 0);
                             ASSERT_EQ(YVecOk, entry(reinterpret_cast<const float*>(srcBytes),
                                                     dst.As<float>(), len));
                             EXPECT_TRUE(YVecSameBytes(source, dst));
                         });
    }
}

TEST(YVecSet, WritesTheValuesBitPatternAtEveryOffset)
{
    const auto floats = YVEC_TEST_ENTRIES(YVecSet);
    const auto doubles = YVEC_TEST_ENTRIES(YVecSetDouble);
    std::mt19937& rng = YVecTestRandom();
    for (int elementSize : {4, 8})
    {
        for (int len : elementSize == 4 ? FloatLengths() : DoubleLengths())
        {
            // Every special value for short blocks, one random value for long.
            std::vector<std::uint64_t> values;
            if (elementSize == 4)
            {
                const auto specials =
                    len <= 8 ? YVecSpecialFloatBits() : YVecRandomFloatBits(1, rng);
                values.assign(specials.begin(), specials.end());
            }
            else
            {
                values = len <= 8 ? YVecSpecialDoubleBits() : YVecRandomDoubleBits(1, rng);
            }
            for (std::uint64_t bits : values)
            {
                std::vector<std::uint8_t> expected(std::size_t(len) * elementSize);
                for (std::size_t i = 0; i < std::size_t(len); ++i)
                {
                    // On a little-endian processor the first four bytes of bits are its low half,
                    // so the same copy yields the float pattern for size 4 and the whole double
                    // for size 8.
                    std::memcpy(&expected[i * elementSize], &bits, std::size_t(elementSize));
                }
                float f;
                double d;
                // Both variables are filled, but only the one of the current element size is
                // passed on. Copying bytes keeps the pattern, where a conversion from the integer
                // would give its numeric value.
                std::memcpy(&f, &bits, 4);
                std::memcpy(&d, &bits, 8);
                for (unsigned offset : Offsets(len))
                {
                    YVecForEachLevel(
                        [&](int level)
                        {
                            YVecGuardedBuffer dst(expected.size(), offset);
                            const YVecStatus status =
                                elementSize == 4 ? floats[level](f, dst.As<float>(), len)
                                                 : doubles[level](d, dst.As<double>(), len);
                            ASSERT_EQ(YVecOk, status);
                            EXPECT_TRUE(dst.CheckGuards()) << len << " at " << offset;
                            EXPECT_TRUE(YVecSameBytes(expected, dst))
                                << len << " at " << offset << " value 0x" << std::hex << bits;
                        });
                }
            }
        }
    }
}

// Source and destination lie in one arena, and shifts that aren't multiples of 4 make an element
// of one straddle two of the other. The reference is memmove on an identical arena.
TEST(YVecMove, OverlappingRangesEndUpAsTheSourceWas)
{
    const auto entries = YVEC_TEST_ENTRIES(YVecMove);
    std::mt19937& rng = YVecTestRandom();
    // Shifts of the destination against the source in bytes: within one
    // element, by whole elements, and apart.
    const int shifts[] = {-4000, -68, -33, -16, -8, -4, -3, -1, 0,
                          1,     2,   4,   5,   12, 16, 31, 64, 4000};
    // 1000 floats are 4000 bytes, so at shifts of -4000 and 4000 the two ranges just touch without
    // sharing a byte, while 100 floats leave a gap.
    for (int len : YVecTestLengths({100, 1000}))
    {
        const std::size_t bytes = std::size_t(len) * 4;
        const std::vector<std::uint8_t> original = YVecBytesOf(YVecRandomFloatBits(len, rng));
        for (int shift : shifts)
        {
            for (unsigned srcOffset : {0u, 1u, 4u, 8u, 12u})
            {
                // The source begins at least 4096 bytes in, so a shift of -4000 still leaves the
                // destination 96 bytes from the start. At the other end it begins at 4096 + 12 +
                // 4000 = 8108 at most, which this room covers.
                const std::size_t room = 8192 + 2 * bytes;
                const std::size_t srcAt = 4096 + srcOffset;
                const std::size_t dstAt = std::size_t(std::ptrdiff_t(srcAt) + shift);
                std::vector<std::uint8_t> expected(room, 0x33);
                std::memcpy(&expected[srcAt], original.data(), bytes);
                // The part of the source that the destination doesn't cover must keep its old
                // bytes. For 100 floats, offset 0 and a shift of 16, bytes 4096 to 4111 keep the
                // first 16 and 4112 to 4511 hold all 400.
                std::memmove(&expected[dstAt], &expected[srcAt], bytes);
                YVecForEachLevel(
                    entries,
                    [&](int, auto entry)
                    {
                        // A move may overwrite its own source, so each level gets a newly filled
                        // arena.
                        YVecGuardedBuffer arena(room, 0);
                        std::memset(arena.Data(), 0x33, room);
                        std::memcpy(arena.Data() + srcAt, original.data(), bytes);
                        ASSERT_EQ(YVecOk,
                                  entry(reinterpret_cast<const float*>(arena.Data() + srcAt),
                                        reinterpret_cast<float*>(arena.Data() + dstAt), len));
                        EXPECT_TRUE(arena.CheckGuards());
                        EXPECT_TRUE(YVecSameBytes(expected.data(), arena.Data(), room))
                            << len << " shifted " << shift << " from " << srcOffset;
                    });
            }
        }
    }
}

TEST(YVecMemory, BadArgumentsAreRefusedPointersFirstAndWriteNothing)
{
    float block[4] = {1, 2, 3, 4};
    double wide[2] = {1, 2};
    const float src[4] = {9, 9, 9, 9};
    const double srcWide[2] = {9, 9};
    // Which pointer a call passes as null: none, the first or the second.
    enum Null
    {
        None,
        First,
        Second
    };
    // Runs one primitive's entries through bad lengths and null pointers; call turns a Null choice
    // and a length into that primitive's argument list. Destinations must be block or wide, as the
    // checks at the end look only there.
    auto expectRefused = [&](const char* what, auto entries, auto call, bool twoPointers)
    {
        YVecForEachLevel(
            [&](int level)
            {
                // INT32_MIN is tried besides -1 because it has no positive counterpart: negating
                // it overflows.
                for (int len : {0, -1, INT32_MIN})
                {
                    EXPECT_EQ(YVecErrBadSize, call(entries[level], None, len)) << what << len;
                }
                for (Null which : {First, Second})
                {
                    if (which == Second && !twoPointers)
                    {
                        continue;
                    }
                    // Length 0 is an error by itself, so getting the null-pointer status here
                    // proves that pointers are tested first; length 4 shows null refused when the
                    // size is fine.
                    EXPECT_EQ(YVecErrNullPointer, call(entries[level], which, 0)) << what;
                    EXPECT_EQ(YVecErrNullPointer, call(entries[level], which, 4)) << what;
                }
            });
        EXPECT_EQ(1.0f, block[0]) << what;
        EXPECT_EQ(4.0f, block[3]) << what;
        EXPECT_EQ(1.0, wide[0]) << what;
        EXPECT_EQ(2.0, wide[1]) << what;
    };
    auto floats = [&](Null which) { return which == None ? block : nullptr; };
    auto doubles = [&](Null which) { return which == None ? wide : nullptr; };
    expectRefused(
        "zero", YVEC_TEST_ENTRIES(YVecZero),
        [&](auto e, Null which, int len) { return e(floats(which), len); }, false);
    expectRefused(
        "zero double", YVEC_TEST_ENTRIES(YVecZeroDouble),
        [&](auto e, Null which, int len) { return e(doubles(which), len); }, false);
    expectRefused(
        "set", YVEC_TEST_ENTRIES(YVecSet),
        [&](auto e, Null which, int len) { return e(7.0f, floats(which), len); }, false);
    expectRefused(
        "set double", YVEC_TEST_ENTRIES(YVecSetDouble),
        [&](auto e, Null which, int len) { return e(7.0, doubles(which), len); }, false);
    auto floatPair = [&](auto e, Null which, int len)
    { return e(which == First ? nullptr : src, which == Second ? nullptr : block, len); };
    expectRefused("copy", YVEC_TEST_ENTRIES(YVecCopy), floatPair, true);
    expectRefused("move", YVEC_TEST_ENTRIES(YVecMove), floatPair, true);
    expectRefused(
        "copy double", YVEC_TEST_ENTRIES(YVecCopyDouble),
        [&](auto e, Null which, int len)
        { return e(which == First ? nullptr : srcWide, which == Second ? nullptr : wide, len); },
        true);
}

TEST(YVecMemory, StubsRunThisProcessorsLevel)
{
    // The stub and the entry of the chosen level give the same bytes; for
    // these primitives every level does, so also check a real effect.
    float block[37];
    // 0x55 in every byte is neither kind of zero, so the values checked below must have been
    // written by the call.
    std::memset(block, 0x55, sizeof block);
    ASSERT_EQ(YVecOk, YVecSet(-0.0f, block, 37));
    for (float v : block)
    {
        // -0.0f equals 0.0f in a comparison, so equality alone would accept a fill with +0.0f.
        EXPECT_TRUE(std::signbit(v) && v == 0.0f);
    }
    float copy[37];
    ASSERT_EQ(YVecOk, YVecCopy(block, copy, 37));
    EXPECT_EQ(0, std::memcmp(block, copy, sizeof block));
    ASSERT_EQ(YVecOk, YVecMove(block, block + 1, 36));
    ASSERT_EQ(YVecOk, YVecZero(block, 37));
    double wide[5];
    ASSERT_EQ(YVecOk, YVecSetDouble(2.5, wide, 5));
    double wideCopy[5];
    ASSERT_EQ(YVecOk, YVecCopyDouble(wide, wideCopy, 5));
    // Element 4 comes after two full 16-byte pairs, so it shows the tail of both the set and the
    // copy.
    EXPECT_EQ(2.5, wideCopy[4]);
    ASSERT_EQ(YVecOk, YVecZeroDouble(wide, 5));
    EXPECT_EQ(0.0, wide[0]);
    EXPECT_EQ(YVecErrNullPointer, YVecCopy(nullptr, copy, 1));
}

TEST(YVecBytes, ByteFormsWriteExactlyTheirCount)
{
    const auto zero = YVEC_TEST_ENTRIES(YVecZeroBytes);
    const auto copy = YVEC_TEST_ENTRIES(YVecCopyBytes);
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({-3, 0, 777}))
    {
        // The length counts bytes here. A negative one gives an empty buffer while the call still
        // receives the original len, so any write at all would land outside the buffer.
        const std::size_t n = len > 0 ? std::size_t(len) : 0;
        const std::vector<std::uint8_t> source = YVecBytesOf(YVecRandomFloatBits(n, rng));
        for (unsigned offset : {0u, 3u, 8u, 13u})
        {
            YVecForEachLevel(
                [&](int level)
                {
                    YVecGuardedBuffer dst(n, offset);
                    zero[level](dst.Data(), len);
                    EXPECT_TRUE(dst.CheckGuards());
                    EXPECT_TRUE(YVecSameBytes(std::vector<std::uint8_t>(n, 0), dst));
                    // Source offsets 5, 8, 13 and 2 go with destination offsets 0, 3, 8 and 13, so
                    // the two pointers never share an alignment.
                    YVecGuardedBuffer src(n, (offset + 5) % 16);
                    src.Assign(source.data(), source.size());
                    copy[level](src.Data(), dst.Data(), len);
                    EXPECT_TRUE(dst.CheckGuards());
                    EXPECT_TRUE(YVecSameBytes(
                        std::vector<std::uint8_t>(source.begin(), source.begin() + n), dst));
                    // Null pointers must be tolerated whatever the length, 777 included. Nothing
                    // is compared afterwards; an access through null would end the run.
                    zero[level](nullptr, len);
                    copy[level](nullptr, dst.Data(), len);
                });
        }
    }
}
