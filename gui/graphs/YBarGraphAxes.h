#pragma once

#include <cstdint>
#include <initializer_list>

#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YBarGraph.h"

class YGraphEditor;

using YHarmonicsBarGraph = YBarGraph<YBarGraphArrayWithCountBase<float, 256>>;
using YStepBarGraph = YBarGraph<YStepSequencerGraphBase>;

// A numbered x axis for bar graphs: one label per bar boundary, "0" at the left end to the
// count at the right end, rebuilt while the editors are detached from it, then their
// bottom renderer again. A count below 1 gives the one label "0" at the left end.
void YUpdateNumberedAxis(YAxisRendererList& axis, int32_t count,
                         std::initializer_list<YGraphEditor*> editors);

// The magnitudes and phases of the harmonics as two bar graphs, sharing one numbered axis
// (its labels bring no grid lines: the editors draw their own minor grid).
struct YHarmonicsGraphs
{
    YHarmonicsGraphs();
    YHarmonicsGraphs(const YHarmonicsGraphs&) = delete;
    YHarmonicsGraphs& operator=(const YHarmonicsGraphs&) = delete;

    // The numbered axis over the harmonic count, on both editors that are set.
    void UpdateHarmonicsAxis(int32_t count);

    YHarmonicsBarGraph magnitudes;
    YHarmonicsBarGraph phases;
    YGraphEditor* magnitudesEditor = nullptr;
    YGraphEditor* phasesEditor = nullptr;
    YAxisRendererList axis;
};

// The numbered axis over the step count on the step editor.
void YUpdateStepsAxis(YAxisRendererList& axis, int32_t count, YGraphEditor& editor);

// The step base: with the generator's "base on the lowest value" set the bars grow from -1
// and the y axis reads 0 % to 100 %, else they grow from 0 and it reads -100 % to 100 %.
// No generator counts as the option cleared.
void YApplyStepBase(YStepBarGraph& graph, YGraphEditor& editor, YAxisRendererPercents& axis);
