#pragma once

#include <cstdint>

#include "dsp/envelope/YEnvelope.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/shapes/YEnvelopeGraph.h"
#include "presets/model/YPresetManagerT.h"

class YButton;
class YContent;
class YGraphEditor;
class YXMLItem;

// Envelope presets ("yenvelopepresets.xml") hold the ranges as "minx", "maxx", "miny" and
// "maxy" and the envelope's own element; their rows show a preview of the curve.
template <> struct YPresetTraits<YEnvelopeGraph>
{
    // Reads the envelope under the graph's synchronizer, then posts the graph's two changes.
    static bool Load(YEnvelopeGraph& graph, YXMLItem& settings, YObject* control);
    // The envelope with its ranges; no name is asked.
    static bool Store(YEnvelopeGraph& graph, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing);
    static YObject* Sender(YEnvelopeGraph& graph, YPresetManagerBase& manager);
    // The content is a YContent; the control (a YControl) gives style and state.
    static bool MakeRow(YEnvelopeGraph& graph, YXMLItem& preset, void* content, YObject* control);
};

// The manager of envelope presets, named "yenvelope" by its owner.
class YEnvelopeGraphPresetManager : public YPresetManagerT<YEnvelopeGraph>
{
public:
    ~YEnvelopeGraphPresetManager() override = default;
};

// The percent labels of an envelope's ranges: 100 times each end, rounded half up, every 20;
// without an envelope 0 to 100 on both axes.
void YSetEnvelopePercentAxes(YAxisRendererPercents& x, YAxisRendererPercents& y,
                             const YEnvelope* envelope);

// A control that edits a caller's envelope in place: an envelope graph in the graph editor
// "Graph" (which fills the control) with percent axes, and the bar of envelope presets. Every
// edit of the graph reaches the control's change notification. Without an envelope the control
// is disabled and shows an empty graph.
class YEnvelopeEditorControl : public YControl
{
public:
    // The envelope (or null) must outlive the control.
    YEnvelopeEditorControl(YControl* parent, const YString& name, YEnvelope* envelope);
    ~YEnvelopeEditorControl() override;

    // Shows the envelope (not owned) and enables the control; null detaches the graph's
    // envelope and disables it.
    void SetEnvelope(YEnvelope* envelope);

    YEnvelopeGraph& GetGraph() noexcept { return m_graph; }
    YGraphEditor* GetGraphEditor() const noexcept { return m_editor; }
    const YAxisRendererPercents& GetXAxis() const noexcept { return m_xAxis; }
    const YAxisRendererPercents& GetYAxis() const noexcept { return m_yAxis; }
    YEnvelopeGraphPresetManager& GetPresets() noexcept { return m_presets; }

private:
    void OnGraphChange(const YOnNotifyParams& change);

    YAxisRendererPercents m_xAxis;
    YAxisRendererPercents m_yAxis;
    YEnvelopeGraph m_graph;
    YGraphEditor* m_editor = nullptr;
    YEnvelopeGraphPresetManager m_presets;
};

// The window in which the user edits a caller's envelope in place, with OK and Cancel and
// the bar of envelope presets. It keeps a copy of the envelope from its opening, which
// Cancel puts back (points, ranges and every setting) under the graph's synchronizer,
// without a change notification. Every edit reaches the window's change notification.
class YEnvelopeEditor : public YWindow
{
public:
    // A top-level window without parent (it takes the style of over's window, when given);
    // the envelope must outlive it.
    YEnvelopeEditor(const YString& name, const YString& caption, YEnvelope* envelope,
                    YControl* over = nullptr);
    ~YEnvelopeEditor() override;

    // Cancel's click, before the window closes.
    void OnCancel();

    YEnvelopeGraph& GetGraph() noexcept { return m_graph; }
    YGraphEditor* GetGraphEditor() const noexcept { return m_editor; }
    const YEnvelope& GetSavedEnvelope() const noexcept { return m_saved; }
    const YAxisRendererPercents& GetXAxis() const noexcept { return m_xAxis; }
    const YAxisRendererPercents& GetYAxis() const noexcept { return m_yAxis; }
    YEnvelopeGraphPresetManager& GetPresets() noexcept { return m_presets; }
    YButton* GetOkButton() const noexcept { return m_okButton; }
    YButton* GetCancelButton() const noexcept { return m_cancelButton; }

private:
    class CancelButton;

    void OnGraphChange(const YOnNotifyParams& change);

    YEnvelope m_saved;
    YAxisRendererPercents m_xAxis;
    YAxisRendererPercents m_yAxis;
    YEnvelopeGraph m_graph;
    YGraphEditor* m_editor = nullptr;
    YEnvelopeGraphPresetManager m_presets;
    YButton* m_okButton = nullptr;
    YButton* m_cancelButton = nullptr;
};
