// PNG files: whatever the bytes, the reader gives a bitmap within the size
// limits, indexed exactly for grey and palette images, or a YException; a
// bitmap it gives is written and read back with the same colours. The chunks'
// checksums are made right before reading, so that mutations reach the
// decoder instead of failing the checksum.

#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "foundation/YException.h"
#include "gui/images/YBitmap.h"
#include "services/YMemoryStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
// A bitmap the reader made, whole or cut short, is no larger than the file's
// bytes can fill at one bit a pixel, inflated at deflate's greatest expansion.
void CheckShape(const YBitmap& bitmap, size_t fileSize)
{
    if (bitmap.IsEmpty())
    {
        Y_FUZZ_CHECK(bitmap.GetWidth() == 0 && bitmap.GetHeight() == 0);
        return;
    }
    Y_FUZZ_CHECK(bitmap.GetWidth() <= 16384 && bitmap.GetHeight() <= 16384);
    Y_FUZZ_CHECK(int64_t(bitmap.GetWidth()) * bitmap.GetHeight() <= (int64_t(1) << 26));
    Y_FUZZ_CHECK(uint64_t(bitmap.GetWidth()) * uint64_t(bitmap.GetHeight()) <=
                 8 * (uint64_t(fileSize) * 1032 + 258));
    Y_FUZZ_CHECK(bitmap.GetClipRectangle() ==
                 (YRectangle{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}));
}

uint32_t BigEndian(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// Calls visit(offset, length) for every whole chunk after the signature, in
// file order, until it returns false.
template <typename Visit> void ForEachChunk(const std::vector<uint8_t>& file, Visit&& visit)
{
    size_t at = 8;
    while (at + 12 <= file.size())
    {
        uint64_t length = BigEndian(file.data() + at);
        if (at + 12 + length > file.size() || !visit(at, size_t(length)))
            break;
        at += 12 + size_t(length);
    }
}

// Rewrites the checksum of every whole chunk.
void MendChecksums(std::vector<uint8_t>& file)
{
    ForEachChunk(file,
                 [&](size_t at, size_t length)
                 {
                     uint32_t crc = uint32_t(crc32(0, file.data() + at + 4, uInt(length + 4)));
                     uint8_t* field = file.data() + at + 8 + length;
                     for (int i = 0; i < 4; ++i)
                         field[i] = uint8_t(crc >> (24 - 8 * i));
                     return true;
                 });
}

// The body of the first IHDR chunk, or null when the first one is not 13 bytes
// long or there is none. libpng passes over ancillary chunks before it.
const uint8_t* FindHeader(const std::vector<uint8_t>& file)
{
    const uint8_t* header = nullptr;
    ForEachChunk(file,
                 [&](size_t at, size_t length)
                 {
                     if (std::memcmp(file.data() + at + 4, "IHDR", 4) != 0)
                         return true;
                     header = length == 13 ? file.data() + at + 8 : nullptr;
                     return false;
                 });
    return header;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    MendChecksums(file);
    data = file.data();
    YFuzzInput input(data, size);
    YMemoryStream stream;
    stream.Attach(file.data(), input.Count());
    YBitmap bitmap;
    try
    {
        bitmap.LoadPNG(stream);
    }
    catch (const YException&)
    {
        CheckShape(bitmap, input.Count());
        return 0;
    }
    CheckShape(bitmap, input.Count());
    Y_FUZZ_CHECK(!bitmap.IsEmpty());
    // The header: width at 0, height at 4, colour type at 9.
    const uint8_t* header = FindHeader(file);
    Y_FUZZ_CHECK(header != nullptr);
    Y_FUZZ_CHECK(uint32_t(bitmap.GetWidth()) == BigEndian(header));
    Y_FUZZ_CHECK(uint32_t(bitmap.GetHeight()) == BigEndian(header + 4));
    Y_FUZZ_CHECK(bitmap.IsIndexed() == (header[9] == 0 || header[9] == 3));

    if (int64_t(bitmap.GetWidth()) * bitmap.GetHeight() > 4096)
        return 0;
    YMemoryStream saved;
    bitmap.SavePNG(saved);
    saved.Seek(0, YSeekFromStart);
    YBitmap back;
    back.LoadPNG(saved);
    Y_FUZZ_CHECK(back.GetWidth() == bitmap.GetWidth() && back.GetHeight() == bitmap.GetHeight());
    Y_FUZZ_CHECK(back.IsIndexed() == bitmap.IsIndexed());
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
        {
            YColor a = bitmap.GetColor(x, y);
            YColor b = back.GetColor(x, y);
            Y_FUZZ_CHECK(a.blue == b.blue && a.green == b.green && a.red == b.red &&
                         a.alpha == b.alpha);
        }
    }
    return 0;
}
