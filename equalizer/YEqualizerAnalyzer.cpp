#include "equalizer/YEqualizerAnalyzer.h"

#include "foundation/YStringConversion.h"

namespace
{

bool ReadFlag(const YXMLItem& node, const YString& name, bool fallback)
{
    return YStringConversion::StringToInteger(
               node.GetAttribute(name, YString::FromInteger(fallback ? 1 : 0)), 10) != 0;
}

} // namespace

YEqualizerAnalyzer::YEqualizerAnalyzer() : m_settings("Analyzer")
{
    WriteSettings();
}

void YEqualizerAnalyzer::WriteSettings()
{
    m_settings.SetIntAttribute("Enabled", enabled ? 1 : 0);
    m_settings.SetIntAttribute("Pre", pre ? 1 : 0);
    m_settings.SetIntAttribute("EnableWhenHidden", enableWhenHidden ? 1 : 0);
    m_settings.SetDoubleAttribute("Alpha", alpha);
}

void YEqualizerAnalyzer::Feed(const float* const* channels, int32_t count, int32_t channelCount)
{
    if (!enabled || channels == nullptr || count < 1 || channelCount < 1)
        return;
    fedSamples += static_cast<uint64_t>(count);
}

void YEqualizerAnalyzer::FeedSilence(uint32_t count)
{
    if (enabled)
        fedSamples += count;
}

void YEqualizerAnalyzer::Store(YXMLItem& node, bool saving)
{
    if (saving)
    {
        WriteSettings();
        const YString name = node.GetName();
        node.Assign(m_settings);
        node.SetName(name);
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
