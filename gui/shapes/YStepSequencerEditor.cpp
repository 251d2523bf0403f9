/*
 * Builds the step-sequence window and paints its graph, working directly on the caller's count,
 * levels and step types. The controls and handlers change that data through the pointers in
 * m_graph, then refresh the axis or graph as needed and post a change; Cancel writes back the
 * copies taken in the constructor. The preset traits pass loading and storing on to the window's
 * XML methods. At the end, the envelope functions run the same window without a generator and turn
 * its steps into envelope points when it closes with OK.
 */
#include "gui/shapes/YStepSequencerEditor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/YProcessRandomStates.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/generator/YSignalGenerator.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/shapes/YCancelFirstButton.h"
#include "services/YXMLItem.h"

// The shape buttons index the shape table by ShapeCount, and the Cancel copies move MaxSteps
// entries in and out of the generator's StepTypes, so a mismatch would read or write past an
// array.
static_assert(YStepSequencerEditor::ShapeCount == YSignalGeneratorShapes::StepShapeCount);
static_assert(YStepSequencerEditor::MaxSteps == YSignalGenerator::MaxSteps);

namespace
{
constexpr int32_t IconSize = 32;

// The pixel row of a fraction n of the level range -1..1 in the plot's visible vertical
// window, unrounded.
double CurveRow(const YRectangle& plot, const double* window, double n) noexcept
{
    // The window's upper bound must lie above its lower one, or this divides by zero or flips the
    // curve. With a plot from row 10 to 110 and a window of 0 to 1, n = 0.75 gives row 35.
    return plot.bottom - (plot.bottom - plot.top) * (n - window[2]) / (window[3] - window[2]);
}

// The icon of a step shape: the area under the shape's 32 samples in the complement of the
// colour, and the shape's line in the colour, on a transparent picture.
void DrawShapeIcon(YBitmap& icon, const float* shape, YColor colour)
{
    // The pixels keep the line's colour with zero alpha and are set directly, without blending.
    const YColor clear = YColor::FromRGBA(colour.red, colour.green, colour.blue, 0);
    std::fill_n(icon.GetPixels(), IconSize * IconSize, clear);
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&icon);
    drawer.SetClipRectangle(YRectangle{0, 0, IconSize - 1, IconSize - 1});
    // The operator ~ widens each byte to int, so the casts bring the result back to 0..255; red
    // 255 becomes 0.
    const YColor under =
        YColor::FromRGBA(static_cast<uint8_t>(~colour.red), static_cast<uint8_t>(~colour.green),
                         static_cast<uint8_t>(~colour.blue), colour.alpha);
    // Takes every step-th sample of the shape, one per icon column.
    const int32_t step = YSignalGeneratorShapes::StepShapeLength / IconSize;
    for (int32_t k = 0; k < IconSize; ++k)
    {
        // The cast drops the fraction. A sample of 0.5 gives t = 16 and fills rows 15 to 31; a
        // sample of 1 gives row -1, which the clip rectangle cuts off.
        const auto t = static_cast<int32_t>(IconSize * shape[step * k]);
        const int32_t row = IconSize - 1 - t;
        drawer.FillRectangle(
            YRectangle{k, std::min(row, IconSize - 1), k, std::max(row, IconSize - 1)}, under,
            YColorOp::Overlay);
    }
    const YColor line = YColor::FromRGBA(colour.red, colour.green, colour.blue, 255);
    // A second pass, so that the fill of a later column cannot cover the line.
    for (int32_t k = 0; k < IconSize; ++k)
    {
        const YPointF point{double(k), IconSize - 1 - IconSize * double(shape[step * k])};
        if (k == 0)
            drawer.MoveToF(point);
        else
            drawer.LineToF(point, line, YColorOp::Overlay);
    }
}
} // namespace

// --- The step graph ---

void YStepSequencerGraph::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    // Without a generator there is no curve to render, and the base class draws the bars.
    if (generator == nullptr)
    {
        YStepBarGraph::Paint(editor, drawer);
        return;
    }
    const YRectangle& plot = editor.GetPlotArea();
    const double* window = editor.GetVisibleWindow();
    // Written as a negated comparison, so that a NaN bound also ends the painting. Past this point
    // CurveRow has a positive divisor.
    if (plot.IsEmpty() || !(window[3] > window[2]))
        return;
    // Renders the whole sequence once; the loop below only picks samples from it, so a partial
    // repaint shows the same curve as a full one.
    generator->RenderSteps(curve, 1.0);
    const YClipScope scope(drawer, plot);
    const YRectangle& clip = scope.Clip();
    if (clip.IsEmpty())
        return;
    const YColor full = GetColor(drawer);
    const YColor fill = full.WithAlphaScaled(100);
    // The base value is mapped from -1..1 to the fraction CurveRow expects: 0 becomes 0.5 and -1
    // becomes 0.
    int32_t baseRow = plot.bottom;
    YGraphPixel::Round(CurveRow(plot, window, (baseValue + 1.0) / 2.0), baseRow);
    // The plot's width in pixels: the last column's sample stays inside the curve.
    const int64_t width = int64_t{plot.right} - plot.left + 1;
    double previous = 0.0;
    for (int32_t x = clip.left; x <= clip.right; ++x)
    {
        // Maps the column to a sample in 64 bits, so the product cannot overflow on a wide plot.
        // At width 400 the last column, 399, reads sample 8171 of 8192. The clamp keeps the index
        // inside the array.
        const int64_t index = std::clamp<int64_t>(((x - plot.left) * int64_t{CurveLength}) / width,
                                                  0, CurveLength - 1);
        // Keeps samples beyond the level range from drawing outside the range's rows.
        const double v = std::clamp(static_cast<double>(curve[index]), -1.0, 1.0);
        const double height = CurveRow(plot, window, (v + 1.0) / 2.0);
        int32_t row = baseRow;
        YGraphPixel::Round(height, row);
        drawer.FillRectangle(YRectangle{x, std::min(row, baseRow), x, std::max(row, baseRow)}, fill,
                             YColorOp::Alphablend);
        // Each segment joins the previous column to this one, so the first clipped column has
        // nothing to join and gets only its fill.
        if (x > clip.left)
        {
            drawer.MoveToF(YPointF{double(x - 1), previous});
            drawer.LineToF(YPointF{double(x), height}, full, YColorOp::Alphablend);
        }
        previous = height;
    }
}

// --- The window ---

YStepSequencerEditor::YStepSequencerEditor(const YString& name, const YString& caption,
                                           int32_t* count, float* values,
                                           YSignalGenerator* generator, YStepSequencerOwner* owner,
                                           YControl* over)
    : YWindow(name)
{
    CreateWindow(over, caption, 1, YPoint{0, 0}, YSize{1, 1});
    // The state file keeps the window's place only: the steps and their count are the caller's, and what the last such
    // window showed must not replace it.
    Flags().SetSaveSubControlState(false);
    SetCaptionType(YCaptionTypeNormal);
    SetCaptionButtons(static_cast<uint8_t>(GetCaptionButtonFlags() | 8));
    // Documented as one section whose help is that of its parts. Having no help text of its
    // own, the window then shows no help button; F1 over its controls still explains them.
    Flags().SetDocumentWithImage(true);

    // The graph holds the caller's pointers, not copies, so the count, the values and the
    // generator must outlive the window.
    m_graph.values = values;
    m_graph.count = count;
    m_graph.generator = generator;
    m_graph.owner = owner;
    // -1 means that no shape is chosen; the shape buttons use the same number as their unswitched
    // value.
    m_graph.currentStepType = -1;
    m_graph.yMin = -1.0;
    m_graph.yMax = 1.0;
    m_graph.baseValue = 0.0;

    // Binding clamps the caller's count into 2..32 before the copy for Cancel is taken.
    m_countValue =
        std::make_unique<CountValue>(CountValue::Reference::Bind(*count), MinSteps, MaxSteps);
    m_countValue->SetInc(1);
    m_countValue->SetMaxInc(10);
    m_countValue->SetDisplayFormat(YString::FromLiteral("{0}"));
    // The default is the count as clamped at opening: a caller's 40 becomes 32 here and in the
    // saved copy.
    m_countValue->SetDefaultValue(*count);
    // Copies all the levels, not just the first count of them, because raising the count brings
    // later steps into use and they can be edited too.
    std::copy_n(values, MaxSteps, m_savedValues);
    m_savedCount = *count;
    if (generator != nullptr)
        std::copy_n(generator->StepTypes, MaxSteps, m_savedTypes);

    m_graph.onChange.AddHandler(this, &YStepSequencerEditor::OnStepChanged);

    new YLayoutGrid(this, 2, 0);
    m_countTracker = new YTracker(this, YString::FromLiteral("Count"), m_countValue.get(), false);
    AddLabel(YContent::FromText(YTranslate(YString::FromLiteral("Number of steps")), 24),
             m_countTracker);
    m_countTracker->onChange.AddHandler(this, &YStepSequencerEditor::OnCountChanged);

    if (generator != nullptr)
    {
        // Set before the button is bound to it, so the switch starts in the generator's state.
        m_baseState = generator->StepBaseLowest != 0;
        m_baseButton = new YCaptionButton(-1, true);
        m_baseButton->name = YString::FromLiteral("StepBaseLowest");
        const YString caption = YTranslate(YString::FromLiteral("Base on 0%"));
        m_baseButton->content = YContent::FromText(caption, 24);
        m_baseButton->description = caption;
        m_baseButton->boundState = &m_baseState;
        m_baseButton->onClick.AddHandler(this, &YStepSequencerEditor::OnBaseChanged);
        AddCaptionButton(m_baseButton);
    }

    m_editor = new YGraphEditor(this, YString::FromLiteral("graph"));
    m_editor->AddGraph(&m_graph, true);
    m_editor->SetMinimalClientSize(YSize{ScaleSizeX(300), ScaleSizeY(200)});
    m_editor->SetOption(YGraphEditor::XZoom | YGraphEditor::YZoom, false);
    SetClientControl(m_editor);

    const YOkCancelButtonRow buttons(this, false);
    m_okButton = buttons.okButton;
    // Uses its own button class because OnCancel has to restore the data on the click, ahead of
    // the window's closing.
    m_cancelButton = new YCancelFirstButton(this, &YStepSequencerEditor::OnCancel);
    buttons.layout->AddControl(m_cancelButton);

    m_presets.name = YString::FromLiteral("YStepSequence");
    m_presets.presetObject = this;
    m_presets.CreateRandomButton(this);
    m_presets.CreatePresetBar(this, true, false);

    // Without a generator the shape buttons stay null, and GetShapeButton returns null for each
    // index.
    if (generator != nullptr)
        BuildShapePanel();
    // Both calls dereference m_editor, so they must come after the graph editor is created.
    UpdateStepsAxis();
    ApplyStepBase();
    RefreshWindow();
}

YStepSequencerEditor::~YStepSequencerEditor()
{
    // The tree goes before the graph, the axes and the count value it points at.
    DeleteContents(0);
}

// Creates one icon button per shape and links them into a group over currentStepType, then adds
// the two random buttons. It is called only with a generator, whose step types the shapes go into.
void YStepSequencerEditor::BuildShapePanel()
{
    auto* panel = new YContainer(this, YString::FromLiteral("Types"), false);
    (new YLayoutLeft(this))->AddControl(panel);
    // White is the fallback for a window without a style.
    YColor colour = YColor::FromRGBA(255, 255, 255, 255);
    if (YStyle* style = GetStyle())
        colour = style->GetColor(1, this, GetDrawState());
    auto* first = new YLayoutTop(panel);
    auto* grid = new YLayoutGrid(panel, 4, 0);
    for (int32_t i = 0; i < ShapeCount; ++i)
    {
        YContent content;
        DrawShapeIcon(YBitmapContentObject::Install(content, YSize{IconSize, IconSize}),
                      YSignalGeneratorShapes::StepShape(i), colour);
        auto* button =
            new YButton(panel, YFormat(YString("Type{0}")).ArgInteger(i).ToString(), content);
        m_shapeButtons[i] = button;
        (i == 0 ? static_cast<YLayout*>(first) : grid)->AddControl(button);
    }
    // A second loop, because SetGroup takes the next button and that one must already exist. The
    // modulo closes the ring: button 36 links back to button 0.
    for (int32_t i = 0; i < ShapeCount; ++i)
    {
        YButton* button = m_shapeButtons[i];
        // The group shares currentStepType: button i stands for the value i, and switching the
        // chosen button off leaves -1, so no shape is selected.
        button->SetGroup(&m_graph.currentStepType, i, m_shapeButtons[(i + 1) % ShapeCount]);
        button->SetUnswitchedValue(-1);
        button->SetSwitchable(true);
        button->SetUnswitchable(true);
        button->onButtonClick.AddHandler(this, &YStepSequencerEditor::OnShapeClicked);
    }

    auto* row = new YLayoutTop(this);
    // One row per random button: control name, caption to translate and handler. A new button of
    // this kind needs only another row.
    const struct
    {
        const char* name;
        const char* caption;
        void (YStepSequencerEditor::*handler)(const YOnClickParams&);
    } randoms[] = {{"RandomValues", "Random values", &YStepSequencerEditor::OnRandomValues},
                   {"RandomShapes", "Random shapes", &YStepSequencerEditor::OnRandomShapes}};
    for (const auto& entry : randoms)
    {
        auto* button =
            new YButton(this, YString::FromLiteral(entry.name),
                        YContent::FromText(YTranslate(YString::FromLiteral(entry.caption)), 24));
        button->onButtonClick.AddHandler(this, entry.handler);
        row->AddControl(button);
    }
}

void YStepSequencerEditor::RepaintGraph()
{
    // Does nothing as long as the constructor has not yet created the graph editor.
    if (m_editor != nullptr)
        m_editor->Invalidate();
}

void YStepSequencerEditor::UpdateStepsAxis()
{
    YUpdateStepsAxis(m_stepsAxis, m_graph.BarCount(), *m_editor);
}

void YStepSequencerEditor::ApplyStepBase()
{
    // Reads the flag back from the generator, so the caption switch and the graph agree however
    // the flag was changed.
    if (m_graph.generator != nullptr)
        m_baseState = m_graph.generator->StepBaseLowest != 0;
    YApplyStepBase(m_graph, *m_editor, m_valueAxis);
}

// Posts the window's own change, then tells the owner which step changed. The second event carries
// the owner's sender in place of the graph, so its listeners see the source they know.
void YStepSequencerEditor::OnStepChanged(const YOnItemParams<int>& change)
{
    PostChange();
    if (m_graph.owner != nullptr)
    {
        YOnItemParams<int> params;
        params.sender = m_graph.owner->sender;
        params.item = change.item;
        m_graph.owner->OnStepValueChange.Post(&YEventProcessor::GetGlobal(), params);
    }
}

// The tracker edits the caller's count through the bound value, so only the axis and the picture
// have to catch up.
void YStepSequencerEditor::OnCountChanged(const YOnNotifyParams&)
{
    UpdateStepsAxis();
    RepaintGraph();
    PostChange();
}

void YStepSequencerEditor::OnBaseChanged(const YCaptionButtonClickParams&)
{
    // The caption button keeps its state in m_baseState, so the click is copied from there to the
    // generator. This must precede ApplyStepBase, which reads the generator's flag back into
    // m_baseState.
    if (m_graph.generator != nullptr)
        m_graph.generator->StepBaseLowest = m_baseState ? 1 : 0;
    ApplyStepBase();
    PostChange();
}

void YStepSequencerEditor::OnRandomValues(const YOnClickParams&)
{
    // Only the steps in use get new levels; those beyond the count keep theirs.
    const int32_t n = m_graph.BarCount();
    for (int32_t i = 0; i < n; ++i)
    {
        const uint32_t r = YProcessRandomStates::NextState();
        // Takes 15 bits of the state, 0..32767, and shifts them to -16383..16384. The level
        // therefore runs from just above -1 to exactly 1, and 16383 gives 0.
        m_graph.values[i] = static_cast<float>((int32_t((r >> 16) & 32767) - 16383) / 16384.0);
    }
    RepaintGraph();
    PostChange();
}

void YStepSequencerEditor::OnRandomShapes(const YOnClickParams&)
{
    if (m_graph.generator == nullptr)
        return;
    const int32_t n = m_graph.BarCount();
    // The shifted state is 0..65535 and the remainder 0..36, a valid shape number that fits in
    // int8_t; 100 gives shape 26.
    for (int32_t i = 0; i < n; ++i)
        m_graph.generator->StepTypes[i] =
            static_cast<int8_t>((YProcessRandomStates::NextState() >> 16) % ShapeCount);
    RepaintGraph();
    PostChange();
}

// A click changes only the shape selected for drawing, not the sequence, so the window is
// repainted but no change is posted.
void YStepSequencerEditor::OnShapeClicked(const YOnClickParams&)
{
    Invalidate();
}

// Puts the saved data back into the caller's memory, then refreshes what shows it. The count has
// to be restored before the tracker and the axis are updated, since both show it.
void YStepSequencerEditor::OnCancel()
{
    std::copy_n(m_savedValues, MaxSteps, m_graph.values);
    *m_graph.count = m_savedCount;
    if (m_graph.generator != nullptr)
        std::copy_n(m_savedTypes, MaxSteps, m_graph.generator->StepTypes);
    m_countTracker->Actualise();
    UpdateStepsAxis();
    RepaintGraph();
    PostChange();
}

// Reads into the caller's data, then brings it into range before anyone is told. All 32 levels are
// clamped, as a later rise of the count could bring the rest into use. The check of yMin against
// yMax is needed because std::clamp is undefined when its bounds are reversed.
void YStepSequencerEditor::LoadFromXml(YXMLItem& element)
{
    YReadStepSequence(element, m_graph.values, *m_graph.count,
                      m_graph.generator != nullptr ? m_graph.generator->StepTypes : nullptr);
    // Loaded levels are held to the range the graph draws and enters: a generator's steps
    // far beyond it overflow its period.
    if (m_graph.yMin <= m_graph.yMax)
        for (int32_t i = 0; i < MaxSteps; ++i)
            m_graph.values[i] = static_cast<float>(
                std::clamp(static_cast<double>(m_graph.values[i]), m_graph.yMin, m_graph.yMax));
    // The window keeps at least two steps.
    m_countValue->Validate();
    // Posted after the clamping and Validate, so listeners find levels and count within their
    // bounds.
    PostChange();
    m_countTracker->Actualise();
    UpdateStepsAxis();
    RepaintGraph();
}

void YStepSequencerEditor::StoreToXml(YXMLItem& element) const
{
    YWriteStepSequence(element, m_graph.values, *m_graph.count,
                       m_graph.generator != nullptr ? m_graph.generator->StepTypes : nullptr);
}

// Returns true whenever loading finishes; a malformed entry leaves through the exception from
// LoadFromXml instead.
bool YPresetTraits<YStepSequencerEditor>::Load(YStepSequencerEditor& editor, YXMLItem& settings,
                                               YObject*)
{
    editor.LoadFromXml(settings);
    return true;
}

bool YPresetTraits<YStepSequencerEditor>::Store(YStepSequencerEditor& editor, YXMLItem& preset,
                                                int32_t index, YObject* parent, bool replacing)
{
    // When the name question returns false, the sequence is not written into the preset.
    if (!YAskNewPresetName(preset, index, parent, replacing))
        return false;
    editor.StoreToXml(preset);
    return true;
}

// Names the editor itself as the sender, not the preset manager.
YObject* YPresetTraits<YStepSequencerEditor>::Sender(YStepSequencerEditor& editor,
                                                     YPresetManagerBase&)
{
    return &editor;
}

// --- The envelope graph's step sequencer ---

void YReplaceEnvelopeWithSteps(YEnvelope& envelope, const float* values, int32_t count)
{
    // A count of 0 only removes the free points: the loop that adds stairs, and its division by
    // count, do not run.
    count = std::clamp(count, 0, YStepSequencerEditor::MaxSteps);
    constexpr uint8_t fixed = YEnvelope::FixedX | YEnvelope::FixedY;
    YEnvelope::PointList& points = envelope.Points;
    // Runs backwards, because removing point i shifts only the points after it, which have been
    // checked already. A point with either fixed flag stays.
    for (int32_t i = points.Count() - 1; i >= 0; --i)
        if ((points[i]->Flags & fixed) == 0)
            points.RemoveAt(i);
    for (int32_t i = 0; i < count; ++i)
    {
        // The cast makes the division fractional. For an x range of 0 to 1 and 4 steps the points
        // lie at 0, 0.25, 0.5 and 0.75, so the last step reaches from 0.75 to the end of the
        // range.
        auto* point = new YEnvelope::Point(
            envelope.MinX + (double(i) / count) * (envelope.MaxX - envelope.MinX), values[i]);
        point->Flags = YEnvelope::LockSides | YEnvelope::Proportional;
        point->Type = YEnvelope::Stairs;
        point->SmoothingType = YEnvelope::SmoothingMode1;
        points.Add(point);
    }
    // The kept points come first, so at an equal x the stairs point follows them.
    envelope.SortPoints();
    envelope.Validate();
}

void YShowEnvelopeStepSequencer(YControl* over, YEnvelope& envelope, YSynchronizer* synchronizer,
                                YEnvelopeStepStorage& steps, double fillBase,
                                YModalContinuation then)
{
    // A negative count marks unused storage. All 32 levels get the fill base, so steps added later
    // by raising the count start there too. On later openings the stored steps are shown again.
    if (steps.count < 0)
    {
        steps.count = 8;
        std::fill_n(steps.values, YStepSequencerEditor::MaxSteps, static_cast<float>(fillBase));
    }
    // With neither generator nor owner, the window has no shape buttons and no base switch, and
    // step changes are posted only by the window itself.
    auto window = std::make_unique<YStepSequencerEditor>(
        YString::FromLiteral("EnvelopeStepSequencerEditor"),
        YTranslate(YString::FromLiteral("Step sequencer")), &steps.count, steps.values, nullptr,
        nullptr, over);
    // The constructor has set a range of -1 to 1 and a base of 0, so the envelope's own values
    // must be put in afterwards. Loading a preset clamps its levels to this range.
    YStepSequencerGraph& graph = window->GetGraph();
    graph.yMin = envelope.MinY;
    graph.yMax = envelope.MaxY;
    graph.baseValue = fillBase;
    // The lambda runs after this function has returned and holds the envelope and the storage by
    // reference, so neither may be a local of the caller. The continuation is moved in and lives
    // with the lambda.
    YControl::ShowModalOnce(std::move(window), over,
                            [&envelope, synchronizer, &steps, then = std::move(then)](int32_t result)
                            {
                                if (result == 1)
                                {
                                    // The lock covers only the exchange of the points and is
                                    // released at the end of this block, so the continuation runs
                                    // without it.
                                    YSynchronizerLocker lock(synchronizer);
                                    YReplaceEnvelopeWithSteps(envelope, steps.values, steps.count);
                                }
                                // Called for each result, not only OK; an empty continuation is
                                // skipped.
                                if (then)
                                    then(result);
                            });
}
