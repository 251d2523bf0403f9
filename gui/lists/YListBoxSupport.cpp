/*
 * Holds the list box work that needs no item type, so that the list template can call it without
 * repeating it for each kind of item. Measuring and drawing accept null contents, and measuring
 * also accepts a style that cannot measure.
 */
#include "gui/lists/YListBoxSupport.h"

#include <algorithm>

#include "foundation/YContentMeasuring.h"
#include "gui/YStyle.h"
#include "gui/controls/YScrollBar.h"
#include "gui/help/YHelpTexts.h"
#include "gui/layouts/YLayoutSide.h"
#include "services/YXMLItem.h"

namespace YListBoxSupport
{
void SetScrollRange(YScrollBar& bar, int32_t minimum, int32_t maximum, int32_t position,
                    int32_t page)
{
    bar.SetRange(minimum, maximum, position, page, false);
}

YScrollBar* AddScrollBar(YControl& control)
{
    auto* bar = new YScrollBar(&control, "VScrollBar", true);
    // A placeholder range until the owner sets one from its items.
    SetScrollRange(*bar, 0, 100, 0, 10);
    bar->step = 1;
    bar->Flags().SetEnableSaveState(false);
    auto* side = new YLayoutRight(&control);
    side->AddControl(bar);
    return bar;
}

int32_t MeasureContentHeight(const YContent& content, YStyle* style, int32_t width)
{
    // The cast gives null both for a null style and for one that is no YContentStyle, and the
    // height is then 0.
    const auto* measuring = dynamic_cast<const YContentStyle*>(style);
    if (measuring == nullptr || content.IsNull())
        return 0;
    // A width of 0 or less means the column has no width yet: the minimal height then.
    if (width <= 0)
        return content->GetMinimalHeight(content, *measuring);
    return content->MeasureForWidth(content, *measuring, width, nullptr);
}

int32_t MeasureContentWidth(const YContent& content, YStyle* style)
{
    const auto* measuring = dynamic_cast<const YContentStyle*>(style);
    if (measuring == nullptr || content.IsNull())
        return 0;
    int32_t width = 0, height = 0;
    content.GetMinimalSize(*measuring, width, height);
    return std::max(width, 0);
}

YContent MakeTextContent(const YString& text)
{
    return YContent::FromText(text, 8 | YContentData::SingleLine);
}

void DrawContent(const YContent& content, YDrawer& drawer, const YRectangle& rectangle)
{
    if (!content.IsNull())
        content->Draw(content, drawer, rectangle);
}

int32_t WheelSteps(int64_t delta) noexcept
{
    // A delta of 250 gives 2 steps and -50 gives -1, so small movements still count as one step.
    // The bound of 2^24 keeps later products with a column count within 64 bits.
    if (delta >= 120 || delta <= -120)
        return static_cast<int32_t>(std::clamp<int64_t>(delta / 120, -(1 << 24), 1 << 24));
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}

YRectangle Intersect(const YRectangle& a, const YRectangle& b) noexcept
{
    // Rectangles that do not meet give crossed edges, which the caller has to test for: 0 to 9
    // with 20 to 29 gives left 20 and right 9.
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

bool IsShownNonEmpty(const YControl& control)
{
    const YSize size = control.GetCurrentSize();
    return control.IsVisible() && size.width > 0 && size.height > 0;
}

void WriteHelp(YXMLItem& help, bool movable, bool multiSelect)
{
    YFillHelp(help, multiSelect ? YHelpType::MultiSelectListBox : YHelpType::ListBox,
              (movable ? YHelpCondition::Movable : 0u) |
                  (multiSelect ? YHelpCondition::MultiSelect : 0u));
}
} // namespace YListBoxSupport
