/*
 * Plays the part of a plug-in host for editor tests under X11, so a plug-in can be opened,
 * watched, clicked and fed audio without a real host. A fixture opens its own X connection and
 * window; the plug-in's editor goes inside it, and a caller-supplied turn function drives the loop
 * between checks of what the window shows. Input goes in through XTest in screen coordinates, and
 * results are read back as bitmaps in which patches of a hue can be located. The VST 2 and VST 3
 * loaders follow a fixed order: load, open, resume, process, then shut down in reverse before
 * dlclose. Audio runs on the feeder's thread while the editor is handled by the test's own.
 */
#include "tests/hosts/x11/X11HostHarness.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "hosts/YHostEditor.h"
#include "tests/gui/GuiTestSupport.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The path follows the VST 3 bundle layout on Linux, where the library sits under Contents in a
// folder named for the architecture.
const std::filesystem::path BundleLibrary =
    std::filesystem::path(VELLUMBRA_VST3_BUNDLE) / "Contents" / "x86_64-linux" / "Vellumbra.so";
} // namespace

// --- PollingFrame ---

Vst3::tresult PollingFrame::queryInterface(const Vst3::TUID iid, void** object)
{
    *object = nullptr;
    // Each cast selects the matching base subobject: the two interfaces have separate vtables, so
    // handing out a plain `this` would give the wrong one for one of them. No reference is
    // counted, as the frame's addRef and release return constants and its lifetime belongs to the
    // test.
    if (Vst3::IRunLoop_iid.Matches(iid))
        *object = static_cast<Vst3::Linux::IRunLoop*>(this);
    else if (Vst3::IPlugFrame_iid.Matches(iid))
        *object = static_cast<Vst3::IPlugFrame*>(this);
    return *object != nullptr ? Vst3::kResultOk : Vst3::kNoInterface;
}

Vst3::tresult PollingFrame::registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                                 Vst3::Linux::FileDescriptor fd)
{
    handlers.emplace_back(handler, fd);
    return Vst3::kResultOk;
}

Vst3::tresult PollingFrame::unregisterEventHandler(Vst3::Linux::IEventHandler*)
{
    handlers.clear();
    return Vst3::kResultOk;
}

Vst3::tresult PollingFrame::registerTimer(Vst3::Linux::ITimerHandler* handler,
                                          Vst3::Linux::TimerInterval)
{
    // One timer is kept, and a later registration replaces it. The interval is ignored: Turn calls
    // the timer once per turn, so its pace is that of the loop.
    timer = handler;
    return Vst3::kResultOk;
}

Vst3::tresult PollingFrame::unregisterTimer(Vst3::Linux::ITimerHandler*)
{
    timer = nullptr;
    return Vst3::kResultOk;
}

void CloseView(Vst3::IPlugView* view)
{
    // The order matters: removed() runs while the frame is still set, so the view can still reach
    // the run loop to take back its handlers and timer. The release comes last because the view
    // may be gone after it.
    view->removed();
    view->setFrame(nullptr);
    view->release();
}

void PollingFrame::Turn()
{
    // The descriptors are copied into a separate array, since poll needs them contiguous and a
    // handler may change the registrations while it runs.
    std::vector<pollfd> watched;
    for (const auto& [handler, fd] : handlers)
        watched.push_back(pollfd{fd, POLLIN, 0});
    poll(watched.data(), watched.size(), 16);
    // The size of handlers is read again on each pass: a callback that unregisters empties the
    // list, and indexing by the old count would then run past its end.
    for (size_t i = 0; i < watched.size() && i < handlers.size(); ++i)
    {
        if ((watched[i].revents & POLLIN) != 0)
            handlers[i].first->onFDIsSet(handlers[i].second);
    }
    if (timer != nullptr)
        timer->onTimer();
}

// --- NoiseFeeder ---

NoiseFeeder::NoiseFeeder(Process process) : m_process(std::move(process))
{
    // The thread starts in the constructor's body, when m_stop and m_blocks are already
    // initialised, so the lambda can use them at once.
    m_thread = std::thread(
        [this]
        {
            std::vector<float> channels[4];
            for (std::vector<float>& channel : channels)
                channel.assign(Frames, 0.0f);
            float* inputs[2] = {channels[0].data(), channels[1].data()};
            float* outputs[2] = {channels[2].data(), channels[3].data()};
            // The fixed seed makes the noise the same sequence in each run.
            std::minstd_rand noise(11);
            std::uniform_real_distribution<float> level(-0.5f, 0.5f);
            Clock::time_point next = Clock::now();
            while (!m_stop)
            {
                for (int c = 0; c < 2; ++c)
                    std::generate(channels[c].begin(), channels[c].end(),
                                  [&] { return level(noise); });
                m_process(inputs, outputs, Frames);
                ++m_blocks;
                // The deadline advances from the previous deadline and not from the current time,
                // so processing time doesn't add up as drift. After a slow block, sleep_until
                // returns at once until the schedule is caught up.
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
}

NoiseFeeder::~NoiseFeeder()
{
    // The flag is read once per block, so the join waits for the current process call and its
    // sleep to finish. After it, nothing calls m_process, and what the callback refers to may be
    // destroyed.
    m_stop = true;
    m_thread.join();
}

// --- Colours ---

int32_t HueOf(uint8_t red, uint8_t green, uint8_t blue)
{
    const int32_t high = std::max({red, green, blue});
    const int32_t low = std::min({red, green, blue});
    const double range = high - low;
    // Greys have no hue; returning 0 here also avoids a division by zero. FindHue rules greys out
    // by saturation, or they would count as red.
    if (range == 0)
        return 0;
    double sixths = 0; // the hue in sixths of the circle
    if (high == red)
        sixths = (green - blue) / range;
    else if (high == green)
        sixths = 2 + (blue - red) / range;
    else
        sixths = 4 + (red - green) / range;
    // Reds leaning towards blue come out negative and are moved to the end of the circle.
    if (sixths < 0)
        sixths += 6;
    // Rounds to the nearest of 256 steps. Blue (0, 0, 255) gives 4 sixths, 170.67, so 171. The
    // modulo closes the circle: (255, 0, 1) gives 5.996 sixths, which rounds to 256 and becomes 0.
    return static_cast<int32_t>(sixths * 256.0 / 6.0 + 0.5) % 256;
}

std::optional<HuePatch> FindHue(const YBitmap& picture, int32_t hue, int32_t tolerance)
{
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    std::vector<uint8_t> matches(static_cast<size_t>(width) * height);
    for (int32_t i = 0; i < width * height; ++i)
    {
        const YColor& c = picture.GetPixels()[i];
        const int32_t high = std::max({c.red, c.green, c.blue});
        const int32_t low = std::min({c.red, c.green, c.blue});
        const int32_t saturation = high == 0 ? 0 : (high - low) * 255 / high;
        int32_t distance = std::abs(HueOf(c.red, c.green, c.blue) - hue);
        // Hue is a circle, so the shorter way round counts: 250 and 5 differ by 245 directly but
        // by 11 across zero.
        distance = std::min(distance, 256 - distance);
        matches[i] = saturation >= 40 && high >= 40 && distance <= tolerance;
    }
    std::optional<HuePatch> best;
    std::vector<int32_t> open;
    for (int32_t start = 0; start < width * height; ++start)
    {
        if (!matches[start])
            continue;
        int64_t sumX = 0;
        int64_t sumY = 0;
        int32_t count = 0;
        matches[start] = 0;
        // Flood fill with an explicit stack, which avoids deep recursion on large patches. Pixels
        // join through their four sides, not diagonally.
        open.assign(1, start);
        while (!open.empty())
        {
            const int32_t at = open.back();
            open.pop_back();
            const int32_t x = at % width;
            const int32_t y = at / width;
            sumX += x;
            sumY += y;
            ++count;
            const int32_t neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours)
            {
                // The index is only used once nx and ny have passed the bounds test. Without the
                // test on nx, x - 1 in the first column would lead to the last pixel of the row
                // above.
                const int32_t n = ny * width + nx;
                if (nx >= 0 && nx < width && ny >= 0 && ny < height && matches[n])
                {
                    // Cleared when pushed and not when popped, so a pixel reached from two
                    // neighbours is stacked and counted once.
                    matches[n] = 0;
                    open.push_back(n);
                }
            }
        }
        // The strict comparison keeps the first patch in row order when sizes are equal. The
        // centre is the mean position, so for a ring or a crescent it can lie outside the patch.
        if (!best || count > best->pixels)
            best = HuePatch{YPoint{int32_t(sumX / count), int32_t(sumY / count)}, count};
    }
    return best;
}

// --- X11DisplayTest ---

void X11DisplayTest::SetUp()
{
    if (std::getenv("DISPLAY") != nullptr)
        return;
    if (std::getenv("VELLUMBRA_X11_REQUIRED") != nullptr)
        FAIL() << "no X display, though the tests were told one is there";
    GTEST_SKIP() << "no X display";
}

// --- X11HostTest ---

void X11HostTest::SetUp()
{
    // The home folder and the window-system variable are set before a plug-in is loaded, so the
    // test doesn't depend on the user's own settings.
    UseFolderAsHome(env, folder);
    env.Set("VELLUMBRA_WINDOW_SYSTEM", nullptr);
    other = XOpenDisplay(nullptr);
    if (other == nullptr)
    {
        if (std::getenv("VELLUMBRA_X11_REQUIRED") != nullptr)
            FAIL() << "no X display, though the tests were told one is there";
        GTEST_SKIP() << "no X display";
    }
    root = DefaultRootWindow(other);
    host = XCreateSimpleWindow(other, root, 40, 30, 900, 760, 0, 0, 0x202020);
    XMapWindow(other, host);
    // Xlib buffers requests. The sync makes the server create and map the window before its id is
    // given to code on another connection, which could otherwise name a window that doesn't exist
    // yet.
    XSync(other, False);
}

void X11HostTest::TearDown()
{
    // GoogleTest calls TearDown even after SetUp failed or skipped, when there is no connection to
    // close.
    if (other == nullptr)
        return;
    XDestroyWindow(other, host);
    XCloseDisplay(other);
}

bool X11HostTest::Until(const std::function<void()>& turn, const std::function<bool()>& done,
                        int timeout)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    // The condition is tested before the clock, so one that already holds needs no turn, and the
    // last turn's result still counts. The time-out is checked between turns and can't interrupt a
    // turn that blocks.
    while (!done())
    {
        if (Clock::now() >= deadline)
            return false;
        turn();
    }
    return true;
}

std::vector<::Window> X11HostTest::Children()
{
    ::Window rootReturn = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(other, host, &rootReturn, &parent, &children, &count) && children)
    {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}

int32_t X11HostTest::Picture(YBitmap& picture, ::Window window)
{
    if (window == 0)
        window = host;
    XWindowAttributes attributes{};
    XGetWindowAttributes(other, window, &attributes);
    // The size is asked for on each call, so the picture follows a resized window. When no image
    // comes back, 0 is returned and the caller's bitmap is left as it was.
    XImage* image = XGetImage(other, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    picture.Free();
    picture.Create(YSize{attributes.width, attributes.height});
    std::vector<uint32_t> seen;
    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            // Keeps the 24 colour bits, read as 0xRRGGBB, and sets the top byte, so that unused
            // bits can't make equal colours look different. The host's background 0x202020 becomes
            // (32, 32, 32).
            const uint32_t pixel =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF) | 0xFF000000u;
            picture.GetPixels()[static_cast<size_t>(y) * attributes.width + x] =
                YColor::FromRGBA(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255);
            // Stopping at 64 colours keeps the linear search short for each pixel of the window.
            if (seen.size() < 64 && std::find(seen.begin(), seen.end(), pixel) == seen.end())
                seen.push_back(pixel);
        }
    }
    XDestroyImage(image);
    return static_cast<int32_t>(seen.size());
}

void X11HostTest::ExpectPainted(const std::function<void()>& turn, const char* name)
{
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_TRUE(Until(turn, [&] { return !Children().empty(); }))
        << "the editor's window is inside the host's";
    YBitmap picture;
    // An unpainted window shows a colour or so, hence the threshold of more than 8. As this is an
    // EXPECT, the last picture is saved even when painting timed out, which helps to see why.
    EXPECT_TRUE(Until(turn, [&] { return Picture(picture) > 8; }))
        << "the editor painted more than a background";
    WriteArtefact(picture, name);
}

void X11HostTest::Click(int x, int y)
{
    int ax = 0;
    int ay = 0;
    ::Window child = 0;
    // XTest moves the pointer in root coordinates. The server is asked for the translation because
    // a window manager may have moved the window; if it still sits at (40, 30), the point (10, 10)
    // becomes (50, 40).
    XTranslateCoordinates(other, host, root, x, y, &ax, &ay, &child);
    // The motion comes first, as a button event takes effect where the pointer is. No loop is
    // turned here, so the caller must turn it before expecting the plug-in to react.
    XTestFakeMotionEvent(other, DefaultScreen(other), ax, ay, CurrentTime);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    XSync(other, False);
}

void X11HostTest::Drag(int x, int y, int dx, int dy, const std::function<void()>& turn)
{
    int ax = 0;
    int ay = 0;
    ::Window child = 0;
    XTranslateCoordinates(other, host, root, x, y, &ax, &ay, &child);
    DragOnScreen(YPoint{ax, ay}, YPoint{dx, dy}, turn);
}

void X11HostTest::DragOnScreen(YPoint from, YPoint by, const std::function<void()>& turn)
{
    const int screen = DefaultScreen(other);
    XTestFakeMotionEvent(other, screen, from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XSync(other, False);
    // Lets the plug-in handle the press before the pointer moves, so the drag starts at the
    // intended point.
    for (int i = 0; i < 3; ++i)
        turn();
    constexpr int Steps = 10;
    for (int i = 1; i <= Steps; ++i)
    {
        // Each position is computed from the start, so integer rounding doesn't build up: a move
        // by 25 passes 2, 5, 7, 10 and ends at exactly 25.
        XTestFakeMotionEvent(other, screen, from.x + by.x * i / Steps, from.y + by.y * i / Steps,
                             CurrentTime);
        XSync(other, False);
        turn();
    }
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    XSync(other, False);
    for (int i = 0; i < 4; ++i)
        turn();
}

std::function<void()> IdleOf(InProcessVst2& plugin)
{
    // The plug-in is captured by reference and must outlive the returned function.
    return [&plugin]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
}

YAudioPlugin::YEditor* X11HostTest::OpenEditor(InProcessVst2& plugin, const char* picture)
{
    if (plugin.effect == nullptr || plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()) != 1)
        return nullptr;
    ExpectPainted(IdleOf(plugin), picture);
    return YHostEditorWindow(plugin.adapter->GetPlugin());
}

// --- Vst2Library ---

Vst2::VstInt32 Vst2ParameterNamed(Vst2::AEffect* effect, const char* name)
{
    for (Vst2::VstInt32 i = 0; i < effect->numParams; ++i)
    {
        // A cleared buffer for each parameter, so a name left unwritten compares as empty and not
        // as the previous one. It is larger than VST 2.4's nominal 8 characters, which plug-ins
        // often exceed.
        char text[64] = {};
        effect->dispatcher(effect, Vst2::effGetParamName, i, 0, text, 0.0f);
        if (std::strcmp(text, name) == 0)
            return i;
    }
    return -1;
}

Vst2Library::Vst2Library(Vst2::audioMasterCallback callback)
{
    // RTLD_NOW makes unresolved symbols fail here, with a message from dlerror, and not in the
    // middle of a test. RTLD_LOCAL keeps the library's symbols from serving libraries loaded
    // later.
    library = dlopen(VELLUMBRA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // ADD_FAILURE is used because FAIL returns from the function and can't be used in a
        // constructor. The test continues with effect still null.
        ADD_FAILURE() << dlerror();
        return;
    }
    auto entry = reinterpret_cast<Vst2::VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    effect = entry != nullptr ? entry(callback) : nullptr;
    if (effect != nullptr)
        Dispatch(Vst2::effOpen);
}

Vst2Library::~Vst2Library()
{
    Unload();
}

Vst2::VstIntPtr Vst2Library::Dispatch(Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                      Vst2::VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

bool Vst2Library::Unload()
{
    // Setting the pointers to null makes a second call do nothing and return true, so a test may
    // unload explicitly and the destructor can still call this. The effect is closed first, since
    // its code lives in the library.
    if (effect != nullptr)
    {
        Dispatch(Vst2::effEditClose);
        Dispatch(Vst2::effMainsChanged, 0, 0);
        Dispatch(Vst2::effClose);
        effect = nullptr;
    }
    if (library == nullptr)
        return true;
    const bool closed = dlclose(library) == 0;
    library = nullptr;
    return closed;
}

void ResumeVst2(Vst2::AEffect* effect)
{
    // The rate travels in the float argument and the block size in the value argument. Both are
    // set before effMainsChanged switches processing on.
    effect->dispatcher(effect, Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, Vst2::effSetBlockSize, 0, NoiseFeeder::Frames, nullptr, 0.0f);
    effect->dispatcher(effect, Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
}

void Vst2Library::Resume()
{
    ResumeVst2(effect);
}

void Vst2Library::Process(float** inputs, float** outputs, int32_t frames)
{
    effect->processReplacing(effect, inputs, outputs, frames);
}

// --- Vst3Bundle ---

Vst3Bundle::Vst3Bundle()
{
    library = dlopen(BundleLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        ADD_FAILURE() << dlerror();
        return;
    }
    auto moduleEntry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
    moduleExit = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
    auto getFactory =
        reinterpret_cast<Vst3::IPluginFactory* (*)()>(dlsym(library, "GetPluginFactory"));
    // ModuleEntry runs only when all three entries were found, and gets the dlopen handle. On
    // failure moduleExit is reset, so Unload won't call it without a successful entry.
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr ||
        !moduleEntry(library))
    {
        ADD_FAILURE() << "the bundle's entries";
        moduleExit = nullptr;
        return;
    }
    factory = getFactory();
    Vst3::PClassInfo info{};
    void* object = nullptr;
    if (factory == nullptr || factory->getClassInfo(0, &info) != Vst3::kResultOk ||
        factory->createInstance(info.cid, Vst3::IComponent_iid.bytes, &object) != Vst3::kResultOk)
    {
        ADD_FAILURE() << "the bundle's factory made no component";
        return;
    }
    component = static_cast<Vst3::IComponent*>(object);
    EXPECT_EQ(component->initialize(&context), Vst3::kResultOk);
    // Both interfaces are asked of the component itself. Each successful query adds a reference,
    // which Unload releases; a failed one leaves the pointer null, and Loaded reports a missing
    // controller.
    if (component->queryInterface(Vst3::IEditController_iid.bytes, &object) == Vst3::kResultOk)
        controller = static_cast<Vst3::IEditController*>(object);
    if (component->queryInterface(Vst3::IAudioProcessor_iid.bytes, &object) == Vst3::kResultOk)
        processor = static_cast<Vst3::IAudioProcessor*>(object);
    if (controller != nullptr)
        controller->setComponentHandler(&handler);
}

Vst3Bundle::~Vst3Bundle()
{
    Unload();
}

bool Vst3Bundle::Unload()
{
    if (component != nullptr)
    {
        // Mirrors Resume: processing stops before the component is deactivated, and both come
        // before terminate.
        if (m_active)
        {
            processor->setProcessing(0);
            component->setActive(0);
            m_active = false;
        }
        component->terminate();
        if (processor != nullptr)
            processor->release();
        if (controller != nullptr)
            controller->release();
        component->release();
        component = nullptr;
        processor = nullptr;
        controller = nullptr;
    }
    if (factory != nullptr)
    {
        factory->release();
        factory = nullptr;
    }
    bool unloaded = true;
    if (moduleExit != nullptr)
    {
        // The exit function is code inside the library, so it must run before dlclose, and after
        // the component and factory have been released.
        unloaded = moduleExit();
        moduleExit = nullptr;
    }
    if (library != nullptr)
    {
        // dlclose stands first in the condition so that it runs even when ModuleExit returned
        // false; the result is true only if both succeeded.
        unloaded = dlclose(library) == 0 && unloaded;
        library = nullptr;
    }
    return unloaded;
}

void Vst3Bundle::Resume()
{
    Vst3::SpeakerArrangement stereo = Vst3::kStereo;
    // The bus layout and the processing setup are given while the component is inactive, as VST 3
    // requires; activation and setProcessing follow.
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    Vst3::ProcessSetup setup{0, Vst3::kSample32, NoiseFeeder::Frames, 48000.0};
    EXPECT_EQ(processor->setupProcessing(setup), Vst3::kResultOk);
    EXPECT_EQ(component->setActive(1), Vst3::kResultOk);
    processor->setProcessing(1);
    // Process writes into this block, so Resume must come before the first call and before a
    // feeder is started.
    m_block.emplace(NoiseFeeder::Frames);
    m_block->context.sampleRate = 48000.0;
    m_active = true;
}

void Vst3Bundle::Process(float** inputs, float**, int32_t frames)
{
    // Input is copied into the block's own buffers, made for NoiseFeeder::Frames samples, so
    // frames must not exceed 480. The caller's output buffers are left untouched.
    for (int c = 0; c < 2; ++c)
        std::copy_n(inputs[c], frames, m_block->inputData[static_cast<size_t>(c)].begin());
    // Clears the parameter changes of the previous block, so they don't pile up from call to call.
    m_block->outputChanges.Clear();
    m_block->data.numSamples = frames;
    processor->process(m_block->data);
}
