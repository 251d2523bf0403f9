// editor_probe LIBRARY: a VST 2.4 host in a process of its own that loads the built library
// fresh, opens the effect and its editor in an X window of its own on $DISPLAY, turns the
// editor's idle a few times and closes everything again. It prints what the host was given
//
//   rect <effEditGetRect's answer> <width> <height> open <effEditOpen's answer>
//
// before it closes anything, so a test that runs it with files of its choosing in the home
// learns whether the editor opened even when closing goes wrong. Exit code 0 when it got that
// far, 2 when the library, the effect or the display was not there.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/YVst2.h"

#include <X11/Xlib.h>

using namespace Vst2;

namespace
{
VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

VstIntPtr Call(AEffect* effect, VstInt32 opcode, VstIntPtr value = 0, void* ptr = nullptr,
               float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, 0, value, ptr, opt);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: editor_probe LIBRARY\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "editor_probe: no X display\n");
        return 2;
    }
    const ::Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 1000, 800, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto entry = library != nullptr
                     ? reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"))
                     : nullptr;
    AEffect* effect = entry != nullptr ? entry(&Host) : nullptr;
    if (effect == nullptr)
    {
        std::fprintf(stderr, "editor_probe: no effect from %s (%s)\n", argv[1],
                     library == nullptr ? dlerror() : "the entry gave none");
        return 2;
    }
    Call(effect, effOpen);
    Call(effect, effSetSampleRate, 0, nullptr, 48000.0f);
    Call(effect, effSetBlockSize, 512);
    Call(effect, effMainsChanged, 1);

    ERect* rect = nullptr;
    const VstIntPtr gotRect = Call(effect, effEditGetRect, 0, &rect);
    const int width = rect != nullptr ? rect->right - rect->left : 0;
    const int height = rect != nullptr ? rect->bottom - rect->top : 0;
    const VstIntPtr opened =
        Call(effect, effEditOpen, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    std::printf("rect %ld %d %d open %ld\n", static_cast<long>(gotRect), width, height,
                static_cast<long>(opened));
    std::fflush(stdout);

    for (int turn = 0; turn < 10; ++turn)
    {
        Call(effect, effEditIdle);
        usleep(10000);
    }
    Call(effect, effEditClose);
    Call(effect, effMainsChanged, 0);
    Call(effect, effClose);
    dlclose(library);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
