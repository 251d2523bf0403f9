#pragma once

#include <algorithm>

#include "foundation/YRectangle.h"
#include "gui/drawing/YDrawer.h"

// Narrows the drawer's clip to its intersection with an area and restores the saved clip
// when the scope ends, also on the way out of an exception.
class YClipScope
{
public:
    YClipScope(YDrawer& drawer, const YRectangle& within)
        : m_drawer(drawer), m_saved(drawer.GetClipRectangle())
    {
        m_clip = YRectangle{std::max(m_saved.left, within.left), std::max(m_saved.top, within.top),
                            std::min(m_saved.right, within.right),
                            std::min(m_saved.bottom, within.bottom)};
        drawer.SetClipRectangle(m_clip);
    }
    ~YClipScope() { m_drawer.SetClipRectangle(m_saved); }
    YClipScope(const YClipScope&) = delete;
    YClipScope& operator=(const YClipScope&) = delete;

    // The narrowed clip.
    const YRectangle& Clip() const noexcept { return m_clip; }

private:
    YDrawer& m_drawer;
    YRectangle m_saved;
    YRectangle m_clip;
};
