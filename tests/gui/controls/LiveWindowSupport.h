#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YCursor.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"

// A style of the control test metrics that draws every control as one flat colour of its
// type and drawing state over its whole area (type 1 draws nothing, type 5 is half
// transparent and blended, the others are copied), says a point is on a control where
// its visible rectangle holds it, and keeps the caption (and the frame above it) as the
// place a window moves by. Every DrawControl call is recorded with the clip it drew into.
// Its cursors are one pixel each, whose blue channel is the cursor's number plus one.
class FlatStyle : public ControlTestStyle
{
public:
    FlatStyle();

    struct Drawn
    {
        const YControl* control;
        YRectangle clip;
        YDrawState state;
    };

    // The colour of the type in the state: the type's own colour, its red channel raised
    // by 8 for each step of the state (0 to 15).
    static YColor ColourOf(int32_t type, YDrawState state);
    static YColorOp OperationOf(int32_t type);

    void DrawControl(YControl* control, YDrawer& drawer) override;
    bool HitTest(YControl* control, int32_t x, int32_t y) override;
    bool IsInCaption(YControl* control, int32_t x, int32_t y) override;
    YCursor* GetCursor(int32_t id) override;

    // The clips the control was drawn into, in order.
    std::vector<YRectangle> ClipsOf(const YControl* control) const;

    std::vector<Drawn> drawn;
    YCursor cursors[YStdCursorCount];
};

// A control placed freely in its parent at a size that stays: it records the events it
// handles and how often it painted its contents, and answers events as the test says.
class ProbeControl : public YControl
{
public:
    ProbeControl(YControl* parent, const char* name, YPoint position, YSize size,
                 int32_t type = YControlTypeControl);

    std::string Name() const;
    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    void ShowContextHelp(int32_t mode, YControl* control) override;
    bool OnDropFiles(const YList<YString>& files) override;
    // The codes of the events it handled, in order ("0 3 9").
    std::string Codes() const;

    // Called by Paint after counting; may throw.
    std::function<void()> onPaint;
    // The answer of OnEvent; none gives the base's.
    std::function<int32_t(const YControlEvent&)> onEvent;
    std::vector<YControlEvent> events;
    int32_t paints = 0;
    int32_t helps = 0;
    // Dropped files are taken (and kept) when it says so, else they go to the parent.
    bool takesFiles = false;
    std::vector<std::string> dropped;
};

// The click notifications of controls, as "name:kind" in the order they ran.
class ClickLog : public YEventTarget
{
public:
    void Watch(YControl& control);
    void Click(const YOnClickParams& click) { Add(click, "click"); }
    void RightClick(const YOnClickParams& click) { Add(click, "right"); }
    void MiddleClick(const YOnClickParams& click) { Add(click, "middle"); }
    void LeftPress(const YOnClickParams& click) { Add(click, "press"); }
    void DoubleClick(const YOnClickParams& click) { Add(click, "double"); }
    // The notifications since the last call, joined by blanks.
    std::string Take();

private:
    void Add(const YOnClickParams& click, const char* kind);
    std::vector<std::string> m_seen;
};

// Counts the change notifications of the controls it watches.
class ChangeNotes : public YEventTarget
{
public:
    void Watch(YControl& control) { control.onChange.AddHandler(this, &ChangeNotes::Change); }
    void Change(const YOnNotifyParams&) { ++count; }
    // The count since the last call.
    int32_t Take()
    {
        const int32_t taken = count;
        count = 0;
        return taken;
    }
    int32_t count = 0;
};

// A top-level window of a test at an exact size, resizable on both axes unless the test
// says otherwise (its resize flags stand for what its layouts would answer), without a
// caption unless given one, placed where the test says.
class LiveWindow : public YWindow
{
public:
    LiveWindow(YStyle* style, YSize size, const char* name = "Window",
               int32_t captionType = YCaptionTypeNone);

    // Creates the window at the screen point (owned by the owner's window, if any) and
    // shows it.
    void Open(YPoint position = YPoint{100, 100}, YControl* owner = nullptr);
    // Creates it there without showing it.
    void Create(YPoint position = YPoint{100, 100}, YControl* owner = nullptr);
    ywin::WindowHandle Handle();

    uint8_t GetResizeFlags() override { return resizeFlags; }

    uint8_t resizeFlags = 3;
    YSize testSize;
    int32_t testCaptionType;
};

// The window-system fixture with the flat style.
class LiveTest : public WindowSystemTest
{
protected:
    // Runs the GUI thread's messages and posted calls until none is left.
    void Settle();
    // Settles, then runs the global processor's posted events, until neither has any left.
    void SettleAndDispatch();
    // A click of the button at the screen point, and a drag of the left button from one
    // point to another in that many even steps; each step settled and dispatched, and the
    // clock moved on after the release so that the next press is no double click.
    void ClickAt(YPoint screen, ywin::Button button = ywin::Button::Left);
    void DragAlong(YPoint from, YPoint to, int32_t steps);
    // What the screen shows of the window.
    void Shot(LiveWindow& window, YBitmap& shown);
    // What the screen shows of the window once it is repainted and settled, also left as the
    // named artefact.
    void ShootWindow(YWindow& window, const char* name, YBitmap& shown);
    // The number of the style's cursor shown now; -1 for another one.
    int32_t ShownCursor();
    // Expects every control placed in the window to lie inside its client area, so that a
    // screenshot shows it whole and a click anywhere on it reaches it.
    static void ExpectShownWhole(const YWindow& window);

    FlatStyle style;
};
