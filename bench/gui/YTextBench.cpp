/*
 * Times glyph rendering and paragraph drawing of a YFont, each beside a library doing comparable
 * work in the same run. Both benchmarks load one face through LoadFont at size 13. The first times
 * FreeType before the benchmark loop and divides its own time per iteration by that figure. The
 * second lays the text out once, fills pixman's glyph cache from the font's own masks, and then
 * hands two drawing callbacks to MeasureBesidePixman, so neither layout nor cache filling for
 * pixman is timed.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "gui/kernels/YTextLayout.h"

namespace
{

// Both LoadFont and FT_New_Face open this path, so the two renderers work from the same outlines.
const char* const FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void LoadFont(YFont& font, double size)
{
    YFontDescriptor descriptor;
    descriptor.Path = YString::FromAnsi(FontPath);
    font.LoadFromDescriptor(descriptor);
    font.SetSize(size, 0);
}

// The 95 printable ASCII glyphs rendered into an empty cache, beside
// FreeType loading and rendering them with the same flags: "ratio" is ours
// over FreeType's time.
void BM_RenderAsciiGlyphs(benchmark::State& state)
{
    YFont font;
    LoadFont(font, 13);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, FontPath, 0, &face);
    // The height is in 26.6 fixed point, so 13 * 64 = 832 means 13 points; a resolution of 0
    // selects 72 dpi, where a point is one pixel.
    FT_Set_Char_Size(face, 0, 13 * 64, 0, 0);
    double freetype = MedianSeconds(
        [&]
        {
            // Each load overwrites the face's single glyph slot, so every pass renders all the
            // characters again.
            for (FT_ULong c = 32; c < 127; ++c)
                FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        });
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // Without this, later iterations would find the glyphs of the first one cached and time
        // only lookups.
        font.ClearGlyphCache();
        for (uint16_t c = 32; c < 127; ++c)
            benchmark::DoNotOptimize(font.GetGlyph(c));
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] = elapsed.count() / double(state.iterations()) / freetype;
    state.counters["freetype_us"] = freetype * 1e6;
    // Codes 32 to 126 make 127 - 32 = 95 glyphs per iteration.
    state.SetItemsProcessed(state.iterations() * 95);
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// A cached paragraph of 1000 characters drawn with Alphablend, beside
// pixman compositing the same glyph masks from its glyph cache at positions
// that wrap character by character.
void BM_DrawParagraph(benchmark::State& state)
{
    Canvas canvas;
    YFont font;
    LoadFont(font, 13);
    std::u16string chars;
    const char* words = "Sphinx of black quartz, judge my vow. ";
    // The inner check cuts the last copy short: 26 copies of 38 characters give 988, and 12 more
    // reach 1000.
    while (chars.size() < 1000)
        for (const char* p = words; *p != 0 && chars.size() < 1000; ++p)
            chars.push_back(char16_t(*p));
    const YString text = YString::FromWide(chars.data(), int32_t(chars.size()));
    const YColor colour{230, 200, 40, 220};

    pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
    std::vector<pixman_image_t*> images;
    std::vector<pixman_glyph_t> glyphs;
    int32_t x = 0, y = 0;
    // pixman accepts insertions only while the cache is frozen, and evicts no entry while these
    // pointers are gathered.
    pixman_glyph_cache_freeze(cache);
    for (char16_t ch : chars)
    {
        uint16_t c = ch;
        const YGlyph* glyph = font.GetGlyph(c);
        int32_t advance = font.CharSpacing + glyph->advanceX;
        if (x + advance > Canvas::Side)
        {
            x = 0;
            y += font.LineHeight;
        }
        // A glyph without a mask draws nothing but still advances x.
        if (glyph->mask != nullptr)
        {
            const void* cached =
                pixman_glyph_cache_lookup(cache, nullptr, reinterpret_cast<void*>(uintptr_t(c)));
            if (cached == nullptr)
            {
                const YAlphaMask& mask = *glyph->mask;
                pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, mask.GetWidth(),
                                                                 mask.GetHeight(), nullptr, 0);
                auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
                // The stride is in bytes and rows are padded to four, so a mask 7 wide has a
                // stride of 8.
                int stride = pixman_image_get_stride(image);
                for (int32_t my = 0; my < mask.GetHeight(); ++my)
                    for (int32_t mx = 0; mx < mask.GetWidth(); ++mx)
                        bits[my * stride + mx] = mask.GetCoverage(mx, my);
                images.push_back(image);
                // pixman subtracts the origin from the position, hence the negation: with left 1
                // and x 10 the mask starts at 11.
                cached =
                    pixman_glyph_cache_insert(cache, nullptr, reinterpret_cast<void*>(uintptr_t(c)),
                                              -glyph->left, -glyph->top, image);
            }
            glyphs.push_back(pixman_glyph_t{x, y, cached});
        }
        x += advance;
    }
    pixman_glyph_cache_thaw(cache);
    pixman_image_t* solid = Solid(colour);
    MeasureBesidePixman(
        state,
        [&]
        {
            canvas.drawer.AlignedTextOut(&font,
                                         YRectangle{0, 0, Canvas::Side - 1, Canvas::Side - 1}, text,
                                         0, colour, YColorOp::Alphablend);
        },
        [&]
        {
            // The glyphs are gathered in an a8 mask first, through which the solid colour is then
            // composited once.
            pixman_composite_glyphs(PIXMAN_OP_OVER, solid, canvas.image, PIXMAN_a8, 0, 0, 0, 0, 0,
                                    0, Canvas::Side, Canvas::Side, cache, int(glyphs.size()),
                                    glyphs.data());
        },
        int64_t(chars.size()));
    pixman_image_unref(solid);
    for (pixman_image_t* image : images)
        pixman_image_unref(image);
    pixman_glyph_cache_destroy(cache);
}

} // namespace

BENCHMARK(BM_RenderAsciiGlyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawParagraph)->Unit(benchmark::kMicrosecond);
