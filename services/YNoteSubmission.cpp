#include "services/YNoteSubmission.h"

#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YList.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YTranslate.h"
#include "services/YHTTPStream.h"
#include "services/YMD5Stream.h"
#include "services/YURL.h"

namespace
{
// The text cut to at most count characters, never inside a surrogate pair.
YString CutText(const YString& text, int32_t count)
{
    if (text.Length() <= count)
        return text;
    const char16_t last = text.CharAt(count - 1);
    if (last >= 0xD800 && last <= 0xDBFF)
        --count;
    return text.Mid(0, count);
}
} // namespace

YString YMakeSubmissionToken(int32_t year, int32_t multiplier)
{
    const uint32_t product = static_cast<uint32_t>(year) * static_cast<uint32_t>(multiplier);
    return YString::FromInteger(static_cast<int32_t>(product));
}

YString YMakeSubmissionToken(int32_t multiplier)
{
    return YMakeSubmissionToken(YDateTime::GetSystemTime().date.year, multiplier);
}

YString YMakeSubmissionHash(const YString& token, const YString& subject, const YString& email)
{
    YString text = YString::Concat(token, subject);
    text.Append(email);
    const YSharedMemoryBlock bytes = text.ToAsciiBuffer(false);
    YMD5Stream md5;
    md5.Write(bytes.GetData(), bytes.GetSize());
    md5.Finish();
    return md5.GetDigestHex();
}

YString YMakeNoteSubject(const YString& productName, bool preset)
{
    return YString::Concat(productName, YString::FromLiteral(preset ? " (preset)" : " (prog)"))
        .ToUpper();
}

void YSubmitNoteForm(const YString& url, const YString& subject, const YString& token,
                     const YString& text, const YString& email, const YString& attachmentName,
                     const YString& attachmentData, bool hex, const YOnlineTimeouts& timeouts)
{
    YList<YAttribute, 2> fields;
    fields.Add(new YAttribute{"email", email});
    fields.Add(new YAttribute{"text", text});
    fields.Add(new YAttribute{"subject", subject});
    fields.Add(new YAttribute{"hash", YMakeSubmissionHash(token, subject, email)});
    if (!attachmentName.IsEmpty())
    {
        fields.Add(new YAttribute{"attachementname", attachmentName});
        fields.Add(new YAttribute{YString::FromLiteral(hex ? "attachementhex" : "attachement"),
                                  attachmentData});
    }

    YString host;
    YString path;
    uint16_t port = 80;
    YSplitURL(url, host, path, port);
    YHTTPStream stream;
    timeouts.ApplyTo(stream);
    stream.SetMaxBodySize(YNoteAnswerMaxSize);
    stream.OpenPost(host, path, &fields, port);
    // The service answers in its body; the status line only tells that an empty answer
    // came from somewhere else than the service (a missing page, a failing server), which
    // took no note.
    const bool success = stream.SendRequest(1);
    const YString answer = stream.ReadText(false);
    if (!answer.IsEmpty())
        throw YException(CutText(answer, YNoteAnswerMaxLength));
    if (!success)
    {
        YString status = YFormat("{0} {1}")
                             .ArgInteger(stream.GetStatus())
                             .Arg(CutText(stream.GetReason(), YNoteAnswerMaxLength))
                             .ToString();
        status.Trim();
        throw YException(
            YFormat(YTranslate("The note service answered \"{0}\".")).Arg(status).ToString(),
            YException::HttpError);
    }
}

void YSubmitNote(const YOnlineServiceSettings& settings, const YString& subject,
                 const YString& text, const YString& email, const YString& attachmentName,
                 const YString& attachmentData, bool hex)
{
    const YString url = settings.GetNoteSubmissionAddress();
    if (url.IsEmpty() || !settings.noteTokenMultiplier.has_value())
        YThrowNoServerSet();
    YSubmitNoteForm(url, subject, YMakeSubmissionToken(*settings.noteTokenMultiplier), text, email,
                    attachmentName, attachmentData, hex, settings.timeouts);
}
