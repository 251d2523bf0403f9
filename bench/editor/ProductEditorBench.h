#pragma once

// The product's editor as a VST 2.4 host shows it, for the editor benchmarks: the library's
// VST 2.4 adapter in this process, a window system of its own (headless, or the display's with the
// host's window on a second connection), the editor open inside the host's window. Or as a
// VST 3 host shows it: the VST 3 adapter's view attached to the host's window, served from a
// run loop of the benchmark's own.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "platform/YVst2.h"

class YGraphEditor;
class YWindows;
struct _XDisplay;

namespace ywin
{
class HeadlessBackend;
}

namespace editorbench
{

// HOME and the XDG folders in a fresh temporary folder, so that nothing the editor stores
// touches the user's; restored and removed at the end.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::string m_path;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct Vst3View;

class ProductEditor
{
public:
    enum class Backend
    {
        Headless,
        Display,
    };
    // The plug-in entry that serves the editor.
    enum class Entry
    {
        Vst2,
        Vst3,
    };

    // Opens the editor at the size (the least the contents take wins where it is larger), or
    // at the size it opens at by itself for an empty one.
    // Ready() is false, with the reason in Why(), when the display does not open or the
    // editor cannot be shown.
    ProductEditor(Backend backend, YSize size, Entry entry = Entry::Vst2);
    ~ProductEditor();
    ProductEditor(const ProductEditor&) = delete;
    ProductEditor& operator=(const ProductEditor&) = delete;

    bool Ready() const noexcept { return m_window != nullptr; }
    const std::string& Why() const noexcept { return m_why; }

    Vst2::VstIntPtr Dispatch(Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, void* ptr = nullptr,
                             float opt = 0.0f);
    YAudioPlugin::YEditor& Window() noexcept { return *m_window; }
    YWindowSystemNative& System() noexcept { return *m_system; }
    Vst2::AEffect& Effect() noexcept { return *m_effect; }

    // The host's idle call, as hosts make it every 16 ms.
    void Idle() { Dispatch(Vst2::effEditIdle); }
    // Until the time: a VST 2.4 host sleeps and then makes its idle call; a VST 3 host's run
    // loop calls the view's handler of each descriptor it registered as soon as one is
    // readable, and its timer at the time.
    void ServeUntil(std::chrono::steady_clock::time_point until);
    // How often the run loop called the view for a readable descriptor and for its timer, and
    // how far the paint count given (a counter's, null for none) went up in those calls.
    int64_t DescriptorCalls() const noexcept { return m_descriptorCalls; }
    int64_t TimerCalls() const noexcept { return m_timerCalls; }
    void CountPaints(const int64_t* paints) noexcept { m_paints = paints; }
    int64_t DescriptorPaints() const noexcept { return m_descriptorPaints; }
    int64_t TimerPaints() const noexcept { return m_timerPaints; }
    // Audio set up for 48 kHz stereo blocks of that many frames, then one block processed,
    // through the editor's entry.
    void StartProcessing(int32_t frames);
    void Process(float** inputs, float** outputs, int32_t frames);
    // The host's idle calls of a third of a second.
    void Settle();
    // The host hides its window (unmaps it) or shows it again, and makes its idle calls of a
    // third of a second.
    void ShowHost(bool shown);
    // One frame: the control invalidated, then painted into the back buffer and presented
    // as the window system's repaint does.
    void Repaint(YControl& control);
    // Clicks the middle of the largest control of that name on the headless display, as a
    // user would, or on the X display a button of that name through its own click; false
    // when there is none.
    bool Click(const char* name);
    // The number of colours the headless display last got of the editor (up to 1000); 0 on
    // the X display. Tells a frame that painted from one that did nothing.
    int32_t ShownColours();
    // The largest control of the type in the editor, or null.
    template <typename T> T* Largest();

private:
    // The headless display's clock moved as far as the real one since it last was.
    void FollowClock();
    // The largest control that matches, or (without a test) of that name.
    YControl* LargestOf(bool (*matches)(YControl*), const YString* name = nullptr);

    std::unique_ptr<TemporaryHome> m_home;
    Entry m_entry;
    std::unique_ptr<Vst3View> m_vst3;
    int64_t m_descriptorCalls = 0;
    int64_t m_timerCalls = 0;
    const int64_t* m_paints = nullptr;
    int64_t m_descriptorPaints = 0;
    int64_t m_timerPaints = 0;
    std::chrono::steady_clock::time_point m_clockFollowed = std::chrono::steady_clock::now();
    _XDisplay* m_host = nullptr;
    unsigned long m_hostWindow = 0;
    ywin::HeadlessBackend* m_headless = nullptr;
    YWindowSystemNative* m_system = nullptr;
    YWindows* m_windows = nullptr;
    Vst2::AEffect* m_effect = nullptr;
    YAudioPlugin::YEditor* m_window = nullptr;
    std::string m_why;
};

template <typename T> T* ProductEditor::Largest()
{
    return static_cast<T*>(
        LargestOf([](YControl* control) { return dynamic_cast<T*>(control) != nullptr; }));
}

// The editor's graph editor (its largest) once the editor is ready; null, the benchmark
// skipped with the reason, when the editor did not open or shows none.
YGraphEditor* ShownGraphEditor(benchmark::State& state, ProductEditor& editor);

// Stereo noise into the effect from a thread of its own, a block of 480 samples every 10 ms
// (48 kHz in real time), with the effect set up for 48 kHz first.
class NoiseFeeder
{
public:
    explicit NoiseFeeder(ProductEditor& editor);
    ~NoiseFeeder();
    NoiseFeeder(const NoiseFeeder&) = delete;
    NoiseFeeder& operator=(const NoiseFeeder&) = delete;

    int64_t Blocks() const noexcept { return m_blocks.load(); }

private:
    void Run();

    ProductEditor& m_editor;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_blocks{0};
    std::thread m_thread;
};

// The floor of a frame: pixman compositing one opaque image of the window's size onto
// another, every pixel written once.
class PixmanFloor
{
public:
    explicit PixmanFloor(YSize size);
    ~PixmanFloor();
    PixmanFloor(const PixmanFloor&) = delete;
    PixmanFloor& operator=(const PixmanFloor&) = delete;

    void Composite();

private:
    YSize m_size;
    std::vector<uint32_t> m_source;
    std::vector<uint32_t> m_target;
    pixman_image_t* m_sourceImage = nullptr;
    pixman_image_t* m_targetImage = nullptr;
};

} // namespace editorbench
