/*
 * Declares what a VST 3 host and a plug-in library pass to each other. The host gets an
 * IPluginFactory, reads its class records, creates objects by class identifier and asks them for
 * further interfaces through queryInterface. Audio runs through IAudioProcessor::process, whose
 * ProcessData brings buffers, parameter queues, events and the transport together; a user's edits
 * go back to the host through IComponentHandler, and the editor is shown through IPlugView. Method
 * order and record layout are both part of the contract: the assertions guard the records, but
 * nothing here checks the order of the methods.
 */
#pragma once

// The VST 3 binary interface between a host and a plug-in library on x86-64
// Linux: basic types, result codes, interface identifiers, the interfaces'
// virtual tables (declaration order is slot order under the Itanium ABI) and the
// structures, at the sizes and offsets the hosts expect. Only what this system
// uses is defined; interfaces it only passes along stay opaque.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vst3
{
using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using tresult = int32_t;
using TUID = char[16];
using FIDString = const char*;
using TBool = uint8_t;
using char8 = char;
using char16 = char16_t;
using String128 = char16[128];
using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using BusType = int32_t;
using CtrlNumber = int16_t;
using Sample32 = float;
using Sample64 = double;

// Result codes of the non-COM platforms.
constexpr tresult kNoInterface = -1;
// Success is zero, so a result must be compared with kResultOk and not tested as a boolean.
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
// The "no" of a yes-or-no question. It is positive, so a test for negative results would miss it
// and the codes after it.
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;

// A 16-byte identifier from four 32-bit words, each stored most significant
// byte first (the order of the non-COM platforms).
struct Uid
{
    char bytes[16];

    // Compares 16 raw bytes, so other must point to that many. A text comparison would not do:
    // FUnknown_iid starts with zero bytes. Null matches nothing.
    bool Matches(const char* other) const noexcept
    {
        return other != nullptr && std::memcmp(bytes, other, sizeof bytes) == 0;
    }
};

constexpr Uid MakeUid(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4)
{
    Uid uid{};
    const uint32_t words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
    {
        // Word w fills bytes 4w to 4w + 3, the shift falling from 24 to 0. In IPluginFactory_iid,
        // w = 1 and b = 2 shift 0x52114A1F right by 8, so byte 6 is 0x4A.
        for (int b = 0; b < 4; ++b)
            uid.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
    }
    return uid;
}

// These values are how host and plug-in recognise an interface. A single changed digit compiles
// but makes queryInterface requests for that interface fail to match. Being constexpr, they are
// ready before any code of the library runs.
constexpr Uid FUnknown_iid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
constexpr Uid IPluginFactory_iid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
constexpr Uid IPluginFactory2_iid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
constexpr Uid IPluginFactory3_iid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
constexpr Uid IPluginBase_iid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
constexpr Uid IComponent_iid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
constexpr Uid IAudioProcessor_iid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
constexpr Uid IEditController_iid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
constexpr Uid IMidiMapping_iid = MakeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
constexpr Uid IConnectionPoint_iid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
constexpr Uid IComponentHandler_iid = MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
constexpr Uid IBStream_iid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
constexpr Uid IParameterChanges_iid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
constexpr Uid IParamValueQueue_iid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
constexpr Uid IEventList_iid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
constexpr Uid IUnitInfo_iid = MakeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
constexpr Uid IPlugView_iid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
constexpr Uid IPlugFrame_iid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
constexpr Uid IRunLoop_iid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
constexpr Uid IEventHandler_iid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
constexpr Uid ITimerHandler_iid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

// The platform type of a view's parent on Linux: an X11 window id.
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Media, directions, bus types and flags.
constexpr MediaType kAudio = 0;
// Media type and direction together select a list of buses; a bus index counts within that list.
constexpr MediaType kEvent = 1;
constexpr BusDirection kInput = 0;
constexpr BusDirection kOutput = 1;
constexpr BusType kMain = 0;
constexpr BusType kAux = 1;
constexpr uint32_t kDefaultActive = 1;

// Speakers of an arrangement, one bit each.
namespace Speaker
{
// An arrangement is the sum of its speakers' bits, and a bus's channels follow in ascending bit
// order. Bits 6 and 7 are not used here, so Cs continues at 0x100.
constexpr SpeakerArrangement L = 1;
constexpr SpeakerArrangement R = 2;
constexpr SpeakerArrangement C = 4;
constexpr SpeakerArrangement Lfe = 8;
constexpr SpeakerArrangement Ls = 16;
constexpr SpeakerArrangement Rs = 32;
constexpr SpeakerArrangement Cs = 0x100;
constexpr SpeakerArrangement Sl = 0x200;
constexpr SpeakerArrangement Sr = 0x400;
// Mono has a bit of its own, 0x80000, so a mono bus is different from one with just a left
// speaker.
constexpr SpeakerArrangement M = SpeakerArrangement(1) << 19;
} // namespace Speaker
constexpr SpeakerArrangement kMono = Speaker::M;
constexpr SpeakerArrangement kStereo = Speaker::L | Speaker::R;
// The six lowest bits, 0x3F: six channels with Lfe as the fourth.
constexpr SpeakerArrangement k51 =
    Speaker::L | Speaker::R | Speaker::C | Speaker::Lfe | Speaker::Ls | Speaker::Rs;
// Eight channels without Lfe, 0x737 in all, so Ls is the fourth channel here and the fifth in k51.
constexpr SpeakerArrangement k80Music = Speaker::L | Speaker::R | Speaker::C | Speaker::Ls |
                                        Speaker::Rs | Speaker::Cs | Speaker::Sl | Speaker::Sr;

// Sample sizes and factory flags.
constexpr int32_t kSample32 = 0;
constexpr int32_t kSample64 = 1;
constexpr int32_t kUnicodeFactory = 16;
// The largest int32, used as a class's cardinality: the host may create as many instances as it
// likes.
constexpr int32_t kManyInstances = 0x7FFFFFFF;

// Parameter flags.
constexpr int32_t kCanAutomate = 1;
// Bit 16, to be combined with kCanAutomate in ParameterInfo::flags: both together give 0x10001.
constexpr int32_t kIsBypass = 1 << 16;
constexpr int32_t kRootUnitId = 0;

// Restart flags of the component handler.
constexpr int32_t kLatencyChanged = 8;

// Seek modes of IBStream.
constexpr int32_t kIBSeekSet = 0;
constexpr int32_t kIBSeekCur = 1;
constexpr int32_t kIBSeekEnd = 2;

// States of the process context.
namespace ContextState
{
// These seven bits have the same values as their counterparts in VST 2's VstTimeInfoFlags;
// TempoValid, for example, is 1024 in both.
constexpr uint32_t Playing = 1 << 1;
constexpr uint32_t CycleActive = 1 << 2;
constexpr uint32_t ProjectTimeMusicValid = 1 << 9;
constexpr uint32_t TempoValid = 1 << 10;
constexpr uint32_t BarPositionValid = 1 << 11;
constexpr uint32_t CycleValid = 1 << 12;
constexpr uint32_t TimeSigValid = 1 << 13;
} // namespace ContextState

// Event types.
constexpr uint16_t kNoteOnEvent = 0;
// The type chooses the union member of Event: noteOn, noteOff or data.
constexpr uint16_t kNoteOffEvent = 1;
constexpr uint16_t kDataEvent = 2;
constexpr uint32_t kMidiSysEx = 0;

// Fixed text fields, 64 + 256 + 128 = 448 bytes, then the flags. Texts must be cut to fit with
// their terminator.
struct PFactoryInfo
{
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};

// The identifier is 16 raw bytes without a terminator; the texts after it are terminated. 16 + 4 +
// 32 + 64 makes 116 bytes.
struct PClassInfo
{
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};

// Begins with the fields of PClassInfo at the same offsets and goes on from byte 116.
struct PClassInfo2
{
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};

// The wide form widens name, vendor, version and sdkVersion, while category and subCategories stay
// 8-bit. The name therefore takes 128 bytes and moves classFlags from 116 to 180.
struct PClassInfoW
{
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char16 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

// The three texts take 256 bytes each, so stepCount falls on 4 + 768 = 772 and the double on 776,
// already aligned.
struct ParameterInfo
{
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0 means continuous and 1 a switch; n steps give n + 1 values.
    int32 stepCount;
    // In 0..1, like the other normalized values of the interface, whatever the plain range is.
    ParamValue defaultNormalizedValue;
    int32 unitId;
    int32 flags;
};

// Describes one bus: 12 bytes of numbers, a 256-byte name, then type and flags. Nothing in it
// needs more than 4-byte alignment, so it ends at 276 without padding.
struct BusInfo
{
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo
{
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

struct ProcessSetup
{
    int32 processMode;
    int32 symbolicSampleSize;
    // The upper bound for ProcessData::numSamples, so working buffers can be sized from it before
    // processing starts.
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// One bus of a process call. channelBuffers holds a pointer per channel, numChannels of them.
struct AudioBusBuffers
{
    int32 numChannels;
    // One bit for each channel, the lowest for channel 0, set when the channel is silent.
    uint64 silenceFlags;
    // Both members are the same 8 bytes. The call's symbolicSampleSize tells which one to read;
    // the other would take samples of the wrong width.
    union
    {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

struct Chord
{
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate
{
    uint32 framesPerSecond;
    uint32 flags;
};

// The transport at the start of a block. The state bits say which fields are filled in, so a
// musical position, tempo, bar, cycle or time signature must be checked there first. Musical
// positions count in quarter notes.
struct ProcessContext
{
    uint32 state;
    double sampleRate;
    int64 projectTimeSamples;
    int64 systemTime;
    int64 continousTimeSamples;
    double projectTimeMusic;
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

// Channel and pitch count from 0, and velocity is a float in 0..1, not MIDI's 0..127.
struct NoteOnEvent
{
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};

// Not the order of NoteOnEvent: velocity comes straight after pitch and tuning comes last. Reading
// a note-off through noteOn would take noteId for the velocity, since both lie at offset 8.
struct NoteOffEvent
{
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};

// Refers to its bytes without holding them, so a copied DataEvent still points to the same memory.
struct DataEvent
{
    uint32 size;
    uint32 type;
    const uint8* bytes;
};

// Fields up to type end at byte 20, and the pointer in DataEvent aligns the union to 24.
// NoteOnEvent has 20 bytes, rounded up to 24, which makes 48 in all.
struct Event
{
    int32 busIndex;
    // Offset in samples within the block being processed.
    int32 sampleOffset;
    double ppqPosition;
    uint16 flags;
    uint16 type;
    union
    {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
    };
};

// Interfaces only passed along here.
class IMessage;
// Incomplete types are enough for the pointers in the signatures below. IPlugView and IPlugFrame
// are defined further down; IMessage stays opaque.
class IPlugView;
class IPlugFrame;

// The interfaces have no virtual destructor in the binary interface: objects
// delete themselves on their last release.
class FUnknown
{
public:
    // On success the object pointer carries a reference that the caller has to release.
    virtual tresult queryInterface(const TUID iid, void** object) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;

protected:
    // A virtual destructor would take two slots under the Itanium ABI and push the methods of
    // derived interfaces out of place. Being protected, this one also keeps a caller from deleting
    // an object through an interface pointer.
    ~FUnknown() = default;
};

class IPluginFactory : public FUnknown
{
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    // Both identifiers are typed as text pointers but point to 16 raw bytes, which Uid::Matches
    // can compare. They must not be printed or measured as strings.
    virtual tresult createInstance(FIDString cid, FIDString iid, void** object) = 0;

protected:
    ~IPluginFactory() = default;
};

// Each later factory extends the one before, so the earlier slots stay put. After three slots of
// FUnknown and four of IPluginFactory, getClassInfo2 is slot 7 counted from 0.
class IPluginFactory2 : public IPluginFactory
{
public:
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2
{
public:
    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// A stream supplied by the host for state. A read can return fewer bytes than asked for, so the
// count has to be looked at beside the result code.
class IBStream : public FUnknown
{
public:
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    // mode is one of the kIBSeek values; the new absolute position comes back through result.
    virtual tresult seek(int64 position, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* position) = 0;

protected:
    ~IBStream() = default;
};

// initialize comes before other use of the object and terminate ends it, which is the place to let
// go of what was taken from context.
class IPluginBase : public FUnknown
{
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;

protected:
    ~IPluginBase() = default;
};

// The processing side of a plug-in: its buses, activation and saved state.
class IComponent : public IPluginBase
{
public:
    // Names the class of the matching edit controller, which the host then creates through the
    // factory.
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(int32 mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection direction) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection direction, int32 index,
                               BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& in, RoutingInfo& out) = 0;
    virtual tresult activateBus(MediaType type, BusDirection direction, int32 index,
                                TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

// The changes of one parameter within a block, as points of sample offset and normalized value in
// ascending offset order.
class IParamValueQueue : public FUnknown
{
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

// Holds a queue for each changed parameter. Its index counts queues and is not a parameter ID; the
// ID comes from the queue's getParameterId.
class IParameterChanges : public FUnknown
{
public:
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

class IEventList : public FUnknown
{
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& event) = 0;
    virtual tresult addEvent(Event& event) = 0;

protected:
    ~IEventList() = default;
};

// All that one process call works on. The event, parameter and context pointers can be null, and
// numSamples can be 0 when a host just delivers parameter changes.
struct ProcessData
{
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// Implemented beside IComponent and reached from it by queryInterface. Arrangements and setup are
// settled while the component is inactive; then come setActive, setProcessing and the process
// calls, which run on the audio thread.
class IAudioProcessor : public FUnknown
{
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                       SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection direction, int32 index,
                                      SpeakerArrangement& arrangement) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

// The host's side of parameter edits. beginEdit and endEdit bracket the performEdit calls of one
// gesture, as audioMasterBeginEdit and audioMasterEndEdit do in VST 2.
class IComponentHandler : public FUnknown
{
public:
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

// The side that describes parameters and makes the editor. It keeps normalized values and converts
// them to plain values and texts for the host.
class IEditController : public IPluginBase
{
public:
    // Receives the component's saved state so that the controller can show the same values;
    // setState and getState below handle the controller's own data.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, char16* string,
                                          ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // The view comes with a reference that belongs to the caller, or is null when there is none.
    virtual IPlugView* createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

// Controllers have no input event type of their own in VST 3. The host asks here which parameter a
// controller drives and then sends its movements as changes of that parameter.
class IMidiMapping : public FUnknown
{
public:
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                CtrlNumber midiControllerNumber, ParamID& id) = 0;

protected:
    ~IMidiMapping() = default;
};

// Links component and controller so that they can exchange messages without knowing each other's
// class.
class IConnectionPoint : public FUnknown
{
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

// The library's entries, as the host finds them with dlsym.
using GetFactoryProc = IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle);
using ModuleExitProc = bool (*)();

// The assertions from here on tie each record to its byte layout. A failing one means that a
// field, its width or its order changed and a host would read the wrong bytes.
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);
static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);
// A view's rectangle in the parent's pixels.
struct ViewRect
{
    // right and bottom are edges and not sizes: width is right - left, height bottom - top.
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// A plug-in's editor view, shown in a window of the host.
class IPlugView : public FUnknown
{
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    // For the X11 type, parent is the window id itself carried in the pointer, so it must not be
    // dereferenced.
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    // The frame is the way to the host for resizing and, on Linux, for the run loop.
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

// The host's side of a view: resizing on the view's request.
class IPlugFrame : public FUnknown
{
public:
    // A request: the host changes its window and passes the size on through the view's onSize.
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

namespace Linux
{
using FileDescriptor = int;
using TimerInterval = uint64;

// Called by the host's run loop when a registered descriptor is readable.
class IEventHandler : public FUnknown
{
public:
    // Runs on the host's GUI thread, so a handler that blocks holds up the host's interface.
    virtual void onFDIsSet(FileDescriptor fd) = 0;

protected:
    ~IEventHandler() = default;
};

// Called by the host's run loop at a registered interval (ms).
class ITimerHandler : public FUnknown
{
public:
    virtual void onTimer() = 0;

protected:
    ~ITimerHandler() = default;
};

// The host's GUI-thread run loop, reached through the view's frame.
class IRunLoop : public FUnknown
{
public:
    // The loop calls handler until it is unregistered, so unregisterEventHandler has to come
    // before the handler or its descriptor goes away. The same holds for timers.
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

protected:
    ~IRunLoop() = default;
};
} // namespace Linux

static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
              offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);
// Three 32-bit fields, so the rate falls on the next 8-byte boundary.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
// Five 32-bit fields and seven pointers.
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);
// samplesToNextClock ends at byte 108, and the 8-byte members round the record up to 112.
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8 &&
              offsetof(ProcessContext, projectTimeMusic) == 40 &&
              offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, timeSigNumerator) == 80 &&
              offsetof(ProcessContext, chord) == 88 &&
              offsetof(ProcessContext, smpteOffsetSubframes) == 92 &&
              offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
              offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24);
// Pins the different places of velocity in the two note records, 8 and 4.
static_assert(offsetof(NoteOnEvent, velocity) == 8 && offsetof(NoteOnEvent, noteId) == 16);
static_assert(offsetof(NoteOffEvent, velocity) == 4 && offsetof(NoteOffEvent, tuning) == 12);
static_assert(offsetof(DataEvent, bytes) == 8);
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, right) == 8);
// The vtable pointer alone: the tables' slots are the declaration order above.
static_assert(sizeof(IPlugView) == 8 && sizeof(IPlugFrame) == 8 && sizeof(Linux::IRunLoop) == 8);
} // namespace Vst3
