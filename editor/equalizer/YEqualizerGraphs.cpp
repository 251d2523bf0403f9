#include "editor/equalizer/YEqualizerGraphs.h"

#include "foundation/YSynchronizer.h"

YEqualizerPassLineGraph::YEqualizerPassLineGraph(YEqualizerBase* model, double* frequencyLog)
    : m_model(model)
{
    value = frequencyLog;
    SetFlags(0);
}

bool YEqualizerPassLineGraph::OnEvent(YGraphEditor& editor, const YControlEvent& event)
{
    // The window-tree lock is held already: the model lock comes second, as everywhere on
    // the GUI side.
    YSynchronizerLocker locked(m_model != nullptr ? &m_model->modelLock : nullptr);
    return YLineGraphVerticalLogFrequency::OnEvent(editor, event);
}

YEqualizerGraphs::YEqualizerGraphs(YEqualizerBase* model)
    : model(model), curve(model), secondCurve(model), autoListen(model),
      highPass(model, model != nullptr ? &model->highPassX : nullptr),
      lowPass(model, model != nullptr ? &model->lowPassX : nullptr),
      areas(model != nullptr ? &model->areas : nullptr)
{
    gainAxis.SetRange(-24.0, 24.0, 6, true);
    if (model != nullptr)
        YBindBandGraph(bands, *model);
}

void YEqualizerGraphs::ConnectBands(YEqualizerBandAutomation& automation)
{
    // The old handler leaves the graph's event as it goes.
    m_bandChanges = std::make_unique<YEqualizerBandChangeHandler>(automation);
    m_bandChanges->controls = this;
    m_bandChanges->Connect(bands);
}

void YEqualizerGraphs::SetGainRange(const double* range) noexcept
{
    m_gainRange = range;
    curve.gainRange = range;
    secondCurve.gainRange = range;
}
