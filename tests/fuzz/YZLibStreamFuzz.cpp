// zlib streams read through the inflating stream, in reads of a size the input chooses,
// against zlib's own inflate of the same bytes: a stream that inflates whole gives exactly
// its bytes; a damaged or cut one gives a start of them and then throws; one that expands
// beyond the limit throws once past it, says so, and never hands out more than the limit and
// one read. The position counts what was read, and the most remaining never falls short of
// what is still to come.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YZLibStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDeflate.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// zlib's inflate of the whole input, at most cap bytes of it; complete when the stream
// ended there.
struct Reference
{
    Bytes bytes;
    bool complete = false;
};

Reference Inflate(const uint8_t* data, size_t size, size_t cap)
{
    Reference out;
    z_stream zlib{};
    if (inflateInit(&zlib) != Z_OK)
        abort();
    zlib.next_in = const_cast<Bytef*>(data);
    zlib.avail_in = static_cast<uInt>(size);
    uint8_t buffer[4096];
    for (;;)
    {
        zlib.next_out = buffer;
        zlib.avail_out = sizeof buffer;
        int result = inflate(&zlib, Z_NO_FLUSH);
        out.bytes.insert(out.bytes.end(), buffer, buffer + (sizeof buffer - zlib.avail_out));
        if (result == Z_STREAM_END)
        {
            out.complete = true;
            break;
        }
        if (result != Z_OK || out.bytes.size() > cap)
            break;
    }
    inflateEnd(&zlib);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t form = input.TakeByte();
    const uint8_t piece = input.TakeByte();
    if (input.Size() > (size_t(1) << 20))
        return 0;
    // Bit 0: the rest deflated first (at the level of bits 1 to 3), so that whole streams
    // come too; bits 4 and 5: a limit of a few kilobytes, of the default, or of one byte.
    Bytes stream = (form & 1) != 0 ? YFuzzDeflate(input.Data(), input.Size(), (form >> 1) & 7)
                                   : Bytes(input.Data(), input.Data() + input.Size());
    const int64_t limits[] = {YZLibStream::DefaultInflateLimit, 3000, 1, 65536};
    const int64_t limit = limits[(form >> 4) & 3];
    // Reads of 1 to 256 bytes, or of 4096 and more.
    const int32_t readSize = (piece & 0x80) != 0 ? 4096 + (piece & 0x7F) * 97 : (piece & 0xFF) + 1;

    const Reference reference = Inflate(stream.data(), stream.size(), size_t(limit) + 8192);

    YMemoryStream inner;
    inner.Write(stream.data(), static_cast<int32_t>(stream.size()));
    inner.Seek(0, 0);
    YZLibStream zlib;
    zlib.Open(&inner, false, 0, limit);
    Bytes got;
    Bytes buffer(static_cast<size_t>(readSize));
    bool threw = false;
    try
    {
        for (;;)
        {
            const int64_t most = zlib.GetMostRemaining();
            const int32_t read = zlib.Read(buffer.data(), readSize);
            Y_FUZZ_CHECK(read >= 0 && read <= readSize);
            Y_FUZZ_CHECK(most < 0 || read <= most);
            got.insert(got.end(), buffer.begin(), buffer.begin() + read);
            Y_FUZZ_CHECK(zlib.GetPosition() == int64_t(got.size()));
            if (read < readSize)
                break;
        }
    }
    catch (const YException&)
    {
        threw = true;
    }

    // Whatever came is what zlib itself inflates, from the start.
    Y_FUZZ_CHECK(got.size() <= reference.bytes.size());
    Y_FUZZ_CHECK(std::equal(got.begin(), got.end(), reference.bytes.begin()));
    // Not a byte beyond the limit and the read that crossed it.
    Y_FUZZ_CHECK(int64_t(got.size()) <= limit + readSize);
    const bool over = int64_t(reference.bytes.size()) > limit;
    if (zlib.IsOverInflateLimit())
        Y_FUZZ_CHECK(threw && over);
    if (reference.complete && !over)
    {
        // A whole stream within the limit reads whole and without complaint.
        Y_FUZZ_CHECK_TEXT(
            !threw, ("a whole stream of " + std::to_string(reference.bytes.size()) + " bytes threw")
                        .c_str());
        Y_FUZZ_CHECK(got.size() == reference.bytes.size());
        Y_FUZZ_CHECK(zlib.GetMostRemaining() == 0);
        Y_FUZZ_CHECK(zlib.Read(buffer.data(), readSize) == 0);
    }
    else if (!reference.complete)
    {
        // A damaged or cut stream never passes for a whole one.
        Y_FUZZ_CHECK(threw);
    }
    else
    {
        Y_FUZZ_CHECK(threw && zlib.IsOverInflateLimit());
    }
    zlib.Close();

    // Deflating what came and inflating it again gives it back.
    if ((form & 1) != 0 && !threw)
    {
        YMemoryStream packed;
        YZLibStream writer;
        writer.Open(&packed, true, 1 + piece % 100);
        for (size_t at = 0; at < got.size(); at += size_t(readSize))
            writer.Write(got.data() + at,
                         static_cast<int32_t>(std::min(got.size() - at, size_t(readSize))));
        writer.Finish();
        writer.Close();
        Bytes deflated(static_cast<size_t>(packed.GetSize()));
        packed.Seek(0, 0);
        Y_FUZZ_CHECK(packed.Read(deflated.data(), static_cast<int32_t>(deflated.size())) ==
                     int32_t(deflated.size()));
        const Reference again = Inflate(deflated.data(), deflated.size(), got.size() + 1);
        Y_FUZZ_CHECK(again.complete && again.bytes == got);
    }
    return 0;
}
