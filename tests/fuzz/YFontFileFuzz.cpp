// Font files as a style definition carries them, read from memory: the font either refuses
// the bytes or the size with a YException, or gives line measures within a few times the
// size and glyphs whose pixels stay within that bound too, and measures and lays out text
// with them.

#include <algorithm>
#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>

#include "foundation/YException.h"
#include "foundation/YString.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "tests/fuzz/support/YFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t choice = input.TakeByte();
    // Bit 0 bold, bit 1 italic; bits 2 to 4 the size: pixel sizes, or points in 1/64.
    const double sizes[] = {-8, -13, -1, -200, 8, 12.5, 0.5, 300};
    const double height = sizes[(choice >> 2) & 7];
    YFont font;
    try
    {
        font.LoadFromMemory(input.Data(), input.Count());
        font.SetStyle((choice & 1) != 0, (choice & 2) != 0);
        font.SetSize(height, height);
    }
    catch (const YException&)
    {
        return 0;
    }
    const FT_Size_Metrics& metrics = font.GetFace()->size->metrics;
    const int32_t ppem = std::max<int32_t>(std::max(metrics.x_ppem, metrics.y_ppem), 1);
    const int32_t largest = 4 * ppem;
    Y_FUZZ_CHECK(font.LineHeight > 0 && font.LineHeight <= largest);
    Y_FUZZ_CHECK(font.Ascent + font.Descent <= font.LineHeight);

    // Every glyph a text may ask for: ASCII, Latin-1, a few beyond, and the highest code.
    const uint32_t extra[] = {0x20AC, 0xFFFD, 0x1F600, 0x10FFFF, 0xFFFFFFFF};
    auto check = [&](uint32_t code)
    {
        const YGlyph* glyph = font.GetGlyph(code);
        Y_FUZZ_CHECK(glyph != nullptr && glyph->rendered != 0);
        if (glyph->mask != nullptr)
        {
            // The rendered pixels may pass the outline's box by a pixel on each side.
            Y_FUZZ_CHECK_TEXT(glyph->mask->GetWidth() <= largest + 2 &&
                                  glyph->mask->GetHeight() <= largest + 2,
                              ("glyph " + std::to_string(code) + " of " +
                               std::to_string(glyph->mask->GetWidth()) + " x " +
                               std::to_string(glyph->mask->GetHeight()) + " at " +
                               std::to_string(ppem) + " pixels")
                                  .c_str());
        }
        Y_FUZZ_CHECK(glyph->advanceX >= -largest && glyph->advanceX <= largest);
        Y_FUZZ_CHECK(font.GetGlyph(code) == glyph);
    };
    for (uint32_t code = 0; code < 256; ++code)
        check(code);
    for (uint32_t code : extra)
        check(code);

    const YString text = YString::FromWide(u"AB \u00E9\u20AC\tx\ny \U0001F600 z");
    int32_t width = 0, lineHeight = 0;
    font.GetTextSize(text, width, lineHeight);
    Y_FUZZ_CHECK(width >= 0 && lineHeight >= 0);
    int32_t used = 0;
    const int32_t fit = font.GetCharsInWidth(text, 0, -1, 40, used);
    Y_FUZZ_CHECK(fit >= 0 && fit <= text.Length() && used <= 40);
    const int32_t wrap = font.GetWrapLength(text, 0, -1, 40, used);
    Y_FUZZ_CHECK(wrap >= 0 && wrap <= text.Length());
    int32_t laidWidth = 0, laidHeight = 0;
    font.LayOutText(text, 0, 60, 200, laidWidth, laidHeight);
    Y_FUZZ_CHECK(laidWidth >= 0 && laidHeight >= 0);
    return 0;
}
