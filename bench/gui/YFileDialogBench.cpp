// The file dialog over the headless window system, rooted at a temporary folder of 10,000
// files:
//
// FileDialogOpen: a save dialog built (tree, list filled with every file, edits, buttons),
//   shown and painted for the first time. "ratio" is over the peer, listing the folder with
//   std::filesystem::directory_iterator and sorting the names with a no-case comparison,
//   timed in turn in the same run; "empty_ms" is the same dialog over an empty folder (the
//   fixed cost of building a window) and "ratio_over_fixed" (open - empty) / peer.
// FileDialogRepaint: the open dialog repainted whole; "frame_share" is its time over the
//   16 ms frame budget.
//
// Goals: the opening under 100 ms and at most 3 times the peer plus the fixed cost, the
// repaint within one frame.
#include <benchmark/benchmark.h>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/gui/BenchFolder.h"
#include "gui/files/YFileDialog.h"
#include "gui/files/YFileSelector.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "services/YWindowsModule.h"

namespace
{

constexpr int32_t FileCount = 10000;

// A temporary folder with the files, made once and removed at exit.
class Folder : public BenchFolder
{
public:
    explicit Folder(int32_t files) { WriteMixedFiles(files); }
};

const Folder& Full()
{
    static const Folder folder(FileCount);
    return folder;
}

const Folder& Empty()
{
    static const Folder folder(0);
    return folder;
}

// The headless window system with the product's textured style (the generated one of the
// build) as every window's, for one benchmark.
class Screen
{
public:
    Screen()
    {
        auto style = std::make_unique<YTexturedStyle>();
        YStdFileStream file(YFile::FromSystemPath(VELLUMBRA_STYLE_DIR "/ystyle.yrf"),
                            YStdFileStream::OpenRead);
        style->LoadBinary(file);
        style->LoadDefinition(nullptr);
        s_system = new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>(1000));
        m_manager = new YWindows(nullptr, style.release(), s_system, false);
        YWindowsInstance.store(m_manager);
    }
    // Runs the messages, painting among them, until none is left.
    static void Settle()
    {
        while (s_system->ProcessMessages() > 0)
        {
        }
    }
    ~Screen()
    {
        YWindowsInstance.store(nullptr);
        delete m_manager;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    static inline YWindowSystemNative* s_system = nullptr;
    YWindows* m_manager;
};

std::unique_ptr<YFileDialog> Open(const Folder& folder)
{
    auto dialog = std::make_unique<YFileDialog>(YString("BenchDialog"), true, YString("Save"),
                                                nullptr, YFile::FromSystemPath(folder.path.c_str()),
                                                YFileSelector::StandardFlags);
    dialog->ShowModeless(nullptr);
    Screen::Settle();
    return dialog;
}

void PeerListing()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Full().path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b)
              { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    benchmark::DoNotOptimize(names.data());
}

// The shortest opening over rounds, each dialog closed outside the timing.
double BestOpening(const Folder& folder, int rounds)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<YFileDialog> dialog = Open(folder);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double BestPeer(int rounds)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        PeerListing();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void FileDialogOpen(benchmark::State& state)
{
    Screen screen;
    Full();
    Empty();
    for (auto _ : state)
    {
        std::unique_ptr<YFileDialog> dialog = Open(Full());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    // In turn, so that both meet the same load.
    double ours = 1e30;
    double peer = 1e30;
    for (int round = 0; round < 5; ++round)
    {
        ours = std::min(ours, BestOpening(Full(), 1));
        peer = std::min(peer, BestPeer(1));
    }
    const double empty = BestOpening(Empty(), 5);
    state.counters["open_ms"] = ours * 1000;
    state.counters["peer_ms"] = peer * 1000;
    state.counters["empty_ms"] = empty * 1000;
    state.counters["ratio"] = ours / peer;
    state.counters["ratio_over_fixed"] = (ours - empty) / peer;
}

void FileDialogRepaint(benchmark::State& state)
{
    Screen screen;
    std::unique_ptr<YFileDialog> dialog = Open(Full());
    const auto repaint = [&]
    {
        dialog->Invalidate();
        Screen::Settle();
    };
    for (auto _ : state)
        repaint();
    double best = 1e30;
    for (int i = 0; i < 20; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        repaint();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["repaint_ms"] = best * 1000;
    state.counters["frame_share"] = best / 0.016;
}

BENCHMARK(FileDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FileDialogRepaint)->Unit(benchmark::kMillisecond);
} // namespace
