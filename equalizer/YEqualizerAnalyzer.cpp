/*
 * Holds the analyzer's settings twice: as plain fields, of which the feeds test one, and as an
 * element that carries other attributes from load to save. The feeds only advance a sample
 * counter.
 */
#include "equalizer/YEqualizerAnalyzer.h"

#include "foundation/YStringConversion.h"

namespace
{

// The fallback passes through the same parser as "1" or "0", and a stored "2" also reads as true.
bool ReadFlag(const YXMLItem& node, const YString& name, bool fallback)
{
    return YStringConversion::StringToInteger(
               node.GetAttribute(name, YString::FromInteger(fallback ? 1 : 0)), 10) != 0;
}

} // namespace

YEqualizerAnalyzer::YEqualizerAnalyzer() : m_settings("Analyzer")
{
    WriteSettings(m_settings);
}

void YEqualizerAnalyzer::WriteSettings(YXMLItem& element) const
{
    element.SetIntAttribute("Enabled", enabled ? 1 : 0);
    element.SetIntAttribute("Pre", pre ? 1 : 0);
    element.SetIntAttribute("EnableWhenHidden", enableWhenHidden ? 1 : 0);
    element.SetDoubleAttribute("Alpha", alpha);
}

void YEqualizerAnalyzer::Feed(const float* const* channels, int32_t count, int32_t channelCount)
{
    if (!enabled || channels == nullptr || count < 1 || channelCount < 1)
        return;
    // Added once whatever the channel count: 512 samples on 2 channels add 512.
    fedSamples += static_cast<uint64_t>(count);
}

void YEqualizerAnalyzer::FeedSilence(uint32_t count)
{
    if (enabled)
        fedSamples += count;
}

void YEqualizerAnalyzer::Store(YXMLItem& node, bool saving)
{
    YSynchronizerLocker locked(m_settingsLock);
    if (saving)
    {
        // Read first and set again after Assign, so the node keeps the caller's name.
        const YString name = node.GetName();
        node.Assign(m_settings);
        node.SetName(name);
        // Written last, so fields changed since the load win over the copied attributes.
        WriteSettings(node);
        return;
    }
    m_settings.Assign(node);
    enabled = ReadFlag(node, "Enabled", false);
    pre = ReadFlag(node, "Pre", false);
    enableWhenHidden = ReadFlag(node, "EnableWhenHidden", false);
    alpha = YStringConversion::ToDouble(node.GetAttribute("Alpha", "0.5"));
}

void YEqualizerAnalyzer::ApplySettings(YSynchronizer* sharedLock, int32_t* mode, double rate, bool)
{
    lock = sharedLock;
    editorMode = mode;
    sampleRate = rate;
}
