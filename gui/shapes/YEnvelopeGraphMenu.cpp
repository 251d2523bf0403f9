#include "gui/shapes/YEnvelopeGraph.h"

void YEnvelopeGraph::RunMenu(YGraphEditor&, YPoint, YList<YEnvelope::Point*>&, bool)
{
}
