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
                                   double frequency, double q, const double* amplitude)
{
    if (list.count >= YEqualizerSectionList::Capacity)
        return;
    YAudioFilters::Filter<double>& section = list.sections[list.count++];
    if (amplitude != nullptr)
        section.Setup(type, gain, frequency, sampleRate, q, *amplitude);
    else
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

namespace
{
// The gain of a band's first section in a list: shelves take half in both lists (each step
// runs twice), a peak half in the linear-phase list (run backwards and forwards); the Normal
// mode folds the dry/wet in.
double FirstGain(int32_t type, double y, bool linearPhasePass, int32_t mode, double dryWet)
{
    double g = y;
    if (IsShelf(type) || (type == FilterType::Peak && linearPhasePass))
        g *= 0.5;
    if (mode == 0)
    {
        const double m = LimitedDryWet(dryWet);
        g = 20.0 * std::log10(m * std::pow(10.0, g / 20.0) + (1.0 - m));
    }
    return g;
}
} // namespace

void YEqualizerBase::AddBandSections(const BandPoint& band, YEqualizerSectionList* main,
                                     YEqualizerSectionList* linear, BandPlace* place)
{
    const int32_t type = std::clamp<int32_t>(band.type, FilterType::Peak, FilterType::Notch);
    // The centre and the Q of the band, computed again only where its place or width moved.
    BandPlace fresh;
    if (place == nullptr)
        place = &fresh;
    if (!(place->x == band.x))
    {
        place->x = band.x;
        place->frequency = std::pow(10.0, band.x);
    }
    if (!(place->width == band.q))
    {
        place->width = band.q;
        place->q = band.GetQ();
    }
    const double f0 = place->frequency;
    const double q0 = place->q;
    const int32_t steps =
        HasHarmonics(type) ? std::clamp<int32_t>(band.harmonicsMaxCount, 0, MaxHarmonicsCount) + 1
                           : std::clamp<int32_t>(band.order, 0, MaxOrder) + 1;

    if (AutoListenApplies())
    {
        for (YEqualizerSectionList* list : {main, linear})
        {
            if (list == nullptr)
                continue;
            const double g = FirstGain(type, band.y, list == linear, mode, dryWet);
            if (HasHarmonics(type) || type == FilterType::Notch)
            {
                // Only what the band adds to the signal, at the band's own level: H - 1.
                const int32_t before = list->count;
                AppendSection(*list, type,
                              std::abs(20.0 * std::log10(std::pow(10.0, g / 20.0) + 1.0)), f0, q0);
                if (list->count > before)
                {
                    YAudioFilters::Filter<double>& section = list->sections[before];
                    section.b0 -= 1.0;
                    section.b1 += section.c1;
                    section.b2 += section.c2;
                }
            }
            else
            {
                for (int32_t k = 0; k < steps; ++k)
                    AppendSection(*list, type, std::abs(g), f0, q0);
            }
        }
        return;
    }

    // Both lists from one pass over the steps: the same frequencies and widths, each list's
    // own gain, and its own end where its harmonics grow too weak.
    const double fs = sampleRate;
    const double semitones = band.harmonicsSemitones;
    const bool octaves = std::abs(semitones - 12.0) < 1e-50;
    double mainGain = main != nullptr ? FirstGain(type, band.y, false, mode, dryWet) : 0.0;
    double linearGain = linear != nullptr ? FirstGain(type, band.y, true, mode, dryWet) : 0.0;
    double f = f0;
    double q = q0;
    for (int32_t k = 0; k < steps; ++k)
    {
        if (k == 0 || band.harmonicEnables[k - 1])
        {
            const YAudioFilters::Filter<double>* made = nullptr;
            if (main != nullptr && main->count < YEqualizerSectionList::Capacity)
            {
                if (k == 0)
                    AppendSection(*main, type, mainGain, f, q,
                                  &place->first[0].AmplitudeOf(mainGain));
                else
                    AppendSection(*main, type, mainGain, f, q);
                made = &main->sections[main->count - 1];
                if (type != FilterType::Peak)
                    AppendCopy(*main);
            }
            if (linear != nullptr && linear->count < YEqualizerSectionList::Capacity)
            {
                if (made == nullptr)
                {
                    AppendSection(*linear, type, linearGain, f, q,
                                  k == 0 ? &place->first[1].AmplitudeOf(linearGain) : nullptr);
                }
                else
                {
                    // The main list's design of the step: the same section where the gains
                    // agree, else its angle and width with the list's own gain.
                    YAudioFilters::Filter<double>& section = linear->sections[linear->count++];
                    section = *made;
                    if (linearGain != mainGain)
                    {
                        const double amplitude = k == 0 ? place->first[1].AmplitudeOf(linearGain)
                                                        : std::pow(10.0, linearGain * 0.5 * 0.05);
                        section.gain = linearGain;
                        section.ComputeCoefficients(amplitude);
                    }
                    Stamp(section);
                }
            }
        }
        if (!HasHarmonics(type))
            continue;
        mainGain *= band.harmonicsDepth;
        linearGain *= band.harmonicsDepth;
        if (!(std::abs(mainGain) >= SmallestHarmonicGain))
            main = nullptr;
        if (!(std::abs(linearGain) >= SmallestHarmonicGain))
            linear = nullptr;
        if (main == nullptr && linear == nullptr)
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

void YEqualizerBase::AddBandLists(YEqualizerFilterSet& set, bool linearPhasePass)
{
    set.main.count = 0;
    set.linear.count = 0;
    // The designs this build places replace the set's records of its last build, one band
    // at a time; a band it places none of, or a list it does not build, has none.
    if (set.builtBy != this)
    {
        std::fill(&set.placed[0][0], &set.placed[0][0] + 2 * BandCount, 0);
        set.builtBy = this;
    }
    if (!linearPhasePass)
        std::fill(set.placed[1], set.placed[1] + BandCount, 0);
    YEqualizerSectionList* const linear = linearPhasePass ? &set.linear : nullptr;
    if (autoListen.bandActive)
    {
        std::fill(&set.placed[0][0], &set.placed[0][0] + 2 * BandCount, 0);
        for (YEqualizerSectionList* list : {&set.main, linear})
        {
            if (list != nullptr)
                AppendSection(*list, FilterType::BandPass, 0.0, autoListen.frequency,
                              QOfSetting(autoListen.qSetting));
        }
        return;
    }
    int32_t first = 0;
    int32_t last = bands.Count() - 1;
    if (AutoListenApplies())
        first = last = std::clamp<int32_t>(autoListen.selectedBand, 0, BandCount - 1);
    for (int32_t i = 0; i < BandCount; ++i)
    {
        if (i >= first && i <= last && i < bands.Count() && m_designs[i].enabled)
            AddBandDesign(i, set, linearPhasePass);
        else
            set.placed[0][i] = set.placed[1][i] = 0;
    }
    for (int32_t i = BandCount; i <= last; ++i)
    {
        const BandPoint band = bands[i]->Loaded();
        if (band.enabled)
            AddBandSections(band, &set.main, linear);
    }
}

void YEqualizerBase::KeepDesignsOf(int32_t index, const BandPoint& band, bool ramped, bool kept)
{
    BandDesign& design = m_designs[index];
    // A band without a ramp is compared as it stands with the copy, field by field; a ramped
    // one, or one that differs, is loaded.
    DesignedBand& designed = m_designedBands[index];
    if (kept && !ramped && band.SameAs(designed.band))
    {
        design.ramped = false;
        return;
    }
    BandPoint loaded = band.Loaded();
    if (ramped)
        ApplyRamps(index, loaded);
    design.ramped = ramped;
    if (kept && loaded.SameAs(designed.band))
        return;
    design.valid[0] = design.valid[1] = false;
    designed.band = loaded;
    design.enabled = loaded.enabled;
}

void YEqualizerBase::CopyDesign(int32_t index, int32_t kind, YEqualizerSectionList& list)
{
    // The same sections, each written anew as a design would write it.
    const int32_t count =
        std::min(m_designs[index].count[kind], YEqualizerSectionList::Capacity - list.count);
    YAudioFilters::Filter<double>* const to = list.sections + list.count;
    for (int32_t s = 0; s < count; ++s)
    {
        to[s] = m_designedSections[kind][s][index].section;
        Stamp(to[s]);
    }
    list.count += count;
}

void YEqualizerBase::AddBandDesign(int32_t index, YEqualizerFilterSet& set, bool linearPhasePass)
{
    BandDesign& design = m_designs[index];
    YEqualizerSectionList* const lists[2] = {&set.main, linearPhasePass ? &set.linear : nullptr};
    // The kept designs are left in place or copied, the others designed together.
    YEqualizerSectionList* designed[2] = {nullptr, nullptr};
    int32_t firsts[2] = {0, 0};
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        YEqualizerSectionList* const list = lists[kind];
        if (list == nullptr)
            continue;
        firsts[kind] = list->count;
        if (!design.valid[kind])
        {
            designed[kind] = list;
            continue;
        }
        uint64_t& placed = set.placed[kind][index];
        const uint64_t key = PlacedKey(design.number[kind], list->count);
        if (placed == key)
            list->count +=
                std::min(design.count[kind], YEqualizerSectionList::Capacity - list->count);
        else
            CopyDesign(index, kind, *list);
        placed = key;
    }
    if (designed[0] == nullptr && designed[1] == nullptr)
        return;
    DesignedBand& band = m_designedBands[index];
    AddBandSections(band.band, designed[0], designed[1], &band.place);
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        const YEqualizerSectionList* const list = designed[kind];
        if (list == nullptr)
            continue;
        const int32_t count = list->count - firsts[kind];
        // A design the list's end cut short is not kept: elsewhere in a list it could be
        // longer.
        design.valid[kind] =
            count <= MaxBandSections && list->count < YEqualizerSectionList::Capacity;
        set.placed[kind][index] = 0;
        if (!design.valid[kind])
            continue;
        design.count[kind] = count;
        design.number[kind] = ++m_designNumbers;
        for (int32_t s = 0; s < count; ++s)
            m_designedSections[kind][s][index].section = list->sections[firsts[kind] + s];
        set.placed[kind][index] = PlacedKey(design.number[kind], firsts[kind]);
    }
}

void YEqualizerBase::BuildPassGroup(PassDesign& design, bool stage, double x, int32_t slope,
                                    bool highPass, bool& active, YEqualizerPassGroup& group)
{
    // Designed again only when what it is made of changed; else its last sections.
    if (!design.made || design.stage != stage || !(design.x == x) || design.slope != slope ||
        design.sampleRate != sampleRate)
    {
        design.made = true;
        design.stage = stage;
        design.x = x;
        design.slope = slope;
        design.sampleRate = sampleRate;
        const double frequency = std::pow(10.0, x);
        const int32_t index = std::clamp(slope, 0, MaxSlopeIndex);
        design.active = stage && (highPass ? frequency >= HighPassActiveFrom * (1.0 - 1e-12)
                                           : frequency <= LowPassActiveUpTo * (1.0 + 1e-12));
        design.group.count = 0;
        if (design.active && highPass)
            design.group.SetupButterworthHighPass(frequency, sampleRate, index);
        else if (design.active)
            design.group.SetupButterworthLowPass(frequency, sampleRate, index);
    }
    active = design.active;
    group.count = design.group.count;
    for (int32_t i = 0; i < group.count; ++i)
    {
        group.sections[i] = design.group.sections[i];
        Stamp(group.sections[i]);
    }
}

void YEqualizerBase::BuildPassGroups(YEqualizerFilterSet& set)
{
    set.highPassActive = false;
    set.lowPassActive = false;
    set.highPass.count = 0;
    set.lowPass.count = 0;
    if (AutoListenApplies() || autoListen.bandActive)
        return;
    BuildPassGroup(m_passDesigns[0], hasHighPassStage, highPassX, highPassSlope, true,
                   set.highPassActive, set.highPass);
    BuildPassGroup(m_passDesigns[1], hasLowPassStage, lowPassX, lowPassSlope, false,
                   set.lowPassActive, set.lowPass);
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
    // lists come from one copy of each band, the one its designs keep. The audio takes a
    // ramp's values; the band keeps the values written.
    // The bands written since the last build are taken before any is read: a write noted
    // later is looked at by the build after.
    const uint32_t written = m_changedBands.exchange(0, std::memory_order_acq_rel);
    // Every build looks at the same bands, so that the designs are all made for what the
    // last build saw of the model.
    const DesignsMadeFor now{mode, sampleRate, dryWet, AutoListenApplies(),
                             std::min(bands.Count(), BandCount)};
    const bool kept = now == m_designsMadeFor;
    m_designsMadeFor = now;
    constexpr uint64_t BandBits = (uint64_t(1) << ParametersPerBand) - 1;
    const uint64_t running = ramps ? m_runningRamps.load(std::memory_order_acquire) : 0;
    for (int32_t i = 0; i < now.bands; ++i)
    {
        // A band without a ramp is the kept copy while none of its fields was written.
        const bool ramped = (running >> (i * ParametersPerBand) & BandBits) != 0;
        if (!kept || ramped || m_designs[i].ramped || (written >> i & 1) != 0)
            KeepDesignsOf(i, *bands[i], ramped, kept);
    }
    AddBandLists(set, mode == 1);
    if (mode == 1)
    {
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
