#include <cstring>

#include <gtest/gtest.h>

#include "platform/YWinBackendChoice.h"
#include "platform/headless/YWinHeadlessBackend.h"

using namespace ywin;

namespace
{

int g_opened = 0;
bool g_displayOpens = false;

// A display backend in name only: the choice looks at nothing else.
class FakeDisplay final : public Backend
{
public:
    void Attach(Platform&) override {}
    const char* GetName() const override { return "display"; }
    uint32_t GetTickCount() override { return 0; }
    std::vector<Monitor> GetMonitors() override { return {}; }
    bool CreateNativeWindow(WindowHandle, const NativeWindowState&) override { return true; }
    void DestroyNativeWindow(WindowHandle) override {}
    void UpdateNativeWindow(WindowHandle, const NativeWindowState&, uint32_t) override {}
    bool AttachForeignWindow(WindowHandle, uint64_t, Rect&) override { return false; }
    void Present(WindowHandle, const Rect&, const PixelView&) override {}
    bool CreateCursor(CursorHandle, const CursorImage&) override { return true; }
    void DestroyCursor(CursorHandle) override {}
    void ShowCursor(CursorHandle) override {}
    bool WarpPointer(YPoint) override { return true; }
};

std::unique_ptr<Backend> OpenFakeDisplay()
{
    ++g_opened;
    return g_displayOpens ? std::make_unique<FakeDisplay>() : nullptr;
}

} // namespace

TEST(BackendChoiceTest, TheDisplayUnlessTheSettingSaysHeadlessOrItDoesNotOpen)
{
    struct Case
    {
        const char* setting;
        bool displayOpens;
        const char* chosen;
        int opened;
    };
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
