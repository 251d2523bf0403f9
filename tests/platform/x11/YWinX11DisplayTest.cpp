#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "platform/YWinBackendChoice.h"
#include "platform/YWinPlatform.h"
#include "platform/x11/YWinX11Backend.h"
#include "tests/services/TestFolder.h"

#include <X11/Xlib.h>

extern char** environ;

using namespace ywin;

namespace
{

// A virtual X server of the test's own, on a display it picks itself, ended by its pid.
class PrivateServer
{
public:
    explicit PrivateServer(const char* screen)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        const std::string descriptor = std::to_string(pipe[1]);
        const char* arguments[] = {"Xvfb", "-displayfd", descriptor.c_str(), "-nolisten", "tcp",
                                   "-screen", "0", screen, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr,
                                         const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (spawned != 0)
        {
            m_pid = 0;
            close(pipe[0]);
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd readable{pipe[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, 10000) == 1 && read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipe[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~PrivateServer() { Stop(); }

    void Stop()
    {
        if (m_pid == 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    // Empty when the server did not start.
    const std::string& GetDisplay() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

intptr_t Plain(Platform& platform, WindowHandle window, uint32_t message, uintptr_t wParam,
               intptr_t lParam)
{
    return platform.DefWindowProc(window, message, wParam, lParam);
}

} // namespace

TEST(X11DisplayTest, ADisplayWithoutTrueColourIsRefusedAndTheWindowsRunHeadless)
{
    PrivateServer server("320x240x16");
    if (server.GetDisplay().empty())
        GTEST_SKIP() << "no Xvfb to start";
    try
    {
        X11Backend::Open(server.GetDisplay().c_str());
        ADD_FAILURE() << "a 16-bit display was taken";
    }
    catch (const YException& exception)
    {
        EXPECT_GE(exception.GetMessage().FindNoCase("true-colour", 0), 0);
    }
    // The tests after this one in the process keep the display they were given.
    ScopedEnvironment env;
    env.Set("DISPLAY", server.GetDisplay());
    env.Set("VELLUMBRA_WINDOW_SYSTEM", nullptr);
    const std::unique_ptr<Backend> chosen = CreateDefaultBackend();
    EXPECT_STREQ(chosen->GetName(), "headless");
}

TEST(X11DisplayTest, ALostDisplayEndsTheLoopButNotTheProcess)
{
    PrivateServer server("320x240x24");
    if (server.GetDisplay().empty())
        GTEST_SKIP() << "no Xvfb to start";
    std::unique_ptr<X11Backend> opened = X11Backend::Open(server.GetDisplay().c_str());
    ASSERT_NE(opened, nullptr);
    Platform platform(std::move(opened));
    platform.RegisterClass("Plain", 0, &Plain);
    const WindowHandle window =
        platform.CreateWindow(0, "Plain", "Lost", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_TRUE(window);
    Message message;
    while (platform.PeekMessage(message, true))
        platform.DispatchMessage(message);

    server.Stop();
    int32_t result = 1;
    for (int i = 0; i < 1000 && result == 1; ++i)
    {
        result = platform.GetMessage(message);
        if (result == 1)
            platform.DispatchMessage(message);
    }
    EXPECT_EQ(result, -1);
    // Everything after goes nowhere, quietly.
    const uint32_t pixels[4] = {};
    platform.Present(window, Rect{0, 0, 1, 1}, PixelView{pixels, 2, 2, 8});
    platform.SetWindowPos(window, 5, 5, 20, 20, SWP_NOZORDER);
    YPoint point;
    platform.GetCursorPos(point);
    EXPECT_TRUE(platform.GetMonitors().empty());
    EXPECT_TRUE(platform.DestroyWindow(window));
}

namespace
{

// Every X error that reaches the handler installed before the backend's.
int passedOn = 0;
int CountPassedOn(Display*, XErrorEvent*)
{
    ++passedOn;
    return 0;
}

} // namespace

// A host that neither closes the editor nor keeps its own window: the editor's window went
// with the host's, and closing the platform still asks the server to destroy it. The
// server's answer is the platform's own affair: passed on to the process's handler, Xlib's
// default one prints it (and ends the process) while the program exits.
TEST(X11DisplayTest, AnEditorLeftInAHostWindowThatWentAwayClosesWithoutPassingOnErrors)
{
    PrivateServer server("640x480x24");
    if (server.GetDisplay().empty())
        GTEST_SKIP() << "no Xvfb to start";
    Display* host = XOpenDisplay(server.GetDisplay().c_str());
    ASSERT_NE(host, nullptr);
    const XErrorHandler before = XSetErrorHandler(&CountPassedOn);
    passedOn = 0;
    bool embedded = false;
    if (std::unique_ptr<X11Backend> opened = X11Backend::Open(server.GetDisplay().c_str()))
    {
        Platform platform(std::move(opened));
        platform.RegisterClass("Plain", 0, &Plain);
        const ::Window hostWindow =
            XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(host, hostWindow);
        XSync(host, False);
        const WindowHandle editor =
            platform.CreateWindow(0, "Plain", "Editor", WS_POPUP, 0, 0, 200, 150);
        platform.SetParent(editor, platform.WrapForeignWindow(hostWindow));
        platform.ShowWindow(editor, SW_SHOWNORMAL);
        // Until the server holds the editor inside the host's window.
        for (int i = 0; i < 500 && !embedded; ++i)
        {
            Message message;
            while (platform.PeekMessage(message, true))
                platform.DispatchMessage(message);
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(host, hostWindow, &root, &parent, &children, &count) != 0)
            {
                embedded = count > 0;
                XFree(children);
            }
            if (!embedded)
                usleep(10000);
        }
        XDestroyWindow(host, hostWindow);
        XSync(host, False);
    } // the platform closes without having heard of it
    EXPECT_TRUE(embedded);
    EXPECT_EQ(passedOn, 0);
    XSetErrorHandler(before);
    XCloseDisplay(host);
}
