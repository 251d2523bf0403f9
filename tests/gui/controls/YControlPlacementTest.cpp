#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

class Placement : public LiveTest
{
protected:
    // Drags with the mouse from a press to a point, then lets go there, each step read
    // before the next, as a user's hand gives them.
    void Drag(YPoint from, YPoint to)
    {
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->MouseMove(to);
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
};

ywin::Rect RectangleOf(ywin::Platform& platform, LiveWindow& window)
{
    ywin::Rect rectangle;
    platform.GetWindowRect(window.Handle(), rectangle);
    return rectangle;
}

// Resizes by the mouse on the edges of a 300 x 200 window at (100, 100), minimal 200 x 100:
// the dragged edges follow the pointer within the sizes, the others stay.
TEST_F(Placement, AResizeByTheMouseKeepsWithinTheSizesAndKeepsTheOtherEdges)
{
    const struct
    {
        const char* name;
        bool acrossToo;
        YPoint from;
        YPoint to;
        ywin::Rect after;
    } cases[] = {
        // The left edge dragged 150 to the right stops at the minimal width.
        {"left", true, {102, 200}, {252, 200}, {200, 100, 399, 299}},
        {"left, a little", true, {102, 200}, {142, 200}, {142, 100, 399, 299}},
        {"right", true, {398, 200}, {448, 200}, {100, 100, 447, 299}},
        {"bottom right corner", true, {390, 290}, {430, 330}, {100, 100, 429, 329}},
        {"top", true, {250, 102}, {250, 82}, {100, 82, 399, 299}},
        // Resizable only vertically: the width becomes the minimal width.
        {"bottom, resizable down only", false, {250, 298}, {290, 348}, {100, 100, 299, 347}},
    };
    for (const auto& c : cases)
    {
        LiveWindow window(&style, YSize{300, 200});
        window.Open(YPoint{100, 100});
        window.SetStoredMinimalSize(YSize{200, 100});
        window.SetResizable(c.acrossToo, true);
        Settle();
        backend->Advance(1000);
        Drag(c.from, c.to);
        Settle();
        EXPECT_EQ(RectangleOf(Platform(), window), c.after) << c.name;
        EXPECT_EQ(window.GetSize(), (YSize{c.after.Width(), c.after.Height()})) << c.name;
        EXPECT_FALSE(window.Flags().Dragging()) << c.name;
        EXPECT_EQ(window.GetMouseHolder(), nullptr);
        // The window shows its new size.
        YBitmap shown;
        Shot(window, shown);
        EXPECT_EQ(shown.GetWidth(), c.after.Width()) << c.name;
    }
}

// A window with a caption moves by it; one that moves only by its caption ignores a press
// elsewhere, and a maximized window moves and resizes not at all.
TEST_F(Placement, AWindowMovesByItsCaptionAndNotWhileMaximized)
{
    const struct
    {
        const char* name;
        YPoint from;
        bool anywhere;
        bool maximized;
        YPoint moved;
    } cases[] = {
        {"the caption", {250, 108}, false, false, {140, 130}},
        {"below the caption", {250, 200}, false, false, {100, 100}},
        {"anywhere", {250, 200}, true, false, {140, 130}},
        {"maximized", {250, 108}, false, true, {0, 0}},
    };
    for (const auto& c : cases)
    {
        LiveWindow window(&style, YSize{300, 200}, "Window", YCaptionTypeNormal);
        window.Open(YPoint{100, 100});
        window.Flags().SetSwallowPresses(!c.anywhere);
        if (c.maximized)
            window.Maximize();
        Settle();
        backend->Advance(1000);
        const YPoint pointer = c.maximized ? YPoint{150, 8} : c.from;
        Drag(pointer, YPoint{pointer.x + 40, pointer.y + 30});
        Settle();
        const ywin::Rect placed = RectangleOf(Platform(), window);
        EXPECT_EQ((YPoint{placed.left, placed.top}), c.moved) << c.name;
        if (!c.maximized)
        {
            EXPECT_EQ(window.GetPosition(), c.moved) << c.name;
        }
        EXPECT_FALSE(window.Flags().Moving()) << c.name;
        // A press on the edge of the maximized window starts no resize either.
        uint8_t edges = 255;
        window.GetResizeEdges(edges, placed.Width() - 2, 100);
        EXPECT_EQ(edges == 0, c.maximized) << c.name;
    }
    // BeginResize on a maximized window changes nothing.
    LiveWindow window(&style, YSize{300, 200});
    window.Open(YPoint{100, 100});
    window.Maximize();
    const YPoint before = window.GetPosition();
    window.BeginResize(10, 10, 1);
    EXPECT_FALSE(window.Flags().Dragging());
    EXPECT_EQ(window.GetPosition(), before);
    window.Restore();
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(RectangleOf(Platform(), window), (ywin::Rect{100, 100, 399, 299}));
}

// In the textured style the caption is a panel of buttons laid over the window: a press on it
// that no button takes still moves the window, as a press on the window's own caption does.
TEST_F(Placement, AWindowMovesByTheCaptionPanelOfTheTexturedStyle)
{
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    LiveWindow window(&textured, YSize{300, 200}, "Window", YCaptionTypeNormal);
    window.Open(YPoint{100, 100});
    Settle();
    backend->Advance(1000);
    const YControl* under = window.GetChildAt(40, 6);
    ASSERT_NE(under, nullptr);
    ASSERT_EQ(Ascii(under->GetName()), "CaptionPanel");
    Drag(YPoint{140, 106}, YPoint{180, 136});
    EXPECT_EQ(window.GetPosition(), (YPoint{140, 130}));
    EXPECT_EQ(RectangleOf(Platform(), window).left, 140);
    EXPECT_FALSE(window.Flags().Moving());
}

// The capture taken away in the middle of a press: no click follows, nothing stays held,
// and the next move is a plain hover; a window move ends where it got to.
TEST_F(Placement, ACaptureTakenAwayEndsThePressAndTheMove)
{
    LiveWindow window(&style, YSize{300, 200}, "Window", YCaptionTypeNormal);
    ProbeControl a(&window, "a", YPoint{10, 10}, YSize{100, 60});
    ClickLog clicks;
    clicks.Watch(a);
    window.Open(YPoint{100, 100});
    Settle();
    // a lies at (113, 125) on the screen, below the caption.
    backend->MouseMove(YPoint{150, 150});
    backend->ButtonDown(ywin::Button::Left);
    backend->MouseMove(YPoint{160, 150});
    Settle();
    ASSERT_TRUE(a.Flags().LeftButtonHeld());
    a.events.clear();
    backend->BreakCapture();
    Settle();
    EXPECT_EQ(a.Codes(), "12");
    EXPECT_FALSE(a.Flags().LeftButtonHeld());
    EXPECT_EQ(window.GetMouseHolder(), nullptr);
    EXPECT_FALSE(Platform().GetCapture());
    backend->MouseMove(YPoint{170, 150});
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(a.Codes(), "12 11 9") << "the release is not a's: no held button";
    EXPECT_EQ(clicks.Take(), "");

    // A move by the caption.
    backend->Advance(1000);
    backend->MouseMove(YPoint{250, 108});
    backend->ButtonDown(ywin::Button::Left);
    backend->MouseMove(YPoint{260, 118});
    Settle();
    ASSERT_TRUE(window.Flags().Moving());
    backend->BreakCapture();
    Settle();
    EXPECT_FALSE(window.Flags().Moving());
    EXPECT_FALSE(window.Flags().Dragging());
    backend->MouseMove(YPoint{300, 160});
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(window.GetPosition(), (YPoint{110, 110}));
}

// A window opens centred over its owner, kept inside the work area; where it would hide all
// of its owner there, it goes beside, to the side where the least of the owner is hidden.
TEST(PlaceByOwner, CentredOverTheOwnerUnlessThatHidesItThenBesideIt)
{
    const YRectangle wide{0, 0, 1919, 1039};
    const struct
    {
        const char* name;
        YRectangle owner;
        YSize size;
        YRectangle area;
        YPoint placed;
    } cases[] = {
        {"a small dialog over its owner", {100, 100, 499, 399}, {200, 100}, wide, {199, 199}},
        {"over an owner by the screen's edge",
         {1700, 100, 1899, 299},
         {400, 100},
         wide,
         {1520, 149}},
        {"larger than the owner, room at the right", {0, 0, 399, 299}, {500, 400}, wide, {400, 0}},
        {"larger than the owner, room at the left only",
         {1500, 0, 1899, 299},
         {500, 400},
         wide,
         {1000, 0}},
        // No side has room: below hides 829 x 396 of the editor, the right side 535 x 614.
        {"the settings window by the editor",
         {40, 30, 868, 643},
         {946, 776},
         {0, 0, 1279, 1023},
         {40, 248}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YPlaceByOwner(c.owner, c.size, c.area), c.placed) << c.name;
}

TEST_F(Placement, AWindowMovedToAPointStaysInsideTheWorkArea)
{
    const struct
    {
        YSize size;
        YPoint point;
        YPoint placed;
    } cases[] = {
        {{400, 300}, {1820, 100}, {1520, 100}}, // 100 pixels from the right edge
        {{400, 300}, {300, 900}, {300, 740}},   // above the task bar
        {{2000, 300}, {500, 100}, {0, 100}},    // wider than the work area
        {{400, 300}, {-50, -20}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        LiveWindow window(&style, c.size);
        window.Open(YPoint{10, 10});
        window.MoveToScreenPosition(c.point);
        EXPECT_EQ(window.GetPosition(), c.placed) << c.point.x << ", " << c.point.y;
        const ywin::Rect placed = RectangleOf(Platform(), window);
        EXPECT_EQ((YPoint{placed.left, placed.top}), c.placed);
    }
}

// The work area of a window is its centre's monitor's, or the nearest monitor's when the
// centre lies outside every monitor.
TEST_F(Placement, TheWorkAreaIsThatOfTheMonitorNearestTheCentre)
{
    ywin::Monitor left;
    left.area = ywin::Rect{0, 0, 1279, 1023};
    left.workArea = ywin::Rect{0, 0, 1279, 983};
    left.primary = true;
    ywin::Monitor right;
    right.area = ywin::Rect{1280, 0, 3199, 1079};
    right.workArea = ywin::Rect{1280, 30, 3199, 1079};
    backend->SetMonitors({left, right});
    const struct
    {
        YPoint position;
        YRectangle area;
    } cases[] = {
        {{100, 100}, {0, 0, 1279, 983}},        {{2000, 500}, {1280, 30, 3199, 1079}},
        {{1200, 100}, {1280, 30, 3199, 1079}},  // the centre is on the right monitor
        {{5000, 5000}, {1280, 30, 3199, 1079}}, // beyond both: the nearest
        {{-3000, 200}, {0, 0, 1279, 983}},
    };
    for (const auto& c : cases)
    {
        LiveWindow window(&style, YSize{300, 200});
        window.Open(c.position);
        EXPECT_EQ(window.GetScreenWorkArea(), c.area) << c.position.x << ", " << c.position.y;
    }
}

// An embedded window stays where its host puts it: it never maximizes or minimizes, and it
// resizes by its size, only by its right and bottom edges.
TEST_F(Placement, AnEmbeddedWindowResizesByItsSizeAndIgnoresMaximizing)
{
    backend->AddForeignWindow(77, ywin::Rect{50, 60, 849, 659}, "Host");
    const ywin::WindowHandle host = Platform().WrapForeignWindow(77);
    ASSERT_TRUE(host);
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetMoveToScreenCenter(true);
    window.Create(YPoint{0, 0});
    window.SetNativeParent(host);
    ASSERT_TRUE(window.Flags().NativeParent());
    window.ShowWindow();
    Settle();
    // Not moved to the screen's centre inside its host: it stays at the host's corner.
    EXPECT_EQ(RectangleOf(Platform(), window), (ywin::Rect{50, 60, 349, 259}));
    window.Maximize();
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_FALSE(window.CanMinimize());
    window.Minimize();
    EXPECT_FALSE(system->IsMinimized(&window));
    // The bottom right corner, on the screen at the host's origin plus the window's size.
    backend->Advance(1000);
    Drag(YPoint{50 + 295, 60 + 195}, YPoint{50 + 335, 60 + 225});
    Settle();
    EXPECT_EQ(window.GetSize(), (YSize{335, 225}));
    EXPECT_EQ(RectangleOf(Platform(), window), (ywin::Rect{50, 60, 384, 284}));
    uint8_t edges = 255;
    window.GetResizeEdges(edges, 2, 2);
    EXPECT_EQ(edges, 0);
}

} // namespace
