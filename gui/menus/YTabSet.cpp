/*
 * Lays out, paints and operates a row of tabs, showing the page of the current tab and hiding
 * those of the others. GetTabRect holds the geometry for painting, hit testing and scrolling, with
 * tabs either fitted into the client rectangle or scrolled by m_scrollOffset. Input, the context
 * menu and restored state change the tab through SetCurrentTab, which stores a limited index, lets
 * Actualise bring pages, scrolling and arrow buttons in line, and then posts the change if asked.
 * Context menus that are replaced wait in m_retiredMenus, because they may still be running their
 * close notification.
 */
#include "gui/menus/YTabSet.h"

#include <algorithm>

#include "foundation/YContentMeasuring.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawer.h"
#include "gui/help/YHelpTexts.h"
#include "foundation/YColorOp.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/menus/YMenu.h"
#include "gui/menus/YRowOfCells.h"
#include "gui/state/YControlState.h"
#include "services/YXMLItem.h"

namespace
{
constexpr uint32_t Left = 37, Right = 39;
// The phases a control offers a key to its shortcuts in: before the focused control
// sees it, and after nothing took it.
constexpr uint8_t BeforeTarget = 1, AfterTarget = 0;

// Tab positions are summed in 64 bits and narrowed here at the end, so that many wide tabs or a
// large scroll offset do not wrap in the middle of a sum.
int32_t Clamp32(int64_t value)
{
    return YSaturate(value);
}

// Holds the window's painting for a scope, so that showing and hiding pages repaints
// nothing until the window is brought up to date as a whole.
class HeldPainting
{
public:
    // Remembers the flag's earlier value, so that an inner scope that ends leaves painting held
    // for the outer one.
    explicit HeldPainting(YControl* root) : m_root(root), m_held(root->Flags().PaintingHeld())
    {
        m_root->Flags().SetPaintingHeld(true);
    }
    ~HeldPainting() { m_root->Flags().SetPaintingHeld(m_held); }
    // A copy would restore the flag a second time, possibly after another scope has set it.
    HeldPainting(const HeldPainting&) = delete;
    HeldPainting& operator=(const HeldPainting&) = delete;

private:
    YControl* m_root;
    bool m_held;
};
} // namespace

YTabSet::YTabSet(YControl* parent, const YString& name, bool fitAllButtons) : YControl(parent, name)
{
    SetControlType(YControlTypeTabSet);
    SetLayoutRatio(YPoint{0, GetLayoutRatio().y});
    Flags().SetHoverLook(true);
    // The option is set directly, without the layout work of SetFitAllButtons: there are no tabs
    // or arrow buttons yet.
    SetOption(FitAllButtons, fitAllButtons);
    SetOption(EqualWidths, true);
    SetDefaultSizeFromStyle();
    const auto makeButton =
        [this](const char* name, int32_t icon, void (YTabSet::*handler)(const YOnClickParams&))
    {
        auto* button =
            new YRepeaterButton(this, YString::FromAnsi(name), YContent::FromStdIcon(icon, 0));
        // The arrows are parts of the tab set rather than controls of their own: they are no tab
        // stops, save no state and use the tab set's help.
        button->Flags().SetTabStop(false);
        button->Flags().SetEnableSaveState(false);
        button->Flags().SetUseParentHelp(true);
        button->onButtonClick.AddHandler(this, handler);
        return button;
    };
    // Each arrow docks at its own edge and, while visible, takes a strip from the client rectangle
    // in which the tabs lie.
    m_leftButton = makeButton("Down", YStdIconLeft, &YTabSet::OnScrollLeft);
    (new YLayoutLeft(this))->AddControl(m_leftButton);
    m_rightButton = makeButton("Up", YStdIconRight, &YTabSet::OnScrollRight);
    (new YLayoutRight(this))->AddControl(m_rightButton);
    // ShowContextMenu posts this event, so that a replaced menu is deleted from a later call and
    // not from within its own notification.
    m_deleteRetired.AddHandler(this, &YTabSet::DeleteRetiredMenus);
}

YTabSet::~YTabSet()
{
    // Must come before the lists are emptied: a posted deletion that is still waiting would
    // otherwise reach a tab set that is gone.
    m_deleteRetired.CancelPending();
    // A menu deleted while shown reports its end; this tab set hears it no more.
    if (m_contextMenu != nullptr)
        m_contextMenu->onClose.DisconnectTarget(this);
    if (m_ownsContextMenu)
        delete m_contextMenu;
    m_contextMenu = nullptr;
    // These are the menus whose posted deletion was cancelled above; nothing else would free them.
    for (YMenu* menu : m_retiredMenus)
        delete menu;
    m_retiredMenus.SetCount(0);
    for (Tab* tab : m_tabs)
        delete tab;
    m_tabs.SetCount(0);
}

// Without a style the size is 0, so the geometry still works, just without margins and overlap.
int32_t YTabSet::StyleSize(int32_t id) const
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->GetSize(id) : 0;
}

// The stored index can lie outside the list, for instance 0 while there are no tabs. Code that
// indexes m_tabs by the current tab goes through this check and treats -1 as no current tab.
int32_t YTabSet::ValidCurrent() const noexcept
{
    const int32_t index = m_current.Get();
    return index >= 0 && index < m_tabs.Count() ? index : -1;
}

// An empty list gives 0, not -1. ValidCurrent reports that as no tab until the first one is added,
// which then becomes the current one.
int32_t YTabSet::Limited(int32_t index) const noexcept
{
    return std::clamp(index, 0, std::max(m_tabs.Count() - 1, 0));
}

void YTabSet::SetFitAllButtons(bool on)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (IsFitAllButtons() == on)
        return;
    SetOption(FitAllButtons, on);
    // Before the window is live it is enough to record the option; a later Actualise lays the tabs
    // out by it.
    if (!GetRoot()->Flags().WindowLive())
        return;
    Actualise();
    Invalidate();
}

// A width of 0 asks for the caption's own minimal width; it stays 0 when the caption is null or
// the style cannot measure. The width excludes the style's left and right sizes, which GetTabRect
// adds. The returned tab belongs to the tab set, which deletes it in its destructor.
YTabSet::Tab* YTabSet::AddTab(const YContent& caption, YControl* page, int32_t width)
{
    YTreeLocker lock(this, YERWLock::Write);
    auto* tab = new Tab;
    tab->page = page;
    tab->caption = caption;
    tab->width = width;
    const auto* measuring = dynamic_cast<const YContentStyle*>(GetStyle());
    if (width == 0 && measuring != nullptr && !caption.IsNull())
    {
        int32_t height = 0;
        caption->GetMinimalSize(caption, *measuring, tab->width, height);
    }
    m_tabs.Add(tab);
    // The first tab is laid out at once so that its page can show. Further tabs added before the
    // window is live wait for a later Actualise, which saves a layout for each of them.
    if (m_tabs.Count() == 1 || GetRoot()->Flags().WindowLive())
        Actualise();
    return tab;
}

// Gives the tab's rectangle in the control's coordinates, right edge included. A scrolled tab may
// lie partly or wholly outside the client rectangle, so callers cut or test it themselves. An
// index out of range gives the whole client rectangle, so check the index first where that
// matters.
YRectangle YTabSet::GetTabRect(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle& c = GetClientRect();
    const int32_t n = m_tabs.Count();
    if (n == 0 || index < 0 || index >= n)
        return c;
    const int64_t l = StyleSize(YStyleSizeTabSetLeftSize);
    const int64_t r = StyleSize(YStyleSizeTabSetRightSize);
    // The distance from one tab's left edge to the next is its width plus s. With sizes 8 and 8
    // and an overlap of 4, s is 12.
    const int64_t s = l + r - StyleSize(YStyleSizeTabSetOverlapSize);
    int64_t left = 0;
    int64_t right = 0;
    if (!IsFitAllButtons())
    {
        // With s at 12, margins of 8, no scrolling and widths 50 and 30, the first tab covers 0 to
        // 65 and the second 62 to 107: they share the 4 pixels from 62 to 65.
        left = c.left - int64_t{m_scrollOffset};
        for (int32_t i = 0; i < index; ++i)
            left += m_tabs[i]->width + s;
        right = left + m_tabs[index]->width + l + r - 1;
    }
    else if (HasOption(EqualWidths))
    {
        // Multiplying before dividing spreads the rounding, and the last tab ends exactly at
        // c.right. For a client from 0 to 299, three tabs, s of 12 and margins of 8, a is 259 and
        // the tabs cover 0 to 102, 98 to 200 and 196 to 299.
        const int64_t a = int64_t{c.right} - (n - 1) * s - c.left - r - l;
        left = a * index / n + s * index + c.left;
        right = a * (index + 1) / n + s * index + c.left + l + r;
    }
    else
    {
        int64_t extra = int64_t{c.right} - c.left + 1 - n;
        for (const Tab* tab : m_tabs)
            extra -= tab->width + s;
        // Each tab in turn takes what is left over the tabs not yet served; the last
        // takes the rest.
        int64_t share = 0;
        left = c.left + s * index;
        for (int32_t i = 0; i <= index; ++i)
        {
            // With 10 pixels over for three tabs the shares are 3, 3 and 4. A negative extra is
            // divided the same way and narrows the tabs. The loop has to run from the first tab,
            // since each share depends on those before it.
            share = i == n - 1 ? extra : extra / (n - i);
            extra -= share;
            if (i < index)
                left += m_tabs[i]->width + share;
        }
        right = left + m_tabs[index]->width + share + l + r;
    }
    return YRectangle{Clamp32(left), c.top, Clamp32(right), c.bottom};
}

// Answers -1 where there is no tab. It also finds tabs scrolled out of the client rectangle, so a
// caller that must not hit those tests the client rectangle first.
int32_t YTabSet::GetTabAt(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    return YFirstCellAt(
        m_tabs.Count(), [this](int32_t i) { return GetTabRect(i); }, x, y);
}

YRectangle YTabSet::GetTabContentRect(const YRectangle& rectangle) const
{
    return YCellContentRect(rectangle, StyleSize(YStyleSizeTabSetLeftSize),
                            StyleSize(YStyleSizeTabSetRightSize));
}

// The height passed in is a lower bound for the result, while the width passed in is not used.
// Without tabs or a measuring style both become 0.
void YTabSet::GetMinimalSize(int32_t& width, int32_t& height)
{
    YTreeLocker lock(this, YERWLock::Read);
    const int64_t n = m_tabs.Count();
    const auto* measuring = dynamic_cast<const YContentStyle*>(GetStyle());
    if (n == 0 || measuring == nullptr)
    {
        width = height = 0;
        return;
    }
    const int64_t l = StyleSize(YStyleSizeTabSetLeftSize);
    const int64_t r = StyleSize(YStyleSizeTabSetRightSize);
    const int64_t o = StyleSize(YStyleSizeTabSetOverlapSize);
    int32_t tallest = height;
    int64_t widest = 0;
    int64_t sum = 0;
    for (const Tab* tab : m_tabs)
    {
        int32_t w = 0;
        int32_t h = 0;
        const YContent& caption = tab->caption;
        if (!caption.IsNull())
        {
            caption->GetMinimalSize(caption, *measuring, w, h);
            // A caption that can wrap takes the height of the tallest one so far when
            // that makes it narrower.
            if (h < tallest && caption->IsWidthDependent(0))
            {
                const int32_t narrower = caption->MeasureForHeight(caption, *measuring, tallest);
                if (narrower < w)
                {
                    w = narrower;
                    h = tallest;
                }
            }
        }
        widest = std::max<int64_t>(widest, w);
        sum += w;
        tallest = std::max(tallest, h);
    }
    // A scrolled row needs room for its widest tab alone. For captions of 50, 30 and 40 with
    // margins of 8 and an overlap of 4, the widths are 66 when scrolled, 190 when equal (66 * 3 -
    // 8) and 160 otherwise (48 - 8 + 120).
    int64_t total = 0;
    if (!IsFitAllButtons())
        total = r + widest + l;
    else if (HasOption(EqualWidths))
        total = (widest + r + l) * n - (n - 1) * o;
    else
        total = (r + l) * n - (n - 1) * o + sum;
    // An overlap larger than the margins and captions would make the sum negative.
    width = Clamp32(std::max<int64_t>(total, 0));
    height = tallest;
}

uint8_t YTabSet::GetResizeFlags()
{
    return IsFitAllButtons() ? 0 : 3;
}

// Moves the view as little as needed to show the tab and leaves the current tab as it is.
// GetTabRect depends on m_scrollOffset, so each rectangle must be read after the previous change
// of the offset.
void YTabSet::ScrollToTab(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (IsFitAllButtons())
        return;
    const int32_t n = m_tabs.Count();
    if (n < 2)
    {
        m_scrollOffset = 0;
        return;
    }
    if (index < 0 || index >= n)
        return;
    const YRectangle& c = GetClientRect();
    const int32_t before = m_scrollOffset;
    // No empty room after the last tab.
    const int32_t lastRight = GetTabRect(n - 1).right;
    if (lastRight < c.right)
        m_scrollOffset = Clamp32(int64_t{m_scrollOffset} - (int64_t{c.right} - lastRight));
    const YRectangle tab = GetTabRect(index);
    if (tab.left < c.left || tab.right > c.right)
    {
        // A tab that fits but sticks out on the right is aligned at the right edge: at offset 40
        // in a client from 0 to 199, a tab from 180 to 259 moves the offset to 100 and then covers
        // 120 to 199. A tab cut on the left, or one too wide for the room, shows its beginning
        // instead.
        if (c.right - c.left > tab.right - tab.left && tab.left >= c.left)
            m_scrollOffset = Clamp32(int64_t{m_scrollOffset} + tab.right - c.right);
        else
            m_scrollOffset = Clamp32(int64_t{m_scrollOffset} + tab.left - c.left);
    }
    // When the tabs need less than the client's width, closing the gap after the last one takes
    // the offset below 0.
    m_scrollOffset = std::max(m_scrollOffset, 0);
    // UpdateScrollButtons can call back into this method. The two end because a pass that changes
    // neither the offset nor the buttons' visibility goes no further.
    if (m_scrollOffset != before)
    {
        Invalidate();
        UpdateScrollButtons();
    }
}

void YTabSet::UpdateScrollButtons()
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t n = m_tabs.Count();
    const bool shown = !IsFitAllButtons() && n > 0;
    const bool changed = m_leftButton->IsVisible() != shown || m_rightButton->IsVisible() != shown;
    m_leftButton->SetVisible(shown);
    m_rightButton->SetVisible(shown);
    if (changed)
    {
        // The buttons' strips make the room of the tabs: lay it out again, and with it
        // where the current tab scrolls to.
        ArrangeChildren();
        Invalidate();
        if (shown)
            ScrollToTab(ValidCurrent());
    }
    if (!shown)
        return;
    const YRectangle& c = GetClientRect();
    // The probe lies inside the edge by one style size, so a tab showing no more than its right
    // margin does not count as the first visible one. Finding tab 0 or no tab disables the button.
    m_leftButton->Enable(GetTabAt(c.left + StyleSize(YStyleSizeTabSetRightSize), c.top) >= 1);
    // The same at the other edge: a last tab that shows just its left margin still leaves
    // something to scroll to.
    const int32_t last = GetTabAt(c.right - StyleSize(YStyleSizeTabSetLeftSize), c.bottom);
    m_rightButton->Enable(last >= 0 && last != n - 1);
}

// Brings in the tab before the one at the left edge: with tab 3 there, tab 2 is aligned at the
// left. The arrows move the view alone, and the next Actualise scrolls back to the current tab.
void YTabSet::OnScrollLeft(const YOnClickParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_scrollOffset <= 0)
        return;
    const YRectangle& c = GetClientRect();
    ScrollToTab(std::max(GetTabAt(c.left, c.top) - 1, 0));
}

void YTabSet::OnScrollRight(const YOnClickParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    const YRectangle& c = GetClientRect();
    const int32_t last = std::max(m_tabs.Count() - 1, 0);
    // The tab after the one at the right edge comes in, aligned at the right; the limit keeps the
    // index valid once the last tab is reached.
    ScrollToTab(std::min(GetTabAt(c.right, c.bottom) + 1, last));
}

void YTabSet::Actualise()
{
    // Showing pages and arranging children can lead back here through UpdateVisibleRect; the
    // running call finishes the work. The Depth object lowers the count on every way out,
    // exceptions included.
    if (m_actualiseDepth > 0)
        return;
    struct Depth
    {
        explicit Depth(int32_t& depth) : depth(depth) { ++depth; }
        ~Depth() { --depth; }
        int32_t& depth;
    } depth(m_actualiseDepth);
    YRunGuarded("YTabSet::Actualise",
                [this]
                {
                    YTreeLocker lock(this, YERWLock::Write);
                    if (m_tabs.Count() == 0)
                        return;
                    const int32_t current = ValidCurrent();
                    // The other pages are hidden before the current one is shown, so two pages are
                    // not left visible together on the way. Without a valid current tab every page
                    // ends up hidden.
                    for (int32_t i = 0; i < m_tabs.Count(); ++i)
                    {
                        if (i != current && m_tabs[i]->page != nullptr)
                            m_tabs[i]->page->SetVisible(false);
                    }
                    if (current >= 0 && m_tabs[current]->page != nullptr)
                        m_tabs[current]->page->SetVisible(true);
                    if (current >= 0)
                        ScrollToTab(current);
                    // Comes after the scrolling, because which arrows are enabled depends on the
                    // new offset.
                    UpdateScrollButtons();
                });
}

void YTabSet::UpdateVisibleRect()
{
    YControl::UpdateVisibleRect();
    Actualise();
    // Actualise returns early for an empty tab set or a nested call; the arrows are still brought
    // up to date here.
    UpdateScrollButtons();
}

// Does nothing, and posts nothing even with notify, when m_current does not accept the holder as a
// change. An index outside the list is limited to the nearest tab.
void YTabSet::SetCurrentTab(const YValueHolder<int32_t>& holder, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!m_current.Assign(holder))
            return;
        m_current.Set(Limited(m_current.Get()));
        {
            HeldPainting held(GetRoot());
            Actualise();
        }
        // Must follow the end of the held scope: until then the window's painting is still off.
        GetRoot()->UpdateDisplay();
        Invalidate();
    }
    // Posted after this method's lock scope has ended.
    if (notify)
        PostChange();
}

void YTabSet::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = GetStyle();
    const int32_t n = m_tabs.Count();
    if (style == nullptr || n == 0)
        return;
    const YRectangle clip = drawer.GetClipRectangle();
    // Highlighting is taken off the control's state and given back to the hovered tab alone;
    // otherwise the whole row would light up.
    const YDrawState state = static_cast<YDrawState>(GetDrawState() & ~YDrawStateHighlighted);
    const YColor colour = style->GetColor(1, this, state);
    // With another control type the tabs are drawn without the style's tab shapes: a faint tint
    // behind the row, a solid cell with inverted content for the current tab.
    const bool ownType = GetControlType() == YControlTypeTabSet;
    if (!ownType)
    {
        drawer.FillRectangle(clip, colour.WithAlphaScaled(30), YColorOp::Alphablend);
    }
    const YRectangle& c = GetClientRect();
    const int32_t height = GetCurrentSize().height;
    const int32_t current = ValidCurrent();
    const auto paintTab = [&](int32_t i)
    {
        const YRectangle r = GetTabRect(i);
        const YRectangle cell{r.left, 0, r.right, height - 1};
        // Sideways the cell is cut to the client rectangle, which keeps scrolled tabs off the
        // arrow buttons' strips. Vertically it may use the control's full height.
        const YRectangle cut{std::max({cell.left, c.left, clip.left}), std::max(cell.top, clip.top),
                             std::min({cell.right, c.right, clip.right}),
                             std::min(cell.bottom, clip.bottom)};
        if (cut.IsEmpty())
            return;
        drawer.SetClipRectangle(cut);
        const YDrawState tabState =
            i == m_hovered ? static_cast<YDrawState>(state | YDrawStateHighlighted) : state;
        if (ownType)
        {
            style->DrawTab(this, drawer, cell, i == current);
            DrawTabContent(drawer, i, GetTabContentRect(r), tabState);
        }
        else if (i == current)
        {
            drawer.FillRectangle(cell, colour, YColorOp::Copy);
            // The earlier value is put back afterwards, since the tabs painted next read the same
            // setting.
            const bool inverted = IsInverted();
            SetInverted(true);
            DrawTabContent(drawer, i, GetTabContentRect(r), tabState);
            SetInverted(inverted);
        }
        else
        {
            DrawTabContent(drawer, i, GetTabContentRect(r), tabState);
        }
        drawer.SetClipRectangle(clip);
    };
    for (int32_t i = 0; i < n; ++i)
    {
        if (i != current)
            paintTab(i);
    }
    // The current tab lies over its neighbours.
    if (current >= 0)
        paintTab(current);
    drawer.SetClipRectangle(clip);
}

void YTabSet::DrawTabContent(YDrawer& drawer, int32_t index, const YRectangle& rectangle,
                             YDrawState state)
{
    YDrawCellCaption(drawer, m_tabs[index]->caption, rectangle, state);
}

void YTabSet::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::TabSet);
}

// Lists the tabs in a modeless menu and returns at once; the choice arrives in
// OnContextMenuClosed. One menu is current at a time, so a former one is ended and retired first.
void YTabSet::ShowContextMenu()
{
    if (m_contextMenu != nullptr)
    {
        YMenu* previous = m_contextMenu;
        // Cleared before cancelling, so that a close notification arriving during CancelMenu finds
        // no menu and changes no tab.
        m_contextMenu = nullptr;
        // Its close notification still runs (it may be running now); its memory goes
        // only from a posted call.
        if (previous->GetMenuWindow()->Flags().DialogRunning() ||
            previous->GetMenuWindow()->IsWindowShown())
            previous->CancelMenu();
        previous->onClose.DisconnectTarget(this);
        if (m_ownsContextMenu)
        {
            m_retiredMenus.Add(previous);
            m_deleteRetired.Post(&YEventProcessor::GetGlobal(), YOnNotifyParams{});
        }
    }
    auto* menu = new YMenu(this, YString::FromLiteral("YTabSetContextMenu"));
    m_contextMenu = menu;
    m_ownsContextMenu = true;
    {
        YTreeLocker lock(this, YERWLock::Read);
        // The tag is the tab's index at the time the menu opens.
        for (int32_t i = 0; i < m_tabs.Count(); ++i)
            menu->AddItem(new YMenuItem(m_tabs[i]->caption, i));
    }
    menu->onClose.AddHandler(this, &YTabSet::OnContextMenuClosed);
    menu->ShowModeless(this);
}

void YTabSet::OnContextMenuClosed(const YOnNotifyParams&)
{
    // A cancelled menu has no chosen item. The range is checked again because the tabs may have
    // changed since the menu opened. The menu is not deleted here, as it is the one sending this
    // notification.
    if (m_contextMenu == nullptr || m_contextMenu->chosenItem == nullptr ||
        m_contextMenu->chosenTag < 0 || m_contextMenu->chosenTag >= m_tabs.Count())
        return;
    SetCurrentTab(YValueHolder<int32_t>(static_cast<int32_t>(m_contextMenu->chosenTag)), true);
}

void YTabSet::DeleteRetiredMenus(const YOnNotifyParams&)
{
    // The pointers leave the member list before any menu is deleted, so a call that comes back in
    // during a deletion does not find the same menu again.
    YList<YMenu*> retired;
    while (m_retiredMenus.Count() > 0)
    {
        retired.Add(m_retiredMenus[0]);
        m_retiredMenus.RemoveAt(0);
    }
    for (YMenu* menu : retired)
        delete menu;
}

void YTabSet::SetHovered(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Mouse moves within one tab end here without a repaint.
    if (index == m_hovered)
        return;
    m_hovered = index;
    Invalidate();
}

// Offers a key to the shortcuts of the current page before another control handles it; 1 means the
// key was taken. The lock covers the look-up of the page but not the posting.
int32_t YTabSet::PreviewEvent(YControl*, const YControlEvent& event)
{
    if (event.code != YControlEvent::KeyPress && event.code != YControlEvent::KeyRelease)
        return 0;
    YControl* page = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Read);
        const int32_t current = ValidCurrent();
        page = current >= 0 ? m_tabs[current]->page : nullptr;
    }
    if (page == nullptr)
        return 0;
    // The release of a shortcut's key is taken too, so that the target does not see a release
    // without its press.
    if (event.code == YControlEvent::KeyRelease)
        return page->shortcuts.HasShortcut(event.key, event.modifiers) ? 1 : 0;
    YOnKeyboardShortcutParams record;
    record.sender = page;
    record.keyCode = event.key;
    record.modifiers = event.modifiers;
    record.x = event.x;
    record.y = event.y;
    // The page's shortcuts of either phase: the page itself never sees this key.
    for (const uint8_t phase : {BeforeTarget, AfterTarget})
    {
        // The keyDown field carries the phase. The first phase with a matching shortcut ends the
        // loop, so one press posts at most one of them.
        record.keyDown = phase;
        if (page->shortcuts.PostShortcut(&YEventProcessor::GetGlobal(), record))
            return 1;
    }
    return 0;
}

int32_t YTabSet::OnEvent(const YControlEvent& event)
{
    // Events carry window coordinates, while the tab rectangles are relative to the control.
    const YPoint origin = GetPositionInWindow();
    const int32_t x = event.x - origin.x;
    const int32_t y = event.y - origin.y;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        int32_t index = -1;
        {
            YTreeLocker lock(this, YERWLock::Read);
            // Keeps a press on an arrow's strip from choosing a tab that is scrolled out beneath
            // it.
            if (GetClientRect().Contains(x, y))
                index = GetTabAt(x, y);
        }
        if (index >= 0)
            SetCurrentTab(YValueHolder<int32_t>(index), true);
        // Looked up again rather than taken from index: the new current tab may have scrolled the
        // row under the pointer.
        SetHovered(GetTabAt(x, y));
        return 1;
    }
    case YControlEvent::MouseMove:
        SetHovered(GetTabAt(x, y));
        return 1;
    case YControlEvent::MouseLeave:
        // No tab stays drawn as under the pointer once it left.
        SetHovered(-1);
        break;
    case YControlEvent::RightPress:
        return 1;
    case YControlEvent::RightRelease:
        // Fitted tabs are all in view; the menu serves to reach those that are scrolled out.
        if (!IsFitAllButtons())
            ShowContextMenu();
        return 1;
    case YControlEvent::KeyPress:
    {
        const int32_t current = m_current.Get();
        if (event.key == Left)
        {
            // At the first tab the key is still taken, but nothing changes; the row does not wrap
            // around. The Right key does the same at the last tab.
            if (current > 0)
                SetCurrentTab(YValueHolder<int32_t>(current - 1), true);
            return 1;
        }
        if (event.key == Right)
        {
            if (current < m_tabs.Count() - 1)
                SetCurrentTab(YValueHolder<int32_t>(current + 1), true);
            return 1;
        }
        break;
    }
    case YControlEvent::KeyRelease:
        if (event.key == Left || event.key == Right)
            return 1;
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YTabSet::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    if (GetTabAt(x, y) >= 0)
        return YStdCursorLink;
    return YControl::GetCursor(x, y, custom);
}

bool YTabSet::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControl::StoreState(element);
    element.SetAttribute(YString::FromLiteral("selected"), YString::FromInteger(GetCurrentTab()));
    return true;
}

// The tabs must exist before this runs, since the index is limited to the present list: a stored 5
// becomes 2 with three tabs, and 0 with none. Without the attribute the current tab stays. No
// change is posted.
void YTabSet::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    const int32_t index =
        YReadStateInteger(element, YString::FromLiteral("selected"), GetCurrentTab());
    SetCurrentTab(YValueHolder<int32_t>(Limited(index)), false);
}

// Appends a tab for each "item" element, in any letter case, to the tabs already there. These tabs
// have no page; their owner reacts to the change of the current tab or sets the pages itself.
void YTabSet::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    YString value;
    if (YFindXmlAttribute(element, "fitallbuttons", value))
        SetFitAllButtons(YReadXmlInteger(value) != 0);
    YXMLItem* items = element.GetOrAddSubItem(YString::FromLiteral("items"));
    const auto* style = dynamic_cast<const YContentStyle*>(GetStyle());
    for (int32_t i = 0; i < items->GetSubItemCount(); ++i)
    {
        YXMLItem* item = items->GetSubItem(i);
        if (YStringConversion::ToLower(item->GetName()) != YString("item"))
            continue;
        YContent caption = YContent::Create();
        caption.MakePrivate().LoadFromXml(*item, style);
        // A missing size reads as 0, which makes AddTab measure the caption.
        const int32_t size = YReadXmlLength(
            item->GetAttribute(YString::FromLiteral("size"), YString::FromLiteral("0")));
        AddTab(caption, nullptr, size);
    }
}
