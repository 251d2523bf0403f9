// Opens a top-level window with a test picture through the X11 backend, as an editor's
// window would be, and closes it cleanly: colour bars, a grey ramp, a one-pixel frame, a
// cross-hair cursor. Escape, the window manager's close or the time-out end it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/YWinPlatform.h"
#include "platform/x11/YWinX11Backend.h"

using namespace ywin;

namespace
{

// Draw sets the pixels and both sizes together; painting reads all three, so they must keep
// describing the same picture.
std::vector<uint32_t> g_picture;
int32_t g_width = 0;
int32_t g_height = 0;

// Rebuilds the picture for a new size. Since x stays below width, x * 8 / width stays within 0 to
// 7: at width 480 each bar spans 60 columns. At height 320 the ramp starts at row 213. A zero
// width or height skips the loops, and so the divisions.
void Draw(int32_t width, int32_t height)
{
    static const uint32_t bars[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                    0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
    g_width = width;
    g_height = height;
    g_picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t pixel;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                pixel = 0xFFFF8000; // the frame shows that nothing is cut off
            else if (y < height * 2 / 3)
                pixel = bars[x * 8 / width];
            else
            {
                // Scaled by width - 1 so that the last column would reach 255; at width 480,
                // column 240 gives 61200 / 479 = 127.
                const auto grey = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
                pixel = 0xFF000000 | grey << 16 | grey << 8 | grey;
            }
            g_picture[static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)] = pixel;
        }
}

// Escape and the timer only destroy the window. The WM_DESTROY that follows posts the quit
// message, which ends the loop in main, so each way of closing shares one exit.
intptr_t Procedure(Platform& platform, WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam)
{
    switch (message)
    {
    case WM_SIZE:
        // The new size comes packed in lParam, width in the low word: 480 x 320 is 0x014001E0.
        Draw(static_cast<int32_t>(LowWord(static_cast<uintptr_t>(lParam))),
             static_cast<int32_t>(HighWord(static_cast<uintptr_t>(lParam))));
        platform.InvalidateRect(window, nullptr, false);
        return 0;
    case WM_PAINT:
    {
        PaintInfo paint;
        platform.BeginPaint(window, paint);
        // The last value is the row length in bytes, four per pixel.
        platform.Present(window, paint.area,
                         PixelView{g_picture.data(), g_width, g_height, g_width * 4});
        platform.EndPaint(window, paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            platform.DestroyWindow(window);
        return 0;
    case WM_TIMER:
        platform.DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        platform.PostQuitMessage(0);
        return 0;
    default:
        return platform.DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, and without a positive count no timer is set.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    std::unique_ptr<X11Backend> backend = X11Backend::Open();
    if (backend == nullptr)
    {
        std::fprintf(stderr, "x11_window: no X display (is DISPLAY set?)\n");
        return 1;
    }
    // The backend is moved into the platform, so the null check has to come before this.
    Platform platform(std::move(backend));
    platform.RegisterClass("X11Window", CS_DBLCLKS, &Procedure);
    const WindowHandle window = platform.CreateWindow(
        0, "X11Window", "Vellumbra X11 window", WS_POPUP | WS_VISIBLE, 100, 100, 480, 320);
    if (!window)
    {
        std::fprintf(stderr, "x11_window: the window could not be made\n");
        return 1;
    }
    // A cross-hair: opaque where it is drawn, transparent elsewhere.
    std::vector<uint32_t> cross(15 * 15, 0);
    // Fills row 7 and column 7 of the 15 x 15 image, crossing at the hot spot (7, 7) given below.
    for (int i = 0; i < 15; ++i)
        cross[static_cast<size_t>(7 * 15 + i)] = cross[static_cast<size_t>(i * 15 + 7)] = 0xFF000000;
    platform.SetCursor(platform.CreateCursor(CursorImage{PixelView{cross.data(), 15, 15, 60}, 7, 7}));
    if (seconds > 0)
        platform.SetTimer(window, 1, static_cast<uint32_t>(seconds) * 1000);
    Message message;
    int32_t result;
    // Zero means quit and a negative result a lost display, so the test is for greater than zero;
    // the code after the loop tells the two apart.
    while ((result = platform.GetMessage(message)) > 0)
        platform.DispatchMessage(message);
    if (result < 0)
    {
        std::fprintf(stderr, "x11_window: the display was lost\n");
        return 1;
    }
    std::printf("x11_window: closed cleanly\n");
    return 0;
}
