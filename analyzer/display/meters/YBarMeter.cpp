/*
 * Draws value ranges as rows of lit segments. Paint first lays a faint bar over the whole span,
 * then latches the enabled ranges and lets each draw itself, which leads back to DrawSegments with
 * the range's colours. DrawSegments maps values to whole segments inside GetBarRectangle, so
 * layout, orientation and rounding are settled in one place for all ranges.
 */
#include "analyzer/display/meters/YBarMeter.h"

#include <algorithm>
#include <cmath>

#include "foundation/YContent.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/drawing/YDrawer.h"
#include "foundation/YColorOp.h"
#include "gui/layouts/YLayoutSide.h"

namespace
{

// The drawer's colour for the number unless the own colour has alpha.
YColor ChosenColor(YDrawer& drawer, const YColor& own, int32_t index)
{
    return own.alpha != 0 ? own : drawer.GetColor(index);
}

// Half up.
int32_t RoundHalfUp(double value) noexcept
{
    return static_cast<int32_t>(std::floor(value + 0.5));
}

} // namespace

void YBarMeter::RangeBase::Latch() noexcept
{
    latchedFrom = *from;
    latchedTo = *to;
}

void YBarMeter::RangeColor::Draw(YBarMeter& bar, YDrawer& drawer)
{
    bar.DrawSegments(drawer, latchedFrom, latchedTo, ChosenColor(drawer, color, colorIndex));
}

// A range wholly above the split needs no case of its own. With 0.95 to 1.0 and a split of 0.9,
// the first call gets 0.95 to 0.9, which DrawSegments ignores as reversed. A range across the
// split has the segment at the split drawn twice, the upper colour last.
void YBarMeter::Range2Colors::Draw(YBarMeter& bar, YDrawer& drawer)
{
    bar.DrawSegments(drawer, latchedFrom, std::min(latchedTo, split),
                     ChosenColor(drawer, lowerColor, lowerColorIndex));
    if (latchedTo > split)
        bar.DrawSegments(drawer, std::max(latchedFrom, split), latchedTo,
                         ChosenColor(drawer, upperColor, upperColorIndex));
}

YBarMeter::YBarMeter(YControl* parent, const YString& name, bool withText, bool horizontal,
                     int32_t font, int32_t textWidth, int32_t textHeight)
    : YControl(parent, name)
{
    SetControlType(YControlTypeNoBackground);
    Flags().SetTabStop(false);
    if (!withText)
        return;
    m_text = new YButton(this, YString::FromLiteral("text"), YContent::FromText(YString(), 24));
    m_text->SetDrawBackground(false);
    m_text->SetFont(font);
    if (horizontal)
    {
        (new YLayoutRight(this))->AddControl(m_text);
        m_text->SetMinimalClientSize(YSize{textWidth, 0});
    }
    else
    {
        (new YLayoutBottom(this))->AddControl(m_text);
        m_text->SetMinimalClientSize(YSize{0, textHeight});
    }
    m_text->onButtonClick.AddHandler(this, &YBarMeter::OnTextClick);
}

YBarMeter::~YBarMeter() = default;

void YBarMeter::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = 10;
    height = 10;
}

void YBarMeter::OnTextClick(const YOnClickParams&)
{
    YOnNotifyParams notify;
    notify.sender = this;
    onNotify.Fire(notify);
}

YRectangle YBarMeter::GetBarRectangle() const
{
    const YSize size = GetCurrentSize();
    YRectangle bar{0, 0, size.width, size.height};
    if (m_text != nullptr && m_text->IsVisible())
    {
        // The text's strip is not the bar's.
        const YPoint at = m_text->GetPosition();
        // The kind of layout that placed the text tells which side it takes: a right layout cuts
        // the bar's width, anything else its height.
        if (m_text->GetPlacingLayout() != nullptr &&
            dynamic_cast<YLayoutRight*>(m_text->GetPlacingLayout()) != nullptr)
            bar.right = std::min(bar.right, at.x);
        else
            bar.bottom = std::min(bar.bottom, at.y);
    }
    return bar;
}

void YBarMeter::Paint(YDrawer& drawer)
{
    YColor background = drawer.GetColor(1);
    // About an eighth of the opacity: alpha 255 becomes 256 >> 3 = 32.
    background.alpha = static_cast<uint8_t>((background.alpha + 1) >> 3);
    DrawSegments(drawer, minimum, maximum, background);
    // All ranges are latched before the first is drawn, so the values of one paint are read
    // together and not between drawing calls.
    for (RangeBase* range : m_ranges)
        if (range->enabled)
            range->Latch();
    for (RangeBase* range : m_ranges)
        if (range->enabled)
            range->Draw(*this, drawer);
}

YColor YBarMeter::ShadeColor(const YColor& colour) noexcept
{
    const int32_t m = std::max({colour.red, colour.green, colour.blue});
    const int32_t shaded = m < 128 ? m + 64 : m - 64;
    YColor c2 = colour;
    // Black has no proportions to keep, and the scaling below would divide by 0. Otherwise (200,
    // 100, 50) has m = 200 and shaded = 136, which gives (136, 68, 34); alpha is kept.
    if (m == 0)
    {
        c2.red = c2.green = c2.blue = static_cast<uint8_t>(shaded);
        return c2;
    }
    const auto scale = [&](uint8_t channel)
    { return static_cast<uint8_t>(std::min(255, int32_t(channel) * shaded / m)); };
    c2.red = scale(colour.red);
    c2.green = scale(colour.green);
    c2.blue = scale(colour.blue);
    return c2;
}

void YBarMeter::DrawSegments(YDrawer& drawer, double from, double to, const YColor& colour)
{
    const double span = maximum - minimum;
    // The negated comparisons also turn away NaN. Equal from and to pass: first and last then
    // coincide and one segment is lit.
    if (!(to >= from) || !std::isfinite(minimum) || !std::isfinite(maximum) || !(span > 0.0))
        return;
    double f = (from - minimum) / span;
    double t = (to - minimum) / span;
    // A range that ends at the minimum lights nothing, while one that starts exactly at the
    // maximum still lights the last position.
    if (!(f - 1e-20 <= 1.0) || !(t > 1e-50))
        return;
    f = std::clamp(f, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    const YRectangle r = GetBarRectangle();
    const bool horizontal = r.right - r.left > r.bottom - r.top;
    const int32_t s = std::max(1, segmentSize);
    const int32_t n = (horizontal ? r.right - r.left : r.bottom - r.top) / s;
    int32_t first, last;
    if (horizontal)
    {
        first = r.left + s * RoundHalfUp(n * f);
        last = r.left + s * RoundHalfUp(n * t);
    }
    else
    {
        // Y grows downward, so the upper value gives the first position. With bottom 100, height
        // 100 and segments of 2, n is 50, and a range from 0 to 0.5 runs from 100 - 2 * 25 = 50 to
        // 100.
        first = r.bottom - s * RoundHalfUp(n * t);
        last = r.bottom - s * RoundHalfUp(n * f);
    }
    const YColor c2 = ShadeColor(colour);
    const auto across = [&](int32_t p, int32_t q, const YColor& c)
    {
        // From position p to q along the bar, the whole bar across.
        if (horizontal)
            drawer.FillRectangle(YRectangle{p, r.top, q, r.bottom - 1}, c, YColorOp::Alphablend);
        else
            drawer.FillRectangle(YRectangle{r.left, p, r.right - 1, q}, c, YColorOp::Alphablend);
    };
    // Each step leaves one pixel dark between segments: size 2 lights one line of two, size 4 on a
    // vertical bar three rows of four with the middle one in the plain colour, and larger sizes a
    // gradient s - 1 pixels long.
    for (int32_t p = first; p <= last; p += s)
    {
        if (s == 2)
        {
            across(p, p, colour);
        }
        else if (s == 4 && !horizontal)
        {
            across(p - 2, p - 2, c2);
            across(p - 1, p - 1, colour);
            across(p, p, c2);
        }
        else if (horizontal)
        {
            drawer.FillRectangleGradient(YRectangle{p, r.top, p + s - 2, r.bottom - 1}, colour, c2,
                                         1, YColorOp::Alphablend);
        }
        else
        {
            drawer.FillRectangleGradient(YRectangle{r.left, p - s + 2, r.right - 1, p}, colour, c2,
                                         2, YColorOp::Alphablend);
        }
    }
}
