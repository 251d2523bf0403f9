/*
 * Builds the settings window of the plug-in's editor, with a second window for the surround
 * channels, and puts what the user clicks into effect. The constructors fill the boxes from the
 * plug-in and from YConfiguration, then attach handlers that write back to them. Changes that can
 * fail run inside RunShowingFailure, which turns a YException into a message. Channel mode and
 * automation protection are choices of one box in a group, and their handlers ask the group for
 * its current box. The preset exchange works on copied data, and its answer first checks that the
 * editor still lives.
 */
#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YRunAside.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "presets/model/YPresetExchange.h"
#include "services/YConfiguration.h"
#include "services/YGlobalFlags.h"
#include "shell/YKorvantaShellEditor.h"

namespace
{
// The property that carries a box's mode or channel.
constexpr uint32_t TagProperty = 0x54414753;

// Box captions carry paragraph and bold markup and so come through here; button and message texts
// are plain and use YContent::FromText.
YContent Styled(const YString& markup)
{
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLText(markup);
    return content;
}

// The English literal itself is what gets looked up, so rewording one also changes the key of its
// translation.
YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// A framed panel in the owner's layout, with a caption of type 2.
YPanel* AddPanel(YControl* owner, YLayout& layout, const char* name, const char* caption)
{
    auto* panel = new YPanel(owner, YString::FromLiteral(name), true);
    panel->SetCaption(Tr(caption), 2);
    layout.AddControl(panel);
    return panel;
}

// A control of the panel docked at the top, below those made before it.
template <class T> T* Stack(YControl* panel, T* control)
{
    (new YLayoutSide(panel, 1))->AddControl(control);
    return control;
}

// The state starts at 1 or 0, and the handlers test GetState() == 1, so a state other than 1 is
// stored as off.
YCheckBox* AddBox(YControl* panel, const char* name, const YString& markup, bool checked)
{
    return Stack(panel, new YCheckBox(panel, YString::FromLiteral(name), Styled(markup),
                                      YValueHolder<int8_t>(checked ? 1 : 0)));
}

// The user's reload notice after the surround switch.
void ShowRestartNotice(YControl* over)
{
    YMessageDialogWindow::ShowMessage(
        YContent::FromText(Tr("Please restart your host for the settings to take effect. You "
                              "may also need to make your host rescan the plugins."),
                           24),
        over, YString());
}

// Rows are the layouts 5.1, 6.1 and 7.1, columns the channels 1 to 8; nullptr marks a channel the
// layout lacks. Channel 7, at index 6, is absent in 5.1, "C surround" in 6.1 and "L center" in
// 7.1.
const char* const SurroundNames[3][8] = {
    {"L", "R", "C", "LFe", "L surr", "R surr", nullptr, nullptr},
    {"L", "R", "C", "LFe", "L surr", "R surr", "C surround", nullptr},
    {"L", "R", "C", "LFe", "L surr", "R surr", "L center", "R center"},
};

// Runs what a control of the window starts; a failure shows its message over the window and
// answers false, so that no box seems to have stored what it could not.
template <typename Change> bool RunShowingFailure(YControl* window, Change change)
{
    // Only YException is caught; an exception of another type passes on to the caller. A caller
    // that has more to do after a success must look at the result, as OnSurroundChange does.
    try
    {
        change();
        return true;
    }
    catch (const YException& e)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), window, YString());
        return false;
    }
}
} // namespace

using SettingsWindow = YKorvantaShellEditor::SettingsWindow;

// The value is a block size, so it falls as the protection rises. The position in this table is
// also the index into m_protectionBoxes, which is how the handler gets from a box back to its
// value; the loops over it count to 5 and must change with it.
const SettingsWindow::ProtectionLevel SettingsWindow::ProtectionLevels[5] = {
    {2048, "Minimal protection", "Minimal quality, minimal CPU hit."},
    {256, "Normal protection", "Normal quality, average CPU hit, usually good enough."},
    {32, "High protection", "High quality, higher CPU hit."},
    {8, "Very high protection", "Very high quality, very high CPU hit, artifacts very rare."},
    {1, "Extreme protection",
     "Maximum quality, extreme CPU hit, artifacts caused only by digital audio limitations."},
};

// Each box gets its starting state before its onChange handler is attached, so filling the window
// does not run the handlers that store settings. The plug-in is kept by pointer and must outlive
// the window.
SettingsWindow::SettingsWindow(YKorvantaAudioEffectPlugin& shell)
    : YWindow(YString("Settings")), m_shell(&shell)
{
    CreateWindow(nullptr, Tr("Settings"), 1, YPoint{0, 0}, YSize{1, 1});
    Flags().SetSaveSubControlState(false);
    auto* grid = new YLayoutGrid(this, 1, 0);

    YPanel* general = AddPanel(this, *grid, "general", "General settings");
    // There is no separate on/off flag: the exchange counts as enabled while the manager has an
    // address.
    m_onlineExchangeBox =
        AddBox(general, "enableonlinepresetexchange",
               Tr("<p><b>Enable online preset exchange</b><p>This feature shares your presets and "
                  "receives presets from other users."),
               !shell.presetManager.exchangeAddress.IsEmpty());
    m_onlineExchangeBox->onChange.AddHandler(this, &SettingsWindow::OnOnlinePresetExchangeChange);
    {
        // The button sits beside the box it belongs to, in that box's layout.
        YLayout* boxLayout = general->GetLayouts()[general->GetLayouts().Count() - 1];
        auto* now = new YButton(general, YString("onlinepresetexchangenow"),
                                YContent::FromText(YString("Exchange now!"), 24));
        // The panel's last layout is the one Stack has just made for the exchange box. Adding
        // another box before this point would put the button beside that one instead.
        boxLayout->AddControl(now);
        now->onClick.AddHandler(this, &SettingsWindow::OnExchangeNow);
    }
    m_showConfirmationsBox =
        AddBox(general, "showconfirmations",
               Tr("<p><b>Show confirmations for destructive actions</b><p>Should a "
                  "confirmation window be shown when reseting settings etc.?"),
               YConfiguration::GetConfirmationEnabled());
    m_showConfirmationsBox->onChange.AddHandler(this, &SettingsWindow::OnShowConfirmationsChange);
    m_hqUpsamplingBox =
        AddBox(general, "hqupsampling",
               Tr("<p><b>High-quality upsampling</b><p>Provides maximum quality when upsampling, "
                  "but requires more CPU and induces latency."),
               shell.linearPhaseUpsampling);
    m_hqUpsamplingBox->onChange.AddHandler(this, &SettingsWindow::OnHQUpsamplingChange);
    m_tabletModeBox = AddBox(general, "TabletMode",
                             Tr("<p><b>Tablet mode</b><p>Enables better support for tablets at "
                                "the expense of worse support for mouse."),
                             false);
    // The box reads and writes the window system's flag itself.
    m_tabletModeBox->SetCheckedAccess([] { return YTabletMode.load() != 0; },
                                      [](bool on) { YTabletMode.store(on ? 1 : 0); });
    m_tabletModeBox->onChange.AddHandler(this, &SettingsWindow::OnTabletModeChange);
    // Read once: the surround mode box and the surround settings button follow the value found
    // here, and switching the box later does not alter them in this window.
    const bool surround = YConfiguration::GetSurround();
    m_surroundBox = AddBox(general, "SurroundActivated",
                           Tr("<p><b>Activate surround</b><p>You may disable surround for some "
                              "older hosts, which do not support surround compliant plugins."),
                           surround);
    m_surroundBox->onChange.AddHandler(this, &SettingsWindow::OnSurroundChange);

    YPanel* channel = AddPanel(this, *grid, "Channel", "Channel mode");
    // The box array is indexed by mode, and the destructor dereferences each of its elements, so
    // this loop has to fill every slot.
    for (int32_t mode = 0; mode < YAudioPlugin::ChannelModeCount; ++mode)
    {
        YCheckBox* box =
            AddBox(channel, "", YGetChannelModeHelpText(mode), mode == shell.requestedChannelMode);
        box->SetGroup(&m_channelModeGroup);
        // OnChannelModeChange reads the mode back from this property, since the group hands it
        // only a box.
        box->SetProperty(TagProperty, mode);
        if (mode == YAudioPlugin::Surround && !surround)
            box->Enable(false);
        box->onChange.AddHandler(this, &SettingsWindow::OnChannelModeChange);
        m_channelModeBoxes[mode] = box;
    }
    if (surround)
    {
        m_surroundSettingsButton =
            Stack(channel, new YButton(channel, YString("SurroundSettings"),
                                       YContent::FromText(YString("Surround settings"), 24)));
        m_surroundSettingsButton->onClick.AddHandler(this, &SettingsWindow::OnSurroundSettings);
    }

    YPanel* modulator = AddPanel(this, *grid, "Modulator", "Automation protection");
    // Audio processing reads this plain integer too, hence the atomic access; relaxed order is
    // enough because no other data is published with it. A value that is not in the table, 64 for
    // example, leaves all five boxes unchecked.
    const int32_t current =
        std::atomic_ref<int32_t>(shell.maxLFOBlockSize).load(std::memory_order_relaxed);
    for (int32_t i = 0; i < 5; ++i)
    {
        const ProtectionLevel& level = ProtectionLevels[i];
        YCheckBox* box = AddBox(modulator, "",
                                YFormat(YString("<p><b>{0}</b><p>{1}"))
                                    .Arg(YString::FromLiteral(level.name))
                                    .Arg(YString::FromLiteral(level.description))
                                    .ToString(),
                                level.value == current);
        box->SetGroup(&m_protectionGroup);
        box->onChange.AddHandler(this, &SettingsWindow::OnAutomationProtectionChange);
        m_protectionBoxes[i] = box;
    }
    onClose.AddHandler(this, &SettingsWindow::OnSettingsWindowClosed);
}

// The groups are members and so are destroyed before the YWindow base. The boxes are detached
// first, because one that lives on into the base's destruction would otherwise point at a group
// already gone.
SettingsWindow::~SettingsWindow()
{
    for (YCheckBox* box : m_channelModeBoxes)
        box->SetGroup(nullptr);
    for (YCheckBox* box : m_protectionBoxes)
        box->SetGroup(nullptr);
}

YCheckBox* SettingsWindow::GetChannelModeBox(int32_t mode) const
{
    return mode >= 0 && mode < 8 ? m_channelModeBoxes[mode] : nullptr;
}

YCheckBox* SettingsWindow::GetProtectionBox(int32_t index) const
{
    return index >= 0 && index < 5 ? m_protectionBoxes[index] : nullptr;
}

// The service settings are read afresh from the configuration at each change, not kept from when
// the window was built.
void SettingsWindow::OnOnlinePresetExchangeChange(const YOnNotifyParams&)
{
    RunShowingFailure(this,
                      [&]
                      {
                          YSetOnlinePresetExchange(m_shell->presetManager,
                                                   YOnlineServiceSettings::FromConfiguration(),
                                                   m_onlineExchangeBox->GetState() == 1);
                      });
}

void SettingsWindow::OnExchangeNow(const YOnClickParams&)
{
    // The host may close the editor this window stands over while the exchange runs; the
    // window is hidden with it, and nothing of the plug-in is left to tell the result or the
    // failure over. What came is in the presets file all the same.
    std::optional<YLivenessToken> editorAlive;
    // Without an owner the token stays empty, and the answer below is then shown without this
    // check.
    if (const YWindow* editor = GetOwner())
        editorAlive = editor->GetLivenessToken();
    RunShowingFailure(
        this,
        [&]
        {
            const YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
            // The address comes from the configuration, not from the live manager, so the button
            // works whether or not the exchange box is checked. An empty one throws, and the
            // surrounding RunShowingFailure shows the text.
            const YString address = settings.GetPresetExchangeAddress();
            if (address.IsEmpty())
                throw YException(Tr(YKorvantaShellEditor::NotConfiguredText));
            // The worker exchanges for a copy of what names the presets file, never the live
            // manager.
            auto manager = std::make_shared<YPresetManagerBase>();
            manager->name = m_shell->presetManager.name;
            manager->exchangeAddress = address;
            manager->exchangeIntervalDays = m_shell->presetManager.exchangeIntervalDays;
            // The worker writes the count and the answer reads it. Both lambdas share ownership,
            // so it lives until the later of them is gone.
            auto added = std::make_shared<int32_t>(0);
            // The answer comes while this window (which holds the work) is still there.
            YRunAside(
                this,
                [manager, address, added, timeouts = settings.timeouts]
                { *added = YExchangePresetsOnline(*manager, address, nullptr, timeouts); },
                [this, editorAlive, added](std::exception_ptr failure)
                {
                    if (editorAlive && !editorAlive->IsAlive())
                        return;
                    RunShowingFailure(
                        this,
                        [&]
                        {
                            // The worker's failure arrives as a stored exception. Rethrowing it
                            // inside this second guard gives a YException the same message window
                            // as a failure to start.
                            if (failure)
                                std::rethrow_exception(failure);
                            const YString text =
                                *added != 0
                                    ? YFormat(Tr("{0} presets have been added."))
                                          .Arg(YString::FromInteger(*added))
                                          .ToString()
                                    : Tr("There are no new presets available. Note that presets "
                                         "are managed by our administrators and this is done "
                                         "usually once a week.");
                            YMessageDialogWindow::ShowMessage(YContent::FromText(text, 24), this,
                                                              YString());
                        });
                },
                Tr("Searching for internet connection for online preset exchange"));
        });
}

void SettingsWindow::OnShowConfirmationsChange(const YOnNotifyParams&)
{
    RunShowingFailure(
        this,
        [&] { YConfiguration::SetConfirmationEnabled(m_showConfirmationsBox->GetState() == 1); });
}

// The flag is written before UpdateUpsamplingFactor is called, so that the update works with the
// new choice.
void SettingsWindow::OnHQUpsamplingChange(const YOnNotifyParams&)
{
    m_shell->linearPhaseUpsampling = m_hqUpsamplingBox->GetState() == 1;
    // The quality chosen is heard at once, as a restored state applies it.
    m_shell->UpdateUpsamplingFactor();
}

void SettingsWindow::OnTabletModeChange(const YOnNotifyParams&)
{
    // No state is passed on: the box's own setter, installed in the constructor, puts it into
    // YTabletMode.
    RunShowingFailure(this, [&] { YConfiguration::SetTabletMode(); });
}

void SettingsWindow::OnSurroundChange(const YOnNotifyParams&)
{
    // The notice asks for a restart, so it appears only once the new value has been stored.
    if (!RunShowingFailure(this,
                           [&] { YConfiguration::SetSurround(m_surroundBox->GetState() == 1); }))
        return;
    // Shown over this window: a notice without a parent would land behind the host.
    ShowRestartNotice(this);
}

// With no box current, the mode in use stays. Otherwise the request is written before
// InitProcessing, which has to see it, and the caption is refreshed last.
void SettingsWindow::OnChannelModeChange(const YOnNotifyParams&)
{
    YCheckBox* selected = m_channelModeGroup.current;
    if (selected == nullptr)
        return;
    m_shell->requestedChannelMode = static_cast<int32_t>(selected->GetProperty(TagProperty));
    m_shell->InitProcessing();
    m_shell->UpdateChannelModeCaption();
}

void SettingsWindow::OnSurroundSettings(const YOnClickParams&)
{
    // Made for this showing: it goes when it ends, or with this window.
    ShowModalOnce(std::make_unique<SurroundSettingsWindow>(*m_shell), this, nullptr);
}

// Finds the current box by its pointer and stores the value at the same index: the third box
// stores 32. With no box current, nothing is written and the old block size stays.
void SettingsWindow::OnAutomationProtectionChange(const YOnNotifyParams&)
{
    YCheckBox* selected = m_protectionGroup.current;
    for (int32_t i = 0; i < 5; ++i)
    {
        if (selected != nullptr && m_protectionBoxes[i] == selected)
        {
            // Every block reads it.
            std::atomic_ref<int32_t>(m_shell->maxLFOBlockSize)
                .store(ProtectionLevels[i].value, std::memory_order_relaxed);
        }
    }
}

void SettingsWindow::OnSettingsWindowClosed(const YOnNotifyParams&)
{
    m_shell->UpdateChannelModeCaption();
}

// --- The surround settings window

using SurroundSettingsWindow = SettingsWindow::SurroundSettingsWindow;

// Lays out a table five cells wide: check box, channel number, then one column per layout. Every
// row must use up exactly five cells, with a control or with NextCell, or the rows after it shift.
// The boxes are bound to flags inside the plug-in, which therefore must outlive this window.
SurroundSettingsWindow::SurroundSettingsWindow(YKorvantaAudioEffectPlugin& shell)
    : YWindow(YString("SurroundSettings")), m_shell(&shell)
{
    CreateWindow(nullptr, Tr("Surround settings"), 1, YPoint{0, 0}, YSize{1, 1});
    Flags().SetSaveSubControlState(false);
    auto* panel = new YPanel(this, YString("EnabledChannels"), true);
    (new YLayoutSide(this, 1))->AddControl(panel);
    auto* grid = new YLayoutGrid(panel, 5, 0);
    auto text = [panel, grid](const YString& name, const YString& shown)
    { grid->AddControl(new YStatic(panel, name, YContent::FromText(shown, 24))); };
    // Leaves the heading above the check boxes empty.
    grid->NextCell();
    text(YString("Number"), YString("Channel"));
    text(YString("5.1"), YString("5.1"));
    text(YString("6.1"), YString("6.1"));
    text(YString("7.1"), YString("7.1"));
    const char* const layouts[3] = {"51", "61", "71"};
    for (int32_t n = 1; n <= 8; ++n)
    {
        const YString number = YString::FromInteger(n);
        YString checkName("check");
        checkName.Append(number);
        auto* box = new YCheckBox(panel, checkName, YContent());
        // The box reads and writes the plug-in's flag itself.
        box->BindFlag(&shell.requestedSurroundChannels[n - 1]);
        box->onChange.AddHandler(this, &SurroundSettingsWindow::OnChannelEnabledChange);
        grid->AddControl(box);
        m_boxes[n - 1] = box;
        YString indexName("index");
        indexName.Append(number);
        text(indexName, number);
        for (int32_t l = 0; l < 3; ++l)
        {
            // For channel 7 the 5.1 column is skipped, the 6.1 column gets a cell named "617"
            // showing "C surround", and the 7.1 column gets "717" showing "L center".
            const char* name = SurroundNames[l][n - 1];
            if (name == nullptr)
            {
                grid->NextCell();
                continue;
            }
            YString cellName = YString::FromLiteral(layouts[l]);
            cellName.Append(number);
            text(cellName, YString::FromLiteral(name));
        }
    }
}

void SurroundSettingsWindow::OnChannelEnabledChange(const YOnNotifyParams&)
{
    // The box has written its flag already.
    m_shell->InitProcessing();
}

// --- Opening

void YKorvantaShellEditor::OpenSettingsWindow()
{
    // The window is put into the plug-in's slot before it is shown, because a modeless window
    // stays open after this method has returned and the local pointer is gone.
    auto* window = new SettingsWindow(m_shell);
    YHoldInShellSlot(m_shell.settingsWindow, window);
    window->ShowModeless(&m_editor);
}
