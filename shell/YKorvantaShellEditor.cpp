/*
 * Runs the plugin editor's menus, message boxes, settings clipboard and style storage on behalf of
 * the shell. Menus live in slots of the shell, which empty themselves when the object goes; a
 * menu's onClose leads to a handler that reads the choice back from the slot. Main menu choices go
 * by tag through RunMainMenuCommand, which shows a YException as an error box. Answers that arrive
 * later hold a weak reference to m_alive and are dropped once this object is gone.
 */
#include "shell/YKorvantaShellEditor.h"

#include <exception>
#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/dialogs/YRunAside.h"
#include "gui/menus/YMenu.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "plugin/YPluginEditorHook.h"
#include "presets/model/YPresetExchange.h"
#include "services/YClipboard.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YMemoryStream.h"
#include "services/YSupportMail.h"
#include "services/YUpdateCheck.h"
#include "services/YXMLItem.h"

namespace
{
// Tag of the attachment that clears a shell slot when its object goes.
constexpr uint32_t SlotClearerTag = 0x534C4F54;

// Attached to the object held in a slot, so that it is destroyed with that object and the slot
// never keeps a dangling pointer. It refers to the slot itself, which must therefore outlive the
// object.
class SlotClearer : public YObject
{
public:
    SlotClearer(YObject*& slot, YObject* object) : m_slot(slot), m_object(object) {}
    ~SlotClearer() override
    {
        // The slot may be empty or hold a newer object by now, and neither may be disturbed. The
        // stored pointer is only compared, never followed.
        if (m_slot == m_object)
            m_slot = nullptr;
    }

private:
    YObject*& m_slot;
    YObject* m_object;
};

const char* const ModeDescription =
    "Changes the editor mode for all instances of the plugin, the change may need restart of "
    "your host.";

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// Gives null for an empty slot as well as for an object of another type, so callers must test the
// result.
template <class T> T* Held(YObject* slot)
{
    return dynamic_cast<T*>(slot);
}
} // namespace

// Replaces whatever the slot holds: the old object is deleted first, and a null object just leaves
// the slot empty.
void YHoldInShellSlot(YObject*& slot, YControl* object)
{
    YDeleteShellSlot(slot);
    if (object == nullptr)
        return;
    slot = object;
    auto* clearer = new SlotClearer(slot, object);
    if (!object->GetAttachments().Attach(SlotClearerTag, clearer, YAttachmentSlot::Owned))
        delete clearer;
}

void YDeleteShellSlot(YObject*& slot)
{
    YObject* object = slot;
    // The slot is emptied before the delete, so code that runs during the destruction finds no
    // half-destroyed object there. The object's SlotClearer then sees a different value and does
    // nothing. An empty slot is fine, since deleting null has no effect.
    slot = nullptr;
    delete object;
}

// --- The companion

YKorvantaShellEditor::YKorvantaShellEditor(YKorvantaAudioEffectPlugin& shell, YWindow& editor)
    : m_shell(shell), m_editor(editor)
{
}

YKorvantaShellEditor::~YKorvantaShellEditor()
{
    // The menus stay the shell's; their choices no longer reach this object.
    if (YMenu* menu = GetMainMenu())
        menu->onClose.DisconnectTarget(this);
    if (YMenu* menu = GetChannelModeMenu())
        menu->onClose.DisconnectTarget(this);
}

YMenu* YKorvantaShellEditor::GetMainMenu() const
{
    return Held<YMenu>(m_shell.mainMenu);
}

YKorvantaShellEditor::SettingsWindow* YKorvantaShellEditor::GetSettingsWindow() const
{
    return Held<SettingsWindow>(m_shell.settingsWindow);
}

YMenu* YKorvantaShellEditor::GetChannelModeMenu() const
{
    return Held<YMenu>(m_shell.channelModeMenu);
}

void YKorvantaShellEditor::ShowError(const YString& text, YControl* over,
                                     std::function<void()> then)
{
    // An empty callback is passed on as null. Wrapped by WhileAlive it would look callable and
    // throw when the box called it.
    YMessageDialogWindow::ShowError(YContent::FromText(text, 24), over, YString(),
                                    then ? WhileAlive(std::move(then)) : nullptr);
}

void YKorvantaShellEditor::ShowMessage(const YString& text, YControl* over,
                                       std::function<void()> then)
{
    // As in ShowError, only a real callback is wrapped.
    YMessageDialogWindow::ShowMessage(YContent::FromText(text, 24), over, YString(),
                                      then ? WhileAlive(std::move(then)) : nullptr);
}

// Wraps a callback that may run after the editor has closed. The weak reference does not prolong
// any life; it only tells whether m_alive still exists, and if not the call is dropped. The
// callback given must not be empty.
std::function<void()> YKorvantaShellEditor::WhileAlive(std::function<void()> call)
{
    return [alive = std::weak_ptr<bool>(m_alive), call = std::move(call)]
    {
        if (!alive.expired())
            call();
    };
}

// Builds the menu anew each time, so the editor mode, the resizability and the configured
// addresses are current.
void YKorvantaShellEditor::ShowMainMenu()
{
    try
    {
        // YHoldInShellSlot is about to delete the old menu, and nothing it raises on the way out
        // may arrive here as a choice.
        if (YMenu* old = GetMainMenu())
            old->onClose.DisconnectTarget(this);
        auto* menu = new YMenu(nullptr, YString("MixerModeMenu"));
        // The slot takes the menu before it is filled, so a menu left half built by an exception
        // is still held and is deleted by the next call.
        YHoldInShellSlot(m_shell.mainMenu, menu);
        auto add = [menu](const char* title, const YString& description, int32_t icon, int32_t tag)
        { menu->AddItem(new YMenuItem(Tr(title), description, icon, tag)); };
        add("Settings",
            Tr("Displays plugin processing settings defining mostly audio quality and "
               "performance."),
            YStdIconProcess, SettingsTag);
        add("MIDI settings", Tr("Displays a setup for external MIDI controllers."), YStdIconProcess,
            MidiSettingsTag);
        add("Style",
            Tr("Shows a style configuration, which defines appearance and size of the plugin."),
            YStdIconEye, StyleTag);
        menu->AddSeparator();
        // One resizable axis is enough for a default size to make sense.
        if (m_editor.IsResizableX() || m_editor.IsResizableY())
            add("Set default editor size",
                Tr("Sets current size of the GUI as default for all new instances of this "
                   "plugin."),
                YStdIconProcess, DefaultSizeTag);
        add("Reset default editor size and style",
            Tr("Reverts to original style and default size of the GUI."), YStdIconProcess,
            ResetSizeAndStyleTag);
        add("Set default settings",
            Tr("Sets current settings as defaults which will be used everytime the plugin is "
               "open."),
            YStdIconProcess, DefaultSettingsTag);
        menu->AddSeparator();
        // The three modes act as a radio group: with editorMode 1 only the second item is checked,
        // and its tag is FirstEditorModeTag + 1. RunMainMenuCommand has one case for each of these
        // tags, so the count must change in both places.
        for (int32_t mode = 0; mode < 3; ++mode)
        {
            menu->AddItem(
                new YMenuItem(YTranslate(YEditorModeNames.Text(mode)), Tr(ModeDescription),
                              mode == m_shell.editorMode ? YStdIconCheckBoxOn : YStdIconCheckBoxOff,
                              FirstEditorModeTag + mode));
        }
        menu->AddSeparator();
        const YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
        add("Check for updates", Tr("Checks Korvanta server for potential updates."),
            YStdIconProcess, UpdateCheckTag);
        // Without a configured server the item stays but its text names no address; choosing it
        // then ends in the error thrown by OpenWebPage.
        add("Home",
            settings.webServer.IsEmpty()
                ? Tr("Opens Korvanta web site.")
                : YFormat(Tr("Opens Korvanta web site {0}.")).Arg(settings.webServer).ToString(),
            YStdIconWWW, HomeTag);
        add("Audio tutorials", Tr("Opens Korvanta audio processing tutorials page."), YStdIconWWW,
            TutorialsTag);
        add("Contact support", Tr("Lets you write a message to Korvanta."), YStdIconPencil,
            ContactSupportTag);
        add("Mail support",
            settings.supportMail.IsEmpty() ? Tr("Opens your mail client to write to Korvanta.")
                                           : YFormat(Tr("Opens your mail client to write to {0}."))
                                                 .Arg(settings.supportMail)
                                                 .ToString(),
            YStdIconMail, MailSupportTag);
        // The menu is modeless, so the choice arrives through onClose and not as a result of
        // ShowModeless. The handler is connected before the menu is shown so that no closing is
        // missed.
        menu->onClose.AddHandler(this, &YKorvantaShellEditor::OnMainMenuClosed);
        menu->ShowModeless(&m_editor);
    }
    catch (const YException& e)
    {
        ShowError(e.GetMessage(), &m_editor);
    }
}

void YKorvantaShellEditor::OnMainMenuClosed(const YOnNotifyParams& params)
{
    OnMainMenuItem(params);
}

void YKorvantaShellEditor::OnMainMenuItem(const YOnNotifyParams&)
{
    // The choice is read from the menu in the slot, not from the parameters. A null chosenItem
    // means the menu was closed without a choice.
    YMenu* menu = GetMainMenu();
    if (menu == nullptr || menu->chosenItem == nullptr)
        return;
    RunMainMenuCommand(menu->chosenTag);
}

void YKorvantaShellEditor::OpenWebPage(const char* path)
{
    const YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
    // This throws instead of showing a box because RunMainMenuCommand catches the exception and
    // shows its text.
    if (settings.webServer.IsEmpty())
        throw YException(Tr(NotConfiguredText));
    // The scheme is added here and the path is appended as it is, so the configured server must
    // come without a scheme and each path must begin with a slash.
    YString address = YString::ConcatLiteral("http://", settings.webServer);
    address.Append(YString::FromLiteral(path));
    YFile::ExecuteWWW(address);
}

// Carries out one main menu choice. A tag with no case is ignored, and a YException from any
// command ends in an error box over the editor.
void YKorvantaShellEditor::RunMainMenuCommand(int64_t tag)
{
    try
    {
        switch (tag)
        {
        case SettingsTag:
            OpenSettingsWindow();
            break;
        case MidiSettingsTag:
            YOpenControllerEditor(&m_shell, &m_editor, -1, false);
            break;
        case StyleTag:
            OnEditStyle();
            break;
        case DefaultSizeTag:
        {
            const YSize size = m_editor.GetCurrentSize();
            YConfiguration(m_shell).SetDefaultSize(YEditorSize{size.width, size.height});
            ShowMessage(Tr("Default editor size has successfuly been set."), &m_editor);
            break;
        }
        case ResetSizeAndStyleTag:
            // The answer comes while the editor is still there: the box is shown over it.
            YMessageDialogWindow::AskQuestion(
                YContent::FromText(
                    Tr("Are you sure you want to reset the default editor size and style?"), 24),
                &m_editor, false, YString(),
                [this, alive = std::weak_ptr<bool>(m_alive)](bool yes)
                {
                    // This runs when the user answers, after RunMainMenuCommand may have returned,
                    // so its catch block cannot be relied on; ResetSizeAndStyle handles its own
                    // exceptions.
                    if (yes && !alive.expired())
                        ResetSizeAndStyle();
                });
            break;
        case DefaultSettingsTag:
            YConfiguration(m_shell).SetDefaultSettingsToCurrent();
            ShowMessage(Tr("Default settings have successfuly been set."), &m_editor);
            break;
        case FirstEditorModeTag:
        case FirstEditorModeTag + 1:
        case FirstEditorModeTag + 2:
        {
            // The tag's distance from the first one is the mode: FirstEditorModeTag + 2 gives 2.
            const int32_t mode = static_cast<int32_t>(tag - FirstEditorModeTag);
            // The mode is set and stored before the rebuild, so an editor created by it can
            // already find the new value.
            m_shell.editorMode = mode;
            YConfiguration(m_shell).SetEditorMode(mode);
            // The rebuild may delete the editor and this object with it.
            if (openEditor)
            {
                // The copy keeps the function alive while it runs, even if the rebuild destroys
                // this object and its openEditor member. Nothing of this object may be used
                // between the call and the break.
                const std::function<void()> rebuild = openEditor;
                rebuild();
            }
            break;
        }
        case UpdateCheckTag:
            CheckForUpdates();
            break;
        case HomeTag:
            OpenWebPage("/plugins/product.php?id=Vellumbra");
            break;
        case TutorialsTag:
            OpenWebPage("/audiotutorials/");
            break;
        case ContactSupportTag:
            ContactSupport();
            break;
        case MailSupportTag:
            MailSupport();
            break;
        case SubmitPresetTag:
            SubmitPreset();
            break;
        default:
            break;
        }
    }
    catch (const YException& e)
    {
        ShowError(e.GetMessage(), &m_editor);
    }
}

void YKorvantaShellEditor::ResetSizeAndStyle()
{
    try
    {
        // If this fails, the style file is kept and the outer handler shows the error instead of
        // the success message.
        YConfiguration(m_shell).ResetDefaultSize();
        // The inner block keeps a failed delete from reaching the outer handler, so the success
        // message still appears.
        try
        {
            YFile::Delete(YKorvantaAudioEffectPlugin::GetStyleSettingsPath());
        }
        catch (const YException&)
        {
            // No style file to remove is what the reset wants anyway.
        }
        ShowMessage(Tr("Default editor size and style has successfuly been reverted to "
                       "original settings. Please restart your host for the changes to "
                       "take effect."),
                    &m_editor);
    }
    catch (const YException& e)
    {
        ShowError(e.GetMessage(), &m_editor);
    }
}

// --- Update check and mail

void YKorvantaShellEditor::CheckForUpdates()
{
    const YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
    // Without a server there is nothing to ask, so the user is told at once and no work is
    // started.
    if (settings.webServer.IsEmpty())
    {
        ShowError(Tr(NotConfiguredText), &m_editor);
        return;
    }
    // The request runs aside; its answer is shown once it has come, unless the user cancelled
    // or the editor closed meanwhile (which takes the work with it).
    auto result = std::make_shared<YUpdateCheckResult>();
    // The work gets its own copies of the name and the settings, so it needs neither this object
    // nor the shell while it runs. The result is shared by both functions: the first fills it, the
    // second reads it.
    const YString name = m_shell.name;
    const std::weak_ptr<bool> alive = m_alive;
    YRunAside(
        &m_editor,
        [result, settings, name]
        { *result = YCheckForUpdates(settings, name, YString::FromLiteral(RunningVersion)); },
        [this, alive, result](std::exception_ptr failure)
        {
            // This test comes before anything else because the captured this pointer may no longer
            // be valid.
            if (alive.expired())
                return;
            // If the work threw, the result was not filled in; the exception is raised again here
            // and the result is not shown.
            if (failure)
                std::rethrow_exception(failure);
            ShowUpdateCheckResult(*result);
        });
}

void YKorvantaShellEditor::ShowUpdateCheckResult(const YUpdateCheckResult& result)
{
    switch (result.outcome)
    {
    case YUpdateCheckResult::NotConfigured:
        ShowError(Tr(NotConfiguredText), &m_editor);
        break;
    case YUpdateCheckResult::Failed:
        ShowError(Tr("Couldn't connect to Korvanta server. Please check your internet "
                     "connection."),
                  &m_editor);
        break;
    case YUpdateCheckResult::UpToDate:
        ShowMessage(Tr("No new updates have been found."), &m_editor);
        break;
    case YUpdateCheckResult::Newer:
    {
        // The address is copied because the answer may come after the result is gone. The answer
        // needs nothing else from this object, so it has no test for m_alive.
        const YString address = result.downloadAddress;
        YMessageDialogWindow::AskQuestion(
            YContent::FromText(YFormat(Tr("There is a newer version {0} available. Would you "
                                          "like to proceed to the download page?"))
                                   .Arg(result.version)
                                   .ToString(),
                               24),
            &m_editor, true, YString(),
            [address](bool yes)
            {
                if (yes)
                    YFile::ExecuteWWW(address);
            });
        break;
    }
    }
}

void YKorvantaShellEditor::MailSupport()
{
    switch (YMailSupport(YOnlineServiceSettings::FromConfiguration(), m_shell.name))
    {
    case YMailSupportOutcome::NotConfigured:
        ShowError(Tr(NotConfiguredText), &m_editor);
        break;
    case YMailSupportOutcome::Failed:
        ShowMessage(Tr("Could not open your mail client. There is probably none configured in "
                       "your system."),
                    &m_editor);
        break;
    // The mail client was started, so there is nothing to report.
    case YMailSupportOutcome::Started:
        break;
    }
}

// --- Channel-mode menu

void YKorvantaShellEditor::OnChannelModeButton()
{
    // The same order as in ShowMainMenu: disconnect the old menu, hold the new one, fill it,
    // connect, show.
    if (YMenu* old = GetChannelModeMenu())
        old->onClose.DisconnectTarget(this);
    auto* menu = new YMenu(nullptr, YString("ChannelModeMenu"));
    YHoldInShellSlot(m_shell.channelModeMenu, menu);
    const bool surround = YConfiguration::GetSurround();
    for (int32_t mode = 0; mode < YAudioPlugin::ChannelModeCount; ++mode)
    {
        YContent content = YContent::Create();
        content.MakePrivate().SetSTMLText(YGetChannelModeHelpText(mode));
        // The mode number serves as the item's tag, which OnChannelModeMenuItem takes back as the
        // choice.
        auto* item = new YMenuItem(content, mode);
        // Surround stays in the list but cannot be chosen while the configuration has it switched
        // off.
        if (mode == YAudioPlugin::Surround && !surround)
            item->SetEnabled(false);
        menu->AddItem(item);
    }
    menu->onClose.AddHandler(this, &YKorvantaShellEditor::OnChannelModeMenuItem);
    menu->ShowModeless(&m_editor);
}

void YKorvantaShellEditor::OnChannelModeMenuItem(const YOnNotifyParams&)
{
    YMenu* menu = GetChannelModeMenu();
    // Closing the menu without a choice changes nothing, and a negative tag is no channel mode.
    if (menu == nullptr || menu->chosenItem == nullptr || menu->chosenTag < 0)
        return;
    // ApplyChannelModeMenu takes no argument, so the choice has to be in the shell before the
    // call.
    m_shell.channelModeMenuChoice = static_cast<int32_t>(menu->chosenTag);
    m_shell.ApplyChannelModeMenu();
}

// --- Settings clipboard and style

void YKorvantaShellEditor::OnCopySettings()
{
    try
    {
        // The root name is also the name of the clipboard format, and OnPasteSettings checks for
        // both.
        YXMLItem tree("YAudioPluginSettings");
        // The tree is completed before the clipboard is touched, so a failing save leaves the
        // earlier clipboard content in place.
        m_shell.SaveSettings(tree);
        YClipboard::SetXML(YClipboard::RegisterFormat(YString("YAudioPluginSettings")), tree);
    }
    catch (const YException&)
    {
        // Nothing reached the clipboard.
    }
}

void YKorvantaShellEditor::OnPasteSettings()
{
    try
    {
        // Registering the same name as OnCopySettings is what makes both sides use one format.
        const int32_t format = YClipboard::RegisterFormat(YString("YAudioPluginSettings"));
        YSharedMemoryBlock block;
        YClipboard::GetData(format, block);
        // Any program of the desktop may have put these bytes there.
        const int64_t size = static_cast<int64_t>(block.GetSize());
        // Missing, empty and oversized data is turned away before any of it is parsed. A size of
        // exactly MaxPastedSize is still accepted.
        if (block.GetData() == nullptr || size <= 0 || size > MaxPastedSize)
            return;
        // The block is declared before the stream, so it is destroyed after it and the bytes last
        // as long as the reading.
        YMemoryStream stream;
        stream.Attach(block.GetData(), block.GetSize());
        YXMLItem tree;
        // The data is read into a separate tree first. If it is damaged, the exception skips
        // LoadSettings.
        tree.ReadCompressed(stream);
        // The clipboard format alone proves nothing about the content, so the root name must match
        // too.
        if (tree.GetName() != "YAudioPluginSettings")
            return;
        m_shell.LoadSettings(tree);
    }
    catch (const YException&)
    {
        // A refused paste leaves the live settings as they were.
    }
}

void YKorvantaShellEditor::OnEditStyle()
{
    YRunGuarded("YSpecialEventTarget::OnEditStyle",
                [&]
                {
                    YStyle* style = m_editor.GetStyle();
                    if (style == nullptr)
                        return;
                    // What the window left is stored once the user has ended it.
                    style->ShowConfigurationDialog(
                        &m_editor,
                        [this, style, alive = std::weak_ptr<bool>(m_alive)](bool)
                        {
                            // The dialog's answer is ignored, so the style is stored however the
                            // window was ended. The style pointer is followed only after the test,
                            // because the editor it came from may be gone.
                            if (!alive.expired())
                                StoreStyle(*style);
                        });
                });
}

// Writes the style to the file that ResetSizeAndStyle deletes, then has the host adapter apply the
// editor's current size. A failed save skips the resize.
void YKorvantaShellEditor::StoreStyle(YStyle& style)
{
    try
    {
        YXMLItem settings("StyleConfiguration");
        style.StoreSettings(settings);
        settings.SaveToFile(YKorvantaAudioEffectPlugin::GetStyleSettingsPath(), false,
                            YString("utf-8"));
        // There may be no host adapter, and then only the file is written.
        if (m_shell.hostAdapter != nullptr)
            m_shell.hostAdapter->ChangeEditorSize(m_editor.GetCurrentSize());
    }
    catch (const YException&)
    {
        // The style stays as the dialog left it.
    }
}
