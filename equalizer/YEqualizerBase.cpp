#include "equalizer/YEqualizerBase.h"

#include <algorithm>
#include <cmath>

#include "equalizer/YHeldLock.h"
#include "foundation/YIdentifiers.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginStoreContext.h"

namespace
{

constexpr double Unset = 1e-50;

// Limits a stored pass-filter position to the graph's range; NaN takes the fallback.
double LimitPosition(double x, double fallback)
{
    if (std::isnan(x))
        return fallback;
    return std::clamp(x, YEqualizerBase::MinFrequencyLog, YEqualizerBase::MaxFrequencyLog);
}

} // namespace

YEqualizerBase::YEqualizerBase() : areas("Areas")
{
    std::fill(std::begin(lastSentBandValues), std::end(lastSentBandValues), -1.0);
    ResetBandPoints(false);
}

YEqualizerBase::~YEqualizerBase() = default;

void YEqualizerBase::NotifyHost(int32_t)
{
}

void YEqualizerBase::UpdateFilters()
{
    m_filtersDirty = true;
    RebuildFilters(true);
}

void YEqualizerBase::ResetBandPoints(bool force)
{
    YSynchronizerLocker lock(modelLock);
    if (!force && bands.Count() == BandCount)
        return;
    while (bands.Count() < BandCount)
        bands.Add(new BandPoint());
    while (bands.Count() > BandCount)
        bands.RemoveAt(bands.Count() - 1);
    for (int32_t i = 0; i < BandCount; ++i)
    {
        BandPoint& band = *bands[i];
        band = BandPoint();
        band.x = MinFrequencyLog + (MaxFrequencyLog - MinFrequencyLog) * (i + 1) / 9.0;
        band.enabled = i == 4;
    }
    bands[0]->type = FilterType::LowShelf;
    bands[BandCount - 1]->type = FilterType::HighShelf;
}

void YEqualizerBase::Store(YPluginStoreContext& context)
{
    if (context.node == nullptr)
        return;
    YXMLItem& node = *context.node;
    YSynchronizerLocker lock(modelLock);
    if (context.saving != 0)
    {
        YXMLItem& graph = *node.GetOrAddSubItem("Graph");
        graph.DeleteSubItems();
        for (BandPoint* band : bands)
            band->Store(*graph.AddSubItem("point"), true);
        node.GetOrAddSubItem("Areas")->Assign(areas);
        if (autoListen.enabled)
            node.SetAttribute("AutoListenEnabled", "1");
        else
            node.RemoveAttribute("AutoListenEnabled");
        if (hasHighPassStage)
        {
            if (std::abs(highPassX - MinFrequencyLog) < Unset)
                node.RemoveAttribute("HighPassF");
            else
                node.SetAttribute("HighPassF", YString::FromDouble(highPassX, 12));
            node.SetAttribute("HighPassType",
                              YHighPassTypeNames.Text(std::clamp(highPassSlope, 0, MaxSlopeIndex)));
        }
        if (hasLowPassStage)
        {
            if (std::abs(lowPassX - MaxFrequencyLog) < Unset)
                node.RemoveAttribute("LowPassF");
            else
                node.SetAttribute("LowPassF", YString::FromDouble(lowPassX, 12));
            node.SetAttribute("LowPassType",
                              YLowPassTypeNames.Text(std::clamp(lowPassSlope, 0, MaxSlopeIndex)));
        }
        return;
    }

    // A stored state names exactly the bands that are on.
    ResetBandPoints(true);
    for (BandPoint* band : bands)
        band->enabled = false;
    YXMLItem::Iterator points;
    points.Begin(node.GetOrAddSubItem("Graph"), "point");
    for (int32_t i = 0; i < bands.Count(); ++i)
    {
        YXMLItem* point = points.Next();
        if (point == nullptr)
            break;
        bands[i]->Store(*point, false);
    }
    for (BandPoint* band : bands)
        band->Limit();
    areas.Assign(*node.GetOrAddSubItem("Areas"));
    ResetBandPoints(false);
    autoListen.enabled =
        node.HasAttribute("AutoListenEnabled") &&
        YStringConversion::StringToInteger(node.GetAttribute("AutoListenEnabled", YString())) != 0;
    if (hasHighPassStage)
    {
        highPassX = node.HasAttribute("HighPassF")
                        ? LimitPosition(YStringConversion::ToDouble(
                                            node.GetAttribute("HighPassF", YString())),
                                        MinFrequencyLog)
                        : MinFrequencyLog;
        if (node.HasAttribute("HighPassType"))
            highPassSlope = std::clamp(
                YParseHighPassType(node.GetAttribute("HighPassType", YString())), 0, MaxSlopeIndex);
    }
    if (hasLowPassStage)
    {
        lowPassX = node.HasAttribute("LowPassF")
                       ? LimitPosition(
                             YStringConversion::ToDouble(node.GetAttribute("LowPassF", YString())),
                             MaxFrequencyLog)
                       : MaxFrequencyLog;
        if (node.HasAttribute("LowPassType"))
            lowPassSlope = std::clamp(
                YParseLowPassType(node.GetAttribute("LowPassType", YString())), 0, MaxSlopeIndex);
    }
}

double YEqualizerBase::GetBandParameter(int32_t index) const
{
    if (index < 0 || index >= BandParameterCount || index / ParametersPerBand >= bands.Count())
        return 0.0;
    const BandPoint& band = *bands[index / ParametersPerBand];
    switch (index % ParametersPerBand)
    {
    case 0:
        return band.enabled ? 1.0 : 0.0;
    case 1:
        return (band.x - MinFrequencyLog) / (MaxFrequencyLog - MinFrequencyLog);
    case 2:
        return (band.y + MaxGain) / (2.0 * MaxGain);
    case 3:
        return band.q;
    case 4:
        return band.type * 0.125;
    case 5:
        return (band.harmonicsDepth + 1.0) / 2.0;
    default:
        return (band.harmonicsSemitones - 1.0) / 47.0;
    }
}

bool YEqualizerBase::RebuildFilters(bool mayWait)
{
    const uint32_t timeout = mayWait ? YSynchronizer::Infinite : 0;
    YHeldLock rebuilding(m_rebuildLock, timeout);
    if (!rebuilding)
        return false;
    m_filtersDirty = false;
    YEqualizerFilterSet& set = m_sets[m_back];
    {
        YHeldLock reading(modelLock, timeout);
        if (!reading)
        {
            m_filtersDirty = true;
            return false;
        }
        BuildSectionLists(set);
    }
    CompleteFilterSet(set);
    m_mainCount = set.main.count;
    m_latest = m_back;
    m_back = m_middle.exchange(m_back | Fresh) & ~Fresh;
    return true;
}

void YEqualizerBase::CompleteFilterSet(YEqualizerFilterSet&)
{
}

const YEqualizerFilterSet& YEqualizerBase::TakePublishedFilters()
{
    if ((m_middle.load() & Fresh) != 0)
        m_front = m_middle.exchange(m_front) & ~Fresh;
    return m_sets[m_front];
}
