#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "dsp/filters/YAudioFilters.h"
#include "equalizer/YEqualizerFilterSet.h"
#include "equalizer/YFrequencyAreas.h"
#include "foundation/YList.h"
#include "foundation/YNameTable.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YSynchronizer.h"
#include "services/YXMLItem.h"
#include "values/YValueNumber.h"

class YObject;
struct YPluginStoreContext;

// The equalizer's model: the 8 bands, the auto-listen state, the global high-pass and low-pass
// filters and the frequency areas, and the filter sections a rebuild makes of them. It
// processes no audio; the processor derives from it.
//
// The fields below are written under modelLock (the settings, the band randomisation, band
// automation and the editor); a rebuild reads them under the same lock. A rebuild is made
// apart from the audio and handed over whole (see UpdateFilters).
class YEqualizerBase
{
public:
    static constexpr int32_t BandCount = 8;
    static constexpr int32_t HarmonicCount = 16;
    static constexpr int32_t MaxOrder = 9; // the band window's 24 to 240 dB/oct
    static constexpr int32_t MaxHarmonicsCount = 16;
    static constexpr int32_t MaxSlopeIndex = 10; // "HP 120", "LP 120"
    static constexpr int32_t ParametersPerBand = 7;
    static constexpr int32_t BandParameterCount = BandCount * ParametersPerBand;
    static constexpr double MinFrequencyLog = 1.3010299956639813; // log10 20
    static constexpr double MaxFrequencyLog = 4.301029995663981;  // log10 20000
    static constexpr double MaxGain = 24.0;
    static constexpr double DefaultQSetting = 0.7608717583261314; // Q 1/sqrt(2)

    // A band field as host automation and the editor's controls reach it from their own
    // threads: each access atomic (relaxed), the last writer winning.
    template <class T> static T LoadBandField(const T& field) noexcept
    {
        return YRelaxedLoad(field);
    }
    template <class T> static void StoreBandField(T& field, T value) noexcept
    {
        YRelaxedStore(field, value);
    }

    // The filter's Q of a Q setting s: 10 - 9.95 s^0.25, s limited to 0..1 (NaN as 0).
    static double QOfSetting(double setting);
    // The Q setting of a Q: ((q - 10) / 9.95)^4 limited to 0..1 (NaN as 0).
    static double SettingOfQ(double q);

    // One band.
    struct BandPoint
    {
        double x = MinFrequencyLog; // log10 of the centre frequency in Hz
        double y = 0.0;             // gain in dB
        bool enabled = false;
        double q = DefaultQSetting; // the Q setting, 0..1
        int32_t type = FilterType::Peak;
        int32_t order = 0; // further steps of the types 3 to 8
        bool left = true;  // kept and stored only
        bool right = true;
        double harmonicsDepth = 0.0; // gain factor of each further harmonic
        int32_t harmonicsMaxCount = MaxHarmonicsCount;
        double harmonicsSemitones = 12.0;
        bool harmonicEnables[HarmonicCount] = {true, true, true, true, true, true, true, true,
                                               true, true, true, true, true, true, true, true};
        bool harmonicsLinear = false;
        // The band point graph's dynamic gain handle, in dB; neither stored nor filtered.
        double dynamicGain = 0.0;

        // The width the band point graph resets a band to.
        static constexpr double DefaultWidth = DefaultQSetting;

        double GetQ() const { return QOfSetting(q); }
        // The shape back to a fresh band's (Q 1/sqrt 2, a peak of order 0, the harmonics'
        // defaults, both channels); the place, the enable and the dynamic gain stay.
        void ResetShape();
        // "Q\n" and the Q as the band controls show it; the dynamic gain as "Dynamic gain\n"
        // and a signed dB number.
        YString GetQText() const;
        YString GetDynamicGainText() const;
        // The band as the attributes and the "Harmonics" sub-element of a "point" element;
        // reading leaves the fields whose attributes the element lacks as the element's
        // absence says (some unchanged, some at their defaults).
        void Store(YXMLItem& item, bool saving);
        // Brings every field into its range: frequency, gain, Q setting, type, order,
        // harmonics count, depth and spacing.
        void Limit();
        // The band as one reader sees it while automation and the editor write its fields
        // from their threads: a copy whose every field was loaded on its own.
        BandPoint Loaded() const;
        // Takes over every field of another band, each stored on its own, so that readers
        // on other threads see each field either as it was or as it becomes.
        void StoreFrom(const BandPoint& other);
        // Whether every field, each of this band's loaded on its own, equals the other band's
        // (NaN equals nothing).
        bool SameAs(const BandPoint& other) const;
    };

    // Band i (0 to 7) as a reset makes it: spread over the range, the fifth one on, the
    // first a low shelf and the last a high shelf.
    static BandPoint DefaultBand(int32_t index);
    // The caller's own work on the bands of a state being loaded, after they were read and
    // limited and before the model takes them over (older forms of the state).
    using LoadedBandsStep = std::function<void(YXMLItem& node, BandPoint* bands)>;

    // Shows the Q of a Q setting ("{0;.2}") and sets the setting from a typed Q.
    class YValueQ : public YValueNumber<double, double, 0, 0>
    {
    public:
        explicit YValueQ(double& setting);

        YString FormatDisplayText() override;
        YContent GetDisplayContentAt(double position) override;
        // A typed Q, limited to 0.05..10; true when the setting changed.
        bool ParseDisplayText(const YString& text) override;
    };

    struct AutoListenState
    {
        bool enabled = false;
        int32_t selectedBand = -1; // the band being dragged, -1 for none
        bool bandActive = false;   // the user holds a point of the field
        double frequency = 1000.0; // Hz, of the active point
        double qSetting = DefaultQSetting;
    };

    YEqualizerBase();
    virtual ~YEqualizerBase();
    YEqualizerBase(const YEqualizerBase&) = delete;
    YEqualizerBase& operator=(const YEqualizerBase&) = delete;

    // Tells the host about a parameter (nothing in the model).
    virtual void NotifyHost(int32_t value);
    // Rebuilds the filter sections from the model and hands them to the processing. Every
    // change of a band, a pass filter or the auto-listen state ends in a call of it; band is
    // the one band a change wrote, -1 for any.
    void UpdateFilters(int32_t band = -1)
    {
        NoteBandChange(band);
        RequestFilters();
    }
    // A count that moves with every change of the bands (their edits and loads, every rebuild
    // request, in which each change ends, and every step of a ramp), so that a reader of the
    // band values can tell that they stayed.
    uint64_t BandChanges() const noexcept
    {
        return m_bandChanges.load(std::memory_order_acquire) +
               m_rampChanges.load(std::memory_order_acquire);
    }
    // Counts a change of band fields; every writer of a field calls it after the write, with
    // the band's index where it wrote one band only (else every band counts as changed).
    void NoteBandChange(int32_t band = -1) noexcept
    {
        m_changedBands.fetch_or(band >= 0 && band < BandCount ? uint32_t(1) << band : ~uint32_t(0),
                                std::memory_order_acq_rel);
        m_bandChanges.fetch_add(1, std::memory_order_acq_rel);
    }

    // When forced, or when the list does not hold exactly 8 bands, makes it hold the 8
    // default bands.
    void ResetBandPoints(bool force);
    // The model's part of the settings: "Graph", "Areas", "AutoListenEnabled" and the pass
    // filters. A load reads the 8 bands aside, gives them to the step when there is one, and
    // then takes them over whole: a host reading a band parameter meanwhile sees the value
    // before or the one loaded, never a reset band's or one out of range.
    void Store(YPluginStoreContext& context, const LoadedBandsStep& completeLoaded = {});

    // A band parameter as the host sees it, 0..1 (band = index / 7, parameter = index % 7:
    // enable, frequency, gain, Q, type, harmonics depth, harmonics spacing); 0 outside.
    double GetBandParameter(int32_t index) const
    {
        if (index < 0 || index >= BandParameterCount || index / ParametersPerBand >= bands.Count())
            return 0.0;
        return BandParameterOf(*bands[index / ParametersPerBand], index % ParametersPerBand);
    }
    // Parameter 0 to 6 of a band. The others than enable, Q and type are (field + offset) /
    // range, each with its constants in its own case: the interpolation reads them all at every
    // block, and a division by 1 or 2 is then the exact product it equals.
    static double BandParameterOf(const BandPoint& band, int32_t parameter)
    {
        switch (parameter)
        {
        case 0:
            return LoadBandField(band.enabled) ? 1.0 : 0.0;
        case 1:
            return (LoadBandField(band.x) + -MinFrequencyLog) / (MaxFrequencyLog - MinFrequencyLog);
        case 2:
            return (LoadBandField(band.y) + MaxGain) / (2.0 * MaxGain);
        case 3:
            return LoadBandField(band.q);
        case 4:
            return LoadBandField(band.type) * 0.125;
        case 5:
            return (LoadBandField(band.harmonicsDepth) + 1.0) / 2.0;
        default:
            return (LoadBandField(band.harmonicsSemitones) + -1.0) / 47.0;
        }
    }
    // Every band parameter's current value counts as sent to the host: for values the host
    // or a loaded state gave, so that the editor's next report does not echo them.
    void MarkBandValuesSent();
    // The value last sent to the host of a band parameter; host automation, the editor's
    // reports and loads reach it from their threads, one atomic access each.
    double LastSentBandValue(int32_t index) const noexcept
    {
        return YRelaxedLoad(lastSentBandValues[index]);
    }
    void SetLastSentBandValue(int32_t index, double value) noexcept
    {
        YRelaxedStore(lastSentBandValues[index], value);
    }
    // Writes a band parameter's value (0..1, parameter 0 to 6 as GetBandParameter numbers
    // them) into the band's field.
    static void StoreBandParameter(BandPoint& band, int32_t parameter, double v) noexcept;
    // The filter type of a type parameter's value: the nearest eighth, 0 to 8 (NaN as 0).
    static int32_t BandTypeOf(double v) noexcept;
    // The processing's ramp of a band parameter while a block moves it gradually: the filters
    // take the ramp's value, while the band keeps the one the editor or the host wrote, which
    // is what they read back and report. NaN ends the ramp. Any thread, without a lock; the
    // processing rebuilds at its next block.
    void SetBandRamp(int32_t index, double value) noexcept;

    // Fills the lists of a set from the model as it stands (the caller holds modelLock); with
    // ramps clear, from the values the bands were given, whatever ramp the processing runs.
    void BuildSectionLists(YEqualizerFilterSet& set, bool ramps = true);
    // |H| of a section at a frequency of its sample rate: the modulus of
    // (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) at z^-1 = e^(-j 2 pi f / fs).
    static double SectionMagnitude(const YAudioFilters::Filter<double>& section, double frequency);
    // The five coefficients of a section as values.
    struct SectionTaps
    {
        double b0, b1, b2, c1, c2;
        static SectionTaps Of(const YAudioFilters::Filter<double>& section)
        {
            return {section.b0, section.b1, section.b2, section.c1, section.c2};
        }
    };
    // |numerator|^2 and |denominator|^2 of a section at the angle w, given cos w, sin w,
    // cos 2w and sin 2w: z^-1 = cos w - j sin w, z^-2 = cos 2w - j sin 2w, and the feedback
    // taps carry their signs.
    static void SectionSquaredTerms(const SectionTaps& t, double cosine, double sine,
                                    double cosine2, double sine2, double& numerator,
                                    double& denominator)
    {
        const double nr = t.b0 + t.b1 * cosine + t.b2 * cosine2;
        const double ni = t.b1 * sine + t.b2 * sine2;
        const double dr = 1.0 - t.c1 * cosine - t.c2 * cosine2;
        const double di = t.c1 * sine + t.c2 * sine2;
        numerator = nr * nr + ni * ni;
        denominator = dr * dr + di * di;
    }
    // Whether the auto-listen restricts the build to the selected band.
    bool AutoListenApplies() const { return autoListen.enabled && autoListen.selectedBand >= 0; }

    // The set the last rebuild made; stable while no rebuild runs (a processor also rebuilds
    // on a thread of its own, to make its Linear-phase tables).
    const YEqualizerFilterSet& GetFilters() const { return m_sets[m_latest]; }
    // On the processing thread: the set the processing took last, which its last block ran.
    const YEqualizerFilterSet& ProcessedFilters() const { return m_sets[m_front]; }
    // Builds the lists of a set from the model as it stands, for a view of the curve on
    // another thread: the response the filters are headed for, with the values the editor or
    // the host wrote, not a ramp's step, and not waiting for the processing's next rebuild
    // (a host that stops processing may send no further block). The model lock is only tried:
    // false, and the set untouched, while another thread holds it. Nothing the processing
    // uses changes; the set has no taps and no tables (their pointers null).
    bool BuildShownFilters(YEqualizerFilterSet& set);
    // The number of sections in the main list of the last rebuild.
    int32_t GetMainSectionCount() const noexcept { return m_mainCount.load(); }

    YLock modelLock;
    YList<BandPoint, 2> bands; // 8 after every reset and load
    AutoListenState autoListen;
    // The high-pass and low-pass stages (the graphs' vertical lines): positions as log10 Hz.
    bool hasHighPassStage = true;
    bool hasLowPassStage = true;
    double highPassX = MinFrequencyLog;
    double lowPassX = MaxFrequencyLog;
    int32_t highPassSlope = 1;
    int32_t lowPassSlope = 1;
    // The named frequency areas drawn behind the curves; stored as "Areas" under their own
    // lock.
    YFrequencyAreas areas;

    // The editor's control that shows the curve and the bands, while it exists.
    YObject* curveControl = nullptr;
    // The effect adapter's editor mode (0 sliders, 1 knobs, 2 buttons): the kind of value
    // controls of the band window. Null without an adapter.
    int32_t* editorMode = nullptr;

    // Set by every rebuild that was handed over; whoever shows the curve clears it.
    std::atomic<bool> filtersChanged{false};

    // Set by the processing set-up.
    YLock* processingLock = nullptr;
    // -1 until the first set-up. The set-up, on the audio thread too, stores it atomically
    // under modelLock; a reader without that lock loads it with LoadMode.
    int32_t mode = -1;
    int32_t LoadMode() const noexcept { return YRelaxedLoad(mode); }
    bool modeChanged = false;
    double sampleRate = YAudioFilters::FallbackSampleRate;
    double dryWet = 1.0;          // the user's dry/wet, kept through every rebuild
    int32_t upsamplingFactor = 1; // of the processing
    int32_t extraValue = 0;       // a further integer parameter, kept only
    double lastSentBandValues[BandParameterCount];

protected:
    // UpdateFilters' rebuild, once the change is counted.
    virtual void RequestFilters();
    // Derived work on a freshly built set before it is published, given to a rebuild.
    using Completion = void (*)(YEqualizerBase& model, YEqualizerFilterSet& set);
    // Rebuilds into the set no reader holds and publishes it. With mayWait clear the locks
    // are only tried, and false tells that nothing was rebuilt. The set is completed by the
    // completion when one is given (a thread that must not call virtual functions, as the
    // object may be in its destruction), else by CompleteFilterSet.
    bool RebuildFilters(bool mayWait, Completion complete = nullptr);
    // Derived work on a freshly built set before it is published (outside every lock but
    // the rebuild's own).
    virtual void CompleteFilterSet(YEqualizerFilterSet& set);
    // The set the last rebuild published, for a rebuild (holding the rebuild lock) on the
    // processing thread, which alone reads the sets' tables.
    YEqualizerFilterSet& LatestFilters() noexcept { return m_sets[m_latest]; }
    // The processing's side: the newest published set.
    const YEqualizerFilterSet& TakePublishedFilters();
    // The sets, for an owner that gives them buffers (holding the rebuild lock).
    YEqualizerFilterSet* FilterSets() noexcept { return m_sets; }
    YLock& RebuildLock() noexcept { return m_rebuildLock; }
    static constexpr int32_t FilterSetCount = 3;

    // Set by every change; cleared when a rebuild starts.
    std::atomic<bool> m_filtersDirty{true};

private:
    // Numbers every section written with a fresh change count, so that no two section
    // designs share one (the states re-tap on any difference).
    void Stamp(YAudioFilters::Filter<double>& section);
    // The amplitude of the gain, when given, is the section's 10^(gain / 40).
    void AppendSection(YEqualizerSectionList& list, int32_t type, double gain, double frequency,
                       double q, const double* amplitude = nullptr);
    void AppendCopy(YEqualizerSectionList& list);
    // The last design of a pass group, and what it was made of.
    struct PassDesign
    {
        bool made = false;
        bool stage = false;
        double x = 0.0;
        int32_t slope = 0;
        double sampleRate = 0.0;
        bool active = false;
        YEqualizerPassGroup group;
    };
    // A pass group of the set: its last design while what it is made of holds, else a new one.
    void BuildPassGroup(PassDesign& design, bool stage, double x, int32_t slope, bool highPass,
                        bool& active, YEqualizerPassGroup& group);
    void BuildPassGroups(YEqualizerFilterSet& set);
    void StorePassStages(YXMLItem& node, bool saving);
    // A gain's amplitude 10^(gain / 40), computed again only for another gain (NaN before the
    // first).
    struct KeptAmplitude
    {
        double gain = std::numeric_limits<double>::quiet_NaN();
        double amplitude = 0.0;
        const double& AmplitudeOf(double g)
        {
            if (!(gain == g))
            {
                gain = g;
                amplitude = std::pow(10.0, g * 0.5 * 0.05);
            }
            return amplitude;
        }
    };
    // A band's centre frequency and Q, and the place and width setting they were computed of;
    // the amplitudes of the first step's gains in the main and the linear-phase list.
    struct BandPlace
    {
        double x = std::numeric_limits<double>::quiet_NaN();
        double frequency = 0.0;
        double width = std::numeric_limits<double>::quiet_NaN();
        double q = 0.0;
        KeptAmplitude first[2];
    };
    // Appends the sections of one band to the main list and the linear-phase list, each when
    // given, designed in one pass; never beyond a list's capacity. The place, when given, keeps
    // the centre and the Q from one design of the band to the next.
    void AddBandSections(const BandPoint& band, YEqualizerSectionList* main,
                         YEqualizerSectionList* linear, BandPlace* place = nullptr);
    // The enabled bands' sections in the main list and, when asked, the linear-phase list,
    // from the bands as the designs keep them (the first BandCount of them).
    void AddBandLists(YEqualizerFilterSet& set, bool linearPhasePass);
    // Keeps band i as this build sees it (with its ramps' values where they run), and forgets
    // its designs when it changed; `kept` tells that the designs were made for the model as
    // this build sees it.
    void KeepDesignsOf(int32_t index, const BandPoint& band, bool ramped, bool kept);
    // Band i's sections in the set's main list and, when asked, its linear-phase list: those
    // of its last design for a list while it is kept (left in place where the set's last
    // build put that design at the same section), else new designs of both in one pass, kept
    // for the next time.
    void AddBandDesign(int32_t index, YEqualizerFilterSet& set, bool linearPhasePass);
    // A design's number (from 1) and its first section in a list as one key of the set.
    static uint64_t PlacedKey(uint64_t number, int32_t first) noexcept
    {
        return number << 16 | static_cast<uint16_t>(first);
    }
    // Appends band i's kept sections of a list (0 main, 1 linear-phase).
    void CopyDesign(int32_t index, int32_t kind, YEqualizerSectionList& list);
    // The values of the ramps that run for parameters of the band into a copy of it.
    void ApplyRamps(int32_t band, BandPoint& values) const;
    // Three sets: one the audio thread reads, one ready for it, one being built.
    static constexpr int32_t Fresh = 4;
    YEqualizerFilterSet m_sets[FilterSetCount];
    int32_t m_back = 0;
    std::atomic<int32_t> m_middle{1};
    int32_t m_front = 2;
    int32_t m_latest = 2;
    std::atomic<int32_t> m_mainCount{0};
    YLock m_rebuildLock;
    uint32_t m_generation = 0;
    // The changes of band fields, and the steps of ramps (SetBandRamp).
    std::atomic<uint64_t> m_bandChanges{0};
    std::atomic<uint64_t> m_rampChanges{0};
    // Bit b set when a field of band b was written since a build of the lists last looked:
    // the next build compares those bands and the ramped ones only (every write is noted
    // after it is made).
    std::atomic<uint32_t> m_changedBands{~uint32_t(0)};
    // Per band parameter, the ramp's value; NaN while none runs.
    std::atomic<double> m_bandRamps[BandParameterCount];
    // Bit i set while the ramp of band parameter i runs.
    std::atomic<uint64_t> m_runningRamps{0};
    static_assert(BandParameterCount <= 64);
    // The last design of each band, written under modelLock by every build of the lists, so
    // that a rebuild for one automated band loads and designs that band alone. Per band and
    // list (main, linear-phase), whether its sections are kept, how many and their number,
    // with whether the band is enabled and holds a ramp's values: what every build reads of
    // each band, the bands' together in four cache lines (the audio between two builds pushes
    // them out of the nearest cache). The band as the last build saw it and its place are
    // read only for a band that changed. All the designs are made for what the last build
    // saw of the model.
    static constexpr int32_t MaxBandSections = 2 * (MaxHarmonicsCount + 1);
    struct BandDesign
    {
        uint64_t number[2] = {0, 0}; // of the kept sections, unique in the model
        int32_t count[2] = {0, 0};
        bool valid[2] = {false, false};
        bool ramped = false;  // the band as kept holds a ramp's values
        bool enabled = false; // band.enabled
    };
    alignas(64) BandDesign m_designs[BandCount];
    struct DesignedBand
    {
        BandPoint band;
        BandPlace place;
    };
    DesignedBand m_designedBands[BandCount];
    struct DesignsMadeFor
    {
        int32_t mode = -1;
        double sampleRate = 0.0;
        double dryWet = 0.0;
        bool autoListen = false;
        int32_t bands = -1; // the bands a build looks at
        bool operator==(const DesignsMadeFor&) const = default;
    };
    DesignsMadeFor m_designsMadeFor;
    // Section s of band b's design, s major, and left unwritten until a design fills it: the
    // first sections of every band lie together, and a list no mode builds takes no memory.
    union DesignedSection
    {
        DesignedSection() {}
        YAudioFilters::Filter<double> section;
    };
    DesignedSection m_designedSections[2][MaxBandSections][BandCount];
    uint64_t m_designNumbers = 0;
    static_assert(YEqualizerFilterSet::PlacedBands == BandCount);
    // The high-pass group's and the low-pass group's.
    PassDesign m_passDesigns[2];
};

// The names of the global high-pass and low-pass slopes (0 to MaxSlopeIndex) in stored
// settings; an empty text, or one that is no name, gives 0.
extern const YNameTable YLowPassTypeNames;
extern const YNameTable YHighPassTypeNames;
int32_t YParseLowPassType(const YString& text);
int32_t YParseHighPassType(const YString& text);
