/*
 * Checks that invalidating a display reaches the installed hook only while a window system object
 * is stored in YWindowsInstance. One test walks through the combinations of hook and window
 * system, and a recording hook collects what gets through.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/YObject.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YWindowsModule.h"

namespace
{

struct RecordingHook : YPluginEditorHook
{
    void InvalidateDisplay(YObject* display) override { invalidated.push_back(display); }
    std::vector<YObject*> invalidated;
};

TEST(YPluginEditorHookTest, DoesNothingWithoutAWindowSystem)
{
    RecordingHook hook;
    YObject display;
    ASSERT_EQ(YWindowsInstance.load(), nullptr);
    YInvalidateDisplay(&display); // no hook, no window system
    YPluginEditorHook* previous = YSetPluginEditorHook(&hook);
    EXPECT_EQ(previous, nullptr);
    YInvalidateDisplay(&display);
    EXPECT_EQ(YGetPluginEditorHook(), nullptr);
    EXPECT_TRUE(hook.invalidated.empty()) << "a hook alone is not a window system";

    YObject windows;
    YWindowsInstance.store(&windows);
    YInvalidateDisplay(&display);
    // A null display is dropped before it reaches the hook, so the list at the end holds one entry
    // and not two.
    YInvalidateDisplay(nullptr);
    EXPECT_EQ(YGetPluginEditorHook(), &hook);
    YSetPluginEditorHook(nullptr);
    YInvalidateDisplay(&display); // a window system without a hook
    YWindowsInstance.store(nullptr);
    EXPECT_EQ(hook.invalidated, std::vector<YObject*>{&display});
}

} // namespace
