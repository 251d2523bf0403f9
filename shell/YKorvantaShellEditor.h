#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YString.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YWindow.h"
#include "services/YOnlineServiceSettings.h"

class YButton;
class YEdit;
class YKorvantaAudioEffectPlugin;
class YMenu;
class YMultiLineEdit;
class YStyle;
class YXMLItem;
struct YUpdateCheckResult;

// The shell's GUI side beside one open editor: the main menu and its commands, the
// channel-mode menu, the plug-in settings window, the settings clipboard, the style
// command and the notes to the maker. The shell owns the menus and the settings window (its
// slots), so they outlive this object; everything here runs on the GUI thread.
class YKorvantaShellEditor : public YEventTarget
{
public:
    // The main menu's commands.
    enum MenuTag : int32_t
    {
        MidiSettingsTag = 0,
        StyleTag = 1,
        HomeTag = 10,
        ContactSupportTag = 11,
        MailSupportTag = 12,
        TutorialsTag = 13,
        SubmitPresetTag = 14,
        UpdateCheckTag = 15,
        SettingsTag = 20,
        DefaultSizeTag = 21,
        DefaultSettingsTag = 22,
        ResetSizeAndStyleTag = 23,
        FirstEditorModeTag = 30,
    };

    static constexpr const char* RunningVersion = "7.10";
    static constexpr const char* NotConfiguredText = "No server has been set for this service.";
    // The largest clipboard document a paste takes: what the hosts take as a saved state.
    static constexpr int64_t MaxPastedSize = int64_t(16) << 20;

    class SettingsWindow;

    // Over the editor window (not owned), which must outlive this object.
    YKorvantaShellEditor(YKorvantaAudioEffectPlugin& shell, YWindow& editor);
    ~YKorvantaShellEditor() override;
    YKorvantaShellEditor(const YKorvantaShellEditor&) = delete;
    YKorvantaShellEditor& operator=(const YKorvantaShellEditor&) = delete;

    YKorvantaAudioEffectPlugin& GetShell() const noexcept { return m_shell; }
    YWindow& GetEditor() const noexcept { return m_editor; }

    // The main menu, built anew at each showing (the one held before is deleted) and shown
    // modeless over the editor.
    void ShowMainMenu();
    // The chosen entry's command; a tag without one does nothing.
    void OnMainMenuItem(const YOnNotifyParams& params);
    // One command of the main menu, as choosing it runs it; a failing command shows its
    // message in the error box.
    void RunMainMenuCommand(int64_t tag);

    // The channel-mode menu over the editor; its choice sets the mode.
    void OnChannelModeButton();
    void OnChannelModeMenuItem(const YOnNotifyParams& params);

    // The live settings to and from the clipboard in the "YAudioPluginSettings" format.
    void OnCopySettings();
    void OnPasteSettings();
    // The style's own dialog, then "Style.cfg" and the host's editor size.
    void OnEditStyle();

    void OpenSettingsWindow();
    void CheckForUpdates();
    void ContactSupport();
    void MailSupport();
    void SubmitPreset();

    // The objects the shell holds (null for none).
    YMenu* GetMainMenu() const;
    SettingsWindow* GetSettingsWindow() const;
    YMenu* GetChannelModeMenu() const;

    // Rebuilds the open editor in the shell's editor mode; set by whoever made the editor.
    std::function<void()> openEditor;

private:
    void OnMainMenuClosed(const YOnNotifyParams& params);
    // The boxes return at once; then runs once the box has closed, while this object lives.
    void ShowError(const YString& text, YControl* over, std::function<void()> then = nullptr);
    void ShowMessage(const YString& text, YControl* over, std::function<void()> then = nullptr);
    // The call, run later only while this object lives.
    std::function<void()> WhileAlive(std::function<void()> call);
    void OpenWebPage(const char* path);
    void ResetSizeAndStyle();
    // The style's settings into the style file, and the editor's size to the host.
    void StoreStyle(YStyle& style);
    void ShowUpdateCheckResult(const YUpdateCheckResult& result);
    // A note window this object shows and what its OK sends.
    struct NoteSending
    {
        std::unique_ptr<YWindow> window;
        YControl* owner = nullptr;
        // The request for what the window holds now; throws for what cannot be sent.
        std::function<std::function<void()>()> request;
        YString sentText;
    };
    // Shows the window over the owner, and returns, until the user cancels it or its send
    // succeeds, which the sent text then tells over it; the request runs aside. A failed send
    // shows its error and the window again, with what was typed in it. A window shown before
    // goes.
    void SendFromWindow(std::unique_ptr<NoteSending> sending);
    void ShowNoteWindow();

    YKorvantaAudioEffectPlugin& m_shell;
    YWindow& m_editor;
    // Expires with this object: answers that come later (a dialog's, the update check's)
    // look at it before they touch it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<NoteSending> m_noteSending;
};

// The shell's slots for GUI objects: the object goes into the slot, and the slot is cleared
// when the object is destroyed, by whoever destroys it. Deleting what a slot holds clears it.
void YHoldInShellSlot(YObject*& slot, YControl* object);
void YDeleteShellSlot(YObject*& slot);

// The note window: an info text, the sender's e-mail, the note and OK or Cancel.
class YNoteWindow : public YWindow
{
public:
    // Over the parent; an empty caption shows "Enter your note"; the info content may be null.
    YNoteWindow(YControl* parent, const YString& name, const YString& caption,
                const YContent& info);

    YEdit* GetFirstEditText() const noexcept { return m_email; }
    YMultiLineEdit* GetNoteText() const noexcept { return m_note; }

    // The request that sends the note as it stands to the note service, for another thread;
    // throws "You did not specify any note." for an empty note. The request throws the
    // service's failures.
    std::function<void()> NoteRequest(const YString& url, const YString& subject,
                                      const YString& token,
                                      const YOnlineTimeouts& timeouts = {}) const;

private:
    YEdit* m_email = nullptr;
    YMultiLineEdit* m_note = nullptr;
};

// The window of the author data that goes with a submitted preset.
class YNoteWindowWithAttachement : public YWindow
{
public:
    // An empty caption shows "Submit preset".
    YNoteWindowWithAttachement(const YString& name, const YString& caption);

    YEdit* GetNameEdit() const noexcept { return m_name; }
    YEdit* GetEmailEdit() const noexcept { return m_email; }
    YEdit* GetWebsiteEdit() const noexcept { return m_website; }
    YEdit* GetNotesEdit() const noexcept { return m_notes; }

    // "TESTING PRESET\n" and a line for each filled edit.
    YString ComposeText() const;
    // The author's attributes and note into the item.
    void StoreAuthor(YXMLItem& item) const;
    // The request that sends the tree as a UTF-8 document, the attachment, for another thread.
    std::function<void()> XmlRequest(const YXMLItem& tree, const YString& url,
                                     const YString& subject, const YString& token,
                                     const YString& attachmentName,
                                     const YOnlineTimeouts& timeouts = {}) const;

private:
    YEdit* m_name = nullptr;
    YEdit* m_email = nullptr;
    YEdit* m_website = nullptr;
    YEdit* m_notes = nullptr;
};

// The plug-in settings window: every control acts at once.
class YKorvantaShellEditor::SettingsWindow : public YWindow
{
public:
    class SurroundSettingsWindow;

    struct ProtectionLevel
    {
        int32_t value;
        const char* name;
        const char* description;
    };
    static const ProtectionLevel ProtectionLevels[5];

    explicit SettingsWindow(YKorvantaAudioEffectPlugin& shell);
    ~SettingsWindow() override;

    YCheckBox* GetChannelModeBox(int32_t mode) const;
    YCheckBox* GetProtectionBox(int32_t index) const;
    YButton* GetSurroundSettingsButton() const noexcept { return m_surroundSettingsButton; }

    void OnOnlinePresetExchangeChange(const YOnNotifyParams& params);
    void OnExchangeNow(const YOnClickParams& params);
    void OnShowConfirmationsChange(const YOnNotifyParams& params);
    void OnHQUpsamplingChange(const YOnNotifyParams& params);
    void OnTabletModeChange(const YOnNotifyParams& params);
    void OnSurroundChange(const YOnNotifyParams& params);
    void OnChannelModeChange(const YOnNotifyParams& params);
    void OnSurroundSettings(const YOnClickParams& params);
    void OnAutomationProtectionChange(const YOnNotifyParams& params);
    void OnSettingsWindowClosed(const YOnNotifyParams& params);

private:
    YKorvantaAudioEffectPlugin* m_shell;
    YCheckBox* m_showConfirmationsBox = nullptr;
    YCheckBox* m_onlineExchangeBox = nullptr;
    YCheckBox* m_hqUpsamplingBox = nullptr;
    YCheckBox* m_tabletModeBox = nullptr;
    YCheckBox* m_surroundBox = nullptr;
    YButton* m_surroundSettingsButton = nullptr;
    YCheckBoxGroup m_channelModeGroup;
    YCheckBoxGroup m_protectionGroup;
    YCheckBox* m_channelModeBoxes[8] = {};
    YCheckBox* m_protectionBoxes[5] = {};
};

// The surround channels that take part in processing.
class YKorvantaShellEditor::SettingsWindow::SurroundSettingsWindow : public YWindow
{
public:
    explicit SurroundSettingsWindow(YKorvantaAudioEffectPlugin& shell);

    YCheckBox* GetChannelBox(int32_t channel) const { return m_boxes[channel]; }
    void OnChannelEnabledChange(const YOnNotifyParams& params);

private:
    YKorvantaAudioEffectPlugin* m_shell;
    YCheckBox* m_boxes[8] = {};
};
