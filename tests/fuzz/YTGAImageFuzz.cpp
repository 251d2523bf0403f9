// TGA files, plain or as a compressed resource: whatever the bytes, the reader
// gives a bitmap of the header's size (indexed exactly for colour-mapped
// images, and only of the kinds it converts) or a YException, with no image
// made for plain pixel or index data the file cannot hold; the alpha mask
// of a bitmap it gives holds the pixels' alphas.

#include <cstdint>

#include "foundation/YException.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "services/YResourceTable.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
// Whether the plain pixel or index data that an 18-byte header (and its ID and colour
// map) asks for reaches beyond a file of count bytes.
bool PlainDataBeyondTheFile(const uint8_t* file, int32_t count)
{
    int64_t pixels = int64_t(file[12] | file[13] << 8) * (file[14] | file[15] << 8);
    int64_t before = 18 + file[0];
    int64_t needed = pixels * (file[16] / 8);
    if (file[1] != 0)
    {
        before += int64_t(file[5] | file[6] << 8) * (file[7] / 8);
        needed = pixels;
    }
    return needed > int64_t(count) - before;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    // Bit 0 of the first byte: the rest is a zlib-compressed resource entry.
    bool compressed = (input.TakeByte() & 1) != 0;
    const uint8_t* file = input.Data();
    YResource resource;
    resource.data.Attach(const_cast<uint8_t*>(file), input.Count());
    resource.compressed = compressed ? 1 : 0;
    YBitmap bitmap;
    try
    {
        bitmap.LoadTGAFromResource(resource);
    }
    catch (const YException&)
    {
        // Whatever was read stays a consistent bitmap.
        Y_FUZZ_CHECK(bitmap.IsEmpty() ||
                     int64_t(bitmap.GetWidth()) * bitmap.GetHeight() <= (int64_t(1) << 26));
        // Plain pixels or indices the file cannot hold are refused before the image
        // is made.
        if (!compressed && input.Count() >= 18 && (file[2] & 8) == 0 &&
            PlainDataBeyondTheFile(file, input.Count()))
            Y_FUZZ_CHECK(bitmap.IsEmpty());
        return 0;
    }
    if (bitmap.IsEmpty())
        return 0;
    Y_FUZZ_CHECK(int64_t(bitmap.GetWidth()) * bitmap.GetHeight() <= (int64_t(1) << 26));
    Y_FUZZ_CHECK(bitmap.GetClipRectangle() ==
                 (YRectangle{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}));
    if (!compressed)
    {
        Y_FUZZ_CHECK(bitmap.GetWidth() == (file[12] | file[13] << 8));
        Y_FUZZ_CHECK(bitmap.GetHeight() == (file[14] | file[15] << 8));
        Y_FUZZ_CHECK(bitmap.IsIndexed() == (file[1] != 0));
        // A plain image loads only with all of its data.
        if ((file[2] & 8) == 0)
            Y_FUZZ_CHECK(!PlainDataBeyondTheFile(file, input.Count()));
        // Only the kinds the reader converts load at all.
        uint8_t depth = file[16];
        if (file[1] == 0)
            Y_FUZZ_CHECK(depth == 8 || depth == 16 || depth == 24 || depth == 32);
        else
            Y_FUZZ_CHECK(depth == 8 && (file[7] == 24 || file[7] == 32));
    }
    if (int64_t(bitmap.GetWidth()) * bitmap.GetHeight() > 65536)
        return 0;
    YAlphaMask mask;
    bitmap.CopyTo(mask);
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            Y_FUZZ_CHECK(mask.GetCoverage(x, y) == bitmap.GetColor(x, y).alpha);
    }
    return 0;
}
