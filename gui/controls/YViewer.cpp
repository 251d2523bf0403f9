#include "gui/controls/YViewer.h"

#include <algorithm>
#include <cmath>

YSize YChooseViewerTextSize(const YRectangle& workArea, YSize minimal,
                            const std::function<int32_t(int32_t& width)>& measureForWidth)
{
    const auto halfWidth = static_cast<int32_t>((int64_t{workArea.right} - workArea.left + 1) / 2);
    const auto halfHeight = static_cast<int32_t>((int64_t{workArea.bottom} - workArea.top + 1) / 2);
    int32_t width = minimal.width;
    int32_t height = minimal.height;
    if (width > halfWidth)
    {
        width = halfWidth;
        height = measureForWidth(width);
        if (height > halfHeight)
            return YSize{width, halfHeight};
    }
    // The text's area at the work area's proportions; a work area without height gives
    // the narrowest choice.
    double shaped = 0.0;
    if (halfHeight > 0)
        shaped = std::sqrt(double(height) * double(width) * double(halfWidth) / double(halfHeight));
    if (!(shaped >= 0.0))
        shaped = 0.0;
    width = std::max(halfWidth / 4, static_cast<int32_t>(std::min(shaped, 2147483647.0)));
    height = measureForWidth(width);
    return YSize{width, height};
}
