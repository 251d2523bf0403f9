#pragma once

// A host for the editor tests under X: its window on a connection of its own, its loop turned
// as hosts turn theirs, pictures of its window, XTest input, the built library and bundle
// loaded with dlopen, and an audio thread feeding noise while the editor shows.

// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/YPoint.h"
#include "gui/images/YBitmap.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "plugin/YAudioPlugin.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/services/TestFolder.h"

#include <X11/Xlib.h>

struct InProcessVst2;

// A host frame whose run loop the test polls as a host's would.
class PollingFrame : public Vst3::IPlugFrame, public Vst3::Linux::IRunLoop
{
public:
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override;
    Vst3::uint32 addRef() override { return 2; }
    Vst3::uint32 release() override { return 1; }
    Vst3::tresult resizeView(Vst3::IPlugView*, Vst3::ViewRect*) override
    {
        return Vst3::kResultFalse;
    }
    Vst3::tresult registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                       Vst3::Linux::FileDescriptor fd) override;
    Vst3::tresult unregisterEventHandler(Vst3::Linux::IEventHandler*) override;
    Vst3::tresult registerTimer(Vst3::Linux::ITimerHandler* handler,
                                Vst3::Linux::TimerInterval) override;
    Vst3::tresult unregisterTimer(Vst3::Linux::ITimerHandler*) override;
    // One turn of the loop: the ready descriptors' handlers (waiting up to 16 ms), and the
    // timer.
    void Turn();

    std::vector<std::pair<Vst3::Linux::IEventHandler*, int>> handlers;
    Vst3::Linux::ITimerHandler* timer = nullptr;
};

// The host's close of an attached view: out of its window, the frame taken back, the view let
// go.
void CloseView(Vst3::IPlugView* view);

// Stereo noise handed to the processing call from a thread of its own, a block of 480
// samples every 10 ms (48 kHz in real time), until the feeder goes.
class NoiseFeeder
{
public:
    using Process = std::function<void(float** inputs, float** outputs, int32_t frames)>;
    static constexpr int32_t Frames = 480;

    explicit NoiseFeeder(Process process);
    ~NoiseFeeder();
    NoiseFeeder(const NoiseFeeder&) = delete;
    NoiseFeeder& operator=(const NoiseFeeder&) = delete;

    int64_t Blocks() const noexcept { return m_blocks.load(); }

private:
    Process m_process;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_blocks{0};
    std::thread m_thread;
};

// The centre of the largest patch of pixels of a hue (0 to 255, as YColor::SetHSV takes it)
// within the tolerance, counting only pixels of a saturation and a value of at least 40 (of
// 255), and how many pixels the patch holds; nothing when none is there.
struct HuePatch
{
    YPoint centre;
    int32_t pixels = 0;
};
std::optional<HuePatch> FindHue(const YBitmap& picture, int32_t hue, int32_t tolerance);
// The hue (0 to 255) of a colour, as YColor::SetHSV would have taken it.
int32_t HueOf(uint8_t red, uint8_t green, uint8_t blue);

// Tests whose hosts run in processes of their own, on $DISPLAY: skipped without one, unless
// VELLUMBRA_X11_REQUIRED says one must be there.
class X11DisplayTest : public testing::Test
{
protected:
    void SetUp() override;
};

class X11HostTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Turns the host's loop until the condition holds; false after the time-out.
    bool Until(const std::function<void()>& turn, const std::function<bool()>& done,
               int timeout = 8000);
    std::vector<::Window> Children();
    // The picture of the host's window (or of another, the root for the screen); the number of
    // colours it shows (up to 64).
    int32_t Picture(YBitmap& picture, ::Window window = 0);
    // Shows the editor's picture once it has painted, and saves it.
    void ExpectPainted(const std::function<void()>& turn, const char* name);
    void Click(int x, int y);
    // Presses the left button at the point of the host's window, moves the pointer by (dx, dy)
    // in steps with the host's loop turned after each, and lets go there.
    void Drag(int x, int y, int dx, int dy, const std::function<void()>& turn);
    // The same from a point of the screen.
    void DragOnScreen(YPoint from, YPoint by, const std::function<void()>& turn);
    void* HostWindow() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(host)); }
    // Opens the in-process plug-in's editor in the host's window, waits until it painted
    // (leaving the picture of that name) and answers its window; null when none opened.
    YAudioPlugin::YEditor* OpenEditor(InProcessVst2& plugin, const char* picture);

    TestFolder folder;
    ScopedEnvironment env;
    Display* other = nullptr;
    ::Window root = 0;
    ::Window host = 0;
};

// The host's index of the effect's parameter of that name, or -1.
Vst2::VstInt32 Vst2ParameterNamed(Vst2::AEffect* effect, const char* name);

// The product behind its VST 2.4 adapter in this process, opened, and closed at the end.
struct InProcessVst2
{
    explicit InProcessVst2(Vst2::audioMasterCallback callback)
        : adapter(YCreateVSTPlugin(callback)),
          effect(adapter != nullptr ? adapter->GetAEffect() : nullptr)
    {
        if (effect != nullptr)
            Dispatch(Vst2::effOpen);
    }
    ~InProcessVst2()
    {
        if (effect == nullptr)
            return;
        Dispatch(Vst2::effEditClose);
        Dispatch(Vst2::effClose);
    }
    InProcessVst2(const InProcessVst2&) = delete;
    InProcessVst2& operator=(const InProcessVst2&) = delete;
    Vst2::VstIntPtr Dispatch(Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
    }

    Vst2::YAudioPluginVSTAdapter* adapter;
    Vst2::AEffect* effect;
};

// Sets the effect up for 48 kHz blocks of the feeder's size and switches it on.
void ResumeVst2(Vst2::AEffect* effect);

// The host's idle call of the in-process plug-in, one turn of its loop about every 16 ms.
std::function<void()> IdleOf(InProcessVst2& plugin);

// The built library's VST 2.4 entry loaded with dlopen for a host callback; the effect opened.
// Closing goes through effEditClose and effClose, unloading through dlclose.
class Vst2Library
{
public:
    explicit Vst2Library(Vst2::audioMasterCallback callback);
    ~Vst2Library();
    Vst2Library(const Vst2Library&) = delete;
    Vst2Library& operator=(const Vst2Library&) = delete;

    Vst2::VstIntPtr Dispatch(Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0,
                             Vst2::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    // Closes and unloads; whether dlclose succeeded.
    bool Unload();
    // Sets the effect up for 48 kHz blocks of the feeder's size and switches it on.
    void Resume();
    void Process(float** inputs, float** outputs, int32_t frames);

    void* library = nullptr;
    Vst2::AEffect* effect = nullptr;
};

// The bundle's library loaded with dlopen: the factory's first class made, initialised, with
// its controller (the component's own) and a recording component handler.
class Vst3Bundle
{
public:
    Vst3Bundle();
    ~Vst3Bundle();
    Vst3Bundle(const Vst3Bundle&) = delete;
    Vst3Bundle& operator=(const Vst3Bundle&) = delete;

    bool Loaded() const noexcept { return component != nullptr && controller != nullptr; }
    // Releases everything and unloads; whether ModuleExit and dlclose succeeded.
    bool Unload();
    // Sets the processor up for 48 kHz stereo blocks of the feeder's size and starts it.
    void Resume();
    void Process(float** inputs, float** outputs, int32_t frames);

    void* library = nullptr;
    bool (*moduleExit)() = nullptr;
    Vst3::IPluginFactory* factory = nullptr;
    Vst3::IComponent* component = nullptr;
    Vst3::IAudioProcessor* processor = nullptr;
    Vst3::IEditController* controller = nullptr;
    Vst3Test::Context context;
    Vst3Test::RecordingHandler handler;

private:
    std::optional<Vst3Test::Block> m_block;
    bool m_active = false;
};
