#include "services/YHTTPStream.h"

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringCompare.h"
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
// The socket under the stream's own Read, which counts the body: the source the
// reply is read from.
class SocketSource final : public YStream
{
public:
    explicit SocketSource(YSocketStream& socket) noexcept : m_socket(socket) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        return m_socket.YSocketStream::Read(buffer, count);
    }

private:
    YSocketStream& m_socket;
};
} // namespace

void YThrowNoServerSet()
{
    ThrowHTTPError("No server has been set for this service.");
}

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
        YThrowNoServerSet();
    if (!IsPlainHost(host))
        ThrowHTTPError(YFormat(YTranslate("Invalid server name \"{0}\".")).Arg(host).ToString());
    ForgetStatus();
    m_method = method;
    m_inBody = false;
    // The request's time counts from here: the name lookup and the connection are
    // part of it.
    StartRequestClock();
    Connect(port, host);
    m_body.Clear();
    m_host = host;
    m_path = path;
    m_port = port;
}

bool YHTTPStream::SendRequest(int32_t maximumRedirects)
{
    return Exchange(maximumRedirects);
}

bool YHTTPStream::Exchange(int32_t maximumRedirects)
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

    m_inBody = false;
    SocketSource source(*this);
    ReadHeader(source);
    if (maximumRedirects >= 1 && GetStatus() / 100 == 3)
    {
        FollowRedirect();
        return Exchange(maximumRedirects - 1);
    }
    m_inBody = true;
    return GetStatus() / 100 == 2;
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
    if (GetStatus() == 303)
    {
        m_method = Get;
        m_body.Clear();
    }
    // Within what is left of the request's time, as everything after it.
    Connect(m_port, m_host);
}

int64_t YHTTPStream::GetSize()
{
    return GetContentLength();
}

int32_t YHTTPStream::Read(void* buffer, int32_t count)
{
    if (!m_inBody)
        return YSocketStream::Read(buffer, count);
    SocketSource source(*this);
    return ReadBody(source, buffer, count);
}
