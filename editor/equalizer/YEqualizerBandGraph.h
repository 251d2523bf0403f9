#pragma once

#include <cstdint>

#include "equalizer/YEqualizerBandAutomation.h"
#include "equalizer/YEqualizerBase.h"
#include "foundation/YEventTarget.h"
#include "gui/graphs/YPullPointGraph.h"

// The graph in which the user drags the equalizer's bands: its points are the model's 8
// bands, which it neither owns nor deletes.
class YEqualizerBandGraph : public YPullPointGraph<YPullPointList<YEqualizerBase::BandPoint>>
{
public:
    using Base = YPullPointGraph<YPullPointList<YEqualizerBase::BandPoint>>;

    // The pull-point graph's lines and the line of the right button's type change.
    void GetHelpInfo(YXMLItem& help) override;
    // The bands as the graph's state, unless the graph keeps none.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // Cleared by an editor whose bands are the project's: a window's state then neither
    // stores nor restores them.
    bool keepsState = true;
};

// Points the graph at the model: its bands, 20 Hz to 20 kHz (log10) across, plus and minus
// the gain range up, the model lock around every change, and the band being edited in the
// auto-listen state.
void YBindBandGraph(YEqualizerBandGraph& graph, YEqualizerBase& model);

// What shows a band besides the graph and the curve: the band strip's controls and enable
// button, the type controls and the open band window.
class YEqualizerBandControls
{
public:
    virtual ~YEqualizerBandControls() = default;
    // Brings every control of the band up to date, in the strip's order, then the band
    // window's value controls when one is open.
    virtual void RefreshBand(int32_t band) = 0;
};

// Brings the rest of the equalizer in line after the graph changed a band: the host's
// automation of the band's parameters, the filters and the curve, then the band's
// controls. A failed rebuild leaves the controls as they were.
class YEqualizerBandChangeHandler : public YEventTarget
{
public:
    explicit YEqualizerBandChangeHandler(YEqualizerBandAutomation& automation)
        : m_automation(automation)
    {
    }

    void Connect(YEqualizerBandGraph& graph)
    {
        graph.changeEvent.AddHandler(this, &YEqualizerBandChangeHandler::OnBandChanged);
    }
    void OnBandChanged(const YOnItemParams<int>& change);

    // Null while no editor shows the bands. Not owned.
    YEqualizerBandControls* controls = nullptr;

private:
    YEqualizerBandAutomation& m_automation;
};
