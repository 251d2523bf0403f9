// compare_outputs: runs two builds of the plug-in library through the VST 2.4 entry and
// compares their output bit for bit. Each session sets a mode, the upsampling, the analyzer,
// a sample rate and bands, feeds both the same seeded noise and sines in the same seeded
// random block sizes (1 to the host's largest block, 4096 in most sessions), with parameter
// changes and state loads between blocks, and prints "identical" or the first sample that
// differs. The exit code is 0 when every
// session is identical, 1 when one differs, 2 on an error.
//
//   compare_outputs A.so B.so [--only TEXT] [--seed N] [--sessions]
//
// --only runs the sessions whose name holds the text; --sessions lists them. Both libraries
// are copied into a temporary folder first, so that the same file (or two of one soname)
// loads twice, and the run has a fresh home there: neither side reads the user's settings.
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/hosts/TestProductState.h"
#include "tools/command_line.h"
#include "tools/vst_host.h"

using namespace VstHost;

namespace
{
// The host's largest block: the random blocks reach it.
constexpr VstInt32 LargestBlock = 4096;
// The length of a session's signal, and the silence after it: more than the latency, so that
// the output's tail is the effect's decay.
constexpr double SignalSeconds = 1.5;
constexpr size_t Tail = 65536;

// An attribute of the saved state: of the root, or of the nth element of that name among the
// root's own (the live settings, not the copies in the settings slots).
struct Edit
{
    std::string element;
    int nth;
    std::string name;
    std::string value;
};

// A parameter set by name to a normalised value.
struct Setting
{
    std::string name;
    float value;
};

// Before the block that starts at or after the frame: a parameter change, or (with edits)
// a load of the session's state changed so.
struct Change
{
    size_t frame;
    Setting parameter;
    std::vector<Edit> state;
};

struct Session
{
    std::string name;
    float rate;
    std::vector<Edit> state;
    std::vector<Setting> parameters;
    std::vector<Change> changes;
    // What the host tells the effect its largest block is; the blocks reach it.
    VstInt32 largestBlock = LargestBlock;
};

Edit Root(const std::string& name, const std::string& value)
{
    return {"settings", 0, name, value};
}

// Band 1 to 8's point in the root's curve.
Edit Point(int band, const std::string& name, const std::string& value)
{
    return {"point", band - 1, name, value};
}

std::vector<Edit> Mode(int mode, int upsampling = 1, bool highQuality = true)
{
    const char* const names[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};
    return {Root("parametermodeEnum", names[mode]), Root("upsampling", std::to_string(upsampling)),
            Root("hqupsampling", highQuality ? "1" : "0")};
}

// A band's parameter, as the host sees it.
Setting Band(int band, const std::string& field, float value)
{
    const std::string number = std::to_string(band);
    return {"Equalizer band " + number + " - " + field + " " + number, value};
}

float Hz(double frequency)
{
    return static_cast<float>((std::log10(frequency) - std::log10(20.0)) / 3.0);
}

float Decibels(double gain)
{
    return static_cast<float>((gain + 24.0) / 48.0);
}

// The band types as the type parameter steps through them.
enum Type
{
    Peak,
    LowShelf,
    HighShelf,
    LowPass,
    HighPass,
    LowPass6,
    HighPass6,
    BandPass,
    Notch
};

float TypeValue(Type type)
{
    return static_cast<float>(type) / 8.0f;
}

std::vector<Setting> Shape(int band, Type type, double frequency, double gain, float q)
{
    return {Band(band, "Enable", 1.0f), Band(band, "Type", TypeValue(type)),
            Band(band, "Frequency", Hz(frequency)), Band(band, "Gain", Decibels(gain)),
            Band(band, "Q", q)};
}

// Shelves, boosts and cuts, one band with harmonics.
std::vector<Setting> BoostsAndCuts()
{
    std::vector<Setting> settings;
    for (const auto& shape : {Shape(1, LowShelf, 80, 6, 0.5f), Shape(3, Peak, 300, -9, 0.95f),
                              Shape(5, Peak, 1000, 4, 0.7f), Shape(6, Peak, 3000, -3, 0.2f),
                              Shape(8, HighShelf, 10000, 5, 0.6f)})
        settings.insert(settings.end(), shape.begin(), shape.end());
    settings.push_back({"Harmonics 5", 0.8f});
    settings.push_back({"Harmonics semitones 5", 0.5f});
    return settings;
}

// Pass, band-pass and notch bands; PassFilterEdits gives pass bands higher orders.
std::vector<Setting> PassFilters()
{
    std::vector<Setting> settings;
    for (const auto& shape : {Shape(1, HighPass, 40, 0, 0.6f), Shape(2, HighPass6, 120, 0, 0.5f),
                              Shape(4, BandPass, 700, 3, 0.8f), Shape(6, Notch, 2500, 0, 0.9f),
                              Shape(7, LowPass6, 9000, 0, 0.5f), Shape(8, LowPass, 15000, 0, 0.7f)})
        settings.insert(settings.end(), shape.begin(), shape.end());
    return settings;
}

std::vector<Edit> PassFilterEdits()
{
    return {Point(1, "Order", "2"), Point(2, "Order", "1"), Point(8, "Order", "3")};
}

template <typename T> std::vector<T> Joined(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Parameter changes at random frames over the signal: the bands' fields, the output gain,
// the dry/wet mix, the saturation and the harmonics, with a run of small steps of one gain.
std::vector<Change> Automation(uint32_t seed, float rate)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Setting> targets = {{"Gain", 0},
                                    {"Dry/wet", 0},
                                    {"Soft saturation", 0},
                                    {"Harmonics 3", 0},
                                    {"Harmonics semitones 3", 0}};
    for (int band : {1, 3, 5, 6, 8})
        for (const char* field : {"Enable", "Frequency", "Gain", "Q", "Type"})
            targets.push_back(Band(band, field, 0));
    std::uniform_int_distribution<size_t> when(0, static_cast<size_t>(SignalSeconds * rate));
    std::uniform_int_distribution<size_t> which(0, targets.size() - 1);
    std::vector<Change> changes;
    for (int i = 0; i < 48; ++i)
        changes.push_back({when(random), {targets[which(random)].name, unit(random)}, {}});
    const size_t start = when(random);
    for (int step = 0; step < 64; ++step)
        changes.push_back({start + 97 * step, Band(5, "Gain", 0.5f + step / 256.0f), {}});
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.frame < b.frame; });
    return changes;
}

std::vector<Session> Sessions(uint32_t seed)
{
    std::vector<Session> sessions;
    const char* const modes[] = {"Normal", "Linear-phase", "FFT"};
    for (int mode = 0; mode < 3; ++mode)
    {
        const std::string m = modes[mode];
        sessions.push_back({m + ", 44.1 kHz, default bands", 44100, Mode(mode), {}, {}});
        sessions.push_back(
            {m + ", 48 kHz, boosts and cuts", 48000, Mode(mode), BoostsAndCuts(), {}});
        sessions.push_back({m + ", 96 kHz, pass filters",
                            96000,
                            Joined(Mode(mode), PassFilterEdits()),
                            PassFilters(),
                            {}});
        sessions.push_back(
            {m + ", 44.1 kHz, upsampling 2x", 44100, Mode(mode, 2), BoostsAndCuts(), {}});
        sessions.push_back({m + ", 48 kHz, upsampling 4x, not linear-phase",
                            48000,
                            Mode(mode, 4, false),
                            PassFilters(),
                            {}});
        sessions.push_back({m + ", 44.1 kHz, analyzer on",
                            44100,
                            Joined(Mode(mode), {{"Analyzer", 0, "Enabled", "1"}}),
                            BoostsAndCuts(),
                            {}});
        sessions.push_back({m + ", 48 kHz, channel modes, AGC, band on one side",
                            48000,
                            Joined(Mode(mode), {Root("ChannelMode", "Stereo"), Root("AGC", "1"),
                                                Point(3, "R", "0")}),
                            Joined(BoostsAndCuts(), {{"Soft saturation", 0.4f}}),
                            {}});
        sessions.push_back({m + ", 48 kHz, automation", 48000, Mode(mode), BoostsAndCuts(),
                            Automation(seed + mode, 48000)});
        sessions.push_back({m + ", 96 kHz, automation, upsampling 2x", 96000, Mode(mode, 2),
                            PassFilters(), Automation(seed + 10 + mode, 96000)});
    }
    // A host loading states of other modes and upsampling between blocks.
    Session loads{
        "Mode and upsampling loads mid-run, 44.1 kHz", 44100, Mode(0), BoostsAndCuts(), {}};
    const size_t step = 24000;
    for (int i = 1; i <= 5; ++i)
        loads.changes.push_back({i * step, {}, Mode(i % 3, 1 + i % 2)});
    sessions.push_back(loads);
    // Hosts of short blocks, where the Linear-phase frames spread their work over the blocks.
    for (VstInt32 largest : {64, 256})
    {
        Session small{"Linear-phase, 44.1 kHz, automation, host blocks up to " +
                          std::to_string(largest),
                      44100, Mode(1), BoostsAndCuts(), Automation(seed + 20 + largest, 44100)};
        small.largestBlock = largest;
        sessions.push_back(small);
    }
    return sessions;
}

// The seeded test signal: noise and three sines of random pitch on each channel.
std::vector<std::vector<float>> Signal(uint32_t seed, float rate)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const size_t frames = static_cast<size_t>(SignalSeconds * rate);
    std::vector<std::vector<float>> signal(2, std::vector<float>(frames));
    for (std::vector<float>& channel : signal)
    {
        double frequency[3], amplitude[3], phase[3];
        for (int k = 0; k < 3; ++k)
        {
            frequency[k] = 30.0 * std::pow(std::min(18000.0, 0.45 * rate) / 30.0, unit(random));
            amplitude[k] = 0.05 + 0.25 * unit(random);
            phase[k] = 2.0 * M_PI * unit(random);
        }
        for (size_t n = 0; n < frames; ++n)
        {
            double x = 0.2 * (2.0 * unit(random) - 1.0);
            for (int k = 0; k < 3; ++k)
                x += amplitude[k] * std::sin(2.0 * M_PI * frequency[k] * n / rate + phase[k]);
            channel[n] = static_cast<float>(x);
        }
    }
    return signal;
}

// Block sizes of 1 to the largest, spread evenly over their logarithm, to cover the total.
std::vector<VstInt32> Blocks(uint32_t seed, size_t total, VstInt32 largest)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> exponent(0.0, std::log(largest + 1.0));
    std::vector<VstInt32> blocks;
    for (size_t covered = 0; covered < total;)
    {
        const auto size = static_cast<VstInt32>(
            std::clamp<double>(std::floor(std::exp(exponent(random))), 1, largest));
        blocks.push_back(static_cast<VstInt32>(std::min<size_t>(size, total - covered)));
        covered += blocks.back();
    }
    return blocks;
}

std::string Applied(std::string state, const std::vector<Edit>& edits)
{
    for (const Edit& edit : edits)
    {
        size_t from = 0;
        if (edit.element != "settings")
        {
            from = OwnElementsStart(state);
            for (int i = 0; i < edit.nth && from != std::string::npos; ++i)
            {
                from = state.find("<" + edit.element + " ", from);
                from = from == std::string::npos ? from : from + 1;
            }
        }
        if (from != std::string::npos)
            state =
                WithElementAttribute(std::move(state), edit.element, from, edit.name, edit.value);
        if (from == std::string::npos || state.empty())
            throw std::runtime_error("the saved state has no element " + edit.element + " " +
                                     std::to_string(edit.nth + 1));
    }
    return state;
}

void Load(AEffect* effect, std::vector<unsigned char> bytes)
{
    if (Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()) != 1)
        throw std::runtime_error("the plug-in refused the session's state");
}

void Set(AEffect* effect, const std::vector<Setting>& settings)
{
    for (const Setting& setting : settings)
    {
        const VstInt32 index = FindParameter(effect, setting.name);
        if (index < 0)
            throw std::runtime_error("no parameter named " + setting.name);
        effect->setParameter(effect, index, setting.value);
    }
}

struct Output
{
    VstInt32 latency = 0;
    std::vector<std::vector<float>> channels;
};

// What a fresh effect puts out over the session, with the extra settings after its own.
Output Run(VstPluginMainProc entry, const Session& session, const std::string& state,
           const std::vector<std::vector<float>>& signal, const std::vector<VstInt32>& blocks,
           const std::vector<Setting>& extra)
{
    AEffect* effect = CreateEffect(entry);
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, session.rate);
    Dispatch(effect, effSetBlockSize, 0, session.largestBlock);
    Load(effect, Compress(state));
    Set(effect, session.parameters);
    Set(effect, extra);
    Dispatch(effect, effMainsChanged, 0, 1);

    Output output;
    output.latency = effect->initialDelay;
    BlockRunner runner(effect, session.largestBlock);
    size_t total = 0;
    for (VstInt32 count : blocks)
        total += count;
    output.channels.assign(runner.Outputs(), std::vector<float>(total));
    StartTransport(session.rate);
    auto change = session.changes.begin();
    size_t position = 0;
    for (VstInt32 count : blocks)
    {
        for (; change != session.changes.end() && change->frame <= position; ++change)
        {
            if (change->state.empty())
            {
                Set(effect, {change->parameter});
                continue;
            }
            // A load sets every parameter the state holds: the session's own come back after.
            Load(effect, Compress(Applied(state, change->state)));
            Set(effect, session.parameters);
            Set(effect, extra);
        }
        runner.Run(signal, position, count);
        for (size_t c = 0; c < output.channels.size(); ++c)
            std::copy(runner.Output(c), runner.Output(c) + count,
                      output.channels[c].begin() + position);
        position += count;
    }
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
    return output;
}

uint32_t Bits(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// "identical", or what differs: the latency, the channel count and the first sample whose
// bits differ, with how many differ and by how much at most.
std::string Compared(const Output& a, const Output& b)
{
    std::string report;
    char text[400];
    if (a.latency != b.latency)
    {
        std::snprintf(text, sizeof text, "latency A %d, B %d; ", a.latency, b.latency);
        report += text;
    }
    if (a.channels.size() != b.channels.size())
    {
        std::snprintf(text, sizeof text, "outputs A %zu, B %zu; ", a.channels.size(),
                      b.channels.size());
        report += text;
    }
    const size_t channels = std::min(a.channels.size(), b.channels.size());
    const size_t frames = channels == 0 ? 0 : a.channels[0].size();
    size_t differing = 0;
    size_t firstFrame = 0, firstChannel = 0;
    double largest = 0.0;
    for (size_t n = 0; n < frames; ++n)
    {
        for (size_t c = 0; c < channels; ++c)
        {
            const float x = a.channels[c][n], y = b.channels[c][n];
            if (Bits(x) == Bits(y))
                continue;
            if (differing++ == 0)
            {
                firstFrame = n;
                firstChannel = c;
            }
            const double d = std::fabs(static_cast<double>(x) - y);
            largest = std::isnan(d) ? largest : std::max(largest, d);
        }
    }
    if (differing > 0)
    {
        const float x = a.channels[firstChannel][firstFrame];
        const float y = b.channels[firstChannel][firstFrame];
        std::snprintf(text, sizeof text,
                      "first difference at frame %zu, channel %zu: A %.9g (0x%08" PRIx32
                      "), B %.9g (0x%08" PRIx32 "); %zu of %zu samples differ, by up to %.3g",
                      firstFrame, firstChannel, x, Bits(x), y, Bits(y), differing,
                      frames * channels, largest);
        report += text;
    }
    return report.empty() ? "identical" : "DIFFERENT: " + report;
}

struct Options
{
    std::string a, b;
    std::string only;
    uint32_t seed = 1;
    bool list = false;
    // Set on B alone after each session's settings: the tool's own test makes a difference.
    std::vector<Setting> onlyB;
};

Options Parse(int argc, char** argv)
{
    Options options;
    CommandLine line(argc, argv, "compare_outputs",
                     "A.so B.so [--only TEXT] [--seed N] [--sessions]");
    for (std::string argument; line.Next(argument);)
    {
        if (argument == "--only")
            options.only = line.Value();
        else if (argument == "--seed")
            options.seed = static_cast<uint32_t>(std::strtoul(line.Value().c_str(), nullptr, 10));
        else if (argument == "--sessions")
            options.list = true;
        else if (argument == "--set-b")
        {
            const std::string text = line.Value();
            const size_t equals = text.find('=');
            if (equals == std::string::npos)
                line.Fail("--set-b takes NAME=VALUE");
            options.onlyB.push_back(
                {text.substr(0, equals), std::strtof(text.c_str() + equals + 1, nullptr)});
        }
        else if (argument.rfind("--", 0) == 0)
            line.Fail("unknown option " + argument);
        else if (options.a.empty())
            options.a = argument;
        else if (options.b.empty())
            options.b = argument;
        else
            line.Fail("more than two libraries given");
    }
    if (!options.list && options.b.empty())
        line.Fail("two plug-in libraries are compared");
    return options;
}

// A folder of the run's own: the home both sides run in, and a copy of a library named twice.
class Scratch
{
public:
    Scratch()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base ? base : "/tmp") + "/compare_outputs.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
        std::filesystem::create_directory(m_path / "home");
        setenv("HOME", (m_path / "home").c_str(), 1);
        for (const char* folder :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(folder);
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // A copy of the library under its own name, in a folder for the side.
    std::string Copy(const std::string& library, const char* side) const
    {
        const std::filesystem::path folder = m_path / side;
        std::filesystem::create_directory(folder);
        const std::filesystem::path copy = folder / std::filesystem::path(library).filename();
        std::filesystem::copy_file(library, copy);
        return copy.string();
    }

private:
    std::filesystem::path m_path;
};

std::string FreshState(VstPluginMainProc entry)
{
    AEffect* effect = CreateEffect(entry);
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effect, effSetBlockSize, 0, LargestBlock);
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
    std::string state =
        size > 0 && data != nullptr ? Uncompress(static_cast<unsigned char*>(data), size) : "";
    Dispatch(effect, effClose);
    if (state.empty())
        throw std::runtime_error("the plug-in saved no state");
    return state;
}

int Compare(const Options& options)
{
    const std::vector<Session> sessions = Sessions(options.seed);
    if (options.list)
    {
        for (const Session& session : sessions)
            std::printf("%s\n", session.name.c_str());
        return 0;
    }
    Scratch scratch;
    // The loader hands out a loaded file again, so a side that names the same file as the other
    // runs from a copy (a sanitizer build's library is half a gigabyte: only then).
    const VstPluginMainProc a = LoadEntry(std::filesystem::absolute(options.a).string());
    const VstPluginMainProc b =
        LoadEntry(std::filesystem::equivalent(options.a, options.b)
                      ? scratch.Copy(options.b, "b")
                      : std::filesystem::absolute(options.b).string());
    // Both sides load the same bytes: A's fresh state with the session's edits.
    const std::string fresh = FreshState(a);
    int ran = 0, different = 0;
    for (size_t i = 0; i < sessions.size(); ++i)
    {
        const Session& session = sessions[i];
        if (session.name.find(options.only) == std::string::npos)
            continue;
        ++ran;
        std::string result;
        const char* side = "the session";
        try
        {
            const uint32_t seed = options.seed * 1000 + static_cast<uint32_t>(i);
            const std::string state = Applied(fresh, session.state);
            const std::vector<std::vector<float>> signal = Signal(seed, session.rate);
            const std::vector<VstInt32> blocks =
                Blocks(seed, signal[0].size() + Tail, session.largestBlock);
            side = "A";
            const Output first = Run(a, session, state, signal, blocks, {});
            side = "B";
            const Output second = Run(b, session, state, signal, blocks, options.onlyB);
            result = Compared(first, second);
        }
        catch (const std::exception& error)
        {
            result = std::string("DIFFERENT: error in ") + side + ": " + error.what();
        }
        if (result != "identical")
            ++different;
        std::printf("%-60s %s\n", session.name.c_str(), result.c_str());
        std::fflush(stdout);
    }
    if (ran == 0)
        throw std::runtime_error("no session's name holds \"" + options.only + "\"");
    std::printf("%d of %d sessions identical\n", ran - different, ran);
    return different == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    try
    {
        return Compare(options);
    }
    catch (const std::exception& exception)
    {
        std::fprintf(stderr, "compare_outputs: %s\n", exception.what());
    }
    return 2;
}
