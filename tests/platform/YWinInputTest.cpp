/*
 * Feeds mouse, keyboard, focus, capture and file drop input into the headless backend and checks
 * the messages that the windows receive. Injected input waits until Pump or Dispatched reads it,
 * while direct calls such as SetFocus and SetCapture deliver their messages at once, so some
 * checks use Take without pumping. The tests start from one focused window at (100, 100) with the
 * pointer at (150, 150), which is (50, 50) in client coordinates.
 */
#include <gtest/gtest.h>

#include "tests/platform/PlatformFixture.h"

using namespace ywin;

namespace
{

// A shown window at (100, 100) of 200 x 100, with the focus and the pointer over it.
class InputTest : public PlatformTest
{
protected:
    InputTest()
    {
        window = CreateShown(100, 100, 200, 100);
        backend->MouseMove({150, 150});
        Pump();
        // Drops the messages of the setup itself, so that the tests can compare exact counts.
        Take();
    }

    // The messages the injected input made, read and dispatched.
    std::vector<Received> Dispatched()
    {
        Pump();
        return Take();
    }

    WindowHandle window;
};

// Both halves are read as signed words, because a captured pointer left of or above the window has
// negative client coordinates.
YPoint PointOf(intptr_t lParam)
{
    return YPoint{SignedLowWord(lParam), SignedHighWord(lParam)};
}

} // namespace

TEST_F(InputTest, ButtonsMakeMessagesWithClientPositionAndFlags)
{
    // Setting a key state makes no message of its own; it shows up only as MK_SHIFT in the button
    // messages.
    backend->SetKeyState(VK_SHIFT, true);
    backend->ButtonDown(Button::Right);
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Right);
    backend->ButtonUp(Button::Left);
    backend->ButtonDown(Button::Middle);
    backend->ButtonUp(Button::Middle);
    const std::vector<Received> got = Dispatched();
    // The flags describe the state after the event: a press includes its own button, a release no
    // longer does. So the right release still carries MK_LBUTTON, and the left release after it
    // carries MK_SHIFT alone.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT},
        {WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT},
        {WM_LBUTTONUP, MK_SHIFT},
        {WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT},
        {WM_MBUTTONUP, MK_SHIFT},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        EXPECT_EQ(got[i].wParam, expected[i].second) << i;
        EXPECT_EQ(PointOf(got[i].lParam), (YPoint{50, 50})) << i;
        EXPECT_EQ(got[i].window, window);
    }
}

TEST_F(InputTest, DoubleClicksNeedTheClassTheTimeTheDistanceAndTheSameButton)
{
    struct Case
    {
        const char* name;
        uint32_t clockStart;
        uint32_t delay;
        YPoint secondAt;
        Button secondButton;
        const char* className;
        uint32_t secondMessage;
    };
    // The limits are inclusive: 500 ms and 4 pixels in either direction still pair up, while 501
    // ms or 5 pixels do not. In the last case the clock runs from 0xFFFFFFF0 through zero to 384,
    // and the elapsed time must still come out as 400.
    const std::vector<Case> cases = {
        {"quick and close", 1000, 500, {154, 146}, Button::Left, "Test", WM_LBUTTONDBLCLK},
        {"right button", 1000, 10, {150, 150}, Button::Right, "Test", WM_RBUTTONDBLCLK},
        {"too late", 1000, 501, {150, 150}, Button::Left, "Test", WM_LBUTTONDOWN},
        {"too far across", 1000, 10, {155, 150}, Button::Left, "Test", WM_LBUTTONDOWN},
        {"too far down", 1000, 10, {150, 145}, Button::Left, "Test", WM_LBUTTONDOWN},
        {"another button", 1000, 10, {150, 150}, Button::Middle, "Test", WM_MBUTTONDOWN},
        {"class without double clicks",
         1000,
         10,
         {150, 150},
         Button::Left,
         "Plain",
         WM_LBUTTONDOWN},
        {"across the clock's wrap",
         0xFFFFFFF0u,
         400,
         {150, 150},
         Button::Left,
         "Test",
         WM_LBUTTONDBLCLK},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new window for each case, over the fixture's window at the same place, so that the
        // class can vary and no earlier click on it can count.
        const WindowHandle target =
            Create(100, 100, 200, 100, WindowHandle(), YString::FromLiteral(test.className));
        platform->ShowWindow(target, SW_SHOWNORMAL);
        backend->SetClock(test.clockStart);
        backend->MouseMove({150, 150});
        // The first click uses the button of the second, except in the middle button case, where a
        // left click comes first to make the pair a mismatch.
        const Button first = test.secondButton == Button::Middle ? Button::Left : test.secondButton;
        backend->ButtonDown(first);
        backend->ButtonUp(first);
        backend->Advance(test.delay);
        backend->MouseMove(test.secondAt);
        backend->ButtonDown(test.secondButton);
        std::vector<uint32_t> presses;
        // Keeps the button messages of the target and leaves out moves and focus changes, whose
        // number is not the point here. What remains is press, release and the second press, and
        // the last one is judged.
        for (const Received& record : Dispatched())
            if (record.message >= WM_LBUTTONDOWN && record.message <= WM_MBUTTONDBLCLK &&
                record.window == target)
                presses.push_back(record.message);
        ASSERT_EQ(presses.size(), 3u);
        EXPECT_EQ(presses[2], test.secondMessage);
        // Lets the button go before the window is destroyed, so that the next case does not start
        // with it held.
        backend->ButtonUp(test.secondButton);
        platform->DestroyWindow(target);
        Pump();
    }
}

TEST_F(InputTest, AThirdPressStartsANewPairAndAnotherWindowBreaksOne)
{
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Left);
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Left);
    backend->ButtonDown(Button::Left);
    backend->ButtonUp(Button::Left);
    std::vector<uint32_t> presses;
    for (const Received& record : Dispatched())
        presses.push_back(record.message);
    // A double click uses up its pair: the third press counts as a first one again, although no
    // time has passed on the clock.
    EXPECT_EQ(presses, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                              WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));

    const WindowHandle other = CreateShown(300, 100, 100, 100);
    backend->ButtonDown(Button::Left); // still at (150, 150), the first window
    backend->ButtonUp(Button::Left);
    // The first window covers x from 100 to 299 and the other starts at 300, so this press lands
    // in the other window and has to be a plain one there.
    backend->MouseMove({301, 150});
    backend->ButtonDown(Button::Left);
    presses.clear();
    // The focus moves with the presses too: only the button messages count here.
    for (const Received& record : Dispatched())
        if (record.window == other && record.message != WM_MOUSEMOVE &&
            record.message != WM_SETFOCUS && record.message != WM_KILLFOCUS)
            presses.push_back(record.message);
    EXPECT_EQ(presses, (std::vector<uint32_t>{WM_LBUTTONDOWN}));
}

// Only neighbouring moves merge. The moves to 160 and 170 become one at client x 70, the press
// stops the merging, and the moves to 180 and 190 become another at (90, 51). Merging across the
// press would report the button at the wrong place.
TEST_F(InputTest, MovesNotYetReadAreCombinedIntoTheNewest)
{
    backend->MouseMove({160, 150});
    backend->MouseMove({170, 150});
    backend->ButtonDown(Button::Left);
    backend->MouseMove({180, 150});
    backend->MouseMove({190, 151});
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(PointOf(got[0].lParam), (YPoint{70, 50}));
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(PointOf(got[2].lParam), (YPoint{90, 51}));
    EXPECT_EQ(got[2].wParam, MK_LBUTTON);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageWithSignedPositions)
{
    const WindowHandle other = CreateShown(400, 400, 50, 50);
    Take();
    // SetCapture answers with the previous holder, so an empty handle here means that nobody had
    // the capture.
    EXPECT_FALSE(platform->SetCapture(window));
    backend->MouseMove({420, 410}); // over the other window
    backend->ButtonDown(Button::Left);
    backend->MouseMove({20, 30}); // over nothing
    backend->ButtonUp(Button::Left);
    std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 4u);
    for (const Received& record : got)
        EXPECT_EQ(record.window, window);
    // Positions stay relative to the capturing window: 420 - 100 = 320 and 410 - 100 = 310.
    // Outside it to the left and above, 20 - 100 = -80 and 30 - 100 = -70.
    EXPECT_EQ(PointOf(got[0].lParam), (YPoint{320, 310}));
    EXPECT_EQ(PointOf(got[2].lParam), (YPoint{-80, -70}));
    EXPECT_EQ(PointOf(got[3].lParam), (YPoint{-80, -70}));

    // The loser is told at once, without a pump, and lParam names the new holder. On a plain
    // release lParam is 0.
    EXPECT_EQ(platform->SetCapture(other), window);
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, window);
    EXPECT_EQ(got[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(static_cast<uint64_t>(got[0].lParam), other.id);
    EXPECT_TRUE(platform->ReleaseCapture());
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, other);
    EXPECT_EQ(got[0].lParam, 0);
    backend->MouseMove({20, 30});
    EXPECT_TRUE(Dispatched().empty()) << "without capture a pointer over nothing reaches no one";
}

TEST_F(InputTest, TheWheelCarriesItsDeltaAndTheScreenPosition)
{
    backend->SetKeyState(VK_CONTROL, true);
    backend->Wheel(-240);
    backend->Wheel(120);
    backend->Wheel(100000);
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 3u);
    // The delta travels in a signed 16-bit word, so 100000 is cut to 32767 rather than wrapping to
    // some other value. The three turns also stay three messages; they are not merged as moves
    // are.
    const std::vector<int32_t> deltas = {-240, 120, 32767};
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].message, WM_MOUSEWHEEL);
        EXPECT_EQ(static_cast<int16_t>(HighWord(got[i].wParam)), deltas[i]);
        EXPECT_EQ(LowWord(got[i].wParam), MK_CONTROL);
        // Screen coordinates, unlike the button messages: the same pointer position would be (50,
        // 50) in client coordinates.
        EXPECT_EQ(PointOf(got[i].lParam), (YPoint{150, 150}));
    }
}

TEST_F(InputTest, KeysGoToTheFocusAsPlainOrSystemKeys)
{
    struct Step
    {
        uint32_t key;
        bool down;
        uint32_t message;
        intptr_t flags;
    };
    // The steps build on each other, because each result depends on the keys still held. Alt alone
    // turns keys into system keys, and Ctrl held with it turns them back into plain ones.
    // Releasing Ctrl is a system key again since Alt is still down, and Alt's own release still
    // carries KEY_ALT_DOWN. Q was pressed under Ctrl+Alt but is released after both, so it ends as
    // a plain key without the Alt flag.
    const std::vector<Step> steps = {
        {'A', true, WM_KEYDOWN, 0},
        {'A', true, WM_KEYDOWN, KEY_WAS_DOWN}, // held: a repeat
        {'A', false, WM_KEYUP, KEY_WAS_DOWN | KEY_RELEASED},
        {VK_MENU, true, WM_SYSKEYDOWN, KEY_ALT_DOWN},
        {'F', true, WM_SYSKEYDOWN, KEY_ALT_DOWN},
        {'F', false, WM_SYSKEYUP, KEY_ALT_DOWN | KEY_WAS_DOWN | KEY_RELEASED},
        {VK_CONTROL, true, WM_KEYDOWN, KEY_ALT_DOWN}, // Ctrl+Alt types characters
        {'Q', true, WM_KEYDOWN, KEY_ALT_DOWN},
        {VK_CONTROL, false, WM_SYSKEYUP, KEY_ALT_DOWN | KEY_WAS_DOWN | KEY_RELEASED},
        {VK_MENU, false, WM_SYSKEYUP, KEY_ALT_DOWN | KEY_WAS_DOWN | KEY_RELEASED},
        {'Q', false, WM_KEYUP, KEY_WAS_DOWN | KEY_RELEASED},
    };
    for (const Step& step : steps)
        step.down ? backend->KeyDown(step.key) : backend->KeyUp(step.key);
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].window, window);
        EXPECT_EQ(got[i].message, steps[i].message);
        EXPECT_EQ(got[i].wParam, steps[i].key);
        // The 1 is the repeat count in the low bits. A held key arrives as separate messages with
        // a count of 1 each.
        EXPECT_EQ(got[i].lParam, 1 | steps[i].flags);
    }
}

TEST_F(InputTest, CharactersFollowTheFocusAndAltMakesThemSystemCharacters)
{
    backend->Char(u'ä');
    backend->SetKeyState(VK_MENU, true);
    backend->Char(u'x');
    backend->SetKeyState(VK_CONTROL, true);
    backend->Char(u'@');
    // The focus change is delivered at once, while the earlier characters are still queued. That
    // is why WM_KILLFOCUS comes first in the record, and why those characters still reach the
    // window that had the focus when they were typed.
    platform->SetFocus(WindowHandle());
    backend->Char(u'y');
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 4u) << "the last character had no window to go to";
    EXPECT_EQ(got[0].message, WM_KILLFOCUS);
    EXPECT_EQ(got[1].message, WM_CHAR);
    EXPECT_EQ(got[1].wParam, uintptr_t{u'ä'});
    EXPECT_EQ(got[2].message, WM_SYSCHAR);
    EXPECT_EQ(got[3].message, WM_CHAR);
    EXPECT_EQ(got[3].wParam, uintptr_t{u'@'});
}

// Nothing is pumped here: the key state changes when the input is injected, not when a message
// about it is read.
TEST_F(InputTest, KeyStateFollowsInputEvenWithoutAFocus)
{
    platform->SetFocus(WindowHandle());
    struct Case
    {
        uint32_t key;
        bool down;
    };
    for (const Case& test : std::vector<Case>{{VK_SHIFT, true}, {VK_F1, true}, {VK_SHIFT, false}})
        test.down ? backend->KeyDown(test.key) : backend->KeyUp(test.key);
    backend->ButtonDown(Button::Right);
    // A held key shows as a negative value, its top bit being set. Shift went down and up again,
    // so it must not be negative; a key number out of range answers 0.
    EXPECT_GE(platform->GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_LT(platform->GetAsyncKeyState(VK_F1), 0);
    EXPECT_LT(platform->GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_GE(platform->GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(platform->GetAsyncKeyState(0x1234), 0);
}

TEST_F(InputTest, FocusChangesSendKillThenSetWithTheOtherWindow)
{
    // This window is never shown; it can take the focus all the same.
    const WindowHandle other = Create(0, 0, 10, 10);
    Take();
    EXPECT_EQ(platform->SetFocus(other), window);
    std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].window, window);
    EXPECT_EQ(got[0].message, WM_KILLFOCUS);
    // Each message names the other side: WM_KILLFOCUS carries the window that gains the focus,
    // WM_SETFOCUS the one that lost it.
    EXPECT_EQ(WindowHandle::FromParam(got[0].wParam), other);
    EXPECT_EQ(got[1].window, other);
    EXPECT_EQ(got[1].message, WM_SETFOCUS);
    EXPECT_EQ(WindowHandle::FromParam(got[1].wParam), window);
    EXPECT_EQ(platform->SetFocus(other), other);
    EXPECT_TRUE(Take().empty()) << "the focus it has already";

    // The losing window passes the focus on: the first change sends no WM_SETFOCUS.
    reaction = [&](const Received& record) -> std::optional<intptr_t>
    {
        if (record.message == WM_KILLFOCUS && record.window == other)
            platform->SetFocus(WindowHandle());
        return std::nullopt;
    };
    // The reaction clears the focus from inside this call. The outer change has to notice that it
    // was overtaken: had it gone on, window would be told that it has a focus which is already
    // gone.
    platform->SetFocus(window);
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_KILLFOCUS}));
    EXPECT_FALSE(platform->GetFocus());
}

TEST_F(InputTest, FocusGoingToAnotherProgramArrivesWithTheNextRead)
{
    backend->FocusElsewhere();
    EXPECT_EQ(platform->GetFocus(), window) << "applied on the window's thread, when it reads";
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_KILLFOCUS);
    // No window of this platform gains the focus, so there is none to name.
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_FALSE(platform->GetFocus());
}

TEST_F(InputTest, MouseLeaveIsPostedOnceWhenThePointerLeaves)
{
    // One request buys one leave message. The pointer goes out, in and out again below, but the
    // second exit reports nothing because tracking ended with the first.
    ASSERT_TRUE(platform->TrackMouseLeave(window));
    backend->MouseMove({160, 160});
    EXPECT_EQ(TakeNumbers(), std::vector<uint32_t>()) << "nothing read yet";
    EXPECT_EQ(Dispatched().size(), 1u);
    backend->MouseMove({10, 10});
    backend->MouseMove({150, 150});
    backend->MouseMove({10, 10});
    std::vector<uint32_t> numbers;
    for (const Received& record : Dispatched())
        numbers.push_back(record.message);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_MOUSELEAVE, WM_MOUSEMOVE}));

    // The request is answered immediately, but through the queue: nothing is received until the
    // next pump.
    ASSERT_TRUE(platform->TrackMouseLeave(window)); // the pointer is not over it: at once
    EXPECT_EQ(TakeNumbers(), std::vector<uint32_t>());
    numbers.clear();
    for (const Received& record : Dispatched())
        numbers.push_back(record.message);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_MOUSELEAVE}));
}

// As on Windows, a window that holds the capture hears of the pointer leaving it only once
// it lets go; a leave tracked while the pointer is already outside waits the same way.
TEST_F(InputTest, AWindowHoldingTheCaptureHearsOfTheLeaveWhenItLetsGo)
{
    // The first round asks for the leave while the pointer is inside and then moves it out; the
    // second moves it out before asking.
    for (const bool trackOutside : {false, true})
    {
        EXPECT_FALSE(platform->SetCapture(window));
        if (trackOutside)
            backend->MouseMove({20, 30});
        ASSERT_TRUE(platform->TrackMouseLeave(window));
        backend->MouseMove({20, 30});
        std::vector<uint32_t> numbers;
        for (const Received& record : Dispatched())
            numbers.push_back(record.message);
        // The move outside still arrives because of the capture, and the leave is held back. In
        // the second round the two moves to the same place are combined into one.
        EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_MOUSEMOVE})) << trackOutside;
        EXPECT_TRUE(platform->ReleaseCapture());
        numbers.clear();
        for (const Received& record : Dispatched())
            numbers.push_back(record.message);
        // The release sends WM_CAPTURECHANGED directly and the leave follows through the queue,
        // hence this order.
        EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_CAPTURECHANGED, WM_MOUSELEAVE}))
            << trackOutside;
        // Brings the pointer back over the window and drops the resulting move, so that the next
        // round starts from the same state.
        backend->MouseMove({150, 150});
        Dispatched();
    }
}

// A grab broken by another program ends the capture without a release: the window hears
// WM_CAPTURECHANGED when its thread next reads, and later mouse messages follow the pointer.
TEST_F(InputTest, ACaptureTakenAwayEndsWithTheNextRead)
{
    const WindowHandle other = CreateShown(400, 400, 50, 50);
    // The focus back with the window, so that its press below moves no focus.
    platform->SetFocus(window);
    Pump();
    Take();
    backend->BreakCapture();
    EXPECT_TRUE(Dispatched().empty()) << "no capture, nothing to lose";
    EXPECT_FALSE(platform->SetCapture(window));
    backend->ButtonDown(Button::Left);
    EXPECT_EQ(Dispatched().size(), 1u);
    // From here until the next read the platform still reports the old holder; the loss is waiting
    // to be applied.
    backend->BreakCapture();
    EXPECT_EQ(platform->GetCapture(), window) << "applied on the window's thread, when it reads";
    std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(got[0].window, window);
    EXPECT_FALSE(platform->GetCapture());
    // The left button is still down, yet the move goes to the window under the pointer, since the
    // capture is gone.
    backend->MouseMove({420, 410});
    got = Dispatched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, other);
    // Taken again before the read: nothing was lost.
    EXPECT_FALSE(platform->SetCapture(window));
    // The break refers to the capture held at this moment. That one is released and a new one
    // taken before the read, so the waiting notice is out of date and must not end the new
    // capture.
    backend->BreakCapture();
    EXPECT_TRUE(platform->ReleaseCapture());
    EXPECT_FALSE(platform->SetCapture(window));
    got = Dispatched();
    ASSERT_EQ(got.size(), 1u) << "the release's own WM_CAPTURECHANGED only";
    EXPECT_EQ(platform->GetCapture(), window);
    platform->ReleaseCapture();
}

TEST_F(InputTest, AWarpTheDisplayIgnoresAnswersFalseAndLeavesThePointer)
{
    // Makes the backend refuse to move the pointer. The platform must then keep its own position
    // and queue no move, or the two would disagree about where the pointer is.
    backend->SetWarpsFail(true);
    EXPECT_FALSE(platform->SetCursorPos({110, 120}));
    YPoint position;
    ASSERT_TRUE(platform->GetCursorPos(position));
    EXPECT_EQ(position, (YPoint{150, 150}));
    EXPECT_TRUE(Dispatched().empty());
    backend->SetWarpsFail(false);
    EXPECT_TRUE(platform->SetCursorPos({110, 120}));
}

TEST_F(InputTest, SettingTheCursorPositionMovesThePointerLikeTheUser)
{
    ASSERT_TRUE(platform->SetCursorPos({110, 120}));
    YPoint position;
    // The new position can be read at once, while the move message waits for the pump. In client
    // coordinates it is (110 - 100, 120 - 100) = (10, 20).
    ASSERT_TRUE(platform->GetCursorPos(position));
    EXPECT_EQ(position, (YPoint{110, 120}));
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(PointOf(got[0].lParam), (YPoint{10, 20}));
}

TEST_F(InputTest, DroppedFilesGoToTheNearestWindowThatTakesThem)
{
    const WindowHandle child = Create(10, 10, 100, 50, window);
    platform->ShowWindow(child, SW_SHOWNORMAL);
    Pump();
    Take();
    // A drop that no window accepts is refused at injection, so no handle is made that somebody
    // would have to finish.
    EXPECT_FALSE(backend->DropFiles({"/tmp/a.wav"})) << "nobody takes files yet";
    platform->DragAcceptFiles(window, true);
    EXPECT_TRUE((platform->GetExStyle(window) & WS_EX_ACCEPTFILES) != 0);
    // The second name is UTF-8 with characters of two and three bytes: C3 A9 has to come back as
    // U+00E9 and E2 82 AC as U+20AC.
    ASSERT_TRUE(backend->DropFiles({"/tmp/a.wav", "/home/\xC3\xA9t\xC3\xA9/b\xE2\x82\xAC.flac"}));
    const std::vector<Received> got = Dispatched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, window) << "the child does not take files, its parent does";
    EXPECT_EQ(got[0].message, WM_DROPFILES);
    const DropHandle drop = got[0].wParam;
    EXPECT_EQ(platform->DragQueryFileCount(drop), 2);
    YString name;
    ASSERT_TRUE(platform->DragQueryFile(drop, 1, name));
    EXPECT_EQ(name, YString::FromWide(u"/home/\u00E9t\u00E9/b\u20AC.flac"));
    // Two files have the indexes 0 and 1, so 2 is already past the end.
    EXPECT_FALSE(platform->DragQueryFile(drop, 2, name));
    EXPECT_FALSE(platform->DragQueryFile(drop, -1, name));
    platform->DragFinish(drop);
    // The handle dies with DragFinish, so names must be read before it. The count of -1 marks an
    // unknown handle.
    EXPECT_EQ(platform->DragQueryFileCount(drop), -1);
    EXPECT_FALSE(platform->DragQueryFile(drop, 0, name));
}

TEST_F(InputTest, CursorsAreMadeShownAndDestroyed)
{
    const uint32_t pixels[] = {0xFF112233u, 0x00000000u, 0x80FFFFFFu,
                               0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu};
    // Two pixels wide and three high, with 8 bytes a row. The hot spot (1, 2) is the bottom right
    // pixel, the last position still inside the picture.
    const CursorImage picture{PixelView{pixels, 2, 3, 8}, 1, 2};
    const CursorHandle cursor = platform->CreateCursor(picture);
    ASSERT_NE(cursor, 0u);
    // An empty picture makes no cursor, and 0 is the handle that stands for none.
    EXPECT_EQ(platform->CreateCursor(CursorImage{}), 0u);
    Image image;
    YPoint hotSpot;
    ASSERT_TRUE(backend->GetCursorImage(cursor, image, hotSpot));
    EXPECT_EQ(hotSpot, (YPoint{1, 2}));
    // Column 0 of row 1 is element 1 * 2 + 0 = 2 of the array. Swapped axes would give element 1
    // instead.
    EXPECT_EQ(image.At(0, 1), 0x80FFFFFFu);
    // SetCursor answers with the cursor shown before, which is none at this point.
    EXPECT_EQ(platform->SetCursor(cursor), 0u);
    EXPECT_EQ(backend->GetShownCursor(), cursor);
    EXPECT_EQ(platform->SetCursor(cursor + 100), 0u) << "an unknown cursor is refused";
    EXPECT_EQ(platform->GetCursor(), cursor);
    // Destroying the cursor on show also takes it off, so neither the platform nor the backend is
    // left with a dead handle. A second destroy finds nothing and answers false.
    EXPECT_TRUE(platform->DestroyCursor(cursor));
    EXPECT_EQ(platform->GetCursor(), 0u);
    EXPECT_EQ(backend->GetShownCursor(), 0u);
    EXPECT_FALSE(backend->GetCursorImage(cursor, image, hotSpot));
    EXPECT_FALSE(platform->DestroyCursor(cursor));
}
