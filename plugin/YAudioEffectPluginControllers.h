#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YRelaxedAtomic.h"
#include "foundation/YString.h"
#include "plugin/YAudioEffectPluginModes.h"
#include "plugin/YPluginParameterRecord.h"

class YAudioPlugin;
class YAudioEffectPluginToAudioPluginAdapter;
class YXMLItem;

// Whether a channel setting (0 for any, else 1 to 16) takes events of the channel. The GUI
// sets such fields while the audio thread reads them, so the read is a relaxed atomic one.
inline bool YMatchesMIDIChannel(const int32_t& setting, int32_t channel) noexcept
{
    const int32_t own = YRelaxedLoad(setting);
    return own == 0 || own == channel;
}

// A MIDI controller: one controller number (or a pseudo number) on one channel or all drives
// one plug-in parameter through the range mapping. The audio thread reads the records without
// a lock; they change on the GUI thread or while a state is restored.
struct YAudioEffectPluginController
{
    // The pseudo controller numbers after the 128 MIDI controllers.
    static constexpr int32_t Aftertouch = 128;
    static constexpr int32_t PitchBend = 129;
    static constexpr int32_t NoteVelocity = 130;   // note-on and note-off
    static constexpr int32_t NoteOnVelocity = 131; // note-on only
    static constexpr int32_t LastController = NoteOnVelocity;

    YAudioEffectPluginController();

    bool IsEnabled() const noexcept { return enabledRecord.LoadOnOffValue() != 0; }
    void SetEnabled(bool on) noexcept { enabledRecord.StoreOnOffValue(on ? 1 : 0); }
    // The byte as stored; a restored state may hold values other than 0 and 1.
    int8_t GetEnabledByte() const noexcept { return enabledRecord.LoadOnOffValue(); }
    // Whether an event of the channel (1 to 16) and controller number drives it.
    bool Matches(int32_t channel, int32_t controller) const noexcept;
    // Channel and Controller as the audio thread reads them while the GUI may set them
    // (through relaxed stores).
    bool MatchesChannel(int32_t channel) const noexcept
    {
        return YMatchesMIDIChannel(Channel, channel);
    }
    int32_t GetController() const noexcept { return YRelaxedLoad(Controller); }
    // The parameter value for v (0 to 1).
    double Map(double v) const noexcept;
    // The MIDI settings' text of a value field in the target parameter's units; a typed text
    // sets the field (limited to 0 to 1) and is answered as it is.
    YString ValueFieldText(double& field, const YString& input);

    // Reads or writes one "Controller" element; written only for a controller found enabled,
    // so it says Enabled.
    void Store(YXMLItem& item, bool reading, YAudioEffectPluginToAudioPluginAdapter& adapter);

    YPluginParameterRecord enabledRecord;
    int32_t parameterIndex = 0; // negative while the stored name matches no parameter
    YString parameterName;      // the parameter's identifier
    YPluginParameterRecord valueRecord;
    YPluginParameterRecord maxValueRecord;
    YPluginParameterRecord rangeRecord;
    YRangeMode RangeMode = YRangeModeInterval;
    YPluginParameterRecord invertRecord;
    int32_t Channel = 0; // 0 any, else 1 to 16
    int32_t Controller = 1;
    YAudioPlugin* plugin = nullptr;
};

// A note controller: notes on one channel or all drive one parameter, as a pitch or as
// switches.
struct YAudioEffectPluginNoteController
{
    YAudioEffectPluginNoteController();

    bool IsEnabled() const noexcept { return enabledRecord.LoadOnOffValue() != 0; }
    void SetEnabled(bool on) noexcept { enabledRecord.StoreOnOffValue(on ? 1 : 0); }
    // The byte as stored; a restored state may hold values other than 0 and 1.
    int8_t GetEnabledByte() const noexcept { return enabledRecord.LoadOnOffValue(); }
    // Channel and Note as the audio thread reads them while the GUI may set them (through
    // relaxed stores).
    bool MatchesChannel(int32_t channel) const noexcept
    {
        return YMatchesMIDIChannel(Channel, channel);
    }
    int32_t GetNote() const noexcept { return YRelaxedLoad(Note); }
    YString ValueFieldText(double& field, const YString& input);

    // Reads or writes one "NoteController" element; written only for one found enabled.
    void Store(YXMLItem& item, bool reading, YAudioEffectPluginToAudioPluginAdapter& adapter);

    YPluginParameterRecord enabledRecord;
    YPluginParameterRecord valueRecord;
    YPluginParameterRecord maxValueRecord;
    int32_t parameterIndex = 0;
    YString parameterName;
    YNoteControllerMode Mode = YNoteControllerModeLogarithmic;
    YAudioPlugin* plugin = nullptr;
    int32_t Channel = 0;
    int32_t Note = 48;
};

// The "Controllers" and "NoteControllers" elements under the settings item. Reading disables
// every record without an element; writing leaves out the disabled ones.
void YStoreControllers(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& settings,
                       bool reading);
