/*
 * Connects the user's upsampling and channel-mode choices to the hosted equalizer and the
 * adapter's processing set-up. ApplyMinimumPhaseFlags is the shared step: UpdateUpsamplingFactor,
 * InitProcessing_LockedPart and ProcessUpdate all reach it, and m_flagsMode records the mode it
 * last ran for, so that idle calls can tell when it must run again. Channel-mode changes go
 * through requestedChannelMode, from which the menu caption is derived.
 */
#include "equalizer/YKorvantaAudioEffectPlugin.h"

#include <algorithm>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YDebugLog.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"

namespace
{
// Indexed by channel mode, so the order must follow the modes; a mode added without a name would
// leave a null pointer here.
constexpr const char* ChannelModeShortNames[YAudioPlugin::ChannelModeCount] = {
    "L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1",
};
// The equalizer's mode that adds its own anti-alias filter when upsampling.
constexpr int32_t LinearPhaseMode = 1;
} // namespace

void YKorvantaAudioEffectPlugin::Initialize(const YString& productName, const YString& makerName,
                                            YPluginInterfaceFunction function,
                                            const YSize* editorSize)
{
    YRunGuarded("YKorvantaAudioEffectPlugin::Initialize",
                [&]
                {
                    // Comes first: if it throws, the guarded function ends here and the slots stay
                    // as they were.
                    YAudioEffectPluginToAudioPluginAdapter::Initialize(productName, makerName,
                                                                       function, editorSize);
                    YPluginStoreContext context{1, &settingsSlots[0]};
                    StoreSettings(context);
                    // Slot 0 has just been written; slots 1 to 7 become copies of it.
                    for (int32_t slot = 1; slot < SettingsSlotCount; ++slot)
                        settingsSlots[slot].Assign(settingsSlots[0]);
                });
}

// Null when there is no effect as well as when it is of another type, so callers check the result.
YEqualizerAudioEffectPlugin* YKorvantaAudioEffectPlugin::Equalizer() const noexcept
{
    return dynamic_cast<YEqualizerAudioEffectPlugin*>(effect);
}

void YKorvantaAudioEffectPlugin::ApplyMinimumPhaseFlags(int32_t mode)
{
    const bool minimumPhase = mode != LinearPhaseMode;
    for (int32_t slot = 0; slot < ChannelSlots; ++slot)
    {
        YUpsampler* upsampler = ExistingUpsampler(slot);
        // Filters are rebuilt only where the flag changes: going from mode 0 to 2 rebuilds
        // nothing, while going to 1 clears the flag and rebuilds.
        if (upsampler != nullptr && upsampler->iirEnabled != minimumPhase)
        {
            upsampler->iirEnabled = minimumPhase;
            upsampler->UpdateFilters();
        }
    }
    m_flagsMode = mode;
}

void YKorvantaAudioEffectPlugin::UpdateUpsamplingFactor()
{
    YRunGuarded(
        "UpdateUpsamplingFactor",
        [&]
        {
            if (YEqualizerAudioEffectPlugin* equalizer = Equalizer())
            {
                // The audio thread filters with these upsamplers and this equalizer.
                YPluginInstanceLocker held(locks);
                // Linear-phase upsampling gives the equalizer a factor of 1 whatever the setting;
                // otherwise a setting of 4 gives 4, and 0 or less gives 1.
                equalizer->equalizer.upsamplingFactor =
                    linearPhaseUpsampling ? 1 : std::max(upsamplingSetting, 1);
                // Takes the mode from the parameter record, while the other callers use
                // equalizer.mode. If the two differ, ProcessUpdate sees it against m_flagsMode and
                // sets the flags again.
                ApplyMinimumPhaseFlags(
                    equalizer->records[YEqualizerAudioEffectPlugin::Mode].enumeration.valueIndex);
            }
            // A new quality with the same factor also needs a new set-up.
            if (std::max(upsamplingSetting, 1) != GetUpsamplingFactor())
                SetUpsamplingFactor(upsamplingSetting);
            else
                InitProcessing();
            UpdateChannelModeCaption();
        });
}

// Takes no lock itself, so the caller must hold the instance locks. The flags are applied without
// comparing m_flagsMode, so an upsampler that is new gets its flag even when the mode is
// unchanged.
void YKorvantaAudioEffectPlugin::InitProcessing_LockedPart()
{
    YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart();
    YRunGuarded("YKorvantaAudioEffectPlugin::InitProcessing_LockedPart",
                [&]
                {
                    if (YEqualizerAudioEffectPlugin* equalizer = Equalizer())
                        ApplyMinimumPhaseFlags(equalizer->equalizer.mode);
                });
}

void YKorvantaAudioEffectPlugin::ProcessUpdate()
{
    YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate();
    YRunGuarded("YKorvantaAudioEffectPlugin::ProcessUpdate",
                [&]
                {
                    YEqualizerAudioEffectPlugin* equalizer = Equalizer();
                    // Checked before locking, so that idle calls without a mode change don't hold
                    // up the audio thread.
                    if (equalizer == nullptr || equalizer->equalizer.mode == m_flagsMode)
                        return;
                    YPluginInstanceLocker held(locks);
                    ApplyMinimumPhaseFlags(equalizer->equalizer.mode);
                });
}

YString YKorvantaAudioEffectPlugin::GetChannelModeShortName(int32_t mode)
{
    return YString::FromLiteral(
        ChannelModeShortNames[mode >= 0 && mode < ChannelModeCount ? mode : LeftRight]);
}

void YKorvantaAudioEffectPlugin::UpdateChannelModeCaption()
{
    if (!hasChannelModeMenuItem)
        return;
    const YString shortName = GetChannelModeShortName(requestedChannelMode);
    // An unchanged caption returns here, which spares the editor window a redraw.
    if (YStringConversion::CompareNoCase(channelModeCaption, 0, shortName, 0, YCompareWhole) == 0)
        return;
    channelModeCaption = shortName;
    YInvalidateDisplay(editorWindow);
}

void YKorvantaAudioEffectPlugin::ApplyChannelModeMenu()
{
    if (channelModeMenuChoice < 0)
        return;
    // Set before the two calls below, since the caption is made from it.
    requestedChannelMode = channelModeMenuChoice;
    InitProcessing();
    UpdateChannelModeCaption();
}
