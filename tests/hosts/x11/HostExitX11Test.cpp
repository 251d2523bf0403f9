// A host that leaves by exit() with the library's effects and editors open, as every X11 host
// does whose X connection goes (Xlib's default handler of a lost connection calls exit()), or
// that a window manager kills: the library's ending at exit must not run into what the exit
// handlers have already taken down. Each way of leaving runs a host of its own
// (tests/hosts/probe/ExitProbe.cpp) on the built library; under the sanitizers' build a report
// ends it with an abort.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/hosts/x11/X11HostHarness.h"
#include "tests/services/TestFolder.h"

namespace
{
using Clock = std::chrono::steady_clock;

// A host that opens its editor takes a few seconds on a loaded machine under the sanitizers.
constexpr auto Deadline = std::chrono::seconds(120);

struct ProbeEnd
{
    std::string output;
    std::string errors;
    bool stopped = false; // the watchdog ended it
    int exitCode = -1;    // 128 + the signal when a signal ended it
};

// Runs the probe to its end, its standard output and error into files of the folder.
ProbeEnd RunProbe(const TestFolder& folder, const char* way)
{
    const std::string output = folder.Path("output");
    const std::string errors = folder.Path("errors");
    std::string program = VELLUMBRA_EXIT_PROBE;
    std::string library = VELLUMBRA_PLUGIN_LIBRARY;
    std::string bundle = std::string(VELLUMBRA_VST3_BUNDLE) + "/Contents/x86_64-linux/Vellumbra.so";
    std::string wayText = way;
    char* arguments[] = {program.data(), library.data(), bundle.data(), wayText.data(), nullptr};
    ProbeEnd end;
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0)
            _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(program.c_str(), arguments);
        _exit(127);
    }
    if (pid < 0)
        return end;
    const Clock::time_point deadline = Clock::now() + Deadline;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (Clock::now() > deadline)
        {
            end.stopped = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end.output = folder.Read("output");
    end.errors = folder.Read("errors");
    if (!end.stopped)
        end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return end;
}

class HostExit : public X11DisplayTest
{
};

// The fault showed in every run, but an order of exit handlers may hide it in one: each way
// runs a few times.
constexpr int Runs = 3;

TEST_F(HostExit, AHostLeavingByExitWithEditorsOpenEndsCleanlyWithOrWithoutItsXConnection)
{
    struct Way
    {
        const char* name;
        int exitCode;
    };
    const Way ways[] = {
        {"open", 0},   // its X connection open
        {"closed", 0}, // its X connection closed first
        {"vst3", 0},   // a VST 3 view attached beside the VST 2.4 editor
        {"lost", 1},   // its connection broken: Xlib's default handler calls exit(1)
        {"gone", 1},   // every X connection of the process broken, the library's too
    };
    for (const Way& way : ways)
    {
        for (int run = 0; run < Runs; ++run)
        {
            SCOPED_TRACE(std::string(way.name) + ", run " + std::to_string(run));
            TestFolder folder;
            ScopedEnvironment env;
            UseFolderAsHome(env, folder);
            const ProbeEnd end = RunProbe(folder, way.name);
            EXPECT_FALSE(end.stopped) << "the host did not end within the deadline";
            EXPECT_EQ(end.output, "left\n") << end.errors;
            EXPECT_EQ(end.exitCode, way.exitCode) << end.errors;
            EXPECT_EQ(end.errors.find("Sanitizer"), std::string::npos) << end.errors;
            EXPECT_EQ(end.errors.find("runtime error"), std::string::npos) << end.errors;
        }
    }
}

} // namespace
