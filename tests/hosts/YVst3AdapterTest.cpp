/*
 * Drives the VST3 adapter and its factory through the interfaces a host calls and checks the
 * results both on the host's side and inside the plug-in. A test first fills the global shape,
 * then makes an Instance, which has MakePlugin build the plug-in and keeps a direct pointer to it.
 * The usual order is initialize, setupProcessing, setActive, any number of process calls,
 * terminate and release. Tests of the product's own plug-in clear the creator first and then work
 * through the interfaces alone. After each test the fixture checks that no adapter is still alive.
 */
#include <bit>
#include <chrono>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "hosts/YVst3Adapter.h"
#include "hosts/YVst3Factory.h"
#include "plugin/YPluginLocks.h"
#include "services/YModule.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/hosts/TestHeldPluginLock.h"
#include "tests/hosts/TestProductState.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/hosts/Vst3TestPlugin.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

using namespace Vst3;
using namespace Vst3Test;

namespace
{
// What the next plug-in the factory makes looks like.
struct PluginShape
{
    int32_t parameters = 4;
    int32_t inputBuses = 1;
    bool midiInput = false;
    bool midiOutput = false;
    int32_t latency = 0;
};
// Read once, when a plug-in is made: a change must come before the Instance it is meant for and
// does not touch one that exists already.
PluginShape shape;
// Holds the plug-in MakePlugin made last and is overwritten by the next one. It owns nothing, so
// it must not be used once that plug-in's adapter is gone.
DelayPlugin* lastPlugin = nullptr;

// The shape's fields are written before the plug-in is returned, so the adapter finds the MIDI
// flags and the latency in place when it first looks at them.
YAudioPlugin* MakePlugin()
{
    auto* plugin = new DelayPlugin(shape.parameters, shape.inputBuses);
    plugin->midiInput = shape.midiInput;
    plugin->midiOutput = shape.midiOutput;
    plugin->processingLatency = shape.latency;
    lastPlugin = plugin;
    return plugin;
}

// A successful query hands out a reference of its own, so the caller must release what this
// returns. Interface and iid have to match, because the pointer travels as void* and the cast
// cannot check it. A refusal of any kind comes back as null.
template <typename Interface> Interface* Query(FUnknown* object, const Uid& iid)
{
    void* result = nullptr;
    return object->queryInterface(iid.bytes, &result) == kResultOk
               ? static_cast<Interface*>(result)
               : nullptr;
}

// Gives one byte per UTF-16 unit, with a question mark for each unit of 128 and above, so a pair
// of surrogates yields two. The text must be terminated, since the loop has no other bound.
std::string Utf16(const char16* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 128 ? static_cast<char>(*text) : '?';
    return result;
}

// One created instance and its interfaces, each held with its own reference.
struct Instance
{
    Instance()
    {
        // The call itself yields the first reference, and the four queries below add one each,
        // five in all. If it fails, all the pointers stay null and Release has nothing to do; the
        // tests that need it check processor first.
        processor = VST3PluginMain(nullptr);
        if (processor == nullptr)
            return;
        // Right only while MakePlugin is the creator. With the creator set to null it does not
        // run, so this pointer then says nothing about the instance just made.
        plugin = lastPlugin;
        component = Query<IComponent>(processor, IComponent_iid);
        controller = Query<IEditController>(processor, IEditController_iid);
        mapping = Query<IMidiMapping>(processor, IMidiMapping_iid);
        connection = Query<IConnectionPoint>(processor, IConnectionPoint_iid);
    }
    ~Instance() { Release(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void Release()
    {
        // A null processor marks the instance as released, so a test may call Release early and
        // the destructor's second call does nothing.
        if (processor == nullptr)
            return;
        component->release();
        controller->release();
        mapping->release();
        connection->release();
        processor->release();
        processor = nullptr;
    }

    // Initialised, set up at the rate and block size and active.
    void Start(double rate = 44100, int32 maximumBlock = 512)
    {
        // A failing ASSERT in a helper leaves only the helper, not the test that called it. The
        // test goes on with a half-started instance, and the failure is still reported.
        ASSERT_EQ(component->initialize(&context), kResultOk);
        ProcessSetup setup{0, kSample32, maximumBlock, rate};
        // The rate and the largest block are given before activation, because activation
        // initialises the plug-in again and should find both.
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(1), kResultOk);
    }

    // Started with the handler as the component handler; the adapter, to send from.
    YAudioPluginVST3Adapter* StartHandledBy(RecordingHandler& handler)
    {
        Start();
        controller->setComponentHandler(&handler);
        // The processor pointer is a base of the adapter, so the cast reaches its own methods,
        // such as GenerateMIDIEvent and SendBypassAutomation, which no host interface offers. It
        // takes no reference; the instance must outlive its use.
        return static_cast<YAudioPluginVST3Adapter*>(processor);
    }

    IAudioProcessor* processor = nullptr;
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    IMidiMapping* mapping = nullptr;
    IConnectionPoint* connection = nullptr;
    DelayPlugin* plugin = nullptr;
    // A member, so it is destroyed only after the destructor's body has released the interfaces.
    // An adapter that still holds the context can then give it back to a living object.
    Context context;
};

// The identifier of the parameter with that title; 0 when there is none.
ParamID FindParameter(Instance& instance, const std::string& wanted)
{
    // Walks the parameters in their published order and takes the first exact match. Since 0 also
    // means no match, a parameter whose identifier is 0 cannot be found this way; callers assert a
    // result other than 0.
    for (int32 i = 0; i < instance.controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        instance.controller->getParameterInfo(i, info);
        std::string title;
        // Stops at the terminator or after the 128 units of the title field, whichever comes
        // first. The narrowing cast suits plain ASCII titles, which is what the callers look for.
        for (int k = 0; k < 128 && info.title[k] != 0; ++k)
            title += static_cast<char>(info.title[k]);
        if (title == wanted)
            return info.id;
    }
    return 0;
}

// Gives each test a fresh shape and the test plug-in as the creator. The base class's SetUp runs
// first and its TearDown last, so whatever it provides is there for the whole of this class's own
// work.
class YVst3AdapterTest : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The shape is a global, so what the previous test wrote would otherwise carry over into
        // this one.
        shape = PluginShape();
        YSetVST3PluginCreator(&MakePlugin);
    }
    void TearDown() override
    {
        YSetVST3PluginCreator(nullptr);
        // Instances local to a test body are destroyed before TearDown runs. A count above 0 here
        // therefore means that a reference was taken and not given back.
        EXPECT_EQ(YLiveAdapterCount(), 0);
        TestHome::TearDown();
    }
};

std::vector<std::string> BusNames(IComponent& component, MediaType type, BusDirection direction)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < component.getBusCount(type, direction); ++i)
    {
        BusInfo info{};
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. A bus that fails still adds an entry, so the list keeps its
        // length.
        EXPECT_EQ(component.getBusInfo(type, direction, i, info), kResultOk);
        names.push_back(Utf16(info.name));
    }
    return names;
}

// Inflates with zlib itself, independently of the library's reader.
std::string Inflate(const std::vector<char>& bytes)
{
    // Room for 1 MiB of text. A longer one makes uncompress fail, and the caller gets an empty
    // string, the same as for a damaged stream.
    std::string out(1 << 20, '\0');
    // Carries the capacity in and the real length out, which the resize below uses to cut the
    // unused end off.
    uLongf length = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

} // namespace

TEST_F(YVst3AdapterTest, TheFactoryDescribesOneUnicodeClassWithTheLinuxIdentifier)
{
    YVst3Factory* factory = YVst3Factory::Get();
    YVst3Factory* again = YVst3Factory::Get();
    EXPECT_EQ(factory, again) << "one factory while a host holds it";
    // Each Get takes a reference even when it returns the existing factory. The two calls to Get
    // and the query near the end make three, and the test releases three times.
    again->release();

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Korvanta");
    EXPECT_EQ(info.flags, 16);
    EXPECT_NE(std::string(info.url).find("example.invalid"), std::string::npos);
    EXPECT_NE(std::string(info.email).find("example.invalid"), std::string::npos);
    EXPECT_EQ(factory->countClasses(), 1);

    const unsigned char linuxBytes[16] = {0x4B, 0x6F, 0x72, 0x76, 0x61, 0x6E, 0x74, 0x61,
                                     0x59, 0x41, 0x65, 0x6A, 0x59, 0x41, 0x65, 0x6A};
    PClassInfo one{};
    PClassInfo2 two{};
    PClassInfoW wide{};
    ASSERT_EQ(factory->getClassInfo(0, &one), kResultOk);
    ASSERT_EQ(factory->getClassInfo2(0, &two), kResultOk);
    ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
    // The three class structures are filled by separate calls, so the identifier is compared in
    // each: a host may use whichever it prefers and must find the same class.
    for (const char* cid : {one.cid, two.cid, wide.cid})
        EXPECT_EQ(std::memcmp(cid, linuxBytes, 16), 0);
    EXPECT_EQ(one.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(one.category, "Audio Module Class");
    EXPECT_STREQ(one.name, "Vellumbra");
    EXPECT_EQ(two.classFlags, 0u);
    EXPECT_STREQ(two.subCategories, "Fx|EQ");
    EXPECT_STREQ(two.vendor, "");
    EXPECT_STREQ(two.version, "7.10");
    EXPECT_STREQ(two.sdkVersion, "VST 3.5.2");
    EXPECT_EQ(Utf16(wide.name), "Vellumbra");
    EXPECT_EQ(Utf16(wide.version), "7.10");
    EXPECT_EQ(Utf16(wide.sdkVersion), "VST 3.5.2");
    EXPECT_STREQ(wide.subCategories, "Fx|EQ");
    // Zero-filled behind the texts.
    EXPECT_TRUE(std::all_of(std::begin(one.name) + 9, std::end(one.name), [](char c) { return c == 0; }));

    // With a single class, 0 is the only valid index. Both neighbours, 1 and -1, are refused, and
    // so is a null destination with a valid index.
    EXPECT_EQ(factory->getClassInfo(1, &one), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(-1, &two), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(0, nullptr), kInvalidArgument);

    IPluginFactory3* third = Query<IPluginFactory3>(factory, IPluginFactory3_iid);
    // Asks for the newest factory interface and expects the very same address, so one factory
    // object answers it. The query added a reference, which the next line gives back.
    ASSERT_EQ(third, factory);
    third->release();
    factory->release();
}

TEST_F(YVst3AdapterTest, CreateInstanceMakesTheClassOnlyAndAnswersTheAskedInterface)
{
    YVst3Factory* factory = YVst3Factory::Get();
    // Starts as a pointer that is neither null nor valid, so the check for null below proves that
    // the refused call wrote to it and did not just leave it alone.
    void* object = reinterpret_cast<void*>(1);
    const Uid other = MakeUid(1, 2, 3, 4);
    // The class identifier is wrong while the interface asked for is a valid one, so the refusal
    // can only come from the class. No adapter may be left from the attempt.
    EXPECT_EQ(factory->createInstance(other.bytes, IComponent_iid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(YLiveAdapterCount(), 0);

    ASSERT_EQ(factory->createInstance(YVst3Factory::ClassId.bytes, IEditController_iid.bytes,
                                      &object),
              kResultOk);
    auto* controller = static_cast<IEditController*>(object);
    EXPECT_EQ(YLiveAdapterCount(), 1);
    // The controller asked for is the component's own object.
    IComponent* component = Query<IComponent>(controller, IComponent_iid);
    ASSERT_NE(component, nullptr);
    TUID none{};
    // The component and the controller are one object, so there is no separate controller class to
    // name, and the call answers kResultFalse.
    EXPECT_EQ(component->getControllerClassId(none), kResultFalse);
    component->release();
    // The component's reference was returned just before, so this is the last one. A result of 0
    // shows that creation left no extra reference behind.
    EXPECT_EQ(controller->release(), 0u);
    EXPECT_EQ(YLiveAdapterCount(), 0);

    // An interface the object lacks: nothing handed out, nothing left alive.
    EXPECT_EQ(factory->createInstance(YVst3Factory::ClassId.bytes, IUnitInfo_iid.bytes, &object),
              kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(YLiveAdapterCount(), 0);

    // A creator that yields no plug-in is a failure of its own kind: kResultFalse, where a missing
    // interface gives kNoInterface. In both cases the pointer is null and no adapter stays alive.
    YSetVST3PluginCreator([]() -> YAudioPlugin* { return nullptr; });
    EXPECT_EQ(factory->createInstance(YVst3Factory::ClassId.bytes, IComponent_iid.bytes, &object),
              kResultFalse);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(YLiveAdapterCount(), 0);
    factory->release();
}

TEST_F(YVst3AdapterTest, EveryInterfaceIsTheSameObjectWithOneReferenceCount)
{
    Instance instance;
    ASSERT_NE(instance.processor, nullptr);
    // The FUnknown pointer serves as the object's identity: two interface pointers belong to the
    // same object exactly when they lead to the same FUnknown.
    FUnknown* identity = Query<FUnknown>(instance.processor, FUnknown_iid);
    ASSERT_NE(identity, nullptr);
    const Uid answered[] = {IEditController_iid, IMidiMapping_iid, IAudioProcessor_iid,
                            IComponent_iid,      IPluginBase_iid,  IConnectionPoint_iid,
                            FUnknown_iid};
    for (const Uid& iid : answered)
    {
        // Each of these interfaces starts with the methods of FUnknown, so the returned pointer
        // can be used as one whichever identifier was asked for.
        auto* face = Query<FUnknown>(instance.processor, iid);
        ASSERT_NE(face, nullptr);
        // Asks for FUnknown through the interface just obtained and not through the processor, so
        // the way back is tested from each of them.
        FUnknown* back = Query<FUnknown>(face, FUnknown_iid);
        EXPECT_EQ(back, identity) << "one object behind every interface";
        back->release();
        face->release();
    }
    // Unit information, the second controller and anything else are not answered.
    const Uid refused[] = {IUnitInfo_iid, MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038),
                           MakeUid(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321),
                           IPluginFactory_iid};
    for (const Uid& iid : refused)
    {
        // Preset to a value other than null, so that a refusal which forgets to clear the result
        // is noticed.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(instance.processor->queryInterface(iid.bytes, &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
    }
    // Five references from the instance and one here; each release counts down.
    EXPECT_EQ(identity->addRef(), 7u);
    // The loop gave back both pointers it took per interface, so the count was at 6 again before
    // addRef made it 7. The release after this one leaves the instance's own five.
    EXPECT_EQ(identity->release(), 6u);
    identity->release();
}

TEST_F(YVst3AdapterTest, InitializeBuildsBusesAndParametersOnceThroughEveryEntry)
{
    struct Case
    {
        int32_t inputBuses;
        bool midiInput;
        bool midiOutput;
        std::vector<std::string> inputs;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {1, false, false, {"Stereo In"}, {}},
        {2, true, true, {"Stereo In", "Sidechain"}, {"Midi In"}},
    };
    for (const Case& c : cases)
    {
        // Set before the Instance below is made, since the plug-in takes its shape at creation.
        shape.inputBuses = c.inputBuses;
        shape.midiInput = c.midiInput;
        shape.midiOutput = c.midiOutput;
        Instance instance;
        // The component exists already, but the buses are built by initialize, so the count is 0
        // until then.
        EXPECT_EQ(instance.component->getBusCount(kAudio, kInput), 0) << "nothing before initialize";
        ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
        // The test's own reference is the first and the adapter's the second. It stays at 2 after
        // the second initialize through the controller, so the repeated call takes no further
        // reference.
        EXPECT_EQ(instance.context.references, 2u) << "the context is held";
        // The controller's entries find the object initialised.
        EXPECT_EQ(instance.controller->initialize(&instance.context), kResultOk);
        EXPECT_EQ(instance.context.references, 2u);

        EXPECT_EQ(BusNames(*instance.component, kAudio, kInput), c.inputs);
        EXPECT_EQ(BusNames(*instance.component, kAudio, kOutput),
                  std::vector<std::string>{"Stereo Out"});
        EXPECT_EQ(BusNames(*instance.component, kEvent, kInput), c.events);
        // The MIDI output bus appears only for a plug-in that sends MIDI; the first case has
        // neither event bus.
        EXPECT_EQ(instance.component->getBusCount(kEvent, kOutput), c.midiOutput ? 1 : 0);
        BusInfo info{};
        ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
        EXPECT_EQ(info.channelCount, 2);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, kDefaultActive);
        if (c.inputBuses == 2)
        {
            ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 1, info), kResultOk);
            EXPECT_EQ(info.busType, kAux);
            EXPECT_EQ(info.flags, 0u) << "the side-chain waits for the host";
        }
        if (c.midiInput)
        {
            ASSERT_EQ(instance.component->getBusInfo(kEvent, kInput, 0, info), kResultOk);
            // One event channel per MIDI channel, unlike an audio bus, where the number counts
            // speakers.
            EXPECT_EQ(info.channelCount, 16);
        }
        EXPECT_EQ(instance.component->getBusInfo(kAudio, kOutput, 1, info), kResultFalse);
        EXPECT_EQ(instance.component->getBusInfo(kAudio, kInput, -1, info), kResultFalse);
        // Four parameters of the plug-in, the bypass and one for each of the 130 MIDI controller
        // numbers from 0 to 129: 135. The number does not depend on the buses or the MIDI flags.
        EXPECT_EQ(instance.controller->getParameterCount(), 4 + 1 + 130);

        SpeakerArrangement arrangement = 0;
        ASSERT_EQ(instance.processor->getBusArrangement(kOutput, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, kStereo);

        // After terminate the host's objects are given back and initialize starts over.
        Peer peer;
        // The peer counts its references as the context does: 1 of its own and 1 for the
        // connection. A second connect is refused without taking another.
        ASSERT_EQ(instance.connection->connect(&peer), kResultOk);
        EXPECT_EQ(instance.connection->connect(&peer), kResultFalse) << "one peer";
        EXPECT_EQ(peer.references, 2u);
        ASSERT_EQ(instance.component->terminate(), kResultOk);
        EXPECT_EQ(instance.context.references, 1u);
        EXPECT_EQ(peer.references, 1u);
        EXPECT_EQ(peer.disconnected, static_cast<IConnectionPoint*>(instance.connection));
        // Terminate drops the buses, so the object looks as it did before its first initialize,
        // and the next initialize has to build them again.
        EXPECT_EQ(instance.component->getBusCount(kAudio, kInput), 0);
        ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
        EXPECT_EQ(instance.controller->getParameterCount(), 4 + 1 + 130) << "registered once";
        EXPECT_EQ(BusNames(*instance.component, kAudio, kInput), c.inputs);
        // Needed because the object was initialised a second time: it returns the context's
        // reference while the instance is still whole.
        instance.component->terminate();
    }
}

TEST_F(YVst3AdapterTest, BusArrangementsAreTakenOrRefusedWithTheFallbackApplied)
{
    Instance instance;
    ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
    DelayPlugin& plugin = *instance.plugin;
    struct Case
    {
        const char* what;
        SpeakerArrangement in;
        SpeakerArrangement out;
        tresult result;
        SpeakerArrangement adoptedIn;
        SpeakerArrangement adoptedOut;
        int32_t channelsIn;
        int32_t channelsOut;
    };
    // Run in order: each starts from the one before.
    const Case cases[] = {
        {"stereo as after initialize", kStereo, kStereo, kResultOk, kStereo, kStereo, 2, 2},
        {"one speaker each", kMono, kMono, kResultOk, kMono, kMono, 1, 1},
        {"more speakers than a bus holds", k51, k51, kResultFalse, kStereo, kStereo, 2, 2},
        {"mono in, stereo out", kMono, kStereo, kResultOk, kMono, kStereo, 1, 2},
        // The fallback is what the buses have already: still a refusal.
        {"5.1 out only", kMono, k51, kResultFalse, kMono, kStereo, 1, 2},
    };
    for (const Case& c : cases)
    {
        // The call takes pointers to non-const values, so each case passes copies and its table
        // stays untouched.
        SpeakerArrangement in = c.in;
        SpeakerArrangement out = c.out;
        // A refusal still has an effect: 5.1 on both buses answers kResultFalse and leaves stereo
        // in and out behind. The checks below therefore look at what was adopted, whatever the
        // result was.
        EXPECT_EQ(instance.processor->setBusArrangements(&in, 1, &out, 1), c.result) << c.what;
        SpeakerArrangement got = 0;
        ASSERT_EQ(instance.processor->getBusArrangement(kInput, 0, got), kResultOk);
        EXPECT_EQ(got, c.adoptedIn) << c.what;
        ASSERT_EQ(instance.processor->getBusArrangement(kOutput, 0, got), kResultOk);
        EXPECT_EQ(got, c.adoptedOut) << c.what;
        // The plug-in works with what the host will read back.
        EXPECT_EQ(plugin.GetInputChannelCount(), c.channelsIn) << c.what;
        EXPECT_EQ(plugin.GetOutputChannelCount(), c.channelsOut) << c.what;
        BusInfo info{};
        ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
        EXPECT_EQ(Utf16(info.name), "Stereo In") << "the names stay";
        // An arrangement is a mask with one bit per speaker, so the number of set bits is the
        // channel count: 1 for mono, 2 for stereo.
        EXPECT_EQ(info.channelCount, std::popcount(c.adoptedIn)) << c.what;
    }
    SpeakerArrangement stereo = kStereo;
    // A null array with a count above 0 and a negative count are errors of the caller and answer
    // kInvalidArgument, which sets them apart from an arrangement that is merely refused.
    EXPECT_EQ(instance.processor->setBusArrangements(nullptr, 1, &stereo, 1), kInvalidArgument);
    EXPECT_EQ(instance.processor->setBusArrangements(&stereo, 1, nullptr, 2), kInvalidArgument);
    EXPECT_EQ(instance.processor->setBusArrangements(&stereo, -1, &stereo, 1), kInvalidArgument);
    EXPECT_EQ(instance.processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(instance.processor->canProcessSampleSize(kSample64), kResultFalse);
    // The same refusal as for the sample size above, now through the set-up call itself, so a host
    // that skips the question still gets a clear answer.
    ProcessSetup doubles{0, kSample64, 512, 48000};
    EXPECT_EQ(instance.processor->setupProcessing(doubles), kResultFalse);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, SetupRoundsTheRateAndTheTailAndLatencyReachTheHost)
{
    shape.latency = 64;
    Instance instance;
    RecordingHandler handler;
    ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
    instance.controller->setComponentHandler(&handler);
    // Taken in order. 44100.4 rounds down to 44100 and 44100.5 up to 44101. The 96.0 is answered
    // with kResultOk but not taken over, so the plug-in stays at 44101 until 192000 arrives.
    const struct
    {
        double rate;
        double expected;
    } rates[] = {{44100.4, 44100}, {44100.5, 44101}, {96.0, 44101}, {192000, 192000}};
    for (const auto& r : rates)
    {
        ProcessSetup setup{0, kSample32, 256, r.rate};
        EXPECT_EQ(instance.processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(instance.plugin->GetHostSampleRate(), r.expected) << r.rate;
    }
    EXPECT_EQ(instance.plugin->maximumBlockLength, 256);
    EXPECT_EQ(instance.processor->getLatencySamples(), 64u);
    // The latency set at initialize was reported at the next set-up call, once.
    std::vector<std::string> calls = handler.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "restart 8"), 1);

    // Written past the adapter, as if a setting had changed the latency. Activation initialises
    // the plug-in again, so the host reads 32 afterwards, while the count of restart requests
    // stays at the 1 from before.
    instance.plugin->processingLatency = 32;
    ASSERT_EQ(instance.component->setActive(1), kResultOk);
    calls = handler.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "restart 8"), 1)
        << "activation re-initialises without a restart request";
    EXPECT_EQ(instance.processor->getLatencySamples(), 32u);

    // A tail of -1 stands for an endless one and reaches the host as the largest 32-bit value.
    // Other lengths pass through unchanged, as 500 does below.
    instance.plugin->tail = -1;
    EXPECT_EQ(instance.processor->getTailSamples(), 0xFFFFFFFFu);
    instance.plugin->tail = 500;
    EXPECT_EQ(instance.processor->getTailSamples(), 500u);
    EXPECT_EQ(instance.processor->setProcessing(1), kNotImplemented);
    EXPECT_EQ(instance.component->setIoMode(0), kNotImplemented);
    RoutingInfo in{}, out{};
    EXPECT_EQ(instance.component->getRoutingInfo(in, out), kNotImplemented);
    IPlugView* view = instance.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    // The view comes with a reference that belongs to the caller; without this release it would
    // outlive the test.
    view->release();
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ParametersArePublishedWithTheirIdentifiersFlagsAndBoundedTitles)
{
    Instance instance;
    ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
    IEditController& controller = *instance.controller;
    // Longer than the 128 units of a title, so it must be cut to 127 letters and a terminator.
    std::string longName(300, 'n');
    instance.plugin->adapter->longName = longName;
    // The titles are taken at registration.
    instance.component->terminate();
    ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);

    ASSERT_EQ(controller.getParameterCount(), 135);
    std::vector<ParamID> ids;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), kResultOk);
        ids.push_back(info.id);
        EXPECT_EQ(info.unitId, 0);
    }
    // The order counts as well as the set: the plug-in's own parameters by number, then the bypass
    // at 32767, then the controllers from 10000 to 10129.
    std::vector<ParamID> expected = {0, 1, 2, 3, 32767};
    for (ParamID c = 0; c < 130; ++c)
        expected.push_back(10000 + c);
    EXPECT_EQ(ids, expected);

    struct Case
    {
        int32 index;
        std::string title;
        int32 stepCount;
        double defaultValue;
        int32 flags;
    };
    // The defaults pass through a float, so the expected value is the float nearest to 0.1 and not
    // the double. The 65537 of the bypass is 65536 + 1: the bit that the plug-in's parameters
    // carry and one more. The controllers carry none.
    const Case cases[] = {
        {0, "P0", 1, static_cast<float>(0.1), 1}, // a switch
        {1, "P1", 0, static_cast<float>(0.1), 1}, // an enumeration is continuous
        {2, std::string(127, 'n'), 0, static_cast<float>(0.1), 1},
        {4, "Bypass", 1, 0.0, 65537},
        {5, "Controller 1", 0, 0.0, 0},
        {134, "Controller 130", 0, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(c.index, info), kResultOk);
        EXPECT_EQ(Utf16(info.title), c.title) << c.index;
        EXPECT_EQ(info.stepCount, c.stepCount) << c.index;
        EXPECT_EQ(info.defaultNormalizedValue, c.defaultValue) << c.index;
        EXPECT_EQ(info.flags, c.flags) << c.index;
        EXPECT_EQ(info.units[0], 0);
    }
    EXPECT_EQ(static_cast<float>(0.1), 0.100000001490116119384765625);
    ParameterInfo info{};
    // There are 135 parameters, so 134 is the last index and 135 the first one past the end.
    EXPECT_EQ(controller.getParameterInfo(135, info), kResultFalse);
    EXPECT_EQ(controller.getParameterInfo(-1, info), kResultFalse);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ValueTextsAndValuesAnswerForEveryRegisteredIdentifierOnly)
{
    Instance instance;
    ASSERT_EQ(instance.component->initialize(&instance.context), kResultOk);
    IEditController& controller = *instance.controller;
    struct Case
    {
        ParamID id;
        double value;
        tresult result;
        std::string text;
    };
    // The identifiers just outside each range are included: 4 follows the last parameter, 9999
    // comes before the first controller and 10130 after the last. The controllers show their value
    // as a percentage, so 0.5 reads 50 %.
    const Case cases[] = {
        {1, 0.5, kResultOk, "v1=0.50"},
        {32767, 0.0, kResultOk, "Off"},
        {32767, 1.0, kResultOk, "On"},
        {10005, 0.5, kResultOk, "50 %"},
        {10129, 1.0, kResultOk, "100 %"},
        {4, 0.5, kResultFalse, ""}, // past the plug-in's parameters
        {10130, 0.5, kResultFalse, ""},
        {9999, 0.5, kResultFalse, ""},
    };
    for (const Case& c : cases)
    {
        String128 text = {'x', 0};
        EXPECT_EQ(controller.getParamStringByValue(c.id, c.value, text), c.result) << c.id;
        // The text is compared only where the call succeeds. For a refused identifier only the
        // result counts, and the empty text in the table is not looked at.
        if (c.result == kResultOk)
        {
            EXPECT_EQ(Utf16(text), c.text) << c.id;
        }
    }
    // A long value text is cut to the buffer with its terminator.
    instance.plugin->adapter->longValue = std::string(200, 'v');
    String128 text;
    // Filled with units other than 0, so the terminator found at index 127 must have been written
    // by the call.
    std::fill(std::begin(text), std::end(text), char16(1));
    ASSERT_EQ(controller.getParamStringByValue(2, 0.3, text), kResultOk);
    EXPECT_EQ(Utf16(text), std::string(127, 'v'));
    EXPECT_EQ(text[127], 0);

    const struct
    {
        ParamID id;
        std::u16string text;
        tresult result;
        double value;
    } parses[] = {
        {1, u"half", kResultOk, 0.5},      {32767, u"On", kResultOk, 1.0},
        {32767, u"Off", kResultOk, 0.0},   {10005, u"25 %", kResultOk, 0.25},
        {10005, u"250", kResultOk, 1.0},   {4, u"1", kResultFalse, -1.0},
    };
    for (const auto& p : parses)
    {
        // The interface takes a pointer to writable text, so a copy is passed and not the table's
        // own string.
        std::u16string copy = p.text;
        // Stays at -1.0 when the identifier is refused, which the last row checks. Among the
        // accepted texts, 25 % gives 0.25 and 250 is held at 1.0.
        double value = -1.0;
        EXPECT_EQ(controller.getParamValueByString(p.id, copy.data(), value), p.result) << p.id;
        EXPECT_EQ(value, p.value) << p.id;
    }

    // Set in the plug-in directly, so the getters below must read its live values and not a copy
    // that the controller keeps.
    instance.plugin->adapter->values[3] = 0.625;
    instance.plugin->bypass = true;
    EXPECT_EQ(controller.getParamNormalized(3), 0.625);
    EXPECT_EQ(controller.getParamNormalized(32767), 1.0);
    // The controllers only carry values inwards, so they read as 0, and so does an identifier that
    // does not exist.
    EXPECT_EQ(controller.getParamNormalized(10005), 0.0);
    EXPECT_EQ(controller.getParamNormalized(77), 0.0);
    // The host's own copy of a value does not reach the plug-in.
    EXPECT_EQ(controller.setParamNormalized(3, 0.25), kResultOk);
    EXPECT_EQ(instance.plugin->adapter->values[3], 0.625);
    EXPECT_EQ(controller.setParamNormalized(77, 0.25), kResultFalse);
    // Plain and normalised values are the same here, so a conversion in either direction returns
    // its argument.
    EXPECT_EQ(controller.normalizedParamToPlain(3, 0.3), 0.3);
    EXPECT_EQ(controller.plainParamToNormalized(3, 0.3), 0.3);

    const struct
    {
        int16 controllerNumber;
        tresult result;
        ParamID id;
    } mappings[] = {{74, kResultTrue, 10074}, {0, kResultTrue, 10000}, {128, kResultTrue, 10128},
                    {129, kResultTrue, 10129}, {130, kResultFalse, 0},  {-1, kResultFalse, 0},
                    {32767, kResultFalse, 0}};
    for (const auto& m : mappings)
    {
        // Each accepted number gives 10000 plus itself, 74 becoming 10074, up to 129. For the
        // numbers refused the identifier keeps this 0.
        ParamID id = 0;
        EXPECT_EQ(instance.mapping->getMidiControllerAssignment(0, 5, m.controllerNumber, id),
                  m.result)
            << m.controllerNumber;
        EXPECT_EQ(id, m.id) << m.controllerNumber;
    }
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ABlockAppliesEachQueuesLastPointBeforeProcessing)
{
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    struct Case
    {
        const char* what;
        ParamID id;
        std::vector<std::pair<int32, double>> points;
        int32 samples;
        double DelayPlugin::*field; // null: parameter 2's value
        double expected;
    };
    // Taken in order: the 0.7 of the first case must survive the next two, which bring no point or
    // no samples. The pitch bend maps 0 to 1 onto -1 to 1, so 0.75 arrives as 2 * 0.75 - 1 = 0.5.
    const Case cases[] = {
        {"last point wins", 2, {{0, 0.2}, {100, 0.7}}, 128, nullptr, 0.7},
        {"a queue without points", 2, {}, 128, nullptr, 0.7},
        {"an empty block applies nothing", 2, {{0, 0.1}}, 0, nullptr, 0.7},
        {"pitch bend", 10129, {{0, 0.75}}, 128, &DelayPlugin::pitchBend, 0.5},
        {"controller 7 is the volume", 10007, {{0, 1.0}}, 128, &DelayPlugin::volume, 1.0},
        {"channel aftertouch", 10128, {{0, 0.3}}, 128, &DelayPlugin::aftertouch, 0.3},
    };
    for (const Case& c : cases)
    {
        // The buffers get at least one sample even for the empty block, and the length the adapter
        // sees is set separately on the next line.
        Block block(std::max(c.samples, 1));
        block.data.numSamples = c.samples;
        block.changes.Add(c.id, c.points);
        EXPECT_EQ(instance.processor->process(block.data), kResultOk);
        const double got = c.field == nullptr ? plugin.adapter->values[2].load() : plugin.*c.field;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.what;
    }
    // Channel aftertouch belongs to no single note. The field starts at 0, itself a valid note, so
    // finding NoNote shows that the marker was really passed.
    EXPECT_EQ(plugin.aftertouchNote, YMIDIProcessor::NoNote);

    // The bypass goes on only above the middle: exactly 0.5 is still off and 0.51 is on. The last
    // row shows that it can be switched off again.
    const struct
    {
        double value;
        bool bypass;
    } switches[] = {{0.5, false}, {0.51, true}, {0.0, false}};
    for (const auto& s : switches)
    {
        Block block(64);
        block.changes.Add(32767, {{0, s.value}});
        instance.processor->process(block.data);
        EXPECT_EQ(plugin.bypass, s.bypass) << s.value;
    }
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ChangesMeetingABusyPluginWaitForTheNextBlockAndNoneIsLost)
{
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    // Another thread holds the set-up lock, as a save or a set-up on the GUI thread does.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            plugin.locks.SetUpLock().Acquire(YSynchronizer::Infinite);
            held = true;
            while (!release)
                std::this_thread::yield();
            plugin.locks.SetUpLock().Release();
        });
    // The first block must not start before the lock is really taken, or some of the changes could
    // go straight through.
    while (!held)
        std::this_thread::yield();
    // The lock is released only after all ten blocks are done, so a block that waited for it would
    // hang the test here. The last round brings 10 / 10.0 = 1.0 and 10 / 20.0 = 0.5, the values
    // expected at the end.
    for (int n = 1; n <= 10; ++n)
    {
        Block block(32);
        block.changes.Add(1, {{0, n / 10.0}});
        block.changes.Add(3, {{0, n / 20.0}});
        instance.processor->process(block.data);
    }
    EXPECT_EQ(plugin.adapter->values[1], 0.0) << "nothing reaches a plug-in that is busy";
    release = true;
    // Joined before the next block, so the lock is free for certain. That block brings no changes,
    // so what it applies can only be what the earlier ones left waiting.
    holder.join();
    Block block(32);
    instance.processor->process(block.data);
    EXPECT_DOUBLE_EQ(plugin.adapter->values[1], 1.0);
    EXPECT_DOUBLE_EQ(plugin.adapter->values[3], 0.5);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, TheTransportIsCopiedByItsValidBits)
{
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    // Also marks the project position as valid, which nearly all the cases need. The name hides
    // the shorter flag of ContextState inside this test.
    constexpr uint32_t Playing = ContextState::Playing | ContextState::ProjectTimeMusicValid;
    struct Case
    {
        const char* what;
        uint32_t state;
        double position;
        double bar;
        int32 numerator, denominator;
        double cycleStart, cycleEnd;
        bool playing;
        double barStart;
        double expectedCycleStart;
    };
    // Run in order: the flag and the last position carry over.
    const Case cases[] = {
        {"a first position far from 0 keeps the flag", Playing, 15.9, 0, 4, 4, 0, 0, false, 0, -1},
        {"playing on to 16.0", Playing, 16.0, 0, 4, 4, 0, 0, true, 0, -1},
        {"stopped", ContextState::ProjectTimeMusicValid, 16.0, 0, 4, 4, 0, 0, false, 0, -1},
        {"a jump to 64.0 keeps it off", Playing, 64.0, 0, 4, 4, 0, 0, false, 0, -1},
        {"64.1 sets it", Playing, 64.1, 0, 4, 4, 0, 0, true, 0, -1},
        {"a jump keeps it on", Playing, 200.0, 0, 4, 4, 0, 0, true, 0, -1},
        {"bar in 6/8 to eighths",
         Playing | ContextState::BarPositionValid | ContextState::TimeSigValid, 200.1, 3.4, 6, 8,
         0, 0, true, 3.5, -1},
        {"bar in 4/4 to quarters",
         Playing | ContextState::BarPositionValid | ContextState::TimeSigValid, 200.2, 3.4, 4, 4,
         0, 0, true, 3.0, -1},
        {"a cycle", Playing | ContextState::CycleActive | ContextState::CycleValid, 200.3, 0, 4, 4,
         8, 16, true, 3.0, 8},
        {"an empty cycle is none", Playing | ContextState::CycleActive | ContextState::CycleValid,
         200.4, 0, 4, 4, 8, 8, true, 3.0, -1},
        {"an active cycle without valid positions", Playing | ContextState::CycleActive, 200.5, 0,
         4, 4, 8, 16, true, 3.0, -1},
    };
    // The playing flag is raised only when the position moves on from the last one by a small
    // step: 15.9 to 16.0 does it, and 16.0 to 64.0 does not. A jump keeps the flag as it is, while
    // a block without the playing bit clears it.
    for (const Case& c : cases)
    {
        Block block(16);
        block.context.state = c.state | ContextState::TempoValid;
        block.context.tempo = 90;
        block.context.projectTimeMusic = c.position;
        // The bar start is rounded to the beat of the time signature: in 6/8 a beat is 0.5
        // quarters, so 3.4 becomes 3.5, and in 4/4 it becomes 3.0. Blocks without a valid bar
        // position keep the last result, hence the 3.0 of the later cases.
        block.context.barPositionMusic = c.bar;
        block.context.timeSigNumerator = c.numerator;
        block.context.timeSigDenominator = c.denominator;
        block.context.cycleStartMusic = c.cycleStart;
        block.context.cycleEndMusic = c.cycleEnd;
        instance.processor->process(block.data);
        EXPECT_EQ(plugin.playing, c.playing) << c.what;
        EXPECT_DOUBLE_EQ(plugin.barStart, c.barStart) << c.what;
        // A cycle counts only when it is active, its positions are valid and its end lies after
        // its start. Where one of these is missing, the start reads -1.
        EXPECT_EQ(plugin.cycleStart, c.expectedCycleStart) << c.what;
        EXPECT_EQ(plugin.position, c.position) << c.what;
        EXPECT_EQ(plugin.tempo, 90) << c.what;
    }
    // The tempo offered next, 200, differs from the 90 of all the blocks before, so a transport
    // copied against the plug-in's wish would be seen.
    plugin.transportRequest = false;
    Block block(16);
    block.context.state = ContextState::TempoValid;
    block.context.tempo = 200;
    instance.processor->process(block.data);
    EXPECT_EQ(plugin.tempo, 90) << "a plug-in that wants no transport gets none";
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, IncomingEventsReachThePluginOnlyWhenTheyAreWellFormed)
{
    shape.midiInput = true;
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    const uint8 controller[3] = {0xB2, 7, 100};
    const uint8 program[1] = {0xC1};
    const uint8 sysex[4] = {0xF0, 1, 2, 0xF7};
    Block block(64);
    block.events.events = {
        EventList::NoteOn(3, 60, 0.5f, 10),
        EventList::NoteOn(16, 60, 0.5f),  // no such channel
        EventList::NoteOn(0, -1, 0.5f),   // no such note
        EventList::NoteOn(0, 128, 0.5f),
        EventList::NoteOn(2, 61, 1.5f),   // too loud: held at 1
        EventList::NoteOff(3, 60, 0.25f, 20),
        EventList::Data(controller, 3),
        EventList::Data(program, 1),      // short: the missing bytes are 0
        EventList::Data(nullptr, 3),
        EventList::Data(controller, 0),
        EventList::Data(sysex, 4, kMidiSysEx),
        EventList::Data(sysex, 4, 1),
    };
    block.events.events.reserve(4096);
    instance.processor->process(block.data);

    // Six note events went in. The one on channel 16 and those with notes -1 and 128 are dropped,
    // which leaves two starts and one end, in the order they were sent.
    ASSERT_EQ(plugin.notes.size(), 3u);
    EXPECT_EQ(plugin.notes[0].channel, 3);
    EXPECT_EQ(plugin.notes[0].note, 60);
    EXPECT_TRUE(plugin.notes[0].on);
    EXPECT_EQ(plugin.notes[0].offset, 10);
    EXPECT_DOUBLE_EQ(plugin.notes[0].velocity, 0.5);
    // 10 samples at 120 beats per minute and 44100 Hz from position 0.
    EXPECT_DOUBLE_EQ(plugin.notes[0].time, 10 * 120 / (44100 * 60.0));
    EXPECT_EQ(plugin.notes[1].note, 61);
    EXPECT_EQ(plugin.notes[1].velocity, 1.0);
    // An end of a note arrives as a note event too, marked by on being false and carrying its
    // release velocity.
    EXPECT_FALSE(plugin.notes[2].on);
    EXPECT_DOUBLE_EQ(plugin.notes[2].velocity, 0.25);
    // Of the six data events two get through: the complete controller message and the program
    // change filled up to three bytes. A null pointer, a length of 0 and both system exclusive
    // entries leave no trace.
    const std::vector<std::array<uint8_t, 3>> messages = {{0xB2, 7, 100}, {0xC1, 0, 0}};
    EXPECT_EQ(plugin.messages, messages);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ChannelTablesTakeNoMoreThanTheHostPassed)
{
    shape.inputBuses = 2;
    shape.latency = 3;
    Instance instance;
    instance.Start();
    struct Case
    {
        const char* what;
        int32 numInputs;
        int32 sideChainChannels; // -1: a side-chain bus without buffers
        int32 mainChannels;
    };
    const Case cases[] = {
        {"both buses", 2, 2, 2},
        {"the side-chain left out", 1, 0, 2},
        {"a side-chain without buffers", 2, -1, 2},
        {"more channels than a bus's slots", 2, 2, 12},
    };
    for (const Case& c : cases)
    {
        constexpr int32 Length = 40;
        // Twelve channels for the largest main bus and the last two for the side-chain. Only
        // channels 0 and 1 carry a signal, so any mix-up with another channel shows in the output.
        std::vector<std::vector<float>> channels(14, std::vector<float>(Length));
        for (int32 n = 0; n < Length; ++n)
        {
            // Opposite signs on the two sides, so swapped channels would be noticed. The ramp
            // starts at 1, which keeps its first sample apart from silence.
            channels[0][n] = static_cast<float>(n + 1);
            channels[1][n] = static_cast<float>(-(n + 1));
        }
        std::vector<float*> mainPointers;
        for (int32 k = 0; k < c.mainChannels; ++k)
            mainPointers.push_back(channels[static_cast<size_t>(k)].data());
        std::vector<float*> sidePointers = {channels[12].data(), channels[13].data()};
        // Exactly as many bus entries as the host says: a read past them is caught.
        std::vector<AudioBusBuffers> inputs(static_cast<size_t>(c.numInputs));
        inputs[0] = {c.mainChannels, 0, {mainPointers.data()}};
        if (c.numInputs > 1)
            inputs[1] = {2, 0, {c.sideChainChannels < 0 ? nullptr : sidePointers.data()}};
        std::vector<float> left(Length), right(Length);
        float* outPointers[2] = {left.data(), right.data()};
        AudioBusBuffers output{2, 0, {outPointers}};
        ProcessData data{};
        data.numSamples = Length;
        data.numInputs = c.numInputs;
        data.numOutputs = 1;
        data.inputs = inputs.data();
        data.outputs = &output;
        ASSERT_EQ(instance.processor->process(data), kResultOk);
        // With a latency of 3, output n is input n - 3, whose value is (n - 3) + 1 = n - 2; sample
        // 3 is thus 1 on the left and -1 on the right. The first three samples come out of the
        // delay's old content and are left out.
        for (int32 n = 3; n < Length; ++n)
        {
            ASSERT_EQ(left[static_cast<size_t>(n)], static_cast<float>(n - 2)) << c.what << " " << n;
            ASSERT_EQ(right[static_cast<size_t>(n)], static_cast<float>(-(n - 2))) << c.what;
        }
        // Empties the delay lines, so the last samples of one case do not come out at the start of
        // the next.
        instance.plugin->ResetProcessingState();
    }
    // Null bus arrays with counts are no buses.
    ProcessData data{};
    // The counts promise buses while both arrays are null. The call has to succeed without reading
    // through either pointer.
    data.numSamples = 16;
    data.numInputs = 2;
    data.numOutputs = 1;
    EXPECT_EQ(instance.processor->process(data), kResultOk);
    instance.component->terminate();
}

// Set-up refuses 64-bit samples; a host that processes them anyway once got floats written
// over its doubles, which read back as loud noise or NaN. Its outputs are silent and the
// block is refused, while the block's parameter changes still count.
TEST_F(YVst3AdapterTest, ABlockOf64BitSamplesIsRefusedAndItsOutputsAreSilent)
{
    shape.latency = 3;
    Instance instance;
    instance.Start();
    constexpr int32 Length = 40;
    std::vector<double> left(Length, 0.5), right(Length, -0.5);
    // Filled with 7.0, so the zeros expected later must have been written over them and cannot be
    // left over from the start.
    std::vector<double> outLeft(Length, 7.0), outRight(Length, 7.0);
    double* inPointers[2] = {left.data(), right.data()};
    double* outPointers[2] = {outLeft.data(), outRight.data()};
    AudioBusBuffers input{2, 0, {}};
    // The buffers are given through the pointer meant for doubles, matching the sample size set in
    // the block's data below.
    input.channelBuffers64 = inPointers;
    AudioBusBuffers output{2, 0, {}};
    output.channelBuffers64 = outPointers;
    ParameterChanges changes;
    changes.Add(1, {{0, 0.25}});
    ProcessData data{};
    data.symbolicSampleSize = kSample64;
    data.numSamples = Length;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(instance.processor->process(data), kResultFalse);
    for (int32 n = 0; n < Length; ++n)
    {
        ASSERT_EQ(outLeft[static_cast<size_t>(n)], 0.0) << n;
        ASSERT_EQ(outRight[static_cast<size_t>(n)], 0.0) << n;
    }
    // Checks that the refusal covers only the audio: the change to parameter 1 sent with the same
    // block has arrived.
    EXPECT_EQ(instance.plugin->adapter->values[1], 0.25);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, ThePluginsNotesGoOutOnceInABoundedQueue)
{
    struct Case
    {
        const char* what;
        bool midiOutput;
        int32_t notes;
        size_t delivered;
    };
    const Case cases[] = {
        {"a few notes", true, 5, 5},
        {"more than the queue holds", true, 1500, 1024},
        {"no MIDI output bus", false, 5, 0},
    };
    for (const Case& c : cases)
    {
        shape.midiOutput = c.midiOutput;
        Instance instance;
        // A block of 2048 samples is longer than the most notes sent, 1500, so each note gets an
        // offset of its own and none wraps round.
        instance.Start(44100, 2048);
        instance.plugin->notesToSend = c.notes;
        Block block(2048);
        instance.processor->process(block.data);
        EXPECT_EQ(block.outputEvents.events.size(), c.delivered) << c.what;
        if (c.delivered > 0)
        {
            // The bytes 0x93, 0x3C and 0x7F become channel 3, pitch 60 and velocity 127 / 127 =
            // 1.0. The note with index 4 sits at offset 4, which shows that the order is kept.
            const Event& event = block.outputEvents.events[0];
            EXPECT_EQ(event.type, kNoteOnEvent);
            EXPECT_EQ(event.busIndex, 0);
            EXPECT_EQ(event.noteOn.channel, 3);
            EXPECT_EQ(event.noteOn.pitch, 60);
            EXPECT_EQ(event.noteOn.velocity, 1.0f);
            EXPECT_EQ(event.noteOn.noteId, -1);
            EXPECT_EQ(block.outputEvents.events[4].sampleOffset, 4);
        }
        // The queue was emptied: the next block sends only its own.
        instance.plugin->notesToSend = 0;
        // Has its own output list, so it would show notes left over from the block before, among
        // them those beyond the 1024 that fitted.
        Block next(64);
        instance.processor->process(next.data);
        EXPECT_TRUE(next.outputEvents.events.empty()) << c.what;
        instance.component->terminate();
    }
}

TEST_F(YVst3AdapterTest, MessagesOtherThanNotesAreNotQueuedAndABlockWithoutBusesKeepsTheQueue)
{
    shape.midiOutput = true;
    Instance instance;
    instance.Start();
    auto* adapter = static_cast<YAudioPluginVST3Adapter*>(instance.processor);
    const uint8_t off[3] = {0x83, 0x3C, 0x40};
    const uint8_t controller[3] = {0xB0, 0x07, 0x64};
    // Called between two blocks and not from within one, so the note must wait in the queue until
    // a block can take it.
    adapter->GenerateMIDIEvent(7, off);
    adapter->GenerateMIDIEvent(8, controller);
    Block empty(100, 0, 0);
    instance.processor->process(empty.data);
    EXPECT_TRUE(empty.outputEvents.events.empty()) << "a block of only events sends nothing";
    Block block(64);
    instance.processor->process(block.data);
    // The note's end was still queued after the block without buses. The controller message was
    // not held, so one event is all there is. Its velocity byte, 0x40, is 64 of 127.
    ASSERT_EQ(block.outputEvents.events.size(), 1u);
    const Event& event = block.outputEvents.events[0];
    EXPECT_EQ(event.type, kNoteOffEvent);
    EXPECT_EQ(event.sampleOffset, 7);
    EXPECT_EQ(event.noteOff.channel, 3);
    EXPECT_EQ(event.noteOff.velocity, 64 / 127.0f);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, AutomationGoesAsAGestureFromTheUIAndWithTheBlockFromTheAudioThread)
{
    Instance instance;
    RecordingHandler handler;
    YAudioPluginVST3Adapter* adapter = instance.StartHandledBy(handler);
    // Drops whatever was recorded while the instance was started, so the comparison below covers
    // only the calls made from here on.
    handler.calls.clear();
    // The plug-in's change without a gesture is an edit of its own.
    instance.plugin->SendAutomation(2, 0.5);
    instance.plugin->SendAutomation(4, 0.5); // past the parameters
    instance.plugin->SendAutomation(-1, 0.5);
    adapter->SendBypassAutomation(true);
    const std::vector<std::string> calls = {"begin 2",     "perform 2",     "end 2",
                                            "begin 32767", "perform 32767", "end 32767"};
    EXPECT_EQ(handler.Calls(), calls);
    // Two edits from four calls: identifiers 4 and -1 lie outside the four parameters and send
    // nothing, not even the start of a gesture.
    ASSERT_EQ(handler.edits.size(), 2u);
    EXPECT_EQ(handler.edits[1].second, 1.0);

    // From inside the block: into its output changes, never to the handler.
    handler.calls.clear();
    // Makes the plug-in send 0.75 for parameter 1 from within Process, so the call comes from the
    // thread that is running the block.
    instance.plugin->automationToSend = 1;
    Block block(64);
    instance.processor->process(block.data);
    EXPECT_TRUE(handler.Calls().empty());
    ASSERT_EQ(block.outputChanges.queues.size(), 1u);
    EXPECT_EQ(block.outputChanges.queues[0].id, 1u);
    ASSERT_EQ(block.outputChanges.queues[0].points.size(), 1u);
    EXPECT_EQ(block.outputChanges.queues[0].points[0].second, 0.75);

    // A change the plug-in sent comes back from the host: taken, as equal, without a loss.
    Block back(64);
    back.changes.Add(1, {{0, 0.75}});
    // Switched off, so the block below only receives and the plug-in does not send the same value
    // again.
    instance.plugin->automationToSend = -1;
    instance.processor->process(back.data);
    EXPECT_EQ(instance.plugin->adapter->values[1], 0.75);

    // The handler is not used after terminate.
    instance.component->terminate();
    // Cleared after terminate, so anything found afterwards comes from the bypass sent on the next
    // line.
    handler.calls.clear();
    adapter->SendBypassAutomation(false);
    EXPECT_TRUE(handler.Calls().empty());
}

// The editor reports a value, moves on before its next report, and the host hands the value
// reported back with the next block, as hosts pass a controller's edits to the processing.
TEST_F(YVst3AdapterTest, TheHostHandingBackTheValueSentKeepsTheEditorsNewerOne)
{
    Instance instance;
    RecordingHandler handler;
    YAudioPluginVST3Adapter* adapter = instance.StartHandledBy(handler);
    std::atomic<double>& value = instance.plugin->adapter->values[2];
    // Plays the host: one block with a single point for parameter 2, holding the value that the
    // host hands back.
    const auto block = [&](double handedBack)
    {
        Block block(64);
        block.changes.Add(2, {{0, handedBack}});
        instance.processor->process(block.data);
    };
    // The adapter's value stands for what the editor shows. SendAutomation only reports a value
    // and does not store it, so the two are always set side by side here.
    value = 0.4;
    adapter->SendAutomation(2, 0.4);
    value = 0.6; // the editor, before its next report
    block(0.4);
    EXPECT_DOUBLE_EQ(value, 0.6) << "the older value does not come back over the newer";
    // The same value a second time. The one handed back for the report has been used up, so this
    // one counts as the host's own change and is applied.
    block(0.4);
    EXPECT_DOUBLE_EQ(value, 0.4) << "the host's own change afterwards is taken";

    // The host hands back an older value after the newer one was sent: both are taken, so
    // the newer one is where it ends.
    adapter->SendAutomation(2, 0.5);
    value = 0.7;
    adapter->SendAutomation(2, 0.7);
    // By now 0.7 is the latest value reported, so the older 0.5 is not held back and replaces the
    // newer value for one block. The next block brings 0.7 back.
    block(0.5);
    EXPECT_DOUBLE_EQ(value, 0.5);
    block(0.7);
    EXPECT_DOUBLE_EQ(value, 0.7);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, AutomationFromAnotherThreadDuringProcessingIsAllRecorded)
{
    Instance instance;
    RecordingHandler handler;
    instance.StartHandledBy(handler);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            // Each round builds its own block and sends 0.5 to parameter 3 while the main thread
            // is reporting automation, so both paths run side by side.
            while (!done)
            {
                Block block(32);
                block.changes.Add(3, {{0, 0.5}});
                instance.processor->process(block.data);
                ++blocks;
            }
        });
    // The parameters take turns, so 500 calls give 125 for each. The values stop at 0.499, so none
    // of them equals the 0.5 that the blocks bring for parameter 3.
    for (int n = 0; n < 500; ++n)
        instance.plugin->SendAutomation(n % 4, n / 1000.0);
    // Keeps the audio thread running until at least 20 blocks are through, even if the loop above
    // finished before the thread had got going.
    while (blocks < 20)
        std::this_thread::yield();
    done = true;
    // Joined before the handler's lists are read directly, so nothing can still be writing to
    // them.
    audio.join();
    EXPECT_EQ(handler.edits.size(), 500u);
    EXPECT_EQ(std::count(handler.calls.begin(), handler.calls.end(), "begin 2"), 125);
    EXPECT_EQ(instance.plugin->adapter->values[3], 0.5);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, TheStateIsTheSettingsTreeDeflatedAndRestoresTheSameValues)
{
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    plugin.adapter->values[0] = 1.0;
    plugin.adapter->values[2] = 0.375;
    MemoryStream saved;
    saved.writeLimit = 7; // a host that takes a few bytes per write
    ASSERT_EQ(instance.component->getState(&saved), kResultOk);
    ASSERT_GT(saved.bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(saved.bytes[0]), 0x78) << "a zlib stream";
    EXPECT_EQ(static_cast<unsigned char>(saved.bytes[1]), 0xDA) << "at level 9";
    // Unpacked with zlib itself, so a mistake shared by the library's own writer and reader could
    // not hide. The 0.375 can be searched for as text because it has an exact short form.
    const std::string xml = Inflate(saved.bytes);
    EXPECT_NE(xml.find("<settings"), std::string::npos) << xml;
    EXPECT_NE(xml.find("0.375"), std::string::npos) << xml;

    // Both values are cleared first; otherwise the later checks would pass even if loading did
    // nothing.
    plugin.adapter->values[0] = 0.0;
    plugin.adapter->values[2] = 0.0;
    MemoryStream load(saved.bytes);
    load.readLimit = 100;
    ASSERT_EQ(instance.component->setState(&load), kResultOk);
    EXPECT_EQ(plugin.adapter->values[0], 1.0);
    EXPECT_EQ(plugin.adapter->values[2], 0.375);
    // The number of reads is the size divided by 100, rounded up, and one more that returns
    // nothing and ends the loop. For 250 bytes that is 3 + 1 = 4.
    EXPECT_EQ(load.reads, static_cast<int>((saved.bytes.size() + 99) / 100) + 1)
        << "read until a read delivers nothing";

    // A large state in reads of at most 1024 bytes.
    std::string big = "<settings p1=\"0.25\" pad=\"";
    // Letters from a simple generator with a fixed start: the same on each run and hard to
    // compress. A single repeated letter would shrink to a few bytes and never need a second read.
    // The unsigned arithmetic wraps by definition.
    uint32_t seed = 1;
    for (int n = 0; n < 8000; ++n)
    {
        seed = seed * 1103515245u + 12345u;
        big += static_cast<char>('a' + (seed >> 16) % 26);
    }
    big += "\"/>";
    MemoryStream large(Deflate(big));
    ASSERT_GT(large.bytes.size(), 2000u);
    ASSERT_EQ(instance.component->setState(&large), kResultOk);
    EXPECT_EQ(plugin.adapter->values[1], 0.25);
    EXPECT_EQ(large.reads, static_cast<int>((large.bytes.size() + 1023) / 1024) + 1);

    // The controller has no state of its own.
    MemoryStream controllerState;
    EXPECT_EQ(instance.controller->getState(&controllerState), kResultOk);
    EXPECT_TRUE(controllerState.bytes.empty());
    // Carries a value for parameter 1 that differs from the loaded 0.25. Both controller calls
    // answer kResultOk, yet 0.25 remains, so neither of them applies it.
    MemoryStream other(Deflate("<settings p1=\"0.875\"/>"));
    EXPECT_EQ(instance.controller->setState(&other), kResultOk);
    EXPECT_EQ(instance.controller->setComponentState(&other), kResultOk);
    EXPECT_EQ(plugin.adapter->values[1], 0.25);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, BrokenStatesAreRefusedAndChangeNothing)
{
    Instance instance;
    instance.Start();
    DelayPlugin& plugin = *instance.plugin;
    plugin.adapter->values[1] = 0.5;
    MemoryStream saved;
    ASSERT_EQ(instance.component->getState(&saved), kResultOk);
    // Three hundred elements inside one another, each closed again, so the text is well formed and
    // only its depth can be the reason for a refusal.
    std::string deep;
    for (int n = 0; n < 300; ++n)
        deep += "<a>";
    for (int n = 0; n < 300; ++n)
        deep += "</a>";
    deep = "<settings p1=\"0.1\">" + deep + "</settings>";
    // Over 64 MiB of text in a small zlib stream.
    std::string bomb = "<settings p1=\"0.1\" pad=\"" + std::string(65 << 20, 'x') + "\"/>";
    struct Case
    {
        const char* what;
        std::vector<char> bytes;
    };
    // The last four carry p1 as 0.1 on their root, and the plug-in holds 0.5. A reader that took
    // the attribute before noticing the trouble would change the value. The 65 << 20 letters are
    // 65 MiB, just above the limit.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e'}},
        {"truncated", std::vector<char>(saved.bytes.begin(), saved.bytes.begin() + static_cast<long>(saved.bytes.size() / 2))},
        {"a zlib bomb", Deflate(bomb)},
        {"too deep", Deflate(deep)},
        {"another document", Deflate("<other p1=\"0.1\"/>")},
    };
    for (const Case& c : cases)
    {
        MemoryStream stream(c.bytes);
        EXPECT_EQ(instance.component->setState(&stream), kResultFalse) << c.what;
        EXPECT_EQ(plugin.adapter->values[1], 0.5) << c.what;
    }
    // A missing stream is an error of the caller and gets kInvalidArgument, while an unusable
    // state gets kResultFalse.
    EXPECT_EQ(instance.component->setState(nullptr), kInvalidArgument);

    // Nothing to write, or a host that takes nothing: not a saved state.
    plugin.storeFails = true;
    MemoryStream failed;
    EXPECT_EQ(instance.component->getState(&failed), kResultFalse);
    EXPECT_TRUE(failed.bytes.empty());
    plugin.storeFails = false;
    // Two ways for a host to take nothing: this stream fails its writes, and the one after it has
    // a limit of 0 bytes per write. A loop that simply tried the rest again would never end on the
    // second.
    MemoryStream refusing;
    refusing.failWrites = true;
    EXPECT_EQ(instance.component->getState(&refusing), kResultFalse);
    MemoryStream stalled;
    stalled.writeLimit = 0;
    EXPECT_EQ(instance.component->getState(&stalled), kResultFalse);

    // A store that failed part way and says so, as the product's plug-in object does, is no
    // state: neither a save nor a load answers success.
    plugin.storeReportsFailure = true;
    MemoryStream torn;
    EXPECT_EQ(instance.component->getState(&torn), kResultFalse);
    EXPECT_TRUE(torn.bytes.empty());
    // These bytes are the good state saved at the start, so the refusal can only come from the
    // plug-in reporting that its store failed.
    MemoryStream again(saved.bytes);
    EXPECT_EQ(instance.component->setState(&again), kResultFalse);
    plugin.storeReportsFailure = false;
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, AfterSetupABlockAllocatesNothingAndWaitsOnNoLock)
{
    shape.midiInput = true;
    shape.midiOutput = true;
    shape.latency = 10;
    Instance instance;
    instance.Start(48000, 1024);
    instance.plugin->notesToSend = 3;
    instance.plugin->automationToSend = 2;
    // All the blocks are built before the counters start, because making them allocates. Only the
    // process calls are meant to be measured.
    std::vector<std::unique_ptr<Block>> blocks;
    for (int n = 0; n < 8; ++n)
    {
        auto block = std::make_unique<Block>(1024);
        block->changes.Add(1, {{0, n / 8.0}});
        block->changes.Add(32767, {{0, 0.0}});
        block->changes.Add(10007, {{0, 0.5}});
        block->outputChanges.Add(2, {}); // the host's queue exists before the block
        block->events.events.push_back(EventList::NoteOn(1, 50 + n, 0.5f));
        block->context.state = ContextState::Playing | ContextState::TempoValid |
                               ContextState::ProjectTimeMusicValid;
        block->context.projectTimeMusic = n;
        blocks.push_back(std::move(block));
    }
    int64_t allocations = 0;
    int64_t waits = 0;
    {
        // The counters live in a scope of their own and are read before it ends, so the checks and
        // the clean-up below are not counted.
        YThreadAllocationCounter allocationCounter;
        YLockWaitCounter lockCounter;
        for (auto& block : blocks)
            instance.processor->process(block->data);
        allocations = allocationCounter.Count();
        waits = lockCounter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
    // Each block sends its own three notes, so a list of three in the last one also shows that the
    // queue does not fill up from block to block.
    EXPECT_EQ(blocks.back()->outputEvents.events.size(), 3u);
    EXPECT_EQ(instance.plugin->adapter->values[1], 7 / 8.0);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, AtEveryRateAndBlockSizeAFlatSettingDelaysByTheReportedLatency)
{
    shape.latency = 37;
    const double rates[] = {22050, 44100, 48000, 88200, 96000, 176400, 192000};
    const int32 maximumBlocks[] = {1, 64, 1000, 8192};
    // Each pair of rate and block size gets a new instance, 28 in all, so no delay content or
    // set-up is carried from one to the next.
    for (double rate : rates)
    {
        for (int32 maximum : maximumBlocks)
        {
            Instance instance;
            instance.Start(rate, maximum);
            const uint32 latency = instance.processor->getLatencySamples();
            ASSERT_EQ(latency, 37u);
            constexpr int32 Length = 3000;
            std::vector<float> input(Length), output(Length);
            // The rising slope under the sine keeps the signal from repeating itself, so a delay
            // that is wrong by a whole period would still be noticed.
            for (int32 n = 0; n < Length; ++n)
                input[static_cast<size_t>(n)] = std::sin(0.01f * n) + 0.001f * n;
            const int32 sizes[] = {1, 7, 64, 333, maximum};
            int32 start = 0;
            for (int32 b = 0; start < Length; ++b)
            {
                // The length is held to the largest block announced and to what is left of the
                // signal. With a maximum of 64, the sizes run 1, 7, 64, 64, 64, the 333 being cut;
                // with a maximum of 1 each block has one sample.
                const int32 count = std::min({sizes[b % 5], maximum, Length - start});
                Block block(count);
                // Both sides get the same signal, of which only the left output is collected and
                // compared.
                std::copy_n(input.begin() + start, count, block.inputData[0].begin());
                std::copy_n(input.begin() + start, count, block.inputData[1].begin());
                ASSERT_EQ(instance.processor->process(block.data), kResultOk);
                std::copy_n(block.outputData[0].begin(), count, output.begin() + start);
                start += count;
            }
            // The first 37 samples must be silent; then sample 37 has to be input 0, sample 38
            // input 1 and so on, across all the block borders.
            for (int32 n = 0; n < Length; ++n)
            {
                // The block adds a tiny offset against denormals.
                const float expected = n < 37 ? 0.0f : input[static_cast<size_t>(n - 37)];
                ASSERT_NEAR(output[static_cast<size_t>(n)], expected, 1e-12)
                    << rate << " Hz, blocks up to " << maximum << ", sample " << n;
            }
            instance.component->setActive(0);
            instance.component->terminate();
        }
    }
}

TEST_F(YVst3AdapterTest, TheModuleLivesWhileAnyAdapterDoesAndTheLastExitReleasesIt)
{
    // Held by pointer, so the test can choose the moment at which each instance goes.
    auto first = std::make_unique<Instance>();
    auto second = std::make_unique<Instance>();
    first->Start();
    second->Start();
    ASSERT_NE(YModuleInstance.load(), nullptr);
    first.reset();
    EXPECT_NE(YModuleInstance.load(), nullptr) << "the second adapter still uses it";
    second.reset();
    EXPECT_EQ(YModuleInstance.load(), nullptr);

    // An adapter that is never initialised counts as well.
    {
        Instance idle;
        EXPECT_EQ(YLiveAdapterCount(), 1);
        EXPECT_NE(YModuleInstance.load(), nullptr);
    }
    EXPECT_EQ(YModuleInstance.load(), nullptr);

    // The other names for entering and leaving. They are called as a pair, so the count is at 0
    // again for the check that follows.
    EXPECT_TRUE(InitDll());
    EXPECT_TRUE(ExitDll());
    EXPECT_FALSE(ModuleExit()) << "no exit without its entry";
    // Two entries need two exits. An exit answers true as long as an entry is open for it.
    ASSERT_TRUE(ModuleEntry(nullptr));
    ASSERT_TRUE(ModuleEntry(nullptr));
    // Makes sure that there is a module to release. It then has two kinds of users: the open
    // entries and the adapter made on the next line.
    YGetModuleInstance();
    Instance living;
    EXPECT_TRUE(ModuleExit());
    EXPECT_TRUE(ModuleExit());
    EXPECT_NE(YModuleInstance.load(), nullptr) << "an adapter still lives";
    // Released here by hand, before the end of the scope, because the module must go with this
    // last adapter. The destructor finds the instance released and does nothing.
    living.Release();
    EXPECT_EQ(YModuleInstance.load(), nullptr);
    ASSERT_TRUE(ModuleEntry(nullptr));
    // This time no adapter exists, so nothing but the entry keeps the module, and the exit has to
    // release it.
    YGetModuleInstance();
    EXPECT_TRUE(ModuleExit());
    EXPECT_EQ(YModuleInstance.load(), nullptr) << "the last exit releases an unused module";
}

// The product's own plug-in object behind the adapter: after set-up and the first block its
// audio thread allocates nothing and never waits, while the UI thread reads and saves.
TEST_F(YVst3AdapterTest, AMultiParameterChangeInABlockDoesNotWaitForTheGlobalPluginLock)
{
    // Without a creator set, the adapter is built around the product's own plug-in. The instance's
    // plugin pointer does not belong to it, so the test goes through the interfaces only.
    YSetVST3PluginCreator(nullptr);
    Instance instance;
    ASSERT_NE(instance.processor, nullptr);
    instance.Start(48000, 256);
    // Looked up by title, so the test does not depend on where the multiparameters stand in the
    // list.
    const ParamID position = FindParameter(instance, "MultiParameter 2");
    ASSERT_NE(position, 0u);
    Block block(256);
    instance.processor->process(block.data); // the first block

    // Another thread holds the plug-in lock (an editor or a save) while the host's block
    // moves the multiparameter.
    TestHeldPluginLock held;
    block.changes.Add(position, {{0, 0.8}});
    // The block runs on a thread of its own, so a call that waits for the lock shows as a timeout
    // after 5 seconds instead of hanging the test.
    auto processed = std::async(std::launch::async,
                                [&] { return instance.processor->process(block.data); });
    const bool returned =
        processed.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The lock must be given back before the result is fetched: if the block did wait, it can then
    // finish, and get returns instead of waiting for ever.
    held.Release();
    EXPECT_TRUE(returned) << "the block waited for the lock";
    EXPECT_EQ(processed.get(), kResultOk);
    // Compared with a tolerance and not for equality, since the position need not come back as the
    // exact double that was sent.
    EXPECT_NEAR(instance.controller->getParamNormalized(position), 0.8, 1e-6);
    instance.component->terminate();
}

TEST_F(YVst3AdapterTest, TheProductsBlocksAllocateNothingAndNeverWait)
{
    YSetVST3PluginCreator(nullptr);
    Instance instance;
    ASSERT_NE(instance.processor, nullptr);
    instance.Start(48000, 1024);
    // A multiparameter's position moves with the bands: the adapter's own parameters take
    // the same road.
    const ParamID position = FindParameter(instance, "MultiParameter 1");
    ASSERT_NE(position, 0u);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> draw(-0.5f, 0.5f);
    Block block(1024);
    for (auto& channel : block.inputData)
        for (float& sample : channel)
            sample = draw(generator);
    instance.processor->process(block.data); // the first block

    std::atomic<bool> done{false};
    std::thread ui(
        [&]
        {
            while (!done)
            {
                // Reads a value again and again while the blocks run, so the audio thread meets a
                // second thread at work in the same adapter.
                instance.controller->getParamNormalized(1);
                std::this_thread::yield();
            }
        });
    // Lengths far apart and not in order of size, down to a single sample. None is above the 1024
    // given at set-up.
    const int32 lengths[] = {1024, 1, 100, 37, 512, 1000, 256};
    int64_t allocations = 0;
    int64_t waits = 0;
    for (int32 i = 0; i < 400; ++i)
    {
        block.data.numSamples = lengths[i % 7];
        block.changes.Clear();
        // The three values step through cycles of 10, 7 and 9 blocks. Together they repeat only
        // after 630, so no two of the 400 blocks bring the same set.
        block.changes.Add(33, {{0, 0.5 + 0.001 * (i % 10)}});
        block.changes.Add(1, {{0, 0.4 + 0.001 * (i % 7)}});
        block.changes.Add(position, {{0, 0.2 + 0.001 * (i % 9)}});
        block.events.events.clear();
        block.events.events.push_back(i % 2 == 0 ? EventList::NoteOn(0, 60, 0.7f)
                                                 : EventList::NoteOff(0, 60, 0.0f));
        block.outputEvents.events.clear();
        block.context.state = ContextState::Playing | ContextState::ProjectTimeMusicValid |
                              ContextState::TempoValid;
        block.context.projectTimeMusic = i * 0.05;
        // Started only after the block has been filled, because filling the lists may allocate.
        // The counts are added up, so one allocation anywhere in the 400 blocks fails the test.
        YThreadAllocationCounter allocationCounter;
        YLockWaitCounter waitCounter;
        instance.processor->process(block.data);
        allocations += allocationCounter.Count();
        waits += waitCounter.Count();
    }
    // The reader is stopped and joined before the checks, so it no longer uses the controller when
    // the instance is taken down.
    done = true;
    ui.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
    instance.component->terminate();
}

// The product set up again for bus arrangements a host may propose, one after another in one
// session (mono, mono in and stereo out, stereo in and mono out, no input, stereo), with its
// upsampler on and off: from the first block after each change on, a block of up to the largest
// size the host gave allocates nothing and waits on no lock.
TEST_F(YVst3AdapterTest, AfterEveryArrangementChangeTheProductsBlocksAllocateNothing)
{
    YSetVST3PluginCreator(nullptr);
    Instance instance;
    ASSERT_NE(instance.processor, nullptr);
    instance.Start(48000, 1024);
    struct Step
    {
        const char* what;
        SpeakerArrangement input;
        SpeakerArrangement output;
        int32 upsampling;
    };
    const Step steps[] = {
        {"mono", kMono, kMono, 1},
        {"mono in, stereo out", kMono, kStereo, 1},
        {"stereo in, mono out", kStereo, kMono, 2},
        {"no input", 0, kStereo, 2},
        {"mono, upsampled", kMono, kMono, 4},
        {"stereo", kStereo, kStereo, 1},
    };
    std::mt19937 generator(4);
    std::uniform_real_distribution<float> draw(-0.5f, 0.5f);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // The arrangement and the state change while the component is inactive, and the activation
        // further down sets it up for both.
        ASSERT_EQ(instance.component->setActive(0), kResultOk);
        SpeakerArrangement input = s.input, output = s.output;
        // The result is not checked here; the blocks below are laid out for the arrangement of the
        // step.
        instance.processor->setBusArrangements(&input, 1, &output, 1);
        MemoryStream saved;
        ASSERT_EQ(instance.component->getState(&saved), kResultOk);
        // The upsampling factor is set by way of the state: the saved one is unpacked, the
        // attribute is put on its root, and it is packed again. Everything else in it stays as the
        // plug-in saved it.
        const std::vector<unsigned char> state = Compress(
            WithRootAttribute(Uncompress(reinterpret_cast<const unsigned char*>(saved.bytes.data()),
                                         saved.bytes.size()),
                              "upsampling", std::to_string(s.upsampling)));
        MemoryStream load(std::vector<char>(state.begin(), state.end()));
        ASSERT_EQ(instance.component->setState(&load), kResultOk);
        // From here on the new factor shows in the latency: 32768 + 1536 = 34304 samples, which
        // gives 17152 at factor 2 and 8576 at factor 4.
        ASSERT_EQ(instance.component->setActive(1), kResultOk);
        // The frame, and the short linear-phase filters at up to 192 kHz, at the factor.
        EXPECT_EQ(instance.processor->getLatencySamples(),
                  s.upsampling == 1 ? 32768u : (32768u + 1536u) / s.upsampling);
        const int32 lengths[] = {1024, 1, 100, 37, 1024, 512};
        // Goes through the six lengths twice. The first block after the change is counted like the
        // others, so there is no run-in that may allocate.
        for (int32 i = 0; i < 12; ++i)
        {
            const int32 length = lengths[i % 6];
            Block block(length);
            // The bus announces as many channels as the arrangement has speakers: 0 for the step
            // without an input, 1 for mono, 2 for stereo.
            block.inputs[0].numChannels = std::popcount(s.input);
            block.outputs[0].numChannels = std::popcount(s.output);
            for (auto& channel : block.inputData)
                for (float& sample : channel)
                    sample = draw(generator);
            // Placed after the block is built and filled, both of which may allocate. New counters
            // for each block let the message name the one that failed.
            YThreadAllocationCounter allocations;
            YLockWaitCounter waits;
            EXPECT_EQ(instance.processor->process(block.data), kResultOk);
            EXPECT_EQ(allocations.Count(), 0) << "block " << i << " of " << length;
            EXPECT_EQ(waits.Count(), 0) << "block " << i << " of " << length;
        }
    }
    instance.component->terminate();
}
