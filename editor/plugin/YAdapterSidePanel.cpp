/*
 * Collects meters, axes and spacers in one layout, then hands the finished set to the adapter in a
 * single step. The add methods fill only the row's own table and the layout; the adapter's meter
 * slots stay as they were until Publish copies that table under the processing lock.
 * CreateSidePanel runs the whole sequence for the side panel, so a meter has to be added before
 * its call to Publish.
 */
#include "editor/plugin/YAdapterMeters.h"

#include <algorithm>
#include <iterator>

#include "foundation/YException.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YPanel.h"
#include "gui/layouts/YLayoutSide.h"

namespace
{
// The gain-reduction meter's floor, and the bottom of its scale.
constexpr double GainReductionFloor = -20.0;
} // namespace

void YAdapterMeterRow::AddMeter(Adapter::Meter slot, Meters::Item* meter)
{
    meter->SetGroup(&m_adapter);
    m_meters[slot] = meter->GetLevelMeter();
    m_row.AddControl(meter);
}

void YAdapterMeterRow::Publish(YObject* display, bool countChannels)
{
    {
        YSynchronizerLocker held(m_adapter.locks.ProcessingLock());
        // The whole table is copied, so a slot this row left empty replaces an older pointer with
        // null. The copy comes before the loop because SetSampleRate is handed the adapter's slots
        // and has to find the new ones there.
        std::copy(std::begin(m_meters), std::end(m_meters), std::begin(m_adapter.meters));
        m_adapter.meterDisplay = display;
        if (countChannels)
            m_adapter.UpdateMeterChannels(m_adapter.GetNumProcessedChannels());
        for (YPluginLevelMeter* meter : m_meters)
        {
            if (meter == nullptr)
                continue;
            meter->SetChannelCount(m_adapter.meterShownChannels);
            meter->SetSampleRate(m_adapter.meterSampleRate, m_adapter.meters);
        }
    }
    // Laying out the bars waits until the lock is released, so that processing is not held up by
    // it.
    for (YPluginLevelMeter* meter : m_meters)
    {
        if (meter != nullptr)
            meter->Relayout();
    }
}

void YAdapterMeterRow::AddPeakMeter(Adapter::Meter slot, const char* name)
{
    AddMeter(slot, new Meters::PeakMeter(&m_parent, YString::FromLiteral(name)));
}

void YAdapterMeterRow::AddGainReductionMeter()
{
    AddMeter(Adapter::GainReductionMeter,
             new Meters::GainReductionMeterLogarithmic(&m_parent, YString::FromLiteral("R"), 1,
                                                       GainReductionFloor));
}

void YAdapterMeterRow::AddAxisdB()
{
    m_row.AddControl(new Meters::AxisdB(&m_parent));
}

void YAdapterMeterRow::AddAxisdBLogarithmic()
{
    m_row.AddControl(
        new Meters::AxisdBLogarithmic(&m_parent, false, false, GainReductionFloor, 0.0, 0));
}

void YAdapterMeterRow::AddSpacer()
{
    m_row.AddControl(new YSpacer(&m_parent, YString::FromLiteral("Spacer"), YSize{2, 2}));
}

void YAudioEffectPluginToAudioPluginAdapter::CreateSidePanel(YObject* object)
{
    auto* panel = dynamic_cast<YControl*>(object);
    if (panel == nullptr)
        throw YException("The side panel has no control.");
    YTreeLocker lock(panel, YERWLock::Write);
    YAdapterMeterRow row(*this, *panel, *new YLayoutLeft(panel));
    row.AddPeakMeter(InputMeter, "In");
    row.AddPeakMeter(SideChainMeter, "Side");
    row.AddPeakMeter(OutputMeter, "Out");
    row.AddAxisdB();
    row.AddGainReductionMeter();
    row.AddAxisdBLogarithmic();
    metersPanel = panel;
    // Passing false keeps the adapter's current channel window, and the new meters take it as it
    // stands.
    row.Publish(panel, false);
}
