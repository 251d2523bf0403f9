/*
 * Shows a row or column of cells with one selected, optionally tied to a stepped value. SetValue
 * builds one cell for each step, SetSelected writes a choice back to the value, and Actualise
 * picks up a value changed elsewhere. Painting, clicks and hovering all take their cell geometry
 * from GetItemRect, so they agree on where a cell lies. The value is deleted here only while the
 * ownership option is set.
 */
#include "gui/controls/YSelector.h"

#include "gui/YStyle.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YControlValue.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/drawing/YRenderer.h"
#include "gui/state/YControlState.h"
#include "services/YXMLItem.h"
#include "values/YValue.h"

YSelector::YSelector(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YControl(parent, name)
{
    SetControlType(YControlTypeNoBackground);
    Flags().SetHoverLook(true);
    // SetValue deletes the held value when this option is on, so it has to be off before the first
    // call. Ownership is switched on only after the new value is in place, and not for a null one.
    SetOption(OwnsValue, false);
    SetValue(value);
    SetOption(OwnsValue, ownsValue && value != nullptr);
    SetOption(Vertical, false);
    SetOption(GradientSelection, false);
    SetOption(AlwaysShaded, false);
}

YSelector::~YSelector()
{
    if (HasOption(OwnsValue))
        delete m_value;
}

int32_t YSelector::Limited(int32_t index) const noexcept
{
    // With five items 9 becomes 4 and -3 becomes 0. Without items the last index is -1, and the
    // answer is still 0, so callers must not take it as proof that a cell exists.
    const int32_t last = GetItemCount() - 1;
    index = index > last ? last : index;
    return index < 0 ? 0 : index;
}

void YSelector::AddItem(const YContent& content)
{
    YContent item = content;
    // Null content is still appended as an empty cell; leaving it out would shift the cells
    // against the steps of the value.
    if (!item.IsNull())
        item.MakePrivate().alignment = 0;
    m_items.push_back(std::move(item));
}

void YSelector::SetValue(YValue* value)
{
    // Deleting the value held would leave the selector with a freed one.
    if (value == m_value && value != nullptr)
        return;
    m_items.clear();
    // The option speaks of the old value at this point. It is not changed here, so a selector that
    // owned the old value owns its replacement too.
    if (HasOption(OwnsValue))
        delete m_value;
    m_value = value;
    if (m_value != nullptr)
    {
        const int32_t count = m_value->GetStepCount();
        for (int32_t i = 0; i < count; ++i)
            AddItem(m_value->GetStepContent(i));
        // Only the selection follows the value; SetStep is not called, so binding a value that
        // lies between two steps does not move it.
        const int32_t index = YControlValue::NearestStep(m_value->Get01(), count);
        if (m_selected.Get() != index)
            m_selected.Set(index);
    }
    UpdateDisplay();
}

void YSelector::SetSelected(const YValueHolder<int32_t>& holder, bool notify)
{
    // When Assign answers false, the call ends with no repaint, no write to the value and no
    // change posted.
    if (!m_selected.Assign(holder))
        return;
    // The holder may carry any index, so the stored one is limited afterwards: 9 with four cells
    // becomes 3.
    const int32_t index = Limited(m_selected.Get());
    m_selected.Set(index);
    // Done before the change is posted, so a handler that reads the value finds the new step.
    if (m_value != nullptr)
        m_value->SetStep(index);
    Invalidate();
    if (notify)
        PostChange();
}

bool YSelector::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControl::StoreState(element);
    element.SetAttribute(YString::FromLiteral("selected"), YString::FromInteger(GetSelected()));
    return true;
}

void YSelector::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    const int32_t index =
        YReadStateInteger(element, YString::FromLiteral("selected"), GetSelected());
    // Limited to the cells present now: a saved 7 with three cells selects 2. No change is posted,
    // but a bound value is still set to that step.
    SetSelected(YValueHolder<int32_t>(Limited(index)), false);
}

void YSelector::Actualise()
{
    // Comes before the null test, so a selector without a value is repainted too.
    Invalidate();
    if (m_value == nullptr)
        return;
    const int32_t index = YControlValue::NearestStep(m_value->Get01(), m_value->GetStepCount());
    const bool same = m_selected.Get() == index;
    m_selected.Set(m_selected.Get());
    if (same)
        return;
    // The cells are not rebuilt here, so the index is limited to those that exist and the value is
    // then set to the same step. With three cells and a value now at step 4, both end at 2.
    m_selected.Set(Limited(index));
    m_value->SetStep(m_selected.Get());
    Invalidate();
}

YRectangle YSelector::GetItemRect(int32_t index) const
{
    const int32_t count = GetItemCount();
    if (index < 0 || index >= count)
        return YRectangle{};
    const YRectangle client = GetClientRect();
    const bool vertical = HasOption(Vertical);
    int32_t remaining = vertical ? client.Height() : client.Width();
    int32_t start = vertical ? client.top : client.left;
    int32_t extent = 0;
    // Each cell takes an equal share of what is left, so the rounding remainder is spread and the
    // cells fill the client area exactly. Width 10 with three cells gives 10 / 3 = 3, 7 / 2 = 3
    // and 4 / 1 = 4. The edges are inclusive, hence the 1 taken off below.
    for (int32_t i = 0; i <= index; ++i)
    {
        start += extent;
        extent = remaining / (count - i);
        remaining -= extent;
    }
    return vertical ? YRectangle{client.left, start, client.right, start + extent - 1}
                    : YRectangle{start, client.top, start + extent - 1, client.bottom};
}

// Expects coordinates relative to the control, as OnEvent computes them, and answers -1 when no
// cell is hit.
int32_t YSelector::ItemAt(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(x, y))
            return i;
    return -1;
}

YColor YSelector::GradientColour(const YColor& colour)
{
    int32_t m = colour.red > colour.green ? colour.red : colour.green;
    m = colour.blue > m ? colour.blue : m;
    // Shifts the brightest channel by 40, up for dark colours and down for bright ones, and scales
    // the others in proportion, which keeps the hue. Red 200, green 100, blue 50 becomes 160, 80,
    // 40. Black has no proportion to keep and would divide by zero, so its channels all become 40.
    const int32_t k = m < 128 ? m + 40 : m - 40;
    auto channel = [&](uint8_t c) { return static_cast<uint8_t>(m == 0 ? k : c * k / m); };
    return YColor{channel(colour.blue), channel(colour.green), channel(colour.red), colour.alpha};
}

void YSelector::GetMinimalSize(int32_t& width, int32_t& height)
{
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    YRenderer_YBitmap* renderer = YRendererOf(GetStyle());
    for (const YContent& item : m_items)
    {
        const YContentData* data = item.Get();
        // An item that cannot be measured adds nothing to the cell size but still counts as a cell
        // below.
        if (data == nullptr || renderer == nullptr)
            continue;
        YDrawer* drawer = renderer->CreateDrawer(this);
        if (drawer == nullptr)
            continue;
        int32_t w = 0;
        int32_t h = 0;
        {
            // Built on the drawer, so its scope closes before the drawer is released.
            YDrawerContentStyle style(*drawer);
            data->GetMinimalSize(item, style, w, h);
        }
        renderer->ReleaseDrawer(this, drawer);
        cellWidth = w > cellWidth ? w : cellWidth;
        cellHeight = h > cellHeight ? h : cellHeight;
    }
    // All cells get the size of the largest content plus 2 pixels each way: three cells in a row
    // with content of at most 30 by 12 need 96 by 14.
    cellWidth += 2;
    cellHeight += 2;
    const int32_t count = GetItemCount();
    if (count == 0)
    {
        width = HasOption(Vertical) ? 2 : 0;
        height = HasOption(Vertical) ? 0 : 2;
        return;
    }
    width = HasOption(Vertical) ? cellWidth : cellWidth * count;
    height = HasOption(Vertical) ? cellHeight * count : cellHeight;
}

void YSelector::UpdateVisibleRect()
{
    // Brings the selection in line with the value whenever the visible area is updated.
    Actualise();
    YControl::UpdateVisibleRect();
}

void YSelector::Paint(YDrawer& drawer)
{
    const YRectangle client = GetClientRect();
    YColor colour;
    GetStateColor(colour, 1);
    bool focused = false;
    {
        YTreeLocker lock(this, YERWLock::Read);
        focused = GetFocusedControl() == this;
    }
    // Drawn before the cells, so their fills and contents lie on top of the shade.
    if (focused || HasOption(AlwaysShaded))
        drawer.FillRectangle(client, colour.WithAlphaScaled(15), YColorOp::Alphablend);
    const int32_t selected = m_selected.Get();
    for (int32_t i = 0; i < GetItemCount(); ++i)
    {
        const YRectangle r = GetItemRect(i);
        const YContentData* data = m_items[i].Get();
        if (HasOption(GradientSelection))
        {
            if (i == selected)
            {
                // Stays on while this cell's content is drawn and is cleared at the end of the
                // pass, before the next cell.
                Flags().SetSelected(true);
                const YColor second = GradientColour(colour);
                // Two mirrored gradients meet in the middle: rows 0 to 19 split into 0 to 9 and 10
                // to 19. In this mode a hovered cell gets no fill of its own.
                const int32_t middle = (r.top + r.bottom) / 2;
                drawer.FillRectangleGradient(YRectangle{r.left, r.top, r.right, middle}, colour,
                                             second, 2, YColorOp::Alphablend);
                drawer.FillRectangleGradient(YRectangle{r.left, middle + 1, r.right, r.bottom},
                                             second, colour, 2, YColorOp::Alphablend);
            }
        }
        else if (i == selected)
            drawer.FillRectangle(r, colour.WithAlphaScaled(90), YColorOp::Alphablend);
        else if (i == m_hovered)
            drawer.FillRectangle(r, colour.WithAlphaScaled(30), YColorOp::Alphablend);
        if (data != nullptr)
            data->Draw(m_items[i], drawer, r);
        Flags().SetSelected(false);
    }
}

void YSelector::UpdateHover(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t hovered = ItemAt(x, y);
    // Moving within one cell changes nothing, so a repaint happens only when the pointer enters
    // another cell or leaves them all.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    Invalidate();
}

int32_t YSelector::OnEvent(const YControlEvent& event)
{
    const YPoint origin = GetOrigin();
    const int32_t x = event.x - origin.x;
    const int32_t y = event.y - origin.y;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        if (GetClientRect().Contains(x, y))
        {
            const int32_t item = ItemAt(x, y);
            if (item >= 0)
                SetSelected(YValueHolder<int32_t>(item), true);
        }
        // Runs after a press anywhere, so the hovered cell is right even if no move came before
        // it.
        UpdateHover(x, y);
        return 1;
    }
    case YControlEvent::MouseMove:
        UpdateHover(x, y);
        return 1;
    case YControlEvent::MouseLeave:
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (m_hovered >= 0)
        {
            m_hovered = -1;
            Invalidate();
        }
        return 1;
    }
    case YControlEvent::KeyPress:
        if (event.key == 37 || event.key == 39)
        {
            // Key 37 goes one cell back and key 39 one forward, in a column as well as in a row.
            // There is no wrapping; at either end the key is consumed without effect, and the
            // releases of both keys are consumed below.
            const int32_t index = m_selected.Get();
            if (event.key == 37 && index > 0)
                SetSelected(YValueHolder<int32_t>(index - 1), true);
            else if (event.key == 39 && index < GetItemCount() - 1)
                SetSelected(YValueHolder<int32_t>(index + 1), true);
            return 1;
        }
        break;
    case YControlEvent::KeyRelease:
        if (event.key == 37 || event.key == 39)
            return 1;
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YSelector::GetCursor(int32_t, int32_t, YCursor*&)
{
    return YStdCursorLink;
}
