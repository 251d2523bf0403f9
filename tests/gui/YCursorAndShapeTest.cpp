/*
 * Exercises how a YCursor becomes a native cursor, how a YAlphaMask becomes a window's shape, and
 * how a window copes with a vanished host and a host-driven pump. The tests drive the fixture's
 * window system and then read the outcome from its headless backend: the shown cursor handle, its
 * image, a screenshot, a parent or a style. A built native cursor is cached in the YCursor's own
 * attachment slot, so the order of SetCursor calls and the lifetimes of cursor and window system
 * matter throughout. Handle 0 means that no custom cursor is shown.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YException.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/win32/YWin32Cursor.h"
#include "gui/windowsystem/YCursor.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using CursorsAndShapes = WindowSystemTest;

// A cursor whose image is width x height pixels of the colour function's choice.
std::unique_ptr<YCursor> MakeCursor(int32_t width, int32_t height, uint8_t threshold,
                                    YColor (*colour)(int32_t x, int32_t y))
{
    auto cursor = std::make_unique<YCursor>();
    cursor->image = new YBitmap(YSize{width, height});
    // Pixels are stored row by row, so (x, y) is at y * width + x; in a 9 pixel wide image (2, 1)
    // is pixel 11.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            cursor->image->GetPixels()[y * width + x] = colour(x, y);
    cursor->alphaThreshold = threshold;
    return cursor;
}

// The native pixel the binary-alpha rule gives: transparent below the threshold, else
// opaque with the colour, as 0xAARRGGBB.
uint32_t Expected(const YColor& p, uint8_t threshold)
{
    // The comparison is strict: with threshold 100 an alpha of 99 gives 0 and an alpha of 100 is
    // opaque. With threshold 0 nothing is below, so even alpha 0 becomes opaque.
    if (p.alpha < threshold)
        return 0;
    // The source alpha is dropped, not blended: red 10, green 4, blue 2 with any passing alpha
    // gives 0xFF0A0402.
    return 0xFF000000u | uint32_t(p.red) << 16 | uint32_t(p.green) << 8 | p.blue;
}

TEST_F(CursorsAndShapes, TheNativeCursorHasBinaryAlphaFromTheThreshold)
{
    struct Case
    {
        const char* name;
        uint8_t threshold;
        YColor (*colour)(int32_t, int32_t);
        int32_t opaque; // of the 63 pixels
    };
    // The alphas are chosen to fall on known sides of the threshold. In the first case x + y * 9
    // runs from 0 to 62, all below 200. In the last, 96 + x runs from 96 to 104, so columns 4 to 8
    // reach 100, which is 5 columns of 7 rows.
    const Case cases[] = {
        {"every alpha below the threshold", 200,
         [](int32_t x, int32_t y) {
             return YColor{uint8_t(x * 9), uint8_t(y * 7), 77, uint8_t(x + y * 9)};
         },
         0},
        {"threshold 0 keeps even alpha 0", 0,
         [](int32_t x, int32_t y) {
             return YColor{uint8_t(x * 20), 5, uint8_t(y * 30), 0};
         },
         63},
        {"alpha around the threshold", 100,
         [](int32_t x, int32_t y) {
             return YColor{10, uint8_t(x), uint8_t(y), uint8_t(96 + x)};
         },
         5 * 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a cursor of its own, because a native cursor once built is reused and
        // would hide the next case's pixels.
        std::unique_ptr<YCursor> cursor = MakeCursor(9, 7, c.threshold, c.colour);
        cursor->hotSpotX = 4;
        cursor->hotSpotY = 2;
        system->SetCursor(nullptr, cursor.get(), 3);
        const ywin::CursorHandle shown = backend->GetShownCursor();
        ASSERT_NE(shown, 0u);
        ywin::Image image;
        YPoint hotSpot;
        // Asserted rather than expected, as are the sizes below: the pixel loop indexes the image
        // as 9 x 7 and would run past a smaller one.
        ASSERT_TRUE(backend->GetCursorImage(shown, image, hotSpot));
        ASSERT_EQ(image.width, 9);
        ASSERT_EQ(image.height, 7);
        EXPECT_EQ(hotSpot, (YPoint{4, 2}));
        int32_t opaque = 0;
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 9; ++x)
            {
                const uint32_t pixel = image.pixels[static_cast<size_t>(y * 9 + x)];
                EXPECT_EQ(pixel, Expected(c.colour(x, y), c.threshold)) << x << "," << y;
                // An opaque pixel is never 0, since its top byte is 0xFF; black pixels are
                // therefore counted too.
                opaque += pixel != 0;
            }
        EXPECT_EQ(opaque, c.opaque);
    }
}

TEST_F(CursorsAndShapes, AnIndexedImageIsReadThroughItsPalette)
{
    YColor palette[256];
    // YColor's initialisers run blue, green, red, alpha: {1, 2, 3, 255} is expected below as
    // 0xFF030201, with 3 in the red byte.
    palette[1] = YColor{1, 2, 3, 255};
    // Alpha 10 is below the threshold of 128 set below, so this entry must come out as 0 with its
    // colour discarded.
    palette[2] = YColor{4, 5, 6, 10};
    YCursor cursor;
    cursor.image = new YBitmap();
    cursor.image->CreateIndexed(YSize{2, 1}, palette);
    cursor.image->GetIndices()[0] = 1;
    cursor.image->GetIndices()[1] = 2;
    cursor.alphaThreshold = 128;
    // Calls the conversion directly, so the result doesn't depend on SetCursor or on the cache.
    EXPECT_EQ(YWin32Cursor::ToNativePixels(cursor), (std::vector<uint32_t>{0xFF030201u, 0u}));
}

TEST_F(CursorsAndShapes, ACursorIsBuiltOnceAndCachedInItsHomeSlot)
{
    std::unique_ptr<YCursor> cursor = MakeCursor(4, 4, 1,
                                                 [](int32_t, int32_t) {
                                                     return YColor{0, 0, 255, 255};
                                                 });
    system->SetCursor(nullptr, cursor.get(), 0);
    // A reference to the slot inside the cursor, so it must not be used once the cursor is reset
    // further down.
    const YAttachmentSlot& slot = cursor->attachments.Slot(3);
    EXPECT_EQ(slot.tag, 0x44433357u);
    EXPECT_EQ(slot.mode, 2);
    // The object pointer and the backend handle are both remembered, so that a rebuild would show
    // up in either of them.
    const YObject* native = slot.object;
    const ywin::CursorHandle handle = backend->GetShownCursor();
    // Another cursor in between, then the first again: the same native cursor, and a new
    // image is not taken up.
    std::unique_ptr<YCursor> other = MakeCursor(2, 2, 1,
                                                [](int32_t, int32_t) {
                                                    return YColor{255, 0, 0, 255};
                                                });
    system->SetCursor(nullptr, other.get(), 0);
    EXPECT_NE(backend->GetShownCursor(), handle);
    // Changes the source image after the native cursor was built. Pixel 0 turns from red to green
    // here, yet the native image is expected to keep red, 0xFFFF0000.
    cursor->image->GetPixels()[0] = YColor{0, 255, 0, 255};
    // The third argument differs from the first call's 0, and the cached cursor must still be the
    // one shown.
    system->SetCursor(nullptr, cursor.get(), 7);
    EXPECT_EQ(cursor->attachments.Slot(3).object, native);
    EXPECT_EQ(backend->GetShownCursor(), handle);
    ywin::Image image;
    YPoint hotSpot;
    ASSERT_TRUE(backend->GetCursorImage(handle, image, hotSpot));
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);

    // Destroying the cursor destroys its native cursor; the default one shows.
    cursor.reset();
    EXPECT_FALSE(backend->GetCursorImage(handle, image, hotSpot));
    // Shows the second cursor before destroying it, so that the next check covers the loss of the
    // cursor currently on display.
    system->SetCursor(nullptr, other.get(), 0);
    other.reset();
    EXPECT_EQ(backend->GetShownCursor(), 0u);
}

TEST_F(CursorsAndShapes, ACursorThatCannotBeBuiltThrowsAttachesNothingAndIsTriedAgain)
{
    YCursor cursor;
    const std::string text = "Could not create system cursor.";
    // The two failures are separate cases with the same text: first a cursor with no image set,
    // then one whose image exists but has no size.
    EXPECT_EQ(ThrownText([&] { system->SetCursor(nullptr, &cursor, 0); }), text);
    cursor.image = new YBitmap();
    EXPECT_EQ(ThrownText([&] { system->SetCursor(nullptr, &cursor, 0); }), text);
    // A failed build must leave no entry behind, or the later SetCursor could find a cached result
    // instead of building.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(cursor.attachments.Slot(i).tag, YAttachmentSlot::Free);
    EXPECT_EQ(backend->GetShownCursor(), 0u);
    // The guard of the failed call is gone.
    EXPECT_EQ(system->GetLoopCount(), 0);
    // Gives the same image object a size, so the retry differs from the failed call only in having
    // pixels to build from.
    cursor.image->Create(YSize{3, 3});
    system->SetCursor(nullptr, &cursor, 0);
    EXPECT_NE(backend->GetShownCursor(), 0u);
    EXPECT_EQ(cursor.attachments.Slot(3).tag, YCursor::Tag);
}

TEST_F(CursorsAndShapes, ACursorOutlivingItsWindowSystemIsBuiltAnewByTheNextOne)
{
    std::unique_ptr<YCursor> cursor = MakeCursor(3, 3, 1,
                                                 [](int32_t, int32_t) {
                                                     return YColor{9, 9, 9, 255};
                                                 });
    system->SetCursor(nullptr, cursor.get(), 0);
    {
        auto secondBackend = std::make_unique<ywin::HeadlessBackend>();
        // Taken before the move below; it stays valid only as long as the window system that
        // receives the backend.
        ywin::HeadlessBackend& second = *secondBackend;
        YWindowSystemNative other(std::move(secondBackend));
        // The cursor still carries the first system's native cursor in its slot. The second system
        // must not reuse it, but replace it with one of its own.
        other.SetCursor(nullptr, cursor.get(), 0);
        const ywin::CursorHandle shown = second.GetShownCursor();
        ASSERT_NE(shown, 0u);
        ywin::Image image;
        YPoint hotSpot;
        EXPECT_TRUE(second.GetCursorImage(shown, image, hotSpot));
        // The first window system's native cursor went with the cache entry.
        EXPECT_EQ(backend->GetShownCursor(), 0u);
    }
    // The cached native cursor's platform is gone: destroying nothing twice, and the
    // first window system builds its own again.
    system->SetCursor(nullptr, cursor.get(), 0);
    EXPECT_NE(backend->GetShownCursor(), 0u);
    cursor.reset();
    EXPECT_EQ(backend->GetShownCursor(), 0u);
}

// The screenshot's alpha after shaping a window of the mask's size with the mask.
std::vector<uint8_t> ShapedAlpha(CursorsAndShapes& test, YAlphaMask& mask)
{
    TestWindow window(YSize{mask.GetWidth(), mask.GetHeight()});
    window.minimal = YSize{1, 1};
    // An opaque background makes the screenshot's alpha depend on the shape alone.
    window.background.alpha = 255;
    test.ShowAndSettle(window);
    test.system->SetWindowShape(&window, mask);
    const ywin::Image shown = test.backend->Screenshot(window.Handle());
    std::vector<uint8_t> alpha;
    // Keeps the top byte of each pixel, in the screenshot's order, one entry per pixel.
    for (const uint32_t pixel : shown.pixels)
        alpha.push_back(static_cast<uint8_t>(pixel >> 24));
    return alpha;
}

TEST_F(CursorsAndShapes, AWindowShapeHoldsThePixelsWithCoverageOfAtLeast100)
{
    struct Case
    {
        const char* name;
        CoverageAt coverage;
    };
    // Coverages lie on both sides of 100. The ramp gives 91 at column 7 and 104 at column 8, so
    // columns 8 to 18 stay; its largest value, 234, still fits a byte. The disc has radius 4
    // around (9, 5): (13, 5) is at squared distance 16 and inside, (13, 6) at 17 and outside,
    // where 40 is non-zero but still too low.
    const Case cases[] = {
        {"all 100: rectangular", [](int32_t, int32_t) -> uint8_t { return 100; }},
        {"all 99: empty", [](int32_t, int32_t) -> uint8_t { return 99; }},
        {"all 0: empty", [](int32_t, int32_t) -> uint8_t { return 0; }},
        {"a ramp across", [](int32_t x, int32_t) -> uint8_t { return uint8_t(x * 13); }},
        {"a disc",
         [](int32_t x, int32_t y) -> uint8_t
         { return (x - 9) * (x - 9) + (y - 5) * (y - 5) <= 16 ? 255 : 40; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YAlphaMask mask;
        FillMask(mask, 19, 11, c.coverage);
        ExpectShapeRule(ShapedAlpha(*this, mask), 19, 11, c.coverage);
    }
}

TEST_F(CursorsAndShapes, AnEmptyMaskLeavesNothingOfTheWindow)
{
    TestWindow window(YSize{6, 4});
    window.minimal = YSize{1, 1};
    window.background.alpha = 255;
    ShowAndSettle(window);
    YAlphaMask empty;
    system->SetWindowShape(&window, empty);
    const ywin::Image shown = backend->Screenshot(window.Handle());
    // The screenshot keeps the window's full 6 x 4 pixels; only their alpha goes to 0. Without
    // this check an empty screenshot would pass the loop.
    ASSERT_EQ(shown.pixels.size(), 24u);
    for (const uint32_t pixel : shown.pixels)
        EXPECT_EQ(pixel >> 24, 0u);
}

TEST_F(CursorsAndShapes, AHostThatGoesAwayLeavesTheWindowOnItsOwn)
{
    backend->AddForeignWindow(0x5100007, ywin::Rect::FromSize(300, 200, 640, 480), "Host");
    const ywin::WindowHandle host = Platform().WrapForeignWindow(0x5100007);
    TestWindow window;
    window.Create(YPoint{0, 0});
    // A handle that names no window is refused: the window stays a popup.
    system->SetHostWindow(&window, ywin::WindowHandle{987654});
    EXPECT_FALSE(Platform().GetParent(window.Handle()));
    // The visible bit is masked out, so the comparison doesn't depend on whether the window is
    // shown. The same value is expected again once the host has gone.
    EXPECT_EQ(Platform().GetStyle(window.Handle()) & ~ywin::WS_VISIBLE, 0x840B0000u);

    system->SetHostWindow(&window, host);
    // Without a parent established here, the check after the host's destruction would prove
    // nothing.
    ASSERT_EQ(Platform().GetParent(window.Handle()), host);
    Platform().NativeForeignDestroyed(host);
    // The parent is read only after the backend has worked through what the destruction queued.
    backend->PumpUntilIdle();
    EXPECT_FALSE(Platform().GetParent(window.Handle()));
    // Activating it now brings the window itself to the front, not a stale host.
    system->Activate(&window);
    EXPECT_EQ(Platform().GetForegroundWindow(), window.Handle());
    EXPECT_EQ(Platform().GetStyle(window.Handle()) & ~ywin::WS_VISIBLE, 0x840B0000u);
}

TEST_F(CursorsAndShapes, TheHostPumpDescriptorsWakeOnAPostAndThePumpDrainsThem)
{
    TestWindow window;
    ShowAndSettle(window);
    const std::vector<int> descriptors = system->GetHostPumpDescriptors();
    ASSERT_FALSE(descriptors.empty());
    std::vector<pollfd> watched;
    for (const int descriptor : descriptors)
        watched.push_back(pollfd{descriptor, POLLIN, 0});
    const auto readable = [&](int timeout)
    { return poll(watched.data(), watched.size(), timeout) > 0; };
    // With a timeout of 0 this only looks. Settling the window beforehand matters: descriptors
    // already readable would make the wake-up check below meaningless.
    EXPECT_FALSE(readable(0));
    // Posts from another thread, and the join makes sure that the post is complete before the
    // descriptors are polled.
    std::thread poster([&] { system->SendForceExecuteEvents(); });
    poster.join();
    EXPECT_TRUE(readable(1000));
    // Pumps until a call reports 0, since one call need not take everything that is pending.
    while (system->HostPump() > 0)
    {
    }
    EXPECT_FALSE(readable(0));
}

} // namespace
