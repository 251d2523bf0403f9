#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YString.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"

class YButton;
class YCaptionButton;
class YContainer;
class YKorvantaShellEditor;
class YProgressWindow;
class YSelector;
class YSwitcher;
class YTexturedStyle;
class YXMLItem;
struct YCaptionButtonClickParams;

// The shell's frame around the effect's editor: the caption with the product and its version,
// the channel-mode and settings caption buttons and the control bar along the bottom
// (upsampling, automatic gain, Set, slots A to H, A/B, Morph, copy and paste). It answers the
// shell's editor requests (the slot selector, the editor after a morph step, the morph's
// window and question) and holds the shell's companion of the open editor. It lives as long
// as the editor's contents.
class YShellEditorFrame : public YEventTarget, public YShellEditorHooks, public YMorphDialog
{
public:
    static constexpr const char* ProductName = "Vellumbra";
    // A measurement's steps and the time each lets the audio run.
    static constexpr int32_t MeasurementSteps = 40;
    static constexpr int32_t StepInterval = 100; // ms
    // The time a preset of the batch lets the audio run.
    static constexpr int32_t PresetMeasurementSteps = 50;

    YShellEditorFrame(YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor& editor);
    ~YShellEditorFrame() override;
    YShellEditorFrame(const YShellEditorFrame&) = delete;
    YShellEditorFrame& operator=(const YShellEditorFrame&) = delete;

    // The open editor's frame of the shell, or null.
    static YShellEditorFrame* Of(const YKorvantaAudioEffectPlugin& shell);

    // The caption, its buttons and the control bar, after the adapter's own contents.
    void Build();

    YKorvantaAudioEffectPlugin& GetShell() const noexcept { return m_shell; }
    YAudioPlugin::YEditor& GetEditor() const noexcept { return m_editor; }
    YKorvantaShellEditor& GetCompanion() const noexcept { return *m_companion; }
    YContainer* GetBar() const noexcept { return m_bar; }
    YSelector* GetSlotSelector() const noexcept { return m_slotSelector; }
    YSwitcher* GetUpsamplingSwitcher() const noexcept { return m_upsamplingSwitcher; }
    YCaptionButton* GetChannelModeButton() const noexcept { return m_channelModeButton; }
    // The window the morph runs in while it is open, else null.
    YWindow* GetMorphWindow() const noexcept { return m_morphWindow.get(); }

    // The bar's handlers.
    void OnChannelModeClick(const YCaptionButtonClickParams& params);
    void OnSettingsClick(const YCaptionButtonClickParams& params);
    void OnUpsamplingChange(const YOnNotifyParams& params);
    void OnAGCChange(const YOnNotifyParams& params);
    void OnSetAGCButton(const YOnClickParams& params);
    void OnSlotChange(const YOnNotifyParams& params);
    void OnABButton(const YOnClickParams& params);
    void OnMorphButton(const YOnClickParams& params);
    void OnCopyButton(const YOnClickParams& params);
    void OnPasteButton(const YOnClickParams& params);

    // The "Set" command: the output gain corrected by what the automatic gain measures, at
    // once while it runs, else over a measurement of its own.
    void ComputeOptimalOutputGain();
    // Every preset of the plug-in's file measured and corrected in turn.
    void ProcessPresets();
    // Ends the running measurement or preset batch unreported, as the editor closes: its
    // progress window goes with what its steps hold, so "Set" applies nothing and leaves the
    // automatic gain as it was (presets the batch corrected stay so). Nothing without one.
    void EndMeasurement();

    // YShellEditorHooks
    void RefreshSlotSelector() override;
    void UpdateEditor() override;
    void EditorClosed() override;
    // YMorphDialog
    void ShowMorph(YKorvantaAudioEffectPlugin::ABCDMorph& morph,
                   std::function<void(int32_t result)> then) override;
    void AskQuestion(const YString& text, std::function<void(bool yes)> then) override;

    // Called on the GUI thread as each wait of a measurement begins, with the wait's number
    // from 1; lets tests feed the audio the wait stands for and move the clock.
    static inline std::function<void(int32_t step)> measurementStepHook;

private:
    // The channel-mode button shows the shell's caption for the mode.
    void FollowChannelMode();
    void OnRefreshPosted(const YOnNotifyParams& params);
    YKorvantaAudioEffectPlugin& m_shell;
    YAudioPlugin::YEditor& m_editor;
    std::unique_ptr<YKorvantaShellEditor> m_companion;
    YContainer* m_bar = nullptr;
    YSelector* m_slotSelector = nullptr;
    YSwitcher* m_upsamplingSwitcher = nullptr;
    YCaptionButton* m_channelModeButton = nullptr;
    YButton* m_setButton = nullptr;
    // The morph's window while it shows.
    std::unique_ptr<YWindow> m_morphWindow;
    YEvent<YOnNotifyParams> m_refreshEvent;
};

// A textured style with the user's settings: the style file they name or the next that
// loads, else the built-in style. No failure passes on; it goes to the debug log, and the
// window system's set-up then loads the installed definition.
std::unique_ptr<YTexturedStyle> YMakeShellStyle(const YXMLItem& settings);

// Installs the shell's editor (once the GUI's editor hook is installed).
void YInstallShellEditor();
