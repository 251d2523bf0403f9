#include "services/YHTTPReply.h"

#include <algorithm>
#include <string>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YSortedList.h"
#include "foundation/YStream.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"

namespace
{
[[noreturn]] void ThrowReplyError(const char* sentence)
{
    throw YException(YTranslate(YString::FromLiteral(sentence)), YException::HttpError);
}

const YString& NameOf(const YAttribute* attribute)
{
    return attribute->name;
}
} // namespace

void YHTTPReply::ReadHeader(YStream& source)
{
    m_replyHeaders.Clear();
    m_contentLength = 0;
    m_hasContentLength = false;
    m_codingError = nullptr;
    m_bodyRead = 0;
    YString line;
    if (!ReadHeaderLine(source, line))
        ThrowReplyError("Invalid HTTP reply header.");
    int32_t space = line.FindNoCase(" ", 0);
    if (space < 0)
        ThrowReplyError("Invalid HTTP reply header line.");
    // An optional "-" and decimal digits in the three characters after the space.
    m_status = static_cast<int32_t>(YStringConversion::StringToInteger(line.Mid(space + 1, 3)));
    m_reason = line.Mid(space + 4, line.Length()).Trim();

    for (int32_t lines = 0;; ++lines)
    {
        if (!ReadHeaderLine(source, line))
            ThrowReplyError("YHTTPStream reading HTTP reply header.");
        if (line.IsEmpty())
            break;
        if (lines >= MaxHeaderLines)
            ThrowReplyError("The HTTP reply header is too large.");
        int32_t colon = line.FindNoCase(":", 0);
        if (colon < 0)
            ThrowReplyError("YHTTPStream invalid HTTP reply header line.");
        YString name = line.Mid(0, colon).Trim();
        YString value = line.Mid(colon + 1, line.Length()).Trim();
        AddReplyHeader(name, value);
        if (YSortedList::CompareNames(name, "Content-length") == 0)
        {
            int64_t length = 0;
            // Two lengths that differ leave the end of the body unknown.
            if (!YStringConversion::ParseDecimal(value, m_maxBodySize, length) ||
                (m_hasContentLength && length != m_contentLength))
                ThrowReplyError("Invalid HTTP content length.");
            m_contentLength = length;
            m_hasContentLength = true;
        }
        // This client reads bodies as they come; a coded body (chunked, above all) would be
        // taken with its framing as content, and a compressed one as its compressed bytes.
        // A transfer coding names the framing, so its sentence wins over a content coding.
        if (YSortedList::CompareNames(value, "identity") != 0)
        {
            if (YSortedList::CompareNames(name, "Transfer-Encoding") == 0)
                m_codingError = "The HTTP reply uses a transfer coding that cannot be read.";
            else if (YSortedList::CompareNames(name, "Content-Encoding") == 0 &&
                     m_codingError == nullptr)
                m_codingError = "The HTTP reply uses a content coding that cannot be read.";
        }
    }
    YSortedList::QuickSortByName(m_replyHeaders, 0, m_replyHeaders.Count() - 1, NameOf);
}

bool YHTTPReply::ReadHeaderLine(YStream& source, YString& line)
{
    std::string bytes;
    uint8_t byte = 0;
    bool any = false;
    // Carriage returns are dropped, yet count toward the line's bytes with room for the one
    // that ends it, so that a run of them cannot hold the reader.
    int32_t length = 0;
    while (source.Read(&byte, 1) == 1)
    {
        any = true;
        if (byte == 10 || byte == 0)
            break;
        if (++length > MaxHeaderLine + 1 ||
            (byte != 13 && static_cast<int32_t>(bytes.size()) >= MaxHeaderLine))
            ThrowReplyError("The HTTP reply header is too large.");
        if (byte != 13)
            bytes += static_cast<char>(byte);
    }
    line = YEncoding::GetCodec("utf-8").Decode(
        YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size())));
    return any;
}

int32_t YHTTPReply::ReadBody(YStream& source, void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    if (m_codingError != nullptr)
        ThrowReplyError(m_codingError);
    if (m_hasContentLength)
    {
        int64_t left = m_contentLength - m_bodyRead;
        if (left <= 0)
            return -1;
        count = static_cast<int32_t>(std::min<int64_t>(count, left));
    }
    int32_t got = source.Read(buffer, count);
    if (got <= 0)
    {
        // A length promises that many bytes: fewer is a cut reply, not its end.
        if (m_hasContentLength)
            ThrowReplyError("The HTTP reply ended before its content length.");
        return -1;
    }
    m_bodyRead += got;
    if (m_bodyRead > m_maxBodySize)
        ThrowReplyError("The HTTP reply is too large.");
    return got;
}

YString YHTTPReply::GetHeader(const YString& name) const
{
    int32_t index =
        YSortedList::FindByName(0, m_replyHeaders.Count() - 1, m_replyHeaders, name, NameOf);
    if (index < 0)
        ThrowReplyError("Requested HTTP header not found.");
    return m_replyHeaders[index]->value;
}

void YHTTPReply::AddReplyHeader(const YString& name, const YString& value)
{
    m_replyHeaders.Add(new YAttribute{name, value});
}
