#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YRectangle.h"
#include "foundation/YSize.h"

// The size a viewer gives its text so that a window showing it suits the screen: no
// wider than half the work area and no higher than half of it, and for a text that
// fits, about the work area's shape, at least a quarter of the half width wide.
// minimal is the text's own smallest size; measureForWidth answers the height the
// text needs at a width and may narrow the width to the one it takes.
YSize YChooseViewerTextSize(const YRectangle& workArea, YSize minimal,
                            const std::function<int32_t(int32_t& width)>& measureForWidth);
