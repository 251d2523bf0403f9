// A temporary folder of 10,000 sub-folders shown in a directory tree of 300 x 560:
//
// DirectoryTreeOpen/0: a fresh tree over the folder (the root opened and listed, the
//   layout, the first paint) without node details; /1 with them (each folder probed for
//   its icon and settings). "ratio" is over the peer: std::filesystem::directory_iterator
//   collecting the folder names and sorting them with a no-case comparison.
// DirectoryTreeScroll: the opened tree scrolled by its scroll bar to a random position
//   and repainted.
//
// Goals: the opening without details at most 3 times the peer; a scroll frame within 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "bench/gui/BenchFolder.h"
#include "bench/gui/BenchReference.h"
#include "bench/gui/ListBenchStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "services/YFile.h"

namespace
{

using ListBench::BarWidth;
constexpr int32_t FolderCount = 10000;

// The folder, made once and removed at exit.
const std::string& Folder()
{
    struct Made : BenchFolder
    {
        Made()
        {
            for (int32_t i = 0; i < FolderCount; ++i)
                std::filesystem::create_directory(path + "/folder " + std::to_string(i));
        }
    };
    static Made made;
    return made.path;
}

struct Scene
{
    explicit Scene(bool details)
        : tree(nullptr, "Tree", YFile::FromSystemPath(Folder().c_str()), false, details)
    {
        tree.SetStyle(&style);
        tree.StoreSize(YSize{300 + BarWidth, 560});
        tree.UpdateMinimalSizes();
        tree.UpdateVisibleRect();
        tree.Flags().SetVisibleRectsValid(true);
    }
    void Paint(YDrawerToYBitmap& drawer)
    {
        drawer.SetClipRectangle(YRectangle{0, 0, 300 + BarWidth - 1, 559});
        tree.Paint(drawer);
    }

    ListBench::TreeBenchStyle style;
    YDirectoryTreeControl tree;
};

size_t PeerListing()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    {
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b)
              { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names.size();
}

void DirectoryTreeOpen(benchmark::State& state)
{
    const bool details = state.range(0) != 0;
    YBitmap target;
    target.Create(YSize{300 + BarWidth, 560});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    const auto open = [&]
    {
        Scene scene(details);
        scene.Paint(drawer);
        benchmark::DoNotOptimize(scene.tree.shownCount);
    };
    for (auto _ : state)
        open();
    const double ours = MedianSeconds(open);
    state.counters["ratio"] = ours / MedianSeconds([] { benchmark::DoNotOptimize(PeerListing()); });
    state.counters["open_ms"] = ours * 1000;
}

void DirectoryTreeScroll(benchmark::State& state)
{
    Scene scene(false);
    YBitmap target;
    target.Create(YSize{300 + BarWidth, 560});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    scene.Paint(drawer);
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> position(0, scene.tree.shownCount - 1);
    const auto frame = [&]
    {
        scene.tree.scrollBar->position = position(random);
        scene.tree.ScrollBarChanged(YOnNotifyParams{});
        scene.Paint(drawer);
    };
    for (auto _ : state)
        frame();
    state.counters["frame_ms"] = MedianSeconds(frame) * 1000;
    state.counters["shown"] = scene.tree.shownCount;
}

BENCHMARK(DirectoryTreeOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectoryTreeScroll)->Unit(benchmark::kMicrosecond);

} // namespace
