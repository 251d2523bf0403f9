#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/hosts/TestProductState.h"
#include "tests/support/YOwnTestHome.h"

// What the host-call targets draw from their input: the values a host may pass, the usual ones
// beside the absurd ones, and the audio buffers of one block in the shapes hosts give them.

// With VELLUMBRA_FUZZ_TRACE set, a replayed input names its calls on stderr, by the number
// of their case.
inline void YFuzzTraceCall(uint8_t call)
{
    static const bool trace = std::getenv("VELLUMBRA_FUZZ_TRACE") != nullptr;
    if (trace)
        fprintf(stderr, "call %d\n", call % 24);
}

// A normalised value: in range, at its ends, beyond them, not finite, or a step of 1/255.
inline double YFuzzNormalized(YFuzzInput& input)
{
    constexpr double Odd[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              -1.0,
                              2.0,
                              1e30,
                              -1e30,
                              1.0000001,
                              1e-40,
                              5e-324,
                              -1e-40,
                              0.0,
                              1.0};
    const uint8_t choice = input.TakeByte();
    if (choice < 2 * std::size(Odd))
        return Odd[choice % std::size(Odd)];
    return input.TakeByte() / 255.0;
}

// A sample rate as hosts announce it, or none that could be one.
inline double YFuzzSampleRate(YFuzzInput& input)
{
    constexpr double Rates[] = {44100.0,
                                48000.0,
                                96000.0,
                                192000.0,
                                8000.0,
                                22050.0,
                                0.0,
                                -44100.0,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                1e9,
                                1.0,
                                100.5,
                                101.0,
                                44100.4,
                                768000.0};
    return Rates[input.TakeByte() % std::size(Rates)];
}

// The largest block a host announces: usual sizes, none, negative, odd and absurd ones.
inline int32_t YFuzzAnnouncedBlock(YFuzzInput& input)
{
    constexpr int32_t Sizes[] = {64,   256,  512, 1024, 4096, 0, -1, 1, 3, 17, 8192, 32768,
                                 1 << 20, std::numeric_limits<int32_t>::max(),
                                 std::numeric_limits<int32_t>::min(), 2048};
    return Sizes[input.TakeByte() % std::size(Sizes)];
}

// The frames of one block, at most YFuzzAudio::Longest; the announced maximum plays no part.
inline int32_t YFuzzFrames(YFuzzInput& input)
{
    constexpr int32_t Frames[] = {0, 1, 2, 3, 16, 63, 64, 65, 128, 256, 511, 1024, 1025, 4096,
                                  8192, -1};
    const uint8_t choice = input.TakeByte();
    if (choice < 3 * std::size(Frames))
        return Frames[choice % std::size(Frames)];
    return 1 + input.TakeByte() * 4;
}

// An index among count things: inside, just outside, or far outside.
inline int32_t YFuzzIndex(YFuzzInput& input, int32_t count)
{
    const uint8_t choice = input.TakeByte();
    switch (choice % 8)
    {
    case 0:
        return -1;
    case 1:
        return count;
    case 2:
        return count + 1;
    case 3:
        return std::numeric_limits<int32_t>::max();
    case 4:
        return std::numeric_limits<int32_t>::min();
    default:
        return count > 0 ? input.TakeByte() % count : 0;
    }
}

// Bytes a host hands over as a saved state: random ones of the input's own.
inline std::vector<uint8_t> YFuzzBytes(YFuzzInput& input)
{
    const size_t length = input.TakeByte();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back(input.TakeByte());
    return bytes;
}

// The channel buffers of one block and the pointer arrays a host hands over for them. The
// shapes: every channel its own buffer; the outputs over the inputs (in place); no input array;
// a missing input or output channel; two outputs on one buffer. Inputs hold a finite signal;
// the outputs of a replacing block start as NaN, so that one the plug-in leaves unwritten shows,
// those of an accumulating block as silence.
class YFuzzAudio
{
public:
    static constexpr int32_t Longest = 8192;
    enum Shape : uint8_t
    {
        Separate,
        InPlace,
        NoInputs,
        MissingInput,
        MissingOutput,
        SharedOutputs,
        ShapeCount,
    };

    // Buffers for the channels; returns the frames to pass (the frames given, at most Longest).
    int32_t Prepare(int32_t inputs, int32_t outputs, int32_t frames, Shape shape, bool replacing)
    {
        m_shape = shape;
        m_frames = std::max(0, std::min(frames, Longest));
        const size_t length = static_cast<size_t>(std::max(m_frames, 1));
        const size_t count = static_cast<size_t>(std::max({inputs, outputs, 0}));
        m_buffers.assign(2 * count, std::vector<float>(length));
        m_inputs.assign(count + 1, nullptr);
        m_outputs.assign(count + 1, nullptr);
        for (size_t c = 0; c < count; ++c)
        {
            for (size_t i = 0; i < length; ++i)
                m_buffers[c][i] = 0.5f * std::sin(0.05f * static_cast<float>(i) + c);
            const float start = replacing ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
            std::fill(m_buffers[count + c].begin(), m_buffers[count + c].end(), start);
            m_inputs[c] = m_buffers[c].data();
            m_outputs[c] = shape == InPlace ? m_buffers[c].data() : m_buffers[count + c].data();
        }
        if (shape == MissingInput && inputs > 0)
            m_inputs[static_cast<size_t>(inputs - 1)] = nullptr;
        if (shape == MissingOutput && outputs > 0)
            m_outputs[static_cast<size_t>(outputs - 1)] = nullptr;
        if (shape == SharedOutputs && outputs > 1)
            m_outputs[1] = m_outputs[0];
        m_outputCount = outputs;
        return m_frames;
    }
    float** Inputs() { return m_shape == NoInputs ? nullptr : m_inputs.data(); }
    float** Outputs() { return m_outputs.data(); }
    int32_t Frames() const { return m_frames; }

    // Every sample of count output channels given from first on (all by default) is finite;
    // with silent, zero.
    void CheckOutputs(const char* where, int32_t first = 0, int32_t count = -1,
                      bool silent = false) const
    {
        const int32_t end = count < 0 ? m_outputCount : std::min(first + count, m_outputCount);
        for (int32_t c = std::max(first, 0); c < end; ++c)
        {
            const float* samples = m_outputs[static_cast<size_t>(c)];
            if (samples == nullptr)
                continue;
            for (int32_t i = 0; i < m_frames; ++i)
                Y_FUZZ_CHECK_TEXT(silent ? samples[i] == 0.0f : std::isfinite(samples[i]),
                                  (std::string(where) + ": output " + std::to_string(c) +
                                   " sample " + std::to_string(i) + " of " +
                                   std::to_string(m_frames) + " is " + std::to_string(samples[i]))
                                      .c_str());
        }
    }

private:
    Shape m_shape = Separate;
    int32_t m_frames = 0;
    int32_t m_outputCount = 0;
    std::vector<std::vector<float>> m_buffers;
    std::vector<float*> m_inputs;
    std::vector<float*> m_outputs;
};

// The last saved state as a damaged project hands it back: cut short, or with a byte changed.
template <typename Byte> std::vector<Byte> YFuzzDamagedState(std::vector<Byte> state, YFuzzInput& input)
{
    if (state.empty())
        return state;
    if (input.TakeByte() % 2 == 0)
        state.resize(state.size() * input.TakeByte() / 256);
    else
        state[input.TakeByte() % state.size()] ^= static_cast<Byte>(1 + input.TakeByte() % 255);
    return state;
}

// The saved state in the older form, which had no halved gains and kept three bands as
// attributes (here of odd values); empty without a state.
template <typename Byte> std::vector<Byte> YFuzzOlderState(const std::vector<Byte>& state)
{
    if (state.empty())
        return state;
    std::string text = Uncompress(reinterpret_cast<const unsigned char*>(state.data()), state.size());
    const std::string current = " halfgain=\"0\"";
    const size_t at = text.find(current);
    if (at != std::string::npos)
        text.replace(at, current.size(),
                     " parameterhighfreq=\"8000\" parameterhighgain=\"40\" "
                     "parameterlowfreq=\"-5\" parametermiddleq=\"1e300\"");
    const std::vector<unsigned char> older = Compress(text);
    return {older.begin(), older.end()};
}

// The body of a host-call target: in a home of its own and over the headless window system,
// one instance made from the input, as many calls as the input spells (at most 48: enough for
// any order to matter, few enough that an input stays quick), then the instance let go.
template <typename Instance> int YFuzzRunHostCalls(const char* home, const uint8_t* data, size_t size)
{
    static const bool prepared = [home]
    {
        setenv("VELLUMBRA_WINDOW_SYSTEM", "headless", 1);
        UseOwnTestHome(home);
        return true;
    }();
    (void)prepared;
    YFuzzInput input(data, size);
    Instance instance(input);
    for (int call = 0; call < 48 && input.Size() > 0; ++call)
        instance.Call(input);
    return 0;
}
