#include "gui/lists/YListBoxSupport.h"

#include <algorithm>

#include "foundation/YContentMeasuring.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YScrollBar.h"
#include "services/YXMLItem.h"

namespace YListBoxSupport
{
void SetScrollRange(YScrollBar& bar, int32_t minimum, int32_t maximum, int32_t position,
                    int32_t page)
{
    const int64_t length = std::max<int64_t>(int64_t(maximum) - minimum + 1, 0);
    const int64_t heldPage = std::clamp<int64_t>(page, 0, length);
    int64_t at = std::min<int64_t>(position, int64_t(maximum) - heldPage + 1);
    at = std::max<int64_t>(at, minimum);
    {
        YTreeLocker lock(&bar, YERWLock::Write);
        bar.minimum = minimum;
        bar.maximum = maximum;
        bar.pageSize = static_cast<int32_t>(heldPage);
        bar.position = static_cast<int32_t>(at);
    }
    const bool enable = heldPage < length;
    if (bar.IsEnabled() != enable)
        bar.Enable(enable);
    else
        bar.Invalidate();
}

int32_t MeasureContentHeight(const YContent& content, YStyle* style, int32_t width)
{
    const auto* measuring = dynamic_cast<const YContentStyle*>(style);
    if (measuring == nullptr || content.IsNull())
        return 0;
    // The content's own measuring has no width yet: the minimal height serves
    // every width.
    (void)width;
    int32_t w = 0;
    int32_t h = 0;
    content.GetMinimalSize(*measuring, w, h);
    return h;
}

YContent MakeTextContent(const YString& text)
{
    return YContent::FromText(text, 8 | YContentData::SingleLine);
}

void DrawContent(const YContent& content, YDrawer& drawer, const YRectangle& rectangle)
{
    // Contents cannot draw themselves yet; the rows show their frames only.
    (void)content;
    (void)drawer;
    (void)rectangle;
}

int32_t WheelSteps(int64_t delta) noexcept
{
    if (delta >= 120 || delta <= -120)
        return static_cast<int32_t>(std::clamp<int64_t>(delta / 120, -(1 << 24), 1 << 24));
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}

YRectangle Intersect(const YRectangle& a, const YRectangle& b) noexcept
{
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
    help.SetAttribute("controlname", YTranslate(multiSelect ? YString("Multi-selection listbox")
                                                            : YString("Listbox")));
    struct Sentence
    {
        const char* text;
        bool shown;
    };
    const Sentence sentences[] = {
        {"<control>Left mouse button</control> selects an item. If you click on a check-box, "
         "the item will be checked/unchecked.",
         true},
        {"<control>Left mouse button drag</control> changes the order of items by moving "
         "selected item(s).",
         movable},
        {"<control>Mouse-wheel</control> scrolls the view.", true},
        {"<control>Arrow keys</control>, <control>page-up</control> and "
         "<control>page-down</control> move the selection.",
         true},
        {"<control>Space</control> checks or unchecks selected item(s).", true},
        {"<control>Home</control> key selects the first item, <control>End</control> selects "
         "the last one.",
         true},
        {"<control>Click with Ctrl</control> switches items selection state.", multiSelect},
        {"<control>Click with Shift</control> selects all items from the clicked one to the "
         "selected one.",
         multiSelect},
    };
    for (const Sentence& sentence : sentences)
    {
        if (sentence.shown)
            help.AddSubItem("controlitem")->SetText(YTranslate(YString::FromAnsi(sentence.text)));
    }
}
} // namespace YListBoxSupport
