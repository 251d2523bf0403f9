/*
 * Ties the draggable band graph to the equalizer model and passes a dragged band on.
 * YBindBandGraph lends the graph the model's bands, lock and selected-band field, so the model has
 * to outlive the graph's use of them. A change then runs through OnBandChanged: automation and
 * filters first, the band's controls after.
 */
#include "editor/equalizer/YEqualizerBandGraph.h"

#include "foundation/YTranslate.h"

void YEqualizerBandGraph::GetHelpInfo(YXMLItem& help)
{
    Base::GetHelpInfo(help);
    help.AddSubItem("controlitem")
        ->SetText(YTranslate(YString::FromLiteral(
            "<control>Right mouse button</control> can be used to change filter type of a band.")));
}

// A graph that keeps no state reports false and writes nothing.
bool YEqualizerBandGraph::StoreState(YXMLItem& element)
{
    return keepsState && Base::StoreState(element);
}

void YEqualizerBandGraph::RestoreState(YXMLItem& element)
{
    if (keepsState)
        Base::RestoreState(element);
}

void YBindBandGraph(YEqualizerBandGraph& graph, YEqualizerBase& model)
{
    graph.Refer(model.bands);
    graph.SetRanges(YEqualizerBase::MinFrequencyLog, YEqualizerBase::MaxFrequencyLog,
                    -YEqualizerBase::MaxGain, YEqualizerBase::MaxGain);
    graph.lock = &model.modelLock;
    graph.activeIndex = &model.autoListen.selectedBand;
}

void YEqualizerBandChangeHandler::OnBandChanged(const YOnItemParams<int>& change)
{
    const int32_t band = change.item;
    // Sends what moved and rebuilds; an index outside the bands only rebuilds.
    m_automation.OnBandChanged(band, -1);
    if (controls != nullptr && band >= 0 && band < YEqualizerBase::BandCount)
        controls->RefreshBand(band);
}
