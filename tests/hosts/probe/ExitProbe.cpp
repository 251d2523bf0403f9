// exit_probe LIBRARY BUNDLE_LIBRARY WAY: a host in a process of its own that loads the built
// library, opens an effect through its VST 2.4 entry with the editor in an X window of its own
// on $DISPLAY, runs audio through it, and leaves by exit() with nothing closed, as a host does
// when its X connection goes (Xlib's default handler of a lost connection calls exit()), when a
// window manager kills it or the user logs out. The ways it leaves:
//
//   open     exit(0) with its X connection open
//   closed   exit(0) after closing its X connection
//   vst3     exit(0) with a VST 3 view of the bundle's library attached as well
//   lost     its X connection broken under it: Xlib's default handler ends the process
//   gone     every X connection of the process broken, the library's too, as when the server
//            goes: Xlib's default handler ends the process
//
// It prints "left" before it leaves; exit code 2 when the library, an effect or the display
// was not there. The host sets an Xlib error handler of its own before it loads the library;
// the last of its exit handlers checks that it is the process's handler again (exit code 3
// when it is not).
#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/YVst2.h"
#include "platform/YVst3.h"

#include <X11/Xlib.h>

namespace
{
Vst2::VstIntPtr Host(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*,
                     float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

Vst2::VstIntPtr Call(Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, 0, value, ptr, opt);
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "exit_probe: %s\n", what);
    std::exit(2);
}

constexpr int Frames = 512;

int HostError(Display*, XErrorEvent*)
{
    return 0;
}

// Registered before the library is loaded, so it runs after the library's exit handlers.
void CheckHandlerHandedBack()
{
    const XErrorHandler current = XSetErrorHandler(nullptr);
    if (current != &HostError)
    {
        std::fprintf(stderr, "exit_probe: the host's Xlib error handler was not handed back\n");
        std::fflush(stderr);
        _exit(3);
    }
}

// Breaks the connection on every socket the process holds: the server's end as if gone.
void ShutDownSockets()
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        Fail("no /proc/self/fd");
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder))
    {
        const int fd = std::atoi(entry->d_name);
        struct stat status = {};
        if (entry->d_name[0] != '.' && fd != own && fstat(fd, &status) == 0 &&
            S_ISSOCK(status.st_mode))
            shutdown(fd, SHUT_RDWR);
    }
    closedir(folder);
}

// Stereo blocks of a quiet sine, in and out.
struct Audio
{
    Audio()
    {
        for (int i = 0; i < Frames; ++i)
            in[i] = in[Frames + i] = 0.25f * static_cast<float>((i % 64) - 32) / 32.0f;
    }
    float in[2 * Frames] = {};
    float out[2 * Frames] = {};
    float* inputs[2] = {in, in + Frames};
    float* outputs[2] = {out, out + Frames};
};

// A frame whose run loop the host turns by hand.
class Frame final : public Vst3::IPlugFrame, public Vst3::Linux::IRunLoop
{
public:
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override
    {
        *object = nullptr;
        if (Vst3::IRunLoop_iid.Matches(iid))
            *object = static_cast<Vst3::Linux::IRunLoop*>(this);
        else if (Vst3::IPlugFrame_iid.Matches(iid))
            *object = static_cast<Vst3::IPlugFrame*>(this);
        return *object != nullptr ? Vst3::kResultOk : Vst3::kNoInterface;
    }
    Vst3::uint32 addRef() override { return 2; }
    Vst3::uint32 release() override { return 1; }
    Vst3::tresult resizeView(Vst3::IPlugView*, Vst3::ViewRect*) override
    {
        return Vst3::kResultFalse;
    }
    Vst3::tresult registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                       Vst3::Linux::FileDescriptor fd) override
    {
        handlers.push_back({handler, fd});
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterEventHandler(Vst3::Linux::IEventHandler*) override
    {
        handlers.clear();
        return Vst3::kResultOk;
    }
    Vst3::tresult registerTimer(Vst3::Linux::ITimerHandler* handler,
                                Vst3::Linux::TimerInterval) override
    {
        timer = handler;
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterTimer(Vst3::Linux::ITimerHandler*) override
    {
        timer = nullptr;
        return Vst3::kResultOk;
    }

    void Turn()
    {
        for (const Handler& handler : handlers)
        {
            pollfd ready{handler.fd, POLLIN, 0};
            if (poll(&ready, 1, 0) > 0)
                handler.handler->onFDIsSet(handler.fd);
        }
        if (timer != nullptr)
            timer->onTimer();
    }

private:
    struct Handler
    {
        Vst3::Linux::IEventHandler* handler;
        int fd;
    };
    std::vector<Handler> handlers;
    Vst3::Linux::ITimerHandler* timer = nullptr;
};

// The bundle's first class made and set up, its view attached to the window; the host turns
// the frame's loop from then on.
void OpenVst3(const char* path, ::Window window, Frame& frame, Audio& audio)
{
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        Fail(dlerror());
    auto entry = reinterpret_cast<Vst3::ModuleEntryProc>(dlsym(library, "ModuleEntry"));
    auto factoryOf = reinterpret_cast<Vst3::GetFactoryProc>(dlsym(library, "GetPluginFactory"));
    if (entry == nullptr || factoryOf == nullptr || !entry(library))
        Fail("no VST 3 entries");
    Vst3::IPluginFactory* factory = factoryOf();
    Vst3::PClassInfo info{};
    void* object = nullptr;
    if (factory == nullptr || factory->getClassInfo(0, &info) != Vst3::kResultOk ||
        factory->createInstance(info.cid, Vst3::IComponent_iid.bytes, &object) != Vst3::kResultOk)
        Fail("no VST 3 component");
    auto* component = static_cast<Vst3::IComponent*>(object);
    component->initialize(nullptr);
    if (component->queryInterface(Vst3::IAudioProcessor_iid.bytes, &object) != Vst3::kResultOk)
        Fail("no VST 3 processor");
    auto* processor = static_cast<Vst3::IAudioProcessor*>(object);
    if (component->queryInterface(Vst3::IEditController_iid.bytes, &object) != Vst3::kResultOk)
        Fail("no VST 3 controller");
    auto* controller = static_cast<Vst3::IEditController*>(object);

    Vst3::SpeakerArrangement stereo = Vst3::kStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    Vst3::ProcessSetup setup{0, Vst3::kSample32, Frames, 48000.0};
    processor->setupProcessing(setup);
    component->setActive(1);
    processor->setProcessing(1);
    Vst3::AudioBusBuffers input{};
    input.numChannels = 2;
    input.channelBuffers32 = audio.inputs;
    Vst3::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = audio.outputs;
    Vst3::ProcessData data{};
    data.symbolicSampleSize = Vst3::kSample32;
    data.numSamples = Frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    for (int block = 0; block < 20; ++block)
        processor->process(data);

    Vst3::IPlugView* view = controller->createView("editor");
    if (view == nullptr)
        Fail("no VST 3 view");
    view->setFrame(&frame);
    if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window)),
                       Vst3::kPlatformTypeX11EmbedWindowID) != Vst3::kResultOk)
        Fail("the VST 3 view was not attached");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        Fail("usage: exit_probe LIBRARY BUNDLE_LIBRARY open|closed|vst3|lost|gone");
    const std::string way = argv[3];
    XSetErrorHandler(&HostError);
    std::atexit(&CheckHandlerHandedBack);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("no X display");
    const ::Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 1000, 800, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto entry = library != nullptr
                     ? reinterpret_cast<Vst2::VstPluginMainProc>(dlsym(library, "VSTPluginMain"))
                     : nullptr;
    Vst2::AEffect* effect = entry != nullptr ? entry(&Host) : nullptr;
    if (effect == nullptr)
        Fail("no effect from the library");
    Call(effect, Vst2::effOpen);
    Call(effect, Vst2::effSetSampleRate, 0, nullptr, 48000.0f);
    Call(effect, Vst2::effSetBlockSize, Frames);
    Call(effect, Vst2::effMainsChanged, 1);
    Audio audio;
    if (Call(effect, Vst2::effEditOpen, 0,
             reinterpret_cast<void*>(static_cast<uintptr_t>(window))) != 1)
        Fail("the editor did not open");

    Frame frame;
    if (way == "vst3")
        OpenVst3(argv[2], window, frame, audio);
    for (int turn = 0; turn < 20; ++turn)
    {
        effect->processReplacing(effect, audio.inputs, audio.outputs, Frames);
        Call(effect, Vst2::effEditIdle);
        frame.Turn();
        usleep(10000);
    }
    std::printf("left\n");
    std::fflush(stdout);
    if (way == "closed")
        XCloseDisplay(display);
    if (way == "lost" || way == "gone")
    {
        // The next request finds the connection lost.
        if (way == "lost")
            shutdown(ConnectionNumber(display), SHUT_RDWR);
        else
            ShutDownSockets();
        XSync(display, False);
        Fail("Xlib went on after losing the connection");
    }
    std::exit(0);
}
