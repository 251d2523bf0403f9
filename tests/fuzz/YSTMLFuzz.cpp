// Styled text (help texts and captions from files and presets): any text
// either parses or fails with a YException, in bounded time; the document it
// leaves stays within its bounds (row nesting, stack depths, replayed tag-set
// entries); it lays out at three widths to heights between 0 and the
// available height with no item of negative height; a copy measures as the
// original does; and it draws into a 64 x 64 picture.
//
// The first byte chooses: bit 0 the rest read as pairs of bytes (units
// beyond 255), bit 1 single-line paragraphs, bit 2 drawing inverted.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/YException.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
// Fixed advances by character class, a small mask for printable characters.
class FuzzFont : public YFont
{
public:
    FuzzFont(int32_t lineHeight, int32_t ascent, int32_t width)
    {
        LineHeight = lineHeight;
        Ascent = ascent;
        Descent = lineHeight - ascent;
        m_width = width;
    }
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        glyph->rendered = 1;
        uint32_t c = character;
        if (c < 9 || (c > 9 && c < 32))
            return;
        glyph->advanceX = c <= 32 ? m_width / 2 : m_width + (c & 3);
        if (c <= 32)
            return;
        glyph->top = 1;
        glyph->mask = new YAlphaMask();
        glyph->mask->SetSize(2, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 2; ++x)
                glyph->mask->SetCoverage(x, y, uint8_t(120 + 60 * x));
        glyph->mask->BuildSpans();
    }

private:
    int32_t m_width;
};

class FuzzDrawer : public YDrawerToYBitmap
{
public:
    FuzzDrawer()
    {
        for (int32_t i = 0; i < YStdFontCount; ++i)
            fonts[i] = std::make_unique<FuzzFont>(8 + i, 6 + i / 2, 3 + i % 3);
        for (int32_t i = 0; i < YStdIconCount; ++i)
            icons[i].Create(YSize{1 + i % 7, 1 + i % 5});
        for (int32_t i = 0; i < YStdBitmapCount; ++i)
            bitmaps[i].Create(YSize{3 + i, 2 + i});
        target.Create(YSize{64, 64});
        SetTargetBitmap(&target);
    }
    YFont* GetFont(int32_t id) const override
    {
        return fonts[id >= 0 && id < YStdFontCount ? id : 0].get();
    }
    YColor GetColor(int32_t id) const override
    {
        return YColor::FromRGBA(uint8_t(id * 40), uint8_t(255 - id * 20), 90, 255);
    }
    YBitmap* GetIcon(int32_t id) const override
    {
        return id >= 0 && id < YStdIconCount ? const_cast<YBitmap*>(&icons[id]) : nullptr;
    }
    YBitmap* GetBitmap(int32_t id) const override
    {
        return id >= 0 && id < YStdBitmapCount ? const_cast<YBitmap*>(&bitmaps[id]) : nullptr;
    }
    int32_t GetSize(int32_t id) const override { return id == YStyleSizeMaxStdIconSizeX ? 16 : 3; }
    int32_t GetStateAlpha() const override { return 255; }
    int32_t ScaleX(int32_t value) const override { return value + value / 4; }
    int32_t ScaleY(int32_t value) const override { return value + value / 4; }

    std::unique_ptr<FuzzFont> fonts[YStdFontCount];
    YBitmap icons[YStdIconCount];
    YBitmap bitmaps[YStdBitmapCount];
    YBitmap target;
};

// The deepest nesting of rows, and whether every item has a height of 0 or
// more.
int32_t CheckItems(const YSTMLContainer& container)
{
    int32_t deepest = 0;
    for (const YSTMLItem* item : container.items)
    {
        Y_FUZZ_CHECK(item->height >= 0);
        if (const auto* row = dynamic_cast<const YSTMLTableRow*>(item))
        {
            for (const YSTMLTableCell* cell : row->cells)
            {
                Y_FUZZ_CHECK(cell->height >= 0);
                int32_t depth = 1 + CheckItems(*cell);
                deepest = depth > deepest ? depth : deepest;
            }
        }
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t options = input.TakeByte();
    YString text = input.RestAsText((options & 1) != 0);
    YSTML document((options & 2) != 0);
    try
    {
        document.SetText(text);
    }
    catch (const YException&)
    {
        // The parser's syntax errors and a closing "li" without a row; what
        // was built stays and is drawn below.
    }
    Y_FUZZ_CHECK(document.GetReplayedEntries() <= YSTML::MaximalReplayedEntries);
    Y_FUZZ_CHECK(document.fontStack.Count() <= YSTML::MaximalStackDepth);
    Y_FUZZ_CHECK(document.colorStack.Count() <= YSTML::MaximalStackDepth);
    Y_FUZZ_CHECK(document.alphaStack.Count() <= YSTML::MaximalStackDepth);
    Y_FUZZ_CHECK(document.invertDepth >= -YSTML::MaximalInvertDepth &&
                 document.invertDepth <= YSTML::MaximalInvertDepth);
    Y_FUZZ_CHECK(document.rowStack.Count() <= YSTML::MaximalRowDepth);

    YBitmap registered;
    registered.Create(YSize{5, 4});
    document.AddImage(0, &registered);

    FuzzDrawer drawer;
    for (int32_t width : {1, 23, 64})
    {
        YSTMLContext context(&document, drawer, 0, YColor::FromRGBA(0, 0, 0, 255));
        int32_t height = document.Layout(context, width, 64);
        Y_FUZZ_CHECK_TEXT(height >= 0 && height <= 64, YFuzzShow(text).c_str());
        Y_FUZZ_CHECK(CheckItems(document) <= YSTML::MaximalRowDepth);
        int32_t used = -1;
        Y_FUZZ_CHECK(document.GetHeightForWidth(context, width, used) >= 0);
        Y_FUZZ_CHECK(used >= 0);
    }
    YSTMLContext context(&document, drawer, 0, YColor::FromRGBA(0, 0, 0, 255));
    Y_FUZZ_CHECK(document.GetMinimalWidth(context) >= 0);
    Y_FUZZ_CHECK(document.GetMinimalHeight(context) >= 0);
    // A copy measures as the original does.
    YSTML copy(document);
    YSTMLContext copyContext(&copy, drawer, 0, YColor::FromRGBA(0, 0, 0, 255));
    int32_t used = -1;
    int32_t copyUsed = -1;
    Y_FUZZ_CHECK(copy.GetHeightForWidth(copyContext, 40, copyUsed) ==
                 document.GetHeightForWidth(context, 40, used));
    Y_FUZZ_CHECK(copyUsed == used);
    document.DrawInRectangle(drawer, YRectangle{0, 0, 63, 63}, (options & 4) != 0, -1, YColor{});
    return 0;
}
