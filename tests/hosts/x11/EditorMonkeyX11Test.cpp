// The product's editor in a host's X window under seeded random sessions through the X server:
// a user thread sends the pointer, the buttons, the wheel and the keys with XTest from a
// connection of its own while the host turns its loop and the audio thread feeds noise, and
// does what only a desktop does around a plug-in: the focus given to another program's window,
// the keyboard and the pointer grabbed by it. The host, between its idle calls, resizes its
// window and the editor's, unmaps and maps it again, destroys it under the editor, moves the
// editor to a second window, closes and reopens the editor. After every turn of the host's loop
// the parameters must be in range and finite and every window's control models consistent; a
// session whose host loop stops turning (an editor's loop that never ends) ends the program;
// at the end no window of the editor's may stay and the product's connection must have kept
// its own X errors.
//
// The suite runs one short seed. VELLUMBRA_MONKEY_SEEDS=first:count and VELLUMBRA_MONKEY_EVENTS=n
// run more of them for longer; VELLUMBRA_MONKEY_HANG_SECONDS sets how long the host's loop may
// stand still.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YDebugLog.h"
#include "gui/controls/YWindow.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "platform/YVst2.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/hosts/EditorModelChecks.h"
#include "tests/hosts/MonkeySeeds.h"
#include "tests/hosts/x11/X11HostHarness.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

using Clock = std::chrono::steady_clock;

Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

// Errors of the test's own connections are expected (a window the host destroyed while the
// user's thread looked at it); an error of any other connection reaching this handler is one
// the product's connection let through.
std::atomic<Display*> g_hostConnection{nullptr};
std::atomic<Display*> g_userConnection{nullptr};
std::atomic<int32_t> g_foreignErrors{0};

int OnTestError(Display* display, XErrorEvent*)
{
    if (display != g_hostConnection.load() && display != g_userConnection.load())
        ++g_foreignErrors;
    return 0;
}

// Lines the product logged, X errors among them, from whichever thread.
std::mutex g_logMutex;
std::vector<std::string> g_logged;

void KeepLogged(const YString& text)
{
    std::lock_guard lock(g_logMutex);
    g_logged.push_back(Ascii(text));
}

// What the host does between two idle calls, asked for by the session.
enum class HostMove
{
    Nothing,
    CloseAndReopen,
    Close,
    Open,
    MoveToSecondWindow,
    DestroyWindow,
    ResizeWindow,
    ResizeEditor,
    UnmapAndMap,
    Automate,
};

// A control's place in the editor's window, as the host's thread last saw it.
struct Spot
{
    int32_t x, y, width, height;
};

class EditorMonkeyX11 : public X11HostTest
{
protected:
    void SetUp() override
    {
        X11HostTest::SetUp();
        if (other == nullptr)
            return;
        m_previousHook = YSetDebugLogHook(&KeepLogged);
        // Before the product's connection opens: its handlers pass other connections' errors
        // on to this one.
        m_previousHandler = XSetErrorHandler(&OnTestError);
        g_hostConnection = other;
        m_second = XCreateSimpleWindow(other, root, 120, 90, 860, 700, 0, 0, 0x202020);
        XSync(other, False);
    }
    void TearDown() override
    {
        if (other != nullptr)
        {
            XDestroyWindow(other, m_second);
            XSync(other, False);
            g_hostConnection = nullptr;
            YSetDebugLogHook(m_previousHook);
        }
        X11HostTest::TearDown();
        if (other != nullptr)
            XSetErrorHandler(m_previousHandler);
    }

    // --- The host's thread

    void RunSeed(uint32_t seed, int32_t events, std::chrono::seconds hang)
    {
        m_plugin = std::make_unique<InProcessVst2>(&QuietHost);
        ASSERT_NE(m_plugin->effect, nullptr);
        Vst2::AEffect* effect = m_plugin->effect;
        effect->dispatcher(effect, Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
        effect->dispatcher(effect, Vst2::effSetBlockSize, 0, NoiseFeeder::Frames, nullptr, 0.0f);
        m_plugin->Dispatch(Vst2::effMainsChanged, 1);
        std::atomic<bool> badOutput{false};
        auto feeder = std::make_unique<NoiseFeeder>(
            [&](float** inputs, float** outputs, int32_t frames)
            {
                effect->processReplacing(effect, inputs, outputs, frames);
                for (int c = 0; c < 2; ++c)
                    for (int32_t i = 0; i < frames; ++i)
                        if (!std::isfinite(outputs[c][i]))
                            badOutput = true;
            });
        m_random.seed(seed);
        m_lastTurn = Clock::now().time_since_epoch().count();
        Open();
        m_over = false;
        std::thread user([&] { User(seed, events, hang); });
        while (!m_over && !HasFatalFailure())
        {
            Move(HostMove(m_asked.exchange(int(HostMove::Nothing))));
            Turn();
        }
        if (HasFatalFailure())
        {
            m_over = true;
            m_abandon = true;
        }
        user.join();
        for (int i = 0; i < 10; ++i)
            Turn();
        if (m_open)
        {
            YBitmap picture;
            XRaiseWindow(other, host);
            for (int i = 0; i < 10; ++i)
                Turn();
            Picture(picture);
            WriteArtefact(picture, "editor-x11-monkey-session.png");
        }
        Close();
        for (int i = 0; i < 10; ++i)
            Turn();
        EXPECT_TRUE(Children().empty()) << "seed " << seed << ": the editor left its host";
        EXPECT_EQ(ProductWindows(), std::vector<::Window>{})
            << "seed " << seed << ": no window of the editor's is still shown";
        // The host stops processing before it lets the effect go.
        feeder.reset();
        m_plugin->Dispatch(Vst2::effMainsChanged, 0);
        m_plugin.reset();
        EXPECT_FALSE(badOutput.load()) << "seed " << seed;
        EXPECT_EQ(g_foreignErrors.load(), 0) << "seed " << seed
                                             << ": the product's X errors "
                                                "reached the host's handler";
    }

    void Open()
    {
        ASSERT_EQ(m_plugin->Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
        m_open = true;
    }
    void Close()
    {
        m_plugin->Dispatch(Vst2::effEditClose);
        m_open = false;
        std::lock_guard lock(m_mutex);
        m_spots.clear();
    }

    // One turn of the host's loop: the idle call, the checks, and the editor's controls'
    // places for the user's thread.
    void Turn()
    {
        if (m_open)
            m_plugin->Dispatch(Vst2::effEditIdle);
        ++m_turns;
        m_lastTurn = Clock::now().time_since_epoch().count();
        Check();
        std::vector<Spot> spots;
        if (YAudioPlugin::YEditor* window =
                m_open ? YHostEditorWindow(m_plugin->adapter->GetPlugin()) : nullptr)
            Spots(window, spots);
        {
            std::lock_guard lock(m_mutex);
            m_spots = std::move(spots);
            m_host = host;
            m_hostSecond = m_second;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    static void Spots(YControl* control, std::vector<Spot>& spots)
    {
        for (YControl* child : control->GetChildren())
        {
            if (!child->IsVisible())
                continue;
            const YSize size = child->GetCurrentSize();
            const YPoint at = child->GetPositionInWindow();
            if (size.width > 0 && size.height > 0)
                spots.push_back(Spot{at.x, at.y, size.width, size.height});
            Spots(child, spots);
        }
    }
    void Check()
    {
        Vst2::AEffect* effect = m_plugin->effect;
        for (Vst2::VstInt32 i = 0; i < effect->numParams; ++i)
        {
            const float value = effect->getParameter(effect, i);
            ASSERT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f)
                << Doing() << ": parameter " << i << " is " << value;
        }
        if (YWindows* windows = YWindows::GetGlobal())
            for (YWindow* window : windows->GetTopLevelWindows())
            {
                SCOPED_TRACE(Doing());
                CheckControlModels(window);
            }
    }

    void Move(HostMove move)
    {
        switch (move)
        {
        case HostMove::Nothing:
            return;
        case HostMove::CloseAndReopen:
            Close();
            Turn();
            Open();
            return;
        case HostMove::Close:
            if (m_open)
                Close();
            return;
        case HostMove::Open:
            if (!m_open)
                Open();
            return;
        case HostMove::MoveToSecondWindow:
            // Hosts that show the editor in another window close it and open it there.
            Close();
            std::swap(host, m_second);
            XMapRaised(other, host);
            XUnmapWindow(other, m_second);
            XSync(other, False);
            Turn();
            Open();
            return;
        case HostMove::DestroyWindow:
        {
            // A host that destroys its window before it closes the editor, and then opens it
            // in a new one.
            XDestroyWindow(other, host);
            XSync(other, False);
            for (int i = 0; i < 3; ++i)
                Turn();
            Close();
            host = XCreateSimpleWindow(other, root, Uniform(0, 200), Uniform(0, 200), 900, 760, 0,
                                       0, 0x202020);
            XMapWindow(other, host);
            XSync(other, False);
            Turn();
            Open();
            return;
        }
        case HostMove::ResizeWindow:
            XResizeWindow(other, host, unsigned(Uniform(1, 1400)), unsigned(Uniform(1, 1000)));
            XSync(other, False);
            return;
        case HostMove::ResizeEditor:
            // Some hosts size the editor's window themselves.
            if (const std::vector<::Window> shown = Children(); !shown.empty())
            {
                XResizeWindow(other, shown.front(), unsigned(Uniform(1, 2000)),
                              unsigned(Uniform(1, 1400)));
                XSync(other, False);
            }
            return;
        case HostMove::UnmapAndMap:
            XUnmapWindow(other, host);
            XSync(other, False);
            for (int i = Uniform(0, 4); i > 0; --i)
                Turn();
            XMapWindow(other, host);
            XSync(other, False);
            return;
        case HostMove::Automate:
        {
            Vst2::AEffect* effect = m_plugin->effect;
            if (effect->numParams > 0)
                effect->setParameter(effect, Uniform(0, effect->numParams - 1),
                                     Chance(0.3) ? float(Uniform(0, 1))
                                                 : float(Uniform(0, 1000)) / 1000.0f);
            return;
        }
        }
    }

    // The shown top-level windows that are neither the host's nor the user's: the product's
    // menus, dialogs and windows.
    std::vector<::Window> ProductWindows() { return ProductWindows(other, host, m_second); }
    std::vector<::Window> ProductWindowsSeenByTheUser(Display* display)
    {
        ::Window first = 0;
        ::Window second = 0;
        {
            std::lock_guard lock(m_mutex);
            first = m_host;
            second = m_hostSecond;
        }
        return ProductWindows(display, first, second);
    }
    std::vector<::Window> ProductWindows(Display* display, ::Window first, ::Window second)
    {
        ::Window rootReturn = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> found;
        if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count) || !children)
            return found;
        for (unsigned int i = 0; i < count; ++i)
        {
            const ::Window window = children[i];
            XWindowAttributes attributes{};
            if (window == first || window == second || window == m_elsewhere ||
                !XGetWindowAttributes(display, window, &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            found.push_back(window);
        }
        XFree(children);
        return found;
    }

    // --- The user's thread, on a connection of its own

    void User(uint32_t seed, int32_t events, std::chrono::seconds hang)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            m_over = true;
            return;
        }
        g_userConnection = display;
        std::minstd_rand random(seed * 7919u + 1);
        m_elsewhere = XCreateSimpleWindow(display, root, 1000, 820, 240, 160, 0, 0, 0x406080);
        XSelectInput(display, m_elsewhere, KeyPressMask | ButtonPressMask);
        XMapWindow(display, m_elsewhere);
        XSync(display, False);
        UserSession session{display, random, *this, "seed " + std::to_string(seed)};
        for (int32_t event = 0; event < events && !m_abandon; ++event)
        {
            session.Act(event);
            session.WaitForTheHost(hang);
        }
        // The user leaves the menus and dialogs, and lets go of what is grabbed.
        session.Release();
        for (int i = 0; i < 60 && !m_abandon; ++i)
        {
            const int64_t turns = m_turns.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            if (m_turns.load() > turns + 2 && ProductWindowsSeenByTheUser(display).empty())
                break;
            session.Say("Escape at the end");
            session.EscapeFromTheTopWindow();
            session.WaitForTheHost(hang);
        }
        XDestroyWindow(display, m_elsewhere);
        XSync(display, False);
        g_userConnection = nullptr;
        XCloseDisplay(display);
        m_over = true;
    }

    struct UserSession
    {
        Display* display;
        std::minstd_rand& random;
        EditorMonkeyX11& test;
        std::string seed;
        std::string doing = "the start";
        bool keyboardGrabbed = false;

        bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
        int32_t Uniform(int32_t low, int32_t high)
        {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        }
        void Say(const std::string& what)
        {
            if (std::getenv("VELLUMBRA_MONKEY_TRACE") != nullptr)
                std::fprintf(stderr, "%s\n", what.c_str());
            doing = what;
            std::lock_guard lock(test.m_mutex);
            test.m_doing = what;
        }
        // Until the host's loop turns again after the event. While a menu or a dialog runs a
        // loop of its own the session goes on inside it; when the host's loop has stood still
        // longer than a user stays in them, the program ends with what was done last.
        void WaitForTheHost(std::chrono::seconds hang)
        {
            XSync(display, False);
            const int64_t before = test.m_turns.load();
            const Clock::time_point start = Clock::now();
            while (test.m_turns.load() == before && !test.m_abandon)
            {
                const Clock::time_point last{Clock::duration(test.m_lastTurn.load())};
                if (Clock::now() - last > hang)
                {
                    std::fprintf(stderr,
                                 "x11 monkey: the host's loop stood still for %d s after %s\n",
                                 int(hang.count()), doing.c_str());
                    std::fflush(stderr);
                    std::abort();
                }
                if (Clock::now() - start > std::chrono::milliseconds(100))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        void Pause(int32_t most)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(Uniform(0, most)));
        }

        // A point on one of the editor's controls (a little off it at times), in a menu or a
        // dialog of the product's, on the host's or another window, or anywhere.
        std::pair<int, int> Target()
        {
            const std::vector<::Window> product = test.ProductWindowsSeenByTheUser(display);
            if (!product.empty() && Chance(0.6))
            {
                XWindowAttributes attributes{};
                const ::Window window = product[size_t(Uniform(0, int32_t(product.size()) - 1))];
                if (XGetWindowAttributes(display, window, &attributes))
                    return {attributes.x + Uniform(-4, attributes.width + 3),
                            attributes.y + Uniform(-4, attributes.height + 3)};
            }
            if (Chance(0.05))
                return {Uniform(-20, 1300), Uniform(-20, 1040)};
            std::vector<Spot> spots;
            ::Window host = 0;
            {
                std::lock_guard lock(test.m_mutex);
                spots = test.m_spots;
                host = test.m_host;
            }
            int ax = 0;
            int ay = 0;
            ::Window child = 0;
            if (host == 0 ||
                !XTranslateCoordinates(display, host, test.root, 0, 0, &ax, &ay, &child))
                return {Uniform(0, 1279), Uniform(0, 1023)};
            if (spots.empty() || Chance(0.1))
                return {ax + Uniform(-10, 910), ay + Uniform(-10, 770)};
            const Spot& spot = spots[size_t(Uniform(0, int32_t(spots.size()) - 1))];
            return {ax + spot.x + Uniform(-2, spot.width + 1),
                    ay + spot.y + Uniform(-2, spot.height + 1)};
        }
        void MoveTo(std::pair<int, int> at)
        {
            XTestFakeMotionEvent(display, DefaultScreen(display), at.first, at.second, CurrentTime);
            XFlush(display);
        }
        unsigned SomeButton()
        {
            const int32_t pick = Uniform(0, 9);
            return pick < 7 ? 1 : (pick < 9 ? 3 : 2);
        }
        // A press and release of the button (4 to 7 are the wheel's notches).
        void Press(unsigned button)
        {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
            XFlush(display);
        }
        void Key(KeySym symbol, bool down = true, bool up = true)
        {
            const KeyCode code = XKeysymToKeycode(display, symbol);
            if (code == 0)
                return;
            if (down)
                XTestFakeKeyEvent(display, code, True, CurrentTime);
            if (up)
                XTestFakeKeyEvent(display, code, False, CurrentTime);
            XFlush(display);
        }
        std::vector<KeySym> HoldModifiers(double p)
        {
            std::vector<KeySym> held;
            for (KeySym key : {XK_Shift_L, XK_Control_L, XK_Alt_L})
                if (Chance(p))
                {
                    Key(key, true, false);
                    held.push_back(key);
                }
            return held;
        }
        void Let(const std::vector<KeySym>& held)
        {
            for (KeySym key : held)
                Key(key, false, true);
        }
        // Escape to the product's window in front, clicked at its top edge first as a user
        // does to give it the keys: the focus may have gone elsewhere since it opened, and
        // the product takes no keys from the pointer's window alone.
        void EscapeFromTheTopWindow()
        {
            const std::vector<::Window> product = test.ProductWindowsSeenByTheUser(display);
            XWindowAttributes attributes{};
            if (!product.empty() && XGetWindowAttributes(display, product.back(), &attributes))
            {
                MoveTo({attributes.x + attributes.width / 2, attributes.y + 2});
                Press(1);
                Pause(30);
            }
            Key(XK_Escape);
        }
        void Release()
        {
            for (unsigned button = 1; button <= 3; ++button)
                XTestFakeButtonEvent(display, button, False, CurrentTime);
            XUngrabKeyboard(display, CurrentTime);
            XUngrabPointer(display, CurrentTime);
            XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
            keyboardGrabbed = false;
            XSync(display, False);
        }
        void Ask(HostMove move, const std::string& what)
        {
            Say(what);
            int none = int(HostMove::Nothing);
            test.m_asked.compare_exchange_strong(none, int(move));
        }

        void Act(int32_t event)
        {
            const std::string at = seed + " event " + std::to_string(event) + ": ";
            const int32_t pick = Uniform(0, 99);
            if (!test.ProductWindowsSeenByTheUser(display).empty() && Chance(0.12))
            {
                Say(at + "Escape out of a menu or a dialog");
                EscapeFromTheTopWindow();
                return;
            }
            if (pick < 12)
            {
                Say(at + "a move");
                MoveTo(Target());
            }
            else if (pick < 38)
            {
                const std::pair<int, int> where = Target();
                const unsigned button = SomeButton();
                const std::vector<KeySym> held = HoldModifiers(0.1);
                Say(at + "a click of button " + std::to_string(button) + " at " +
                    std::to_string(where.first) + "," + std::to_string(where.second));
                MoveTo(where);
                for (int32_t i = Chance(0.15) ? 2 : 1; i > 0; --i)
                {
                    Press(button);
                    Pause(40);
                }
                Let(held);
            }
            else if (pick < 48)
            {
                std::pair<int, int> where = Target();
                const unsigned button = Chance(0.9) ? 1 : SomeButton();
                const std::vector<KeySym> held = HoldModifiers(0.15);
                Say(at + "a drag from " + std::to_string(where.first) + "," +
                    std::to_string(where.second));
                MoveTo(where);
                XTestFakeButtonEvent(display, button, True, CurrentTime);
                XFlush(display);
                for (int32_t i = Uniform(1, 12); i > 0; --i)
                {
                    Pause(20);
                    where = Chance(0.15) ? std::pair{Uniform(-100, 1400), Uniform(-100, 1100)}
                                         : std::pair{where.first + Uniform(-60, 60),
                                                     where.second + Uniform(-60, 60)};
                    MoveTo(where);
                }
                XTestFakeButtonEvent(display, button, False, CurrentTime);
                XFlush(display);
                Let(held);
            }
            else if (pick < 56)
            {
                const std::pair<int, int> where = Target();
                const std::vector<KeySym> held = HoldModifiers(0.2);
                Say(at + "the wheel");
                MoveTo(where);
                for (int32_t i = Uniform(1, 4); i > 0; --i)
                {
                    Press(unsigned(Chance(0.85) ? Uniform(4, 5) : Uniform(6, 7)));
                    Pause(15);
                }
                Let(held);
            }
            else if (pick < 74)
            {
                static constexpr KeySym Keys[] = {
                    XK_Left,   XK_Right,     XK_Up,    XK_Down,   XK_Prior,  XK_Next,
                    XK_Home,   XK_End,       XK_Tab,   XK_Tab,    XK_Escape, XK_Return,
                    XK_Delete, XK_BackSpace, XK_space, XK_Insert, XK_KP_Add, XK_KP_Subtract,
                    XK_F1,     XK_a,         XK_c,     XK_v,      XK_x,      XK_z};
                const KeySym key = Keys[Uniform(0, int32_t(std::size(Keys)) - 1)];
                // Help opens a window a user reads and closes: seldom.
                if (key == XK_F1 && Chance(0.8))
                    return;
                const std::vector<KeySym> held = HoldModifiers(0.15);
                Say(at + "key " + XKeysymToString(key));
                for (int32_t i = Chance(0.2) ? Uniform(2, 8) : 1; i > 0; --i)
                {
                    Key(key, true, false);
                    Pause(30);
                }
                Key(key, false, true);
                Let(held);
            }
            else if (pick < 82)
            {
                static constexpr KeySym Typed[] = {
                    XK_0, XK_1, XK_5,     XK_9, XK_period, XK_minus, XK_plus,
                    XK_e, XK_E, XK_space, XK_b, XK_comma,  XK_slash, XK_eacute};
                Say(at + "typing");
                for (int32_t i = Uniform(1, 12); i > 0; --i)
                    Key(Typed[Uniform(0, int32_t(std::size(Typed)) - 1)]);
            }
            else if (pick < 85)
            {
                Say(at + "the focus to another program's window");
                XRaiseWindow(display, test.m_elsewhere);
                XSetInputFocus(display, test.m_elsewhere, RevertToPointerRoot, CurrentTime);
                XFlush(display);
            }
            else if (pick < 87)
            {
                Say(at + "the focus back to where the pointer is");
                XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
                XFlush(display);
            }
            else if (pick < 89)
            {
                // Another program grabs the keyboard (a global shortcut, a screen locker) for a
                // while; the keys then go there.
                if (keyboardGrabbed)
                {
                    Say(at + "the other program lets the keyboard go");
                    XUngrabKeyboard(display, CurrentTime);
                    keyboardGrabbed = false;
                }
                else
                {
                    Say(at + "another program grabs the keyboard");
                    keyboardGrabbed = XGrabKeyboard(display, test.m_elsewhere, False, GrabModeAsync,
                                                    GrabModeAsync, CurrentTime) == GrabSuccess;
                }
                XFlush(display);
            }
            else if (pick < 90)
            {
                Say(at + "another program grabs the pointer for a moment");
                if (XGrabPointer(display, test.m_elsewhere, False, ButtonPressMask, GrabModeAsync,
                                 GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess)
                {
                    MoveTo(Target());
                    Press(1);
                    XSync(display, False);
                    Pause(50);
                    XUngrabPointer(display, CurrentTime);
                    XFlush(display);
                }
            }
            else if (pick < 91)
                Ask(HostMove::CloseAndReopen, at + "the host closes and reopens the editor");
            else if (pick < 92)
                Ask(Chance(0.5) ? HostMove::Close : HostMove::Open,
                    at + "the host closes or opens the editor");
            else if (pick < 93)
                Ask(HostMove::MoveToSecondWindow,
                    at + "the host moves the editor to its other window");
            else if (pick < 94)
                Ask(HostMove::DestroyWindow, at + "the host destroys its window under the editor");
            else if (pick < 96)
                Ask(HostMove::ResizeWindow, at + "the host resizes its window");
            else if (pick < 97)
                Ask(HostMove::ResizeEditor, at + "the host resizes the editor's window");
            else if (pick < 98)
                Ask(HostMove::UnmapAndMap, at + "the host unmaps its window and maps it again");
            else
                Ask(HostMove::Automate, at + "the host automates a parameter");
        }
    };

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    int32_t Uniform(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(m_random);
    }
    std::string Doing()
    {
        std::lock_guard lock(m_mutex);
        return m_doing;
    }

    std::unique_ptr<InProcessVst2> m_plugin;
    bool m_open = false;
    ::Window m_second = 0;
    std::atomic<::Window> m_elsewhere{0};
    std::minstd_rand m_random;
    std::atomic<int64_t> m_turns{0};
    std::atomic<Clock::rep> m_lastTurn{Clock::now().time_since_epoch().count()};
    std::atomic<int> m_asked{int(HostMove::Nothing)};
    std::atomic<bool> m_over{false};
    std::atomic<bool> m_abandon{false};
    // What the host's thread shows the user's: the controls' places, the host's window, and
    // what the user did last.
    std::mutex m_mutex;
    std::vector<Spot> m_spots;
    ::Window m_host = 0;
    ::Window m_hostSecond = 0;
    std::string m_doing = "the start";

private:
    YDebugLogHook m_previousHook = nullptr;
    XErrorHandler m_previousHandler = nullptr;
};

TEST_F(EditorMonkeyX11, RandomSessionsThroughTheXServerKeepTheEditorAndTheEffectSound)
{
    const MonkeySeeds seeds = MonkeySeedsFromEnvironment(MonkeySeeds{1, 1, 60});
    const char* limit = std::getenv("VELLUMBRA_MONKEY_HANG_SECONDS");
    const std::chrono::seconds hang(limit != nullptr ? std::max(5, std::atoi(limit)) : 60);
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count && !HasFatalFailure();
         ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunSeed(seed, seeds.events, hang);
    }
    size_t errors = 0;
    {
        std::lock_guard lock(g_logMutex);
        for (const std::string& line : g_logged)
        {
            errors += line.rfind("X error", 0) == 0;
            if (std::getenv("VELLUMBRA_MONKEY_LIST_FILES") != nullptr)
                std::printf("  logged: %s\n", line.c_str());
        }
    }
    std::printf("x11 monkey: seeds %u to %u, %d events each; %zu lines logged, %zu of them X "
                "errors\n",
                seeds.first, seeds.first + seeds.count - 1, seeds.events, g_logged.size(), errors);
}

} // namespace
