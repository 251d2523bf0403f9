/*
 * Tests font loading, sizing, styling, glyph rendering and glyph caching, mostly against FreeType
 * driven directly as a reference. A font is loaded, given an optional style and a size, and then
 * asked for glyphs; changing the size or style empties the cache, so later requests render anew.
 * Further tests feed damaged or patched font bytes, impossible sizes and hand-made bitmaps, and
 * check both the reported error and the state the font is left in. FreeType's 26.6 values are
 * divided by 64 to compare them with the font's whole pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"

namespace
{

// FreeType straight, with a library of its own: the reference for what the
// font renders.
class FreeTypeReference
{
public:
    // The height is in 26.6 units, so 13 pixels are passed as 13 * 64 = 832. Zero width follows
    // the height and zero resolution means 72 dpi, where one point is one pixel.
    FreeTypeReference(const char* path, FT_F26Dot6 height, const FT_Matrix* matrix)
    {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path, 0, &m_face), 0);
        EXPECT_EQ(FT_Set_Char_Size(m_face, 0, height, 0, 0), 0);
        if (matrix != nullptr)
        {
            // FT_Set_Transform wants a pointer to a non-const matrix and stores the values in the
            // face, so a local copy is enough.
            FT_Matrix copy = *matrix;
            FT_Set_Transform(m_face, &copy, nullptr);
        }
    }
    ~FreeTypeReference()
    {
        // The face has to go first: closing the library destroys the faces still open in it, and
        // m_face would then dangle.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // Returns the face's single glyph slot, which the next Load overwrites. A result has to be
    // used before another character is loaded.
    FT_GlyphSlot Load(uint32_t c)
    {
        EXPECT_EQ(FT_Load_Char(m_face, c, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT), 0);
        return m_face->glyph;
    }
    FT_Face Face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Gives an empty string when the glyphs agree, otherwise the first difference found. A missing
// mask counts as a difference, so it suits characters with ink and not blanks.
std::string Difference(const YGlyph& glyph, FT_GlyphSlot slot, int32_t ascent)
{
    const FT_Bitmap& b = slot->bitmap;
    // FreeType measures bitmap_top upwards from the baseline, while the glyph's top counts down
    // from the top of the line: with an ascent of 13 and a bitmap_top of 10 it is 3.
    if (glyph.advanceX != slot->advance.x / 64 || glyph.left != slot->bitmap_left ||
        glyph.top != ascent - slot->bitmap_top)
        return "placement differs";
    if (glyph.mask == nullptr)
        return "no mask";
    if (glyph.mask->GetWidth() != int32_t(b.width) || glyph.mask->GetHeight() != int32_t(b.rows))
        return "size differs";
    // Rows of the FreeType bitmap are pitch bytes apart, which may be more than the width, so the
    // row offset uses the pitch.
    for (int32_t y = 0; y < int32_t(b.rows); ++y)
        for (int32_t x = 0; x < int32_t(b.width); ++x)
            if (glyph.mask->GetCoverage(x, y) != b.buffer[y * b.pitch + x])
                return "coverage differs at " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

TEST(YFont, GlyphMasksEqualFreeTypesOwnRenderingInEveryStyle)
{
    struct Case
    {
        const char* name;
        bool bold;
        bool italic;
        // In 16.16 fixed point, ordered xx, xy, yx, yy. 0x10000 is 1, 0x14000 is 1.25 and widens
        // by a quarter, and 0x4000 as xy shifts a point right by a quarter of its height.
        FT_Matrix matrix;
    };
    const Case cases[] = {
        {"regular", false, false, {0x10000, 0, 0, 0x10000}},
        {"bold by widening", true, false, {0x14000, 0, 0, 0x10000}},
        {"italic by shear", false, true, {0x10000, 0x4000, 0, 0x10000}},
        {"bold italic", true, true, {0x14000, 0x4000, 0, 0x10000}},
    };
    // U+1F600 lies beyond 16 bits: the font is asked for the whole code point.
    const std::u32string text = U"AgWj@%&Qy1ÄßŁ\U0001F600";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YFont font;
        LoadByPath(font, DejaVuSansPath);
        font.SetStyle(c.bold, c.italic);
        font.SetSize(13, 0);
        FreeTypeReference reference(DejaVuSansPath, 13 * 64, &c.matrix);
        EXPECT_EQ(font.Ascent, reference.Face()->size->metrics.ascender / 64);
        for (char32_t ch : text)
        {
            uint32_t code = ch;
            const YGlyph* glyph = font.GetGlyph(code);
            EXPECT_EQ(Difference(*glyph, reference.Load(code), font.Ascent), "") << int(code);
            // Difference has already reported a missing mask, but the loops below dereference it,
            // so the test has to stop here.
            ASSERT_NE(glyph->mask, nullptr);
            // The run list covers exactly the non-zero pixels.
            int32_t covered = 0, listed = 0;
            for (int32_t y = 0; y < glyph->mask->GetHeight(); ++y)
                for (int32_t x = 0; x < glyph->mask->GetWidth(); ++x)
                    covered += glyph->mask->GetCoverage(x, y) != 0;
            ASSERT_NE(glyph->mask->GetSpans(), nullptr);
            // Both ends of a span are inclusive: first 3 and last 5 are three pixels, hence the +
            // 1.
            for (const YAlphaMaskSpan& span : *glyph->mask->GetSpans())
                listed += span.last - span.first + 1;
            EXPECT_EQ(listed, covered) << int(code);
        }
    }
}

TEST(YFont, BlankHasAnAdvanceAndNoMaskAndUnknownCharactersAreEmpty)
{
    YFont font;
    LoadByPath(font, DejaVuSansPath);
    font.SetSize(13, 0);
    FreeTypeReference reference(DejaVuSansPath, 13 * 64, nullptr);
    uint16_t blank = 32;
    const YGlyph* glyph = font.GetGlyph(blank);
    // A glyph without a mask still counts as rendered; otherwise the blank would be rendered again
    // on each request.
    EXPECT_EQ(glyph->rendered, 1);
    EXPECT_EQ(glyph->mask, nullptr);
    EXPECT_EQ(glyph->advanceX, reference.Load(32)->advance.x / 64);
    EXPECT_GT(glyph->advanceX, 0);

    // No face: every glyph is empty, rendered and cached.
    YFont empty;
    uint16_t a = 'a';
    const YGlyph* none = empty.GetGlyph(a);
    EXPECT_EQ(none->rendered, 1);
    EXPECT_EQ(none->mask, nullptr);
    EXPECT_EQ(none->advanceX, 0);
    // The same pointer comes back, so the empty glyph was cached and not made a second time.
    EXPECT_EQ(empty.GetGlyph(a), none);
}

TEST(YFont, GlyphsRenderOnceUntilSizeOrStyleChanges)
{
    CountingFont font;
    LoadByPath(font, DejaVuSansPath);
    font.SetSize(13, 0);
    // 97 and 161 lie 64 apart and so fall into the same cache bucket. A lookup that stopped at the
    // bucket without comparing codes would return the wrong glyph.
    uint16_t a = 'a', b = 'a' + 64;
    const YGlyph* first = font.GetGlyph(a);
    EXPECT_EQ(font.GetGlyph(a), first);
    font.GetGlyph(b);
    // Three requests, two renders: the second one for 'a' came from the cache.
    EXPECT_EQ(font.renders, 2);
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 2);

    font.SetSize(20, 0);
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 0);
    // The earlier glyph pointers are not used past this point, because SetSize has emptied the
    // cache. Asking for 'a' again adds one render to the two before.
    font.GetGlyph(a);
    EXPECT_EQ(font.renders, 3);
    font.SetStyle(false, true);
    font.GetGlyph(a);
    EXPECT_EQ(font.renders, 4);
    // Loading the font from itself as the descriptor must also drop the cached glyphs.
    font.LoadFromDescriptor(font);
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 0);
}

TEST(YFont, CacheBucketsStaySortedByCode)
{
    // No face is loaded. Empty glyphs are cached like drawn ones, which is enough to test the
    // order of the codes.
    YFont font;
    // Codes are spread by their remainder modulo 64. 8, 72, 136, 200 and 328 all leave 8 and share
    // a bucket, while 9 and 73 leave 9. They are added out of order, so that the bucket has to
    // sort them.
    const uint16_t codes[] = {200, 8, 72, 136, 8 + 64 * 5, 9, 73};
    for (uint16_t code : codes)
        font.GetGlyph(code);
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 7);
    const YList<YKeyedEntry>& bucket = font.GetGlyphCache().GetBucket(8);
    std::vector<uint16_t> keys;
    for (const YKeyedEntry& entry : bucket)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<uint16_t>{8, 72, 136, 200, 328}));
    for (uint16_t code : codes)
        EXPECT_EQ(font.GetGlyphCache().Find(code), font.GetGlyph(code));
}

TEST(YFont, InsertSortedPutsANewKeyBeforeEqualOnes)
{
    YList<YKeyedEntry> bucket;
    YGlyph g1, g5, g9, added;
    for (auto entry : {YKeyedEntry{1, &g1}, YKeyedEntry{5, &g5}, YKeyedEntry{9, &g9}})
        bucket.Add(entry);
    // The result is the index at which the entry went in. Keys 1, 5, 9 become 1, 5, 5, 9 with the
    // new 5 at index 1 and the old one moved to 2.
    EXPECT_EQ(YGlyphCache::InsertSorted(bucket, YKeyedEntry{5, &added}), 1);
    ASSERT_EQ(bucket.Count(), 4);
    EXPECT_EQ(bucket[1].value, &added);
    EXPECT_EQ(bucket[2].value, &g5);
    EXPECT_EQ(bucket[3].key, 9);
    // A key above all others is appended, so the index equals the former count of 4.
    EXPECT_EQ(YGlyphCache::InsertSorted(bucket, YKeyedEntry{10, &added}), 4);
    YList<YKeyedEntry> empty;
    EXPECT_EQ(YGlyphCache::InsertSorted(empty, YKeyedEntry{3, &added}), 0);
}

TEST(YFont, SizesFollowFreeTypesCharacterAndPixelSizes)
{
    struct Case
    {
        double height, width;
        // Horizontal first, the reverse of height and width above: height 20 with width 10 expects
        // 10 and 20.
        FT_UShort xPpem, yPpem;
    };
    // Positive sizes are points at 72 dpi, negative ones pixels. A zero width follows the height,
    // half a point is raised to one pixel per em, and fractions of negative sizes are cut off:
    // -9.7 and -14.2 give 9 and 14.
    const Case cases[] = {
        {12, 0, 12, 12},  {-12, -12, 12, 12},   {0.5, 0.5, 1, 1},
        {20, 10, 10, 20}, {-9.7, -14.2, 14, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.height) + " x " + std::to_string(c.width));
        YFont font;
        LoadByPath(font, DejaVuSansPath);
        // Loading a face sets no metrics; they appear with the first SetSize.
        EXPECT_EQ(font.LineHeight, 0);
        font.SetSize(c.height, c.width);
        const FT_Size_Metrics& m = font.GetFace()->size->metrics;
        EXPECT_EQ(m.x_ppem, c.xPpem);
        EXPECT_EQ(m.y_ppem, c.yPpem);
        EXPECT_EQ(font.Ascent, m.ascender / 64);
        // FreeType gives the descender as negative, below the baseline. The font keeps it
        // positive: -192 / 64 = -3 becomes 3.
        EXPECT_EQ(font.Descent, -(m.descender / 64));
        // The face's own line height may be smaller than ascent plus descent, so the larger of the
        // two counts and neighbouring lines don't overlap.
        EXPECT_EQ(font.LineHeight, std::max<int32_t>(font.Ascent + font.Descent, m.height / 64));
        // The size is kept as it was asked for, sign and fraction included, and not as the rounded
        // size FreeType settled on.
        EXPECT_EQ(font.Height, c.height);
        EXPECT_EQ(font.Width, c.width);
    }
}

TEST(YFont, LoadingFromMemoryNamesTheFaceLikeLoadingByPath)
{
    struct Case
    {
        const char* path;
        const char* name;
        uint8_t style;
    };
    const Case cases[] = {
        // Styles other than regular, italic and bold name a face of their own.
        {DejaVuSansPath, "DejaVu Sans Book", 0},
        {DejaVuSansBoldPath, "DejaVu Sans", YFontDescriptor::Bold},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf", "DejaVu Sans ExtraLight", 0},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf", "DejaVu Sans Bold Oblique",
         YFontDescriptor::Bold | YFontDescriptor::Italic},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes = FileBytes(c.path);
        // The cases rely on the DejaVu fonts being installed; an unreadable file ends the test
        // here instead of showing up as a load failure.
        ASSERT_FALSE(bytes.empty());
        YFont memory;
        memory.LoadFromMemory(bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(Ascii(memory.Name), c.name);
        EXPECT_EQ(memory.Style, c.style);
        // A font from memory has no path, while its name and style must match those of the same
        // face loaded from its file.
        EXPECT_TRUE(memory.Path.IsEmpty());
        YFont file;
        LoadByPath(file, c.path);
        EXPECT_EQ(Ascii(file.Name), c.name);
        EXPECT_EQ(Ascii(file.Path), c.path);
        memory.SetSize(11, 0);
        file.SetSize(11, 0);
        uint16_t g = 'g';
        EXPECT_EQ(memory.GetGlyph(g)->advanceX, file.GetGlyph(g)->advanceX);
    }
}

TEST(YFont, SynthesisedStyleAddsOnlyWhatTheFaceLacks)
{
    YFont bold;
    LoadByPath(bold, DejaVuSansBoldPath);
    bold.SetSize(13, 0);
    uint16_t h = 'H';
    int32_t natural = bold.GetGlyph(h)->advanceX;
    bold.SetStyle(true, false); // already bold: no widening
    EXPECT_EQ(bold.GetGlyph(h)->advanceX, natural);
    bold.SetStyle(false, true);
    // The bold flag stays although false was passed, because it belongs to the face itself.
    // SetStyle adds to the face's style and takes nothing away.
    EXPECT_EQ(bold.Style, YFontDescriptor::Bold | YFontDescriptor::Italic);
    bold.SetStyle(false, false); // a synthesised style stays
    EXPECT_EQ(bold.Style, YFontDescriptor::Bold | YFontDescriptor::Italic);
    // Loading again goes back to the style of the face, which is how a synthesised italic is
    // dropped.
    LoadByPath(bold, DejaVuSansBoldPath);
    EXPECT_EQ(bold.Style, YFontDescriptor::Bold);
}

// The sentence FreeType's own answer to the bytes calls for.
std::string OpenFailure(const void* data, int32_t size)
{
    // Asks FreeType itself whether the bytes are an unknown format or a broken font, so the
    // expected sentence follows the installed library and is not fixed here. The bytes must be
    // ones it refuses; a successful open fails the test.
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), size, 0, &face);
    EXPECT_NE(error, 0);
    FT_Done_FreeType(library);
    return error == FT_Err_Unknown_File_Format ? "Invalid file contents. Unknown font file format."
                                               : "Invalid file contents. Invalid font file format.";
}

TEST(YFont, FailuresGiveTheirSentences)
{
    struct Case
    {
        const char* name;
        std::function<void(YFont&)> act;
        std::string message;
        int32_t code;
    };
    // The static arrays can be named inside the lambdas without a capture. The font bytes below
    // are a local vector, so the lambdas that use them capture by reference.
    static const char text[] = "This is not a font file, only some text.";
    static const uint8_t zeros[64] = {};
    std::vector<uint8_t> real = FileBytes(DejaVuSansPath);
    const std::string invalid = "Invalid file contents. Invalid font file format.";
    // The case above 64 MiB claims far more bytes than the vector holds, so the size has to be
    // refused before any data beyond it is read. The same goes for the null pointer with a length
    // of 100.
    const Case cases[] = {
        {"text in memory", [](YFont& f) { f.LoadFromMemory(text, int32_t(sizeof text)); },
         OpenFailure(text, int32_t(sizeof text)), 256},
        {"zeros in memory", [](YFont& f) { f.LoadFromMemory(zeros, int32_t(sizeof zeros)); },
         OpenFailure(zeros, int32_t(sizeof zeros)), 256},
        {"cut font in memory", [&](YFont& f) { f.LoadFromMemory(real.data(), 200); },
         OpenFailure(real.data(), 200), 256},
        {"no bytes", [](YFont& f) { f.LoadFromMemory(text, 0); }, invalid, 256},
        {"no data", [](YFont& f) { f.LoadFromMemory(nullptr, 100); }, invalid, 256},
        {"above 64 MiB",
         [&](YFont& f) { f.LoadFromMemory(real.data(), YFont::MaximumMemorySize + 1); }, invalid,
         256},
        {"missing file", [](YFont& f) { LoadByPath(f, "/nonexistent/font.ttf"); }, invalid, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YFont font;
        // A good face is loaded first, so that each failure also shows what becomes of the face
        // that was open before.
        LoadByPath(font, DejaVuSansPath);
        font.SetSize(13, 0);
        try
        {
            c.act(font);
            // Records a failure without throwing, so the handler below doesn't take it for the
            // expected exception.
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), c.message);
            EXPECT_EQ(e.GetCode(), c.code);
        }
        // The previous face was closed first.
        EXPECT_EQ(font.GetFace(), nullptr);
    }
}

TEST(YFont, RefusedSizeKeepsThePreviousMetrics)
{
    struct Case
    {
        const char* name;
        bool unload;
        double height, width;
    };
    // Not-a-number is neither above nor below any limit, so it needs a case apart from the large
    // values. A signed 26.6 value in 32 bits ends near 33.5 million, well short of 1e9.
    const Case cases[] = {
        {"no face", true, 20, 0},
        {"not a number", false, std::nan(""), 0},
        {"beyond 26.6", false, 1e9, 1e9},
        {"beyond 26.6 in pixels", false, -1e12, -12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YFont font;
        LoadByPath(font, DejaVuSansPath);
        font.SetSize(13, 0);
        // Taken before the optional Unload, so the no-face case also shows that unloading leaves
        // the metrics alone.
        int32_t lineHeight = font.LineHeight;
        if (c.unload)
            font.Unload();
        try
        {
            font.SetSize(c.height, c.width);
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "Unable to accept required font size.");
            EXPECT_EQ(e.GetCode(), 0);
        }
        EXPECT_EQ(font.LineHeight, lineHeight);
        EXPECT_EQ(font.Height, 13);
    }
}

// A signed 16-bit field of a TrueType table: the table's tag, the field's offset in it.
struct FontField
{
    // The tag is compared over exactly four bytes, so it must have four characters, as "OS/2"
    // does.
    const char* table;
    uint32_t offset;
    int16_t value;
};

// The font file's bytes with fields of its tables replaced. The checksums stay as
// they were: FreeType does not check them.
std::vector<uint8_t> PatchedFont(std::vector<uint8_t> bytes, const std::vector<FontField>& fields)
{
    // Reads size bytes as a big-endian number, the order used in font files: 0x01 0x02 gives 258.
    // Going through at() turns a read past the end into an exception.
    auto read = [&bytes](size_t at, int size)
    {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | bytes.at(at + i);
        return value;
    };
    const uint32_t tables = read(4, 2);
    for (const FontField& field : fields)
    {
        bool found = false;
        for (uint32_t i = 0; i < tables && !found; ++i)
        {
            // The table directory starts at byte 12 with 16 bytes per record, so record 2 is at
            // 44. A record opens with the tag and holds the table's own offset 8 bytes in.
            size_t record = 12 + 16 * size_t{i};
            if (std::memcmp(&bytes.at(record), field.table, 4) != 0)
                continue;
            size_t at = read(record + 8, 4) + field.offset;
            // Writes the high byte first. The cast to unsigned keeps the bit pattern of negative
            // values: -4 is 0xFFFC and is stored as 0xFF, 0xFC.
            bytes.at(at) = static_cast<uint8_t>(static_cast<uint16_t>(field.value) >> 8);
            bytes.at(at + 1) = static_cast<uint8_t>(field.value);
            found = true;
        }
        // A tag that is not in the font would leave the bytes unpatched and the case would test
        // nothing, so it is reported.
        EXPECT_TRUE(found) << field.table;
    }
    // The bytes were taken by value, so the caller's font stays unpatched for the next case.
    return bytes;
}

TEST(YFont, AFaceScaledFarBeyondTheAskedSizeIsRefused)
{
    // DejaVu Sans draws on a 2048-unit em. Told that the em is 16 units, FreeType scales
    // everything 128 times: 13 pixels asked make lines and glyphs of more than 1500. With
    // its line metrics brought down to the small em as well, the lines pass and only the
    // glyphs are out of scale.
    const std::vector<FontField> smallEm = {{"head", 18, 16}};
    std::vector<FontField> smallEmAndLines = smallEm;
    // Ascent 15 and descent 4 make 19 units on an em of 16, about 15.4 pixels at size 13. The
    // descent is -4 where the table stores it as a signed distance, but 4 in the last field, which
    // counts downwards.
    for (FontField line : std::vector<FontField>{{"hhea", 4, 15},
                                                 {"hhea", 6, -4},
                                                 {"hhea", 8, 0},
                                                 {"OS/2", 68, 15},
                                                 {"OS/2", 70, -4},
                                                 {"OS/2", 72, 0},
                                                 {"OS/2", 74, 15},
                                                 {"OS/2", 76, 4}})
        smallEmAndLines.push_back(line);
    struct Case
    {
        const char* name;
        std::vector<FontField> fields;
        FT_UShort unitsPerEm;
        bool sizeRefused;
        // Looked at only when the size was accepted; a refused size ends the round before any
        // glyph is asked for.
        bool glyphsDrawn;
    };
    const Case cases[] = {
        {"as installed", {}, 2048, false, true},
        {"a 16-unit em", smallEm, 16, true, false},
        {"a 16-unit em with lines to match", smallEmAndLines, 16, false, false},
    };
    const std::vector<uint8_t> installed = FileBytes(DejaVuSansPath);
    ASSERT_FALSE(installed.empty());
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = PatchedFont(installed, c.fields);
        // Both signs are tried because a positive size is set as a character size and a negative
        // one as pixels, and the limit has to hold either way.
        for (double size : {13.0, -13.0})
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
            YFont font;
            font.LoadFromMemory(bytes.data(), int32_t(bytes.size()));
            // Confirms that the patch reached the face, so that a refusal below is due to the
            // changed em.
            ASSERT_EQ(font.GetFace()->units_per_EM, c.unitsPerEm);
            bool refused = false;
            try
            {
                font.SetSize(size, size < 0 ? size : 0);
            }
            catch (const YException& e)
            {
                refused = true;
                EXPECT_EQ(Ascii(e.GetMessage()), "Unable to accept required font size.");
            }
            ASSERT_EQ(refused, c.sizeRefused);
            if (refused)
            {
                // This font never had an accepted size, so its metrics are still the zeros it
                // started with.
                EXPECT_EQ(font.LineHeight, 0);
                EXPECT_EQ(font.Height, 0);
                continue;
            }
            // Four times the asked size, 52 pixels, bounds the lines here and the glyphs below. At
            // 128 times the scale, an em would be 1664 pixels.
            EXPECT_LE(font.LineHeight, 4 * 13);
            for (char16_t ch : std::u16string(u"W@gj"))
            {
                uint16_t code = ch;
                const YGlyph* glyph = font.GetGlyph(code);
                // A glyph out of scale is marked as rendered like a drawn one, but has no mask and
                // no advance; it raises no exception.
                EXPECT_EQ(glyph->rendered, 1);
                if (!c.glyphsDrawn)
                {
                    EXPECT_EQ(glyph->mask, nullptr) << char(ch);
                    EXPECT_EQ(glyph->advanceX, 0) << char(ch);
                    continue;
                }
                ASSERT_NE(glyph->mask, nullptr) << char(ch);
                EXPECT_LE(glyph->mask->GetWidth(), 4 * 13) << char(ch);
                EXPECT_LE(glyph->mask->GetHeight(), 4 * 13) << char(ch);
                EXPECT_GT(glyph->advanceX, 0) << char(ch);
            }
        }
    }
}

TEST(YFont, BitmapsCopyByPixelModeAndSignedPitch)
{
    // Two rows of three pixels: 10 20 30 on top, 40 50 60 below.
    uint8_t grey[] = {10, 20, 30, 0xEE, 40, 50, 60, 0xEE};
    // The same rows in reverse memory order. With pitch -4 the top row starts at -pitch * (rows -
    // 1) = 4 bytes into the buffer. The 0xEE bytes pad each row and would show up in the result if
    // the width were ignored.
    uint8_t greyUpwards[] = {40, 50, 60, 0xEE, 10, 20, 30, 0xEE};
    // One bit a pixel: 101 on top, 011 below.
    uint8_t mono[] = {0xA0, 0xFF, 0x60, 0xFF};
    // The leftmost pixel is the highest bit: 0xA0 is 1010 0000 and gives 101, 0x60 is 0110 0000
    // and gives 011. A set bit becomes coverage 255, and the 0xFF bytes are padding.
    uint8_t monoUpwards[] = {0x60, 0xFF, 0xA0, 0xFF};
    const std::vector<uint8_t> greyRows = {10, 20, 30, 40, 50, 60};
    const std::vector<uint8_t> monoRows = {255, 0, 255, 0, 255, 255};
    struct Case
    {
        const char* name;
        uint8_t* buffer;
        int pitch;
        unsigned char mode;
        std::vector<uint8_t> expected; // empty: no mask
    };
    const Case cases[] = {
        {"grey", grey, 4, FT_PIXEL_MODE_GRAY, greyRows},
        {"grey bottom row first", greyUpwards, -4, FT_PIXEL_MODE_GRAY, greyRows},
        {"one bit", mono, 2, FT_PIXEL_MODE_MONO, monoRows},
        {"one bit bottom row first", monoUpwards, -2, FT_PIXEL_MODE_MONO, monoRows},
        {"sub-pixel", grey, 4, FT_PIXEL_MODE_LCD, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FT_Bitmap bitmap{};
        bitmap.rows = 2;
        bitmap.width = 3;
        bitmap.pitch = c.pitch;
        bitmap.pixel_mode = c.mode;
        // The buffer is the first byte in memory: the bottom row when the pitch is negative.
        bitmap.buffer = c.buffer;
        // The caller owns the mask it gets back. It is null for a pixel mode that isn't converted,
        // such as the sub-pixel case.
        std::unique_ptr<YAlphaMask> mask(YMaskFromFreeTypeBitmap(bitmap));
        if (c.expected.empty())
        {
            EXPECT_EQ(mask, nullptr);
            continue;
        }
        ASSERT_NE(mask, nullptr);
        std::vector<uint8_t> got;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                got.push_back(mask->GetCoverage(x, y));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(YFont, NamesReadAsUtf8OrElseLatin1)
{
    // Bytes that are not valid UTF-8 are read as Latin-1 as a whole. In "Half" the first two bytes
    // of a three-byte sequence lack the third, so they become the two characters U+00E6 and
    // U+0097.
    const std::pair<const char*, std::u16string> cases[] = {
        {"Caf\xC3\xA9 Sans", u"Café Sans"},
        {"Caf\xE9 Sans", u"Café Sans"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"日本"},
        {"Half \xE6\x97", u"Half \u00E6\u0097"},
        {"", u""},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Chars(YFontNameFromBytes(bytes)), expected) << bytes;
}

} // namespace

namespace
{

// A bitmap-only face, one bit per pixel: rows of 10 pixels take two bytes.
const char OneBitFont[] = "STARTFONT 2.1\n"
                          "FONT -test-dots-medium-r-normal--10-100-72-72-c-100-iso10646-1\n"
                          "SIZE 10 72 72\n"
                          "FONTBOUNDINGBOX 10 3 0 0\n"
                          "STARTPROPERTIES 5\n"
                          "PIXEL_SIZE 10\n"
                          "FONT_ASCENT 3\n"
                          "FONT_DESCENT 0\n"
                          "CHARSET_REGISTRY \"ISO10646\"\n"
                          "CHARSET_ENCODING \"1\"\n"
                          "ENDPROPERTIES\n"
                          "CHARS 1\n"
                          "STARTCHAR A\n"
                          "ENCODING 65\n"
                          "SWIDTH 1000 0\n"
                          "DWIDTH 11 0\n"
                          "BBX 10 3 0 0\n"
                          "BITMAP\n"
                          "FFC0\n"
                          "8040\n"
                          "AA80\n"
                          "ENDCHAR\n"
                          "ENDFONT\n";

TEST(YFont, OneBitGlyphsExpandToFullCoverage)
{
    YFont font;
    // The - 1 leaves out the string's terminating zero, which is not part of the font.
    font.LoadFromMemory(OneBitFont, int32_t(sizeof OneBitFont - 1));
    // A bitmap-only face can't be scaled, so the size asked for has to match the 10 pixels it was
    // made for.
    font.SetSize(-10, -10);
    uint16_t a = 'A';
    const YGlyph* glyph = font.GetGlyph(a);
    ASSERT_NE(glyph->mask, nullptr);
    ASSERT_EQ(glyph->mask->GetWidth(), 10);
    ASSERT_EQ(glyph->mask->GetHeight(), 3);
    const uint16_t rows[] = {0xFFC0, 0x8040, 0xAA80};
    // Pixel x is bit 15 - x of its row: 0x8040 has bits 15 and 6 set, which are pixels 0 and 9.
    // The six low bits only fill the second byte.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(glyph->mask->GetCoverage(x, y), (rows[y] >> (15 - x)) & 1 ? 255 : 0)
                << x << ", " << y;
    // The advance comes from the font's DWIDTH of 11, not from the bitmap's width of 10.
    EXPECT_EQ(glyph->advanceX, 11);
}

} // namespace
