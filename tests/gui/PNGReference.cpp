/*
 * Builds PNG files from known samples and reads files back through libpng, so that image code can
 * be compared with an independent answer. MakeFixture fills in the samples, Write packs them into
 * rows for libpng's writer, and Expected works out a pixel's colour from the same samples. The
 * chunk functions assemble files byte by byte instead, which allows wrong CRCs and outsized
 * headers. libpng reports errors by longjmp, so the functions that call setjmp leave objects with
 * destructors to their callers.
 */
#include "tests/gui/PNGReference.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <zlib.h>

int PNGFixture::Channels() const
{
    switch (colourType)
    {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette images both hold one sample per pixel.
    default:
        return 1;
    }
}

YColor PNGFixture::Expected(int x, int y) const
{
    const uint16_t* s = samples.data() + size_t(y * width + x) * size_t(Channels());
    auto eight = [this](uint16_t v) -> uint8_t
    {
        // Keeps the high byte without rounding, so 0x12FF becomes 0x12.
        if (depth == 16)
            return uint8_t(v >> 8);
        // Stretches the depth's range over 0..255: at depth 2 the divisor is 3, and the samples 0,
        // 1, 2, 3 give 0, 85, 170, 255.
        if (depth < 8)
            return uint8_t(v * 255 / ((1 << depth) - 1));
        return uint8_t(v);
    };
    switch (colourType)
    {
    case PNG_COLOR_TYPE_GRAY:
    {
        uint8_t g = eight(s[0]);
        // Both sides are reduced to 8 bits first, so at depth 16 a sample of 0x1234 matches a key
        // of 0x12FF.
        bool transparent = transparentGrey >= 0 && g == eight(uint16_t(transparentGrey));
        return YColor{g, g, g, uint8_t(transparent ? 0 : 255)};
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return YColor{eight(s[0]), eight(s[0]), eight(s[0]), eight(s[1])};
    case PNG_COLOR_TYPE_RGB:
        // YColor starts with blue while the file starts with red, hence the descending indices.
        return YColor{eight(s[2]), eight(s[1]), eight(s[0]), 255};
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return YColor{eight(s[2]), eight(s[1]), eight(s[0]), eight(s[3])};
    default:
    {
        YColor c = palette[s[0]];
        // The alpha list may be shorter than the palette; entries past its end are opaque.
        c.alpha = s[0] < paletteAlphas.size() ? paletteAlphas[s[0]] : 255;
        return c;
    }
    }
}

namespace
{
void AppendToBytes(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would use its own, which takes the I/O pointer for a FILE;
// here it points to a vector.
void NoFlush(png_structp)
{
}

// The packed row of a fixture: samples of 8 bits or less MSB first, 16-bit
// samples big-endian.
Bytes PackRow(const PNGFixture& f, int y)
{
    int perPixel = f.Channels();
    size_t count = size_t(f.width) * size_t(perPixel);
    const uint16_t* s = f.samples.data() + size_t(y) * count;
    // Rounds up to whole bytes: 5 samples of 2 bits make 10 bits, and (10 + 7) / 8 = 2 bytes. The
    // zero fill is needed because the low depths OR their bits in.
    Bytes row((count * size_t(f.depth) + 7) / 8, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (f.depth == 16)
        {
            row[2 * i] = uint8_t(s[i] >> 8);
            row[2 * i + 1] = uint8_t(s[i]);
        }
        else if (f.depth == 8)
        {
            row[i] = uint8_t(s[i]);
        }
        else
        {
            // At depth 2, sample 5 starts at bit 10, so it goes into byte 1 shifted left by 8 - 2
            // - 2 = 4. Depths 1, 2 and 4 divide 8, so no sample straddles two bytes.
            size_t bit = i * size_t(f.depth);
            row[bit / 8] |= uint8_t(s[i] << (8 - f.depth - int(bit % 8)));
        }
    }
    return row;
}

// Sets the jump point: every object with a destructor belongs to the caller.
bool WriteFixture(const PNGFixture& f, png_structp png, png_infop info, Bytes& out,
                  std::vector<png_color>& entries, std::vector<png_bytep>& rows)
{
    // A libpng error comes back here with a non-zero value, and the caller still gets to destroy
    // the write struct.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.depth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (f.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
        if (!f.paletteAlphas.empty())
            png_set_tRNS(png, info, f.paletteAlphas.data(), int(f.paletteAlphas.size()), nullptr);
    }
    if (f.colourType == PNG_COLOR_TYPE_GRAY && f.transparentGrey >= 0)
    {
        // For grey images tRNS holds one grey sample at the file's own depth instead of a list of
        // alphas.
        png_color_16 key{};
        key.gray = png_uint_16(f.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}
} // namespace

Bytes PNGFixture::Write() const
{
    Bytes out;
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(PackRow(*this, y));
    // libpng reads the rows through these pointers, several times over when interlacing, so the
    // rows must stay in place until WriteFixture returns.
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    std::vector<png_color> entries;
    for (const YColor& c : palette)
        entries.push_back(png_color{c.red, c.green, c.blue});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool written = WriteFixture(*this, png, info, out, entries, pointers);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written) << name;
    return out;
}

PNGFixture MakeFixture(const std::string& name, int width, int height, int colourType, int depth,
                       bool interlaced)
{
    PNGFixture f;
    f.name = name;
    f.width = width;
    f.height = height;
    f.colourType = colourType;
    f.depth = depth;
    f.interlaced = interlaced;
    uint32_t range = depth == 16 ? 65536u : (1u << depth);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
    {
        // The palette has as many entries as the samples have values, so an index cannot fall
        // outside it; at depth 2 both are 4, at depth 8 both are 16.
        range = std::min<uint32_t>(range, 16);
        for (uint32_t i = 0; i < range; ++i)
            f.palette.push_back(
                YColor{uint8_t(i * 37 + 5), uint8_t(i * 91 + 17), uint8_t(255 - i * 13), 255});
    }
    int channels = f.Channels();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < channels; ++c)
            {
                // At depth 16 the factor makes the low bytes vary too: x = 1 in row 0, channel 0
                // gives 7 * 4099 = 28693, or 0x7015.
                uint32_t v = uint32_t(x * 7 + y * 13 + c * 29) * (depth == 16 ? 4099u : 1u);
                f.samples.push_back(uint16_t(v % range));
            }
        }
    }
    return f;
}

namespace
{
struct Reading
{
    const Bytes* bytes;
    size_t at;
};

void ReadFromBytes(png_structp png, png_bytep data, size_t length)
{
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    // png_error does not return but jumps to InspectFile's setjmp, so the copy below cannot run
    // past the end of the file.
    if (r->at + length > r->bytes->size())
        png_error(png, "short");
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
}

bool InspectFile(png_structp png, png_infop info, PNGFacts& facts, Reading& reading)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reading, ReadFromBytes);
    // Reads the chunks up to the first IDAT; no pixels are decoded, so damaged image data goes
    // unnoticed here.
    png_read_info(png, info);
    facts.colourType = png_get_color_type(png, info);
    facts.depth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &facts.paletteCount) == 0)
        facts.paletteCount = 0;
    facts.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (facts.hasTransparency)
    {
        png_bytep alphas = nullptr;
        png_color_16p key = nullptr;
        png_get_tRNS(png, info, &alphas, &facts.transparencyCount, &key);
    }
    return true;
}
} // namespace

PNGFacts InspectWithLibpng(const Bytes& file)
{
    PNGFacts facts;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reading reading{&file, 0};
    facts.ok = InspectFile(png, info, facts, reading);
    png_destroy_read_struct(&png, &info, nullptr);
    return facts;
}

SimpleImage ReadWithLibpng(const Bytes& file)
{
    SimpleImage result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
    {
        result.message = image.message;
        return result;
    }
    // This format has the byte order of YColor, so libpng can decode straight into the pixel
    // vector.
    image.format = PNG_FORMAT_BGRA;
    result.width = int(image.width);
    result.height = int(image.height);
    result.pixels.resize(size_t(image.width) * image.height);
    // A row stride of 0 asks for rows packed without gaps, which is how the vector was sized.
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0)
    {
        result.message = image.message;
        png_image_free(&image);
        return result;
    }
    result.ok = true;
    return result;
}

Bytes PNGFromChunks(const std::vector<PNGChunk>& chunks)
{
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto number = [&file](uint32_t n)
    {
        // PNG numbers are big-endian: 13 is stored as 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(uint8_t(n >> shift));
    };
    for (const PNGChunk& chunk : chunks)
    {
        // The CRC covers the type and the data but not the length, so these two are joined first.
        Bytes body(chunk.type.begin(), chunk.type.end());
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        number(uint32_t(chunk.data.size()));
        file.insert(file.end(), body.begin(), body.end());
        uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
        number(chunk.wrongCRC ? ~crc : crc);
    }
    return file;
}

Bytes PNGHeaderData(uint32_t width, uint32_t height, int depth, int colourType, int interlace)
{
    Bytes ihdr;
    for (uint32_t v : {width, height})
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(uint8_t(v >> shift));
    }
    ihdr.insert(ihdr.end(), {uint8_t(depth), uint8_t(colourType), 0, 0, uint8_t(interlace)});
    return ihdr;
}

Bytes PNGWithHeader(uint32_t width, uint32_t height, int depth, int colourType)
{
    // Deflating nothing still gives a valid zlib stream, so the IDAT chunk is not zero bytes long.
    return PNGFromChunks({{"IHDR", PNGHeaderData(width, height, depth, colourType)},
                          {"IDAT", Deflated({})},
                          {"IEND", {}}});
}
