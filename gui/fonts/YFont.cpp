/*
 * Turns a FreeType face into cached glyph masks and line metrics for text drawing and measuring. A
 * load replaces the face and resets the metrics to zero, SetStyle then adds a bold or italic the
 * face lacks, and SetSize sets the metrics that glyph positions depend on, so the calls belong in
 * that order. GetGlyph renders a character on first use and keeps it in GlyphCache. Loading,
 * SetStyle and SetSize empty that cache, which ends the life of glyph pointers handed out before.
 * The text measuring methods pass the font to YTextLayout.
 */
#include "gui/fonts/YFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "foundation/YUnicode.h"
#include "gui/fonts/YFontFile.h"
#include "gui/fonts/YFontLibrary.h"
#include "gui/fonts/YSystemFontList.h"
#include "gui/images/YAlphaMask.h"
#include "gui/kernels/YTextLayout.h"
#include "services/YModule.h"

namespace
{

// The length of the well-formed UTF-8 sequence at p, or 0.
int32_t Utf8SequenceLength(const unsigned char* p)
{
    // For the bytes C3 A9 the lead byte gives 3 and the next adds 0x29, so the value is 0xE9 and
    // the length 2. A string cut off inside a sequence is not read past its end, because the
    // terminating zero is no continuation byte and stops the loop.
    unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int32_t length = 0;
    uint32_t value = 0;
    // C0 and C1 are missing here on purpose: with two bytes they could only spell values below
    // 0x80, which have a one-byte form.
    if (c >= 0xC2 && c <= 0xDF)
    {
        length = 2;
        value = c & 0x1Fu;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        value = c & 0x0Fu;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        value = c & 0x07u;
    }
    else
        return 0;
    for (int32_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xC0u) != 0x80u)
            return 0;
        value = (value << 6) | (p[i] & 0x3Fu);
    }
    static constexpr uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses values written with more bytes than they need, UTF-16 surrogates and values beyond
    // Unicode. E0 80 80 decodes to 0, which is below 0x800, and ED A0 80 decodes to 0xD800, so
    // both return 0.
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

FT_Library FontLibrary()
{
    FT_Library library = YGetFontLibrary();
    if (library == nullptr)
        throw YException(YString::Concat(YTranslate("Invalid file contents. "),
                                         YTranslate("Invalid font file format.")),
                         YException::StreamError);
    return library;
}

[[noreturn]] void ThrowOpenError(FT_Error error)
{
    throw YException(YString::Concat(YTranslate("Invalid file contents. "),
                                     YTranslate(error == YFont::UnknownFileFormat
                                                    ? YString("Unknown font file format.")
                                                    : YString("Invalid font file format."))),
                     YException::StreamError);
}

// Coverage of pixel x of a grey or one-bit bitmap row.
int32_t RowCoverage(const FT_Bitmap& bitmap, const unsigned char* row, int32_t x)
{
    switch (bitmap.pixel_mode)
    {
    case FT_PIXEL_MODE_GRAY:
        return row[x];
    case FT_PIXEL_MODE_MONO:
        // Eight pixels share a byte with the leftmost in the highest bit. Pixel 10 is in byte 1
        // under the mask 0x80 >> 2, which is 0x20. A set bit becomes full coverage, so callers see
        // one scale for both formats.
        return (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
    default:
        return 0;
    }
}

// The most pixels a glyph or a line may span at the face's size: a few times the
// size asked for. A face whose units per em disagree with its outlines and metrics
// comes out far beyond it (a 16-unit em turns 13 pixels into more than 1500).
int32_t LargestExtent(const FT_Size_Metrics& metrics)
{
    // 13 pixels per em allow 52. A face that reports 0 is treated as 1, which keeps the bound at 4
    // or more.
    int32_t ppem = metrics.x_ppem > metrics.y_ppem ? metrics.x_ppem : metrics.y_ppem;
    return 4 * (ppem > 1 ? ppem : 1);
}

// Whether the loaded glyph, scaled and transformed, stays within that bound: its
// outline's box (or its bitmap) and its advance.
bool WithinSize(FT_GlyphSlot slot, const FT_Size_Metrics& metrics)
{
    // Outline boxes and advances are in 26.6 fixed point, 64 units to the pixel, so a bound of 52
    // pixels becomes 3328. Bitmap sizes are whole pixels and are multiplied to match.
    const FT_Pos largest = FT_Pos{LargestExtent(metrics)} * 64;
    FT_Pos width = 0;
    FT_Pos height = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_BBox box;
        // The control box also encloses the curves' control points, so it can be larger than the
        // visible shape but never smaller, and it is cheap to get.
        FT_Outline_Get_CBox(&slot->outline, &box);
        width = box.xMax - box.xMin;
        height = box.yMax - box.yMin;
    }
    else if (slot->format == FT_GLYPH_FORMAT_BITMAP)
    {
        width = FT_Pos{slot->bitmap.width} * 64;
        height = FT_Pos{slot->bitmap.rows} * 64;
    }
    // Tested on both sides of zero because an advance can be negative.
    auto within = [largest](FT_Pos v) { return v >= -largest && v <= largest; };
    return within(width) && within(height) && within(slot->advance.x) && within(slot->advance.y);
}

} // namespace

// Returns a mask the caller owns, or null when there is nothing to draw, as for a space. Null is
// therefore no error: RenderGlyph still records the advance of such a glyph.
YAlphaMask* YMaskFromFreeTypeBitmap(const FT_Bitmap_& bitmap)
{
    auto width = static_cast<int32_t>(bitmap.width);
    auto rows = static_cast<int32_t>(bitmap.rows);
    bool carriesCoverage =
        bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (width <= 0 || rows <= 0 || !carriesCoverage || bitmap.buffer == nullptr)
        return nullptr;
    // A negative pitch stores the bottom row first.
    const ptrdiff_t pitch = bitmap.pitch;
    // With a pitch of -4 and 3 rows the top row starts at buffer + 8, and the loop then steps
    // through offsets 8, 4 and 0. With a positive pitch the top row is at the buffer itself.
    const unsigned char* top = pitch >= 0 ? bitmap.buffer : bitmap.buffer - (rows - 1) * pitch;
    auto mask = std::make_unique<YAlphaMask>();
    mask->SetSize(width, rows);
    for (int32_t y = 0; y < rows; ++y)
    {
        const unsigned char* row = top + y * pitch;
        for (int32_t x = 0; x < width; ++x)
            mask->SetCoverage(x, y, static_cast<uint8_t>(RowCoverage(bitmap, row, x)));
    }
    mask->BuildSpans();
    return mask.release();
}

YString YFontNameFromBytes(const char* bytes)
{
    if (bytes == nullptr)
        return YString();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t size = std::strlen(bytes);
    // The name is decoded as UTF-8 only if all of it is well formed. A single bad byte makes every
    // byte one character of the same code: 4D FC is no UTF-8, as FC cannot start a sequence, and
    // becomes U+004D U+00FC.
    bool utf8 = true;
    for (size_t i = 0; i < size;)
    {
        int32_t length = Utf8SequenceLength(p + i);
        if (length == 0)
        {
            utf8 = false;
            break;
        }
        i += static_cast<size_t>(length);
    }
    if (utf8)
    {
        static constexpr YEncoding::UTF8Codec Codec;
        return Codec.Decode(YSharedMemoryBlock::Borrow(bytes, static_cast<int32_t>(size)));
    }
    std::u16string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char16_t>(p[i]));
    return YString::FromWide(text.data(), static_cast<int32_t>(text.size()));
}

void YFontDescriptor::SetFromFace(FT_FaceRec_* face)
{
    Name = YFontNameFromBytes(face->family_name);
    YString style = YFontNameFromBytes(face->style_name);
    if (!style.IsEmpty())
    {
        // A style name equal to one of these three, in any case, is left out of the name because
        // the style bits carry it. Others are appended: the family "Sample" with the style "Light"
        // becomes "Sample Light". "Bold Italic" equals none of the three and is appended too.
        bool plain = false;
        for (const char* known : {"regular", "italic", "bold"})
            plain = plain || YStringConversion::CompareNoCase(style, 0, YString::FromLiteral(known),
                                                              0, YCompareWhole) == 0;
        if (!plain)
            Name = YString::Concat(YString::Concat(Name, " "), style);
    }
    // Only the two bits read from the face are replaced, so other bits in Style survive. Opened
    // clears the whole field before it calls this.
    Style = static_cast<uint8_t>(Style & ~(Italic | Bold));
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        Style |= Italic;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        Style |= Bold;
}

int32_t YFontDescriptor::Compare(const YFontDescriptor* a, const YFontDescriptor* b)
{
    int32_t names = YStringConversion::CompareNoCase(a->Name, 0, b->Name, 0, YCompareWhole);
    if (names != 0)
        return names;
    auto bit = [](const YFontDescriptor* d, uint8_t mask)
    { return (d->Style & mask) != 0 ? 1 : 0; };
    // With equal names, ignoring case, the font with fewer of the two styles comes first. Bold
    // italic against regular gives 2, regular against bold gives -1.
    return (bit(a, Bold) - bit(b, Bold)) + (bit(a, Italic) - bit(b, Italic));
}

YGlyph::~YGlyph()
{
    // The glyph owns its mask, which is null for a glyph without pixels.
    delete mask;
}

YGlyph* YGlyphCache::Find(uint32_t code) const
{
    // The low bits of the code choose the bucket, which needs BucketCount to be a power of two.
    // Inside the bucket a binary search relies on the key order that InsertSorted keeps, so the
    // two comparisons must agree.
    const YList<YKeyedEntry>& bucket = m_buckets[code & (BucketCount - 1)];
    int32_t index = YFindSorted(0, bucket.Count() - 1,
                                [&](int32_t i) {
                                    // Compared and not subtracted, because the difference of two
                                    // unsigned keys would wrap around.
                                    return bucket[i].key < code ? -1 : bucket[i].key > code ? 1 : 0;
                                });
    return index >= 0 ? bucket[index].value : nullptr;
}

int32_t YGlyphCache::InsertSorted(YList<YKeyedEntry>& bucket, const YKeyedEntry& entry)
{
    return bucket.InsertSorted(entry,
                               [](const YKeyedEntry& a, const YKeyedEntry& b) {
                                   return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
                               });
}

void YGlyphCache::Insert(uint32_t code, YGlyph* glyph)
{
    // The cache takes the glyph over. Until it is in the bucket the unique_ptr holds it, so a
    // failing insertion deletes it. GetGlyph calls this only after Find returned null, which keeps
    // each code to one entry.
    std::unique_ptr<YGlyph> owned(glyph);
    InsertSorted(m_buckets[code & (BucketCount - 1)], YKeyedEntry{code, glyph});
    owned.release();
    ++m_count;
}

void YGlyphCache::Clear() noexcept
{
    for (YList<YKeyedEntry>& bucket : m_buckets)
    {
        // The buckets hold plain pointers, so the glyphs have to be deleted before the storage
        // that lists them is freed.
        for (YKeyedEntry& entry : bucket)
            delete entry.value;
        bucket.FreeStorage();
    }
    m_count = 0;
}

YFont::~YFont()
{
    Unload();
}

void YFont::ClearGlyphCache() noexcept
{
    GlyphCache.Clear();
}

void YFont::Unload() noexcept
{
    ClearGlyphCache();
    if (Face != nullptr)
        FT_Done_Face(Face);
    // Set to null so that a second Unload, or the destructor after a failed load, does not release
    // the face again.
    Face = nullptr;
}

void YFont::LoadSystemFont(const YString& name, bool bold, bool italic, bool anyStyle)
{
    const YFontDescriptor& found = FindSystemFont(name, bold, italic, anyStyle);
    // Loading comes first because it sets Style from the file. SetStyle can then see which of the
    // wanted styles the file already has and imitate only the others.
    LoadFromDescriptor(found);
    SetStyle(bold, italic);
}

void YFont::Opened(FT_FaceRec_* face)
{
    Face = face;
    // Clears what an earlier face or SetStyle left, so the style describes this face alone. The
    // metrics are zero until SetSize is called.
    Style = 0;
    SetFromFace(face);
    Ascent = 0;
    Descent = 0;
    LineHeight = 0;
}

void YFont::LoadFromDescriptor(const YFontDescriptor& descriptor)
{
    // The old face is gone before the new file is opened, so when opening throws, the font is left
    // without a face and its glyphs render empty.
    Unload();
    YString path = descriptor.Path;
    FT_Face face = nullptr;
    FT_Error error = YOpenFontFile(FontLibrary(), path, &face);
    if (error != 0)
        ThrowOpenError(error);
    Opened(face);
    Path = path;
}

void YFont::LoadFromMemory(const void* data, int32_t size)
{
    Unload();
    // Null, empty or too large data is reported like a damaged font, after the old face has been
    // unloaded.
    if (data == nullptr || size <= 0 || size > MaximumMemorySize)
        ThrowOpenError(FT_Err_Invalid_Argument);
    // FreeType reads from the given memory for as long as the face exists and makes no copy, so
    // the caller must keep the data until the font is unloaded or loads another.
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(FontLibrary(), static_cast<const FT_Byte*>(data),
                                        static_cast<FT_Long>(size), 0, &face);
    if (error != 0)
        ThrowOpenError(error);
    Opened(face);
}

void YFont::SetStyle(bool bold, bool italic)
{
    ClearGlyphCache();
    // The matrix is in 16.16 fixed point, so 0x10000 is 1. An xy of 0x4000 is a quarter and moves
    // a point 20 pixels above the baseline 5 pixels to the right, which slants the glyph. An xx of
    // 0x14000 is 1.25 and makes a glyph 10 pixels wide 12.5 wide in place of a real bold. A style
    // the face already has is not imitated, and passing false removes nothing.
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    if (italic && (Style & Italic) == 0)
    {
        Style |= Italic;
        matrix.xy = 0x4000;
        if (bold && (Style & Bold) == 0)
        {
            Style |= Bold;
            matrix.xx = 0x14000;
        }
    }
    else if (bold && (Style & Bold) == 0)
    {
        Style |= Bold;
        matrix.xx = 0x14000;
    }
    else
        return;
    // FreeType keeps the transform with the face and applies it whenever a glyph is loaded, so no
    // later call has to repeat it.
    if (Face != nullptr)
        FT_Set_Transform(Face, &matrix, nullptr);
}

void YFont::SetSize(double height, double width)
{
    ClearGlyphCache();
    // Starts as a failure, so a font without a face or a refused size goes straight to the throw.
    // The test there looks at the error first, which keeps a null Face from being dereferenced.
    FT_Error error = 1;
    // Sizes a 26.6 value cannot hold are refused before they reach FreeType.
    auto representable = [](double v) { return v > -32768 && v < 32768; };
    if (Face != nullptr && representable(height) && representable(width))
    {
        // Sizes that are not negative are character sizes in 1/64 units, so 12.5 is passed as 800.
        // At the default resolution of 72 dpi one point is one pixel. Negative sizes are whole
        // pixels: a height of -13 with a width of 0 asks for 13 pixels, and FreeType takes a 0 as
        // equal to the other measure.
        if (height >= 0 && width >= 0)
            error =
                FT_Set_Char_Size(Face, static_cast<FT_F26Dot6>(static_cast<int32_t>(width * 64)),
                                 static_cast<FT_F26Dot6>(static_cast<int32_t>(height * 64)), 0, 0);
        else
            error = FT_Set_Pixel_Sizes(Face, static_cast<FT_UInt>(static_cast<int32_t>(-width)),
                                       static_cast<FT_UInt>(static_cast<int32_t>(-height)));
    }
    if (error != 0 || Face->size->metrics.height <= 0)
        throw YException(YTranslate("Unable to accept required font size."));
    const FT_Size_Metrics& metrics = Face->size->metrics;
    // The metrics are in 1/64 pixel, and the descender is negative below the baseline, so its sign
    // is turned. An ascender of 832, a descender of -256 and a height of 960 give 13, 4 and 15. As
    // 13 + 4 is more than 15, the line height becomes 17 so that lines do not overlap.
    int32_t ascent = static_cast<int32_t>(metrics.ascender / 64);
    int32_t descent = -static_cast<int32_t>(metrics.descender / 64);
    int32_t lineHeight = static_cast<int32_t>(metrics.height / 64);
    if (ascent + descent > lineHeight)
        lineHeight = ascent + descent;
    // Lines far beyond the size asked for come from a face whose scale is wrong.
    const int32_t largest = LargestExtent(metrics);
    if (lineHeight > largest || std::abs(ascent) > largest || std::abs(descent) > largest)
        throw YException(YTranslate("Unable to accept required font size."));
    // Stored only after all checks, so a refused size leaves these fields with their previous
    // values.
    Ascent = ascent;
    Descent = descent;
    LineHeight = lineHeight;
    Height = height;
    Width = width;
}

void YFont::RenderGlyph(uint32_t code, YGlyph* glyph)
{
    // Everything is set to empty first, so each early return leaves a glyph with no advance.
    // GetGlyph caches that result as well, and a character that cannot be loaded is not tried
    // again on every use.
    glyph->rendered = 1;
    glyph->advanceX = glyph->advanceY = glyph->left = glyph->top = 0;
    if (Face == nullptr || FT_Load_Char(Face, code, FT_LOAD_FORCE_AUTOHINT) != 0)
        return;
    FT_GlyphSlot slot = Face->glyph;
    // Measured before it is rendered: a glyph far beyond the size is left empty, as one
    // that fails to load, instead of costing a bitmap of its own size.
    if (!WithinSize(slot, Face->size->metrics) || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    glyph->mask = YMaskFromFreeTypeBitmap(slot->bitmap);
    glyph->advanceX = static_cast<int32_t>(slot->advance.x / 64);
    glyph->advanceY = static_cast<int32_t>(slot->advance.y / 64);
    glyph->left = slot->bitmap_left;
    // FreeType counts the top from the baseline upwards, while this counts from the top of the
    // line downwards. With an ascent of 13 and a bitmap top of 9 the first row lies 4 pixels down.
    // Ascent comes from SetSize, which is why a new size has to empty the cache.
    glyph->top = Ascent - slot->bitmap_top;
}

YGlyph* YFont::GetGlyph(uint32_t code)
{
    if (YGlyph* cached = GlyphCache.Find(code))
        return cached;
    // The cache keeps ownership of the glyph. The returned pointer is good until the cache is next
    // cleared by a load, SetStyle or SetSize.
    auto glyph = std::make_unique<YGlyph>();
    RenderGlyph(code, glyph.get());
    YGlyph* result = glyph.get();
    GlyphCache.Insert(code, glyph.release());
    return result;
}

YGlyph* YFont::GetGlyphAt(const YString& text, int32_t index)
{
    const char16_t unit = text.CharAt(index);
    // Callers can go through a text unit by unit: the second half of a surrogate pair gets the
    // shared m_pairEnd, and the first half stands for the whole character.
    if (YIsPairSecondHalf(text, index))
        return &m_pairEnd;
    // For the units D83D DE00 the sum is 0x10000 + 0xF400 + 0x200, which is 0x1F600. A surrogate
    // without its partner is looked up by its own value.
    if (YCharacterUnits(text, index, text.Length()) == 2)
        return GetGlyph(0x10000 + ((uint32_t(unit) - 0xD800) << 10) +
                        (uint32_t(text.CharAt(index + 1)) - 0xDC00));
    return GetGlyph(unit);
}

int32_t YFont::AdvanceAt(const YString& text, int32_t index)
{
    const YGlyph* glyph = GetGlyphAt(text, index);
    // The pair's end is recognised by its address and adds nothing, so a character of two units
    // gets its advance and CharSpacing once. The spacing is added here and not in the cached
    // glyph, so changing it needs no new rendering.
    return glyph == &m_pairEnd ? 0 : glyph->advanceX + CharSpacing;
}

const YFontDescriptor& YFont::FindSystemFont(const YString& name, bool bold, bool italic,
                                             bool anyStyle)
{
    return YSystemFontList::Get().Find(name, bold, italic, anyStyle);
}

void YFont::ReScanSystemFonts()
{
    YSystemFontList::Get();
}

void YFont::GetTextSize(const YString& text, int32_t& width, int32_t& height) const
{
    // The box is almost the largest a 32-bit integer can hold, which leaves the text practically
    // unlimited room in both directions.
    YTextLayout::Measure(text, const_cast<YFont&>(*this), YRectangle{0, 0, 2147483645, 2147483645},
                         0, width, height);
}

// Measuring renders glyphs into the cache, which is no visible change of the font.
void YFont::LayOutText(const YString& text, uint8_t flags, int32_t right, int32_t bottom,
                       int32_t& width, int32_t& height) const
{
    YTextLayout::Measure(text, const_cast<YFont&>(*this), YRectangle{0, 0, right, bottom}, flags,
                         width, height);
}

int32_t YFont::GetMinimalTextWidth(const YString& text, uint8_t flags) const
{
    // The result holds only for the font's present size, style and spacing, and has to be asked
    // for again after any of them changes.
    return YTextLayout::GetMinimalWidth(text, const_cast<YFont&>(*this), flags);
}

int32_t YFont::GetTextWidthForHeight(const YString& text, uint8_t flags, int32_t height) const
{
    return YTextLayout::GetWidthForHeight(text, const_cast<YFont&>(*this), flags, height);
}
