#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/YWinPlatform.h"
#include "platform/x11/YWinX11Backend.h"
#include "platform/x11/YWinX11Connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Presenting the damaged area of a 1024 x 768 back buffer through the layer, beside a bare
// XPutImage of the same area of the same pixels from a plain connection. Both wait until the
// server has drawn. The layer's path is meant to cost no more than the copy of the damaged
// rows that XPutImage makes anyway. Without a display both are skipped.
namespace
{

constexpr int Width = 1024;
constexpr int Height = 768;

std::vector<uint32_t> BackBuffer()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return pixels;
}

intptr_t Plain(ywin::Platform& platform, ywin::WindowHandle window, uint32_t message,
               uintptr_t wParam, intptr_t lParam)
{
    return platform.DefWindowProc(window, message, wParam, lParam);
}

// The damaged area: width and height from the arguments, in the middle of the buffer.
ywin::Rect Damaged(const benchmark::State& state)
{
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    return ywin::Rect::FromSize((Width - width) / 2, (Height - height) / 2, width, height);
}

void LayerPresent(benchmark::State& state)
{
    std::unique_ptr<ywin::X11Backend> opened = ywin::X11Backend::Open();
    if (opened == nullptr)
    {
        state.SkipWithError("no X display");
        return;
    }
    ywin::X11Backend* backend = opened.get();
    ywin::Platform platform(std::move(opened));
    platform.RegisterClass("Bench", 0, &Plain);
    const ywin::WindowHandle window = platform.CreateWindow(
        0, "Bench", "Bench", ywin::WS_POPUP | ywin::WS_VISIBLE, 0, 0, Width, Height);
    const std::vector<uint32_t> pixels = BackBuffer();
    const ywin::PixelView view{pixels.data(), Width, Height, Width * 4};
    const ywin::Rect area = Damaged(state);
    for (auto _ : state)
    {
        platform.Present(window, area, view);
        backend->Synchronize();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * area.Width() *
                            area.Height() * 4);
}

void BarePutImage(benchmark::State& state)
{
    Display* display = ywin::X11Connection::OpenDisplay(nullptr);
    if (display == nullptr)
    {
        state.SkipWithError("no X display");
        return;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, Width,
                                              Height, 0, 0, 0);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    std::vector<uint32_t> pixels = BackBuffer();
    XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                                 static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), Width, Height, 32,
                                 Width * 4);
    const ywin::Rect area = Damaged(state);
    for (auto _ : state)
    {
        XPutImage(display, window, gc, image, area.left, area.top, area.left, area.top,
                  static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
        XSync(display, False);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * area.Width() *
                            area.Height() * 4);
    image->data = nullptr; // the pixels are the vector's
    XDestroyImage(image);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void Areas(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({64, 64})->Args({300, 200})->Args({1024, 96})->Args({Width, Height});
}

} // namespace

BENCHMARK(LayerPresent)->Apply(Areas);
BENCHMARK(BarePutImage)->Apply(Areas);
