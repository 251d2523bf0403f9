// The settings record in a settings tree: the "Analyzer" element of the equalizer's state,
// the analyzer presets and, for the curve alone, the prefilter presets.

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

// A number, written unless it is the default. Host state, presets and clipboards are outside
// input: every value read is held inside the range the settings window offers.
template <typename Number>
void StoreNumber(const YXMLArchive& a, const YString& name, Number& value, Number defaultValue,
                 Number low, Number high)
{
    // The settings window's controls read and write the fields on the GUI thread meanwhile.
    if (a.IsReading())
    {
        if constexpr (std::is_same_v<Number, double>)
            YRelaxedStore(value, std::clamp(a.ReadDouble(name, defaultValue), low, high));
        else
            YRelaxedStore(value, std::clamp(a.ReadInt32(name, defaultValue), low, high));
    }
    else if constexpr (std::is_same_v<Number, double>)
    {
        a.WriteDoubleOrRemove(name, YRelaxedLoad(value), defaultValue);
    }
    else
    {
        a.WriteIntegerOrRemove(name, YRelaxedLoad(value), defaultValue);
    }
}

// A switch written always and kept as it is when missing.
template <typename Flag> void StoreKept(const YXMLArchive& a, const YString& name, Flag& value)
{
    if (a.IsReading())
    {
        if (a.Item->HasAttribute(name))
            YRelaxedStoreIfScalar<Flag>(value, a.ReadInt32(name, 0) != 0);
    }
    else
    {
        a.Item->SetIntAttribute(name, YRelaxedLoadIfScalar(value) ? 1 : 0);
    }
}

// A switch written only when on; missing is off.
void StoreOn(const YXMLArchive& a, const YString& name, bool& value)
{
    if (a.IsReading())
        YRelaxedStore(value, a.ReadInt32(name, 0) != 0);
    else if (YRelaxedLoad(value))
        a.Item->SetIntAttribute(name, 1);
    else
        a.Item->RemoveAttribute(name);
}

void StoreColor(const YXMLArchive& a, const YString& name, YColor& color)
{
    if (a.IsReading())
    {
        if (a.Item->HasAttribute(name))
            color = YColor::FromText(a.Item->GetCachedAttribute());
    }
    else
    {
        a.Item->SetAttribute(name, color.ToText());
    }
}

// The older keys held the size itself: the number of halvings while above 1.
int32_t Halvings(const YString& text)
{
    int64_t value = YStringConversion::StringToInteger(text, 10);
    int32_t count = 0;
    while (value > 1)
    {
        value /= 2;
        ++count;
    }
    return count;
}

// A numbered name ("Processor" and the kind, "Color" and the index).
YString Numbered(const YString& name, int32_t index)
{
    return YString::Concat(name, YString::FromInteger(index));
}

} // namespace

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::StorePrefilterCurve(bool saving, YXMLItem& element)
{
    YEnvelope& curve = m_prefilterCurve;
    YSynchronizerLocker display(m_displayLock);
    if (saving)
    {
        // A reused element must not keep the points of an earlier save.
        element.RemoveSubItems("Point");
        curve.Serialize(YXMLArchive{1, &element});
        return;
    }
    // The ranges are written for the readers of the format but not read: the curve keeps
    // its own, and loaded points are held inside them.
    curve.SerializeRanges = 0;
    curve.Serialize(YXMLArchive{0, &element});
    curve.SerializeRanges = 1;
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::Store(bool saving, YXMLItem& element)
{
    Settings& s = m_settings;
    const YXMLArchive a{static_cast<uint8_t>(saving ? 1 : 0), &element};
    const bool reading = !saving;

    StoreKept(a, "Enabled", s.enabled);
    StoreKept(a, "UseSideChain", s.useSideChain);
    StoreKept(a, "Pre", s.pre);
    StoreNumber(a, "Slope", s.slope, 3.0, -9.0, 9.0);
    StoreNumber(a, "Gain", s.gain, 0.0, -48.0, 48.0);
    StoreNumber(a, "Deharmonize", s.deharmonize, 0.0, 0.0, 1.0);
    StoreNumber(a, "Decay", s.decay, 0.0, 0.0, 1.0);
    if (reading)
    {
        YRelaxedStore(s.channelMode,
                      element.HasAttribute("AnalyzerChannelMode")
                          ? YParseSpectralAnalyzerChannelMode(element.GetCachedAttribute())
                          : int32_t{YSpectralAnalyzerChannelMix});
    }
    else
    {
        element.SetAttribute("AnalyzerChannelMode",
                             YSpectralAnalyzerChannelModeNames.Text(s.channelMode));
    }
    if (reading)
        YRelaxedStore(s.normalize, a.ReadInt32("Normalize", 1) != 0);
    else if (YRelaxedLoad(s.normalize))
        element.RemoveAttribute("Normalize");
    else
        element.SetIntAttribute("Normalize", 0);
    bool frozen = this->IsFrozen();
    StoreOn(a, "Freeze", frozen);
    StoreOn(a, "SuperResolution", s.superResolution);
    StoreNumber(a, "ViewType", s.viewType, 0, 0, 2);
    StoreNumber(a, "Alpha", s.alpha, 1.0, 0.0, 1.0);
    StoreNumber(a, "AverageLength", s.averageLength, 0.1, 0.0, 1.0);
    StoreNumber(a, "Smoothness", s.smoothness, 0.01, 0.0, 0.2);
    StoreNumber(a, "TimeResolution", s.timeResolution, 0.0, 0.0, 1.0);
    double peakAmount = this->GetPeakDetectionAmount();
    double peakThreshold = this->GetPeakDetectionThreshold();
    StoreNumber(a, "PeakDetection", peakAmount, 0.0, 0.0, 1.0);
    StoreNumber(a, "PeakDetectionThreshold", peakThreshold, -40.0, -100.0, 0.0);
    StoreOn(a, "MaximizedSmoothing", s.maximizedSmoothing);
    StoreKept(a, "EnableWhenHidden", s.enableWhenHidden);
    if (reading)
    {
        this->SetFrozen(frozen);
        this->SetPeakDetection(peakAmount, peakThreshold);
        SetSmoothness(s.smoothness);
    }
    StoreNumber(a, "ResolutiondB", s.resolutionDb, -60, -180, -30);
    StoreNumber(a, "FFTSizePow", s.fftSizePow, 12, 10, 18);
    StoreNumber(a, "OverlapPow", s.overlapPow, 2, 0, 12);
    if (reading)
    {
        // The older keys come after the current ones and win.
        if (element.HasAttribute("FFTSize"))
            YRelaxedStore(s.fftSizePow, std::clamp(Halvings(element.GetCachedAttribute()), 10, 18));
        if (element.HasAttribute("Overlap"))
            YRelaxedStore(s.overlapPow, std::clamp(Halvings(element.GetCachedAttribute()), 0, 12));
        YRelaxedStore(s.windowType, element.HasAttribute("WindowType")
                                        ? YParseSignalWindowType(element.GetCachedAttribute())
                                        : int32_t{YSignalWindowHann});
    }
    else
    {
        // Left behind, an older key would override the value saved here.
        element.RemoveAttribute("FFTSize");
        element.RemoveAttribute("Overlap");
        element.RemoveAttribute("ShowComparison");
        element.SetAttribute("WindowType", YSignalWindowTypeNames.Text(s.windowType));
    }
    StoreOn(a, "ComparisonEnable", s.comparisonEnable);
    if (reading && element.HasAttribute("ShowComparison"))
        YRelaxedStore(s.comparisonEnable, a.ReadInt32("ShowComparison", 0) != 0);

    YXMLItem* prefiltering = element.GetOrAddSubItem("Prefiltering");
    StorePrefilterCurve(saving, *prefiltering);
    StoreNumber(YXMLArchive{a.Direction, prefiltering}, "Depth", s.prefilterDepth, 1.0, 0.0, 1.0);

    const auto storeOptions = [](const YXMLArchive& item, ProcessorOptions& options, bool kind)
    {
        if (kind)
            StoreKept(item, "Enabled", options.enabled);
        StoreKept(item, "Fill", options.fill);
        StoreKept(item, "Peaks", options.peaks);
        StoreKept(item, "ShowColorValues", options.showColorValues);
        StoreKept(item, "ShowColorValuesFill", options.showColorValuesFill);
        StoreKept(item, "OverrideColor", options.overrideColor);
        StoreColor(item, "Color", options.color);
    };
    for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
    {
        YXMLItem* processor = element.GetOrAddSubItem(Numbered("Processor", kind));
        storeOptions(YXMLArchive{a.Direction, processor}, s.processors[kind], true);
    }
    if (s.comparisonEnable)
    {
        YXMLItem* comparison = element.GetOrAddSubItem("Comparison");
        {
            // The comparison graph copies the spectrum while it paints.
            YSynchronizerLocker display(m_displayLock);
            StoreSpectrumData(m_comparison, saving, *comparison);
        }
        storeOptions(YXMLArchive{a.Direction, comparison}, s.comparison, false);
    }

    const YXMLArchive sonogram{a.Direction, element.GetOrAddSubItem("Sonogram")};
    StoreKept(sonogram, "Enabled", s.sonogramEnabled);
    StoreNumber(sonogram, "Alpha", s.sonogramAlpha, 0.5, 0.0, 1.0);

    const YXMLArchive colors{a.Direction, element.GetOrAddSubItem("Colors")};
    for (int32_t i = 0; i < ScaleColorCount; ++i)
    {
        StoreColor(colors, Numbered("Color", i), s.scaleColors[i]);
    }
}

template void YSpectralAnalyzerAdvancedT<float, 1024>::StorePrefilterCurve(bool, YXMLItem&);
template void YSpectralAnalyzerAdvancedT<float, 1024>::Store(bool, YXMLItem&);
