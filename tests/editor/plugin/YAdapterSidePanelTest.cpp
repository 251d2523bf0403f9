// The effect adapter's side panel: its four meters, which the adapter's processing feeds, and
// the two dB axes beside them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/display/meters/YPeakMeter.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "gui/controls/YPanel.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YModule.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TestFolder.h"

namespace
{

using Meters = YSidePanelMeters;

// The panel is built by the adapter itself, with no audio processed, and the test then reads both
// sides of the link: the adapter's meter slots and the controls that ended up in the panel.
TEST(YAdapterSidePanelTest, FourMetersInTheAdaptersSlotsAndTheirAxes)
{
    TestFolder folder;
    ScopedEnvironment env;
    UseFolderAsHome(env, folder);
    YGetModuleInstance();
    YAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
    // No processing runs here to supply the view's format, so it is set by hand, and before
    // CreateSidePanel so that the meters are created with two channels.
    adapter.meterShownChannels = 2;
    adapter.meterSampleRate = 48000.0;

    // Declared after the adapter and so destroyed before it. The adapter must have dropped its
    // pointers into the panel by the end of the test.
    YPanel panel(nullptr, YString("Side"));
    adapter.CreateSidePanel(&panel);
    EXPECT_EQ(adapter.metersPanel, &panel);
    EXPECT_EQ(adapter.meterDisplay, &panel);

    const struct
    {
        YAudioEffectPluginToAudioPluginAdapter::Meter slot;
        const char* name;
        YMeterValues::Kind kind;
    } cases[] = {
        {YAudioEffectPluginToAudioPluginAdapter::InputMeter, "In", YMeterValues::PeakMeter},
        {YAudioEffectPluginToAudioPluginAdapter::SideChainMeter, "Side", YMeterValues::PeakMeter},
        {YAudioEffectPluginToAudioPluginAdapter::OutputMeter, "Out", YMeterValues::PeakMeter},
        {YAudioEffectPluginToAudioPluginAdapter::GainReductionMeter, "R",
         YMeterValues::GainReductionMeterLogarithmic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A slot holds the feed that processing writes to, and the control in the panel is the
        // feed's item. The assertion ends the test before a failed cast is dereferenced.
        auto* feed = dynamic_cast<Meters::Item::Feed*>(adapter.meters[c.slot]);
        ASSERT_NE(feed, nullptr);
        Meters::Item& meter = feed->item;
        EXPECT_EQ(Ascii(meter.GetName()), c.name);
        EXPECT_EQ(meter.GetParent(), &panel);
        EXPECT_EQ(meter.GetGroup(), &adapter);
        EXPECT_EQ(meter.GetValues().GetKind(), c.kind);
        EXPECT_EQ(meter.GetChannelCount(), 2) << "the channels of one view";
        // Bars exist for eight channels whatever the view has: with two channels, bars 0 and 1
        // show and 2 to 7 are hidden.
        for (int32_t channel = 0; channel < 8; ++channel)
            EXPECT_EQ(meter.GetBar(channel)->Flags().Visible(), channel < 2) << channel;
    }
    auto* reduction = dynamic_cast<Meters::Item::Feed*>(
        adapter.meters[YAudioEffectPluginToAudioPluginAdapter::GainReductionMeter]);
    EXPECT_DOUBLE_EQ(reduction->item.GetValues().GetFloor(), -20.0);

    int32_t peakAxes = 0;
    int32_t reductionAxes = 0;
    for (YControl* child : panel.GetChildren())
    {
        // A successful cast adds 1. A logarithmic axis that also passed as a plain one would raise
        // this count to 2.
        peakAxes += dynamic_cast<Meters::AxisdB*>(child) != nullptr;
        if (auto* axis = dynamic_cast<Meters::AxisdBLogarithmic*>(child))
        {
            ++reductionAxes;
            EXPECT_FALSE(axis->axis->options.ticks);
            EXPECT_FALSE(axis->axis->options.side);
        }
    }
    EXPECT_EQ(peakAxes, 1);
    EXPECT_EQ(reductionAxes, 1);

    // The editor lets go of the meters before its controls go.
    adapter.DestroyEditorContents();
    for (YPluginLevelMeter* meter : adapter.meters)
        EXPECT_EQ(meter, nullptr);
}

} // namespace
