#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

// The product's saved state as the host tests handle it: a zlib stream of the settings text.

// The bytes of a zlib stream at the best compression, made by zlib itself.
inline std::vector<unsigned char> Compress(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> bytes(size);
    compress2(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    bytes.resize(size);
    return bytes;
}

// The text of a zlib stream; empty when it does not inflate.
inline std::string Uncompress(const unsigned char* bytes, size_t size)
{
    std::string text(1 << 20, '\0');
    uLongf length = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, bytes, size) != Z_OK)
        return {};
    text.resize(length);
    return text;
}

// Where the root's own elements begin in a saved state: after the copies of the settings
// slots ("Preset0" to "Preset7"), which hold elements of the same names.
inline size_t OwnElementsStart(const std::string& state)
{
    const size_t last = state.rfind("</Preset");
    return last == std::string::npos ? 0 : state.find('>', last) + 1;
}

// The saved state with an attribute of the first element of that name from the position on
// set to the value, added when the element lacks it; empty when there is no such element.
inline std::string WithElementAttribute(std::string state, const std::string& element, size_t from,
                                        const std::string& name, const std::string& value)
{
    const size_t start = state.find("<" + element + " ", from);
    if (start == std::string::npos)
        return {};
    const size_t close = state.find('>', start);
    const std::string key = " " + name + "=\"";
    const size_t at = state.find(key, start);
    if (at == std::string::npos || at > close)
        return state.insert(start + 1 + element.size(), key + value + "\"");
    const size_t end = state.find('"', at + key.size());
    return state.replace(at + key.size(), end - at - key.size(), value);
}

// The same for the root's attribute.
inline std::string WithRootAttribute(std::string state, const std::string& name,
                                     const std::string& value)
{
    return WithElementAttribute(std::move(state), "settings", 0, name, value);
}

// The product's saved state with every multiparameter holding four disabled targets, so that
// all the multiparameters' host parameters are stored (a multiparameter whose only target is
// disabled is left out of the state) and none of them drives a parameter.
inline std::string WithFourTargetsPerMultiParameter(std::string state)
{
    const std::string empty = "<MultiParameters/>";
    const size_t at = state.find(empty, OwnElementsStart(state));
    if (at == std::string::npos)
        return {};
    std::string full = "<MultiParameters>";
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "MultiParameter" + std::to_string(i);
        full += "<" + name + " Mode=\"Normal\" ValueMode=\"Percents\" Value=\"0.5\">";
        for (int t = 0; t < 4; ++t)
            full += "<Parameter ParameterEnabled=\"0\" ParameterName=\"Gain\" FullRange=\"0\"/>";
        full += "</" + name + ">";
    }
    full += "</MultiParameters>";
    return state.replace(at, empty.size(), full);
}

// The saved state with the MIDI controllers switched on and these records in place of none,
// and the note controllers as well when note records are given; empty when the saved state
// lacks a part.
inline std::string WithControllers(std::string state, const std::string& records,
                                   const std::string& noteRecords = {})
{
    const size_t own = OwnElementsStart(state);
    const size_t root = state.find("<settings ");
    if (root == std::string::npos)
        return {};
    std::string switches = "ControllersEnabled=\"1\" ";
    std::vector<std::pair<std::string, std::string>> parts = {{"Controllers", records}};
    if (!noteRecords.empty())
    {
        parts.emplace_back("NoteControllers", noteRecords);
        switches += "NoteControllersEnabled=\"1\" ";
    }
    for (const auto& [name, inside] : parts)
    {
        const std::string empty = "<" + name + "/>";
        const size_t at = state.find(empty, own);
        if (at == std::string::npos)
            return {};
        state.replace(at, empty.size(), "<" + name + ">" + inside + "</" + name + ">");
    }
    return state.insert(root + 10, switches);
}

// The product's saved state with names the lenient reader takes but the writer refuses: an
// attribute on the root, one on a settings slot's copy and an element of the root, and the
// output gain at 3 to show that the rest loaded. Empty when the saved state lacks a part.
inline std::string WithNamesTheWriterRefuses(std::string state)
{
    const struct
    {
        std::string from, to;
    } edits[] = {
        {"<settings ", "<settings b)c=\"1\" "},
        {"parametergain=\"0\"", "parametergain=\"3\""},
        {"<Preset1 ", "<Preset1 x;y=\"2\" "},
        {"</settings>", "<1x a=\"1\"><b/></1x></settings>"},
    };
    for (const auto& edit : edits)
    {
        const size_t at = state.find(edit.from);
        if (at == std::string::npos)
            return {};
        state.replace(at, edit.from.size(), edit.to);
    }
    return state;
}

// Whether a host parameter is the Enabled switch of a MIDI or note controller: the last
// parameters are five per MIDI controller, three per note controller (32 of each), then the
// two preset triggers. A disabled controller is left out of the state.
inline bool IsControllerSwitch(int index, int count)
{
    const int controllers = count - 2 - 32 * 8;
    const int offset = index - controllers;
    if (offset < 0 || offset >= 32 * 8)
        return false;
    return offset < 32 * 5 ? offset % 5 == 0 : (offset - 32 * 5) % 3 == 0;
}

// Two of the product's states made from one it saved, differing in every part a load replaces:
// the adapter's own settings, the output gain, a band, the areas and the analyzer's element.
// The analyzer's element carries thousands of parts, so that a save that copies it while a
// load replaces it is caught reading freed memory. Empty when the saved state lacks a part.
inline std::vector<std::string> TwoDistinctStates(const std::string& saved)
{
    constexpr int AnalyzerParts = 2000;
    std::vector<std::string> states;
    for (int k = 0; k < 2; ++k)
    {
        const std::string n = std::to_string(k);
        std::string areas = "<Areas>";
        for (int i = 0; i < 8; ++i)
        {
            const std::string v = n + "." + std::to_string(i);
            areas += "<Item Name=\"area " + v + "\"><Min value=\"2." + n + "\"/><Max value=\"3." +
                     std::to_string(i) + "\"/></Item>";
        }
        areas += "</Areas>";
        std::string analyzer = "<Analyzer Alpha=\"0." + std::to_string(3 + k) +
                               "\" Enabled=\"1\" EnableWhenHidden=\"" + n + "\" Pre=\"" +
                               std::to_string(1 - k) + "\">";
        for (int i = 0; i < AnalyzerParts; ++i)
        {
            const std::string name = "Processor" + std::to_string(i);
            const std::string v = n + "." + std::to_string(i);
            analyzer += "<" + name + " Enabled=\"1\" Color=\"" + v + "\"><Colors Color0=\"" + v +
                        "\" Color1=\"" + v + "\"/></" + name + ">";
        }
        analyzer += "</Analyzer>";
        const struct
        {
            std::string from, to;
            bool element; // in the root's own elements, not on the root
        } edits[] = {
            {"MaxLFOBlockSize=\"32\"", "MaxLFOBlockSize=\"" + std::to_string(64 << k) + "\"",
             false},
            {"parametergain=\"0\"", "parametergain=\"" + std::to_string(3 + k) + "\"", false},
            {" y=\"0\"", " y=\"" + std::to_string(4 + k) + "\"", true},
            {"<Areas MaximizeRows=\"1\"/>", areas, true},
        };
        std::string state = saved;
        for (const auto& edit : edits)
        {
            const size_t at = state.find(edit.from, edit.element ? OwnElementsStart(state) : 0);
            if (at == std::string::npos)
                return {};
            state.replace(at, edit.from.size(), edit.to);
        }
        // The analyzer's element, whole.
        const std::string end = "</Analyzer>";
        const size_t from = state.find("<Analyzer ", OwnElementsStart(state));
        const size_t to = from == std::string::npos ? from : state.find(end, from);
        if (to == std::string::npos)
            return {};
        state.replace(from, to + end.size() - from, analyzer);
        states.push_back(state);
    }
    return states;
}

// What saves running beside loads gave.
struct SavesBesideLoadsResult
{
    std::string failedSetUp; // why the run could not start; empty when it ran
    int saves = 0;
    int loads = 0;
    int strays = 0;    // saves that gave neither state
    std::string stray; // the first of them
};

// `loaders` threads load the two distinct states in turn while `savers` threads save, for
// about the given time; each save must give one of the states as the product saves it after
// loading it alone. With more than one loader a load is always waiting to follow the one
// running, so most saves meet a load. load(bytes) loads a zlib stream and answers whether it
// was taken; save() answers the saved text.
template <typename Load, typename Save>
SavesBesideLoadsResult SavesBesideLoads(int loaders, int savers, std::chrono::milliseconds duration,
                                        Load load, Save save)
{
    SavesBesideLoadsResult result;
    const std::vector<std::string> states = TwoDistinctStates(save());
    if (states.size() != 2)
    {
        result.failedSetUp = "the saved state lacks a part the states change";
        return result;
    }
    std::vector<std::vector<unsigned char>> streams;
    std::vector<std::string> expected;
    for (const std::string& state : states)
    {
        streams.push_back(Compress(state));
        if (!load(streams.back()))
        {
            result.failedSetUp = "a state was refused";
            return result;
        }
        expected.push_back(save());
    }
    if (expected[0] == expected[1])
    {
        result.failedSetUp = "both states save alike";
        return result;
    }

    std::mutex resultLock;
    const auto end = std::chrono::steady_clock::now() + duration;
    std::vector<std::thread> threads;
    for (int t = 0; t < loaders; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int k = t % 2; std::chrono::steady_clock::now() < end; k = 1 - k)
                {
                    load(streams[static_cast<size_t>(k)]);
                    std::lock_guard<std::mutex> guard(resultLock);
                    ++result.loads;
                }
            });
    }
    for (int t = 0; t < savers; ++t)
    {
        threads.emplace_back(
            [&]
            {
                while (std::chrono::steady_clock::now() < end)
                {
                    const std::string text = save();
                    const bool known =
                        std::find(expected.begin(), expected.end(), text) != expected.end();
                    std::lock_guard<std::mutex> guard(resultLock);
                    ++result.saves;
                    if (!known && result.strays++ == 0)
                        result.stray = text;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    return result;
}
