#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/YContentMeasuring.h"
#include "gui/YStyle.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"
#include "gui/lists/YListBoxT.h"
#include "gui/menus/YMenuBase.h"
#include "gui/menus/YMenuItem.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"

// The popup menu over a list of YMenuItem entries (or entries derived from it), shown in
// a top-level window of its own and chosen with the mouse or the keyboard. The list box
// keeps the items, the current item, the geometry and the arrow keys; the menu adds the
// window, its layout in columns, the sub-menu arrow, choosing, cancelling and the chain
// of sub-menus.
//
// A menu runs modally (ShowModal answers 1 when an item was chosen, 2 otherwise) or
// modelessly (the caller hears the menu's onClose and reads chosenItem and chosenTag).
// Choices reach their users only through posted events or the close notification.
template <class Items> class YMenuT : public YMenuBase, public YListBoxT<Items>
{
public:
    using List = YListBoxT<Items>;
    using Item = typename List::Item;

    // The owner's window owns the menu's window; the menu's size follows its items at
    // the first Relayout.
    YMenuT(YControl* owner, const YString& name);
    // A menu deleted while shown ends its showing with 2 and leaves its chain first.
    ~YMenuT() override { LeaveChain(); }

    YControl& GetMenuControl() noexcept override { return *this; }
    // The column count the layout starts from (at least 1), as a "columncount" attribute
    // sets it; true when the list's count changed.
    bool SetLeastColumns(int32_t columns) noexcept
    {
        m_leastColumns = std::max(columns, 1);
        const bool changed = List::columnCount != m_leastColumns;
        List::columnCount = m_leastColumns;
        return changed;
    }

    // The item at the index is a separator-like or disabled one that cannot be chosen.
    bool CanChoose(int32_t index) const
    {
        return List::IsValidIndex(index) && List::ItemHas(index, YListItemFlags::Enabled);
    }

    // The list box's settings; a "columncount" given there is the least column count.
    void LoadFromXml(YXMLItem& element) override
    {
        List::LoadFromXml(element);
        m_leastColumns = List::columnCount;
    }
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override { return 0; }
    YSize Relayout() override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // Runs the menu at the pointer until it ends (KeepOwner keeps the owner and style).
    int32_t ShowModal(YControl* owner) override;
    // Shows the menu at the pointer and returns at once; then hears 1 when an item was chosen
    // (chosenItem and chosenTag tell) and 2 otherwise.
    void ShowModal(YControl* owner, YModalContinuation then) override;
    // The same for a menu made for this one showing: it goes after the continuation, or with
    // the owner.
    static void ShowModalOnce(std::unique_ptr<YMenuT> menu, YControl* owner,
                              YModalContinuation then);
    void ShowModeless(YControl* owner) override;
    void DrawItemContent(YDrawer& drawer, const YContent& content, const YRectangle& rectangle,
                         YDrawState state, int32_t index) override;
    void SelectFromInput(const YControlEvent& event, int32_t index) override;

    // Shows the menu at the screen point for a notify target (a menu bar), without a
    // loop; the open-sub-menu link keeps its value.
    void ShowDropDown(int32_t x, int32_t y, YControl* owner, YControl* target);
    // Opens the sub-menu beside the item (null only closes the open one); a menu that
    // is already in the chain is not opened again.
    void OpenSubMenu(YMenuBase* subMenu, int32_t index);
    // The item's sub-menu when it is enabled, else none.
    void OpenItemSubMenu(int32_t index);
    // Chooses the current item: opens its sub-menu, or ends the chain with it.
    void ExecuteCurrent();

private:
    // Hears the list's current-item change for the menu: the menu itself is no handler
    // target, since its event-target base does not start the object.
    struct CurrentItemRelay : YEventTarget
    {
        explicit CurrentItemRelay(YMenuT& menu) : menu(menu) {}
        void Changed(const YOnNotifyParams&) { menu.OpenItemSubMenu(menu.current); }
        YMenuT& menu;
    };

    // Steps 1 to 4 of showing: style, size, place at the pointer, a fresh choice.
    void PrepareShowing(YControl* owner);
    // The menu window's continuation that tells then whether an item was chosen.
    YModalContinuation ChoiceOf(YModalContinuation then);
    YBitmap* ArrowIcon() const;
    // Where the press that started the current drag began inside the menu.
    bool m_pressedInside = false;
    CurrentItemRelay m_relay{*this};
    // The column count the layout starts from: the list's own setting, not the count an
    // earlier layout found for more items.
    int32_t m_leastColumns = 1;
};

template <class Items>
YMenuT<Items>::YMenuT(YControl* owner, const YString& name)
    : YMenuBase(owner), List(GetMenuWindow(), name)
{
    List::SetFlag(List::SelectOnMove, true);
    List::SetFlag(List::SkipDisabled, true);
    List::SetFlag(List::PixelItemHeight, true);
    List::scrollBar->SetVisible(false);
    List::SetResizable(false, false);
    List::Flags().SetMoveToScreenCenter(false);
    List::Flags().SetAutoSaveState(false);
    List::Flags().SetEnableSaveState(false);
    List::SetCaptionButtonFlags(1);
    List::SetCaptionType(YCaptionTypeNone);
    List::SetControlType(YControlTypeMenu);
    List::SetDefaultSizeFromStyle();
    GetMenuWindow()->SetClientControl(this);
    List::OnSelectionChange.AddHandler(&m_relay, &CurrentItemRelay::Changed);
}

template <class Items> YBitmap* YMenuT<Items>::ArrowIcon() const
{
    YStyle* style = List::GetStyle();
    return style != nullptr
               ? style->GetIcon(YStdIconRight, const_cast<YMenuT*>(this), List::GetDrawState())
               : nullptr;
}

template <class Items> void YMenuT<Items>::GetMinimalSize(int32_t& width, int32_t& height)
{
    YStyle* style = List::GetStyle();
    const int32_t box = style != nullptr ? style->GetSize(YStyleSizeListBoxItemCheckBoxSize) : 0;
    const int32_t checkColumn = box + 2 * List::checkMargin;
    const int32_t baseWidth = checkColumn * m_leastColumns;
    const int32_t storedRow = List::GetRowHeight();
    const int32_t baseHeight = List::minVisibleRows * std::max(storedRow, 0);

    const YRectangle area = List::GetScreenWorkArea();
    const int32_t areaWidth = std::max(area.right - area.left + 1, 1);
    const int32_t areaHeight = std::max(area.bottom - area.top + 1, 1);

    int32_t columns = 1;
    int32_t menuWidth = 0;
    int32_t menuHeight = 0;
    {
        YTreeLocker lock(this, YERWLock::Read);
        const int32_t count = List::GetCount();
        hasSubMenus = false;
        for (int32_t i = 0; i < count; ++i)
            hasSubMenus = hasSubMenus || List::GetItem(i)->subMenu != nullptr;
        int32_t extra = 0;
        if (hasSubMenus)
        {
            const YBitmap* arrow = ArrowIcon();
            extra = (arrow != nullptr ? arrow->GetWidth() : 0) + arrowSpacing;
        }
        if (List::HasFlag(List::ItemChecks))
            extra += checkColumn;
        const auto* measuring = dynamic_cast<const YContentStyle*>(style);
        int32_t widest = extra + 1;
        int32_t tallest = 1;
        for (int32_t i = 0; i < count && measuring != nullptr; ++i)
        {
            const YContent content = YListItemTraits<Item>::GetContent(*List::GetItem(i));
            if (content.IsNull())
                continue;
            int32_t used = -1;
            const int32_t h =
                content->MeasureForWidth(content, *measuring, areaWidth - extra, &used);
            if (used < 0)
            {
                // A content that did not say the width it took takes its minimal width.
                int32_t minimalHeight = 0;
                content->GetMinimalSize(content, *measuring, used, minimalHeight);
                used = std::min(used, areaWidth - extra);
            }
            widest = std::max(widest, used + extra);
            tallest = std::max(tallest, h);
        }
        const int32_t row = std::max(storedRow, tallest + 2);
        List::itemHeight = row;
        const int32_t rowsThatFit = std::max(areaHeight / row, 1);
        columns = std::max((count + rowsThatFit - 1) / rowsThatFit, m_leastColumns);
        columns = std::max(std::min(columns, areaWidth / (widest + 4)), 1);
        menuWidth = columns * (widest + 4);
        menuHeight = (count + columns - 1) / columns * row;
    }
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        changed = columns != List::columnCount;
        List::columnCount = columns;
    }
    if (changed && GetMenuWindow()->IsWindowShown())
        List::Actualise();
    width = std::max({width, baseWidth, menuWidth});
    height = std::max({height, baseHeight, menuHeight});
}

template <class Items> YSize YMenuT<Items>::Relayout()
{
    YWindow* window = GetMenuWindow();
    window->UpdateMinimalSizes();
    window->SetSize(window->GetStoredMinimalSize());
    List::Actualise();
    return window->GetStoredMinimalSize();
}

template <class Items> void YMenuT<Items>::PrepareShowing(YControl* owner)
{
    YWindow* window = GetMenuWindow();
    if (owner != nullptr && owner != YControl::KeepOwner)
        window->UseStyleOf(owner);
    Relayout();
    YPoint pointer;
    YWindows* windows = YWindows::GetGlobal();
    if (windows != nullptr && windows->GetWindowSystem() != nullptr &&
        windows->GetWindowSystem()->GetCursorPosition(pointer))
        window->MoveToScreenPosition(pointer);
    chosenTag = -1;
    chosenItem = nullptr;
    openSubMenu = nullptr;
    parentMenu = nullptr;
    notifyTarget = nullptr;
    PrepareWindow();
}

template <class Items> int32_t YMenuT<Items>::ShowModal(YControl* owner)
{
    PrepareShowing(owner);
    const YLivenessToken alive = List::GetLivenessToken();
    GetMenuWindow()->ShowModal(owner);
    // A menu deleted while it ran counts as cancelled. An item whose tag is -1 was still
    // chosen: the chosen item tells.
    if (!alive.IsAlive())
        return 2;
    return chosenItem != nullptr ? 1 : 2;
}

template <class Items> void YMenuT<Items>::ShowModal(YControl* owner, YModalContinuation then)
{
    PrepareShowing(owner);
    GetMenuWindow()->ShowModal(owner, ChoiceOf(std::move(then)));
}

template <class Items>
void YMenuT<Items>::ShowModalOnce(std::unique_ptr<YMenuT> menu, YControl* owner,
                                  YModalContinuation then)
{
    YMenuT& shown = *menu;
    shown.PrepareShowing(owner);
    YControl::ShowModalOnce(std::move(menu), *shown.GetMenuWindow(), owner,
                            shown.ChoiceOf(std::move(then)));
}

template <class Items> YModalContinuation YMenuT<Items>::ChoiceOf(YModalContinuation then)
{
    // Runs only while the menu's window, which goes with the menu, is there. An item whose
    // tag is -1 was still chosen: the chosen item tells.
    return [this, then = std::move(then)](int32_t)
    {
        if (then)
            then(chosenItem != nullptr ? 1 : 2);
    };
}

template <class Items> void YMenuT<Items>::ShowModeless(YControl* owner)
{
    PrepareShowing(owner);
    GetMenuWindow()->ShowModeless(owner);
    // A popup takes the keyboard at once.
    GetMenuWindow()->ActivateWindow();
}

template <class Items>
void YMenuT<Items>::ShowDropDown(int32_t x, int32_t y, YControl* owner, YControl* target)
{
    YWindow* window = GetMenuWindow();
    if (owner != nullptr && owner != YControl::KeepOwner)
        window->UseStyleOf(owner);
    Relayout();
    window->MoveToScreenPosition(YPoint{x, y});
    notifyTarget = target;
    chosenItem = nullptr;
    chosenTag = -1;
    parentMenu = nullptr;
    PrepareWindow();
    window->ShowWindow();
    window->ActivateWindow();
    window->RepaintNow();
}

template <class Items> void YMenuT<Items>::OpenSubMenu(YMenuBase* subMenu, int32_t index)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (subMenu == openSubMenu)
        return;
    HideChain(openSubMenu);
    openSubMenu = nullptr;
    // A menu already in the chain would make it a ring that no walk ends.
    if (subMenu == nullptr || IsInChain(subMenu))
        return;
    openSubMenu = subMenu;
    YWindow* window = GetMenuWindow();
    YWindow* subWindow = subMenu->GetMenuWindow();
    // A sub-menu owned by an owner of the modal root would be blocked by the root's loop.
    subWindow->SetOwner(nullptr);
    subWindow->UseStyleOf(window);
    subMenu->GetMenuControl().Relayout();
    const YPoint at = window->GetPosition();
    const YSize size = window->GetCurrentSize();
    const YRectangle item = List::GetItemRect(index);
    const YPoint origin = List::GetPositionInWindow();
    subWindow->MoveToScreenPosition(
        YPoint{at.x + size.width, at.y + origin.y + std::max(item.top, 0)});
    subMenu->chosenItem = nullptr;
    subMenu->openSubMenu = nullptr;
    subMenu->parentMenu = this;
    subMenu->notifyTarget = nullptr;
    subMenu->chosenTag = -1;
    subWindow->SetModalResult(0);
    subWindow->ShowWindow();
    // The keyboard stays with this menu until the user presses Right.
    window->ActivateWindow();
}

template <class Items> void YMenuT<Items>::OpenItemSubMenu(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!List::IsValidIndex(index))
        return;
    const YMenuItem* item = List::GetItem(index);
    YMenuBase* subMenu = item->IsEnabled() ? item->GetSubMenuBase() : nullptr;
    OpenSubMenu(subMenu, index);
}

template <class Items> void YMenuT<Items>::ExecuteCurrent()
{
    YMenuBase* root = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Read);
        if (!List::IsValidIndex(List::current))
            return;
        Item* item = List::GetItem(List::current);
        if (item->subMenu != nullptr)
        {
            OpenItemSubMenu(List::current);
            return;
        }
        if (!item->IsEnabled())
            return;
        root = GetRootMenu();
        root->chosenItem = item;
        root->chosenTag = item->Choose();
    }
    EndMenu(root, 1);
}

template <class Items>
void YMenuT<Items>::SelectFromInput(const YControlEvent& event, int32_t index)
{
    List::SelectFromInput(event, index);
    if (event.code == YControlEvent::LeftRelease)
        ExecuteCurrent();
}

template <class Items> int32_t YMenuT<Items>::OnEvent(const YControlEvent& event)
{
    constexpr uint32_t Enter = 13, Escape = 27, Space = 32, Left = 37, Right = 39;
    const bool menuKey = event.key == Enter || event.key == Escape || event.key == Space ||
                         event.key == Left || event.key == Right;
    switch (event.code)
    {
    case YControlEvent::KeyPress:
        if (event.key == Enter || event.key == Space)
        {
            ExecuteCurrent();
            return 1;
        }
        if (event.key == Escape)
        {
            CancelMenu();
            return 1;
        }
        if (event.key == Left)
        {
            if (parentMenu != nullptr)
            {
                YMenuBase* parent = parentMenu;
                parent->openSubMenu = nullptr;
                parentMenu = nullptr;
                parent->GetMenuWindow()->ActivateWindow();
                HideChain(this);
            }
            else if (notifyTarget != nullptr)
            {
                notifyTarget->SendEvent(event);
            }
            return 1;
        }
        if (event.key == Right)
        {
            const bool hasSubMenu = List::IsValidIndex(List::current) &&
                                    List::GetItem(List::current)->subMenu != nullptr;
            if (hasSubMenu)
            {
                OpenItemSubMenu(List::current);
                if (openSubMenu != nullptr)
                    openSubMenu->GetMenuWindow()->ActivateWindow();
            }
            else if (notifyTarget != nullptr)
            {
                notifyTarget->SendEvent(event);
            }
            return 1;
        }
        break;
    case YControlEvent::KeyRelease:
        if (menuKey)
            return 1;
        break;
    case YControlEvent::LeftPress:
        m_pressedInside = true;
        break;
    case YControlEvent::LeftRelease:
        m_pressedInside = false;
        break;
    case YControlEvent::MouseMove:
        // While the button is held after a press in the menu the current item stays, so
        // that a press on one item and a release on another chooses nothing.
        if (m_pressedInside && (event.modifiers & 1) != 0)
            return 1;
        m_pressedInside = false;
        if (!GetMenuWindow()->IsWindowActive() && GetMenuWindow()->IsWindowShown())
            GetMenuWindow()->ActivateWindow();
        break;
    default:
        break;
    }
    return List::OnEvent(event);
}

template <class Items> int32_t YMenuT<Items>::GetCursor(int32_t x, int32_t y, YCursor*&)
{
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t index = List::ItemFromPoint(x, y);
    if (List::IsValidIndex(index) && List::GetItemRect(index).Contains(x, y))
        return YStdCursorLink;
    return YStdCursorNo;
}

template <class Items>
void YMenuT<Items>::DrawItemContent(YDrawer& drawer, const YContent& content,
                                    const YRectangle& rectangle, YDrawState state, int32_t index)
{
    YRectangle r = rectangle;
    if (hasSubMenus)
    {
        YBitmap* arrow = drawer.GetIcon(YStdIconRight);
        const int32_t w = arrow != nullptr ? arrow->GetWidth() : 0;
        const int32_t h = arrow != nullptr ? arrow->GetHeight() : 0;
        if (arrow != nullptr && List::GetItem(index)->subMenu != nullptr)
            drawer.AlignedBitBlt(
                YRectangle{r.right - (w + arrowSpacing) + 1, r.top, r.right, r.bottom}, arrow,
                YRectangle{0, 0, w - 1, h - 1}, 0, 255, YColorOp::Alphablend);
        // Every text ends at the same x, with or without an arrow.
        r.right -= w + arrowSpacing;
    }
    List::DrawItemContent(drawer, content, r, state, index);
}
