#include "analyzer/YSpectralAnalyzerAdvancedT.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/envelope/YEnvelopeComputer.h"
#include "vector/YVecScaleMix.h"

namespace
{

// A right graph's colour: the left one's value 64 lower above 127, else 64 higher.
YColor Shaded(YColor color)
{
    uint8_t hue = 0;
    uint8_t saturation = 0;
    uint8_t value = 0;
    color.ToHSV(hue, saturation, value);
    // A value of 172 becomes 108 and one of 100 becomes 164, so the right graph stays apart from
    // the left one for dark and bright colours alike.
    const int32_t shaded = value > 127 ? value - 64 : std::min(value + 64, 255);
    color.SetHSV(hue, saturation, static_cast<uint8_t>(shaded));
    return color;
}

// The levels of a compiled curve at x0 + i step (count values), each x held inside
// minX .. maxX; without a positive step all at x0.
void RenderHeld(YEnvelopeComputer& computer, float* out, double x0, double step, int32_t count,
                double minX, double maxX)
{
    const auto at = [&computer](double x)
    {
        computer.Rewind(x);
        return static_cast<float>(computer.Evaluate(x));
    };
    // Written as a negation so that a NaN step also takes this branch.
    if (!(step > 0.0))
    {
        std::fill(out, out + count, at(std::clamp(x0, minX, maxX)));
        return;
    }
    // Splits the points into a held start, an inside run and a held end. With x0 = 0, step 1, six
    // points and a range of 1.5 to 3.5, first becomes 2 and end 4: points 0 and 1 take the level
    // at minX, 2 and 3 are rendered, 4 and 5 take the level at maxX. When all points lie below
    // minX, both counters reach count and only the first fill writes.
    int32_t first = 0;
    while (first < count && x0 + first * step < minX)
    {
        ++first;
    }
    int32_t end = first;
    while (end < count && x0 + end * step <= maxX)
    {
        ++end;
    }
    std::fill(out, out + first, at(minX));
    if (end > first)
    {
        // The computer was last used at minX, so it is set back to the first inside point before
        // the run is rendered.
        computer.Rewind(x0 + first * step);
        computer.RenderFloat(out + first, x0 + first * step, step, end - first);
    }
    std::fill(out + end, out + count, at(maxX));
}

// A new preset: its name asked first, then written under the settings lock.
template <typename Write>
bool SaveNamed(YSpectralAnalyzerDisplay& display, YSynchronizer* lock, YXMLItem& preset,
               Write write)
{
    // The question may wait for the user, so it is asked while the lock is free. On a refusal
    // nothing is written to the preset.
    if (!display.AskNewPresetName(preset))
    {
        return false;
    }
    YSynchronizerLocker settings(lock);
    write();
    return true;
}

} // namespace

// The points are held by value, so that StagePrefilter can work on them with no lock held while
// the live curve changes.
template <typename T, int32_t P> struct YSpectralAnalyzerAdvancedT<T, P>::Snapshot
{
    Settings settings;
    std::vector<YEnvelope::Point> points;
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
};

template <typename T, int32_t P> YSpectralAnalyzerAdvancedT<T, P>::Settings::Settings()
{
    ProcessorOptions& average = processors[0];
    average.enabled = true;
    average.fill = true;
    average.peaks = true;
    average.showColorValues = true;
    average.overrideColor = false;
    processors[0].color = YColor::FromRGBA(0, 0, 172, 255);
    processors[1].color = YColor::FromRGBA(0, 172, 0, 255);
    processors[2].color = YColor::FromRGBA(172, 0, 0, 255);
    processors[3].color = YColor::FromRGBA(172, 0, 172, 255);
    comparison.color = YColor::FromRGBA(172, 0, 0, 255);
    scaleColors[0] = YColor::FromRGBA(0, 0, 0, 0);
    scaleColors[1] = YColor::FromRGBA(0, 0, 0, 128);
    scaleColors[2] = YColor::FromRGBA(0, 0, 255, 255);
    scaleColors[3] = YColor::FromRGBA(0, 255, 0, 255);
    scaleColors[4] = YColor::FromRGBA(255, 0, 0, 255);
}

template <typename T, int32_t P>
YSpectralAnalyzerAdvancedT<T, P>::YSpectralAnalyzerAdvancedT()
    // Built once at the widest width: the taps never shrink, so later widths allocate
    // nothing (SetSmoothness runs under the settings lock).
    : m_smoothingKernel(1024.0)
{
    for (std::atomic<float>& gain : m_prefilterGains)
    {
        gain.store(0.0f, Relaxed);
    }
    for (std::atomic<bool>& applied : m_appliedProcessors)
    {
        applied.store(false, Relaxed);
    }
    // The x axis is log10 of the frequency in hertz, about 1.301 to 4.301, the same scale on which
    // StagePrefilter evaluates the curve. The y axis is in decibels.
    m_prefilterCurve.MinX = std::log10(20.0);
    m_prefilterCurve.MaxX = std::log10(20000.0);
    m_prefilterCurve.MinY = -90.0;
    m_prefilterCurve.MaxY = 20.0;
    m_prefilterCurve.SerializeRanges = 1;
    m_prefilterCurve.AddEndPoints(0.0, 0.0);
    // Brings the kernel from its widest width to the one the default settings ask for.
    SetSmoothness(m_settings.smoothness);
}

template <typename T, int32_t P> YSpectralAnalyzerAdvancedT<T, P>::~YSpectralAnalyzerAdvancedT()
{
    // A display that outlives the analyzer must stop reading it.
    if (m_display != nullptr)
    {
        m_display->DetachAnalyzer();
    }
}

template <typename T, int32_t P>
YSpectralAnalyzerDisplay& YSpectralAnalyzerAdvancedT<T, P>::Display() const noexcept
{
    // One shared object takes the calls while no display is set, so callers need no null check.
    static YSpectralAnalyzerDisplay none;
    return m_display != nullptr ? *m_display : none;
}

// Swaps the pointer only; styles, visibility and the axis reach the new display with the next
// UpdateDisplaySettings. The 0 put into m_lastResolution lies outside the -180 to -30 that Store
// lets in, so that call sees a changed floor and fills the axis. A null display just detaches the
// old one.
template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::SetDisplay(YSpectralAnalyzerDisplay* display) noexcept
{
    // The display replaced stops reading the analyzer, so that either may go first.
    if (m_display != nullptr && m_display != display)
    {
        m_display->DetachAnalyzer();
    }
    // The dB axis renderer belongs to the display: a new one has not been filled yet.
    if (display != m_display)
        m_lastResolution = 0;
    m_display = display;
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::SetDecibelAxisSides(bool left, bool right) noexcept
{
    m_decibelAxis[0] = left;
    m_decibelAxis[1] = right;
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::TakeSnapshot(Snapshot& snapshot)
{
    // The copy is made under the settings lock, against a load on another thread, into
    // room reserved before: the lock is held without allocating.
    for (;;)
    {
        // With no room yet and 5 points in the curve, the first pass only notes 5, leaves the lock
        // and reserves; the second pass copies. If the curve grew to 8 in between, the capacity
        // test fails again and the loop takes another turn.
        size_t needed = 0;
        {
            YSynchronizerLocker settings(this->GetSettingsLock());
            const size_t count = static_cast<size_t>(m_prefilterCurve.Points.Count());
            if (count <= snapshot.points.capacity())
            {
                snapshot.settings = m_settings;
                YSynchronizerLocker display(m_displayLock);
                snapshot.points.clear();
                for (const YEnvelope::Point* point : m_prefilterCurve.Points)
                {
                    snapshot.points.push_back(*point);
                }
                snapshot.minX = m_prefilterCurve.MinX;
                snapshot.maxX = m_prefilterCurve.MaxX;
                snapshot.minY = m_prefilterCurve.MinY;
                snapshot.maxY = m_prefilterCurve.MaxY;
                return;
            }
            needed = count;
        }
        snapshot.points.reserve(needed);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::StagePrefilter(const Snapshot& snapshot, bool& active,
                                                      float* gains) const
{
    YEnvelope curve;
    // RenderHeld clamps to this range, and std::clamp needs the lower bound first, so the two ends
    // are put in order here.
    curve.MinX = std::min(snapshot.minX, snapshot.maxX);
    curve.MaxX = std::max(snapshot.minX, snapshot.maxX);
    curve.MinY = snapshot.minY;
    curve.MaxY = snapshot.maxY;
    for (const YEnvelope::Point& point : snapshot.points)
    {
        curve.Points.Add(new YEnvelope::Point(point));
    }
    const double depth = snapshot.settings.prefilterDepth;
    // A flat curve shows nothing at any positive depth.
    active = !(depth - 1e-20 > 0.0 && curve.IsConstant(0.0));
    // The gains stay unwritten in this case, so the caller may read them only when active is true.
    if (!active)
    {
        return;
    }
    YEnvelopeComputer computer;
    computer.Compile(curve);
    // At log10 of each display point's frequency, so that a point of the curve lands on
    // the display point at its frequency whatever the top frequency.
    const double low = std::log10(Engine::LowestDisplayFrequency);
    const double high = std::log10(std::max(static_cast<double>(this->GetTopDisplayFrequency()),
                                            Engine::LowestDisplayFrequency));
    // The range is cut into P equal slots and the curve is read at their centres. From 1 to 4 with
    // 1024 slots the step is about 0.00293 and the first point lies at about 1.00146. If the top
    // frequency is not above the lowest, the step is 0 and RenderHeld gives all points one level.
    const double step = (high - low) / P;
    RenderHeld(computer, gains, low + 0.5 * step, step, P, curve.MinX, curve.MaxX);
    // The array changes from decibels to linear factors in place. The curve is taken away from the
    // spectrum: a level of 6 at depth 1 gives about 0.5, and -20 at depth 0.5 gives about 3.16.
    for (int32_t i = 0; i < P; ++i)
    {
        // 10^(-depth y / 20).
        gains[i] = static_cast<float>(std::exp(-depth * gains[i] * 0.115129255));
    }
}

// Stages the new state under the preparation lock, then commits it under the settings lock.
// Without rebuild the block processors, the channel mode and the graph visibility stay as they
// are, while the transform setup, the prefilter, the enabled flags and the display look are still
// brought up to date. The result is that of Prepare.
template <typename T, int32_t P>
bool YSpectralAnalyzerAdvancedT<T, P>::ApplySettings(double sampleRate, bool rebuild)
{
    YSynchronizerLocker preparation(this->GetPreparationLock());
    Snapshot snapshot;
    TakeSnapshot(snapshot);
    const Settings& s = snapshot.settings;

    // Stage: everything that allocates, outside the settings lock.
    const int32_t fftSize = s.superResolution ? 2048 : 1 << std::clamp(s.fftSizePow, 10, 18);
    if (s.windowType != this->GetWindowType())
    {
        this->SetWindowType(static_cast<YSignalWindowType>(
            std::clamp(s.windowType, 0, int32_t{YSignalWindowKaiser})));
    }
    // A fftSizePow of 12 gives a size of 4096; with super resolution the size is 2048 whatever the
    // setting says.
    const bool prepared = this->Prepare(sampleRate, fftSize, 20000, s.timeResolution);

    const bool running = s.enabled || s.sonogramEnabled;
    bool prefilterActive = false;
    float gains[P];
    if (running)
    {
        StagePrefilter(snapshot, prefilterActive, gains);
    }

    const int32_t mode =
        std::clamp(s.channelMode, 0, int32_t{YSpectralAnalyzerChannelLeftAndRight});
    // Records which graphs are to be shown, apart from which processors are made; the two differ
    // when the sonogram runs alone.
    bool applied[ProcessorKindCount] = {};
    if (rebuild)
    {
        typename Engine::ProcessorSettings processors;
        processors.averagingTime = s.averageLength;
        // An overlapPow of 2 gives 1 - 1/4 = 0.75, and 0 gives no overlap. The clamp also keeps
        // the shift in range.
        processors.overlap = 1.0 - 1.0 / static_cast<double>(1 << std::clamp(s.overlapPow, 0, 12));
        processors.multiResolution = s.superResolution;
        processors.logDomain = true;
        for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
        {
            applied[kind] = s.enabled && s.processors[kind].enabled;
            processors.enabled[kind] = applied[kind];
        }
        // The sonogram draws the average.
        if (s.sonogramEnabled)
        {
            // applied[0] is left alone, so an average made just for the sonogram does not bring up
            // its graph.
            processors.enabled[0] = true;
        }
        if (running)
        {
            this->CreateBlockProcessors(this->GetChannelAnalysis(0), processors);
            // The second channel gets processors only when left and right are analysed apart; the
            // other modes use the first channel alone.
            if (mode == YSpectralAnalyzerChannelLeftAndRight)
            {
                this->CreateBlockProcessors(this->GetChannelAnalysis(1), processors);
            }
        }
    }

    // Commit.
    {
        YSynchronizerLocker settings(this->GetSettingsLock());
        // When nothing runs, the old gains and flag may stay: ApplyPrefilter returns on the
        // applied switches before it looks at them.
        if (running)
        {
            if (prefilterActive)
            {
                for (int32_t i = 0; i < P; ++i)
                {
                    m_prefilterGains[i].store(gains[i], Relaxed);
                }
            }
            m_prefilterActive.store(prefilterActive, Relaxed);
        }
        if (rebuild)
        {
            for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
            {
                m_appliedProcessors[kind].store(applied[kind], Relaxed);
            }
            this->SetAppliedChannelMode(mode);
        }
        this->SetAppliedEnabled(s.enabled);
        this->SetAppliedSonogram(s.sonogramEnabled);
    }

    // What the display shows, which the audio thread does not read; UpdateDisplaySettings
    // hands it over.
    if (rebuild)
    {
        for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
        {
            for (int32_t side = 0; side < 2; ++side)
            {
                // The right side is shown only in left-and-right mode, the one mode in which its
                // channel was given processors above.
                m_graphVisible[kind][side] =
                    applied[kind] && (side == 0 || mode == YSpectralAnalyzerChannelLeftAndRight);
            }
        }
        m_sonogramVisible = s.sonogramEnabled;
        if (!m_sonogramVisible)
        {
            // Rows drawn before the sonogram was switched off would otherwise still be there when
            // it is switched on again.
            Display().ClearSonogramRows();
        }
    }
    m_comparisonVisible = s.comparisonEnable;
    // This takes the preparation lock a second time on the same thread, so that lock has to allow
    // re-entry.
    UpdateDisplaySettings();
    return prepared;
}

template <typename T, int32_t P> void YSpectralAnalyzerAdvancedT<T, P>::SetSmoothness(double amount)
{
    // Store calls this while LoadSettingsPreset already holds the settings lock, so this lock too
    // must let its own thread in again.
    YSynchronizerLocker settings(this->GetSettingsLock());
    const double a = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    m_settings.smoothness = a;
    // Rounds to a whole width: 0.01 gives 10.24 and so 10, while 0.002 gives 2, which is below 3
    // and becomes 1. The upper bound of 1024 is the width the constructor built the kernel for, so
    // no larger one is ever asked for here.
    const double k = std::floor(a * 1024.0 + 0.5);
    YSynchronizerLocker display(m_displayLock);
    m_smoothingKernel.SetWidth(k < 3.0 ? 1.0 : std::min(k, 1024.0));
}

template <typename T, int32_t P> void YSpectralAnalyzerAdvancedT<T, P>::UpdateDisplaySettings()
{
    // Serialised with ApplySettings, which writes the visibility this reads.
    YSynchronizerLocker serial(this->GetPreparationLock());
    // A copy taken under the settings lock: a load on another thread writes the record under
    // it meanwhile.
    const Settings s = [&]
    {
        // The lock covers just the copy; the display calls below run without it and cannot hold up
        // a thread that waits for the settings.
        YSynchronizerLocker settings(this->GetSettingsLock());
        return m_settings;
    }();
    YSpectralAnalyzerDisplay& display = Display();
    // The visibility too: a display set after the settings were applied (an editor opened,
    // or its contents made again) starts with every graph hidden.
    for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
    {
        for (int32_t side = 0; side < 2; ++side)
        {
            display.ShowProcessorGraph(kind, side, m_graphVisible[kind][side]);
        }
    }
    display.ShowSonogram(m_sonogramVisible);
    display.ShowComparison(m_comparisonVisible);
    const float opacity = static_cast<float>(s.alpha);
    const auto style = [&](GraphStyle& graph, const ProcessorOptions& options, YColor color)
    {
        graph.fill = options.fill;
        graph.opacity = opacity;
        graph.peaks = options.peaks;
        graph.showColorValues = options.showColorValues;
        graph.showColorValuesFill = options.showColorValuesFill;
        if (options.overrideColor)
        {
            graph.ownColor = color;
        }
        else
        {
            // Only the alpha of the own colour is cleared; the index shared by the graphs is set
            // in its place.
            graph.ownColor.alpha = 0;
            graph.colorIndex = m_styleColorIndex;
        }
    };

    // The one-row sonograms of visible graphs stack up from the bottom.
    int32_t row = 0;
    // If the left and right averages both show colour values without fill, they get rows 0 and 1,
    // and the comparison below gets 2. A hidden graph takes no row and keeps the index it had, so
    // the visible ones stack without gaps.
    for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
    {
        const ProcessorOptions& options = s.processors[kind];
        for (int32_t side = 0; side < 2; ++side)
        {
            GraphStyle& graph = m_graphStyles[kind][side];
            style(graph, options, side == 0 ? options.color : Shaded(options.color));
            if (m_graphVisible[kind][side] && options.showColorValues &&
                !options.showColorValuesFill)
            {
                graph.colorValuesIndex = row++;
            }
            display.SetProcessorGraphStyle(kind, side, graph);
        }
    }

    // The comparison shares the next row without taking it.
    style(m_comparisonStyle, s.comparison, s.comparison.color);
    if (s.comparison.showColorValues && !s.comparison.showColorValuesFill)
    {
        m_comparisonStyle.colorValuesIndex = row;
    }
    display.SetComparisonStyle(m_comparisonStyle);

    // The sonogram shows no colour values of its own.
    m_sonogramStyle.opacity = static_cast<float>(s.sonogramAlpha * s.alpha);
    display.SetSonogramStyle(m_sonogramStyle);

    if (this->IsDisplayAttached())
    {
        const int32_t floor = s.resolutionDb;
        this->SetDisplayFloor(floor);
        for (int32_t side = 0; side < 2; ++side)
        {
            if (m_decibelAxis[side])
            {
                display.SetEditorRange(side, floor, 0.0);
                // The axis is filled again only when the floor has moved, while the editor range
                // is set on each call.
                if (floor != m_lastResolution)
                {
                    display.SetDecibelAxis(side, floor, 0.0, 10.0);
                }
            }
        }
        m_lastResolution = floor;
        display.Repaint();
    }
}

// Both channels are reset whatever the channel mode, so the right one holds no old state when a
// later mode starts to use it.
template <typename T, int32_t P> void YSpectralAnalyzerAdvancedT<T, P>::Reset()
{
    YSynchronizerLocker settings(this->GetSettingsLock());
    this->ResetChannel(this->GetChannelAnalysis(0));
    this->ResetChannel(this->GetChannelAnalysis(1));
}

// Works in place on P values, which must be linear, since the decibel curve has already been
// turned into factors. It takes no lock and allocates nothing.
template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::ApplyPrefilter(float* values)
{
    if (!(this->IsAppliedEnabled() || this->IsAppliedSonogram()) || !IsPrefilterActive())
    {
        return;
    }
    // The gains are atomics, while the vector multiply needs plain floats, hence the copy on the
    // stack.
    float gains[P];
    for (int32_t i = 0; i < P; ++i)
    {
        gains[i] = m_prefilterGains[i].load(Relaxed);
    }
    YVecMul(values, gains, values, P);
}

// Returns false when the user gives no name. Store runs under the settings lock, so the preset
// holds one consistent state of the record.
template <typename T, int32_t P>
bool YSpectralAnalyzerAdvancedT<T, P>::SaveSettingsPreset(YXMLItem& preset)
{
    return SaveNamed(Display(), this->GetSettingsLock(), preset, [&] { Store(true, preset); });
}

template <typename T, int32_t P>
bool YSpectralAnalyzerAdvancedT<T, P>::LoadSettingsPreset(YXMLItem& preset)
{
    {
        YSynchronizerLocker settings(this->GetSettingsLock());
        Store(false, preset);
    }
    // The settings lock is released by now. ApplySettings takes the preparation lock first and the
    // settings lock inside it; calling it with the settings lock held would turn that order round
    // and could deadlock with another thread in ApplySettings. A rebuild is asked for because a
    // preset can change the processors, the overlap and the channel mode.
    ApplySettings(this->GetInputSampleRate(), true);
    Display().RefreshSettingsWindow();
    return true;
}

template <typename T, int32_t P>
bool YSpectralAnalyzerAdvancedT<T, P>::SavePrefilterPreset(YXMLItem& preset)
{
    return SaveNamed(Display(), this->GetSettingsLock(), preset,
                     [&] { StorePrefilterCurve(true, preset); });
}

// Replaces the curve alone and leaves the other settings as they are. The load itself does not
// touch the gains that ApplyPrefilter uses; they follow from the new curve at the next
// ApplySettings.
template <typename T, int32_t P>
bool YSpectralAnalyzerAdvancedT<T, P>::LoadPrefilterPreset(YXMLItem& preset)
{
    {
        YSynchronizerLocker settings(this->GetSettingsLock());
        StorePrefilterCurve(false, preset);
    }
    Display().RefreshSettingsWindow();
    return true;
}

// The member definitions are in this source file, so another sample type or point count needs its
// own instantiation here, and one for the two Store functions beside their definitions.
template class YSpectralAnalyzerAdvancedT<float, 1024>;
