#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "foundation/YException.h"
#include "services/YClipboard.h"
#include "tests/services/TestFolder.h"

namespace
{
// Names are matched without regard to case: the lower-case spelling gets the number of the first
// registration. An empty name gets 0, so 0 can't stand for a registered format, and a number
// without a registered name gives an empty name.
TEST(YClipboard, RegisteredNamesKeepTheirNumbers)
{
    int32_t settings = YClipboard::RegisterFormat("YAudioPluginSettings");
    int32_t color = YClipboard::RegisterFormat("KorvantaColor");
    EXPECT_NE(settings, 0);
    EXPECT_NE(color, 0);
    EXPECT_NE(settings, color);
    EXPECT_EQ(YClipboard::RegisterFormat("YAudioPluginSettings"), settings);
    EXPECT_EQ(YClipboard::RegisterFormat(YString::FromAnsi("yaudiopluginsettings")), settings);
    EXPECT_EQ(Text(YClipboard::GetFormatName(color)), "KorvantaColor");
    EXPECT_TRUE(YClipboard::GetFormatName(1).IsEmpty());
    EXPECT_EQ(YClipboard::RegisterFormat(YString()), 0);
}

// The block is exactly as long as the text, with no terminator added, so a test decides for itself
// whether zero bytes are part of the data.
YSharedMemoryBlock Bytes(const std::string& text)
{
    YSharedMemoryBlock block = YSharedMemoryBlock::Allocate(static_cast<int32_t>(text.size()));
    std::memcpy(block.GetData(), text.data(), text.size());
    return block;
}

std::string TextOf(const YSharedMemoryBlock& block)
{
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(block.GetSize()));
}

TEST(YClipboard, HoldsOneFormatAtATime)
{
    int32_t a = YClipboard::RegisterFormat("KorvantaMultiParameter");
    int32_t b = YClipboard::RegisterFormat("KorvantaColor");
    YClipboard::SetData(a, Bytes("<settings/>"));
    YSharedMemoryBlock got;
    YClipboard::GetData(a, got);
    EXPECT_EQ(TextOf(got), "<settings/>");

    YClipboard::SetData(a, YSharedMemoryBlock::Allocate(0));
    YClipboard::GetData(a, got);
    EXPECT_EQ(TextOf(got), "<settings/>") << "an empty block changes nothing";

    // Storing under b drops what was held under a, so the next read of a must throw instead of
    // giving the old settings.
    YClipboard::SetData(b, Bytes("FF00FF00"));
    try
    {
        YClipboard::GetData(a, got);
        FAIL();
    }
    catch (const YException& e)
    {
        // The message ends in a space because the backend's own reason is appended there, and here
        // it adds none.
        EXPECT_EQ(Text(e.GetMessage()), "No data present in clipboard. ");
    }
    YClipboard::GetData(b, got);
    EXPECT_EQ(TextOf(got), "FF00FF00");
}

TEST(YClipboard, ReadingGivesAPrivateCopy)
{
    int32_t format = YClipboard::RegisterFormat("KorvantaColor");
    YClipboard::SetData(format, Bytes("12345678"));
    YSharedMemoryBlock other = Bytes("other");
    // Both variables start from the same block. If GetData filled the memory that got refers to at
    // that moment, other would change along with it.
    YSharedMemoryBlock got = other;
    YClipboard::GetData(format, got);
    EXPECT_EQ(TextOf(other), "other") << "the other holder keeps its data";
    EXPECT_EQ(TextOf(got), "12345678");
    static_cast<char*>(got.GetData())[0] = 'X';
    YSharedMemoryBlock again;
    YClipboard::GetData(format, again);
    EXPECT_EQ(TextOf(again), "12345678") << "writing into a read block changes no clipboard";
}

// A clipboard that holds one block under one format and says, per format, why it has
// nothing else.
class OneFormatClipboard final : public YClipboard::Backend
{
public:
    void SetData(int32_t format, const void* data, int32_t size) override
    {
        held = format;
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    // The format is noted before the check, so that a failed request is remembered too;
    // GetMissingText builds its answer from it. An empty block means the format is not held.
    YSharedMemoryBlock GetData(int32_t format) override
    {
        lastAsked = format;
        if (format != held)
            return YSharedMemoryBlock();
        return Bytes(bytes);
    }
    YString GetMissingText() override
    {
        return lastAsked == YClipboard::CF_TEXT ? YString("no 8-bit text")
                                                : YString("no UTF-16 text");
    }

    int32_t held = 0;
    int32_t lastAsked = 0;
    std::string bytes;
};

// Installs a backend for one scope and takes it out again with null, on early returns too. The
// clipboard is given the backend's address, so the backend must be declared first: it is then
// destroyed after this object.
struct InstalledClipboard
{
    explicit InstalledClipboard(YClipboard::Backend& backend) { YClipboard::SetBackend(&backend); }
    ~InstalledClipboard() { YClipboard::SetBackend(nullptr); }
};

TEST(YClipboard, TextIsUnicodeTextElseLatin1Text)
{
    OneFormatClipboard clipboard;
    InstalledClipboard installed(clipboard);
    struct Case
    {
        const char* name;
        int32_t format;
        std::string bytes;
        std::u16string text;
    };
    // Explicit lengths keep the zero bytes inside the strings. In the first case the 12 bytes are
    // six little-endian units: c, a, f, é, a zero and x, and the text must stop before the zero.
    // In the second the fifth byte is half a unit and is dropped.
    const Case cases[] = {
        {"UTF-16 up to its terminator", YClipboard::CF_UNICODETEXT,
         std::string("c\0a\0f\0\xE9\0\0\0x\0", 12), u"caf\u00E9"},
        {"UTF-16 without terminator", YClipboard::CF_UNICODETEXT,
         std::string("o\0k\0!", 5), u"ok"},
        {"8-bit text as Latin-1", YClipboard::CF_TEXT, std::string("caf\xE9\0x", 6),
         u"caf\u00E9"},
        {"8-bit text ended by the block", YClipboard::CF_TEXT, "plain", u"plain"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // For the CF_TEXT cases the backend answers the UTF-16 request with an empty block, which
        // makes GetText go on to the 8-bit text.
        YClipboard::SetData(test.format, Bytes(test.bytes));
        const YString text = YClipboard::GetText();
        EXPECT_EQ(std::u16string(text.GetWide(), static_cast<size_t>(text.Length())), test.text);
    }
}

TEST(YClipboard, AnEmptyClipboardHasNoTextAndSaysWhyForTheSecondAttempt)
{
    OneFormatClipboard clipboard;
    InstalledClipboard installed(clipboard);
    try
    {
        YClipboard::GetText();
        FAIL();
    }
    catch (const YException& e)
    {
        // The reason names the format asked for last, so this text also shows the order: UTF-16
        // first, then 8-bit.
        EXPECT_EQ(Text(e.GetMessage()), "No data present in clipboard. no 8-bit text");
    }
}
} // namespace
