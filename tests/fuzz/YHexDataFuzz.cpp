// Binary data kept as hex text: plain text decodes as a plain reading of its
// digit pairs does, through the hex stream and through both item readers alike;
// compressed text reads the same through the buffer and the stream readers; and
// data written as hex text, plain or compressed, reads back unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzHex.h"

namespace
{
// Rewinds before reading, because the callers pass a stream that was just filled and its position
// need not be at the start. An empty stream skips the read and gives an empty vector.
std::vector<uint8_t> Contents(YMemoryStream& stream)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    stream.Seek(0, YSeekFromStart);
    if (!bytes.empty())
        stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The whole text and its first wanted pairs are decoded apart, each with its own verdict, since a
// bad digit may lie beyond the part the buffer reader was asked for. A reader has to throw exactly
// when the reference decoder calls its part invalid.
void CheckPlain(const std::u16string& text, size_t wanted)
{
    YXMLItem item("data");
    item.SetText(Heap(text));
    std::vector<uint8_t> expected;
    bool valid = YFuzzDecodeHexPairs(text, text.size() / 2, expected);

    YMemoryStream target;
    bool streamed = true;
    try
    {
        item.ReadHexData(target, false);
    }
    catch (const YException&)
    {
        streamed = false;
    }
    Y_FUZZ_CHECK(streamed == valid);
    if (valid)
        Y_FUZZ_CHECK(Contents(target) == expected);

    std::vector<uint8_t> some;
    bool someValid = YFuzzDecodeHexPairs(text, wanted, some);
    // One byte more than asked for, preset to 0xEE: it shows a write past the end, and gives the
    // reader a real address when wanted is 0.
    std::vector<uint8_t> buffer(wanted + 1, 0xEE);
    try
    {
        int32_t count = item.ReadHexBuffer(buffer.data(), static_cast<int32_t>(wanted), false);
        Y_FUZZ_CHECK(someValid && count == static_cast<int32_t>(some.size()));
        Y_FUZZ_CHECK(std::equal(some.begin(), some.end(), buffer.begin()));
        Y_FUZZ_CHECK(buffer[wanted] == 0xEE);
    }
    catch (const YException&)
    {
        Y_FUZZ_CHECK(!someValid);
    }

    // The hex stream reads the same pairs from 8-bit text.
    bool narrow = true;
    std::string bytes;
    for (char16_t c : text)
    {
        // Once false it stays false, so the bytes cut short by the cast below are never decoded.
        narrow = narrow && c < 0x80;
        bytes += static_cast<char>(c);
    }
    if (!narrow)
        return;
    YMemoryStream source;
    source.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    source.Seek(0, YSeekFromStart);
    YHexaStream hexa(&source);
    // Asks for at least one byte more than the text has pairs: for "4142" the request is 3 and the
    // count must come back as 2.
    std::vector<uint8_t> read(text.size() / 2 + 1);
    try
    {
        int32_t count = hexa.Read(read.data(), static_cast<int32_t>(read.size()));
        Y_FUZZ_CHECK(valid && count == static_cast<int32_t>(expected.size()));
        Y_FUZZ_CHECK(std::equal(expected.begin(), expected.end(), read.begin()));
    }
    catch (const YException&)
    {
        Y_FUZZ_CHECK(!valid);
    }
}

// Text that the stream reader refuses ends the check, with no demand on the buffer reader.
void CheckCompressed(const std::u16string& text, size_t wanted)
{
    YXMLItem item("data");
    item.SetText(Heap(text));
    YMemoryStream target;
    try
    {
        item.ReadHexData(target, true);
    }
    catch (const YException&)
    {
        return;
    }
    // What the stream reader found, the buffer reader finds up to its size, and
    // reports too short data as such.
    std::vector<uint8_t> inflated = Contents(target);
    // At most one byte beyond the data: with 3 inflated bytes, wanted 200 gives 4, which must
    // throw, and wanted 2 gives 2, which must succeed.
    size_t size = std::min(wanted, inflated.size() + 1);
    std::vector<uint8_t> buffer(size + 1, 0xEE);
    try
    {
        Y_FUZZ_CHECK(item.ReadHexBuffer(buffer.data(), static_cast<int32_t>(size), true) ==
                     static_cast<int32_t>(size));
        Y_FUZZ_CHECK(size <= inflated.size());
        Y_FUZZ_CHECK(std::equal(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(size),
                                inflated.begin()));
    }
    catch (const YException&)
    {
        Y_FUZZ_CHECK(size > inflated.size());
    }
}

// Nothing is caught here, so a reader that refuses what the writer made ends the run.
void CheckRoundTrip(const std::vector<uint8_t>& data, bool compressed)
{
    YXMLItem item("data");
    item.WriteHexBuffer(data.data(), static_cast<int32_t>(data.size()), compressed);
    std::vector<uint8_t> back(data.size() + 1, 0xEE);
    Y_FUZZ_CHECK(item.ReadHexBuffer(back.data(), static_cast<int32_t>(data.size()), compressed) ==
                 static_cast<int32_t>(data.size()));
    Y_FUZZ_CHECK(std::equal(data.begin(), data.end(), back.begin()));
    YMemoryStream target;
    item.ReadHexData(target, compressed);
    Y_FUZZ_CHECK(Contents(target) == data);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    // Bit 0 picks the text check, bit 1 the pairing of bytes into units, bit 2 the round trip's
    // form: 5 means compressed text, single bytes, compressed round trip.
    uint8_t how = input.TakeByte();
    size_t wanted = input.TakeByte();
    std::u16string text = Chars(input.RestAsText((how & 2) != 0));
    if (how & 1)
        CheckCompressed(text, wanted);
    else
        CheckPlain(text, wanted);
    // Runs after either text check, on the raw bytes instead of the text made from them.
    CheckRoundTrip(std::vector<uint8_t>(input.Data(), input.Data() + input.Size()), (how & 4) != 0);
    return 0;
}
