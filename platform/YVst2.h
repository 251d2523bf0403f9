/*
 * Lays down the records and function types that a VST 2.4 host and an effect use on each other's
 * memory. The host works through the function pointers of an AEffect, and the effect calls back
 * through audioMasterCallback; in both directions an opcode decides what index, value, ptr and opt
 * mean. Time, event, pin and rectangle records travel behind those pointers. Since both sides are
 * compiled separately, field order and width are the contract, and the assertions at the end stop
 * the build when a checked one moves.
 */
#pragma once

// The VST 2.4 binary interface between a host and an effect library on x86-64
// Linux: records, entry types, opcodes and flags, at the sizes and offsets the
// hosts expect. Only what this system uses is defined.

#include <cstddef>
#include <cstdint>

namespace Vst2
{
// Declared ahead because the function types take an AEffect pointer while the record itself holds
// members of those types.
struct AEffect;

using VstInt32 = int32_t;
using VstIntPtr = intptr_t;

using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
// The host callback has the dispatcher's shape; the effect is null before one exists.
using audioMasterCallback = AEffectDispatcherProc;
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);

// A four-character code, the first character in the most significant byte.
constexpr VstInt32 FourCharacterCode(const char (&code)[5])
{
    // Going through uint8_t keeps a character above 0x7F from being sign-extended over the bytes
    // before it. "VstP" is 0x56, 0x73, 0x74, 0x50 and gives 0x56737450. The parameter's size of 5
    // is four characters and the terminator.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
                                 (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
                                 (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
                                 static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}

// Belongs in AEffect::magic, where a host checks it before it uses the rest of the record.
constexpr VstInt32 kEffectMagic = FourCharacterCode("VstP");
// The unique ID of an effect made without a host callback.
constexpr VstInt32 kNoEffectID = FourCharacterCode("NoEf");
// The VST version an effect of this interface answers.
constexpr VstInt32 kVstVersion = 2400;

// The compiler pads this record in two places: 4 bytes after magic, so that dispatcher falls on 8,
// and 4 after flags, so that resvd1 falls on 64. Adding, removing or reordering a field shifts
// what the host reads behind it.
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    // Accumulating process, kept for old hosts.
    AEffectProcessProc process;
    // Parameters have their own entries beside the dispatcher. Values are normalized to 0..1 in
    // both directions.
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // A sum of VstAEffectFlags bits.
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // The effect's latency in samples, which a host uses for delay compensation.
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Room for a pointer of the effect's own. The callbacks are plain functions that receive just
    // the AEffect, so this is how they can get back to a C++ object.
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    // Overwrites the output buffers, where process adds to them.
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills the record from offset 136 up to its full 192 bytes.
    char future[56];
};

// Single bits to be combined: an effect with an editor, replacing process and chunks has 1 + 16 +
// 32 = 49.
enum VstAEffectFlags : VstInt32
{
    effFlagsHasEditor = 1,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
    effFlagsIsSynth = 256,
};

// Host-to-effect requests through the dispatcher.
enum AEffectOpcodes : VstInt32
{
    // The numbers are written out because the sequence has gaps (9 and 16 to 18, for instance);
    // implicit numbering would shift the later requests.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // The value argument is 1 to switch processing on and 0 to switch it off.
    effMainsChanged = 12,
    // ptr is the address of an ERect pointer, which the effect sets to a rectangle of its own;
    // that rectangle must outlive the call.
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    // The effect stores the address of its data through ptr and returns the size in bytes, so the
    // data must stay alive after the call returns.
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    // ptr is a text naming the ability; 1 means yes, -1 no and 0 don't know.
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Effect-to-host requests through the host callback.
enum AudioMasterOpcodes : VstInt32
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterWantMidi = 6,
    // The value argument is a mask of the wanted VstTimeInfoFlags. The answer is a VstTimeInfo
    // pointer carried in the integer result, and it can be null.
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    // A user's edit of a parameter begins and ends (a host's touch recording groups them).
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

enum VstPlugCategory : VstInt32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// Eight doubles and then six 32-bit fields make 64 + 24 = 88 bytes without padding. Positions
// other than samplePos are meaningful just when their valid bit is set in flags; ppqPos,
// barStartPos and the cycle count in quarter notes.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;
};

// The low bits tell the transport's state, the bits from 256 up which fields are filled in. The
// same bits serve as a request mask: 0x2E00 is 512 + 1024 + 2048 + 8192, asking for position,
// tempo, bar start and time signature.
enum VstTimeInfoFlags : VstInt32
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 2,
    kVstTransportCycleActive = 4,
    kVstTransportRecording = 8,
    kVstAutomationWriting = 64,
    kVstAutomationReading = 128,
    kVstNanosValid = 256,
    kVstPpqPosValid = 512,
    kVstTempoValid = 1024,
    kVstBarsValid = 2048,
    kVstCyclePosValid = 4096,
    kVstTimeSigValid = 8192,
    kVstSmpteValid = 16384,
    kVstClockValid = 32768,
};

// The general shape of an event. Its first four fields match those of VstMidiEvent, and both
// records take 32 bytes, so type can be read through this one before the pointer is cast to the
// specific record.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    // Offset in samples from the start of the block.
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

enum VstEventTypes : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

struct VstMidiEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    // A short message fills up to three bytes: status, then data. The fourth is spare.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A block of events; the host allocates it with numEvents entries.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    // Two is just the declared length. Longer blocks run on past it, so numEvents gives the count;
    // five events take 40 bytes of pointers from offset 16.
    VstEvent* events[2];
};

struct VstPinProperties
{
    char label[64];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[8];
    char future[48];
};

enum VstPinPropertiesFlags : VstInt32
{
    kVstPinIsActive = 1,
    kVstPinIsStereo = 2,
    kVstPinUseSpeaker = 4,
};

enum VstSpeakerArrangementType : VstInt32
{
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArr80Music = 25,
};

// Only the head of the record: the speaker records that follow are not read.
struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
};

// The edges are 16-bit and start with top, unlike the 32-bit ViewRect of VST 3, which starts with
// left. Width is right - left.
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Six bytes of fields, padded to 8 by the alignment of character.
struct VstKeyCode
{
    VstInt32 character;
    uint8_t virt;
    uint8_t modifier;
};

// The effect's entry, exported as "VSTPluginMain" (and "main" for old hosts).
using VstPluginMainProc = AEffect* (*)(audioMasterCallback host);

// The offsets below count pointers as 8 bytes, so a 32-bit build stops here with a readable
// message.
static_assert(sizeof(void*) == 8, "the layouts below are those of x86-64");
static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, resvd2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstEvents, reserved) == 8);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(offsetof(VstPinProperties, future) == 80);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);
static_assert(sizeof(ERect) == 8);
static_assert(sizeof(VstKeyCode) == 8);
static_assert(offsetof(VstKeyCode, virt) == 4);
static_assert(offsetof(VstKeyCode, modifier) == 5);
// Checks the byte order of FourCharacterCode against known values at compile time.
static_assert(kEffectMagic == 0x56737450);
static_assert(kNoEffectID == 0x4E6F4566);
} // namespace Vst2
