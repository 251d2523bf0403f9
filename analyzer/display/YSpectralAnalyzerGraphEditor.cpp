/*
 * Connects the analyzer's curves to the graph editor that shows them. CreateGraphEditor builds an
 * editor, gives it the display's graphs, axes and text formatters, and registers it as the
 * display's one current editor. Each paint then calls UpdateNormalizationPeak before any drawing,
 * so that the curves are fresh and share one level. Display and editor point at each other without
 * owning each other, and whichever goes first clears the other's pointer.
 */
#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/YString.h"
#include "gui/controls/YControl.h"
#include "values/YValueText.h"

namespace
{
// 20 Hz and 20 kHz on the log10 axis.
constexpr double LowestLog = 1.3010299956639813;
constexpr double HighestLog = 4.301029995663981;
// Forces only the height of the editor's minimal size; the width stays as the base class has it.
constexpr int32_t MinimumHeight = 300;

// x is already a base 10 logarithm, 3 for 1 kHz, so it goes to the log10 formatter unconverted.
void FrequencyText(YString& text, YGraphEditor&, double x)
{
    text = YFormatFrequencyLog10(x);
}

void DecibelText(YString& text, YGraphEditor&, double y)
{
    text = YGraphGainText(nullptr, y);
}
} // namespace

template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::CustomGraphEditor::CustomGraphEditor(
    YControl* parent, YSpectralAnalyzerGraphsT& display)
    : YGraphEditor(parent, "Graph"), m_display(&display)
{
}

template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::CustomGraphEditor::~CustomGraphEditor()
{
    // An editor that was replaced has a null m_display, set by ReleaseEditor, so its late
    // destruction cannot detach the editor now in use. The comparison with m_editor covers an
    // editor that was never registered.
    if (m_display != nullptr && m_display->m_editor == this)
        m_display->EditorGone();
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::CustomGraphEditor::Paint(YDrawer& drawer)
{
    // Must precede the base paint: the curves normalise against the level found here, and it is
    // only known once all of them have been updated.
    if (m_display != nullptr)
        m_display->UpdateNormalizationPeak();
    YGraphEditor::Paint(drawer);
}

// The returned editor has parent as its parent control; the display only remembers its address. An
// earlier editor is let go, so at most one editor shows the graphs.
template <typename T, int32_t P>
typename YSpectralAnalyzerGraphsT<T, P>::CustomGraphEditor*
YSpectralAnalyzerGraphsT<T, P>::CreateGraphEditor(YControl* parent)
{
    auto* editor = new CustomGraphEditor(parent, *this);
    editor->SetMinimalClientSize(YSize{editor->GetMinimalClientSize().width, MinimumHeight});
    // The first graph gives the editor its ranges.
    editor->AddGraph(&m_comparisonGraph, true);
    for (auto& pair : m_processorGraphs)
        for (ProcessorGraph& graph : pair)
            editor->AddGraph(&graph, true);
    for (GraphBaseWithRelease* graph : m_furtherGraphs)
        editor->AddGraph(graph, true);

    const bool left = m_analyzer != nullptr && m_analyzer->HasDecibelAxis(0);
    const bool right = m_analyzer != nullptr && m_analyzer->HasDecibelAxis(1);
    editor->SetOption(YGraphEditor::LeftLabels, left);
    editor->SetOption(YGraphEditor::LiveReadout, left);
    if (left)
    {
        editor->xRange[0] = LowestLog;
        editor->xRange[1] = HighestLog;
        editor->SetXValueToText(&FrequencyText);
        // The renderer is a member of the display, which is why ReleaseEditor has to take this
        // pointer back before the display goes.
        editor->bottomRenderer = &m_frequencyAxis;
        editor->SetYValueToText(&DecibelText);
        editor->SetPointToText(&PointToText);
    }
    if (right)
    {
        editor->SetOption(YGraphEditor::RightLabels, true);
        editor->SetRightYValueToText(&DecibelText);
    }

    // Works on m_editor, so it must run before the new editor is stored there, or it would strip
    // the new one.
    ReleaseEditor();
    m_editor = editor;
    if (m_analyzer != nullptr)
    {
        // Done after m_editor is set, because Apply drops vertical ranges while there is no
        // editor.
        m_analyzer->SetDisplayAttached(true);
        m_analyzer->UpdateDisplaySettings();
    }
    return editor;
}

// Updates the curves in use and returns the highest value among those that share
// m_normalizationLevel. The search starts at 0, so that is the result without an analyzer and the
// least it can be. With curves at 0.4 and 0.75 the shared level becomes 0.75.
template <typename T, int32_t P> float YSpectralAnalyzerGraphsT<T, P>::UpdateNormalizationPeak()
{
    // No processing lock: the curves read their spectra through the engine's read-out locks
    // and apply the settings under the display lock, so the audio thread never waits for a
    // paint and never has to skip a block for one.
    float peak = 0.0f;
    Analyzer* analyzer = m_analyzer;
    if (analyzer != nullptr)
    {
        const auto take = [&peak](GraphBaseWithRelease& graph)
        { peak = std::max(peak, graph.Update()); };
        for (int32_t kind = 0; kind < Engine::ProcessorKindCount; ++kind)
            if (analyzer->IsProcessorApplied(kind))
                take(m_processorGraphs[kind][0]);
        if (analyzer->GetAppliedChannelMode() == YSpectralAnalyzerChannelLeftAndRight)
            for (int32_t kind = 0; kind < Engine::ProcessorKindCount; ++kind)
                if (analyzer->IsProcessorApplied(kind))
                    take(m_processorGraphs[kind][1]);
        for (GraphBaseWithRelease* graph : m_furtherGraphs)
        {
            if (!graph->IsVisible())
                continue;
            const float value = graph->Update();
            // A further graph may normalise against a level of its own. It is still updated, but
            // it must not raise the level of the others.
            if (graph->normalisationReference == &m_normalizationLevel)
                peak = std::max(peak, value);
        }
        if (analyzer->GetSettings().comparisonEnable)
            take(m_comparisonGraph);
    }
    m_normalizationLevel = peak;
    return peak;
}

// Gives three lines: frequency, note and level. point.x is a log10 position, so 3 stands for 1000
// Hz.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::PointToText(YString& text, YGraphEditor& editor,
                                                 const YPointF& point)
{
    const double f = std::pow(10.0, point.x);
    const YString lineBreak = YString::FromChar(10);
    text = YString::Concat(YString::Concat(YString::Concat(YFormatFrequency(f), lineBreak),
                                           YString::Concat(YFormatNote(f), lineBreak)),
                           editor.YValueToText(point.y));
}

template class YSpectralAnalyzerGraphsT<float, 1024>::CustomGraphEditor;
template YSpectralAnalyzerGraphsT<float, 1024>::CustomGraphEditor*
YSpectralAnalyzerGraphsT<float, 1024>::CreateGraphEditor(YControl*);
template float YSpectralAnalyzerGraphsT<float, 1024>::UpdateNormalizationPeak();
template void YSpectralAnalyzerGraphsT<float, 1024>::PointToText(YString&, YGraphEditor&,
                                                                 const YPointF&);
