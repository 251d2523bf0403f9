#include "analyzer/display/meters/YPeakMeter.h"
#include "foundation/YException.h"
#include "gui/controls/YControl.h"
#include "gui/layouts/YLayoutSide.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

void YAudioEffectPluginToAudioPluginAdapter::CreateSidePanel(YObject* object)
{
    auto* panel = dynamic_cast<YControl*>(object);
    if (panel == nullptr)
        throw YException("The side panel has no control.");
    YTreeLocker lock(panel, YERWLock::Write);
    auto* row = new YLayoutLeft(panel);
    const auto add = [&](Meter slot, YSidePanelMeters::Item* meter)
    {
        meter->SetGroup(this);
        meters[slot] = meter->GetLevelMeter();
        meter->SetChannelCount(meterShownChannels);
        meter->SetSampleRate(meterSampleRate);
        meter->UpdateChannelVisibility();
        row->AddControl(meter);
    };
    add(InputMeter, new YSidePanelMeters::PeakMeter(panel, YString::FromLiteral("In")));
    add(SideChainMeter, new YSidePanelMeters::PeakMeter(panel, YString::FromLiteral("Side")));
    add(OutputMeter, new YSidePanelMeters::PeakMeter(panel, YString::FromLiteral("Out")));
    row->AddControl(new YSidePanelMeters::AxisdB(panel));
    add(GainReductionMeter, new YSidePanelMeters::GainReductionMeterLogarithmic(
                                panel, YString::FromLiteral("R"), 1, -20.0));
    row->AddControl(new YSidePanelMeters::AxisdBLogarithmic(panel, false, false, -20.0, 0.0, 0));
    metersPanel = panel;
    meterDisplay = panel;
}
