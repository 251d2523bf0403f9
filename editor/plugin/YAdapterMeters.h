#pragma once

#include "analyzer/display/meters/YPeakMeter.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

class YControl;
class YLayout;

// Builds the effect adapter's meters into a control of its editor, one after the other in a
// layout of that control: each meter joins the adapter's group and, once the row is
// published, takes its slot in the adapter's meters, the channels of one view and the
// group's sample rate; the axes line up with the bars.
class YAdapterMeterRow
{
public:
    using Adapter = YAudioEffectPluginToAudioPluginAdapter;
    using Meters = YSidePanelMeters;

    YAdapterMeterRow(Adapter& adapter, YControl& parent, YLayout& row)
        : m_adapter(adapter), m_parent(parent), m_row(row)
    {
    }

    // A peak meter of the name in the slot.
    void AddPeakMeter(Adapter::Meter slot, const char* name);
    // The "R" gain-reduction meter on its dB scale from -20 dB.
    void AddGainReductionMeter();
    // The peak meters' scale, and the gain-reduction meter's (-20 to 0 dB).
    void AddAxisdB();
    void AddAxisdBLogarithmic();
    // A "Spacer" of 2 x 2 that does not stretch.
    void AddSpacer();
    // The meters added take the adapter's slots (the others none) and the display repaints
    // them, all under the processing lock that blocks feed the meters under: a block feeds
    // the meters before or the new ones, never a meter half set up. The channel window is
    // counted anew from the processed channels when asked; then the bars are laid out.
    void Publish(YObject* display, bool countChannels);

private:
    void AddMeter(Adapter::Meter slot, Meters::Item* meter);

    YPluginLevelMeter* m_meters[Adapter::MeterCount] = {};

    Adapter& m_adapter;
    YControl& m_parent;
    YLayout& m_row;
};
