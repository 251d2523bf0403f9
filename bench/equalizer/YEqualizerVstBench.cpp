// The plug-in as a host runs it: the library loaded with dlopen and driven through its VST 2.4
// entry, 48 kHz stereo, beside LSP's Parametric Equalizer x16 Stereo (Debian's
// lsp-plugins-vst, loaded the same way) in the same run. Each mode with 8 bands (Peak +6 dB at
// Q 1, LSP: 8 bell bands) and with the stress list (8 shelves with 17 harmonics each), at
// blocks of 64 and 512. Reported per run: "realtime", seconds of audio per second of the
// thread's processor time; "mean_us" and "worst_us", the mean and the longest single block.
// Every figure is the best of a few repetitions (the machine is shared); what is compared is
// measured in turns: ours and LSP's, the FFT mode and its transform floor (one forward and one
// inverse 32768-point real transform per hop of 2048 samples and channel), the plug-in's block
// and the equalizer's alone (the audio road's own cost), each mode at blocks of 64 and 512. The
// start-up runs give the resident memory and the time to create, open and resume, over 8 instances
// of each; the last run prints the table and the ratios. The goal runs measure the
// Linear-phase mode beside LSP's FIR mode at the rates and blocks hosts use, its worst blocks
// with harmonics (long after the list was set, and in the second after it is set) and under
// automation, and each mode's memory after a second of audio; the
// very last prints each goal, met or not, with the machine's load.
//
// VELLUMBRA_BENCH_LSP names another LSP library; without one the LSP runs say they are
// skipped. VELLUMBRA_BENCH_PLUGIN names another build of ours for every run; with
// VELLUMBRA_BENCH_OTHER naming a second build, BM_Builds measures the two in turns.
#include "bench/dsp/YDspBenchSupport.h"
#include "dsp/spectral/YRealFFT.h"
#include "platform/YVst2.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/equalizer/EqualizerTestSupport.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Vst2;

namespace
{

constexpr float Rate = 48000.0f;
// About 10 s: whole Linear-phase blocks, so that every repetition meets a burst at the same
// block positions.
constexpr int32_t Samples = 30 * 16384;
constexpr int32_t WarmUp = 3 * 16384;
constexpr int32_t Repetitions = 5;
const char* const ModeNames[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};
const char* const ShortNames[] = {"Normal", "LinearPhase", "FFT"};
// LSP's counterparts of the three modes.
const char* const LspModes[] = {"IIR", "FIR", "FFT"};
const double PeakFrequencies[] = {80.0, 160.0, 320.0, 640.0, 1280.0, 2560.0, 5120.0, 10240.0};

const char* LspPath()
{
    const char* path = std::getenv("VELLUMBRA_BENCH_LSP");
    return path != nullptr ? path : "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so";
}

double WallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

VstTimeInfo s_time{};

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&s_time);
    default:
        return 0;
    }
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// A loaded library with its entry; null entry when it could not be loaded.
struct Library
{
    explicit Library(const std::string& path)
    {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr)
            entry = reinterpret_cast<VstPluginMainProc>(dlsym(handle, "VSTPluginMain"));
    }
    // Libraries stay loaded: a plug-in may leave threads or handlers behind.
    void* handle = nullptr;
    VstPluginMainProc entry = nullptr;
};

// VELLUMBRA_BENCH_PLUGIN names another build of ours (to compare two builds in one run).
const char* OurPath()
{
    const char* path = std::getenv("VELLUMBRA_BENCH_PLUGIN");
    return path != nullptr ? path : VELLUMBRA_PLUGIN_LIBRARY;
}

Library& Ours()
{
    static Library library(OurPath());
    return library;
}

Library& Lsp()
{
    static Library library(LspPath());
    return library;
}

// An instance created, opened at the rate (48 kHz unless given) with the block size, and
// resumed.
AEffect* Open(Library& library, int32_t block, float rate = Rate)
{
    if (library.entry == nullptr)
        return nullptr;
    AEffect* effect = library.entry(&Host);
    if (effect == nullptr || effect->magic != kEffectMagic)
        return nullptr;
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    Dispatch(effect, effSetBlockSize, 0, block);
    Dispatch(effect, effMainsChanged, 0, 1);
    return effect;
}

void Close(AEffect* effect)
{
    if (effect == nullptr)
        return;
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
}

std::string ParameterName(AEffect* effect, VstInt32 index)
{
    char name[256] = {};
    Dispatch(effect, effGetParamName, index, 0, name);
    return name;
}

std::string ParameterDisplay(AEffect* effect, VstInt32 index)
{
    char text[256] = {};
    Dispatch(effect, effGetParamDisplay, index, 0, text);
    return text;
}

VstInt32 FindParameter(AEffect* effect, const std::string& name)
{
    for (VstInt32 index = 0; index < effect->numParams; ++index)
    {
        if (ParameterName(effect, index) == name)
            return index;
    }
    return -1;
}

// Sets a parameter to the first normalised value whose display text begins with the text.
bool SetByText(AEffect* effect, const std::string& name, const std::string& text)
{
    const VstInt32 index = FindParameter(effect, name);
    for (int32_t step = 0; index >= 0 && step <= 1000; ++step)
    {
        effect->setParameter(effect, index, step / 1000.0f);
        if (ParameterDisplay(effect, index).rfind(text, 0) == 0)
            return true;
    }
    return false;
}

// Sets a parameter whose display is a number rising with the value to the value nearest the
// number, by bisection.
bool SetByNumber(AEffect* effect, const std::string& name, double number)
{
    const VstInt32 index = FindParameter(effect, name);
    if (index < 0)
        return false;
    float low = 0.0f, high = 1.0f;
    for (int32_t i = 0; i < 40; ++i)
    {
        const float middle = 0.5f * (low + high);
        effect->setParameter(effect, index, middle);
        if (std::strtod(ParameterDisplay(effect, index).c_str(), nullptr) < number)
            low = middle;
        else
            high = middle;
    }
    effect->setParameter(effect, index, high);
    return true;
}

bool ConfigureLsp(AEffect* effect, int32_t mode)
{
    bool done = SetByText(effect, "mode", LspModes[mode]);
    for (int32_t i = 0; i < 8 && done; ++i)
    {
        const std::string n = std::to_string(i);
        done = SetByText(effect, "ft_" + n, "Bell") &&
               SetByNumber(effect, "f_" + n, PeakFrequencies[i]) &&
               SetByNumber(effect, "g_" + n, 6.0) && SetByNumber(effect, "q_" + n, 1.0);
    }
    return done;
}

// The lists ours runs: 8 bands (Peak +6 dB at Q 1), the stress list (8 shelves with 17
// harmonics each) and one Peak band of +6 dB with 16 harmonics (17 sections).
enum class List
{
    Bands,
    Stress,
    Harmonics,
};

// Our settings: the state the instance gives, with the mode and the bands replaced, loaded
// back through the host's chunk.
bool ConfigureOurs(AEffect* effect, int32_t mode, List list)
{
    const bool stress = list == List::Stress;
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return false;
    YXMLItem tree;
    {
        YMemoryStream stream;
        stream.Attach(data, static_cast<int32_t>(size));
        tree.ReadCompressed(stream);
    }
    tree.SetAttribute("parametermodeEnum", YString::FromAnsi(ModeNames[mode]));
    YXMLItem& graph = *tree.GetOrAddSubItem("Graph");
    graph.DeleteSubItems();
    for (int32_t i = 0; i < (list == List::Harmonics ? 1 : 8); ++i)
    {
        YXMLItem& point = *graph.AddSubItem("point");
        if (stress)
        {
            // The engine benchmark's stress list: 272 sections in the main list, 136 in the
            // linear-phase list.
            point.SetAttribute("type", i < 4 ? YString("LowShelf") : YString("HighShelf"));
            point.SetAttribute("x", YString::FromDouble(std::log10(60.0 + 90.0 * i), 12));
            point.SetAttribute("y", i % 2 ? YString("-4") : YString("4"));
            point.SetAttribute("Harmonics.Depth", "0.9");
            point.SetAttribute("Harmonics.Linear", "1");
        }
        else if (list == List::Harmonics)
        {
            point.SetAttribute("type", "Peak");
            point.SetAttribute("x", YString::FromDouble(std::log10(100.0), 12));
            point.SetAttribute("y", "6");
            point.SetAttribute("Harmonics.Depth", "0.9");
            point.SetAttribute("Harmonics.Linear", "1");
        }
        else
        {
            point.SetAttribute("type", "Peak");
            point.SetAttribute("x", YString::FromDouble(std::log10(PeakFrequencies[i]), 12));
            point.SetAttribute("y", "6");
        }
        point.SetAttribute("q", "1");
        point.GetOrAddSubItem("Harmonics");
    }
    YMemoryStream stream;
    tree.WriteCompressed(stream, "utf-8");
    YSharedMemoryBlock buffer = stream.GetSharedBuffer();
    return Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(stream.GetSize()),
                    buffer.GetData()) != 0;
}

const std::vector<float>& Noise(int32_t channel)
{
    static const std::vector<float> noise[2] = {YBenchNoise(Samples, 21), YBenchNoise(Samples, 22)};
    return noise[channel];
}

struct Figures
{
    double realtime = 0.0;
    double meanUs = 0.0;
    double worstUs = 0.0;
};
std::map<std::string, Figures> s_figures;

// Runs the noise through a block function: one pass timed as a whole for the factor and the
// mean, one timed block by block; the best of the repetitions. The worst block is the largest
// over the block positions of each position's shortest time, so that a block the machine's
// other work happened to interrupt does not count, while a burst of the processing, which
// meets the same positions in every repetition, does. Blocks are timed on the monotonic clock:
// the thread's processor clock is a system call that costs about a microsecond here, as much
// as a whole block of 64 samples, and nearly all of one call would land inside every block's
// time; the shortest time over the repetitions already leaves out what other threads took.
Figures Measure(const std::function<void(float** in, float** out, int32_t n)>& process,
                int32_t block, float rate = Rate)
{
    const double seconds = Samples / double(rate);
    std::vector<float> left(block), right(block);
    const int32_t blocks = Samples / block;
    auto run = [&](int32_t b)
    {
        float* in[2] = {const_cast<float*>(Noise(0).data()) + b * block,
                        const_cast<float*>(Noise(1).data()) + b * block};
        float* out[2] = {left.data(), right.data()};
        process(in, out, block);
    };
    // The latency fills and the buffers grow first.
    for (int32_t b = 0; b < WarmUp / block; ++b)
        run(b);
    Figures best;
    std::vector<double> shortest(blocks, 1e30);
    for (int32_t repetition = 0; repetition < Repetitions; ++repetition)
    {
        const double start = YBenchThreadNanoseconds();
        for (int32_t b = 0; b < blocks; ++b)
            run(b);
        const double total = (YBenchThreadNanoseconds() - start) * 1e-9;
        for (int32_t b = 0; b < blocks; ++b)
        {
            const double begin = WallSeconds();
            run(b);
            shortest[b] = std::min(shortest[b], (WallSeconds() - begin) * 1e9);
        }
        benchmark::DoNotOptimize(left.data());
        if (seconds / total > best.realtime)
        {
            best.realtime = seconds / total;
            best.meanUs = total * 1e6 / blocks;
        }
    }
    best.worstUs = *std::max_element(shortest.begin(), shortest.end()) * 1e-3;
    return best;
}

void Report(benchmark::State& state, const std::string& name, const Figures& figures)
{
    s_figures[name] = figures;
    state.counters["realtime"] = figures.realtime;
    state.counters["mean_us"] = figures.meanUs;
    state.counters["worst_us"] = figures.worstUs;
}

std::string RunName(const char* who, int32_t mode, List list, int32_t block)
{
    const char* const kinds[] = {"", "Stress", "Harmonics"};
    return std::string(who) + "/" + ShortNames[mode] + kinds[static_cast<int32_t>(list)] + "/" +
           std::to_string(block);
}
std::string RunName(const char* who, int32_t mode, bool stress, int32_t block)
{
    return RunName(who, mode, stress ? List::Stress : List::Bands, block);
}

// Runs one instance, set up by configure, and reports it; a library or a set-up that is missing
// skips the run with the message.
void RunInstance(benchmark::State& state, Library& library,
                 const std::function<bool(AEffect*)>& configure, const std::string& name,
                 int32_t block, const std::string& missing)
{
    AEffect* effect = Open(library, block);
    if (effect == nullptr || !configure(effect))
    {
        state.SkipWithError(missing.c_str());
        Close(effect);
        return;
    }
    Figures figures;
    for (auto _ : state)
    {
        figures = Measure([&](float** in, float** out, int32_t n)
                          { effect->processReplacing(effect, in, out, n); },
                          block);
    }
    Report(state, name, figures);
    Close(effect);
}

void BM_Plugin(benchmark::State& state, int32_t mode, List list, int32_t block)
{
    RunInstance(
        state, Ours(), [&](AEffect* effect) { return ConfigureOurs(effect, mode, list); },
        RunName("Ours", mode, list, block), block,
        "the plug-in library could not be loaded or set up");
}

// One forward and one inverse real transform of 32768 points, per hop of 2048 samples, for
// two channels: the FFT mode's transform work, as a real-time factor (the best of a few
// repetitions).
Figures MeasureTransformFloor()
{
    constexpr int32_t Size = 32768;
    constexpr int32_t Hop = 2048;
    static YRealFFT fft;
    fft.Setup(Size);
    static std::vector<float> data(YBenchNoise(Size, 5));
    const int32_t pairs = 100;
    double best = 1e30;
    for (int32_t repetition = 0; repetition < Repetitions; ++repetition)
    {
        const double start = YBenchThreadNanoseconds();
        for (int32_t i = 0; i < pairs; ++i)
        {
            fft.Forward(data.data());
            fft.InverseScaled(data.data());
        }
        best = std::min(best, (YBenchThreadNanoseconds() - start) * 1e-9 / pairs);
        benchmark::DoNotOptimize(data.data());
    }
    // Seconds of stereo audio per second of transforms.
    Figures figures;
    figures.realtime = 1.0 / (best * 2.0 * Rate / Hop);
    figures.meanUs = best * 1e6;
    return figures;
}

// One mode with 8 bands beside LSP's counterpart with 8 bell bands, measured in turns so that
// the machine's load meets both alike; without LSP only ours is measured, and the run says so.
void BM_Compared(benchmark::State& state, int32_t mode, int32_t block)
{
    AEffect* ours = Open(Ours(), block);
    if (ours == nullptr || !ConfigureOurs(ours, mode, List::Bands))
    {
        state.SkipWithError("the plug-in library could not be loaded or set up");
        Close(ours);
        return;
    }
    AEffect* lsp = Open(Lsp(), block);
    if (lsp != nullptr && !ConfigureLsp(lsp, mode))
    {
        Close(lsp);
        lsp = nullptr;
    }
    Figures best[2], floor;
    const auto keepBest = [](Figures& kept, const Figures& next)
    {
        if (next.realtime > kept.realtime)
            kept = next;
    };
    for (auto _ : state)
    {
        for (int32_t turn = 0; turn < 3; ++turn)
        {
            keepBest(best[0], Measure([&](float** in, float** out, int32_t n)
                                      { ours->processReplacing(ours, in, out, n); },
                                      block));
            if (lsp != nullptr)
                keepBest(best[1], Measure([&](float** in, float** out, int32_t n)
                                          { lsp->processReplacing(lsp, in, out, n); },
                                          block));
            // The FFT mode's floor in the same turns.
            if (mode == 2)
                keepBest(floor, MeasureTransformFloor());
        }
    }
    if (mode == 2)
    {
        s_figures["TransformFloor/" + std::to_string(block)] = floor;
        state.counters["over_floor"] = floor.realtime / best[0].realtime;
    }
    Close(ours);
    Report(state, RunName("Ours", mode, false, block), best[0]);
    if (lsp == nullptr)
    {
        state.SetLabel(std::string("LSP skipped: not installed or without its parameters (") +
                       LspPath() + "; Debian package lsp-plugins-vst)");
        return;
    }
    Close(lsp);
    s_figures[RunName("LSP", mode, false, block)] = best[1];
    state.counters["lsp_realtime"] = best[1].realtime;
    state.counters["ratio"] = best[0].realtime / best[1].realtime;
}

// A mode at blocks of 64 and of 512 samples, two instances measured in turns, so that the
// factor of the short blocks over the long ones does not follow the machine's load between
// runs.
void BM_BlockSizes(benchmark::State& state, int32_t mode)
{
    constexpr int32_t Blocks[2] = {64, 512};
    AEffect* effects[2] = {};
    for (int32_t i = 0; i < 2; ++i)
    {
        effects[i] = Open(Ours(), Blocks[i]);
        if (effects[i] == nullptr || !ConfigureOurs(effects[i], mode, List::Bands))
        {
            state.SkipWithError("the plug-in library could not be loaded or set up");
            for (AEffect* effect : effects)
                Close(effect);
            return;
        }
    }
    Figures best[2];
    for (auto _ : state)
    {
        for (int32_t turn = 0; turn < 3; ++turn)
        {
            for (int32_t i = 0; i < 2; ++i)
            {
                AEffect* effect = effects[i];
                const Figures next = Measure([&](float** in, float** out, int32_t n)
                                             { effect->processReplacing(effect, in, out, n); },
                                             Blocks[i]);
                if (next.realtime > best[i].realtime)
                    best[i] = next;
            }
        }
    }
    for (int32_t i = 0; i < 2; ++i)
    {
        Close(effects[i]);
        s_figures[std::string("Turns/") + ShortNames[mode] + "/" + std::to_string(Blocks[i])] =
            best[i];
    }
    state.counters["realtime_64"] = best[0].realtime;
    state.counters["realtime_512"] = best[1].realtime;
    state.counters["64_over_512"] = best[0].realtime / best[1].realtime;
}

// Two builds of ours side by side: VELLUMBRA_BENCH_OTHER names the other build's library,
// loaded beside this one. Each build's Normal mode at blocks of 64 and 512, the four instances
// measured in turns, so that a change's effect stands out of the machine's load.
void BM_Builds(benchmark::State& state)
{
    const char* otherPath = std::getenv("VELLUMBRA_BENCH_OTHER");
    if (otherPath == nullptr)
    {
        state.SkipWithError("VELLUMBRA_BENCH_OTHER names no other build");
        for (auto _ : state)
        {
        }
        return;
    }
    static Library other(otherPath);
    constexpr int32_t Blocks[2] = {64, 512};
    Library* libraries[2] = {&Ours(), &other};
    AEffect* effects[2][2] = {};
    bool ready = true;
    for (int32_t l = 0; l < 2; ++l)
    {
        for (int32_t i = 0; i < 2; ++i)
        {
            effects[l][i] = Open(*libraries[l], Blocks[i]);
            ready = ready && effects[l][i] != nullptr && ConfigureOurs(effects[l][i], 0, List::Bands);
        }
    }
    Figures best[2][2];
    for (auto _ : state)
    {
        for (int32_t turn = 0; ready && turn < 6; ++turn)
        {
            for (int32_t l = 0; l < 2; ++l)
            {
                for (int32_t i = 0; i < 2; ++i)
                {
                    AEffect* effect = effects[l][i];
                    const Figures next =
                        Measure([&](float** in, float** out, int32_t n)
                                { effect->processReplacing(effect, in, out, n); },
                                Blocks[i]);
                    if (next.realtime > best[l][i].realtime)
                        best[l][i] = next;
                }
            }
        }
    }
    for (auto& pair : effects)
    {
        for (AEffect* effect : pair)
            Close(effect);
    }
    if (!ready)
    {
        state.SkipWithError("a build could not be loaded or set up");
        return;
    }
    const char* names[2] = {"this", "other"};
    for (int32_t l = 0; l < 2; ++l)
    {
        state.counters[std::string(names[l]) + "_64"] = best[l][0].realtime;
        state.counters[std::string(names[l]) + "_512"] = best[l][1].realtime;
        state.counters[std::string(names[l]) + "_64_over_512"] =
            best[l][0].realtime / best[l][1].realtime;
    }
}

// The audio road's own cost: the plug-in's block beside the equalizer's alone in the same
// configuration (Normal mode), measured in turns so that the machine's load meets both alike.
void BM_Road(benchmark::State& state, int32_t block)
{
    using namespace yeqtest;
    constexpr int32_t mode = 0;
    AEffect* plugin = Open(Ours(), block);
    if (plugin == nullptr || !ConfigureOurs(plugin, mode, List::Bands))
    {
        state.SkipWithError("the plug-in library could not be loaded or set up");
        Close(plugin);
        return;
    }
    EqualizerEffect engine(Rate, 2);
    engine.Prepare(mode);
    for (int32_t i = 0; i < 8; ++i)
        engine.SetBand(i, MakeBand(FilterType::Peak, PeakFrequencies[i], 6.0, 1.0));
    engine.equalizer.ReserveBlockSize(block);
    Figures ours, alone;
    auto keepBest = [](Figures& best, const Figures& next)
    {
        if (next.realtime > best.realtime)
            best = next;
    };
    for (auto _ : state)
    {
        for (int32_t turn = 0; turn < 3; ++turn)
        {
            keepBest(ours, Measure([&](float** in, float** out, int32_t n)
                                   { plugin->processReplacing(plugin, in, out, n); },
                                   block));
            keepBest(alone, Measure([&](float** in, float** out, int32_t n)
                                    { engine.Process(nullptr, in, out, n); },
                                    block));
        }
    }
    Close(plugin);
    // The run's figures are the plug-in's, as in every other run; the equalizer's alone
    // has counters of its own.
    s_figures["Engine/" + std::to_string(block)] = alone;
    Report(state, "Road/" + std::to_string(block), ours);
    state.counters["engine_us"] = alone.meanUs;
    state.counters["road_us"] = ours.meanUs - alone.meanUs;
}

// Runs work in a child process of its own, which loads the library afresh, so that neither the
// other runs' heap nor the other plug-in counts; the two figures it gives come back (the first
// negative when the child gave none).
void InChild(const std::function<void(double figures[2])>& work, double figures[2])
{
    figures[0] = -1.0;
    figures[1] = 0.0;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        double result[2] = {-1.0, 0.0};
        work(result);
        if (write(pipeEnds[1], result, sizeof(result)) != sizeof(result))
            _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    if (child > 0)
    {
        if (read(pipeEnds[0], figures, 2 * sizeof(double)) != 2 * sizeof(double))
            figures[0] = -1.0;
        waitpid(child, nullptr, 0);
    }
    close(pipeEnds[0]);
}

// Resident memory and the time to create, open and resume, over 8 instances.
void StartUp(benchmark::State& state, const std::string& path, const std::string& name)
{
    constexpr int32_t Count = 8;
    double figures[2] = {-1.0, 0.0}; // seconds, bytes
    for (auto _ : state)
    {
        InChild(
            [&](double result[2])
            {
                Library library(path);
                if (library.entry == nullptr)
                    return;
                const double before = ResidentBytes();
                const double start = WallSeconds();
                AEffect* effects[Count] = {};
                for (AEffect*& effect : effects)
                    effect = Open(library, 512);
                result[0] = WallSeconds() - start;
                // One block each, as a host's first block touches what the processing uses.
                std::vector<float> buffer(512), left(512), right(512);
                float* in[2] = {buffer.data(), buffer.data()};
                float* out[2] = {left.data(), right.data()};
                for (AEffect* effect : effects)
                {
                    if (effect != nullptr)
                        effect->processReplacing(effect, in, out, 512);
                }
                result[1] = ResidentBytes() - before;
            },
            figures);
    }
    if (figures[0] < 0.0)
    {
        state.SkipWithError((name + " could not be loaded (" + path + "): skipped").c_str());
        return;
    }
    Figures result;
    result.meanUs = figures[0] * 1e6 / Count;
    result.worstUs = figures[1] / Count; // bytes
    s_figures["StartUp/" + name] = result;
    state.counters["start_ms"] = figures[0] * 1e3 / Count;
    state.counters["resident_MB"] = figures[1] / Count / 1e6;
}

void BM_StartUpOurs(benchmark::State& state)
{
    StartUp(state, OurPath(), "Ours");
}

void BM_StartUpLsp(benchmark::State& state)
{
    StartUp(state, LspPath(), "LSP");
}

void BM_EqualizerRatios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_figures.size());
    auto have = [](const std::string& name) { return s_figures.count(name) != 0; };
    std::printf("\n%-28s %10s %10s %10s %10s\n", "run", "realtime", "mean_us", "worst_us", "ratio");
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        for (bool stress : {false, true})
        {
            for (int32_t block : {64, 512})
            {
                const std::string ours = RunName("Ours", mode, stress, block);
                if (!have(ours))
                    continue;
                const Figures& f = s_figures[ours];
                const std::string lsp = RunName("LSP", mode, false, block);
                double ratio = 0.0;
                if (!stress && have(lsp))
                    ratio = f.realtime / s_figures[lsp].realtime;
                std::printf("%-28s %10.1f %10.2f %10.2f %10.2f\n", ours.c_str(), f.realtime,
                            f.meanUs, f.worstUs, ratio);
                if (!stress && have(lsp))
                {
                    const Figures& l = s_figures[lsp];
                    std::printf("%-28s %10.1f %10.2f %10.2f\n", lsp.c_str(), l.realtime, l.meanUs,
                                l.worstUs);
                    state.counters[std::string(ShortNames[mode]) + "_" + std::to_string(block) +
                                   "_over_LSP"] = ratio;
                }
                if (!stress)
                    state.counters[std::string(ShortNames[mode]) + "_" + std::to_string(block) +
                                   "_worst_over_mean"] = f.worstUs / f.meanUs;
            }
        }
        const std::string at64 = RunName("Ours", mode, false, 64);
        const std::string at512 = RunName("Ours", mode, false, 512);
        if (have(at64) && have(at512))
            state.counters[std::string(ShortNames[mode]) + "_64_over_512"] =
                s_figures[at64].realtime / s_figures[at512].realtime;
    }
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        const std::string name = std::string("Turns/") + ShortNames[mode] + "/";
        if (!have(name + "64") || !have(name + "512"))
            continue;
        const double over = s_figures[name + "64"].realtime / s_figures[name + "512"].realtime;
        std::printf("%s at 64 over 512, measured in turns: %.1f / %.1f = %.2f\n", ModeNames[mode],
                    s_figures[name + "64"].realtime, s_figures[name + "512"].realtime, over);
        state.counters[std::string(ShortNames[mode]) + "_64_over_512_in_turns"] = over;
    }
    for (int32_t block : {64, 512})
    {
        const std::string ours = "Road/" + std::to_string(block);
        const std::string engine = "Engine/" + std::to_string(block);
        if (have(ours) && have(engine))
        {
            const double road = s_figures[ours].meanUs - s_figures[engine].meanUs;
            std::printf("audio road per %d-sample block: %.2f us (plug-in %.2f, equalizer %.2f)\n",
                        block, road, s_figures[ours].meanUs, s_figures[engine].meanUs);
            state.counters["road_us_" + std::to_string(block)] = road;
        }
    }
    {
        for (int32_t block : {64, 512})
        {
            const std::string fft = RunName("Ours", 2, false, block);
            const std::string floorName = "TransformFloor/" + std::to_string(block);
            if (!have(fft) || !have(floorName))
                continue;
            const double floor = s_figures[floorName].realtime;
            const double over = floor / s_figures[fft].realtime;
            std::printf("FFT mode at %d over its transform floor (%.1fx real time): %.2f\n", block,
                        floor, over);
            state.counters["FFT_" + std::to_string(block) + "_over_floor"] = over;
        }
    }
    for (const char* who : {"Ours", "LSP"})
    {
        const std::string name = std::string("StartUp/") + who;
        if (have(name))
            std::printf("%-5s: %.2f ms to create, open and resume; %.2f MB resident per instance\n",
                        who, s_figures[name].meanUs * 1e-3, s_figures[name].worstUs / 1e6);
    }
}


// The Linear-phase mode's goals beside LSP. Each goal's figures go here, the last run prints
// them, each against its bound.
struct Goal
{
    std::string what;
    double value = 0.0;
    double bound = 0.0;
    bool atLeast = true; // met when value >= bound, else when value <= bound
};
std::vector<Goal> s_goals;

void AddGoal(const std::string& what, double value, double bound, bool atLeast)
{
    s_goals.push_back({what, value, bound, atLeast});
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The Linear-phase mode with 8 bands over LSP's FIR mode with 8 bell bands at one rate and
// block: the median of the ratios of alternating runs.
void BM_Margin(benchmark::State& state, float rate, int32_t block)
{
    constexpr int32_t Mode = 1;
    AEffect* ours = Open(Ours(), block, rate);
    AEffect* lsp = Open(Lsp(), block, rate);
    if (ours == nullptr || !ConfigureOurs(ours, Mode, List::Bands) || lsp == nullptr ||
        !ConfigureLsp(lsp, Mode))
    {
        state.SkipWithError("the plug-in or LSP (Debian package lsp-plugins-vst) could not be "
                            "loaded or set up");
        Close(ours);
        Close(lsp);
        return;
    }
    std::vector<double> ratios;
    Figures best[2];
    for (auto _ : state)
    {
        for (int32_t turn = 0; turn < 5; ++turn)
        {
            Figures f[2];
            AEffect* const effects[2] = {ours, lsp};
            for (int32_t i = 0; i < 2; ++i)
            {
                AEffect* const effect = effects[i];
                f[i] = Measure([&](float** in, float** out, int32_t n)
                               { effect->processReplacing(effect, in, out, n); },
                               block, rate);
                if (f[i].realtime > best[i].realtime)
                    best[i] = f[i];
            }
            ratios.push_back(f[0].realtime / f[1].realtime);
        }
    }
    Close(ours);
    Close(lsp);
    const double median = Median(ratios);
    state.counters["realtime"] = best[0].realtime;
    state.counters["lsp_realtime"] = best[1].realtime;
    state.counters["median_ratio"] = median;
    char what[128];
    std::snprintf(what, sizeof what, "1 Linear-phase over LSP FIR, %.1f kHz block %d", rate / 1e3,
                  block);
    AddGoal(what, median, 1.3, true);
}

// The first parameter whose name holds the text.
VstInt32 FindParameterHolding(AEffect* effect, const std::string& text)
{
    for (VstInt32 index = 0; index < effect->numParams; ++index)
    {
        if (ParameterName(effect, index).find(text) != std::string::npos)
            return index;
    }
    return -1;
}

// Moves a band's frequency to the given point of a slow sweep of a few per cent around its place.
void SweepBand(AEffect* effect, VstInt32 frequency, float base, float phase)
{
    effect->setParameter(effect, frequency, base + 0.02f * std::sin(phase));
}

// The blocks from a change of the list: the instance runs the 8 bands for over a frame, then
// the list is set and every block is timed over the frames that start within a second of it, as
// one run. Measure's worst block never sees them: its repetitions come long after the warm-up,
// and it runs faster than real time, while the tables of a list are made apart on wall time.
// So these blocks are each started no earlier than a host would start them (the waits are not
// timed). A change meets the frame in progress wherever it falls, and what the frame can do
// with the new list depends on how much of it is left: the runs set the list at positions over
// the whole frame, two runs at each. The figure is the worst over the positions of a run's
// worst block, in the run of the two where it was least (a block the machine's other work
// interrupted counts only if it did so in both). The blocks over half the budget are counted
// in the first run at each position. Automated, the host then sets a band's frequency every
// 16 ms or so, a slow sweep as a drag makes: the list keeps changing over the whole run. Run
// from the list itself (before), nothing changes: the same blocks at the same pace, the steady
// figure a change is held to (blocks that follow a host's pace find less in the caches than
// blocks run back to back).
struct AfterChange
{
    double worstUs = -1.0; // negative when the instance could not be set up
    int32_t overHalf = 0;
};

AfterChange MeasureAfterChange(List list, int32_t block, bool automated, List before = List::Bands)
{
    constexpr int32_t Mode = 1;
    constexpr int32_t Frame = 16384;
    constexpr int32_t After = 3 * Frame;
    constexpr int32_t Runs = 2;
    // Where in the frame the list changes: from its start to its last blocks.
    constexpr double Places[] = {0.0, 0.25, 0.5, 0.625, 0.75, 0.875, 1.0};
    AfterChange result;
    AEffect* effect = Open(Ours(), block);
    if (effect == nullptr)
        return result;
    const VstInt32 frequency = FindParameterHolding(effect, "band 1 - Frequ");
    if (frequency < 0)
    {
        Close(effect);
        return result;
    }
    std::vector<float> left(block), right(block);
    int32_t at = 0;
    int64_t processed = 0; // samples since the instance was opened: the frames' clock
    auto run = [&]
    {
        float* in[2] = {const_cast<float*>(Noise(0).data()) + at,
                        const_cast<float*>(Noise(1).data()) + at};
        float* out[2] = {left.data(), right.data()};
        effect->processReplacing(effect, in, out, block);
        at = (at + block) % (Samples - block);
        processed += block;
    };
    const int32_t blocks = After / block;
    const double budget = block / double(Rate);
    // A drag's moves come at the screen's rate: a change every 16 ms or so.
    const int32_t DragEvery = std::max(1, 768 / block);
    double worstOfPlaces = 0.0;
    for (double place : Places)
    {
        const int32_t position = std::min(static_cast<int32_t>(place * Frame) / block * block,
                                          Frame - 2 * block);
        double least = 1e30;
        for (int32_t repetition = 0; repetition < Runs; ++repetition)
        {
            if (!ConfigureOurs(effect, Mode, before))
            {
                Close(effect);
                return result;
            }
            // A frame of the list before, then on to the place in the frame.
            for (int32_t b = 0; b < Frame / block; ++b)
                run();
            while (processed % Frame != position)
                run();
            if (!ConfigureOurs(effect, Mode, list))
            {
                Close(effect);
                return result;
            }
            const float base = effect->getParameter(effect, frequency);
            const double start = WallSeconds();
            double worst = 0.0;
            for (int32_t b = 0; b < blocks; ++b)
            {
                const double due = start + b * budget;
                if (WallSeconds() < due)
                {
                    const timespec until{static_cast<time_t>(due),
                                         static_cast<long>((due - std::floor(due)) * 1e9)};
                    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
                }
                const double begin = WallSeconds();
                if (automated && b % DragEvery == 0)
                    SweepBand(effect, frequency, base, 0.1f * float(b / DragEvery));
                run();
                const double seconds = WallSeconds() - begin;
                worst = std::max(worst, seconds * 1e6);
                if (repetition == 0 && seconds > 0.5 * budget)
                    ++result.overHalf;
            }
            benchmark::DoNotOptimize(left.data());
            least = std::min(least, worst);
        }
        worstOfPlaces = std::max(worstOfPlaces, least);
    }
    Close(effect);
    result.worstUs = worstOfPlaces;
    return result;
}

// The worst block of the Linear-phase mode with a list of harmonics, as a share of the block's
// budget at 48 kHz: long after the list was set (run back to back, and at the host's pace), over
// the seconds after it is set, and while the host automates a band of it.
void BM_Dropout(benchmark::State& state, List list, int32_t block)
{
    constexpr int32_t Mode = 1;
    BM_Plugin(state, Mode, list, block);
    const std::string name = RunName("Ours", Mode, list, block);
    if (s_figures.count(name) == 0)
        return;
    const AfterChange change = MeasureAfterChange(list, block, false);
    const AfterChange automated = MeasureAfterChange(list, block, true);
    const AfterChange paced = MeasureAfterChange(list, block, false, list);
    if (change.worstUs < 0.0 || automated.worstUs < 0.0 || paced.worstUs < 0.0)
    {
        state.SkipWithError("the plug-in library could not be loaded or set up");
        return;
    }
    const double budget = block / double(Rate);
    const double share = s_figures[name].worstUs * 1e-6 / budget;
    const double changeShare = change.worstUs * 1e-6 / budget;
    const double pacedShare = paced.worstUs * 1e-6 / budget;
    state.counters["worst_share"] = share;
    state.counters["paced_worst_share"] = pacedShare;
    state.counters["change_worst_share"] = changeShare;
    state.counters["change_over_half"] = change.overHalf;
    const double automatedShare = automated.worstUs * 1e-6 / budget;
    state.counters["automated_worst_share"] = automatedShare;
    state.counters["automated_over_half"] = automated.overHalf;
    const std::string what = std::string(list == List::Stress ? "stress list" : "16 harmonics") +
                             ", block " + std::to_string(block);
    const double bound = block <= 64 ? 0.5 : 0.25;
    AddGoal("2 worst block over budget, " + what, share, bound, false);
    AddGoal("2 worst block over budget at the host's pace, " + what, pacedShare, bound, false);
    AddGoal("2 worst block over budget after a change, " + what, changeShare, bound, false);
    AddGoal("2 worst block over budget while automated, " + what, automatedShare, bound, false);
}

// The Linear-phase mode with 8 bands (or one band of 16 harmonics), a band's frequency set by
// the host before every block, beside the same mode static, in turns.
void BM_Automated(benchmark::State& state, List list, int32_t block)
{
    constexpr int32_t Mode = 1;
    AEffect* effects[2] = {Open(Ours(), block), Open(Ours(), block)};
    const bool ready = effects[0] != nullptr && effects[1] != nullptr &&
                       ConfigureOurs(effects[0], Mode, list) &&
                       ConfigureOurs(effects[1], Mode, list);
    const VstInt32 frequency = ready ? FindParameterHolding(effects[1], "band 1 - Frequ") : -1;
    if (frequency < 0)
    {
        state.SkipWithError("the plug-in could not be loaded or set up, or has no frequency 1");
        for (AEffect* effect : effects)
            Close(effect);
        return;
    }
    const float base = effects[1]->getParameter(effects[1], frequency);
    Figures best[2];
    for (auto _ : state)
    {
        for (int32_t turn = 0; turn < 3; ++turn)
        {
            for (int32_t i = 0; i < 2; ++i)
            {
                AEffect* const effect = effects[i];
                int32_t blocks = 0;
                const Figures next = Measure(
                    [&](float** in, float** out, int32_t n)
                    {
                        if (i == 1)
                            SweepBand(effect, frequency, base, 0.01f * float(blocks++));
                        effect->processReplacing(effect, in, out, n);
                    },
                    block);
                if (next.realtime > best[i].realtime)
                    best[i] = next;
            }
        }
    }
    for (AEffect* effect : effects)
        Close(effect);
    const double speed = best[1].realtime / best[0].realtime;
    const double share = best[1].worstUs * 1e-6 / (block / double(Rate));
    state.counters["static_realtime"] = best[0].realtime;
    state.counters["realtime"] = best[1].realtime;
    state.counters["over_static"] = speed;
    state.counters["worst_share"] = share;
    const std::string what = std::string(list == List::Bands ? "8 bands" : "16 harmonics") +
                             " automated every " + std::to_string(block) + "-block";
    AddGoal("3 " + what + ", speed over static", speed, 0.5, true);
    // The automation goal bounds the worst block of the mode's 8 bands. The frames of a band of
    // harmonics that keeps changing make their own tables and catch up with them: it is held to
    // the bound of the dropout goal for harmonics, which covers their automation.
    if (list == List::Bands)
        AddGoal("3 " + what + ", worst block over budget", share, 0.25, false);
    else
        AddGoal("2 " + what + ", worst block over budget", share, 0.5, false);
}

// Resident memory per instance of a mode with 8 bands after a second of audio, over 8
// instances made after a first one was run and closed.
void BM_Memory(benchmark::State& state, int32_t mode)
{
    constexpr int32_t Count = 8;
    constexpr int32_t Block = 512;
    double figures[2] = {-1.0, 0.0}; // bytes, unused
    for (auto _ : state)
    {
        InChild(
            [&](double result[2])
            {
                Library library(OurPath());
                if (library.entry == nullptr)
                    return;
                std::vector<float> left(Block), right(Block);
                const auto second = [&](AEffect* const* effects, int32_t count)
                {
                    for (int32_t done = 0; done < int32_t(Rate); done += Block)
                    {
                        float* in[2] = {const_cast<float*>(Noise(0).data()) + done,
                                        const_cast<float*>(Noise(1).data()) + done};
                        float* out[2] = {left.data(), right.data()};
                        for (int32_t i = 0; i < count; ++i)
                            effects[i]->processReplacing(effects[i], in, out, Block);
                    }
                };
                // One instance first, closed again: what the process makes once for every
                // instance (shared tables, code touched) is not an instance's.
                AEffect* first = Open(library, Block);
                if (first == nullptr || !ConfigureOurs(first, mode, List::Bands))
                    return;
                second(&first, 1);
                Close(first);
                const double before = ResidentBytes();
                AEffect* effects[Count] = {};
                for (AEffect*& effect : effects)
                {
                    effect = Open(library, Block);
                    if (effect == nullptr || !ConfigureOurs(effect, mode, List::Bands))
                        return;
                }
                second(effects, Count);
                result[0] = (ResidentBytes() - before) / Count;
            },
            figures);
    }
    const double bytes = figures[0];
    if (bytes < 0.0)
    {
        state.SkipWithError("the plug-in could not be loaded or set up");
        return;
    }
    state.counters["resident_MB"] = bytes / 1e6;
    AddGoal(std::string("4 resident MB per instance after a second, ") + ModeNames[mode],
            bytes / 1e6, 4.0, false);
}

void BM_Goals(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_goals.size());
    double load[3] = {};
    const int loads = getloadavg(load, 3);
    std::printf("\nLinear-phase goals (machine load %.2f %.2f %.2f over 1, 5, 15 min):\n",
                loads > 0 ? load[0] : -1.0, loads > 1 ? load[1] : -1.0, loads > 2 ? load[2] : -1.0);
    int32_t met = 0;
    for (const Goal& goal : s_goals)
    {
        const bool ok = goal.atLeast ? goal.value >= goal.bound : goal.value <= goal.bound;
        met += ok ? 1 : 0;
        std::printf("  %-66s %8.3f %s %5.2f  %s\n", goal.what.c_str(), goal.value,
                    goal.atLeast ? ">=" : "<=", goal.bound, ok ? "met" : "NOT MET");
    }
    state.counters["goals_met"] = met;
    state.counters["goals"] = double(s_goals.size());
}

void Register()
{
    // Start-up first, while the process has loaded neither library.
    benchmark::RegisterBenchmark("BM_StartUp/Ours", BM_StartUpOurs)->Iterations(1);
    benchmark::RegisterBenchmark("BM_StartUp/LSP", BM_StartUpLsp)->Iterations(1);
    // So is the memory of each mode: the heap other runs freed would take the instances in.
    for (int32_t mode = 0; mode < 3; ++mode)
        benchmark::RegisterBenchmark((std::string("BM_Memory/") + ShortNames[mode]).c_str(),
                                     BM_Memory, mode)
            ->Iterations(1);
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        for (int32_t block : {64, 512})
        {
            const std::string suffix = std::string(ShortNames[mode]) + "/" + std::to_string(block);
            benchmark::RegisterBenchmark(("BM_Compared/" + suffix).c_str(), BM_Compared, mode,
                                         block)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ("BM_Plugin/" + std::string(ShortNames[mode]) + "Stress/" + std::to_string(block))
                    .c_str(),
                BM_Plugin, mode, List::Stress, block)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (int32_t mode = 0; mode < 3; ++mode)
        benchmark::RegisterBenchmark((std::string("BM_BlockSizes/") + ShortNames[mode]).c_str(),
                                     BM_BlockSizes, mode)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    if (std::getenv("VELLUMBRA_BENCH_OTHER") != nullptr)
        benchmark::RegisterBenchmark("BM_Builds", BM_Builds)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (int32_t block : {64, 512})
        benchmark::RegisterBenchmark(("BM_Road/" + std::to_string(block)).c_str(), BM_Road, block)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EqualizerRatios", BM_EqualizerRatios)->Iterations(1);
    // The Linear-phase goals: the margin over LSP at each configuration, the worst blocks with
    // harmonics and automation, then their summary with the memory's.
    const struct
    {
        float rate;
        int32_t block;
    } margins[] = {{44100.0f, 256}, {48000.0f, 64}, {48000.0f, 512}, {96000.0f, 128},
                   {192000.0f, 1024}};
    for (const auto& margin : margins)
        benchmark::RegisterBenchmark(("BM_Margin/" + std::to_string(int32_t(margin.rate)) + "/" +
                                      std::to_string(margin.block))
                                         .c_str(),
                                     BM_Margin, margin.rate, margin.block)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (List list : {List::Harmonics, List::Stress})
    {
        for (int32_t block : {64, 128, 512})
            benchmark::RegisterBenchmark((std::string("BM_Dropout/") +
                                          (list == List::Stress ? "Stress/" : "Harmonics/") +
                                          std::to_string(block))
                                             .c_str(),
                                         BM_Dropout, list, block)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    for (List list : {List::Bands, List::Harmonics})
        benchmark::RegisterBenchmark(
            (std::string("BM_Automated/") + (list == List::Bands ? "Bands" : "Harmonics") + "/64")
                .c_str(),
            BM_Automated, list, 64)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Goals", BM_Goals)->Iterations(1);
}

[[maybe_unused]] const int s_registered = (Register(), 0);

} // namespace
