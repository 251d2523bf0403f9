// The VST 2.4 adapter as a host sees it: the record, its answers, the audio road with
// transport and MIDI, automation, the saved state and what the audio thread may do.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "foundation/YEventsPending.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/hosts/TestVstData.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/TestVstPlugin.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

using namespace Vst2;

namespace
{
// One adapter over a test plug-in, driven through its record only.
struct Rig
{
    // The optional prepare function runs on the plug-in before the adapter is built, so what it
    // sets is already there when the adapter's constructor fills the record. A change made on a
    // finished Rig reaches the record only through a later set-up.
    explicit Rig(int32_t inputBuses = 1, VstIntPtr version = 2400, bool withHost = true,
                 void (*prepare)(VstTestPlugin&) = nullptr)
    {
        host.version = version;
        // The raw pointer is kept before ownership moves into the adapter, so a test can look
        // inside the plug-in while driving it from outside. It is valid only until Close.
        auto made = std::make_unique<VstTestPlugin>(inputBuses);
        plugin = made.get();
        if (prepare != nullptr)
            prepare(*plugin);
        // There is no matching delete in Rig: effClose ends the adapter and the plug-in with it. A
        // test that skipped Close and the destructor would leave the live adapter count raised.
        adapter = new YAudioPluginVSTAdapter(withHost ? &TestVstHost::Callback : nullptr,
                                             std::move(made));
        effect = adapter->GetAEffect();
    }
    ~Rig() { Close(); }

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // Clearing effect makes a second call harmless: a test may close by hand to see the answer,
    // and the destructor then finds null and returns 0. The plugin and adapter pointers are not
    // cleared and must not be used afterwards.
    VstIntPtr Close()
    {
        if (effect == nullptr)
            return 0;
        const VstIntPtr answer = Dispatch(effClose);
        effect = nullptr;
        return answer;
    }
    // The host's usual start: rate, block size, resume.
    void SetUp(float rate, VstInt32 block)
    {
        // Each opcode has its own argument slot: the rate travels in opt, the block size in value,
        // and resume is effMainsChanged with value 1. A latency set on the plug-in before this
        // call is in the record after it.
        Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        Dispatch(effSetBlockSize, 0, block);
        Dispatch(effMainsChanged, 0, 1);
    }

    // The destructor body closes the effect before the members are destroyed, so this host is
    // still there for callbacks made while closing.
    TestVstHost host;
    VstTestPlugin* plugin = nullptr;
    YAudioPluginVSTAdapter* adapter = nullptr;
    AEffect* effect = nullptr;
};

using SurroundConfiguration = SurroundTestHome;
} // namespace

// Builds the adapter once with a host callback and once without, and reads the record straight
// after construction. Without a host the record differs in its identifier, its input count (1, not
// 2) and the missing program chunk flag.
TEST(VstAdapterRecord, ShowsThePluginToTheHostWithoutCallingItBack)
{
    for (const bool withHost : {true, false})
    {
        // Set-up that changes the latency and sends automation, while the host has no record.
        Rig rig(1, 2400, withHost,
                [](VstTestPlugin& plugin)
                {
                    // 77 must show up as initialDelay below although nobody called
                    // effMainsChanged, so the constructor itself has to set processing up and copy
                    // the latency.
                    plugin.processingLatency = 77;
                    // This sends automation in the middle of the adapter's construction. The call
                    // count of 1 further down shows that it did not reach the host.
                    plugin.onInitProcessing = [](TestAudioPlugin& p) { p.SendAutomation(0, 0.5); };
                });
        const AEffect& e = *rig.effect;
        EXPECT_EQ(e.magic, 0x56737450);
        EXPECT_EQ(e.numPrograms, 0);
        EXPECT_EQ(e.numParams, 2);
        EXPECT_EQ(e.initialDelay, 77);
        EXPECT_EQ(e.ioRatio, 1.0f);
        EXPECT_EQ(e.version, 1);
        // The inner cast comes first because a void pointer loses its type: with several base
        // classes the address of the YVstEffectBase part may differ from that of the whole
        // adapter, and the record has to hold the former.
        EXPECT_EQ(e.object, static_cast<void*>(static_cast<YVstEffectBase*>(rig.adapter)));
        EXPECT_NE(e.flags & effFlagsHasEditor, 0) << "the host offers to open the editor";
        EXPECT_EQ(Text(rig.plugin->hostTypeName), "VST");
        EXPECT_EQ(rig.plugin->hostAdapter, static_cast<YAudioPluginAdapter*>(rig.adapter));
        if (withHost)
        {
            EXPECT_EQ(e.uniqueID, 0x5941656A); // 'YAej'
            EXPECT_EQ(e.flags, effFlagsCanReplacing | effFlagsProgramChunks | effFlagsHasEditor);
            EXPECT_EQ(e.numInputs, 2);
            EXPECT_EQ(e.numOutputs, 2);
            // Before the host holds the record it hears nothing but the version question.
            ASSERT_EQ(rig.host.callCount.load(), 1);
            EXPECT_EQ(rig.host.calls[0].opcode, audioMasterVersion);
        }
        else
        {
            EXPECT_EQ(e.uniqueID, 0x4E6F4566); // 'NoEf'
            EXPECT_EQ(e.flags, effFlagsCanReplacing | effFlagsHasEditor);
            EXPECT_EQ(e.numInputs, 1);
            EXPECT_EQ(e.numOutputs, 2);
            EXPECT_EQ(rig.host.callCount.load(), 0);
        }
    }
}

TEST(VstAdapterRecord, ChannelCountsFollowTheHostsVersion)
{
    struct Case
    {
        int32_t inputBuses; // 0: no inputs (and MIDI input: a synth)
        VstIntPtr version;
        VstInt32 inputs, outputs;
        bool synth;
    };
    // With input buses the record shows two channels for each. Without them, version 2400 sees 0
    // inputs, while versions 99 and 0 are shown 2 inputs that no bus stands behind.
    const Case cases[] = {
        {2, 2400, 4, 2, false}, {2, 2299, 4, 2, false}, {1, 99, 2, 2, false},
        {0, 2400, 0, 2, true},  {0, 99, 2, 2, true},    {0, 0, 2, 2, true},
    };
    for (const Case& c : cases)
    {
        // MIDI input is on in all the cases, so the synth flag and category must follow from the
        // missing input buses and not from MIDI alone.
        Rig rig(c.inputBuses, c.version, true,
                [](VstTestPlugin& plugin) { plugin.midiInput = true; });
        SCOPED_TRACE(testing::Message() << c.inputBuses << " buses, version " << c.version);
        EXPECT_EQ(rig.effect->numInputs, c.inputs);
        EXPECT_EQ(rig.effect->numOutputs, c.outputs);
        EXPECT_EQ((rig.effect->flags & effFlagsIsSynth) != 0, c.synth);
        EXPECT_EQ(rig.Dispatch(effGetPlugCategory), c.synth ? kPlugCategSynth : kPlugCategEffect);
    }
}

TEST_F(SurroundConfiguration, OlderHostsGetAtMostTwoChannelsPerBus)
{
    struct Case
    {
        VstIntPtr version;
        VstInt32 inputs, outputs, perBus;
    };
    // Two surround buses in, one out: 16 and 8 pins of 8 channels per bus.
    const Case cases[] = {{2400, 16, 8, 8}, {2300, 16, 8, 8}, {2299, 4, 2, 2}, {0, 4, 2, 2}};
    // The limit lies between 2299 and 2300: from 2300 on, two input buses of 8 channels give 16
    // pins, and below it two of 2 give 4. Record, pin names and channels per bus must agree, or a
    // host would connect pins that the plug-in does not have.
    for (const Case& c : cases)
    {
        Rig rig(2, c.version);
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        EXPECT_EQ(rig.effect->numInputs, c.inputs);
        EXPECT_EQ(rig.effect->numOutputs, c.outputs);
        EXPECT_EQ(rig.plugin->GetInputPinNames().Count(), c.inputs);
        EXPECT_EQ(rig.plugin->GetOutputPinNames().Count(), c.outputs);
        EXPECT_EQ(rig.plugin->GetChannelsPerBus(), c.perBus);

        VstPinProperties pin{};
        ASSERT_EQ(rig.Dispatch(effGetOutputProperties, 0, 0, &pin), 1);
        // A pin of a surround bus names its layout through the speaker flag and arrangement, and
        // one of a bus cut to two channels is marked as stereo instead.
        EXPECT_EQ(pin.flags, c.perBus == 8 ? kVstPinIsActive | kVstPinUseSpeaker
                                           : kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(pin.arrangementType, c.perBus == 8 ? kSpeakerArr80Music : kSpeakerArrStereo);
    }
}

TEST(VstAdapterQueries, AnswerCapabilitiesNamesAndPins)
{
    Rig rig(2, 2400, true, [](VstTestPlugin& plugin) { plugin.midiInput = true; });
    struct CanDo
    {
        const char* text;
        VstIntPtr answer;
    };
    // Three answers are possible: 1 for yes, -1 for no and 0 for a text the adapter does not know.
    // The match is exact, so "receivevsttimeinfo" gets 0 where "receiveVstTimeInfo" gets 1.
    const CanDo answers[] = {
        {"receiveVstEvents", 1},
        {"receiveVstMidiEvent", 1},
        {"sendVstMidiEvent", -1},
        {"sendVstEvents", -1},
        {"plugAsChannelInsert", 1},
        {"canMono", 1},
        {"plugAsSend", 1},
        {"receiveVstTimeInfo", 1},
        {"bypass", -1},
        {"receivevsttimeinfo", 0},
        {"ReceiveVstEvents", 0},
        {"offline", 0},
        {"", 0},
    };
    for (const CanDo& c : answers)
        EXPECT_EQ(rig.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;

    char text[64];
    EXPECT_EQ(rig.Dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "Vellumbra");
    EXPECT_EQ(rig.Dispatch(effGetProductString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Vellumbra");
    EXPECT_EQ(rig.Dispatch(effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Korvanta");
    EXPECT_EQ(rig.Dispatch(effGetVendorVersion), 1);
    EXPECT_EQ(rig.Dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(rig.Dispatch(effGetTailSize), 0);

    // Parameter texts: the identifier, the value and the unit, within 24 bytes.
    rig.effect->setParameter(rig.effect, 0, 0.25f);
    rig.Dispatch(effGetParamName, 0, 0, text);
    EXPECT_STREQ(text, "Gain");
    // The host's 0.25 is shown as 0.500, because the text gives the gain and the gain is twice the
    // host's value. The audio test relies on the same scale when 0.75 becomes 1.5.
    rig.Dispatch(effGetParamDisplay, 0, 0, text);
    EXPECT_STREQ(text, "0.500");
    rig.Dispatch(effGetParamLabel, 0, 0, text);
    EXPECT_STREQ(text, "x");
    rig.Dispatch(effGetParamName, 1, 0, text);
    // The name has 28 characters and is cut to the first 24, "A parameter name well be". The array
    // here is larger than that, so an overlong copy shows up as a failed comparison and not as
    // damaged memory.
    EXPECT_EQ(std::string(text), std::string("A parameter name well beyond").substr(0, 24));
    EXPECT_FLOAT_EQ(rig.effect->getParameter(rig.effect, 0), 0.25f);

    // Pins: a main and a side-chain stereo bus in, one out.
    const char* inputs[] = {"In L", "In R", "Sidechain L", "Sidechain R"};
    // Runs one index past the last of the four pins, so the refusal is tested in the same loop.
    for (VstInt32 index = 0; index <= 4; ++index)
    {
        VstPinProperties pin;
        // The filler bytes make two things visible: a refused query must leave them in place, and
        // an answered one must write each field checked below, including the ends of its texts.
        std::memset(&pin, 0x55, sizeof(pin));
        const VstIntPtr answer = rig.Dispatch(effGetInputProperties, index, 0, &pin);
        if (index == 4)
        {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(pin.flags, 0x55555555) << "untouched";
            continue;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_STREQ(pin.label, inputs[index]);
        // Seven characters fit into the short label, so "Sidechain L" and "Sidechain R" both
        // become "Sidecha" and only the long label tells them apart.
        EXPECT_EQ(std::string(pin.shortLabel), std::string(inputs[index]).substr(0, 7));
        EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
    }
    VstPinProperties pin{};
    EXPECT_EQ(rig.Dispatch(effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Out R");
    EXPECT_EQ(rig.Dispatch(effGetOutputProperties, 2, 0, &pin), 0);
}

TEST(VstAdapterQueries, SpeakerArrangementsSetTheChannelsWithinThePins)
{
    struct Case
    {
        int32_t inputBuses;
        VstInt32 in, out; // -1: no arrangement given
        VstIntPtr answer;
        int32_t inputChannels, outputChannels; // the plug-in's afterwards
    };
    // Channels are stored per bus, so 4 inputs over two buses end as 2. A bus without an
    // arrangement leaves -1 as its input count but 1 as its output count, and an output of 0
    // channels also ends as 1. Three channels exceed the two pins: the answer is 0 and nothing
    // changes, not even on the side that would fit.
    const Case cases[] = {
        {1, 2, 2, 1, 2, 2},   {1, 1, 1, 1, 1, 1},  {2, 4, 2, 1, 2, 2},
        {1, -1, 2, 1, -1, 2}, {1, 2, -1, 1, 2, 1}, {1, 2, 0, 1, 2, 1},
        {0, -1, 2, 1, 0, 2},  {1, 3, 2, 0, 7, 7},  {1, 2, 3, 0, 7, 7},
    };
    for (const Case& c : cases)
    {
        Rig rig(c.inputBuses);
        SCOPED_TRACE(testing::Message() << c.inputBuses << " buses " << c.in << "/" << c.out);
        // No case asks for 7 channels, so finding 7 afterwards proves that a refused arrangement
        // left the plug-in alone.
        rig.plugin->SetChannels(7, 7);
        VstSpeakerArrangement input{};
        VstSpeakerArrangement output{};
        input.numChannels = c.in;
        output.numChannels = c.out;
        // The input arrangement travels as an address in the value argument and the output one in
        // ptr. Zero or null stands for an arrangement the host did not give.
        EXPECT_EQ(rig.Dispatch(effSetSpeakerArrangement, 0,
                               c.in >= 0 ? reinterpret_cast<VstIntPtr>(&input) : 0,
                               c.out >= 0 ? &output : nullptr),
                  c.answer);
        EXPECT_EQ(rig.plugin->GetInputChannelCount(), c.inputChannels);
        EXPECT_EQ(rig.plugin->GetOutputChannelCount(), c.outputChannels);
    }
    Rig rig;
    // Both pointers start out valid, so the nulls below must have been written by the adapter
    // although it answers 0. A host that ignores the answer then has no stale pointer to follow.
    VstSpeakerArrangement given{};
    VstSpeakerArrangement* in = &given;
    VstSpeakerArrangement* out = &given;
    EXPECT_EQ(rig.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST(VstAdapterSetUp, RatesAboveOneHundredSetProcessingUpAndResumeAsksForMIDI)
{
    Rig rig(1, 2400, true, [](VstTestPlugin& plugin) { plugin.midiInput = true; });
    struct Case
    {
        float rate;
        bool setUp;
        double hostRate;
    };
    const Case cases[] = {{48000, true, 48000},
                          {0, false, 48000},
                          {100, false, 48000},
                          {100.5f, true, 100.5},
                          {192000, true, 192000}};
    // The cases run on one rig and build on each other: 0 and 100 are refused and must leave the
    // 48000 of the first case in the plug-in. 100.5 is just above the limit and exact in a float,
    // so it compares equal as a double.
    for (const Case& c : cases)
    {
        const int before = rig.plugin->setUps;
        rig.Dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
        EXPECT_EQ(rig.plugin->setUps > before, c.setUp) << c.rate;
        EXPECT_EQ(rig.plugin->GetHostSampleRate(), c.hostRate) << c.rate;
        // The adapter's own rate takes on what the host sent even where the plug-in was not set up
        // with it, so the two differ after the rates 0 and 100.
        EXPECT_EQ(rig.adapter->GetSampleRate(), c.rate);
    }

    rig.Dispatch(effSetBlockSize, 0, 4096);
    EXPECT_EQ(rig.plugin->maximumBlockLength, 4096);
    rig.host.Forget();
    const int before = rig.plugin->setUps;
    // A latency changed after the last set-up stays unknown to the adapter until resume sets
    // processing up again. That is why the record can show 300 only after the next call.
    rig.plugin->processingLatency = 300;
    rig.Dispatch(effMainsChanged, 0, 1);
    EXPECT_GT(rig.plugin->setUps, before);
    ASSERT_EQ(rig.host.Calls(audioMasterWantMidi).size(), 1u);
    EXPECT_EQ(rig.host.Calls(audioMasterWantMidi)[0].value, 1);
    // The new latency reaches the record, and now that the host holds it, the host is told.
    EXPECT_EQ(rig.effect->initialDelay, 300);
    EXPECT_EQ(rig.host.Calls(audioMasterIOChanged).size(), 1u);

    rig.host.Forget();
    const int suspended = rig.plugin->setUps;
    rig.Dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(rig.plugin->setUps, suspended) << "suspend does nothing";
    EXPECT_EQ(rig.host.callCount.load(), 0);
}

TEST(VstAdapterAudio, BlocksOfEverySizeComeOutDelayedByTheReportedLatency)
{
    // Longer than the largest block and no multiple of the larger ones, so runs end in a short
    // block: with 512 frames, 17 blocks cover 8704 and the last one has 296.
    constexpr int32_t Length = 9000;
    // The channels carry different noise, so swapped or mixed channels cannot pass the comparison
    // at the end.
    const Signal left = Noise(Length, 1);
    const Signal right = Noise(Length, 2);
    struct Case
    {
        int32_t latency;
        int32_t block;
        bool replacing;
    };
    // The latencies fall on both sides of the block size. With 100 and blocks of 1 or 37 the delay
    // spans many calls and must be carried over; with 257 and 1024 it ends inside the first block.
    const Case cases[] = {{0, 512, true},    {100, 1, true},     {100, 37, false},
                          {257, 1024, true}, {257, 8192, false}, {31, 4096, true}};
    for (const Case& c : cases)
    {
        Rig rig;
        SCOPED_TRACE(testing::Message() << "latency " << c.latency << " block " << c.block
                                        << (c.replacing ? " replacing" : " accumulating"));
        rig.plugin->processingLatency = c.latency;
        rig.SetUp(44100, c.block);
        ASSERT_EQ(rig.effect->initialDelay, c.latency);
        rig.effect->setParameter(rig.effect, 0, 0.75f); // a gain of 1.5
        // The accumulating call has to add to what the host left in the buffer, so that buffer
        // starts at 0.25 and the expected values carry this base. A call that overwrote the output
        // would miss it.
        Signal outLeft(Length, c.replacing ? 0.0f : 0.25f);
        Signal outRight(Length, c.replacing ? 0.0f : 0.25f);
        for (int32_t start = 0; start < Length; start += c.block)
        {
            const int32_t count = std::min(c.block, Length - start);
            // The adapter gets copies, so the expected values below come from the original noise
            // whatever happens to these buffers.
            Signal inL(left.begin() + start, left.begin() + start + count);
            Signal inR(right.begin() + start, right.begin() + start + count);
            float* inputs[2] = {inL.data(), inR.data()};
            float* outputs[2] = {outLeft.data() + start, outRight.data() + start};
            // Copies of the pointers, taken before the call, catch an adapter that advances the
            // host's own entries while it works through a block.
            float* const inputsBefore[2] = {inputs[0], inputs[1]};
            float* const outputsBefore[2] = {outputs[0], outputs[1]};
            if (c.replacing)
                rig.effect->processReplacing(rig.effect, inputs, outputs, count);
            else
                rig.effect->process(rig.effect, inputs, outputs, count);
            // The host's arrays hold two entries and are never written.
            ASSERT_TRUE(std::equal(inputs, inputs + 2, inputsBefore));
            ASSERT_TRUE(std::equal(outputs, outputs + 2, outputsBefore));
        }
        const float base = c.replacing ? 0.0f : 0.25f;
        for (int32_t n = 0; n < Length; ++n)
        {
            // Sample n carries the input of n minus the latency: with a latency of 100, output 100
            // is 1.5 times input 0 and the hundred samples before it hold only the base. The
            // tolerance leaves room for rounding.
            const float l = n >= c.latency ? 1.5f * left[n - c.latency] : 0.0f;
            const float r = n >= c.latency ? 1.5f * right[n - c.latency] : 0.0f;
            ASSERT_NEAR(outLeft[n], base + l, 1e-6) << n;
            ASSERT_NEAR(outRight[n], base + r, 1e-6) << n;
        }
    }
}

TEST(VstAdapterAudio, BadBlocksDoNothingAndMissingBusesAreSilent)
{
    Rig rig(2);
    rig.SetUp(48000, 64);
    // The outputs start at 9, a value that neither silence nor the 0.5 input can produce, so an
    // untouched buffer is told apart from a written one.
    Signal a(64, 0.5f), b(64, 0.5f), out0(64, 9.0f), out1(64, 9.0f);
    float* inputs[4] = {a.data(), b.data(), nullptr, nullptr};
    float* outputs[2] = {out0.data(), out1.data()};
    rig.host.Forget();

    // No frames or no outputs: not even the transport is asked.
    for (const VstInt32 frames : {0, -5})
        rig.effect->processReplacing(rig.effect, inputs, outputs, frames);
    rig.effect->processReplacing(rig.effect, inputs, nullptr, 64);
    EXPECT_EQ(rig.host.callCount.load(), 0);
    EXPECT_EQ(rig.plugin->blocks.load(), 0);
    EXPECT_EQ(out0[0], 9.0f);

    // A missing side chain and then no inputs at all.
    rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
    EXPECT_EQ(rig.plugin->blocks.load(), 1);
    // The gain was not touched, so the main input's 0.5 comes out unchanged: a missing side chain
    // must not silence the main bus.
    EXPECT_EQ(out0[10], 0.5f);
    rig.effect->processReplacing(rig.effect, nullptr, outputs, 64);
    EXPECT_EQ(rig.plugin->blocks.load(), 2);
    // Silence, but for the processing's guard against denormals.
    auto silent = [](float v) { return std::fabs(v) < 1e-6f; };
    // The outputs held the last block's 0.5 before this call, so near-zero values show that
    // silence was written and not that the block was skipped.
    EXPECT_TRUE(std::all_of(out0.begin(), out0.end(), silent));
    EXPECT_TRUE(std::all_of(out1.begin(), out1.end(), silent));
}

// The host's channel array is laid over the buses: a bus the array ends in repeats its last
// channel, a bus past its end or with a missing first channel is silent.
TEST(VstAdapterAudio, TheHostsChannelsFillTheBusesTheyReach)
{
    struct Case
    {
        VstInt32 hostChannels;
        bool thirdMissing;
        float side[2];  // the side chain's first sample per channel, before the guard
        bool shared;    // the side chain's two channels in one buffer
    };
    // With three channels the side chain's left is repeated on its right, so both read 0.3 from
    // one buffer. With two the array ends before the bus, which is silent. If the third is
    // missing, the fourth channel's 0.4 is dropped too, because the bus is judged by its first
    // channel.
    const Case cases[] = {
        {4, false, {0.3f, 0.4f}, false},
        {3, false, {0.3f, 0.3f}, true},
        {2, false, {0.0f, 0.0f}, true},
        {4, true, {0.0f, 0.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hostChannels << " channels"
                                        << (c.thirdMissing ? ", the third missing" : ""));
        Rig rig(2);
        rig.SetUp(48000, 64);
        ASSERT_EQ(rig.effect->numInputs, 4);
        // Changing the count in the record is how the test plays a host with fewer channels, so
        // the adapter has to read it from there and not rely on the count it set itself.
        rig.effect->numInputs = c.hostChannels;
        Signal a(64, 0.1f), b(64, 0.2f), s0(64, 0.3f), s1(64, 0.4f), o0(64), o1(64);
        // All four entries stay in the array even when the count is 3 or 2. An adapter that read
        // past the count would deliver 0.4, or 0.3 in place of silence, and fail.
        float* inputs[4] = {a.data(), b.data(), c.thirdMissing ? nullptr : s0.data(), s1.data()};
        float* outputs[2] = {o0.data(), o1.data()};
        rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
        ASSERT_EQ(rig.plugin->blocks.load(), 1);
        const float* const* seen = rig.plugin->lastInputs;
        EXPECT_NEAR(seen[0][0], 0.1f, 1e-6f);
        EXPECT_NEAR(seen[1][0], 0.2f, 1e-6f);
        // The plug-in's channel pointers lie in one array with a fixed distance between buses, so
        // the second bus starts here however many channels the first one uses.
        constexpr int32_t Side = YAudioPlugin::BusStride;
        ASSERT_NE(seen[Side], nullptr);
        ASSERT_NE(seen[Side + 1], nullptr);
        EXPECT_NEAR(seen[Side][63], c.side[0], 1e-6f);
        EXPECT_NEAR(seen[Side + 1][63], c.side[1], 1e-6f);
        EXPECT_EQ(seen[Side] == seen[Side + 1], c.shared);
    }
}

TEST(VstAdapterAudio, TheTransportIsAskedBeforeEachBlockAndPlaysAfterAJumpFromTheNextBlock)
{
    Rig rig;
    rig.SetUp(44100, 32);
    Signal a(32), b(32), o0(32), o1(32);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[2] = {o0.data(), o1.data()};
    VstTimeInfo& time = rig.host.time;
    time.tempo = 133;
    time.timeSigNumerator = 6;
    time.timeSigDenominator = 8;
    // This reaches the plug-in as 3.5, the nearest step of an eighth: in 6/8 an eighth is 0.5
    // quarter notes, and 3.3 lies between 3.0 and 3.5.
    time.barStartPos = 3.3;
    // Start and end are equal although the cycle is flagged as valid. Such an empty cycle is
    // passed on as none, with -1 for both ends.
    time.cycleStartPos = 8;
    time.cycleEndPos = 8;
    const VstInt32 valid =
        kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid | kVstCyclePosValid;
    struct Step
    {
        double ppq;
        bool hostPlays;
        bool playing;
    };
    // Stopped at 0, started at 100 (a jump), moving on, stopped.
    const Step steps[] = {{0, false, false},
                          {100, true, false},
                          {100.5, true, true},
                          {101, true, true},
                          {101, false, false}};
    // At 133 beats per minute 32 frames last about 0.0016 quarter notes, yet the steps of 0.5 from
    // 100 to 101 do not count as jumps. Only the leap from 0 to 100 holds playing back, for one
    // block, while the position follows at once.
    for (const Step& step : steps)
    {
        time.ppqPos = step.ppq;
        time.flags = valid | (step.hostPlays ? kVstTransportPlaying : 0);
        rig.effect->processReplacing(rig.effect, inputs, outputs, 32);
        EXPECT_EQ(rig.host.lastTimeMask.load(), 0x3EC7);
        EXPECT_EQ(rig.plugin->playing, step.playing) << step.ppq;
        EXPECT_EQ(rig.plugin->position, step.ppq);
    }
    EXPECT_EQ(rig.plugin->tempo, 133);
    EXPECT_EQ(rig.plugin->numerator, 6);
    EXPECT_EQ(rig.plugin->denominator, 8);
    EXPECT_EQ(rig.plugin->barStart, 3.5);
    EXPECT_EQ(rig.plugin->cycleStart, -1.0);
    EXPECT_EQ(rig.plugin->cycleEnd, -1.0);

    // A host that does not answer leaves everything as it was.
    rig.host.answersTime = false;
    // A tempo unlike the 133 already delivered: if the adapter read the host's time without an
    // answer, 50 would appear below.
    time.tempo = 50;
    rig.effect->processReplacing(rig.effect, inputs, outputs, 32);
    EXPECT_EQ(rig.plugin->tempo, 133);
    // Nor is it asked when the plug-in does not want it.
    rig.plugin->transportRequest = false;
    rig.host.Forget();
    rig.effect->processReplacing(rig.effect, inputs, outputs, 32);
    EXPECT_TRUE(rig.host.Calls(audioMasterGetTime).empty());
}

TEST(VstAdapterMIDI, HostEventsReachThePluginAndItsOwnGoBackAfterTheBlock)
{
    Rig rig;
    rig.SetUp(44100, 64);
    rig.host.time.tempo = 90;
    rig.host.time.flags = kVstTempoValid;

    // A block of a note, a SysEx, a null entry and another note.
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof(VstMidiEvent);
    note.deltaFrames = 5;
    // The data bytes are plain char, which is signed on common platforms, so 0x90 needs the cast
    // here. The adapter must undo this: the status has to arrive as 0x90 and not as a negative
    // number.
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 64;
    note.midiData[2] = 100;
    VstMidiEvent off = note;
    off.deltaFrames = 9;
    off.midiData[0] = static_cast<char>(0x80);
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    // Lays out count, reserved field and event pointers in the order in which the adapter reads
    // them through a void pointer, with room for four events. The order of the fields must not
    // change.
    struct
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[4];
    } block{
        4,
        0,
        {reinterpret_cast<VstEvent*>(&note), &sysex, nullptr, reinterpret_cast<VstEvent*>(&off)}};
    // Takes any notice left by earlier work, so that the one found after the dispatch can only
    // come from these events.
    YTakeEventsPending();
    EXPECT_EQ(rig.Dispatch(effProcessEvents, 0, 0, &block), 1);
    EXPECT_TRUE(YTakeEventsPending()) << "the editor hears of the events";
    // Four entries went in and two arrive: the SysEx and the null entry are passed over without
    // ending the walk, as the note behind them shows.
    ASSERT_EQ(rig.plugin->receivedCount, 2);
    EXPECT_EQ(rig.plugin->receivedOffsets[0], 5);
    EXPECT_EQ(rig.plugin->receivedStatus[0], 0x90);
    EXPECT_EQ(rig.plugin->receivedOffsets[1], 9);
    EXPECT_EQ(rig.plugin->receivedStatus[1], 0x80);
    // The tempo was fetched although no audio block has run: the events call asks for the time
    // itself, with a different mask from the one used for audio blocks.
    EXPECT_EQ(rig.host.lastTimeMask.load(), 0x2E00);
    EXPECT_EQ(rig.plugin->tempo, 90);

    // Empty and broken blocks are answered and change nothing.
    block.numEvents = 0;
    EXPECT_EQ(rig.Dispatch(effProcessEvents, 0, 0, &block), 1);
    block.numEvents = -3;
    EXPECT_EQ(rig.Dispatch(effProcessEvents, 0, 0, &block), 1);
    EXPECT_EQ(rig.Dispatch(effProcessEvents, 0, 0, nullptr), 1);
    EXPECT_EQ(rig.plugin->receivedCount, 2);

    // Three events made during a block reach the host in one block, in order, after it; one
    // made on another thread goes with the next block.
    Signal a(64), b(64), o0(64), o1(64);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[2] = {o0.data(), o1.data()};
    rig.plugin->eventsPerBlock = 3;
    rig.host.Forget();
    rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
    // One call carrying three events is expected, not three calls. The offsets 0, 1, 2 and the
    // notes 60, 61, 62 then show that the order was kept.
    auto sends = rig.host.Calls(audioMasterProcessEvents);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].events, 3);
    ASSERT_EQ(rig.host.sentCount, 3);
    for (int32_t e = 0; e < 3; ++e)
    {
        EXPECT_EQ(rig.host.sent[e].deltaFrames, e);
        EXPECT_EQ(rig.host.sent[e].data1, 60 + e);
    }

    rig.plugin->eventsPerBlock = 0;
    std::thread other(
        [&]
        {
            const uint8_t cc[3] = {0xB0, 7, 99};
            rig.plugin->GenerateMIDIEvent(12, cc);
        });
    // Joining before the next block makes sure the event is queued and its lock is free, so the
    // result does not depend on timing.
    other.join();
    rig.host.Forget();
    rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
    ASSERT_EQ(rig.host.sentCount, 1);
    EXPECT_EQ(rig.host.sent[0].status, 0xB0);
    EXPECT_EQ(rig.host.sent[0].deltaFrames, 12);
    rig.host.Forget();
    rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
    EXPECT_TRUE(rig.host.Calls(audioMasterProcessEvents).empty()) << "nothing is sent twice";

    // What the plug-in sends in answer to the host's events goes out after the next block.
    rig.plugin->echo = true;
    // Limits the block to its first entry, the note-on at offset 5, so exactly one echo is
    // expected with that status and offset.
    block.numEvents = 1;
    rig.host.Forget();
    EXPECT_EQ(rig.Dispatch(effProcessEvents, 0, 0, &block), 1);
    EXPECT_TRUE(rig.host.Calls(audioMasterProcessEvents).empty());
    rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
    ASSERT_EQ(rig.host.sentCount, 1);
    EXPECT_EQ(rig.host.sent[0].status, 0x90);
    EXPECT_EQ(rig.host.sent[0].deltaFrames, 5);
}

TEST(VstAdapterAutomation, ThePluginsChangesGoStraightToTheHostAndNoHostChangeIsLost)
{
    Rig rig;
    rig.SetUp(44100, 64);
    rig.host.Forget();
    rig.plugin->gains->values[0] = 0.125;
    rig.plugin->SendAutomation(0, 0.125);
    // The plug-in has two parameters, 0 and 1, so index 2 is one past the end. It must be dropped
    // without a call to the host, which is why a single call is counted.
    rig.plugin->SendAutomation(2, 0.5); // no such parameter
    auto sent = rig.host.Calls(audioMasterAutomate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_FLOAT_EQ(sent[0].opt, 0.125f);
    EXPECT_EQ(rig.plugin->gains->values[0].load(), 0.125);

    // The plug-in sends automation of parameter 0 without pause while the host sets
    // parameter 1 from two other threads, one of them processing: every value lands.
    std::atomic<bool> done{false};
    std::thread sender(
        [&]
        {
            // Automation and host changes concern different parameters on purpose: the value read
            // back for parameter 1 may then differ only if the adapter loses or mixes up a change.
            while (!done)
                rig.plugin->SendAutomation(0, 0.25);
        });
    std::thread audio(
        [&]
        {
            Signal a(64), b(64), o0(64), o1(64);
            float* inputs[2] = {a.data(), b.data()};
            float* outputs[2] = {o0.data(), o1.data()};
            while (!done)
                rig.effect->processReplacing(rig.effect, inputs, outputs, 64);
        });
    int lost = 0;
    for (int i = 1; i <= 20000; ++i)
    {
        const float value = static_cast<float>(i) / 20000.0f;
        rig.effect->setParameter(rig.effect, 1, value);
        // Set and read back on one thread, and no other thread writes parameter 1, so exact
        // equality is right. All 20000 values differ, so a lost one cannot hide behind its
        // predecessor.
        if (rig.effect->getParameter(rig.effect, 1) != value)
            ++lost;
    }
    // Must come before the joins, because both threads run until they see it.
    done = true;
    sender.join();
    audio.join();
    EXPECT_EQ(lost, 0);
}

namespace
{
// Returns an empty text when the data is broken or expands beyond the 1 MiB buffer, so callers
// fail in their own comparisons. The length goes in as the room available and comes back as the
// bytes written, to which the text is then cut.
std::string Inflate(const void* data, size_t size)
{
    std::string text(1 << 20, '\0');
    uLongf length = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, static_cast<const Bytef*>(data),
                   size) != Z_OK)
        return {};
    text.resize(length);
    return text;
}
} // namespace

TEST(VstAdapterState, TheChunkIsTheSettingsTreeAsCompressedXMLAndRoundTrips)
{
    Rig rig;
    rig.plugin->gains->values[0] = 0.3;
    // Both forms of the request, whole bank and single preset, have to give the same kind of
    // state.
    for (const VstInt32 isPreset : {0, 1})
    {
        void* data = nullptr;
        const VstIntPtr size = rig.Dispatch(effGetChunk, isPreset, 0, &data);
        ASSERT_GT(size, 2);
        ASSERT_NE(data, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(data);
        EXPECT_EQ(bytes[0], 0x78);
        // The first two header bytes, read as one big-endian number, must be a multiple of 31. For
        // example 0x78 0x9C is 30876, which is 996 times 31.
        EXPECT_EQ((bytes[0] * 256 + bytes[1]) % 31, 0) << "a zlib header";
        const std::string text = Inflate(data, static_cast<size_t>(size));
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
        EXPECT_NE(text.find("<settings"), std::string::npos);
        EXPECT_NE(text.find("gain=\"0.3\""), std::string::npos) << text;
    }

    void* data = nullptr;
    const VstIntPtr size = rig.Dispatch(effGetChunk, 0, 0, &data);
    // Copied at once, because the memory belongs to the adapter and a later request may replace
    // it. The host side does not free it.
    const std::vector<unsigned char> saved(static_cast<unsigned char*>(data),
                                           static_cast<unsigned char*>(data) + size);
    rig.plugin->gains->values[0] = 0.9;
    EXPECT_EQ(rig.Dispatch(effSetChunk, 0, size, const_cast<unsigned char*>(saved.data())), 1);
    EXPECT_EQ(rig.plugin->gains->values[0].load(), 0.3);

    // Saved states from two threads at once: each answer is whole.
    std::atomic<int> broken{0};
    // The threads check only size and pointer and do not read the bytes, since the other thread's
    // next request may replace them. The content is checked once both have ended.
    auto save = [&]
    {
        for (int i = 0; i < 200; ++i)
        {
            void* chunk = nullptr;
            if (rig.Dispatch(effGetChunk, 0, 0, &chunk) <= 2 || chunk == nullptr)
                ++broken;
        }
    };
    std::thread a(save), b(save);
    a.join();
    b.join();
    EXPECT_EQ(broken.load(), 0);
    void* last = nullptr;
    const VstIntPtr lastSize = rig.Dispatch(effGetChunk, 0, 0, &last);
    EXPECT_NE(Inflate(last, static_cast<size_t>(lastSize)).find("gain=\"0.3\""), std::string::npos);
}

TEST(VstAdapterState, BadChunksAreRefusedAndLeaveTheStateAlone)
{
    Rig rig;
    rig.plugin->gains->values[0] = 0.3;
    void* data = nullptr;
    const VstIntPtr size = rig.Dispatch(effGetChunk, 0, 0, &data);
    const std::vector<unsigned char> good(static_cast<unsigned char*>(data),
                                          static_cast<unsigned char*>(data) + size);

    std::vector<unsigned char> garbage(4096);
    // A fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (unsigned char& byte : garbage)
        byte = static_cast<unsigned char>(generator());
    std::string nested;
    for (int i = 0; i < 1000; ++i)
        nested += "<settings>";
    // Zeros inflate a thousandfold: this expands past any sane state.
    const std::vector<unsigned char> bomb = Compress(std::string(size_t(100) << 20, '\0'));
    // Without its last 4 bytes a zlib stream still holds all its data but lacks the checksum, so
    // even that must be refused. The later cases inflate well but hold unclosed elements, a
    // foreign root or an unfinished tag. Where they carry a gain it is 0.9, so a partial load
    // would show against the 0.3 in place.
    const std::vector<unsigned char> cases[] = {
        garbage,
        std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2),
        std::vector<unsigned char>(good.begin(), good.end() - 4),
        bomb,
        Compress("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + nested),
        Compress("<?xml version=\"1.0\" encoding=\"utf-8\"?><other gain=\"0.9\"/>"),
        Compress("<settings gain=\"0.9\""),
    };
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        std::vector<unsigned char> bytes = cases[c];
        // Emptied for each case, so the list shows whether this chunk got as far as the plug-in.
        // The refusal has to come before that point.
        rig.plugin->stores.clear();
        EXPECT_EQ(rig.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()),
                  0)
            << "case " << c;
        EXPECT_EQ(rig.plugin->gains->values[0].load(), 0.3) << "case " << c;
        EXPECT_TRUE(rig.plugin->stores.empty()) << "case " << c << ": the plug-in was not asked";
    }

    // A store that failed part way and says so, as the product's plug-in object does, is no
    // state: no chunk goes to the host, and a load answers failure.
    rig.plugin->storeReportsFailure = true;
    void* torn = nullptr;
    EXPECT_EQ(rig.Dispatch(effGetChunk, 0, 0, &torn), 0);
    EXPECT_EQ(torn, nullptr);
    // These are the bytes of a sound state, so the failure answered below comes from the plug-in's
    // report and not from the chunk.
    std::vector<unsigned char> bytes = good;
    EXPECT_EQ(rig.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 0);
}

TEST(VstAdapterAudioThread, AllocatesNothingAndNeverWaitsAfterSetUp)
{
    Rig rig(2);
    rig.SetUp(96000, 512);
    // Set after the first start, so the second resume is needed to set processing up with this
    // latency before anything is measured.
    rig.plugin->processingLatency = 64;
    rig.Dispatch(effMainsChanged, 0, 1);
    rig.plugin->eventsPerBlock = 2;
    rig.plugin->echo = true;
    rig.host.time.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                          kVstTimeSigValid | kVstCyclePosValid;
    rig.host.time.timeSigDenominator = 4;

    TestMidiBlock block(0x90, 60, 0);

    Signal in[4] = {Noise(512, 1), Noise(512, 2), Noise(512, 3), Noise(512, 4)};
    Signal out[2] = {Signal(512), Signal(512)};
    float* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    // Runs outside the counters, so work done once at the first block is not held against the ones
    // that follow.
    rig.effect->processReplacing(rig.effect, inputs, outputs, 512); // the first block

    // Another thread queues MIDI meanwhile: the audio thread only tries its lock.
    std::atomic<bool> done{false};
    std::thread other(
        [&]
        {
            const uint8_t cc[3] = {0xB0, 1, 2};
            while (!done)
            {
                // Keeps the MIDI queue's lock busy from a second thread, so an audio thread that
                // waited for it would be caught by the wait counter.
                rig.plugin->GenerateMIDIEvent(0, cc);
                std::this_thread::yield();
            }
        });
    const int32_t lengths[] = {512, 1, 100, 37, 512, 256};
    int64_t allocations = 0;
    int64_t waits = 0;
    for (int32_t i = 0; i < 300; ++i)
    {
        // The test's own records are reset before the counters start, so they do not grow over the
        // 300 rounds and their clean-up is not counted.
        rig.host.Forget();
        rig.plugin->receivedCount = 0;
        rig.host.time.ppqPos = i * 0.1;
        YThreadAllocationCounter allocationCounter;
        YLockWaitCounter waitCounter;
        rig.Dispatch(effProcessEvents, 0, 0, block.Get());
        rig.effect->setParameter(rig.effect, 0, static_cast<float>(i % 10) / 10.0f);
        // Each third round accumulates. Since the lengths repeat every six rounds, this call sees
        // 512 and 37 frames and the replacing one 1, 100, 512 and 256, none above the block size
        // set at the start.
        if (i % 3 == 0)
            rig.effect->process(rig.effect, inputs, outputs, lengths[i % 6]);
        else
            rig.effect->processReplacing(rig.effect, inputs, outputs, lengths[i % 6]);
        allocations += allocationCounter.Count();
        waits += waitCounter.Count();
    }
    done = true;
    other.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
}

using VstAdapterClose = TestHome;

TEST_F(VstAdapterClose, DeletesThePluginThenCountsOutAndTheLastOneReleasesTheModule)
{
    // The release at the end depends on the count reaching zero, so an adapter left over from
    // another test would spoil it. The test stops here in that case.
    ASSERT_EQ(YLiveAdapterCount(), 0);
    const int32_t before = 0;
    {
        Rig first;
        Rig second;
        EXPECT_EQ(YLiveAdapterCount(), before + 2);
        EXPECT_EQ(VstTestPlugin::alive, 2);
        // Makes sure the module exists, so that there is something for the last adapter to release
        // and the null at the end means something.
        YGetModuleInstance();
        ASSERT_NE(YModuleInstance.load(), nullptr);
        EXPECT_EQ(first.Close(), 1);
        // The plug-in is gone as soon as its own adapter closes, while the shared module stays for
        // the second one.
        EXPECT_EQ(VstTestPlugin::alive, 1);
        EXPECT_EQ(YLiveAdapterCount(), before + 1);
        EXPECT_NE(YModuleInstance.load(), nullptr) << "another adapter lives";
        EXPECT_EQ(second.Close(), 1);
    }
    // Checked after the scope has ended, so the destructors have run as well. They must not close
    // a second time, or the count would fall below its start.
    EXPECT_EQ(VstTestPlugin::alive, 0);
    EXPECT_EQ(YLiveAdapterCount(), before);
    EXPECT_EQ(YModuleInstance.load(), nullptr) << "the last adapter released the module";
}
