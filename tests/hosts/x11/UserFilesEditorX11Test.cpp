// The editor through the built library, in a host's X window, with the user's and the shared
// folders holding what an unlucky user's machine holds: files that are named pipes, folders or
// devices, unreadable, damaged, huge, or in a folder or on a disk that takes no writes. Each
// variant runs a host of its own (tests/hosts/probe) on a library loaded fresh, so that the
// window system and its style are set up from that variant's files; the editor must open every
// time, in bounded time, reading and memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/x11/X11HostHarness.h"
#include "tests/services/TestFolder.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous bounds for a machine loaded by other work and the sanitizers' builds: an editor
// that opens from files it may read takes a few seconds, reads a few megabytes (the fonts) and
// holds some hundred megabytes; a reader without a bound reads on until the watchdog.
constexpr auto Deadline = std::chrono::seconds(90);
constexpr int64_t ReadBound = int64_t{256} << 20;
constexpr int64_t MemoryBound = int64_t{1536} << 20;
// The user the unprivileged variants run as when the tests run as root: root reads every file
// and writes into every folder.
constexpr uid_t Unprivileged = 65534;

// The folders of one variant: the home with the user's data folder, and the shared data folder
// (XDG_DATA_DIRS) with its style folder.
struct Folders
{
    explicit Folders(const TestFolder& folder)
        : home(folder.Path("home")), user(home + "/.local/share/Korvanta"),
          own(user + "/Vellumbra"), shared(folder.Path("shared")),
          sharedStyles(shared + "/Korvanta/YTexturedStyles")
    {
        fs::create_directories(own);
        fs::create_directories(sharedStyles);
    }
    std::string home;
    std::string user;         // the maker's folder in the user's data folder
    std::string own;          // the product's own data folder in it
    std::string shared;       // XDG_DATA_DIRS
    std::string sharedStyles; // the installed style folder
};

// How the probe of one variant went.
struct ProbeRun
{
    std::string output;  // what the probe printed
    std::string errors;  // what it wrote to its standard error, the host's log
    std::string stopped; // why the watchdog ended it; empty when it ended by itself
    int exitCode = -1;   // its exit code when it ended by itself
    int64_t read = 0;    // the most bytes it was seen to have read
    int64_t memory = 0;  // the most resident memory it was seen to hold
};

// A number the process's file in /proc gives after the key; 0 once the process is gone.
int64_t ProcessFigure(pid_t pid, const char* file, const std::string& key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(key, 0) == 0)
            return std::strtoll(line.c_str() + key.size(), nullptr, 10);
    }
    return 0;
}

// The bytes the process has read through system calls.
int64_t ReadCount(pid_t pid)
{
    return ProcessFigure(pid, "io", "rchar:");
}

// The most memory the process has held since it started its program: unlike the peak that
// wait4 reports, it leaves out the copy of this test program that the fork made.
int64_t PeakMemory(pid_t pid)
{
    return ProcessFigure(pid, "status", "VmHWM:") * 1024;
}

struct ProbeOptions
{
    bool unprivileged = false; // runs as an ordinary user
    bool fullDisk = false;     // no file may grow past a few bytes
};

// Appends what the pipe holds now; the pipe does not block.
void Drain(int pipe, std::string& text)
{
    char buffer[512];
    for (ssize_t got; (got = read(pipe, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
}

// The probe and the library where the unprivileged user can reach them: the build tree may
// lie in a folder only its owner may enter (root's home, a folder made by mktemp -d). Copied
// once per test program, into a folder every user may read and enter.
struct ReachableProbe
{
    ReachableProbe()
    {
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        for (std::string* path : {&program, &library})
        {
            const std::string copy = folder.Path(fs::path(*path).filename().string());
            fs::copy_file(*path, copy);
            fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
            *path = copy;
        }
    }
    TestFolder folder;
    std::string program = VELLUMBRA_EDITOR_PROBE;
    std::string library = VELLUMBRA_PLUGIN_LIBRARY;
};

const ReachableProbe& TheReachableProbe()
{
    static const ReachableProbe probe;
    return probe;
}

// Runs the probe with the folders as home and shared data folder.
ProbeRun RunProbe(const TestFolder& folder, const Folders& folders, ProbeOptions options)
{
    const bool drop = options.unprivileged && geteuid() == 0;
    if (drop)
    {
        // The ordinary user owns the variant's folders, as the user owns a home.
        std::error_code ignored;
        lchown(folder.Path().c_str(), Unprivileged, Unprivileged);
        for (auto it = fs::recursive_directory_iterator(folder.Path(), ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            lchown(it->path().c_str(), Unprivileged, Unprivileged);
    }
    // Everything the child needs is made before the fork: after it only calls that are safe
    // in a child of a program with threads.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "VELLUMBRA_WINDOW_SYSTEM")
            variables.push_back(text);
    }
    variables.push_back("HOME=" + folders.home);
    variables.push_back("XDG_DATA_DIRS=" + folders.shared);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = drop ? TheReachableProbe().program : VELLUMBRA_EDITOR_PROBE;
    std::string library = drop ? TheReachableProbe().library : VELLUMBRA_PLUGIN_LIBRARY;
    char* arguments[] = {program.data(), library.data(), nullptr};
    rlimit tiny{};
    getrlimit(RLIMIT_FSIZE, &tiny);
    tiny.rlim_cur = 64;

    int output[2];
    int errors[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return ProbeRun{"", "", "no pipe", -1, 0, 0};
    if (pipe2(errors, O_CLOEXEC) != 0)
    {
        close(output[0]);
        close(output[1]);
        return ProbeRun{"", "", "no pipe", -1, 0, 0};
    }
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        if (options.fullDisk)
        {
            signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        if (drop &&
            (setgroups(0, nullptr) != 0 || setgid(Unprivileged) != 0 || setuid(Unprivileged) != 0))
            _exit(3);
        execve(program.c_str(), arguments, environment.data());
        _exit(4);
    }
    close(output[1]);
    close(errors[1]);
    ProbeRun run;
    if (pid < 0)
    {
        close(output[0]);
        close(errors[0]);
        run.stopped = "no child";
        return run;
    }
    // Both pipes are read while the probe runs, so that it never waits on a full one.
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    const Clock::time_point deadline = Clock::now() + Deadline;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        run.read = std::max(run.read, ReadCount(pid));
        run.memory = std::max(run.memory, PeakMemory(pid));
        if (run.read > ReadBound)
            run.stopped = "it read " + std::to_string(run.read) + " bytes";
        else if (Clock::now() > deadline)
            run.stopped = "it took longer than the deadline";
        if (!run.stopped.empty())
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        Drain(output[0], run.output);
        Drain(errors[0], run.errors);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Drain(output[0], run.output);
    Drain(errors[0], run.errors);
    close(output[0]);
    close(errors[0]);
    if (run.stopped.empty())
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// One variant of the folders: what it places there, and how the host runs.
struct Variant
{
    const char* name;
    std::function<void(const Folders&)> place;
    ProbeOptions options;
    bool logs = false; // the host's log tells the user once of what the editor passed over
};

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The editor opens for every variant: the host got a rectangle of a real size and a window.
// With a watched text, the host's log holds it once where the variant logs, else not at all.
void ExpectTheEditorOpensForEach(const std::vector<Variant>& variants,
                                 const char* watched = nullptr)
{
    for (const Variant& variant : variants)
    {
        SCOPED_TRACE(variant.name);
        TestFolder folder;
        const Folders folders(folder);
        variant.place(folders);
        const ProbeRun run = RunProbe(folder, folders, variant.options);
        EXPECT_EQ(run.stopped, "");
        EXPECT_EQ(run.exitCode, 0);
        std::istringstream words(run.output);
        std::string rectWord, openWord;
        long gotRect = 0, opened = 0;
        int width = 0, height = 0;
        words >> rectWord >> gotRect >> width >> height >> openWord >> opened;
        EXPECT_EQ(rectWord, "rect") << run.output;
        EXPECT_EQ(gotRect, 1) << "effEditGetRect gave no rectangle";
        EXPECT_GE(width, 200);
        EXPECT_GE(height, 200);
        EXPECT_NE(opened, 0) << "effEditOpen refused";
        EXPECT_LT(run.memory, MemoryBound);
        if (watched != nullptr)
        {
            EXPECT_EQ(Occurrences(run.errors, watched), variant.logs ? 1u : 0u) << run.errors;
        }
        std::printf("%-48s read %8lld kB, peak %6lld MB\n", variant.name,
                    static_cast<long long>(run.read >> 10),
                    static_cast<long long>(run.memory >> 20));
    }
}

void Write(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A file of that size that holds only zero bytes and takes no room on the disk.
void Sparse(const std::string& path, int64_t size)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, static_cast<uintmax_t>(size));
}

void Fifo(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

// The installed style as the build writes it, into the shared style folder.
void InstallStyle(const Folders& folders)
{
    fs::copy_file(std::string(VELLUMBRA_STYLE_DIR) + "/Default.yrf",
                  folders.sharedStyles + "/Default.yrf", fs::copy_options::overwrite_existing);
}

class UserFilesEditor : public X11DisplayTest
{
};

TEST_F(UserFilesEditor, APluginConfigurationThatCannotBeReadOrWrittenLeavesTheEditorOpening)
{
    const auto configuration = [](const Folders& folders)
    { return folders.user + "/YPluginConfiguration.xml"; };
    const std::string held = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<Configuration OnlinePresetExchange=\"0\"/>\n";
    const std::vector<Variant> variants = {
        {"an ordinary home", [](const Folders& folders) { InstallStyle(folders); }, {}},
        {"a named pipe",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Fifo(configuration(folders));
         },
         {},
         true},
        {"a folder",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             fs::create_directories(configuration(folders));
         },
         {},
         true},
        {"a link to /dev/zero",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             fs::create_symlink("/dev/zero", configuration(folders));
         },
         {},
         true},
        {"unreadable",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(configuration(folders), held);
             fs::permissions(configuration(folders), fs::perms::none);
         },
         {true, false},
         true},
        {"over a mebibyte",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(configuration(folders), "<Configuration OnlinePresetExchange=\"0\">" +
                                               std::string(3 << 19, ' ') + "</Configuration>");
         },
         {},
         true},
        {"in a read-only data folder",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(configuration(folders), held);
             for (const std::string& path : {folders.own, folders.user})
                 fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
         },
         {true, false}},
        {"missing, in a read-only data folder",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             for (const std::string& path : {folders.own, folders.user})
                 fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
         },
         {true, false},
         true},
        {"holding the setting, on a full disk",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(configuration(folders), held);
         },
         {false, true}},
    };
    ExpectTheEditorOpensForEach(variants, "The plug-in configuration could not be kept");
}

TEST_F(UserFilesEditor, StyleFilesThatFailToLoadArePassedOverAndTheBuiltInStyleEndsTheSearch)
{
    const std::string built = ReadWhole(std::string(VELLUMBRA_STYLE_DIR) + "/Default.yrf");
    ASSERT_GT(built.size(), 1000u);
    const auto shared = [](const Folders& folders)
    { return folders.sharedStyles + "/Default.yrf"; };
    const auto cut = [&](size_t length)
    {
        return [&, length](const Folders& folders)
        { Write(shared(folders), built.substr(0, length)); };
    };
    std::string changed = built;
    changed[20] = static_cast<char>(changed[20] ^ 0x5A); // inside the packed description
    const auto styleCfg = [](const Folders& folders, const char* style)
    {
        Write(folders.own + "/Style.cfg",
              std::string(
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StyleConfiguration Style=\"") +
                  style + "\" ResizeX=\"1.2\"/>\n");
    };
    const std::vector<Variant> variants = {
        {"no style file anywhere", [](const Folders&) {}, {}},
        {"an empty Default.yrf", cut(0), {}, true},
        {"Default.yrf cut in its header", cut(6), {}, true},
        {"Default.yrf cut after its header", cut(12), {}, true},
        {"Default.yrf cut in its description", cut(200), {}, true},
        {"Default.yrf cut in half", cut(built.size() / 2), {}, true},
        {"Default.yrf cut short of its end", cut(built.size() - 100), {}, true},
        {"Default.yrf without its last byte", cut(built.size() - 1), {}, true},
        {"Default.yrf with one byte changed",
         [&](const Folders& folders) { Write(shared(folders), changed); },
         {},
         true},
        {"Default.yrf a folder",
         [&](const Folders& folders) { fs::create_directories(shared(folders)); },
         {},
         true},
        {"Default.yrf a named pipe",
         [&](const Folders& folders) { Fifo(shared(folders)); },
         {},
         true},
        {"Default.yrf a dangling link",
         [&](const Folders& folders)
         { fs::create_symlink(folders.shared + "/nowhere.yrf", shared(folders)); },
         {},
         true},
        {"Default.yrf unreadable",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             fs::permissions(shared(folders), fs::perms::none);
         },
         {true, false},
         true},
        {"a cut Mine.yrf in the user's style folder",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(folders.user + "/YTexturedStyles/Mine.yrf", built.substr(0, 300));
         },
         {}},
        {"Style.cfg naming a cut Mine.yrf in the user's style folder",
         [&](const Folders& folders)
         {
             InstallStyle(folders);
             Write(folders.user + "/YTexturedStyles/Mine.yrf", built.substr(0, 300));
             styleCfg(folders, "Mine");
         },
         {},
         true},
        {"Style.cfg naming a cut Default.yrf",
         [&](const Folders& folders)
         {
             Write(shared(folders), built.substr(0, 300));
             styleCfg(folders, "Default");
         },
         {},
         true},
    };
    ExpectTheEditorOpensForEach(variants, "is skipped:");
}

// Each file of a gibibyte of zero bytes (taking no room on the disk), or a style file whose
// header promises that much: a reader without a bound would read it all and hold the editor.
TEST_F(UserFilesEditor, HugeFilesInTheUsersAndTheSharedFoldersAreRefusedUnread)
{
    constexpr int64_t Huge = int64_t{1} << 30;
    const std::string built = ReadWhole(std::string(VELLUMBRA_STYLE_DIR) + "/Default.yrf");
    ASSERT_GT(built.size(), 12u);
    const auto huge = [&](std::string (*where)(const Folders&))
    {
        return [&, where](const Folders& folders)
        {
            InstallStyle(folders);
            Sparse(where(folders), Huge);
        };
    };
    const std::vector<Variant> variants = {
        {"Style.cfg", huge([](const Folders& f) { return f.own + "/Style.cfg"; }), {}},
        {"the editor's window state",
         huge([](const Folders& f) { return f.own + "/Vellumbra.winstate"; }),
         {}},
        {"the editor's help text",
         huge([](const Folders& f) { return f.user + "/Data/DocEffects/Vellumbra.txt"; }),
         {}},
        {"the shared Default.yrf",
         [&](const Folders& folders)
         {
             // The header and description of the real style, then a data area said to be a
             // gibibyte long.
             uint32_t description = 0;
             std::memcpy(&description, built.data() + 4, 4);
             std::string head = built.substr(0, 12 + description);
             const uint32_t data = uint32_t{1} << 30;
             std::memcpy(head.data() + 8, &data, 4);
             const std::string path = folders.sharedStyles + "/Default.yrf";
             Write(path, head);
             fs::resize_file(path, head.size() + data);
         },
         {}},
    };
    ExpectTheEditorOpensForEach(variants);
}

} // namespace
