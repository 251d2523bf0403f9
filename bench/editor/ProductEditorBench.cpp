/*
 * Opens the plug-in's editor as a host would, through VST 3 or VST 2, inside a window of an X
 * display or of the headless backend, and drives it for benchmarks. The ProductEditor constructor
 * works in a fixed order: temporary home, backend and host window, module and window system,
 * adapter, editor. A step that fails leaves its reason in m_why and returns, and the destructor
 * copes with whatever exists by then. ServeUntil plays the host's event loop, while NoiseFeeder
 * may push audio through Process from its own thread. PixmanFloor times a plain pixman composite
 * of a given size.
 */
#include "bench/editor/ProductEditorBench.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>

#include "gui/controls/YButton.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVst3Adapter.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "platform/YWinBackendChoice.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YModule.h"
#include "services/YWindowsModule.h"
#include "tests/hosts/Vst3TestHost.h"

#include <X11/Xlib.h>

namespace editorbench
{

namespace
{
// The id under which the headless backend knows the host window. Attaching the editor and ShowHost
// must use the same one.
constexpr uint64_t HeadlessHostId = 0x4B0001;

// Reports version 2400, VST 2.4, and answers 0 to any other request, which tells the plug-in that
// the host does nothing for it.
Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}
} // namespace

// --- Vst3View ---

// The VST 3 adapter's component, controller and view, the view in a frame whose run loop the
// benchmark turns.
struct Vst3View final : public Vst3::IPlugFrame, public Vst3::Linux::IRunLoop
{
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override
    {
        *object = nullptr;
        // The casts matter because the two bases sit at different addresses: a void pointer made
        // from plain this would be read as the wrong interface.
        if (Vst3::IRunLoop_iid.Matches(iid))
            *object = static_cast<Vst3::Linux::IRunLoop*>(this);
        else if (Vst3::IPlugFrame_iid.Matches(iid))
            *object = static_cast<Vst3::IPlugFrame*>(this);
        return *object != nullptr ? Vst3::kResultOk : Vst3::kNoInterface;
    }
    // The counts are fixed because m_vst3 owns this object, and releasing a reference must not
    // delete it.
    Vst3::uint32 addRef() override { return 2; }
    Vst3::uint32 release() override { return 1; }
    Vst3::tresult resizeView(Vst3::IPlugView*, Vst3::ViewRect*) override
    {
        // Requests to resize from the plug-in are refused; the constructor sets the size from the
        // host's side through onSize.
        return Vst3::kResultFalse;
    }
    Vst3::tresult registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                       Vst3::Linux::FileDescriptor fd) override
    {
        handlers.emplace_back(handler, fd);
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterEventHandler(Vst3::Linux::IEventHandler*) override
    {
        handlers.clear();
        return Vst3::kResultOk;
    }
    // Keeps one timer and ignores the interval: ServeUntil fires it once per call, so the caller
    // sets the pace.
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

    // These pointers are released by ProductEditor's destructor, not by this struct.
    Vst3::IAudioProcessor* processor = nullptr;
    Vst3::IComponent* component = nullptr;
    Vst3::IEditController* controller = nullptr;
    Vst3::IPlugView* view = nullptr;
    Vst3Test::Context context;
    // Filled by StartProcessing. The destructor takes a value here as the sign that processing is
    // on and must be stopped.
    std::optional<Vst3Test::Block> block;
    std::vector<std::pair<Vst3::Linux::IEventHandler*, int>> handlers;
    Vst3::Linux::ITimerHandler* timer = nullptr;
};

// --- TemporaryHome ---

TemporaryHome::TemporaryHome()
{
    // mkdtemp writes the final name over the X's, so it needs this writable string rather than a
    // literal.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vellumbra-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // With the XDG variables unset, the data and config directories default to places below HOME,
    // so pointing HOME at the new directory moves them too.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
    {
        const char* value = std::getenv(name);
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, as distinct from being set to
        // nothing.
        m_saved.emplace_back(name,
                             value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    setenv("HOME", m_path.c_str(), 1);
}

TemporaryHome::~TemporaryHome()
{
    for (const auto& [name, value] : m_saved)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

// --- ProductEditor ---

ProductEditor::ProductEditor(Backend backend, YSize size, Entry entry)
    : m_home(new TemporaryHome), m_entry(entry)
{
    std::unique_ptr<ywin::Backend> chosen;
    uint64_t hostId = HeadlessHostId;
    if (backend == Backend::Display)
    {
        chosen = ywin::OpenDisplayBackend();
        // A connection of its own for the host's side, apart from the one the backend uses.
        m_host = XOpenDisplay(nullptr);
        if (chosen == nullptr || m_host == nullptr)
        {
            m_why = "no X display";
            return;
        }
        m_hostWindow =
            XCreateSimpleWindow(m_host, DefaultRootWindow(m_host), 0, 0, 900, 900, 0, 0, 0x202020);
        XMapWindow(m_host, m_hostWindow);
        // Waits until the server has created the window. The editor refers to it by id over
        // another connection, where an unknown id would be an error.
        XSync(m_host, False);
        hostId = m_hostWindow;
    }
    else
    {
        auto headless = std::make_unique<ywin::HeadlessBackend>(1000);
        // Kept as a plain pointer because ownership moves on below. Elsewhere a null m_headless
        // means that the editor runs on the X display.
        m_headless = headless.get();
        m_headless->AddForeignWindow(HeadlessHostId, ywin::Rect{0, 0, 900, 900},
                                     YString::FromLiteral("host"));
        chosen = std::move(headless);
    }

    // The window system the product sets up on first use, over the chosen backend; the
    // module owns it and deletes it with the last adapter.
    YGetModuleInstance();
    YRegisterTexturedDefaultStyle();
    m_system = new YWindowSystemNative(std::move(chosen));
    // Needs the module made above, and has to come before any adapter so that the editor opens on
    // this window system.
    YWindows::CreateGlobal(dynamic_cast<YWindowsModule*>(YModuleInstance.load()), nullptr,
                           m_system);

    if (entry == Entry::Vst3)
    {
        m_vst3 = std::make_unique<Vst3View>();
        Vst3View& v = *m_vst3;
        v.processor = VST3PluginMain(nullptr);
        if (v.processor == nullptr)
        {
            m_why = "the plug-in was not made";
            return;
        }
        // Each query yields a pointer to exactly the interface asked for, so casting back to that
        // type is correct. Each also carries a reference that the destructor gives back.
        void* object = nullptr;
        v.processor->queryInterface(Vst3::IEditController_iid.bytes, &object);
        v.controller = static_cast<Vst3::IEditController*>(object);
        v.processor->queryInterface(Vst3::IComponent_iid.bytes, &object);
        v.component = static_cast<Vst3::IComponent*>(object);
        v.component->initialize(&v.context);
        v.view = v.controller->createView("editor");
        // The frame is set before attaching because on Linux the view gets the run loop from it,
        // to register its descriptors and timer.
        if (v.view != nullptr)
            v.view->setFrame(&v);
        if (v.view == nullptr ||
            v.view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(hostId)),
                             Vst3::kPlatformTypeX11EmbedWindowID) != Vst3::kResultOk)
        {
            m_why = "the view was not attached";
            return;
        }
        // Relies on the controller being the adapter object itself.
        YAudioPlugin* plugin = static_cast<YAudioPluginVST3Adapter*>(v.controller)->GetPlugin();
        m_window = plugin != nullptr ? YHostEditorWindow(*plugin) : nullptr;
        if (m_window == nullptr)
        {
            m_why = "the view has no window";
            return;
        }
        // A zero width or height leaves the editor at the size it chose.
        if (size.width > 0 && size.height > 0)
        {
            Vst3::ViewRect rect{0, 0, size.width, size.height};
            v.view->onSize(&rect);
        }
        Settle();
        return;
    }

    Vst2::YAudioPluginVSTAdapter* made = YCreateVSTPlugin(&QuietHost);
    m_effect = made != nullptr ? made->GetAEffect() : nullptr;
    if (m_effect == nullptr)
    {
        m_why = "the plug-in was not made";
        return;
    }
    Dispatch(Vst2::effOpen);
    Vst2::ERect* rect = nullptr;
    // Both calls return 0 on failure, and the editor is not opened when its rectangle could not be
    // had.
    if (Dispatch(Vst2::effEditGetRect, 0, &rect) == 0 ||
        Dispatch(Vst2::effEditOpen, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostId))) ==
            0)
    {
        m_why = "the editor did not open";
        return;
    }
    auto* adapter =
        dynamic_cast<Vst2::YAudioPluginVSTAdapter*>(Vst2::YVstEffectBase::FromAEffect(m_effect));
    m_window = adapter != nullptr ? YHostEditorWindow(adapter->GetPlugin()) : nullptr;
    if (m_window == nullptr)
    {
        m_why = "the editor has no window";
        return;
    }
    if (size.width > 0 && size.height > 0)
        m_window->ApplyHostSize(size);
    Settle();
}

ProductEditor::~ProductEditor()
{
    if (m_vst3 != nullptr && m_vst3->processor != nullptr)
    {
        Vst3View& v = *m_vst3;
        if (v.view != nullptr)
        {
            // The view is detached while its frame is still set, so that it can still reach the
            // run loop to unregister.
            v.view->removed();
            v.view->setFrame(nullptr);
            v.view->release();
        }
        // Undoes StartProcessing in reverse: processing off first, then the component inactive.
        if (v.block)
        {
            v.processor->setProcessing(0);
            v.component->setActive(0);
        }
        v.component->terminate();
        // The last adapter takes the module and with it the window system.
        v.controller->release();
        v.component->release();
        v.processor->release();
    }
    else if (m_effect != nullptr)
    {
        Dispatch(Vst2::effEditClose);
        // The last adapter takes the module and with it the window system.
        Dispatch(Vst2::effClose);
    }
    else if (m_system != nullptr)
    {
        // No adapter took the module: it goes here, and the window system with it.
        YReleaseModuleInstance();
    }
    // The host window goes after the editor, because destroying an X window also destroys the
    // windows inside it.
    if (m_host != nullptr)
    {
        if (m_hostWindow != 0)
            XDestroyWindow(m_host, m_hostWindow);
        XCloseDisplay(m_host);
    }
}

Vst2::VstIntPtr ProductEditor::Dispatch(Vst2::VstInt32 opcode, Vst2::VstIntPtr value, void* ptr,
                                        float opt)
{
    return m_effect->dispatcher(m_effect, opcode, 0, value, ptr, opt);
}

void ProductEditor::Settle()
{
    // A third of a second of the host's idle calls: the editor shows, lays out and paints.
    for (int i = 0; i < 20; ++i)
        ServeUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(16));
}

// Moves the headless backend's clock on by the real time passed, in whole milliseconds.
// m_clockFollowed advances by the same amount rather than to now, so fractions carry over: two
// calls 1.6 ms apart move it by 1 and then 2, where starting afresh from now would give 1 and 1.
void ProductEditor::FollowClock()
{
    if (m_headless == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto moved = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_clockFollowed);
    m_headless->Advance(static_cast<uint32_t>(moved.count()));
    m_clockFollowed += moved;
}

// For VST 2 this sleeps until the given time and makes one idle call. For VST 3 it serves
// descriptors until then and fires the timer once. A time already past still does one round
// without waiting.
void ProductEditor::ServeUntil(std::chrono::steady_clock::time_point until)
{
    if (m_vst3 == nullptr)
    {
        std::this_thread::sleep_until(until);
        FollowClock();
        Idle();
        return;
    }
    Vst3View& v = *m_vst3;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // Built anew on each turn because a handler may register or unregister others while it
        // runs. Entry i belongs to handler i, and the loop below checks both sizes for the same
        // reason.
        std::vector<pollfd> watched;
        for (const auto& [handler, fd] : v.handlers)
            watched.push_back(pollfd{fd, POLLIN, 0});
        // Ends on a timeout or an error. While descriptors stay readable the loop goes on, even
        // past the given time.
        if (poll(watched.data(), watched.size(), std::max<int>(int(left.count()), 0)) <= 0)
            break;
        // Each readable descriptor's handler, as a run loop calls them.
        for (size_t i = 0; i < watched.size() && i < v.handlers.size(); ++i)
        {
            if ((watched[i].revents & POLLIN) == 0)
                continue;
            ++m_descriptorCalls;
            FollowClock();
            // The difference in the paint counter credits paints to this call: 40 before and 42
            // after adds 2. Without a counter nothing is added.
            const int64_t before = m_paints != nullptr ? *m_paints : 0;
            v.handlers[i].first->onFDIsSet(v.handlers[i].second);
            m_descriptorPaints += m_paints != nullptr ? *m_paints - before : 0;
        }
    }
    if (v.timer != nullptr)
    {
        ++m_timerCalls;
        FollowClock();
        const int64_t before = m_paints != nullptr ? *m_paints : 0;
        v.timer->onTimer();
        m_timerPaints += m_paints != nullptr ? *m_paints - before : 0;
    }
}

// Must run before Process, which uses the block made here. Rate, block size and buses are set
// while the plug-in is still inactive, and only then is it switched on.
void ProductEditor::StartProcessing(int32_t frames)
{
    if (m_vst3 == nullptr)
    {
        Dispatch(Vst2::effSetSampleRate, 0, nullptr, 48000.0f);
        Dispatch(Vst2::effSetBlockSize, frames);
        Dispatch(Vst2::effMainsChanged, 1);
        return;
    }
    Vst3View& v = *m_vst3;
    Vst3::SpeakerArrangement stereo = Vst3::kStereo;
    v.processor->setBusArrangements(&stereo, 1, &stereo, 1);
    Vst3::ProcessSetup setup{0, Vst3::kSample32, frames, 48000.0};
    v.processor->setupProcessing(setup);
    v.component->setActive(1);
    v.processor->setProcessing(1);
    v.block.emplace(frames);
    v.block->context.sampleRate = 48000.0;
}

void ProductEditor::Process(float** inputs, float** outputs, int32_t frames)
{
    if (m_vst3 == nullptr)
    {
        m_effect->processReplacing(m_effect, inputs, outputs, frames);
        return;
    }
    Vst3Test::Block& block = *m_vst3->block;
    // Under VST 3 the input is copied into the block and the result stays there; outputs is not
    // written. frames must not exceed the number given to StartProcessing.
    for (int c = 0; c < 2; ++c)
        std::copy_n(inputs[c], frames, block.inputData[size_t(c)].begin());
    // Drops the parameter changes of the previous block so that they do not pile up.
    block.outputChanges.Clear();
    block.data.numSamples = frames;
    m_vst3->processor->process(block.data);
}

void ProductEditor::ShowHost(bool shown)
{
    if (m_headless != nullptr)
        m_headless->SetForeignWindowShown(HeadlessHostId, shown);
    else if (shown)
        XMapWindow(m_host, m_hostWindow);
    else
        XUnmapWindow(m_host, m_hostWindow);
    // Lets the server carry out the change before Settle gives the editor time to react to it.
    if (m_host != nullptr)
        XSync(m_host, False);
    Settle();
}

void ProductEditor::Repaint(YControl& control)
{
    control.Invalidate();
    control.UpdateWindow();
}

// Returns true once the click has been delivered, whatever the control does with it. On an X
// display it works for a YButton and returns false for other controls.
bool ProductEditor::Click(const char* name)
{
    const YString wanted = YString::FromLiteral(name);
    YControl* control = LargestOf(nullptr, &wanted);
    if (control == nullptr)
        return false;
    if (m_headless == nullptr)
    {
        // The pointer of the X display is not ours to move: the button's own click.
        auto* button = dynamic_cast<YButton*>(control);
        if (button == nullptr)
            return false;
        button->Click();
        ServeUntil(std::chrono::steady_clock::now());
        return true;
    }
    const YRectangle window = m_system->GetWindowRectangle(m_window);
    const YPoint at = control->GetPositionInWindow();
    const YSize size = control->GetCurrentSize();
    // Aims at the control's centre in screen coordinates: a window at (100, 50) with a 40 by 20
    // control at (20, 30) gives (140, 90).
    m_headless->MouseMove(
        YPoint{window.left + at.x + size.width / 2, window.top + at.y + size.height / 2});
    m_headless->ButtonDown(ywin::Button::Left);
    // Lets the editor handle the press before the release arrives.
    ServeUntil(std::chrono::steady_clock::now());
    m_headless->ButtonUp(ywin::Button::Left);
    ServeUntil(std::chrono::steady_clock::now());
    return true;
}

// Counts distinct pixel values to tell a painted editor from a blank one. It stops at 1000, so
// that result means 1000 or more, and it returns 0 on an X display, where no screenshot is taken.
int32_t ProductEditor::ShownColours()
{
    if (m_headless == nullptr)
        return 0;
    const ywin::Image shown = m_headless->Screenshot(m_system->GetWindowHandle(m_window));
    std::set<uint32_t> colours;
    for (uint32_t pixel : shown.pixels)
    {
        colours.insert(pixel);
        if (colours.size() >= 1000)
            break;
    }
    return static_cast<int32_t>(colours.size());
}

// Walks the control tree from the editor's window with an explicit stack. name may be null only
// when matches is given, as matches takes precedence. A control without area is never returned,
// and among equal areas the first one visited wins.
YControl* ProductEditor::LargestOf(bool (*matches)(YControl*), const YString* name)
{
    YControl* best = nullptr;
    int64_t bestArea = 0;
    std::vector<YControl*> open{m_window};
    while (!open.empty())
    {
        YControl* control = open.back();
        open.pop_back();
        const YSize size = control->GetCurrentSize();
        const int64_t area = int64_t(size.width) * size.height;
        const bool wanted = matches != nullptr ? matches(control) : control->GetName() == *name;
        if (wanted && area > bestArea)
        {
            best = control;
            bestArea = area;
        }
        for (YControl* child : control->GetChildren())
            open.push_back(child);
    }
    return best;
}

// On null the state is already marked as skipped, so the caller just has to return.
YGraphEditor* ShownGraphEditor(benchmark::State& state, ProductEditor& editor)
{
    if (!editor.Ready())
    {
        state.SkipWithError(editor.Why().c_str());
        return nullptr;
    }
    YGraphEditor* graph = editor.Largest<YGraphEditor>();
    if (graph == nullptr)
        state.SkipWithError("the editor shows no graph editor");
    return graph;
}

// --- NoiseFeeder ---

NoiseFeeder::NoiseFeeder(ProductEditor& editor) : m_editor(editor)
{
    // Comes before the thread starts, because Run calls Process straight away.
    editor.StartProcessing(480);
    m_thread = std::thread([this] { Run(); });
}

NoiseFeeder::~NoiseFeeder()
{
    // The thread finishes its current block and sleep before it sees the flag. The editor must
    // outlive this join, since Run uses it.
    m_stop = true;
    m_thread.join();
}

void NoiseFeeder::Run()
{
    // 480 frames at 48 kHz last 10 ms, the step between deadlines below, and match the block size
    // given to StartProcessing.
    constexpr int Frames = 480;
    std::vector<float> channels[4];
    for (std::vector<float>& channel : channels)
        channel.assign(Frames, 0.0f);
    float* inputs[2] = {channels[0].data(), channels[1].data()};
    float* outputs[2] = {channels[2].data(), channels[3].data()};
    std::minstd_rand noise(7);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    auto next = std::chrono::steady_clock::now();
    while (!m_stop)
    {
        for (int c = 0; c < 2; ++c)
            for (float& sample : channels[c])
                sample = level(noise);
        m_editor.Process(inputs, outputs, Frames);
        ++m_blocks;
        // Counting from the previous deadline rather than from now keeps processing time from
        // adding up as drift; a late block is followed by a shorter sleep.
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
}

// --- PixmanFloor ---

PixmanFloor::PixmanFloor(YSize size)
    : m_size(size), m_source(size_t(size.width) * size.height),
      m_target(size_t(size.width) * size.height)
{
    uint32_t noise = 7;
    for (uint32_t& pixel : m_source)
    {
        noise = noise * 1664525u + 1013904223u;
        // Takes the generator's upper 24 bits, which vary better than its lowest ones, and forces
        // alpha to full, so OVER leaves the source's colours in the target.
        pixel = 0xFF000000u | (noise >> 8);
    }
    // The images point into the vectors without owning them, so the vectors must not be resized
    // while the images exist. The stride is in bytes, four per pixel.
    m_sourceImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height,
                                             m_source.data(), size.width * 4);
    m_targetImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height,
                                             m_target.data(), size.width * 4);
}

PixmanFloor::~PixmanFloor()
{
    pixman_image_unref(m_sourceImage);
    pixman_image_unref(m_targetImage);
}

void PixmanFloor::Composite()
{
    pixman_image_composite32(PIXMAN_OP_OVER, m_sourceImage, nullptr, m_targetImage, 0, 0, 0, 0, 0,
                             0, m_size.width, m_size.height);
    benchmark::DoNotOptimize(m_target.data());
}

} // namespace editorbench
