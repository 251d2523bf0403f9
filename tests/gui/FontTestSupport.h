#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/YString.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"

// The fonts the tests depend on (a Debian package of the build), opened by
// path, so that the machine's installed set plays no part.
inline const char* const DejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const DejaVuSansBoldPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

inline std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void LoadByPath(YFont& font, const char* path)
{
    YFontDescriptor descriptor;
    descriptor.Path = YString::FromAnsi(path);
    font.LoadFromDescriptor(descriptor);
}

// A font that counts its renders.
class CountingFont : public YFont
{
public:
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        ++renders;
        YFont::RenderGlyph(character, glyph);
    }
    int renders = 0;
};

// A font without FreeType: every printable character and blank advances
// by fixed amounts; printable ones have a full rectangular mask.
class FakeFont : public YFont
{
public:
    FakeFont(int32_t lineHeight = 10, int32_t ascent = 8)
    {
        LineHeight = lineHeight;
        Ascent = ascent;
        Descent = lineHeight - ascent;
    }
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        glyph->rendered = 1;
        looked.push_back(character);
        if (character < 9 || (character > 9 && character < 32))
            return;
        glyph->advanceX = character == 32 || character == 9 ? blankAdvance : advance;
        if (character <= 32)
            return;
        glyph->left = maskLeft;
        glyph->top = maskTop;
        glyph->mask = new YAlphaMask();
        glyph->mask->SetSize(maskWidth, maskHeight);
        for (int32_t y = 0; y < maskHeight; ++y)
            for (int32_t x = 0; x < maskWidth; ++x)
                glyph->mask->SetCoverage(x, y, coverage(x, y));
        glyph->mask->BuildSpans();
    }

    int32_t advance = 5;
    int32_t blankAdvance = 5;
    int32_t maskLeft = 1;
    int32_t maskTop = 2;
    int32_t maskWidth = 3;
    int32_t maskHeight = 4;
    std::function<uint8_t(int32_t, int32_t)> coverage = [](int32_t, int32_t)
    { return uint8_t(255); };
    std::vector<uint32_t> looked;
};
