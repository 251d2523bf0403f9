/*
 * Runs the online preset exchange against a local HTTP server that plays scripted answers, then
 * judges it by the presets file left behind, the requests the server saw and the returned count or
 * message. An exchange asks for presets, merges the new ones into the local tree, sends local
 * presets that carry no "ExchangeIndex" on a second connection, and saves. The fixture's manager
 * is named "Plug", which picks the presets file and is the "id" in the form. Later tests cover
 * when an exchange is due, the stored on/off setting, calls with no server set, and private data
 * in failing calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/YDebugLog.h"
#include "presets/model/YPresetExchange.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YNoteSubmission.h"
#include "services/YSupportMail.h"
#include "services/YUpdateCheck.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/LoopbackServer.h"

namespace
{
using Fields = std::vector<std::pair<std::string, std::string>>;

// The same message stands for a failed receive and a failed send, so the tests tell the two apart
// by the file and the requests.
const std::string NoAccess = "Could not access the preset exchange server.";
// No exchange here is meant to time out: the waits are those a machine loaded by other work
// (and the sanitizers) meets, such as the other instance saving a preset while the server
// holds its answer back.
const YOnlineTimeouts PatientTimeouts = {30000, 30000, 60000};

// Lower-case hex digits, which the client must take as well as upper-case ones.
std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex(2 * bytes.size(), '0');
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // Taken as unsigned, since a negative char would make c >> 4 index outside the digits.
        // Byte 0xAF becomes "af".
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        hex[2 * i] = digits[c >> 4];
        hex[2 * i + 1] = digits[c & 15];
    }
    return hex;
}

// zlib's own inflation of hex digits of a zlib stream: how the server reads "data".
std::string InflateHex(const std::string& hex)
{
    std::string packed;
    // Two digits make one byte; a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        packed += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    std::string document(1 << 20, '\0');
    // Goes in as the buffer's capacity and comes out as the inflated length. A document over 1 MiB
    // does not fit and fails the check.
    uLongf size = static_cast<uLongf>(document.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(document.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    document.resize(size);
    return document;
}

// A presets document whose root has the attributes.
std::string RootedDocument(const std::string& attributes, const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets " + attributes + ">" + content +
           "</presets>\n";
}

// Without a Content-Length the body runs to the end of the connection, as HTTP/1.0 allows.
std::string HTTPReply(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\n\r\n" + body;
}

// A receive answer: the presets document, deflated by zlib and written as hex digits.
std::string Offer(const std::string& presets)
{
    return HTTPReply(ToHex(Compressed(PresetsDocument(presets))));
}

// Returns the first match; "(none)" keeps an absent field distinct from an empty one.
std::string Value(const Fields& fields, const std::string& name)
{
    for (const auto& [key, value] : fields)
    {
        if (key == name)
            return value;
    }
    return "(none)";
}

// Keeps the form's order and its repeats, so a comparison also fails on a swapped or doubled
// field.
std::vector<std::string> Names(const Fields& fields)
{
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

// The elements of a tree in pre-order: folders as "[Name]", presets by their names, with
// ":index" when they carry "ExchangeIndex"; items inside presets are left out.
std::string Outline(const YXMLItem& folder)
{
    // Each entry starts with a space: a folder D holding Five with index 10 reads " [D] Five:10
    // [/]". A preset without a name attribute shows as "?", an empty name as nothing, and an empty
    // index looks the same as none.
    std::string out;
    for (const YXMLItem* item : folder.GetSubItems())
    {
        const std::string name = Utf8(item->GetName());
        if (name == "Directory")
            out += " [" + Utf8(item->GetAttribute("Name", "")) + "]" + Outline(*item) + " [/]";
        else if (name == "preset")
        {
            out += " " + Utf8(item->GetAttribute("name", "?"));
            const std::string index = Utf8(item->GetAttribute("ExchangeIndex", ""));
            if (!index.empty())
                out += ":" + index;
        }
    }
    return out;
}

// Records what an exchange shows.
struct RecordedProgress : YPresetExchangeProgress
{
    void SetText(const YString& text) override { texts.push_back(Utf8(text)); }
    // Summed, so that the total can be compared with YPresetExchangeSteps at the end.
    void AddProgress(int32_t steps) override { done += steps; }
    std::vector<std::string> texts;
    int32_t done = 0;
};

// Adds to PresetHome a manager for the "Plug" presets file, and turns the outcome of an exchange
// into text, so that counts and error messages can stand in one table column.
class Exchange : public PresetHome
{
protected:
    void SetUp() override
    {
        PresetHome::SetUp();
        manager.name = "Plug";
    }

    // The port is read from the server, so an address is good only for the server it was made
    // from.
    YString AddressOf(const LoopbackServer& server) const
    {
        return YString::FromAnsi(
            ("http://127.0.0.1:" + std::to_string(server.Port()) + "/yonlinepresetexchange.php")
                .c_str());
    }
    // The exchange's answer as text: its count, or the message it threw.
    std::string Run(const LoopbackServer& server, YPresetExchangeProgress* progress = nullptr)
    {
        std::string result = "no exception";
        // MessageOf gives "no exception" when the lambda returns normally, and only then does
        // result hold a count. Otherwise the thrown message is the answer.
        std::string message = MessageOf(
            [&]
            {
                result = std::to_string(
                    YExchangePresetsOnline(manager, AddressOf(server), progress, PatientTimeouts));
            });
        return message == "no exception" ? result : message;
    }
    // Parses the file as it is now into the one tree the fixture owns. A reference kept from an
    // earlier call shows the new content after the next one.
    YXMLItem& Saved()
    {
        saved.Assign(YXMLItem());
        ParseInto(saved, ReadPresets("Plug"));
        return saved;
    }

    YPresetManagerBase manager;
    YXMLItem saved;
};
} // namespace

// New presets are all saved with the largest offered index plus one, and the root gets the same
// number. With a root at 5 and offers 3, 5 and 9, the 3 is dropped and the other two are saved
// with 10. Local presets without an index get 0, also those whose name keeps them from being sent.
// If no offered preset has a usable index, the root becomes 1. An offered 2147483647 leaves no
// room for the plus one in 32 bits, so the whole offer is refused and the file stays untouched.
TEST_F(Exchange, ReceivesMergesSendsAndMarksAsTheFileSays)
{
    const struct
    {
        const char* title;
        // No value: there is no presets file before the exchange.
        std::optional<std::string> local;
        std::string offer;
        // No value: no send is expected, and the script holds the receive alone. The accepted
        // answers differ in letter case and surrounding white space.
        std::optional<std::string> sendAnswer;
        // The count is of presets received and merged, not of those sent; a failing exchange gives
        // its message instead.
        std::string result;
        std::string outline;   // of the file afterwards ("unchanged": byte for byte)
        std::string rootIndex; // the root's "ExchangeIndex" afterwards
        std::string sent;      // outline of the presets sent
    } cases[] = {
        {"a missing file starts an empty tree", std::nullopt,
         "<preset name=\"New\" ExchangeIndex=\"1\"/>", std::nullopt, "1", " New:2", "2", ""},
        {"indices below the local one were received before",
         RootedDocument("ExchangeIndex=\"5\"", "<preset name=\"Mine\"/>"),
         "<preset name=\"Three\" ExchangeIndex=\"3\"/><Directory Name=\"D\"><preset "
         "name=\"Five\" ExchangeIndex=\"5\"/></Directory><preset name=\"Nine\" "
         "ExchangeIndex=\"9\"/>",
         " ok \r\n", "2", " Mine:0 Nine:10 [D] Five:10 [/]", "10", " Mine [D] [/]"},
        {"nothing new: the root moves past the largest index",
         RootedDocument("ExchangeIndex=\"20\"", "<preset name=\"Old\" ExchangeIndex=\"4\"/>"),
         "<preset name=\"A\" ExchangeIndex=\"3\"/><preset name=\"B\" ExchangeIndex=\"7\"/>",
         std::nullopt, "0", " Old:4", "8", ""},
        {"folders without presets", PresetsDocument(""), "<Directory Name=\"F\"/>", std::nullopt,
         "0", " [F] [/]", "1", ""},
        {"a received preset without an index is dropped", PresetsDocument(""),
         "<preset name=\"Loose\"/><preset name=\"Odd\" ExchangeIndex=\" 7\"/>", std::nullopt, "0",
         "", "1", ""},
        {"the largest index that leaves room for the next", PresetsDocument(""),
         "<preset name=\"Big\" ExchangeIndex=\"2147483646\"/>", std::nullopt, "1",
         " Big:2147483647", "2147483647", ""},
        {"an index with no room for the next refuses the offer",
         PresetsDocument("<preset name=\"Lead\"/>"),
         "<preset name=\"X\" ExchangeIndex=\"4\"/><preset name=\"Big\" "
         "ExchangeIndex=\"2147483647\"/>",
         std::nullopt, "0", "unchanged", "", ""},
        {"an index beyond 32 bits refuses the offer", PresetsDocument("<preset name=\"Lead\"/>"),
         "<Directory Name=\"D\"><preset name=\"Huge\" ExchangeIndex=\"99999999999\"/>"
         "</Directory>",
         std::nullopt, "0", "unchanged", "", ""},
        {"a negative index refuses the offer", PresetsDocument("<preset name=\"Lead\"/>"),
         "<preset name=\"Low\" ExchangeIndex=\"-2\"/>", std::nullopt, "0", "unchanged", "",
         ""},
        {"a stored negative index counts as none",
         RootedDocument("ExchangeIndex=\"-3\"", "<preset name=\"Old\" ExchangeIndex=\"1\"/>"),
         "<preset name=\"Loose\"/><preset name=\"New\" ExchangeIndex=\"0\"/>", std::nullopt,
         "1", " Old:1 New:1", "1", ""},
        {"names with preset are kept back but marked",
         PresetsDocument("<preset name=\"My preset\"/><preset name=\"\"/><Directory "
                         "Name=\"Bass\"><preset name=\"Sub\"/><preset name=\"PRESET 3\"/>"
                         "</Directory>"),
         "<preset name=\"X\" ExchangeIndex=\"1\"/>", "OK", "1",
         " My preset:0 :0 [Bass] Sub:0 PRESET 3:0 [/] X:2", "2", " [Bass] Sub [/]"},
        {"everything exchanged already: one connection, and saved",
         PresetsDocument("<preset name=\"A\" ExchangeIndex=\"0\"/><preset name=\"B\" "
                         "ExchangeIndex=\"3\"/>"),
         "<preset name=\"C\" ExchangeIndex=\"4\"/>", std::nullopt, "1", " A:0 B:3 C:5", "5", ""},
        {"empty folders: unnamed ones are not sent, named ones are",
         PresetsDocument("<Directory Name=\"Keep\"><Directory/><preset name=\"Pad\"/></Directory>"
                         "<Directory Name=\"Empty\"/><preset name=\"Lead\"/>"),
         "<preset name=\"X\" ExchangeIndex=\"0\"/>", "OK", "1",
         " [Keep] [] [/] Pad:0 [/] [Empty] [/] Lead:0 X:1", "1",
         " [Keep] Pad [/] [Empty] [/] Lead"},
        {"a failed send saves nothing", PresetsDocument("<preset name=\"Lead\"/>"),
         "<preset name=\"X\" ExchangeIndex=\"0\"/>", "ERROR", NoAccess, "unchanged", "", " Lead"},
        {"a send without answer fails", PresetsDocument("<preset name=\"Lead\"/>"),
         "<preset name=\"X\" ExchangeIndex=\"0\"/>", "", NoAccess, "unchanged", "", " Lead"},
        {"names that look like paths stay names in the file; a zero byte goes",
         PresetsDocument(""),
         std::string("<preset name=\"../../x\" ExchangeIndex=\"1\"/><Directory Name=\"/etc\">"
                     "<preset name=\"a/b") +
             '\0' + "c\" ExchangeIndex=\"1\"/></Directory>",
         std::nullopt, "2", " ../../x:2 [/etc] a/bc:2 [/]", "2", ""},
        {"a received preset without a name ends the exchange",
         PresetsDocument("<preset name=\"Lead\"/>"),
         "<preset name=\"X\" ExchangeIndex=\"9\"/><Directory Name=\"D\"><preset "
         "ExchangeIndex=\"9\"/></Directory>",
         std::nullopt, "0", "unchanged", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The cases share one folder, so the file of the case before has to go, or a case without
        // a local file would start with someone else's presets.
        if (HasPresets("Plug"))
            std::remove(folder.Path(FileOf("Plug")).c_str());
        if (c.local)
            WritePresets("Plug", *c.local);
        // One entry for each connection the client is expected to make, in order.
        std::vector<LoopbackServer::Exchange> script = {{LoopbackServer::Reply, Offer(c.offer)}};
        if (c.sendAnswer)
            script.push_back({LoopbackServer::Reply, HTTPReply(*c.sendAnswer)});
        LoopbackServer server(script);
        RecordedProgress progress;
        EXPECT_EQ(Run(server, &progress), c.result);
        // The requests are read only after the script has been played to its end. This has to be
        // an ASSERT, because Request(1) below relies on a second request being there.
        ASSERT_TRUE(server.WaitForFinished(script.size()));
        EXPECT_EQ(server.Requests().size(), script.size());

        if (c.outline == "unchanged")
        {
            // Not even the time of the exchange may have been written.
            EXPECT_EQ(ReadPresets("Plug"), c.local.value_or(""));
        }
        else
        {
            YXMLItem& file = Saved();
            EXPECT_EQ(Outline(file), c.outline);
            EXPECT_EQ(Utf8(file.GetAttribute("ExchangeIndex", "")), c.rootIndex);
            // A file without a stored time counts as due, so "not due" shows that the time was
            // written.
            EXPECT_FALSE(YIsPresetExchangeDue(file, 7, YDateTime::GetLocalTime()))
                << "the exchange's start is saved";
            // The steps add up to the full number whether or not a send took place, so a progress
            // bar ends full in both cases.
            EXPECT_EQ(progress.done, YPresetExchangeSteps);
            EXPECT_EQ(Utf8(file.GetName()), "presets");
        }

        const Fields receive = DecodeForm(server.Request(0).body);
        // The form says nothing about the local indices, so dropping presets received earlier is
        // the client's work.
        EXPECT_EQ(receive, (Fields{{"id", "Plug"}, {"cmd", "receive"}}));
        if (!c.sendAnswer)
            continue;
        const HTTPRequest send = server.Request(1);
        EXPECT_EQ(send.method + " " + send.path, "POST /yonlinepresetexchange.php");
        const Fields fields = DecodeForm(send.body);
        // Compared as a list, so the order of the fields is fixed as well as their names.
        EXPECT_EQ(Names(fields), (std::vector<std::string>{"id", "cmd", "data"}));
        EXPECT_EQ(Value(fields, "id"), "Plug");
        EXPECT_EQ(Value(fields, "cmd"), "send");
        YXMLItem sent;
        ParseInto(sent, InflateHex(Value(fields, "data")));
        // The merge comes before the send, so a folder just received travels too: in the second
        // case D goes out empty, as " Mine [D] [/]", without the preset received in it.
        EXPECT_EQ(Outline(sent), c.sent);
    }
}

// Attributes, nested elements and a name beyond ASCII have to reach the server as they stand in
// the file. "Old" already has an index and is left out, and "Lead" must not carry the mark it gets
// in the local file.
TEST_F(Exchange, ThePresetsSentAreTheLocalOnesUnchanged)
{
    const std::string lead =
        "<preset name=\"Lead \xC3\xBC\" gain=\"0.5\"><band f=\"100\"/></preset>";
    WritePresets("Plug", PresetsDocument(lead + "<preset name=\"Old\" ExchangeIndex=\"1\"/>"));
    LoopbackServer server(
        {{LoopbackServer::Reply, Offer("<preset name=\"X\" ExchangeIndex=\"0\"/>")},
         {LoopbackServer::Reply, HTTPReply("OK\n")}});
    // One preset received; the one sent does not count.
    EXPECT_EQ(Run(server), "1");
    ASSERT_TRUE(server.WaitForFinished(2));
    const std::string document = InflateHex(Value(DecodeForm(server.Request(1).body), "data"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // document begins with the declaration.
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    YXMLItem sent;
    ParseInto(sent, document);
    YXMLItem expected;
    ParseInto(expected, PresetsDocument(lead));
    ExpectEqualTrees(expected, sent);
}

// When the receive fails, the time is still saved, so an unusable server is not asked again until
// the interval is over. A failed send differs: it leaves the file as it was. Apart from the case
// without an answer, the empty root and the plain text, the offers carry one defect each in
// otherwise usable content, such as a good body behind a 404, so that no other check can be the
// one that refuses them.
TEST_F(Exchange, UnusableOffersSaveOnlyTheTimeAndFail)
{
    const std::string original = PresetsDocument("<preset name=\"Lead\" ExchangeIndex=\"2\"/>");
    // 300 folders inside each other, all properly closed, so the depth alone is wrong with the
    // document.
    std::string deep = "<presets>";
    for (int i = 0; i < 300; ++i)
        deep += "<Directory Name=\"d\">";
    for (int i = 0; i < 300; ++i)
        deep += "</Directory>";
    deep += "</presets>";
    // Announced, so that the client can refuse it before reading it.
    const std::string longBody =
        ToHex(Compressed(PresetsDocument("<preset name=\"A\" ExchangeIndex=\"5\" x=\"" +
                                         std::string(9 << 19, 'x') + "\"/>"),
                         0));
    const std::string LongOffer =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(longBody.size()) + "\r\n\r\n" +
        longBody;
    // The two size limits are met separately. 33 << 20 spaces inflate to 33 MiB but deflate to far
    // less than 8 MiB of hex, so that offer passes the first limit and has to be stopped while
    // inflating.
    const struct
    {
        const char* title;
        LoopbackServer::Action action;
        std::string reply;
    } cases[] = {
        {"an empty root", LoopbackServer::Reply, Offer("")},
        {"no server answer", LoopbackServer::CloseAtOnce, ""},
        {"an HTTP error", LoopbackServer::Reply,
         "HTTP/1.0 404 Not Found\r\n\r\n" +
             ToHex(Compressed(PresetsDocument("<preset name=\"A\" ExchangeIndex=\"5\"/>")))},
        {"a character that is no hex digit", LoopbackServer::Reply,
         HTTPReply("G0" +
                   ToHex(Compressed(PresetsDocument("<preset name=\"A\" ExchangeIndex=\"5\"/>"))))},
        {"plain text", LoopbackServer::Reply, HTTPReply(ToHex(PresetsDocument("")))},
        {"a cut zlib stream", LoopbackServer::Reply,
         HTTPReply(ToHex(Compressed(PresetsDocument("<preset name=\"A\" ExchangeIndex=\"5\"/>"))
                             .substr(0, 20)))},
        {"more than 8 MiB of hex", LoopbackServer::Reply, LongOffer},
        {"a document inflating past 32 MiB", LoopbackServer::Reply,
         HTTPReply(ToHex(Compressed(PresetsDocument("<preset name=\"A\" ExchangeIndex=\"5\"/>" +
                                                    std::string(33 << 20, ' ')))))},
        {"nesting beyond the parser's depth", LoopbackServer::Reply,
         HTTPReply(ToHex(Compressed(deep)))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Written anew for each case, because the exchange before has stored its time in the file
        // and the next check would pass on that old time.
        WritePresets("Plug", original);
        LoopbackServer server({{c.action, c.reply}});
        EXPECT_EQ(Run(server), NoAccess);
        YXMLItem& file = Saved();
        EXPECT_EQ(Outline(file), " Lead:2");
        // The root's index has not moved, so presets offered later are not taken for ones received
        // before.
        EXPECT_EQ(Utf8(file.GetAttribute("ExchangeIndex", "")), "");
        EXPECT_FALSE(YIsPresetExchangeDue(file, 7, YDateTime::GetLocalTime()));
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST_F(Exchange, AnOfferThatWouldOutgrowThePresetsFileIsRefused)
{
    WritePresets("Plug", PresetsDocument("<preset name=\"Lead\" ExchangeIndex=\"2\"/>"));
    // The offer inflates within its own limit, but the merged file would be larger than the
    // reader of presets files takes.
    std::string wide;
    // Each pass adds three bytes, and the <= makes one pass more than the division gives, so the
    // text is larger than the limit whatever the remainder: a limit of 10 would give 4 passes and
    // 12 bytes.
    for (int64_t i = 0; i <= YPresetFileMaxSize / 3; ++i)
        wide += "\xE4\xB8\xAD";
    LoopbackServer server(
        {{LoopbackServer::Reply,
          Offer("<preset name=\"Huge\" ExchangeIndex=\"3\" x=\"" + wide + "\"/>")}});
    // A message of its own, since here the server did answer and the merged result is the trouble.
    EXPECT_EQ(Run(server), "The presets offered would make the presets file too large.");
    YXMLItem& file = Saved();
    // As with an unusable offer, the old presets stay and only the time is added.
    EXPECT_EQ(Outline(file), " Lead:2");
    EXPECT_EQ(Utf8(file.GetAttribute("ExchangeIndex", "")), "");
    EXPECT_FALSE(YIsPresetExchangeDue(file, 7, YDateTime::GetLocalTime()));
}

// The local file is parsed before the server is contacted. If an unreadable file were treated like
// a missing one, the merge would start from an empty tree and the save would wipe out what the
// user could still recover.
TEST_F(Exchange, AFileThatCannotBeReadIsNeverReplaced)
{
    const std::string cut =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets><preset name=\"A\"";
    WritePresets("Plug", cut);
    LoopbackServer server(
        {{LoopbackServer::Reply, Offer("<preset name=\"X\" ExchangeIndex=\"0\"/>")}});
    EXPECT_NE(Run(server), "1");
    EXPECT_EQ(ReadPresets("Plug"), cut);
    // Nothing signals a connection that is not made, so the test gives a stray one a short while
    // to show up.
    EXPECT_FALSE(server.WaitForFinished(1, std::chrono::milliseconds(100)))
        << "nothing is asked of the server";
}

// The callback saves a preset through a second manager on the same file while the first request is
// being served. Writing back the tree read at the start would lose "Meanwhile", and marking each
// preset without an index would keep it from being sent next time. It therefore stays without an
// index, while "Lead" gets 0 and "X" gets 3 + 1.
TEST_F(Exchange, APresetSavedDuringTheExchangeIsKept)
{
    RecordingPresetGUI gui;
    gui.names = {"Meanwhile"};
    SketchPresets other("Plug");
    WritePresets("Plug", PresetsDocument("<preset name=\"Lead\"/>"));
    LoopbackServer server(
        {{LoopbackServer::Reply, Offer("<preset name=\"X\" ExchangeIndex=\"3\"/>"),
          [&] { EXPECT_TRUE(other.manager.AddPresetFromMenu()); }},
         {LoopbackServer::Reply, HTTPReply("OK")}});
    EXPECT_EQ(Run(server), "1");
    EXPECT_EQ(Outline(Saved()), " Lead:0 Meanwhile X:4")
        << "the preset saved meanwhile is neither lost nor marked as sent";
}

// The age has to exceed the interval. Seven days before now is 2024-03-02 12:00:00, which is not
// yet due; one second earlier is. An absent, empty or unreadable time counts as due, and a time in
// the future does not.
TEST(PresetExchangeDue, OnlyAfterMoreThanTheIntervalOrWithoutATime)
{
    YDateTime now("2024-03-09 12:00:00");
    const struct
    {
        const char* last; // null: no attribute
        bool due;
    } cases[] = {
        {nullptr, true},
        {"", true},
        {"yesterday", true},
        {"2024-03-02 12:00:00", false},
        {"2024-03-02 12:00:00.250", false},
        {"2024-03-02 11:59:59", true},
        {"2024-03-09 12:00:00", false},
        {"2024-03-10 08:00:00", false},
        {"2023-12-31 23:59:59", true},
    };
    for (const auto& c : cases)
    {
        YXMLItem root("presets");
        // Left unset for null, so that "no attribute" and "empty attribute" are two separate
        // cases.
        if (c.last != nullptr)
            root.SetAttribute("LastOnlineExchange", YString::FromAnsi(c.last));
        EXPECT_EQ(YIsPresetExchangeDue(root, 7, now), c.due) << (c.last ? c.last : "(none)");
    }
    YXMLItem root("presets");
    root.SetAttribute("LastOnlineExchange", now.ToText());
    // With an interval of 0 a single second is enough, but the very same moment is not. The time
    // is stored through ToText, so this also checks that its output can be read back.
    EXPECT_TRUE(YIsPresetExchangeDue(root, 0, YDateTime("2024-03-09 12:00:01")));
    EXPECT_FALSE(YIsPresetExchangeDue(root, 0, now));
}

namespace
{
// Starts each test from a configuration without the "OnlinePresetExchange" setting, and from
// settings that do name an exchange server.
class ExchangeSwitch : public PresetHome
{
protected:
    void SetUp() override
    {
        PresetHome::SetUp();
        folder.Write("data/Korvanta/YPluginConfiguration.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configuration/>\n");
        settings.presetExchangeServer = "presets.invalid:8080";
    }
    // Loads the configuration anew at each call, so it shows what was stored. "(missing)" tells an
    // absent setting from a stored "0".
    std::string Stored()
    {
        YXMLItem configuration;
        YConfiguration::LoadPluginConfiguration(configuration);
        return Utf8(configuration.GetAttribute("OnlinePresetExchange", "(missing)"));
    }

    YOnlineServiceSettings settings;
    YPresetManagerBase manager;
};
} // namespace

// The manager's address is the working switch: it is filled only when the setting is "1" and a
// server is configured, and emptied otherwise. The stored setting decides what a later apply does.
TEST_F(ExchangeSwitch, TheExchangeStaysOffUntilTheUserTurnsItOn)
{
    const std::string address = "http://presets.invalid:8080/yonlinepresetexchange.php";
    // An address left from before has to be cleared by the apply, not merely left unset.
    manager.exchangeAddress = "stale";
    YApplyOnlinePresetExchangeSetting(manager, settings);
    EXPECT_EQ(Stored(), "0") << "a missing setting is written off";
    EXPECT_EQ(Utf8(manager.exchangeAddress), "");

    YSetOnlinePresetExchange(manager, settings, true);
    EXPECT_EQ(Stored(), "1");
    EXPECT_EQ(Utf8(manager.exchangeAddress), address);
    // Emptied by hand, so the apply below can get the address back only from the stored setting,
    // as at a new start of the program.
    manager.exchangeAddress = "";
    YApplyOnlinePresetExchangeSetting(manager, settings);
    EXPECT_EQ(Utf8(manager.exchangeAddress), address);
    EXPECT_EQ(Stored(), "1");

    // Default settings name no exchange server, so the stored "1" alone gives no address.
    YApplyOnlinePresetExchangeSetting(manager, YOnlineServiceSettings());
    EXPECT_EQ(Utf8(manager.exchangeAddress), "") << "on, but no server is configured";

    YSetOnlinePresetExchange(manager, settings, false);
    EXPECT_EQ(Stored(), "0");
    EXPECT_EQ(Utf8(manager.exchangeAddress), "");
}

namespace
{
// Kept outside the tests because the hook is a plain function with nowhere else to put its lines.
// The test that installs the hook clears the log first.
std::vector<std::string> s_log;
void RecordLog(const YString& text)
{
    s_log.push_back(Utf8(text));
}
// Takes the launcher's place so that no outside program is started from a test.
int RefuseLaunch(const std::vector<std::string>&)
{
    return 2;
}
} // namespace

// With default settings each service has to refuse before it opens a connection or launches a
// program: the update check and the mail by their outcome, the note and the exchange by the same
// message. The local server is there to notice a contact that should not happen.
TEST_F(Exchange, WithDefaultSettingsNoServiceContactsAnything)
{
    LoopbackServer server({{LoopbackServer::Reply, HTTPReply("OK\n9.0")}});
    // The launcher is shared by the whole program, so the previous one is kept and put back below.
    YFile::Launcher previous = YFile::SetLauncher(RefuseLaunch);
    const YOnlineServiceSettings settings;
    const std::string notSet = "No server has been set for this service.";
    EXPECT_EQ(YCheckForUpdates(settings, "Vellumbra", "7.10").outcome,
              YUpdateCheckResult::NotConfigured);
    EXPECT_EQ(YMailSupport(settings, "Vellumbra"), YMailSupportOutcome::NotConfigured);
    EXPECT_EQ(MessageOf([&] { YSubmitNote(settings, "S", "note", "", "", "", false); }), notSet);
    EXPECT_EQ(
        MessageOf(
            [&] { YExchangePresetsOnline(manager, settings.GetPresetExchangeAddress(), nullptr); }),
        notSet);
    // Now the web server is set and reachable, and still nothing may go out: a note also needs the
    // token multiplier, and the exchange does not fall back on the web server.
    YOnlineServiceSettings withoutMultiplier;
    withoutMultiplier.webServer =
        YString::FromAnsi(("127.0.0.1:" + std::to_string(server.Port())).c_str());
    EXPECT_EQ(MessageOf([&] { YSubmitNote(withoutMultiplier, "S", "note", "", "", "", false); }),
              notSet);
    EXPECT_EQ(MessageOf(
                  [&] {
                      YExchangePresetsOnline(manager, withoutMultiplier.GetPresetExchangeAddress(),
                                             nullptr);
                  }),
              notSet);
    folder.Write("data/Korvanta/YPluginConfiguration.xml", "");
    // Turning the exchange on without a server leaves the address empty, even when the
    // configuration file is empty.
    YSetOnlinePresetExchange(manager, settings, true);
    EXPECT_EQ(Utf8(manager.exchangeAddress), "");
    YFile::SetLauncher(previous);
    EXPECT_FALSE(server.WaitForFinished(1, std::chrono::milliseconds(100)));
    // A refused exchange does not create a presets file just to store its time.
    EXPECT_FALSE(HasPresets("Plug"));
}

// Collects the messages of failing calls and the debug log written meanwhile, then searches both
// for the e-mail address, the note, the token multiplier and the token and hash made from it.
TEST_F(Exchange, PersonalDataStaysOutOfLogsAndMessages)
{
    const YDebugLogHook previous = YSetDebugLogHook(RecordLog);
    s_log.clear();
    std::vector<std::string> messages;
    const std::string email = "ann.secret@mail.invalid";
    const std::string note = "my private note";
    // Token and hash are made with the multiplier, sender name and e-mail address used in the
    // submissions below, to have their text to search for.
    const std::string token = Utf8(YMakeSubmissionToken(918273645));
    const std::string hash = Utf8(YMakeSubmissionHash(YMakeSubmissionToken(918273645), "S",
                                                      YString::FromAnsi(email.c_str())));
    // Two ways to fail: a connection closed at once, and one that stays open without an answer
    // until the client gives up.
    for (LoopbackServer::Action action : {LoopbackServer::CloseAtOnce, LoopbackServer::Silent})
    {
        LoopbackServer server({{action, ""}});
        YOnlineServiceSettings settings;
        settings.webServer =
            YString::FromAnsi(("127.0.0.1:" + std::to_string(server.Port())).c_str());
        settings.noteTokenMultiplier = 918273645;
        // Short waits, so that the silent server does not hold up the test.
        settings.timeouts = {1000, 200, 2000};
        messages.push_back(MessageOf(
            [&]
            {
                YSubmitNote(settings, "S", YString::FromAnsi(note.c_str()),
                            YString::FromAnsi(email.c_str()), "a.xml", "41", true);
            }));
    }
    WritePresets("Plug", PresetsDocument("<preset name=\"Lead\"/>"));
    // The receive succeeds and the send is cut off, which adds the message of a failed exchange to
    // the collection.
    LoopbackServer server(
        {{LoopbackServer::Reply, Offer("<preset name=\"X\" ExchangeIndex=\"0\"/>")},
         {LoopbackServer::CloseAtOnce, ""}});
    messages.push_back(Run(server));
    // Put back before the checks, so that other tests do not go on writing into s_log.
    YSetDebugLogHook(previous);

    for (const std::string& text : messages)
    {
        // Each call has to have failed; the text of a call that went through would say nothing
        // about what error messages reveal.
        EXPECT_NE(text, "no exception");
        for (const std::string& secret : {email, note, std::string("918273645"), token, hash})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
    for (const std::string& line : s_log)
    {
        for (const std::string& secret : {email, note, std::string("918273645"), token, hash})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}
