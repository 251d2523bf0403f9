#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "gui/controls/YControl.h"
#include "gui/menus/YMenu.h"

// A row of entries inside a window: each shows a caption and opens its popup menu below
// itself, or, without a menu, acts as a button. The menus run without a loop and report
// their end to the bar (a MenuEnded event), so moving along the bar while a menu is open
// switches menus, and Left and Right move between them. Neighbouring entries overlap by
// the style's overlap size; the current entry is drawn over its neighbours.
class YMenuBar : public YControl
{
public:
    class Entry;

    YMenuBar(YControl* parent, const YString& name);
    ~YMenuBar() override;

    // The bar takes the entry.
    void AddEntry(Entry* entry);
    int32_t GetEntryCount() const noexcept { return m_entries.Count(); }
    Entry* GetEntry(int32_t index) const noexcept { return m_entries[index]; }
    int32_t GetCurrentEntry() const noexcept { return m_current; }
    bool IsOpen() const noexcept { return m_open; }

    // An index outside the entries is stored as -1 (none).
    void SetCurrentEntry(int32_t index);
    void OpenCurrentEntry();
    // Inclusive, control coordinates; the client rectangle without entries.
    YRectangle GetEntryRect(int32_t index) const;
    // The first entry holding the point, else -1.
    int32_t GetEntryAt(int32_t x, int32_t y) const;
    void MeasureEntries(int32_t height);
    YRectangle GetItemsArea(const YRectangle& rectangle) const;

    // "item" elements: with items of their own an entry with an owned menu read from
    // them, else an action entry; the caption is a content read from the element.
    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    virtual void DrawItemContent(YDrawer& drawer, int32_t index, const YRectangle& rectangle,
                                 YDrawState state);

    // Posted for a pressed action entry (menu null, item the entry) and for an item chosen
    // in a bar menu (the menu and its chosen YMenuItem).
    YEvent<YOnMenuParams, YHandlerNoAdditionals> onMenu;

private:
    int32_t StyleSize(int32_t id) const;
    void ShowEntryMenu(int32_t index);
    void PostMenu(void* menu, void* item);

    YList<Entry*> m_entries;
    int32_t m_current = -1;
    bool m_open = false;
};

// One entry of a menu bar: a caption and a popup menu, or none for an action entry. An
// entry never points at a menu that is gone: the menu carries an object that clears the
// entry's link when the menu is deleted.
class YMenuBar::Entry : public YObject
{
public:
    static constexpr uint8_t OwnsMenu = 1;
    static constexpr uint8_t Enabled = 2;

    Entry(const YContent& caption, YMenu* menu, bool ownsMenu, bool enabled);
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() override;

    bool IsEnabled() const noexcept { return (flags & Enabled) != 0; }

    YContent caption;
    YMenu* menu = nullptr;
    uint8_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Posted when the entry is pressed and has no menu (sender: the entry).
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> onChosen;

private:
    class Corrector;
    friend class Corrector;
    Corrector* m_corrector = nullptr;
};
