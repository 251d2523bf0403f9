/*
 * Implements a list control as a template that reads and writes items through YListItemTraits.
 * Adding or deleting items and resizing end in Actualise, which settles the current index and the
 * columns and then calls UpdateScrollRange for the counts that painting and hit testing read.
 * Input enters at OnEvent, is split by kind among the Handle methods and reaches the selection
 * through SelectFromInput. Scrolling runs through SetFirstVisible, whether a key, a drag or the
 * scroll bar asked for it. Code that changes the items directly must call Actualise itself, or the
 * current index and the visible counts go stale.
 */
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YScrollBar.h"
#include "gui/drawing/YDrawer.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxSupport.h"
#include "services/YXMLItem.h"

// Declared without a body, so a list type other than YList<Item, 2> fails to compile where
// YListBoxT asks for its item type.
template <class Items> struct YListItemOf;

// Traits with "static constexpr bool ExactTextsFirst = true" have texts that may
// differ only in case (file names): a lookup by text takes an exact match before
// the first one that ignores case and accents.
template <class Traits>
concept YListExactTextsFirst = requires
{
    requires Traits::ExactTextsFirst;
};

// Traits with "static constexpr bool StyleRowHeight = true" have rows exactly the
// style's list row height (size 6, unscaled) where heights are measured.
template <class Traits>
concept YListStyleRowHeight = requires
{
    requires Traits::StyleRowHeight;
};

template <class Item> struct YListItemOf<YList<Item, 2>>
{
    using Type = Item;
};

// A vertical list of items in one or more columns with a scroll bar at the
// right: optional check boxes, single or multiple selection, items the user
// reorders by dragging. Items is a YList<Item, 2>; what differs between item
// types lives in YListItemTraits<Item>, every operation here serves them all.
//
// Geometry: with a fixed row height (itemHeight not 0) items run across the
// columns row by row; with itemHeight 0 every item measures its content and the
// items fill the columns one below the other. Heights are measured again at
// every use. Every operation runs on the GUI thread under the window tree's
// lock; events are posted and run after the current input.
template <class Items> class YListBoxT : public YControl
{
public:
    using Item = typename YListItemOf<Items>::Type;
    using Traits = YListItemTraits<Item>;

    // The list's flags.
    static constexpr uint8_t OwnsItems = 1;
    // With this flag the selection is the Selected bit of the items; without it the selection is
    // the current item alone.
    static constexpr uint8_t MultiSelect = 2;
    // Moving the mouse then selects as a press does, and the wheel is swallowed without effect.
    static constexpr uint8_t SelectOnMove = 4;
    // Needed beside the item's own HasCheckBox bit before a box is shown.
    static constexpr uint8_t ItemChecks = 8;
    static constexpr uint8_t ItemMovable = 16;
    // Turns the column rule round: columnCount follows from columnWidth, where otherwise
    // columnWidth follows from columnCount.
    static constexpr uint8_t ComputeColumnCount = 32;
    // Actualise moves the current index on to an enabled item, and presses on disabled rows select
    // nothing. Keys and wheel do not look at it.
    static constexpr uint8_t SkipDisabled = 64;
    // itemHeight is then in pixels already, and GetRowHeight does not scale it by the style.
    static constexpr uint8_t PixelItemHeight = 128;

    YListBoxT(YControl* parent, const YString& name);
    ~YListBoxT() override;

    // --- Items

    Items* GetItems() const noexcept { return items; }
    int32_t GetCount() const noexcept { return items != nullptr ? items->Count() : 0; }
    // Expects a valid index.
    Item* GetItem(int32_t index) const
    {
        assert(IsValidIndex(index));
        return (*items)[index];
    }
    bool IsValidIndex(int32_t index) const noexcept
    {
        return items != nullptr && index >= 0 && index < items->Count();
    }
    void CreateItemList();
    // The list takes the item; then Actualise.
    void AddItem(Item* item);
    // Deletes every item, whoever owns them, then Actualise.
    void DeleteAllItems();
    // Deletes the item the list holds, then Actualise; nothing for another.
    void DeleteItem(Item* item);
    bool HasFlag(uint8_t flag) const noexcept { return (flags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) noexcept
    {
        flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag);
    }

    // --- Geometry and scrolling (control coordinates, inclusive rectangles)

    int32_t GetRowHeight() const;
    void SetItemHeight(int32_t height);
    int32_t MeasureItemHeight(int32_t index) const;
    YRectangle GetItemRect(int32_t index) const;
    // The item under the point, held to 0..count-1; -1 for an empty list.
    int32_t ItemFromPoint(int32_t x, int32_t y) const;
    YRectangle GetCheckBoxRect(int32_t index) const;
    // The width a column needs for every item to be read whole; 0 where the items are
    // content to be cut at the column's edge. A fixed column count then falls to as many
    // columns as have that width, one at the least.
    virtual int32_t NeededColumnWidth() const { return 0; }
    // The width of the item's row that is no content: the check box and the insets.
    int32_t ItemChromeWidth(int32_t index) const;
    void UpdateScrollRange();
    void SetFirstVisible(int32_t index);
    void EnsureVisible(int32_t index);
    void InvalidateItem(int32_t index);
    void ScrollBarChanged(const YOnNotifyParams&);

    // --- Selection and checks

    void SetCurrentIndex(int32_t index, bool notify);
    void SetItemSelected(int32_t index, bool select, bool notify);
    int32_t GetFirstSelectedIndex() const;
    void SelectAll(bool select, bool notify);
    void SetItemCheck(int32_t index, int32_t state, bool notify);
    void SetCheckOfSelected(int32_t state, bool notify);
    void ToggleItemCheck(int32_t index, bool notify);
    // The first item whose text equals the text, ignoring case and accents.
    int32_t FindItemByText(const YString& text) const;

    // --- Control operations

    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override { return 3; }
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    void Actualise() override;
    void GetHelpInfo(YXMLItem& help) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    bool StoreState(YXMLItem& state) override;
    void RestoreState(YXMLItem& state) override;
    virtual void DrawItemContent(YDrawer& drawer, const YContent& content,
                                 const YRectangle& rectangle, YDrawState state, int32_t index);
    virtual void DrawItem(YDrawer& drawer, const YRectangle& rectangle, int32_t index);
    // The selection step of mouse, wheel and keys.
    virtual void SelectFromInput(const YControlEvent& event, int32_t index);

    // May be null, or a list handed in from outside; createdItems tells whether this control made
    // it.
    Items* items = nullptr;
    // Pixels kept free on both sides of the check box.
    int32_t checkMargin = 4;
    int32_t itemHeight = 0;
    int32_t columnCount = 1;
    int32_t columnWidth = 10;
    int32_t minVisibleRows = 2;
    // Stays 0 for an empty list, so it needs IsValidIndex before it is used to reach an item.
    int32_t current = 0;
    // The fixed end of a range selected with shift; current is the moving end.
    int32_t anchor = 0;
    // The item at the top left. With fixed rows in several columns SetFirstVisible keeps it at the
    // start of a row.
    int32_t firstVisible = 0;
    // Counts rows that are cut at the bottom too; fullyVisibleCount leaves them out and serves as
    // the scroll bar's page.
    int32_t visibleCount = 1;
    int32_t fullyVisibleCount = 1;
    // Whole rows that fit in the client area, kept up to date for fixed row heights alone.
    int32_t fullRows = 1;
    bool mouseDown = false;
    // Set once a drag has moved something, so that the release knows whether to post
    // OnItemMoveEnd.
    bool moved = false;
    YScrollBar* scrollBar = nullptr;
    uint8_t flags = OwnsItems;

    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnSelectionChange;
    // Carries a pointer to the item and runs later, so the paths that delete items cancel pending
    // events first.
    YEvent<YOnItemParams<Item*>, YHandlerNoAdditionals> OnItemCheck;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnScroll;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnItemMove;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnItemMoveEnd;
    // Posted by the Enter key when neither multiple selection nor a check box has used the key.
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnEnter;

protected:
    uint8_t ItemFlags(int32_t index) const { return Traits::GetFlags(*GetItem(index)); }
    bool ItemHas(int32_t index, uint8_t flag) const { return (ItemFlags(index) & flag) != 0; }
    void SetItemFlag(int32_t index, uint8_t flag, bool on);
    bool ShowsCheckBox(int32_t index) const
    {
        return HasFlag(ItemChecks) && ItemHas(index, YListItemFlags::HasCheckBox);
    }
    // Every divisor of the geometry is at least 1. A fixed column count is the most
    // columns shown: the last layout may have shown fewer (see NeededColumnWidth).
    int32_t Columns() const noexcept
    {
        return std::max(shownColumns > 0 ? std::min(shownColumns, columnCount) : columnCount, 1);
    }
    int32_t ColumnWidth() const noexcept { return std::max(columnWidth, 1); }
    int32_t FixedRowHeight() const { return std::max(GetRowHeight(), 1); }
    bool IsFixed() const noexcept { return itemHeight != 0; }
    YStyle* ListStyle() const { return GetStyle(); }
    // The current item moves to index without an event (XML and the state).
    void MoveCurrentQuietly(int32_t index);
    void Notify(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event);
    // The event in the list's coordinates.
    YPoint LocalPoint(const YControlEvent& event) const;
    int32_t HandlePress(const YControlEvent& event);
    int32_t HandleRelease(const YControlEvent& event);
    int32_t HandleMove(const YControlEvent& event);
    int32_t HandleWheel(const YControlEvent& event);
    int32_t HandleKeyDown(const YControlEvent& event);
    int32_t HandleKeyUp(const YControlEvent& event);
    void MoveItemsTo(int32_t target);
    void DeleteItemsNow();

    // The measured layout from a first item: how many items are (fully) in view,
    // where the walk ended and whether the last one is cut at the bottom.
    struct ColumnWalk
    {
        // The first item the walk did not take; equal to the count when the walk reached the end
        // of the list.
        int32_t next = 0;
        // One past the bottom of the last item in the last column, where UpdateScrollRange goes on
        // filling.
        int32_t y = 0;
        int32_t visible = 0;
        int32_t fully = 0;
        bool cut = false;
    };
    ColumnWalk WalkColumns(int32_t start) const;

private:
    // The fewer columns the last layout showed for NeededColumnWidth; 0 for columnCount.
    int32_t shownColumns = 0;
    // The item list the list made itself, which it frees.
    Items* createdItems = nullptr;

    static int32_t Clamp32(int64_t value) noexcept { return YListBoxSupport::Clamp32(value); }
};

// --- Construction

template <class Items>
YListBoxT<Items>::YListBoxT(YControl* parent, const YString& name) : YControl(parent, name)
{
    // A style that gives no height, or no style, leaves 0, and the rows are then measured one by
    // one.
    YStyle* style = GetStyle();
    itemHeight = style != nullptr ? style->GetSize(YStyleSizeDefaultListBoxItemHeight) : 0;
    SetControlType(YControlTypeListBox);
    Flags().SetShowPressed(false);
    // UpdateScrollRange and Actualise use the bar without a null check, so it has to exist before
    // the first of them runs.
    scrollBar = YListBoxSupport::AddScrollBar(*this);
    scrollBar->onChange.AddHandler(this, &YListBoxT::ScrollBarChanged);
    SetDefaultSizeFromStyle();
}

template <class Items> YListBoxT<Items>::~YListBoxT()
{
    // Pending check events hold item pointers that are about to be freed.
    OnItemCheck.CancelPending();
    // A list handed in by an owner that keeps its items (an editor's view of a
    // graph's records) stays as it is.
    if (items != nullptr && (HasFlag(OwnsItems) || items == createdItems))
    {
        // The list and its items are freed by separate rules: a list made here goes in either
        // case, its items only with OwnsItems.
        if (HasFlag(OwnsItems))
        {
            for (Item* item : *items)
                Traits::Delete(item);
        }
        items->Clear(true);
        delete items;
    }
    // Reached when items was pointed at another list after CreateItemList had made one.
    if (createdItems != nullptr && createdItems != items)
    {
        createdItems->Clear(true);
        delete createdItems;
    }
    items = createdItems = nullptr;
}

// --- Items

template <class Items> void YListBoxT<Items>::CreateItemList()
{
    YTreeLocker lock(this, YERWLock::Write);
    // Does nothing when a list is present, so callers may ask for it as often as they like.
    if (items == nullptr)
        items = createdItems = new Items();
}

template <class Items> void YListBoxT<Items>::AddItem(Item* item)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        CreateItemList();
        items->Add(item);
    }
    Actualise();
}

template <class Items> void YListBoxT<Items>::DeleteItemsNow()
{
    // Handlers of queued check events would get a freed item.
    OnItemCheck.CancelPending();
    // Expects a list that exists, and leaves it empty without refreshing the control; the caller
    // follows with Actualise.
    for (Item* item : *items)
        Traits::Delete(item);
    items->Clear(true);
}

template <class Items> void YListBoxT<Items>::DeleteAllItems()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (items == nullptr)
        return;
    DeleteItemsNow();
    Actualise();
}

template <class Items> void YListBoxT<Items>::DeleteItem(Item* item)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (items == nullptr)
        return;
    for (int32_t i = 0; i < items->Count(); ++i)
    {
        if ((*items)[i] == item)
        {
            // This drops the pending check events of the other items as well, since they are not
            // told apart by item.
            OnItemCheck.CancelPending();
            // Taken out before it is deleted, so the list does not hold a freed pointer in
            // between.
            items->RemoveAt(i, true);
            Traits::Delete(item);
            Actualise();
            return;
        }
    }
}

template <class Items> void YListBoxT<Items>::SetItemFlag(int32_t index, uint8_t flag, bool on)
{
    // Expects a valid index and changes the bit without a repaint or an event; both are left to
    // the caller.
    Item& item = *GetItem(index);
    const uint8_t now = Traits::GetFlags(item);
    Traits::SetFlags(item, static_cast<uint8_t>(on ? now | flag : now & ~flag));
}

template <class Items>
void YListBoxT<Items>::Notify(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event)
{
    YOnNotifyParams params;
    params.sender = this;
    // The event is queued rather than run here, so posting while the tree lock is held does not
    // run a handler under it.
    event.Post(&YEventProcessor::GetGlobal(), params);
}

// --- Geometry

template <class Items> int32_t YListBoxT<Items>::GetRowHeight() const
{
    // itemHeight is stored unscaled unless PixelItemHeight is set, so pixel geometry has to come
    // through this method and not from the field.
    if (HasFlag(PixelItemHeight))
        return itemHeight;
    YStyle* style = ListStyle();
    return style != nullptr ? style->ScaleY(itemHeight) : itemHeight;
}

template <class Items> void YListBoxT<Items>::SetItemHeight(int32_t height)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (height == itemHeight)
            return;
        itemHeight = height;
    }
    // A list outside a window is not laid out here; UpdateVisibleRect calls Actualise when it is
    // next updated.
    if (GetWindow() != nullptr)
        Actualise();
}

template <class Items> int32_t YListBoxT<Items>::MeasureItemHeight(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!IsValidIndex(index))
        return 0;
    // Such items do not depend on their content, so an item with an empty text keeps a full row.
    if constexpr (YListStyleRowHeight<Traits>)
    {
        YStyle* style = ListStyle();
        return style != nullptr ? style->GetSize(YStyleSizeDefaultListBoxItemHeight) : 0;
    }
    const YRectangle& client = GetClientRect();
    int32_t width = client.right - client.left + 1;
    YStyle* style = ListStyle();
    if (ShowsCheckBox(index))
    {
        const int32_t box =
            style != nullptr ? style->GetSize(YStyleSizeListBoxItemCheckBoxSize) : 0;
        // The text wraps in what the box leaves: a client width of 200, a box of 13 and a margin
        // of 4 give 200 - 21 = 179.
        width -= box + 2 * checkMargin;
    }
    const YContent content = Traits::GetContent(*GetItem(index));
    return YListBoxSupport::MeasureContentHeight(content, style, width);
}

template <class Items>
typename YListBoxT<Items>::ColumnWalk YListBoxT<Items>::WalkColumns(int32_t start) const
{
    // Lays the items out without drawing them. In a client area from 0 to 99 with two columns and
    // items 40 high, the first column takes two items, as a third would end at 119. The second
    // takes two more and then the fifth, which is cut. That gives visible 5, fully 4 and next 5.
    const YRectangle& client = GetClientRect();
    const int32_t count = GetCount();
    const int32_t columns = Columns();
    ColumnWalk walk;
    int32_t i = start;
    int32_t y = client.top;
    for (int32_t column = 0; column < columns && !walk.cut; ++column)
    {
        y = client.top;
        while (i < count)
        {
            const int32_t h = MeasureItemHeight(i);
            // An item that does not fit moves to the next column. The last column has no next one,
            // so it accepts the item and marks it as cut below.
            if (column != columns - 1 && int64_t(y) + h - 1 > client.bottom)
                break;
            y = Clamp32(int64_t(y) + h);
            ++i;
            ++walk.visible;
            if (y - 1 > client.bottom)
            {
                walk.cut = true;
                break;
            }
            ++walk.fully;
        }
    }
    walk.next = i;
    walk.y = y;
    return walk;
}

template <class Items> void YListBoxT<Items>::UpdateScrollRange()
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t count = GetCount();
    // Handled first, because the code below works with count - 1 as a valid index.
    if (count == 0)
    {
        visibleCount = fullyVisibleCount = 0;
        YListBoxSupport::SetScrollRange(*scrollBar, 0, 0, 0, 1);
        scrollBar->Enable(false);
        return;
    }
    const YRectangle& client = GetClientRect();
    const int32_t columns = Columns();
    int32_t maximum = count - 1;
    if (IsFixed())
    {
        const int32_t h = FixedRowHeight();
        const int32_t height = client.bottom - client.top + 1;
        // A client height of 100 with rows of 18 gives 5 full rows and a remainder of 10. With two
        // columns, 10 items are fully visible and 12 are visible in part or whole.
        fullRows = std::max(height / h, 0);
        const int32_t remainder = height > 0 ? height % h : 0;
        fullyVisibleCount = Clamp32(int64_t(columns) * fullRows);
        visibleCount = Clamp32(int64_t(fullyVisibleCount) + (remainder != 0 ? columns : 0));
        // Rounded up to whole rows, so that a last row with gaps can still be scrolled to: 11
        // items in two columns give 12.
        if (columns >= 2)
            maximum = Clamp32((int64_t(count) + columns - 1) / columns * columns);
    }
    else
    {
        ColumnWalk walk = WalkColumns(firstVisible);
        // The end of the list is in view, so there may be room left below it, for example after a
        // deletion or when the control grew. The view then moves back to fill that room.
        if (walk.next == count)
        {
            if (columns == 1)
            {
                // In one column an item added above just pushes the others down, so adding its
                // height is enough. If the last item is already cut, y lies past the bottom and
                // the loop stops at once.
                int32_t y = walk.y;
                for (int32_t j = firstVisible - 1; j >= 0; --j)
                {
                    const int32_t h = MeasureItemHeight(j);
                    if (int64_t(y) + h - 1 > client.bottom)
                        break;
                    y += h;
                    firstVisible = j;
                    ++walk.visible;
                    ++walk.fully;
                }
            }
            else
            {
                for (int32_t candidate = firstVisible - 1; candidate >= 0; --candidate)
                {
                    // With several columns one more item in front can shift each column break, so
                    // the layout is walked again. The earlier start is kept only if the end of the
                    // list still fits uncut.
                    const ColumnWalk tried = WalkColumns(candidate);
                    if (tried.cut || tried.next != count)
                        break;
                    firstVisible = candidate;
                    walk = tried;
                }
            }
        }
        // An item taller than the view is never fully visible, yet the page must be at least 1 for
        // scrolling to advance.
        fullyVisibleCount = std::max(1, walk.fully);
        visibleCount = std::max(walk.visible, fullyVisibleCount);
    }
    YListBoxSupport::SetScrollRange(*scrollBar, 0, maximum, firstVisible, fullyVisibleCount);
    // The bar may have held the position to its last page, so it is read back to keep both in
    // step. The clamp is needed because the rounded maximum can equal the count, which is no valid
    // index.
    firstVisible = std::clamp(scrollBar->position, 0, count - 1);
}

template <class Items> YRectangle YListBoxT<Items>::GetItemRect(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle none{0, 0, -1, -1};
    const int32_t count = GetCount();
    // Items outside the visible range have no place on the screen and get the empty rectangle. The
    // sum is made in 64 bits.
    if (index < firstVisible || index >= count ||
        int64_t(index) >= int64_t(firstVisible) + visibleCount)
        return none;
    const YRectangle& client = GetClientRect();
    const int32_t width = ColumnWidth();
    if (IsFixed())
    {
        // The remainders and counts above may still report visible items when no whole row fits,
        // but none of them has a rectangle then.
        if (fullRows == 0)
            return none;
        // The position within the view gives column and row: k = 5 with two columns 100 wide and
        // rows of 18 gives column 1 and row 2, so the rectangle starts at 100, 36 and ends at 199,
        // 53.
        const int32_t k = index - firstVisible;
        const int32_t h = FixedRowHeight();
        const int32_t left = Clamp32(client.left + int64_t(width) * (k % Columns()));
        const int32_t top = Clamp32(client.top + int64_t(k / Columns()) * h);
        return YRectangle{left, top, Clamp32(int64_t(left) + width - 1),
                          Clamp32(int64_t(top) + h - 1)};
    }
    // Measured items have no formula, so the layout is walked from the first visible one. The rule
    // for changing columns must stay the same as in WalkColumns, or items would be drawn where the
    // counts do not expect them.
    const int32_t columns = Columns();
    int32_t i = firstVisible;
    int64_t x = client.left;
    for (int32_t column = 0; column < columns; ++column, x += width)
    {
        int64_t y = client.top;
        while (i < count && y - 1 <= client.bottom)
        {
            const int32_t h = MeasureItemHeight(i);
            if (column != columns - 1 && y + h - 1 > client.bottom)
                break;
            if (i == index)
                return YRectangle{Clamp32(x), Clamp32(y), Clamp32(x + width - 1),
                                  Clamp32(y + h - 1)};
            y += h;
            ++i;
        }
    }
    return none;
}

template <class Items> int32_t YListBoxT<Items>::ItemFromPoint(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t count = GetCount();
    if (count == 0)
        return -1;
    const YRectangle& client = GetClientRect();
    const int32_t columns = Columns();
    // A point left or right of the columns counts as in the nearest one.
    const int32_t column = std::max(
        std::min<int64_t>((int64_t(x) - client.left) / ColumnWidth(), columns - 1), int64_t(0));
    const int64_t dy = int64_t(y) - client.top;
    const int64_t H = int64_t(client.bottom) - client.top;
    int64_t index = 0;
    if (IsFixed())
    {
        // With two columns, rows of 18, firstVisible 4 and a point 40 down in column 1, this gives
        // 2 * 2 + 1 + 4 = 9. Points above or below the view lead to items outside it, which is how
        // a drag scrolls the list.
        index = dy / FixedRowHeight() * columns + column + firstVisible;
    }
    else if (dy < 0)
    {
        // Above the view the heights are not walked; the first visible item's height serves as an
        // estimate. The same estimate is used below the view.
        index = dy / std::max(MeasureItemHeight(firstVisible), 1) + firstVisible;
    }
    else if (dy > H)
    {
        index =
            (dy - H) / std::max(MeasureItemHeight(firstVisible), 1) + visibleCount + firstVisible;
    }
    else
    {
        // The columns before the point's column are walked too, because where they end decides
        // which item its column starts with. The item is found when the walked height passes the
        // point.
        index = firstVisible;
        bool found = false;
        for (int32_t c = 0; c <= column && !found; ++c)
        {
            int64_t walked = 0;
            while (walked < H && index < count)
            {
                walked += MeasureItemHeight(static_cast<int32_t>(index));
                if (walked - 1 > H)
                    break;
                if (c == column && walked > dy)
                {
                    found = true;
                    break;
                }
                ++index;
            }
        }
        if (!found && column == columns - 1)
            ++index;
    }
    return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(index, count - 1), 0));
}

template <class Items> int32_t YListBoxT<Items>::ItemChromeWidth(int32_t index) const
{
    // DrawItem starts the content after the check box and its margins, DrawItemContent
    // insets it by 2 on each side.
    int32_t chrome = 4;
    // With a box of 13 and the default margin of 4 the result is 4 + 13 + 8 = 25.
    if (ShowsCheckBox(index))
    {
        YStyle* style = ListStyle();
        const int32_t box =
            style != nullptr ? style->GetSize(YStyleSizeListBoxItemCheckBoxSize) : 0;
        chrome += box + 2 * checkMargin;
    }
    return chrome;
}

template <class Items> YRectangle YListBoxT<Items>::GetCheckBoxRect(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    YRectangle r = GetItemRect(index);
    // An item out of view has no box either, so a hit test against the result fails.
    if (r.IsEmpty())
        return r;
    YStyle* style = ListStyle();
    const int32_t s = style != nullptr ? style->GetSize(YStyleSizeListBoxItemCheckBoxSize) : 0;
    const int32_t h = IsFixed() ? FixedRowHeight() : MeasureItemHeight(index);
    const int32_t left = r.left + checkMargin;
    // Centres the box in the row: height 18 and box 13 give an offset of 9 - 6 = 3.
    const int32_t top = r.top + h / 2 - s / 2;
    return YRectangle{left, top, left + s - 1, top + s - 1};
}

// --- Scrolling

template <class Items> void YListBoxT<Items>::SetFirstVisible(int32_t index)
{
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        const int32_t count = GetCount();
        if (count == 0)
            return;
        const int32_t columns = Columns();
        int64_t at = index;
        // Holds the start so that the last page stays full: 20 items with 8 fully visible turn a
        // request for 15 into 12.
        if (columns < 2 || !IsFixed())
        {
            if (at + fullyVisibleCount > count)
                at = int64_t(count) - fullyVisibleCount;
        }
        else
        {
            // The start falls back to the beginning of its row, or items would change columns
            // while scrolling. With 3 columns, 9 items fully visible and 20 in all, a request for
            // 15 gives 24 > 23 and is held to 14 / 3 * 3 = 12.
            at = at / columns * columns;
            if (int64_t(fullyVisibleCount) + at > int64_t(columns) + count)
                at = (int64_t(columns) - fullyVisibleCount + count) / columns * columns;
        }
        // With fewer items than a page the start has become negative, and it returns to 0 here.
        at = std::max<int64_t>(std::min<int64_t>(at, count - 1), 0);
        // Without a change there is no repaint and no event. UpdateScrollRange sets the bar
        // without notification, so it does not come back here through ScrollBarChanged.
        if (at != firstVisible)
        {
            firstVisible = static_cast<int32_t>(at);
            Invalidate();
            UpdateScrollRange();
            changed = true;
        }
    }
    if (changed)
        Notify(OnScroll);
}

template <class Items> void YListBoxT<Items>::EnsureVisible(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t count = GetCount();
    if (count == 0)
        return;
    const int32_t i = std::clamp(index, 0, count - 1);
    // No item fits in full, so the best that can be done is to put this one first.
    if (fullyVisibleCount == 0)
    {
        SetFirstVisible(i);
    }
    else if (i < firstVisible)
    {
        SetFirstVisible(i);
        Invalidate();
    }
    else if (int64_t(i) >= int64_t(firstVisible) + fullyVisibleCount)
    {
        // Places the item at the end of the view: index 12 with 5 fully visible gives a start of
        // 8.
        SetFirstVisible(i - fullyVisibleCount + 1);
        const int32_t step = IsFixed() ? Columns() : 1;
        // One step may fall short. With 3 columns and 9 fully visible, index 10 asks for start 2,
        // which is rounded down to 0 and shows up to 8; a further row gives start 3. With measured
        // items fullyVisibleCount itself changes as the view moves.
        while (int64_t(i) > int64_t(firstVisible) + fullyVisibleCount - 1)
        {
            const int32_t before = firstVisible;
            SetFirstVisible(Clamp32(int64_t(firstVisible) + step));
            // SetFirstVisible may refuse to go further at the end of the list, and the loop would
            // then not end.
            if (firstVisible == before)
                break;
        }
        Invalidate();
    }
}

template <class Items> void YListBoxT<Items>::ScrollBarChanged(const YOnNotifyParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The bar can stop inside a row; SetFirstVisible rounds the position and writes it back to the
    // bar through UpdateScrollRange.
    SetFirstVisible(scrollBar->position);
}

template <class Items> void YListBoxT<Items>::InvalidateItem(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (IsValidIndex(index))
        InvalidateRect(GetItemRect(index));
}

// --- Control operations

template <class Items> void YListBoxT<Items>::Actualise()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (items == nullptr)
        {
            YListBoxSupport::SetScrollRange(*scrollBar, 0, 0, 0, 1);
            scrollBar->Enable(false);
            Invalidate();
            return;
        }
        const int32_t count = items->Count();
        // The order of the steps matters: first a valid current index, then the columns, then the
        // scroll range that depends on them, and last the selection, whose repaint needs the new
        // rectangles.
        current = std::max(current, 0);
        if (HasFlag(SkipDisabled))
        {
            // The search goes forward alone. If no enabled item follows, the line after it settles
            // on the last item, even a disabled one.
            while (current < count && !ItemHas(current, YListItemFlags::Enabled))
                ++current;
        }
        // The outer maximum covers the empty list, where count - 1 is -1.
        current = std::max(std::min(current, count - 1), 0);
        const YRectangle& client = GetClientRect();
        const int32_t width = client.right - client.left + 1;
        // Columns() is capped by this value, so it must be cleared first; otherwise a list that
        // was narrow once could not get its columns back.
        shownColumns = 0;
        // A width of 250 and a column width of 80 give 3 columns; a list narrower than one column
        // still gets one.
        if (HasFlag(ComputeColumnCount))
            columnCount = std::max(width / ColumnWidth(), 1);
        else
        {
            const int32_t needed = NeededColumnWidth();
            // With three columns set, a width of 300 and a needed width of 120, two columns are
            // shown, each 150 wide. columnCount keeps its 3 for a wider layout later.
            if (needed > 0)
                shownColumns = std::clamp(width / needed, 1, Columns());
            columnWidth = std::max(width / Columns(), 1);
        }
        UpdateScrollRange();
        // In multiple selection at least one item is kept selected, so the current item takes over
        // when the last selected one is gone.
        if (HasFlag(MultiSelect) && GetFirstSelectedIndex() < 0 && IsValidIndex(current))
        {
            SetItemFlag(current, YListItemFlags::Selected, true);
            InvalidateItem(current);
        }
    }
    Invalidate();
}

template <class Items> void YListBoxT<Items>::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    // The base goes first, as Actualise works out columns and scroll range from the client
    // rectangle.
    YControl::UpdateVisibleRect();
    Actualise();
}

template <class Items> void YListBoxT<Items>::GetMinimalSize(int32_t& width, int32_t& height)
{
    YStyle* style = ListStyle();
    const int32_t box = style != nullptr ? style->GetSize(YStyleSizeListBoxItemCheckBoxSize) : 0;
    // Room for the check boxes and margins of the columns set, not for any text: a box of 13, a
    // margin of 4 and 3 columns give 63.
    width = Clamp32((int64_t(box) + 2 * int64_t(checkMargin)) * columnCount);
    // With measured rows the row height is 0, and so is the minimal height.
    height = Clamp32(int64_t(minVisibleRows) * std::max(GetRowHeight(), 0));
}

template <class Items> void YListBoxT<Items>::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (items == nullptr)
        return;
    // The clip is narrowed for each item below and put back at the end, so what is drawn later is
    // not cut to the last item.
    const YRectangle clip = drawer.GetClipRectangle();
    const YRectangle& client = GetClientRect();
    for (int32_t k = 0; k < visibleCount; ++k)
    {
        const int32_t index = firstVisible + k;
        if (!IsValidIndex(index))
            break;
        const YRectangle r = GetItemRect(index);
        // The walk can count an item that starts exactly below the client area; it and what
        // follows need no drawing.
        if (r.top > client.bottom)
            break;
        const YRectangle itemClip =
            YListBoxSupport::Intersect(YListBoxSupport::Intersect(r, client), clip);
        // Items outside the part being repainted are skipped before their content is built.
        if (itemClip.IsEmpty())
            continue;
        drawer.SetClipRectangle(itemClip);
        DrawItem(drawer, r, index);
    }
    drawer.SetClipRectangle(clip);
}

template <class Items>
void YListBoxT<Items>::DrawItem(YDrawer& drawer, const YRectangle& rectangle, int32_t index)
{
    YStyle* style = ListStyle();
    if (style == nullptr)
        return;
    uint8_t itemFlags = ItemFlags(index);
    const bool isCurrent = index == current;
    // Single selection keeps no Selected bit in the items, so the current one gets it here, in a
    // local copy used for drawing.
    if (isCurrent && !HasFlag(MultiSelect))
        itemFlags |= YListItemFlags::Selected;
    YDrawState state = GetDrawState();
    // A disabled item looks disabled although the list as a whole is enabled.
    if ((itemFlags & YListItemFlags::Enabled) == 0)
        state = static_cast<YDrawState>(state & ~YDrawStateEnabled);
    const YDrawState saved = drawer.GetState();
    drawer.SetState(state);
    YRectangle contentRect = rectangle;
    // Drawn first, since the check box and the content go on top of it.
    style->DrawListItem(this, drawer, rectangle, itemFlags, isCurrent);
    if (ShowsCheckBox(index))
    {
        const YRectangle box = GetCheckBoxRect(index);
        contentRect.left = box.right + checkMargin;
        const int32_t check = itemFlags & YListItemFlags::CheckMask;
        // The state 3 has no picture of its own and is drawn as checked.
        style->DrawCheckIcon(this, drawer, check == 3 ? 1 : check, box);
    }
    const YContent content = Traits::GetContent(*GetItem(index));
    DrawItemContent(drawer, content, contentRect, state, index);
    drawer.SetState(saved);
}

template <class Items>
void YListBoxT<Items>::DrawItemContent(YDrawer& drawer, const YContent& content,
                                       const YRectangle& rectangle, YDrawState state, int32_t)
{
    YRectangle inner = rectangle;
    // ItemChromeWidth counts these insets as 4 pixels; a change here has to be made there as well,
    // or the needed column width is wrong.
    inner.left += 2;
    inner.right -= 2;
    const YDrawState saved = drawer.GetState();
    drawer.SetState(state);
    YListBoxSupport::DrawContent(content, drawer, inner);
    drawer.SetState(saved);
}

template <class Items> int32_t YListBoxT<Items>::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    {
        YTreeLocker lock(this, YERWLock::Read);
        const int32_t index = ItemFromPoint(x, y);
        // ItemFromPoint gives the nearest item even for a point beside it, so the box rectangle
        // decides. A disabled item shows that its box cannot be clicked.
        if (IsValidIndex(index) && ShowsCheckBox(index) && GetCheckBoxRect(index).Contains(x, y))
            return ItemHas(index, YListItemFlags::Enabled) ? YStdCursorLink : YStdCursorNo;
    }
    return YControl::GetCursor(x, y, custom);
}

// --- Selection and checks

template <class Items> void YListBoxT<Items>::SetCurrentIndex(int32_t index, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Choosing the current item again posts no event, so handlers see real changes.
        if (!IsValidIndex(index) || index == current)
            return;
        MoveCurrentQuietly(index);
    }
    if (notify)
        Notify(OnSelectionChange);
}

template <class Items> void YListBoxT<Items>::MoveCurrentQuietly(int32_t index)
{
    // Expects a valid index. No selection event is posted, but the scrolling at the end can still
    // post OnScroll.
    YTreeLocker lock(this, YERWLock::Write);
    if (IsFixed())
    {
        // With fixed rows the repaint is limited to the old and the new row; measured rows are
        // repainted together.
        InvalidateItem(current);
        current = anchor = index;
        InvalidateItem(current);
    }
    else
    {
        Invalidate();
        current = anchor = index;
    }
    EnsureVisible(current);
}

template <class Items>
void YListBoxT<Items>::SetItemSelected(int32_t index, bool select, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // A single selection list has no Selected bits to set, and an unchanged bit posts no
        // event.
        if (!HasFlag(MultiSelect) || !IsValidIndex(index) ||
            ItemHas(index, YListItemFlags::Selected) == select)
            return;
        SetItemFlag(index, YListItemFlags::Selected, select);
        InvalidateItem(index);
    }
    if (notify)
        Notify(OnSelectionChange);
}

template <class Items> int32_t YListBoxT<Items>::GetFirstSelectedIndex() const
{
    YTreeLocker lock(this, YERWLock::Read);
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (ItemHas(i, YListItemFlags::Selected))
            return i;
    }
    return -1;
}

template <class Items> void YListBoxT<Items>::SelectAll(bool select, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!HasFlag(MultiSelect))
            return;
        // In multiple selection the event follows even when no bit has changed.
        for (int32_t i = 0; i < GetCount(); ++i)
            SetItemFlag(i, YListItemFlags::Selected, select);
    }
    if (notify)
        Notify(OnSelectionChange);
    Invalidate();
}

template <class Items>
void YListBoxT<Items>::SetItemCheck(int32_t index, int32_t state, bool notify)
{
    Item* item = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!IsValidIndex(index))
            return;
        item = GetItem(index);
        // Writing the same state again posts nothing. The Enabled bit is not looked at, so
        // restoring a state reaches disabled items too; the callers for user input test it
        // themselves.
        if (Traits::GetCheck(*item) == (state & YListItemFlags::CheckMask))
            return;
        // The state is cut to its two bits, so 4 would be stored as 0.
        Traits::SetCheck(*item, state & YListItemFlags::CheckMask);
        InvalidateItem(index);
    }
    if (notify)
    {
        YOnItemParams<Item*> params;
        params.sender = this;
        params.item = item;
        OnItemCheck.Post(&YEventProcessor::GetGlobal(), params);
    }
}

template <class Items> void YListBoxT<Items>::SetCheckOfSelected(int32_t state, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!HasFlag(MultiSelect))
        return;
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        // Disabled items keep their check. One event is posted for each item whose check really
        // changes.
        if (ItemHas(i, YListItemFlags::Selected) && ItemHas(i, YListItemFlags::Enabled))
            SetItemCheck(i, state, notify);
    }
    Invalidate();
}

template <class Items> void YListBoxT<Items>::ToggleItemCheck(int32_t index, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!IsValidIndex(index))
        return;
    // The states 1, 2 and 3 all lead to 0. The item that was clicked decides for the whole
    // selection, which then gets one common state instead of each item flipping its own.
    const int32_t state = Traits::GetCheck(*GetItem(index)) == 0 ? 1 : 0;
    if (HasFlag(MultiSelect) && ItemHas(index, YListItemFlags::Selected))
        SetCheckOfSelected(state, notify);
    else if (ItemHas(index, YListItemFlags::Enabled))
        SetItemCheck(index, state, notify);
}

template <class Items> int32_t YListBoxT<Items>::FindItemByText(const YString& text) const
{
    YTreeLocker lock(this, YERWLock::Read);
    // An empty text finds nothing, so items without a text cannot be looked up and StoreState
    // leaves them out.
    if (text.IsEmpty())
        return -1;
    if constexpr (YListExactTextsFirst<Traits>)
    {
        // With "README" before "readme", a search for "readme" must give the second item, so this
        // pass runs to the end before the one that ignores case.
        for (int32_t i = 0; i < GetCount(); ++i)
        {
            if (Traits::GetText(*GetItem(i)) == text)
                return i;
        }
    }
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (YStringConversion::CompareNoCase(Traits::GetText(*GetItem(i)), 0, text, 0,
                                             YCompareWhole) == 0)
            return i;
    }
    return -1;
}

// --- Input

template <class Items> YPoint YListBoxT<Items>::LocalPoint(const YControlEvent& event) const
{
    const YPoint origin = GetPositionInWindow();
    return YPoint{Clamp32(int64_t(event.x) - origin.x), Clamp32(int64_t(event.y) - origin.y)};
}

template <class Items> int32_t YListBoxT<Items>::OnEvent(const YControlEvent& event)
{
    // The handlers below count on at least one item, for example when Enter reads the flags of the
    // current one; an empty list therefore leaves its input to the base.
    if (GetCount() == 0 || event.code > YControlEvent::KeyRelease)
        return YControl::OnEvent(event);
    switch (event.code)
    {
    case YControlEvent::LeftPress:
        return HandlePress(event);
    case YControlEvent::LeftRelease:
        return HandleRelease(event);
    case YControlEvent::MouseMove:
        return HandleMove(event);
    case YControlEvent::Wheel:
        return HandleWheel(event);
    case YControlEvent::KeyPress:
        return HandleKeyDown(event);
    case YControlEvent::KeyRelease:
        return HandleKeyUp(event);
    default:
        return YControl::OnEvent(event);
    }
}

template <class Items> int32_t YListBoxT<Items>::HandlePress(const YControlEvent& event)
{
    moved = false;
    const YPoint point = LocalPoint(event);
    // The press counts as handled although it selects nothing.
    if (!GetClientRect().Contains(point.x, point.y))
        return 1;
    YTreeLocker lock(this, YERWLock::Write);
    mouseDown = true;
    const int32_t index = ItemFromPoint(point.x, point.y);
    if (!IsValidIndex(index))
        return 1;
    // HandleMove sends mouse moves here under SelectOnMove; testing for a real press keeps the
    // checks from toggling as the mouse passes over them.
    if (event.code == YControlEvent::LeftPress && ShowsCheckBox(index) &&
        GetCheckBoxRect(index).Contains(point.x, point.y))
    {
        // A click on a check box starts no drag of the current item.
        mouseDown = false;
        ToggleItemCheck(index, true);
        return 1;
    }
    if (HasFlag(SkipDisabled) && !ItemHas(index, YListItemFlags::Enabled))
        return 1;
    SelectFromInput(event, index);
    return 1;
}

template <class Items> int32_t YListBoxT<Items>::HandleRelease(const YControlEvent& event)
{
    mouseDown = false;
    // Done before the bounds test, so a drag that is released outside the list is still reported
    // as finished.
    if (moved)
    {
        Notify(OnItemMoveEnd);
        moved = false;
    }
    const YPoint point = LocalPoint(event);
    if (!GetClientRect().Contains(point.x, point.y))
        return YControl::OnEvent(event);
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t index = ItemFromPoint(point.x, point.y);
    // SelectFromInput as written here ignores releases; the call lets a derived list react to a
    // release on its current item.
    if (IsValidIndex(index) && index == current)
        SelectFromInput(event, index);
    return 1;
}

template <class Items> int32_t YListBoxT<Items>::HandleMove(const YControlEvent& event)
{
    if (HasFlag(SelectOnMove))
        return HandlePress(event);
    if (!mouseDown || !HasFlag(ItemMovable))
        return 1;
    YTreeLocker lock(this, YERWLock::Write);
    const YPoint point = LocalPoint(event);
    // The target is held to the list, so dragging past an edge names an item outside the view, and
    // MoveItemsTo scrolls to it.
    const int32_t target = ItemFromPoint(point.x, point.y);
    if (!IsValidIndex(target) || target == current)
        return 1;
    MoveItemsTo(target);
    return 1;
}

template <class Items> void YListBoxT<Items>::MoveItemsTo(int32_t target)
{
    const int32_t count = GetCount();
    if (!HasFlag(MultiSelect))
    {
        items->Move(current, target);
    }
    else
    {
        // The selected items all move by the distance between the current item and the target,
        // keeping their order.
        const int64_t delta = int64_t(target) - current;
        if (delta >= 0)
        {
            // Moving down starts from the last item, so the indices still to be visited do not
            // shift. With 5 items, 2 and 3 selected and a distance of 2, item 3 goes to 4 and the
            // limit falls to 3, so item 2 goes to 3 instead of passing it.
            int64_t limit = count - 1;
            for (int32_t i = count - 1; i >= 0; --i)
            {
                if (!ItemHas(i, YListItemFlags::Selected))
                    continue;
                const int64_t p = std::clamp<int64_t>(std::min(limit, i + delta), 0, count - 1);
                items->Move(i, static_cast<int32_t>(p));
                limit = p - 1;
            }
        }
        else
        {
            // Moving up is the mirror case and starts from the first item. With 0 and 3 selected
            // and a distance of -2, item 0 stays and raises the bound to 1, where item 3 then
            // goes.
            int64_t bound = 0;
            for (int32_t i = 0; i < count; ++i)
            {
                if (!ItemHas(i, YListItemFlags::Selected))
                    continue;
                const int64_t p = std::clamp<int64_t>(std::max(bound, i + delta), 0, count - 1);
                items->Move(i, static_cast<int32_t>(p));
                bound = p + 1;
            }
        }
    }
    current = anchor = target;
    EnsureVisible(target);
    Invalidate();
    Notify(OnItemMove);
    // Makes the release post OnItemMoveEnd; OnItemMove is posted for each step of the drag.
    moved = true;
}

template <class Items> int32_t YListBoxT<Items>::HandleWheel(const YControlEvent& event)
{
    if (HasFlag(SelectOnMove))
        return 1;
    // A visible bar takes the wheel and scrolls the view without touching the selection.
    if (scrollBar != nullptr && YListBoxSupport::IsShownNonEmpty(*scrollBar))
    {
        scrollBar->OnEvent(event);
        return 1;
    }
    const int64_t steps = YListBoxSupport::WheelSteps(event.extra);
    // Without a bar the wheel moves the selection, up for positive steps. With two columns of
    // fixed rows, a delta of 240 moves from 9 to 9 - 2 * 2 = 5.
    SelectFromInput(event, Clamp32(current - steps * (IsFixed() ? Columns() : 1)));
    return 1;
}

template <class Items> int32_t YListBoxT<Items>::HandleKeyDown(const YControlEvent& event)
{
    const int32_t count = GetCount();
    const int32_t columns = Columns();
    const YRectangle& client = GetClientRect();
    switch (event.key)
    {
    case 13: // Enter
        // Enter has three uses, tried in this order: flip the current item's selection, toggle its
        // check box, or post OnEnter.
        if (HasFlag(MultiSelect))
        {
            SetItemSelected(current, !ItemHas(current, YListItemFlags::Selected), true);
            return 1;
        }
        if (IsValidIndex(current) && ShowsCheckBox(current))
        {
            ToggleItemCheck(current, true);
            return 1;
        }
        {
            YOnNotifyParams params;
            params.sender = this;
            if (OnEnter.Post(&YEventProcessor::GetGlobal(), params))
                return 1;
        }
        // OnEnter was not taken, and HandleKeyUp decides whether the key goes on to the base.
        return HandleKeyUp(event);
    case 33: // Page Up
        SelectFromInput(event, Clamp32(int64_t(current) - visibleCount));
        return 1;
    case 34: // Page Down
        SelectFromInput(event, Clamp32(int64_t(current) + visibleCount));
        return 1;
    case 35: // End
        SelectFromInput(event, count - 1);
        return 1;
    case 36: // Home
        SelectFromInput(event, 0);
        return 1;
    case 37: // Left
        if (columns >= 2)
        {
            // Fixed rows run across the columns, so left is simply the previous item, which can be
            // the last one of the row above.
            if (IsFixed())
            {
                SelectFromInput(event, current - 1);
            }
            else
            {
                // Measured items have no fixed neighbour, so the point one column to the left at
                // the item's top is looked up. For an item from 100 to 199 and columns 100 wide
                // that is 149 - 100 = 49. In the first column the key goes to the first visible
                // item.
                const YRectangle r = GetItemRect(current);
                if (int64_t(r.left) >= int64_t(client.left) + ColumnWidth())
                    SelectFromInput(event, ItemFromPoint(Clamp32((int64_t(r.left) + r.right) / 2 -
                                                                 ColumnWidth()),
                                                         r.top));
                else
                    SelectFromInput(event, firstVisible);
            }
        }
        return 1;
    case 38: // Up
        // One row up is as many items back as there are columns when rows are fixed; measured
        // items follow each other down the column.
        SelectFromInput(event, Clamp32(int64_t(current) - (IsFixed() ? columns : 1)));
        return 1;
    case 39: // Right
        if (columns >= 2)
        {
            if (IsFixed())
            {
                SelectFromInput(event, Clamp32(int64_t(current) + 1));
            }
            else
            {
                // The same lookup one column to the right; in the last column the key goes to the
                // last visible item.
                const YRectangle r = GetItemRect(current);
                if (int64_t(r.right) <= int64_t(client.right) - ColumnWidth())
                    SelectFromInput(event, ItemFromPoint(Clamp32(ColumnWidth() +
                                                                 (int64_t(r.left) + r.right) / 2),
                                                         r.top));
                else
                    SelectFromInput(event, Clamp32(int64_t(firstVisible) + visibleCount - 1));
            }
        }
        return 1;
    case 40: // Down
        SelectFromInput(event, Clamp32(int64_t(current) + (IsFixed() ? columns : 1)));
        return 1;
    case 65: // A
        // The bit 16 is the one SelectFromInput reads as ctrl.
        if (HasFlag(MultiSelect) && (event.modifiers & 16) != 0)
        {
            SelectAll(true, true);
            return 1;
        }
        return YControl::OnEvent(event);
    default:
        return YControl::OnEvent(event);
    }
}

template <class Items> int32_t YListBoxT<Items>::HandleKeyUp(const YControlEvent& event)
{
    // Releases are kept for the keys whose press was used here, so the base does not see a release
    // without its press.
    if (event.key >= 33 && event.key <= 40)
        return 1;
    if (event.key != 13)
        return YControl::OnEvent(event);
    if (HasFlag(MultiSelect))
        return 1;
    if (IsValidIndex(current) && ShowsCheckBox(current))
        return 1;
    if (OnEnter.GetHandlerCount() > 0)
        return 1;
    return YControl::OnEvent(event);
}

template <class Items>
void YListBoxT<Items>::SelectFromInput(const YControlEvent& event, int32_t index)
{
    // An index outside the list changes nothing; the arrow keys pass -1 or the count at the ends
    // and rely on this.
    if (event.code == YControlEvent::LeftRelease || !IsValidIndex(index))
        return;
    if (!HasFlag(MultiSelect))
    {
        SetCurrentIndex(index, true);
        return;
    }
    {
        YTreeLocker lock(this, YERWLock::Write);
        const bool ctrl = (event.modifiers & 16) != 0;
        const bool shift = (event.modifiers & 64) != 0;
        // A plain or shift input on another item drops the old selection. On the current item the
        // selection stays, so a group remains selected when a drag starts from it.
        if (index != current && !ctrl)
        {
            for (int32_t i = 0; i < GetCount(); ++i)
                SetItemFlag(i, YListItemFlags::Selected, false);
            Invalidate();
        }
        if (shift)
        {
            // With the anchor at 3, shift on 6 selects 3 to 6, and shift on 1 afterwards selects 1
            // to 3.
            const int32_t from = std::min(anchor, index);
            const int32_t to = std::max(anchor, index);
            for (int32_t i = std::max(from, 0); i <= to && i < GetCount(); ++i)
                SetItemSelected(i, true, false);
            InvalidateItem(index);
            InvalidateItem(current);
            // Set directly, because SetCurrentIndex would move the anchor too and the next shift
            // input would start from the wrong end.
            current = index;
        }
        else
        {
            // With ctrl just this item flips and the others stay as they are.
            if (ctrl)
                SetItemFlag(index, YListItemFlags::Selected,
                            !ItemHas(index, YListItemFlags::Selected));
            else if (index != current)
                SetItemFlag(index, YListItemFlags::Selected, true);
            InvalidateItem(index);
            // Moves the anchor along and scrolls; its own event is turned off, as one is posted
            // below for the whole step.
            SetCurrentIndex(index, false);
        }
    }
    Notify(OnSelectionChange);
}

// --- XML, state and help

template <class Items> void YListBoxT<Items>::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    // Leaves the value alone when the attribute is missing, so a setting keeps what the
    // constructor gave it. GetCachedAttribute belongs to the HasAttribute call just before it, and
    // the two must stay together.
    const auto number = [&element](const YString& name, int32_t& value)
    {
        if (!element.HasAttribute(name))
            return false;
        value = Clamp32(YStringConversion::StringToInteger(element.GetCachedAttribute(), 10));
        return true;
    };
    const auto flag = [&](const YString& name, uint8_t bit)
    {
        int32_t value = 0;
        if (number(name, value))
            SetFlag(bit, value != 0);
    };
    flag("multiselect", MultiSelect);
    flag("selectonmove", SelectOnMove);
    flag("itemchecks", ItemChecks);
    flag("itemmovable", ItemMovable);
    int32_t value = 0;
    // Negative heights become 0, which switches to measured rows.
    if (number("itemheight", value))
        itemHeight = std::max(value, 0);
    if (number("columncount", value))
        columnCount = std::max(value, 1);
    if (number("columnwidth", value))
        columnWidth = std::max(value, 1);
    // Changing this rule alters the columns, so a list already in a window is laid out again.
    if (number("computecolumncount", value))
    {
        bool changed = false;
        {
            YTreeLocker lock(this, YERWLock::Write);
            changed = HasFlag(ComputeColumnCount) != (value != 0);
            SetFlag(ComputeColumnCount, value != 0);
        }
        if (changed && GetWindow() != nullptr)
            Actualise();
    }
    if (number("minvisiblerows", value))
        minVisibleRows = value;
    if (number("selected", value))
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Works when the items are there already; a class that adds its items after this call has
        // to apply "selected" again.
        if (IsValidIndex(value) && value != current)
            MoveCurrentQuietly(value);
    }
}

template <class Items> bool YListBoxT<Items>::StoreState(YXMLItem& state)
{
    YTreeLocker lock(this, YERWLock::Read);
    bool stored = YControl::StoreState(state);
    if (IsValidIndex(current) && GetItem(current) != nullptr)
    {
        // Items are stored by text rather than by index, so the state still fits after they were
        // reordered or filled again.
        const YString text = Traits::GetText(*GetItem(current));
        if (!text.IsEmpty())
        {
            state.SetAttribute("selected", text);
            stored = true;
        }
    }
    // Without check boxes and multiple selection there is nothing to keep per item.
    if ((!HasFlag(ItemChecks) && !HasFlag(MultiSelect)) || GetCount() == 0)
        return stored;
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        const YString text = Traits::GetText(*GetItem(i));
        if (text.IsEmpty())
            continue;
        const int32_t check = HasFlag(ItemChecks) ? Traits::GetCheck(*GetItem(i)) : 0;
        const bool selected = HasFlag(MultiSelect) && ItemHas(i, YListItemFlags::Selected);
        // An item that is neither checked nor selected is left out, since RestoreState clears the
        // items before it reads the entries.
        if (check == 0 && !selected)
            continue;
        stored = true;
        YXMLItem* entry = state.AddSubItem("item");
        entry->SetAttribute("id", text);
        if (check != 0)
            entry->SetAttribute("check", YString::FromInteger(check));
        if (selected)
            entry->SetAttribute("selected", "1");
    }
    return stored;
}

template <class Items> void YListBoxT<Items>::RestoreState(YXMLItem& state)
{
    YControl::RestoreState(state);
    {
        YTreeLocker lock(this, YERWLock::Write);
        for (int32_t i = 0; i < GetCount(); ++i)
        {
            // Cleared directly through the traits, without events. This has to come before the
            // entries are read, because the stored state names no unchecked or unselected items.
            Traits::SetCheck(*GetItem(i), 0);
            SetItemFlag(i, YListItemFlags::Selected, false);
        }
        Invalidate();
    }
    if (items == nullptr)
        return;
    if (state.HasAttribute("selected"))
    {
        const int32_t index = FindItemByText(state.GetCachedAttribute());
        // A text that is no longer in the list leaves the current item where it is.
        if (index >= 0)
            SetCurrentIndex(index, true);
    }
    if (!HasFlag(ItemChecks) && !HasFlag(MultiSelect))
        return;
    YXMLItem::Iterator it;
    it.Begin(&state, "item");
    while (YXMLItem* entry = it.Next())
    {
        // Entries for items that are gone are skipped. When several items share a text, the first
        // of them receives the entries.
        const int32_t index = FindItemByText(entry->GetAttribute("id", YString()));
        if (index < 0)
            continue;
        // A missing attribute reads as 0, that is unchecked or not selected.
        const auto integer = [entry](const YString& name)
        { return Clamp32(YStringConversion::StringToInteger(entry->GetAttribute(name, "0"), 10)); };
        // A check is restored only where a box is shown, so an item without one does not get a
        // hidden check. Changes made here post events as user input does.
        if (ShowsCheckBox(index))
            SetItemCheck(index, integer("check"), true);
        SetItemSelected(index, integer("selected") != 0, true);
    }
}

template <class Items> void YListBoxT<Items>::GetHelpInfo(YXMLItem& help)
{
    YControl::GetHelpInfo(help);
    YListBoxSupport::WriteHelp(help, HasFlag(ItemMovable), HasFlag(MultiSelect));
}
