// make_mode_icons FONT.ttf OUTPUT.cpp: writes the two mode icons of the signal-generator
// editor, the words "Shape" and "Harmonics" read from bottom to top, as 11 x 50 coverage
// masks in the alpha-mask file form (every tile stored as a block), rendered through the
// GUI's font layer. The output is committed; run this again only to change the pictures:
//
//     build/release/tools/make_mode_icons /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
//         gui/shapes/YSignalGeneratorModeIcons.cpp
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YSize.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"

namespace
{
constexpr int32_t Across = 50; // the word's length, the icon's height
constexpr int32_t Thick = 11;  // the line's height, the icon's width

// The word laid out horizontally at the largest pixel size whose line fits Across x Thick.
std::vector<uint8_t> RenderWord(YFont& font, const char* word)
{
    for (int32_t size = Thick + 2; size > 4; --size)
    {
        font.SetSize(-size, 0);
        std::vector<uint8_t> line(size_t(Across) * Thick, 0);
        int32_t pen = 0, top = Thick, bottom = -1;
        bool fits = true;
        std::vector<std::pair<YGlyph*, int32_t>> placed;
        for (const char* c = word; *c != 0; ++c)
        {
            const uint16_t code = uint16_t(*c);
            YGlyph* glyph = font.GetGlyph(code);
            placed.emplace_back(glyph, pen);
            if (glyph->mask != nullptr)
            {
                top = std::min(top, glyph->top);
                bottom = std::max(bottom, glyph->top + glyph->mask->GetHeight() - 1);
                fits = fits && pen + glyph->left + glyph->mask->GetWidth() <= Across;
            }
            pen += glyph->advanceX;
        }
        if (!fits || bottom - top + 1 > Thick)
            continue;
        // Centred along the line and across it.
        const int32_t shiftX = (Across - pen) / 2;
        const int32_t shiftY = (Thick - (bottom - top + 1)) / 2 - top;
        for (const auto& [glyph, x0] : placed)
        {
            if (glyph->mask == nullptr)
                continue;
            const YSize sides{glyph->mask->GetWidth(), glyph->mask->GetHeight()};
            for (int32_t y = 0; y < sides.height; ++y)
                for (int32_t x = 0; x < sides.width; ++x)
                {
                    const int32_t lx = shiftX + x0 + glyph->left + x, ly = shiftY + glyph->top + y;
                    if (lx >= 0 && lx < Across && ly >= 0 && ly < Thick)
                    {
                        uint8_t& cell = line[size_t(ly) * Across + lx];
                        cell = std::max(cell, glyph->mask->GetCoverage(x, y));
                    }
                }
        }
        return line;
    }
    throw YException("The word does not fit the icon.");
}

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The word turned a quarter turn to the left (read upwards), as an alpha-mask file.
std::vector<uint8_t> MaskFile(const std::vector<uint8_t>& line)
{
    const int32_t width = Thick, height = Across;
    const int32_t tilesAcross = (width + 15) / 16, tilesDown = (height + 15) / 16;
    std::vector<uint8_t> out;
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(uint8_t(tilesAcross));
    out.push_back(0);
    out.push_back(uint8_t(tilesDown));
    out.push_back(0);
    PutWord(out, 0);
    PutWord(out, 0);
    for (int32_t ty = 0; ty < tilesDown; ++ty)
        for (int32_t tx = 0; tx < tilesAcross; ++tx)
        {
            PutWord(out, 1);
            for (int32_t r = 0; r < 16; ++r)
                for (int32_t c = 0; c < 16; ++c)
                {
                    const int32_t x = tx * 16 + c, y = ty * 16 + r;
                    // Icon pixel (x, y) is the line's pixel (height - 1 - y, x).
                    out.push_back(x < width && y < height
                                      ? line[size_t(x) * Across + (height - 1 - y)]
                                      : uint8_t{0});
                }
        }
    for (const char c : std::string("MASK"))
        out.push_back(uint8_t(c));
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_mode_icons FONT.ttf OUTPUT.cpp\n");
        return 2;
    }
    try
    {
        YFont font;
        YFontDescriptor descriptor;
        descriptor.Path = YString::FromAnsi(argv[1]);
        font.LoadFromDescriptor(descriptor);
        std::vector<uint8_t> data;
        for (const char* word : {"Shape", "Harmonics"})
        {
            const std::vector<uint8_t> file = MaskFile(RenderWord(font, word));
            data.insert(data.end(), file.begin(), file.end());
        }
        std::ofstream out(argv[2]);
        out << "// Generated by tools/make_mode_icons.cpp; do not edit.\n"
               "#include \"gui/shapes/YSignalGeneratorModeIcons.h\"\n\n"
               "// \"Shape\", then \"Harmonics\", each read upwards, 11 by 50.\n"
               "extern const uint8_t YSignalGeneratorModeIcons[2 * "
               "YSignalGeneratorModeIconBytes] = {\n";
        char hex[8];
        for (size_t i = 0; i < data.size(); ++i)
        {
            std::snprintf(hex, sizeof hex, "0x%02X,", data[i]);
            out << (i % 16 == 0 ? "    " : " ") << hex << (i % 16 == 15 ? "\n" : "");
        }
        if (data.size() % 16 != 0)
            out << "\n";
        out << "};\n";
        return out.good() ? 0 : 1;
    }
    catch (const YException& e)
    {
        YSharedMemoryBlock text = e.GetMessage().ToAsciiBuffer(true);
        std::fprintf(stderr, "make_mode_icons: %s\n", static_cast<const char*>(text.GetData()));
        return 1;
    }
}
