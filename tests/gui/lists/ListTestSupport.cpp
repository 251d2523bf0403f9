/*
 * Supports the list tests with a font of predictable text sizes, a style that draws in solid
 * colours, a recorder of list events and a fixture that drives a live window. MakeList or Show
 * puts a control into the window and makes it the target; the gesture helpers then turn points in
 * that control into screen points, send input through the backend and settle before they return. A
 * control must therefore be shown before any gesture is made. Events collect in the recorder until
 * Take empties it.
 */
#include "tests/gui/lists/ListTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawer.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"

// Lets a test choose an item's height through its text: the leading digits are the height, and the
// width is 6 for each character. "24b" measures 18 by 24, and text that does not start with a
// digit has a height of 0.
void NumberFont::GetTextSize(const YString& text, int32_t& width, int32_t& height) const
{
    height = 0;
    for (int32_t i = 0; i < text.Length() && text.CharAt(i) >= u'0' && text.CharAt(i) <= u'9'; ++i)
        height = height * 10 + (text.CharAt(i) - u'0');
    width = 6 * text.Length();
}

// One distinct colour per check state, so a single pixel tells which state was drawn. A state
// outside 0 to 2 gets the colour of state 0.
YColor ListStyle::Box(int32_t state)
{
    static const YColor colours[] = {YColor::FromRGBA(255, 255, 255, 255),
                                     YColor::FromRGBA(0, 120, 0, 255),
                                     YColor::FromRGBA(128, 128, 128, 255)};
    return colours[state >= 0 && state < 3 ? state : 0];
}

// Lists and trees share the same row height and box size, and other ids give 0.
int32_t ListStyle::GetSize(int32_t id)
{
    if (id == YStyleSizeDefaultListBoxItemHeight || id == YStyleSizeDefaultTreeItemHeight)
        return rowHeight;
    if (id == YStyleSizeListBoxItemCheckBoxSize || id == YStyleSizeTreeItemCheckBoxSize)
        return BoxSize;
    return 0;
}

void ListStyle::GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height)
{
    // The base fills in both values first; only the width of a vertical bar is then replaced.
    FlatStyle::GetDefaultControlSize(control, width, height);
    if (control->GetControlType() == YControlTypeVScrollBar)
        width = BarWidth;
}

void ListStyle::GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height)
{
    FlatStyle::GetMinimalControlSize(control, width, height);
    // The layout adds the client border on both sides.
    if (control->GetControlType() == YControlTypeVScrollBar)
        width = BarWidth - 2 * Client;
}

void ListStyle::DrawListItem(YControl*, YDrawer& drawer, const YRectangle& rectangle,
                             uint32_t itemFlags, bool selector)
{
    YColor colour = (itemFlags & YListItemFlags::Selected) != 0 ? Highlight() : Row();
    // Checked after the selection, so a disabled row has the disabled colour even when it is
    // selected.
    if ((drawer.GetState() & YDrawStateEnabled) == 0)
        colour = DisabledRow();
    drawer.FillRectangle(rectangle, colour, YColorOp::Copy);
    // The frame goes on after the fill, which would otherwise cover it.
    if (selector)
        drawer.Rectangle(rectangle, Frame(), YColorOp::Copy);
}

void ListStyle::DrawCheckIcon(YControl*, YDrawer& drawer, int32_t state,
                              const YRectangle& rectangle)
{
    drawer.FillRectangle(rectangle, Box(state), YColorOp::Copy);
}

YColor ListStyle::Expander(bool open)
{
    return open ? YColor::FromRGBA(200, 0, 0, 255) : YColor::FromRGBA(120, 60, 0, 255);
}

void ListStyle::DrawTreeExpander(YControl*, YDrawer& drawer, const YRectangle& rectangle, int32_t,
                                 int32_t, bool expanded)
{
    drawer.FillRectangle(rectangle, Expander(expanded), YColorOp::Copy);
}

void ListStyle::DrawTreeLine(YControl*, YDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2)
{
    // The end points may come in either order, so they are sorted first: a line from (8, 20) to
    // (8, 4) becomes {8, 4, 8, 20}.
    const YRectangle stroke{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    drawer.FillRectangle(stroke, Line(), YColorOp::Copy);
}

void ListEvents::Watch(YListBox& list)
{
    list.OnSelectionChange.AddHandler(this, &ListEvents::Select);
    list.OnItemCheck.AddHandler(this, &ListEvents::Check);
    list.OnScroll.AddHandler(this, &ListEvents::Scroll);
    list.OnItemMove.AddHandler(this, &ListEvents::Move);
    list.OnItemMoveEnd.AddHandler(this, &ListEvents::MoveEnd);
    list.OnEnter.AddHandler(this, &ListEvents::Enter);
}

void ListEvents::Check(const YOnItemParams<YListBoxItem*>& params)
{
    m_seen.push_back("check:" + Ascii(params.item->GetText()));
}

// Joins the events in the order they came, as in "check:a check:b", and forgets them, so the next
// call reports only what happened since.
std::string ListEvents::Take()
{
    std::string joined;
    for (const std::string& seen : m_seen)
        joined += (joined.empty() ? "" : " ") + seen;
    m_seen.clear();
    return joined;
}

bool LoadInstalledStyle(YTexturedStyle& style)
{
    std::ifstream in(std::string(VELLUMBRA_STYLE_DIR) + "/ystyle.yrf", std::ios::binary);
    // A file that cannot be opened gives no bytes, which the next check reports as false.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty())
        return false;
    BytesStream stream(bytes);
    style.LoadBinary(stream);
    // A definition that fails to load becomes false here; an exception from LoadBinary above is
    // passed on to the caller.
    try
    {
        style.LoadDefinition(nullptr);
    }
    catch (...)
    {
        return false;
    }
    return true;
}

YListBoxItem* NewItem(const char* text, uint8_t flags)
{
    return new YListBoxItem(YContent::FromText(YString::FromAnsi(text), YContentData::SingleLine),
                            flags);
}

std::string Texts(const YListBox& list)
{
    std::string joined;
    // The separator depends on the index and not on the text so far, so an item with empty text
    // still shows as a gap.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        joined += (i == 0 ? "" : " ") + Ascii(list.GetItem(i)->GetText());
    return joined;
}

// The window is only set up here; the first Show opens it.
ListTest::ListTest() : window(&listStyle, YSize{220, 260})
{
}

ListTest::~ListTest()
{
    // Runs before the members are destroyed, so the list goes while its parent window still
    // exists.
    delete list;
}

YListBox& ListTest::MakeList(int32_t count, YSize size, const char* text)
{
    // The fixture keeps one list at a time, so a second call replaces the first list and pointers
    // to the old one become invalid.
    delete list;
    list = new YListBox(&window, "List");
    for (int32_t i = 0; i < count; ++i)
    {
        // Items are named a to z and then start over, so item 26 is "a" again.
        const char letter[] = {char('a' + i % 26), 0};
        list->AddItem(NewItem(text != nullptr ? text : letter));
    }
    events.Watch(*list);
    Show(*list, size);
    // Drops whatever showing and focusing the list recorded, so a test sees only the events of its
    // own actions.
    events.Take();
    return *list;
}

void ListTest::Show(YControl& control, YSize size)
{
    target = &control;
    control.SetPosition(YPoint{10, 10});
    control.StoreSize(size);
    // The window is opened once; a later call only measures and displays again with the new
    // control.
    if (!opened)
    {
        window.Open(YPoint{100, 100});
        opened = true;
    }
    control.UpdateMinimalSizes();
    window.UpdateDisplay();
    Settle();
    // Focus is given once the window has settled, and its own effects are settled before the test
    // goes on.
    control.SetFocus();
    Settle();
}

YPoint ListTest::Screen(YPoint inList) const
{
    const YPoint origin = target->GetOrigin();
    // The 100 must match the point where Show opens the window. With the target's origin at {10,
    // 10}, the point {5, 5} becomes {115, 115}.
    return YPoint{100 + origin.x + inList.x, 100 + origin.y + inList.y};
}

YPoint ListTest::CentreOf(int32_t index) const
{
    const YRectangle r = list->GetItemRect(index);
    return YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Leaves the button down, so that MoveTo and then Release can complete a drag. The move comes
// first because ButtonDown carries no position.
void ListTest::Press(YPoint inList)
{
    backend->MouseMove(Screen(inList));
    backend->ButtonDown(ywin::Button::Left);
    Settle();
}

void ListTest::MoveTo(YPoint inList)
{
    backend->MouseMove(Screen(inList));
    Settle();
}

void ListTest::Release(YPoint inList)
{
    backend->MouseMove(Screen(inList));
    backend->ButtonUp(ywin::Button::Left);
    Settle();
}

void ListTest::Click(YPoint inList, bool ctrl, bool shift)
{
    // Far enough from the last click to be no double click.
    backend->Advance(1000);
    // The keys are held through both press and release, and let go afterwards so that they do not
    // affect the next gesture.
    backend->SetKeyState(ywin::VK_CONTROL, ctrl);
    backend->SetKeyState(ywin::VK_SHIFT, shift);
    Press(inList);
    Release(inList);
    backend->SetKeyState(ywin::VK_CONTROL, false);
    backend->SetKeyState(ywin::VK_SHIFT, false);
}

void ListTest::DoubleClick(YPoint inList)
{
    // The long wait keeps the first press from pairing with an earlier click; the short one
    // between the two clicks makes them a double click.
    backend->Advance(1000);
    Press(inList);
    Release(inList);
    backend->Advance(50);
    Press(inList);
    Release(inList);
}

void ListTest::Wheel(YPoint inList, int32_t delta)
{
    backend->MouseMove(Screen(inList));
    backend->Wheel(delta);
    Settle();
}

void ListTest::Key(uint32_t key, bool ctrl)
{
    backend->SetKeyState(ywin::VK_CONTROL, ctrl);
    backend->KeyDown(key);
    backend->KeyUp(key);
    // Control is let go only after settling, so it still reads as held while the key is being
    // handled.
    Settle();
    backend->SetKeyState(ywin::VK_CONTROL, false);
}

void ListTest::Shot(YBitmap& shown)
{
    // The base name has to be spelled out, because this overload hides the one that takes a
    // window.
    LiveTest::Shot(window, shown);
}

YPoint ScreenPointOf(YControl& control, YPoint local)
{
    // Asks the root for its actual position, so unlike ListTest::Screen this works for a window
    // opened anywhere.
    const YPoint window = control.GetRoot()->GetPosition();
    const YPoint at = control.GetPositionInWindow();
    return YPoint{window.x + at.x + local.x, window.y + at.y + local.y};
}

YPoint TrackPointOf(YTexturedStyle& style, YTracker& tracker, double fraction)
{
    YRectangle button;
    style.GetTrackerValueButtonRectangle(button, &tracker);
    const YSize size = tracker.GetCurrentSize();
    // The track ends just left of the value button, or at the last pixel if there is none. With a
    // width of 100 and no button the end is 99, and a fraction of 0.5 gives 49.5, rounded to 50.
    const int32_t end = button.IsEmpty() ? size.width - 1 : button.left - 1;
    return ScreenPointOf(tracker, YPoint{int32_t(std::lround(end * fraction)), size.height / 2});
}
