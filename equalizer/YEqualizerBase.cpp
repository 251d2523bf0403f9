/*
 * Keeps the equalizer's band model, moves it to and from stored settings, and turns it into filter
 * sets that a reader can take without a lock. Edits and loads change the bands field by field and
 * raise change counts, while ramp steps stay beside the bands in m_bandRamps and never alter them.
 * RebuildFilters reads the model under modelLock into the back set of a triple buffer and
 * publishes it by one atomic exchange; TakePublishedFilters picks it up from there. m_filtersDirty
 * carries a change from whoever made it to the next rebuild.
 */
#include "equalizer/YEqualizerBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "equalizer/YHeldLock.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginStoreContext.h"

namespace
{
// In both tables the position is the slope index: 0 is 6, and from 1 on the number is 12 times the
// index, so 3 is "LP 36". Settings hold these texts, so changing one makes stored slopes
// unreadable.
const char* const s_lowPassTypes[11] = {
    "LP 6",  "LP 12", "LP 24", "LP 36",  "LP 48",  "LP 60",
    "LP 72", "LP 84", "LP 96", "LP 108", "LP 120",
};
const char* const s_highPassTypes[11] = {
    "HP 6",  "HP 12", "HP 24", "HP 36",  "HP 48",  "HP 60",
    "HP 72", "HP 84", "HP 96", "HP 108", "HP 120",
};

constexpr double Unset = 1e-50;

// Limits a stored pass-filter position to the graph's range; NaN takes the fallback.
double LimitPosition(double x, double fallback)
{
    // std::clamp would hand NaN back unchanged, as its comparisons with NaN are false.
    if (std::isnan(x))
        return fallback;
    return std::clamp(x, YEqualizerBase::MinFrequencyLog, YEqualizerBase::MaxFrequencyLog);
}

// One pass stage: its position as "...F" (written unless it is the default; absent reads as
// the default) and its slope as "...Type" by name (always written; absent leaves it).
void StorePassStage(YXMLItem& node, bool saving, const YString& positionName,
                    const YString& slopeName, double fallback, const YNameTable& slopeNames,
                    int32_t (*parseSlope)(const YString&), double& x, int32_t& slope)
{
    if (saving)
    {
        // Leaving the default out loses nothing, since the load below reads a missing position as
        // the same fallback.
        if (std::abs(x - fallback) < Unset)
            node.RemoveAttribute(positionName);
        else
            node.SetDoubleAttribute(positionName, x);
        node.SetAttribute(slopeName,
                          slopeNames.Text(std::clamp(slope, 0, YEqualizerBase::MaxSlopeIndex)));
        return;
    }
    x = node.HasAttribute(positionName)
            ? LimitPosition(YStringConversion::ToDouble(node.GetAttribute(positionName, YString())),
                            fallback)
            : fallback;
    if (node.HasAttribute(slopeName))
        slope = std::clamp(parseSlope(node.GetAttribute(slopeName, YString())), 0,
                           YEqualizerBase::MaxSlopeIndex);
}

} // namespace

const YNameTable YLowPassTypeNames = YNameTable::Of(s_lowPassTypes);
const YNameTable YHighPassTypeNames = YNameTable::Of(s_highPassTypes);

int32_t YParseLowPassType(const YString& text)
{
    return YParseName<s_lowPassTypes>(text);
}

int32_t YParseHighPassType(const YString& text)
{
    return YParseName<s_highPassTypes>(text);
}

YEqualizerBase::YEqualizerBase()
{
    // A setting runs from 0 to 1, so -1 differs from each of them and the first report of a band
    // sends its values.
    std::fill(std::begin(lastSentBandValues), std::end(lastSentBandValues), -1.0);
    for (std::atomic<double>& ramp : m_bandRamps)
        ramp.store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed);
    ResetBandPoints(false);
}

YEqualizerBase::~YEqualizerBase() = default;

void YEqualizerBase::NotifyHost(int32_t)
{
}

void YEqualizerBase::RequestFilters()
{
    // Set before the rebuild, which clears it once it holds its lock.
    m_filtersDirty = true;
    RebuildFilters(true);
}

void YEqualizerBase::ResetBandPoints(bool force)
{
    YSynchronizerLocker lock(modelLock);
    if (!force && bands.Count() == BandCount)
        return;
    NoteBandChange();
    while (bands.Count() < BandCount)
        bands.Add(new BandPoint());
    while (bands.Count() > BandCount)
        bands.RemoveAt(bands.Count() - 1);
    // Host automation and the editor read the bands meanwhile without this lock.
    for (int32_t i = 0; i < BandCount; ++i)
        bands[i]->StoreFrom(DefaultBand(i));
    // Counted once more when every field is in: a reader that looked during the change
    // looks again.
    NoteBandChange();
}

YEqualizerBase::BandPoint YEqualizerBase::DefaultBand(int32_t index)
{
    BandPoint band;
    // The bands sit at ninths of the logarithmic range, leaving both ends free: index 0 at 1/9,
    // index 4 at 5/9, index 7 at 8/9.
    band.x = MinFrequencyLog + (MaxFrequencyLog - MinFrequencyLog) * (index + 1) / 9.0;
    band.enabled = index == 4;
    if (index == 0)
        band.type = FilterType::LowShelf;
    else if (index == BandCount - 1)
        band.type = FilterType::HighShelf;
    return band;
}

void YEqualizerBase::Store(YPluginStoreContext& context, const LoadedBandsStep& completeLoaded)
{
    if (context.node == nullptr)
        return;
    YXMLItem& node = *context.node;
    // ResetBandPoints takes this lock again further down, so the same thread must be able to enter
    // it twice.
    YSynchronizerLocker lock(modelLock);
    if (context.saving != 0)
    {
        YXMLItem& graph = *node.GetOrAddSubItem("Graph");
        graph.DeleteSubItems();
        for (BandPoint* band : bands)
            band->Store(*graph.AddSubItem("point"), true);
        YXMLItem& areasElement = *node.GetOrAddSubItem("Areas");
        areasElement.DeleteSubItems(); // a node saved into again keeps no old areas
        areas.Store(areasElement, true);
        if (autoListen.enabled)
            node.SetAttribute("AutoListenEnabled", "1");
        else
            node.RemoveAttribute("AutoListenEnabled");
        StorePassStages(node, true);
        return;
    }

    // A stored state names exactly the bands that are on. The bands are read and limited
    // aside: host automation reads the model's bands meanwhile without this lock.
    NoteBandChange();
    ResetBandPoints(false);
    BandPoint loaded[BandCount];
    for (int32_t i = 0; i < BandCount; ++i)
    {
        loaded[i] = DefaultBand(i);
        // A band without a point stays off at its default place, while a point without "enabled"
        // turns its band on, as BandPoint::Store reads that absence as 1.
        loaded[i].enabled = false;
    }
    YXMLItem::Iterator points;
    points.Begin(node.GetOrAddSubItem("Graph"), "point");
    for (BandPoint& band : loaded)
    {
        // Points pair with bands by order alone: three points fill bands 0 to 2, and points past
        // the last band are ignored.
        YXMLItem* point = points.Next();
        if (point == nullptr)
            break;
        band.Store(*point, false);
    }
    for (BandPoint& band : loaded)
        band.Limit();
    // Runs after the limiting, so whatever this step writes into the bands must already be in
    // range.
    if (completeLoaded)
        completeLoaded(node, loaded);
    for (int32_t i = 0; i < BandCount; ++i)
        bands[i]->StoreFrom(loaded[i]);
    NoteBandChange();
    areas.Store(*node.GetOrAddSubItem("Areas"), false);
    // The editor's button reads it on the GUI thread while a load runs on another.
    YRelaxedStore(autoListen.enabled, node.HasAttribute("AutoListenEnabled") &&
                                          YStringConversion::StringToInteger(node.GetAttribute(
                                              "AutoListenEnabled", YString())) != 0);
    StorePassStages(node, false);
    // Loaded values count as known, so that later reports send only what moves after the load.
    MarkBandValuesSent();
}

void YEqualizerBase::MarkBandValuesSent()
{
    for (int32_t i = 0; i < BandParameterCount; ++i)
        SetLastSentBandValue(i, GetBandParameter(i));
}

void YEqualizerBase::StorePassStages(YXMLItem& node, bool saving)
{
    if (hasHighPassStage)
        StorePassStage(node, saving, "HighPassF", "HighPassType", MinFrequencyLog,
                       YHighPassTypeNames, YParseHighPassType, highPassX, highPassSlope);
    // Each stage falls back to its own end of the range, the high-pass to the lowest frequency and
    // the low-pass to the highest.
    if (hasLowPassStage)
        StorePassStage(node, saving, "LowPassF", "LowPassType", MaxFrequencyLog, YLowPassTypeNames,
                       YParseLowPassType, lowPassX, lowPassSlope);
}

// Maps a setting of 0 to 1 onto the field's own range; only the type is limited here, so callers
// pass v in range. For the gain, 0.75 gives half of MaxGain; for the semitones, 0 gives 1 and 1
// gives 48.
void YEqualizerBase::StoreBandParameter(BandPoint& band, int32_t parameter, double v) noexcept
{
    switch (parameter)
    {
    case 0:
        StoreBandField(band.enabled, v >= 0.5);
        break;
    case 1:
        StoreBandField(band.x, MinFrequencyLog + v * (MaxFrequencyLog - MinFrequencyLog));
        break;
    case 2:
        StoreBandField(band.y, 2.0 * MaxGain * v - MaxGain);
        break;
    case 3:
        // The band keeps the setting, not the Q: QOfSetting turns 0 into 10 and 1 into 0.05.
        StoreBandField(band.q, v);
        break;
    case 4:
        StoreBandField(band.type, BandTypeOf(v));
        break;
    case 5:
        StoreBandField(band.harmonicsDepth, 2.0 * v - 1.0);
        break;
    default:
        StoreBandField(band.harmonicsSemitones, 47.0 * v + 1.0);
        break;
    }
}

int32_t YEqualizerBase::BandTypeOf(double v) noexcept
{
    const double x = 8.0 * v;
    const double floor = std::floor(x);
    // Halves round up: 0.3 gives 2.4 and type 2, 0.3125 gives 2.5 and type 3. The clamp comes
    // before the cast, because casting NaN or a value too large for the integer is undefined.
    const double rounded = x - floor >= 0.5 ? floor + 1.0 : floor;
    return std::isnan(rounded) ? 0 : static_cast<int32_t>(std::clamp(rounded, 0.0, 8.0));
}

void YEqualizerBase::SetBandRamp(int32_t index, double value) noexcept
{
    if (index < 0 || index >= BandParameterCount)
        return;
    m_bandRamps[index].store(value, std::memory_order_relaxed);
    // The ramp's value first: a rebuild that finds the bit reads it (or NaN, the end).
    const uint64_t bit = uint64_t(1) << index;
    // NaN ends the ramp and clears its bit. The 56 parameters fit the 64-bit mask, and a running
    // ramp finds its bit already set, which spares an atomic read-modify-write at each step.
    if (std::isnan(value))
        m_runningRamps.fetch_and(~bit, std::memory_order_release);
    else if ((m_runningRamps.load(std::memory_order_relaxed) & bit) == 0)
        m_runningRamps.fetch_or(bit, std::memory_order_release);
    m_rampChanges.fetch_add(1, std::memory_order_acq_rel);
    // The processing rebuilds at its next block.
    m_filtersDirty.store(true, std::memory_order_release);
}

void YEqualizerBase::ApplyRamps(int32_t band, BandPoint& values) const
{
    // Only the parameters whose ramps run.
    const uint64_t running =
        m_runningRamps.load(std::memory_order_acquire) >> (band * ParametersPerBand);
    // After the shift, bit p is parameter p of this band: for band 2 the shift is 14, so index 16,
    // its gain, is bit 2. Higher bits belong to later bands and are not looked at.
    for (int32_t p = 0; p < ParametersPerBand; ++p)
    {
        if ((running & (uint64_t(1) << p)) == 0)
            continue;
        const double v = m_bandRamps[band * ParametersPerBand + p].load(std::memory_order_relaxed);
        // The bit can still be seen set when the ramp has just ended, as SetBandRamp stores NaN
        // before clearing it; the band's own value then stands.
        if (!std::isnan(v))
            StoreBandParameter(values, p, v);
    }
}

// With mayWait false neither lock is waited for, and false means nothing was published. The locks
// are taken in the order m_rebuildLock, modelLock, so a thread holding modelLock must not wait in
// here.
bool YEqualizerBase::RebuildFilters(bool mayWait, Completion complete)
{
    const uint32_t timeout = mayWait ? YSynchronizer::Infinite : 0;
    YHeldLock rebuilding(m_rebuildLock, timeout);
    if (!rebuilding)
        return false;
    // Cleared before the bands are read: a change arriving during the build sets it again and gets
    // its own rebuild, where clearing it afterwards would lose that change.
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
    // Completion runs with modelLock released, so it holds up no edit or load; it should work from
    // the set, not from the bands.
    if (complete != nullptr)
        complete(*this, set);
    else
        CompleteFilterSet(set);
    // Readers need only see these once the set is published: no fence of their own.
    m_mainCount.store(set.main.count, std::memory_order_release);
    m_latest = m_back;
    // Swaps the finished set into the middle and takes the old middle to write next. With back 0
    // and middle 1, the middle becomes 0 marked Fresh and the back 1. If the reader never took set
    // 1, it is simply overwritten later, so the reader skips to the newest.
    m_back = m_middle.exchange(m_back | Fresh) & ~Fresh;
    // Raised after the exchange, so that whoever sees the flag finds the new set in place.
    filtersChanged.store(true, std::memory_order_release);
    return true;
}

bool YEqualizerBase::BuildShownFilters(YEqualizerFilterSet& set)
{
    YHeldLock reading(modelLock, 0);
    if (!reading)
        return false;
    // The sections' change counts are the processing's: the shown set gives its numbers back.
    const uint32_t generation = m_generation;
    // RebuildFilters also builds its lists under modelLock, so it cannot see m_generation between
    // this call and the restoring line.
    BuildSectionLists(set, false);
    m_generation = generation;
    // Only the section lists were built, so tables and magnitudes left from an earlier use of the
    // set must not pass for current ones.
    set.spreadTables = nullptr;
    set.spreadValid = false;
    set.magnitudes = nullptr;
    set.magnitudesValid = false;
    return true;
}

void YEqualizerBase::CompleteFilterSet(YEqualizerFilterSet&)
{
}

const YEqualizerFilterSet& YEqualizerBase::TakePublishedFilters()
{
    // Without the Fresh test, a call with nothing new would swap the current set for an older one.
    // The returned set stays the reader's until its next call, which may give it back to the
    // writer, so there must be one reader at a time.
    if ((m_middle.load() & Fresh) != 0)
        m_front = m_middle.exchange(m_front) & ~Fresh;
    return m_sets[m_front];
}
