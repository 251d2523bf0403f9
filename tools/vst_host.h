#pragma once

// The host side of the command-line VST 2.4 hosts: the library loaded with dlopen and the
// effect created through VSTPluginMain alone, a host callback with a playing transport,
// parameters found by name, and buffers as wide as the effect's pins that a block runs
// through.

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/YVst2.h"

namespace VstHost
{
using namespace Vst2;

// The transport every effect of the process hears: 120 bpm in 4/4, playing.
inline VstTimeInfo hostTime{};

inline VstIntPtr Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&hostTime);
    default:
        return 0;
    }
}

inline void StartTransport(double rate)
{
    hostTime = VstTimeInfo{};
    hostTime.sampleRate = rate;
    hostTime.tempo = 120.0;
    hostTime.timeSigNumerator = 4;
    hostTime.timeSigDenominator = 4;
    hostTime.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
}

inline VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The library's entry; the library stays loaded for the rest of the process.
inline VstPluginMainProc LoadEntry(const std::string& path)
{
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    if (entry == nullptr)
        throw std::runtime_error("the library " + path + " exports no VSTPluginMain");
    return entry;
}

inline AEffect* CreateEffect(VstPluginMainProc entry)
{
    AEffect* effect = entry(&Callback);
    if (effect == nullptr || effect->magic != kEffectMagic)
        throw std::runtime_error("the plug-in could not be created");
    return effect;
}

inline std::string ParameterName(AEffect* effect, VstInt32 index)
{
    char name[64] = {};
    Dispatch(effect, effGetParamName, index, 0, name);
    return name;
}

inline std::string ParameterDisplay(AEffect* effect, VstInt32 index)
{
    char display[64] = {};
    Dispatch(effect, effGetParamDisplay, index, 0, display);
    return display;
}

// The parameter of that name, -1 for none. The interface cuts names to 24 bytes: a longer
// name matches when it begins with the visible one, and a number that names no parameter is
// the index.
inline VstInt32 FindParameter(AEffect* effect, const std::string& wanted)
{
    VstInt32 found = -1;
    for (VstInt32 index = 0; index < effect->numParams; ++index)
    {
        const std::string name = ParameterName(effect, index);
        if (name == wanted)
            return index;
        if (found < 0 && !name.empty() && wanted.size() > name.size() &&
            wanted.compare(0, name.size(), name) == 0)
            found = index;
    }
    if (found < 0 && !wanted.empty() &&
        wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() < 6)
    {
        const VstInt32 index = std::atoi(wanted.c_str());
        if (index < effect->numParams)
            found = index;
    }
    return found;
}

// Host buffers as wide as the effect's pins, for blocks of up to the largest size.
class BlockRunner
{
public:
    BlockRunner(AEffect* effect, VstInt32 largestBlock)
        : m_effect(effect), m_in(std::max(effect->numInputs, 0), std::vector<float>(largestBlock)),
          m_out(std::max(effect->numOutputs, 1), std::vector<float>(largestBlock)),
          m_inPointers(std::max<size_t>(m_in.size(), 1), nullptr), m_outPointers(m_out.size())
    {
    }

    // Runs count frames of the signal from position, the transport there. A mono signal
    // feeds both main inputs; side-chain inputs and frames past the signal's end hear
    // silence.
    void Run(const std::vector<std::vector<float>>& signal, size_t position, VstInt32 count)
    {
        const size_t frames = signal.empty() ? 0 : signal[0].size();
        for (size_t c = 0; c < m_in.size(); ++c)
        {
            const std::vector<float>* source =
                signal.empty() ? nullptr : &signal[std::min(c, signal.size() - 1)];
            for (VstInt32 n = 0; n < count; ++n)
            {
                const size_t at = position + n;
                m_in[c][n] = c < 2 && at < frames ? (*source)[at] : 0.0f;
            }
            m_inPointers[c] = m_in[c].data();
        }
        for (size_t c = 0; c < m_out.size(); ++c)
            m_outPointers[c] = m_out[c].data();
        hostTime.samplePos = static_cast<double>(position);
        hostTime.ppqPos =
            static_cast<double>(position) / hostTime.sampleRate * hostTime.tempo / 60.0;
        m_effect->processReplacing(m_effect, m_inPointers.data(), m_outPointers.data(), count);
    }

    size_t Outputs() const { return m_out.size(); }
    // The last block's output of a channel.
    const float* Output(size_t channel) const { return m_out[channel].data(); }

private:
    AEffect* m_effect;
    std::vector<std::vector<float>> m_in;
    std::vector<std::vector<float>> m_out;
    std::vector<float*> m_inPointers;
    std::vector<float*> m_outPointers;
};
} // namespace VstHost
