/*
 * Turns a value within a range into a fraction, a whole percentage and finally text, and draws
 * that text over the fill the style painted. SetValue uses the same rounding as the text to decide
 * between repainting the whole bar and repainting just the strip the fill crossed. Loading from
 * XML writes the fields directly and does not go through SetValue.
 */
#include "gui/controls/YProgressBar.h"

#include <cmath>
#include <utility>

#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/drawing/YDrawer.h"
#include "gui/help/YHelpTexts.h"
#include "services/YXMLItem.h"

namespace
{
// The percentage as the bar draws it: one line, centred both ways.
YContent PercentContent(const YString& text)
{
    return YContent::FromText(text, 25);
}
} // namespace

YProgressBar::YProgressBar(YControl* parent, const YString& name) : YControl(parent, name)
{
    Flags().SetTabStop(false);
    Flags().SetPassive(true);
    SetControlType(YControlTypeProgressBar);
    SetLayoutRatio(YPoint{GetLayoutRatio().x, 0});
    SetDefaultSizeFromStyle();
}

double YProgressBar::GetFraction(double value) const
{
    YTreeLocker lock(this, YERWLock::Read);
    // Equal ends would divide by zero. A reversed range still works: minimum 100, maximum 0 and
    // value 25 give -75 / -100 = 0.75.
    if (maximum == minimum)
        return 1.0;
    return (value - minimum) / (maximum - minimum);
}

double YProgressBar::GetFraction() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return GetFraction(m_value);
}

double YProgressBar::GetValue() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_value;
}

int32_t YProgressBar::GetPercentage(double fraction)
{
    const double percent = fraction * 100.0;
    // Tested first because a NaN fails both limit comparisons below and must not reach the integer
    // cast.
    if (std::isnan(percent))
        return 0;
    const double whole = std::floor(percent);
    // 12.5 becomes 13 and -12.5 becomes -12.
    const double rounded = percent - whole >= 0.5 ? whole + 1 : whole;
    // Beyond the 32-bit range (an infinite or huge fraction) the ends are shown.
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

YString YProgressBar::GetPercentText() const
{
    YString text = YStringConversion::IntegerToString(GetPercentage(GetFraction()));
    return text.AppendAnsi("%");
}

void YProgressBar::SetValue(double value)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (value == m_value)
        return;
    // Both fractions are taken under the write lock, so GetFraction's read lock nests inside it.
    const double before = GetFraction(m_value);
    const double after = GetFraction(value);
    m_value = value;
    if (GetPercentage(before) != GetPercentage(after))
    {
        Invalidate();
        return;
    }
    // The text stays: only the fill moved.
    const YSize size = GetCurrentSize();
    auto fillAt = [&](double fraction)
    {
        // With width 1001 and range 0 to 100, going from 40.125 to 40.375 stays at 40 % and
        // repaints x 401 to 403.
        const double x = std::trunc(double(size.width - 1) * fraction);
        // fmax and fmin drop a NaN operand, so the cast gets a number within 32 bits.
        return static_cast<int32_t>(std::fmin(std::fmax(x, -2147483648.0), 2147483647.0));
    };
    int32_t x0 = fillAt(before);
    int32_t x1 = fillAt(after);
    if (x0 > x1)
        std::swap(x0, x1);
    InvalidateRect(YRectangle{x0, 0, x1, size.height - 1});
}

void YProgressBar::SetFraction(double fraction)
{
    YTreeLocker lock(this, YERWLock::Write);
    SetValue(minimum + fraction * (maximum - minimum));
}

uint8_t YProgressBar::GetResizeFlags()
{
    return 1;
}

void YProgressBar::GetMinimalSize(int32_t& width, int32_t& height)
{
    // Measured from a fixed text, so the size does not change as the value advances.
    YControlContent::MeasureContent(this, PercentContent(YString::FromLiteral("100%")), width,
                                    height);
}

void YProgressBar::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    YReadRealAttribute(element, "mmin", minimum);
    YReadRealAttribute(element, "mmax", maximum);
    YReadRealAttribute(element, "value", m_value);
}

void YProgressBar::Paint(YDrawer& drawer)
{
    YString text;
    {
        // The lock covers building the text; drawing runs after it is released.
        YTreeLocker lock(this, YERWLock::Read);
        text = GetPercentText();
    }
    // Over the fill the style drew.
    const YContent content = PercentContent(text);
    content.Get()->Draw(content, drawer, GetClientRect());
}

void YProgressBar::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::ProgressBar);
}
