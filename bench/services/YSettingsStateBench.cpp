/*
 * Saves a settings tree to compressed bytes in memory and restores it, and runs zlib over the
 * tree's text for comparison. State hands the same tree to its callers, so both benchmarks work
 * from equal contents. CompactDocument writes that tree out uncompressed, which gives the zlib
 * benchmark its input and the round trip its size counter.
 */
#include <benchmark/benchmark.h>
#include <string>
#include <zlib.h>

#include "foundation/YString.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

// The plug-in state a host saves and restores on its main thread: a settings
// tree of about 50 KB in the compact layout, compressed and read back. The goal
// is 10 ms for the round trip; zlib alone on the same document is the floor.
namespace
{
const YXMLItem& State()
{
    // Built once and not deleted, so the reference stays valid until the program ends. It holds 8
    // effects of 8 bands and 120 parameters, 1,024 items below the effects.
    static const YXMLItem* tree = []
    {
        YXMLItem* root = new YXMLItem("settings");
        root->SetIntAttribute("version", 7);
        for (int slot = 0; slot < 8; ++slot)
        {
            YXMLItem* effect = root->AddSubItem("effect");
            effect->SetIntAttribute("slot", slot);
            for (int b = 0; b < 8; ++b)
            {
                YXMLItem* band = effect->AddSubItem("band");
                band->SetIntAttribute("index", b);
                band->SetAttribute("frequency", YString::FromDouble(31.5 * (b + 1) * 1.9, 12));
                band->SetAttribute("gain", YString::FromDouble(-6.5 + b * 1.25, 12));
                band->SetAttribute("q", YString::FromDouble(0.707 + b * 0.1, 12));
                band->SetAttribute("type", "Peak");
            }
            for (int p = 0; p < 120; ++p)
            {
                YXMLItem* parameter = effect->AddSubItem("parameter");
                parameter->SetAttribute(
                    "name", YString::FromAnsi(("Parameter " + std::to_string(p)).c_str()));
                parameter->SetAttribute("value", YString::FromDouble(p * 0.0137, 12));
            }
        }
        return root;
    }();
    return *tree;
}

std::string CompactDocument()
{
    YMemoryStream stream;
    State().WriteToStream(stream, true, "utf-8");
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    // The length comes from the stream, whose buffer grows by doubling and may be larger than what
    // was written.
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(stream.GetSize()));
}

void StateRoundTrip(benchmark::State& state)
{
    for (auto _ : state)
    {
        YMemoryStream stream;
        State().WriteCompressed(stream, "utf-8");
        // The write leaves the position behind the data, so the read has to start again from the
        // front.
        stream.Seek(0, 0);
        YXMLItem restored;
        restored.ReadCompressed(stream);
        benchmark::DoNotOptimize(restored.GetSubItemCount());
    }
    state.counters["document bytes"] = static_cast<double>(CompactDocument().size());
}
BENCHMARK(StateRoundTrip)->Unit(benchmark::kMillisecond);

void ZlibRoundTripOfTheSameDocument(benchmark::State& state)
{
    std::string document = CompactDocument();
    // The worst case for this length, so compress2 has room even if the text does not shrink.
    std::string packed(compressBound(document.size()), '\0');
    std::string unpacked(document.size(), '\0');
    for (auto _ : state)
    {
        // In and out: the room offered, then the bytes written. Set anew each time, or the next
        // pass would be offered only the last compressed size.
        uLongf packedSize = packed.size();
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(document.data()), document.size(), 9);
        uLongf unpackedSize = unpacked.size();
        uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize,
                   reinterpret_cast<const Bytef*>(packed.data()), packedSize);
        benchmark::DoNotOptimize(unpackedSize);
    }
}
BENCHMARK(ZlibRoundTripOfTheSameDocument)->Unit(benchmark::kMillisecond);
} // namespace
