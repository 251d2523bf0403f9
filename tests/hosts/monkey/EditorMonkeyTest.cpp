// The product's editor under long random sequences of what a user does, opened as a VST 2.4
// host opens it over the headless window system while an audio thread feeds the effect noise:
// moves, clicks, double clicks, drags off the window and back, wheel, right clicks into menus,
// keys with and without modifiers, typed text, resizes, focus changes, the editor closed and
// reopened, and the preset windows and menus wherever the clicks lead. After every event the
// effect's parameters must be in range and finite and every shown control's model consistent;
// a watchdog ends the program when an event does not come back.
//
// The suite runs a few seeds briefly. VELLUMBRA_MONKEY_SEEDS=first:count and
// VELLUMBRA_MONKEY_EVENTS=n run more of them for longer (the sanitized build is where it pays).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/menus/YMenuPopups.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "hosts/YCreateAudioPlugin.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "platform/YWinConstants.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/hosts/EditorModelChecks.h"
#include "tests/hosts/MonkeySeeds.h"
#include "tests/services/TestFolder.h"

using namespace Vst2;

namespace
{

constexpr uint64_t HostWindowId = 0x4C0001;
const ywin::Rect HostRect{40, 30, 1240, 930};

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// What the session does now, for a crash's report: written by the GUI thread, read by the
// signal handler.
char g_doing[512] = "the start";

void ReportCrash(int signal)
{
    static const char prefix[] = "editor monkey: crashed at ";
    [[maybe_unused]] ssize_t written = write(2, prefix, sizeof prefix - 1);
    written = write(2, g_doing, strnlen(g_doing, sizeof g_doing));
    written = write(2, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Ends the program with what was running when an event does not come back in time: a hang
// cannot be reported from the thread that hangs.
class Watchdog
{
public:
    // kick is called from the watchdog's thread after two seconds without a beat, and every
    // two seconds after that.
    Watchdog(std::chrono::seconds limit, std::function<void()> kick)
        : m_kick(std::move(kick)), m_limit(limit)
    {
        m_thread = std::thread([this] { Run(); });
        m_previousSegv = std::signal(SIGSEGV, &ReportCrash);
        m_previousAbort = std::signal(SIGABRT, &ReportCrash);
    }
    ~Watchdog()
    {
        std::signal(SIGSEGV, m_previousSegv);
        std::signal(SIGABRT, m_previousAbort);
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Beat(const std::string& doing)
    {
        std::lock_guard lock(m_mutex);
        m_doing = doing;
        std::snprintf(g_doing, sizeof g_doing, "%s", doing.c_str());
        m_last = std::chrono::steady_clock::now();
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        auto kicked = m_last;
        while (!m_stop)
        {
            m_wake.wait_for(lock, std::chrono::milliseconds(500));
            const auto now = std::chrono::steady_clock::now();
            if (!m_stop && now - m_last > std::chrono::seconds(2) &&
                now - std::max(kicked, m_last) > std::chrono::seconds(2))
            {
                kicked = now;
                m_kick();
            }
            if (!m_stop && now - m_last > m_limit)
            {
                std::fprintf(stderr, "editor monkey: no answer within %d s to %s\n",
                             int(m_limit.count()), m_doing.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::function<void()> m_kick;
    using Handler = void (*)(int);
    Handler m_previousSegv = SIG_DFL;
    Handler m_previousAbort = SIG_DFL;
    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_doing = "the start";
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    std::thread m_thread;
};

// The product as a VST 2.4 host holds it, with stereo noise fed from a thread of its own in
// blocks of 480 samples every 10 ms once Resume is called.
struct Rig
{
    Rig()
    {
        adapter = new YAudioPluginVSTAdapter(&QuietHost,
                                             std::unique_ptr<YAudioPlugin>(YCreateAudioPlugin()));
        effect = adapter->GetAEffect();
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effSetBlockSize, 0, 480);
        Dispatch(effMainsChanged, 0, 1);
        audio = std::thread([this] { Feed(); });
    }
    ~Rig()
    {
        stop = true;
        audio.join();
        Dispatch(effEditClose);
        Dispatch(effClose);
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    YAudioPlugin::YEditor* Window() { return YHostEditorWindow(adapter->GetPlugin()); }
    void Feed()
    {
        constexpr int Frames = 480;
        std::vector<float> channels[4];
        for (std::vector<float>& channel : channels)
            channel.assign(Frames, 0.0f);
        float* inputs[2] = {channels[0].data(), channels[1].data()};
        float* outputs[2] = {channels[2].data(), channels[3].data()};
        std::minstd_rand noise(7);
        std::uniform_real_distribution<float> level(-0.5f, 0.5f);
        while (!stop)
        {
            for (int c = 0; c < 2; ++c)
                for (float& sample : channels[c])
                    sample = level(noise);
            effect->processReplacing(effect, inputs, outputs, Frames);
            for (int c = 2; c < 4; ++c)
                for (float sample : channels[c])
                    if (!std::isfinite(sample))
                        badOutput = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    YAudioPluginVSTAdapter* adapter = nullptr;
    AEffect* effect = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> badOutput{false};
    std::thread audio;
};


class EditorMonkey : public LiveTest
{
protected:
    EditorMonkey() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        // What the window system's global start installs in the product.
        YInstallStateFiles();
        YInstallDialogHooks();
        YMenuPopups::Install();
        // The module stays while the fixture does, as for a host that holds another instance
        // of the plug-in: the style's fonts come from its font library, and windows the
        // sessions leave behind keep the style until the end.
        // Documentation and web pages are opened by another program: here nothing starts.
        m_previousLauncher = YFile::SetLauncher([](const std::vector<std::string>&) { return 0; });
        YAdapterCreated();
        textured = std::make_unique<YTexturedStyle>();
        EXPECT_TRUE(LoadInstalledStyle(*textured));
        backend->AddForeignWindow(HostWindowId, HostRect, YString::FromLiteral("host"));
        folder.Write("drops/empty.xml", "");
        folder.Write("drops/broken.xml", "<?xml version=\"1.0\"?><Presets><preset name=\"x\"><");
        std::string noise;
        std::minstd_rand bytes(5);
        for (int i = 0; i < 3000; ++i)
            noise.push_back(char(bytes() & 0xFF));
        folder.Write("drops/noise.fxp", noise);
        folder.Write("drops/note.txt", "a note\n");
    }
    ~EditorMonkey() override
    {
        m_rig.reset();
        SettleAndDispatch();
        textured.reset();
        YAdapterDestroyed();
        YFile::SetLauncher(m_previousLauncher);
        YSetPluginEditorHook(m_previousHook);
    }

    // --- The session

    void RunSeed(uint32_t seed, int32_t events)
    {
        m_random.seed(seed);
        m_seed = seed;
        m_events = 0;
        m_budget = events;
        m_rig = std::make_unique<Rig>();
        OpenEditor();
        while (m_events < m_budget && !HasFatalFailure())
        {
            Act();
            Pump();
            CheckModels("after an event");
            if (m_rig->Window() != nullptr && Chance(0.3))
                HostIdle();
        }
        CloseModals();
        Pump();
        CheckModels("at the end");
        EXPECT_FALSE(m_rig->badOutput.load()) << "seed " << seed;
    }
    void EndSeed()
    {
        if (m_rig == nullptr)
            return;
        CloseModals();
        m_rig.reset();
        SettleAndDispatch();
    }

    void OpenEditor()
    {
        ERect* rect = nullptr;
        m_rig->Dispatch(effEditGetRect, 0, 0, &rect);
        ASSERT_EQ(m_rig->Dispatch(effEditOpen, 0, 0,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(HostWindowId))),
                  1);
        ASSERT_NE(m_rig->Window(), nullptr);
        m_rig->Window()->SetStyle(textured.get());
        m_rig->Window()->UpdateDisplay();
        Pump();
        HostIdle();
    }
    void HostIdle()
    {
        Beat("the host's idle call");
        backend->Advance(16);
        // The idle call pumps the messages itself: a dialog they open is fed as well. Inside
        // a modal loop the session makes none (a dialog opened from that pump is not fed).
        if (m_feeding)
            return;
        Arm();
        m_rig->Dispatch(effEditIdle);
        Pump();
    }

    // --- Pumping, also while a modal loop runs

    // Settles with a guard posted behind the input: when what the input started runs a modal
    // loop (a menu, a dialog), the guard goes on with the session from inside that loop, which
    // would otherwise wait for input for ever. Inside such a loop the input is dispatched
    // here as well: one pass of the posted calls runs the guards one after another (it takes
    // what is posted meanwhile) without going back to the loop, which would otherwise see
    // none of it. A loop ended by EndModal, whose message this may take, still ends: it looks
    // at its window's result after every message.
    void Pump()
    {
        Arm();
        SettleAndDispatch();
    }
    void Arm()
    {
        PostGuard();
        // A message for the loop to wake to; its dispatch runs the posted calls.
        system->SendForceExecuteEvents();
    }
    // One guard waits at a time: two would each see the other pending and post another, for
    // ever, so that the posted calls never drain.
    void PostGuard()
    {
        if (!m_guardPending.exchange(true))
            Later([this] { Guard(); });
    }
    // From the watchdog's thread, when the GUI thread has waited for seconds: a modal loop
    // that a posted call opened after the guard had looked may wait for input.
    void Kick()
    {
        ++m_kicks;
        PostGuard();
        system->SendForceExecuteEvents();
    }
    void Guard()
    {
        m_guardPending = false;
        YWindow* top = TopModal();
        if (top == nullptr || IsKnown(top))
        {
            // A posted call still to come (a click's handler) may open the modal loop: the
            // guard waits behind it.
            if (YEventProcessor::GetGlobal().GetPendingCount() > 0)
                Arm();
            return;
        }
        // The window has its result: its loop ends once this pass of the posted calls is
        // over, and whoever opened it goes on from there.
        if (top->GetModalResult() != 0)
            return;
        // This modal loop is fed from here until it ends; a loop opened meanwhile by what
        // is done here is fed by a guard of its own. The modal windows there are now run
        // their loops below this one, which only they can end: they are left alone meanwhile.
        const std::vector<YWindow*> previous = m_known;
        m_known = ModalWindows();
        const bool feeding = m_feeding;
        m_feeding = true;
        if (m_events < m_budget && !HasFatalFailure())
        {
            ++m_nestedEvents;
            if (std::getenv("VELLUMBRA_MONKEY_LIST_FILES") != nullptr)
                ++m_nestedBy[Ascii(top->GetName())];
            Act();
            CheckModels("inside a modal loop");
        }
        else
        {
            // The session is over: the user leaves the dialogs with Escape.
            EndTopModal();
        }
        m_known = std::move(previous);
        m_feeding = feeding;
        if (TopModal() != nullptr)
            Arm();
    }
    bool IsKnown(YWindow* window) const
    {
        return std::find(m_known.begin(), m_known.end(), window) != m_known.end();
    }
    std::vector<YWindow*> ModalWindows()
    {
        std::vector<YWindow*> modal;
        for (YWindow* window : manager->GetTopLevelWindows())
            if (window->IsModalDialog())
                modal.push_back(window);
        return modal;
    }
    int32_t ModalCount() { return int32_t(ModalWindows().size()); }
    // The innermost modal window: the one that owns no other modal window, the newest of
    // them when two share an owner (a help window opened by a key over a running progress
    // window), whose loop runs above the other's.
    YWindow* TopModal()
    {
        const std::vector<YWindow*> modal = ModalWindows();
        for (auto window = modal.rbegin(); window != modal.rend(); ++window)
            if (std::none_of(modal.begin(), modal.end(),
                             [window](YWindow* other) { return other->GetOwner() == *window; }))
                return *window;
        return modal.empty() ? nullptr : modal.back();
    }
    void EndTopModal()
    {
        ++m_escapes;
        Beat("Escape to leave a dialog");
        backend->KeyDown(ywin::VK_ESCAPE);
        backend->KeyUp(ywin::VK_ESCAPE);
        if (m_escapes > 20)
        {
            // A window that does not go with Escape (a question, a progress window): the
            // session ends it as its Cancel would, a dialog shown with a continuation as well
            // as one whose loop runs.
            if (YWindow* modal = TopModal(); modal != nullptr && modal->GetModalResult() == 0)
                modal->Close(2);
        }
    }
    void CloseModals()
    {
        m_escapes = 0;
        for (int i = 0; i < 40 && ModalCount() > 0; ++i)
        {
            EndTopModal();
            Pump();
        }
        EXPECT_EQ(ModalCount(), 0) << "seed " << m_seed;
    }

    // --- Choosing what the user does

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    int32_t Uniform(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(m_random);
    }
    void Beat(const std::string& doing)
    {
        std::ostringstream text;
        text << "seed " << m_seed << " event " << m_events << ": " << doing;
        m_doing = text.str();
        if (watchdog != nullptr)
            watchdog->Beat(m_doing);
    }

    // The windows a user can reach now: the topmost modal one while one runs, else every
    // shown top-level window, the editor twice as likely.
    std::vector<YWindow*> Reachable()
    {
        if (YWindow* modal = TopModal())
            return {modal};
        std::vector<YWindow*> windows;
        for (YWindow* window : manager->GetTopLevelWindows())
        {
            if (!window->IsVisible() || system->GetWindowHandle(window).id == 0)
                continue;
            windows.push_back(window);
            if (window == m_rig->Window())
                windows.push_back(window);
        }
        return windows;
    }
    static void ShownControls(YControl* control, std::vector<YControl*>& found)
    {
        for (YControl* child : control->GetChildren())
        {
            if (!child->IsVisible())
                continue;
            const YSize size = child->GetCurrentSize();
            if (size.width > 0 && size.height > 0)
                found.push_back(child);
            ShownControls(child, found);
        }
    }
    // A screen point on a random shown control of a reachable window (a little off it at
    // times), or anywhere on the screen now and then.
    YPoint Target()
    {
        const std::vector<YWindow*> windows = Reachable();
        if (windows.empty() || Chance(0.05))
            return YPoint{Uniform(-50, 1970), Uniform(-50, 1130)};
        YWindow* window = windows[size_t(Uniform(0, int32_t(windows.size()) - 1))];
        const YRectangle rectangle = system->GetWindowRectangle(window);
        std::vector<YControl*> controls;
        ShownControls(window, controls);
        // Buttons are where the windows' commands are (the preset windows' loads and saves
        // among them): a third of the picks go to them alone.
        if (Chance(0.35))
        {
            std::vector<YControl*> buttons;
            for (YControl* control : controls)
                if (dynamic_cast<YButton*>(control) != nullptr)
                    buttons.push_back(control);
            if (!buttons.empty())
                controls = std::move(buttons);
        }
        if (controls.empty() || Chance(0.1))
            return YPoint{Uniform(rectangle.left - 10, rectangle.right + 10),
                          Uniform(rectangle.top - 10, rectangle.bottom + 10)};
        YControl* control = controls[size_t(Uniform(0, int32_t(controls.size()) - 1))];
        m_target = Ascii(control->GetName());
        const YPoint at = control->GetPositionInWindow();
        const YSize size = control->GetCurrentSize();
        return YPoint{rectangle.left + at.x + Uniform(-2, size.width + 1),
                      rectangle.top + at.y + Uniform(-2, size.height + 1)};
    }

    ywin::Button AnyButton()
    {
        const int32_t pick = Uniform(0, 9);
        return pick < 7 ? ywin::Button::Left
                        : (pick < 9 ? ywin::Button::Right : ywin::Button::Middle);
    }
    // Modifier keys held for the next event, let go by Release.
    std::vector<uint32_t> HoldModifiers(double p)
    {
        std::vector<uint32_t> held;
        for (uint32_t key : {ywin::VK_SHIFT, ywin::VK_CONTROL, ywin::VK_MENU})
            if (Chance(p))
            {
                backend->KeyDown(key);
                held.push_back(key);
            }
        return held;
    }
    void Release(const std::vector<uint32_t>& held)
    {
        for (uint32_t key : held)
            backend->KeyUp(key);
    }

    void Click(YPoint at, ywin::Button button, int32_t times)
    {
        backend->MouseMove(at);
        Pump();
        for (int32_t i = 0; i < times; ++i)
        {
            backend->ButtonDown(button);
            Pump();
            backend->ButtonUp(button);
            Pump();
            backend->Advance(uint32_t(Uniform(0, 60)));
        }
    }
    void Drag(YPoint from, ywin::Button button)
    {
        backend->MouseMove(from);
        Pump();
        backend->ButtonDown(button);
        Pump();
        YPoint at = from;
        const int32_t steps = Uniform(1, 12);
        for (int32_t i = 0; i < steps; ++i)
        {
            // Now and then far off the window, off the screen even, and back.
            at = Chance(0.15) ? YPoint{Uniform(-400, 2400), Uniform(-400, 1500)}
                              : YPoint{at.x + Uniform(-60, 60), at.y + Uniform(-60, 60)};
            backend->MouseMove(at);
            backend->Advance(uint32_t(Uniform(0, 30)));
            Pump();
        }
        if (Chance(0.1))
            backend->BreakCapture();
        else
            backend->ButtonUp(button);
        Pump();
    }

    // One thing a user (or the host around the editor) does.
    void Act()
    {
        ++m_events;
        const int32_t pick = Uniform(0, 99);
        const bool nested = ModalCount() > 0;
        YWindow* modal = TopModal();
        if (modal != nullptr && Ascii(modal->GetName()) == "EditDialog" && Chance(0.3))
        {
            // A name or a value entered and confirmed, as a user mostly does there.
            Beat("a text entered in the dialog");
            static constexpr char16_t Typed[] = u"Monkey 12.5";
            for (int32_t i = Uniform(0, 5); i < int32_t(std::size(Typed)) - 1; ++i)
                backend->Char(Typed[i]);
            Pump();
            backend->KeyDown(ywin::VK_RETURN);
            backend->KeyUp(ywin::VK_RETURN);
            Pump();
            return;
        }
        if (nested && Chance(0.12))
        {
            // Users leave menus and dialogs soon: the session goes back to the windows.
            Beat("Escape out of " + Ascii(modal->GetName()));
            backend->KeyDown(ywin::VK_ESCAPE);
            backend->KeyUp(ywin::VK_ESCAPE);
            Pump();
            return;
        }
        if (!nested && Chance(0.03))
        {
            // A preset stored from the preset window, when it is open.
            for (YWindow* window : manager->GetTopLevelWindows())
            {
                const std::string name = Ascii(window->GetName());
                if (!window->IsVisible() || name.size() < 7 ||
                    name.compare(name.size() - 7, 7, "presets") != 0)
                    continue;
                YButton* add = FindButtonNamed(*window, Chance(0.5) ? "add" : "replace");
                if (add == nullptr || !add->IsVisible())
                    break;
                Beat("a preset stored from " + name);
                const YRectangle rectangle = system->GetWindowRectangle(window);
                const YPoint at = add->GetPositionInWindow();
                const YSize size = add->GetCurrentSize();
                Click(YPoint{rectangle.left + at.x + size.width / 2,
                             rectangle.top + at.y + size.height / 2},
                      ywin::Button::Left, 1);
                return;
            }
        }
        if (pick < 12)
        {
            Beat("a move");
            backend->MouseMove(Target());
        }
        else if (pick < 38)
        {
            const YPoint at = Target();
            const ywin::Button button = AnyButton();
            const std::vector<uint32_t> held = HoldModifiers(0.1);
            Beat("a click on " + m_target);
            Click(at, button, Chance(0.15) ? 2 : 1);
            Release(held);
        }
        else if (pick < 48)
        {
            const YPoint at = Target();
            const std::vector<uint32_t> held = HoldModifiers(0.15);
            Beat("a drag from " + m_target);
            Drag(at, Chance(0.9) ? ywin::Button::Left : AnyButton());
            Release(held);
        }
        else if (pick < 56)
        {
            const YPoint at = Target();
            const std::vector<uint32_t> held = HoldModifiers(0.2);
            Beat("the wheel over " + m_target);
            backend->MouseMove(at);
            Pump();
            const int32_t notches = Uniform(1, 4);
            for (int32_t i = 0; i < notches; ++i)
            {
                backend->Wheel(Chance(0.8) ? (Chance(0.5) ? 120 : -120) : Uniform(-400, 400));
                Pump();
            }
            Release(held);
        }
        else if (pick < 76)
        {
            static constexpr uint32_t Keys[] = {
                ywin::VK_LEFT,  ywin::VK_RIGHT,  ywin::VK_UP,     ywin::VK_DOWN,
                ywin::VK_PRIOR, ywin::VK_NEXT,   ywin::VK_HOME,   ywin::VK_END,
                ywin::VK_TAB,   ywin::VK_TAB,    ywin::VK_ESCAPE, ywin::VK_RETURN,
                ywin::VK_DELETE, ywin::VK_BACK,  ywin::VK_SPACE,  ywin::VK_INSERT,
                ywin::VK_ADD,   ywin::VK_SUBTRACT, ywin::VK_F1,   'A',
                'C',            'V',             'X',             'Z'};
            const uint32_t key = Keys[Uniform(0, int32_t(std::size(Keys)) - 1)];
            // Help asks for a window a user reads and closes: seldom.
            if (key == ywin::VK_F1 && Chance(0.8))
                return;
            const std::vector<uint32_t> held = HoldModifiers(0.15);
            Beat("key " + std::to_string(key) + " on " + FocusName());
            const int32_t repeats = Chance(0.2) ? Uniform(2, 8) : 1;
            for (int32_t i = 0; i < repeats; ++i)
            {
                backend->KeyDown(key);
                if (key == ywin::VK_SPACE)
                    backend->Char(u' ');
                Pump();
            }
            backend->KeyUp(key);
            Pump();
            Release(held);
        }
        else if (pick < 84)
        {
            Beat("typing into " + FocusName());
            static constexpr char16_t Typed[] = u"0123456789.-+eE abcxyz,;/\\\"<>&%\u00e9\u4e2d";
            const int32_t length = Uniform(1, 12);
            for (int32_t i = 0; i < length; ++i)
            {
                backend->Char(Typed[Uniform(0, int32_t(std::size(Typed)) - 2)]);
                Pump();
            }
        }
        else if (pick < 87)
            Resize();
        else if (pick < 89)
        {
            if (Chance(0.5))
                DropFiles();
            else
            {
                // The host's automation lane moves a parameter, to its ends now and then.
                const VstInt32 count = m_rig->effect->numParams;
                if (count > 0)
                {
                    const VstInt32 index = Uniform(0, count - 1);
                    const float value = Chance(0.3) ? float(Uniform(0, 1))
                                                    : float(Uniform(0, 1000)) / 1000.0f;
                    Beat("the host sets parameter " + std::to_string(index));
                    m_rig->effect->setParameter(m_rig->effect, index, value);
                    Pump();
                }
            }
        }
        else if (pick < 92)
        {
            Beat("the focus to another program");
            backend->FocusElsewhere();
        }
        else if (pick < 95 && (!nested || Chance(0.2)))
        {
            // Hosts whose run loop the plug-in's dialogs pump close the editor from inside
            // them too, seldom.
            Beat(nested ? "closing the editor from inside " + Ascii(modal->GetName())
                        : std::string("closing and reopening the editor"));
            m_rig->Dispatch(effEditClose);
            Pump();
            if (Chance(0.7))
                OpenEditor();
        }
        else if (pick < 98)
        {
            // The preset buttons of the caption, which lead into the preset menus and
            // windows (their loads and saves go to the test's own home).
            static const char* const Names[] = {"presetbutton", "presetprevious", "presetnext"};
            const char* name = Names[Uniform(0, 2)];
            Beat(std::string("a click on ") + name);
            if (YControl* control = m_rig->Window() != nullptr && !nested
                                        ? FindButtonNamed(*m_rig->Window(), name)
                                        : nullptr;
                control != nullptr && control->IsVisible())
            {
                const YRectangle rectangle = system->GetWindowRectangle(m_rig->Window());
                const YPoint at = control->GetPositionInWindow();
                const YSize size = control->GetCurrentSize();
                Click(YPoint{rectangle.left + at.x + Uniform(0, std::max(size.width - 1, 0)),
                             rectangle.top + at.y + Uniform(0, std::max(size.height - 1, 0))},
                      Chance(0.7) ? ywin::Button::Left : ywin::Button::Right, 1);
            }
        }
        else if (m_rig->Window() != nullptr)
        {
            Beat("the host's idle calls");
            for (int i = 0; i < 6; ++i)
                HostIdle();
        }
        if (m_rig->Window() == nullptr && !nested && Chance(0.5))
            OpenEditor();
    }

    // Files dragged from a file manager onto a point of the windows: what the sessions wrote
    // into the home (presets, settings, documentation) and a few broken ones.
    void DropFiles()
    {
        std::vector<std::string> files;
        for (const char* name : {"drops/empty.xml", "drops/broken.xml", "drops/noise.fxp",
                                 "drops/note.txt"})
            files.push_back(folder.Path(name));
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(folder.Path("home")))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        std::vector<std::string> dropped;
        for (int32_t i = Uniform(1, 3); i > 0; --i)
            dropped.push_back(files[size_t(Uniform(0, int32_t(files.size()) - 1))]);
        const YPoint at = Target();
        Beat("files dropped on " + m_target + ", first " + dropped.front());
        backend->MouseMove(at);
        Pump();
        backend->DropFiles(dropped);
        Pump();
    }

    std::string FocusName()
    {
        YWindow* window = m_rig->Window();
        YControl* focused = window != nullptr ? window->GetFocusedControl() : nullptr;
        return focused != nullptr ? Ascii(focused->GetName()) : std::string("nothing");
    }

    void Resize()
    {
        const std::vector<YWindow*> windows = Reachable();
        if (windows.empty())
            return;
        YWindow* window = windows[size_t(Uniform(0, int32_t(windows.size()) - 1))];
        const ywin::WindowHandle handle = system->GetWindowHandle(window);
        if (handle.id == 0)
            return;
        const int32_t width = Chance(0.3) ? Uniform(0, 40) : Uniform(40, 2600);
        const int32_t height = Chance(0.3) ? Uniform(0, 40) : Uniform(40, 1600);
        Beat("a resize of " + Ascii(window->GetName()) + " to " + std::to_string(width) + "x" +
             std::to_string(height));
        if (window == m_rig->Window() && Chance(0.5))
            m_rig->Window()->ApplyHostSize(YSize{width, height});
        else
        {
            const YRectangle rectangle = system->GetWindowRectangle(window);
            const int32_t x = window == m_rig->Window() ? 0 : rectangle.left;
            const int32_t y = window == m_rig->Window() ? 0 : rectangle.top;
            backend->MoveFromOutside(handle, ywin::Rect{x, y, x + width, y + height});
        }
        Pump();
    }

    // --- Checks

    void CheckModels(const char* when)
    {
        SCOPED_TRACE(m_doing + " (" + when + ")");
        const VstInt32 count = m_rig->effect->numParams;
        for (VstInt32 i = 0; i < count; ++i)
        {
            const float value = m_rig->effect->getParameter(m_rig->effect, i);
            ASSERT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f)
                << "parameter " << i << " is " << value;
        }
        for (YWindow* window : manager->GetTopLevelWindows())
        {
            m_windowsSeen.insert(Ascii(window->GetName()));
            CheckControlModels(window);
        }
    }

    TestFolder folder;
    ScopedEnvironment env;
    std::unique_ptr<YTexturedStyle> textured;
    Watchdog* watchdog = nullptr;
    std::unique_ptr<Rig> m_rig;

private:
    YPluginEditorHook* m_previousHook;
    YFile::Launcher m_previousLauncher = nullptr;
    std::minstd_rand m_random;
    uint32_t m_seed = 0;
    int32_t m_events = 0;
    int32_t m_budget = 0;
    // The modal windows there were when the guard began to feed the innermost loop.
    std::vector<YWindow*> m_known;
    // Events are given to a modal loop from inside it now.
    bool m_feeding = false;
    int32_t m_escapes = 0;
    std::atomic<bool> m_guardPending{false};

protected:
    // What the sessions reached, for the summary.
    int64_t m_nestedEvents = 0;
    std::atomic<int32_t> m_kicks{0};
    std::set<std::string> m_windowsSeen;
    std::map<std::string, int64_t> m_nestedBy;

private:
    std::string m_target;
    std::string m_doing;
};

TEST_F(EditorMonkey, RandomSessionsKeepTheEditorAndTheEffectSound)
{
    const MonkeySeeds seeds = MonkeySeedsFromEnvironment(MonkeySeeds{1, 3, 300});
    const char* limit = std::getenv("VELLUMBRA_MONKEY_HANG_SECONDS");
    Watchdog dog(std::chrono::seconds(limit != nullptr ? std::max(5, std::atoi(limit)) : 120),
                 [this] { Kick(); });
    watchdog = &dog;
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count && !HasFatalFailure();
         ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunSeed(seed, seeds.events);
        if (seed + 1 == seeds.first + seeds.count && m_rig->Window() != nullptr)
        {
            // What the user looks at after the last session.
            YBitmap shown;
            m_rig->Window()->UpdateDisplay();
            SettleAndDispatch();
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(m_rig->Window())), shown);
            WriteArtefact(shown, "editor-monkey-session.png");
        }
        EndSeed();
    }
    watchdog = nullptr;
    std::string windows;
    for (const std::string& name : m_windowsSeen)
        windows += " \"" + name + "\"";
    for (const auto& [name, count] : m_nestedBy)
        std::printf("  %s: %lld\n", name.c_str(), static_cast<long long>(count));
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path("home")))
        if (entry.is_regular_file())
        {
            ++files;
            if (std::getenv("VELLUMBRA_MONKEY_LIST_FILES") != nullptr)
                std::printf("  %s\n", entry.path().c_str());
        }
    std::printf("editor monkey: seeds %u to %u, %d events each, %lld inside modal loops; "
                "%d kicks; %zu files in the home; windows:%s\n",
                seeds.first, seeds.first + seeds.count - 1, seeds.events,
                static_cast<long long>(m_nestedEvents), m_kicks.load(), files, windows.c_str());
}

} // namespace
