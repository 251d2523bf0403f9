#pragma once

#include "equalizer/YFrequencyAreas.h"
#include "gui/graphs/YGraph.h"
#include "values/YValueUnits.h"

// A graph of named areas over a value's axis.
template <class Value> class YAreasGraphT;

// The equalizer's frequency areas as translucent labelled boxes in rows behind its curves.
// It paints the model's areas (not owned) and takes no input; the areas editor edits them.
template <> class YAreasGraphT<YValueFrequencyLog> : public YGraph
{
public:
    // The "Area settings" window (editor/equalizer/YAreasEditor.h).
    class Editor;

    explicit YAreasGraphT(YFrequencyAreas* areas);

    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override;

    YFrequencyAreas* const areas;
};

using YFrequencyAreasGraph = YAreasGraphT<YValueFrequencyLog>;
