// vst_run: a command-line VST 2.4 host for the plug-in library. It loads the library with
// dlopen, creates the effect through VSTPluginMain alone, sets parameters by name, runs a WAV
// file through it and writes the result as WAV, then prints the latency and the real-time
// factor. Without an input file it first writes a short test signal and processes that.
//
//   vst_run PLUGIN.so [--in IN.wav] [--out OUT.wav] [--block N] [--list] [name=value ...]
//
// Values are normalised (0 to 1). A name matches the host-visible parameter name, which the
// interface cuts to 24 bytes: a longer name matches when it begins with the visible one, and
// a number that names no parameter is the index --list shows. The output is aligned with the
// input: the plug-in's latency is taken off its start.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "services/YFile.h"
#include "tools/command_line.h"
#include "tools/vst_host.h"
#include "tools/wav_writer.h"

using namespace VstHost;

namespace
{
struct Options
{
    std::string plugin;
    std::string input;
    std::string output = "vellumbra-out.wav";
    int32_t block = 512;
    bool list = false;
    std::vector<std::pair<std::string, float>> parameters;
};

Options Parse(int argc, char** argv)
{
    Options options;
    CommandLine line(
        argc, argv, "vst_run",
        "PLUGIN.so [--in IN.wav] [--out OUT.wav] [--block N] [--list] [name=value ...]");
    for (std::string argument; line.Next(argument);)
    {
        if (argument == "--in")
            options.input = line.Value();
        else if (argument == "--out")
            options.output = line.Value();
        else if (argument == "--block")
            options.block = std::atoi(line.Value().c_str());
        else if (argument == "--list")
            options.list = true;
        else if (argument.find('=') != std::string::npos)
        {
            const size_t equals = argument.find('=');
            char* end = nullptr;
            const std::string text = argument.substr(equals + 1);
            const float value = std::strtof(text.c_str(), &end);
            if (text.empty() || *end != 0 || !(value >= 0.0f && value <= 1.0f))
                line.Fail("a parameter value is a number from 0 to 1: " + argument);
            options.parameters.emplace_back(argument.substr(0, equals), value);
        }
        else if (options.plugin.empty())
            options.plugin = argument;
        else
            line.Fail("unknown argument " + argument);
    }
    if (options.plugin.empty())
        line.Fail("no plug-in library given");
    if (options.block < 1 || options.block > 65536)
        line.Fail("the block size is 1 to 65536");
    return options;
}

std::string Text(const YString& text)
{
    return YFile::ToSystemPath(text);
}

// Two seconds of a sine sweep from 40 Hz to 16 kHz on the left, a 1 kHz tone on the right.
std::vector<std::vector<float>> TestSignal(uint32_t rate)
{
    const size_t frames = 2 * rate;
    std::vector<std::vector<float>> signal(2, std::vector<float>(frames));
    const double seconds = static_cast<double>(frames) / rate;
    const double k = std::log(16000.0 / 40.0) / seconds;
    for (size_t n = 0; n < frames; ++n)
    {
        const double t = static_cast<double>(n) / rate;
        const double phase = 2.0 * M_PI * 40.0 * (std::exp(k * t) - 1.0) / k;
        signal[0][n] = static_cast<float>(0.5 * std::sin(phase));
        signal[1][n] = static_cast<float>(0.25 * std::sin(2.0 * M_PI * 1000.0 * t));
    }
    return signal;
}

int Run(const Options& options)
{
    AEffect* effect = CreateEffect(LoadEntry(options.plugin));

    char name[64] = {};
    Dispatch(effect, effGetEffectName, 0, 0, name);
    std::printf("%s: %d inputs, %d outputs, %d parameters\n", name, effect->numInputs,
                effect->numOutputs, effect->numParams);
    if (options.list)
    {
        for (VstInt32 index = 0; index < effect->numParams; ++index)
        {
            std::printf("  %3d %-24s = %.4f (%s)\n", index, ParameterName(effect, index).c_str(),
                        effect->getParameter(effect, index),
                        ParameterDisplay(effect, index).c_str());
        }
    }

    // The audio: the input file, or the test signal written first.
    std::vector<std::vector<float>> input;
    uint32_t rate = 44100;
    if (options.input.empty())
    {
        const std::string signalPath = "vellumbra-test-signal.wav";
        input = TestSignal(rate);
        WriteWavFile(signalPath, input, rate);
        std::printf("no input given: wrote the test signal %s\n", signalPath.c_str());
    }
    else
    {
        YAudioData audio;
        audio.LoadWAV(YFile::FromSystemPath(options.input.c_str()));
        rate = static_cast<uint32_t>(std::lround(audio.GetSampleRate()));
        for (int32_t c = 0; c < audio.GetChannelCount(); ++c)
            input.emplace_back(audio.GetChannel(c), audio.GetChannel(c) + audio.GetLength());
    }
    if (input.empty() || input[0].empty())
        throw std::runtime_error("the input holds no audio");

    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    Dispatch(effect, effSetBlockSize, 0, options.block);
    Dispatch(effect, effMainsChanged, 0, 1);
    for (const auto& [wanted, value] : options.parameters)
    {
        const VstInt32 index = FindParameter(effect, wanted);
        if (index < 0)
            throw std::runtime_error("no parameter named " + wanted + " (see --list)");
        effect->setParameter(effect, index, value);
        std::printf("set %s = %.4f (%s)\n", ParameterName(effect, index).c_str(), value,
                    ParameterDisplay(effect, index).c_str());
    }
    const VstInt32 latency = effect->initialDelay;

    // The output keeps the file's channels, at least two, as far as the plug-in has them.
    const size_t frames = input[0].size();
    const size_t total = frames + static_cast<size_t>(std::max(latency, 0));
    BlockRunner runner(effect, options.block);
    std::vector<std::vector<float>> result(
        std::min<size_t>(runner.Outputs(), std::max<size_t>(input.size(), 2)),
        std::vector<float>(total));
    StartTransport(rate);

    const auto start = std::chrono::steady_clock::now();
    for (size_t position = 0; position < total; position += options.block)
    {
        const VstInt32 count =
            static_cast<VstInt32>(std::min<size_t>(options.block, total - position));
        runner.Run(input, position, count);
        for (size_t c = 0; c < result.size(); ++c)
            std::copy(runner.Output(c), runner.Output(c) + count, result[c].begin() + position);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (std::vector<float>& channel : result)
        channel.erase(channel.begin(), channel.begin() + (total - frames));
    WriteWavFile(options.output, result, rate);

    const double audioSeconds = static_cast<double>(frames) / rate;
    std::printf("latency: %d samples (%.2f ms)\n", latency, 1000.0 * latency / rate);
    std::printf("processed %.2f s of audio in %.3f s: real-time factor %.1f\n", audioSeconds,
                seconds, seconds > 0.0 ? audioSeconds / seconds : 0.0);
    std::printf("wrote %s\n", options.output.c_str());

    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    try
    {
        return Run(options);
    }
    catch (const YException& exception)
    {
        std::fprintf(stderr, "vst_run: %s\n", Text(exception.GetMessage()).c_str());
    }
    catch (const std::exception& exception)
    {
        std::fprintf(stderr, "vst_run: %s\n", exception.what());
    }
    return 1;
}
