/*
 * Builds the two note windows and sends what the user typed in them to the note service. A command
 * first gets the service's address and token, then packs a window, a function that makes its
 * request and a success text into one NoteSending, which the shell editor holds while the window
 * is in use. On OK the request is made from the controls on the GUI thread and run aside with
 * copies of everything it needs. A failure leads back to the same window with its text intact; a
 * cancel or a confirmed success destroys it. Only one such sending exists at a time.
 */
#include <exception>
#include <functional>
#include <memory>

#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YRunAside.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "services/YMemoryStream.h"
#include "services/YNoteSubmission.h"
#include "services/YXMLItem.h"
#include "shell/YKorvantaShellEditor.h"

namespace
{
YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// An info text with the standard bitmap 2 beside it.
YContent InfoContent(const char* text)
{
    YContent content = YContent::Create();
    YContentData& data = content.MakePrivate();
    data.SetText(Tr(text));
    data.SetStdBitmap(2);
    data.imageFlags = 1;
    data.textFlags = 11;
    return content;
}

// The info text on top of a note window. It wraps, its height following its width; its
// minimal width comes from the search for a block of the screen's proportion times the
// text's wrapping proportion.
YStaticMultiLine* AddInfo(YControl* window, const YContent& info)
{
    // The control is returned so that each window can set its own proportion or minimal width.
    auto* text = new YStaticMultiLine(window, YString("info"), YString(), 11);
    text->SetContent(info);
    text->Flags().SetPlastic(true);
    text->Flags().SetPlasticAdaptSize(true);
    (new YLayoutTop(window))->AddControl(text);
    return text;
}

YEdit* AddLabelledEdit(YControl* window, YLayoutGrid& grid, const char* name, const char* label,
                       bool hint)
{
    // The edit is made first because its label refers to it, yet the label enters the grid first.
    // Each call fills two cells, so a two-column grid gains one row.
    auto* edit = new YEdit(window, YString::FromLiteral(name), YString());
    YStatic* shown = window->AddLabel(YContent::FromText(Tr(label), 24), edit);
    grid.AddControl(shown);
    grid.AddControl(edit);
    // The hint marks the fields that may be left empty.
    if (hint)
        edit->SetHintText(Tr("Not required"));
    return edit;
}

const char* const ContactInfo =
    "You can use this form to contact Korvanta directly. You can present your notes, opinions, "
    "ideas, bugs or just anything you want our people to know. This way we would like to "
    "improve our software as much as possible!";

const char* const SubmissionInfo =
    "If you click Ok, current settings will be sent to Korvanta. We can then make it public in "
    "the next version or even create a template from it. You can specify info about you, which "
    "may be seen by all users of the preset. Creators of good presets may be also awarded by "
    "software for free.";

// The note service's address and token, or the not-configured failure.
struct NoteService
{
    YString url;
    YString token;
    YOnlineTimeouts timeouts;
};

NoteService GetNoteService()
{
    const YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
    NoteService service;
    service.url = settings.GetNoteSubmissionAddress();
    // Both the address and the multiplier are needed: without the multiplier no token can be made.
    // Throwing here means a command fails before it has made any window.
    if (service.url.IsEmpty() || !settings.noteTokenMultiplier)
        throw YException(Tr(YKorvantaShellEditor::NotConfiguredText));
    // Made once for each command and then captured, so a second try from the same window sends the
    // same token.
    service.token = YMakeSubmissionToken(*settings.noteTokenMultiplier);
    service.timeouts = settings.timeouts;
    return service;
}
} // namespace

// --- Note window

YNoteWindow::YNoteWindow(YControl* parent, const YString& name, const YString& caption,
                         const YContent& info)
    : YWindow(name)
{
    CreateWindow(parent, caption.IsEmpty() ? Tr("Enter your note") : caption, 1, YPoint{0, 0},
                 YSize{1, 1});
    // A block about twice as wide as the screen's proportion.
    if (!info.IsNull())
        AddInfo(this, info)->SetPlasticRatio(2.0f);
    auto* grid = new YLayoutGrid(this, 2, 0);
    m_email = AddLabelledEdit(this, *grid, "email", "E-mail", false);
    m_note = new YMultiLineEdit(this, YString("text"), YString());
    m_note->SetMinimalClientSize(YSize{300, 300});
    // The window's state file keeps its place and the sender's address, never a note: one
    // offered again would go out with the next.
    m_note->Flags().SetEnableSaveState(false);
    // Skips the label's cell, so that the note stands under the e-mail edit and not under its
    // label.
    grid->NextCell();
    grid->AddControl(m_note);
    YOkCancelButtonRow row(this, true);
    row.okButton->SetDefault();
    // The note gets the focus although the e-mail edit comes first, so the user can start typing
    // it at once.
    m_note->SetFocus();
}

std::function<void()> YNoteWindow::NoteRequest(const YString& url, const YString& subject,
                                               const YString& token,
                                               const YOnlineTimeouts& timeouts) const
{
    // The controls are read now, on the calling GUI thread, and the empty note is refused before
    // any request exists. The e-mail is passed on as typed, even if empty.
    const YString text = m_note->GetText();
    if (text.IsEmpty())
        throw YException(Tr("You did not specify any note."), 0);
    const YString email = m_email->GetText();
    // Captures copies and not this object, so the request touches no control on its thread and
    // doesn't need the window to live on.
    return [url, subject, token, text, email, timeouts]
    {
        // The two empty strings stand where XmlRequest passes the attachment's name and its data.
        YSubmitNoteForm(url, subject, token, text, email, YString(), YString(), false, timeouts);
    };
}

// --- Attachment window

YNoteWindowWithAttachement::YNoteWindowWithAttachement(const YString& name, const YString& caption)
    : YWindow(name)
{
    // Made without a parent; the owner is given when the window is shown.
    CreateWindow(nullptr, caption.IsEmpty() ? Tr("Submit preset") : caption, 1, YPoint{0, 0},
                 YSize{1, 1});
    YStaticMultiLine* info = AddInfo(this, InfoContent(SubmissionInfo));
    // Sets a least width only; the height of 0 leaves the text free to take what its wrapping
    // needs.
    info->SetMinimalClientSize(YSize{300, 0});
    YOkCancelButtonRow row(this, true);
    auto* grid = new YLayoutGrid(this, 2, 0);
    m_name = AddLabelledEdit(this, *grid, "name", "Name", true);
    m_email = AddLabelledEdit(this, *grid, "email", "E-mail", false);
    m_website = AddLabelledEdit(this, *grid, "www", "Website", true);
    m_notes = AddLabelledEdit(this, *grid, "note", "Notes", true);
    // The author's data stays in the window's state file; the notes belong to one preset.
    m_notes->Flags().SetEnableSaveState(false);
}

YString YNoteWindowWithAttachement::ComposeText() const
{
    // The heading is there whatever was filled in, so the text is never empty. With only a name X
    // and notes Y the result is "TESTING PRESET\nName: X\nNotes: Y\n".
    YString text("TESTING PRESET\n");
    const struct
    {
        const char* label;
        YEdit* edit;
    } lines[] = {
        {"Name: ", m_name}, {"E-mail: ", m_email}, {"WWW: ", m_website}, {"Notes: ", m_notes}};
    for (const auto& line : lines)
    {
        const YString value = line.edit->GetText();
        if (value.IsEmpty())
            continue;
        text.Append(YString::FromLiteral(line.label));
        text.Append(value);
        text.Append(YString("\n"));
    }
    return text;
}

void YNoteWindowWithAttachement::StoreAuthor(YXMLItem& item) const
{
    // Empty edits leave no attribute behind. The notes are not in this table because they become
    // the item's text, not an attribute.
    const struct
    {
        const char* attribute;
        YEdit* edit;
    } fields[] = {{"Name", m_name}, {"Email", m_email}, {"WWW", m_website}};
    for (const auto& field : fields)
    {
        const YString value = field.edit->GetText();
        if (!value.IsEmpty())
            item.SetAttribute(YString::FromLiteral(field.attribute), value);
    }
    const YString note = m_notes->GetText();
    if (!note.IsEmpty())
        item.SetText(note);
}

std::function<void()> YNoteWindowWithAttachement::XmlRequest(const YXMLItem& tree,
                                                             const YString& url,
                                                             const YString& subject,
                                                             const YString& token,
                                                             const YString& attachmentName,
                                                             const YOnlineTimeouts& timeouts) const
{
    YMemoryStream stream;
    // The tree is written out and turned into hex before this returns. The request carries only
    // the resulting string, so the caller may destroy the tree right after the call.
    tree.WriteToStream(stream, false, YString("utf-8"));
    const YString hex = stream.ToHexString(true);
    const YString text = ComposeText();
    const YString email = m_email->GetText();
    return [url, subject, token, text, email, attachmentName, hex, timeouts]
    {
        YSubmitNoteForm(url, subject, token, text, email, attachmentName, hex, true, timeouts);
    };
}

// --- The commands

void YKorvantaShellEditor::SendFromWindow(std::unique_ptr<NoteSending> sending)
{
    // A sending held before is destroyed with its window; an answer still on its way for it finds
    // another window in its place and does nothing.
    m_noteSending = std::move(sending);
    ShowNoteWindow();
}

void YKorvantaShellEditor::ShowNoteWindow()
{
    // The window is this object's: its continuations and its request's answer come only while
    // it, and so this object, lives. The host may close the editor meanwhile, which ends them.
    if (m_noteSending == nullptr)
        return;
    // The plain pointer is kept by the continuations to recognise which window they were started
    // for.
    YWindow* window = m_noteSending->window.get();
    window->ShowModal(
        m_noteSending->owner,
        [this, window](int32_t result)
        {
            // Any result but 1 counts as a cancel and destroys the window along with what was
            // typed.
            if (result != 1)
            {
                m_noteSending.reset();
                return;
            }
            std::function<void()> request;
            try
            {
                // Made anew at every OK, so a second try sends what the window holds then,
                // including corrections made after an error.
                request = m_noteSending->request();
            }
            catch (const YException& e)
            {
                // Nothing has been sent yet, for instance because the note was empty. The sending
                // is kept, and closing the error box brings the same window back.
                ShowError(e.GetMessage(), &m_editor, [this] { ShowNoteWindow(); });
                return;
            }
            // The request waits over the editor: the hidden window shows nothing meanwhile.
            YRunAside(&m_editor, std::move(request),
                      [this, window, alive = std::weak_ptr<bool>(m_alive)](
                          std::exception_ptr failure)
                      {
                          // The order matters: once the object has gone, its members must not be
                          // read, so the weak pointer is tested first. The other two tests drop an
                          // answer whose sending has ended or been replaced by another window's.
                          if (alive.expired() || m_noteSending == nullptr ||
                              m_noteSending->window.get() != window)
                              return;
                          try
                          {
                              // Rethrowing is how the failure from the other thread becomes a
                              // typed exception here. A null pointer means success and goes on to
                              // the message below.
                              if (failure)
                                  std::rethrow_exception(failure);
                          }
                          catch (const YException& e)
                          {
                              ShowError(e.GetMessage(), &m_editor, [this] { ShowNoteWindow(); });
                              return;
                          }
                          // The message stands over the note window, so the sending is destroyed
                          // only after the box has closed. Resetting it earlier would take away
                          // the window the message is shown over.
                          ShowMessage(m_noteSending->sentText, window,
                                      [this] { m_noteSending.reset(); });
                      });
        });
}

void YKorvantaShellEditor::ContactSupport()
{
    // Comes first, so that a service without settings ends the command before a window appears.
    const NoteService service = GetNoteService();
    auto sending = std::make_unique<NoteSending>();
    auto window =
        std::make_unique<YNoteWindow>(&m_editor, YString("note"), YString(), InfoContent(ContactInfo));
    const YString subject = YMakeNoteSubject(m_shell.name, false);
    // The plain pointer must be taken before the window is moved into the sending below. It stays
    // valid because window and request belong to the same NoteSending.
    sending->request = [window = window.get(), service, subject]
    { return window->NoteRequest(service.url, subject, service.token, service.timeouts); };
    sending->window = std::move(window);
    sending->owner = YControl::KeepOwner;
    sending->sentText = Tr("Your note has successfully been posted.");
    SendFromWindow(std::move(sending));
}

void YKorvantaShellEditor::SubmitPreset()
{
    const NoteService service = GetNoteService();
    auto sending = std::make_unique<NoteSending>();
    auto window = std::make_unique<YNoteWindowWithAttachement>(YString("SendPreset"), YString());
    const YString subject = YMakeNoteSubject(m_shell.name, true);
    // Runs at OK, not when the window opens, so the preset holds the settings as they are at that
    // moment, including changes made since.
    sending->request = [this, window = window.get(), service, subject]
    {
        YXMLItem root("TESTINGPRESET");
        YXMLItem* preset = root.AddSubItem(YString("preset"));
        m_shell.SaveSettings(*preset);
        // The prefix is added even if no name was typed; the preset is then called "TEST ".
        YString presetName("TEST ");
        presetName.Append(window->GetNameEdit()->GetText());
        preset->SetAttribute(YString("name"), presetName);
        // The item is added even if every author field is empty; it then gets neither attributes
        // nor text from the window.
        window->StoreAuthor(*root.GetOrAddSubItem(YString("AUTHOR")));
        // The local time is read at each OK, so a repeated try can carry a different attachment
        // name, while subject and token stay the same.
        YString attachment =
            YString::ConcatLiteral("Vellumbrapresets", YDateTime::GetLocalTime().ToText());
        attachment.Append(YString(".xml"));
        // The local root ends with this call, which is allowed because XmlRequest has already
        // turned it into text.
        return window->XmlRequest(root, service.url, subject, service.token, attachment,
                                  service.timeouts);
    };
    sending->window = std::move(window);
    sending->owner = &m_editor;
    sending->sentText = Tr("Your preset has successfully been submitted.");
    SendFromWindow(std::move(sending));
}
