#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "analyzer/YSpectralAnalyzerDisplay.h"
#include "analyzer/YSpectralAnalyzerT.h"
#include "dsp/envelope/YEnvelope.h"
#include "foundation/YColor.h"
#include "foundation/YRelaxedAtomic.h"
#include "values/YGaussianKernel.h"

class YXMLItem;

// The analyzer the equalizer embeds: the engine with its settings record, the prefilter,
// the comparison spectrum and the smoothing kernel, and what turns the record into a
// working engine (ApplySettings) and into the look of the graphs (UpdateDisplaySettings).
// The graphs, the graph editor and the settings window attach through a
// YSpectralAnalyzerDisplay.
//
// Threads. The record's fields are written directly by the controls bound to them; Store
// runs with the settings lock held by its caller. ApplySettings stages everything that
// allocates (the engine's preparation, the window, the mappings, the prefilter gains, the
// processors) outside the settings lock and takes it only to commit; it is serialised by
// the engine's preparation lock, which it takes first. The audio thread reads the applied
// flags, "Pre", "EnableWhenHidden" and the prefilter gains as relaxed atomic values.
// The display lock, which the audio thread never takes, guards what the graphs work with
// while they paint: the smoothing kernel, the prefilter curve and the comparison spectrum.
// Nothing else is taken inside it, so a paint never waits for the audio thread and the
// audio thread never waits for a paint.
template <typename T, int32_t Points>
class YSpectralAnalyzerAdvancedT : public YSpectralAnalyzerT<T, Points>
{
    using Engine = YSpectralAnalyzerT<T, Points>;

public:
    using Engine::LevelCount;
    using Engine::ProcessorKindCount;
    using typename Engine::ChannelAnalysis;
    using GraphStyle = YSpectralAnalyzerDisplay::GraphStyle;

    static constexpr int32_t ScaleColorCount = 5;
    // Names of the comparison's clipboard format and of the root of its document.
    static constexpr const char* ResultsFormat = "YAnalyzerResults";
    static constexpr const char* SpectrumElement = "YAnalyzerSpectrum";

    // The look of one processor kind's graphs ("Processor0" .. "Processor3").
    struct ProcessorOptions
    {
        bool enabled = false;
        bool fill = false;
        bool peaks = false;
        bool showColorValues = false;
        bool showColorValuesFill = false;
        bool overrideColor = true;
        YColor color;

        bool operator==(const ProcessorOptions&) const = default;
    };

    // The settings record: the keys of the "Analyzer" element but the three the engine
    // holds ("Freeze", "PeakDetection", "PeakDetectionThreshold") and the prefilter curve.
    struct Settings
    {
        Settings();

        bool enabled = true;
        bool useSideChain = false;
        YRelaxedAtomic<bool> pre = false;
        double slope = 3.0;
        double gain = 0.0;
        double deharmonize = 0.0;
        double decay = 0.0;
        int32_t channelMode = YSpectralAnalyzerChannelMix;
        bool normalize = true;
        bool superResolution = false;
        int32_t viewType = 0;
        double alpha = 1.0;
        double averageLength = 0.1;
        double smoothness = 0.01;
        double timeResolution = 0.0;
        bool maximizedSmoothing = false;
        YRelaxedAtomic<bool> enableWhenHidden = true;
        int32_t resolutionDb = -60;
        int32_t fftSizePow = 12;
        int32_t overlapPow = 2;
        int32_t windowType = YSignalWindowHann;
        bool comparisonEnable = false;
        double prefilterDepth = 1.0;
        ProcessorOptions processors[ProcessorKindCount];
        // The comparison graph's look; its enabled flag is unused ("ComparisonEnable").
        ProcessorOptions comparison;
        bool sonogramEnabled = false;
        double sonogramAlpha = 1.0;
        // The value colour scale, lowest level first.
        YColor scaleColors[ScaleColorCount];

        bool operator==(const Settings&) const = default;
    };

    YSpectralAnalyzerAdvancedT();
    ~YSpectralAnalyzerAdvancedT() override;

    Settings& GetSettings() noexcept { return m_settings; }
    const Settings& GetSettings() const noexcept { return m_settings; }
    // x from log10 20 to log10 20000, levels -90 .. 20 dB.
    YEnvelope& GetPrefilterCurve() noexcept { return m_prefilterCurve; }
    const YEnvelope& GetPrefilterCurve() const noexcept { return m_prefilterCurve; }
    float* GetComparison() noexcept { return m_comparison; }
    const float* GetComparison() const noexcept { return m_comparison; }

    // Where display changes go (not owned); null restores the display that does nothing.
    // The display replaced is detached from the analyzer for good.
    void SetDisplay(YSpectralAnalyzerDisplay* display) noexcept;
    // The display set, or null.
    YSpectralAnalyzerDisplay* GetDisplay() const noexcept { return m_display; }
    // Display options set by the owner: which sides of the graph editor show the dB axis
    // (left on, right off) and whether copy and paste of comparisons are offered (on).
    void SetDecibelAxisSides(bool left, bool right) noexcept;
    bool HasDecibelAxis(int32_t side) const noexcept { return m_decibelAxis[side != 0]; }
    void SetComparisonOffered(bool on) noexcept { m_comparisonOffered = on; }
    bool IsComparisonOffered() const noexcept { return m_comparisonOffered; }
    int32_t GetStyleColorIndex() const noexcept { return m_styleColorIndex; }
    // The owner's value-control kind (not owned; null reads as 0), which the settings
    // window builds its controls by; given by the owner at each processing set-up.
    void SetOwnerValue(int32_t* value) noexcept { m_ownerValue = value; }
    int32_t* GetOwnerValue() const noexcept { return m_ownerValue; }

    // Turns the record into a working engine for the input rate: preparation, window,
    // prefilter gains and, with rebuild, the processors, the applied channel mode and the
    // graphs' visibility; then the applied flags and the display settings. False when the
    // engine could not be prepared (it then ignores its input). Throws "Out of memory."
    // when processors cannot be made and "Could not acquire mutex." when a lock cannot be
    // taken. Callers must not hold the settings lock: the preparation lock comes first.
    bool ApplySettings(double sampleRate, bool rebuild);
    // "Smoothness" (limited to 0 .. 1) and the smoothing kernel's width: round(1024 a),
    // 1 below 3, at most 1024. The setting under the settings lock, the kernel under the
    // display lock.
    void SetSmoothness(double amount);
    // The graphs' visibility as last applied, their styles from the record, the colour-values
    // rows, and with a graph editor attached the display floor, the editor's dB ranges and
    // axes.
    void UpdateDisplaySettings();
    // Forgets what every processor accumulated, under the settings lock.
    void Reset();

    // While the analyzer or its sonogram is applied and the prefilter active: values[i] x
    // gain[i] for the Points display values.
    void ApplyPrefilter(float* values) override;
    bool IsPrefilterActive() const noexcept { return m_prefilterActive.load(Relaxed); }
    float GetPrefilterGain(int32_t point) const noexcept
    {
        return m_prefilterGains[point].load(Relaxed);
    }
    // The processors' enable flags as last applied (all off while the analyzer is off).
    bool IsProcessorApplied(int32_t kind) const noexcept
    {
        return m_appliedProcessors[kind].load(Relaxed);
    }

    // What ApplySettings and UpdateDisplaySettings last told the display.
    bool IsProcessorGraphVisible(int32_t kind, int32_t side) const noexcept
    {
        return m_graphVisible[kind][side != 0];
    }
    bool IsSonogramVisible() const noexcept { return m_sonogramVisible; }
    bool IsComparisonVisible() const noexcept { return m_comparisonVisible; }
    const GraphStyle& GetProcessorGraphStyle(int32_t kind, int32_t side) const noexcept
    {
        return m_graphStyles[kind][side != 0];
    }
    const GraphStyle& GetComparisonStyle() const noexcept { return m_comparisonStyle; }
    const GraphStyle& GetSonogramStyle() const noexcept { return m_sonogramStyle; }
    const YGaussianKernel& GetSmoothingKernel() const noexcept { return m_smoothingKernel; }
    // Used under the display lock.
    YGaussianKernel& GetSmoothingKernel() noexcept { return m_smoothingKernel; }
    // Innermost of all the analyzer's locks; never taken by the audio thread.
    YSynchronizer& GetDisplayLock() noexcept { return m_displayLock; }

    // Reads (saving false) or writes the whole record into the element; reading limits
    // every value to its range and ends with SetSmoothness. The caller holds the settings
    // lock and applies the settings afterwards.
    void Store(bool saving, YXMLItem& element);
    // The Points values as little-endian 32-bit floats in hex text, the element's text.
    // Reading anything but exactly that many bytes, or text that is not hex, gives zeros;
    // values that are not finite or below 0 read as 0.
    static void StoreSpectrumData(float* values, bool saving, YXMLItem& element);
    // Reads as StoreSpectrumData does, but text that is not hex throws YException and
    // leaves the values alone.
    static void ReadSpectrumData(float* values, const YXMLItem& element);
    // Puts the values on the clipboard ("YAnalyzerResults").
    static void CopyResults(const float* values);
    // The copy command: copies the spectrum of the tagged processor kind (a settings
    // window's button) or of the first enabled kind (the panel's button) from channel
    // analysis 0, when that kind is enabled.
    void OnCompareCopy(std::optional<int32_t> processorTag);
    // Reads a copied spectrum from the clipboard into the destination and switches the
    // comparison on; throws the clipboard's failure, or the decoder's for text that is not
    // hex, and then changes nothing.
    void PasteResults(float* destination);

    // The preset hooks of the settings window: the whole record, and the prefilter curve
    // alone. Saving asks for the preset's name first and is false when that is cancelled.
    bool SaveSettingsPreset(YXMLItem& preset);
    bool LoadSettingsPreset(YXMLItem& preset);
    bool SavePrefilterPreset(YXMLItem& preset);
    bool LoadPrefilterPreset(YXMLItem& preset);

private:
    static constexpr std::memory_order Relaxed = std::memory_order_relaxed;
    struct Snapshot;

    void TakeSnapshot(Snapshot& snapshot);
    void StagePrefilter(const Snapshot& snapshot, bool& active, float* gains) const;
    void StorePrefilterCurve(bool saving, YXMLItem& element);
    YSpectralAnalyzerDisplay& Display() const noexcept;

    Settings m_settings;
    YEnvelope m_prefilterCurve;
    std::atomic<bool> m_prefilterActive{false};
    std::atomic<float> m_prefilterGains[Points];
    std::atomic<bool> m_appliedProcessors[ProcessorKindCount];
    float m_comparison[Points] = {};
    YGaussianKernel m_smoothingKernel;
    bool m_decibelAxis[2] = {true, false};
    bool m_comparisonOffered = true;
    int32_t m_styleColorIndex = 1;
    // "ResolutiondB" when the dB axes were last filled.
    int32_t m_lastResolution = 0;
    bool m_graphVisible[ProcessorKindCount][2] = {};
    bool m_sonogramVisible = false;
    bool m_comparisonVisible = false;
    GraphStyle m_graphStyles[ProcessorKindCount][2];
    GraphStyle m_comparisonStyle;
    GraphStyle m_sonogramStyle;
    YSpectralAnalyzerDisplay* m_display = nullptr;
    int32_t* m_ownerValue = nullptr;
    YLock m_displayLock;
};

extern template class YSpectralAnalyzerAdvancedT<float, 1024>;
