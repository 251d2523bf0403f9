// How the model's bands become filter sections.

#include <algorithm>
#include <cmath>

#include "equalizer/YEqualizerBase.h"

namespace
{

// Frequencies of the pass filters at which they start to act.
constexpr double HighPassActiveFrom = 21.0;
constexpr double LowPassActiveUpTo = 19999.0;
// Ratio of the anti-alias section's frequency to the base sample rate (20000 / 44100).
constexpr double AntiAliasRatio = 0.45351473922902497;
constexpr double AntiAliasQ = 0.73;
// A harmonic's gain below which no further harmonics are made, in dB.
constexpr double SmallestHarmonicGain = 0.001;
// A dry/wet below which the Normal mode passes the delayed input alone.
constexpr double DryOnly = 1e-6;

double LimitedDryWet(double m)
{
    return std::isnan(m) ? 1.0 : std::clamp(m, 0.0, 1.0);
}

bool IsShelf(int32_t type)
{
    return type == FilterType::LowShelf || type == FilterType::HighShelf;
}

bool HasHarmonics(int32_t type)
{
    return type == FilterType::Peak || IsShelf(type);
}

} // namespace

void YEqualizerBase::Stamp(YAudioFilters::Filter<double>& section)
{
    ++m_generation;
    // -1 is what a state that holds no taps records.
    if (static_cast<int32_t>(m_generation) == -1)
        ++m_generation;
    section.changeCount = static_cast<int32_t>(m_generation);
}

void YEqualizerBase::AppendSection(YEqualizerSectionList& list, int32_t type, double gain,
                                   double frequency, double q)
{
    if (list.count >= YEqualizerSectionList::Capacity)
        return;
    YAudioFilters::Filter<double>& section = list.sections[list.count++];
    section.Setup(type, gain, frequency, sampleRate, q);
    Stamp(section);
}

void YEqualizerBase::AppendCopy(YEqualizerSectionList& list)
{
    if (list.count < 1 || list.count >= YEqualizerSectionList::Capacity)
        return;
    list.sections[list.count] = list.sections[list.count - 1];
    Stamp(list.sections[list.count++]);
}

void YEqualizerBase::AddBandSections(const BandPoint& band, YEqualizerSectionList& list,
                                     bool linearPhasePass)
{
    const int32_t type = std::clamp<int32_t>(band.type, FilterType::Peak, FilterType::Notch);
    const double f0 = std::pow(10.0, band.x);
    const double q0 = band.GetQ();
    double g = band.y;
    if (IsShelf(type) || (type == FilterType::Peak && linearPhasePass))
        g *= 0.5;
    if (mode == 0)
    {
        const double m = LimitedDryWet(dryWet);
        g = 20.0 * std::log10(m * std::pow(10.0, g / 20.0) + (1.0 - m));
    }
    const int32_t steps =
        HasHarmonics(type) ? std::clamp<int32_t>(band.harmonicsMaxCount, 0, MaxHarmonicsCount) + 1
                           : std::clamp<int32_t>(band.order, 0, MaxOrder) + 1;

    if (AutoListenApplies())
    {
        if (HasHarmonics(type) || type == FilterType::Notch)
        {
            // Only what the band adds to the signal, at the band's own level: H - 1.
            const int32_t before = list.count;
            AppendSection(list, type, std::abs(20.0 * std::log10(std::pow(10.0, g / 20.0) + 1.0)),
                          f0, q0);
            if (list.count > before)
            {
                YAudioFilters::Filter<double>& section = list.sections[before];
                section.b0 -= 1.0;
                section.b1 += section.c1;
                section.b2 += section.c2;
            }
        }
        else
        {
            for (int32_t k = 0; k < steps; ++k)
                AppendSection(list, type, std::abs(g), f0, q0);
        }
        return;
    }

    const double fs = sampleRate;
    const double semitones = band.harmonicsSemitones;
    const bool octaves = std::abs(semitones - 12.0) < 1e-50;
    double f = f0;
    double q = q0;
    for (int32_t k = 0; k < steps; ++k)
    {
        if (k == 0 || band.harmonicEnables[k - 1])
        {
            AppendSection(list, type, g, f, q);
            if (!linearPhasePass && type != FilterType::Peak)
                AppendCopy(list);
        }
        if (!HasHarmonics(type))
            continue;
        g *= band.harmonicsDepth;
        if (!(std::abs(g) >= SmallestHarmonicGain))
            break;
        if (band.harmonicsLinear)
        {
            f = octaves ? (k + 2) * f0
                        : f0 * std::pow(k + 2.0, std::pow(2.0, semitones / 12.0) - 1.0);
            q += (20.0 - q) * 0.1;
        }
        else
        {
            f = octaves ? 2.0 * f : f * std::pow(2.0, semitones / 12.0);
        }
        if (!(f < fs / 2.0))
            break;
    }
}

void YEqualizerBase::AddBandList(YEqualizerSectionList& list, bool linearPhasePass,
                                 const BandPoint* loaded)
{
    list.count = 0;
    if (autoListen.bandActive)
    {
        AppendSection(list, FilterType::BandPass, 0.0, autoListen.frequency,
                      QOfSetting(autoListen.qSetting));
        return;
    }
    int32_t first = 0;
    int32_t last = bands.Count() - 1;
    if (AutoListenApplies())
    {
        first = last = std::clamp<int32_t>(autoListen.selectedBand, 0, BandCount - 1);
        if (first >= bands.Count())
            return;
    }
    for (int32_t i = first; i <= last; ++i)
    {
        const BandPoint band = i < BandCount ? loaded[i] : bands[i]->Loaded();
        if (band.enabled)
            AddBandDesign(i, band, list, linearPhasePass);
    }
}

void YEqualizerBase::KeepDesignsOf(int32_t index, const BandPoint& band)
{
    BandDesign& design = m_designs[index];
    const bool autoListenApplies = AutoListenApplies();
    if (design.mode == mode && design.sampleRate == sampleRate && design.dryWet == dryWet &&
        design.autoListen == autoListenApplies && design.band.SameAs(band))
        return;
    design.valid[0] = design.valid[1] = false;
    design.band = band;
    design.mode = mode;
    design.sampleRate = sampleRate;
    design.dryWet = dryWet;
    design.autoListen = autoListenApplies;
}

void YEqualizerBase::AddBandDesign(int32_t index, const BandPoint& band, YEqualizerSectionList& list,
                                   bool linearPhasePass)
{
    if (index < 0 || index >= BandCount)
    {
        AddBandSections(band, list, linearPhasePass);
        return;
    }
    const int32_t kind = linearPhasePass ? 1 : 0;
    BandDesign& design = m_designs[index];
    if (design.valid[kind])
    {
        // The same sections, each written anew as a design would write it.
        for (int32_t s = 0; s < design.count[kind] && list.count < YEqualizerSectionList::Capacity;
             ++s)
        {
            list.sections[list.count] = m_designedSections[kind][s][index].section;
            Stamp(list.sections[list.count++]);
        }
        return;
    }
    const int32_t first = list.count;
    AddBandSections(band, list, linearPhasePass);
    const int32_t count = list.count - first;
    // A design the list's end cut short is not kept: elsewhere in a list it could be longer.
    design.valid[kind] = count <= MaxBandSections && list.count < YEqualizerSectionList::Capacity;
    if (!design.valid[kind])
        return;
    design.count[kind] = count;
    for (int32_t s = 0; s < count; ++s)
        m_designedSections[kind][s][index].section = list.sections[first + s];
}

void YEqualizerBase::BuildPassGroups(YEqualizerFilterSet& set)
{
    set.highPassActive = false;
    set.lowPassActive = false;
    set.highPass.count = 0;
    set.lowPass.count = 0;
    if (AutoListenApplies() || autoListen.bandActive)
        return;
    const double highPassFrequency = std::pow(10.0, highPassX);
    if (hasHighPassStage && highPassFrequency >= HighPassActiveFrom * (1.0 - 1e-12))
    {
        set.highPassActive = true;
        set.highPass.SetupButterworthHighPass(highPassFrequency, sampleRate,
                                              std::clamp(highPassSlope, 0, MaxSlopeIndex));
    }
    const double lowPassFrequency = std::pow(10.0, lowPassX);
    if (hasLowPassStage && lowPassFrequency <= LowPassActiveUpTo * (1.0 + 1e-12))
    {
        set.lowPassActive = true;
        set.lowPass.SetupButterworthLowPass(lowPassFrequency, sampleRate,
                                            std::clamp(lowPassSlope, 0, MaxSlopeIndex));
    }
    for (int32_t i = 0; i < set.highPass.count; ++i)
        Stamp(set.highPass.sections[i]);
    for (int32_t i = 0; i < set.lowPass.count; ++i)
        Stamp(set.lowPass.sections[i]);
}

void YEqualizerBase::BuildSectionLists(YEqualizerFilterSet& set, bool ramps)
{
    const double m = LimitedDryWet(dryWet);
    set.mode = mode;
    set.sampleRate = sampleRate;
    set.dryWet = m;
    set.mix = mode == 1 ? m : 1.0;
    set.bypassSections = mode == 0 && m < DryOnly;
    set.magnitudesValid = false;
    BuildPassGroups(set);
    // Host automation and the editor write the fields meanwhile without the model lock: both
    // lists come from one copy of each band. The audio takes a ramp's values; the band keeps
    // the values written.
    BandPoint loaded[BandCount];
    for (int32_t i = 0; i < BandCount && i < bands.Count(); ++i)
    {
        loaded[i] = bands[i]->Loaded();
        if (ramps)
            ApplyRamps(i, loaded[i]);
        if (loaded[i].enabled)
            KeepDesignsOf(i, loaded[i]);
    }
    AddBandList(set.main, false, loaded);
    set.linear.count = 0;
    if (mode == 1)
    {
        AddBandList(set.linear, true, loaded);
        if (upsamplingFactor > 1)
            AppendSection(set.linear, FilterType::LowPass, 0.0,
                          sampleRate / upsamplingFactor * AntiAliasRatio, AntiAliasQ);
    }
}

double YEqualizerBase::SectionMagnitude(const YAudioFilters::Filter<double>& section,
                                        double frequency)
{
    const double w = 2.0 * M_PI * frequency / section.sampleRate;
    double numerator, denominator;
    SectionSquaredTerms(SectionTaps::Of(section), std::cos(w), std::sin(w), std::cos(2.0 * w),
                        std::sin(2.0 * w), numerator, denominator);
    return std::sqrt(numerator / denominator);
}
