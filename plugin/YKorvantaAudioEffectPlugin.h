#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YXMLItem.h"
#include "values/YValueNumber.h"

class YMorphDialog;
class YShellEditorHooks;
class YShellEditorInterface;

// The maker's shell around the effect adapter: the plug-in object the host interfaces create.
// It applies the user's upsampling and channel-mode choices and keeps eight settings slots,
// A to H, of which one is live; it switches between them and blends A to D (the ABCD morph).
//
// Threads: the slot switch, the morph and the saved state are serialised by the slot lock,
// which the audio thread never takes. A program change on the audio thread only records the
// slot it asks for; the update request thread makes the switch.
class YKorvantaAudioEffectPlugin : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    static constexpr int32_t SettingsSlotCount = 8;
    // Slot E: where OK on the morph may move the blended settings so that A to D stay.
    static constexpr int32_t MorphKeepingSlot = 4;
    // The editor mode used while the global configuration names none: "Knobs".
    static constexpr int32_t DefaultEditorMode = 1;

    class ABCDMorph;

    YKorvantaAudioEffectPlugin();
    ~YKorvantaAudioEffectPlugin() override;

    // The adapter's Initialize, then the initial settings go into every settings slot and the
    // update request thread starts. Every failure stays inside: the caller tells success by
    // the effect being there.
    void Initialize(const YString& productName, const YString& makerName,
                    YPluginInterfaceFunction function, const YSize* editorSize);

    // The saved state: "upsampling", "hqupsampling", "AGC", "PresetIndex" and a copy of every
    // slot but the current one ("Preset0" to "Preset7"), then the adapter's part. A restore
    // changes the shell's part only when the adapter took its part.
    using YAudioEffectPluginToAudioPluginAdapter::Store;
    void Store(YPluginStoreContext& context) override;

    // Passes the event on to the listeners; while an editor shows the slot selector, the
    // program modulo 8 becomes the pending slot, which the update request thread switches to.
    // Never waits and never allocates.
    void ProcessProgramChange(int32_t offset, double time, uint8_t channel,
                              uint8_t program) override;
    // The update request thread's pass: a pending preset step, then a pending slot unless the
    // slot lock is busy or a morph is open (both stay pending then).
    void OnAutomationUpdatePeriod() override;

    // The slot switch: the live settings go into the current slot and requestedSlot (clamped
    // to the slots) becomes current and live. A slot that does not load leaves the current
    // slot and the live settings as they were and goes back to the selector.
    void OnChangePreset();
    // The selector's choice: requestedSlot is set and switched to under the slot lock.
    void SelectSlot(int32_t slot);
    // The "A/B" button: back to the previous slot, or to B when there was none.
    void OnABButton();
    // The "Morph" button: the morph dialog blends A to D into the live settings; Cancel gives
    // back the settings of the moment it opened. Nothing without a morph dialog or while a
    // morph is open. Returns once the dialog shows; the rest follows its end.
    void OnPresetMorph();

    // Reads the user's style settings and lets the window system be set up with them; false
    // (after a warning) when that set-up failed.
    bool InitializeYWindows() override;
    // "Style.cfg" in the module's own data folder.
    static YString GetStyleSettingsPath();
    // The style settings from the file into the item, or on any read failure (a file of more
    // than a mebibyte or no regular file among them) exactly the default style's settings: the
    // installed style by its name, its colours its own.
    static void ReadStyleSettings(const YString& path, YXMLItem& settings);
    // Creates the window system with the style made from these settings; throws YException
    // when it cannot. Installed by the editor code; without it nothing is created. Atomic,
    // like the shell's editor below: plug-ins created on two host threads at once install the
    // same value while others read it.
    using WindowSystemSetUp = void (*)(const YXMLItem& styleSettings);
    static inline std::atomic<WindowSystemSetUp> windowSystemSetUp = nullptr;
    // The shell's editor, installed by the editor code when the library starts: it sets the
    // window system up, makes the editor window and builds and empties its contents. Without
    // it the plug-in's own editor road is taken.
    static inline std::atomic<YShellEditorInterface*> shellEditor = nullptr;
    YObject* CreateEditorControl() override;
    void CreateEditorContents() override;
    void DestroyEditorContents() override;
    void EndWithEditorContents() override;
    // The host closing the editor also ends what the editor waits for aside.
    void SetEditorOpen(bool open) override;
    // The open editor's frame (its controls, handlers and companion), made and deleted by
    // the shell's editor; null while no editor shows.
    YObject* editorFrame = nullptr;

    // Applies the upsampling setting and the high-quality flag to the effect, the
    // upsamplers' minimum-phase filters and the plug-in's factor, then sets processing up.
    void UpdateUpsamplingFactor() override;
    // Shows the requested channel mode's short name on the channel-mode menu item.
    void UpdateChannelModeCaption();
    // The menu's chosen channel mode (none for -1) becomes the requested one.
    void ApplyChannelModeMenu();
    // The short name of a channel mode ("L+R" for a mode outside the table).
    static YString GetChannelModeShortName(int32_t mode);

    // The slot whose settings are live, the one asked for (the selector's), and the one that
    // was current before the last switch (-1 for none). requestedSlot is read and written as a
    // relaxed atomic: the selector writes it without the slot lock and paints from it while a
    // host's load or the update thread's switch sets it.
    int32_t currentSlot = 0;
    int32_t requestedSlot = 0;
    int32_t previousSlot = -1;
    // Settings slots A to H as StoreSettings writes them. The current one is not authoritative
    // while it is current: the live settings are.
    YXMLItem settingsSlots[SettingsSlotCount];
    // Stored by the shell as "upsampling"; upsamplingValue edits it (1x to 4x).
    int32_t upsamplingSetting = 1; // bound to the editor's control: relaxed accesses
    YValueNumber<int, int, 1, 0> upsamplingValue;
    // The channel-mode menu item (its caption, while the editor shows it) and the menu's
    // chosen index.
    bool hasChannelModeMenuItem = false;
    YString channelModeCaption;
    int32_t channelModeMenuChoice = -1;

    // Set by the editor while its slot selector exists.
    std::atomic<bool> slotSelectorShown{false};
    // Installed by the editor while it exists (GUI thread); not owned.
    YShellEditorHooks* editorHooks = nullptr;
    YMorphDialog* morphDialog = nullptr;
    // The GUI objects the shell owns: the main menu, the plug-in settings window and the
    // channel-mode menu. The editor code makes them and clears a slot when its object goes;
    // the shell deletes what they still hold when it ends, on the GUI thread.
    YObject* mainMenu = nullptr;
    YObject* settingsWindow = nullptr;
    YObject* channelModeMenu = nullptr;

    // Serialises the slot switch, the morph and Store.
    YLock& SlotLock() noexcept { return m_slotLock; }

    // After the adapter's part, the upsamplers' minimum-phase filters follow the effect's mode.
    void InitProcessing_LockedPart() override;
    // A mode chosen in the editor reaches the upsamplers on the next idle call.
    void ProcessUpdate() override;

private:
    using UpsamplerFilters = YAudioEffectPlugin::UpsamplerFilters;
    // The upsamplers that exist filter with their minimum-phase filters unless the effect's
    // mode brings its own anti-aliasing; those whose flag changes are built again. Nothing for
    // an effect that has no say. The caller holds the instance locks.
    void ApplyMinimumPhaseFlags(UpsamplerFilters filters);
    // Under the slot lock. The live settings replace the slot's; false (the slot as it was)
    // when they could not be stored.
    bool StoreLiveSettingsInto(int32_t slot);
    // The switch under the slot lock; true when another slot became current.
    bool SwitchSlotLocked();
    void RestoreShellState(YPluginStoreContext& context);
    void SaveShellState(YPluginStoreContext& context);
    void OnSlotSelectorRefresh(const YOnNotifyParams& params);
    void RefreshSlotSelector();
    // The morph dialog's end (1 for OK): Cancel restores; OK on slot A to D asks whether E
    // takes the blend.
    void OnMorphEnded(int32_t result);
    // The question's answer about the slot that was current when it was asked.
    void OnMorphAnswered(int32_t slot, bool yes);
    // The open morph ends, the live settings of its opening loaded again when asked to;
    // program changes switch again.
    void EndMorph(bool restore);

    // What the upsamplers' flags were set for.
    UpsamplerFilters m_flagsFilters = UpsamplerFilters::Unknown;
    YLock m_slotLock;
    // The slot a program change asked for, -1 for none.
    std::atomic<int32_t> m_pendingSlot{-1};
    bool m_morphOpen = false; // under m_slotLock
    // The open morph, from "Morph" until its window and question have ended (GUI thread),
    // and whether its question is being asked.
    std::shared_ptr<ABCDMorph> m_morph;
    bool m_morphAsking = false;
    YPluginInterfaceFunction m_effectInterface = nullptr;
    // Posted to the GUI thread after a switch that a program change made.
    YEvent<YOnNotifyParams> m_slotSelectorRefreshEvent;
};

// The blend of slots A to D while the morph dialog is open: a point in the unit square whose
// corners are A (0, 0), B (1, 0), C (0, 1) and D (1, 1), the live settings of the moment it
// opened and every parameter's value in the four slots.
class YKorvantaAudioEffectPlugin::ABCDMorph
{
public:
    // A parameter's values in slots A, B, C and D.
    struct Corners
    {
        double a = 0;
        double b = 0;
        double c = 0;
        double d = 0;
    };

    explicit ABCDMorph(YKorvantaAudioEffectPlugin& shell) : m_shell(shell) {}
    ABCDMorph(const ABCDMorph&) = delete;
    ABCDMorph& operator=(const ABCDMorph&) = delete;

    double GetX() const noexcept { return m_x; }
    double GetY() const noexcept { return m_y; }
    const YList<Corners>& GetTable() const noexcept { return m_table; }

    // Moves the point, kept inside the square (NaN counts as the centre), and blends.
    void MovePoint(double x, double y);
    // Sets every parameter that differs from the blend at the point by more than 0.00001 as
    // host automation sets it and sends the host the value it took; then processing and the
    // editor follow. Under the slot lock, which never silences a block.
    void ApplyMorph();
    // The bilinear blend of one parameter's corners at (x, y).
    static double Blend(const Corners& corners, double x, double y) noexcept;

private:
    friend class YKorvantaAudioEffectPlugin;

    // Under the slot lock: the point from the current slot, the backup of the live settings,
    // and the table read from A to D loaded into an instance of its own, so that nothing of
    // them is heard or reaches the host before the point moves.
    void Prepare();
    // The live settings of the moment the dialog opened, loaded again.
    void Restore();

    YKorvantaAudioEffectPlugin& m_shell;
    double m_x = 0.5;
    double m_y = 0.5;
    bool m_changed = false; // a point move set a parameter
    YXMLItem m_backup;
    YList<Corners> m_table;
};

// The editor of the shell, on the GUI thread under the editor lock.
class YShellEditorInterface
{
public:
    virtual ~YShellEditorInterface() = default;
    // Creates the window system with the style made from these settings unless one exists;
    // throws YException when it cannot.
    virtual void SetUpWindowSystem(const YXMLItem& styleSettings) = 0;
    virtual YObject* CreateEditorControl(YKorvantaAudioEffectPlugin& shell) = 0;
    virtual void CreateEditorContents(YKorvantaAudioEffectPlugin& shell) = 0;
    virtual void DestroyEditorContents(YKorvantaAudioEffectPlugin& shell) = 0;
};

// What the shell asks of its open editor, on the GUI thread.
class YShellEditorHooks
{
public:
    virtual ~YShellEditorHooks() = default;
    // The slot selector shows requestedSlot.
    virtual void RefreshSlotSelector() = 0;
    // The editor shows the parameters as a morph step left them.
    virtual void UpdateEditor() = 0;
    // The host closed the editor: a request it waits for ends (its answer would come to no
    // one).
    virtual void EditorClosed() = 0;
};

// The morph's modal window and its question, on the GUI thread.
class YMorphDialog
{
public:
    virtual ~YMorphDialog() = default;
    // Shows the modal window from the morph's point and returns at once; each move of the
    // point goes to MovePoint. When the user ends the window, then hears 1 for OK, anything
    // else for Cancel or a closed window; nothing when the window went first (with the
    // editor's contents).
    virtual void ShowMorph(YKorvantaAudioEffectPlugin::ABCDMorph& morph,
                           std::function<void(int32_t result)> then) = 0;
    // Asks the question (styled text), Yes being the default, and returns at once; then hears
    // true for Yes (nothing when the editor went first).
    virtual void AskQuestion(const YString& text, std::function<void(bool yes)> then) = 0;
};
