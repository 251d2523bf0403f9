/*
 * Turns marked-up text into a document of items, measures or draws them, and keeps a small table
 * of images found by id. SetText resets the parser and then parses; DrawInRectangle lays the
 * document out and draws it. The measuring methods all go through MeasureItem, which makes a
 * drawer and a context from a content style and asks one item. A context lives for a single call.
 */
#include "gui/stml/YSTML.h"

#include <cstdint>

#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"

YSTML::YSTML(bool singleLine) : singleLineDefault(singleLine ? 1 : 0)
{
}

// The parser and document bases start fresh; the content, the image table and the single-line
// default are copied. Bitmap entries hold addresses, so both documents refer to the same bitmaps.
YSTML::YSTML(const YSTML& other)
    : YSTMLContainer(other), YMLParser<YAttribute, YSTMLAttributes>(), YContentDocument(),
      singleLineDefault(other.singleLineDefault)
{
    for (int32_t i = 0; i < ImageCount; ++i)
        images[i] = other.images[i];
}

YSTML::~YSTML() = default;

YSTML* YSTML::Clone() const
{
    return new YSTML(*this);
}

void YSTML::SetText(const YString& text)
{
    ResetParser();
    YMLSource source(text);
    Parse(source);
}

void YSTML::ResetParser()
{
    // Each stack gets a bottom entry, so that there is a current font, colour and alpha before a
    // tag pushes one. Items and images are not touched here.
    fontStack.SetCount(0);
    fontStack.Add(-1);
    colorStack.SetCount(0);
    colorStack.Add(-1);
    alphaStack.SetCount(0);
    alphaStack.Add(255);
    m_ignoredFonts = m_ignoredColors = m_ignoredAlphas = 0;
    invertDepth = 0;
    currentContainer = this;
    currentParagraph = nullptr;
    currentTagSet = nullptr;
    alignment = 3;
    tagSets.Clear();
    m_tagSetsByName.clear();
    m_replaying.clear();
    m_replayed = 0;
}

void YSTML::DrawInRectangle(YDrawer& drawer, const YRectangle& r, bool inverted, int32_t font,
                            YColor colour)
{
    // Font -1 falls back to font 0, and a colour with alpha 0 to the drawer's colour 0.
    YSTMLContext context(this, drawer, font == -1 ? 0 : font,
                         colour.alpha != 0 ? colour : drawer.GetColor(0));
    // The edges are inclusive: left 0 and right 99 make 100. The 64-bit subtraction keeps a
    // rectangle spanning the whole int32_t range from wrapping before YSTMLHold gets the size.
    Layout(context, YSTMLHold(int64_t(r.right) - r.left + 1),
           YSTMLHold(int64_t(r.bottom) - r.top + 1));
    Draw(context, r, inverted);
}

// Images.

int32_t YSTML::ImageSlot(int32_t id) noexcept
{
    // Folds the four bytes together and keeps six bits; unsigned, so that shifting a negative id
    // brings in zeros. Id 261 (0x105) gives 0x105 ^ 0x01 = 0x104, slot 4, which id 4 shares.
    uint32_t u = static_cast<uint32_t>(id);
    return static_cast<int32_t>((u ^ (u >> 8) ^ (u >> 16) ^ (u >> 24)) & 63);
}

bool YSTML::AddImage(int32_t id, int32_t kind, uint64_t value)
{
    // Linear probing from the id's slot, wrapping from 63 to 0; false when no slot is free. An id
    // added twice takes a second slot, and FindImage goes on returning the first.
    int32_t slot = ImageSlot(id);
    for (int32_t probe = 0; probe < ImageCount; ++probe, slot = (slot + 1) & 63)
    {
        if (images[slot].id == YSTMLImageEntry::Free)
        {
            images[slot] = YSTMLImageEntry{id, kind, value};
            return true;
        }
    }
    return false;
}

bool YSTML::AddImage(int32_t id, YBitmap* bitmap)
{
    // Only the address is kept, so the bitmap must live as long as FindImage may return it.
    return AddImage(id, YSTMLImageEntry::Bitmap, reinterpret_cast<uintptr_t>(bitmap));
}

YBitmap* YSTML::FindImage(int32_t id, const YDrawer& drawer) const
{
    int32_t slot = ImageSlot(id);
    for (int32_t probe = 0; probe < ImageCount; ++probe, slot = (slot + 1) & 63)
    {
        const YSTMLImageEntry& entry = images[slot];
        // A free slot does not end the search, so an unknown id costs a pass over the whole table.
        if (entry.id != id)
            continue;
        switch (entry.kind)
        {
        case YSTMLImageEntry::Bitmap:
            return reinterpret_cast<YBitmap*>(static_cast<uintptr_t>(entry.value));
        case YSTMLImageEntry::StdIcon:
            // Looked up in the drawer at each call, so the same entry follows whichever drawer is
            // in use.
            return drawer.GetIcon(static_cast<int32_t>(entry.value));
        case YSTMLImageEntry::StdBitmap:
            return drawer.GetBitmap(static_cast<int32_t>(entry.value));
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// The content's measuring.

namespace
{
// A drawer that answers the resources of a content's style: a style of the
// GUI answers as it does for a control in no particular state; any other
// measuring style gives its fonts and named sizes. Font -1 is the content's
// font.
class YSTMLStyleDrawer : public YDrawer
{
public:
    // The cast gives null for a style that is not a YStyle, and the resource getters choose their
    // answer by that. The style is held by reference and must outlive the drawer.
    YSTMLStyleDrawer(const YContentStyle& style, int32_t font)
        : m_content(style), m_style(dynamic_cast<YStyle*>(const_cast<YContentStyle*>(&style))),
          m_font(font == -1 ? 0 : font)
    {
    }

    YBitmap* GetIcon(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetIcon(id, nullptr, YDrawStateEnabled) : nullptr;
    }
    YBitmap* GetBitmap(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetBitmap(id, nullptr, YDrawStateEnabled) : nullptr;
    }
    YFont* GetFont(int32_t id) const override
    {
        if (id == -1)
            id = m_font;
        if (m_style != nullptr)
            return m_style->GetFont(id, nullptr, YDrawStateEnabled);
        // Null when the style's font is not a YFont.
        return dynamic_cast<YFont*>(const_cast<YContentFont*>(&m_content.GetFont(id)));
    }
    YColor GetColor(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetColor(id, nullptr, YDrawStateEnabled)
                                  : YColor{0, 0, 0, 255};
    }
    int32_t GetSize(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetSize(id) : m_content.GetSize(id);
    }
    int32_t ScaleX(int32_t value) const override
    {
        return m_style != nullptr ? m_style->ScaleX(value) : value;
    }
    int32_t ScaleY(int32_t value) const override
    {
        return m_style != nullptr ? m_style->ScaleY(value) : value;
    }

    int32_t Font() const noexcept { return m_font; }

private:
    const YContentStyle& m_content;
    YStyle* m_style;
    int32_t m_font;
};
} // namespace

bool YSTML::IsWidthDependent(int32_t) const
{
    return IsMultiLine();
}

int32_t YSTML::GetItemCount() const
{
    return items.Count();
}

template <typename Measure>
int32_t YSTML::MeasureItem(int32_t index, const YContentStyle& style, int32_t font,
                           Measure measure) const
{
    // An index out of range gives 0, and measure is not called.
    if (index < 0 || index >= items.Count())
        return 0;
    // A control's drawer measures the document as it draws it.
    if (const auto* own = dynamic_cast<const YDrawerContentStyle*>(&style))
    {
        YDrawer& drawer = own->GetDrawer();
        YSTMLContext context(this, drawer, font == -1 ? 0 : font, drawer.GetColor(0));
        return measure(*items[index], context);
    }
    YSTMLStyleDrawer drawer(style, font);
    YSTMLContext context(this, drawer, drawer.Font(), drawer.GetColor(0));
    return measure(*items[index], context);
}

int32_t YSTML::GetItemHeight(int32_t index, const YContentStyle& style, int32_t font) const
{
    return MeasureItem(index, style, font,
                       [](const YSTMLItem& item, const YSTMLContext& context)
                       { return item.GetMinimalHeight(context); });
}

int32_t YSTML::GetItemMinimalWidth(int32_t index, const YContentStyle& style, int32_t font) const
{
    return MeasureItem(index, style, font,
                       [](const YSTMLItem& item, const YSTMLContext& context)
                       { return item.GetMinimalWidth(context); });
}

void YSTML::LayOutItem(int32_t index, int32_t width, const YContentStyle& style, int32_t font,
                       int32_t& usedWidth, int32_t& height) const
{
    // Set first because an index out of range skips the lambda; otherwise GetHeightForWidth fills
    // it in and returns the height.
    usedWidth = 0;
    height = MeasureItem(index, style, font,
                         [&](const YSTMLItem& item, const YSTMLContext& context)
                         { return item.GetHeightForWidth(context, width, usedWidth); });
}
