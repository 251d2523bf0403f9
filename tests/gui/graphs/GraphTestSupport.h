#pragma once

#include <string>
#include <vector>

#include "foundation/YColor.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "tests/gui/FontTestSupport.h"

// The resources a graph's paint reads: font 3 is a fake font whose characters are 5
// pixels wide and whose lines are 10 high; colour 1 is white, the others a grey of
// their number.
class GraphResourceDrawer : public YDrawer
{
public:
    YFont* GetFont(int32_t) const override { return &font; }
    YColor GetColor(int32_t id) const override
    {
        if (id == 1)
            return YColor::FromRGBA(255, 255, 255, 255);
        const auto grey = static_cast<uint8_t>(id * 10);
        return YColor::FromRGBA(grey, grey, grey, 200);
    }

    mutable FakeFont font;
};

// A bitmap drawer over a black picture, with the resources above.
struct GraphCanvas
{
    explicit GraphCanvas(YSize size)
    {
        bitmap.Create(size, false);
        for (int32_t i = 0; i < size.width * size.height; ++i)
            bitmap.GetPixels()[i] = YColor::FromRGBA(0, 0, 0, 255);
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetTarget(&resources);
        drawer.SetClipRectangle(YRectangle{0, 0, size.width - 1, size.height - 1});
    }
    YColor At(int32_t x, int32_t y) const { return bitmap.GetColor(x, y); }
    bool IsBlack(int32_t x, int32_t y) const
    {
        const YColor c = At(x, y);
        return c.red == 0 && c.green == 0 && c.blue == 0;
    }

    YBitmap bitmap;
    GraphResourceDrawer resources;
    YDrawerToYBitmap drawer;
};
