// ShowMenu: the preset menu up to its modal run, over a presets file of 500 top-level named
//   presets: the file read, one row per preset and the fixed rows, and the menu's layout (every
//   row measured, the columns found). Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/gui/ListBenchStyle.h"
#include "gui/menus/YMenu.h"
#include "presets/YPresetGUI.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

namespace
{

struct MenuBenchKind
{
};

} // namespace

template <> struct YPresetTraits<MenuBenchKind>
{
    static bool Load(MenuBenchKind&, YXMLItem&, YObject*) { return true; }
    static bool Store(MenuBenchKind&, YXMLItem&, int32_t, YObject*, bool) { return true; }
    static YObject* Sender(MenuBenchKind&, YPresetManagerBase&) { return nullptr; }
};

namespace
{

// A data home of its own with the file of 500 presets, each with a few packed settings.
struct MenuFile
{
    MenuFile()
    {
        char pattern[] = "/tmp/vellumbra-bench-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        manager.name = YString("BenchMenu");
        YXMLItem root("presets");
        for (int32_t p = 0; p < 500; ++p)
        {
            YXMLItem* preset = root.AddSubItem("preset");
            preset->SetAttribute("name",
                                 YString::Concat("Preset ", YString::FromInteger(p * 7919)));
            for (int32_t b = 0; b < 8; ++b)
                preset->AddSubItem("band")->SetAttribute("gain", YString::FromInteger(b + p % 9));
        }
        YCompressPresets(root);
        YPresetFileChange(YGetPresetFilePath(manager)).Save(root, YString("presets"));
    }
    ~MenuFile()
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    YPresetManagerT<MenuBenchKind> manager;
};

void ShowMenu(benchmark::State& state)
{
    static MenuFile file;
    ListBench::BenchStyle style;
    const YString first("Shows a preset editor providing additional features.");
    const YString second("Closes this menu.");
    int32_t rows = 0;
    for (auto _ : state)
    {
        YPresetMenu built;
        YBuildPresetMenu(file.manager, YPresetManagerT<MenuBenchKind>::KindFunctions(), nullptr,
                         first, second, built);
        built.menu->GetMenuWindow()->SetStyle(&style);
        built.menu->Relayout();
        rows = built.menu->GetCount();
        benchmark::DoNotOptimize(built.menu->columnCount);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ShowMenu)->Unit(benchmark::kMillisecond);

} // namespace
