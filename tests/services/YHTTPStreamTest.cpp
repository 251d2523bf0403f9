/*
 * Runs YHTTPStream against a LoopbackServer that plays a script of exchanges and keeps the
 * requests it got, so that the bytes sent and the reading of the reply can both be checked
 * exactly. A test opens with OpenGet or OpenPost, calls SendRequest with the number of redirects
 * it may follow, and then asks for status, headers and body. Limits and time-outs are set before
 * the opening. Errors come as a YException, from SendRequest while the header is read or from Read
 * while the body is, and MessageOf turns them into text. The header line limits are also tested on
 * YHTTPReply alone, fed from memory.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YHTTPReply.h"
#include "services/YHTTPStream.h"
#include "services/YMemoryStream.h"
#include "tests/services/LocalNameServer.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/TestDocuments.h"

namespace
{
using Exchange = LoopbackServer::Exchange;

// name=value pairs for a query or form.
struct Pairs
{
    Pairs(std::initializer_list<std::pair<YString, YString>> pairs)
    {
        // The pairs keep the order given, which is the order in which the tests expect them in the
        // query or form.
        for (const auto& [name, value] : pairs)
            list.Add(new YAttribute{name, value});
    }
    YList<YAttribute, 2> list;
};

// Reads to the end in pieces of seven bytes, so that a longer body takes several calls: ten bytes
// need at least two. A result of zero or less ends the loop, so a broken body is noticed only
// because Read throws.
std::string BodyOf(YHTTPStream& stream)
{
    std::string body;
    char piece[7];
    for (int32_t got; (got = stream.Read(piece, sizeof piece)) > 0;)
        body.append(piece, static_cast<size_t>(got));
    return body;
}

// Each header has to bring its own CR LF; the blank line that ends the header is added here.
// Without headers and body, "HTTP/1.0 200 OK" becomes "HTTP/1.0 200 OK\r\n\r\n".
std::string Reply(const std::string& statusLine, const std::string& headers = "",
                  const std::string& body = "")
{
    return statusLine + "\r\n" + headers + "\r\n" + body;
}

class HTTP : public testing::Test
{
protected:
    // The port is known only once the server runs, so the line is built for each server.
    std::string HostLine(const LoopbackServer& server)
    {
        return "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    }
    YHTTPStream stream;
};
} // namespace

TEST_F(HTTP, GetSendsEncodedQueryWithCRLFAndReadsTheBody)
{
    LoopbackServer server({{LoopbackServer::Reply,
                            Reply("HTTP/1.0 200 OK", "Content-Length: 5\r\nX-a: b\r\n", "hello")}});
    // The third value is written as UTF-8 and then escaped: U+4E2D is the bytes E4 B8 AD, and the
    // signs & = + % would change the query's meaning if sent bare. The space in the first value
    // becomes %20, not a plus.
    Pairs parameters{{"a", "1 2"}, {"b", "x"}, {"c", YString::FromWide(u"\u4E2D&=+%")}};
    stream.OpenGet("127.0.0.1", "/updatecheck.php", &parameters.list, server.Port());
    EXPECT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(server.Requests().at(0),
              "GET /updatecheck.php?a=1%202&b=x&c=%E4%B8%AD%26%3D%2B%25 HTTP/1.0\r\n" +
                  HostLine(server) + "Connection: Close\r\n\r\n");
    EXPECT_EQ(stream.GetStatus(), 200);
    EXPECT_EQ(Ascii(stream.GetReason()), "OK");
    EXPECT_EQ(stream.GetSize(), 5);
    // The server sent the name as X-a, so the lookup ignores case.
    EXPECT_EQ(Ascii(stream.GetHeader("x-A")), "b");
    EXPECT_EQ(BodyOf(stream), "hello");
}

TEST_F(HTTP, PostSendsPercentEncodedFormBody)
{
    LoopbackServer server({{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK")}});
    Pairs fields{{"email", "m"}, {"text", "x&y=z"}};
    stream.OpenPost("127.0.0.1", "/submitnoteprog.php", &fields.list, server.Port());
    EXPECT_TRUE(stream.SendRequest(1));
    std::string body = "email=m&text=x%26y%3Dz";
    EXPECT_EQ(server.Requests().at(0), "POST /submitnoteprog.php HTTP/1.0\r\n"
                                       "Content-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: " +
                                           std::to_string(body.size()) + "\r\n" + HostLine(server) +
                                           "Connection: Close\r\n\r\n" + body);
    // The reply gave no length, and GetSize then says 0. That alone does not tell an unknown
    // length from an empty body; asking for the header does, since a missing one throws.
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(MessageOf([&] { stream.GetHeader("Content-Length"); }),
              "Requested HTTP header not found.");
}

TEST_F(HTTP, PostWithoutFieldsSendsNoBody)
{
    LoopbackServer server({{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK")}});
    // With null for the fields the request still says Content-Length: 0, so the server need not
    // wait for a body. The space in the path is escaped as in a query.
    stream.OpenPost("127.0.0.1", "/a b", nullptr, server.Port());
    EXPECT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(server.Requests().at(0), "POST /a%20b HTTP/1.0\r\n"
                                       "Content-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: 0\r\n" +
                                           HostLine(server) + "Connection: Close\r\n\r\n");
}

TEST_F(HTTP, StatusDecidesTheResult)
{
    // Any status from 200 to 299 tried here gives true, even one without a reason text. Other
    // replies are no exception: SendRequest returns false and the status and reason stay readable.
    // The 302 belongs to these because no redirects are allowed in its case, so its Location is
    // not followed.
    struct Case
    {
        std::string reply;
        int32_t redirects;
        bool result;
        int32_t status;
        std::string reason;
    } cases[] = {
        {Reply("HTTP/1.0 404 Not Found"), 1, false, 404, "Not Found"},
        {Reply("HTTP/1.1 204 No Content"), 1, true, 204, "No Content"},
        {Reply("HTTP/1.0 299"), 1, true, 299, ""},
        {Reply("HTTP/1.0 302 Found", "Location: /x\r\n"), 0, false, 302, "Found"},
        {Reply("HTTP/1.0 500 Server Error"), 1, false, 500, "Server Error"},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server({{LoopbackServer::Reply, c.reply}});
        YHTTPStream http;
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        EXPECT_EQ(http.SendRequest(c.redirects), c.result) << c.reply;
        EXPECT_EQ(http.GetStatus(), c.status) << c.reply;
        EXPECT_EQ(Ascii(http.GetReason()), c.reason) << c.reply;
    }
}

TEST_F(HTTP, ContentLengthNameIgnoresCaseAndLimitsTheBody)
{
    // The connection brings more bytes than the length says; those after the third must not reach
    // the reader.
    LoopbackServer server({{LoopbackServer::Reply,
                            Reply("HTTP/1.0 200 OK", "content-LENGTH: 3\r\n", "abcTRAILING")}});
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(stream.GetSize(), 3);
    EXPECT_EQ(BodyOf(stream), "abc");
}

// What a reply may carry besides: the same length twice, the codings that code
// nothing.
TEST_F(HTTP, ARepeatedEqualLengthAndTheIdentityCodingReadTheBody)
{
    // Equal lengths agree on where the body ends, so the repetition does no harm, and the name and
    // the spaces before the value may differ. The word identity is taken in any case. TRAILING
    // shows that the length still counts.
    for (const std::string& headers :
         {std::string("Content-Length: 3\r\ncontent-length:  3\r\n"),
          std::string("Transfer-Encoding: Identity\r\nContent-Length: 3\r\n"),
          std::string("Content-Encoding: identity\r\nContent-Length: 3\r\n")})
    {
        LoopbackServer server(
            {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", headers, "abcTRAILING")}});
        YHTTPStream http;
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        ASSERT_TRUE(http.SendRequest(1)) << headers;
        EXPECT_EQ(BodyOf(http), "abc") << headers;
    }
}

TEST_F(HTTP, RedirectsWithinTheServerFollowReferenceResolution)
{
    // The locations are resolved against /dir/page.php. A bare name replaces page.php, ".." drops
    // dir as well, and "?page=2" keeps the path but brings its own query. In "./sub/a b#part" the
    // fragment is dropped and the space escaped. An address without a path asks for "/".
    struct Case
    {
        std::string location;
        std::string requested;
    } cases[] = {
        {"other.php", "/dir/other.php"},     {"/x.php", "/x.php"},
        {"../up.php?q=1", "/up.php?q=1"},    {"./sub/a b#part", "/dir/sub/a%20b"},
        {"?page=2", "/dir/page.php?page=2"}, {"http://127.0.0.1:PORT/full/path", "/full/path"},
        {"HTTP://127.0.0.1:PORT", "/"},
    };
    for (const Case& c : cases)
    {
        // The port has to be known before the script can be written, because it is part of some
        // locations. So the server is made first and started with its script later.
        LoopbackServer server;
        std::string location = c.location;
        if (size_t p = location.find("PORT"); p != std::string::npos)
            location.replace(p, 4, std::to_string(server.Port()));
        server.Start(
            {{LoopbackServer::Reply, Reply("HTTP/1.0 302 Found", "Location: " + location + "\r\n")},
             {LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "", "done")}});
        YHTTPStream http;
        // The query of the first request must not be carried over: none of the second requests
        // expected above contains q=0.
        Pairs parameters{{"q", "0"}};
        http.OpenGet("127.0.0.1", "/dir/page.php", &parameters.list, server.Port());
        EXPECT_TRUE(http.SendRequest(1)) << c.location;
        EXPECT_EQ(BodyOf(http), "done");
        ASSERT_EQ(server.Requests().size(), 2u);
        // The 30 characters are the request line without its CR LF.
        EXPECT_EQ(server.Requests()[0].substr(0, 30), "GET /dir/page.php?q=0 HTTP/1.0");
        EXPECT_EQ(server.Requests()[1], "GET " + c.requested + " HTTP/1.0\r\n" + HostLine(server) +
                                            "Connection: Close\r\n\r\n")
            << c.location;
        // Only the final reply's headers remain.
        EXPECT_EQ(MessageOf([&] { http.GetHeader("Location"); }),
                  "Requested HTTP header not found.");
    }
}

TEST_F(HTTP, RedirectToAnotherServerIsRefused)
{
    const char* locations[] = {
        "http://localhost:PORT/x",  // another host name
        "http://127.0.0.1:1/x",     // another port
        "http://127.0.0.1/x",       // the default port
        "https://127.0.0.1:PORT/x", // another scheme
        "//localhost:PORT/x",       // another host without scheme
        "file:///etc/passwd",
        "ftp://127.0.0.1:PORT/x", // the same server by another scheme
        "javascript:alert(1)",
    };
    for (const char* given : locations)
    {
        LoopbackServer server;
        std::string location = given;
        if (size_t p = location.find("PORT"); p != std::string::npos)
            location.replace(p, 4, std::to_string(server.Port()));
        server.Start(
            {{LoopbackServer::Reply, Reply("HTTP/1.0 301 Moved", "Location: " + location + "\r\n")},
             {LoopbackServer::Reply, Reply("HTTP/1.0 200 OK")}});
        YHTTPStream http;
        // The form carries something that must not travel on to another server.
        Pairs fields{{"secret", "s"}};
        http.OpenPost("127.0.0.1", "/", &fields.list, server.Port());
        EXPECT_EQ(MessageOf([&] { http.SendRequest(1); }),
                  "The server redirected the request to another server.")
            << location;
        // A second exchange stands ready in the script; the count shows that it was never used.
        EXPECT_EQ(server.Requests().size(), 1u) << location;
    }
}

TEST_F(HTTP, SeeOtherTurnsAPostIntoAGetWithoutBody)
{
    // After 303 the client asks with GET and drops the body together with its two headers. After
    // 307 it repeats the method and the body, the three bytes "a=b".
    struct Case
    {
        int status;
        std::string second;
    } cases[] = {
        {303, "GET /next HTTP/1.0\r\n"},
        {307, "POST /next HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 3\r\n"},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server(
            {{LoopbackServer::Reply,
              Reply("HTTP/1.0 " + std::to_string(c.status) + " Other", "Location: /next\r\n")},
             {LoopbackServer::Reply, Reply("HTTP/1.0 200 OK")}});
        YHTTPStream http;
        Pairs fields{{"a", "b"}};
        http.OpenPost("127.0.0.1", "/first", &fields.list, server.Port());
        // Two redirects are allowed and one is used, so the number is an upper limit.
        EXPECT_TRUE(http.SendRequest(2));
        std::string body = c.status == 303 ? "" : "a=b";
        EXPECT_EQ(server.Requests().at(1),
                  c.second + HostLine(server) + "Connection: Close\r\n\r\n" + body);
    }
}

TEST_F(HTTP, BrokenRepliesThrowClearMessages)
{
    std::string longLine(YHTTPStream::MaxHeaderLine + 1, 'v');
    std::string manyLines;
    // The loop includes MaxHeaderLines, which makes one line more than is allowed.
    for (int i = 0; i <= YHTTPStream::MaxHeaderLines; ++i)
        manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    // The cases go from no reply at all, over a status line without a status and a header without
    // its blank line, to headers that are malformed, too large or contradictory. The 302 has no
    // Location, so the failed lookup of that header is what the caller gets to see.
    struct Case
    {
        Exchange exchange;
        std::string message;
    } cases[] = {
        {{LoopbackServer::Reply, ""}, "Invalid HTTP reply header."},
        {{LoopbackServer::Reply, "HTTP/1.0\r\n\r\n"}, "Invalid HTTP reply header line."},
        {{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n"}, "YHTTPStream reading HTTP reply header."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "NoColon\r\n")},
         "YHTTPStream invalid HTTP reply header line."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 302 Found")}, "Requested HTTP header not found."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "X: " + longLine + "\r\n")},
         "The HTTP reply header is too large."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", manyLines)},
         "The HTTP reply header is too large."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Content-Length: -1\r\n")},
         "Invalid HTTP content length."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Content-Length: 12abc\r\n")},
         "Invalid HTTP content length."},
        {{LoopbackServer::Reply,
          Reply("HTTP/1.0 200 OK", "Content-Length: 99999999999999999999999\r\n")},
         "Invalid HTTP content length."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Content-Length: 17\r\n")},
         "Invalid HTTP content length."},
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Content-Length: 1 6\r\n")},
         "Invalid HTTP content length."},
        // Which length holds is unknown: either could cut the body or run into what follows.
        {{LoopbackServer::Reply,
          Reply("HTTP/1.0 200 OK", "Content-Length: 3\r\nContent-Length: 5\r\n", "abcde")},
         "Invalid HTTP content length."},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server({c.exchange});
        YHTTPStream http;
        // With this limit 17 is the smallest length that is too large, so a length is refused
        // before any of the body is read. The "1 6" must be taken neither as 1 nor as 16.
        http.SetMaxBodySize(16);
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        // Just the beginning of the reply is shown on failure, since some of these are very long.
        EXPECT_EQ(MessageOf([&] { http.SendRequest(1); }), c.message)
            << c.exchange.reply.substr(0, 60);
    }
}

// A header line holds up to its limit whichever line end it has; a byte more, or a run of
// carriage returns, makes the header too large.
TEST(HTTPReply, AHeaderLineHoldsUpToItsLimitWithEitherLineEnd)
{
    const int32_t limit = YHTTPReply::MaxHeaderLine;
    const std::string value(static_cast<size_t>(limit - 3), 'v'); // "X: " + value fills a line
    // The line end does not count towards the limit. Of two carriage returns only the last belongs
    // to the line end; the other is one more byte in a line that is already full. The last case
    // has nothing but carriage returns, twice the limit, and must be stopped as well.
    const struct
    {
        const char* name;
        std::string line;
        bool taken;
    } cases[] = {
        {"a full line and CR LF", "X: " + value + "\r\n", true},
        {"a full line and LF", "X: " + value + "\n", true},
        {"a byte more and CR LF", "X: v" + value + "\r\n", false},
        {"a byte more and LF", "X: v" + value + "\n", false},
        {"a full line and two CRs", "X: " + value + "\r\r\n", false},
        {"carriage returns only", std::string(static_cast<size_t>(2 * limit), '\r') + "\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = "HTTP/1.0 200 OK\r\n" + c.line + "\r\nbody";
        // ReadHeader takes its bytes from memory here, so no server is needed and no network
        // timing plays in.
        YMemoryStream source;
        source.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
        YHTTPReply reply;
        std::string message;
        try
        {
            reply.ReadHeader(source);
        }
        catch (const YException& e)
        {
            message = Ascii(e.GetMessage());
        }
        // An empty message means that nothing was thrown. For a line that fits, the value is
        // compared in full, so a byte lost at the limit would show.
        if (c.taken)
        {
            ASSERT_EQ(message, "");
            EXPECT_EQ(Ascii(reply.GetHeader(YString("X"))), value);
        }
        else
        {
            EXPECT_EQ(message, "The HTTP reply header is too large.");
        }
    }
}

// A server that closes before reading the request ends the connection in order
// or resets it, as the timing falls; either way the request fails.
TEST_F(HTTP, AServerThatClosesAtOnceFailsTheRequest)
{
    LoopbackServer server({{LoopbackServer::CloseAtOnce, ""}});
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    std::string message = MessageOf([&] { stream.SendRequest(1); });
    // An orderly end before the first byte reads as an empty header and gives the first text, a
    // reset gives the second.
    EXPECT_TRUE(message == "Invalid HTTP reply header." ||
                message == "The network connection broke off.")
        << message;
}

// Lifting the body limit must not let a length wrap around 64 bits.
TEST_F(HTTP, ContentLengthBeyondSixtyFourBitsIsRefusedWithoutALimit)
{
    // The first length is 2^64 + 5, which cut to 64 bits would be 5, just the size of "hello", and
    // so would look right. The second is 2^63, one more than a signed 64-bit number holds, and
    // would turn negative.
    for (const char* length : {"18446744073709551621", "9223372036854775808"})
    {
        LoopbackServer server(
            {{LoopbackServer::Reply,
              Reply("HTTP/1.0 200 OK", "Content-Length: " + std::string(length) + "\r\n",
                    "hello")}});
        YHTTPStream http;
        http.SetMaxBodySize(std::numeric_limits<int64_t>::max());
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        EXPECT_EQ(MessageOf([&] { http.SendRequest(1); }), "Invalid HTTP content length.")
            << length;
    }
    // The largest length that fits is still taken. The body is not read here, since it would end
    // long before that.
    LoopbackServer server({{LoopbackServer::Reply,
                            Reply("HTTP/1.0 200 OK", "Content-Length: 9223372036854775807\r\n")}});
    stream.SetMaxBodySize(std::numeric_limits<int64_t>::max());
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(stream.GetSize(), std::numeric_limits<int64_t>::max());
}

// A body that ends before its length, in order or by a reset, is an error, never
// a shorter body; so is a reset where no length was given.
TEST_F(HTTP, ACutBodyIsAnError)
{
    // An orderly end is an error only because the length is known to be unmet. A reset is an error
    // with or without a length, as it never marks the end of a body.
    struct Case
    {
        Exchange exchange;
        std::string message;
    } cases[] = {
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Content-Length: 100\r\n", "0123456789")},
         "The HTTP reply ended before its content length."},
        {{LoopbackServer::ReplyThenReset,
          Reply("HTTP/1.0 200 OK", "Content-Length: 100\r\n", "0123456789")},
         "The network connection broke off."},
        {{LoopbackServer::ReplyThenReset, Reply("HTTP/1.0 200 OK", "", "0123456789")},
         "The network connection broke off."},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server({c.exchange});
        YHTTPStream http;
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        // The header arrived whole, so the request succeeds; the error comes out when the body is
        // read.
        ASSERT_TRUE(http.SendRequest(1));
        EXPECT_EQ(MessageOf([&] { BodyOf(http); }), c.message) << c.exchange.reply;
    }
}

// A coded body read as it comes would hand its framing (chunk sizes, above all)
// over as content, and a compressed one its compressed bytes (the client asks for
// no coding, so a server may send any): reading it fails, while the status stays
// known and a redirect, whose body is never read, is followed.
TEST_F(HTTP, ACodedBodyIsRefusedWhenRead)
{
    const std::string transfer = "The HTTP reply uses a transfer coding that cannot be read.";
    const std::string content = "The HTTP reply uses a content coding that cannot be read.";
    // "hi" as Python's gzip.compress(b"hi", mtime=0) gives it: what a server that
    // compresses on its own would send.
    const std::string gzipped("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\xc8\x04\x00"
                              "\xac\x2a\x93\xd8\x02\x00\x00\x00",
                              22);
    // The status belongs to the last reply of the script, after any redirect. The message refers
    // to one of the two sentences above, which live as long as the cases do.
    struct Case
    {
        std::vector<Exchange> script;
        int32_t status;
        const std::string& message;
    } cases[] = {
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 200 OK", "Transfer-Encoding: chunked\r\n", "2\r\nOK\r\n0\r\n\r\n")}},
         200,
         transfer},
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 500 Error", "Content-Length: 9\r\ntransfer-encoding: gzip, Chunked\r\n",
                 "2\r\nOK\r\n0")}},
         500,
         transfer},
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 302 Found", "Transfer-Encoding: chunked\r\nLocation: /next\r\n",
                 "0\r\n\r\n")},
          {LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "Transfer-Encoding: x\r\n", "ab")}},
         200,
         transfer},
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 200 OK", "Content-Length: 22\r\nContent-Encoding: gzip\r\n", gzipped)}},
         200,
         content},
        {{{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "content-encoding: Deflate\r\n", "x")}},
         200,
         content},
        // The framing is what a reader meets first: its sentence wins.
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 200 OK", "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",
                 "0\r\n\r\n")}},
         200,
         transfer},
        {{{LoopbackServer::Reply,
           Reply("HTTP/1.0 301 Moved", "Content-Encoding: br\r\nLocation: /next\r\n", "")},
          {LoopbackServer::Reply,
           Reply("HTTP/1.0 200 OK", "Content-Encoding: x-gzip\r\nContent-Length: 1\r\n", "z")}},
         200,
         content},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server(c.script);
        YHTTPStream http;
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        // The result is not checked, because it is false for the 500 and true for the others.
        http.SendRequest(1);
        EXPECT_EQ(http.GetStatus(), c.status) << c.script.back().reply;
        // Where the script has two replies, both must have been asked for: a coding on the
        // redirect itself does not stop it from being followed.
        EXPECT_EQ(server.Requests().size(), c.script.size()) << c.script.back().reply;
        EXPECT_EQ(MessageOf([&] { BodyOf(http); }), c.message) << c.script.back().reply;
    }
}

// A body that stops coming is cut as well, also where its reader takes a short
// read for the end, as a copy does: in the header's time, in the body's, and
// without a length.
TEST_F(HTTP, AStalledReplyIsAnErrorNotItsEnd)
{
    // The first reply stops in the middle of a header line, the second short of its length, and
    // the third where a reader could take the silence for the end.
    for (const std::string& reply :
         {std::string("HTTP/1.0 200 OK\r\nX-Cut: abc"),
          Reply("HTTP/1.0 200 OK", "Content-Length: 100\r\n", "0123456789"),
          Reply("HTTP/1.0 200 OK", "", "0123456789")})
    {
        LoopbackServer server({{LoopbackServer::ReplyThenStall, reply}});
        YHTTPStream http;
        // The second number is the time a single read may wait, and it is what ends each of these
        // cases.
        http.SetTimeouts(1000, 300);
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        YMemoryStream copy;
        EXPECT_EQ(MessageOf(
                      [&]
                      {
                          // In the first case SendRequest throws and nothing is copied. In the
                          // others the copy must throw rather than return with the ten bytes it
                          // got.
                          if (http.SendRequest(1))
                              YCopyStream(http, copy);
                      }),
                  "The network connection timed out.")
            << reply;
    }
}

// A server that sends a byte now and then, each well within the I/O time-out,
// still meets the time-out of the whole request: in the header and in the body.
TEST_F(HTTP, ATricklingServerMeetsTheRequestTimeout)
{
    // The time-outs are in milliseconds, so a request may take two minutes unless told otherwise.
    EXPECT_EQ(YSocketStream::DefaultRequestTimeout, 120000);
    const std::string header = Reply("HTTP/1.0 200 OK", "Content-Length: 100\r\n");
    for (const std::string& reply :
         {Reply("HTTP/1.0 200 OK", "X-Slow: " + std::string(200, 'x') + "\r\n"),
          header + std::string(100, 'b')})
    {
        // True for the reply that starts with the complete header and goes on. The other differs
        // after the status line, where its long X-Slow header begins.
        bool inBody = reply.size() > header.size() && reply.compare(0, header.size(), header) == 0;
        LoopbackServer server({{LoopbackServer::Trickle, reply}});
        YHTTPStream http;
        // Every byte that arrives starts the 500 ms of the I/O time-out anew, so it never runs out
        // here; only the limit on the whole request can end this.
        http.SetTimeouts(1000, 500);
        // Time for the header alone when the body is what trickles.
        http.SetRequestTimeout(inBody ? 1500 : 700);
        http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        auto start = std::chrono::steady_clock::now();
        std::string message = MessageOf(
            [&]
            {
                if (http.SendRequest(1))
                    BodyOf(http);
            });
        EXPECT_EQ(message, "The network request took longer than allowed.") << inBody;
        // The bound is generous for a slow machine and still far below the default of two minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

// A server that takes the request a little at a time, often enough for the I/O
// time-out, meets the time-out of the whole request as well.
TEST_F(HTTP, ASlowlyReadingServerMeetsTheRequestTimeout)
{
    LoopbackServer server({{LoopbackServer::ReadSlowly, ""}});
    // The I/O time-out is longer than the request's, so it cannot be the one that ends the
    // sending.
    stream.SetTimeouts(1000, 5000);
    stream.SetRequestTimeout(1000);
    // The form is 16 MiB, more than socket buffers usually hold, so the client has to wait for the
    // server to read.
    Pairs fields{{"data", YString::FromAnsi(std::string(16 << 20, 'd').c_str())}};
    stream.OpenPost("127.0.0.1", "/", &fields.list, server.Port());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageOf([&] { stream.SendRequest(1); }),
              "The network request took longer than allowed.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// The request's time counts from its opening: a name server that does not answer, for the
// server's name or for the name again when a redirect connects anew, ends the request at
// its time-out rather than when the resolver gives up (30 s here).
TEST_F(HTTP, NameLookupsKeepToTheRequestTimeout)
{
    using Answer = LocalNameServer::Answer;
    struct Case
    {
        std::string host;
        std::string reply;
        std::string seen;
    } cases[] = {
        {"web.test", Reply("HTTP/1.0 200 OK", "", "done"), "true done, 1 request"},
        {"silent.test", Reply("HTTP/1.0 200 OK", "", "done"),
         "The network request took longer than allowed., 0 requests"},
        {"moved.test", Reply("HTTP/1.0 302 Found", "Location: /next\r\n"),
         "The network request took longer than allowed., 1 request"},
    };
    // The name moved.test is answered once and then met with silence: the first request goes
    // through, and the lookup for the redirect gets no answer.
    const LocalNameServer::Script script = {
        {"web.test", {{Answer::Address}}},
        {"silent.test", {{Answer::Silent}}},
        {"moved.test", {{Answer::Address}, {Answer::Silent}}},
    };
    // The function given here makes no checks of its own. It gathers what happened, one line for
    // each case, and the text it returns is compared in one go at the end.
    const std::string seen = RunWithLocalNameServer(
        script,
        [&](LocalNameServer&)
        {
            std::string text;
            for (const Case& c : cases)
            {
                LoopbackServer server({{LoopbackServer::Reply, c.reply}});
                YHTTPStream http;
                http.SetTimeouts(5000, 5000);
                // The other two time-outs are far longer than these 800 ms, so neither can end a
                // lookup in time.
                http.SetRequestTimeout(800);
                const auto start = std::chrono::steady_clock::now();
                text += c.host + ": ";
                text += MessageOf(
                    [&]
                    {
                        http.OpenGet(YString::FromAnsi(c.host.c_str()), "/", nullptr,
                                     server.Port());
                        const bool success = http.SendRequest(1);
                        // A success is thrown too, so that MessageOf brings out the result and
                        // body by the same way as an error, for example "true done".
                        throw YException(YString::FromAnsi(
                            ((success ? "true " : "false ") + BodyOf(http)).c_str()));
                    });
                // Whatever TookLonger says is added to the line. The expected text has no place
                // for it, so a case that took too long fails the comparison.
                const std::string took = TookLonger(start, 1800);
                const size_t requests = server.Requests().size();
                text +=
                    ", " + std::to_string(requests) + (requests == 1 ? " request" : " requests");
                // The Host header must carry the name asked for, not the address it was resolved
                // to. It is added to the text just when it differs.
                if (requests == 1 && server.Request(0).headers.at(0) !=
                                         "Host: " + c.host + ":" + std::to_string(server.Port()))
                    text += ", sent " + server.Request(0).headers.at(0);
                text += took + "\n";
            }
            return text;
        });
    // Looks for the prefix at position 0 only: the text then says why the test could not run.
    if (seen.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << seen;
    std::string expected;
    for (const Case& c : cases)
        expected += c.host + ": " + c.seen + "\n";
    EXPECT_EQ(seen, expected);
}

// A redirect connects again within what is left of the request's time, not within a
// connect time-out of its own: here the server's queue is full when the client comes back.
TEST_F(HTTP, ARedirectConnectsWithinTheRequestTimeout)
{
    LoopbackServer server;
    // Connections that fill the server's queue, none of them ever accepted.
    std::vector<YTCPClient> fillers(64);
    bool full = false;
    auto fill = [&]
    {
        for (YTCPClient& filler : fillers)
        {
            filler.SetTimeouts(200, 200);
            // A connection that fails, here after 200 ms at most, is the sign that the queue takes
            // no more, so the loop stops there.
            if (MessageOf([&] { filler.Connect(server.Port(), "127.0.0.1"); }) != "no exception")
            {
                full = true;
                break;
            }
        }
    };
    // The function goes along with the exchange, so the queue is filled between the first request
    // and the client's return.
    server.Start(
        {{LoopbackServer::Reply, Reply("HTTP/1.0 302 Found", "Location: /next\r\n"), fill}});
    YHTTPStream http;
    // With ten seconds to connect, an end within four shows that the connection was held to what
    // was left of the request's 1.5 seconds.
    http.SetTimeouts(10000, 10000);
    http.SetRequestTimeout(1500);
    http.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageOf([&] { http.SendRequest(1); }),
              "The network request took longer than allowed.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // If the queue never filled up, the test would have shown nothing about a connection that
    // hangs.
    EXPECT_TRUE(full);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HTTP, BodyWithoutLengthStopsAtTheLimit)
{
    // No length announces the 40 bytes, so the request succeeds and the limit of 16 can be met
    // only while reading.
    LoopbackServer server(
        {{LoopbackServer::Reply, Reply("HTTP/1.0 200 OK", "", std::string(40, 'b'))}});
    stream.SetMaxBodySize(16);
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(MessageOf([&] { BodyOf(stream); }), "The HTTP reply is too large.");
}

TEST_F(HTTP, SilentServerTimesOut)
{
    LoopbackServer server({{LoopbackServer::Silent, ""}});
    // The whole request keeps its default of two minutes here, so it is the 200 ms wait for the
    // reply that ends it.
    stream.SetTimeouts(1000, 200);
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageOf([&] { stream.SendRequest(1); }), "The network connection timed out.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HTTP, NoServerIsContactedWithoutAHost)
{
    // The host is checked at the opening, before a socket is made, as HasSocket shows.
    EXPECT_EQ(MessageOf([&] { stream.OpenGet("", "/updatecheck.php", nullptr, 80); }),
              "No server has been set for this service.");
    EXPECT_FALSE(stream.HasSocket());
    // None of these is a bare host name: a line break would add a header of its own to the
    // request, and the others bring a port, a user, a path or a space. The same stream is used for
    // all of them, so each refusal has to leave it without a socket.
    for (const char* host : {"h\r\nX-Injected: 1", "h:81", "user@h", "h/x", "h x"})
    {
        EXPECT_EQ(MessageOf([&] { stream.OpenPost(YString::FromAnsi(host), "/", nullptr, 80); }),
                  "Invalid server name \"" + std::string(host) + "\".");
        EXPECT_FALSE(stream.HasSocket());
    }
}
