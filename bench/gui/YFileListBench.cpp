// A file list over a folder of 10,000 files (mixed case, several extensions):
//
// FillAndFirstPaint: Fill with one file type (a quarter of the files pass), then the
//   first paint of a 400 x 560 list; "ratio" is over listing the folder with
//   std::filesystem::directory_iterator and sorting the passing names with a
//   no-case comparison (the least any file list does).
// SortAfterRename: one item renamed in the 10,000, then SortByKindAndText; "ratio" is
//   over std::stable_sort of the same pointers with the same order.
//
// Goal: ratios of at most 3 and 2, and a fill with its first paint under 50 ms.
#include <benchmark/benchmark.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/gui/BenchFolder.h"
#include "bench/gui/BenchReference.h"
#include "bench/gui/ListBenchStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/lists/YFileListBox.h"
#include "services/YFileFilter.h"

namespace
{

constexpr int32_t FileCount = 10000;

// The folder, made once and removed at exit.
class Folder : public BenchFolder
{
public:
    Folder() { WriteMixedFiles(FileCount); }
};

const Folder& TheFolder()
{
    static const Folder folder;
    return folder;
}

struct Scene
{
    Scene() : list(nullptr, "Files", false, false)
    {
        TheFolder();
        list.SetStyle(&style);
        list.itemHeight = style.GetSize(YStyleSizeDefaultListBoxItemHeight);
        list.StoreSize(YSize{400 + ListBench::BarWidth, 560});
        list.UpdateMinimalSizes();
        list.UpdateVisibleRect();
        target.Create(YSize{400 + ListBench::BarWidth, 560});
        drawer.SetTargetBitmap(&target);
        auto* type = new YFileFilter();
        type->extensions.Add("ypresets");
        types.Add(type);
    }
    void FillAndPaint()
    {
        list.Fill(YFile::FromSystemPath(TheFolder().path.c_str()), &types);
        drawer.SetClipRectangle(YRectangle{0, 0, 400 + ListBench::BarWidth - 1, 559});
        list.Paint(drawer);
    }

    ListBench::BenchStyle style;
    YFileListBox list;
    YFileTypeList types;
    YBitmap target;
    YDrawerToYBitmap drawer;
};

void FillAndFirstPaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.FillAndPaint();
    const auto peer = []
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TheFolder().path))
        {
            const std::string name = entry.path().filename().string();
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, "ypresets") == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b)
                  { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(names.data());
    };
    const auto [ours, reference] = BestSecondsInTurn([&] { scene.FillAndPaint(); }, peer, 5);
    state.counters["ratio"] = ours / reference;
    state.counters["fill_paint_ms"] = ours * 1000;
    state.counters["items"] = scene.list.GetCount();
}

void SortAfterRename(benchmark::State& state)
{
    Scene scene;
    scene.list.Fill(YFile::FromSystemPath(TheFolder().path.c_str()), nullptr);
    auto& items = *scene.list.GetItems();
    int32_t round = 0;
    const auto rename = [&]
    {
        YFileListBoxItem& item = *items[(round++ * 4099) % items.Count()];
        item.name = item.displayText = YString::FromInteger(round % 2 == 0 ? 0 : 99999999);
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        rename();
        state.ResumeTiming();
        scene.list.SortByKindAndText();
    }
    std::vector<YFileListBoxItem*> copy;
    const auto ours = [&]
    {
        rename();
        scene.list.SortByKindAndText();
    };
    const auto peer = [&]
    {
        rename();
        copy.assign(items.begin(), items.end());
        std::stable_sort(copy.begin(), copy.end(),
                         [](const YFileListBoxItem* a, const YFileListBoxItem* b)
                         { return YCompareFileItems(a, b) < 0; });
    };
    const auto [o, r] = BestSecondsInTurn(ours, peer, 5);
    state.counters["ratio"] = o / r;
}

BENCHMARK(FillAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortAfterRename)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
