/*
 * Drives the platform layer through its headless backend and compares both ends: screenshots and
 * native state read from the backend, geometry, focus and messages read from the platform. Where a
 * change is injected as if from outside, a test calls Pump() to have it applied and Take() to
 * collect the messages; an earlier Take() throws away what the setup produced. The source picture
 * encodes each pixel's position in its value, so a misplaced copy shows up as a wrong number. The
 * last test builds a backend with no platform around it.
 */
#include <gtest/gtest.h>

#include "foundation/YException.h"
#include "tests/platform/PlatformFixture.h"

using namespace ywin;

using YWinHeadlessBackendTest = PlatformTest;

namespace
{

// A source picture whose every pixel tells its position: 0xFF000000 + y * 256 + x.
struct Picture
{
    // Everything starts as 0xDEAD and the loops overwrite only the visible columns, so a reader
    // that ignores the stride runs into padding and fails the comparison. With 10, 4, 3 a row
    // takes 13 pixels, and pixel (2, 1) sits at index 15 with the value 0xFF000102.
    Picture(int32_t width, int32_t height, int32_t padding)
        : width(width), height(height), stride((width + padding) * 4),
          pixels(static_cast<size_t>(width + padding) * static_cast<size_t>(height), 0xDEADu)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y * (width + padding) + x)] =
                    0xFF000000u + static_cast<uint32_t>(y * 256 + x);
    }
    // The view is built on a pointer into pixels, so the picture has to outlive its use.
    PixelView View() const { return PixelView{pixels.data(), width, height, stride}; }

    int32_t width;
    int32_t height;
    // In bytes and including the padding: (10 + 3) * 4 = 52 for the padded picture below.
    int32_t stride;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(YWinHeadlessBackendTest, PresentedPixelsLandAtTheirPlaceInTheScreenshot)
{
    const WindowHandle window = CreateShown(0, 0, 8, 6);
    const Picture picture(10, 4, 3); // wider than the window, not as tall, with padded rows
    // The rectangle reaches past both the window and the picture, so the copy is cut by each:
    // columns 2 to 7 by the window, rows 1 to 3 by the picture. It selects an area and does not
    // shift the source: window pixel (2, 1) gets picture pixel (2, 1), not (0, 0).
    ASSERT_TRUE(platform->Present(window, Rect{2, 1, 20, 20}, picture.View()));
    const Image shot = backend->Screenshot(window);
    ASSERT_EQ(shot.width, 8);
    ASSERT_EQ(shot.height, 6);
    EXPECT_EQ(shot.stride, 32);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            // The window's edge already bounds x, while y needs the limit of the picture's four
            // rows. Whatever was not presented reads as 0.
            const bool copied = x >= 2 && y >= 1 && y < 4;
            EXPECT_EQ(shot.At(x, y), copied ? 0xFF000000u + static_cast<uint32_t>(y * 256 + x) : 0u)
                << x << "," << y;
        }
}

TEST_F(YWinHeadlessBackendTest, ResizingKeepsTheCommonPixels)
{
    const WindowHandle window = CreateShown(0, 0, 4, 4);
    const Picture picture(4, 4, 0);
    // Right and bottom are inclusive, so 0 to 3 covers all four columns and rows.
    platform->Present(window, Rect{0, 0, 3, 3}, picture.View());
    // Grows the width and cuts the height in one step, so the row length changes while pixels are
    // kept.
    platform->SetWindowPos(window, 0, 0, 6, 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const Image shot = backend->Screenshot(window);
    ASSERT_EQ(shot.width, 6);
    ASSERT_EQ(shot.height, 2);
    // Pixels must be carried over row by row. Had the old buffer been reused as it lay, (3, 1)
    // would be index 9 at the new width of 6, which held old pixel (1, 2), or 0xFF000201.
    EXPECT_EQ(shot.At(3, 1), 0xFF000103u);
    EXPECT_EQ(shot.At(4, 1), 0u);
    EXPECT_TRUE(backend->Screenshot(WindowHandle()).pixels.empty());
}

TEST_F(YWinHeadlessBackendTest, WorkAreasComeFromTheNearestMonitor)
{
    EXPECT_EQ(platform->GetPrimaryWorkArea(), (Rect{0, 0, 1919, 1039}));
    // The third member marks the primary monitor; it is set on the second here, so the primary
    // work area must follow the flag and not the list order.
    backend->SetMonitors({Monitor{Rect{0, 0, 1919, 1079}, Rect{0, 0, 1919, 1039}, false},
                          Monitor{Rect{1920, 0, 3199, 1023}, Rect{1960, 0, 3199, 1023}, true}});
    EXPECT_EQ(platform->GetPrimaryWorkArea(), (Rect{1960, 0, 3199, 1023}));
    struct Case
    {
        YPoint point;
        Rect workArea;
    };
    // Distance goes by the monitor's full bounds, and the work area is only the answer. Measured
    // to work areas, (1920, 0) would be 1 from the first and 40 from the second and would pick the
    // wrong one. Point (2500, 1070) is 47 below the second but 581 to the right of the first.
    const std::vector<Case> cases = {
        {{100, 1060}, Rect{0, 0, 1919, 1039}},      // on the first, below its work area
        {{1920, 0}, Rect{1960, 0, 3199, 1023}},     // the second's first column
        {{-500, 300}, Rect{0, 0, 1919, 1039}},      // left of everything
        {{3300, 2000}, Rect{1960, 0, 3199, 1023}},  // beyond the second
        {{2500, 1070}, Rect{1960, 0, 3199, 1023}},  // under the second, nearer to it
    };
    for (const Case& test : cases)
        EXPECT_EQ(platform->GetWorkAreaNearest(test.point), test.workArea)
            << test.point.x << "," << test.point.y;
}

TEST_F(YWinHeadlessBackendTest, AWindowEmbeddedInAForeignHostFollowsIt)
{
    backend->AddForeignWindow(0x4A00007, Rect{300, 200, 1099, 799}, "Host");
    EXPECT_FALSE(platform->WrapForeignWindow(0x1234)) << "no such window";
    const WindowHandle host = platform->WrapForeignWindow(0x4A00007);
    ASSERT_TRUE(host);
    // Wrapping the same native window again yields the handle it already has, not a second one.
    EXPECT_EQ(platform->WrapForeignWindow(0x4A00007), host);
    EXPECT_TRUE(platform->IsForeignWindow(host));
    EXPECT_FALSE(platform->PostMessage(host, WM_USER, 0, 0)) << "messages to it are dropped";

    const WindowHandle editor = Create(0, 0, 560, 560);
    // From here on the editor's position counts from the host's corner: 0, 0 becomes 300, 200 on
    // the screen, and the inclusive right edge is 300 + 560 - 1 = 859.
    platform->SetParent(editor, host);
    platform->ShowWindow(editor, SW_SHOWNORMAL);
    Rect rectangle;
    platform->GetWindowRect(editor, rectangle);
    EXPECT_EQ(rectangle, (Rect{300, 200, 859, 759}));
    EXPECT_EQ(platform->WindowFromPoint({310, 210}), editor);
    EXPECT_EQ(platform->WindowFromPoint({1000, 700}), WindowHandle()) << "the host's own part";
    EXPECT_FALSE(platform->GetFocus()) << "a child is not activated by showing";

    // The host moves and resizes the editor from outside.
    Take();
    // The rectangle is relative to the host: 10, 20 lands at 310, 220 on the screen, and the size
    // is 400 by 300.
    backend->MoveFromOutside(editor, Rect{10, 20, 409, 319});
    EXPECT_TRUE(Take().empty()) << "applied when the window's thread reads";
    Pump();
    std::vector<Received> got = Take();
    // Further messages may follow, but the size has to be reported first and the move second.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SIZE);
    EXPECT_EQ(got[0].lParam, MakePointParam(400, 300));
    EXPECT_EQ(got[1].message, WM_MOVE);
    platform->GetWindowRect(editor, rectangle);
    EXPECT_EQ(rectangle, (Rect{310, 220, 709, 519}));
    NativeWindowState state;
    ASSERT_TRUE(backend->GetNativeState(editor, state));
    EXPECT_EQ(state.parent, host);

    platform->DestroyWindow(host);
    EXPECT_FALSE(platform->IsWindow(editor)) << "a window goes with its host";
}

TEST_F(YWinHeadlessBackendTest, AHostMovedFromOutsideTakesItsPlaceAtOnce)
{
    backend->AddForeignWindow(7, Rect{300, 200, 1099, 799}, "Host");
    const WindowHandle host = platform->WrapForeignWindow(7);
    const WindowHandle editor = Create(10, 20, 100, 100);
    platform->SetParent(editor, host);
    Take();
    // Unlike the editor's own move in the test above, a host's move is visible before any pump.
    // The editor keeps its offset of 10, 20, so its screen corner jumps from 310, 220 to 10, 20.
    backend->MoveFromOutside(host, Rect{0, 0, 399, 299});
    Rect rectangle;
    platform->GetWindowRect(editor, rectangle);
    EXPECT_EQ(rectangle, (Rect{10, 20, 109, 119})) << "no pump needed: input is placed by it";
    platform->GetWindowRect(host, rectangle);
    EXPECT_EQ(rectangle, (Rect{0, 0, 399, 299}));
    Pump();
    // The editor's place inside its host did not change, so it hears nothing.
    EXPECT_TRUE(Take().empty());
}

TEST_F(YWinHeadlessBackendTest, AWindowWhoseHostLetsGoIsHiddenAndOnItsOwn)
{
    struct Case
    {
        const char* name;
        bool hostDestroyed;
    };
    for (const Case test : {Case{"taken out", false}, Case{"host destroyed", true}})
    {
        SCOPED_TRACE(test.name);
        backend->AddForeignWindow(9, Rect{300, 200, 1099, 799}, "Host");
        const WindowHandle host = platform->WrapForeignWindow(9);
        const WindowHandle editor = Create(0, 0, 100, 100);
        platform->SetParent(editor, host);
        platform->ShowWindow(editor, SW_SHOWNORMAL);
        // Showing a child does not activate it, so without this call there would be no focus to
        // lose and no WM_KILLFOCUS to expect.
        platform->SetFocus(editor);
        Pump();
        Take();
        if (test.hostDestroyed)
            platform->NativeForeignDestroyed(host);
        else
            platform->NativeParentLost(editor);
        EXPECT_TRUE(Take().empty()) << "applied when the window's thread reads";
        Pump();
        // The whole list is compared, so both the order, hidden before unfocused, and the absence
        // of other messages count.
        EXPECT_EQ(TakeNumbers(editor), (std::vector<uint32_t>{WM_SHOWWINDOW, WM_KILLFOCUS}));
        ASSERT_TRUE(platform->IsWindow(editor));
        EXPECT_FALSE(platform->GetParent(editor));
        EXPECT_FALSE(platform->IsWindowVisible(editor)) << "it does not show up on its own";
        // A host that merely let go keeps its handle, which is why the end of the loop destroys it
        // in that round only, before native number 9 is registered again.
        EXPECT_EQ(platform->IsWindow(host), !test.hostDestroyed);
        NativeWindowState state;
        ASSERT_TRUE(backend->GetNativeState(editor, state));
        EXPECT_FALSE(state.parent);
        EXPECT_FALSE(state.visible);
        platform->DestroyWindow(editor);
        if (!test.hostDestroyed)
            platform->DestroyWindow(host);
    }
}

TEST_F(YWinHeadlessBackendTest, TheShapeRuleShowsInTheScreenshot)
{
    struct Case
    {
        const char* name;
        uint8_t mask[4];
        bool inside[4];
    };
    // A 2 x 2 window with a 2 x 2 mask at the threshold of window shapes.
    const Case cases[] = {
        {"all at or above", {100, 255, 100, 200}, {true, true, true, true}},
        {"all below", {99, 0, 1, 50}, {false, false, false, false}},
        {"mixed", {99, 100, 255, 0}, {false, true, true, false}},
    };
    // The alpha values differ so that a cleared alpha can be told from a kept one, except where
    // the mask leaves the pixel inside.
    const uint32_t pixels[] = {0xFF102030u, 0x80405060u, 0x01708090u, 0xFFA0B0C0u};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const WindowHandle window = CreateShown(0, 0, 2, 2);
        platform->Present(window, Rect{0, 0, 1, 1}, PixelView{pixels, 2, 2, 8});
        // A mask value equal to the threshold counts as inside: 100 is in, 99 is out.
        ASSERT_TRUE(platform->SetWindowShape(window, test.mask, 2, 2, 2, 100));
        const Image shot = backend->Screenshot(window);
        // Pixels run row by row, so i = 2 is (0, 1). Outside the shape only the alpha goes:
        // 0x80405060 reads as 0x00405060.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(shot.At(i % 2, i / 2), test.inside[i] ? pixels[i] : pixels[i] & 0xFFFFFFu)
                << "pixel " << i;
        // A null mask removes the shape. Pixel 0 has its alpha back without another Present, even
        // after the round where it was masked out, so shaping must not destroy the presented
        // pixels.
        platform->SetWindowShape(window, nullptr, 0, 0, 0, 0);
        EXPECT_EQ(backend->Screenshot(window).At(0, 0), pixels[0]) << "rectangular again";
        platform->DestroyWindow(window);
    }
}

TEST_F(YWinHeadlessBackendTest, TitlesUnderThePointerComeFromWhicheverWindowIsThere)
{
    backend->AddForeignWindow(1, Rect{0, 0, 999, 999}, "Host");
    // Lies inside the first window and is added later, so it is on top: (510, 510) belongs to both
    // and must give this title. The popup created next covers (555, 555) in turn.
    backend->AddForeignWindow(2, Rect{500, 500, 699, 699}, "Track mixer");
    const WindowHandle own = platform->CreateWindow(0, "Test", "Menu", WS_POPUP | WS_VISIBLE,
                                                    550, 550, 20, 20);
    struct Case
    {
        YPoint point;
        YString title;
    };
    const std::vector<Case> cases = {
        {{10, 10}, "Host"},
        {{510, 510}, "Track mixer"},
        {{555, 555}, "Menu"},
        {{2000, 10}, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(platform->GetWindowTitleAt(test.point), test.title)
            << test.point.x << "," << test.point.y;
    platform->DestroyWindow(own);
}

// A press gives the focus to the own window it lands in, as a display does; a window holding
// the capture takes it for a press beside every own window; elsewhere the focus stays.
TEST_F(YWinHeadlessBackendTest, APressFocusesTheWindowItLandsIn)
{
    const WindowHandle first = CreateShown(100, 100, 100, 100);
    const WindowHandle second = CreateShown(300, 100, 100, 100);
    Pump();
    // The window shown last holds the focus, so the press on the first one really has to move it.
    ASSERT_EQ(platform->GetFocus(), second);
    Take();
    backend->MouseMove({150, 150});
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Left);
    Pump();
    EXPECT_EQ(platform->GetFocus(), first);
    // Only the loss of focus reaches the second window; the mouse input went elsewhere.
    EXPECT_EQ(TakeNumbers(second), (std::vector<uint32_t>{WM_KILLFOCUS}));

    // Beside both windows: nothing takes the focus, unless a window holds the capture.
    backend->MouseMove({1000, 900});
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Left);
    Pump();
    EXPECT_EQ(platform->GetFocus(), first);
    platform->SetCapture(second);
    // The pointer has not moved since the press that changed nothing, so the capture alone makes
    // the difference.
    backend->ButtonDown(Button::Left);
    Pump();
    EXPECT_EQ(platform->GetFocus(), second);
    backend->ButtonUp(Button::Left);
    platform->ReleaseCapture();
    Pump();
    platform->DestroyWindow(second);
    platform->DestroyWindow(first);
}

TEST(HeadlessBackendAlone, ItsInputNeedsAPlatform)
{
    HeadlessBackend backend;
    EXPECT_THROW(backend.MouseMove({1, 1}), YException);
    backend.Advance(10); // the clock runs without one
    // A new backend's clock starts at zero, hence exactly 10.
    EXPECT_EQ(backend.GetTickCount(), 10u);
}
