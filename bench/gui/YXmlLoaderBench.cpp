// Building a window from its description as opening a large settings window does: the
// text parsed, the control tree built from it by the XML loader and its first layout
// pass, beside libxml2 parsing the same text. Ours / libxml2 is the counter "ratio",
// libxml2's time "libxml2_ms". The goal: the whole build within 50 ms.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

#include "bench/gui/BenchReference.h"
#include "gui/controls/YControl.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YMLParser.h"
#include "services/YXMLItem.h"
#include "services/YXMLParser.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{
// About 1,000 elements: panels in a top strip and a client column, each with a
// caption, a grid of labels beside trackers with frequency and volume values, and a
// row of buttons.
std::string Description(int32_t& elements)
{
    std::string text = "<control><vertical>";
    elements = 2;
    for (int panel = 0; panel < 52; ++panel)
    {
        text += "<panel id=\"band" + std::to_string(panel) + "\"><top><static caption=\"Band " +
                std::to_string(panel) + "\"/></top><grid columns=\"2\">";
        elements += 4;
        for (int row = 0; row < 4; ++row)
        {
            const char* type = row % 2 == 0 ? "frequency" : "volume";
            text += "<static caption=\"Value " + std::to_string(row) +
                    "\" minclientsizex=\"60\" minclientsizey=\"14\"/>"
                    "<tracker minclientsizex=\"120\" minclientsizey=\"14\"><value type=\"" +
                    type + "\"/></tracker>";
            elements += 3;
        }
        text += "</grid><bottom><button caption=\"Reset\"/><button caption=\"Copy\"/>"
                "</bottom></panel>";
        elements += 3;
    }
    text += "</vertical></control>";
    return text;
}

void BuildWindowFromDescription(benchmark::State& state)
{
    int32_t elements = 0;
    const std::string text = Description(elements);
    const YString markup = YString::FromAnsi(text.c_str());
    NeutralMetrics<YBaseStyle> style;
    auto build = [&]
    {
        YXMLItem item;
        YMLSource source(markup);
        YLibraryInternals::YXMLParser parser(item);
        parser.Parse(source);
        YControl root(nullptr, YString::FromLiteral("root"));
        root.SetStyle(&style);
        root.LoadFromXml(item);
        root.StoreSize(YSize{800, 6000});
        root.UpdateMinimalSizes();
        root.ArrangeChildren();
        benchmark::DoNotOptimize(root.GetChildCount());
    };
    build();
    MeasureBesideReference(
        state, build,
        [&]
        {
            xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()),
                                               "window.xml", nullptr, XML_PARSE_NONET);
            benchmark::DoNotOptimize(document);
            xmlFreeDoc(document);
        },
        elements, "libxml2_ms");
}
BENCHMARK(BuildWindowFromDescription)->Unit(benchmark::kMillisecond);
} // namespace
