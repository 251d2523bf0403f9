/*
 * Lays out, paints and drives a row of entries that open drop-down menus or act as buttons.
 * Measuring stores a width in each entry, and painting and hit testing derive their rectangles
 * from those widths, so the entries must be measured first. Mouse and keyboard events end in
 * SetCurrentEntry, which hides the old menu and shows the new one according to m_open; event
 * handlers therefore set m_open before calling it. A menu reports its end back as a MenuEnded
 * event, and choices go out through onMenu. The bar deletes its entries, while an entry deletes
 * its menu only if it owns it.
 */
#include "gui/menus/YMenuBar.h"

#include <algorithm>

#include "foundation/YAttachmentTable.h"
#include "foundation/YContentMeasuring.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/menus/YRowOfCells.h"
#include "services/YXMLItem.h"

namespace
{
constexpr uint32_t CorrectorTag = YAttachmentTag("YMBE");
constexpr uint32_t Enter = 13, Left = 37, Right = 39;
} // namespace

// Lives in the menu's attachments: when the menu goes, the entry forgets it.
class YMenuBar::Entry::Corrector : public YObject
{
public:
    explicit Corrector(Entry* entry) : entry(entry) {}
    ~Corrector() override
    {
        // A null entry means that the entry went first. Otherwise the menu is going: the entry is
        // left without a menu, and clearing m_corrector keeps the entry's destructor from writing
        // to this deleted object.
        if (entry != nullptr)
        {
            entry->menu = nullptr;
            entry->m_corrector = nullptr;
        }
    }
    Entry* entry;
};

YMenuBar::Entry::Entry(const YContent& caption, YMenu* menu, bool ownsMenu, bool enabled)
    : caption(caption), menu(menu),
      flags(static_cast<uint8_t>((ownsMenu ? OwnsMenu : 0) | (enabled ? Enabled : 0)))
{
    if (menu == nullptr)
        return;
    auto* corrector = new Corrector(this);
    if (menu->GetAttachments().Attach(CorrectorTag, corrector, YAttachmentSlot::Owned))
        m_corrector = corrector;
    else
        delete corrector;
}

YMenuBar::Entry::~Entry()
{
    onChosen.CancelPending();
    // The menu outlives an entry that does not own it: its corrector must not reach back.
    if (m_corrector != nullptr)
        m_corrector->entry = nullptr;
    // Deleting an owned menu also deletes the corrector attached to it. The link was cut above, so
    // that does not write back into this half-destroyed entry.
    if ((flags & OwnsMenu) != 0)
        delete menu;
    menu = nullptr;
}

YMenuBar::YMenuBar(YControl* parent, const YString& name) : YControl(parent, name)
{
    SetControlType(YControlTypeMenuBar);
    SetLayoutRatio(YPoint{0, GetLayoutRatio().y});
    Flags().SetHoverLook(true);
    // While a bar menu has the keyboard the bar's window is not active, yet the bar follows
    // the mouse along its entries.
    SetMouseWhileInactive(true);
    SetDefaultSizeFromStyle();
}

YMenuBar::~YMenuBar()
{
    onMenu.CancelPending();
    for (Entry* entry : m_entries)
    {
        if (entry->menu != nullptr && entry->IsEnabled())
            YMenuBase::HideChain(entry->menu);
        // A menu that its entry does not own lives on after the bar, and would otherwise send its
        // MenuEnded event to a deleted control.
        if (entry->menu != nullptr)
            entry->menu->notifyTarget = nullptr;
        delete entry;
    }
    m_entries.SetCount(0);
}

void YMenuBar::AddEntry(Entry* entry)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_entries.Add(entry);
}

int32_t YMenuBar::StyleSize(int32_t id) const
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->GetSize(id) : 0;
}

// Each entry takes its caption width plus both side sizes, and the next one starts the overlap
// earlier. With widths 40 and 50, sides of 5, an overlap of 2 and a client left of 0, entry 0
// covers 0 to 49 and entry 1 covers 48 to 107. A point at 48 lies in both, and GetEntryAt gives it
// to entry 0.
YRectangle YMenuBar::GetEntryRect(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle& client = GetClientRect();
    if (m_entries.Count() == 0 || index < 0 || index >= m_entries.Count())
        return client;
    const int32_t l = StyleSize(YStyleSizeMenuBarLeftSize);
    const int32_t r = StyleSize(YStyleSizeMenuBarRightSize);
    const int32_t o = StyleSize(YStyleSizeMenuBarOverlapSize);
    int64_t x = client.left;
    for (int32_t k = 0; k < index; ++k)
        x += int64_t(m_entries[k]->width) + l + r - o;
    const int64_t right = x + m_entries[index]->width + l + r - 1;
    return YRectangle{static_cast<int32_t>(x), client.top, static_cast<int32_t>(right),
                      client.bottom};
}

int32_t YMenuBar::GetEntryAt(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    return YFirstCellAt(
        m_entries.Count(), [this](int32_t i) { return GetEntryRect(i); }, x, y);
}

YRectangle YMenuBar::GetItemsArea(const YRectangle& rectangle) const
{
    return YCellContentRect(rectangle, StyleSize(YStyleSizeMenuBarLeftSize),
                            StyleSize(YStyleSizeMenuBarRightSize));
}

void YMenuBar::MeasureEntries(int32_t height)
{
    YTreeLocker lock(this, YERWLock::Write);
    const auto* measuring = dynamic_cast<const YContentStyle*>(GetStyle());
    for (Entry* entry : m_entries)
    {
        // Without a measuring style or a caption the entry keeps size 0, and its cell is only as
        // wide as the two side sizes.
        entry->width = entry->height = 0;
        if (measuring == nullptr || entry->caption.IsNull())
            continue;
        YContentData& caption = entry->caption.MakePrivate();
        caption.GetMinimalSize(entry->caption, *measuring, entry->width, entry->height);
        // A caption lower than the bar whose width depends on its height is measured again for the
        // full height. The larger width is kept, so this step can widen an entry but not narrow
        // it.
        if (entry->height < height && caption.IsWidthDependent(0))
        {
            entry->width = std::max(entry->width,
                                    caption.MeasureForHeight(entry->caption, *measuring, height));
            entry->height = height;
        }
    }
}

void YMenuBar::GetMinimalSize(int32_t& width, int32_t& height)
{
    if (m_entries.Count() == 0)
    {
        width = height = 0;
        return;
    }
    // The height that comes in is the one to measure for; it is replaced below by the tallest
    // entry's height.
    MeasureEntries(height);
    const int64_t l = StyleSize(YStyleSizeMenuBarLeftSize);
    const int64_t r = StyleSize(YStyleSizeMenuBarRightSize);
    const int64_t o = StyleSize(YStyleSizeMenuBarOverlapSize);
    int64_t sum = 0;
    int32_t tallest = 0;
    for (const Entry* entry : m_entries)
    {
        sum += entry->width + l + r;
        tallest = std::max(tallest, entry->height);
    }
    // The overlap counts once between neighbours, to agree with GetEntryRect: cells of 50 and 60
    // with an overlap of 2 need 108 pixels, which is 0 to 107. A large overlap could bring the sum
    // below zero, hence the clamp.
    sum -= o * (m_entries.Count() - 1);
    width = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    height = tallest;
}

void YMenuBar::UpdateVisibleRect()
{
    YControl::UpdateVisibleRect();
    const YRectangle& client = GetClientRect();
    // The client rectangle is inclusive, so its height is the difference plus one. Measuring again
    // here keeps the stored widths in step with the bar's new height.
    MeasureEntries(client.bottom - client.top + 1);
}

void YMenuBar::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const YRectangle clip = drawer.GetClipRectangle();
    const YRectangle& client = GetClientRect();
    const int32_t height = GetCurrentSize().height;
    const auto paintEntry = [&](int32_t i)
    {
        const YRectangle r = GetEntryRect(i);
        const YRectangle cell{r.left, 0, r.right, height - 1};
        // Each cut starts from the clip saved on entry to Paint, not from the previous entry's
        // cut, or neighbours would be clipped away one after the other.
        const YRectangle cut{
            std::max({cell.left, client.left, clip.left}), std::max(cell.top, clip.top),
            std::min({cell.right, client.right, clip.right}), std::min(cell.bottom, clip.bottom)};
        if (cut.IsEmpty())
            return;
        drawer.SetClipRectangle(cut);
        style->DrawMenuBarItem(this, drawer, cell, i == m_current, m_entries[i]->IsEnabled());
        DrawItemContent(drawer, i, GetItemsArea(cell), GetDrawState());
    };
    // The current entry is left for last so that it covers the overlap on both of its sides.
    for (int32_t i = 0; i < m_entries.Count(); ++i)
    {
        if (i != m_current)
            paintEntry(i);
    }
    if (m_current >= 0 && m_current < m_entries.Count())
        paintEntry(m_current);
    drawer.SetClipRectangle(clip);
}

void YMenuBar::DrawItemContent(YDrawer& drawer, int32_t index, const YRectangle& rectangle,
                               YDrawState state)
{
    YDrawCellCaption(drawer, m_entries[index]->caption, rectangle, state);
}

// The index must be valid and its entry must have a menu: nothing is checked here, the callers do
// it. The menu's place is the sum of the window's position, the bar's position in the window and
// the entry's left edge, with the top just below the bar.
void YMenuBar::ShowEntryMenu(int32_t index)
{
    Entry* entry = m_entries[index];
    YWindow* window = GetWindow();
    const YPoint at = window != nullptr ? window->GetPosition() : YPoint{};
    const YPoint origin = GetPositionInWindow();
    const YRectangle r = GetEntryRect(index);
    // The menu takes the keyboard now: the press that opened it ends here, or the bar's
    // window would wait for its release and take no further press.
    ReleaseMouse();
    for (YControl* c = this; c != nullptr; c = c->GetParent())
        c->Flags().SetLeftButtonHeld(false);
    entry->menu->ShowDropDown(at.x + origin.x + r.left, at.y + origin.y + GetCurrentSize().height,
                              this, this);
}

// Changes the highlight and brings the shown menu in line with m_open. With m_open set, going from
// entry 0 to 1 hides the menu of 0 and shows that of 1. With m_open clear, passing the current
// index again just hides its menu and keeps the highlight.
void YMenuBar::SetCurrentEntry(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t count = m_entries.Count();
    // An index outside the entries would be read as one by the painting and the geometry.
    if (index < 0 || index >= count)
        index = -1;
    const bool valid = m_current >= 0 && m_current < count;
    // The menu stays only if the same entry remains current while the bar is open; otherwise each
    // mouse move over the entry would hide it and show it again.
    if (!(index == m_current && m_open) && valid && m_entries[m_current]->IsEnabled() &&
        m_entries[m_current]->menu != nullptr)
        YMenuBase::HideChain(m_entries[m_current]->menu);
    if (index != m_current)
    {
        m_current = index;
        Invalidate();
        PostChange();
    }
    // A menu already on the screen is not shown a second time, as this runs for every mouse move
    // along the bar.
    if (m_open && index >= 0 && m_entries[index]->IsEnabled() &&
        m_entries[index]->menu != nullptr &&
        !(m_entries[index]->menu->GetMenuWindow()->IsWindowShown()))
        ShowEntryMenu(index);
}

void YMenuBar::OpenCurrentEntry()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_open && m_current >= 0 && m_current < m_entries.Count() &&
        m_entries[m_current]->IsEnabled() && m_entries[m_current]->menu != nullptr)
        ShowEntryMenu(m_current);
}

void YMenuBar::PostMenu(void* menu, void* item)
{
    YOnMenuParams params;
    params.sender = this;
    params.menu = menu;
    params.item = item;
    onMenu.Post(&YEventProcessor::GetGlobal(), params);
}

int32_t YMenuBar::OnEvent(const YControlEvent& event)
{
    const int32_t count = m_entries.Count();
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    case YControlEvent::MouseMove:
    {
        const YPoint origin = GetPositionInWindow();
        const YRectangle& client = GetClientRect();
        const int32_t x = event.x - origin.x;
        // Only the x position picks the entry; the middle of the bar stands in for the pointer's
        // y.
        const int32_t y = (client.top + client.bottom) / 2;
        // A press toggles the bar: the first one opens the entry's menu, and a second one on the
        // same entry makes SetCurrentEntry hide it. Mouse moves leave m_open alone and just switch
        // menus while it is set.
        if (event.code == YControlEvent::LeftPress)
            m_open = !m_open;
        YTreeLocker lock(this, YERWLock::Write);
        const int32_t index = GetEntryAt(x, y);
        if (event.code == YControlEvent::LeftPress && index >= 0 &&
            m_entries[index]->menu == nullptr)
        {
            Entry* entry = m_entries[index];
            YOnNotifyParams chosen;
            chosen.sender = entry;
            entry->onChosen.Post(&YEventProcessor::GetGlobal(), chosen);
            PostMenu(nullptr, entry);
            // The press has just toggled m_open. Left set, it would make the next move over
            // another entry open that entry's menu.
            m_open = false;
            SetCurrentEntry(-1);
            return 1;
        }
        SetCurrentEntry(index);
        return 1;
    }
    case YControlEvent::MouseLeave:
        // The highlight stays while the bar has the keyboard focus or is open, since it then marks
        // the entry that the keys act on.
        if (GetFocusedControl() != this && !m_open)
            SetCurrentEntry(-1);
        break;
    case YControlEvent::KeyPress:
        if (event.key == Enter)
        {
            m_open = true;
            OpenCurrentEntry();
            return 1;
        }
        if (event.key == Left || event.key == Right)
        {
            // Nothing to move between on an empty bar.
            if (count > 0)
                SetCurrentEntry(std::clamp(m_current + (event.key == Left ? -1 : 1), 0, count - 1));
            return 1;
        }
        // No check for an empty bar is needed: SetCurrentEntry turns 0 into -1 when there are no
        // entries.
        if (m_current < 0)
            SetCurrentEntry(0);
        break;
    case YControlEvent::KeyRelease:
        if (event.key == Enter || event.key == Left || event.key == Right)
            return 1;
        if (m_current < 0)
            SetCurrentEntry(0);
        break;
    case YControlEvent::FocusGained:
        if (m_current < 0)
            SetCurrentEntry(0);
        break;
    case YControlEvent::FocusLost:
        SetCurrentEntry(-1);
        break;
    case YControlEvent::MenuEnded:
    {
        // EndMenu does not close a menu that has a notify target, so the bar has to hide it.
        // m_open must be cleared first, or SetCurrentEntry would keep the menu or show it again.
        m_open = false;
        auto* menu = dynamic_cast<YMenu*>(event.sender);
        // Result 2 is a cancelled menu: nothing is posted and the entry stays highlighted. After
        // any other result the choice is posted and the highlight goes.
        if (event.extra != 2)
        {
            PostMenu(menu, menu != nullptr ? menu->chosenItem : nullptr);
            SetCurrentEntry(-1);
        }
        else
        {
            SetCurrentEntry(m_current);
        }
        if (GetWindow() != nullptr)
            GetWindow()->ActivateWindow();
        return 1;
    }
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YMenuBar::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    const int32_t index = GetEntryAt(x, y);
    if (index >= 0 && m_entries[index]->IsEnabled())
        return YStdCursorLink;
    return YControl::GetCursor(x, y, custom);
}

void YMenuBar::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    for (int32_t i = 0; i < element.GetSubItemCount(); ++i)
    {
        YXMLItem* entry = element.GetSubItem(i);
        if (YStringConversion::ToLower(entry->GetName()) != YString("item"))
            continue;
        bool nested = false;
        for (int32_t k = 0; k < entry->GetSubItemCount() && !nested; ++k)
            nested = YStringConversion::ToLower(entry->GetSubItem(k)->GetName()) == YString("item");
        // Stays null for an element without nested items, which makes an action entry; owning a
        // null menu does no harm, as deleting null does nothing.
        YMenu* menu = nullptr;
        if (nested)
        {
            menu = new YMenu(nullptr, YString());
            menu->LoadFromXml(*entry);
        }
        YContent caption = YContent::Create();
        caption.MakePrivate().LoadFromXml(*entry, dynamic_cast<const YContentStyle*>(GetStyle()));
        AddEntry(new Entry(caption, menu, true, true));
    }
}
