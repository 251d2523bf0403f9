/*
 * Checks what the platform's windows look like from outside: the tests act through `platform` and
 * then read parents, sizes, properties, pixels, cursors and shapes back from the server over the
 * connection `other`. That connection also plays the host and the window manager, by making,
 * moving, unmapping and destroying windows around ours. Calls on the two connections have no order
 * between them, so Synchronize or XSync stands between a step and the look at its result, and
 * PumpUntil where the platform must first read events.
 */
#include "tests/platform/x11/X11Fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <png.h>

using namespace ywin;

using X11WindowsTest = X11Test;

namespace
{

// Pixels that tell their place in every byte: blue x * 3, green y * 5, red (x ^ y) * 7, and
// an alpha the server must ignore.
std::vector<uint32_t> Picture(int32_t width, int32_t height, uint32_t salt)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // The salt shifts all three colours, so pictures with different salts can be told
            // apart. With salt 0 the pixel at (2, 3) has blue 6, green 15, red (2 ^ 3) * 7 = 7 and
            // alpha 6, which makes 0x06070F06.
            const auto b = static_cast<uint32_t>(x * 3 + salt) & 0xFF;
            const auto g = static_cast<uint32_t>(y * 5 + salt) & 0xFF;
            const auto r = static_cast<uint32_t>((x ^ y) * 7 + salt) & 0xFF;
            pixels[static_cast<size_t>(y * width + x)] =
                (static_cast<uint32_t>(x * y) & 0xFF) << 24 | r << 16 | g << 8 | b;
        }
    return pixels;
}

// Writes the image as an RGB PNG file for a person to look at.
void WritePNG(XImage* image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a value other than 0. The writing
    // is then left out, and the cleanup below runs either way.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
                     static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(image->width) * 3);
        for (int y = 0; y < image->height; ++y)
        {
            for (int x = 0; x < image->width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                // The casts keep the low eight bits: 0x112233 gives 0x11, 0x22 and 0x33, the order
                // PNG wants.
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Reads a property of 8-bit units. The result is empty when the property is missing, has another
// type or holds wider units, so callers can't tell these apart. The length asked for counts in
// units of four bytes, so 4096 allows 16384 bytes.
std::vector<unsigned char> Property(Display* display, ::Window window, Atom property, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data != nullptr)
    {
        if (format == 8)
            bytes.assign(data, data + count);
        XFree(data);
    }
    return bytes;
}

// Leaves out the closing zero, which the expected property values don't have.
std::vector<unsigned char> Bytes(const char* text)
{
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

} // namespace

TEST_F(X11WindowsTest, EmbeddingPutsTheWindowIntoTheHostsWindowAndBack)
{
    const ::Window hostWindow = CreateOtherWindow(100, 100, 400, 300);
    const WindowHandle host = platform->WrapForeignWindow(hostWindow);
    ASSERT_TRUE(host);
    Rect rectangle;
    platform->GetWindowRect(host, rectangle);
    // The rectangle of a foreign window is given in screen coordinates, as for one of ours.
    EXPECT_EQ(rectangle, Rect::FromSize(100, 100, 400, 300));
    EXPECT_FALSE(platform->WrapForeignWindow(0x7FFFFF0)) << "no such window, and no end of us";

    const WindowHandle editor = CreateEmbedded(host, 10, 20, 200, 150);
    Synchronize();
    EXPECT_EQ(ParentOf(Xid(editor)), hostWindow);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(other, Xid(editor), &attributes));
    // X counts from the parent, so the server says (10, 20) while the platform says (110, 120) for
    // the same window: the host's (100, 100) is added.
    EXPECT_EQ(attributes.x, 10);
    EXPECT_EQ(attributes.y, 20);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 150);
    // IsViewable means that the window and all the windows around it are mapped.
    EXPECT_EQ(attributes.map_state, IsViewable);
    platform->GetWindowRect(editor, rectangle);
    EXPECT_EQ(rectangle, Rect::FromSize(110, 120, 200, 150));

    // A null parent makes it a top-level window again, a child of the root.
    platform->SetParent(editor, WindowHandle());
    Synchronize();
    EXPECT_EQ(ParentOf(Xid(editor)), DefaultRootWindow(other));
}

// A host hides its window by unmapping it, or the top-level window it lies in, which a window
// manager may also take out of its frame (destroying the frame) and put into a new frame when it
// shows again: the editor in it then gets no paint however much it is invalidated and keeps a
// focus asked for until it can take it; shown again, it paints and takes the keyboard.
TEST_F(X11WindowsTest, AnEditorInAHiddenHostPaintsNothingAndTakesTheFocusOnceShown)
{
    enum class Hiding
    {
        HostWindow,
        TopLevel,
        TopLevelOutOfItsFrame,
    };
    for (const Hiding hiding : {Hiding::HostWindow, Hiding::TopLevel, Hiding::TopLevelOutOfItsFrame})
    {
        SCOPED_TRACE(hiding == Hiding::HostWindow ? "the host's window unmapped"
                     : hiding == Hiding::TopLevel ? "the host's top-level window unmapped"
                                                  : "the top-level window taken out of its frame");
        const ::Window root = DefaultRootWindow(other);
        const ::Window topLevel = CreateOtherWindow(20, 20, 300, 200);
        // The host's window lies inside a top-level window, so that either of them can be the one
        // that is unmapped.
        const ::Window hostWindow =
            XCreateSimpleWindow(other, topLevel, 10, 10, 260, 160, 0, 0, 0x202020);
        XMapWindow(other, hostWindow);
        // As a window manager frames a top-level window.
        const auto frame = [&]
        {
            // The frame is 20 pixels taller than the window and starts at (20, 0). With the window
            // put at (0, 20) inside, it stays at (20, 20) on the screen.
            const ::Window made = XCreateSimpleWindow(other, root, 20, 0, 300, 220, 0, 0, 0x808080);
            XReparentWindow(other, topLevel, made, 0, 20);
            XMapWindow(other, made);
            return made;
        };
        ::Window framing = hiding == Hiding::TopLevelOutOfItsFrame ? frame() : 0;
        Synchronize();
        const WindowHandle host = platform->WrapForeignWindow(hostWindow);
        ASSERT_TRUE(host);
        const WindowHandle editor = CreateEmbedded(host, 8, 8, 128, 96);
        ASSERT_TRUE(WaitForMessage(editor, WM_PAINT));
        // Pumps until no more messages come, so that a late paint of the first showing isn't
        // counted as one made while hidden.
        ASSERT_TRUE(PumpUntil([&] { return Take(editor).empty(); }));

        const ::Window hidden = hiding == Hiding::HostWindow ? hostWindow : topLevel;
        XUnmapWindow(other, hidden);
        if (framing != 0)
        {
            // Taken out before the frame is destroyed, because destroying a window destroys those
            // inside it.
            XReparentWindow(other, topLevel, root, 20, 20);
            XDestroyWindow(other, framing);
        }
        Synchronize();
        EXPECT_TRUE(PumpUntil([&] { return !platform->IsWindowVisible(editor); }));
        // The editor can't take the focus now, as X refuses it to a window that isn't viewable.
        // The request has to be kept until the window shows.
        platform->SetFocus(editor);
        for (int i = 0; i < 10; ++i)
        {
            // Ten requests, each with some time to be answered, so that a paint merely delayed
            // would be seen too.
            platform->InvalidateRect(editor, nullptr, false);
            PumpUntil([] { return false; }, 20);
        }
        int paints = 0;
        for (const Received& record : Take(editor))
            paints += record.message == WM_PAINT ? 1 : 0;
        EXPECT_EQ(paints, 0);

        // The new frame comes before the window is mapped, so the editor shows again under a chain
        // of parents it hasn't been in before.
        if (framing != 0)
            framing = frame();
        XMapWindow(other, hidden);
        Synchronize();
        EXPECT_TRUE(WaitForMessage(editor, WM_PAINT));
        EXPECT_TRUE(platform->IsWindowVisible(editor));
        ::Window keyboard = 0;
        // Asks the server rather than the platform, whose own focus could already be set without
        // the keyboard being there.
        EXPECT_TRUE(PumpUntil(
            [&]
            {
                int revert = 0;
                XGetInputFocus(other, &keyboard, &revert);
                return keyboard == Xid(editor);
            }))
            << "the editor took the focus asked for while it was hidden";
        platform->DestroyWindow(editor);
        // Takes along whatever is inside: the top-level window, and the host's window in it.
        XDestroyWindow(other, framing != 0 ? framing : topLevel);
        Synchronize();
        // Lets the platform read the end of these windows before the next case makes new ones.
        PumpUntil([] { return false; }, 50);
    }
}

TEST_F(X11WindowsTest, SizesFollowBothWays)
{
    const ::Window hostWindow = CreateOtherWindow(50, 50, 400, 300);
    const WindowHandle host = platform->WrapForeignWindow(hostWindow);
    const WindowHandle editor = CreateEmbedded(host, 0, 0, 200, 150);
    Synchronize();
    // Drops the messages of creating and showing, so the WM_SIZE waited for is the one the host
    // causes.
    Take();

    // The host sizes the editor's window.
    XMoveResizeWindow(other, Xid(editor), 5, 6, 300, 120);
    XFlush(other);
    Received got;
    // The new size comes in lParam, width in the low half and height in the high half. WM_MOVE has
    // the place within the parent in the same way.
    ASSERT_TRUE(WaitForMessage(editor, WM_SIZE, &got));
    EXPECT_EQ(got.wParam, SIZE_RESTORED);
    EXPECT_EQ(got.lParam, MakePointParam(300, 120));
    ASSERT_TRUE(WaitForMessage(editor, WM_MOVE, &got));
    EXPECT_EQ(got.lParam, MakePointParam(5, 6));
    Rect rectangle;
    platform->GetWindowRect(editor, rectangle);
    // The host is at (50, 50), so (5, 6) within it is (55, 56) on the screen.
    EXPECT_EQ(rectangle, Rect::FromSize(55, 56, 300, 120));

    // The editor sizes itself: the window follows, and a stale notice does not undo it.
    platform->SetWindowPos(editor, 0, 0, 250, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Two sizes in a row, so the server's notice of 250 x 100 can arrive when the window is
    // already meant to be 260 x 110. Taking that notice at its word would set the old size again.
    platform->SetWindowPos(editor, 0, 0, 260, 110, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Synchronize();
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(other, Xid(editor), &attributes));
    EXPECT_EQ(attributes.width, 260);
    EXPECT_EQ(attributes.height, 110);
    Take();
    // The notices of both sizes get time to arrive, and neither may become a WM_SIZE.
    PumpUntil([] { return false; }, 100);
    for (const Received& record : Take(editor))
        EXPECT_NE(record.message, WM_SIZE) << "our own sizes come back as no change";
    platform->GetClientRect(editor, rectangle);
    EXPECT_EQ(rectangle, Rect::FromSize(0, 0, 260, 110));
}

TEST_F(X11WindowsTest, APaintShowsTheBackBuffer)
{
    const ::Window hostWindow = CreateOtherWindow(20, 20, 160, 120);
    const WindowHandle host = platform->WrapForeignWindow(hostWindow);
    const WindowHandle editor = CreateEmbedded(host, 8, 8, 128, 96);
    ASSERT_TRUE(WaitForMessage(editor, WM_PAINT));

    const std::vector<uint32_t> first = Picture(128, 96, 0);
    // The last number of the view is the length of a row in bytes, 128 pixels of 4 bytes.
    ASSERT_TRUE(platform->Present(editor, Rect::FromSize(0, 0, 128, 96),
                                  PixelView{first.data(), 128, 96, 128 * 4}));
    // A second picture in one damaged area only.
    const std::vector<uint32_t> second = Picture(128, 96, 101);
    // Columns 30 to 69 and rows 40 to 59, both ends included. The whole second picture is handed
    // over, but just this part may reach the window, and the place in the picture must match the
    // place in the window.
    const Rect damaged{30, 40, 69, 59};
    ASSERT_TRUE(platform->Present(editor, damaged, PixelView{second.data(), 128, 96, 128 * 4}));
    Synchronize();

    XImage* image = XGetImage(other, Xid(editor), 0, 0, 128, 96, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const std::vector<uint32_t>& source = damaged.Contains({x, y}) ? second : first;
            // The alpha byte is taken out of both sides, as it has no place in what the window
            // shows.
            const uint32_t expected = source[static_cast<size_t>(y * 128 + x)] & 0xFFFFFFu;
            const auto shown = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu);
            // Counts each wrong pixel but reports just the first five, so a picture that is wrong
            // throughout doesn't flood the log.
            if (shown != expected && wrong++ < 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << shown << " != " << expected;
        }
    EXPECT_EQ(wrong, 0);
    XDestroyImage(image);

    // The host's window with the editor inside, for looking at. Its pixels aren't compared.
    XImage* embedded = XGetImage(other, hostWindow, 0, 0, 160, 120, AllPlanes, ZPixmap);
    ASSERT_NE(embedded, nullptr);
    WritePNG(embedded, std::string(VELLUMBRA_ARTEFACT_DIR) + "/x11-embedded-editor.png");
    XDestroyImage(embedded);
}

TEST_F(X11WindowsTest, AHostThatGoesAwayEndsNeitherUsNorTheEditor)
{
    struct Case
    {
        const char* name;
        // In the second case the host is gone on the server while the platform still holds its
        // handle, so the embedding fails there. An X error ends the program under Xlib's default
        // handler, so getting past this point is part of the test.
        bool embeddedFirst; // destroyed while embedded, or before our embedding reached it
    };
    for (const Case test : {Case{"while embedded", true}, Case{"before embedding", false}})
    {
        SCOPED_TRACE(test.name);
        const ::Window hostWindow = CreateOtherWindow(100, 100, 300, 200);
        const WindowHandle host = platform->WrapForeignWindow(hostWindow);
        ASSERT_TRUE(host);
        const WindowHandle editor =
            platform->CreateWindow(0, "Test", "Editor", WS_POPUP, 0, 0, 200, 150);
        if (test.embeddedFirst)
        {
            platform->SetParent(editor, host);
            platform->ShowWindow(editor, SW_SHOWNORMAL);
            Synchronize();
        }
        XDestroyWindow(other, hostWindow);
        // Makes sure the host's window is gone on the server before the platform's next request
        // can get there.
        XSync(other, False);
        if (!test.embeddedFirst)
        {
            platform->SetParent(editor, host);
            platform->ShowWindow(editor, SW_SHOWNORMAL);
        }
        ASSERT_TRUE(PumpUntil([&] { return !platform->IsWindow(host); }));
        // The server destroys the editor's window along with the host's when it lies inside. The
        // handle must outlive that, with no parent and hidden.
        ASSERT_TRUE(platform->IsWindow(editor));
        EXPECT_FALSE(platform->GetParent(editor));
        EXPECT_FALSE(platform->IsWindowVisible(editor));

        // The editor goes on working on its own and closes cleanly.
        const std::vector<uint32_t> pixels = Picture(200, 150, 0);
        // Drawing and sizing while hidden and without a host must do no harm, so the result of
        // Present isn't checked.
        platform->Present(editor, Rect::FromSize(0, 0, 200, 150),
                          PixelView{pixels.data(), 200, 150, 800});
        platform->SetWindowPos(editor, 0, 0, 220, 160, SWP_NOMOVE | SWP_NOZORDER);
        platform->ShowWindow(editor, SW_SHOWNORMAL);
        Synchronize();
        // Shown again, the editor has a window on the server, now directly below the root.
        ASSERT_NE(Xid(editor), 0u);
        EXPECT_EQ(ParentOf(Xid(editor)), DefaultRootWindow(other));
        EXPECT_TRUE(platform->DestroyWindow(editor));
        Synchronize();
    }
}

TEST_F(X11WindowsTest, AHostTakingTheWindowOutOfItselfLetsItGo)
{
    const ::Window hostWindow = CreateOtherWindow(100, 100, 300, 200);
    const ::Window elsewhere = CreateOtherWindow(500, 100, 300, 200, "Elsewhere");
    const WindowHandle host = platform->WrapForeignWindow(hostWindow);
    const WindowHandle editor = CreateEmbedded(host, 0, 0, 200, 150);
    Synchronize();
    // Moved by the other side, not through SetParent, so the platform learns of it from an event.
    // It then lets go of the parent and counts the editor as hidden, although the host's handle
    // stays good.
    XReparentWindow(other, Xid(editor), elsewhere, 0, 0);
    XSync(other, False);
    ASSERT_TRUE(PumpUntil([&] { return !platform->GetParent(editor); }));
    EXPECT_FALSE(platform->IsWindowVisible(editor));
    EXPECT_TRUE(platform->IsWindow(host)) << "the host itself is still there";
}

TEST_F(X11WindowsTest, TitlesGoOutAsUTF8AndLatin1AndComeBackFromUnderThePointer)
{
    const ::Window hostWindow = CreateOtherWindow(100, 100, 400, 300, "Track mixer");
    const WindowHandle host = platform->WrapForeignWindow(hostWindow);
    // Thirteen UTF-16 units. The dash is outside Latin-1, which the two checks below depend on.
    const YString title = YString::FromWide(u"\u00C9galiseur \u2013 8", 13);
    const WindowHandle editor = CreateEmbedded(host, 0, 0, 200, 150, title);
    Synchronize();
    const Atom netWmName = XInternAtom(other, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    // In UTF-8 the first letter takes two bytes, C3 89, and the dash three, E2 80 93.
    EXPECT_EQ(Property(other, Xid(editor), netWmName, utf8),
              Bytes("\xC3\x89galiseur \xE2\x80\x93 8"));
    // The old property holds Latin-1: the first letter is the single byte C9, and the dash, which
    // has no code there, becomes a question mark.
    EXPECT_EQ(Property(other, Xid(editor), XA_WM_NAME, XA_STRING), Bytes("\xC9galiseur ? 8"));
    platform->SetWindowText(editor, "Renamed");
    Synchronize();
    EXPECT_EQ(Property(other, Xid(editor), netWmName, utf8), Bytes("Renamed"));

    // (150, 150) is inside the editor, which covers 100 to 300 across and 100 to 250 down. (450,
    // 350) is past it but within the host, so the title found there is the host's.
    EXPECT_EQ(platform->GetWindowTitleAt({150, 150}), YString("Renamed"));
    EXPECT_EQ(platform->GetWindowTitleAt({450, 350}), YString("Track mixer"));
}

TEST_F(X11WindowsTest, TheWorkAreaIsTheMonitorWithinTheWindowManagersArea)
{
    Display* display = other;
    const ::Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Atom workarea = XInternAtom(display, "_NET_WORKAREA", False);
    const Atom current = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    struct Case
    {
        const char* name;
        std::vector<long> areas; // x, y, width, height per desktop; none: no property
        long desktop;            // -1: no property
        Rect expected;
    };
    const Rect screen = Rect::FromSize(0, 0, width, height);
    // Desktop 1 takes the second group of four, which starts at (10, 20) and is as large as the
    // screen. Cut to the monitor it ends at the last column and row, width - 1 and height - 1. An
    // area that has nothing in common with the monitor is ignored, and the whole monitor counts.
    const std::vector<Case> cases = {
        {"no window manager", {}, -1, screen},
        {"a dock at the bottom", {0, 0, width, height - 40}, -1,
         Rect::FromSize(0, 0, width, height - 40)},
        {"the current desktop's", {0, 0, width, 100, 10, 20, width, height}, 1,
         Rect{10, 20, width - 1, height - 1}},
        {"an area off the monitor", {width + 10, 0, 50, 50}, -1, screen},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        if (test.areas.empty())
            XDeleteProperty(display, root, workarea);
        else
            XChangeProperty(display, root, workarea, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(test.areas.data()),
                            static_cast<int>(test.areas.size()));
        if (test.desktop < 0)
            XDeleteProperty(display, root, current);
        else
            XChangeProperty(display, root, current, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&test.desktop), 1);
        // The properties are set over the test's connection, so they must be on the server before
        // the platform asks over its own.
        XSync(display, False);
        const std::vector<Monitor> monitors = platform->GetMonitors();
        // The expected areas hold for a display with a single monitor.
        ASSERT_EQ(monitors.size(), 1u);
        EXPECT_EQ(monitors[0].area, screen);
        EXPECT_EQ(platform->GetPrimaryWorkArea(), test.expected);
        // Other threads get the GUI thread's last answer without calling Xlib.
        Rect fromThread;
        // Joined at once, so the GUI thread's answer can't change while the other thread reads it.
        std::thread([&] { fromThread = platform->GetPrimaryWorkArea(); }).join();
        EXPECT_EQ(fromThread, test.expected);
    }
    // Properties of the root window outlast the test and would change the work area seen by later
    // ones.
    XDeleteProperty(display, root, workarea);
    XDeleteProperty(display, root, current);
    XSync(display, False);
}

TEST_F(X11WindowsTest, CursorsAreTheImagesPixelsWithBinaryAlpha)
{
    const WindowHandle window =
        platform->CreateWindow(0, "Test", "Cursor", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    ASSERT_TRUE(window);
    Synchronize();
    // The server shows the cursor of the window under the pointer. The window covers 300 to 400
    // both ways, so (350, 350) is inside it.
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 350, 350);
    XSync(other, False);

    // 4 x 3 with alpha 0, 1, 128 and 255 in each row.
    const uint32_t pixels[12] = {0x00112233, 0x01445566, 0x80778899, 0xFFAABBCC,
                                 0x00FFFFFF, 0x01000000, 0x80FF0000, 0xFF00FF00,
                                 0x000000FF, 0x0100FF00, 0x80FFFFFF, 0xFF123456};
    // Four pixels to a row of 16 bytes, with the hot spot in column 2 of row 1.
    const CursorImage image{PixelView{pixels, 4, 3, 16}, 2, 1};
    const CursorHandle cursor = platform->CreateCursor(image);
    ASSERT_NE(cursor, 0u);
    platform->SetCursor(cursor);
    Synchronize();
    XFixesCursorImage* shown = XFixesGetCursorImage(other);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 4);
    EXPECT_EQ(shown->height, 3);
    EXPECT_EQ(shown->xhot, 2);
    EXPECT_EQ(shown->yhot, 1);
    for (int i = 0; i < 12; ++i)
    {
        // Alpha 0 gives an empty pixel with its colour cleared too; any other alpha counts as
        // solid. So 0x00112233 becomes 0, and 0x01445566 becomes 0xFF445566.
        const uint32_t expected = (pixels[i] >> 24) == 0 ? 0 : 0xFF000000u | (pixels[i] & 0xFFFFFF);
        // XFixes gives each pixel in an unsigned long, which may be wider than the 32 bits that
        // count.
        EXPECT_EQ(static_cast<uint32_t>(shown->pixels[i]), expected) << "pixel " << i;
    }
    XFree(shown);

    // Wider than the server shows: refused, and the next cursor is made as ever.
    const int width = DisplayWidth(other, DefaultScreen(other)) + 1;
    // A single row, one pixel wider than the screen.
    const std::vector<uint32_t> wide(static_cast<size_t>(width), 0xFF000000u);
    EXPECT_EQ(platform->CreateCursor(CursorImage{PixelView{wide.data(), width, 1, width * 4}, 0, 0}),
              0u);
    EXPECT_NE(platform->CreateCursor(image), 0u);
    // An image without pixels is refused in the same way, with a cursor of 0.
    EXPECT_EQ(platform->CreateCursor(CursorImage{PixelView{pixels, 0, 0, 0}, 0, 0}), 0u);
}

TEST_F(X11WindowsTest, ShapesAreTheMasksPixelsAtTheThreshold)
{
    const WindowHandle window =
        platform->CreateWindow(0, "Test", "Shaped", WS_POPUP | WS_VISIBLE, 300, 300, 4, 3);
    Synchronize();
    struct Case
    {
        const char* name;
        uint8_t mask[12];
    };
    // The masks keep close to the threshold of 100: 100 itself is inside, 99 is outside.
    const Case cases[] = {
        {"all at or above", {100, 100, 255, 200, 100, 100, 100, 100, 255, 255, 255, 255}},
        {"all below", {99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99}},
        {"mixed", {100, 99, 255, 0, 0, 0, 0, 0, 255, 255, 99, 100}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The numbers after the mask are width, height, bytes per row and the threshold.
        ASSERT_TRUE(platform->SetWindowShape(window, test.mask, 4, 3, 4, 100));
        Synchronize();
        int count = 0;
        int ordering = 0;
        // The server may divide the shape into rectangles in any way it likes. They are painted
        // into one flag for each pixel, and the flags are compared instead.
        XRectangle* rectangles =
            XShapeGetRectangles(other, Xid(window), ShapeBounding, &count, &ordering);
        bool inside[12] = {};
        for (int i = 0; i < count; ++i)
            for (int y = rectangles[i].y; y < rectangles[i].y + rectangles[i].height; ++y)
                for (int x = rectangles[i].x; x < rectangles[i].x + rectangles[i].width; ++x)
                    if (x >= 0 && x < 4 && y >= 0 && y < 3)
                        inside[y * 4 + x] = true;
        // With no pixel inside there may be no list to free.
        if (rectangles != nullptr)
            XFree(rectangles);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(inside[i], test.mask[i] >= 100) << "pixel " << i;
    }
    // A null mask takes the shape away, which differs from a mask with nothing inside.
    platform->SetWindowShape(window, nullptr, 0, 0, 0, 0);
    Synchronize();
    // Starts as True, so the False expected below must come from the server's answer.
    Bool boundingShaped = True;
    Bool clipShaped = True;
    int x = 0, y = 0, clipX = 0, clipY = 0;
    unsigned int w = 0, h = 0, clipW = 0, clipH = 0;
    XShapeQueryExtents(other, Xid(window), &boundingShaped, &x, &y, &w, &h, &clipShaped, &clipX,
                       &clipY, &clipW, &clipH);
    EXPECT_FALSE(boundingShaped) << "rectangular again";
}

TEST_F(X11WindowsTest, TopLevelWindowsTellTheWindowManagerTheirWishes)
{
    // The test listens as a window manager would.
    const ::Window root = DefaultRootWindow(other);
    // Requests to a window manager are sent to the root and reach clients that selected this mask
    // there. The redirect mask would also do, but just one client at a time can hold it.
    XSelectInput(other, root, SubstructureNotifyMask);
    const WindowHandle owner =
        platform->CreateWindow(0, "Test", "Owner", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    const WindowHandle tool = platform->CreateWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Test",
                                                     "Tool", WS_POPUP, 320, 320, 50, 50);
    platform->SetOwner(tool, owner);
    Synchronize();
    // Reads a property of 32-bit items, which Xlib hands out as an array of long. A missing
    // property or another format gives an empty list.
    auto atoms = [this](::Window window, const char* property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(other, window, XInternAtom(other, property, False), 0, 64, False,
                               AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr)
        {
            if (format == 32)
                values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
            XFree(data);
        }
        return values;
    };
    const std::vector<long> state = atoms(Xid(tool), "_NET_WM_STATE");
    // Other states may stand beside these two and in any order, so each is searched for.
    for (const char* wish : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"})
        EXPECT_NE(std::find(state.begin(), state.end(),
                            static_cast<long>(XInternAtom(other, wish, False))),
                  state.end())
            << wish;
    const std::vector<long> motif = atoms(Xid(tool), "_MOTIF_WM_HINTS");
    // Five items: flags, functions, decorations, input mode and status. Bit 2 of the flags says
    // that the decorations item counts, and 0 there asks for no frame.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2) << "decorations are given";
    EXPECT_EQ(motif[2], 0) << "and there are none";
    ::Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(other, Xid(tool), &transientFor));
    EXPECT_EQ(transientFor, Xid(owner));
    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(other, Xid(tool), &protocols, &count));
    // Closing is the one protocol announced, so the window manager sends a message instead of
    // cutting the connection.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(protocols[0], XInternAtom(other, "WM_DELETE_WINDOW", False));
    XFree(protocols);

    // Minimizing asks for the icon; activating names the window to the window manager.
    platform->ShowWindow(owner, SW_MINIMIZE);
    XEvent message;
    const Atom changeState = XInternAtom(other, "WM_CHANGE_STATE", False);
    ASSERT_TRUE(WaitForOther(
        [&](const XEvent& event)
        {
            return event.type == ClientMessage && event.xclient.window == Xid(owner) &&
                   event.xclient.message_type == changeState;
        },
        &message));
    EXPECT_EQ(message.xclient.data.l[0], IconicState);
    platform->ShowWindow(owner, SW_RESTORE);
    const Atom active = XInternAtom(other, "_NET_ACTIVE_WINDOW", False);
    ASSERT_TRUE(WaitForOther(
        [&](const XEvent& event)
        {
            return event.type == ClientMessage && event.xclient.window == Xid(owner) &&
                   event.xclient.message_type == active;
        }));

    // The window manager's close button.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = Xid(owner);
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    XSendEvent(other, Xid(owner), False, NoEventMask, &close);
    XFlush(other);
    // The message is recorded and still reaches the default procedure, which destroys the owner,
    // and the owned tool window goes with it.
    ASSERT_TRUE(WaitForMessage(owner, WM_CLOSE));
    EXPECT_FALSE(platform->IsWindow(owner)) << "closed by the default procedure";
    EXPECT_FALSE(platform->IsWindow(tool)) << "with the window it owned";
}

// Each window of ours has an input context of its own. However the window goes (closed by us
// in its host, destroyed with its host, built anew after its host went), the context goes with
// it: a host that opens and closes the editor all day keeps no context of a closed one.
TEST_F(X11WindowsTest, InputContextsGoWithTheirWindowsHoweverTheyGo)
{
    struct Case
    {
        const char* name;
        bool hostGoesFirst;  // the host destroys its window with ours inside
        bool shownAlone;     // then ours is shown on its own at the root
        bool movedToAnother; // ours moved into another host before we heard of the first's end
    };
    // The four ways differ in who ends the window first and in where the editor is when it is
    // closed. The last two flags matter just when the host goes first.
    const Case cases[] = {
        {"closed in its host", false, false, false},
        {"destroyed with its host", true, false, false},
        {"shown alone after its host went", true, true, false},
        {"moved on before its host's end was heard", true, false, true},
    };
    // Counts are compared with this one rather than with 0, so contexts that exist already don't
    // matter.
    const size_t start = backend->GetInputContextCount();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Two hundred opens and closes in all.
        for (int round = 0; round < 50; ++round)
        {
            SCOPED_TRACE(round);
            const ::Window hostWindow = CreateOtherWindow(100, 100, 300, 200);
            const WindowHandle host = platform->WrapForeignWindow(hostWindow);
            ASSERT_TRUE(host);
            const WindowHandle editor = CreateEmbedded(host, 0, 0, 200, 150);
            // Without an input method no window gets a context, and the test would have nothing to
            // count. One look in the first round of a case is enough.
            if (round == 0 && backend->GetInputContextCount() == start)
                GTEST_SKIP() << "the display offers no input method";
            ASSERT_EQ(backend->GetInputContextCount(), start + 1);
            ::Window next = 0;
            if (test.hostGoesFirst)
            {
                XDestroyWindow(other, hostWindow);
                // The server destroys the editor's window together with the host's here, while the
                // platform hasn't read the events yet.
                XSync(other, False);
                if (test.movedToAnother)
                {
                    next = CreateOtherWindow(450, 100, 300, 200, "Next");
                    // Embedded into the next host while the news of the first one's end is still
                    // unread. That late news must not pull the editor out of its new host.
                    platform->SetParent(editor, platform->WrapForeignWindow(next));
                }
                ASSERT_TRUE(PumpUntil([&] { return !platform->IsWindow(host); }));
                if (test.shownAlone)
                    platform->ShowWindow(editor, SW_SHOWNORMAL);
                if (test.movedToAnother)
                {
                    // The move has to be seen on the server before the contexts are counted.
                    ASSERT_TRUE(PumpUntil([&] { return ParentOf(Xid(editor)) == next; }));
                }
                Synchronize();
                // Ours is there again (at the root, or in the next host): with one context.
                EXPECT_EQ(backend->GetInputContextCount(), start + 1);
            }
            ASSERT_TRUE(platform->DestroyWindow(editor));
            // In the other cases the host's window is gone already, and destroying it twice would
            // be an X error.
            if (!test.hostGoesFirst)
                XDestroyWindow(other, hostWindow);
            if (next != 0)
                XDestroyWindow(other, next);
            Synchronize();
            // Handles what has already arrived, without waiting for more.
            PumpUntil([] { return false; }, 0);
            // Back at the starting count after each round, so a context left over shows up in the
            // round that left it rather than as a sum at the end.
            ASSERT_EQ(backend->GetInputContextCount(), start);
        }
    }
}
