#include "plugin/YKorvantaAudioEffectPlugin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"
#include "services/YFile.h"
#include "services/YModule.h"

namespace
{
constexpr const char* ChannelModeShortNames[YAudioPlugin::ChannelModeCount] = {
    "L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1",
};
constexpr int32_t MinimumUpsampling = 1;
constexpr int32_t MaximumUpsampling = 4;
// Slots A to D, the morph's corners.
constexpr int32_t CornerCount = 4;
// A blended value closer than this to the parameter's is left alone.
constexpr double MorphTolerance = 0.00001;

// "Style.cfg" holds a style's name, its four main colours and two factors: a larger file is
// refused unread, like one that cannot be read.
constexpr int64_t MaxStyleSettingsSize = int64_t{1} << 20;
// The default style's settings, used whenever "Style.cfg" cannot be read: the style the
// library brings (the built-in one, or Default.yrf, the same style) with the main colours it
// was drawn with. Colours given here would paint over that style's own.
constexpr const char* DefaultStyleSettings[][2] = {
    {"Style", "Default"},
};

YString SlotLetter(int32_t slot)
{
    return YString::FromChar(static_cast<char16_t>(u'A' + slot));
}

YString SlotItemName(int32_t slot)
{
    return YFormat("Preset{0}").ArgInteger(slot).ToString();
}

int32_t ReadInteger(const YXMLItem& node, const char* name, const char* missing)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(YStringConversion::StringToInteger(node.GetAttribute(
                                YString::FromLiteral(name), YString::FromLiteral(missing))),
                            INT32_MIN, INT32_MAX));
}
} // namespace

YKorvantaAudioEffectPlugin::YKorvantaAudioEffectPlugin()
    : upsamplingValue(YValueNumber<int, int, 1, 0>::Reference::Bind(upsamplingSetting),
                      MinimumUpsampling, MaximumUpsampling)
{
    upsamplingValue.SetDisplayFormat("{0}x");
    editorMode = DefaultEditorMode;
    // The effect's description decides, once Initialize has created it.
    transportRequest = false;
    m_slotSelectorRefreshEvent.AddHandler(this, &YKorvantaAudioEffectPlugin::OnSlotSelectorRefresh);
}

YKorvantaAudioEffectPlugin::~YKorvantaAudioEffectPlugin()
{
    // The thread calls into this object after every period.
    StopAutomationUpdateRequests();
    // The editor's frame refers to this object: it goes with the editor, while the shell's
    // part of the contents can still be emptied. A morph still open goes with its window
    // without loading settings again: nothing hears them any more.
    const std::shared_ptr<ABCDMorph> morph = std::move(m_morph);
    DestroyEditor();
    // Each object clears its own slot while it goes, so a slot is read again after each.
    for (YObject** slot : {&channelModeMenu, &settingsWindow, &mainMenu})
    {
        YObject* object = *slot;
        *slot = nullptr;
        delete object;
    }
}

void YKorvantaAudioEffectPlugin::Initialize(const YString& productName, const YString& makerName,
                                            YPluginInterfaceFunction function,
                                            const YSize* editorSize)
{
    YRunGuarded("YKorvantaAudioEffectPlugin::Initialize",
                [&]
                {
                    YAudioEffectPluginToAudioPluginAdapter::Initialize(productName, makerName,
                                                                       function, editorSize);
                    m_effectInterface = function;
                    currentSlot = requestedSlot = 0;
                    previousSlot = -1;
                    SaveSettings(settingsSlots[0]);
                    for (int32_t slot = 1; slot < SettingsSlotCount; ++slot)
                        settingsSlots[slot].Assign(settingsSlots[0]);
                    // Program changes and preset steps from the audio thread are carried out
                    // there, with or without an editor.
                    StartAutomationUpdateRequests();
                });
}

// The saved state.

void YKorvantaAudioEffectPlugin::Store(YPluginStoreContext& context)
{
    if (context.node == nullptr)
    {
        YAudioEffectPluginToAudioPluginAdapter::Store(context);
        return;
    }
    // The host entry reports a failure of the shell's part as one of the adapter's.
    if (!YRunGuarded("YKorvantaAudioEffectPlugin::Store",
                     [&]
                     {
                         YSynchronizerLocker held(m_slotLock);
                         if (context.saving != 0)
                             SaveShellState(context);
                         else
                             RestoreShellState(context);
                     }))
        lastStoreFailed = true;
}

void YKorvantaAudioEffectPlugin::SaveShellState(YPluginStoreContext& context)
{
    YXMLItem& node = *context.node;
    node.SetIntAttribute("upsampling", YRelaxedLoad(upsamplingSetting));
    node.SetIntAttribute("hqupsampling", linearPhaseUpsampling ? 1 : 0);
    node.SetIntAttribute("AGC", automaticGain ? 1 : 0);
    node.SetIntAttribute("PresetIndex", currentSlot);
    // A save only reads: a slot the selector has just asked for, whose switch waits for the
    // slot lock, stays asked for.
    // The current slot's settings are the live ones, which the adapter's part holds.
    for (int32_t slot = 0; slot < SettingsSlotCount; ++slot)
    {
        if (slot == currentSlot)
            continue;
        const YString name = SlotItemName(slot);
        YXMLItem& item = *node.GetOrAddSubItem(name);
        item.Assign(settingsSlots[slot]);
        item.SetName(name);
    }
    YAudioEffectPluginToAudioPluginAdapter::Store(context);
}

void YKorvantaAudioEffectPlugin::RestoreShellState(YPluginStoreContext& context)
{
    // Everything of the shell is read first and taken over only once the adapter has taken
    // its part: a state it refuses changes nothing.
    YXMLItem& node = *context.node;
    int32_t upsampling = YRelaxedLoad(upsamplingSetting);
    if (node.HasAttribute("upsampling"))
        upsampling =
            std::clamp(ReadInteger(node, "upsampling", "0"), MinimumUpsampling, MaximumUpsampling);
    const bool highQuality = ReadInteger(node, "hqupsampling", "1") != 0;
    bool agc = automaticGain;
    if (node.HasAttribute("AGC"))
        agc = ReadInteger(node, "AGC", "0") != 0;
    int32_t current = currentSlot;
    if (node.HasAttribute("PresetIndex"))
        current = std::clamp(ReadInteger(node, "PresetIndex", "0"), 0, SettingsSlotCount - 1);
    std::unique_ptr<YXMLItem> slots[SettingsSlotCount];
    for (int32_t slot = 0; slot < SettingsSlotCount; ++slot)
    {
        const YXMLItem* item = slot != current ? node.FindSubItem(SlotItemName(slot)) : nullptr;
        if (item == nullptr)
            continue;
        slots[slot] = std::make_unique<YXMLItem>();
        slots[slot]->Assign(*item);
    }

    YAudioEffectPluginToAudioPluginAdapter::Store(context);
    if (lastStoreFailed)
        return;

    YRelaxedStore(upsamplingSetting, upsampling);
    linearPhaseUpsampling = highQuality;
    automaticGain = agc;
    currentSlot = current;
    YRelaxedStore(requestedSlot, current);
    for (int32_t slot = 0; slot < SettingsSlotCount; ++slot)
    {
        if (slots[slot] != nullptr)
            settingsSlots[slot].Assign(*slots[slot]);
    }
    // Also takes the automatic gain over into processing.
    UpdateUpsamplingFactor();
}

// Program changes.

void YKorvantaAudioEffectPlugin::ProcessProgramChange(int32_t offset, double time, uint8_t channel,
                                                      uint8_t program)
{
    YAudioEffectPluginToAudioPluginAdapter::ProcessProgramChange(offset, time, channel, program);
    // Without a selector on screen a program change selects nothing.
    if (slotSelectorShown.load(std::memory_order_acquire))
        m_pendingSlot.store(program % SettingsSlotCount, std::memory_order_release);
}

void YKorvantaAudioEffectPlugin::OnAutomationUpdatePeriod()
{
    if (pendingPresetStep.load(std::memory_order_acquire) == 0 &&
        m_pendingSlot.load(std::memory_order_acquire) < 0)
        return;
    // The GUI thread, a host's state call or an open morph have the slots: the next period
    // tries again.
    if (m_slotLock.Acquire(0) != 0)
        return;
    bool refresh = false;
    YRunGuarded("YKorvantaAudioEffectPlugin::OnAutomationUpdatePeriod",
                [&]
                {
                    if (m_morphOpen)
                        return;
                    TryLoadPendingPresetStep();
                    const int32_t slot = m_pendingSlot.exchange(-1, std::memory_order_acq_rel);
                    if (slot < 0)
                        return;
                    YRelaxedStore(requestedSlot, slot);
                    SwitchSlotLocked();
                    refresh = true;
                });
    m_slotLock.Release();
    if (refresh && slotSelectorShown.load(std::memory_order_acquire))
    {
        YOnNotifyParams params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = this;
        if (m_slotSelectorRefreshEvent.Post(params.processor, params))
            YSetEventsPending();
    }
}

void YKorvantaAudioEffectPlugin::OnSlotSelectorRefresh(const YOnNotifyParams&)
{
    RefreshSlotSelector();
}

void YKorvantaAudioEffectPlugin::RefreshSlotSelector()
{
    if (editorHooks != nullptr)
        editorHooks->RefreshSlotSelector();
}

// The slot switch.

bool YKorvantaAudioEffectPlugin::StoreLiveSettingsInto(int32_t slot)
{
    // Stored aside first: a store that fails leaves the slot as it was.
    YXMLItem live(settingsSlots[slot].GetName());
    if (!SaveSettings(live))
        return false;
    settingsSlots[slot].Assign(live);
    return true;
}

bool YKorvantaAudioEffectPlugin::SwitchSlotLocked()
{
    // The selector writes the slot it asks for on the GUI thread without the slot lock.
    const int32_t asked = YRelaxedLoad(requestedSlot);
    const int32_t requested = std::clamp(asked, 0, SettingsSlotCount - 1);
    if (requested != asked)
        YRelaxedStore(requestedSlot, requested);
    if (requested == currentSlot)
        return false;
    if (!StoreLiveSettingsInto(currentSlot))
    {
        YDebugLog("YKorvantaAudioEffectPlugin::OnChangePreset: the live settings could not be "
                  "stored; the slot stays.");
        YRelaxedStore(requestedSlot, currentSlot);
        return false;
    }
    if (!LoadSettings(settingsSlots[requested]))
    {
        // The live settings are still the current slot's.
        YDebugLog(YFormat("YKorvantaAudioEffectPlugin::OnChangePreset: slot {0} could not be "
                          "loaded; the slot stays.")
                      .Arg(SlotLetter(requested))
                      .ToString());
        YRelaxedStore(requestedSlot, currentSlot);
        return false;
    }
    previousSlot = currentSlot;
    currentSlot = requested;
    NotifyHostAllParameters();
    return true;
}

void YKorvantaAudioEffectPlugin::OnChangePreset()
{
    YRunGuarded("OnChangePreset",
                [&]
                {
                    YSynchronizerLocker held(m_slotLock);
                    SwitchSlotLocked();
                });
}

void YKorvantaAudioEffectPlugin::SelectSlot(int32_t slot)
{
    YRunGuarded("OnChangePreset",
                [&]
                {
                    YSynchronizerLocker held(m_slotLock);
                    YRelaxedStore(requestedSlot, slot);
                    SwitchSlotLocked();
                });
}

void YKorvantaAudioEffectPlugin::OnABButton()
{
    YRunGuarded("OnABButton",
                [&]
                {
                    YSynchronizerLocker held(m_slotLock);
                    SelectSlot(previousSlot < 0 ? 1 : previousSlot);
                    RefreshSlotSelector();
                });
}

// The morph.

void YKorvantaAudioEffectPlugin::OnPresetMorph()
{
    if (morphDialog == nullptr || m_morph != nullptr)
        return;
    YRunGuarded(
        "OnPresetMorph",
        [&]
        {
            auto morph = std::make_shared<ABCDMorph>(*this);
            {
                YSynchronizerLocker held(m_slotLock);
                // The current slot holds exactly what is live, as the corners are read.
                if (!StoreLiveSettingsInto(currentSlot))
                    return;
                morph->Prepare();
                m_morphOpen = true;
            }
            m_morph = morph;
            // Program changes wait until the morph has ended; a window that fails to show ends
            // it. The dialog owns its window: the answer comes while the dialog, and this, are
            // there.
            try
            {
                morphDialog->ShowMorph(*morph, [this](int32_t result) { OnMorphEnded(result); });
            }
            catch (...)
            {
                EndMorph(false);
                throw;
            }
        });
}

void YKorvantaAudioEffectPlugin::OnMorphEnded(int32_t result)
{
    YRunGuarded(
        "OnMorphEnded",
        [&]
        {
            if (m_morph == nullptr)
                return;
            if (result != 1)
            {
                EndMorph(true);
                return;
            }
            int32_t slot = -1;
            {
                YSynchronizerLocker held(m_slotLock);
                slot = currentSlot;
            }
            if (slot >= CornerCount || morphDialog == nullptr)
            {
                EndMorph(false);
                return;
            }
            const YString question =
                YFormat(
                    YTranslate("Preset {0} is currently selected, which means that the changes you "
                               "have made using ABCD morphing will replace it. ABCD morphing uses "
                               "presets A,B,C and D, so next time you use it you would be morphing "
                               "different presets, because you are going to change one of them."
                               "<p><p><b>Would you like to select preset E, so that the ABCD "
                               "settings will be preseved?"))
                    .Arg(SlotLetter(slot))
                    .ToString();
            m_morphAsking = true;
            const std::weak_ptr<ABCDMorph> asked = m_morph;
            try
            {
                morphDialog->AskQuestion(
                    question,
                    [this, asked, slot](bool yes)
                    {
                        // A morph ended meanwhile (its editor's contents went) takes no answer.
                        const std::shared_ptr<ABCDMorph> morph = asked.lock();
                        if (morph == nullptr || morph != m_morph)
                            return;
                        YRunGuarded("OnMorphAnswered", [&] { OnMorphAnswered(slot, yes); });
                    });
            }
            catch (...)
            {
                // A question that fails to show counts as No.
                EndMorph(false);
                throw;
            }
        });
}

void YKorvantaAudioEffectPlugin::OnMorphAnswered(int32_t slot, bool yes)
{
    {
        YSynchronizerLocker held(m_slotLock);
        // The blended settings stay live and belong to E from now on; the slot that was
        // current keeps what it held when the dialog opened. A state the host loaded
        // meanwhile made another slot current: that one stays.
        if (yes && currentSlot == slot)
        {
            currentSlot = MorphKeepingSlot;
            YRelaxedStore(requestedSlot, MorphKeepingSlot);
        }
        else
            yes = false;
    }
    EndMorph(false);
    if (yes)
        RefreshSlotSelector();
}

void YKorvantaAudioEffectPlugin::EndMorph(bool restore)
{
    const std::shared_ptr<ABCDMorph> morph = std::move(m_morph);
    m_morphAsking = false;
    YSynchronizerLocker held(m_slotLock);
    m_morphOpen = false;
    if (restore && morph != nullptr)
        morph->Restore();
}

void YKorvantaAudioEffectPlugin::ABCDMorph::Prepare()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    // A to D are the corners, left to right, then top to bottom; other slots start at the
    // centre.
    const int32_t slot = shell.currentSlot;
    if (slot >= 0 && slot < CornerCount)
    {
        m_x = slot % 2;
        m_y = slot / 2;
    }
    if (!shell.SaveSettings(m_backup))
        throw YException("The settings could not be stored.");

    // The corners are read in an instance of their own: loading them into the live one would
    // be heard and reach the host's display before the user moves the point.
    auto instance = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
    YAudioEffectPluginToAudioPluginAdapter& corners = *instance;
    corners.Initialize(shell.name, shell.makerName, shell.m_effectInterface, nullptr);
    // Should the two count differently, the parameters beyond the smaller count stay.
    const int32_t count = std::min(shell.GetParameterCount(), corners.GetParameterCount());
    m_table.SetCount(count);
    double Corners::*const fields[] = {&Corners::a, &Corners::b, &Corners::c, &Corners::d};
    for (int32_t slot = 0; slot < CornerCount; ++slot)
    {
        if (!corners.LoadSettings(shell.settingsSlots[slot]))
            throw YException("The settings could not be stored.");
        for (int32_t i = 0; i < count; ++i)
            m_table[i].*fields[slot] = corners.GetParameter(i);
    }
}

void YKorvantaAudioEffectPlugin::ABCDMorph::Restore()
{
    const bool loaded = m_shell.LoadSettings(m_backup);
    // The host was sent the blended values.
    if (m_changed && loaded)
        m_shell.NotifyHostAllParameters();
}

double YKorvantaAudioEffectPlugin::ABCDMorph::Blend(const Corners& corners, double x,
                                                    double y) noexcept
{
    const double left = (1 - y) * corners.a + y * corners.c;
    const double right = (1 - y) * corners.b + y * corners.d;
    return (1 - x) * left + x * right;
}

void YKorvantaAudioEffectPlugin::ABCDMorph::MovePoint(double x, double y)
{
    auto inside = [](double v) { return std::isnan(v) ? 0.5 : std::clamp(v, 0.0, 1.0); };
    m_x = inside(x);
    m_y = inside(y);
    ApplyMorph();
}

void YKorvantaAudioEffectPlugin::ABCDMorph::ApplyMorph()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    YSynchronizerLocker held(shell.m_slotLock);
    const int32_t count = std::min(m_table.Count(), shell.GetParameterCount());
    for (int32_t i = 0; i < count; ++i)
    {
        const double value = Blend(m_table[i], m_x, m_y);
        if (!(std::fabs(value - shell.GetParameter(i)) > MorphTolerance))
            continue;
        shell.SetParameter(i, value, true);
        shell.SendAutomation(i, shell.GetParameter(i));
        m_changed = true;
    }
    shell.interpolationReset = true;
    shell.UpdateProcessing();
    if (shell.editorHooks != nullptr)
        shell.editorHooks->UpdateEditor();
}

// The window system's style.

YString YKorvantaAudioEffectPlugin::GetStyleSettingsPath()
{
    YGetModuleInstance();
    return YFile::CombinePath(YModuleInstance.load()->GetOwnDataPath(), "Style.cfg");
}

void YKorvantaAudioEffectPlugin::ReadStyleSettings(const YString& path, YXMLItem& settings)
{
    YXMLItem read("StyleConfiguration");
    try
    {
        read.LoadFromFile(path, MaxStyleSettingsSize);
    }
    catch (const YException&)
    {
        // Nothing half read is kept.
        YXMLItem defaults("StyleConfiguration");
        for (const auto& attribute : DefaultStyleSettings)
            defaults.SetAttribute(YString::FromLiteral(attribute[0]),
                                  YString::FromLiteral(attribute[1]));
        settings.Assign(defaults);
        return;
    }
    settings.Assign(read);
}

bool YKorvantaAudioEffectPlugin::InitializeYWindows()
{
    try
    {
        YXMLItem settings("StyleConfiguration");
        YString path;
        YRunGuarded("YKorvantaAudioEffectPlugin::InitializeYWindows",
                    [&] { path = GetStyleSettingsPath(); });
        ReadStyleSettings(path, settings);
        if (YShellEditorInterface* editor = shellEditor.load())
            editor->SetUpWindowSystem(settings);
        else if (const WindowSystemSetUp setUp = windowSystemSetUp.load())
            setUp(settings);
        return true;
    }
    catch (const YException&)
    {
        YShowSystemWarning(YTranslate(
            "Could not load required resources. The software hasn't been installed correctly. "
            "Please reinstall the software and contact our support if it won't help."));
        return false;
    }
}

YObject* YKorvantaAudioEffectPlugin::CreateEditorControl()
{
    YShellEditorInterface* editor = shellEditor.load();
    if (editor == nullptr)
        return YAudioEffectPluginToAudioPluginAdapter::CreateEditorControl();
    return editor->CreateEditorControl(*this);
}

void YKorvantaAudioEffectPlugin::CreateEditorContents()
{
    YShellEditorInterface* editor = shellEditor.load();
    if (editor == nullptr)
        YAudioEffectPluginToAudioPluginAdapter::CreateEditorContents();
    else
        editor->CreateEditorContents(*this);
}

void YKorvantaAudioEffectPlugin::SetEditorOpen(bool open)
{
    YAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(open);
    if (!open && editorHooks != nullptr)
        editorHooks->EditorClosed();
}

void YKorvantaAudioEffectPlugin::DestroyEditorContents()
{
    YShellEditorInterface* editor = shellEditor.load();
    if (editor == nullptr)
        YAudioEffectPluginToAudioPluginAdapter::DestroyEditorContents();
    else
        editor->DestroyEditorContents(*this);
}

void YKorvantaAudioEffectPlugin::EndWithEditorContents()
{
    // A morph whose window or question goes with the contents ends as Cancel or No would. Its
    // end takes the slot lock, which a slot switch or a host's state call holds while it takes
    // the editor lock: ending it under the editor lock could wait on them for ever.
    if (m_morph != nullptr)
        EndMorph(!m_morphAsking);
}

void YKorvantaAudioEffectPlugin::ApplyMinimumPhaseFlags(UpsamplerFilters filters)
{
    if (filters == UpsamplerFilters::Unknown)
        return;
    const bool minimumPhase = filters == UpsamplerFilters::MinimumPhase;
    for (int32_t slot = 0; slot < ChannelSlots; ++slot)
    {
        YUpsampler* upsampler = ExistingUpsampler(slot);
        if (upsampler != nullptr && upsampler->iirEnabled != minimumPhase)
        {
            upsampler->iirEnabled = minimumPhase;
            upsampler->UpdateFilters();
        }
    }
    // ProcessUpdate compares with it before it takes the locks.
    YRelaxedStore(m_flagsFilters, filters);
}

void YKorvantaAudioEffectPlugin::UpdateUpsamplingFactor()
{
    YRunGuarded(
        "UpdateUpsamplingFactor",
        [&]
        {
            if (effect != nullptr)
            {
                // The audio thread filters with these upsamplers and this effect.
                YPluginInstanceLocker held(locks);
                effect->SetProcessingUpsampling(
                    linearPhaseUpsampling ? 1 : std::max(YRelaxedLoad(upsamplingSetting), 1));
                ApplyMinimumPhaseFlags(effect->GetUpsamplerFilters(true));
            }
            // A new quality with the same factor also needs a new set-up.
            const int32_t setting = YRelaxedLoad(upsamplingSetting);
            if (std::max(setting, 1) != GetUpsamplingFactor())
                SetUpsamplingFactor(setting);
            else
                InitProcessing();
            UpdateChannelModeCaption();
        });
}

void YKorvantaAudioEffectPlugin::InitProcessing_LockedPart()
{
    YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart();
    YRunGuarded("YKorvantaAudioEffectPlugin::InitProcessing_LockedPart",
                [&]
                {
                    if (effect != nullptr)
                        ApplyMinimumPhaseFlags(effect->GetUpsamplerFilters(false));
                });
}

void YKorvantaAudioEffectPlugin::ProcessUpdate()
{
    YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate();
    YRunGuarded("YKorvantaAudioEffectPlugin::ProcessUpdate",
                [&]
                {
                    // The audio thread's set-up may store a new mode meanwhile.
                    if (effect == nullptr ||
                        effect->GetUpsamplerFilters(false) == YRelaxedLoad(m_flagsFilters))
                        return;
                    YPluginInstanceLocker held(locks);
                    ApplyMinimumPhaseFlags(effect->GetUpsamplerFilters(false));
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
    if (YStringConversion::CompareNoCase(channelModeCaption, 0, shortName, 0, YCompareWhole) == 0)
        return;
    channelModeCaption = shortName;
    YInvalidateDisplay(editorWindow);
}

void YKorvantaAudioEffectPlugin::ApplyChannelModeMenu()
{
    if (channelModeMenuChoice < 0)
        return;
    requestedChannelMode = channelModeMenuChoice;
    InitProcessing();
    UpdateChannelModeCaption();
}
