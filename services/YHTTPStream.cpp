#include "services/YHTTPStream.h"

#include <algorithm>
#include <string>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YSortedList.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "services/YURL.h"

namespace
{
[[noreturn]] void ThrowHTTPError(const YString& message)
{
    throw YException(message, YException::HttpError);
}

[[noreturn]] void ThrowHTTPError(const char* sentence)
{
    ThrowHTTPError(YTranslate(YString::FromLiteral(sentence)));
}

const YString& NameOf(const YAttribute* attribute)
{
    return attribute->name;
}

// A host name or dotted address: letters, digits, "-", "." and "_", nothing that
// could end the request line or carry a port, a path or a user.
bool IsPlainHost(const YString& host)
{
    for (int32_t i = 0; i < host.Length(); ++i)
    {
        char16_t c = host.CharAt(i);
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                     (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_';
        if (!plain)
            return false;
    }
    return true;
}

// name=value pairs joined by "&", both percent-encoded.
YString FormEncode(const YHTTPStream::ParameterList* pairs)
{
    YString text;
    if (pairs == nullptr)
        return text;
    for (int32_t i = 0; i < pairs->Count(); ++i)
    {
        const YAttribute& pair = *(*pairs)[i];
        if (i > 0)
            text.Append("&");
        text.Append(YURLEncode(pair.name));
        text.Append("=");
        text.Append(YURLEncode(pair.value));
    }
    return text;
}

// A Content-Length value: decimal digits only, at most the limit; -1 otherwise.
int64_t ContentLengthOf(const YString& text, int64_t limit)
{
    if (text.IsEmpty())
        return -1;
    int64_t value = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        char16_t c = text.CharAt(i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
        if (value > limit)
            return -1;
    }
    return value;
}

bool StartsWithNoCase(const YString& text, const YString& prefix)
{
    return text.FindNoCase(prefix, 0) == 0;
}

// Whether a reference names its own scheme ("name:" before any "/", "?" or "#").
bool HasScheme(const YString& reference)
{
    for (int32_t i = 0; i < reference.Length(); ++i)
    {
        char16_t c = reference.CharAt(i);
        if (c == u':')
            return i > 0;
        if (c == u'/' || c == u'?' || c == u'#')
            return false;
    }
    return false;
}
} // namespace

YHTTPStream::~YHTTPStream() = default;

void YHTTPStream::OpenGet(const YString& host, const YString& path, const ParameterList* parameters,
                          uint16_t port)
{
    Open(host, path, port, Get);
    m_query = FormEncode(parameters);
}

void YHTTPStream::OpenPost(const YString& host, const YString& path, const ParameterList* fields,
                           uint16_t port)
{
    Open(host, path, port, Post);
    m_query.Clear();
    if (fields != nullptr)
        m_body.WriteText(FormEncode(fields));
}

void YHTTPStream::Open(const YString& host, const YString& path, uint16_t port, Method method)
{
    if (host.IsEmpty())
        ThrowHTTPError("No server has been set for this service.");
    if (!IsPlainHost(host))
        ThrowHTTPError(YFormat(YTranslate("Invalid server name \"{0}\".")).Arg(host).ToString());
    m_status = -1;
    m_method = method;
    m_inBody = false;
    Connect(port, host);
    m_body.Clear();
    m_host = host;
    m_path = path;
    m_port = port;
}

bool YHTTPStream::SendRequest(int32_t maximumRedirects)
{
    YString request = YString::FromLiteral(m_method == Post ? "POST " : "GET ");
    request.Append(YURLEscapeControls(m_path));
    if (m_method == Get && !m_query.IsEmpty())
    {
        request.Append("?");
        request.Append(m_query);
    }
    request.Append(" HTTP/1.0\r\n");
    if (m_method == Post)
    {
        request.Append("Content-Type: application/x-www-form-urlencoded\r\n");
        request.Append(YFormat("Content-Length: {0}\r\n").ArgInteger(m_body.GetSize()).ToString());
    }
    request.Append(YFormat("Host: {0}:{1}\r\n").Arg(m_host).ArgUnsigned(m_port).ToString());
    request.Append("Connection: Close\r\n\r\n");
    WriteText(request);
    if (m_body.GetSize() > 0)
    {
        m_body.Seek(0, YSeekFromStart);
        YCopyStream(m_body, *this);
    }

    ReadReplyHeader();
    if (maximumRedirects >= 1 && m_status / 100 == 3)
    {
        FollowRedirect();
        return SendRequest(maximumRedirects - 1);
    }
    m_inBody = true;
    m_bodyRead = 0;
    return m_status / 100 == 2;
}

void YHTTPStream::FollowRedirect()
{
    YString location = GetHeader("Location").Trim();
    // A reference with its own server ("scheme://..." or "//...") must name this
    // one: a redirect may neither leave the server nor re-send a body elsewhere.
    if (StartsWithNoCase(location, "//"))
        location = YString::Concat("http:", location);
    if (HasScheme(location))
    {
        YString host;
        YString path;
        uint16_t port = 80;
        YSplitURL(location, host, path, port);
        if (!StartsWithNoCase(location, "http://") ||
            YStringConversion::CompareNoCase(host, 0, m_host, 0, YCompareWhole) != 0 ||
            port != m_port)
        {
            ThrowHTTPError("The server redirected the request to another server.");
        }
        m_path = YURLResolvePath("/", path);
    }
    else
        m_path = YURLResolvePath(m_path, location);
    m_query.Clear();
    if (m_status == 303)
    {
        m_method = Get;
        m_body.Clear();
    }
    Connect(m_port, m_host);
}

void YHTTPStream::ReadReplyHeader()
{
    m_inBody = false;
    m_replyHeaders.Clear();
    m_contentLength = 0;
    m_hasContentLength = false;

    YString line;
    if (!ReadHeaderLine(line))
        ThrowHTTPError("Invalid HTTP reply header.");
    int32_t space = line.FindNoCase(" ", 0);
    if (space < 0)
        ThrowHTTPError("Invalid HTTP reply header line.");
    // An optional "-" and decimal digits in the three characters after the space.
    m_status = static_cast<int32_t>(YStringConversion::StringToInteger(line.Mid(space + 1, 3)));
    m_reason = line.Mid(space + 4, line.Length()).Trim();

    for (int32_t lines = 0;; ++lines)
    {
        if (!ReadHeaderLine(line))
            ThrowHTTPError("YHTTPStream reading HTTP reply header.");
        if (line.IsEmpty())
            break;
        if (lines >= MaxHeaderLines)
            ThrowHTTPError("The HTTP reply header is too large.");
        int32_t colon = line.FindNoCase(":", 0);
        if (colon < 0)
            ThrowHTTPError("YHTTPStream invalid HTTP reply header line.");
        YString name = line.Mid(0, colon).Trim();
        YString value = line.Mid(colon + 1, line.Length()).Trim();
        AddReplyHeader(name, value);
        if (YSortedList::CompareNames(name, "Content-length") == 0)
        {
            m_contentLength = ContentLengthOf(value, m_maxBodySize);
            if (m_contentLength < 0)
            {
                m_contentLength = 0;
                ThrowHTTPError("Invalid HTTP content length.");
            }
            m_hasContentLength = true;
        }
    }
    YSortedList::QuickSortByName(m_replyHeaders, 0, m_replyHeaders.Count() - 1, NameOf);
}

bool YHTTPStream::ReadHeaderLine(YString& line)
{
    // One byte per receive: not a byte of the body may leave the socket here.
    std::string bytes;
    uint8_t byte = 0;
    bool any = false;
    while (YSocketStream::Read(&byte, 1) == 1)
    {
        any = true;
        if (byte == 10 || byte == 0)
            break;
        if (byte == 13)
            continue;
        if (static_cast<int32_t>(bytes.size()) >= MaxHeaderLine)
            ThrowHTTPError("The HTTP reply header is too large.");
        bytes += static_cast<char>(byte);
    }
    line = YEncoding::GetCodec("utf-8").Decode(
        YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size())));
    return any;
}

YString YHTTPStream::GetHeader(const YString& name) const
{
    int32_t index =
        YSortedList::FindByName(0, m_replyHeaders.Count() - 1, m_replyHeaders, name, NameOf);
    if (index < 0)
        ThrowHTTPError("Requested HTTP header not found.");
    return m_replyHeaders[index]->value;
}

int64_t YHTTPStream::GetSize()
{
    return m_contentLength;
}

void YHTTPStream::AddReplyHeader(const YString& name, const YString& value)
{
    m_replyHeaders.Add(new YAttribute{name, value});
}

int32_t YHTTPStream::Read(void* buffer, int32_t count)
{
    if (!m_inBody)
        return YSocketStream::Read(buffer, count);
    if (m_hasContentLength)
    {
        int64_t left = m_contentLength - m_bodyRead;
        if (left <= 0)
            return count > 0 ? -1 : 0;
        count = static_cast<int32_t>(std::min<int64_t>(count, left));
    }
    int32_t got = YSocketStream::Read(buffer, count);
    if (got > 0)
    {
        m_bodyRead += got;
        if (m_bodyRead > m_maxBodySize)
            ThrowHTTPError("The HTTP reply is too large.");
    }
    return got;
}
