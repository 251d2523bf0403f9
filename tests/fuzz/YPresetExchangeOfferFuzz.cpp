// The presets an exchange server offers, read from its answer body: hex digits of zlib data
// of a presets document. The body comes as it is, hex-encoded by the target (so that the zlib
// reader sees the input), or deflated and hex-encoded (so that the parser does). An answer is
// taken exactly when it holds attributes or items; nothing else is kept; and an offer that can
// be written, sent on as the exchange sends its presets, is taken again with the same document.

#include <cstdint>
#include <string>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YOnlinePresetExchange.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
std::string Hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i)
    {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return hex;
}

std::string Deflated(const uint8_t* data, size_t size)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, data, static_cast<uLong>(size),
                  6) != Z_OK)
        return std::string();
    out.resize(length);
    return out;
}

bool Read(const std::string& body, YXMLItem& offer)
{
    YMemoryStream stream;
    stream.Write(body.data(), static_cast<int32_t>(body.size()));
    stream.Seek(0, YSeekFromStart);
    return YReadPresetExchangeOffer(stream, offer);
}

std::string Compact(const YXMLItem& tree)
{
    YMemoryStream document;
    tree.WriteToStream(document, true, "utf-8");
    document.Seek(0, YSeekFromStart);
    return YFuzzShow(document.ReadText(false));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t mode = input.TakeByte() % 3;
    std::string body;
    if (mode == 0)
        body.assign(reinterpret_cast<const char*>(input.Data()), input.Size());
    else if (mode == 1)
        body = Hex(input.Data(), input.Size());
    else
    {
        const std::string packed = Deflated(input.Data(), input.Size());
        body = Hex(reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
    }

    YXMLItem offer("stale");
    offer.SetAttribute("stale", "1");
    const bool taken = Read(body, offer);
    const bool empty = offer.GetAttributes().IsEmpty() && offer.GetSubItemCount() == 0;
    Y_FUZZ_CHECK(taken != empty);
    if (!taken)
    {
        Y_FUZZ_CHECK(offer.GetName().IsEmpty());
        return 0;
    }

    YMemoryStream packed;
    try
    {
        offer.WriteCompressed(packed, "utf-8");
    }
    catch (const YException&)
    {
        // The parser takes some names that the writer refuses (a broken UTF-8 sequence in an
        // element name, for one): such an offer cannot be sent on or saved, only refused.
        return 0;
    }
    YXMLItem again;
    Y_FUZZ_CHECK(Read(Ascii(packed.ToHexString(true)), again));
    const std::string first = Compact(offer);
    Y_FUZZ_CHECK_TEXT(Compact(again) == first, first.c_str());
    return 0;
}
