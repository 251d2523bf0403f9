/*
 * Drives the X11 backend with pointer, button and key input made on the display connection
 * `other`, and compares the Win32-style messages recorded for our windows with the expected ones.
 * Input passes through the server, so a test first makes the input, then pumps until the last
 * message it expects has come, and then takes the records and compares them in order. The
 * X11InputTest cases share a foreign host window with an editor embedded in it; the focus tests at
 * the end create top-level windows of their own. Records pile up until taken, so a test empties
 * them before the step it measures.
 */
#include "tests/platform/x11/X11Fixture.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace ywin;

namespace
{

// Named one by one rather than as a range: in the Win32 numbering WM_CHAR lies between WM_KEYUP
// and WM_SYSKEYDOWN, and a typed letter's character would then count as a key.
bool IsKeyMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// The range starts just above WM_MOUSEMOVE, so moves are left out, while double clicks and the
// wheel are inside it.
bool IsButtonMessage(uint32_t message)
{
    return message >= WM_LBUTTONDOWN && message <= WM_MOUSEWHEEL;
}

} // namespace

// The user's side: an editor embedded in a host's window, input typed and clicked through
// XTest. The editor lies at (110, 120) on the screen.
class X11InputTest : public X11Test
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the platform is used.
        X11Test::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // The host lies at (100, 100) and the editor at (10, 20) within it, hence (110, 120) on
        // the screen.
        hostWindow = CreateOtherWindow(100, 100, 400, 300);
        host = platform->WrapForeignWindow(hostWindow);
        editor = CreateEmbedded(host, 10, 20, 200, 150);
        // The first paint tells that the editor is shown. Input faked before that would land on
        // whatever else lies under the pointer.
        ASSERT_TRUE(WaitForMessage(editor, WM_PAINT));
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when `other` may be null. The
        // keyboard mapping belongs to the server and is shared by its clients, so a changed
        // keycode would otherwise stay changed for them.
        if (other != nullptr && !freeKeycodes.empty())
        {
            KeySym nothing = NoSymbol;
            // One NoSymbol as the whole list of a keycode makes it an empty one again.
            for (int keycode : freeKeycodes)
                XChangeKeyboardMapping(other, keycode, 1, &nothing, 1);
            XSync(other, False);
        }
        X11Test::TearDown();
    }

    void Move(int x, int y)
    {
        // Screen -1 means the screen the pointer is on, and x and y count from the root window.
        // The flush matters in all these helpers: Xlib would otherwise keep the request in its
        // buffer while the test waits on the platform.
        XTestFakeMotionEvent(other, -1, x, y, CurrentTime);
        XFlush(other);
    }
    void Button(unsigned int button, bool down)
    {
        XTestFakeButtonEvent(other, button, down ? True : False, CurrentTime);
        XFlush(other);
    }
    // Press and release follow without a pause, so two calls in a row are near enough in time to
    // make a double click.
    void Click(unsigned int button)
    {
        Button(button, true);
        Button(button, false);
    }
    // Takes a keycode, not a keysym: what the key types depends on the server's mapping and on the
    // modifiers held at that moment.
    void Key(int keycode, bool down)
    {
        XTestFakeKeyEvent(other, static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
        XFlush(other);
    }
    void Tap(int keycode)
    {
        Key(keycode, true);
        Key(keycode, false);
    }
    // Gives 0 when no key has the keysym, so callers must check before they type it.
    int KeycodeOf(KeySym keysym) { return XKeysymToKeycode(other, keysym); }
    // A keycode of no key, made to type the keysym.
    int KeycodeTyping(KeySym keysym)
    {
        int first = 0;
        int last = 0;
        XDisplayKeycodes(other, &first, &last);
        int perKeycode = 0;
        // The map holds perKeycode keysyms for each keycode, row after row from `first`. With
        // first 8 and 7 keysyms per keycode, those of keycode 10 are at indices 14 to 20.
        KeySym* map = XGetKeyboardMapping(other, static_cast<KeyCode>(first), last - first + 1,
                                          &perKeycode);
        int free = 0;
        for (int keycode = last; keycode >= first && free == 0; --keycode)
        {
            // A keycode handed out before is passed over whatever the map says, so two keysyms of
            // one test don't share a keycode. Otherwise a keycode counts as empty when its whole
            // row is NoSymbol.
            bool empty = std::find(freeKeycodes.begin(), freeKeycodes.end(), keycode) ==
                         freeKeycodes.end();
            for (int i = 0; i < perKeycode && empty; ++i)
                empty = map[(keycode - first) * perKeycode + i] == NoSymbol;
            if (empty)
                free = keycode;
        }
        XFree(map);
        EXPECT_NE(free, 0) << "no free keycode";
        // Noted before the mapping changes, so that TearDown knows what to undo.
        freeKeycodes.push_back(free);
        // Clients hear of the new mapping through MappingNotify. The sync has the server make the
        // change before the keycode is returned, and so ahead of any key typed with it.
        XChangeKeyboardMapping(other, free, 1, &keysym, 1);
        XSync(other, False);
        return free;
    }
    // Clicks into the editor, which takes the focus so.
    void Focus()
    {
        // The point is (40, 40) within the editor.
        Move(150, 160);
        Click(Button1);
        ASSERT_TRUE(WaitForMessage(editor, WM_SETFOCUS));
        // The condition never holds, so this pumps for the whole time given. What still follows
        // the click is recorded in that time and dropped by Take, and the test starts with no
        // records.
        PumpUntil([] { return false; }, 50);
        Take();
    }

    ::Window hostWindow = 0;
    // The platform's handle for hostWindow, which belongs to the other connection.
    WindowHandle host;
    WindowHandle editor;
    // Keycodes that KeycodeTyping has mapped and TearDown empties.
    std::vector<int> freeKeycodes;
};

TEST_F(X11InputTest, ButtonsAndWheelsBecomeMouseMessagesAtTheirPlace)
{
    Move(150, 160);
    Received got;
    ASSERT_TRUE(WaitForMessage(editor, WM_MOUSEMOVE, &got));
    // Moves carry the point within the window: 150 - 110 = 40 and 160 - 120 = 40.
    EXPECT_EQ(got.lParam, MakePointParam(40, 40));
    Take();
    Click(Button1);
    Click(Button1); // at once: a double click
    Click(Button3);
    Click(Button2);
    Click(Button4);
    Click(6); // horizontal wheels make no message
    Click(7);
    Click(Button5);
    // X reports wheel steps as buttons, 4 for up and 5 for down. The step down was sent last, so
    // once it is here the earlier messages are too. Its delta is the signed upper half of wParam:
    // -120 is stored there as 0xFF88, hence the cast.
    ASSERT_TRUE(WaitForReceived(
        [](const Received& record)
        {
            return record.message == WM_MOUSEWHEEL &&
                   static_cast<int16_t>(HighWord(record.wParam)) == -WHEEL_DELTA;
        }));
    std::vector<Received> buttons;
    // Moves and focus messages come in between and are not counted here.
    for (const Received& record : Take(editor))
        if (IsButtonMessage(record.message))
            buttons.push_back(record);
    // The second press of the left button is a double click in place of a down, not in addition to
    // one. The wheels of buttons 6 and 7 would show up as extra entries.
    const std::vector<uint32_t> expected = {
        WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONDOWN,
        WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MOUSEWHEEL, WM_MOUSEWHEEL};
    // Must stop the test on a mismatch, since the lines below index into the list.
    ASSERT_EQ(buttons.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(buttons[i].message, expected[i]) << "message " << i;
    EXPECT_EQ(buttons[0].lParam, MakePointParam(40, 40));
    // A press carries its own button among those held. Entry 4 is the right button's press, entry
    // 8 the wheel's step up.
    EXPECT_EQ(buttons[0].wParam, MK_LBUTTON);
    EXPECT_EQ(buttons[4].wParam, MK_RBUTTON);
    EXPECT_EQ(static_cast<int16_t>(HighWord(buttons[8].wParam)), WHEEL_DELTA);
    EXPECT_EQ(buttons[8].lParam, MakePointParam(150, 160)) << "wheels carry the screen point";
    EXPECT_EQ(platform->GetFocus(), editor) << "a click gives the embedded window the focus";
}

// Taps the key that has the keysym and expects two key messages, a down and an up with the same
// virtual key. A keysym missing on the server's keyboard ends the test.
TEST_F(X11InputTest, KeysymsBecomeTheirVirtualKeys)
{
    Focus();
    struct Case
    {
        KeySym keysym;
        uint32_t virtualKey;
        // The message the press makes. Alt pressed alone is a system key, and its release is then
        // one as well.
        uint32_t down;
    };
    // Letters are looked up by their small keysym but named by the capital, so XK_a gives 'A'.
    // Function keys count on from F1, so F12 is VK_F1 + 11.
    const Case cases[] = {
        {XK_BackSpace, VK_BACK, WM_KEYDOWN},   {XK_Tab, VK_TAB, WM_KEYDOWN},
        {XK_Return, VK_RETURN, WM_KEYDOWN},    {XK_Escape, VK_ESCAPE, WM_KEYDOWN},
        {XK_space, VK_SPACE, WM_KEYDOWN},      {XK_Prior, VK_PRIOR, WM_KEYDOWN},
        {XK_Next, VK_NEXT, WM_KEYDOWN},        {XK_End, VK_END, WM_KEYDOWN},
        {XK_Home, VK_HOME, WM_KEYDOWN},        {XK_Left, VK_LEFT, WM_KEYDOWN},
        {XK_Up, VK_UP, WM_KEYDOWN},            {XK_Right, VK_RIGHT, WM_KEYDOWN},
        {XK_Down, VK_DOWN, WM_KEYDOWN},        {XK_Insert, VK_INSERT, WM_KEYDOWN},
        {XK_Delete, VK_DELETE, WM_KEYDOWN},    {XK_0, '0', WM_KEYDOWN},
        {XK_9, '9', WM_KEYDOWN},               {XK_a, 'A', WM_KEYDOWN},
        {XK_z, 'Z', WM_KEYDOWN},               {XK_KP_Multiply, VK_MULTIPLY, WM_KEYDOWN},
        {XK_KP_Add, VK_ADD, WM_KEYDOWN},       {XK_KP_Subtract, VK_SUBTRACT, WM_KEYDOWN},
        {XK_KP_Divide, VK_DIVIDE, WM_KEYDOWN}, {XK_F1, VK_F1, WM_KEYDOWN},
        {XK_F12, VK_F1 + 11, WM_KEYDOWN},      {XK_Shift_L, VK_SHIFT, WM_KEYDOWN},
        {XK_Control_L, VK_CONTROL, WM_KEYDOWN}, {XK_Alt_L, VK_MENU, WM_SYSKEYDOWN},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(XKeysymToString(test.keysym));
        const int keycode = KeycodeOf(test.keysym);
        ASSERT_NE(keycode, 0) << "not on the server's keyboard";
        Tap(keycode);
        const uint32_t up = test.down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
        // The up is the last message of a tap, so the down is recorded by the time it is seen.
        ASSERT_TRUE(WaitForReceived([&](const Received& record)
                                    { return record.message == up; }));
        std::vector<Received> keys;
        for (const Received& record : Take(editor))
            if (IsKeyMessage(record.message))
                keys.push_back(record);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].message, test.down);
        EXPECT_EQ(keys[0].wParam, test.virtualKey);
        EXPECT_EQ(keys[0].lParam & KEY_RELEASED, 0);
        EXPECT_EQ(keys[1].message, up);
        EXPECT_EQ(keys[1].wParam, test.virtualKey);
        EXPECT_NE(keys[1].lParam & KEY_RELEASED, 0);
    }
}

TEST_F(X11InputTest, CharactersArriveAsUTF16Units)
{
    Focus();
    const int escape = KeycodeOf(XK_Escape);
    struct Case
    {
        const char* name;
        KeySym keysym;
        bool shift;
        std::vector<char16_t> characters;
    };
    // Keysyms from 0x01000000 on carry a code point, so 0x0101F600 is U+1F600. Less 0x10000 that
    // is 0xF600: its upper ten bits 0x3D give 0xD83D, its lower ten 0x200 give 0xDE00, and the two
    // units must come in this order.
    const std::vector<Case> cases = {
        {"a letter", XK_a, false, {u'a'}},
        {"with Shift", XK_a, true, {u'A'}},
        {"e acute", XK_eacute, false, {0x00E9}},
        {"above U+FFFF", 0x0101F600, false, {0xD83D, 0xDE00}},
        {"the delete key", XK_Delete, false, {}},
        {"return", XK_Return, false, {u'\r'}},
    };
    const int shift = KeycodeOf(XK_Shift_L);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        int keycode = KeycodeOf(test.keysym);
        // A layout may have e acute on a level that needs a modifier, where a bare tap types
        // something else. A keycode of its own types it directly.
        if (keycode == 0 || test.keysym == XK_eacute)
            keycode = KeycodeTyping(test.keysym);
        if (test.shift)
            Key(shift, true);
        Tap(keycode);
        if (test.shift)
            Key(shift, false);
        // Escape marks the end of the case.
        Tap(escape);
        // A case may produce no character at all, so there is none to wait for. Escape's release
        // comes last in every case; its own character, 0x1B, is left out below.
        ASSERT_TRUE(WaitForReceived(
            [](const Received& record)
            { return record.message == WM_KEYUP && record.wParam == VK_ESCAPE; }));
        std::vector<char16_t> characters;
        for (const Received& record : Take(editor))
            if (record.message == WM_CHAR && record.wParam != 0x1B)
                characters.push_back(static_cast<char16_t>(record.wParam));
        EXPECT_EQ(characters, test.characters);
    }
}

// Four events must become three messages: down, down again as a repeat, and one up. The release at
// 1500 is followed by a press of the same time and so is no real release; the one at 2000 is.
TEST_F(X11InputTest, AHeldKeyRepeatsDownsWithoutUps)
{
    Focus();
    const ::Window window = Xid(editor);
    const int keycode = KeycodeOf(XK_a);
    // The server repeats a held key as a release and a press of the same time.
    const std::pair<int, Time> events[] = {
        {KeyPress, 1000}, {KeyRelease, 1500}, {KeyPress, 1500}, {KeyRelease, 2000}};
    for (const auto& [type, time] : events)
    {
        // Sent as made-up events rather than through XTest, because the test has to choose their
        // times.
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = other;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(other);
        event.xkey.time = time;
        event.xkey.keycode = static_cast<unsigned>(keycode);
        event.xkey.same_screen = True;
        XSendEvent(other, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // All four events are with the server before the wait begins, so a release can be seen
    // together with the press after it.
    XSync(other, False);
    ASSERT_TRUE(WaitForMessage(editor, WM_KEYUP));
    std::vector<Received> keys;
    for (const Received& record : Take(editor))
        if (IsKeyMessage(record.message))
            keys.push_back(record);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].lParam & KEY_WAS_DOWN, 0);
    EXPECT_EQ(keys[1].message, WM_KEYDOWN);
    EXPECT_NE(keys[1].lParam & KEY_WAS_DOWN, 0) << "a repeat";
    EXPECT_EQ(keys[2].message, WM_KEYUP);
}

TEST_F(X11InputTest, LeavingTheWindowIsToldOnceWhenAsked)
{
    // The editor covers 110 to 310 across and 120 to 270 down, the host 100 to 500 and 100 to 400.
    // So (400, 350) is outside the editor but still over the host.
    Move(150, 160);
    ASSERT_TRUE(WaitForMessage(editor, WM_MOUSEMOVE));
    ASSERT_TRUE(platform->TrackMouseLeave(editor));
    Move(400, 350); // over the host's own part
    ASSERT_TRUE(WaitForMessage(editor, WM_MOUSELEAVE));
    Take();
    // In and out once more, this time without a request. The extra pumping below gives an unwanted
    // leave the time to arrive.
    Move(150, 160);
    Move(400, 350);
    ASSERT_TRUE(WaitForMessage(editor, WM_MOUSEMOVE));
    PumpUntil([] { return false; }, 100);
    for (const Received& record : Take(editor))
        EXPECT_NE(record.message, WM_MOUSELEAVE) << "one leave per request";
}

TEST_F(X11InputTest, HeldKeysAndButtonsAreAskedOfTheServer)
{
    const int shift = KeycodeOf(XK_Shift_L);
    Key(shift, true);
    Button(Button1, true);
    // The platform asks over its own connection, so the server must have handled the faked input
    // first. A held key shows as the top bit, which makes the result negative.
    XSync(other, False);
    EXPECT_LT(platform->GetAsyncKeyState(VK_SHIFT), 0) << "without any event read";
    EXPECT_LT(platform->GetAsyncKeyState(VK_LBUTTON), 0);
    // Held input is the server's state and would carry over into later tests.
    Key(shift, false);
    Button(Button1, false);
    XSync(other, False);
    EXPECT_EQ(platform->GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(platform->GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(X11Test, FocusMovesBetweenOwnWindowsNamingTheOther)
{
    const WindowHandle first =
        platform->CreateWindow(0, "Test", "First", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    const WindowHandle second =
        platform->CreateWindow(0, "Test", "Second", WS_POPUP | WS_VISIBLE, 450, 300, 100, 100);
    // Shown last, the second window has the focus, on the server too.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(other, &focus, &revert);
            return focus == Xid(second) && platform->GetFocus() == second;
        }));
    // The focus is moved behind the platform's back, so it can learn of the change only from the
    // server's events.
    XSetInputFocus(other, Xid(first), RevertToPointerRoot, CurrentTime);
    XFlush(other);
    ASSERT_TRUE(PumpUntil([&] { return platform->GetFocus() == first; }));
    Take();
    XSetInputFocus(other, Xid(second), RevertToPointerRoot, CurrentTime);
    XFlush(other);
    Received gained;
    ASSERT_TRUE(WaitForMessage(second, WM_SETFOCUS, &gained));
    // WM_SETFOCUS names the window that lost the focus, WM_KILLFOCUS the one that gains it. Each
    // of the two windows must name the other.
    EXPECT_EQ(gained.wParam, first.ToParam());
    const std::vector<Received> lost = Take(first);
    // Exactly one message: a second WM_KILLFOCUS or anything else sent to the first window fails
    // here.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].message, WM_KILLFOCUS);
    EXPECT_EQ(lost[0].wParam, second.ToParam());

    // To another program: the other window is none of ours.
    const ::Window elsewhere = CreateOtherWindow(600, 600, 50, 50, "Elsewhere");
    Take();
    XSetInputFocus(other, elsewhere, RevertToPointerRoot, CurrentTime);
    XFlush(other);
    Received killed;
    ASSERT_TRUE(WaitForMessage(second, WM_KILLFOCUS, &killed));
    // A window of another program has no handle to name, so the parameter is 0 and the platform
    // reports no focus at all.
    EXPECT_EQ(killed.wParam, 0u);
    EXPECT_FALSE(platform->GetFocus());
}

// A dialog the program hides leaves the keyboard with its owner, on the server too, and what
// the user types next reaches the owner.
TEST_F(X11Test, HidingAnOwnedDialogFromCodeGivesTheKeyboardBackToItsOwner)
{
    const WindowHandle owner =
        platform->CreateWindow(0, "Test", "Owner", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150);
    const WindowHandle dialog =
        platform->CreateWindow(0, "Test", "Dialog", WS_POPUP, 350, 350, 100, 80);
    // The dialog is created without WS_VISIBLE so that it has its owner before it is first shown.
    ASSERT_TRUE(platform->SetOwner(dialog, owner));
    platform->ShowWindow(dialog, SW_SHOWNORMAL);
    // Asks the server itself. The waits below compare this with the platform's own answer, as the
    // two can differ until the focus events are read.
    auto serverFocus = [&]
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(other, &focus, &revert);
        return focus;
    };
    ASSERT_TRUE(PumpUntil(
        [&] { return serverFocus() == Xid(dialog) && platform->GetFocus() == dialog; }));
    platform->ShowWindow(dialog, SW_HIDE);
    ASSERT_TRUE(PumpUntil(
        [&] { return serverFocus() == Xid(owner) && platform->GetFocus() == owner; }));
    EXPECT_EQ(platform->GetForegroundWindow(), owner);
    // Drops the focus messages so far, so that the check on the dialog below sees nothing but what
    // the typing causes.
    Take();
    const int keycode = XKeysymToKeycode(other, XK_k);
    XTestFakeKeyEvent(other, static_cast<unsigned>(keycode), True, CurrentTime);
    XTestFakeKeyEvent(other, static_cast<unsigned>(keycode), False, CurrentTime);
    XFlush(other);
    Received pressed;
    ASSERT_TRUE(WaitForMessage(owner, WM_KEYDOWN, &pressed));
    EXPECT_EQ(pressed.wParam, static_cast<uintptr_t>('K'));
    EXPECT_TRUE(Take(dialog).empty()) << "nothing for the hidden dialog";
    EXPECT_EQ(platform->GetFocus(), owner) << "kept after the server's focus events";
}
