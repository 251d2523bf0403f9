/*
 * Plays the host to an effect: requests go in through the function pointers of the effect's C
 * record, and a callback records what the effect sends back. TestEffect sits under the base class
 * and counts or stores what gets through, so a test can tell a request the base class refused from
 * one it passed on. The callback's log and answers and the count of living effects are file-level
 * state, since a plain function pointer carries no object. The fixture resets the log and the
 * version before a test, and effClose, not delete, ends the effect's life.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/YVstEffectBase.h"

using namespace Vst2;

namespace
{
struct HostCall
{
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

std::vector<HostCall> hostCalls;
VstIntPtr hostVersion = 2400;
VstTimeInfo hostTime{};

// Logs the call before choosing an answer, so version and time queries appear in hostCalls too.
// The pointer argument is not kept.
VstIntPtr RecordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                        float opt)
{
    hostCalls.push_back({effect, opcode, index, value, opt});
    if (opcode == audioMasterVersion)
        return hostVersion;
    if (opcode == audioMasterGetTime)
        return reinterpret_cast<VstIntPtr>(&hostTime);
    return 1;
}

// Raised by TestEffect's constructor and lowered by its destructor, so a leaked effect leaves it
// above zero when TearDown looks.
int liveEffects = 0;

// An effect that records what reaches it and says what its test tells it to.
class TestEffect : public YVstEffectBase
{
public:
    // The 4 is the number of parameters, so valid indices run from 0 to 3; the tests use 4 and -1
    // as the nearest indices outside.
    explicit TestEffect(audioMasterCallback host) : YVstEffectBase(host, 0, 4)
    {
        ++liveEffects;
        // Without this flag effSetChunk is refused before SetChunk is reached.
        m_effect.flags |= effFlagsProgramChunks;
    }
    ~TestEffect() override { --liveEffects; }

    using YVstEffectBase::GetHostVersion;
    using YVstEffectBase::GetTimeInfo;
    using YVstEffectBase::m_effect;
    using YVstEffectBase::SendAutomation;

    // Shared by the text getters below, so one assignment changes the answer to a whole group of
    // opcodes.
    YString text = "Vellumbra";
    // Looked at by GetEffectName alone; the other getters go on answering.
    bool throws = false;
    int setParameters = 0;
    int processed = 0;
    int eventBlocks = 0;
    int chunksSet = 0;
    bool takesKeys = false;
    VstKeyCode lastKey{};
    bool lastKeyDown = false;

protected:
    // Keeps the key before answering, so a test can inspect it whatever takesKeys says. The result
    // becomes the dispatcher's 1 or 0.
    bool EditKey(const VstKeyCode& key, bool down) override
    {
        lastKey = key;
        lastKeyDown = down;
        return takesKeys;
    }
    void SetParameter(VstInt32, float) override { ++setParameters; }
    // Index 2 gives 0.5. Indices 4 and -1 would give 1.0 and -0.25, so a 0.0 for them shows that
    // the base class answered by itself.
    float GetParameter(VstInt32 index) override { return 0.25f * static_cast<float>(index); }
    YString GetParameterName(VstInt32) override { return text; }
    YString GetParameterDisplay(VstInt32) override { return text; }
    YString GetParameterLabel(VstInt32) override { return text; }
    YString GetEffectName() override
    {
        if (throws)
            throw std::runtime_error("broken");
        return text;
    }
    YString GetVendorString() override { return text; }
    YString GetProductString() override { return text; }
    // Fills the pin for any index but accepts only index 0, so for the others the return value
    // alone says there is no such pin.
    bool GetInputProperties(VstInt32 index, PinInfo& pin) override
    {
        pin.label = text;
        pin.flags = kVstPinIsActive;
        pin.arrangementType = kSpeakerArrStereo;
        return index == 0;
    }
    void ProcessReplacing(float**, float**, VstInt32) override { ++processed; }
    void ProcessEvents(VstEvents&) override { ++eventBlocks; }
    VstIntPtr SetChunk(void*, VstIntPtr, bool) override
    {
        ++chunksSet;
        return 1;
    }
};

class YVstEffectBaseTest : public ::testing::Test
{
protected:
    // The log is cleared before the effect is built, so a call made during construction would
    // still be seen.
    void SetUp() override
    {
        hostCalls.clear();
        hostVersion = 2400;
        effect = new TestEffect(&RecordingHost);
        record = effect->GetAEffect();
    }
    // Closing through the record deletes the effect. A test that has already closed it must set
    // record to null, or this would call through freed memory.
    void TearDown() override
    {
        if (record != nullptr)
            Call(effClose);
        EXPECT_EQ(liveEffects, 0);
    }

    VstIntPtr Call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f)
    {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    TestEffect* effect = nullptr;
    AEffect* record = nullptr;
};

TEST_F(YVstEffectBaseTest, TheRecordLeadsIntoTheEffectWithTheDefaults)
{
    EXPECT_EQ(record->magic, 0x56737450);
    EXPECT_EQ(record->object, effect);
    EXPECT_EQ(YVstEffectBase::FromAEffect(record), effect);
    EXPECT_EQ(record->numInputs, 1);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->uniqueID, 0x4E6F4566); // 'NoEf'
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->ioRatio, 1.0f);
    EXPECT_EQ(record->processDoubleReplacing, nullptr) << "32-bit processing only";
    EXPECT_EQ(effect->GetSampleRate(), 44100.0f);
    EXPECT_EQ(effect->GetBlockSize(), 1024);
    EXPECT_TRUE(hostCalls.empty()) << "construction tells the host nothing";

    // The sample rate travels in the float argument, the block size in the integer value.
    Call(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    Call(effSetBlockSize, 0, 4096);
    EXPECT_EQ(effect->GetSampleRate(), 96000.0f);
    EXPECT_EQ(effect->GetBlockSize(), 4096);
    EXPECT_EQ(record->getParameter(record, 2), 0.5f);
    EXPECT_EQ(record->getParameter(record, 4), 0.0f) << "beyond numParams";
    EXPECT_EQ(record->getParameter(record, -1), 0.0f);
}

// Requests the effect leaves to the common answers.
TEST_F(YVstEffectBaseTest, RequestsWithoutAnAnswerOfTheirOwnGetTheCommonOnes)
{
    struct Case
    {
        VstInt32 opcode;
        VstIntPtr value;
        VstIntPtr expected;
    };
    // Rows give opcode, value and expected answer; index and pointer stay zero.
    // effSetTotalSampleToProcess hands its value back, the key opcodes give 0 because takesKeys is
    // false, and the bare numbers, one negative and one far too large, must give 0 as well.
    const Case cases[] = {
        {effOpen, 0, 0},
        {effSetProgram, 3, 0},
        {effGetProgram, 0, 0},
        {effString2Parameter, 0, 0},
        {effGetProgramNameIndexed, 0, 0},
        {effSetBypass, 1, 0},
        {effVendorSpecific, 0, 0},
        {effGetParameterProperties, 0, 0},
        {effSetEditKnobMode, 2, 0},
        {62, 0, 0},
        {66, 0, 0},
        {effBeginSetProgram, 0, 0},
        {effEndSetProgram, 0, 0},
        {effShellGetNextPlugin, 0, 0},
        {effStartProcess, 0, 0},
        {effStopProcess, 0, 0},
        {effSetPanLaw, 0, 0},
        {effBeginLoadBank, 0, 0},
        {effBeginLoadProgram, 0, 0},
        {effSetProcessPrecision, 1, 0},
        {effGetNumMidiInputChannels, 0, 0},
        {effGetNumMidiOutputChannels, 0, 0},
        {effCanBeAutomated, 0, 1},
        {effGetTailSize, 0, 0},
        {effGetVstVersion, 0, 2400},
        {effSetTotalSampleToProcess, 1234, 1234},
        {effGetVendorVersion, 0, 1},
        {effEditOpen, 0, 0},
        {effEditClose, 0, 0},
        {effEditIdle, 0, 0},
        {effEditKeyDown, 0, 0},
        {effEditKeyUp, 0, 0},
        {effGetPlugCategory, 0, 1},
        {9, 0, 0},
        {-5, 0, 0},
        {1000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.opcode, 0, c.value), c.expected) << "opcode " << c.opcode;

    // The category is worked out from the record's flags at the time of the call: the same request
    // gave 1 in the table above and gives 2 now.
    record->flags |= effFlagsIsSynth;
    EXPECT_EQ(Call(effGetPlugCategory), 2);
}

TEST_F(YVstEffectBaseTest, KeysCarryTheirModifierBitsAndNoneWhereTheHostsFloatIsNoByte)
{
    struct Case
    {
        float opt;
        uint8_t modifier;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 255 is the last value that fits a byte and 256 the first that does not. Converting an
    // out-of-range float, a NaN or an infinity to an integer is undefined in C++, so the range
    // must be checked before the cast.
    const Case cases[] = {{0.0f, 0}, {3.0f, 3}, {255.0f, 255}, {256.0f, 0}, {-1.0f, 0},
                          {nan, 0},  {inf, 0},  {-inf, 0},     {1e30f, 0}};
    const VstIntPtr virtualKey = 19;
    effect->takesKeys = true;
    for (const Case& c : cases)
    {
        for (VstInt32 opcode : {effEditKeyDown, effEditKeyUp})
        {
            // Clears the key of the previous pass, which would otherwise satisfy the checks even
            // if nothing arrived.
            effect->lastKey = {};
            EXPECT_EQ(Call(opcode, 'a', virtualKey, nullptr, c.opt), 1);
            EXPECT_EQ(effect->lastKeyDown, opcode == effEditKeyDown);
            EXPECT_EQ(effect->lastKey.character, 'a');
            EXPECT_EQ(effect->lastKey.virt, virtualKey);
            EXPECT_EQ(effect->lastKey.modifier, c.modifier) << "opt " << c.opt;
        }
    }
}

TEST_F(YVstEffectBaseTest, OutPointersAreClearedWhereThereIsNothingToGive)
{
    char name[8] = "junk";
    EXPECT_EQ(Call(effGetProgramName, 0, 0, name), 0);
    EXPECT_STREQ(name, "");

    // Only lends its address, so that the pointers below start out non-null and a null afterwards
    // proves a write. It is never read through them.
    int dummy = 0;
    ERect* rect = reinterpret_cast<ERect*>(&dummy);
    EXPECT_EQ(Call(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr) << "no editor, no rectangle";

    // This opcode takes two out-pointers: the address of one travels in the integer value, that of
    // the other in the pointer argument.
    auto* in = reinterpret_cast<VstSpeakerArrangement*>(&dummy);
    auto* out = in;
    EXPECT_EQ(Call(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);

    // Null pointers from the host are not written through.
    for (VstInt32 opcode :
         {effGetProgramName, effEditGetRect, effGetSpeakerArrangement, effGetParamName,
          effGetEffectName, effGetVendorString, effCanDo, effGetInputProperties, effGetChunk})
        EXPECT_EQ(Call(opcode), 0) << "opcode " << opcode;
}

// Texts go to buffers of fixed size as UTF-8, cut at a character boundary and
// terminated, whatever their length.
TEST_F(YVstEffectBaseTest, TextsFitTheHostsBuffers)
{
    struct Case
    {
        VstInt32 opcode;
        size_t size;
    };
    const Case cases[] = {{effGetParamName, 25},    {effGetParamDisplay, 25},
                          {effGetParamLabel, 25},   {effGetEffectName, 32},
                          {effGetVendorString, 64}, {effGetProductString, 64}};
    // "é" is two bytes and "€" three, so a cut by characters would overrun.
    std::u16string wide;
    // Each round adds 5 bytes, 200 in all, far more than the largest buffer of 64. With 25 bytes,
    // 24 are usable: four rounds make 20, "é" makes 22, and the next "€" would need 25, so the
    // text ends at 22.
    for (int i = 0; i < 40; ++i)
        wide += u"é€";
    // Spelled out as bytes, so the expected text does not depend on the conversion under test.
    const std::string utf8 = [&]
    {
        std::string bytes;
        for (int i = 0; i < 40; ++i)
            bytes += "\xC3\xA9\xE2\x82\xAC";
        return bytes;
    }();
    effect->text = YString::FromWide(wide.c_str());
    for (const Case& c : cases)
    {
        // The 16 extra bytes and the '#' filling make any write past the stated size visible.
        std::vector<char> buffer(c.size + 16, '#');
        Call(c.opcode, 1, 0, buffer.data());
        const size_t length = std::strlen(buffer.data());
        EXPECT_LT(length, c.size) << "opcode " << c.opcode;
        EXPECT_EQ(std::string(buffer.data()), utf8.substr(0, length)) << "opcode " << c.opcode;
        // The longest character here has three bytes, so at most two usable bytes may be left
        // over.
        EXPECT_GT(length + 3, c.size - 1) << "cut only as far as a character needs";
        // A UTF-8 lead byte has its top two bits set, a continuation byte only the first of them.
        EXPECT_NE(static_cast<unsigned char>(buffer[length - 1]) & 0xC0, 0xC0)
            << "no lead byte without its continuation";
        // Starts right behind the terminator, so the unused rest of the buffer must stay untouched
        // too, not be padded with zeros.
        for (size_t i = length + 1; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '#') << "opcode " << c.opcode << " wrote past the end";
    }

    effect->text = YString("In 1");
    VstPinProperties pin;
    // With no zero byte in the struct beforehand, the labels end properly only if a terminator is
    // written.
    std::memset(&pin, '#', sizeof(pin));
    EXPECT_EQ(Call(effGetInputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "In 1");
    EXPECT_STREQ(pin.shortLabel, "In 1");
    EXPECT_EQ(pin.flags, kVstPinIsActive);
    EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
    EXPECT_EQ(Call(effGetInputProperties, 1, 0, &pin), 0);

    effect->text = YString::FromWide(u"€€€");
    Call(effGetInputProperties, 0, 0, &pin);
    EXPECT_EQ(std::string(pin.shortLabel), "\xE2\x82\xAC\xE2\x82\xAC") << "6 of 7 bytes fit";
    EXPECT_LT(std::strlen(pin.label), sizeof(pin.label));

    // Parameter texts only for parameters that exist.
    char name[25] = "junk";
    EXPECT_EQ(Call(effGetParamName, 4, 0, name), 0);
    EXPECT_STREQ(name, "");
}

// Names whose first 24 bytes another name shares are told apart: without their caption, or
// with the caption's words shortened, whichever gives a text of their own; the rest as given.
TEST(DistinctParameterNames, NamesSharingTheirFirst24BytesAreToldApart)
{
    struct Case
    {
        std::vector<const char*> names, shown;
    };
    // In the second case the first two names share "Equalizer band 3 - Harmo" and lose their
    // caption, while the third already differs within 24 bytes and stays whole. Shortened captions
    // keep initials and numbers: "MultiParameter 1" becomes "M1".
    const Case cases[] = {
        {{"Gain", "A parameter name well beyond", "Dry/wet"},
         {"Gain", "A parameter name well beyond", "Dry/wet"}},
        {{"Equalizer band 3 - Harmonics 3", "Equalizer band 3 - Harmonics semitones 3",
          "Equalizer band 3 - Gain 3"},
         {"Harmonics 3", "Harmonics semitones 3", "Equalizer band 3 - Gain 3"}},
        // Without the caption both would read "Parameter 2 Value".
        {{"MultiParameter 1 - Parameter 2 Value", "MultiParameter 1 - Parameter 2 Range",
          "MultiParameter 2 - Parameter 2 Value", "MultiParameter 2 - Parameter 2 Range"},
         {"M1 - Parameter 2 Value", "M1 - Parameter 2 Range", "M2 - Parameter 2 Value",
          "M2 - Parameter 2 Range"}},
        // A name that already shows the caption-less text keeps it; the other finds its own.
        {{"Controller 1 Value", "MIDI controllers - Controller 1 Value",
          "MIDI controllers - Controller 1 Valve"},
         {"Controller 1 Value", "Mc - Controller 1 Value", "Controller 1 Valve"}},
        // Nothing tells these apart: they stay as they were.
        {{"An uncaptioned name of more than 24", "An uncaptioned name of more than 24 bytes"},
         {"An uncaptioned name of more than 24", "An uncaptioned name of more than 24 bytes"}},
    };
    for (const Case& c : cases)
    {
        std::vector<YString> names;
        for (const char* name : c.names)
            names.push_back(YString::FromAnsi(name));
        const std::vector<YString> shown = YVstEffectBase::DistinctParameterNames(names);
        ASSERT_EQ(shown.size(), c.shown.size());
        // 256 bytes is more than any name here needs, so the whole text is compared and not its
        // first 24 bytes.
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(YVstEffectBase::CutText(shown[i], 256), c.shown[i]) << c.names[i];
    }
}

TEST_F(YVstEffectBaseTest, BadHostBlocksAndSizesNeverReachTheEffect)
{
    char chunk[4] = {};
    EXPECT_EQ(Call(effSetChunk, 0, 0, chunk), 0);
    EXPECT_EQ(Call(effSetChunk, 0, -8, chunk), 0);
    EXPECT_EQ(Call(effSetChunk, 0, 4, nullptr), 0);
    // A size beyond the cap is refused before the effect sees it.
    EXPECT_EQ(Call(effSetChunk, 0, (VstIntPtr(16) << 20) + 1, chunk), 0);
    // The oversized request claimed 16777217 bytes while chunk holds 4, so the refusal has to come
    // before any of the data is read.
    EXPECT_EQ(effect->chunksSet, 0);
    EXPECT_EQ(Call(effSetChunk, 0, 4, chunk), 1);
    EXPECT_EQ(effect->chunksSet, 1);
    record->flags &= ~effFlagsProgramChunks;
    EXPECT_EQ(Call(effSetChunk, 0, 4, chunk), 0) << "chunks only when the flag says so";

    VstEvents events{};
    // A negative count is answered with 1 like a good block but goes no further; a count of zero
    // does reach ProcessEvents.
    events.numEvents = -1;
    EXPECT_EQ(Call(effProcessEvents, 0, 0, nullptr), 1);
    EXPECT_EQ(Call(effProcessEvents, 0, 0, &events), 1);
    EXPECT_EQ(effect->eventBlocks, 0);
    events.numEvents = 0;
    EXPECT_EQ(Call(effProcessEvents, 0, 0, &events), 1);
    EXPECT_EQ(effect->eventBlocks, 1);

    // One sample serves all channels, which is enough because the longest block sent is a single
    // frame.
    float sample = 0.0f;
    float* channels[2] = {&sample, &sample};
    record->processReplacing(record, channels, channels, 0);
    record->processReplacing(record, channels, channels, -64);
    EXPECT_EQ(effect->processed, 0);
    record->processReplacing(record, channels, channels, 1);
    EXPECT_EQ(effect->processed, 1);

    record->setParameter(record, 4, 1.0f);
    record->setParameter(record, -1, 1.0f);
    EXPECT_EQ(effect->setParameters, 0);

    // A record that is not ours is not followed.
    AEffect stranger{};
    // The zeroed record is passed to a real dispatcher. An accepted record would get 2400 here, so
    // 0 shows the refusal.
    EXPECT_EQ(record->dispatcher(&stranger, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(YVstEffectBaseTest, AFailingOperationAnswersZeroAndLeavesTheBufferAlone)
{
    effect->throws = true;
    char name[32] = "before";
    // The exception must end inside the dispatcher, whose caller sees a plain 0. The text is
    // fetched before the buffer is written, hence "before" survives.
    EXPECT_EQ(Call(effGetEffectName, 0, 0, name), 0);
    EXPECT_STREQ(name, "before");
}

TEST_F(YVstEffectBaseTest, CallsToTheHostCarryTheirArguments)
{
    effect->SendAutomation(3, 0.75f);
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].effect, record);
    EXPECT_EQ(hostCalls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(hostCalls[0].index, 3);
    EXPECT_EQ(hostCalls[0].opt, 0.75f);
    EXPECT_EQ(effect->setParameters, 0) << "the effect's own change is not sent back to it";

    EXPECT_EQ(effect->GetTimeInfo(kVstTempoValid | kVstPpqPosValid), &hostTime);
    EXPECT_EQ(hostCalls.back().opcode, audioMasterGetTime);
    EXPECT_EQ(hostCalls.back().value, kVstTempoValid | kVstPpqPosValid);

    EXPECT_EQ(effect->GetHostVersion(), 2400);
    // Changed after a first query, so this also shows that the host is asked anew and the earlier
    // 2400 is not remembered.
    hostVersion = 0;
    EXPECT_EQ(effect->GetHostVersion(), 1) << "a silent host counts as version 1";

    // Lives on the stack and so must not be sent effClose, which deletes. Its destructor has
    // lowered liveEffects again by the time TearDown counts.
    TestEffect orphan(nullptr);
    orphan.SendAutomation(0, 1.0f);
    EXPECT_EQ(orphan.GetTimeInfo(0), nullptr);
    EXPECT_EQ(orphan.GetHostVersion(), 1);
}

TEST_F(YVstEffectBaseTest, CloseDeletesTheEffectAndAnswersOne)
{
    EXPECT_EQ(liveEffects, 1);
    EXPECT_EQ(Call(effClose), 1);
    EXPECT_EQ(liveEffects, 0);
    // The record went with the effect; null keeps TearDown from closing it a second time.
    record = nullptr;
}
} // namespace
