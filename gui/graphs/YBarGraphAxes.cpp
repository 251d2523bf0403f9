/*
 * Rebuilds the numbered x axes of the bar graphs, sets the y base of the step graph and writes
 * step edits through to the generator. UpdateHarmonicsAxis and YUpdateStepsAxis both end in
 * YUpdateNumberedAxis, each with its own editors. Painting reads the same axis objects, so a
 * change keeps one order: take the renderer off the editor under its write lock, change the labels
 * or range, put the renderer back and invalidate.
 */
#include "gui/graphs/YBarGraphAxes.h"

#include "dsp/generator/YSignalGenerator.h"
#include "gui/graphs/YGraphEditor.h"

static_assert(YStepSequencerGraphBase::Capacity == YSignalGenerator::MaxSteps);
static_assert(YHarmonicsBarGraph::Capacity == YSignalGenerator::HarmonicCount);

void YStepSequencerGraphBase::SetStep(int32_t index, double value)
{
    if (index < 0 || index >= Capacity)
        return;
    // A negative currentStepType leaves StepTypes alone and posts nothing; the value below is
    // stored in either case.
    if (generator != nullptr && currentStepType >= 0)
    {
        generator->StepTypes[index] = static_cast<int8_t>(currentStepType);
        if (owner != nullptr)
        {
            YOnItemParams<int> params;
            params.sender = owner->sender;
            params.item = index;
            owner->OnStepTypeChange.Post(&YEventProcessor::GetGlobal(), params);
        }
    }
    if (values != nullptr)
        values[index] = static_cast<float>(value);
}

void YUpdateNumberedAxis(YAxisRendererList& axis, int32_t count,
                         std::initializer_list<YGraphEditor*> editors)
{
    for (YGraphEditor* editor : editors)
        if (editor != nullptr)
        {
            YTreeLocker lock(editor, YERWLock::Write);
            editor->bottomRenderer = nullptr;
        }
    axis.Clear();
    if (count < 1)
        axis.AddLabel(YString::FromInteger(0), 0.0);
    // Positions are fractions of the axis: count 4 puts the labels 0 to 4 at 0, 0.25, 0.5, 0.75
    // and 1. The loop ends at the first label that is refused.
    for (int32_t k = 0; count >= 1 && k <= count; ++k)
        if (!axis.AddLabel(YString::FromInteger(k), double(k) / count))
            break;
    for (YGraphEditor* editor : editors)
        if (editor != nullptr)
        {
            YTreeLocker lock(editor, YERWLock::Write);
            editor->bottomRenderer = &axis;
            editor->Invalidate();
        }
}

YHarmonicsGraphs::YHarmonicsGraphs()
{
    axis.grid = false;
}

void YHarmonicsGraphs::UpdateHarmonicsAxis(int32_t count)
{
    YUpdateNumberedAxis(axis, count, {magnitudesEditor, phasesEditor});
}

void YUpdateStepsAxis(YAxisRendererList& axis, int32_t count, YGraphEditor& editor)
{
    YUpdateNumberedAxis(axis, count, {&editor});
}

void YApplyStepBase(YStepBarGraph& graph, YGraphEditor& editor, YAxisRendererPercents& axis)
{
    const bool lowest = graph.generator != nullptr && graph.generator->StepBaseLowest != 0;
    YTreeLocker lock(&editor, YERWLock::Write);
    graph.baseValue = lowest ? -1.0 : 0.0;
    editor.yRange[0] = lowest ? 0.0 : -1.0;
    editor.leftRenderer = nullptr;
    axis.SetRange(lowest ? 0 : -100, 100, 20);
    editor.leftRenderer = &axis;
    editor.Invalidate();
}
