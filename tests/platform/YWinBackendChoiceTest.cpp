/*
 * Tests which backend is chosen for a given setting, and whose clipboard is used while a platform
 * exists. The choice is driven by a fake opener that counts its calls and fails on demand through
 * two globals, which the loop sets again before each case. The clipboard test goes through the
 * global YClipboard functions before and after a platform's end.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/YWinBackendChoice.h"
#include "platform/YWinPlatform.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "tests/platform/MinimalBackend.h"

using namespace ywin;

namespace
{

int g_opened = 0;
bool g_displayOpens = false;

std::unique_ptr<Backend> OpenFakeDisplay()
{
    ++g_opened;
    return g_displayOpens ? std::make_unique<MinimalBackend>("display") : nullptr;
}

} // namespace

TEST(YWinBackendChoiceTest, TheDisplayUnlessTheSettingSaysHeadlessOrItDoesNotOpen)
{
    struct Case
    {
        const char* setting;
        bool displayOpens;
        const char* chosen;
        int opened;
    };
    // The word headless matches in any case but only as a whole: headless2 still tries the
    // display. When it matches, the display is not even opened; when the display fails, one
    // attempt is made before falling back.
    const std::vector<Case> cases = {
        {nullptr, true, "display", 1},     {"", true, "display", 1},
        {"x11", true, "display", 1},       {"headless", true, "headless", 0},
        {"HeadLess", true, "headless", 0}, {"headless2", true, "display", 1},
        {nullptr, false, "headless", 1},   {"x11", false, "headless", 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.setting == nullptr ? "(no setting)" : test.setting);
        g_opened = 0;
        g_displayOpens = test.displayOpens;
        const std::unique_ptr<Backend> backend = ChooseBackend(test.setting, &OpenFakeDisplay);
        ASSERT_NE(backend, nullptr);
        EXPECT_STREQ(backend->GetName(), test.chosen);
        EXPECT_EQ(g_opened, test.opened);
    }
}

namespace
{

class RecordingClipboard final : public YClipboard::Backend
{
public:
    void SetData(int32_t format, const void* data, int32_t size) override
    {
        lastFormat = format;
        lastSize = size;
        (void)data;
    }
    // Answers with an empty block, so the two bytes read back at the end of the test cannot have
    // come from here.
    YSharedMemoryBlock GetData(int32_t) override { return YSharedMemoryBlock(); }

    int32_t lastFormat = 0;
    int32_t lastSize = 0;
};

} // namespace

TEST(BackendClipboardTest, ABackendsClipboardServesWhileItsPlatformLives)
{
    // Declared outside the platform's scope because the backend keeps a plain pointer to it.
    RecordingClipboard system;
    const int32_t format = YClipboard::RegisterFormat("KorvantaColor");
    const uint8_t bytes[] = {1, 2, 3};
    {
        Platform platform(std::make_unique<MinimalBackend>("display", &system));
        YClipboard::SetData(format, YSharedMemoryBlock::Borrow(bytes, 3));
        EXPECT_EQ(system.lastFormat, format);
        EXPECT_EQ(system.lastSize, 3);
    }
    // Two bytes instead of three tell the stores apart: the recorder must still show 3 while the
    // read below gives 2.
    YClipboard::SetData(format, YSharedMemoryBlock::Borrow(bytes, 2));
    EXPECT_EQ(system.lastSize, 3) << "the in-process store is back";
    YSharedMemoryBlock block;
    YClipboard::GetData(format, block);
    EXPECT_EQ(block.GetSize(), 2);
}
