// The plug-in's own top-level windows beside the editor in a host's X window: each opens by
// the editor inside the screen's work area and moves as its caption is dragged through XTest,
// with no window manager (the window moves itself) and under openbox when it is installed (the
// window manager moves it). Pictures own-windows-*.png in the GUI artefacts.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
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
#include "gui/controls/YWindow.h"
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

// The first control of the type at or below the control, or null.
template <typename T> T* Within(YControl* control)
{
    if (auto* found = dynamic_cast<T*>(control))
        return found;
    for (YControl* child : control->GetChildren())
    {
        if (T* found = Within<T>(child))
            return found;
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

} // namespace
