/*
 * Answers a content's measuring queries from a drawer, wrapping its bitmaps as pictures held in a
 * map and replacing a missing font with one that measures zero.
 */
#include "gui/drawing/YDrawerContentStyle.h"

#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"

namespace
{
class NoFont final : public YContentFont
{
public:
    void GetTextSize(const YString&, int32_t& width, int32_t& height) const override
    {
        width = 0;
        height = 0;
    }
    int32_t GetLineHeight() const override { return 0; }
};
const NoFont s_noFont;
} // namespace

const YContentFont& YDrawerContentStyle::GetFont(int32_t number) const
{
    if (const YFont* font = m_drawer.GetFont(number))
        return *font;
    return s_noFont;
}

int32_t YDrawerContentStyle::GetSize(int32_t index) const
{
    return m_drawer.GetSize(index);
}

const YContentBitmap* YDrawerContentStyle::Keep(int64_t key, YBitmap* bitmap) const
{
    if (bitmap == nullptr)
        return nullptr;
    // Map elements do not move, so pointers handed out earlier stay valid; asking again for a key
    // assigns into the same element.
    return &m_images.insert_or_assign(key, YContentImage(bitmap)).first->second;
}

const YContentBitmap* YDrawerContentStyle::GetStdIcon(int32_t number) const
{
    return Keep(number, m_drawer.GetIcon(number));
}

const YContentBitmap* YDrawerContentStyle::GetStdBitmap(int32_t number) const
{
    // Bit 32 keeps bitmaps apart from icons: icon 5 has key 5, bitmap 5 has key 4294967301.
    return Keep(int64_t{1} << 32 | uint32_t(number), m_drawer.GetBitmap(number));
}
