#pragma once

#include <cstdint>

#include "foundation/YContentMeasuring.h"
#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

class YAlphaMask;
struct FT_FaceRec_;
struct FT_Bitmap_;

// What the font list knows of an installed face: where it is, its name and
// its two style bits.
class YFontDescriptor : public YObject
{
public:
    static constexpr uint8_t Italic = 1;
    static constexpr uint8_t Bold = 2;

    // Name from the face's family and (unless regular, italic or bold) style
    // name, read as UTF-8 (Latin-1 where the bytes are not UTF-8); the style
    // bits from the face's flags.
    virtual void SetFromFace(FT_FaceRec_* face);
    YString GetName() const { return Name; }
    // Names ignoring case and accents, then fewer style bits first.
    static int32_t Compare(const YFontDescriptor* a, const YFontDescriptor* b);

    YString Path;
    YString Name;
    uint8_t Style = 0;
};

// One rendered character.
struct YGlyph
{
    YGlyph() noexcept = default;
    YGlyph(const YGlyph&) = delete;
    YGlyph& operator=(const YGlyph&) = delete;
    ~YGlyph();

    uint8_t rendered = 0;
    int32_t advanceX = 0;
    int32_t advanceY = 0;
    int32_t left = 0;
    // From the top of a line to the mask's top row.
    int32_t top = 0;
    // Null for a glyph without pixels.
    YAlphaMask* mask = nullptr;
};

// An entry of a glyph bucket: the character's code point and its glyph.
struct YKeyedEntry
{
    uint32_t key = 0;
    YGlyph* value = nullptr;
};

// Glyphs by character: 64 buckets by the code's low bits, each sorted by
// code. Owns its glyphs.
class YGlyphCache
{
public:
    static constexpr int32_t BucketCount = 64;

    YGlyphCache() noexcept = default;
    YGlyphCache(const YGlyphCache&) = delete;
    YGlyphCache& operator=(const YGlyphCache&) = delete;
    ~YGlyphCache() { Clear(); }

    YGlyph* Find(uint32_t code) const;
    // Inserts before the first entry whose code is not smaller; the cache owns
    // the glyph from then on, also when the insertion throws.
    void Insert(uint32_t code, YGlyph* glyph);
    void Clear() noexcept;
    int32_t GetCount() const noexcept { return m_count; }
    const YList<YKeyedEntry>& GetBucket(int32_t index) const noexcept { return m_buckets[index]; }

    // The bucket's insertion: returns the new entry's index.
    static int32_t InsertSorted(YList<YKeyedEntry>& bucket, const YKeyedEntry& entry);

private:
    YList<YKeyedEntry> m_buckets[BucketCount];
    int32_t m_count = 0;
};

// One face of a font file through FreeType, at one pixel size, with italic
// and bold synthesised where the face lacks them. Used on the GUI thread only.
class YFont : public YFontDescriptor, public YContentFont
{
public:
    // FreeType's answer to a file it does not know.
    static constexpr int32_t UnknownFileFormat = 2;
    // The largest font file image LoadFromMemory accepts.
    static constexpr int32_t MaximumMemorySize = 64 * 1024 * 1024;

    YFont() noexcept = default;
    YFont(const YFont&) = delete;
    YFont& operator=(const YFont&) = delete;
    ~YFont() override;

    virtual void ClearGlyphCache() noexcept;
    virtual void Unload() noexcept;
    // Finds the installed font, loads it and synthesises the asked style.
    virtual void LoadSystemFont(const YString& name, bool bold, bool italic, bool anyStyle);
    virtual void LoadFromDescriptor(const YFontDescriptor& descriptor);
    // The data is not copied: the caller keeps it while the font is loaded.
    virtual void LoadFromMemory(const void* data, int32_t size);
    virtual void SetStyle(bool bold, bool italic);
    // Sizes of 0 or more in 1/64 pixels by FreeType's character size (width 0
    // takes the height); a negative one in whole pixels. A face whose scaled
    // lines come out more than four times the size (in pixels per em) is
    // refused, as a size it cannot take.
    virtual void SetSize(double height, double width);
    // A glyph that fails to load, or whose scaled box or advance exceeds four
    // times the size, is left empty.
    virtual void RenderGlyph(uint32_t code, YGlyph* glyph);
    // The cached glyph of the code point, rendered on first use; never null.
    virtual YGlyph* GetGlyph(uint32_t code);
    // The glyph of the text's unit at index, for walks that step by units: a surrogate
    // pair is one character, so its first unit has the glyph of the pair's code point and
    // its second an empty one; any other unit, a lone surrogate too, has its own.
    YGlyph* GetGlyphAt(const YString& text, int32_t index);
    // The room the unit at index takes: its glyph's advance plus CharSpacing, nothing
    // for the second unit of a pair.
    int32_t AdvanceAt(const YString& text, int32_t index);

    // The installed font of that name with that style (with anyStyle, the
    // first of the name when none has it); throws when there is none.
    static const YFontDescriptor& FindSystemFont(const YString& name, bool bold, bool italic,
                                                 bool anyStyle);
    // Appends the installed fonts to the system font list and sorts it.
    static void ReScanSystemFonts();

    // YContentFont: the extent of the text laid out without a width limit (text flags
    // 0), and the text layout's measures (YTextLayout).
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override;
    int32_t GetLineHeight() const override { return LineHeight; }
    void LayOutText(const YString& text, uint8_t flags, int32_t right, int32_t bottom,
                    int32_t& width, int32_t& height) const override;
    int32_t GetMinimalTextWidth(const YString& text, uint8_t flags) const override;
    int32_t GetTextWidthForHeight(const YString& text, uint8_t flags,
                                  int32_t height) const override;

    // Measuring for edits, over the count characters of the text from start (a negative
    // count runs to the end). A character is as wide as its glyph's advance plus
    // CharSpacing; a surrogate pair is one character, as wide as its two units.
    // The sum of the widths; 0 for no characters.
    int32_t GetTextWidth(const YString& text, int32_t start = 0, int32_t count = -1);
    // The characters from the start that fit in the width: a line feed ends the walk
    // (it is not counted), characters below 32 other than tab count with no width, and
    // the walk stops at the first character that would pass the width. The number of
    // characters walked; used is their width.
    int32_t GetCharsInWidth(const YString& text, int32_t start, int32_t count, int32_t width,
                            int32_t& used);
    // The same walk for wrapping: after each character below 33 a line may break, and a
    // line feed ends the line and is counted. When the text does not fit and a break was
    // seen, the characters up to the last break, with the width before its blank; else
    // what fits, as GetCharsInWidth.
    int32_t GetWrapLength(const YString& text, int32_t start, int32_t count, int32_t width,
                          int32_t& used);

    FT_FaceRec_* GetFace() const noexcept { return Face; }
    const YGlyphCache& GetGlyphCache() const noexcept { return GlyphCache; }

    FT_FaceRec_* Face = nullptr;
    double Height = 0;
    double Width = 0;
    YGlyphCache GlyphCache;
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t LineHeight = 0;
    int32_t CharSpacing = 0;

private:
    void Opened(FT_FaceRec_* face);

    // The glyph of a pair's second unit: no pixels, no advance.
    YGlyph m_pairEnd;
};

// The coverage of a rendered FreeType bitmap, rows walked by their signed
// pitch: grey levels as they are, one-bit pixels as 0 or 255. Null for an
// empty bitmap or one of another pixel mode.
YAlphaMask* YMaskFromFreeTypeBitmap(const FT_Bitmap_& bitmap);

// Decodes the bytes as UTF-8, or as Latin-1 when they are not well-formed UTF-8.
YString YFontNameFromBytes(const char* bytes);
