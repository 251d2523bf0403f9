#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YMemoryStream.h"
#include "services/YSocketStream.h"
#include "services/YXMLItem.h"

// A small HTTP/1.0 client for the maker's web services: one GET with a query or
// one POST with a form body per connection ("Connection: Close"), the reply's
// status line and header, redirects within the same server, and then the reply
// body read from the stream itself.
//
// Replies come from outside and are checked where they enter: a header line may
// hold at most MaxHeaderLine bytes and a header at most MaxHeaderLines lines, a
// Content-Length must be a decimal number within the body limit, and the body
// read through the stream ends after Content-Length bytes, or throws once it
// passes the limit when the reply has no length. Names and values of queries and
// form bodies are sent as percent-encoded UTF-8; lines end with CR LF.
//
// Calling order: construct, OpenGet or OpenPost, SendRequest, read the body on
// true, destroy. Every wait is bounded by the socket's time-outs; a request
// still blocks its thread for as long as those allow, so callers run requests
// away from the GUI thread.
class YHTTPStream : public YTCPClient
{
public:
    using ParameterList = YListBase<YAttribute*>;

    static constexpr int32_t MaxHeaderLine = 8192;
    static constexpr int32_t MaxHeaderLines = 100;
    static constexpr int64_t DefaultMaxBodySize = 16 * 1024 * 1024;

    YHTTPStream() = default;
    ~YHTTPStream() override;

    // Connect to the host (a name or a dotted address) and prepare the request.
    // An empty host stands for a service that has no server set: nothing is
    // contacted and "No server has been set for this service." is thrown; a
    // host that is no plain name or address throws "Invalid server name "{0}"."
    // (code 513). Connection failures throw as YTCPClient::Connect does.
    void OpenGet(const YString& host, const YString& path, const ParameterList* parameters,
                 uint16_t port);
    void OpenPost(const YString& host, const YString& path, const ParameterList* fields,
                  uint16_t port);

    // Sends the prepared request and reads the reply header; follows up to
    // maximumRedirects redirects to the same server (a 303 turns the request into
    // a GET without body). True when the final status is 200 to 299. A redirect
    // to another scheme, host or port throws "The server redirected the request
    // to another server." (code 513).
    bool SendRequest(int32_t maximumRedirects);

    // The value of the final reply's header of that name (names compared ignoring
    // case); "Requested HTTP header not found." (code 513) when it has none.
    YString GetHeader(const YString& name) const;
    // The Content-Length of the final reply, 0 when it had none.
    int64_t GetSize() override;
    int32_t GetStatus() const noexcept { return m_status; }
    const YString& GetReason() const noexcept { return m_reason; }
    const YList<YAttribute, 2>& GetReplyHeaders() const noexcept { return m_replyHeaders; }

    // The largest reply body the caller accepts, in bytes.
    void SetMaxBodySize(int64_t bytes) noexcept { m_maxBodySize = bytes; }

    // The reply body: after the header it ends where the Content-Length says.
    int32_t Read(void* buffer, int32_t count) override;

protected:
    virtual void AddReplyHeader(const YString& name, const YString& value);

private:
    enum Method : int32_t
    {
        Get = 0,
        Post = 1,
    };

    void Open(const YString& host, const YString& path, uint16_t port, Method method);
    void ReadReplyHeader();
    // One header line without its line end; false when the connection ended
    // before any byte of it.
    bool ReadHeaderLine(YString& line);
    void FollowRedirect();

    YList<YAttribute, 2> m_replyHeaders;
    YString m_host;
    YString m_path;
    YString m_query;
    uint16_t m_port = 0;
    YMemoryStream m_body;
    int64_t m_contentLength = 0;
    bool m_hasContentLength = false;
    int32_t m_status = -1;
    YString m_reason;
    Method m_method = Get;
    int64_t m_maxBodySize = DefaultMaxBodySize;
    // Set once the final reply's header has been read; from then on Read counts
    // the body bytes.
    bool m_inBody = false;
    int64_t m_bodyRead = 0;
};
