#pragma once

// What every control's model must hold whatever a user or a host did to the window: values
// within their range, scroll bars, lists, selectors and edits with their positions inside what
// they hold. The random sessions check every shown window with these after each event.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "gui/controls/YControlValue.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSelector.h"
#include "gui/lists/YListBox.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValue.h"

inline void CheckControlModel(YControl* control)
{
    // Sizes are left alone: a host may make the window smaller than its contents, and
    // the layouts then give the children less than nothing, which paints nothing.
    const std::string name = Ascii(control->GetName());
    if (auto* value = dynamic_cast<YControlValue*>(control))
    {
        for (YValue* held : {value->GetValue(), value->GetSecondValue()})
            if (held != nullptr)
            {
                const double position = held->Get01();
                ASSERT_TRUE(std::isfinite(position) && position >= 0.0 && position <= 1.0)
                    << name << " shows its value at " << position;
            }
    }
    if (auto* bar = dynamic_cast<YScrollBar*>(control))
    {
        ASSERT_LE(bar->GetMinimum(), bar->GetMaximum()) << name;
        // The last full page is the furthest a bar goes.
        const int64_t length = int64_t{bar->GetMaximum()} - bar->GetMinimum() + 1;
        ASSERT_TRUE(bar->GetPageSize() >= 0 && bar->GetPageSize() <= length)
            << name << ": page " << bar->GetPageSize() << " of " << length;
        ASSERT_GE(bar->GetScrollPosition(), bar->GetMinimum()) << name;
        ASSERT_LE(bar->GetScrollPosition(),
                  std::max<int64_t>(bar->GetMinimum(),
                                    int64_t{bar->GetMaximum()} - bar->GetPageSize() + 1))
            << name;
    }
    if (auto* list = dynamic_cast<YListBox*>(control))
    {
        const int32_t count = list->GetCount();
        ASSERT_TRUE(count == 0 || (list->current >= 0 && list->current < count))
            << name << ": current " << list->current << " of " << count;
        ASSERT_TRUE(list->firstVisible >= 0 && list->firstVisible <= std::max(count - 1, 0))
            << name << ": first visible " << list->firstVisible << " of " << count;
    }
    if (auto* selector = dynamic_cast<YSelector*>(control))
    {
        for (int32_t item : {selector->GetSelected(), selector->GetHoveredItem()})
            ASSERT_TRUE(item >= -1 && item < std::max(selector->GetItemCount(), 1))
                << name << ": item " << item << " of " << selector->GetItemCount();
    }
    if (auto* edit = dynamic_cast<YEdit*>(control))
    {
        const int32_t length = edit->GetText().Length();
        for (int32_t at : {edit->GetCursorPos(), edit->GetSelectionAnchor()})
            ASSERT_TRUE(at >= 0 && at <= length) << name << ": " << at << " of " << length;
        // -1 is no selection; an end past the text (select all) is read as its end.
        ASSERT_GE(edit->GetSelectionEnd(), -1) << name;
        ASSERT_GE(edit->GetFirstLine(), 0) << name;
        ASSERT_GE(edit->GetHorizontalScroll(), 0) << name;
    }
}

// The control and everything below it.
inline void CheckControlModels(YControl* control)
{
    CheckControlModel(control);
    for (YControl* child : control->GetChildren())
        CheckControlModels(child);
}
