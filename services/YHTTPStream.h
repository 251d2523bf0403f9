#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YHTTPReply.h"
#include "services/YMemoryStream.h"
#include "services/YSocketStream.h"
#include "services/YXMLItem.h"

// A small HTTP/1.0 client for the maker's web services: one GET with a query or
// one POST with a form body per connection ("Connection: Close"), the reply's
// status line and header, redirects within the same server, and then the reply
// body read from the stream itself. The reply is read and checked as YHTTPReply
// says; names and values of queries and form bodies are sent as percent-encoded
// UTF-8; lines end with CR LF.
//
// Calling order: construct, OpenGet or OpenPost, SendRequest, read the body on
// true, destroy. Every wait is bounded by the socket's time-outs, and a whole
// request, from OpenGet or OpenPost (the name lookup and the connection) through
// the redirects to the last byte of the body, by the request time-out; a request
// still blocks its thread for as long as those allow, so callers run requests
// away from the GUI thread.
// Throws "No server has been set for this service." (code 513): the answer of every online
// service whose server is not configured, given before anything is contacted.
[[noreturn]] void YThrowNoServerSet();

class YHTTPStream : public YTCPClient, public YHTTPReply
{
public:
    using ParameterList = YListBase<YAttribute*>;

    YHTTPStream() = default;
    ~YHTTPStream() override;

    // Connect to the host (a name or a dotted address) and prepare the request.
    // An empty host stands for a service that has no server set: nothing is
    // contacted and "No server has been set for this service." is thrown; a
    // host that is no plain name or address throws "Invalid server name "{0}"."
    // (code 513). Connection failures throw as YTCPClient::Connect does. The
    // request time-out starts here.
    void OpenGet(const YString& host, const YString& path, const ParameterList* parameters,
                 uint16_t port);
    void OpenPost(const YString& host, const YString& path, const ParameterList* fields,
                  uint16_t port);

    // Sends the prepared request and reads the reply header; follows up to
    // maximumRedirects redirects to the same server (a 303 turns the request into
    // a GET without body). True when the final status is 200 to 299. A redirect
    // to another scheme, host or port throws "The server redirected the request
    // to another server." (code 513). Each redirect connects again within what is
    // left of the request time-out.
    bool SendRequest(int32_t maximumRedirects);

    // The Content-Length of the final reply, 0 when it had none.
    int64_t GetSize() override;

    // The reply body: after the header it ends where the Content-Length says.
    int32_t Read(void* buffer, int32_t count) override;

private:
    enum Method : int32_t
    {
        Get = 0,
        Post = 1,
    };

    void Open(const YString& host, const YString& path, uint16_t port, Method method);
    bool Exchange(int32_t maximumRedirects);
    void FollowRedirect();

    YString m_host;
    YString m_path;
    YString m_query;
    uint16_t m_port = 0;
    YMemoryStream m_body;
    Method m_method = Get;
    // Set once the final reply's header has been read; from then on Read counts
    // the body bytes.
    bool m_inBody = false;
};
