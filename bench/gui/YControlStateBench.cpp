// The stored state of a window with one panel of 2,000 named check boxes (names are looked
// up one child at a time):
//
// Store: the state tree filled and written as the state file's bytes.
// Restore: the file's bytes read into a tree and restored into the controls.
// ReferenceParse: libxml2 reading the same bytes, the reference for the reading alone.
//
// Goal: store and restore each well within 16 ms.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>

#include <memory>
#include <vector>

#include "gui/controls/YCheckBox.h"
#include "gui/controls/YPanel.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{

constexpr int32_t Children = 2000;

struct Window
{
    Window() : root(nullptr, "Window"), panel(&root, "Panel")
    {
        root.SetStyle(&style);
        for (int32_t i = 0; i < Children; ++i)
        {
            boxes.push_back(std::make_unique<YCheckBox>(
                &panel, YString::Concat("Box", YString::FromInteger(i))));
            boxes.back()->SetState(i % 2);
        }
    }

    NeutralStyle style;
    YPanel root;
    YPanel panel;
    std::vector<std::unique_ptr<YCheckBox>> boxes;
};

void StoreInto(Window& window, YMemoryStream& stream)
{
    YXMLItem tree("ControlState");
    window.root.StoreState(tree);
    tree.WriteToStream(stream, true, "utf-8");
}

void Store(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
    {
        YMemoryStream stream;
        StoreInto(window, stream);
        benchmark::DoNotOptimize(stream.GetSize());
    }
}
BENCHMARK(Store)->Unit(benchmark::kMillisecond);

void Restore(benchmark::State& state)
{
    Window window;
    YMemoryStream stream;
    StoreInto(window, stream);
    for (auto _ : state)
    {
        stream.Seek(0, YSeekFromStart);
        YXMLItem tree("ControlState");
        tree.ReadFromStream(stream);
        window.root.RestoreState(tree);
    }
}
BENCHMARK(Restore)->Unit(benchmark::kMillisecond);

void ReferenceParse(benchmark::State& state)
{
    Window window;
    YMemoryStream stream;
    StoreInto(window, stream);
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    const char* data = static_cast<const char*>(block.GetData());
    const int size = static_cast<int>(stream.GetSize());
    for (auto _ : state)
    {
        xmlDoc* document = xmlReadMemory(data, size, nullptr, nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(document);
        xmlFreeDoc(document);
    }
}
BENCHMARK(ReferenceParse)->Unit(benchmark::kMillisecond);

} // namespace
