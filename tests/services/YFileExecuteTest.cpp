/*
 * Checks which command lines YFile passes to its launcher when it opens web addresses, mail
 * addresses and files. The fixture swaps in a fake launcher that records its arguments and returns
 * a result chosen by the test, and puts the previous one back afterwards. The last test stands
 * outside the fixture and goes through the system's launcher.
 */
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YFile.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Shared by the fake launcher and the tests, one entry per launch in call order. SetUp clears it,
// so nothing carries over from one test to the next.
std::vector<std::vector<std::string>> s_launched;
// Zero stands for a successful start; a failure is given as an errno value such as ENOENT.
int s_launchResult = 0;

int FakeLauncher(const std::vector<std::string>& arguments)
{
    s_launched.push_back(arguments);
    return s_launchResult;
}

// Every test runs with the fake launcher: nothing is started on the machine.
class Execute : public testing::Test
{
protected:
    void SetUp() override
    {
        s_launched.clear();
        s_launchResult = 0;
        // SetLauncher returns the launcher it replaces, which TearDown needs to restore it.
        m_previous = YFile::SetLauncher(FakeLauncher);
    }
    void TearDown() override { YFile::SetLauncher(m_previous); }

    static std::vector<std::vector<std::string>> Opened(std::vector<std::string> targets)
    {
        std::vector<std::vector<std::string>> out;
        for (const std::string& target : targets)
            out.push_back({"xdg-open", target});
        return out;
    }

private:
    YFile::Launcher m_previous = nullptr;
};
} // namespace

TEST_F(Execute, WebAddressesOpenOnlyWithHTTPSchemes)
{
    const char* addresses[] = {
        "www.example.com/page", "http://www.example.com/a b",
        "HTTPS://example.com",  "",
        "file:///etc/passwd",   "C:/x.exe",
        "javascript:alert(1)",  "/usr/bin/xterm",
        "mailto:a@b.example",   "-e http://example.com",
        "httpx://example.com",
    };
    for (const char* address : addresses)
        YFile::ExecuteWWW(YString::FromAnsi(address));
    EXPECT_EQ(s_launched, Opened({"http://www.example.com/page", "http://www.example.com/a b",
                                  "HTTPS://example.com", "http:///usr/bin/xterm"}));
}

TEST_F(Execute, MailAddressIsEncodedAsOneMailtoField)
{
    YFile::ExecuteMail("support@example.com", YString::FromWide(u"Hi & bye?cc=x \u00E9"));
    YFile::ExecuteMail("support@example.com", "");
    // The "?" and "=" are encoded as %3F and %3D, so the text stays one recipient and cannot add a
    // cc field.
    YFile::ExecuteMail("a?cc=other@example.com", "");
    EXPECT_EQ(s_launched,
              Opened({"mailto:support@example.com?subject=Hi%20%26%20bye%3Fcc%3Dx%20%C3%A9",
                      "mailto:support@example.com", "mailto:a%3Fcc%3Dother@example.com"}));
}

TEST_F(Execute, FilesOpenThroughTheDesktopProgramsStartOnlyWhenAsked)
{
    YFile::Execute("/home/u/notes.txt");
    // With true, the path itself becomes the command, without xdg-open and without further
    // arguments.
    YFile::Execute("/opt/tool", true);
    EXPECT_EQ(s_launched, (std::vector<std::vector<std::string>>{{"xdg-open", "/home/u/notes.txt"},
                                                                 {"/opt/tool"}}));
}

TEST_F(Execute, FailureToStartIsReportedByExecuteOnly)
{
    s_launchResult = ENOENT;
    try
    {
        YFile::Execute("/missing");
        ADD_FAILURE() << "no exception";
    }
    catch (const YException& e)
    {
        // The reason is built with the same function, so the check does not depend on the system's
        // wording.
        EXPECT_EQ(Ascii(e.GetMessage()),
                  "Could not execute file \"/missing\". " + Ascii(YGetLastErrorText(ENOENT)));
    }
    YFile::ExecuteWWW("http://example.com");
    YFile::ExecuteMail("a@example.com", "s");
    // One launch for each of the three calls: the web and mail calls did reach the failing
    // launcher and still threw nothing.
    EXPECT_EQ(s_launched.size(), 3u);
}

TEST(ExecuteSystem, MissingProgramThrows)
{
    // The system's launcher, with a program that cannot exist.
    EXPECT_THROW(YFile::Execute("/nonexistent/vellumbra-program", true), YException);
}
