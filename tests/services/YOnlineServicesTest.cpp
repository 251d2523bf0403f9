/*
 * Drives the online services against scripted servers on the loopback address: settings, note
 * submission, update check and support mail. A test loads its settings from a configuration in a
 * scratch home or builds them for a running server, calls the service, and then checks both the
 * outcome and the request the server recorded. Mail launches end up in file-level variables, which
 * RecordedLauncher resets and guards. Several tests also measure time, because a silent or slow
 * server must not hold a service beyond its limits.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "services/YFile.h"
#include "services/YNoteSubmission.h"
#include "services/YOnlineServiceSettings.h"
#include "services/YSupportMail.h"
#include "services/YUpdateCheck.h"
#include "tests/services/LocalNameServer.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/OpenSSLDigest.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

namespace
{
using Fields = std::vector<std::pair<std::string, std::string>>;

// Each extra header must bring its own line end, because only the empty line before the body is
// added here. No length is stated, so the body ends when the connection closes. A status may carry
// a header too: "HTTP/1.0 302 Found\r\nLocation: /x" becomes two lines.
std::string Reply(const std::string& body, const std::string& status = "HTTP/1.0 200 OK",
                  const std::string& headers = "")
{
    return status + "\r\n" + headers + "\r\n" + body;
}

// Borrows the conversion for system paths to turn UTF-8 bytes into a YString. Going through c_str,
// it ends at the first zero byte.
YString FromUtf8(const std::string& text)
{
    return YFile::FromSystemPath(text.c_str());
}

// The port belongs to the running server, so it is asked for and not fixed. There is no scheme in
// front, as in the configured web server.
std::string Address(const LoopbackServer& server)
{
    return "127.0.0.1:" + std::to_string(server.Port());
}

// Settings that reach the server, with time-outs short enough for a test.
YOnlineServiceSettings SettingsFor(const LoopbackServer& server)
{
    YOnlineServiceSettings settings;
    settings.webServer = FromUtf8(Address(server));
    settings.noteTokenMultiplier = 1000003;
    // The last value limits the whole request to 5 s; the middle one is the I/O time-out of 2 s.
    settings.timeouts = {1000, 2000, 5000};
    return settings;
}

// Every launch is recorded; nothing is started on the machine.
std::vector<std::vector<std::string>> s_launched;
// What the next launches report back; a test sets it to play a mail program that fails.
int s_launchResult = 0;
// Installed as a plain function without an object of its own, which is why its records live at
// file level.
int RecordLaunch(const std::vector<std::string>& arguments)
{
    s_launched.push_back(arguments);
    return s_launchResult;
}

// Replaces the launcher for one scope and puts the previous one back at the end. Copies are
// forbidden, since each copy would restore the launcher once more.
class RecordedLauncher
{
public:
    RecordedLauncher() : m_previous(YFile::SetLauncher(RecordLaunch))
    {
        // Records left by an earlier user must not count for the next one.
        s_launched.clear();
        s_launchResult = 0;
    }
    ~RecordedLauncher() { YFile::SetLauncher(m_previous); }
    RecordedLauncher(const RecordedLauncher&) = delete;
    RecordedLauncher& operator=(const RecordedLauncher&) = delete;

private:
    YFile::Launcher m_previous;
};

// A test home with its own data home, where the plug-in configuration lives.
class OnlineSettings : public TestHome
{
protected:
    void SetUp() override
    {
        // The base prepares the home first; the data home is then redirected into the same folder.
        TestHome::SetUp();
        env.Set("XDG_DATA_HOME", folder.Path("data"));
    }
    // The attributes go into the element as they are, so callers supply them quoted and already
    // valid as XML. A later call takes the place of the former configuration.
    void WriteConfiguration(const std::string& attributes)
    {
        folder.Write("data/Korvanta/YPluginConfiguration.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configuration " + attributes +
                         "/>\n");
    }
};
} // namespace

TEST_F(OnlineSettings, NothingIsConfiguredUntilTheUserSetsIt)
{
    YOnlineServiceSettings settings = YOnlineServiceSettings::FromConfiguration();
    EXPECT_EQ(Ascii(settings.webServer), "");
    EXPECT_EQ(Ascii(settings.presetExchangeServer), "");
    EXPECT_EQ(Ascii(settings.supportMail), "");
    // An absent multiplier is no value at all, which keeps it apart from a configured 0.
    EXPECT_FALSE(settings.noteTokenMultiplier.has_value());
    // Without a server the address stays empty and does not shrink to the bare script name.
    EXPECT_EQ(Ascii(settings.GetPresetExchangeAddress()), "");
    EXPECT_EQ(Ascii(settings.GetNoteSubmissionAddress()), "");

    // The blanks around the web server are there to be trimmed.
    WriteConfiguration("WebServer=\" web.invalid:8080 \" PresetExchangeServer=\"presets.invalid\" "
                       "SupportMail=\"help@mail.invalid\" NoteTokenMultiplier=\"1000003\"");
    settings = YOnlineServiceSettings::FromConfiguration();
    EXPECT_EQ(Ascii(settings.GetNoteSubmissionAddress()), "web.invalid:8080/submitnoteprog.php");
    EXPECT_EQ(Ascii(settings.GetPresetExchangeAddress()),
              "http://presets.invalid/yonlinepresetexchange.php");
    EXPECT_EQ(Ascii(settings.supportMail), "help@mail.invalid");
    EXPECT_EQ(settings.noteTokenMultiplier, std::optional<int32_t>(1000003));
}

TEST_F(OnlineSettings, TheTokenMultiplierIsAStrictThirtyTwoBitNumber)
{
    // Signed and unsigned 32-bit spellings are both accepted, from -2^31 to 2^32 - 1; 4294967295
    // has the same bits as -1. One step beyond either end gives no value. The whole text must be a
    // decimal number, so "12abc" is refused and not read as 12.
    const struct
    {
        const char* text;
        std::optional<int32_t> multiplier;
    } cases[] = {
        {"2147483647", 2147483647},   {"-2147483648", INT32_MIN},    {"4294967295", -1},
        {"4294967296", std::nullopt}, {"-2147483649", std::nullopt}, {"1e3", std::nullopt},
        {"12abc", std::nullopt},      {"0x10", std::nullopt},        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
    {
        WriteConfiguration(std::string("NoteTokenMultiplier=\"") + c.text + "\"");
        EXPECT_EQ(YOnlineServiceSettings::FromConfiguration().noteTokenMultiplier, c.multiplier)
            << c.text;
    }
}

TEST(NoteSubmission, TokensKeepTheLowThirtyTwoBitsOfYearTimesMultiplier)
{
    // The product is cut to 32 bits and read as signed. 2024 * 2000000 is 4048000000, which is
    // above 2^31 - 1, so 2^32 is taken off and -246967296 remains. 2024 * 1000003 fits and stays
    // as it is.
    const struct
    {
        int32_t year;
        int32_t multiplier;
        const char* token;
    } cases[] = {
        {2024, 1000003, "2024006072"},
        {2024, 2000000, "-246967296"},
        {2025, 2147483647, "2147481623"},
        {2024, -1, "-2024"},
        {2024, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(YMakeSubmissionToken(c.year, c.multiplier)), c.token) << c.multiplier;
    // The form with one argument takes the year from the system clock.
    EXPECT_EQ(Ascii(YMakeSubmissionToken(7)),
              std::to_string(7 * YDateTime::GetSystemTime().date.year));
}

TEST(NoteSubmission, TheHashIsMD5OverTokenSubjectAndFoldedMail)
{
    // The three parts are joined without a separator: "abc" gives the same hash as token and as
    // mail. Only the mail is folded before hashing, and the digest is written in upper-case hex.
    const struct
    {
        const char* token;
        const char* subject;
        std::u16string email;
        const char* hash;
    } cases[] = {
        {"", "", u"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "", u"", "900150983CD24FB0D6963F7D28E17F72"},
        {"", "", u"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"2024006072", "VELLUMBRA (PROG)", u"ann@mail.invalid", "07D4B1A8CEBA6A5F452682A1D88BA925"},
        {"2024006072", "VELLUMBRA (PROG)", u"m\u00FCller@mail.invalid",
         "D15070ECE39429CEC3B01743F07F8B84"},
        {"-246967296", "VELLUMBRA (PRESET)", u"", "1A9CF454AF6BF74AE6EB7AA983044D54"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Ascii(YMakeSubmissionHash(YString::FromAnsi(c.token),
                                            YString::FromAnsi(c.subject), Heap(c.email))),
                  c.hash)
            << c.token << c.subject;
    }
    // The product name is put in capitals, and the flag picks the suffix.
    EXPECT_EQ(Ascii(YMakeNoteSubject("Vellumbra", false)), "VELLUMBRA (PROG)");
    EXPECT_EQ(Ascii(YMakeNoteSubject("Vellumbra", true)), "VELLUMBRA (PRESET)");
}

TEST(NoteSubmission, TheFormReachesTheServiceInOrderAndIntact)
{
    // Contains the characters that form encoding itself uses, a space, and letters outside ASCII.
    // Any of them left unencoded would split or alter a field.
    const std::u16string note = u"a&b=c+d%e \u00FC \u4E2D";
    // The attachment fields appear only when there is a name, so data alone is dropped, as the
    // second case shows. The hex flag merely selects the name of the last field; the data arrives
    // unchanged. Field names are compared letter by letter, including the spelling "attachement".
    const struct
    {
        const char* attachmentName;
        const char* data;
        bool hex;
        std::vector<std::string> names;
    } cases[] = {
        {"", "", false, {"email", "text", "subject", "hash"}},
        {"", "ABCD", true, {"email", "text", "subject", "hash"}},
        {"p.xml",
         "3C613E",
         true,
         {"email", "text", "subject", "hash", "attachementname", "attachementhex"}},
        {"p.xml",
         "<a x=\"1&2\"/>",
         false,
         {"email", "text", "subject", "hash", "attachementname", "attachement"}},
    };
    for (const auto& c : cases)
    {
        // The empty body stands for an accepted note, so the call returns without an exception.
        LoopbackServer server({{LoopbackServer::Reply, Reply("")}});
        const std::string url = Address(server) + "/submitnoteprog.php";
        YSubmitNoteForm(FromUtf8(url), "VELLUMBRA (PROG)", "2024006072", Heap(note),
                        Heap(u"m\u00FCller@mail.invalid"), YString::FromAnsi(c.attachmentName),
                        YString::FromAnsi(c.data), c.hex, {1000, 2000, 5000});
        const HTTPRequest request = server.Request(0);
        EXPECT_EQ(server.Requests().at(0).find("2024006072"), std::string::npos)
            << "the token only enters the hash";
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/submitnoteprog.php");
        // Comparing the full list fixes the order and rules out additional headers. The length
        // counts the encoded body.
        EXPECT_EQ(request.headers,
                  (std::vector<std::string>{
                      "Content-Type: application/x-www-form-urlencoded",
                      "Content-Length: " + std::to_string(request.body.size()),
                      "Host: 127.0.0.1:" + std::to_string(server.Port()), "Connection: Close"}));
        const Fields fields = DecodeForm(request.body);
        // The vector keeps the order of arrival, and the map allows lookup by name.
        std::vector<std::string> names;
        std::map<std::string, std::string> values;
        for (const auto& [name, value] : fields)
        {
            names.push_back(name);
            values[name] = value;
        }
        EXPECT_EQ(names, c.names) << c.attachmentName << c.hex;
        EXPECT_EQ(values["text"], Text(Heap(note)));
        // The mail field keeps the umlaut; only the hash below uses the folded "muller".
        EXPECT_EQ(values["email"], "m\xC3\xBCller@mail.invalid");
        EXPECT_EQ(values["subject"], "VELLUMBRA (PROG)");
        // Computed through OpenSSL, independently of the code under test.
        EXPECT_EQ(values["hash"], OpenSSLHex("2024006072VELLUMBRA (PROG)muller@mail.invalid"));
        if (names.size() == 6)
        {
            EXPECT_EQ(values["attachementname"], c.attachmentName);
            // Position 5 holds the data under either of its two names.
            EXPECT_EQ(values[names[5]], c.data);
        }
    }
}

TEST(NoteSubmission, AnEmptyAnswerIsSuccessAndAnyTextIsTheError)
{
    const struct
    {
        // Text is tidied before it becomes the message: a zero byte and a CR LF pair turn into a
        // line break, other control bytes such as \x01 vanish, and 5000 characters are cut to
        // 1000. A reply of 70000 characters is refused as a whole.
        std::string answer;
        // Body text decides before the status, so "Bad gateway" is reported as sent. With an empty
        // body the status decides: 200 and 204 are success, others are quoted in the message.
        // Carriage returns alone count as empty, but a single "\n" is already an error.
        std::string message;
        std::string status = "HTTP/1.0 200 OK";
    } cases[] = {
        {"", "no exception"},
        {"\r\r", "no exception", "HTTP/1.1 204 No Content"},
        // An empty page of a failing or missing service took no note.
        {"", "The note service answered \"404 Not Found\".", "HTTP/1.0 404 Not Found"},
        {"\r\r", "The note service answered \"500\".", "HTTP/1.0 500"},
        {"", "The note service answered \"302 Found\".", "HTTP/1.0 302 Found\r\nLocation: /x"},
        {"Bad gateway", "Bad gateway", "HTTP/1.0 502 Bad Gateway"},
        {std::string(1, '\0'), "\n"},
        {"\n", "\n"},
        {"Bad address", "Bad address"},
        {"Bad\r\naddress\x01", "Bad\naddress"},
        {std::string(5000, 'x'), std::string(1000, 'x')},
        {std::string(70000, 'x'), "The HTTP reply is too large."},
    };
    for (const auto& c : cases)
    {
        // A redirect leads to a second reply like the first.
        LoopbackServer server({{LoopbackServer::Reply, Reply(c.answer, c.status)},
                               {LoopbackServer::Reply, Reply(c.answer, c.status)}});
        // In the 302 case the second reply is a redirect again. It is not followed, and its status
        // becomes the message.
        YOnlineServiceSettings settings = SettingsFor(server);
        EXPECT_EQ(MessageOf([&] { YSubmitNote(settings, "S", "note", "", "", "", false); }),
                  c.message)
            << c.status << " " << c.answer.substr(0, 20);
    }
}

TEST(NoteSubmission, OneRedirectWithinTheServerIsFollowedAndNoneBeyondIt)
{
    LoopbackServer server(
        {{LoopbackServer::Reply, Reply("", "HTTP/1.0 302 Found", "Location: /moved.php\r\n")},
         {LoopbackServer::Reply, Reply("")}});
    YSubmitNote(SettingsFor(server), "S", "note", "", "", "", false);
    // Both connections must be finished before their records can be compared.
    ASSERT_TRUE(server.WaitForFinished(2));
    EXPECT_EQ(server.Request(1).path, "/moved.php");
    // The form is sent again in full to the new path.
    EXPECT_EQ(server.Request(1).body, server.Request(0).body);

    // Both servers share the host and differ only in the port, which is enough to make the target
    // another server.
    LoopbackServer other({{LoopbackServer::Reply, Reply("")}});
    const std::string elsewhere = "http://127.0.0.1:" + std::to_string(other.Port()) + "/x.php";
    LoopbackServer first({{LoopbackServer::Reply,
                           Reply("", "HTTP/1.0 302 Found", "Location: " + elsewhere + "\r\n")}});
    EXPECT_EQ(MessageOf([&] { YSubmitNote(SettingsFor(first), "S", "note", "", "", "", false); }),
              "The server redirected the request to another server.");
    // Waits a moment for a connection that must not come, since checking at once could miss a late
    // one.
    EXPECT_FALSE(other.WaitForFinished(1, std::chrono::milliseconds(100)));
    EXPECT_TRUE(other.Requests().empty());
}

TEST(UpdateCheck, TheAnswerBodyAloneDecides)
{
    using Outcome = YUpdateCheckResult::Outcome;
    // The running version is 7.10. A first line of OK in either case and a higher version in the
    // second line mean a newer version; the HTTP status does not matter, as the 500 reply shows. A
    // second line that is no valid version counts as up to date. A reply with fewer than two
    // lines, or one that cannot be read, is a failure.
    const struct
    {
        LoopbackServer::Action action;
        std::string reply;
        Outcome outcome;
        const char* version;
    } cases[] = {
        {LoopbackServer::Reply, Reply("ok\n7.10\n"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n7.09"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n7.9"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n<b>9</b>"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n7.11.1.1.1"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n7.1234567890"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\n" + std::string(40, '9')), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("ERROR\n7.11"), Outcome::UpToDate, ""},
        {LoopbackServer::Reply, Reply("OK\r\n7.11\r\n"), Outcome::Newer, "7.11"},
        {LoopbackServer::Reply, Reply("OK\n 8 \nmore"), Outcome::Newer, "8"},
        {LoopbackServer::Reply, Reply("OK\n7.10.1"), Outcome::Newer, "7.10.1"},
        {LoopbackServer::Reply, Reply("OK\n7.11", "HTTP/1.0 500 Server Error"), Outcome::Newer,
         "7.11"},
        {LoopbackServer::Reply, Reply("OK"), Outcome::Failed, ""},
        // Chunk sizes are no answer lines: the check cannot read this reply.
        {LoopbackServer::Reply,
         Reply("8\r\nOK\n7.11\n\r\n0\r\n\r\n", "HTTP/1.0 200 OK", "Transfer-Encoding: chunked\r\n"),
         Outcome::Failed, ""},
        // Nor are compressed bytes.
        {LoopbackServer::Reply,
         Reply(std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10), "HTTP/1.0 200 OK",
               "Content-Encoding: gzip\r\n"),
         Outcome::Failed, ""},
        {LoopbackServer::Reply, Reply("OK\n" + std::string(5000, '7')), Outcome::Failed, ""},
        {LoopbackServer::CloseAtOnce, "", Outcome::Failed, ""},
        // Endless header lines end at the line limit, not at the request's time.
        {LoopbackServer::Flood, "HTTP/1.0 200 OK\r\nX: a\r", Outcome::Failed, ""},
        {LoopbackServer::Flood, "HTTP/1.0 200 \r", Outcome::Failed, ""},
        {LoopbackServer::Flood, "HTTP/1.0 200 OK\r\nX: a", Outcome::Failed, ""},
        {LoopbackServer::Silent, "", Outcome::Failed, ""},
    };
    for (const auto& c : cases)
    {
        LoopbackServer server({{c.action, c.reply}});
        YOnlineServiceSettings settings = SettingsFor(server);
        // Shortened so that the silent server is given up after a fraction of the 2 s allowed
        // below.
        settings.timeouts.io = 200;
        const auto start = std::chrono::steady_clock::now();
        const YUpdateCheckResult result = YCheckForUpdates(settings, "Vellumbra", "7.10");
        // Well within the request's time-out of 5 s.
        EXPECT_EQ(TookLonger(start, 2000), "") << c.reply;
        EXPECT_EQ(result.outcome, c.outcome) << c.reply;
        EXPECT_EQ(Ascii(result.version), c.version) << c.reply;
        // Servers that hang up, flood or stay silent are judged by the outcome alone; the request
        // is examined only where a normal reply was given.
        if (c.action != LoopbackServer::Reply)
            continue;
        ASSERT_TRUE(server.WaitForFinished(1));
        const HTTPRequest request = server.Request(0);
        // The running version is not sent; the comparison happens on this side.
        EXPECT_EQ(request.method + " " + request.path + "?" + request.query + " " + request.version,
                  "GET /updatecheck.php?cmd=check&product=Vellumbra HTTP/1.0");
        if (c.outcome == Outcome::Newer)
        {
            // Built from the configured server and the product, with nothing taken from the reply.
            EXPECT_EQ(Ascii(result.downloadAddress),
                      "http://127.0.0.1:" + std::to_string(server.Port()) +
                          "/updatecheck.php?cmd=redirect&product=Vellumbra");
        }
    }
}

// A web server whose name gets no answer holds an update check or a note no longer than
// the request time-out (the resolver here would wait 30 s).
TEST(UpdateCheck, AServerNameWithoutAnswerEndsWithinTheRequestTimeout)
{
    // The callback's findings come back as one string and are judged here.
    const std::string seen = RunWithLocalNameServer(
        {{"web.test", {{LocalNameServer::Answer::Silent}}}},
        [](LocalNameServer&)
        {
            YOnlineServiceSettings settings;
            settings.webServer = "web.test";
            settings.noteTokenMultiplier = 1000003;
            // The first two limits lie above the 1.5 s allowed below, so only the 700 ms for the
            // whole request can end the wait in time.
            settings.timeouts = {5000, 5000, 700};
            auto start = std::chrono::steady_clock::now();
            const bool failed = YCheckForUpdates(settings, "Vellumbra", "7.10").outcome ==
                                YUpdateCheckResult::Failed;
            std::string text = failed ? "update check failed" : "update check did not fail";
            // Adds nothing while the call stays within the limit, so the expected text below also
            // proves the timing.
            text += TookLonger(start, 1500) + "; ";
            start = std::chrono::steady_clock::now();
            text += MessageOf([&] { YSubmitNote(settings, "S", "note", "", "", "", false); });
            return text + TookLonger(start, 1500);
        });
    // Finding the prefix at position 0 means that the text starts with it: the name server could
    // not be used here.
    if (seen.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << seen;
    EXPECT_EQ(seen, "update check failed; The network request took longer than allowed.");
}

// A server that sends its answer one byte a second, each byte well within the I/O time-out,
// holds neither service past the request time-out: the update check fails and the note is
// told that it took too long, whether the header or the body drips.
TEST(UpdateCheck, ADrippingServerIsCutOffAtTheRequestTimeout)
{
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n";
    // With 0 the header itself arrives byte by byte; with the header's size it comes at once and
    // only the body drips.
    for (const size_t atOnce : {size_t(0), header.size()})
    {
        SCOPED_TRACE(atOnce == 0 ? "the header drips" : "the body drips");
        LoopbackServer::Exchange drip{LoopbackServer::Trickle, header + "OK\n7.11\n"};
        drip.interval = std::chrono::milliseconds(1000);
        drip.atOnce = atOnce;
        // A server for each service: one plays its connections one after the other.
        LoopbackServer checked({drip});
        YOnlineServiceSettings settings = SettingsFor(checked);
        // A byte each second never exceeds the I/O limit of 1.5 s, so only the total of 2.5 s can
        // stop the exchange. The 4 s checked below leave room for a busy machine.
        settings.timeouts = {1000, 1500, 2500};
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(YCheckForUpdates(settings, "Vellumbra", "7.10").outcome,
                  YUpdateCheckResult::Failed);
        EXPECT_EQ(TookLonger(start, 4000), "");
        LoopbackServer noted({drip});
        // Only the server changes; the time-outs set above stay in force.
        settings.webServer = SettingsFor(noted).webServer;
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(MessageOf([&] { YSubmitNote(settings, "S", "note", "", "", "", false); }),
                  "The network request took longer than allowed.");
        EXPECT_EQ(TookLonger(start, 4000), "");
    }
}

TEST(UpdateCheck, VersionsCompareGroupByGroupAsNumbers)
{
    // Missing groups count as zero, so 7.10.0 equals 7.10, and leading zeros do not matter: 07.011
    // is 7.11. As numbers 9 is less than 10, so 7.9 is older than 7.10. Four groups are allowed
    // and five are not; nine digits pass in a group and ten do not. Malformed text is never newer.
    const struct
    {
        const char* offered;
        const char* running;
        bool newer;
    } cases[] = {
        {"7.11", "7.10", true},        {"7.10", "7.10", false},    {"7.10.0", "7.10", false},
        {"7.10.1", "7.10", true},      {"8", "7.10", true},        {"7.9", "7.10", false},
        {"07.011", "7.10", true},      {"1.2.3.4", "1.2.3", true}, {"1.2.3.4.5", "1.2.3", false},
        {"7..1", "7.10", false},       {"7.", "7.10", false},      {"-8", "7.10", false},
        {"8a", "7.10", false},         {"", "7.10", false},        {"999999999", "7.10", true},
        {"9999999999", "7.10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YIsNewerVersion(YString::FromAnsi(c.offered), YString::FromAnsi(c.running)),
                  c.newer)
            << c.offered;
}

TEST(SupportMail, TheMailProgramGetsOneEncodedAddress)
{
    // Has to exist before the first call, or a real mail program could be started.
    RecordedLauncher launcher;
    YOnlineServiceSettings settings;
    EXPECT_EQ(YMailSupport(settings, "Vellumbra"), YMailSupportOutcome::NotConfigured);
    // Without a configured address the launcher is not even called.
    EXPECT_TRUE(s_launched.empty());

    settings.supportMail = "support+eq@mail.invalid";
    EXPECT_EQ(YMailSupport(settings, "Vellumbra"), YMailSupportOutcome::Started);
    // The address is one element of the argument list. The plus sign is encoded and the @ stays
    // readable.
    EXPECT_EQ(s_launched, (std::vector<std::vector<std::string>>{
                              {"xdg-open", "mailto:support%2Beq@mail.invalid?subject=Vellumbra"}}));
    // Encoding ?, = and & keeps the address and the product from adding mail fields of their own,
    // such as cc or body.
    EXPECT_EQ(Ascii(YMakeSupportMailURI("a?cc=b@mail.invalid", "x&body=y")),
              "mailto:a%3Fcc%3Db@mail.invalid?subject=x%26body%3Dy");

    // A launch result other than 0 is reported as a failure.
    s_launchResult = 2;
    EXPECT_EQ(YMailSupport(settings, "Vellumbra"), YMailSupportOutcome::Failed);
}
