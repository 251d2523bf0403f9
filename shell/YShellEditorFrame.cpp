/*
 * Puts the shell's caption, caption buttons and bottom control bar around a plug-in editor and
 * routes their events to the shell or to the companion object the frame owns. YInstallShellEditor
 * registers one static ShellEditor, whose methods set up the window system, create the editor
 * window, and build or delete the frame together with the editor's contents. While it exists, the
 * frame is also the shell's editorHooks and morphDialog, so the shell's requests come back through
 * it. The switcher, the AGC button and the slot selector are tied to fields of the shell, so their
 * handlers pass no value. Build has to follow construction, because the control pointers are null
 * until then.
 */
#include "shell/YShellEditorFrame.h"

#include "editor/plugin/YEditorHook.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YValueHolder.h"
#include "gui/dialogs/YRunAside.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YPluginEditorHook.h"
#include "presets/model/YPresetExchange.h"
#include "services/YModule.h"
#include "services/YOnlineServiceSettings.h"
#include "services/YWindowsModule.h"
#include "services/YXMLItem.h"
#include "shell/YABCDEditor.h"
#include "shell/YKorvantaShellEditor.h"
#include "shell/YMultiParameterCommands.h"

namespace
{

// Short single-line texts of captions and buttons.
constexpr uint8_t CaptionTextFlags = 24;
// The colour the AGC button's text takes while automatic gain runs.
constexpr uint32_t SwitchedTextColour = 6;
constexpr int32_t ChannelModeMinimalWidth = 36;
constexpr int32_t UpsamplingMinimalWidth = 60;

// The whole English text, markup included, is what Tr hands to YTranslate, so changing a single
// character also changes what is looked up.
const char* const SetHelp =
    "<name>Set button</name> uses AGC (automatic gain compensation) processor to calculate "
    "ideal output gain to make the output audio loudness equal to the input level. If AGC is "
    "turned on, you can turn it off afterwards. If AGC is turned off, clicking this button will "
    "temporarily enable it. To ensure correct results, you should feed the plugin some "
    "\"universal\" signal, white noise in most cases. Note however that the resulting output "
    "gain will probably not fix all cases, and in many cases (e.g. tremolo) this is even not "
    "desired.";
const char* const ABHelp =
    "<name>A/B button</name> switches between this and previous preset. You can do the same "
    "thing by clicking on particular preset, but this makes it easier letting you close your "
    "eyes and listen, hence avoiding prejudice.";
const char* const CopyHelp = "<name><img icon=clipboardcopy> button</name> copies current "
                             "settings to clipboard. Other presets and upsampling settings are "
                             "not copied.";
const char* const PasteHelp = "<name><img icon=clipboardpaste> button</name> pastes settings "
                              "from clipboard into current preset.";

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// Gives an empty string when no module instance is set. Build's add helper then leaves the control
// without help instead of setting an empty one.
YString Documentation(const char* key)
{
    YModule* module = YModuleInstance.load();
    return module != nullptr ? module->LoadDocumentation(YString::FromLiteral(key)) : YString();
}

YContent Text(const YString& text)
{
    return YContent::FromText(text, CaptionTextFlags);
}

// The shell's editor road: the GUI's editor hook makes the window and the adapter's part,
// the frame the shell's part.
class ShellEditor : public YShellEditorInterface
{
public:
    // Only the first successful call has an effect: once a global window system exists, the style
    // settings of a later call are ignored.
    void SetUpWindowSystem(const YXMLItem& styleSettings) override
    {
        if (YWindows::GetGlobal() != nullptr)
            return;
        YRegisterTexturedDefaultStyle();
        std::unique_ptr<YTexturedStyle> style = YMakeShellStyle(styleSettings);
        // The cast gives null when the module is not a YWindowsModule. The style is released into
        // the call, so this function no longer frees it. No result is taken here; success is
        // judged by asking GetGlobal again below.
        YWindows::CreateGlobal(dynamic_cast<YWindowsModule*>(YModuleInstance.load()),
                               style.release(), nullptr);
        if (YWindows::GetGlobal() == nullptr)
            throw YException(YString::FromLiteral("The window system could not be set up."));
    }
    YObject* CreateEditorControl(YKorvantaAudioEffectPlugin& shell) override
    {
        YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
        return hook != nullptr ? hook->CreateEditorWindow(shell) : nullptr;
    }
    // The adapter's part must be there first: Build moves its bar ahead of the layouts already in
    // the editor and wraps the timer callback already set. When the shell's window is no
    // YAudioPlugin::YEditor, the contents stay without a frame.
    void CreateEditorContents(YKorvantaAudioEffectPlugin& shell) override
    {
        if (YPluginEditorHook* hook = YGetInstalledPluginEditorHook())
            hook->CreateEditorContents(shell);
        auto* editor = dynamic_cast<YAudioPlugin::YEditor*>(shell.editorWindow);
        if (editor == nullptr)
            return;
        // An old frame has to go before the new one is made. Its destructor clears
        // slotSelectorShown, hasChannelModeMenuItem and the editor's timer callback without asking
        // whose they are, so deleting it later would wipe what the new frame has just set.
        DeleteFrame(shell);
        auto* frame = new YShellEditorFrame(shell, *editor);
        // Stored before Build, so that Of finds the frame while it is being built, and so that
        // DeleteFrame can still reach it if Build throws.
        shell.editorFrame = frame;
        frame->Build();
    }
    // The reverse of creation: the frame's destructor still writes to the editor, so it runs
    // before the hook takes the adapter's contents down.
    void DestroyEditorContents(YKorvantaAudioEffectPlugin& shell) override
    {
        DeleteFrame(shell);
        if (YPluginEditorHook* hook = YGetInstalledPluginEditorHook())
            hook->DestroyEditorContents(shell);
    }

private:
    static void DeleteFrame(YKorvantaAudioEffectPlugin& shell)
    {
        // The shell's pointer is cleared before the delete, so Of answers null while the
        // destructor runs instead of giving out a half-destroyed frame. Without a frame this does
        // nothing.
        YObject* frame = shell.editorFrame;
        shell.editorFrame = nullptr;
        delete frame;
    }
};

} // namespace

std::unique_ptr<YTexturedStyle> YMakeShellStyle(const YXMLItem& settings)
{
    auto style = std::make_unique<YTexturedStyle>();
    style->SetModule(YModuleInstance.load());
    YXMLItem copy;
    // LoadSettings works on a copy, so the caller's settings stay as they were.
    copy.Assign(settings);
    try
    {
        style->LoadSettings(copy);
    }
    catch (const YException& exception)
    {
        // The style has tried every file and the built-in one: the window system's set-up
        // loads the installed definition, or says what is missing.
        YDebugLog(exception.GetMessage());
    }
    return style;
}

void YInstallShellEditor()
{
    // Made on the first call and kept until the program ends, so the static pointer set below
    // stays valid after this function returns. A second call stores the same address again.
    static ShellEditor editor;
    YInstallEditorHook();
    YKorvantaAudioEffectPlugin::shellEditor = &editor;
    YMultiParameterCommands::Install();
}

// --- The frame

YShellEditorFrame::YShellEditorFrame(YKorvantaAudioEffectPlugin& shell,
                                     YAudioPlugin::YEditor& editor)
    : m_shell(shell), m_editor(editor),
      m_companion(std::make_unique<YKorvantaShellEditor>(shell, editor))
{
    // Captures the shell and not the frame, so the callback does not depend on this object.
    m_companion->openEditor = [&shell] { shell.OpenEditor(); };
    m_refreshEvent.AddHandler(this, &YShellEditorFrame::OnRefreshPosted);
    // From here on the shell can call this frame, even before Build; RefreshSlotSelector therefore
    // checks for a missing selector. The destructor takes both registrations back.
    m_shell.editorHooks = this;
    m_shell.morphDialog = this;
}

YShellEditorFrame::~YShellEditorFrame()
{
    // The morph's window goes first: it refers to the shell's morph.
    m_morphWindow.reset();
    m_shell.slotSelectorShown.store(false, std::memory_order_release);
    // Each pointer is cleared only if it still names this frame, so an object registered in the
    // meantime keeps its place.
    if (m_shell.editorHooks == this)
        m_shell.editorHooks = nullptr;
    if (m_shell.morphDialog == this)
        m_shell.morphDialog = nullptr;
    m_shell.hasChannelModeMenuItem = false;
    // Without a bar, Build never got as far as the timer callback, and the editor's own one is
    // left alone. With a bar, the callback may hold this frame and has to go; the earlier callback
    // wrapped inside it goes too.
    if (m_bar != nullptr)
        m_editor.onTimerUpdate = nullptr;
}

YShellEditorFrame* YShellEditorFrame::Of(const YKorvantaAudioEffectPlugin& shell)
{
    return dynamic_cast<YShellEditorFrame*>(shell.editorFrame);
}

void YShellEditorFrame::Build()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    YAudioPlugin::YEditor& editor = m_editor;

    YApplyOnlinePresetExchangeSetting(shell.presetManager,
                                      YOnlineServiceSettings::FromConfiguration());

    // Held until Build returns, so all the changes to the control tree below are made under one
    // write lock.
    YTreeLocker lock(&editor, YERWLock::Write);
    const std::string version = std::string("(") + YKorvantaShellEditor::RunningVersion + ")";
    // The plain text for a style that draws no styled caption, the content for one that does.
    editor.SetCaption(YString::FromAnsi((std::string(ProductName) + " " + version).c_str()),
                      editor.GetCaptionType());
    YContent caption = YContent::Create();
    caption.MakePrivate().SetSTMLText(YString::FromAnsi(
        (std::string("<p singleline=1>") + ProductName + " <normal>" + version).c_str()));
    editor.SetCaptionContent(caption);
    editor.SetHelp(Documentation(ProductName));

    auto* channelMode = new YCaptionButton(-1, false);
    channelMode->name = YString::FromLiteral("ChannelMode");
    // A placeholder that stays until FollowChannelMode finds a caption that is not empty.
    channelMode->content = YContent::FromLiteral("AAA", CaptionTextFlags);
    channelMode->minimalWidth = ChannelModeMinimalWidth;
    channelMode->description = Documentation("FChannelMode");
    channelMode->onClick.AddHandler(this, &YShellEditorFrame::OnChannelModeClick);
    editor.AddCaptionButton(channelMode);
    m_channelModeButton = channelMode;
    shell.hasChannelModeMenuItem = true;
    // The caption is made anew for this button.
    shell.channelModeCaption = YString();
    shell.UpdateChannelModeCaption();
    // Puts the new caption on the button now instead of at the first timer update.
    FollowChannelMode();

    auto* settings = new YCaptionButton(-1, false);
    settings->name = YString::FromLiteral("settings");
    settings->content = Text(Tr("Settings"));
    settings->flags |= YCaptionButton::Separate;
    settings->description = Documentation("FPluginSettings");
    settings->onClick.AddHandler(this, &YShellEditorFrame::OnSettingsClick);
    editor.AddCaptionButton(settings);

    // The bar is a help group: the editor's help page lists the help of the bar's controls,
    // and those keep the editor's help button even when nothing else of the editor has help.
    auto* bar = YContainer::HelpGroup(&editor, YString::FromLiteral("container"));
    // The bar shows the plug-in's settings (upsampling, AGC, slot), which its own state keeps:
    // the window's state file keeps none of them.
    bar->Flags().SetEnableSaveState(false);
    (new YLayoutBottom(&editor))->AddControl(bar);
    // The bar's layout was added last, behind those of the adapter's part; index 0 puts it ahead
    // of them. No other layout may be added to the editor between these two lines, or that one
    // would be moved instead.
    editor.MoveLastLayoutTo(0);
    m_bar = bar;
    auto* row = new YLayoutTop(bar);
    // Sets the horizontal layout ratio to 0, keeps the vertical one, and sets help only if there
    // is some. It returns the control so that the call can be nested in row->AddControl.
    auto add = [&](YControl* control, const YString& help)
    {
        control->SetLayoutRatio(YPoint{0, control->GetLayoutRatio().y});
        if (!help.IsEmpty())
            control->SetHelp(help);
        return control;
    };

    auto* upsampling =
        new YSwitcher(bar, YString::FromLiteral("upsampling"), &shell.upsamplingValue, false);
    upsampling->SetMinimalClientSize(
        YSize{UpsamplingMinimalWidth, upsampling->GetMinimalClientSize().height});
    YStatic* label = bar->AddLabel(Text(Tr("Upsampling")), upsampling);
    label->SetLayoutRatio(YPoint{0, label->GetLayoutRatio().y});
    // Called for the ratio and the help only: unlike the controls below, the switcher is not
    // handed to the row here.
    add(upsampling, Documentation("FUpsampling"));
    upsampling->onChange.AddHandler(this, &YShellEditorFrame::OnUpsamplingChange);
    m_upsamplingSwitcher = upsampling;

    auto* agc = new YButton(bar, YString::FromLiteral("AGC"),
                            YContent::FromLiteral("AGC", CaptionTextFlags));
    agc->SetSwitchable(true);
    YContent switched = YContent::FromLiteral("AGC", CaptionTextFlags);
    switched.MakePrivate().textColorIndex = SwitchedTextColour;
    agc->SetSwitchedContent(switched);
    // Bound to the shell's own field, so the button and the shell share one value and OnAGCChange
    // has nothing to copy.
    agc->SetSwitched(YValueHolder<bool>::Bound(&shell.automaticGain));
    agc->onChange.AddHandler(this, &YShellEditorFrame::OnAGCChange);
    row->AddControl(add(agc, Documentation("FAGC")));

    // The call is made for its answer: only when the shell reports that it could apply an output
    // gain is there a Set button. Otherwise m_setButton stays null, which OnSetAGCButton allows
    // for.
    if (shell.ApplyOutputGain(1.0))
    {
        m_setButton = new YButton(bar, YString::FromLiteral("SetAGC"), Text(Tr("Set")));
        m_setButton->onClick.AddHandler(this, &YShellEditorFrame::OnSetAGCButton);
        row->AddControl(add(m_setButton, Tr(SetHelp)));
    }

    auto* presets = new YSelector(bar, YString::FromLiteral("presets"));
    // An item's index is its slot number, because the selection is bound to requestedSlot: slot 0
    // shows A, slot 1 shows B, slot 7 shows H. Items must therefore be added in slot order.
    for (int32_t slot = 0; slot < YKorvantaAudioEffectPlugin::SettingsSlotCount; ++slot)
        presets->AddItem(
            YContent::FromText(YString::FromChar(char16_t(u'A' + slot)), CaptionTextFlags));
    presets->SetSelected(YValueHolder<int32_t>::Bound(&shell.requestedSlot), false);
    presets->SetFontNumber(1);
    // The selector does not go through add, so it keeps its own horizontal layout ratio while its
    // neighbours in the row have 0.
    presets->SetHelp(Documentation("FAHPresets"));
    presets->onChange.AddHandler(this, &YShellEditorFrame::OnSlotChange);
    row->AddControl(presets);
    m_slotSelector = presets;

    auto* ab = new YButton(bar, YString::FromLiteral("AH"),
                           YContent::FromLiteral("A/B", CaptionTextFlags));
    ab->onClick.AddHandler(this, &YShellEditorFrame::OnABButton);
    row->AddControl(add(ab, Tr(ABHelp)));
    auto* morph = new YButton(bar, YString::FromLiteral("Morph"), YStdIconArrow);
    morph->onClick.AddHandler(this, &YShellEditorFrame::OnMorphButton);
    row->AddControl(add(morph, Documentation("FAHMorphing")));
    auto* copy = new YButton(bar, YString::FromLiteral("copy"), YStdIconClipboardCopy);
    copy->onClick.AddHandler(this, &YShellEditorFrame::OnCopyButton);
    row->AddControl(add(copy, Tr(CopyHelp)));
    auto* paste = new YButton(bar, YString::FromLiteral("paste"), YStdIconClipboardPaste);
    paste->onClick.AddHandler(this, &YShellEditorFrame::OnPasteButton);
    row->AddControl(add(paste, Tr(PasteHelp)));

    // The adapter's timer follow-up first, then the channel-mode caption.
    std::function<void()> previous = editor.onTimerUpdate;
    // The earlier callback is captured by value, since this assignment replaces the one in the
    // editor. The captured frame pointer is why the destructor has to reset the callback.
    editor.onTimerUpdate = [this, previous]
    {
        if (previous)
            previous();
        FollowChannelMode();
    };
    // Raised last, when the selector exists, and dropped in the destructor before the hooks are
    // released. The release order lets a thread that reads the flag with acquire order also see
    // what was written before it.
    shell.slotSelectorShown.store(true, std::memory_order_release);
}

// Runs at each timer update of the editor, so it compares first and lays the display out again
// only when the text has really changed.
void YShellEditorFrame::FollowChannelMode()
{
    if (m_channelModeButton == nullptr)
        return;
    const YString& shown = m_shell.channelModeCaption;
    // An empty caption means there is nothing to show yet, and the button keeps its present text.
    if (shown.IsEmpty() ||
        (!m_channelModeButton->content.IsNull() && m_channelModeButton->content->text == shown))
        return;
    m_channelModeButton->content = Text(shown);
    // The style shows the caption's buttons with copies of their contents, taken when it
    // lays the caption out: a repaint alone would keep the old text.
    m_editor.UpdateDisplay();
}

void YShellEditorFrame::OnChannelModeClick(const YCaptionButtonClickParams&)
{
    m_companion->OnChannelModeButton();
}

void YShellEditorFrame::OnSettingsClick(const YCaptionButtonClickParams&)
{
    m_companion->ShowMainMenu();
}

void YShellEditorFrame::OnUpsamplingChange(const YOnNotifyParams&)
{
    m_shell.OnUpsamplingChange();
}

void YShellEditorFrame::OnAGCChange(const YOnNotifyParams&)
{
    m_shell.OnAGCChange();
}

void YShellEditorFrame::OnSetAGCButton(const YOnClickParams&)
{
    // All three keys are needed, and other bits are ignored. Ctrl with Alt gives 48, which is not
    // 112, so the normal measurement runs; 16 + 32 + 64 = 112 starts the batch over the presets.
    constexpr uint8_t Ctrl = 16, Alt = 32, Shift = 64;
    const uint8_t keys = m_setButton != nullptr ? m_setButton->GetModifierKeys() : 0;
    if ((keys & (Ctrl | Alt | Shift)) == (Ctrl | Alt | Shift))
    {
        ProcessPresets();
        return;
    }
    // Catches only what is thrown before the command returns, such as a failure to start. The
    // measurement's later steps run from the progress window's timer, and their failures are shown
    // by the callback given to RunSteps.
    try
    {
        ComputeOptimalOutputGain();
    }
    catch (const YException& exception)
    {
        YMessageDialogWindow::ShowError(Text(exception.GetMessage()), &m_editor, YString());
    }
}

void YShellEditorFrame::OnSlotChange(const YOnNotifyParams&)
{
    m_shell.OnChangePreset();
}

void YShellEditorFrame::OnABButton(const YOnClickParams&)
{
    m_shell.OnABButton();
}

void YShellEditorFrame::OnMorphButton(const YOnClickParams&)
{
    m_shell.OnPresetMorph();
}

void YShellEditorFrame::OnCopyButton(const YOnClickParams&)
{
    m_companion->OnCopySettings();
}

void YShellEditorFrame::OnPasteButton(const YOnClickParams&)
{
    m_companion->OnPasteSettings();
}

// May be called from any thread. Off the GUI thread it touches no control but posts
// m_refreshEvent, whose handler calls this method again when the event is processed.
void YShellEditorFrame::RefreshSlotSelector()
{
    if (!YIsGUIThread())
    {
        YOnNotifyParams params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = this;
        // The pending signal is given only when Post reports success.
        if (m_refreshEvent.Post(params.processor, params))
            YSetEventsPending();
        return;
    }
    // The frame is registered with the shell before Build makes the selector, so a refresh can
    // come too early and is then dropped.
    if (m_slotSelector == nullptr)
        return;
    m_slotSelector->SetSelected(YValueHolder<int32_t>::Bound(&m_shell.requestedSlot), false);
    m_slotSelector->Invalidate();
}

void YShellEditorFrame::OnRefreshPosted(const YOnNotifyParams&)
{
    RefreshSlotSelector();
}

// Stops what depends on an open editor, but deletes neither the frame nor its controls; those last
// until the contents are destroyed.
void YShellEditorFrame::EditorClosed()
{
    YCancelAside(&m_editor);
    // Nobody could follow it or cancel it while the editor is closed; the user cancelled
    // nothing, so nothing is reported.
    EndMeasurement();
    // A popup menu ends with the editor; dialogs hide with it and come back when it opens.
    for (YMenu* menu : {m_companion->GetMainMenu(), m_companion->GetChannelModeMenu()})
        if (menu != nullptr && menu->GetMenuWindow()->IsWindowShown())
            menu->CancelMenu();
}

// Updates at once on the GUI thread; from another thread it only leaves a request with the editor.
void YShellEditorFrame::UpdateEditor()
{
    if (YIsGUIThread())
        m_editor.UpdateDisplay();
    else
        m_editor.RequestUpdateDisplay();
}

void YShellEditorFrame::ShowMorph(YKorvantaAudioEffectPlugin::ABCDMorph& morph,
                                  std::function<void(int32_t result)> then)
{
    // The frame holds the window: the answer comes while the frame is there, and the window
    // goes with it.
    m_morphWindow = std::make_unique<YABCDEditor>(&m_editor, morph);
    m_morphWindow->ShowModal(&m_editor,
                             [this, then = std::move(then)](int32_t result)
                             {
                                 // Taking the window out of the member first makes GetMorphWindow
                                 // answer null during the callback and lets the callback open
                                 // another morph without destroying this window. The local pointer
                                 // keeps the window alive until then has returned, as the window's
                                 // end may take this very closure with it.
                                 const std::unique_ptr<YWindow> ended = std::move(m_morphWindow);
                                 then(result);
                             });
}

// The text is read as markup, unlike the error messages above, which go through Text as plain
// text. A caller that puts a name into the question has to bear that in mind.
void YShellEditorFrame::AskQuestion(const YString& text, std::function<void(bool yes)> then)
{
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLText(text);
    YMessageDialogWindow::AskQuestion(content, &m_editor, true, YString(), std::move(then));
}
