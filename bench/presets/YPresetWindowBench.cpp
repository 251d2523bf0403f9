// OpenWindow: a preset window built over a presets file of 5,000 packed presets in 50 folders
//   (the file read, its folders filled into the tree, the first refill of the list); the
//   reference is libxml2's xmlReadMemory of the same bytes (ParseWithLibXml2).
//   Goal: within three times libxml2's parse.
// Actualise: the list refilled from a folder of 2,000 named presets. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

namespace
{

// An empty kind, enough to instantiate the manager; its traits report success without touching an
// item, so no settings are loaded or stored.
struct BenchKind
{
};

} // namespace

template <> struct YPresetTraits<BenchKind>
{
    static bool Load(BenchKind&, YXMLItem&, YObject*) { return true; }
    static bool Store(BenchKind&, YXMLItem&, int32_t, YObject*, bool) { return true; }
    static YObject* Sender(BenchKind&, YPresetManagerBase&) { return nullptr; }
};

namespace
{

// A data home of its own, made once, holding the two presets files.
struct Files
{
    // The order matters: the data home is set before a preset path is asked for, so both files
    // land under the temporary folder that the destructor removes.
    Files()
    {
        char pattern[] = "/tmp/vellumbra-bench-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        packed.name = YString("BenchPacked");
        named.name = YString("BenchNamed");

        YXMLItem many("presets");
        for (int32_t f = 0; f < 50; ++f)
        {
            YXMLItem* directory = many.AddSubItem("Directory");
            directory->SetAttribute("Name", YString::FromInteger(f));
            for (int32_t p = 0; p < 100; ++p)
            {
                YXMLItem* preset = directory->AddSubItem("preset");
                preset->SetAttribute("name", YString::FromInteger(f * 100 + p));
                for (int32_t b = 0; b < 8; ++b)
                {
                    YXMLItem* band = preset->AddSubItem("band");
                    band->SetAttribute("gain", YString::FromInteger((p * 7 + b) % 24));
                    band->SetAttribute("frequency", YString::FromInteger(100 * (b + 1)));
                }
            }
        }
        YCompressPresets(many);
        YPresetFileChange(YGetPresetFilePath(packed)).Save(many, YString("presets"));
        // Reads the saved file back, so libxml2 parses the bytes as packed on disk and OpenWindow
        // can report its rate from their count. The literal path has to match what
        // YGetPresetFilePath gives for the name BenchPacked, or document stays empty.
        std::ifstream in(folder + "/Korvanta/BenchPackedpresets.xml", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        document = bytes.str();

        YXMLItem folderOfMany("presets");
        // The products are distinct but not in text order: 7919 is followed by 15838, which sorts
        // before it as text. The largest, 1999 * 7919 = 15,830,081, fits in int32_t.
        for (int32_t p = 0; p < 2000; ++p)
            folderOfMany.AddSubItem("preset")->SetAttribute("name", YString::FromInteger(p * 7919));
        YPresetFileChange(YGetPresetFilePath(named)).Save(folderOfMany, YString("presets"));
    }

    ~Files()
    {
        // With an error code the removal does not throw for a file system error, which would end
        // the program from a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::string document;
    YPresetManagerT<BenchKind> packed;
    YPresetManagerT<BenchKind> named;
};

// Built on the first call, whichever benchmark makes it, and removed at exit. The callers fetch it
// before their loops, so making the files is not timed.
Files& TheFiles()
{
    static Files files;
    return files;
}

void OpenWindow(benchmark::State& state)
{
    Files& files = TheFiles();
    for (auto _ : state)
    {
        // Built and destroyed within the iteration, so each one starts from a new window and its
        // teardown is timed as well.
        YPresetWindow window(files.packed, YPresetManagerT<BenchKind>::KindFunctions(), nullptr);
        window.Actualise();
        benchmark::DoNotOptimize(window.GetList());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.document.size()));
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

void ParseWithLibXml2(benchmark::State& state)
{
    const std::string& document = TheFiles().document;
    for (auto _ : state)
    {
        xmlDoc* doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                    nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(ParseWithLibXml2)->Unit(benchmark::kMillisecond);

void Actualise(benchmark::State& state)
{
    Files& files = TheFiles();
    // One window for the whole run, so the loop times the refill without the construction.
    YPresetWindow window(files.named, YPresetManagerT<BenchKind>::KindFunctions(), nullptr);
    for (auto _ : state)
        window.Actualise();
    state.counters["rows"] = static_cast<double>(2000);
}
BENCHMARK(Actualise)->Unit(benchmark::kMillisecond);

} // namespace
