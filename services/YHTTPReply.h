#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"

class YStream;

// The reply of an HTTP/1.0 exchange as it is read from its source (the
// connection, or memory): the status line and the header, then the body.
//
// Replies come from outside and are checked where they enter: a header line may
// hold at most MaxHeaderLine bytes and a header at most MaxHeaderLines lines, a
// Content-Length must be a decimal number within the body limit (one that is
// repeated with another value throws), the body of a reply with a Transfer-Encoding
// or a Content-Encoding other than "identity" throws when it is read (the request
// names no coding, as it sends no Accept-Encoding, and none is decoded), and the body
// ends after
// Content-Length bytes (a source that ends before throws), or throws once it passes
// the limit when the reply has no length.
class YHTTPReply
{
public:
    static constexpr int32_t MaxHeaderLine = 8192;
    static constexpr int32_t MaxHeaderLines = 100;
    static constexpr int64_t DefaultMaxBodySize = 16 * 1024 * 1024;

    YHTTPReply() = default;
    YHTTPReply(const YHTTPReply&) = delete;
    YHTTPReply& operator=(const YHTTPReply&) = delete;
    virtual ~YHTTPReply() = default;

    // Reads the status line and the header lines up to the empty line, one byte
    // per read, so that not a byte of the body leaves the source; the headers are
    // then sorted by name. Throws the reply's messages (code 513).
    void ReadHeader(YStream& source);
    // Reads up to count bytes of the body, all of them unless the body or the
    // source ends: the number read, or -1 at the end of the body (0 for count 0).
    int32_t ReadBody(YStream& source, void* buffer, int32_t count);

    // The value of the reply's header of that name (names compared ignoring
    // case); "Requested HTTP header not found." (code 513) when it has none.
    YString GetHeader(const YString& name) const;
    int32_t GetStatus() const noexcept { return m_status; }
    const YString& GetReason() const noexcept { return m_reason; }
    const YList<YAttribute, 2>& GetReplyHeaders() const noexcept { return m_replyHeaders; }
    // The Content-Length, 0 when the reply had none.
    int64_t GetContentLength() const noexcept { return m_contentLength; }
    bool HasContentLength() const noexcept { return m_hasContentLength; }
    // Whether the reply named a Transfer-Encoding or a Content-Encoding other than
    // "identity", so that its body cannot be read.
    bool HasCodedBody() const noexcept { return m_codingError != nullptr; }

    // The largest reply body the caller accepts, in bytes.
    void SetMaxBodySize(int64_t bytes) noexcept { m_maxBodySize = bytes; }

protected:
    // Keeps one header line's pair; the default appends it to the headers.
    virtual void AddReplyHeader(const YString& name, const YString& value);
    // Status -1: no reply read since the request was opened.
    void ForgetStatus() noexcept { m_status = -1; }

private:
    // One header line without its line end; false when the source ended before
    // any byte of it.
    bool ReadHeaderLine(YStream& source, YString& line);

    YList<YAttribute, 2> m_replyHeaders;
    int64_t m_contentLength = 0;
    bool m_hasContentLength = false;
    // The sentence that reading a coded body throws; null when the body is plain.
    const char* m_codingError = nullptr;
    int32_t m_status = -1;
    YString m_reason;
    int64_t m_maxBodySize = DefaultMaxBodySize;
    int64_t m_bodyRead = 0;
};
