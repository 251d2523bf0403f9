#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/images/YBitmap.h"
#include "gui/menus/YMenu.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

// The list style with a sub-menu arrow: icon 1 ("right") is an 8 x 8 square of its own
// colour.
class MenuStyle : public ListStyle
{
public:
    static constexpr int32_t ArrowSize = 8;
    static YColor Arrow() { return YColor::FromRGBA(0, 220, 90, 255); }

    MenuStyle()
    {
        arrow.Create(YSize{ArrowSize, ArrowSize});
        for (int32_t i = 0; i < ArrowSize * ArrowSize; ++i)
            arrow.GetPixels()[i] = Arrow();
    }
    using ListStyle::GetIcon;
    YBitmap* GetIcon(int32_t id, YControl*, YDrawState) override
    {
        return id == 1 ? &arrow : nullptr;
    }
    // Menu bar entries: a fill, the current one in its own colour.
    static YColor Entry() { return YColor::FromRGBA(60, 60, 160, 255); }
    static YColor CurrentEntry() { return YColor::FromRGBA(240, 120, 0, 255); }
    void DrawMenuBarItem(YControl*, YDrawer& drawer, const YRectangle& rectangle, bool selected,
                         bool) override
    {
        drawer.FillRectangle(rectangle, selected ? CurrentEntry() : Entry(), YColorOp::Copy);
    }
    using ListStyle::GetSize;
    int32_t GetSize(int32_t id) override
    {
        if (id == YStyleSizeMenuBarLeftSize || id == YStyleSizeMenuBarRightSize)
            return 5;
        if (id == YStyleSizeMenuBarOverlapSize)
            return 3;
        return ListStyle::GetSize(id);
    }

    YBitmap arrow;
};

// The texts of a document's runs in order, and "[item]" for every item that is neither a
// container, a table row nor a paragraph (a drawn line).
inline void CollectRuns(const YSTMLItem& item, std::string& out)
{
    if (const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(&item))
    {
        for (const YSTMLRun* run : paragraph->runs)
            out += run->object != nullptr ? "[img]" : Ascii(run->text);
    }
    else if (const auto* row = dynamic_cast<const YSTMLTableRow*>(&item))
    {
        for (const YSTMLTableCell* cell : row->cells)
            CollectRuns(*cell, out);
    }
    else if (const auto* container = dynamic_cast<const YSTMLContainer*>(&item))
    {
        for (const YSTMLItem* child : container->items)
            CollectRuns(*child, out);
    }
    else
    {
        out += "[item]";
    }
}

// What an item shows, as CollectRuns gives it ("no document" for another content).
inline std::string ShownText(const YMenuItem& item)
{
    const auto* document = dynamic_cast<const YSTML*>(item.GetContent()->document);
    if (document == nullptr)
        return "no document";
    std::string out;
    CollectRuns(*document, out);
    return out;
}

// The middle of the menu's item on the screen.
inline YPoint MenuItemCentre(YMenu& menu, int32_t index)
{
    const YRectangle r = menu.GetItemRect(index);
    const YPoint window = menu.GetMenuWindow()->GetPosition();
    const YPoint at = menu.GetPositionInWindow();
    return YPoint{window.x + at.x + (r.left + r.right) / 2,
                  window.y + at.y + (r.top + r.bottom) / 2};
}

// Counts the close notifications it hears.
class CloseCounter : public YEventTarget
{
public:
    void Closed(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

// A menu that counts its deletion.
class CountedMenu : public YMenu
{
public:
    CountedMenu(YControl* owner, int32_t& deleted) : YMenu(owner, "Counted"), deleted(deleted) {}
    ~CountedMenu() override { ++deleted; }
    int32_t& deleted;
};

// Menus over an owner window of the menu style, with a user's input on the screen.
class MenuTest : public LiveTest
{
protected:
    MenuTest() : owner(&menuStyle, YSize{300, 200}, "Owner") {}

    void SetUp() override
    {
        owner.Open(YPoint{100, 100});
        Run();
    }
    // The messages and posted calls until none is left.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // An item whose content is a one-line text: the number font makes "20" 20 pixels high.
    static YMenuItem* Item(const char* text, int64_t tag)
    {
        return new YMenuItem(YContent::FromText(YString::FromAnsi(text), 24), tag);
    }
    // A menu over the owner with one item per text, tags 10, 11, ...
    YMenu* MakeMenu(const std::vector<const char*>& texts, const char* name = "Menu")
    {
        auto* menu = new YMenu(&owner, YString::FromAnsi(name));
        for (size_t i = 0; i < texts.size(); ++i)
            menu->AddItem(Item(texts[i], 10 + int64_t(i)));
        return menu;
    }
    static YPoint ItemCentre(YMenu& menu, int32_t index) { return MenuItemCentre(menu, index); }
    void MoveTo(YPoint screen, bool run = true)
    {
        backend->MouseMove(screen);
        if (run)
            Run();
    }
    void Press(YPoint screen, bool run = true)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        if (run)
            Run();
    }
    void Release(YPoint screen, bool run = true)
    {
        backend->MouseMove(screen);
        backend->ButtonUp(ywin::Button::Left);
        if (run)
            Run();
    }
    void Key(uint32_t key, bool run = true)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        if (run)
            Run();
    }
    // The menu window's picture.
    void ShotOf(YMenuBase& menu, YBitmap& picture)
    {
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(menu.GetMenuWindow())), picture);
    }

    // The owner's window with the open menu's window over it where the screen shows it,
    // white where neither is.
    void ShotWithOpenMenu(YMenuBase& menu, YBitmap& both)
    {
        YBitmap window;
        YBitmap shown;
        Shot(owner, window);
        ShotOf(menu, shown);
        const YPoint menuAt = menu.GetMenuWindow()->GetPosition();
        const YPoint offset{menuAt.x - owner.GetPosition().x, menuAt.y - owner.GetPosition().y};
        Paint(both, std::max(window.GetWidth(), offset.x + shown.GetWidth()),
              std::max(window.GetHeight(), offset.y + shown.GetHeight()),
              [&](int32_t x, int32_t y)
              {
                  const int32_t mx = x - offset.x;
                  const int32_t my = y - offset.y;
                  if (mx >= 0 && my >= 0 && mx < shown.GetWidth() && my < shown.GetHeight())
                      return shown.GetPixels()[my * shown.GetWidth() + mx];
                  if (x < window.GetWidth() && y < window.GetHeight())
                      return window.GetPixels()[y * window.GetWidth() + x];
                  return YColor::FromRGBA(255, 255, 255, 255);
              });
    }

    MenuStyle menuStyle;
    LiveWindow owner;
};
