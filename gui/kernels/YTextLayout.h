#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "foundation/YColorOp.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;
class YFont;

// The characters a layout reads, one 16-bit unit at a time (literal bytes
// sign-extended, so 128 to 255 read as 0xFF80 to 0xFFFF).
struct YTextSource
{
    YString text;
    YFont& font;
    int32_t position = 0;

    bool AtEnd() const noexcept { return position >= text.Length(); }
    uint16_t Read() noexcept { return static_cast<uint16_t>(text.CharAt(position++)); }
};

// Text flags.
namespace YTextFlags
{
constexpr uint8_t Center = 1;
constexpr uint8_t Right = 2;
constexpr uint8_t Justify = 3;
constexpr uint8_t Bottom = 4;
constexpr uint8_t VerticalCenter = 8;
constexpr uint8_t SingleLine = 16;
} // namespace YTextFlags

// One text laid out in one rectangle, a line at a time: Compute measures the
// whole text and places the first line, drawing lays out each next line
// again, so no line list is kept whatever the text's length.
struct YTextLayout
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t ascent = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t drawCount = 0;
    int32_t consumed = 0;
    bool ended = false;
    bool atEnd = false;
    YTextSource* source = nullptr;
    int32_t blanks = 0;
    int32_t remainder = 0;
    int32_t step = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t nextY = 0;
    int32_t rectWidth = 0;
    int32_t rectHeight = 0;
    int32_t nextStart = 0;
    int32_t totalHeight = 0;
    int32_t widest = 0;
    int32_t lineCount = 0;
    int32_t lineIndex = 0;
    uint8_t flags = 0;

    static YTextLayout& Compute(YTextLayout& layout, const YRectangle& rectangle,
                                YTextSource& source, uint8_t flags);
    // Lays out the line that starts at the source's position (wrapping mode).
    void NextLine();
    // Draws the glyphs of a layout Compute has just filled; uses it up.
    template <YColorOp Mode>
    static void DrawGlyphs(YBitmap& target, YTextLayout& layout, const YColor& colour);

    // The advance of a blank or printable character: the font's extra advance
    // and the glyph's.
    int32_t Advance() const;

    // The widest word of the text: characters below 33 end words, the others add
    // their advance and the font's letter spacing. With the one-line flag, the
    // width of the text laid out on one line. 0 for an empty text.
    static int32_t GetMinimalWidth(const YString& text, YFont& font, uint8_t flags);
    // The narrowest width at which the text, laid out with flags 0, is at most the
    // height high (the one-line width with the one-line flag): a search between the
    // widest word and the width without a limit, which is the answer when the text
    // never fits.
    static int32_t GetWidthForHeight(const YString& text, YFont& font, uint8_t flags,
                                     int32_t height);
    // The widest line and total height of the text laid out in the rectangle.
    static void Measure(const YString& text, YFont& font, const YRectangle& rectangle,
                        uint8_t flags, int32_t& width, int32_t& height);

private:
    void ResetLine() noexcept;
    void MeasureSingleLine();
    void PlaceLine() noexcept;
};

// The text kernels: lay the text out in the rectangle and draw it.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::AlignedTextOut, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YString& text, YFont& font,
                     uint8_t flags, const YColor& colour);
};
