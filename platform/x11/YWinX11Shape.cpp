/*
 * Cuts a shape into horizontal runs, asking Contains about the pixels row by row.
 */
#include "platform/x11/YWinX11Shape.h"

namespace ywin
{

std::vector<ShapeRun> ShapeRuns(const Shape& shape)
{
    std::vector<ShapeRun> runs;
    for (int32_t y = 0; y < shape.height; ++y)
    {
        int32_t x = 0;
        while (x < shape.width)
        {
            if (!shape.Contains(x, y))
            {
                ++x;
                continue;
            }
            const int32_t left = x;
            while (x < shape.width && shape.Contains(x, y))
                ++x;
            // x is now one past the run: pixels 3 to 5 leave x at 6, width 3.
            runs.push_back(ShapeRun{y, left, x - left});
        }
    }
    return runs;
}

} // namespace ywin
