/*
 * Paints the frequency areas as boxes whose horizontal edges come from their frequencies and whose
 * vertical edges come from their rows. Paint holds the areas' lock throughout, first works out an
 * effective row for each item from the invert and maximize settings, then maps the drawn items to
 * pixels. The stored rows are left as they are; only effectiveRow is rewritten.
 */
#include "editor/equalizer/YAreasGraph.h"

#include <algorithm>
#include <cmath>

#include "foundation/YSynchronizer.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraphEditor.h"

namespace
{

using Item = YFrequencyAreas::Item;

// Half up: the floor, plus one from a fraction of one half.
int32_t RoundHalfUp(double t)
{
    // 2.5 gives 3 and -2.5 gives -2, whereas std::round would give -3. The clamp precedes the cast
    // because converting a double beyond the int range is undefined.
    const double floor = std::floor(t);
    const double rounded = t - floor >= 0.5 ? floor + 1.0 : floor;
    return static_cast<int32_t>(std::clamp(rounded, -1e6, 1e6));
}

// Stored heights are at least 1; one set in code below that still takes one row.
int32_t RowsOf(const Item& item)
{
    return std::max(item.height, 1);
}

// The outline's colour: the value moved far to the other side, so that it stands out on the
// fill of any brightness.
YColor OutlineOf(const YColor& fill, uint8_t alpha)
{
    // Hue and saturation are kept. A value of 60 becomes 240, 100 is capped at 255, 200 becomes 20
    // and 128 stops at 0. The sums are done in int, so they cannot wrap before being limited.
    uint8_t hue, saturation, value;
    fill.ToHSV(hue, saturation, value);
    value = value < 128 ? static_cast<uint8_t>(std::min(value + 180, 255))
                        : static_cast<uint8_t>(std::max(value - 180, 0));
    YColor outline = fill;
    outline.SetHSV(hue, saturation, value);
    outline.alpha = alpha;
    return outline;
}

} // namespace

YAreasGraphT<YValueFrequencyLog>::YAreasGraphT(YFrequencyAreas* areas) : areas(areas)
{
}

bool YAreasGraphT<YValueFrequencyLog>::OnEvent(YGraphEditor&, const YControlEvent&)
{
    return false;
}

void YAreasGraphT<YValueFrequencyLog>::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    if (areas == nullptr)
        return;
    YSynchronizerLocker locked(areas->lock);
    YFrequencyAreas::ItemList& items = areas->items;
    if (items.Count() == 0)
        return;
    const YRectangle& plot = editor.GetPlotArea();
    YClipScope clip(drawer, plot);
    YFont* font = drawer.GetFont(3);
    // Opacity as a byte, truncated: 0.5 gives 127.
    const auto a = static_cast<int32_t>(std::clamp(areas->alpha, 0.0, 1.0) * 255.0);
    double h = drawer.ScaleY(areas->rowHeight);

    // Every item's row is rewritten, drawn or not: the editor shows the same working rows.
    for (Item* item : items)
        item->effectiveRow = item->row;
    if (areas->invertRows || areas->maximizeRows)
    {
        bool any = false;
        int32_t top = 0, bottom = 0;
        for (const Item* item : items)
        {
            // Hidden items do not widen the occupied range, though their effective rows are still
            // rewritten below.
            if (!item->IsDrawn())
                continue;
            top = any ? std::max(top, item->row + RowsOf(*item)) : item->row + RowsOf(*item);
            bottom = any ? std::min(bottom, item->row) : item->row;
            any = true;
        }
        // With nothing drawn, top and bottom are both 0 and the division for the maximized height
        // would fail.
        if (!any)
            return;
        if (areas->invertRows)
        {
            // Mirrors the rows within the range they occupy. For row 0 with height 1 and row 2
            // with height 2, top is 4 and bottom 0: the first moves to 3, the second to 0.
            for (Item* item : items)
                item->effectiveRow = top - item->row - RowsOf(*item) + bottom;
        }
        if (areas->maximizeRows)
        {
            for (Item* item : items)
                item->effectiveRow -= bottom;
            // Replaces the set row height: 300 pixels over 4 occupied rows give 75 each. The
            // divisor is at least 1, because each drawn item takes at least one row.
            h = static_cast<double>(plot.bottom - plot.top) / (top - bottom);
        }
    }
    int32_t base = plot.bottom;
    if (areas->fromTop)
    {
        base = plot.top;
        // A negative height lets the same formula, base minus row times h, count downwards from
        // the top edge.
        h = -h;
    }

    const double* window = editor.GetVisibleWindow();
    const double span = window[1] - window[0];
    // Written as a negation so that a NaN span is turned away along with zero and negative ones.
    if (!(span > 0.0))
        return;
    const auto xOf = [&](YValueFrequencyLog& value)
    {
        // With a plot from 100 to 500 and a visible window of 0.25 to 0.75, a value at 0.5 lands
        // on 300.
        const double x = plot.left + (plot.right - plot.left) * (value.Get01() - window[0]) / span;
        return static_cast<int32_t>(std::clamp(std::trunc(x), -1e6, 1e6));
    };
    for (Item* item : items)
    {
        if (!item->IsDrawn())
            continue;
        const int32_t x1 = xOf(item->from);
        const int32_t x2 = xOf(item->to);
        // Both edges are rounded from row boundaries, not from a rounded height, so neighbouring
        // rows share the same pixel edge.
        const int32_t y1 = base - RoundHalfUp(item->effectiveRow * h);
        const int32_t y2 = base - RoundHalfUp((item->effectiveRow + RowsOf(*item)) * h);
        // The edges are sorted because from may lie above to, and a negative h swaps y1 and y2.
        const YRectangle box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                             std::max(y1, y2)};
        const YColor fill = item->colour.WithAlphaScaled(a);
        drawer.FillRectangle(box, fill, YColorOp::Alphablend);
        // The outline takes the graph's opacity alone, while the fill also keeps the alpha of the
        // item's colour.
        const YColor outline = OutlineOf(fill, static_cast<uint8_t>(a));
        drawer.Rectangle(box, outline, YColorOp::Alphablend);
        drawer.AlignedTextOut(font,
                              YRectangle{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                              item->name, 9, outline, YColorOp::Alphablend);
    }
}
