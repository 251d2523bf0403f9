#pragma once

#include <cstdint>
#include <memory>

#include "dsp/YPresetManagerT.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YWindow.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YBarGraphAxes.h"
#include "values/YValueNumber.h"

class YButton;
class YEnvelope;
class YGraphEditor;
class YSignalGenerator;
class YSynchronizer;
class YTracker;
class YXMLItem;
class YStepSequencerEditor;

// Step-sequence presets ("YStepSequencepresets.xml") hold "Count", the 32 levels and, with
// a generator, its step types.
template <> struct YPresetTraits<YStepSequencerEditor>
{
    static bool Load(YStepSequencerEditor& editor, YXMLItem& settings, YObject* control);
    static bool Store(YStepSequencerEditor& editor, YXMLItem& preset, int32_t index,
                      YObject* parent, bool replacing);
    static YObject* Sender(YStepSequencerEditor& editor, YPresetManagerBase& manager);
};

// The step graph of the step-sequencer window: plain bars without a generator; with one,
// the generator's rendered step curve (its shapes included) filled from the base line.
class YStepSequencerGraph : public YStepBarGraph
{
public:
    static constexpr int32_t CurveLength = 8192;

    void Paint(YGraphEditor& editor, YDrawer& drawer) override;

    // Refilled at each paint, so that painting allocates nothing.
    float curve[CurveLength] = {};
};

// The window in which the user edits a step sequence of 2 to 32 steps: their levels, drawn
// with the mouse or drawn at random, and, when the steps belong to a signal generator, each
// step's shape (37 shape buttons), random shapes and the generator's "Base on 0%" switch.
// It edits the caller's data in place and keeps a copy from its opening, which Cancel
// restores (all but the base switch). It is a preset object of the kind "YStepSequence".
// Opened modeless from a signal-generator editor or modal from an envelope graph's menu.
class YStepSequencerEditor : public YWindow
{
public:
    static constexpr int32_t MinSteps = 2;
    static constexpr int32_t MaxSteps = YStepSequencerGraphBase::Capacity;
    static constexpr int32_t ShapeCount = 37;

    // A top-level window without parent over the caller's count and 32 values (a count
    // outside 2..32 is brought to the nearest bound before the copy for Cancel is taken);
    // the generator (or null) supplies the step types and the base flag, the owner (or
    // null) hears of each step's change. The window takes the style of over's window.
    YStepSequencerEditor(const YString& name, const YString& caption, int32_t* count, float* values,
                         YSignalGenerator* generator, YStepSequencerOwner* owner,
                         YControl* over = nullptr);
    ~YStepSequencerEditor() override;

    // The window is never built from a window definition: its XML is the step-sequence
    // element of its presets. Reads it into the edited data, then posts the change, brings
    // the step-count tracker up to date and repaints the graph. A malformed entry throws;
    // the entries read before it stay and nothing is refreshed.
    void LoadFromXml(YXMLItem& element) override;
    // The step-sequence element of the present data.
    void StoreToXml(YXMLItem& element) const;

    // The handlers of the window's controls.
    void OnCountChanged(const YOnNotifyParams& change);
    void OnBaseChanged(const YCaptionButtonClickParams& click);
    void OnRandomValues(const YOnClickParams& click);
    void OnRandomShapes(const YOnClickParams& click);
    void OnShapeClicked(const YOnClickParams& click);
    // Cancel: the values, the count and (with a generator) the step types as the window
    // found them; the base switch stays. Runs on the click itself, before the window closes.
    void OnCancel();

    // The numbered x axis over the step count, and the base of the bars and the y axis
    // from the generator's base switch.
    void UpdateStepsAxis();
    void ApplyStepBase();

    YStepSequencerGraph& GetGraph() noexcept { return m_graph; }
    YGraphEditor* GetGraphEditor() const noexcept { return m_editor; }
    YTracker* GetCountTracker() const noexcept { return m_countTracker; }
    YCaptionButton* GetBaseButton() const noexcept { return m_baseButton; }
    YButton* GetShapeButton(int32_t index) const noexcept
    {
        return index >= 0 && index < ShapeCount ? m_shapeButtons[index] : nullptr;
    }
    YButton* GetOkButton() const noexcept { return m_okButton; }
    YButton* GetCancelButton() const noexcept { return m_cancelButton; }
    YPresetManagerT<YStepSequencerEditor>& GetPresets() noexcept { return m_presets; }
    const YAxisRendererList& GetStepsAxis() const noexcept { return m_stepsAxis; }
    const YAxisRendererPercents& GetValueAxis() const noexcept { return m_valueAxis; }

private:
    using CountValue = YValueNumber<int, int, 1, 0>;

    void OnStepChanged(const YOnItemParams<int>& change);
    void BuildShapePanel();
    void RepaintGraph();

    YStepSequencerGraph m_graph;
    YPresetManagerT<YStepSequencerEditor> m_presets;
    float m_savedValues[MaxSteps] = {};
    int8_t m_savedTypes[MaxSteps] = {};
    int32_t m_savedCount = MinSteps;
    std::unique_ptr<CountValue> m_countValue;
    YAxisRendererList m_stepsAxis;
    YAxisRendererPercents m_valueAxis;
    YGraphEditor* m_editor = nullptr;
    YTracker* m_countTracker = nullptr;
    YButton* m_okButton = nullptr;
    YButton* m_cancelButton = nullptr;
    YButton* m_shapeButtons[ShapeCount] = {};
    // The caption bar's base switch (with a generator); its state mirrors the generator's
    // byte, which the switch's click writes.
    YCaptionButton* m_baseButton = nullptr;
    bool m_baseState = false;
};

// The envelope graph's step sequencer: the graph's own step storage, negative count until
// first used.
struct YEnvelopeStepStorage
{
    int32_t count = -1;
    float values[YStepSequencerEditor::MaxSteps] = {};
};

// Replaces the envelope's points by count stairs points, point i at MinX + i / count of the
// x range with level values[i] (lock sides and proportional, no curvature or smoothing).
// Points fixed in x or y (a curve's locked end points) are kept as they are; the envelope
// is then sorted and validated, so a stairs point meeting a kept one moves just beside it.
void YReplaceEnvelopeWithSteps(YEnvelope& envelope, const float* values, int32_t count);

// The envelope graph's "Step sequencer" command, without the menu: a first use starts with
// 8 steps at the fill base; the window shows modal over the control on the storage, with the
// envelope's y range and the fill base as its base, and this returns at once. When the user
// ends it with OK the steps replace the envelope's points while the synchronizer (none: no
// lock) is held; then then hears the window's result (1 OK). Nothing of it runs when the
// control went first; the envelope, the synchronizer and the storage outlive the control.
void YShowEnvelopeStepSequencer(YControl* over, YEnvelope& envelope, YSynchronizer* synchronizer,
                                YEnvelopeStepStorage& steps, double fillBase,
                                YModalContinuation then);
