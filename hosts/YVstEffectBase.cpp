/*
 * Turns the C calls a VST 2.4 host makes through the AEffect record into virtual calls on the C++
 * object behind it. Static entries find the object from the record, refuse bad indices and frame
 * counts, and run the operation inside YRunGuarded; dispatcher requests pass through one switch
 * that checks pointers and sizes and cuts text to the host's buffers. Calls back to the host leave
 * through CallHost with the same record. That record is shared state: its numParams and flags
 * decide which requests reach the virtual operations. A close request ends the object's life, so
 * the record must not be used after it.
 */
#include "hosts/YVstEffectBase.h"

#include <cstring>
#include <map>

#include "foundation/YDebugLog.h"
#include "foundation/YGuiLock.h"
#include "foundation/YMemoryBlock.h"

namespace Vst2
{
// The record is zeroed first, so fields not set here, such as initialDelay, start at 0 until a
// derived class fills them.
YVstEffectBase::YVstEffectBase(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams)
    : m_effect{}, m_host(host)
{
    m_effect.magic = kEffectMagic;
    m_effect.dispatcher = &DispatcherEntry;
    m_effect.process = &ProcessEntry;
    m_effect.setParameter = &SetParameterEntry;
    m_effect.getParameter = &GetParameterEntry;
    m_effect.numPrograms = numPrograms;
    m_effect.numParams = numParams;
    m_effect.numInputs = 1;
    m_effect.numOutputs = 2;
    // Without effFlagsProgramChunks, Dispatch refuses both chunk requests, and without
    // effFlagsIsSynth it reports the effect category. A derived class that saves state or is an
    // instrument has to add those flags to the record.
    m_effect.flags = effFlagsCanReplacing;
    m_effect.ioRatio = 1.0f;
    // The way back from the record to the object. FromAEffect casts this void pointer to
    // YVstEffectBase*, so it must be stored from exactly that type; the address of a derived
    // object or of another of its bases may differ.
    m_effect.object = this;
    m_effect.uniqueID = kNoEffectID;
    m_effect.version = 1;
    m_effect.processReplacing = &ProcessReplacingEntry;
}

YVstEffectBase::~YVstEffectBase() = default;

YVstEffectBase* YVstEffectBase::FromAEffect(AEffect* effect) noexcept
{
    // The magic is compared before object is trusted as a pointer. The entries answer a null
    // result with 0 or by doing nothing.
    if (effect == nullptr || effect->magic != kEffectMagic)
        return nullptr;
    return static_cast<YVstEffectBase*>(effect->object);
}

std::string YVstEffectBase::CutText(const YString& text, size_t size)
{
    // Without this, size - 1 below would wrap round to the largest size_t and nothing would be
    // cut.
    if (size == 0)
        return {};
    const YSharedMemoryBlock bytes = text.ToUTF8Buffer(false);
    const auto* data = static_cast<const char*>(bytes.GetData());
    size_t length = bytes.GetSize() > 0 ? static_cast<size_t>(bytes.GetSize()) : 0;
    if (length > size - 1)
    {
        // One byte is kept for the terminating zero. data[length] is the first byte dropped: if it
        // continues a character, that character began earlier and has to go as a whole. With size
        // 8 and six ASCII letters followed by a two-byte character, length goes from 8 to 7,
        // data[7] is a continuation byte, and the result is the 6 letters.
        length = size - 1;
        // Never end inside a character: step back over continuation bytes.
        while (length > 0 && (static_cast<unsigned char>(data[length]) & 0xC0) == 0x80)
            --length;
    }
    return length > 0 ? std::string(data, length) : std::string();
}

void YVstEffectBase::CopyText(char* buffer, size_t size, const YString& text)
{
    if (buffer == nullptr || size == 0)
        return;
    // The cut text has at most size - 1 bytes, so the zero written after it still lies inside the
    // buffer.
    const std::string cut = CutText(text, size);
    if (!cut.empty())
        std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = 0;
}

namespace
{
// "Equalizer band 3 - Harmonics 3" without its caption, and with it shortened ("Eb3 - ...").
// Empty where the name has no caption.
YString WithoutCaption(const YString& name)
{
    // A name that begins with the separator (dash 0) counts as having no caption, like one without
    // a separator. For "Equalizer band 3 - Harmonics 3" dash is 16, so the 11 characters from 19
    // on remain: "Harmonics 3".
    const int32_t dash = name.FindNoCase(YString::FromLiteral(" - "), 0);
    return dash > 0 ? name.Mid(dash + 3, name.Length() - dash - 3) : YString();
}

YString WithShortCaption(const YString& name)
{
    const int32_t dash = name.FindNoCase(YString::FromLiteral(" - "), 0);
    if (dash <= 0)
        return YString();
    YString shortened;
    // True while the next character is to be kept: at the start of a word and after a digit.
    // Numbers therefore stay whole, and a letter right behind one is kept too: "Band 12b" becomes
    // "B12b".
    bool wordStart = true;
    for (int32_t i = 0; i < dash; ++i)
    {
        const char16_t c = name.CharAt(i);
        if (c == u' ')
            wordStart = true;
        else if (wordStart || (c >= u'0' && c <= u'9'))
        {
            shortened.Append(YString::FromChar(c));
            wordStart = c >= u'0' && c <= u'9';
        }
    }
    // Starts at the separator itself, so " - " and everything behind it stay as they were.
    shortened.Append(name.Mid(dash, name.Length() - dash));
    return shortened;
}
} // namespace

// Works on the cut texts, since those are what a host sees, but returns uncut names in the order
// given. Take bands 3 and 5, each with "Harmonics 3" and "Harmonics 4" behind "Equalizer band N -
// ". Each band's two names share their first 24 bytes. Without captions, "Harmonics 3" is wanted
// by both bands, so no name takes it; the short captions then give "Eb3 - Harmonics 3" and "Eb5 -
// Harmonics 3", which differ.
std::vector<YString> YVstEffectBase::DistinctParameterNames(const std::vector<YString>& names)
{
    // Starts as a copy, so a name for which neither form yields a free text keeps its full form.
    std::vector<YString> shown(names);
    std::vector<std::string> cuts;
    std::map<std::string, int32_t> uses;
    for (const YString& name : names)
        ++uses[cuts.emplace_back(CutText(name, ParameterTextSize))];
    std::vector<size_t> shared;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (uses[cuts[i]] > 1)
            shared.push_back(i);
    }
    // Each form in turn: a name takes it where no other name shows or takes the same text.
    for (YString (*form)(const YString&) : {&WithoutCaption, &WithShortCaption})
    {
        // Candidates are all counted before one is given out. Otherwise the first of two names
        // wanting the same text would take it, and the result would depend on their order.
        std::map<std::string, int32_t> wanted;
        std::vector<std::string> tried(names.size());
        for (size_t i : shared)
        {
            const YString candidate = form(names[i]);
            if (!candidate.IsEmpty())
                ++wanted[tried[i] = CutText(candidate, ParameterTextSize)];
        }
        std::vector<size_t> left;
        for (size_t i : shared)
        {
            // uses still holds the original cut texts, including those of names already changed,
            // so a new text can't match what another parameter had at the start.
            if (!tried[i].empty() && wanted[tried[i]] == 1 && uses.count(tried[i]) == 0)
            {
                shown[i] = form(names[i]);
                // Marks the text as taken, so the next form can't give it to another name.
                ++uses[tried[i]];
            }
            else
                left.push_back(i);
        }
        // The next form sees just the names still without a text of their own; those already
        // settled aren't changed again.
        shared.swap(left);
    }
    return shown;
}

VstIntPtr YVstEffectBase::ParameterText(VstInt32 opcode, VstInt32 index, char* text)
{
    if (text == nullptr)
        return 0;
    // Leaves the host an empty string when the index is refused or the operation ends before
    // CopyText. The return value is 0 in every case, so the text is the whole answer.
    text[0] = 0;
    if (index < 0 || index >= m_effect.numParams)
        return 0;
    YString value;
    if (opcode == effGetParamLabel)
        value = GetParameterLabel(index);
    else if (opcode == effGetParamDisplay)
        value = GetParameterDisplay(index);
    else
        value = GetParameterName(index);
    CopyText(text, ParameterTextSize, value);
    return 0;
}

VstIntPtr YVstEffectBase::PinProperties(bool input, VstInt32 index, VstPinProperties* properties)
{
    if (properties == nullptr)
        return 0;
    PinInfo pin;
    const bool known = input ? GetInputProperties(index, pin) : GetOutputProperties(index, pin);
    if (!known)
        return 0;
    // Both labels come from the same text, cut to 63 bytes here and to 7 for the short one. An
    // unknown pin returns earlier and leaves the host's record as it was.
    CopyText(properties->label, PinLabelSize, pin.label);
    CopyText(properties->shortLabel, PinShortLabelSize, pin.label);
    properties->flags = pin.flags;
    properties->arrangementType = pin.arrangementType;
    return 1;
}

VstIntPtr YVstEffectBase::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    switch (opcode)
    {
    case effOpen:
        Open();
        return 0;
    case effGetProgramName:
        if (ptr != nullptr)
            static_cast<char*>(ptr)[0] = 0;
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return ParameterText(opcode, index, static_cast<char*>(ptr));
    case effSetSampleRate:
        m_sampleRate = opt;
        SetSampleRate(opt);
        return 0;
    case effSetBlockSize:
        // Stored before the virtual call, so an override that reads GetBlockSize gets the new
        // size.
        m_blockSize = static_cast<VstInt32>(value);
        SetBlockSize(m_blockSize);
        return 0;
    case effMainsChanged:
        if (value != 0)
            Resume();
        else
            Suspend();
        return 0;
    case effEditGetRect:
        if (ptr == nullptr)
            return 0;
        return EditGetRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        // The Display* some hosts pass in value is not used: the editor has its own
        // connection.
        return EditOpen(ptr) ? 1 : 0;
    case effEditClose:
        EditClose();
        return 0;
    case effEditIdle:
        EditIdle();
        return 0;
    case effEditKeyDown:
    case effEditKeyUp:
    {
        VstKeyCode key{};
        key.character = index;
        key.virt = static_cast<uint8_t>(value);
        // The host passes the modifier bits as a float; a value that is no byte (NaN
        // included) carries no modifier rather than an undefined conversion.
        key.modifier = opt >= 0.0f && opt < 256.0f ? static_cast<uint8_t>(opt) : 0;
        return EditKey(key, opcode == effEditKeyDown) ? 1 : 0;
    }
    case effGetChunk:
        // Past this check the host's pointer is cleared before GetChunk runs, so a state that
        // can't be given leaves null there rather than an old address. A nonzero index asks for
        // the preset.
        if (ptr == nullptr || (m_effect.flags & effFlagsProgramChunks) == 0)
            return 0;
        *static_cast<void**>(ptr) = nullptr;
        return GetChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        // The upper limit is 16 << 20, that is 16777216 bytes; a state of exactly that size is
        // still taken.
        if (ptr == nullptr || value <= 0 || value > MaximumChunkSize ||
            (m_effect.flags & effFlagsProgramChunks) == 0)
            return 0;
        return SetChunk(ptr, value, index != 0);
    case effProcessEvents:
        if (ptr != nullptr && static_cast<VstEvents*>(ptr)->numEvents >= 0)
            ProcessEvents(*static_cast<VstEvents*>(ptr));
        return 1;
    case effCanBeAutomated:
        return 1;
    case effGetInputProperties:
    case effGetOutputProperties:
        return PinProperties(opcode == effGetInputProperties, index,
                             static_cast<VstPinProperties*>(ptr));
    case effGetPlugCategory:
        return (m_effect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategEffect;
    case effSetSpeakerArrangement:
        return SetSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                     static_cast<VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case effGetEffectName:
        // CopyText ignores a null buffer, so the getter may run without one; the answer tells
        // whether there was a buffer to fill.
        CopyText(static_cast<char*>(ptr), EffectNameSize, GetEffectName());
        return ptr != nullptr ? 1 : 0;
    case effGetVendorString:
        CopyText(static_cast<char*>(ptr), VendorTextSize, GetVendorString());
        return ptr != nullptr ? 1 : 0;
    case effGetProductString:
        CopyText(static_cast<char*>(ptr), VendorTextSize, GetProductString());
        return ptr != nullptr ? 1 : 0;
    case effGetVendorVersion:
        return GetVendorVersion();
    case effCanDo:
        return ptr != nullptr ? CanDo(static_cast<const char*>(ptr)) : 0;
    case effGetTailSize:
        return 0;
    case effGetVstVersion:
        return kVstVersion;
    case effGetSpeakerArrangement:
        // The host may pass two places for arrangement pointers. Both are set to null along with
        // the answer 0, so it finds no leftover pointer in either.
        if (value != 0)
            *reinterpret_cast<VstSpeakerArrangement**>(value) = nullptr;
        if (ptr != nullptr)
            *static_cast<VstSpeakerArrangement**>(ptr) = nullptr;
        return 0;
    case effSetTotalSampleToProcess:
        return value;
    default:
        // Programs, bypass, editor keys and knobs, MIDI programs, shell plug-ins,
        // 64-bit processing and every other request: not supported.
        return 0;
    }
}

VstIntPtr YVstEffectBase::DispatcherEntry(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt)
{
    YVstEffectBase* self = FromAEffect(effect);
    if (self == nullptr)
        return 0;
    // Handled before Dispatch, so no member function is running on the object when it is deleted.
    // The inner lambda copies self because it may run after this call has returned, when a
    // reference to the local would no longer be valid.
    if (opcode == effClose)
    {
        // The effect's windows and, with the last effect, the window system go with it: under
        // the GUI lock, whichever thread the host closes from. When another host thread keeps
        // the lock (it may be waiting for this one), its holder deletes the effect as it lets
        // go; the host no longer calls it either way.
        YRunGuarded("YVstEffectBase::Close",
                    [&] { YRunWithGuiLock([self] { delete self; }, YGuiLocker::CloseWait); });
        return 1;
    }
    // Remains the answer if the guarded call ends before assigning a result.
    VstIntPtr result = 0;
    YRunGuarded("YVstEffectBase::Dispatch",
                [&] { result = self->Dispatch(opcode, index, value, ptr, opt); });
    return result;
}

void YVstEffectBase::ProcessEntry(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
    YVstEffectBase* self = FromAEffect(effect);
    if (self == nullptr || frames <= 0)
        return;
    YRunGuarded("YVstEffectBase::Process", [&] { self->Process(inputs, outputs, frames); });
}

void YVstEffectBase::ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                           VstInt32 frames)
{
    YVstEffectBase* self = FromAEffect(effect);
    if (self == nullptr || frames <= 0)
        return;
    YRunGuarded("YVstEffectBase::ProcessReplacing",
                [&] { self->ProcessReplacing(inputs, outputs, frames); });
}

void YVstEffectBase::SetParameterEntry(AEffect* effect, VstInt32 index, float value)
{
    YVstEffectBase* self = FromAEffect(effect);
    // The limit is read from the record on each call, so a changed numParams takes effect at once.
    // With 10 parameters, indices 0 to 9 pass.
    if (self == nullptr || index < 0 || index >= effect->numParams)
        return;
    YRunGuarded("YVstEffectBase::SetParameter", [&] { self->SetParameter(index, value); });
}

float YVstEffectBase::GetParameterEntry(AEffect* effect, VstInt32 index)
{
    YVstEffectBase* self = FromAEffect(effect);
    if (self == nullptr || index < 0 || index >= effect->numParams)
        return 0.0f;
    float value = 0.0f;
    YRunGuarded("YVstEffectBase::GetParameter", [&] { value = self->GetParameter(index); });
    return value;
}

VstIntPtr YVstEffectBase::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    if (m_host == nullptr)
        return 0;
    // The record's address tells the host which effect is calling.
    return m_host(&m_effect, opcode, index, value, ptr, opt);
}

VstInt32 YVstEffectBase::GetHostVersion()
{
    const VstIntPtr version = CallHost(audioMasterVersion);
    // Covers a missing callback as well, since CallHost answers 0 then; version comparisons
    // therefore see the oldest host.
    return version == 0 ? 1 : static_cast<VstInt32>(version);
}

void YVstEffectBase::SendAutomation(VstInt32 index, float value)
{
    CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstTimeInfo* YVstEffectBase::GetTimeInfo(VstInt32 mask)
{
    // The mask travels in value, and the host's answer is a pointer carried as an integer. The
    // record belongs to the host and must not be freed here.
    return reinterpret_cast<VstTimeInfo*>(CallHost(audioMasterGetTime, 0, mask));
}

bool YVstEffectBase::IOChanged()
{
    return CallHost(audioMasterIOChanged) != 0;
}

bool YVstEffectBase::SizeWindow(VstInt32 width, VstInt32 height)
{
    // The width travels in index and the height in value.
    return CallHost(audioMasterSizeWindow, width, height) != 0;
}

void YVstEffectBase::WantEvents(VstInt32 filter)
{
    CallHost(audioMasterWantMidi, 0, filter);
}
} // namespace Vst2
