// The processor bound to the effect: its records, its host and its set-up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/YPluginHost.h"
#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

struct Request
{
    int64_t number;
    uint32_t type;
    int32_t value;
};
std::vector<Request> s_requests;

int64_t RecordRequest(void*, int64_t request, YPluginRequestBlock* block)
{
    s_requests.push_back({request, block->entries[0].type, block->GetInteger(0)});
    return 0;
}

TEST(YEqualizerProcessorPlugin, TellsTheHostThroughItsRequests)
{
    EqualizerEffect effect;
    effect.host.interfaceFunction = &RecordRequest;
    s_requests.clear();
    effect.equalizer.UpdateFilters();
    effect.equalizer.NotifyHost(17);
    ASSERT_EQ(s_requests.size(), 2u);
    EXPECT_EQ(s_requests[0].number, 1);
    EXPECT_EQ(s_requests[0].type, YPluginRequestEntry::Empty);
    EXPECT_EQ(s_requests[1].number, 3);
    EXPECT_EQ(s_requests[1].value, 17);
    effect.host.interfaceFunction = nullptr;
}

TEST(YEqualizerProcessorPlugin, SetUpTakesTheRecordsWithinTheirRanges)
{
    struct Case
    {
        int32_t mode;
        double dryWet;
        int32_t expectedMode;
        double expectedDryWet;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0, 0.25, 0, 0.25}, Case{2, 1.5, 2, 1.0}, Case{7, -0.5, 2, 0.0},
                          Case{-3, nan, 0, 1.0}})
    {
        EqualizerEffect effect(44100.0, 2);
        effect.Prepare(c.mode, c.dryWet);
        EXPECT_EQ(effect.equalizer.mode, c.expectedMode) << c.mode;
        EXPECT_EQ(effect.equalizer.dryWet, c.expectedDryWet) << c.dryWet;
        EXPECT_EQ(effect.equalizer.sampleRate, 44100.0);
        EXPECT_EQ(effect.equalizer.processingLock, effect.lock);
    }
}

TEST(YEqualizerProcessorPlugin, SetUpSendsNoAutomationForTheStateItTookOver)
{
    EqualizerEffect effect;
    effect.SetBand(5, MakeBand(FilterType::HighPass, 3000.0, 0.0, 2.0));
    effect.Prepare(1);
    for (int32_t i = 0; i < YEqualizerBase::BandParameterCount; ++i)
        EXPECT_EQ(effect.equalizer.lastSentBandValues[i], effect.equalizer.GetBandParameter(i))
            << i;
    EXPECT_EQ(effect.equalizer.lastSentBandValues[5 * 7 + 4], 0.5); // the high pass's type
}

TEST(YEqualizerProcessorPlugin, ModeChangesAreMarkedOnlyWhenTheModeDiffers)
{
    EqualizerEffect effect;
    for (const auto& [mode, changed] : {std::pair{1, true}, {1, false}, {2, true}, {0, true}})
    {
        effect.Prepare(mode);
        EXPECT_EQ(effect.equalizer.modeChanged, changed) << mode;
    }
}

} // namespace
