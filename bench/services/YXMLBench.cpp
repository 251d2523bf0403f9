#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <string>

#include "foundation/YString.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

namespace
{
// A settings tree of about 1 MiB in the indented layout: presets with bands of
// numeric attributes and a text each, like a preset file.
const YXMLItem& Tree()
{
    static const YXMLItem* tree = []
    {
        YXMLItem* root = new YXMLItem("presets");
        root->SetIntAttribute("version", 3);
        for (int p = 0; p < 600; ++p)
        {
            YXMLItem* preset = root->AddSubItem("preset");
            preset->SetAttribute(
                "name",
                YString::FromAnsi(("Preset & \"" + std::to_string(p) + "\" <warm>").c_str()));
            for (int b = 0; b < 8; ++b)
            {
                YXMLItem* band = preset->AddSubItem("band");
                band->SetIntAttribute("index", b);
                band->SetAttribute("frequency", YString::FromDouble(20.0 * (b + 1) * 1.37, 12));
                band->SetAttribute("gain", YString::FromDouble(-3.25 + b * 0.5, 12));
                band->SetAttribute("q", YString::FromDouble(0.707, 12));
                band->SetAttribute("type", "Peak");
            }
            preset->AddSubItem("comment")->SetText(
                "A preset for testing the speed of the writer and the parser, with a text "
                "long enough to be wrapped over several lines in the indented layout.");
        }
        return root;
    }();
    return *tree;
}

std::string Document(bool compact)
{
    YMemoryStream stream;
    Tree().WriteToStream(stream, compact, "utf-8");
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(stream.GetSize()));
}

void WriteXML(benchmark::State& state)
{
    bool compact = state.range(0) != 0;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        YMemoryStream stream;
        Tree().WriteToStream(stream, compact, "utf-8");
        bytes += stream.GetSize();
        benchmark::DoNotOptimize(stream.GetSize());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(WriteXML)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reads the document into a tree once per iteration.
void ReadDocuments(benchmark::State& state, std::string& document)
{
    for (auto _ : state)
    {
        YMemoryStream stream;
        stream.Attach(document.data(), static_cast<int32_t>(document.size()));
        YXMLItem root;
        root.ReadFromStream(stream);
        benchmark::DoNotOptimize(root.GetSubItemCount());
    }
}

void ReadXML(benchmark::State& state)
{
    std::string document = Document(state.range(0) != 0);
    ReadDocuments(state, document);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(ReadXML)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: libxml2 building its tree from the same document.
void ReadXMLWithLibXml2(benchmark::State& state)
{
    std::string document = Document(state.range(0) != 0);
    for (auto _ : state)
    {
        xmlDoc* doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                    nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(ReadXMLWithLibXml2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100,000 attributes in elements of range(0) attributes each: the time per
// attribute must not grow with the attributes of one element (100,000 in one
// element against 8 in each of 12,500).
std::string AttributeDocument(int perElement)
{
    constexpr int Total = 100000;
    std::string document = "<r>";
    for (int i = 0; i < Total; ++i)
    {
        if (i % perElement == 0)
            document += i == 0 ? "<e" : "/><e";
        document += " a" + std::to_string(i) + "=\"" + std::to_string(i % 997) + "\"";
    }
    document += "/></r>";
    return document;
}

void ReadXMLAttributes(benchmark::State& state)
{
    std::string document = AttributeDocument(static_cast<int>(state.range(0)));
    ReadDocuments(state, document);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ReadXMLAttributes)->Arg(8)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

// Removing every other item of one folder of many: in one pass, and item by item as a tree
// walk that deletes the items it passes does (each removal moves the rest of the list).
void RemoveEveryOtherItem(benchmark::State& state)
{
    const bool onePass = state.range(0) != 0;
    const int count = static_cast<int>(state.range(1));
    const YString preset = YString::FromLiteral("preset");
    for (auto _ : state)
    {
        state.PauseTiming();
        YXMLItem root("presets");
        for (int i = 0; i < count; ++i)
            root.AddSubItem(preset);
        state.ResumeTiming();
        bool drop = false;
        if (onePass)
        {
            root.RemoveSubItemsIf([&](YXMLItem&) { return drop = !drop; });
        }
        else
        {
            YXMLItem::TreeIterator walk;
            walk.Begin(&root);
            while (YXMLItem* item = walk.Next())
            {
                if (item != &root && (drop = !drop))
                    walk.DeleteCurrent();
            }
        }
        benchmark::DoNotOptimize(root.GetSubItemCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RemoveEveryOtherItem)
    ->Args({0, 20000})
    ->Args({1, 20000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond);
