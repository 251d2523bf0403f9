#pragma once

#include <cstdint>

#include "gui/graphs/YGraph.h"

// A graph that draws nothing and counts how often the graph editor it was added to painted
// it: once a paint of the editor. It must outlive that editor or leave it first.
class PaintCountingGraph : public YGraph
{
public:
    PaintCountingGraph() { SetFlag(InteractiveFlag, false); }
    void Paint(YGraphEditor&, YDrawer&) override { ++paints; }

    int64_t paints = 0;
};
