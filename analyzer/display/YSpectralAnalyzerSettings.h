#pragma once

#include <cstdint>

#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "gui/controls/YWindow.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/shapes/YEnvelopeGraph.h"
#include "presets/model/YPresetManagerT.h"

class YButton;
class YCheckBox;
class YColorSelectButton;
class YContainer;
class YGraphEditor;
class YLayoutTop;
class YPanel;
class YTracker;

// The modal "Analyzer settings" window over the live settings of one analyzer: every control
// is bound to a field of the analyzer's record, so a change holds at once, and the controls'
// handlers only re-apply the record or refresh the display (there is no Cancel). It has a
// preset bar for the whole record ("YSpectralAnalyzer") and one for the prefilter curve
// ("YSpectralAnalyzerPrefilter"). The short form lacks the "enabled" button, "Averaging" and
// "Smoothness". GUI thread only.
//
// The prefilter curve is edited under the analyzer's display lock, which the audio thread
// never takes: dragging a point never makes the processing skip a block.
template <typename T, int32_t Points>
class YSpectralAnalyzerGraphsT<T, Points>::YAdvancedSettings : public YWindow
{
public:
    // The preset object of the prefilter presets: the window it belongs to.
    struct PrefilteringPresetBase
    {
        YAdvancedSettings* window = nullptr;
    };

    using Settings = typename Analyzer::Settings;
    using ProcessorOptions = typename Analyzer::ProcessorOptions;

    static constexpr int32_t GroupCount = Engine::ProcessorKindCount + 1;

    // The whole window over the display's analyzer, which must be there.
    YAdvancedSettings(const YString& name, YSpectralAnalyzerGraphsT& display, bool full);
    ~YAdvancedSettings() override;

    // One block of the appearance section: its enable button in the enable row and its
    // option group (returned) in the group row; only the first block's options carry help.
    YControl* AddAppearanceGroup(const YString& name, bool first, bool* enabled, bool* peaks,
                                 bool* colorValues, bool* colorValuesFill, bool* fillInterior,
                                 bool* overrideColor, YColor* color);
    // The children of each option group enabled exactly while its curve is, then the
    // window's display brought up to date.
    void UpdateAppearanceEnabling();
    // After the settings changed underneath the window (a preset loaded): what it keeps of
    // the engine read again, the groups and the display brought up to date.
    void Refresh();

    Analyzer& GetAnalyzer() const noexcept { return *m_analyzer; }
    YSpectralAnalyzerGraphsT& GetDisplay() const noexcept { return *m_display; }
    // The option groups: the four processor kinds, then the comparison (null when
    // comparisons are not offered).
    YControl* GetGroup(int32_t index) const noexcept { return m_groups[index]; }
    YGraphEditor* GetPrefilterEditor() const noexcept { return m_prefilterEditor; }
    YEnvelopeGraph& GetPrefilterGraph() noexcept { return m_prefilterGraph; }
    const YAxisRendererVolumedBValues& GetPrefilterAxis() const noexcept { return m_prefilterAxis; }
    YPresetManagerT<PrefilteringPresetBase>& GetPrefilterPresets() noexcept
    {
        return m_prefilterPresets;
    }
    YPresetManagerT<YAdvancedSettings>& GetSettingsPresets() noexcept { return m_settingsPresets; }

    // The name step of a preset the window saves: the index and whether it replaces one
    // come from the preset GUI's store call.
    bool AskNewPresetName(YXMLItem& preset);
    void SetPresetNaming(int32_t index, bool replacing) noexcept
    {
        m_namingIndex = index;
        m_namingReplaces = replacing;
    }

private:
    using Handler = void (YAdvancedSettings::*)(const YOnNotifyParams&);

    void BuildTopRow(bool full);
    void BuildFirstGrid(bool full, int32_t kind);
    void BuildBasicPanel(YControl* page);
    void BuildAppearancePanel(YControl* page);
    void BuildSonogramPanel(YControl* page);
    void BuildPrefilterPage(YControl* page);
    // A check box bound to a flag, in a new top row of the container.
    YCheckBox* AddCheckBox(YControl* container, const char* name, const char* text, bool* flag,
                           const char* help, Handler handler);
    // A toggle of the top row or of the enable row: text and standard icon, no background.
    YButton* AddToggle(YControl* container, YLayout* row, const YString& name, const YString& text,
                       int32_t icon, int32_t font, int32_t height);
    void Watch(YControl* control, Handler handler);

    // The change actions.
    void OnReapply(const YOnNotifyParams&);
    void OnRebuild(const YOnNotifyParams&);
    void OnGraphsChange(const YOnNotifyParams&);
    void OnAppearanceChange(const YOnNotifyParams&);
    void OnSmoothnessChange(const YOnNotifyParams&);
    void OnPeakChange(const YOnNotifyParams&);
    void OnPeakThresholdChange(const YOnNotifyParams&);
    void OnPrefilterChange(const YOnNotifyParams&);
    void OnEnableClick(const YOnClickParams&);
    void OnCompareCopyClick(const YOnClickParams&);
    void OnComparePasteClick(const YOnClickParams&);

    Analyzer* m_analyzer;
    YSpectralAnalyzerGraphsT* m_display;
    YControl* m_okButton = nullptr;
    YControl* m_opacity = nullptr;
    YControl* m_averaging = nullptr;
    YControl* m_smoothness = nullptr;
    YControl* m_slope = nullptr;
    YControl* m_deharmonize = nullptr;
    YControl* m_decay = nullptr;
    YControl* m_gain = nullptr;
    YControl* m_resolution = nullptr;
    YControl* m_timeResolution = nullptr;
    YControl* m_peakDetection = nullptr;
    YControl* m_peakThresholdControl = nullptr;
    YControl* m_channelMode = nullptr;
    YControl* m_overlap = nullptr;
    YControl* m_fftSize = nullptr;
    YControl* m_windowType = nullptr;
    YPanel* m_appearance = nullptr;
    YLayoutTop* m_enableRow = nullptr;
    YLayoutTop* m_groupRow = nullptr;
    YControl* m_colors = nullptr;
    YTracker* m_depth = nullptr;
    YGraphEditor* m_prefilterEditor = nullptr;
    YControl* m_groups[GroupCount] = {};
    YEnvelopeGraph m_prefilterGraph;
    YAxisRendererVolumedBValues m_prefilterAxis;
    PrefilteringPresetBase m_prefilterObject;
    YPresetManagerT<PrefilteringPresetBase> m_prefilterPresets;
    YPresetManagerT<YAdvancedSettings> m_settingsPresets;
    // The engine keeps peak detection behind its setter: the controls edit these copies.
    double m_peakAmount = 0.0;
    double m_peakThreshold = -40.0;
    int32_t m_namingIndex = 0;
    bool m_namingReplaces = false;
};

using YAnalyzerSettingsWindow = YSpectralAnalyzerGraphsT<float, 1024>::YAdvancedSettings;

// The settings presets hold the analyzer's whole record, the prefilter presets its curve;
// both name new presets through the preset GUI over the window.
template <> struct YPresetTraits<YAnalyzerSettingsWindow>
{
    static bool Load(YAnalyzerSettingsWindow& window, YXMLItem& settings, YObject* control);
    static bool Store(YAnalyzerSettingsWindow& window, YXMLItem& preset, int32_t index,
                      YObject* parent, bool replacing);
    static YObject* Sender(YAnalyzerSettingsWindow& window, YPresetManagerBase& manager);
};
template <> struct YPresetTraits<YAnalyzerSettingsWindow::PrefilteringPresetBase>
{
    using Object = YAnalyzerSettingsWindow::PrefilteringPresetBase;
    static bool Load(Object& object, YXMLItem& settings, YObject* control);
    static bool Store(Object& object, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing);
    static YObject* Sender(Object& object, YPresetManagerBase& manager);
};

// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
