#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/YException.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YWaitCursor.h"
#include "services/YGlobalFlags.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

using InputServices = LiveTest;

// The resize band of a 300 x 200 window (resize border 6, 24 near a corner) and the cursor
// each place shows; a child, a collapsed or maximized window and an embedded one change it.
TEST_F(InputServices, TheResizeBandFollowsTheEdgesTheWindowMayMove)
{
    const struct
    {
        YPoint point;
        uint8_t edges;
        int32_t cursor;
    } plain[] = {
        {{298, 100}, 2, YStdCursorArrowLR}, // 2 pixels from the right edge
        {{293, 100}, 0, YStdCursorArrow},   // beyond the band
        {{280, 20}, 2 | 4, YStdCursorSize}, // near the top right corner the band is 24
        {{3, 100}, 1, YStdCursorArrowLR},   // left
        {{150, 196}, 8, YStdCursorArrowUD}, // bottom
        {{150, 2}, 4, YStdCursorArrowUD},   // top
        {{20, 180}, 1 | 8, YStdCursorSize}, // bottom left corner
        {{150, 100}, 0, YStdCursorArrow},   // the middle
        {{60, 60}, 0, YStdCursorArrow},     // over the child
    };
    LiveWindow window(&style, YSize{300, 200});
    // A child that reaches into the left band.
    ProbeControl child(&window, "child", YPoint{0, 40}, YSize{80, 40});
    child.Flags().SetOverlay(true);
    window.Open();
    Settle();
    for (const auto& c : plain)
    {
        uint8_t edges = 255;
        window.GetResizeEdges(edges, c.point.x, c.point.y);
        EXPECT_EQ(edges, c.edges) << c.point.x << ", " << c.point.y;
        YCursor* custom = nullptr;
        EXPECT_EQ(window.GetCursor(c.point.x, c.point.y, custom), c.cursor)
            << c.point.x << ", " << c.point.y;
    }
    // The band over the child's part of the left edge belongs to the child.
    uint8_t edges = 255;
    window.GetResizeEdges(edges, 1, 50);
    EXPECT_EQ(edges, 0);

    const struct
    {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
        YPoint point;
        uint8_t edges;
    } changed[] = {
        {"embedded, left",
         [&] { window.Flags().SetNativeParent(true); },
         [&] { window.Flags().SetNativeParent(false); },
         {3, 100},
         0},
        {"embedded, top right",
         [&] { window.Flags().SetNativeParent(true); },
         [&] { window.Flags().SetNativeParent(false); },
         {280, 20},
         2},
        {"vertically only",
         [&] { window.SetResizable(false, true); },
         [&] { window.SetResizable(true, true); },
         {280, 20},
         4},
        {"collapsed",
         [&] { window.Flags().SetCollapsed(true); },
         [&] { window.Flags().SetCollapsed(false); },
         {298, 100},
         0},
        {"maximized",
         [&] { system->Maximize(&window); },
         [&] { system->Restore(&window); },
         {298, 100},
         0},
    };
    for (const auto& c : changed)
    {
        c.change();
        edges = 255;
        window.GetResizeEdges(edges, c.point.x, c.point.y);
        EXPECT_EQ(edges, c.edges) << c.name;
        c.undo();
    }
}

TEST_F(InputServices, TheFirstVisibleChildAtAPointIsTheOneFound)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl hidden(&window, "hidden", YPoint{10, 10}, YSize{50, 50});
    ProbeControl first(&window, "first", YPoint{10, 10}, YSize{50, 50});
    ProbeControl second(&window, "second", YPoint{30, 30}, YSize{50, 50});
    ProbeControl inner(&second, "inner", YPoint{20, 20}, YSize{10, 10});
    hidden.SetVisible(false);
    window.Open();
    Settle();
    // Window coordinates: the layout area starts 3 pixels in, and the inner control 3
    // more inside the second one.
    EXPECT_EQ(window.GetChildAt(40, 40), &first);
    EXPECT_EQ(window.GetChildAt(70, 70), &second);
    EXPECT_EQ(window.GetChildAt(150, 80), nullptr);
    EXPECT_EQ(window.FindControlAt(64, 64), &inner);
    EXPECT_EQ(window.FindControlAt(150, 80), &window);
    EXPECT_TRUE(inner.IsPointInside(56, 64));
    EXPECT_FALSE(inner.IsPointInside(55, 64));
}

// Every control shows the forced cursor while there is one; an inactive window shows the
// arrow; a link shows the hand, a passive control its parent's cursor.
TEST_F(InputServices, TheCursorComesFromTheControlUnderThePointer)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl link(&window, "link", YPoint{10, 10}, YSize{60, 40});
    link.Flags().SetLink(true);
    ProbeControl passive(&link, "passive", YPoint{5, 5}, YSize{20, 20});
    passive.Flags().SetPassive(true);
    ProbeControl plain(&window, "plain", YPoint{100, 10}, YSize{40, 40});
    window.Open(YPoint{100, 100});
    Settle();
    const struct
    {
        YPoint screen;
        bool active;
        int32_t forced;
        int32_t shown;
    } cases[] = {
        {{140, 140}, true, -1, YStdCursorLink},    // the link
        {{124, 124}, true, -1, YStdCursorLink},    // the passive control in it
        {{220, 130}, true, -1, YStdCursorArrow},   // plain
        {{299, 150}, true, -1, YStdCursorArrowLR}, // the window's right edge
        {{140, 140}, false, -1, YStdCursorArrow},  // inactive
        {{140, 140}, true, YStdCursorPen, YStdCursorPen},
        {{140, 140}, false, YStdCursorPen, YStdCursorPen},
    };
    for (const auto& c : cases)
    {
        backend->MouseMove(c.screen);
        Settle();
        window.SetWindowActive(c.active);
        manager->SetForcedCursor(c.forced);
        window.UpdateMouseCursor();
        EXPECT_EQ(ShownCursor(), c.shown)
            << c.screen.x << ", " << c.screen.y << " " << c.active << " " << c.forced;
    }
    manager->SetForcedCursor(-1);
}

// The wait cursor shows while the operation runs and goes, also when it throws; the control
// under the pointer then shows its own again.
TEST_F(InputServices, TheWaitCursorEndsWithItsScopeAlsoOnAThrow)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl link(&window, "link", YPoint{10, 10}, YSize{60, 40});
    link.Flags().SetLink(true);
    window.Open(YPoint{100, 100});
    Settle();
    window.SetWindowActive(true);
    backend->MouseMove(YPoint{140, 140});
    Settle();
    ASSERT_EQ(system->GetForegroundControl(), &window);
    int32_t during = -2;
    EXPECT_THROW(
        {
            YWaitCursor wait;
            during = ShownCursor();
            EXPECT_EQ(manager->GetForcedCursor(), YStdCursorWait);
            throw std::runtime_error("the long work failed");
        },
        std::runtime_error);
    EXPECT_EQ(during, YStdCursorWait);
    EXPECT_EQ(manager->GetForcedCursor(), -1);
    EXPECT_EQ(ShownCursor(), YStdCursorLink);
}

TEST_F(InputServices, ThePointerMovesOnlyWhereTheSystemSaysItArrived)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{60, 40});
    window.Open(YPoint{100, 100});
    Settle();
    const struct
    {
        bool tablet;
        bool warpsFail;
        bool moved;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases)
    {
        backend->MouseMove(YPoint{300, 300});
        Settle();
        YTabletMode.store(c.tablet ? 1 : 0);
        backend->SetWarpsFail(c.warpsFail);
        EXPECT_EQ(child.SetMousePosition(YPoint{5, 6}), c.moved) << c.tablet << c.warpsFail;
        Settle();
        YPoint screen;
        ASSERT_TRUE(system->GetCursorPosition(screen));
        // The child's corner is 3 + 10 pixels into the window at (100, 100).
        EXPECT_EQ(screen, (c.moved ? YPoint{118, 119} : YPoint{300, 300}));
        if (c.moved)
        {
            EXPECT_EQ(child.GetMousePositionInControl(), (YPoint{5, 6}));
        }
    }
    YTabletMode.store(0);
    backend->SetWarpsFail(false);
    EXPECT_EQ(child.GetScreenOrigin(), (YPoint{113, 113}));
}

} // namespace
