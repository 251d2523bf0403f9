/*
 * Checks how failures are reported and how the memory helpers treat their edge cases. Failing
 * calls are caught as YException and compared by message and code, while the allocation tests look
 * at contents, null results and page residency. The error-text tests take the standard library's
 * message for the same errno value as their reference, once also under a German locale.
 */
#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"
#include "tests/foundation/TestLocale.h"
#include "tests/foundation/TestStrings.h"

namespace
{
TEST(YException, CopySharesTheMessageAndKeepsTheCode)
{
    YException first(YString::FromAnsi("Error writing to file."), YException::StreamError);
    {
        // The copy dies at the end of this scope, so the checks after it would show a shared text
        // released along with the copy.
        YException copy(first);
        EXPECT_EQ(copy.GetMessage().GetWide(), first.GetMessage().GetWide()) << "shared text";
        EXPECT_EQ(copy.GetCode(), 256);
    }
    EXPECT_EQ(Chars(first.GetMessage()), u"Error writing to file.");
    EXPECT_EQ(first.GetCode(), 256);
    EXPECT_EQ(YException("x").GetCode(), 0);
}

TEST(YException, StandardFailuresArriveUnchanged)
{
    try
    {
        YThrowIndexOutOfRange();
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Index out of range.");
        EXPECT_EQ(e.GetCode(), 0);
    }
    try
    {
        // Unlike free, YFree throws on null, so a caller that may hold no block has to test for
        // that first.
        YFree(nullptr);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetMessage(), "NULL cannot be released.");
        EXPECT_EQ(e.GetCode(), 0);
    }
}

TEST(YException, OutOfMemoryIsReported)
{
    // A text whose block size has no 32-bit form.
    YString s;
    EXPECT_THROW(s.Reserve(0x7FFFFFFF), YException);
#ifdef __SANITIZE_ADDRESS__
    // The skip leaves the test here, so under this sanitizer only the Reserve check above has run.
    GTEST_SKIP() << "the sanitizer's allocator aborts instead of answering null";
#endif
    try
    {
        // More than any machine has: the allocator answers null.
        void* p = YAllocate(~uint64_t{0} >> 1);
        YFree(p);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Out of memory.");
    }
    EXPECT_THROW(YAllocateZeroed(~uint64_t{0} >> 1), YException);
}

TEST(YMemory, ZeroedBlocksHoldZeros)
{
    for (uint64_t size : {uint64_t{0}, uint64_t{5}, uint64_t{1} << 24})
    {
        auto* p = static_cast<uint8_t*>(YAllocateZeroed(size));
        ASSERT_NE(p, nullptr);
        // A stride just under 4096 samples a large block at shifting offsets within its pages:
        // 2^24 bytes take about 4100 reads instead of 16 million.
        for (uint64_t i = 0; i < size; i += 4093)
            ASSERT_EQ(p[i], 0) << i;
        // The stride can miss the last byte, and for size 0 the index size - 1 would wrap around.
        if (size > 0)
        {
            EXPECT_EQ(p[size - 1], 0);
        }
        YFree(p);
    }
}

TEST(YMemory, ReallocateCases)
{
    EXPECT_EQ(YReallocate(nullptr, 0), nullptr);
    void* p = YReallocate(nullptr, 16);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "0123456789abcdef", 16);
    p = YReallocate(p, 4096);
    EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0) << "contents kept";
    // The block is gone after this call, so p must not be passed to YFree as well.
    EXPECT_EQ(YReallocate(p, 0), nullptr) << "size 0 frees";
    void* zero = YAllocate(0);
    // A zero-sized allocation still yields a block that has to be freed, whereas
    // YReallocate(nullptr, 0) yields null.
    EXPECT_NE(zero, nullptr);
    YFree(zero);
}

// Populating must keep every byte of the range and of its neighbours, for ranges that start and
// end inside pages, span none, or are empty; and it must leave the whole pages of a fresh
// mapping resident where the system takes the request.
TEST(YMemory, PopulatedPagesKeepTheirContentsAndBecomeResident)
{
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    std::vector<uint8_t> block(8 * page);
    // The pattern runs 3, 10, 17 and so on, so a zeroed page or a byte moved to its neighbour's
    // place shows up in the comparison.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::vector<uint8_t> before = block;
    // Offsets count from the vector's start, which need not lie on a page boundary.
    const struct
    {
        uint64_t offset, size;
    } ranges[] = {{0, 0}, {1, page - 1}, {3, page}, {page / 2, 3 * page}, {0, block.size()},
                  {page + 5, 2 * page + page / 3}};
    for (const auto& range : ranges)
    {
        YPopulatePages(block.data() + range.offset, range.size);
        ASSERT_EQ(block, before) << range.offset << " + " << range.size;
    }
    YPopulatePages(nullptr, 4 * page);

    const size_t pages = 16;
    void* mapped =
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* start = static_cast<uint8_t*>(mapped);
    // From the middle of the first page to the middle of the last: the whole pages between.
    YPopulatePages(start + page / 2, (pages - 1) * page);
    // A fresh anonymous mapping has no resident pages until something touches them, so mincore
    // shows what the populate call did.
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(mapped, pages * page, resident.data()), 0);
    // Page 1 stands for the whole request: if it is not resident, the loop is passed over and the
    // test ends as skipped, after the remaining checks.
    const bool taken = (resident[1] & 1) != 0;
    // The range runs from 0.5 to 15.5 pages, so pages 1 to 14 lie wholly inside it.
    for (size_t i = 1; i + 1 < pages && taken; ++i)
        EXPECT_TRUE(resident[i] & 1) << "page " << i;
    EXPECT_FALSE(resident[0] & 1) << "a page only partly in the range stays untouched";
    EXPECT_FALSE(resident[pages - 1] & 1);
    // Reading brings pages in, so this has to come after the residency checks.
    for (size_t i = 0; i < pages * page; i += 997)
        ASSERT_EQ(start[i], 0) << i;
    // Unmapping comes before the skip, which returns from the test.
    munmap(mapped, pages * page);
    if (!taken)
        GTEST_SKIP() << "this system does not populate on request";
}

// Growing past the capacity, shrinking and keeping the size: every value becomes zero, a
// shorter vector keeps its allocation.
TEST(YMemory, AssignedZerosReplaceWhatTheVectorHeld)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (size_t from : {size_t{0}, size_t{3}, 4 * page})
    {
        for (size_t to : {size_t{0}, size_t{1}, from, 5 * page + 3})
        {
            // The nonzero fill makes any element that was not overwritten visible.
            std::vector<double> values(from, -1.5);
            const size_t capacity = values.capacity();
            YAssignZeros(values, to);
            ASSERT_EQ(values.size(), to) << from << " to " << to;
            // Comparing bits instead of values also rejects -0.0, which equals 0.0 as a double.
            for (size_t i = 0; i < to; ++i)
                ASSERT_EQ(std::bit_cast<uint64_t>(values[i]), 0u)
                    << from << " to " << to << " at " << i;
            // From 3 elements, the targets 0, 1 and 3 must keep the allocation; 5 * page + 3 has
            // to grow it.
            if (to <= capacity)
            {
                EXPECT_EQ(values.capacity(), capacity) << from << " to " << to;
            }
        }
    }
}

TEST(YTranslate, ReturnsTheTextWhileNoTableIsInstalled)
{
    YString text = "Out of memory.";
    EXPECT_EQ(YTranslate(text).GetLiteral(), text.GetLiteral());
    EXPECT_EQ(YTranslate(Heap(u"Close"), "Menu"), "Close");
}

TEST(YLastErrorText, DescribesErrnoValues)
{
    // Zero is no error, so it gets a fixed text instead of the system's message.
    EXPECT_EQ(YGetLastErrorText(0), "No error description available.");
    for (int error : {ENOENT, EACCES, ENOSPC, EINVAL})
        EXPECT_EQ(YGetLastErrorText(error),
                  YString::FromAnsi(std::generic_category().message(error).c_str()));
}

TEST(YLastErrorText, DescribesTheFailedCall)
{
    int fd = ::open("/nonexistent-folder/file.txt", O_RDONLY);
    ASSERT_EQ(fd, -1);
    // Without an argument the text comes from errno as the failed open left it, so no call that
    // could change errno may come in between.
    YString text = YGetLastErrorText();
    EXPECT_EQ(text, YString::FromAnsi(std::generic_category().message(ENOENT).c_str()));
    errno = ENOSPC;
    EXPECT_EQ(YGetSystemErrorText(), YGetLastErrorText(ENOSPC));
}

// A host may switch the process to the user's locale; the system's text then
// comes in its language and encoding, and must arrive as proper characters.
TEST_F(GermanLocale, ErrorTextIsDecodedFromTheLocaleEncoding)
{
    for (int error : {ENOENT, EINVAL, ENOTEMPTY, EACCES})
    {
        std::string bytes = std::generic_category().message(error);
        // A multibyte text never has more characters than bytes, so one element per byte plus the
        // terminator is enough.
        std::wstring reference(bytes.size() + 1, L'\0');
        size_t length = std::mbstowcs(reference.data(), bytes.c_str(), reference.size());
        ASSERT_NE(length, static_cast<size_t>(-1));
        // Cuts off the unused padding: in UTF-8, for example, ü takes two bytes but becomes one
        // character.
        reference.resize(length);
        // Copying element by element is valid only for characters that fit one UTF-16 unit, as
        // German letters do.
        std::u16string expected(reference.begin(), reference.end());
        EXPECT_EQ(Chars(YGetLastErrorText(error)), expected) << bytes;
    }
}

TEST(YShowSystemWarning, WritesTheTextToStandardError)
{
    testing::internal::CaptureStderr();
    YShowSystemWarning("Could not load required resources.");
    // The function adds the line break itself; the text passed in has none.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not load required resources.\n");
}
} // namespace
