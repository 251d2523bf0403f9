#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventTarget.h"
#include "foundation/YRelaxedAtomic.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginLocks.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

// The saved state and the standard settings.

namespace
{

// The version a state without "Version" was written by.
constexpr int32_t UnversionedStateVersion = 0x50300;
constexpr int32_t DefaultLFOBlockSize = 256;

// Integers and switches that are written only when not zero.
void WriteNonZero(YXMLItem& node, const YString& name, int32_t value)
{
    if (value != 0)
        node.SetIntAttribute(name, value);
    else
        node.RemoveAttribute(name);
}

// The switches and numbers below are read by blocks and MIDI on the audio thread while a load
// writes them: relaxed accesses. A save leaves them alone.
void StoreNonZero(const YXMLArchive& archive, const YString& name, int32_t& value)
{
    if (archive.IsReading())
        YRelaxedStore(value, archive.ReadInt32(name, 0));
    else
        WriteNonZero(*archive.Item, name, YRelaxedLoad(value));
}

void StoreNonZero(const YXMLArchive& archive, const YString& name, bool& value)
{
    int32_t number = YRelaxedLoad(value) ? 1 : 0;
    StoreNonZero(archive, name, number);
    if (archive.IsReading())
        YRelaxedStore(value, number != 0);
}

// The instance locks the state is stored under. A save only reads: it holds the editor lock,
// which every load, random setting and processing set-up holds too but no block needs, so
// blocks run on while a host saves and a save never meets a load half done. A load holds all
// three, so no block runs on what it replaces.
YPluginInstanceLocker StateLocker(YPluginInstanceLocks& locks, bool saving)
{
    if (saving)
        return YPluginInstanceLocker(locks, YPluginInstanceLocks::Editor,
                                     YPluginInstanceLocks::Editor);
    return YPluginInstanceLocker(locks);
}

} // namespace

void YAudioEffectPluginToAudioPluginAdapter::Store(YPluginStoreContext& context)
{
    bool finish = false;
    lastStoreFailed = !YRunGuarded(
        "YAudioEffectPluginToAudioPluginAdapter::Store",
        [&]
        {
            if (context.node == nullptr)
                throw YException("No settings to store.");
            YXMLItem& node = *context.node;
            const YXMLArchive archive{static_cast<uint8_t>(context.saving != 0 ? 1 : 0), &node};
            const bool reading = archive.IsReading();

            // The multiparameter editors show what is about to be replaced.
            if (reading)
                CloseMultiParameterEditors();

            // The attributes below and the settings are stored under the state's locks in one
            // go, so that saves and loads on any threads each meet the whole state of one
            // moment.
            const YPluginInstanceLocker held = StateLocker(locks, !reading);
            if (reading)
                queueState.version =
                    static_cast<uint32_t>(archive.ReadInt32("Version", UnversionedStateVersion));
            else
                node.SetIntAttribute("Version", static_cast<int32_t>(StateVersion));

            if (!reading)
                node.SetAttribute("ChannelMode", YGetChannelModeText(requestedChannelMode));
            else if (node.HasAttribute("ChannelMode"))
                requestedChannelMode = YParseChannelMode(node.GetAttribute("ChannelMode", ""));

            if (requestedChannelMode == Surround)
            {
                if (!reading)
                {
                    YString text;
                    for (bool on : requestedSurroundChannels)
                        text.AppendAnsi(on ? "1" : "0");
                    node.SetAttribute("SurroundChannelsEnable", text);
                }
                else if (node.HasAttribute("SurroundChannelsEnable"))
                {
                    const YString text = node.GetAttribute("SurroundChannelsEnable", "");
                    for (int32_t k = 0; k < SurroundChannels && k < text.Length(); ++k)
                        requestedSurroundChannels[k] = text.CharAt(k) != u'0';
                }
            }

            if (reading)
            {
                if (node.HasAttribute("EnableSurroundProcessing"))
                    requestedChannelMode = archive.ReadInt32("EnableSurroundProcessing", 0) != 0
                                               ? Surround
                                               : LeftRight;
                // Surround needs at least three channels per bus. Only a restore falls back:
                // a save never changes the mode that runs.
                if (requestedChannelMode == Surround && GetChannelsPerBus() < 3)
                    requestedChannelMode = LeftRight;
            }

            StoreNonZero(archive, "ControllersEnabled", controllersEnabled);
            StoreNonZero(archive, "NoteControllersEnabled", noteControllersEnabled);

            {
                const YXMLArchive trigger{archive.Direction,
                                          node.GetOrAddSubItem("PreviousNextPresetController")};
                StoreNonZero(trigger, "Enabled", presetSwitchTrigger.enabled);
                StoreNonZero(trigger, "Controller", presetSwitchTrigger.controller);
                StoreNonZero(trigger, "Channel", presetSwitchTrigger.channel);
            }

            bool bypassed = GetBypass();
            StoreNonZero(archive, "Bypass", bypassed);
            if (reading)
                SetBypass(bypassed);
            if (reading)
                maxLFOBlockSize = archive.ReadInt32("MaxLFOBlockSize", DefaultLFOBlockSize);
            else
                archive.WriteIntegerOrRemove("MaxLFOBlockSize", maxLFOBlockSize,
                                             DefaultLFOBlockSize);

            const bool stored = StoreSettingsUnderLocks(context);
            finish = stored || !reading;
            if (!stored)
                throw YException("The settings could not be stored.");
        });
    if (finish)
        FinishStoreSettings(context);
}

bool YAudioEffectPluginToAudioPluginAdapter::LoadSettings(YXMLItem& node)
{
    YPluginStoreContext context{0, &node};
    return StoreHeld([&] { StoreSettings(context); });
}

bool YAudioEffectPluginToAudioPluginAdapter::SaveSettings(YXMLItem& node)
{
    YPluginStoreContext context{1, &node};
    return StoreHeld([&] { StoreSettings(context); });
}

void YAudioEffectPluginToAudioPluginAdapter::StoreSettings(YPluginStoreContext& context)
{
    if (StoreSettingsUnderLocks(context) || (context.node != nullptr && context.saving != 0))
        FinishStoreSettings(context);
}

bool YAudioEffectPluginToAudioPluginAdapter::StoreSettingsUnderLocks(YPluginStoreContext& context)
{
    lastStoreFailed = false;
    if (context.node == nullptr)
    {
        lastStoreFailed = true;
        return false;
    }
    YXMLItem& node = *context.node;
    const bool saving = context.saving != 0;
    const bool stored = YRunGuarded(
        "YAudioEffectPluginToAudioPluginAdapter::StoreSettings",
        [&]
        {
            const YPluginInstanceLocker held = StateLocker(locks, saving);
            if (saving)
            {
                // The parameter values of one moment: blocks go on meanwhile and may move them
                // while the effect writes its part.
                YXMLItem values("settings");
                if (effect != nullptr)
                {
                    for (int32_t i = 0; i < effect->parameters.recordCount; ++i)
                        YPlugin::SaveParameter(values, effect->parameters.records[i], false);
                }
                if (saveSerialisationHook != nullptr)
                    saveSerialisationHook(*this);
                if (effect != nullptr)
                {
                    effect->SaveSettings(&node);
                    for (const YAttribute* value : values.GetAttributes())
                        node.SetAttribute(value->name, value->value);
                }
                StoreStandardSettings(context);
                return;
            }
            if (effect != nullptr)
                effect->LoadSettings(&node);
            StoreStandardSettings(context);
            interpolationReset = true;
            InitProcessing();
        });
    lastStoreFailed = !stored;
    return stored;
}

void YAudioEffectPluginToAudioPluginAdapter::FinishStoreSettings(YPluginStoreContext& context)
{
    YAudioPlugin::Store(context);
    if (context.saving == 0)
        ActualiseAfterLoading();
}

void YAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings(YPluginStoreContext& context)
{
    // Each part on its own: a damaged one leaves the others to load.
    const char* where = "YAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings";
    YRunGuarded(where, [&] { StoreControllers(context); });
    YRunGuarded(where, [&] { StoreMultiParameters(context); });
    YRunGuarded(where, [&] { StoreActivePresets(context); });
    YRunGuarded(where,
                [&]
                {
                    presetManager.SerializeCurrentPresetIndex(YXMLArchive{
                        static_cast<uint8_t>(context.saving != 0 ? 1 : 0), context.node});
                });
}

void YAudioEffectPluginToAudioPluginAdapter::StoreControllers(YPluginStoreContext& context)
{
    YStoreControllers(*this, *context.node, context.saving == 0);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreMultiParameters(YPluginStoreContext& context)
{
    YStoreMultiParameters(*this, *context.node, context.saving == 0);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreActivePresets(YPluginStoreContext& context)
{
    YXMLItem& node = *context.node;
    if (context.saving != 0)
    {
        YXMLItem& element = *node.GetOrAddSubItem("ActivePreset");
        WriteNonZero(element, "Edit", activePresetsEdit ? 1 : 0);
        WriteNonZero(element, "CurrentActivePreset", currentActivePreset);
        return;
    }
    YXMLItem* element = node.FindSubItem("ActivePreset");
    if (element == nullptr)
    {
        activePresetsEdit = true;
        return;
    }
    const YXMLArchive archive{0, element};
    activePresetsEdit = archive.ReadInt32("Edit", 0) != 0;
    currentActivePreset = archive.ReadInt32("CurrentActivePreset", 0);
}
