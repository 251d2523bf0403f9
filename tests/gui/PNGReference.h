#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/YColor.h"
#include "tests/gui/GuiTestSupport.h"

// PNG files made and read by libpng itself, as the reference the image code
// is checked against.

// An image as its file holds it: per pixel the channel samples at the file's
// depth, in file order (grey; grey, alpha; red, green, blue; red, green,
// blue, alpha; or a palette index).
struct PNGFixture
{
    std::string name;
    int width = 0;
    int height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_...
    int depth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples;
    // Palette images: red, green, blue per entry.
    std::vector<YColor> palette;
    // tRNS: the alphas of the first palette entries, or a grey level (-1: none).
    std::vector<uint8_t> paletteAlphas;
    int transparentGrey = -1;

    int Channels() const;
    // The colour a reader must give pixel (x, y): 16-bit samples by their
    // high byte, lower depths scaled to 0..255, alpha 255 where the file has
    // none, a transparent grey level (compared at 8 bits) at alpha 0.
    YColor Expected(int x, int y) const;
    // The fixture written with libpng's writer.
    Bytes Write() const;
};

// A fixture whose samples run through many values of the depth.
PNGFixture MakeFixture(const std::string& name, int width, int height, int colourType, int depth,
                       bool interlaced = false);

// The file decoded by libpng's simplified reader as B, G, R, A bytes.
struct SimpleImage
{
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<YColor> pixels;
    std::string message;
};
SimpleImage ReadWithLibpng(const Bytes& file);

// Chunk facts of a file, read with libpng's reader.
struct PNGFacts
{
    bool ok = false;
    int colourType = -1;
    int depth = 0;
    int paletteCount = 0;
    bool hasTransparency = false;
    int transparencyCount = 0;
};
PNGFacts InspectWithLibpng(const Bytes& file);

// Hand-made files: the signature, then each chunk with its length and its CRC
// (zlib's crc32), inverted where the chunk asks for a wrong one.
struct PNGChunk
{
    std::string type;
    Bytes data;
    bool wrongCRC = false;
};
Bytes PNGFromChunks(const std::vector<PNGChunk>& chunks);
// The 13 bytes of an IHDR chunk (compression and filter method 0).
Bytes PNGHeaderData(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0);

// A PNG signature and IHDR chunk of any size, then an empty IDAT and IEND,
// with correct CRCs: headers that ask for more than a reader should accept.
Bytes PNGWithHeader(uint32_t width, uint32_t height, int depth, int colourType);
