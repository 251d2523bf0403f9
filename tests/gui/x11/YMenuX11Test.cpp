// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gui/menus/YMenu.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "platform/x11/YWinX11Backend.h"
#include "tests/gui/StyleTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/x11/X11WindowSystemFixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

// Rows of 20 pixels; nothing drawn.
class RowStyle : public NeutralStyle
{
public:
    int32_t GetSize(int32_t id) override
    {
        // Only the item height matters to these tests; any other size asked for is 0.
        return id == YStyleSizeDefaultListBoxItemHeight ? 20 : 0;
    }
};

// A modal menu on the X server, ended from the keyboard through XTest.
class X11Menus : public X11WindowSystem
{
protected:
    void Press(KeySym symbol)
    {
        const KeyCode key = XKeysymToKeycode(other, symbol);
        XTestFakeKeyEvent(other, key, True, 0);
        XTestFakeKeyEvent(other, key, False, 0);
        // Returns once the server has handled both the press and the release.
        XSync(other, False);
    }

    RowStyle style;
};

TEST_F(X11Menus, AModalMenuIsItsOwnWindowAtThePointerAndEndsFromTheKeyboard)
{
    // The items carry the tags 10, 11 and 12. One Down and Enter choose the second, so the tag is
    // 11 and the result 1; Escape gives the result 2 and leaves the tag at -1.
    const struct
    {
        const char* name;
        bool choose;
        int32_t result;
        int64_t tag;
    } cases[] = {
        {"Down and Enter", true, 1, 11},
        {"Escape", false, 2, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YMenu menu(nullptr, "X11Menu");
        menu.GetMenuWindow()->SetStyle(&style);
        for (int64_t tag : {10, 11, 12})
            menu.AddItem(new YMenuItem(YContent::FromText(YString("item"), 24), tag));
        // The pointer has to be in place before the menu opens, because the menu puts its top left
        // corner there: 300, 250.
        XTestFakeMotionEvent(other, -1, 300, 250, 0);
        XSync(other, False);
        ::Window xid = 0;
        YRectangle placed;
        YRectangle area;
        // ShowModal() returns only when the menu has ended, so the look at the open window and the
        // keys that end it are queued beforehand and run inside its loop.
        Later(
            [&]
            {
                // Everything is read before the keys are sent, while the menu is still open.
                xid = static_cast<::Window>(
                    x11->GetNativeId(system->GetWindowHandle(menu.GetMenuWindow())));
                placed = system->GetWindowRectangle(menu.GetMenuWindow());
                area = system->GetWorkArea(nullptr);
                if (c.choose)
                    Press(XK_Down);
                Press(c.choose ? XK_Return : XK_Escape);
            });
        EXPECT_EQ(menu.ShowModal(YControl::KeepOwner), c.result);
        EXPECT_EQ(menu.chosenTag, c.tag);
        // Stays 0 if the queued call never ran or the menu had no window of its own on the server.
        EXPECT_NE(xid, 0u);
        EXPECT_EQ(placed.left, 300);
        EXPECT_EQ(placed.top, 250);
        EXPECT_GE(placed.left, area.left);
        EXPECT_LE(placed.right, area.right);
        EXPECT_LE(placed.bottom, area.bottom);
    }
}

} // namespace
