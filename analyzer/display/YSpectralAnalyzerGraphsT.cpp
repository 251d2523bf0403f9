/*
 * Holds the display side of the analyzer: it turns spectra into levels, draws peak labels and
 * colour bars, and brings changes from any thread to the GUI thread. Setters record a change
 * through Stage, which applies it at once on the GUI thread and otherwise posts one event that
 * leads to ApplyStaged. While painting, a graph is updated and normalised under the analyzer's
 * display lock but drawn outside it. Wire sets the graphs' pointers into the analyzer and
 * DetachAnalyzer clears them, so the display can outlive the analyzer. The constructor must wire
 * the graphs before it announces the display.
 */
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"

#include <cmath>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "foundation/YEventProcessor.h"

#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/windowsystem/YWindows.h"
#include "values/YValueText.h"

namespace
{
// log10 of the lowest display frequency, 20 Hz: where the axis begins.
constexpr double LogLowest = 1.3010299956639813;
// The axis spans three decades, 20 Hz to 20 kHz.
constexpr double AxisDecades = 3.0;
// How far above its point a peak's label sits, pixels.
constexpr int32_t LabelRise = 20;
// In pixels, like LabelRise.
constexpr int32_t DotRadius = 2;
// Each weaker peak's label is this much less opaque (of 255).
constexpr int32_t AlphaStepPerRank = 31;
// The number of colours MapColor reads from a map; a colour map must hold at least this many
// entries.
constexpr int32_t ColorBarSteps = 5;

// A pixel coordinate from a position, or false when it is not finite or lies outside
// first .. last.
bool PixelWithin(double position, int32_t first, int32_t last, int32_t& pixel)
{
    // Written as a negated range test so that NaN fails as well. Passing it also bounds the value,
    // so the cast below cannot overflow.
    if (!(position > first - 1.0 && position < last + 1.0))
        return false;
    // The cast cuts towards zero, so the range is checked again: with first = 10, a position of
    // 9.5 passes the test above, becomes 9 and is refused here.
    pixel = static_cast<int32_t>(position);
    return pixel >= first && pixel <= last;
}
} // namespace

// Fetches the graph's spectrum, filters it and returns the value that UpdateNormalizationPeak
// compares between curves. Without a source the frequencies stay as they were and no prefilter is
// applied.
template <typename T, int32_t P>
float YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::Update()
{
    float spectrum[P] = {};
    // The spectrum and the frequencies through the engine's read-out locks, outside the
    // display lock: nothing is taken inside that one.
    GetValues(spectrum);
    if (source == nullptr)
        return DisplayValues::Update(spectrum);
    // A preparation replaces the mapping under the read-out locks: copy, never keep a
    // pointer into it.
    source->CopyDisplayFrequencies(source->GetChannelAnalysis(0), frequencies);
    // Taken only after both reads above have released their own locks. Reading under this lock
    // would nest the two kinds and open the way to a deadlock.
    YSynchronizerLocker display(source->GetDisplayLock());
    source->ApplyPrefilter(spectrum);
    return DisplayValues::Update(spectrum);
}

// Prepares the levels and the mapping from screen to points for one paint. Returns false when
// there is nothing to draw, and callers must then not use the levels.
template <typename T, int32_t P>
bool YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::PrepareLevels(const YGraphEditor& editor)
{
    const double floor =
        source != nullptr ? source->GetDisplayFloor() : DisplayValues::DefaultFloor;
    DisplayValues::PrepareLevels(floor);
    // Levels run from 0 at the display floor to 1 at 0 dB: with a floor of -80, a value of -40
    // gives (-40 + 80) / 80 = 0.5. This one is the level of the lowest decibel value, on the same
    // scale.
    m_emptyLevel = (DisplayValues::DecibelFloor - floor) / (0.0 - floor);
    // Point i lies at 20 Hz x (top / 20)^((i + 0.5) / Points): the decades up to the top
    // from the first and the last point's frequencies. Up to 20 kHz the points span the axis.
    m_pointsPerAxis = 1.0;
    // Before the first preparation the frequencies may still be zero; the ratio then stays 1 and
    // no logarithm is taken of an invalid quotient.
    const double first = frequencies[0], last = frequencies[P - 1];
    if (first > 0.0 && last > first)
    {
        const double decades = std::log10(last / first) * P / (P - 1);
        // With a top of 2 kHz the points cover two decades, so the factor is 3 / 2 = 1.5 and the
        // points end two thirds along the axis. The small tolerance keeps rounding from stretching
        // a full three decades.
        if (decades < AxisDecades * (1.0 - 1e-4))
            m_pointsPerAxis = AxisDecades / decades;
    }
    const YRectangle& plot = editor.GetPlotArea();
    const double* window = editor.GetVisibleWindow();
    // The height is tested first, so Choose is not called for a plot without rows. The visible
    // window is converted from axis units to point units on the way.
    return plot.bottom >= plot.top &&
           this->Choose(window[0] * m_pointsPerAxis, window[1] * m_pointsPerAxis, plot.left,
                        plot.right);
}

// Blends two neighbouring colours of the map. Level 0.5 gives v = 2.5, hence j = 2 and t = 128,
// halfway between map[2] and map[3]. From level 0.8 upwards the last colour is used.
template <typename T, int32_t P>
YColor YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::MapColor(const YColor* map,
                                                                      double level) noexcept
{
    float v = static_cast<float>(ColorBarSteps * level);
    // A NaN level fails the comparison and is shown as 0, like a negative one.
    v = v >= 0.0f ? std::min(v, float(ColorBarSteps - 1)) : 0.0f;
    // Held at 3 so that map[j + 1] exists. The top value v = 4 then gives t = 256, which yields
    // map[4] in full.
    const int32_t j = std::min(static_cast<int32_t>(v), ColorBarSteps - 2);
    // Weights of 256 in all, so that the map's colours show exactly at their levels.
    const auto t = static_cast<int32_t>(std::lround((v - float(j)) * 256.0f));
    const YColor& a = map[j];
    const YColor& b = map[j + 1];
    const auto mix = [t](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>((from * (256 - t) + to * t) >> 8); };
    return YColor{mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red),
                  mix(a.alpha, b.alpha)};
}

// Draws what the analyzer adds to a curve. The peak labels come first, so a colour bar blends over
// them where both are shown.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintSpectrum(YGraphEditor& editor,
                                                                      YDrawer& drawer)
{
    {
        // The lock covers only the normalisation, so that text and rectangles are not drawn while
        // others wait for it. A graph without a source has no lock to take, hence the null.
        YSynchronizerLocker display(this->source != nullptr ? &this->source->GetDisplayLock()
                                                            : nullptr);
        this->Normalize();
    }
    // PaintColorBar reads the settings through source without a test of its own, so a graph
    // without a source must stop here.
    if (!this->PrepareLevels(editor) || this->source == nullptr)
        return;
    const YColor colour = this->GetColor(drawer);
    if (this->showPeaks)
        PaintPeakLabels(editor, drawer, colour);
    if (this->colorBar)
        PaintColorBar(editor, drawer, colour);
}

// Works in two passes: the first places dots and labels from the strongest peak down, the second
// draws them in the opposite order. A peak outside the plot is skipped but keeps its rank, so the
// opacity of the others does not change.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintPeakLabels(YGraphEditor& editor,
                                                                        YDrawer& drawer,
                                                                        const YColor& colour)
{
    int32_t peaks[DisplayValues::MaxPeaks] = {};
    const int32_t count = this->FindPeaks(peaks);
    if (count == 0)
        return;
    const YRectangle& plot = editor.GetPlotArea();
    const double* w = editor.GetVisibleWindow();
    // The window's width and height are divisors below, so an empty window has to leave here.
    // Values that are not finite are caught later by PixelWithin.
    if (!(w[1] != w[0]) || !(w[3] != w[2]))
        return;
    // White text for a dark curve colour and black for a light one; the box behind the text gets
    // the inverse.
    const uint8_t ink = colour.GetLuminance() < 128 ? 255 : 0;
    YFont* font = drawer.GetFont(0);
    // Placed strongest first: a weaker peak's label moves clear of the stronger ones' or is
    // left out, so that the stronger peak keeps its label where it belongs.
    struct Placed
    {
        YPoint dot;
        YString label;
        YRectangle box;
        bool labelled = false;
        bool shown = false;
    };
    Placed placed[DisplayValues::MaxPeaks];
    YRectangle boxes[DisplayValues::MaxPeaks];
    int32_t boxCount = 0;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t i = peaks[k];
        const double level = this->levels[i];
        // The refined frequency need not be that of point i. It is tested before use because its
        // logarithm is taken next.
        const double f = this->RefinePeak(this->frequencies, i);
        if (!(f > 0.0))
            continue;
        // A position from 0 to 1 along the axis: 2 kHz lies two decades above 20 Hz and gives 2 /
        // 3.
        const double x = (std::log10(f) - LogLowest) / AxisDecades;
        int32_t px = 0, py = 0;
        if (!PixelWithin((plot.right - plot.left) * (x - w[0]) / (w[1] - w[0]) + plot.left,
                         plot.left, plot.right, px) ||
            !PixelWithin(plot.bottom - (plot.bottom - plot.top) * (level - w[2]) / (w[3] - w[2]),
                         plot.top, plot.bottom, py))
            continue;
        Placed& peak = placed[k];
        peak.shown = true;
        peak.dot = YPoint{px, py};
        peak.label = YString::Concat(
            YString::Concat(YFormatFrequency(f), YString::FromChar(10)), YFormatNoteName(f));
        int32_t width = 0, height = 0;
        if (font != nullptr)
            font->GetTextSize(peak.label, width, height);
        // The box is the text plus 4 pixels each way. Without a font the text counts as 0 x 0 and
        // only that margin is left.
        peak.box =
            editor.GetInfoTextRectangle(YPoint{px, py - LabelRise}, YSize{width + 4, height + 4});
        peak.labelled = editor.PlaceClearOf(peak.box, boxes, boxCount);
        // Only boxes that found a place are kept, so a label that was left out does not push
        // weaker ones aside.
        if (peak.labelled)
            boxes[boxCount++] = peak.box;
    }
    // The strongest last, on top.
    for (int32_t k = count - 1; k >= 0; --k)
    {
        const Placed& peak = placed[k];
        if (!peak.shown)
            continue;
        // The factor falls with the rank: 255 for the strongest peak, then 224, then 193. It would
        // turn negative from rank 9 on, which limits how far MaxPeaks can grow with this step.
        const auto alpha =
            static_cast<uint8_t>(YColor::ScaleAlpha(colour.alpha, 255 - AlphaStepPerRank * k));
        const YColor text{ink, ink, ink, alpha};
        const YColor back = text.Inverted();
        drawer.FillCircle(peak.dot, DotRadius, text, YColorOp::Alphablend);
        if (!peak.labelled)
            continue;
        const YRectangle& box = peak.box;
        // The leader starts at the side of the box that faces the dot. If the dot lies within the
        // box's width, the right side is used.
        const YPoint anchor{peak.dot.x < box.left ? box.left : box.right,
                            (box.top + box.bottom) / 2};
        drawer.MoveTo(anchor);
        // Level as far as halfway, then straight to the dot.
        drawer.LineTo(YPoint{(anchor.x + peak.dot.x) / 2, anchor.y}, text, YColorOp::Alphablend);
        drawer.LineTo(peak.dot, text, YColorOp::Alphablend);
        editor.DrawInfoBox(drawer, peak.label, back, text, font, box);
    }
}

// Colours each pixel column by the curve's level there, either in a narrow row or from the row's
// bottom up to the plot's top. It relies on PrepareLevels having succeeded and on a source being
// present.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintColorBar(const YGraphEditor& editor,
                                                                      YDrawer& drawer,
                                                                      const YColor& colour)
{
    const YColor* map = this->source->GetSettings().scaleColors;
    const YRectangle& plot = editor.GetPlotArea();
    const double* w = editor.GetVisibleWindow();
    const int32_t step = drawer.ScaleY(ColorBarHeight);
    // Rows count upwards from the bottom of the plot: with the bottom at 199 and a step of 10, row
    // 2 ends at 179. The 64 bit product cannot overflow, whatever the row number.
    const int64_t bottom = plot.bottom - int64_t{this->colorBarRow} * step;
    const int64_t height = this->colorBarFill ? bottom - plot.top + 1 : step;
    // A filled area is drawn at half the curve's opacity.
    const int32_t graphAlpha = this->colorBarFill ? colour.alpha >> 1 : colour.alpha;
    // In fill mode a row above the plot makes the height negative, and the ends are then swapped.
    // With a plot of 0 to 199, a step of 10 and row 30, bottom is -101 and height is -100. Both
    // ends are then clamped to -1, just outside the plot.
    const int64_t first = std::min(bottom - height, bottom),
                  last = std::max(bottom - height, bottom);
    // Rows far outside the plot are clipped anyway; held so that they stay integers.
    const auto top =
        static_cast<int32_t>(std::clamp<int64_t>(first, plot.top - 1, plot.bottom + 1));
    const auto low = static_cast<int32_t>(std::clamp<int64_t>(last, plot.top - 1, plot.bottom + 1));
    for (int32_t x = plot.left; x <= plot.right; ++x)
    {
        // A plot one pixel wide would divide by zero, so it takes the window's left edge.
        const double xf = plot.right == plot.left
                              ? w[0]
                              : (w[1] - w[0]) * (x - plot.left) / (plot.right - plot.left) + w[0];
        // The map's colour keeps its own alpha, which is then scaled by the curve's.
        YColor c = GraphBaseWithRelease::MapColor(map, this->LevelAt(xf));
        c = c.WithAlphaScaled(graphAlpha);
        drawer.FillRectangle(YRectangle{x, top, x, low}, c, YColorOp::Alphablend);
    }
}

// --- The display half

template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::YSpectralAnalyzerGraphsT(Analyzer& analyzer)
    : m_analyzer(&analyzer), m_sonogram(std::make_unique<GraphStateT<GraphSonogramBase>>()),
      m_frequencyAxis(LogLowest, LogLowest + AxisDecades)
{
    // All graphs owned by the display start hidden and appear once a staged visibility is applied.
    m_sonogram->SetFlag(YGraph::VisibleFlag, false);
    // From here on the sonogram is treated like any further graph: CreateGraphEditor adds it and
    // UpdateNormalizationPeak updates it while it is visible.
    m_furtherGraphs.push_back(m_sonogram.get());
    m_decibelAxis.SetRange(-30.0, 0.0, 10, true);
    for (auto& pair : m_processorGraphs)
        for (ProcessorGraph& graph : pair)
            graph.SetFlag(YGraph::VisibleFlag, false);
    m_comparisonGraph.SetFlag(YGraph::VisibleFlag, false);
    Wire(&analyzer);
    // Comes after Wire, so the sonogram has its analysis and its display lock before the first
    // notification can arrive.
    analyzer.GetChannelAnalysis(0).AddListener(m_sonogram.get());
    m_applyEvent.AddHandler(this, &YSpectralAnalyzerGraphsT::OnApplyStaged);
    m_refreshEvent.AddHandler(this, &YSpectralAnalyzerGraphsT::OnRefreshSettingsWindow);
    // Set at once, so that the analyzer tells this display when it goes, whichever of the
    // two goes first.
    analyzer.SetDisplay(this);
}

// Takes the display apart from the outside in: settings window, editor, then analyzer.
template <typename T, int32_t P> YSpectralAnalyzerGraphsT<T, P>::~YSpectralAnalyzerGraphsT()
{
    // The settings window points into the display: it goes first.
    m_shownSettings.reset();
    ReleaseEditor();
    Analyzer* analyzer = m_analyzer;
    // Nothing of the graphs is touched any more: their owners may have taken some already.
    m_analyzer = nullptr;
    if (analyzer != nullptr)
    {
        analyzer->SetDisplayAttached(false);
        // Another display may have taken this one's place in the meantime, and its registration
        // must stay.
        if (analyzer->GetDisplay() == this)
            analyzer->SetDisplay(nullptr);
    }
}

// Cuts the ties between the display and its current editor without destroying the editor. Does
// nothing when there is none.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ReleaseEditor()
{
    CustomGraphEditor* editor = m_editor;
    if (editor == nullptr)
        return;
    m_editor = nullptr;
    // The editor may outlive this display: it keeps nothing of it.
    editor->RemoveAllGraphs();
    // Only renderers that belong to this display are removed; one set from elsewhere stays in the
    // editor.
    for (YAxisRenderer** renderer :
         {&editor->bottomRenderer, &editor->leftRenderer, &editor->rightRenderer})
        if (*renderer == &m_frequencyAxis || *renderer == &m_decibelAxis)
            *renderer = nullptr;
    // From now on the editor's Paint and destructor leave the display alone.
    editor->m_display = nullptr;
}

// Sets or, with null, clears the graphs' pointers into the analyzer. They point at the live
// settings, so a changed slope or gain is read at the next update without wiring again. The
// reference to m_normalizationLevel is set in both cases, since that level belongs to the display.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::Wire(Analyzer* analyzer)
{
    using Settings = typename Analyzer::Settings;
    Settings* s = analyzer != nullptr ? &analyzer->GetSettings() : nullptr;
    const auto wire = [&](GraphBaseWithRelease& graph)
    {
        graph.source = analyzer;
        graph.kernel = analyzer != nullptr ? &analyzer->GetSmoothingKernel() : nullptr;
        graph.maximizedSmoothing = s != nullptr ? &s->maximizedSmoothing : nullptr;
        graph.slope = s != nullptr ? &s->slope : nullptr;
        graph.gain = s != nullptr ? &s->gain : nullptr;
        graph.deharmonize = s != nullptr ? &s->deharmonize : nullptr;
        graph.release = s != nullptr ? &s->decay : nullptr;
        graph.normalize = s != nullptr ? &s->normalize : nullptr;
        graph.bandMode = s != nullptr ? &s->viewType : nullptr;
        graph.normalisationReference = &m_normalizationLevel;
    };
    for (int32_t kind = 0; kind < Engine::ProcessorKindCount; ++kind)
        for (int32_t side = 0; side < 2; ++side)
        {
            ProcessorGraph& graph = m_processorGraphs[kind][side];
            wire(graph);
            // Side 0 and side 1 each read their own channel. The comparison graph reads the stored
            // result instead, and the sonogram the average of channel 0.
            graph.analysis = analyzer != nullptr ? &analyzer->GetChannelAnalysis(side) : nullptr;
            graph.kind = kind;
        }
    wire(m_comparisonGraph);
    m_comparisonGraph.stored = analyzer != nullptr ? analyzer->GetComparison() : nullptr;
    wire(*m_sonogram);
    m_sonogram->analysis = analyzer != nullptr ? &analyzer->GetChannelAnalysis(0) : nullptr;
    m_sonogram->kind = Engine::ProcessorAverage;
    m_sonogram->displayLock = analyzer != nullptr ? &analyzer->GetDisplayLock() : nullptr;
    // Graphs added by others are touched only here, and only in their source; their remaining
    // pointers are their owner's business.
    for (GraphBaseWithRelease* graph : m_furtherGraphs)
        graph->source = analyzer;
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::DetachAnalyzer()
{
    // Called by the analyzer when it replaces this display or is destroyed, on the thread
    // that destroys the effect, when the GUI is gone or does not paint it.
    if (m_analyzer == nullptr)
        return;
    // Needs the analyzer, so it must precede clearing m_analyzer. Left registered, the sonogram
    // would be notified with null pointers.
    m_analyzer->GetChannelAnalysis(0).RemoveListener(m_sonogram.get());
    Wire(nullptr);
    m_analyzer = nullptr;
}

// Adds a graph that stays the caller's property and must live as long as it is listed here. Null
// and graphs already listed are ignored. With no editor yet, CreateGraphEditor adds it later.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::AddFurtherGraph(GraphBaseWithRelease* graph)
{
    if (graph == nullptr ||
        std::find(m_furtherGraphs.begin(), m_furtherGraphs.end(), graph) != m_furtherGraphs.end())
        return;
    m_furtherGraphs.push_back(graph);
    if (m_editor != nullptr)
        m_editor->AddGraph(graph, true);
}

// Tells whether a change is waiting. repaint counts too, although it carries no value.
template <typename T, int32_t P> bool YSpectralAnalyzerGraphsT<T, P>::Staged::Any() const noexcept
{
    bool any = sonogramVisible.set || sonogramStyle.set || comparisonVisible.set ||
               comparisonStyle.set || range[0].set || range[1].set || axis.set || repaint;
    for (int32_t kind = 0; kind < Engine::ProcessorKindCount; ++kind)
        for (int32_t side = 0; side < 2; ++side)
            any = any || visible[kind][side].set || styles[kind][side].set;
    return any;
}

// Records a change and sees that it is applied. change runs under m_stagedLock before this
// returns, so it may capture by reference, but it must be short and must not call Stage again.
// Each property has one slot, so several changes to it before the next apply leave a single value.
template <typename T, int32_t P>
template <class Change>
void YSpectralAnalyzerGraphsT<T, P>::Stage(Change change)
{
    {
        // The inner block releases the lock before ApplyStaged, which takes it itself.
        YSynchronizerLocker staged(m_stagedLock);
        change(m_staged);
    }
    if (YIsGUIThread())
    {
        ApplyStaged();
        return;
    }
    // One posted call at a time: it applies whatever is staged when it runs.
    PostOnce(m_posted, m_applyEvent);
}

// Posts event unless an earlier post is still waiting. exchange sets the flag and reads the old
// value in one step, so of two threads arriving together only one posts.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::PostOnce(std::atomic<bool>& posted,
                                              YEvent<YOnNotifyParams>& event)
{
    if (posted.exchange(true))
        return;
    YOnNotifyParams params;
    params.sender = this;
    if (!event.Post(&YEventProcessor::GetGlobal(), params))
    {
        // The flag goes back so that the next change can post again. The change staged now is not
        // lost and goes along with that one.
        posted.store(false);
        return;
    }
    if (YWindows::GetGlobal() != nullptr)
        YWindows::SetEventsPending();
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::OnApplyStaged(const YOnNotifyParams&)
{
    // Cleared before the staged state is taken: a change staged after the take gets a post
    // of its own.
    m_posted.store(false);
    ApplyStaged();
}

template <typename T, int32_t P> bool YSpectralAnalyzerGraphsT<T, P>::HasStagedChanges()
{
    YSynchronizerLocker staged(m_stagedLock);
    return m_staged.Any();
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ApplyStaged()
{
    // The changes are moved out under the lock and applied after it is released, so a thread that
    // stages a change does not wait for graphs or editor. A posted call may find that the GUI
    // thread has already applied everything, and then does nothing.
    Staged taken;
    {
        YSynchronizerLocker staged(m_stagedLock);
        taken = m_staged;
        m_staged = Staged();
    }
    if (taken.Any())
        Apply(taken);
}

namespace
{
// A template because the processor graphs and the comparison graph are different types with the
// same fields.
template <class Graph>
void ApplyStyle(Graph& graph, const YSpectralAnalyzerDisplay::GraphStyle& style)
{
    graph.fill = style.fill;
    graph.opacity = style.opacity;
    graph.showPeaks = style.peaks;
    graph.colorBar = style.showColorValues;
    graph.colorBarFill = style.showColorValuesFill;
    graph.colorIndex = style.colorIndex;
    graph.ownColor = style.ownColor;
    graph.colorBarRow = style.colorValuesIndex;
}
} // namespace

// Carries out a set of changes on the GUI thread and leaves alone whatever was not set.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::Apply(const Staged& staged)
{
    const auto show = [](YGraph& graph, const Pending<bool>& visible)
    {
        if (visible.set)
            graph.SetFlag(YGraph::VisibleFlag, visible.value);
    };
    for (int32_t kind = 0; kind < Engine::ProcessorKindCount; ++kind)
        for (int32_t side = 0; side < 2; ++side)
        {
            ProcessorGraph& graph = m_processorGraphs[kind][side];
            show(graph, staged.visible[kind][side]);
            if (staged.styles[kind][side].set)
                ApplyStyle(graph, staged.styles[kind][side].value);
        }
    show(m_comparisonGraph, staged.comparisonVisible);
    if (staged.comparisonStyle.set)
        ApplyStyle(m_comparisonGraph, staged.comparisonStyle.value);
    show(*m_sonogram, staged.sonogramVisible);
    // The sonogram shows no colour values of its own: only its opacity.
    if (staged.sonogramStyle.set)
        m_sonogram->opacity = staged.sonogramStyle.value.opacity;
    if (staged.axis.set)
    {
        const std::array<double, 3>& axis = staged.axis.value;
        // The step arrives as a double and is rounded to a whole number: 2.6 becomes 3.
        m_decibelAxis.SetRange(axis[0], axis[1], static_cast<int32_t>(std::lround(axis[2])), true);
    }
    // Visibility, styles and the axis live in the display and are kept, but ranges belong to the
    // editor and are dropped without one.
    if (m_editor == nullptr)
        return;
    for (int32_t side = 0; side < 2; ++side)
    {
        if (!staged.range[side].set)
            continue;
        double* range = side == 0 ? m_editor->yRange : m_editor->rightYRange;
        range[0] = staged.range[side].value[0];
        range[1] = staged.range[side].value[1];
        (side == 0 ? m_editor->leftRenderer : m_editor->rightRenderer) = &m_decibelAxis;
    }
    // This is all a plain Repaint needs: its flag makes Any true, and so Apply gets this far.
    m_editor->Invalidate();
}

namespace
{
// The setters check kind before they stage anything, because it indexes the arrays in Staged and
// the graphs. count itself is not valid.
bool ValidKind(int32_t kind, int32_t count) noexcept
{
    return kind >= 0 && kind < count;
}
} // namespace

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::ShowProcessorGraph(int32_t kind, int32_t side, bool visible)
{
    // Any side other than 0 counts as side 1, so side needs no range check.
    if (ValidKind(kind, Engine::ProcessorKindCount))
        Stage([&](Staged& staged) { staged.visible[kind][side != 0].Put(visible); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::SetProcessorGraphStyle(int32_t kind, int32_t side,
                                                            const GraphStyle& style)
{
    if (ValidKind(kind, Engine::ProcessorKindCount))
        Stage([&](Staged& staged) { staged.styles[kind][side != 0].Put(style); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ShowSonogram(bool visible)
{
    Stage([&](Staged& staged) { staged.sonogramVisible.Put(visible); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ClearSonogramRows()
{
    // A request the paint serves on the GUI thread, safe from any thread.
    m_sonogram->RequestClearRows();
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::SetSonogramStyle(const GraphStyle& style)
{
    Stage([&](Staged& staged) { staged.sonogramStyle.Put(style); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ShowComparison(bool visible)
{
    Stage([&](Staged& staged) { staged.comparisonVisible.Put(visible); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::SetComparisonStyle(const GraphStyle& style)
{
    Stage([&](Staged& staged) { staged.comparisonStyle.Put(style); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::SetEditorRange(int32_t side, double low, double high)
{
    Stage([&](Staged& staged) { staged.range[side != 0].Put({low, high}); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::SetDecibelAxis(int32_t, double low, double high, double step)
{
    // One renderer labels whichever sides show the dB axis.
    Stage([&](Staged& staged) { staged.axis.Put({low, high, step}); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::Repaint()
{
    Stage([](Staged& staged) { staged.repaint = true; });
}

// Called from the editor's destructor, so it only forgets the pointer; removing graphs as
// ReleaseEditor does would call into an object being destroyed.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::EditorGone() noexcept
{
    m_editor = nullptr;
    // Without an editor the engine stops taking audio.
    if (m_analyzer != nullptr)
        m_analyzer->SetDisplayAttached(false);
}

template class YSpectralAnalyzerGraphsT<float, 1024>;
