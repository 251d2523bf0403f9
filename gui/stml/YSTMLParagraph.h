#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "gui/stml/YSTMLItem.h"

class YSTMLObject;

// A piece of a paragraph's text in one font, colour, alpha and inversion, or
// one inline object (its text is then the single space " ").
struct YSTMLRun
{
    YSTMLRun() = default;
    // The object is cloned, the text shared.
    YSTMLRun(const YSTMLRun& other);
    YSTMLRun& operator=(const YSTMLRun&) = delete;
    ~YSTMLRun();

    // Owned; null for a text run.
    YSTMLObject* object = nullptr;
    YString text;
    // A YStdFont number; -1 is the context's default font.
    int32_t font = -1;
    // A YStdColor number; -1 is the context's default colour.
    int32_t color = -1;
    // Multiplied into the colour's alpha.
    uint8_t alpha = 255;
    // The characters are drawn inverted, on boxes of the text colour.
    uint8_t inverted = 0;
};

// Runs of text and inline objects flowed into lines: words stay whole, lines
// break after characters up to code 32 and at line feeds, and inside a word
// only when the word alone is wider than the line. Lines are aligned left,
// centred, right or justified; a single-line paragraph is one line.
class YSTMLParagraph : public YSTMLItem
{
public:
    // Bits of flags.
    static constexpr uint8_t AlignmentMask = 3;
    static constexpr uint8_t SingleLine = 16;
    // Alignments.
    static constexpr uint8_t AlignLeft = 0;
    static constexpr uint8_t AlignCenter = 1;
    static constexpr uint8_t AlignRight = 2;
    static constexpr uint8_t AlignJustify = 3;

    YSTMLParagraph() = default;
    YSTMLParagraph(const YSTMLParagraph& other);

    YSTMLItem* Clone() const override;
    // The total height of the lines at the width (the available height does
    // not limit it); without a line, one line of the first run's font.
    int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) override;
    int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                              int32_t& used) const override;
    // Single-line: the whole line's width; otherwise the widest word.
    int32_t GetMinimalWidth(const YSTMLContext& context) const override;
    // The largest line height among the runs' fonts.
    int32_t GetMinimalHeight(const YSTMLContext& context) const override;
    void Draw(const YSTMLContext& context, const YRectangle& rectangle,
              bool inverted) const override;
    bool IsMultiLine() const override;

    // The width of the widest piece between break characters.
    int32_t GetLongestWordWidth(const YSTMLContext& context) const;
    // "singleline", then the item's attributes.
    void ReadAttributes(const YSTMLAttributes& attributes);

    uint8_t GetAlignment() const noexcept { return flags & AlignmentMask; }
    bool IsSingleLine() const noexcept { return (flags & SingleLine) != 0; }

    YList<YSTMLRun, 2> runs;
    uint8_t flags = 0;

private:
    int32_t FallbackHeight(const YSTMLContext& context) const;
};
