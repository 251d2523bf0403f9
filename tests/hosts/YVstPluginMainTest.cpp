// The road from a host's entry call to the product's plug-in object, and what the real
// effect's audio thread may do behind the VST 2.4 adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YDebugLog.h"
#include "hosts/YCreateAudioPlugin.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "services/YModule.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/hosts/TestHeldPluginLock.h"
#include "tests/hosts/TestVstData.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

using namespace Vst2;

namespace
{
// An effect interface that makes no effect.
int64_t NoEffect(void*, int64_t, YPluginRequestBlock*)
{
    // The zero takes the place of an effect pointer, so the creation that is given this function
    // has nothing to wrap.
    return 0;
}

// Filled by Remember while its hook is installed. It has no lock and is not emptied here, so the
// hook stays in place only around creations on the test's own thread.
std::vector<std::string> logged;
void Remember(const YString& text)
{
    logged.push_back(Text(text));
}

// The product made through the VST 2.4 entry and started the way hosts do.
struct StartedProduct
{
    // When no adapter could be made, effect stays null too. Dispatch and FindParameter dereference
    // effect, so each test asserts adapter before it goes on.
    explicit StartedProduct(VstInt32 blockSize, int32_t factor = 1)
        : adapter(YCreateVSTPlugin(&TestVstHost::Callback))
    {
        if (adapter == nullptr)
            return;
        effect = adapter->GetAEffect();
        // The factor is set before the rate, the block size and the switch-on, so that buffers
        // reserved during set-up can already count the upsampled length.
        adapter->GetPlugin().SetUpsamplingFactor(factor);
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effSetBlockSize, 0, blockSize, nullptr, 0.0f);
        Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    // The struct has no destructor that closes the product. Each test ends with effClose, which
    // counts the adapter out, and uses adapter and effect no more after it.
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // The index of the parameter with that name; -1 when there is none.
    VstInt32 FindParameter(const std::string& name)
    {
        // The first exact match wins. Callers look a parameter up once and assert that the index
        // is not negative before they pass it to setParameter.
        for (VstInt32 k = 0; k < effect->numParams; ++k)
        {
            if (Ascii(adapter->GetPlugin().GetParameterName(k)) == name)
                return k;
        }
        return -1;
    }

    YAudioPluginVSTAdapter* adapter = nullptr;
    AEffect* effect = nullptr;
};

using YVstPluginMainTest = TestHome;
} // namespace

TEST_F(YVstPluginMainTest, GivesTheProductsShellOrNothingWhenTheEffectCannotBeMade)
{
    std::unique_ptr<YAudioPlugin> plugin(YCreateAudioPlugin());
    ASSERT_NE(plugin, nullptr);
    // The factory returns the base type; the cast proves that the product's own shell was built.
    // The shell pointer only borrows from plugin and is dead after the reset below.
    auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(plugin.get());
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(shell->effect, nullptr);
    EXPECT_EQ(Text(shell->name), "Vellumbra");
    EXPECT_EQ(Text(shell->makerName), "Korvanta");
    EXPECT_EQ(Text(shell->presetManager.name), "Vellumbra");
    // The preset manager must work on this very shell, while no control is attached for it to
    // refresh as long as no editor exists.
    EXPECT_EQ(shell->presetManager.presetObject, shell);
    EXPECT_EQ(shell->presetManager.refreshControl, nullptr);
    plugin.reset();

    // An object without its effect is never handed on.
    EXPECT_EQ(YCreateAudioPlugin(&NoEffect), nullptr);
}

TEST_F(YVstPluginMainTest, EachAdapterCountsInAndTheLastOneOutReleasesTheModule)
{
    // The count is shared by the whole process: an adapter left open by an earlier test would
    // shift each count below and keep the module alive at the end.
    ASSERT_EQ(YLiveAdapterCount(), 0);
    TestVstHost host;
    // The hook covers just the two creations and is put back before the assertions, because a
    // fatal one leaves the test at once and would otherwise leave Remember installed.
    YDebugLogHook previous = YSetDebugLogHook(&Remember);
    YAudioPluginVSTAdapter* first = YCreateVSTPlugin(&TestVstHost::Callback);
    YAudioPluginVSTAdapter* second = YCreateVSTPlugin(&TestVstHost::Callback);
    YSetDebugLogHook(previous);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Before a host holds the record it hears nothing but the version question.
    for (int32_t i = 0; i < host.callCount.load(); ++i)
        EXPECT_EQ(host.calls[i].opcode, audioMasterVersion) << "call " << i;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Error creating Vst plugin object."), 0);
    EXPECT_EQ(YLiveAdapterCount(), 2);
    EXPECT_NE(YModuleInstance.load(), nullptr);
    EXPECT_EQ(Text(first->GetPlugin().hostTypeName), "VST");

    AEffect* effect = first->GetAEffect();
    // The first close takes the count from 2 to 1, and the module must survive it for the second
    // adapter. Only the close that brings the count to 0 may release it.
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(YLiveAdapterCount(), 1);
    EXPECT_NE(YModuleInstance.load(), nullptr);
    effect = second->GetAEffect();
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(YLiveAdapterCount(), 0);
    EXPECT_EQ(YModuleInstance.load(), nullptr);
}

// Four threads make and close six adapters each, 24 in all. The live count moves between 0 and 4,
// so the module can be released by one thread just as another needs it again.
TEST_F(YVstPluginMainTest, AdaptersMadeAndClosedOnManyThreadsAtOnceShareOneModuleSafely)
{
    ASSERT_EQ(YLiveAdapterCount(), 0);
    TestVstHost host;
    // Threads only count their failures here; the test's thread checks the sum after the joins. A
    // fatal assertion inside the lambda would leave only the lambda, not the test.
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 6; ++i)
                {
                    YAudioPluginVSTAdapter* adapter = YCreateVSTPlugin(&TestVstHost::Callback);
                    // This thread's adapter keeps the count at 1 or more, so the module must be
                    // there whatever the other threads close meanwhile.
                    if (adapter == nullptr || YModuleInstance.load() == nullptr)
                    {
                        ++failed;
                        continue;
                    }
                    AEffect* effect = adapter->GetAEffect();
                    char name[32] = {};
                    effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.0f);
                    if (std::string(name) != "Vellumbra")
                        ++failed;
                    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(YLiveAdapterCount(), 0);
    EXPECT_EQ(YModuleInstance.load(), nullptr);
}

TEST_F(YVstPluginMainTest, TheEffectsAudioThreadAllocatesNothingAndNeverWaitsAfterSetUp)
{
    TestVstHost host;
    StartedProduct product(1024);
    ASSERT_NE(product.adapter, nullptr);
    AEffect* effect = product.effect;
    // A host marks the fields of its time record that may be read. Tempo, position, bars,
    // signature and cycle are all marked, so the block also takes the paths that follow the
    // transport.
    host.time.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                      kVstTimeSigValid | kVstCyclePosValid;
    host.time.tempo = 100;
    host.time.timeSigNumerator = 3;
    host.time.timeSigDenominator = 4;

    TestMidiBlock events(0x90, 64, 80);

    Signal in[2] = {Noise(1024, 3), Noise(1024, 4)};
    Signal out[2] = {Signal(1024), Signal(1024)};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    // This block runs before the counters exist, so one-time work in it is not counted. The
    // largest-block test below counts from the very first block instead.
    effect->processReplacing(effect, inputs, outputs, 1024); // the first block

    // A band's gain and a multiparameter's position move with every block, the output gain
    // from the other thread.
    constexpr VstInt32 BandGain = 33;
    const VstInt32 position = product.FindParameter("MultiParameter 1");
    ASSERT_GE(position, 0);
    std::atomic<bool> done{false};
    std::thread other(
        [&]
        {
            for (int i = 0; !done; ++i)
            {
                // The value runs through ten steps from 0.5 to 0.509, so each call brings a change
                // that the audio thread has to take up while it runs.
                effect->setParameter(effect, 1, 0.5f + 0.001f * static_cast<float>(i % 10));
                std::this_thread::yield();
            }
        });
    // No length exceeds the 1024 announced at set-up. Seven lengths against the cycle of four
    // below meet in all 28 pairings, so each length goes through both process and
    // processReplacing.
    const VstInt32 lengths[] = {1024, 1, 100, 37, 512, 1000, 256};
    int64_t allocations = 0;
    int64_t waits = 0;
    for (int32_t i = 0; i < 400; ++i)
    {
        // The test host's and the events' own preparations come before the counters are made, so
        // that they are not charged to the effect.
        host.Forget();
        // A step of 0.05 quarter notes is 0.03 s at tempo 100, or 1440 samples at 48 kHz. That is
        // longer than the longest block, so the position jumps ahead of the audio each time.
        host.time.ppqPos = i * 0.05;
        events.SetStatus(i % 2 == 0 ? 0x90 : 0x80);
        YThreadAllocationCounter allocationCounter;
        YLockWaitCounter waitCounter;
        product.Dispatch(effProcessEvents, 0, 0, events.Get(), 0.0f);
        // The gain has ten values from 0.40 to 0.58 and the position nine from 0.20 to 0.28. Both
        // differ from the block before, and a pair comes back only after 90 blocks.
        effect->setParameter(effect, BandGain, 0.4f + 0.02f * static_cast<float>(i % 10));
        effect->setParameter(effect, position, 0.2f + 0.01f * static_cast<float>(i % 9));
        if (i % 4 == 0)
            effect->process(effect, inputs, outputs, lengths[i % 7]);
        else
            effect->processReplacing(effect, inputs, outputs, lengths[i % 7]);
        allocations += allocationCounter.Count();
        waits += waitCounter.Count();
    }
    // The flag must be set before the join, or the loop in other never ends. The join in turn must
    // come before effClose, since that thread still calls into the effect.
    done = true;
    other.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(product.Dispatch(effClose, 0, 0, nullptr, 0.0f), 1);
}

TEST_F(YVstPluginMainTest, TheHostsLargestBlockAllocatesNothingFromTheFirstBlockOn)
{
    // The effect reserves for the largest block it will be given, upsampled too, when it is
    // set up; the default mode's dry/wet buffer used to grow on the first large block.
    constexpr VstInt32 Largest = 8192;
    // With factor 2 the largest block becomes 16384 samples inside the effect, so room for 8192
    // would not be enough.
    for (int32_t factor : {1, 2})
    {
        TestVstHost host;
        StartedProduct product(Largest, factor);
        ASSERT_NE(product.adapter, nullptr);
        AEffect* effect = product.effect;
        Signal in[2] = {Noise(Largest, 3), Noise(Largest, 4)};
        Signal out[2] = {Signal(Largest), Signal(Largest)};
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        // The largest length comes first, so a buffer that still has to grow is caught at once.
        // The last one shows that going down to 1 and 4096 gave no room away.
        for (VstInt32 length : {Largest, 1, Largest / 2, Largest})
        {
            YThreadAllocationCounter allocationCounter;
            YLockWaitCounter waitCounter;
            effect->processReplacing(effect, inputs, outputs, length);
            EXPECT_EQ(allocationCounter.Count(), 0) << "factor " << factor << ", " << length;
            EXPECT_EQ(waitCounter.Count(), 0) << "factor " << factor << ", " << length;
        }
        EXPECT_EQ(product.Dispatch(effClose, 0, 0, nullptr, 0.0f), 1);
    }
}

TEST_F(YVstPluginMainTest, AMultiParameterSetByTheHostNeverWaitsForTheGlobalPluginLock)
{
    TestVstHost host;
    StartedProduct product(256);
    ASSERT_NE(product.adapter, nullptr);
    AEffect* effect = product.effect;
    const VstInt32 position = product.FindParameter("MultiParameter 2");
    ASSERT_GE(position, 0);
    Signal in[2] = {Noise(256, 3), Noise(256, 4)};
    Signal out[2] = {Signal(256), Signal(256)};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    effect->processReplacing(effect, inputs, outputs, 256);

    // Another thread holds the plug-in lock (an editor or a save) while the host's audio
    // thread moves the multiparameter between two blocks.
    TestHeldPluginLock held;
    // The async policy forces a thread of its own. A deferred call would run only inside wait, and
    // wait_for would never report it ready.
    auto set = std::async(std::launch::async,
                          [&]
                          {
                              effect->setParameter(effect, position, 0.8f);
                              effect->processReplacing(effect, inputs, outputs, 256);
                          });
    // The wait is bounded, so a blocked thread gives false here. Releasing the lock before the
    // second wait lets that thread finish, and the test fails with a message instead of hanging.
    const bool returned = set.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    held.Release();
    set.wait();
    EXPECT_TRUE(returned) << "the host's thread waited for the lock";
    // The value set while the lock was held must have arrived, not been dropped to avoid the wait.
    EXPECT_NEAR(effect->getParameter(effect, position), 0.8f, 1e-6f);
    EXPECT_EQ(product.Dispatch(effClose, 0, 0, nullptr, 0.0f), 1);
}

// Hosts save from another thread every millisecond or two while the audio runs. A save only
// reads: no block may come out silent or allocate for it.
TEST_F(YVstPluginMainTest, SavesBesideTheBlocksSilenceNoneAndTheAudioThreadAllocatesNothing)
{
    constexpr VstInt32 Block = 256;
    TestVstHost host;
    StartedProduct product(Block);
    ASSERT_NE(product.adapter, nullptr);
    AEffect* effect = product.effect;
    Signal in[2] = {Noise(Block, 3), Noise(Block, 4)};
    Signal out[2] = {Signal(Block), Signal(Block)};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    // Past the latency, every block of the flat equalizer carries earlier input.
    for (VstInt32 n = 0; n <= effect->initialDelay + Block; n += Block)
        effect->processReplacing(effect, inputs, outputs, Block);
    // Silence counts as a fault only once sound has come through. With a delay of 1000, the loop
    // above runs n from 0 to 1024: five blocks, 1280 samples.
    ASSERT_TRUE(std::any_of(out[0].begin(), out[0].end(), [](float x) { return x != 0.0f; }));

    std::atomic<bool> done{false};
    std::atomic<int> saves{0};
    std::thread saver(
        [&]
        {
            while (!done)
            {
                void* data = nullptr;
                // Only a call that returns a positive size and a pointer counts as a save. The
                // calls follow each other without a pause, closer together than a host's.
                if (product.Dispatch(effGetChunk, 0, 0, &data, 0.0f) > 0 && data != nullptr)
                    ++saves;
            }
        });
    // Measuring starts once a save has gone through, so the saver is known to be running beside
    // the blocks.
    while (saves.load() == 0)
        std::this_thread::yield();
    int silent = 0;
    int64_t allocations = 0;
    int64_t waits = 0;
    // Declared outside the loop for the message below. If the fortieth save ends during block
    // 5000, the loop stops there; the cap of 200000 ends it when saves are too slow, and the save
    // count then fails.
    int blocks = 0;
    // At least 2000 blocks and 40 saves; a block takes far less time than a save.
    for (; blocks < 2000 || (saves.load() < 40 && blocks < 200000); ++blocks)
    {
        YThreadAllocationCounter allocationCounter;
        YLockWaitCounter waitCounter;
        effect->processReplacing(effect, inputs, outputs, Block);
        allocations += allocationCounter.Count();
        waits += waitCounter.Count();
        if (std::all_of(out[0].begin(), out[0].end(), [](float x) { return x == 0.0f; }))
            ++silent;
    }
    done = true;
    saver.join();
    EXPECT_GE(saves.load(), 40);
    EXPECT_EQ(silent, 0) << "of " << blocks << " blocks, beside " << saves.load() << " saves";
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(product.Dispatch(effClose, 0, 0, nullptr, 0.0f), 1);
}
