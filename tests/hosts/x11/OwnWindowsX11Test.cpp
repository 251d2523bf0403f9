// The plug-in's own top-level windows beside the editor in a host's X window: each opens by
// the editor inside the screen's work area and moves as its caption is dragged through XTest,
// with no window manager (the window moves itself) and under openbox when it is installed (the
// window manager moves it). Pictures own-windows-*.png in the GUI artefacts.
// Each is owned by the editor, goes when the host closes the editor, and is transient for the
// host's top-level window, so that a window manager minimises it with the host; work the close
// ends tells the user nothing. Pictures closed-editor-*.png.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YContent.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YWindow.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/help/YViewerWindow.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "platform/YVst2.h"
#include "platform/x11/YWinX11Backend.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "presets/YPresetGUI.h"
#include "shell/YKorvantaShellEditor.h"
#include "shell/YShellEditorFrame.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/x11/X11HostHarness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{

// openbox on the test's display for as long as the object lives; Running() is false when it
// is not installed or never took the screen.
class WindowManager
{
public:
    explicit WindowManager(Display* display) : m_display(display)
    {
        m_pid = fork();
        if (m_pid == 0)
        {
            // It goes with the test, whatever ends it, and keeps none of the test's output
            // open for whoever waits on that.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                break;
            }
            if (HasProperty(DefaultRootWindow(display), check))
            {
                m_running = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~WindowManager()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        XSync(m_display, False);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const noexcept { return m_running; }

private:
    bool HasProperty(::Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(m_display, window, property, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data != nullptr)
            XFree(data);
        return found;
    }

    Display* m_display;
    pid_t m_pid = -1;
    bool m_running = false;
};

// The X window of one of our top-level windows.
::Window XidOf(YControl& window)
{
    auto* system = dynamic_cast<YWindowSystemNative*>(YWindows::GetGlobal()->GetWindowSystem());
    if (system == nullptr)
        return 0;
    auto* x11 = dynamic_cast<ywin::X11Backend*>(&system->GetPlatform().GetBackend());
    return x11 != nullptr ? static_cast<::Window>(
                                x11->GetNativeId(system->GetWindowHandle(window.GetWindow())))
                          : 0;
}

// The rectangle (inclusive) of the X window on the screen, as the server has it.
YRectangle OnServer(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return YRectangle{};
    return YRectangle{x, y, x + attributes.width - 1, y + attributes.height - 1};
}

bool Covers(const YRectangle& a, const YRectangle& b)
{
    return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
}

// The first control of the type and name (any name for null) at or below the control, or null.
template <typename T> T* Within(YControl* control, const char* name = nullptr)
{
    auto* found = dynamic_cast<T*>(control);
    if (found != nullptr && (name == nullptr || control->GetName() == YString::FromLiteral(name)))
        return found;
    for (YControl* child : control->GetChildren())
    {
        if (T* inside = Within<T>(child, name))
            return inside;
    }
    return nullptr;
}

// One of the plug-in's own windows, opened by the open editor.
struct OwnWindow
{
    const char* name;
    std::function<YControl*(YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor&)> open;
    // Closes it as its owner lets it go.
    std::function<void(YControl*, YAudioPlugin::YEditor&)> close =
        [](YControl* window, YAudioPlugin::YEditor&) { delete window; };
};

const OwnWindow OwnWindowKinds[] = {
    {"settings",
     [](YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor&) -> YControl*
     {
         YShellEditorFrame::Of(shell)->GetCompanion().OpenSettingsWindow();
         return dynamic_cast<YControl*>(shell.settingsWindow);
     }},
    {"band",
     [](YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor& editor) -> YControl*
     {
         YEqualizerEditorContents* contents =
             YEqualizerEditorContents::Of(Within<YGraphEditor>(&editor));
         return contents != nullptr ? YOpenBandWindow(contents->bands, 4, true) : nullptr;
     },
     [](YControl*, YAudioPlugin::YEditor& editor)
     { YDeleteBandWindow(YEqualizerEditorContents::Of(Within<YGraphEditor>(&editor))->bands); }},
    {"preset",
     [](YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor& editor) -> YControl*
     {
         // The product module installs the preset GUI; an effect made in the test has none.
         YInstallPresetGUI();
         shell.presetManager.OpenPresetWindow(&editor);
         return dynamic_cast<YControl*>(shell.presetManager.presetWindow);
     }},
    {"help",
     [](YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor& editor) -> YControl*
     {
         auto* help = new YViewerWindow(&editor, "help",
                                        YContent::FromText(YString("Help of the editor."), 24),
                                        YString("Help"), 1);
         help->ShowModeless(&editor);
         return help;
     }},
};

class OwnWindows : public X11HostTest
{
protected:
    // Drags from the screen point by the offset; whether the window's own move was under way
    // while the button was held.
    bool DragCaption(YPoint from, YPoint by, YControl& window, const std::function<void()>& turn)
    {
        bool ownMove = false;
        DragOnScreen(from, by,
                     [&]
                     {
                         turn();
                         ownMove = ownMove || window.Flags().Moving();
                     });
        return ownMove;
    }

    // Each window opens by the editor inside the work area, moves by its caption as far as the
    // pointer went, and the editor's window system knows where it went.
    void ExpectWindowsMoveByTheirCaption(bool managed, const char* picture)
    {
        TestVstHost recorder;
        InProcessVst2 plugin(&TestVstHost::Callback);
        YAudioPlugin::YEditor* editor = OpenEditor(plugin, "own-windows-editor.png");
        ASSERT_NE(editor, nullptr);
        auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin.adapter->GetPlugin());
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(YShellEditorFrame::Of(*shell), nullptr);
        const std::function<void()> turn = IdleOf(plugin);
        const ::Window editorXid = XidOf(*editor);
        for (const OwnWindow& kind : OwnWindowKinds)
        {
            SCOPED_TRACE(kind.name);
            YControl* window = kind.open(*shell, *editor);
            ASSERT_NE(window, nullptr);
            const ::Window xid = XidOf(*window);
            ASSERT_NE(xid, 0u);
            const auto viewable = [&]
            {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(other, xid, &attributes) &&
                       attributes.map_state == IsViewable;
            };
            ASSERT_TRUE(Until(turn, viewable, 20000)) << "the window shows";
            for (int i = 0; i < 20; ++i)
                turn();
            const YRectangle before = OnServer(other, xid);
            const YRectangle owner = OnServer(other, editorXid);
            const YRectangle screen{0, 0, DisplayWidth(other, DefaultScreen(other)) - 1,
                                    DisplayHeight(other, DefaultScreen(other)) - 1};
            EXPECT_TRUE(Covers(screen, before)) << "inside the screen";
            EXPECT_FALSE(Covers(before, owner)) << "the editor stays in view";

            // The caption's left part, clear of its buttons.
            const YPoint from{before.left + 40, before.top + 6};
            // Away from the screen's left edge, where a window manager stops or snaps a window.
            const YPoint by{before.left >= 60 ? -37 : 37, 29};
            const bool ownMove = DragCaption(from, by, *window, turn);
            EXPECT_NE(ownMove, managed)
                << (managed ? "the window manager moves the window" : "the window moves itself");
            const YPoint wanted{before.left + by.x, before.top + by.y};
            YRectangle after;
            EXPECT_TRUE(Until(
                turn,
                [&]
                {
                    after = OnServer(other, xid);
                    return after.left == wanted.x && after.top == wanted.y &&
                           window->GetPosition() == wanted;
                },
                20000))
                << "from " << before.left << "," << before.top << " to " << after.left << ","
                << after.top << ", the window system has " << window->GetPosition().x << ","
                << window->GetPosition().y;
            EXPECT_EQ(after.right - after.left, before.right - before.left) << "same size";
            if (&kind == &OwnWindowKinds[0])
            {
                YBitmap shot;
                Picture(shot, root);
                WriteArtefact(shot, picture);
            }
            kind.close(window, *editor);
            for (int i = 0; i < 5; ++i)
                turn();
        }
    }
};

TEST_F(OwnWindows, OpenByTheEditorAndMoveByTheirCaptionWithoutAWindowManager)
{
    ExpectWindowsMoveByTheirCaption(false, "own-windows-moved.png");
}

TEST_F(OwnWindows, OpenByTheEditorAndMoveByTheirCaptionUnderAWindowManager)
{
    WindowManager manager(other);
    if (!manager.Running())
        GTEST_SKIP() << "openbox is not installed";
    ExpectWindowsMoveByTheirCaption(true, "own-windows-moved-managed.png");
}

bool Viewable(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// The window a window manager keeps the window with (WM_TRANSIENT_FOR), 0 for none.
::Window TransientFor(Display* display, ::Window window)
{
    ::Window owner = 0;
    return XGetTransientForHint(display, window, &owner) ? owner : 0;
}

// The windows of the plug-in's own editor, closed and opened again by the host as a user would
// meet them: what the editor opens goes with it, and is transient for the host's top-level window.
class ClosedEditor : public X11HostTest
{
protected:
    // The plug-in goes while the host's window and the test's connection are still there.
    void TearDown() override
    {
        plugin.reset();
        X11HostTest::TearDown();
    }
    // Opens the editor in the X window (the host's when 0) and waits until it shows.
    void Open(::Window parent = 0)
    {
        plugin.emplace(&TestVstHost::Callback);
        ASSERT_NE(plugin->effect, nullptr);
        shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin->adapter->GetPlugin());
        ASSERT_NE(shell, nullptr);
        turn = IdleOf(*plugin);
        Reopen(parent);
        ASSERT_NE(editor, nullptr);
    }
    void Reopen(::Window parent = 0)
    {
        void* into = parent != 0 ? reinterpret_cast<void*>(static_cast<uintptr_t>(parent))
                                 : HostWindow();
        ASSERT_EQ(plugin->Dispatch(Vst2::effEditOpen, 0, into), 1);
        editor = YHostEditorWindow(plugin->adapter->GetPlugin());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(Until(turn, [&] { return Viewable(other, XidOf(*editor)); }, 20000))
            << "the editor shows";
        YBitmap picture;
        EXPECT_TRUE(Until(turn, [&] { return Picture(picture) > 8; }, 20000))
            << "the editor painted more than a background";
    }
    void Close()
    {
        plugin->Dispatch(Vst2::effEditClose);
        for (int i = 0; i < 10; ++i)
            turn();
    }

    // The point of the screen at the control's middle.
    YPoint OnScreen(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(other, XidOf(*control.GetRoot()), root, at.x + size.width / 2,
                              at.y + size.height / 2, &x, &y, &child);
        return YPoint{x, y};
    }
    void ClickOnScreen(YPoint at)
    {
        XTestFakeMotionEvent(other, DefaultScreen(other), at.x, at.y, CurrentTime);
        XTestFakeButtonEvent(other, 1, True, CurrentTime);
        XTestFakeButtonEvent(other, 1, False, CurrentTime);
        XSync(other, False);
        for (int i = 0; i < 3; ++i)
            turn();
    }
    // Waits until the window is on the screen: the editor owns it, and it is transient for the
    // host's top-level window.
    void ExpectShownOverTheHost(YControl& window, ::Window topLevel)
    {
        const ::Window xid = XidOf(window);
        ASSERT_TRUE(Until(turn, [&] { return Viewable(other, xid); }, 20000)) << "it shows";
        EXPECT_EQ(window.GetOwner(), editor) << "the editor owns it";
        EXPECT_EQ(TransientFor(other, xid), topLevel)
            << "transient for the host's top-level window, not for the editor ("
            << XidOf(*editor) << ")";
    }
    void Save(const char* name)
    {
        YBitmap picture;
        Picture(picture, root);
        WriteArtefact(picture, name);
    }

    TestVstHost recorder;
    std::optional<InProcessVst2> plugin;
    YKorvantaAudioEffectPlugin* shell = nullptr;
    YAudioPlugin::YEditor* editor = nullptr;
    std::function<void()> turn;
};

// A band window opened from the band list (the "Bands" panel expanded, a band's type button
// clicked) takes clicks while the editor shows, and goes with the editor when the host closes
// it: a click where it was changes no band and sends the host nothing. It comes back with the
// editor, as the one opened from the curve does (pictures closed-editor-band-*.png).
TEST_F(ClosedEditor, ABandWindowOpenedFromTheBandListGoesWithTheEditor)
{
    Open();
    YControl* panel = Within<YControl>(editor, "editors");
    ASSERT_NE(panel, nullptr);
    auto* collapse = Within<YButton>(panel, "Collapse");
    ASSERT_NE(collapse, nullptr);
    ClickOnScreen(OnScreen(*collapse));
    ASSERT_TRUE(Until(turn, [&] { return !panel->IsCollapsed(); })) << "the click expands";
    // The host gives its window the size the editor asked for.
    const YSize grown = editor->GetCurrentSize();
    XResizeWindow(other, host, static_cast<unsigned>(grown.width),
                  static_cast<unsigned>(grown.height));
    XSync(other, False);
    for (int i = 0; i < 10; ++i)
        turn();
    YEqualizerEditorBands& bands =
        YEqualizerEditorContents::Of(Within<YGraphEditor>(editor))->bands;
    auto* type = Within<YButton>(panel, "type5");
    ASSERT_NE(type, nullptr);
    ClickOnScreen(OnScreen(*type));
    ASSERT_TRUE(Until(turn, [&] { return bands.bandWindow != nullptr; })) << "the click opens it";
    YEqualizerBandWindow& window = *bands.bandWindow;
    ASSERT_EQ(window.GetBandIndex(), 4);
    ExpectShownOverTheHost(window, host);
    for (int i = 0; i < 10; ++i)
        turn();
    YEqualizerBase::BandPoint& band = window.GetBand();
    const auto typeClicked = [&](int32_t wanted)
    {
        recorder.Forget();
        ClickOnScreen(OnScreen(*window.GetTypeButton(wanted)));
        for (int i = 0; i < 10; ++i)
            turn();
    };
    const int32_t first = band.type == FilterType::Peak ? FilterType::Notch : FilterType::Peak;
    typeClicked(first);
    EXPECT_EQ(band.type, first) << "the band window takes clicks while the editor shows";
    EXPECT_FALSE(recorder.Calls(Vst2::audioMasterAutomate).empty()) << "the host hears it";
    Save("closed-editor-band-open.png");

    Close();
    EXPECT_TRUE(Until(turn, [&] { return !Viewable(other, XidOf(window)); }, 3000))
        << "the band window goes with the editor";
    EXPECT_FALSE(window.IsWindowShown());
    const int32_t second = first == FilterType::Peak ? FilterType::Notch : FilterType::Peak;
    typeClicked(second);
    EXPECT_EQ(band.type, first) << "a click where it was changes nothing";
    EXPECT_TRUE(recorder.Calls(Vst2::audioMasterAutomate).empty()) << "the host hears nothing";
    Save("closed-editor-band-closed.png");

    Reopen();
    EXPECT_TRUE(Until(turn, [&] { return Viewable(other, XidOf(window)); }, 20000))
        << "it comes back with the editor";
}

// "Set" measures the output gain in a progress window over the editor; the host closing the
// editor meanwhile ends the measurement with it, and no box tells the user of a cancel they did
// not make, neither while the editor is closed nor once it is open again (picture
// closed-editor-set.png).
TEST_F(ClosedEditor, ClosingTheEditorWhileSetMeasuresShowsNoBox)
{
    Open();
    YControl* set = Within<YControl>(editor, "SetAGC");
    ASSERT_NE(set, nullptr);
    const auto progress = [&]() -> YProgressWindow*
    {
        for (YWindow* owned : editor->GetOwnedWindows())
        {
            if (auto* found = dynamic_cast<YProgressWindow*>(owned))
                return found;
        }
        return nullptr;
    };
    ClickOnScreen(OnScreen(*set));
    ASSERT_TRUE(Until(turn, [&] { return progress() != nullptr; })) << "the click measures";
    ExpectShownOverTheHost(*progress(), host);
    EXPECT_TRUE(shell->automaticGain) << "measuring";
    Save("closed-editor-set.png");

    Close();
    EXPECT_EQ(progress(), nullptr) << "the measurement ended with the editor";
    EXPECT_FALSE(shell->automaticGain) << "the automatic gain is as before";
    const auto box = [&]() -> YMessageDialogWindow*
    {
        for (YWindow* owned : editor->GetOwnedWindows())
        {
            if (auto* found = dynamic_cast<YMessageDialogWindow*>(owned))
                return found;
        }
        return nullptr;
    };
    // Longer than the whole measurement would take.
    const auto seconds = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    Until(turn,
          [&] { return box() != nullptr || std::chrono::steady_clock::now() >= seconds; });
    EXPECT_EQ(box(), nullptr) << "no box over the closed editor";
    for (YWindow* owned : editor->GetOwnedWindows())
        EXPECT_FALSE(Viewable(other, XidOf(*owned))) << "nothing of the editor shows";

    Reopen();
    for (int i = 0; i < 20; ++i)
        turn();
    EXPECT_EQ(box(), nullptr) << "no box once the editor is back";
}

// Every window the editor opens names the host's top-level window as the one it is transient
// for, however deep in it the editor sits, so that a window manager keeps them together.
TEST_F(ClosedEditor, TheEditorsWindowsAreTransientForTheHostsTopLevelWindow)
{
    const ::Window inner = XCreateSimpleWindow(other, host, 0, 0, 900, 760, 0, 0, 0x202020);
    const ::Window innermost = XCreateSimpleWindow(other, inner, 0, 0, 900, 760, 0, 0, 0x303030);
    XMapWindow(other, innermost);
    XMapWindow(other, inner);
    XSync(other, False);
    Open(innermost);
    for (const OwnWindow& kind : OwnWindowKinds)
    {
        SCOPED_TRACE(kind.name);
        YControl* window = kind.open(*shell, *editor);
        ASSERT_NE(window, nullptr);
        ExpectShownOverTheHost(*window, host);
        kind.close(window, *editor);
        for (int i = 0; i < 5; ++i)
            turn();
    }
    bool closed = false;
    YMessageDialogWindow::ShowMessage(YContent::FromText(YString("A message."), 24), editor,
                                      YString(), [&] { closed = true; });
    YMessageDialogWindow* box = nullptr;
    for (YWindow* owned : editor->GetOwnedWindows())
        box = box != nullptr ? box : dynamic_cast<YMessageDialogWindow*>(owned);
    ASSERT_NE(box, nullptr);
    {
        SCOPED_TRACE("message box");
        ExpectShownOverTheHost(*box, host);
    }
    Save("closed-editor-transient.png");
    box->Close(1);
    EXPECT_TRUE(Until(turn, [&] { return closed; }));
}

// Under a window manager the top-level window is the host's own (not the manager's frame around
// it), and minimising the host takes the editor's windows with it.
TEST_F(ClosedEditor, TheEditorsWindowsAreMinimisedWithTheHostUnderAWindowManager)
{
    WindowManager manager(other);
    if (!manager.Running())
        GTEST_SKIP() << "openbox is not installed";
    Open();
    std::vector<YControl*> windows;
    for (const OwnWindow& kind : OwnWindowKinds)
    {
        SCOPED_TRACE(kind.name);
        YControl* window = kind.open(*shell, *editor);
        ASSERT_NE(window, nullptr);
        ExpectShownOverTheHost(*window, host);
        windows.push_back(window);
    }
    Save("closed-editor-managed.png");
    XIconifyWindow(other, host, DefaultScreen(other));
    XSync(other, False);
    for (size_t i = 0; i < windows.size(); ++i)
    {
        SCOPED_TRACE(OwnWindowKinds[i].name);
        const ::Window xid = XidOf(*windows[i]);
        EXPECT_TRUE(Until(turn, [&] { return !Viewable(other, xid); }, 20000))
            << "minimised with the host";
    }
    Save("closed-editor-minimised.png");
    for (size_t i = windows.size(); i-- > 0;)
        OwnWindowKinds[i].close(windows[i], *editor);
}

} // namespace
