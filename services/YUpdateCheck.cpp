/*
 * Asks the web server which version it offers and turns its two-line text answer into an outcome.
 * YCheckForUpdates splits the configured address, sends one GET and reads the lines;
 * YIsNewerVersion judges the second one, parsing both versions with ParseVersion. A YException
 * thrown during the exchange becomes the Failed outcome, so callers look at the outcome instead of
 * catching it.
 */
#include "services/YUpdateCheck.h"

#include <vector>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "services/YHTTPStream.h"
#include "services/YURL.h"

namespace
{
constexpr int32_t MaxVersionLength = 32;
constexpr int32_t MaxGroups = 4;
constexpr int32_t MaxGroupDigits = 9;

// The groups of a version text, or false when it is none.
bool ParseVersion(YString text, std::vector<int64_t>& groups)
{
    text.Trim();
    groups.clear();
    if (text.IsEmpty() || text.Length() > MaxVersionLength)
        return false;
    int32_t start = 0;
    // For "1.2" the rounds take the units 0 to 1 and 2 to 3, and start ends at 4, past the length
    // of 3. The <= gives a trailing "." one more round, so its empty group reaches ParseDecimal
    // instead of being passed over.
    while (start <= text.Length())
    {
        int32_t end = text.FindChar(u'.', start);
        if (end < 0)
            end = text.Length();
        int64_t value = 0;
        if (end - start > MaxGroupDigits || static_cast<int32_t>(groups.size()) == MaxGroups ||
            !YStringConversion::ParseDecimal(text.Mid(start, end - start), 999999999, value))
            return false;
        groups.push_back(value);
        start = end + 1;
    }
    return true;
}

bool EqualsNoCase(const YString& a, const char* b)
{
    return YStringConversion::CompareNoCase(a, 0, YString::FromLiteral(b), 0, YCompareWhole) == 0;
}
} // namespace

bool YIsNewerVersion(const YString& offered, const YString& running)
{
    std::vector<int64_t> theirs;
    std::vector<int64_t> ours;
    if (!ParseVersion(offered, theirs) || !ParseVersion(running, ours))
        return false;
    // The first group that differs decides: 1.10 is above 1.9 because 10 > 9, while 1.2 and 1.2.0
    // do not differ and give false.
    for (size_t i = 0; i < theirs.size() || i < ours.size(); ++i)
    {
        const int64_t a = i < theirs.size() ? theirs[i] : 0;
        const int64_t b = i < ours.size() ? ours[i] : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

YUpdateCheckResult YCheckForUpdates(const YOnlineServiceSettings& settings,
                                    const YString& productName, const YString& runningVersion)
{
    YUpdateCheckResult result;
    if (settings.webServer.IsEmpty())
        return result;
    YString host;
    YString path;
    uint16_t port = 80;
    YSplitURL(YString::Concat(settings.webServer, YString("/updatecheck.php")), host, path, port);
    result.outcome = YUpdateCheckResult::Failed;
    try
    {
        YList<YAttribute, 2> query;
        query.Add(new YAttribute{"cmd", "check"});
        query.Add(new YAttribute{"product", productName});
        YHTTPStream stream;
        settings.timeouts.ApplyTo(stream);
        stream.SetMaxBodySize(YUpdateAnswerMaxSize);
        stream.OpenGet(host, path, &query, port);
        stream.SendRequest(1);
        if (!EqualsNoCase(stream.ReadLineRequired(), "OK"))
        {
            result.outcome = YUpdateCheckResult::UpToDate;
            return result;
        }
        YString version = stream.ReadLineRequired();
        // Trimmed for result.version; ParseVersion trims only its own copy.
        version.Trim();
        if (!YIsNewerVersion(version, runningVersion))
        {
            result.outcome = YUpdateCheckResult::UpToDate;
            return result;
        }
        result.outcome = YUpdateCheckResult::Newer;
        result.version = version;
        result.downloadAddress = YString::ConcatLiteral("http://", host);
        if (port != 80)
        {
            result.downloadAddress.Append(":");
            result.downloadAddress.Append(YString::FromInteger(port));
        }
        result.downloadAddress.Append(path);
        result.downloadAddress.Append("?cmd=redirect&product=");
        // Encoded so that a name such as "A&B" stays one query value, "A%26B".
        result.downloadAddress.Append(YURLEncode(productName));
    }
    catch (const YException&)
    {
        // The outcome may already be Newer when building the address throws, so it is set back
        // here.
        result.outcome = YUpdateCheckResult::Failed;
    }
    return result;
}
