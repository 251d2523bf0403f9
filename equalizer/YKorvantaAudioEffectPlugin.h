#pragma once

#include <cstdint>

#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YXMLItem.h"

class YEqualizerAudioEffectPlugin;

// The maker's shell around the effect adapter: the plug-in object the host interfaces create.
// It applies the user's upsampling and channel-mode choices and keeps the settings slots.
class YKorvantaAudioEffectPlugin : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    static constexpr int32_t SettingsSlotCount = 8;

    YKorvantaAudioEffectPlugin() = default;

    // The adapter's Initialize, then the initial settings go into every settings slot. Every
    // failure stays inside: the caller tells success by the effect being there.
    void Initialize(const YString& productName, const YString& makerName,
                    YPluginInterfaceFunction function, const YSize* editorSize);

    // Applies the upsampling setting and the high-quality flag to the equalizer, the
    // upsamplers' minimum-phase filters and the plug-in's factor, then sets processing up.
    void UpdateUpsamplingFactor();
    // Shows the requested channel mode's short name on the channel-mode menu item.
    void UpdateChannelModeCaption();
    // The menu's chosen channel mode (none for -1) becomes the requested one.
    void ApplyChannelModeMenu();
    // The short name of a channel mode ("L+R" for a mode outside the table).
    static YString GetChannelModeShortName(int32_t mode);

    // Stored by the shell as "upsampling".
    int32_t upsamplingSetting = 1;
    // The channel-mode menu item (its caption, while the editor shows it) and the menu's
    // chosen index.
    bool hasChannelModeMenuItem = false;
    YString channelModeCaption;
    int32_t channelModeMenuChoice = -1;
    YXMLItem settingsSlots[SettingsSlotCount];

    // After the adapter's part, the upsamplers' minimum-phase filters follow the effect's mode.
    void InitProcessing_LockedPart() override;
    // A mode chosen in the editor reaches the upsamplers on the next idle call.
    void ProcessUpdate() override;

private:
    YEqualizerAudioEffectPlugin* Equalizer() const noexcept;
    // The upsamplers that exist filter with their minimum-phase filters unless the mode is
    // Linear-phase, which brings its own anti-aliasing; those whose flag changes are built
    // again. The caller holds the instance locks.
    void ApplyMinimumPhaseFlags(int32_t mode);

    int32_t m_flagsMode = -1; // the mode the upsamplers' flags were set for
};
