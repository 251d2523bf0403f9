#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YContent.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "gui/controls/YScroller.h"

class YStaticMultiLine;

// A scroller with only its vertical bar that shows a content (a long text) as a
// wrapping static inside a border of 10 pixels; with autoSize it takes the size
// YChooseViewerTextSize gives the content on the screen that holds it.
class YViewer : public YScroller
{
public:
    YViewer(YControl* parent, const YString& name, const YContent& content, bool autoSize);

    // The static showing the content ("static"), the container's client control.
    YStaticMultiLine* text = nullptr;
};

// The size a viewer gives its text so that a window showing it suits the screen: no
// wider than half the work area and no higher than half of it, and for a text that
// fits, about the work area's shape, at least a quarter of the half width wide.
// minimal is the text's own smallest size; measureForWidth answers the height the
// text needs at a width and may narrow the width to the one it takes.
YSize YChooseViewerTextSize(const YRectangle& workArea, YSize minimal,
                            const std::function<int32_t(int32_t& width)>& measureForWidth);
