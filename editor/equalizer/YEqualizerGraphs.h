#pragma once

#include <memory>

#include "editor/equalizer/YEqShapeGraph.h"
#include "editor/equalizer/YAreasGraph.h"
#include "editor/equalizer/YAutoListenGraph.h"
#include "editor/equalizer/YEqualizerBandGraph.h"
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
// with every flag cleared; the editor that shows them sets them), the gain axis, -24 dB to
// 24 dB in steps of 6, the graph of the model's bands and the frequency areas (the last graph
// of an editor, so that they lie behind the others). Once the editor gives the band
// automation, every change of a band in the graph reaches the host, the filters and the
// curve, then this companion's RefreshBand.
class YEqualizerGraphs : public YEqualizerBandControls
{
public:
    explicit YEqualizerGraphs(YEqualizerBase* model);
    YEqualizerGraphs(const YEqualizerGraphs&) = delete;
    YEqualizerGraphs& operator=(const YEqualizerGraphs&) = delete;

    // The curves' shown gain range in dB (not owned); null for the model's largest gain.
    void SetGainRange(const double* range) noexcept;
    // Lets the band graph's changes run through the automation (which must outlive the
    // companion or a later call); a second call replaces the first.
    void ConnectBands(YEqualizerBandAutomation& automation);
    // The controls that show the band besides the graphs: those of the editor's contents
    // while they are set.
    void RefreshBand(int32_t band) override
    {
        if (bandControls != nullptr)
            bandControls->RefreshBand(band);
    }
    const double* GetGainRange() const noexcept { return m_gainRange; }

    YEqualizerBase* const model;
    YEqualizerCurveGraph curve;
    YEqualizerCurveGraph secondCurve;
    YAutoListenGraph autoListen;
    YEqualizerPassLineGraph highPass;
    YEqualizerPassLineGraph lowPass;
    YAxisRendererVolumedBValues gainAxis;
    YEqualizerBandGraph bands;
    YAreasGraphT<YValueFrequencyLog> areas;
    // Not owned; null while no editor shows the band controls.
    YEqualizerBandControls* bandControls = nullptr;

private:
    const double* m_gainRange = nullptr;
    // Declared after the graph it listens to, so that it goes first.
    std::unique_ptr<YEqualizerBandChangeHandler> m_bandChanges;
};
