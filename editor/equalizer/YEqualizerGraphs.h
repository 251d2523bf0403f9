#pragma once

#include "editor/equalizer/EqShapeGraph.h"
#include "editor/equalizer/YAreasGraph.h"
#include "editor/equalizer/YAutoListenGraph.h"
#include "equalizer/YEqualizerBase.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YLineGraph.h"

// The line of a pass filter's frequency (log10 Hz in the model). A drag writes the model's
// frequency under the model lock, so that a rebuild on another thread never reads it half
// way.
class YEqualizerPassLineGraph : public YLineGraphVerticalLogFrequency
{
public:
    YEqualizerPassLineGraph(YEqualizerBase* model, double* frequencyLog);

    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override;

private:
    YEqualizerBase* m_model;
};

// The equalizer's graphs, views over its model that the editor shows: the two response
// curves, the auto-listen field, the lines of the high-pass and low-pass frequencies (made
// with every flag cleared; the editor that shows them sets them) and the gain axis,
// -24 dB to 24 dB in steps of 6, and the frequency areas (the last graph of an editor, so
// that they lie behind the others).
class YEqualizerGraphs
{
public:
    explicit YEqualizerGraphs(YEqualizerBase* model);
    YEqualizerGraphs(const YEqualizerGraphs&) = delete;
    YEqualizerGraphs& operator=(const YEqualizerGraphs&) = delete;

    // The curves' shown gain range in dB (not owned); null for the model's largest gain.
    void SetGainRange(const double* range) noexcept;
    const double* GetGainRange() const noexcept { return m_gainRange; }

    YEqualizerBase* const model;
    YEqualizerCurveGraph curve;
    YEqualizerCurveGraph secondCurve;
    YAutoListenGraph autoListen;
    YEqualizerPassLineGraph highPass;
    YEqualizerPassLineGraph lowPass;
    YAxisRendererVolumedBValues gainAxis;
    YAreasGraphT<YValueFrequencyLog> areas;

private:
    const double* m_gainRange = nullptr;
};
