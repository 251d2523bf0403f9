#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "foundation/YException.h"
#include "services/YClipboard.h"
#include "tests/services/TestFolder.h"

namespace
{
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

    YClipboard::SetData(b, Bytes("FF00FF00"));
    try
    {
        YClipboard::GetData(a, got);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "No data present in clipboard. ");
    }
    YClipboard::GetData(b, got);
    EXPECT_EQ(TextOf(got), "FF00FF00");
}
} // namespace
