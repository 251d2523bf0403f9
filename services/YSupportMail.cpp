/*
 * Builds a mailto link, and starts a support mail through YFile::ExecuteMail, whose true or false
 * becomes the outcome.
 */
#include "services/YSupportMail.h"

#include "services/YFile.h"
#include "services/YURL.h"

YString YMakeSupportMailURI(const YString& address, const YString& subject)
{
    // "@" stays in the address; everything that could start another field is encoded.
    YString uri = YString::ConcatLiteral("mailto:", YURLEncode(address, "@"));
    if (!subject.IsEmpty())
    {
        uri.Append("?subject=");
        uri.Append(YURLEncode(subject));
    }
    return uri;
}

YMailSupportOutcome YMailSupport(const YOnlineServiceSettings& settings, const YString& subject)
{
    if (settings.supportMail.IsEmpty())
        return YMailSupportOutcome::NotConfigured;
    return YFile::ExecuteMail(settings.supportMail, subject) ? YMailSupportOutcome::Started
                                                             : YMailSupportOutcome::Failed;
}
