/*
 * Drives the shell's note and preset windows against a loopback HTTP server, checking both what
 * the user is shown and what reaches the server. A test scripts the server's answers, points the
 * configuration at its port, queues one handler for each window it expects, then runs a main menu
 * command and waits until the queue is answered. Handlers act on the windows and copy what they
 * see into locals of the test or into a list held by the fixture; the checks after the wait read
 * those copies, the recorded boxes and the server's requests. The queue's order has to match the
 * order in which windows open, message boxes and reopened windows included.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controls/YEdit.h"
#include "gui/state/YControlState.h"
#include "services/YMemoryStream.h"
#include "tests/services/LoopbackServer.h"
#include "tests/shell/ShellTestSupport.h"

namespace
{
// The string ends with the blank line that closes the header, so on its own it is a success with
// an empty body, which the client counts as posted. Whatever a test appends becomes the body:
// Taken + "Bad address" is still a 200, but the user is shown "Bad address" as an error.
const std::string Taken = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// Of two fields with the same name the later one wins. Reading an absent name with [] gives an
// empty string and inserts it, so a test that a field was not sent at all has to use count().
std::map<std::string, std::string> FieldsOf(const HTTPRequest& request)
{
    std::map<std::string, std::string> fields;
    for (const auto& [name, value] : DecodeForm(request.body))
        fields[name] = value;
    return fields;
}

// Turns two hex digits at a time into one byte: "3c3f" gives 0x3c and 0x3f, the text "<?". The
// bound i + 1 < size drops an odd last digit and lets an empty string through without wrapping
// below zero. A pair that is no number, such as "zz", makes std::stoi throw.
std::string BytesOfHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Googletest builds a new fixture object for each test, so the texts collected here start empty in
// each one, but they go on growing across the cases of a loop inside one test.
class Notes : public ShellTest
{
protected:
    // Has to run before the menu command that sends the note. A test that makes a new server for
    // each case calls it again each time, since the port belongs to the server object.
    void Serve(LoopbackServer& server)
    {
        SetPluginConfiguration("WebServer", "127.0.0.1:" + std::to_string(server.Port()));
        SetPluginConfiguration("NoteTokenMultiplier", "12345");
    }
    // The user fills the note window and presses OK (or Cancel).
    std::function<void(YWindow&)> Fill(const std::string& email, const std::string& note,
                                       bool ok = true)
    {
        // The strings are captured by value because the handler runs long after Fill has returned
        // and its arguments are gone. A failed ASSERT inside the handler leaves only the handler,
        // not the test, so the window then stays unanswered.
        return [this, email, note, ok](YWindow& window)
        {
            auto* notes = dynamic_cast<YNoteWindow*>(&window);
            ASSERT_NE(notes, nullptr);
            // Read before anything is typed, so the entry is what the window offered on opening
            // and not what this handler adds.
            seenTexts.push_back(Ascii(notes->GetNoteText()->GetText()));
            // An empty argument means "leave the field alone", not "clear it". Fill("", "")
            // therefore presses OK on whatever the window already holds, which is how the tests
            // send a kept note again.
            if (!email.empty())
                TypeInto(*notes->GetFirstEditText(), email);
            if (!note.empty())
                TypeInto(*notes->GetNoteText(), note);
            ClickOn(*FindNamed(&window, ok ? "okbutton" : "cancelbutton"), false);
        };
    }
    // One entry for each note window answered through Fill, in the order they opened. Message
    // boxes add nothing here, so these indexes do not match those of boxes.
    std::vector<std::string> seenTexts;
};

TEST_F(Notes, TheNoteWindowHasItsFieldsAndCancelSendsNothing)
{
    // A good answer is scripted although none should be asked for: a note sent by mistake would be
    // served normally and then show up in Requests() at the end of the test.
    LoopbackServer server({{LoopbackServer::Reply, Taken}});
    Serve(server);
    std::string caption;
    bool noteFocused = false;
    bool okDefault = false;
    YSize noteSize;
    std::string info;
    AnswerWindows({[&](YWindow& window)
                   {
                       auto* notes = dynamic_cast<YNoteWindow*>(&window);
                       ASSERT_NE(notes, nullptr);
                       caption = Ascii(window.GetCaption());
                       noteFocused = window.GetFocusedControl() == notes->GetNoteText();
                       noteSize = notes->GetNoteText()->GetMinimalClientSize();
                       // A missing button or info text leaves okDefault false or info empty, so
                       // the checks after the wait fail with a message where a null pointer would
                       // have crashed the test.
                       auto* ok = dynamic_cast<YButton*>(FindNamed(&window, "okbutton"));
                       okDefault = ok != nullptr && ok->IsDefault();
                       auto* shown = dynamic_cast<YStatic*>(FindNamed(&window, "info"));
                       info = shown != nullptr ? ShownOf(shown->GetContent()) : "";
                       EXPECT_NE(FindNamed(&window, "emailLabel"), nullptr);
                       EXPECT_EQ(Ascii(window.GetName()), "note");
                       ClickOn(*FindNamed(&window, "cancelbutton"), false);
                   }});
    companion->RunMainMenuCommand(YKorvantaShellEditor::ContactSupportTag);
    RunUntilAnswered();
    EXPECT_EQ(caption, "Enter your note");
    EXPECT_TRUE(noteFocused);
    EXPECT_TRUE(okDefault);
    EXPECT_EQ(noteSize.width, 300);
    EXPECT_EQ(noteSize.height, 300);
    // rfind with position 0 can only match at the very start, so this is a "starts with" test: 0
    // when the text begins so, npos otherwise. The rest of the info text is not compared.
    EXPECT_EQ(info.rfind("You can use this form to contact Korvanta directly.", 0), 0u) << info;
    EXPECT_TRUE(server.Requests().empty()) << "Cancel sends nothing";
}

TEST_F(Notes, OKSendsTheNoteWithItsFieldsAndTellsItWasPosted)
{
    LoopbackServer server({{LoopbackServer::Reply, Taken}});
    Serve(server);
    // The note contains spaces, "&" and "%", the characters a form body must escape. An unescaped
    // "&" would split the field in two, and the text compared below would end at "Hello there ".
    AnswerWindows({Fill("me@example.test", "Hello there & 100% more"), [this](YWindow& box)
                   {
                       auto* message = dynamic_cast<YMessageDialogWindow*>(&box);
                       ASSERT_NE(message, nullptr);
                       ClickOn(*message->GetButton(0), false);
                   }});
    companion->RunMainMenuCommand(YKorvantaShellEditor::ContactSupportTag);
    RunUntilAnswered();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Information");
    EXPECT_EQ(boxes[1].text, "Your note has successfully been posted.");
    EXPECT_EQ(boxes[1].ownerName, "note");
    // The request is read only once the server reports the exchange finished, and the ASSERT stops
    // the test before Request(0) is used when there was none.
    ASSERT_TRUE(server.WaitForFinished(1));
    const HTTPRequest request = server.Request(0);
    EXPECT_EQ(request.path, "/submitnoteprog.php");
    auto fields = FieldsOf(request);
    EXPECT_EQ(fields["email"], "me@example.test");
    EXPECT_EQ(fields["text"], "Hello there & 100% more");
    EXPECT_EQ(fields["subject"], "VELLUMBRA (PROG)");
    EXPECT_EQ(fields["hash"].size(), 32u);
    // Uses count() because fields["attachementname"] would yield an empty string both for an
    // absent field and for one sent empty.
    EXPECT_EQ(fields.count("attachementname"), 0u);
}

TEST_F(Notes, AFailedOrEmptyNoteKeepsTheWindowAndWhatWasTyped)
{
    // The service refuses the note, then the server has no such page (an empty answer that
    // took nothing), then the note is taken.
    LoopbackServer server({{LoopbackServer::Reply, Taken + "Bad address"},
                           {LoopbackServer::Reply, "HTTP/1.0 404 Not Found\r\n\r\n"},
                           {LoopbackServer::Reply, Taken}});
    Serve(server);
    // The cast to a reference throws std::bad_cast when the window is not a message box, so a
    // handler that has fallen out of step with the windows is noticed instead of clicking
    // something else.
    auto confirm = [this](YWindow& box)
    { ClickOn(*dynamic_cast<YMessageDialogWindow&>(box).GetButton(0), false); };
    // Eight windows open in turn: note windows at the even indexes of boxes, message boxes at the
    // odd ones. OK is pressed four times but the server has only three answers, because the first,
    // empty note is refused before anything is sent. The refusals are thus boxes 1, 3 and 5, and
    // the success is box 7.
    AnswerWindows({Fill("", ""), // an empty note
                   confirm, Fill("x@example.test", "My note"), confirm,
                   Fill("", ""), // sent again as it stands
                   [&](YWindow& box)
                   {
                       box.UpdateDisplay();
                       Settle();
                       WriteArtefactOf(box, "shell-note-service-missing.png");
                       confirm(box);
                   },
                   Fill("", ""), confirm});
    companion->RunMainMenuCommand(YKorvantaShellEditor::ContactSupportTag);
    RunUntilAnswered();
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text, "You did not specify any note.");
    EXPECT_EQ(boxes[3].caption, "Error");
    EXPECT_EQ(boxes[3].text, "Bad address");
    EXPECT_EQ(boxes[5].caption, "Error");
    EXPECT_EQ(boxes[5].text, "The note service answered \"404 Not Found\".");
    EXPECT_EQ(boxes[7].text, "Your note has successfully been posted.");
    // Two empty entries come first: the first opening, and the return after the empty note was
    // refused. "My note" is typed into the second window, so the third and fourth already hold it
    // when they open.
    EXPECT_EQ(seenTexts, (std::vector<std::string>{"", "", "My note", "My note"}))
        << "the window came back with the note";
    ASSERT_TRUE(server.WaitForFinished(3));
    // Request 0 is the one where the text was typed. Requests 1 and 2 came from windows where
    // nothing was typed, so they show that the kept note and address are really sent and not
    // merely displayed.
    for (size_t request : {1, 2})
    {
        EXPECT_EQ(FieldsOf(server.Request(request))["text"], "My note");
        EXPECT_EQ(FieldsOf(server.Request(request))["email"], "x@example.test");
    }
}

// A server that answers a note oddly has not taken it as far as the user can tell: every such
// answer shows an error, and the window comes back for another try (cancelled here). Only an empty
// answer with a success status tells that the note was posted.
TEST_F(Notes, AnOddAnswerToANoteIsShownAsAFailure)
{
    const std::string posted = "Your note has successfully been posted.";
    using Action = LoopbackServer::Action;
    // The expected text also chooses the path through the loop: the posted text means success with
    // two windows, any other text means a failure with three, and an empty text is a failure whose
    // message is not compared. Where an error status has a body, as in "500 with a page", the body
    // is the message; with an empty body the status is quoted, as in "an empty 503".
    const struct
    {
        const char* name;
        std::vector<LoopbackServer::Exchange> script;
        std::string text;
    } cases[] = {
        {"closed at once", {{Action::CloseAtOnce, ""}}, ""},
        {"closed after the request", {{Action::Reply, ""}}, "Invalid HTTP reply header."},
        {"closed in the header",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Type: te"}},
         "YHTTPStream reading HTTP reply header."},
        {"closed before its length",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\n"}},
         "The HTTP reply ended before its content length."},
        {"reset after the header",
         {{Action::ReplyThenReset, "HTTP/1.0 200 OK\r\n\r\n"}},
         "The network connection broke off."},
        {"an empty chunked body",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"}},
         "The HTTP reply uses a transfer coding that cannot be read."},
        {"an endless body", {{Action::Flood, Taken + "x"}}, "The HTTP reply is too large."},
        {"a redirect loop",
         {{Action::Reply, "HTTP/1.0 302 Found\r\nLocation: /submitnoteprog.php\r\n\r\n"},
          {Action::Reply, "HTTP/1.0 302 Found\r\nLocation: /submitnoteprog.php\r\n\r\n"}},
         "The note service answered \"302 Found\"."},
        {"a redirect to another port",
         {{Action::Reply, "HTTP/1.0 307 Moved\r\nLocation: http://127.0.0.1:1/\r\n\r\n"}},
         "The server redirected the request to another server."},
        {"301 without a location",
         {{Action::Reply, "HTTP/1.0 301 Moved\r\n\r\n"}},
         "Requested HTTP header not found."},
        {"500 with a page",
         {{Action::Reply, "HTTP/1.0 500 Internal Error\r\n\r\nInternal error"}},
         "Internal error"},
        {"an empty 503",
         {{Action::Reply, "HTTP/1.0 503 Busy\r\n\r\n"}},
         "The note service answered \"503 Busy\"."},
        {"204", {{Action::Reply, "HTTP/1.1 204 No Content\r\n\r\n"}}, posted},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.script);
        Serve(server);
        auto confirm = [this](YWindow& box)
        { ClickOn(*dynamic_cast<YMessageDialogWindow&>(box).GetButton(0), false); };
        if (c.text == posted)
            AnswerWindows({Fill("", "My note"), confirm});
        else
            AnswerWindows({Fill("", "My note"), confirm, Fill("", "", false)});
        companion->RunMainMenuCommand(YKorvantaShellEditor::ContactSupportTag);
        RunUntilAnswered();
        // Guards the reads of boxes[1] below. The exact count depends on the case and is checked
        // at the end, after the more telling caption and text.
        ASSERT_GE(boxes.size(), 2u);
        const bool taken = c.text == posted;
        EXPECT_EQ(boxes[1].caption, taken ? "Information" : "Error");
        // A server that closes before reading the request may end the connection in order or
        // reset it, as the timing falls: its case checks no text.
        if (!c.text.empty())
        {
            EXPECT_EQ(boxes[1].text, c.text);
        }
        EXPECT_EQ(boxes.size(), taken ? 2u : 3u) << "the window came back after a failure";
        // The limit is 64 * 1048576 = 67108864. It matters for the endless body, where the client
        // has to give up by itself because the server's answer has no end; the other cases pass it
        // trivially.
        EXPECT_LT(server.Flooded(), size_t(64) << 20) << "the client stopped reading";
    }
}

TEST_F(Notes, ASubmittedPresetCarriesTheSettingsAndTheAuthor)
{
    // Empty author fields must leave no trace: no "Name:" or "WWW:" line in the text and no
    // attribute in the attached document. The first case would catch a line or an attribute
    // written with an empty value.
    const struct
    {
        const char* name;
        std::string author;
        std::string website;
        std::string text;
        std::string attributes;
    } cases[] = {
        {"nothing filled in", "", "", "TESTING PRESET\n", ""},
        {"a name and a website", "Ann", "www.example.test",
         "TESTING PRESET\nName: Ann\nWWW: www.example.test\n", "Name=Ann WWW=www.example.test"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server({{LoopbackServer::Reply, Taken}});
        Serve(server);
        std::string caption;
        std::string hint;
        AnswerWindows({[&](YWindow& window)
                       {
                           auto* form = dynamic_cast<YNoteWindowWithAttachement*>(&window);
                           ASSERT_NE(form, nullptr);
                           caption = Ascii(window.GetCaption());
                           // Both hints are joined with a bar so that one comparison covers them:
                           // "Not required|" means the website field has that hint and the e-mail
                           // field has none.
                           hint = Ascii(form->GetWebsiteEdit()->GetHintText()) + "|" +
                                  Ascii(form->GetEmailEdit()->GetHintText());
                           if (!c.author.empty())
                               TypeInto(*form->GetNameEdit(), c.author);
                           if (!c.website.empty())
                               TypeInto(*form->GetWebsiteEdit(), c.website);
                           ClickOn(*FindNamed(&window, "okbutton"), false);
                       },
                       [this](YWindow& box) {
                           ClickOn(*dynamic_cast<YMessageDialogWindow&>(box).GetButton(0), false);
                       }});
        companion->RunMainMenuCommand(YKorvantaShellEditor::SubmitPresetTag);
        RunUntilAnswered();
        EXPECT_EQ(caption, "Submit preset");
        EXPECT_EQ(hint, "Not required|");
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, "Your preset has successfully been submitted.");
        EXPECT_EQ(boxes[1].ownerName, "SendPreset");
        ASSERT_TRUE(server.WaitForFinished(1));
        auto fields = FieldsOf(server.Request(0));
        EXPECT_EQ(fields["text"], c.text);
        EXPECT_EQ(fields["subject"], "VELLUMBRA (PRESET)");
        EXPECT_EQ(fields["attachementname"].rfind("Vellumbrapresets", 0), 0u);
        EXPECT_EQ(fields["attachementname"].substr(fields["attachementname"].size() - 4), ".xml");
        // The attachment travels as hex digits inside an ordinary form field, so it is turned back
        // into bytes before it is parsed as a document.
        const std::string document = BytesOfHex(fields["attachementhex"]);
        EXPECT_EQ(document.rfind("<?xml", 0), 0u);
        std::unique_ptr<YXMLItem> root = ParseMarkup(document);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Ascii(root->GetName()), "TESTINGPRESET");
        // Exactly two children, the preset first and the author second. The ASSERT protects the
        // two GetSubItem calls that follow.
        ASSERT_EQ(root->GetSubItemCount(), 2);
        YXMLItem* preset = root->GetSubItem(0);
        EXPECT_EQ(Ascii(preset->GetName()), "preset");
        // With no author the name is still "TEST " with its trailing space, as the prefix is added
        // in both cases.
        EXPECT_EQ(Ascii(preset->GetAttribute(YString("name"), YString())), "TEST " + c.author);
        EXPECT_GT(preset->GetSubItemCount(), 0) << "the settings are in it";
        YXMLItem* author = root->GetSubItem(1);
        EXPECT_EQ(Ascii(author->GetName()), "AUTHOR");
        std::string attributes;
        for (int32_t i = 0; i < author->GetAttributes().Count(); ++i)
            attributes += (i == 0 ? "" : " ") + Ascii(author->GetAttributes()[i]->name) + "=" +
                          Ascii(author->GetAttributes()[i]->value);
        EXPECT_EQ(attributes, c.attributes);
    }
}

TEST_F(Notes, AFailedSubmissionKeepsTheAuthorDataForTheNextTry)
{
    LoopbackServer server(
        {{LoopbackServer::Reply, Taken + "Try again later"}, {LoopbackServer::Reply, Taken}});
    Serve(server);
    std::vector<std::string> names;
    auto form = [&](bool type)
    {
        // The flag is captured by value, since it is a parameter of the outer lambda and is gone
        // when the handler runs. The list of names belongs to the test and outlives both, so a
        // reference will do.
        return [&, type](YWindow& window)
        {
            auto* shown = dynamic_cast<YNoteWindowWithAttachement*>(&window);
            ASSERT_NE(shown, nullptr);
            names.push_back(Ascii(shown->GetNameEdit()->GetText()));
            if (type)
                TypeInto(*shown->GetNameEdit(), "Ann");
            ClickOn(*FindNamed(&window, "okbutton"), false);
        };
    };
    auto close = [this](YWindow& box)
    { ClickOn(*dynamic_cast<YMessageDialogWindow&>(box).GetButton(0), false); };
    AnswerWindows({form(true), close, form(false), close});
    companion->RunMainMenuCommand(YKorvantaShellEditor::SubmitPresetTag);
    RunUntilAnswered();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text, "Try again later");
    EXPECT_EQ(boxes[3].text, "Your preset has successfully been submitted.");
    // The first window opens empty and "Ann" is typed there. The second handler types nothing, so
    // "Ann" in its entry, and in the text of request 1 below, can only come from the data kept
    // after the failure.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Ann"}));
    ASSERT_TRUE(server.WaitForFinished(2));
    EXPECT_EQ(FieldsOf(server.Request(1))["text"], "TESTING PRESET\nName: Ann\n");
}

// A host's process keeps the windows' state files: a note window opened again keeps its place
// and the sender's data, but never offers the note sent before (typed text would join it and
// go out with the next note), nor keeps a note in its file.
TEST_F(Notes, ANoteWindowOpenedAgainStartsWithoutTheNoteSentBefore)
{
    YInstallStateFiles();
    using Field = std::function<YEdit*(YWindow&)>;
    // These four accessors hide the difference between the two window classes, so one loop body
    // can type into and read "the note" and "the sender" of either window.
    const Field noteText = [](YWindow& w) { return dynamic_cast<YNoteWindow&>(w).GetNoteText(); };
    const Field email = [](YWindow& w) { return dynamic_cast<YNoteWindow&>(w).GetFirstEditText(); };
    const Field presetNotes = [](YWindow& w)
    { return dynamic_cast<YNoteWindowWithAttachement&>(w).GetNotesEdit(); };
    const Field author = [](YWindow& w)
    { return dynamic_cast<YNoteWindowWithAttachement&>(w).GetNameEdit(); };
    const struct
    {
        const char* name;
        int64_t command;
        Field note;
        Field sender;
        // The text expected in the second request. For the preset it includes "Name: Ann" although
        // the second round types no name, so the kept sender's data must also be sent, not just
        // shown.
        std::string secondText;
        const char* picture;
    } cases[] = {
        {"contact support", YKorvantaShellEditor::ContactSupportTag, noteText, email, "Second note",
         "shell-note-window-opened-again.png"},
        {"submit preset", YKorvantaShellEditor::SubmitPresetTag, presetNotes, author,
         "TESTING PRESET\nName: Ann\nNotes: Second note\n", "shell-preset-window-opened-again.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server({{LoopbackServer::Reply, Taken}, {LoopbackServer::Reply, Taken}});
        Serve(server);
        std::vector<std::string> offered;
        std::string stateFile;
        auto fill = [&](const char* sender, const char* note)
        {
            return [&, sender, note](YWindow& window)
            {
                // Records note and sender as "note|sender" before typing. The first opening gives
                // "|", the second "|Ann": the sender came back and the note did not. The second
                // case must start from "|" too, so a sender kept by one kind of window may not
                // appear in the other.
                offered.push_back(Ascii(c.note(window)->GetText()) + "|" +
                                  Ascii(c.sender(window)->GetText()));
                stateFile = Ascii(window.GetStateFilePath());
                if (offered.size() == 2)
                {
                    window.UpdateDisplay();
                    Settle();
                    WriteArtefactOf(window, c.picture);
                }
                if (*sender != 0)
                    TypeInto(*c.sender(window), sender);
                TypeInto(*c.note(window), note);
                ClickOn(*FindNamed(&window, "okbutton"), false);
            };
        };
        auto confirm = [this](YWindow& box)
        { ClickOn(*dynamic_cast<YMessageDialogWindow&>(box).GetButton(0), false); };
        AnswerWindows({fill("Ann", "First note"), confirm});
        companion->RunMainMenuCommand(c.command);
        RunUntilAnswered();
        // The second round is queued only after the first has been answered completely, so its
        // window is a new opening from the menu and not the same window returning after a failure.
        AnswerWindows({fill("", "Second note"), confirm});
        companion->RunMainMenuCommand(c.command);
        RunUntilAnswered();
        EXPECT_EQ(offered, (std::vector<std::string>{"|", "|Ann"}));
        ASSERT_TRUE(server.WaitForFinished(2));
        EXPECT_EQ(FieldsOf(server.Request(1))["text"], c.secondText);
        std::ifstream file(stateFile);
        std::stringstream kept;
        kept << file.rdbuf();
        // This check gives the next ones their worth: if the file were missing or empty, neither
        // note would be found in it and they would pass for nothing, but "Ann" would be missing as
        // well.
        EXPECT_NE(kept.str().find("Ann"), std::string::npos) << kept.str();
        for (const char* note : {"First note", "Second note"})
            EXPECT_EQ(kept.str().find(note), std::string::npos) << kept.str();
    }
}

// Both note windows show their info text wrapped beside the standard bitmap, the text's
// height following the width the window gives it.
TEST_F(Notes, TheNoteWindowsWrapTheirInfoText)
{
    ASSERT_TRUE(styleLoaded);
    const struct
    {
        const char* name;
        int32_t command;
        const char* picture;
        // The widest field, and the last control above the OK and Cancel row.
        const char* field;
        const char* lowest;
    } cases[] = {
        {"note window", YKorvantaShellEditor::ContactSupportTag, "shell-note-window.png", "text",
         "text"},
        {"preset submission", YKorvantaShellEditor::SubmitPresetTag,
         "shell-submit-preset-window.png", "info", "note"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server({{LoopbackServer::Reply, Taken}});
        Serve(server);
        int32_t fieldWidth = 0;
        int32_t windowWidth = 0;
        int32_t lowestBottom = 0;
        int32_t buttonTop = 0;
        YSize infoSize;
        int32_t infoRight = 0;
        int32_t lineHeight = 0;
        int32_t passes = 0;
        AnswerWindows({[&](YWindow& window)
                       {
                           window.UpdateDisplay();
                           Settle();
                           WriteArtefactOf(window, c.picture);
                           YControl* info = FindNamed(&window, "info");
                           ASSERT_NE(info, nullptr);
                           infoSize = info->GetCurrentSize();
                           infoRight = info->GetPositionInWindow().x + infoSize.width;
                           // One line of text: the e-mail field's label.
                           lineHeight = FindNamed(&window, "emailLabel")->GetCurrentSize().height;
                           // Laid out again from scratch, the window keeps its size: the text's
                           // height follows the width it is given and that width does not follow
                           // the height back, so one pass settles (a few are allowed).
                           YSize before = window.GetCurrentSize();
                           // The pass number is the result: 1 when the first new layout keeps the
                           // size, 2 when it changes once and then holds, and 5 when four passes
                           // never agree, because the loop then runs out. The check at the end
                           // accepts 1 or 2.
                           for (passes = 1; passes <= 4; ++passes)
                           {
                               // Both flags are cleared before each pass so that the window
                               // measures its controls and settles its size anew; otherwise an
                               // unchanged size would prove nothing.
                               window.Flags().SetMinimalSizesComputed(false);
                               window.Flags().SetSizeSettled(false);
                               window.UpdateDisplay();
                               Settle();
                               const YSize after = window.GetCurrentSize();
                               if (after == before)
                                   break;
                               before = after;
                           }
                           // Measured after the loop, so the numbers belong to the last layout,
                           // and before the click on Cancel, while the window is still there to be
                           // asked.
                           fieldWidth = FindNamed(&window, c.field)->GetCurrentSize().width;
                           const YControl* lowest = FindNamed(&window, c.lowest);
                           const YControl* cancel = FindNamed(&window, "cancelbutton");
                           windowWidth = window.GetCurrentSize().width;
                           lowestBottom =
                               lowest->GetPositionInWindow().y + lowest->GetCurrentSize().height;
                           buttonTop = cancel->GetPositionInWindow().y;
                           ClickOn(*FindNamed(&window, "cancelbutton"), false);
                       }});
        companion->RunMainMenuCommand(c.command);
        RunUntilAnswered();
        EXPECT_GE(fieldWidth, 300);
        // The info text wraps (on one line it makes the window over 1300 pixels wide), and
        // the window is tall enough for it: the buttons stay below the fields.
        EXPECT_LT(windowWidth, 600);
        EXPECT_LE(lowestBottom, buttonTop);
        // The info text takes several lines inside the window's width.
        EXPECT_GT(lineHeight, 0);
        EXPECT_GE(infoSize.height, 3 * lineHeight);
        EXPECT_LE(infoRight, windowWidth);
        EXPECT_LE(passes, 2) << "the window's layout does not settle";
    }
}

} // namespace
