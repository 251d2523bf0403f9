/*
 * Draws controls as flat colours, records what reaches them and drives a live window through the
 * headless backend. LiveTest feeds mouse input to the backend and runs the queues; the window then
 * passes events to its controls, where ProbeControl and ClickLog note them, while FlatStyle logs
 * each drawing call. Shot and ShootWindow read the resulting screen back as a bitmap. Input only
 * takes effect once the queues have run, so settle before looking at the records.
 */
#include "tests/gui/controls/LiveWindowSupport.h"

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"

#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"

// --- FlatStyle ---

FlatStyle::FlatStyle()
{
    for (int32_t i = 0; i < YStdCursorCount; ++i)
    {
        cursors[i].image = new YBitmap(YSize{1, 1});
        // The pixel carries the cursor's number plus one, which ShownCursor takes off again. The
        // offset keeps cursor 0 apart from an image whose low byte is 0.
        cursors[i].image->GetPixels()[0] = YColor{uint8_t(i + 1), 0, 0, 255};
        cursors[i].alphaThreshold = 1;
    }
}

YCursor* FlatStyle::GetCursor(int32_t id)
{
    return id >= 0 && id < YStdCursorCount ? &cursors[id] : nullptr;
}

YColor FlatStyle::ColourOf(int32_t type, YDrawState state)
{
    static const YColor Colours[] = {
        {0, 0, 0, 0},         // empty: never drawn
        {0, 0, 0, 0},         // nobackground: draws nothing
        {150, 60, 20, 255},   // window
        {60, 150, 30, 255},   // panel
        {40, 40, 40, 255},    // control
        {200, 200, 60, 128},  // static: blended
        {20, 120, 100, 255},  // button
        {100, 100, 100, 255}, // the rest
    };
    // A type below 0 or above 6 takes the last entry.
    YColor colour = Colours[type >= 0 && type < 7 ? type : 7];
    // Only the low four bits of the state count: a window (type 2) in state 3 gets red 150 + 24 =
    // 174.
    colour.red = static_cast<uint8_t>(colour.red + 8 * (state & 15));
    return colour;
}

YColorOp FlatStyle::OperationOf(int32_t type)
{
    if (type == YControlTypeNoBackground)
        return YColorOp::None;
    return type == YControlTypeStatic ? YColorOp::Alphablend : YColorOp::Copy;
}

void FlatStyle::DrawControl(YControl* control, YDrawer& drawer)
{
    // Recorded before the fill, so a control whose operation is None still appears in the log
    // though it leaves no pixel.
    drawn.push_back(Drawn{control, drawer.GetClipRectangle(), drawer.GetState()});
    const YSize size = control->GetCurrentSize();
    const int32_t type = control->GetControlType();
    // Rectangles include their last column and row: a width of 40 fills columns 0 to 39.
    drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1},
                         ColourOf(type, drawer.GetState()), OperationOf(type));
}

bool FlatStyle::HitTest(YControl* control, int32_t x, int32_t y)
{
    return control->GetVisibleRect().Contains(x, y);
}

bool FlatStyle::IsInCaption(YControl* control, int32_t, int32_t y)
{
    // The column does not matter. With caption type 1 the caption is 10 high, so rows 0 to 10
    // count; without a caption only the frame's row 0 does.
    return y < Frame + Caption(control);
}

std::vector<YRectangle> FlatStyle::ClipsOf(const YControl* control) const
{
    std::vector<YRectangle> clips;
    for (const Drawn& d : drawn)
    {
        // Only addresses are compared; the recorded control itself is not read.
        if (d.control == control)
            clips.push_back(d.clip);
    }
    return clips;
}

// --- ProbeControl ---

ProbeControl::ProbeControl(YControl* parent, const char* name, YPoint position, YSize size,
                           int32_t type)
    : YControl(parent, YString::FromAnsi(name))
{
    SetPositionInParent(position);
    StoreSize(size);
    SetControlType(type);
    // The test's size stays what it is.
    Flags().SetGrowToMinimalSize(false);
}

std::string ProbeControl::Name() const
{
    return Ascii(GetName());
}

void ProbeControl::Paint(YDrawer&)
{
    // Counted before the hook runs, so a paint whose hook throws is still counted.
    ++paints;
    if (onPaint)
        onPaint();
}

int32_t ProbeControl::OnEvent(const YControlEvent& event)
{
    // The event is kept whatever the answer will be. A test's onEvent replaces the base's
    // handling, it does not add to it.
    events.push_back(event);
    return onEvent ? onEvent(event) : YControl::OnEvent(event);
}

void ProbeControl::ShowContextHelp(int32_t, YControl*)
{
    ++helps;
}

bool ProbeControl::OnDropFiles(const YList<YString>& files)
{
    // Refused files leave no trace in dropped; the base's answer is returned instead.
    if (!takesFiles)
        return YControl::OnDropFiles(files);
    for (const YString& file : files)
        dropped.push_back(Ascii(file));
    return true;
}

std::string ProbeControl::Codes() const
{
    std::string codes;
    for (const YControlEvent& event : events)
        codes += (codes.empty() ? "" : " ") + std::to_string(event.code);
    return codes;
}

// --- ClickLog ---

void ClickLog::Watch(YControl& control)
{
    control.onClick.AddHandler(this, &ClickLog::Click);
    control.onRightClick.AddHandler(this, &ClickLog::RightClick);
    control.onMiddleClick.AddHandler(this, &ClickLog::MiddleClick);
    control.onLeftPress.AddHandler(this, &ClickLog::LeftPress);
    control.onDoubleClick.AddHandler(this, &ClickLog::DoubleClick);
}

void ClickLog::Add(const YOnClickParams& click, const char* kind)
{
    // A sender that is no control gives null here and is logged as "?".
    const auto* control = dynamic_cast<const YControl*>(click.sender);
    m_seen.push_back((control != nullptr ? Ascii(control->GetName()) : "?") + ":" + kind);
}

std::string ClickLog::Take()
{
    std::string joined;
    for (const std::string& seen : m_seen)
        joined += (joined.empty() ? "" : " ") + seen;
    // Emptied so that the next call reports only later clicks; with none the result is an empty
    // string.
    m_seen.clear();
    return joined;
}

// --- LiveWindow ---

LiveWindow::LiveWindow(YStyle* style, YSize size, const char* name, int32_t captionType)
    : YWindow(YString::FromAnsi(name)), testSize(size), testCaptionType(captionType)
{
    SetStyle(style);
    StoreSize(size);
    // The window has to stay at the test's size and position, so it neither follows its children's
    // size nor moves to the centre.
    Flags().SetKeepWindowSize(true);
    Flags().SetChildrenSizeParent(false);
    Flags().SetMoveToScreenCenter(false);
}

void LiveWindow::Create(YPoint position, YControl* owner)
{
    // The native window starts at 1 x 1. The real size comes from testSize and is set last, once
    // the caption type is known.
    CreateWindow(owner, GetName(), 1, position, YSize{1, 1});
    SetCaptionType(testCaptionType);
    SetSize(testSize);
}

void LiveWindow::Open(YPoint position, YControl* owner)
{
    Create(position, owner);
    ShowWindow();
}

ywin::WindowHandle LiveWindow::Handle()
{
    return YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(this);
}

// --- LiveTest ---

void LiveTest::Settle()
{
    while (system->ProcessMessages() > 0)
    {
    }
}

void LiveTest::SettleAndDispatch()
{
    // Messages can post events and events can cause messages, so the two queues take turns. The
    // comma expression runs the pending events and then yields true, which forces another Settle;
    // the loop ends only when a Settle leaves no event pending. One posted event that causes
    // nothing more gives Settle, event, Settle, end.
    do
        Settle();
    while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
           (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
}

void LiveTest::ClickAt(YPoint screen, ywin::Button button)
{
    // The move is settled first, so the press meets the hover state that the move produced.
    backend->MouseMove(screen);
    SettleAndDispatch();
    backend->ButtonDown(button);
    SettleAndDispatch();
    backend->ButtonUp(button);
    SettleAndDispatch();
    backend->Advance(1000);
}

void LiveTest::DragAlong(YPoint from, YPoint to, int32_t steps)
{
    backend->MouseMove(from);
    SettleAndDispatch();
    backend->ButtonDown(ywin::Button::Left);
    SettleAndDispatch();
    for (int32_t step = 1; step <= steps; ++step)
    {
        // Multiplying before dividing keeps the steps even and makes the last one land exactly on
        // the end point: from 10 to 20 in 3 steps visits 13, 16 and 20. With 0 steps the button is
        // released where it was pressed.
        backend->MouseMove(YPoint{from.x + (to.x - from.x) * step / steps,
                                  from.y + (to.y - from.y) * step / steps});
        SettleAndDispatch();
    }
    backend->ButtonUp(ywin::Button::Left);
    SettleAndDispatch();
    backend->Advance(1000);
}

int32_t LiveTest::ShownCursor()
{
    ywin::Image image;
    YPoint hotSpot;
    if (!backend->GetCursorImage(backend->GetShownCursor(), image, hotSpot) || image.pixels.empty())
        return -1;
    // A stored 5 means cursor 4.
    return int32_t(image.pixels[0] & 0xFF) - 1;
}

void LiveTest::Shot(LiveWindow& window, YBitmap& shown)
{
    // Takes the screen as it stands, without a repaint; ShootWindow asks for one first.
    ImageToBitmap(backend->Screenshot(window.Handle()), shown);
}

void LiveTest::ExpectShownWhole(const YWindow& window)
{
    // The client rectangle's left is the frame's width; its other sides may be narrowed by
    // the window's layouts, whose controls the window shows all the same.
    const int32_t frame = window.GetClientRect().left;
    const YSize size = window.GetCurrentSize();
    for (int32_t i = 0; i < window.GetChildCount(); ++i)
    {
        const YControl& control = *window.GetChild(i);
        const YPoint origin = control.GetOrigin();
        const YSize shown = control.GetCurrentSize();
        // The sum is one past the control's last column. In a window 300 wide with a frame of 3, a
        // control at 200 may be 97 wide, since 297 is the limit and its last column is 296. A
        // failed expectation does not stop the loop, so one run reports every child that sticks
        // out.
        EXPECT_LE(origin.x + shown.width, size.width - frame)
            << "the window shows the whole of " << Ascii(control.GetName());
        EXPECT_LE(origin.y + shown.height, size.height - frame)
            << "the window shows the whole of " << Ascii(control.GetName());
    }
}

void LiveTest::ShootWindow(YWindow& window, const char* name, YBitmap& shown)
{
    // The repaint and the events it causes must be done before the screenshot, or the picture
    // could show the earlier state.
    window.RepaintNow();
    SettleAndDispatch();
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shown);
    WriteArtefact(shown, name);
}
