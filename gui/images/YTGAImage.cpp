#include <algorithm>
#include <cstring>

#include "foundation/YException.h"
#include "foundation/YStream.h"
#include "gui/images/YBitmap.h"
#include "services/YResourceTable.h"

namespace
{
// The most pixels an image may have, checked before its storage is made.
constexpr uint64_t MaximumPixels = uint64_t(1) << 26;

void ReadRequired(YStream& stream, void* buffer, int32_t count)
{
    if (stream.Read(buffer, count) != count)
        YThrowStreamReadError();
}

uint32_t Word(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

// One pixel of the file in the bitmap's form, from its depth / 8 bytes.
YColor ConvertPixel(const uint8_t* b, int32_t depth)
{
    switch (depth)
    {
    case 32:
        return YColor{b[0], b[1], b[2], b[3]};
    case 24:
        return YColor{b[0], b[1], b[2], 255};
    case 16:
    {
        uint32_t v = Word(b);
        return YColor{uint8_t((v & 31) << 3), uint8_t(((v >> 5) & 31) << 3),
                      uint8_t(((v >> 10) & 31) << 3), uint8_t((v & 0x8000) != 0 ? 128 : 0)};
    }
    default:
        return YColor{b[0], b[0], b[0], 255};
    }
}

// Reads the units (pixels of unit bytes, or index bytes) of an image in file
// order and hands each to store(first, bytes, count): count units of which
// the bytes of each follow one another, or one unit repeated when bytes has
// only one (runs). Never more than total units are stored.
template <typename Store>
void ReadUnits(YStream& stream, bool runLength, int32_t unit, uint64_t total, Store&& store)
{
    uint8_t buffer[4096];
    const int32_t perBuffer = int32_t(sizeof buffer) / unit;
    uint64_t done = 0;
    while (done < total)
    {
        if (!runLength)
        {
            int32_t count = int32_t(std::min<uint64_t>(total - done, uint64_t(perBuffer)));
            int32_t got = stream.Read(buffer, count * unit);
            // Whole units that arrived are kept before the failure is reported.
            store(done, buffer, got / unit, false);
            if (got != count * unit)
                YThrowStreamReadError();
            done += uint64_t(count);
            continue;
        }
        uint8_t header;
        ReadRequired(stream, &header, 1);
        int32_t count = (header & 127) + 1;
        int32_t kept = int32_t(std::min<uint64_t>(total - done, uint64_t(count)));
        if ((header & 128) != 0)
        {
            ReadRequired(stream, buffer, unit);
            store(done, buffer, kept, true);
        }
        else
        {
            int32_t got = stream.Read(buffer, kept * unit);
            store(done, buffer, got / unit, false);
            if (got != kept * unit)
                YThrowStreamReadError();
        }
        done += uint64_t(kept);
    }
}
// Refuses, before the image's storage is made, pixel data that the stream
// cannot hold: total units of unit bytes each, plain or in the fewest bytes
// run-length packets can code them in (one run of 128 units per header byte
// and one unit). A stream that cannot tell what it still holds is read as far
// as it goes.
void RequireUnits(YStream& stream, bool runLength, int32_t unit, uint64_t total)
{
    int64_t most = stream.GetMostRemaining();
    if (most < 0)
        return;
    uint64_t least = runLength ? (total + 127) / 128 * uint64_t(1 + unit) : total * uint64_t(unit);
    if (least > uint64_t(most))
        YThrowStreamReadError();
}
} // namespace

void YBitmap::LoadTGA(YStream& stream, bool withSystemBitmap)
{
    Free();
    uint8_t header[18];
    if (stream.Read(header, sizeof header) != int32_t(sizeof header))
        YThrowInvalidFileContents("No TGA header present.");
    int32_t idLength = header[0];
    bool colourMapped = header[1] != 0;
    bool runLength = (header[2] & 8) != 0;
    uint32_t mapLength = Word(header + 5);
    int32_t mapEntryBits = header[7];
    int32_t width = int32_t(Word(header + 12));
    int32_t height = int32_t(Word(header + 14));
    int32_t depth = header[16];
    bool topFirst = (header[17] & 32) != 0;

    stream.Seek(idLength, YSeekFromCurrent);
    // Only the kinds the reader converts are taken: true colour of 8, 16, 24 or
    // 32 bits, and colour maps of at most 256 entries of 24 or 32 bits with
    // 8-bit indices. Any other would load as a blank picture.
    bool supported =
        colourMapped ? mapLength <= 256 && (mapEntryBits == 24 || mapEntryBits == 32) && depth == 8
                     : depth == 8 || depth == 16 || depth == 24 || depth == 32;
    if (!supported)
        YThrowInvalidFileContents("Invalid TGA header.");
    if (width < 1 || height < 1)
        return;
    uint64_t total = uint64_t(width) * uint64_t(height);
    if (total > MaximumPixels)
        YThrowInvalidFileContents("TGA image is too large.");
    YSize size{width, height};

    if (!colourMapped)
    {
        int32_t unit = depth / 8;
        RequireUnits(stream, runLength, unit, total);
        Create(size, withSystemBitmap);
        YColor* pixels = m_pixels;
        ReadUnits(stream, runLength, unit, total,
                  [&](uint64_t at, const uint8_t* bytes, int32_t count, bool repeat)
                  {
                      for (int32_t i = 0; i < count; ++i)
                          pixels[at + uint64_t(i)] =
                              ConvertPixel(repeat ? bytes : bytes + i * unit, depth);
                  });
    }
    else
    {
        // Entries beyond the map stay transparent black.
        YColor palette[256];
        int32_t unit = mapEntryBits / 8;
        for (uint32_t i = 0; i < mapLength; ++i)
        {
            uint8_t entry[4];
            ReadRequired(stream, entry, unit);
            palette[i] = ConvertPixel(entry, mapEntryBits);
        }
        // Index data the stream cannot hold is refused like pixel data: a header of a
        // few bytes must not make room for an image of 64 MB. Where only a bound is
        // known (compressed) or none, plain index data is taken as far as it goes.
        RequireUnits(stream, runLength, 1, total);
        CreateIndexed(size, palette);
        uint8_t* indices = m_indices;
        if (!runLength)
        {
            // As much of the index data as there is; the rest stays 0.
            stream.Read(indices, int32_t(total));
        }
        else
        {
            ReadUnits(stream, true, 1, total,
                      [&](uint64_t at, const uint8_t* bytes, int32_t count, bool repeat)
                      {
                          if (repeat)
                              std::memset(indices + at, bytes[0], size_t(count));
                          else
                              std::memcpy(indices + at, bytes, size_t(count));
                      });
        }
    }
    if (!topFirst)
        FlipVertical();
    ClipToWhole();
}

void YBitmap::LoadTGAFromResource(YResource& resource, bool withSystemBitmap)
{
    LoadTGA(resource.GetReader(), withSystemBitmap);
}
