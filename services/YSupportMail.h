#pragma once

#include "foundation/YString.h"
#include "services/YOnlineServiceSettings.h"

// The support mail: a new message to the configured support address in the user's own mail
// program; the plug-in sends nothing itself.

// "mailto:" + the address + "?subject=" + the subject, both percent-encoded (RFC 6068), so
// that neither can add another field; without a subject the "?subject=" part is left out.
YString YMakeSupportMailURI(const YString& address, const YString& subject);

enum class YMailSupportOutcome
{
    NotConfigured, // no support address set: nothing was started
    Failed,        // the mail program could not be started
    Started,
};

YMailSupportOutcome YMailSupport(const YOnlineServiceSettings& settings, const YString& subject);
