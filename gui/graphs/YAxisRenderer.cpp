/*
 * Builds lists of axis labels at positions from 0 to 1, works out which of them fit a rectangle
 * without overlapping, and draws those with their ticks. The range classes fill the list through
 * AddLabel; LayoutLabels then measures and places the labels and writes the results into the
 * labels themselves. A layout therefore holds pointers into the list and is good only until the
 * labels are cleared or laid out again. Draw makes a fresh layout of the whole range on each call,
 * and YStaticAxis ties this to a control that borrows its renderer.
 */
#include "gui/graphs/YAxisRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YRenderer.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphLabels.h"
#include "gui/graphs/YGraphPixel.h"

namespace
{
// So small that a bound or position near 1 passes only when it is exactly 1: the doubles next to 1
// lie about 1e-16 away.
constexpr double Tolerance = 1e-50;

int32_t PixelOf(double value)
{
    int32_t pixel = 0;
    if (!YGraphPixel::Truncate(value, pixel))
        pixel = 0;
    return pixel;
}

// A step below 1 (or NaN) would never end a walk.
int64_t UsableStep(double step)
{
    // The upper limit keeps a 64-bit counter far from overflow when the step is added. Fractions
    // are cut off, so 2.7 walks by 2.
    return step >= 1.0 ? static_cast<int64_t>(std::min(step, 1073741824.0)) : 1;
}
} // namespace

// --- Layout

YAxisRendererList::~YAxisRendererList()
{
    Clear();
}

void YAxisRendererList::Clear()
{
    labels.DeleteAll();
}

bool YAxisRendererList::AddLabel(const YString& text, double position)
{
    // The false result is what stops the walks below, so a range of millions of steps ends at the
    // cap instead of filling memory.
    if (labels.Count() >= MaximalLabelCount)
        return false;
    auto* label = new Label;
    label->content = YGraphLabels::MakeContent(text);
    label->position = position;
    labels.Add(label);
    return true;
}

void YAxisRenderer::MeasureLabels(YDrawer&, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
}

void YAxisRendererList::MeasureLabels(YDrawer& drawer, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    for (const Label* label : labels)
    {
        int32_t w = 0, h = 0;
        YGraphLabels::Measure(drawer, label->content, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

// Works along one dimension first: labels at the two ends are placed, then the others from the
// highest down, so of two that collide the higher one stays. This relies on the list being in
// ascending order. Vertical axes are computed as distances up from the bottom and flipped at the
// end. Labels outside the visible part are placed too; only lack of room drops one.
void YAxisRendererList::LayoutLabels(YDrawer& drawer, const YRectangle& rectangle,
                                     int32_t orientation, YAxisLabelList& layout, int32_t gap,
                                     double start, double end)
{
    layout.Clear();
    layout.grid = grid;
    const int32_t count = labels.Count();
    if (count == 0)
        return;
    const bool zoomed = std::fabs(start) >= Tolerance || std::fabs(end - 1.0) >= Tolerance;
    const double offset = zoomed ? -start : 0.0;
    const double scale = zoomed ? 1.0 / (end - start) : 1.0;
    const bool horizontal = orientation == Horizontal;
    const double spanStart = horizontal ? rectangle.left : 0.0;
    const double length = horizontal ? double(rectangle.right) - rectangle.left
                                     : double(rectangle.bottom) - rectangle.top;
    // With start 0.25 and end 0.75 the scale is 2, so position 0.5 stays at 0.5 of the view, which
    // is pixel 100 over a length of 200. The length is last pixel minus first, so the end of the
    // view falls on the last pixel and not one past it.
    auto pixelOf = [&](double position)
    { return length * ((position + offset) * scale) + spanStart; };

    for (Label* label : labels)
    {
        label->visiblePosition = (label->position + offset) * scale;
        label->pixel = pixelOf(label->position);
        int32_t width = 0, height = 0;
        YGraphLabels::Measure(drawer, label->content, width, height);
        label->size = horizontal ? width : height;
    }

    // Both bounds are inclusive: the outermost pixels the next label may still cover. Infinity
    // means nothing limits that side yet.
    constexpr double none = std::numeric_limits<double>::infinity();
    double upper = none, lower = -none;
    int32_t first = 0, last = count - 1;
    std::vector<Label*>& result = layout.labels;
    auto place = [](Label* label, int32_t from, int32_t to)
    {
        label->rectangle.left = from;
        label->rectangle.right = to;
    };
    // A label at 1 ends on its tick instead of being centred, so it does not stick out of the
    // axis. With the tick at 199, size 30 and gap 10 it covers 170 to 199 and sets upper to 159,
    // leaving ten pixels free.
    const bool heldLast = std::fabs(labels[last]->position - 1.0) < Tolerance;
    if (heldLast)
    {
        Label* label = labels[last];
        const int32_t p = PixelOf(label->pixel);
        place(label, YGraphPixel::Clamp(double(p) - label->size + 1), p);
        result.push_back(label);
        upper = double(p) - gap - label->size;
        --last;
    }
    Label* heldFirst = nullptr;
    // A lone label at 0 is not held; the loop below centres it on its tick.
    if (count >= 2 && std::fabs(labels[0]->position) < Tolerance)
    {
        heldFirst = labels[0];
        const int32_t p = PixelOf(heldFirst->pixel);
        place(heldFirst, p, YGraphPixel::Clamp(double(p) + heldFirst->size - 1));
        lower = double(p) + heldFirst->size + gap;
        first = 1;
    }
    std::vector<double> hidden;
    bool dropped = false;
    for (int32_t i = last; i >= first; --i)
    {
        Label* label = labels[i];
        const int32_t p = PixelOf(label->pixel);
        // A label of size 30 at tick 150 covers 135 to 164. Beside a held end label that left
        // upper at 159, it is shifted to 130 to 159, which still covers 150.
        double left = double(p) - label->size / 2;
        double right = left + label->size - 1;
        // An end's label stands wholly inside the axis, off its tick: the label beside it
        // moves clear of it where it then still fits and covers its own tick.
        if (heldLast && i == last && right > upper && upper >= p &&
            upper - label->size + 1 >= lower)
        {
            right = upper;
            left = upper - label->size + 1;
        }
        if (heldFirst != nullptr && i == first && left < lower && lower <= p &&
            lower + label->size - 1 <= upper)
        {
            left = lower;
            right = lower + label->size - 1;
        }
        if (left < lower || right > upper)
        {
            // The position is remembered so that a grid line can still mark it without its text.
            // In a zoomed view, positions outside the view, and its far end, are left out.
            dropped = true;
            if (grid &&
                (!zoomed || (label->visiblePosition >= 0.0 && label->visiblePosition < 1.0)))
                hidden.push_back(label->position);
            continue;
        }
        place(label, YGraphPixel::Clamp(left), YGraphPixel::Clamp(right));
        result.push_back(label);
        // The extra 1 is there because upper is inclusive: after a label starting at 130 with gap
        // 10, upper is 119 and 120 to 129 stay free.
        upper = left - gap - 1;
    }
    if (heldFirst != nullptr)
        result.push_back(heldFirst);
    // The labels were gathered from high to low, the held first one last, so reversing gives
    // ascending order.
    std::reverse(result.begin(), result.end());

    for (Label* label : result)
    {
        if (horizontal)
        {
            label->rectangle.top = rectangle.top;
            label->rectangle.bottom = rectangle.bottom;
        }
        else
        {
            // Until here left and right hold distances along the axis, so both are saved before
            // the rectangle is overwritten. With the bottom at 100, distances 10 to 19 become rows
            // 81 to 90.
            const int32_t from = label->rectangle.left, to = label->rectangle.right;
            label->pixel = rectangle.bottom - label->pixel;
            label->rectangle =
                YRectangle{rectangle.left, YGraphPixel::Clamp(double(rectangle.bottom) - to),
                           rectangle.right, YGraphPixel::Clamp(double(rectangle.bottom) - from)};
        }
    }
    if (!grid)
        return;
    auto addLine = [&](double position)
    {
        const double p = pixelOf(position);
        layout.gridLines.push_back({horizontal ? p : rectangle.bottom - p, position});
    };
    // The finer lines appear only while every label fits. Once one is dropped, lines mark the
    // dropped labels instead. The positions of the labels that were kept are not added in either
    // case.
    if (!dropped)
    {
        for (Label* label : result)
            for (double value : label->furtherValues)
                addLine(value);
    }
    else
    {
        for (double value : hidden)
            addLine(value);
    }
}

void YAxisRenderer::Draw(YAxisRenderer& renderer, YDrawer& drawer, const YRectangle& rectangle,
                         int32_t orientation, const YAxisOptions& options)
{
    YAxisLabelList layout;
    renderer.LayoutLabels(drawer, rectangle, orientation, layout, options.gap, 0.0, 1.0);
    const YColor tick = drawer.GetColor(1).WithAlphaScaled(128);
    // The tick rectangles include both their edges, hence the 1 in each: length 2 from top 0 fills
    // rows 0 and 1.
    const int32_t length = options.tickLength;
    for (YAxisRendererLabel* label : layout.labels)
    {
        const int32_t q = PixelOf(label->pixel);
        if (orientation == Horizontal)
        {
            if (options.ticks)
                drawer.FillRectangle(
                    options.side
                        ? YRectangle{q, rectangle.top, q, rectangle.top + length - 1}
                        : YRectangle{q, rectangle.bottom - length + 1, q, rectangle.bottom},
                    tick, YColorOp::Alphablend);
        }
        else if (options.side)
        {
            if (options.ticks)
                drawer.FillRectangle(YRectangle{rectangle.left, q, rectangle.left + length - 1, q},
                                     tick, YColorOp::Alphablend);
        }
        else
        {
            if (options.ticks)
                drawer.FillRectangle(
                    YRectangle{rectangle.right - length + 1, q, rectangle.right, q}, tick,
                    YColorOp::Alphablend);
            // The texts stand against the ticks.
            label->content.MakePrivate().alignment = YGraphLabels::RightCentre;
        }
        label->content->Draw(label->content, drawer, label->rectangle);
    }
}

// --- The renderers

namespace
{
// One label per v = minimum, minimum + step ... up to maximum; a range that is empty or
// reversed gives the one label of its minimum at 0.
template <class Text>
void WalkIntegers(YAxisRendererList& list, int32_t minimum, int32_t maximum, int32_t step,
                  Text text)
{
    list.Clear();
    if (maximum <= minimum)
    {
        list.AddLabel(text(minimum), 0.0);
        return;
    }
    // The counter is 64 bits wide and the span a double, so a range up to the largest int32_t
    // neither wraps nor loops forever. The maximum gets a label only if the step lands on it: 0 to
    // 10 by 4 gives 0, 4 and 8 at 0, 0.4 and 0.8.
    const int64_t usable = UsableStep(step);
    const double span = double(maximum) - double(minimum);
    for (int64_t v = minimum; v <= maximum; v += usable)
    {
        if (!list.AddLabel(text(v), (double(v) - minimum) / span))
            break;
    }
}

YString DecibelText(int64_t value, bool unit)
{
    if (!unit)
        return YString::FromInteger(value);
    return YFormat("{0} dB").ArgInteger(value).ToString();
}

int64_t RoundHalfUp(double value)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Clamping first keeps the
    // cast in range, but NaN has to be ruled out by the caller.
    return static_cast<int64_t>(std::floor(std::clamp(value, -1073741824.0, 1073741824.0) + 0.5));
}
} // namespace

void YAxisRendererIntegers::SetRange(int32_t minimum, int32_t maximum, int32_t step)
{
    WalkIntegers(*this, minimum, maximum, step, [](int64_t v) { return YString::FromInteger(v); });
}

void YAxisRendererPercents::SetRange(int32_t minimum, int32_t maximum, int32_t step)
{
    WalkIntegers(*this, minimum, maximum, step,
                 [](int64_t v) { return YString::Concat(YString::FromInteger(v), "%"); });
}

YAxisRendererVolumedB::YAxisRendererVolumedB(int32_t top)
{
    AddLabel(YTranslate("silence"), 0.0);
    const double topLevel = std::pow(10.0, top / 20.0);
    for (int64_t d = -120; d <= top; d += 6)
    {
        // With a top of 0, -6 dB is an amplitude of about 0.501 and stands at about 0.708, while
        // -120 dB stands at 0.001, almost on the "silence" label. The top itself is labelled only
        // when it is a multiple of 6.
        if (!AddLabel(DecibelText(d, true), std::sqrt(std::pow(10.0, double(d) / 20.0) / topLevel)))
            break;
    }
}

void YAxisRendererVolumedBValues::SetRange(double minimum, double maximum, int32_t step, bool unit)
{
    Clear();
    // The old labels are already gone, so an infinite or NaN bound leaves the axis empty.
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    const int64_t usable = UsableStep(step);
    int64_t a = RoundHalfUp(minimum);
    const int64_t b = RoundHalfUp(maximum);
    // A range across 0 keeps 0 on a label.
    if (a < 0 && b >= 0)
        a = a / usable * usable;
    // Integer division cuts toward zero, so a start of -50 with step 12 has become -48 and the
    // walk meets 0. A range that does not cross 0 starts at its rounded minimum, whatever the
    // step.
    for (int64_t d = a; d <= b; d += usable)
    {
        // Measured against the unrounded bounds, so a label stands at its true level. When only
        // one value is left it goes to 1, which also avoids dividing by zero for equal bounds.
        const double position = a == b ? 1.0 : (double(d) - minimum) / (maximum - minimum);
        if (!AddLabel(DecibelText(d, unit), position))
            break;
    }
}

YAxisRendererFrequencyLog::YAxisRendererFrequencyLog(double lowLog10, double highLog10)
{
    struct Entry
    {
        double hertz;
        const char* text;
        // Equal pieces, in hertz, that the stretch up to the next entry is cut into; the inner
        // cuts become unlabelled lines. The 3 between 20 and 50 gives lines at 30 and 40, and 1
        // gives none.
        int32_t parts;
    };
    static constexpr Entry table[] = {
        {20, "20", 3},   {50, "50", 5},   {100, "100", 1}, {200, "200", 3},   {500, "500", 5},
        {1000, "1k", 1}, {2000, "2k", 3}, {5000, "5k", 5}, {10000, "10k", 1}, {20000, "20k", 0}};
    const double span = highLog10 - lowLog10;
    constexpr int32_t entries = int32_t(sizeof(table) / sizeof(table[0]));
    for (int32_t i = 0; i < entries; ++i)
    {
        const double at = std::log10(table[i].hertz);
        if (at < lowLog10 - 1e-20 || at > highLog10 + 1e-20)
            continue;
        if (!AddLabel(YString::FromLiteral(table[i].text), (at - lowLog10) / span))
            break;
        Label* label = labels[labels.Count() - 1];
        const int32_t n = table[i].parts;
        for (int32_t k = 1; k < n && i + 1 < entries; ++k)
        {
            // Interpolated in hertz and only then put on the log scale, so the lines draw closer
            // together toward the next label.
            const double hertz =
                (1.0 - double(k) / n) * table[i].hertz + double(k) / n * table[i + 1].hertz;
            label->furtherValues.push_back((std::log10(hertz) - lowLog10) / span);
        }
    }
}

// --- The static axis

YStaticAxis::YStaticAxis(YControl* parent, const YString& name, YAxisRenderer* renderer)
    : YControl(parent, name), renderer(renderer)
{
    SetControlType(YControlTypeStatic);
    SetFontNumber(YGraphLabels::Font);
    Flags().SetTabStop(false);
    SetMinimalClientSize(YSize{12, 12});
    if (YStyle* style = GetStyle())
    {
        int32_t width = 0, height = 0;
        style->GetDefaultControlSize(this, width, height);
        StoreSize(YSize{width, height});
    }
}

// The result stays 0 by 0 without an axis renderer, a bitmap renderer or a measuring drawer.
void YStaticAxis::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    YRenderer_YBitmap* bitmapRenderer = YRendererOf(GetStyle());
    if (renderer == nullptr || bitmapRenderer == nullptr)
        return;
    // A measuring drawer of the renderer, handed back however measuring ends.
    struct Measuring
    {
        YRenderer_YBitmap* renderer;
        YControl* control;
        YDrawer* drawer;
        // Runs on an exception from measuring too; a drawer that was never obtained is not handed
        // back.
        ~Measuring()
        {
            if (drawer != nullptr)
                renderer->ReleaseDrawer(control, drawer);
        }
    } measuring{bitmapRenderer, this, bitmapRenderer->CreateDrawer(this)};
    if (measuring.drawer != nullptr)
        renderer->MeasureLabels(*measuring.drawer, width, height);
}

void YStaticAxis::Paint(YDrawer& drawer)
{
    if (renderer == nullptr)
        return;
    const YRectangle r = GetClientRect();
    // The comparison is strict, so a square control is drawn as a vertical axis.
    const bool horizontal = r.right - r.left + 1 > r.bottom - r.top + 1;
    YAxisRenderer::Draw(*renderer, drawer, r,
                        horizontal ? YAxisRenderer::Horizontal : YAxisRenderer::Vertical, options);
}
