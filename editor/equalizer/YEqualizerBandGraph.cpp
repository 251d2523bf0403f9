#include "editor/equalizer/YEqualizerBandGraph.h"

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
