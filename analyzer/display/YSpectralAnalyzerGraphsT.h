#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "analyzer/YSpectralAnalyzerDisplay.h"
#include "analyzer/YSpectralAnalyzerDisplayMath.h"
#include "foundation/YColor.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YPointF.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YControl.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YFunctionGraph.h"
#include "gui/graphs/YGraph.h"

class YButton;
class YContent;
class YControl;
class YDrawer;
class YGraphEditor;

// The analyzer's display half: the graphs of the analyzer's spectra for a graph editor,
// built on the engine's display math (every graph has x over the display points, x times
// Points - 1 being the point, and y the level, both 0 to 1), the axis renderers, the
// normalisation level and the analyzer's graph editor. It is the analyzer's display, set
// when it is made (a display set later replaces it for good); it detaches itself when it
// goes, and stops reading the analyzer when the analyzer goes first.
//
// Threads. The graphs, the axis renderers and the editor belong to the GUI thread. A
// display call made on the GUI thread applies at once; one made on another thread (the
// host's set-up thread running ApplySettings) only records the change in the staged state,
// under a lock of its own that nothing is taken inside, and posts one call that applies it
// on the GUI thread. A paint takes none of the analyzer's processing locks: spectra come
// through the engine's read-out locks, and the display settings are applied under the
// analyzer's display lock, which the audio thread never takes.
template <typename T, int32_t Points>
class YSpectralAnalyzerGraphsT : public YEventTarget, public YSpectralAnalyzerDisplay
{
public:
    using Analyzer = YSpectralAnalyzerAdvancedT<T, Points>;
    using Engine = YSpectralAnalyzerT<T, Points>;
    using ChannelAnalysis = typename Engine::ChannelAnalysis;
    using DisplayValues = typename Engine::DisplayValues;

    class GraphBase : public YGraph
    {
    };

    // A graph over one spectrum: what its source delivers, prefiltered, held with the
    // release and put through the display settings, then levels for painting.
    class GraphBaseWithRelease : public GraphBase, public DisplayValues
    {
    public:
        // Fills Points values with the graph's current spectrum.
        virtual void GetValues(float* out) = 0;
        // The same for the block the analysis just finished, from inside a listener's
        // OnBlock on the audio thread: allocates nothing and takes no lock. Zeros here.
        virtual void GetBlockValues(ChannelAnalysis& /*analysis*/, float* out) noexcept
        {
            std::fill(out, out + Points, 0.0f);
        }
        // Takes the current spectrum through the source's prefilter into the values (with
        // the release and the settings) and copies the display-point frequencies that go
        // with it. Returns the largest value.
        virtual float Update();
        // Normalises the values when the settings ask for it.
        virtual void Normalize() { DisplayValues::Normalize(this->values); }
        // The levels over the source's display floor and the value function for the
        // editor's zoom; false, with nothing chosen, for an empty plot area.
        bool PrepareLevels(const YGraphEditor& editor);
        // The level at x (0 .. 1) on the editor's 20 Hz .. 20 kHz axis, by the value function
        // the last PrepareLevels chose. The display points end at the top display frequency,
        // half the analysis rate when that is below 20 kHz: they are read where their
        // frequencies lie, and above the top, where nothing is analysed, the level of the
        // lowest decibels shows.
        double LevelAt(double x) const noexcept
        {
            const double point = x * m_pointsPerAxis;
            return point > 1.0 + 1e-9 ? m_emptyLevel : this->Value(this->levels, point);
        }
        // The colour of a level (0 .. 1) on the five-colour map, mixed between neighbours.
        static YColor MapColor(const YColor* map, double level) noexcept;

        // Not owned; delivers the spectra, the prefilter, the floor and the colour map.
        Analyzer* source = nullptr;
        bool showPeaks = false;
        bool colorBar = true;
        bool colorBarFill = false;
        // The colour bar's place, counted upward in bar heights from the plot's bottom.
        int32_t colorBarRow = 0;
        // Hz, one per display point, as the last update found them.
        float frequencies[Points] = {};

    private:
        // Display points per axis fraction: 1 with points up to 20 kHz.
        double m_pointsPerAxis = 1.0;
        double m_emptyLevel = 0.0;
    };

    // A spectrum curve: the function type of a YFunctionGraphT. Its paint prepares the
    // levels the template samples and draws the peak labels and the colour bar under it.
    class GraphFunctionBase : public GraphBaseWithRelease
    {
    public:
        // The level at x by the value function the last paint chose.
        double GetValue(double x) const { return this->LevelAt(x); }
        void Paint(YGraphEditor& editor, YDrawer& drawer) override
        {
            PaintSpectrum(editor, drawer);
        }
        void PaintSpectrum(YGraphEditor& editor, YDrawer& drawer);

        // The vertical scaling of the colour bar's height, pixels.
        static constexpr int32_t ColorBarHeight = 10;

    private:
        void PaintPeakLabels(YGraphEditor& editor, YDrawer& drawer, const YColor& colour);
        void PaintColorBar(const YGraphEditor& editor, YDrawer& drawer, const YColor& colour);
    };

    // The scrolling history of one channel analysis (YSpectralAnalyzerSonogram.h).
    class GraphSonogramBase;

    // The live graph: the spectrum of one processor kind of a channel analysis.
    template <class Base> class GraphStateT : public Base
    {
    public:
        void GetValues(float* out) override
        {
            if (this->source != nullptr && analysis != nullptr)
                this->source->GetSpectrum(*analysis, out, kind, this->GetDeharmonize());
            else
                std::fill(out, out + Points, 0.0f);
        }
        void GetBlockValues(ChannelAnalysis& block, float* out) noexcept override
        {
            if (this->source != nullptr && &block == analysis)
                this->source->GetBlockSpectrum(block, out, kind, this->GetDeharmonize());
            else
                std::fill(out, out + Points, 0.0f);
        }

        // Not owned.
        ChannelAnalysis* analysis = nullptr;
        int32_t kind = Engine::ProcessorAverage;
    };

    // The comparison graph: Points stored values.
    template <class Base> class GraphStateConstantT : public Base
    {
    public:
        void GetValues(float* out) override
        {
            if (stored != nullptr)
                std::copy(stored, stored + Points, out);
            else
                std::fill(out, out + Points, 0.0f);
        }

        // Not owned.
        const float* stored = nullptr;
    };

    class CustomGraphEditor;
    // The modal settings window (YSpectralAnalyzerSettings.h).
    class YAdvancedSettings;

    using ProcessorGraph = YFunctionGraphT<GraphStateT<GraphFunctionBase>>;
    using ComparisonGraph = YFunctionGraphT<GraphStateConstantT<GraphFunctionBase>>;

    // The graphs wired to the analyzer's settings, all hidden until the analyzer shows
    // them, and the display set as the analyzer's. The analyzer is not owned; it may go
    // first (it tells its display).
    explicit YSpectralAnalyzerGraphsT(Analyzer& analyzer);
    // Leaves the editor, if it still exists, without graphs, and the analyzer, if it still
    // exists and this is its display, without display and attachment.
    ~YSpectralAnalyzerGraphsT() override;

    Analyzer* GetAnalyzer() const noexcept { return m_analyzer; }
    ProcessorGraph& GetProcessorGraph(int32_t kind, int32_t side) noexcept
    {
        return m_processorGraphs[kind][side != 0];
    }
    ComparisonGraph& GetComparisonGraph() noexcept { return m_comparisonGraph; }
    // Graphs the editor shows after the curves, in order (the sonogram); not owned. A
    // graph added after the editor was made joins it at once.
    void AddFurtherGraph(GraphBaseWithRelease* graph);
    // The sonogram of channel analysis 0's average, the first further graph; a listener of
    // that channel analysis while the analyzer is there.
    GraphStateT<GraphSonogramBase>& GetSonogram() noexcept { return *m_sonogram; }
    const std::vector<GraphBaseWithRelease*>& GetFurtherGraphs() const noexcept
    {
        return m_furtherGraphs;
    }
    YAxisRendererFrequencyLog& GetFrequencyAxis() noexcept { return m_frequencyAxis; }
    YAxisRendererVolumedBValues& GetDecibelAxis() noexcept { return m_decibelAxis; }
    // What the curves that follow normalisation are divided by; set by each paint.
    float GetNormalizationLevel() const noexcept { return m_normalizationLevel; }
    // The editor made by CreateGraphEditor while it exists.
    CustomGraphEditor* GetGraphEditor() const noexcept { return m_editor; }

    // The analyzer's graph editor as a child of the parent ("Graph"), with every graph in
    // the editor's order (the comparison, each processor's left then right curve, the
    // further graphs), its axes by the analyzer's dB axis sides; then the analyzer feeds
    // and the display settings are pushed. Replaces an earlier editor of this display.
    CustomGraphEditor* CreateGraphEditor(YControl* parent);
    // At the start of every paint: each shown curve's values for this paint, and the level
    // the normalising curves share, the largest of them (0 when none is shown).
    float UpdateNormalizationPeak();
    // The read-out at a point of log10 frequency and level: the frequency, the note and
    // the editor's y text, one per line.
    static void PointToText(YString& text, YGraphEditor& editor, const YPointF& point);

    // The display calls of the analyzer.
    void ShowProcessorGraph(int32_t kind, int32_t side, bool visible) override;
    void SetProcessorGraphStyle(int32_t kind, int32_t side, const GraphStyle& style) override;
    void ShowSonogram(bool visible) override;
    void SetSonogramStyle(const GraphStyle& style) override;
    // From any thread: the sonogram's next paint clears its rows first.
    void ClearSonogramRows() override;
    void ShowComparison(bool visible) override;
    void SetComparisonStyle(const GraphStyle& style) override;
    void SetEditorRange(int32_t side, double low, double high) override;
    void SetDecibelAxis(int32_t side, double low, double high, double step) override;
    void Repaint() override;
    void DetachAnalyzer() override;
    // Asks the name over the open settings window; false without one.
    bool AskNewPresetName(YXMLItem& preset) override;
    // The open settings window's display brought up to date, posted when called off the
    // GUI thread.
    void RefreshSettingsWindow() override;
    // The settings window while it is open.
    YAdvancedSettings* GetSettingsWindow() const noexcept { return m_settingsWindow; }

    // The row of panel buttons in the container's current layout (its newest): the
    // analyzer's switches, "Settings" (the full form of the settings window with
    // fullSettings), "Side-chain" and "Pre" when asked for, freeze, normalisation, reset
    // and, when the analyzer offers comparisons, copy and paste. On the GUI thread.
    void CreateControlPanel(YControl* container, bool fullSettings, bool sideChain, bool pre);
    // A push button without background in font 1, added to the container's current
    // layout, with the help text (translated); no click handler.
    YButton* AddPanelButton(YControl* container, const YString& name, const YContent& content,
                            const YString& help);
    // The panel's click handlers; each runs guarded, a YException dropped and any other
    // failure logged under the handler's name.
    void OnEnable();
    void OnEnableMicroSonogram();
    void OnSonogramEnable();
    void OnShowSettings();
    void OnShowSettingsFull();
    void OnReset();
    void OnComparePaste();

    // Applies what calls on other threads staged; the posted call's work, on the GUI
    // thread. Public for the tests of the staging.
    void ApplyStaged();
    // Whether a staged change waits for the GUI thread.
    bool HasStagedChanges();

private:
    friend class CustomGraphEditor;

    // A value a display call left for the GUI thread, and whether one was left.
    template <class V> struct Pending
    {
        V value{};
        bool set = false;

        void Put(const V& v) noexcept
        {
            value = v;
            set = true;
        }
    };
    // What display calls on other threads left for the GUI thread: the latest value of
    // each item.
    struct Staged
    {
        Pending<bool> visible[Engine::ProcessorKindCount][2];
        Pending<GraphStyle> styles[Engine::ProcessorKindCount][2];
        Pending<bool> sonogramVisible;
        Pending<GraphStyle> sonogramStyle;
        Pending<bool> comparisonVisible;
        Pending<GraphStyle> comparisonStyle;
        // Low and high dB of each side.
        Pending<std::array<double, 2>> range[2];
        // Low, high and step of the dB labels.
        Pending<std::array<double, 3>> axis;
        bool repaint = false;

        bool Any() const noexcept;
    };

    // Wires every graph to the analyzer's settings; null unwires them.
    void Wire(Analyzer* analyzer);
    // Records the change and, off the GUI thread, posts the call that applies it.
    template <class Change> void Stage(Change change);
    // Posts the event to the GUI thread unless a post of it is still waiting; the
    // handler clears the flag first.
    void PostOnce(std::atomic<bool>& posted, YEvent<YOnNotifyParams>& event);
    void Apply(const Staged& staged);
    void OnApplyStaged(const YOnNotifyParams& params);
    void EditorGone() noexcept;
    // Re-applies the record at the last preparation's input rate.
    void Reapply(bool rebuild);
    void OnRefreshSettingsWindow(const YOnNotifyParams& params);
    // Opens the settings window in the form asked for, modal over the graph editor.
    void ShowSettingsWindow(bool full);
    // The panel's click events.
    void OnEnableClick(const YOnClickParams&) { OnEnable(); }
    void OnFillClick(const YOnClickParams&) { OnEnableMicroSonogram(); }
    void OnSonogramClick(const YOnClickParams&) { OnSonogramEnable(); }
    void OnSettingsClick(const YOnClickParams&) { OnShowSettings(); }
    void OnSettingsFullClick(const YOnClickParams&) { OnShowSettingsFull(); }
    void OnResetClick(const YOnClickParams&) { OnReset(); }
    void OnCopyClick(const YOnClickParams&);
    void OnPasteClick(const YOnClickParams&) { OnComparePaste(); }
    // Leaves the editor, if any, without the graphs and axis renderers of this display.
    void ReleaseEditor();

    Analyzer* m_analyzer;
    ProcessorGraph m_processorGraphs[Engine::ProcessorKindCount][2];
    ComparisonGraph m_comparisonGraph;
    std::vector<GraphBaseWithRelease*> m_furtherGraphs;
    std::unique_ptr<GraphStateT<GraphSonogramBase>> m_sonogram;
    YAxisRendererFrequencyLog m_frequencyAxis;
    YAxisRendererVolumedBValues m_decibelAxis;
    float m_normalizationLevel = 0.0f;
    CustomGraphEditor* m_editor = nullptr;

    YLock m_stagedLock;
    Staged m_staged;
    std::atomic<bool> m_posted{false};
    YEvent<YOnNotifyParams> m_applyEvent;
    YAdvancedSettings* m_settingsWindow = nullptr;
    // The settings window this display shows, while it shows.
    std::unique_ptr<YControl> m_shownSettings;
    std::atomic<bool> m_refreshPosted{false};
    YEvent<YOnNotifyParams> m_refreshEvent;
};

extern template class YSpectralAnalyzerGraphsT<float, 1024>;
