// Loading the installed style as an editor opening does (the style stream read
// with LoadBinary and its definition with LoadDefinition, fonts from the
// installed faces included) beside libxml2 parsing the same description text.
// Before our runs libxml2's median time per parse over 11 parses is measured;
// our row reports ours / libxml2 as the counter "ratio" and libxml2's time as
// "libxml2_ms" (items count loads). The goal: the whole load within 50 ms and within 20 times the
// bare parse.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YBuiltInResources.h"
#include "services/YMemoryStream.h"
#include "services/YResourceTable.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{
// The installed style stream, as the library carries it.
std::vector<uint8_t> InstalledStyle()
{
    YMemoryStream block;
    block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
    YResourceTable table;
    table.LoadFromMemory(block);
    YResource* style = table.Find("ystyle");
    style->data.Seek(0, YSeekFromStart);
    const uint8_t* start = style->data.GetCurrentData();
    return std::vector<uint8_t>(start, start + style->data.GetSize());
}

// The description text the stream packs.
std::vector<char> Description(const std::vector<uint8_t>& stream)
{
    uint32_t packed;
    std::memcpy(&packed, stream.data() + 4, 4);
    std::vector<char> text(4 << 20);
    uLongf size = text.size();
    uncompress(reinterpret_cast<Bytef*>(text.data()), &size, stream.data() + 12, packed);
    text.resize(size);
    return text;
}

void LoadInstalledStyle(benchmark::State& state)
{
    const std::vector<uint8_t> stream = InstalledStyle();
    const std::vector<char> text = Description(stream);
    auto load = [&]
    {
        NeutralMetrics<YBaseStyle> style;
        YMemoryStream input;
        input.Attach(const_cast<uint8_t*>(stream.data()), static_cast<int32_t>(stream.size()));
        style.LoadBinary(input);
        style.LoadDefinition(nullptr);
        benchmark::DoNotOptimize(style.GetSize(YStyleSizeCheckBoxIconSize));
    };
    // The installed fonts are scanned once per process, before the timing.
    load();
    MeasureBesideReference(
        state, load,
        [&]
        {
            xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()),
                                               "ystyle.xml", nullptr, XML_PARSE_NONET);
            benchmark::DoNotOptimize(document);
            xmlFreeDoc(document);
        },
        1, "libxml2_ms");
}
BENCHMARK(LoadInstalledStyle)->Unit(benchmark::kMillisecond);
} // namespace
