#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "editor/equalizer/YEqualizerBandGraph.h"
#include "editor/equalizer/YEqualizerEditorBands.h"
#include "foundation/YAttachmentTable.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "gui/graphs/YAxisRenderer.h"

class YButton;
class YControl;
class YEqualizerAudioEffectPlugin;
class YEqualizerGraphs;
class YGraphEditor;
class YPanel;
class YBitmap;
struct YCaptionButtonClickParams;

// The equalizer's editor inside the parameter panel's page: the analyzer's graph editor
// filling the page, with the equalizer's graphs, "Areas", "Auto-listen" and the analyzer's
// buttons along its top, and the collapsible "Bands" panel below it. The contents are owned
// by the graph editor (under Tag) and go with it; the effect, the model and the analyzer
// keep plain pointers to the editor, which the effect's DestroyEditorContents clears first.
class YEqualizerEditorContents : public YEventTarget, public YEqualizerBandControls
{
public:
    using Display = YSpectralAnalyzerGraphsT<float, 1024>;
    using GraphEditor = Display::CustomGraphEditor;
    static constexpr uint32_t Tag = YAttachmentTag("YEQC");

    // Builds the contents in the parent. A failure to take the effect lock for the last
    // steps throws and leaves what was built in the parent's tree.
    static YEqualizerEditorContents* Create(YEqualizerAudioEffectPlugin& effect, YControl* parent);
    // The contents a graph editor carries, or null for any other object.
    static YEqualizerEditorContents* Of(YObject* control);
    ~YEqualizerEditorContents() override;

    // Brings every band control, the curve, the type buttons and the open band window up
    // to date. Off the GUI thread it posts itself to the GUI thread.
    void RefreshBandControls();
    // Band b's controls, then the open band window's when it shows band b.
    void RefreshBand(int32_t band) override;
    // The band's type button shows the image of the band's type.
    void UpdateBandTypeControls(int32_t band);
    // The 8 default bands; every band's gain negated.
    void ResetBands();
    void InvertGains();
    // The areas' preset menu, and the areas editor when the menu asks for it, over the
    // sender. The editor may be closed by its host meanwhile: then only the areas editor
    // made here is deleted.
    void ShowAreasMenu(YControl* sender);
    void OnAreasChanged(const YOnNotifyParams& params);

    YEqualizerAudioEffectPlugin& GetEffect() const noexcept { return m_effect; }
    GraphEditor* GetGraphEditor() const noexcept { return m_editor; }
    YEqualizerGraphs& GetGraphs() const noexcept { return *m_graphs; }
    Display& GetDisplay() const noexcept { return *m_display; }
    YPanel* GetBandsPanel() const noexcept { return m_bandsPanel; }
    YButton* GetAreasButton() const noexcept { return m_areasButton; }
    YButton* GetAutoListenButton() const noexcept { return m_autoListenButton; }

    // The band lists the band list and the band window fill.
    YEqualizerEditorBands bands;

    // The band points' process-wide pictures, tinted to each band's colour; loaded on first
    // use, what fails to load stays empty.
    static YBitmap* GetPointImage(int32_t band);
    // How often the point images were loaded in this process.
    static int32_t PointImageLoads();
    // Band b's colour: hue 0, 31, ... 223, saturation 100, value 120 (even) or 60 (odd).
    static YColor BandColor(int32_t band);

private:
    explicit YEqualizerEditorContents(YEqualizerAudioEffectPlugin& effect);
    void Build(YControl* parent);
    void AddGraphsToEditor();
    void OnAreasClick(const YOnClickParams& click);
    // A right click on a band point opens that band's window over the curve.
    void OnBandRightClick(const YOnItemParams<int>& click);
    void OnResetClick(const YCaptionButtonClickParams&) { ResetBands(); }
    void OnInvertClick(const YCaptionButtonClickParams&) { InvertGains(); }
    void OnRefreshPosted(const YOnNotifyParams& params);
    void RefreshOnGuiThread();
    void InvalidateCurve();

    YEqualizerAudioEffectPlugin& m_effect;
    // Shared with a running areas command, which may outlive the contents.
    std::shared_ptr<YEqualizerGraphs> m_graphs;
    std::unique_ptr<Display> m_display;
    YAxisRendererFrequencyLog m_frequencyAxis;
    GraphEditor* m_editor = nullptr;
    YPanel* m_bandsPanel = nullptr;
    YButton* m_areasButton = nullptr;
    YButton* m_autoListenButton = nullptr;
    std::atomic<bool> m_refreshPosted{false};
    YEvent<YOnNotifyParams> m_refreshEvent;
};

// Builds the equalizer's contents for an effect's editor request; the place holds the
// parent control first. Nothing for another effect or an empty place.
void YCreateEqualizerEditorContents(YObject* effect, void* place);
