#pragma once

#include <cstdint>
#include <map>

#include "foundation/YContentMeasuring.h"
#include "gui/images/YContentImage.h"

class YDrawer;

// A drawer's resources as a content measures them: its fonts (-1 the control's
// own), named sizes, standard icons and bitmaps. A content measured through the
// drawer it is drawn with measures as it is drawn.
class YDrawerContentStyle final : public YContentStyle
{
public:
    explicit YDrawerContentStyle(YDrawer& drawer) noexcept : m_drawer(drawer) {}
    YDrawerContentStyle(const YDrawerContentStyle&) = delete;
    YDrawerContentStyle& operator=(const YDrawerContentStyle&) = delete;

    YDrawer& GetDrawer() const noexcept { return m_drawer; }

    // A drawer without that font measures text as nothing.
    const YContentFont& GetFont(int32_t number) const override;
    int32_t GetSize(int32_t index) const override;
    const YContentBitmap* GetStdIcon(int32_t number) const override;
    const YContentBitmap* GetStdBitmap(int32_t number) const override;

private:
    const YContentBitmap* Keep(int64_t key, YBitmap* bitmap) const;

    YDrawer& m_drawer;
    // The pictures handed out, kept in place while the style lives.
    mutable std::map<int64_t, YContentImage> m_images;
};
