#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "equalizer/YKorvantaAudioEffectPlugin.h"
#include "plugin/YPluginLocks.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

namespace
{

class TestShell : public YKorvantaAudioEffectPlugin
{
public:
    using YKorvantaAudioEffectPlugin::ExistingUpsampler;
};

// The shell around the product's effect, as the plug-in factory makes it.
class ProductShell : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        const YSize size{560, 560};
        shell.Initialize("Vellumbra", "Korvanta", &YEqualizerAudioEffectPluginInterface, &size);
        equalizer = dynamic_cast<YEqualizerAudioEffectPlugin*>(shell.effect);
        ASSERT_NE(equalizer, nullptr);
        shell.SetHostSampleRate(44100);
        shell.SetChannels(2, 2);
        shell.maximumBlockLength = Block;
    }

    void SetMode(int32_t mode)
    {
        equalizer->records[YEqualizerAudioEffectPlugin::Mode].enumeration.valueIndex = mode;
    }

    // The minimum-phase flags of the upsamplers in use, and whether they all agree.
    bool MinimumPhase()
    {
        YUpsampler* first = shell.ExistingUpsampler(0);
        EXPECT_NE(first, nullptr);
        for (int32_t slot = 1; slot < 2; ++slot)
            EXPECT_EQ(shell.ExistingUpsampler(slot)->iirEnabled, first->iirEnabled);
        return first->iirEnabled;
    }

    // The RMS of the right output once the effect's delay has passed, over a 1 kHz sine of
    // RMS 0.5 / sqrt(2) on both inputs.
    double SteadyOutputRMS(int32_t blocks)
    {
        double sum = 0;
        int32_t counted = 0;
        for (int32_t b = 0; b < blocks; ++b)
        {
            for (int32_t i = 0; i < Block; ++i)
            {
                const double t = (static_cast<double>(b) * Block + i) / 44100.0;
                left[i] = right[i] =
                    static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * t));
            }
            float* in[8] = {left.data(), right.data()};
            float* out[8] = {outLeft.data(), outRight.data()};
            shell.ProcessAudio(in, out, Block, true);
            if (b >= blocks - 4)
            {
                for (float v : outRight)
                    sum += static_cast<double>(v) * v;
                counted += Block;
            }
        }
        return std::sqrt(sum / counted);
    }

    static constexpr int32_t Block = 2048;
    std::vector<float> left = std::vector<float>(Block);
    std::vector<float> right = std::vector<float>(Block);
    std::vector<float> outLeft = std::vector<float>(Block);
    std::vector<float> outRight = std::vector<float>(Block);
    TestShell shell;
    YEqualizerAudioEffectPlugin* equalizer = nullptr;
};

TEST_F(ProductShell, TheFactoryPathMakesAWorkingPlugInAndAFailedOneHasNoEffect)
{
    EXPECT_EQ(Ascii(shell.name), "Vellumbra");
    // The three exposed records, the bands and the two preset triggers.
    const int32_t count = shell.GetParameterCount();
    ASSERT_GT(count, 5);
    EXPECT_EQ(Ascii(shell.GetParameterName(count - 1)), "Preset trigger - next");
    EXPECT_EQ(equalizer->lock, &shell.locks.ProcessingLock());

    shell.InitProcessing();
    // A flat equalizer passes the sine at its level once its delay has passed.
    const double rms = SteadyOutputRMS(24);
    EXPECT_NEAR(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), 0.0, 0.1);

    TestShell failed;
    auto none = [](void*, int64_t, YPluginRequestBlock*) -> int64_t { return -1; };
    EXPECT_NO_THROW(failed.Initialize("Vellumbra", "Korvanta", none, nullptr));
    EXPECT_EQ(failed.effect, nullptr);
}

TEST_F(ProductShell, UpsamplingSettingsReachTheEqualizerAndThePlugIn)
{
    struct Case
    {
        bool highQuality;
        int32_t setting;
        int32_t equalizerFactor;
        int32_t pluginFactor;
    };
    const Case cases[] = {{true, 4, 1, 4}, {false, 4, 4, 4}, {false, 1, 1, 1}, {true, 2, 1, 2}};
    for (const Case& c : cases)
    {
        shell.linearPhaseUpsampling = c.highQuality;
        shell.upsamplingSetting = c.setting;
        shell.UpdateUpsamplingFactor();
        EXPECT_EQ(equalizer->equalizer.upsamplingFactor, c.equalizerFactor) << c.setting;
        EXPECT_EQ(shell.GetUpsamplingFactor(), c.pluginFactor) << c.setting;
        EXPECT_EQ(shell.ExistingUpsampler(0)->highQuality, c.highQuality)
            << "a new quality reaches the upsamplers also with an unchanged factor";
    }
}

TEST_F(ProductShell, MinimumPhaseFiltersFollowEveryModeChangeAndKeepTheLevel)
{
    shell.linearPhaseUpsampling = false;
    shell.upsamplingSetting = 2;
    const double input = 0.5 / std::sqrt(2.0);
    auto levelDb = [&] { return 20 * std::log10(SteadyOutputRMS(14) / input); };

    // Normal, chosen through the upsampling settings.
    SetMode(0);
    shell.UpdateUpsamplingFactor();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // Linear-phase brings its own anti-aliasing.
    SetMode(1);
    shell.UpdateUpsamplingFactor();
    EXPECT_FALSE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // Back to Normal by a new set-up, as after loading settings: the filters come back.
    SetMode(0);
    shell.InitProcessing();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // The FFT mode chosen in the editor reaches the effect on the audio thread; the next idle
    // call brings the filters along.
    SetMode(1);
    shell.InitProcessing();
    SetMode(2);
    equalizer->parameters.flags1 |= YPluginParameterBlock::ProcessingUpdatePending;
    SteadyOutputRMS(1);
    ASSERT_EQ(equalizer->equalizer.mode, 2);
    EXPECT_FALSE(MinimumPhase());
    shell.ProcessUpdate();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);
}

TEST_F(ProductShell, UpsamplingChangesWaitForTheRunningBlock)
{
    shell.linearPhaseUpsampling = false;
    shell.upsamplingSetting = 2;
    SetMode(1);
    shell.UpdateUpsamplingFactor();
    ASSERT_FALSE(MinimumPhase());
    SetMode(0);
    std::atomic<int> stage{0};
    std::thread block(
        [&]
        {
            YSynchronizerLocker held(shell.locks.ProcessingLock());
            stage = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Nothing moved the filters under the running block.
            EXPECT_FALSE(shell.ExistingUpsampler(0)->iirEnabled);
            stage = 2;
        });
    while (stage == 0)
        std::this_thread::yield();
    shell.UpdateUpsamplingFactor();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(MinimumPhase());
    block.join();
}

TEST_F(ProductShell, TheChannelModeCaptionShowsTheShortName)
{
    const char* names[] = {"L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1"};
    for (int32_t mode = 0; mode < 8; ++mode)
        EXPECT_EQ(Ascii(YKorvantaAudioEffectPlugin::GetChannelModeShortName(mode)), names[mode]);
    shell.hasChannelModeMenuItem = true;
    shell.channelModeMenuChoice = 6;
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(shell.requestedChannelMode, 6);
    EXPECT_EQ(Ascii(shell.channelModeCaption), "L+R-");
    // The same mode again keeps the caption's text as it is, whatever its case.
    shell.channelModeCaption = YString("l+r-");
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(Ascii(shell.channelModeCaption), "l+r-");
    shell.channelModeMenuChoice = -1;
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(shell.requestedChannelMode, 6);
}

TEST_F(ProductShell, TheAudioThreadNeitherAllocatesNorWaits)
{
    shell.InitProcessing();
    SteadyOutputRMS(2);
    YThreadAllocationCounter allocations;
    YLockWaitCounter waits;
    SteadyOutputRMS(3);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(waits.Count(), 0);
}

} // namespace
