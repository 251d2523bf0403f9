#pragma once

#include <string>
#include <vector>

#include "foundation/YContentMeasuring.h"
#include "gui/images/YBitmap.h"
#include "gui/lists/YListBox.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

// Text whose height is the number it starts with ("35" is 35 pixels high, "0" none).
class NumberFont : public YContentFont
{
public:
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override;
    int32_t GetLineHeight() const override { return 10; }
};

// The flat style with what lists and trees need: rows of 20 pixels (size 6, and size 8 for
// trees), check boxes of 8 (sizes 7 and 9), unscaled lengths, scroll bars 12 pixels wide. A row is
// one flat colour (the highlight when selected, a disabled row its own), the current row gets a
// 1-pixel frame, a check box is a square whose colour tells its state. It measures contents with
// the number font. A tree line is a 1-pixel stroke of its own colour, an expander box a filled
// square whose colour tells whether the node is open.
class ListStyle : public FlatStyle, public YContentStyle
{
public:
    static constexpr int32_t RowHeight = 20;
    static constexpr int32_t BoxSize = 8;
    static constexpr int32_t BarWidth = 12;

    static YColor Row() { return YColor::FromRGBA(30, 40, 200, 255); }
    static YColor Highlight() { return YColor::FromRGBA(230, 200, 40, 255); }
    static YColor DisabledRow() { return YColor::FromRGBA(90, 90, 90, 255); }
    static YColor Frame() { return YColor::FromRGBA(250, 0, 250, 255); }
    // Unchecked, checked, grayed.
    static YColor Box(int32_t state);
    static YColor Line() { return YColor::FromRGBA(0, 200, 200, 255); }
    static YColor Expander(bool open);

    using YStyle::GetFont;
    using YStyle::GetSize;
    int32_t GetSize(int32_t id) override;
    int32_t ScaleY(int32_t value) override { return value * scaleY; }
    void GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height) override;
    void GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height) override;
    void DrawListItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                      uint32_t itemFlags, bool selector) override;
    void DrawCheckIcon(YControl* control, YDrawer& drawer, int32_t state,
                       const YRectangle& rectangle) override;
    void DrawTreeExpander(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                          int32_t x, int32_t y, bool expanded) override;
    void DrawTreeLine(YControl* control, YDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2) override;

    const YContentFont& GetFont(int32_t) const override { return font; }
    int32_t GetSize(int32_t) const override { return 0; }
    const YContentBitmap* GetStdIcon(int32_t) const override { return nullptr; }
    const YContentBitmap* GetStdBitmap(int32_t) const override { return nullptr; }

    int32_t scaleY = 1;
    // Size 6, the row height a new list takes.
    int32_t rowHeight = RowHeight;
    NumberFont font;
};

// Every event of a list, as "select", "check:<text>", "scroll", "move", "moveend" and
// "enter", in the order they ran.
class ListEvents : public YEventTarget
{
public:
    void Watch(YListBox& list);
    // The events since the last call, joined by blanks.
    std::string Take();

    void Select(const YOnNotifyParams&) { m_seen.push_back("select"); }
    void Check(const YOnItemParams<YListBoxItem*>& params);
    void Scroll(const YOnNotifyParams&) { m_seen.push_back("scroll"); }
    void Move(const YOnNotifyParams&) { m_seen.push_back("move"); }
    void MoveEnd(const YOnNotifyParams&) { m_seen.push_back("moveend"); }
    void Enter(const YOnNotifyParams&) { m_seen.push_back("enter"); }

private:
    std::vector<std::string> m_seen;
};

class YTexturedStyle;

// Loads the installed textured style; false when its file cannot be read or defined.
bool LoadInstalledStyle(YTexturedStyle& style);

class YTracker;
// The screen point of a point of a control of a shown window.
YPoint ScreenPointOf(YControl& control, YPoint local);
// The screen point at a fraction of a tracker's track in the style, left of its value
// button, on the middle row.
YPoint TrackPointOf(YTexturedStyle& style, YTracker& tracker, double fraction);

// A plain list item showing the text.
YListBoxItem* NewItem(const char* text,
                      uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox);

// The texts of the list's items, joined by blanks.
std::string Texts(const YListBox& list);

// A window of 220 x 260 at (100, 100) holding one list, 120 x 56 by default: its client
// area is 3 pixels in on every side but the right, where the scroll bar takes its 12
// pixels.
class ListTest : public LiveTest
{
protected:
    ListTest();
    ~ListTest() override;

    // A fresh list of the size with the items (named "a", "b" ... unless all get the text)
    // shown in the window and focused; the window opens at the first call.
    YListBox& MakeList(int32_t count, YSize size = YSize{120, 56}, const char* text = nullptr);
    // Shows a control of the window (at 10, 10 in the size) and focuses it: the control
    // input and Screen go to from then on.
    void Show(YControl& control, YSize size = YSize{120, 56});
    // The list's point (control coordinates) on the screen.
    YPoint Screen(YPoint inList) const;
    YPoint CentreOf(int32_t index) const;
    // Input as a user gives it: Ctrl and Shift are held from the keyboard around clicks.
    void Click(YPoint inList, bool ctrl = false, bool shift = false);
    void Press(YPoint inList);
    void MoveTo(YPoint inList);
    void Release(YPoint inList);
    void Wheel(YPoint inList, int32_t delta);
    // Two presses close enough in time to make a double click.
    void DoubleClick(YPoint inList);
    void Key(uint32_t key, bool ctrl = false);
    // What the screen shows of the window now.
    void Shot(YBitmap& shown);

    ListStyle listStyle;
    LiveWindow window;
    YListBox* list = nullptr;
    // What input goes to: the last list made or control shown.
    YControl* target = nullptr;
    ListEvents events;
    bool opened = false;
};
