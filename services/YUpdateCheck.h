#pragma once

#include <cstdint>

#include "foundation/YString.h"
#include "services/YOnlineServiceSettings.h"

// The update check: one GET of "/updatecheck.php?cmd=check&product=<name>" on the web server,
// whose answer body says "OK" on its first line and the version offered on its second. The
// HTTP status is not looked at: the body alone decides.
struct YUpdateCheckResult
{
    enum Outcome
    {
        NotConfigured, // no web server set: nothing was contacted
        Failed,        // no connection, a broken reply or an answer cut short
        UpToDate,      // no newer version, or an answer that names none
        Newer,         // version names a newer release
    };
    Outcome outcome = NotConfigured;
    // The version offered, for Newer.
    YString version;
    // For Newer: the page the user may go to, "http://<server>/updatecheck.php?cmd=redirect&
    // product=<name>".
    YString downloadAddress;
};

// The largest answer that is read.
constexpr int64_t YUpdateAnswerMaxSize = 4 * 1024;

// Whether the version line names a version above the running one: both must be 1 to 4 groups
// of 1 to 9 digits joined by ".", the line (trimmed) at most 32 characters; they are compared
// group by group as numbers, a missing group counting as 0. Anything else is not newer.
bool YIsNewerVersion(const YString& offered, const YString& running);

YUpdateCheckResult YCheckForUpdates(const YOnlineServiceSettings& settings,
                                    const YString& productName, const YString& runningVersion);
