/*
 * Times a string-keyed map lookup, a country name parse, a windows-1252 encode and a float queue's
 * push and pop. All but the parse are paired with a benchmark of the same work through the
 * standard library or iconv. Maps, texts and blocks are built before the loop, so the timed part
 * is the repeated operation on unchanged input.
 */
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/YArrayQueue.h"
#include "foundation/YEncoding.h"
#include "foundation/YLocale.h"
#include "foundation/YStringHashMap.h"

namespace
{
const char* const s_names[] = {"Band 1 Gain",     "Band 1 Frequency", "Band 1 Q",
                               "Band 2 Gain",     "Band 2 Frequency", "Band 2 Q",
                               "Output Gain",     "Dry/Wet",          "Saturation",
                               "Processing Mode", "Auto Listen",      "Band 8 Order"};

// A registry lookup of a typical parameter name, beside the standard library's map.
void FindInYStringHashMap(benchmark::State& state)
{
    YStringHashMap<int32_t> map;
    for (int32_t i = 0; i < 12; ++i)
        map.Insert(YString::FromLiteral(s_names[i]), i);
    // The key is in lower case while the entry inserted with value 4 is "Band 2 Frequency", so the
    // lookup is a hit only if the map ignores case.
    YString key = YString::FromAnsi("band 2 frequency");
    for (auto _ : state)
        benchmark::DoNotOptimize(map.FindValue(key));
}
BENCHMARK(FindInYStringHashMap);

void FindInStdUnorderedMap(benchmark::State& state)
{
    std::unordered_map<std::u16string, int32_t> map;
    for (int32_t i = 0; i < 12; ++i)
    {
        std::string name = s_names[i];
        std::u16string wide(name.begin(), name.end());
        // This map compares keys exactly, so names are folded to lower case first: 'B' (66)
        // becomes 'b' (98). Without this the search below would time a miss.
        for (char16_t& c : wide)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
        map[wide] = i;
    }
    std::u16string key = u"band 2 frequency";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(FindInStdUnorderedMap);

// An identifier parse of a name from the longest table.
void ParseCountry(benchmark::State& state)
{
    YString key = YString::FromAnsi("UnitedKingdom");
    for (auto _ : state)
        benchmark::DoNotOptimize(YParseCountry(key));
}
BENCHMARK(ParseCountry);

// Code-page encoding through the reverse index, beside glibc's converter.
std::u16string Cp1252Text()
{
    std::u16string text;
    // Cycles through the euro sign, e acute and a. The euro is byte 0x80 in windows-1252 but
    // U+20AC here, so the text can't be encoded by just dropping the high byte.
    for (int i = 0; i < 1024; ++i)
        text += static_cast<char16_t>(i % 3 == 0 ? u'\x20AC' : (i % 3 == 1 ? u'\x00E9' : u'a'));
    return text;
}

void EncodeWindows1252(benchmark::State& state)
{
    std::u16string chars = Cp1252Text();
    YString text = YString::FromWide(chars.data(), static_cast<int32_t>(chars.size()));
    const YEncoding::Codec& codec = YEncoding::GetCodec("windows-1252");
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.Encode(text, false));
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(EncodeWindows1252);

void EncodeWindows1252WithIconv(benchmark::State& state)
{
    std::u16string chars = Cp1252Text();
    // iconv_open takes the target encoding first. Naming the byte order keeps iconv from looking
    // for a byte order mark.
    iconv_t cd = iconv_open("CP1252", "UTF-16LE");
    // Each of the 1024 characters becomes one byte, so 2048 bytes leave room to spare and iconv
    // doesn't stop on a full buffer.
    std::string out(2048, '\0');
    for (auto _ : state)
    {
        // iconv advances both pointers and lowers both counts, so all four are set again on each
        // pass; otherwise the second pass would find no input left.
        char* in = reinterpret_cast<char*>(chars.data());
        size_t inLeft = chars.size() * 2;
        char* outPtr = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(EncodeWindows1252WithIconv);

// Steady pushes and pops of audio blocks, beside a deque.
void ArrayQueueSteadyBlocks(benchmark::State& state)
{
    YArrayQueue<float> queue;
    std::vector<float> block(512, 0.5f);
    // The 256 samples queued up front stay as a backlog: each pass goes from 256 to 768 and back,
    // so the queue never runs empty.
    queue.Push(block.data(), 256);
    for (auto _ : state)
    {
        queue.Push(block.data(), 512);
        queue.Pop(block.data(), 512);
    }
}
BENCHMARK(ArrayQueueSteadyBlocks);

void StdDequeSteadyBlocks(benchmark::State& state)
{
    std::deque<float> queue(256, 0.5f);
    std::vector<float> block(512, 0.5f);
    for (auto _ : state)
    {
        queue.insert(queue.end(), block.begin(), block.end());
        // The front 512 samples are copied out before the erase, which together match one Pop; 768
        // are queued here, so the range is valid.
        std::copy(queue.begin(), queue.begin() + 512, block.begin());
        queue.erase(queue.begin(), queue.begin() + 512);
    }
}
BENCHMARK(StdDequeSteadyBlocks);
} // namespace
