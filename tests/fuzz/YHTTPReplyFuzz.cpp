// HTTP replies read from memory, as the client reads them from its connection:
// the header takes no byte of the body, every header it keeps is found by its
// name, and the body is exactly the Content-Length bytes that follow the header
// (a reply cut short throws), or everything up to the body limit without one; a
// body in a transfer coding or a content coding is refused.

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YSortedList.h"
#include "services/YHTTPReply.h"
#include "services/YMemoryStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t limits = input.TakeByte();
    int32_t piece = 1 + input.TakeByte() % 64;
    // Small body limits reach the limit checks; 255 keeps the default.
    int64_t maxBody = limits == 255 ? YHTTPReply::DefaultMaxBodySize : int64_t(limits) * 4;
    std::vector<uint8_t> bytes(input.Data(), input.Data() + input.Size());

    YMemoryStream source;
    source.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
    YHTTPReply reply;
    reply.SetMaxBodySize(maxBody);
    try
    {
        reply.ReadHeader(source);
    }
    catch (const YException& e)
    {
        Y_FUZZ_CHECK(e.GetCode() == YException::HttpError);
        return 0;
    }
    Y_FUZZ_CHECK(reply.GetStatus() >= -99 && reply.GetStatus() <= 999);
    const YList<YAttribute, 2>& headers = reply.GetReplyHeaders();
    Y_FUZZ_CHECK(headers.Count() <= YHTTPReply::MaxHeaderLines);
    bool coded = false;
    for (int32_t i = 0; i < headers.Count(); ++i)
    {
        coded = coded || ((YSortedList::CompareNames(headers[i]->name, "Transfer-Encoding") == 0 ||
                           YSortedList::CompareNames(headers[i]->name, "Content-Encoding") == 0) &&
                          YSortedList::CompareNames(headers[i]->value, "identity") != 0);
        if (i > 0)
            Y_FUZZ_CHECK(YSortedList::CompareNames(headers[i - 1]->name, headers[i]->name) <= 0);
        bool found = true;
        try
        {
            reply.GetHeader(headers[i]->name);
        }
        catch (const YException&)
        {
            found = false;
        }
        Y_FUZZ_CHECK_TEXT(found, YFuzzShow(headers[i]->name).c_str());
    }
    int64_t length = reply.GetContentLength();
    Y_FUZZ_CHECK(length >= 0 && length <= maxBody);
    Y_FUZZ_CHECK(reply.HasContentLength() || length == 0);

    // The body starts right after the header's last byte.
    size_t start = static_cast<size_t>(source.GetPosition());
    size_t rest = bytes.size() - start;
    std::vector<uint8_t> body;
    bool failed = false;
    try
    {
        std::vector<uint8_t> buffer(static_cast<size_t>(piece));
        for (int32_t got; (got = reply.ReadBody(source, buffer.data(), piece)) > 0;)
        {
            Y_FUZZ_CHECK(got <= piece);
            body.insert(body.end(), buffer.begin(), buffer.begin() + got);
        }
    }
    catch (const YException& e)
    {
        Y_FUZZ_CHECK(e.GetCode() == YException::HttpError);
        failed = true;
    }
    Y_FUZZ_CHECK(
        body.size() <= rest &&
        (body.empty() || std::memcmp(body.data(), bytes.data() + start, body.size()) == 0));
    // A coded body is never handed over, framing and all.
    Y_FUZZ_CHECK(reply.HasCodedBody() == coded);
    if (coded)
        Y_FUZZ_CHECK(failed && body.empty());
    else if (reply.HasContentLength())
    {
        // Exactly the length, or an error when the data ends first.
        bool enough = rest >= static_cast<size_t>(length);
        Y_FUZZ_CHECK(failed == !enough);
        Y_FUZZ_CHECK(body.size() == (enough ? static_cast<size_t>(length) : rest));
    }
    else
    {
        // Everything, or an error once it passes the limit.
        bool fits = rest <= static_cast<size_t>(maxBody);
        Y_FUZZ_CHECK(failed == !fits);
        Y_FUZZ_CHECK(failed || body.size() == rest);
    }
    return 0;
}
