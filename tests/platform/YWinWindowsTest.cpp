/*
 * Calls the platform's window functions and checks both the state they leave and the messages they
 * send to the window procedures. The fixture records those messages. Tests call Take before the
 * step they look at, so that older records do not mix with its own, and set a reaction where a
 * procedure has to answer in a special way. The tests go from classes and creation over
 * destruction, styles, parents and owners to showing, placement and hit testing. Rectangles
 * include their right and bottom edges throughout, so a width of 10 at 0 ends at 9.
 */
#include <gtest/gtest.h>

#include "tests/platform/PlatformFixture.h"

using namespace ywin;

using WindowsTest = PlatformTest;

TEST_F(WindowsTest, ClassNamesAreUniqueAndAClassWithWindowsStays)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    // Takes the procedure of the fixture's own class, so that the refusals below are due to the
    // name and not to the procedure. The third refusal turns this round: a free name with no
    // procedure.
    const WindowProcedure procedure = platform->GetWindowProcedure(window);
    ASSERT_NE(procedure, nullptr);
    EXPECT_EQ(platform->RegisterClass("Test", 0, procedure), 0u);
    EXPECT_EQ(platform->RegisterClass("", 0, procedure), 0u);
    EXPECT_EQ(platform->RegisterClass("Other", 0, nullptr), 0u);
    EXPECT_NE(platform->RegisterClass("Other", 0, procedure), 0u);
    // The class cannot go while a window uses it. Once the window is destroyed it can, a second
    // removal fails, and creating a window of that class fails too.
    EXPECT_FALSE(platform->UnregisterClass("Test"));
    EXPECT_EQ(platform->GetClassName(window), YString("Test"));
    EXPECT_EQ(platform->GetClassStyle(window), CS_DBLCLKS);
    platform->DestroyWindow(window);
    EXPECT_TRUE(platform->UnregisterClass("Test"));
    EXPECT_FALSE(platform->UnregisterClass("Test"));
    EXPECT_FALSE(Create(0, 0, 10, 10));
}

TEST_F(WindowsTest, CreationSendsCreateSizeAndMoveInsideTheCall)
{
    const WindowHandle window =
        platform->CreateWindow(WS_EX_TOPMOST, "Test", "title", WS_POPUP | WS_SYSMENU, -5, 7,
                               300, 200);
    ASSERT_TRUE(window);
    // Nothing was pumped, so these three were sent from inside CreateWindow, in this order.
    const std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_CREATE);
    EXPECT_EQ(got[1].message, WM_SIZE);
    EXPECT_EQ(got[1].wParam, SIZE_RESTORED);
    // The size is packed into one parameter, with the width in the low word and the height in the
    // high word.
    EXPECT_EQ(LowWord(static_cast<uintptr_t>(got[1].lParam)), 300u);
    EXPECT_EQ(HighWord(static_cast<uintptr_t>(got[1].lParam)), 200u);
    EXPECT_EQ(got[2].message, WM_MOVE);
    // Positions can be negative and need the signed readers; read as unsigned, the low word of -5
    // would be 65531.
    EXPECT_EQ(SignedLowWord(got[2].lParam), -5);
    EXPECT_EQ(SignedHighWord(got[2].lParam), 7);
    EXPECT_FALSE(platform->IsWindowVisible(window));
    EXPECT_EQ(platform->GetStyle(window), WS_POPUP | WS_SYSMENU);
    EXPECT_EQ(platform->GetExStyle(window), WS_EX_TOPMOST);
    EXPECT_EQ(platform->GetWindowText(window), YString("title"));
    Rect rectangle;
    ASSERT_TRUE(platform->GetWindowRect(window, rectangle));
    // The right edge is -5 + 300 - 1 = 294 and the bottom edge is 7 + 200 - 1 = 206.
    EXPECT_EQ(rectangle, (Rect{-5, 7, 294, 206}));
    EXPECT_EQ(Next().message, WM_NULL) << "nothing to paint while hidden";
}

TEST_F(WindowsTest, CreationIsRefusedByTheProcedureOrTheBackend)
{
    reaction = [](const Received& record) -> std::optional<intptr_t>
    {
        if (record.message == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_FALSE(Create(0, 0, 10, 10));
    // The window exists by the time WM_CREATE is sent, so after the refusal it is taken down with
    // the usual two messages, and the caller gets an empty handle.
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    reaction = nullptr;

    // This refusal comes before the procedure is called. The last creation shows that neither kind
    // of refusal stops later windows.
    backend->SetCreationFails(true);
    EXPECT_FALSE(Create(0, 0, 10, 10));
    EXPECT_TRUE(Take().empty()) << "a window the backend refused hears nothing";
    backend->SetCreationFails(false);
    EXPECT_TRUE(Create(0, 0, 10, 10));
}

TEST_F(WindowsTest, EveryCallAnswersAnInvalidHandleWithoutEffect)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    platform->DestroyWindow(window);
    Take();
    Rect rectangle;
    YPoint point;
    PaintInfo paint;
    // Covers a handle whose window is gone and one that named no window at all. Both must be
    // answered with false, 0 or null, and the final check shows that no procedure heard of any of
    // it.
    for (const WindowHandle stale : {window, WindowHandle()})
    {
        EXPECT_FALSE(platform->IsWindow(stale));
        EXPECT_FALSE(platform->DestroyWindow(stale));
        EXPECT_FALSE(platform->ShowWindow(stale, SW_SHOWNORMAL));
        EXPECT_FALSE(platform->SetWindowPos(stale, 1, 1, 1, 1, 0));
        EXPECT_FALSE(platform->GetWindowRect(stale, rectangle));
        EXPECT_FALSE(platform->ScreenToClient(stale, point));
        EXPECT_FALSE(platform->InvalidateRect(stale, nullptr, false));
        EXPECT_FALSE(platform->BeginPaint(stale, paint));
        EXPECT_FALSE(platform->PostMessage(stale, WM_USER, 0, 0));
        EXPECT_EQ(platform->SendMessage(stale, WM_USER, 0, 0), 0);
        EXPECT_FALSE(platform->SetTimer(stale, 1, 100));
        EXPECT_FALSE(platform->SetCapture(stale));
        EXPECT_FALSE(platform->SetWindowText(stale, "x"));
        EXPECT_FALSE(platform->SetUserData(stale, 5));
        EXPECT_EQ(platform->GetUserData(stale), 0);
        EXPECT_EQ(platform->GetWindowProcedure(stale), nullptr);
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowsTest, DestroyingTakesOwnedWindowsChildrenFocusCaptureAndQueuedWork)
{
    const WindowHandle owner = CreateShown(0, 0, 100, 100);
    const WindowHandle child = Create(10, 10, 20, 20, owner);
    const WindowHandle grandchild = Create(1, 1, 5, 5, child);
    const WindowHandle owned = Create(200, 200, 50, 50);
    const WindowHandle stranger = Create(300, 300, 50, 50);
    // The owned window is tied to the owner by this link alone; it is not a child. The stranger
    // has no link and has to survive.
    ASSERT_TRUE(platform->SetOwner(owned, owner));
    platform->SetFocus(child);
    platform->SetCapture(grandchild);
    platform->PostMessage(child, WM_USER, 0, 0);
    platform->PostMessage(stranger, WM_USER + 1, 0, 0);
    platform->SetTimer(grandchild, 7, 10);
    Take();

    ASSERT_TRUE(platform->DestroyWindow(owner));
    const std::vector<Received> got = Take();
    std::vector<std::pair<WindowHandle, uint32_t>> sequence;
    for (const Received& record : got)
        sequence.emplace_back(record.window, record.message);
    // The owned window goes first and completely. Then focus and capture are taken from the tree
    // while its windows still exist. After that WM_DESTROY runs from the owner down to the
    // grandchild and WM_NCDESTROY from the grandchild back up, so a parent finishes after its
    // children.
    const std::vector<std::pair<WindowHandle, uint32_t>> expected = {
        {owned, WM_DESTROY},        {owned, WM_NCDESTROY},       {child, WM_KILLFOCUS},
        {grandchild, WM_CAPTURECHANGED}, {owner, WM_DESTROY},    {child, WM_DESTROY},
        {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},
        {owner, WM_NCDESTROY}};
    EXPECT_EQ(sequence, expected);
    for (const WindowHandle gone : {owner, child, grandchild, owned})
        EXPECT_FALSE(platform->IsWindow(gone));
    EXPECT_FALSE(platform->GetFocus());
    EXPECT_FALSE(platform->GetCapture());
    // The grandchild's timer of 10 would be long overdue by now, so it would show up in the reads
    // below if it had outlived its window.
    backend->Advance(50);
    const Message left = Next();
    EXPECT_EQ(left.window, stranger) << "only the other window's message is left";
    EXPECT_EQ(left.message, WM_USER + 1);
    EXPECT_EQ(Next().message, WM_NULL) << "the timer went with its window";
}

TEST_F(WindowsTest, ADestroyCalledFromInsideDestructionIsRefused)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    Take();
    int32_t nested = 0;
    // Calls DestroyWindow again on the window that is just being destroyed. The inner call has to
    // return false and send nothing, or the two messages would come twice; the outer call still
    // completes.
    reaction = [&](const Received& record) -> std::optional<intptr_t>
    {
        if (record.message == WM_DESTROY && platform->DestroyWindow(record.window))
            ++nested;
        return std::nullopt;
    };
    EXPECT_TRUE(platform->DestroyWindow(window));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowsTest, StyleChangesAreAnnouncedAndVisibilityStaysWithShowWindow)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    Take();
    std::vector<StyleChange> seen;
    reaction = [&](const Received& record) -> std::optional<intptr_t>
    {
        // The parameter holds a pointer to the change, so the content is copied while the message
        // is being handled.
        if (record.message == WM_STYLECHANGING || record.message == WM_STYLECHANGED)
            seen.push_back(*reinterpret_cast<const StyleChange*>(record.lParam));
        return std::nullopt;
    };
    const uint32_t child = WS_CHILD | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Asks for WS_VISIBLE along with the rest. That bit is dropped before the change is announced,
    // so newStyle and the stored style lack it and the window stays hidden.
    EXPECT_TRUE(platform->SetStyle(window, child | WS_VISIBLE));
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_STYLECHANGING, WM_STYLECHANGED}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].oldStyle, WS_POPUP);
    EXPECT_EQ(seen[0].newStyle, child);
    EXPECT_EQ(platform->GetStyle(window), child);
    EXPECT_FALSE(platform->IsWindowVisible(window));
    EXPECT_TRUE(platform->SetStyle(window, child));
    EXPECT_TRUE(Take().empty()) << "an unchanged style sends nothing";
    // The backend's own record of the style has to agree with the platform's.
    NativeWindowState state;
    ASSERT_TRUE(backend->GetNativeState(window, state));
    EXPECT_EQ(state.style, child);
}

TEST_F(WindowsTest, AChildLivesInItsParentsCoordinates)
{
    const WindowHandle host = CreateShown(100, 50, 400, 300);
    const WindowHandle child = Create(10, 20, 30, 40);
    // SetParent returns the former parent, so an empty handle can mean that there was none or that
    // the call was refused. GetParent tells the two apart.
    EXPECT_FALSE(platform->SetParent(child, host)) << "it had no parent before";
    EXPECT_EQ(platform->GetParent(child), host);
    Rect rectangle;
    platform->GetWindowRect(child, rectangle);
    // The child's 10,20 counts from the host at 100,50, which gives 110,70 on the screen. Its size
    // of 30 by 40 then ends at 139,109.
    EXPECT_EQ(rectangle, (Rect{110, 70, 139, 109}));
    platform->SetWindowPos(host, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    platform->GetWindowRect(child, rectangle);
    EXPECT_EQ(rectangle, (Rect{10, 20, 39, 59})) << "a child moves with its parent";
    YPoint point{15, 25};
    platform->ScreenToClient(child, point);
    // The child now lies at 10,20 on the screen, so 15,25 becomes 5,5, and the way back restores
    // the point.
    EXPECT_EQ(point, (YPoint{5, 5}));
    platform->ClientToScreen(child, point);
    EXPECT_EQ(point, (YPoint{15, 25}));

    // The host is already the child's parent, so this would close a ring. The parents stay as they
    // were.
    EXPECT_FALSE(platform->SetParent(host, child)) << "no cycle";
    EXPECT_EQ(platform->GetParent(host), WindowHandle());
    EXPECT_FALSE(platform->SetParent(child, child));
    // Returns the parent it had. The stored 10,20 is kept and now counts from the screen.
    EXPECT_EQ(platform->SetParent(child, WindowHandle()), host);
    platform->GetWindowRect(child, rectangle);
    EXPECT_EQ(rectangle, (Rect{10, 20, 39, 59})) << "without parent the position is the screen's";
}

TEST_F(WindowsTest, AChildIsVisibleOnlyWhileItsParentIs)
{
    const WindowHandle host = CreateShown(0, 0, 100, 100);
    const WindowHandle child = Create(0, 0, 10, 10, host);
    platform->ShowWindow(child, SW_SHOWNORMAL);
    EXPECT_TRUE(platform->IsWindowVisible(child));
    platform->ShowWindow(host, SW_HIDE);
    EXPECT_FALSE(platform->IsWindowVisible(child));
    // IsWindowVisible takes the parents into account, while the style holds the window's own flag.
    // Hiding the host changes the first and leaves the second.
    EXPECT_TRUE((platform->GetStyle(child) & WS_VISIBLE) != 0) << "its own flag stays";
}

TEST_F(WindowsTest, ShowingATopLevelWindowActivatesItAndHidingTakesTheFocus)
{
    const WindowHandle first = CreateShown(0, 0, 10, 10);
    const WindowHandle second = Create(20, 0, 10, 10);
    Take();
    // The result tells whether the window was visible before the call, not whether the call
    // worked: false here, true for the first hiding and false again for the second.
    EXPECT_FALSE(platform->ShowWindow(second, SW_SHOWNORMAL));
    std::vector<std::pair<WindowHandle, uint32_t>> sequence;
    std::vector<Received> got = Take();
    for (const Received& record : got)
        sequence.emplace_back(record.window, record.message);
    EXPECT_EQ(sequence, (std::vector<std::pair<WindowHandle, uint32_t>>{
                            {second, WM_SHOWWINDOW}, {first, WM_KILLFOCUS}, {second, WM_SETFOCUS}}));
    // Each focus message names the other side: the loser is told who gets the focus, the winner
    // who had it.
    EXPECT_EQ(WindowHandle::FromParam(got[1].wParam), second);
    EXPECT_EQ(WindowHandle::FromParam(got[2].wParam), first);
    EXPECT_EQ(platform->GetForegroundWindow(), second);
    EXPECT_EQ(platform->GetFocus(), second);

    EXPECT_TRUE(platform->ShowWindow(second, SW_HIDE));
    EXPECT_EQ(TakeNumbers(second), (std::vector<uint32_t>{WM_SHOWWINDOW, WM_KILLFOCUS}));
    EXPECT_EQ(platform->GetFocus(), first) << "the window left shown takes over";
    EXPECT_FALSE(platform->ShowWindow(second, SW_HIDE));
    EXPECT_TRUE(Take().empty());
}

// An owner with an owned dialog in front, as the editor opens its dialogs and menus, and a
// third top-level window that lies above the owner; the dialog is hidden from code.
TEST_F(WindowsTest, HidingTheForegroundWindowActivatesItsOwnerElseTheTopmostShownWindow)
{
    // What is done to the other windows before the hiding under test. In the last setup the window
    // to be hidden is the one behind the dialog.
    enum Setup
    {
        AsOpened,
        OwnerHidden,
        OwnerMinimized,
        OthersHidden,
        OtherInFrontOfDialog,
    };
    struct Case
    {
        const char* name;
        Setup setup;
        int expected; // 0 owner, 1 other, 2 dialog, -1 none
    };
    const Case cases[] = {
        {"the owner before a window above it", AsOpened, 0},
        {"a hidden owner is passed over", OwnerHidden, 1},
        {"a minimized owner is passed over", OwnerMinimized, 1},
        {"no window is left to take over", OthersHidden, -1},
        {"hiding a window behind the foreground one changes nothing", OtherInFrontOfDialog, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const WindowHandle owner = CreateShown(0, 0, 100, 100);
        const WindowHandle other = CreateShown(50, 0, 100, 100);
        const WindowHandle dialog = Create(20, 20, 40, 40);
        ASSERT_TRUE(platform->SetOwner(dialog, owner));
        platform->ShowWindow(dialog, SW_SHOWNORMAL);
        if (c.setup == OwnerHidden || c.setup == OthersHidden)
            platform->ShowWindow(owner, SW_HIDE);
        if (c.setup == OthersHidden)
            platform->ShowWindow(other, SW_HIDE);
        if (c.setup == OwnerMinimized)
            platform->ShowWindow(owner, SW_MINIMIZE);
        // Hiding or minimizing the others may have moved the foreground, so the dialog is shown
        // once more. The assertion holds the starting point that all cases share.
        platform->ShowWindow(dialog, SW_SHOWNORMAL);
        ASSERT_EQ(platform->GetForegroundWindow(), dialog);
        Take();

        platform->ShowWindow(c.setup == OtherInFrontOfDialog ? other : dialog, SW_HIDE);
        // The order matches the numbers in the expected column, and a negative number stands for
        // the empty handle.
        const WindowHandle windows[] = {owner, other, dialog};
        const WindowHandle expected = c.expected < 0 ? WindowHandle() : windows[c.expected];
        EXPECT_EQ(platform->GetForegroundWindow(), expected);
        EXPECT_EQ(platform->GetFocus(), expected);
        // Keys go on to the window that took over.
        Take();
        backend->KeyDown('K');
        Pump();
        std::vector<WindowHandle> keyTargets;
        for (const Received& record : Take())
            if (record.message == WM_KEYDOWN && record.wParam == 'K')
                keyTargets.push_back(record.window);
        // With no window left to take over, the key must reach nobody.
        EXPECT_EQ(keyTargets, expected ? std::vector<WindowHandle>{expected}
                                       : std::vector<WindowHandle>{});
        // Lets go of the key, so that the next case does not start with it held down.
        backend->KeyUp('K');
        Pump();
        // The owner comes first and takes its dialog along, so the later call for the dialog finds
        // a stale handle and just returns false.
        for (WindowHandle window : windows)
            platform->DestroyWindow(window);
        Take();
    }
}

TEST_F(WindowsTest, MinimizeAndRestoreReportTheirSizeKind)
{
    const WindowHandle window = CreateShown(0, 0, 64, 32);
    platform->SetFocus(window);
    Take();
    platform->ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(platform->IsIconic(window));
    // A minimized window still counts as visible; being iconic is a separate state.
    EXPECT_TRUE(platform->IsWindowVisible(window));
    std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SIZE);
    EXPECT_EQ(got[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(got[1].message, WM_KILLFOCUS);
    EXPECT_EQ(Next().message, WM_NULL) << "an icon is not painted";

    platform->ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(platform->IsIconic(window));
    got = Take();
    // More messages follow the WM_SIZE, as the window is activated again, so just the first one is
    // looked at closely.
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_SIZE);
    EXPECT_EQ(got[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(got[0].lParam, MakePointParam(64, 32));
    EXPECT_EQ(platform->GetFocus(), window) << "restoring activates";
    Rect update;
    EXPECT_TRUE(platform->GetUpdateRect(window, update));
    // The whole 64 by 32 window has to be painted after restoring, not just a part of it.
    EXPECT_EQ(update, (Rect{0, 0, 63, 31}));
}

// Each case passes the same place and size, 5,6 and 50 by 40, and the flags say which of them to
// ignore. Moving alone gives 5 + 20 - 1 = 24 and 6 + 20 - 1 = 25; moving and sizing gives 54 and
// 45. WM_SIZE comes before WM_MOVE.
TEST_F(WindowsTest, PlacementSendsWhatChangedAndFollowsTheFlags)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        Rect expected;
        std::vector<uint32_t> messages;
    };
    const std::vector<Case> cases = {
        {"move and size", SWP_NOZORDER | SWP_NOACTIVATE, Rect{5, 6, 54, 45}, {WM_SIZE, WM_MOVE}},
        {"size only", SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, Rect{0, 0, 49, 39}, {WM_SIZE}},
        {"move only", SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, Rect{5, 6, 24, 25}, {WM_MOVE}},
        {"nothing", SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, Rect{0, 0, 19, 19},
         {}},
        {"activating", SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER, Rect{0, 0, 19, 19}, {WM_SETFOCUS}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const WindowHandle window = CreateShown(0, 0, 20, 20);
        // Takes the focus away first. Otherwise the activating case would have nothing to report,
        // and a wrong activation in the other cases would go unseen.
        platform->SetFocus(WindowHandle());
        Take();
        EXPECT_TRUE(platform->SetWindowPos(window, 5, 6, 50, 40, test.flags));
        EXPECT_EQ(TakeNumbers(window), test.messages);
        Rect rectangle;
        platform->GetWindowRect(window, rectangle);
        EXPECT_EQ(rectangle, test.expected);
        platform->DestroyWindow(window);
        Take();
    }
}

// A plain class repaints just what was uncovered: from 40 to 50 wide that is columns 40 to 49.
// Growing both ways uncovers two strips, and the rectangle around them is the whole window.
// Shrinking uncovers nothing. With the redraw class a change of either size invalidates
// everything, even when the window gets smaller.
TEST_F(WindowsTest, ResizingInvalidatesByTheClassStyle)
{
    struct Case
    {
        const char* name;
        const char* className;
        int32_t width;
        int32_t height;
        Rect update;
    };
    // Each window starts at 40 x 30 with nothing to paint.
    const std::vector<Case> cases = {
        {"wider", "Plain", 50, 30, Rect{40, 0, 49, 29}},
        {"taller", "Plain", 40, 35, Rect{0, 30, 39, 34}},
        {"both", "Plain", 45, 35, Rect{0, 0, 44, 34}},
        {"smaller", "Plain", 30, 20, Rect()},
        {"smaller with redraw", "Redraw", 30, 20, Rect{0, 0, 29, 19}},
        {"same width with redraw", "Redraw", 40, 31, Rect{0, 0, 39, 30}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const WindowHandle window = Create(0, 0, 40, 30, WindowHandle(),
                                           YString::FromLiteral(test.className));
        platform->ShowWindow(window, SW_SHOWNORMAL);
        PaintInfo paint;
        // Empties the update area left by showing the window, so that what is read below comes
        // from the resize alone.
        platform->BeginPaint(window, paint);
        platform->SetWindowPos(window, 0, 0, test.width, test.height,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Rect update;
        platform->GetUpdateRect(window, update);
        EXPECT_EQ(update, test.update);
        platform->SetWindowPos(window, 0, 0, 40, 30,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        platform->DestroyWindow(window);
    }
}

TEST_F(WindowsTest, PointsFindTheTopmostDeepestVisibleWindow)
{
    const WindowHandle low = CreateShown(0, 0, 100, 100);
    const WindowHandle high = CreateShown(50, 50, 100, 100);
    const WindowHandle topmost = CreateShown(90, 90, 20, 20, WS_EX_TOPMOST);
    const WindowHandle child = Create(5, 5, 10, 10, low);
    platform->ShowWindow(child, SW_SHOWNORMAL);
    platform->SetForegroundWindow(low); // raising a plain window keeps it under the topmost one
    struct Case
    {
        YPoint point;
        WindowHandle expected;
    };
    // The windows cover 0 to 99, 50 to 149 and 90 to 109 in both directions. At 60,60 low wins
    // over high because it was raised, at 95,95 the topmost one still beats both, and at 7,7 the
    // child is found before its parent.
    const std::vector<Case> cases = {
        {{1, 1}, low},       {{7, 7}, child},      {{60, 60}, low},   {{120, 120}, high},
        {{95, 95}, topmost}, {{500, 500}, WindowHandle()}, {{-1, 0}, WindowHandle()},
    };
    for (const Case& test : cases)
        EXPECT_EQ(platform->WindowFromPoint(test.point), test.expected)
            << test.point.x << "," << test.point.y;
    platform->ShowWindow(low, SW_HIDE);
    EXPECT_EQ(platform->WindowFromPoint({60, 60}), high);
    EXPECT_EQ(platform->WindowFromPoint({7, 7}), WindowHandle()) << "a hidden parent hides its child";
}

TEST_F(WindowsTest, AShapeTakesPixelsOutOfTheWindow)
{
    const WindowHandle below = CreateShown(0, 0, 4, 2);
    const WindowHandle shaped = CreateShown(0, 0, 4, 2);
    // The mask is 3 x 2: its fourth column lies outside and so outside the shape too.
    const uint8_t mask[] = {100, 99, 255, 7, 0, 100, 0, 7};
    ASSERT_TRUE(platform->SetWindowShape(shaped, mask, 3, 2, 4, 100));
    const WindowHandle expected[2][4] = {{shaped, below, shaped, below},
                                         {below, shaped, below, below}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(platform->WindowFromPoint({x, y}), expected[y][x]) << x << "," << y;
    // A null mask removes the shape, so the pixel at 1,0, which had been cut out, hits the window
    // again.
    platform->SetWindowShape(shaped, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(platform->WindowFromPoint({1, 0}), shaped);
}

TEST_F(WindowsTest, OwnedWindowsStayAboveTheirOwner)
{
    const WindowHandle owner = CreateShown(0, 0, 100, 100);
    const WindowHandle dialog = CreateShown(50, 50, 100, 100);
    const WindowHandle nested = CreateShown(60, 60, 10, 10);
    ASSERT_TRUE(platform->SetOwner(dialog, owner));
    ASSERT_TRUE(platform->SetOwner(nested, dialog));
    // The nested window already leads back to the owner through the dialog, so this link would
    // close a ring.
    EXPECT_FALSE(platform->SetOwner(owner, nested)) << "no cycle of owners";
    // Bringing the owner to the front must not cover what it owns. 55,55 lies in owner and dialog
    // and finds the dialog, 65,65 lies in all three and finds the nested window, and 10,10 lies in
    // the owner alone.
    platform->SetForegroundWindow(owner);
    EXPECT_EQ(platform->GetForegroundWindow(), owner);
    EXPECT_EQ(platform->WindowFromPoint({55, 55}), dialog);
    EXPECT_EQ(platform->WindowFromPoint({65, 65}), nested);
    EXPECT_EQ(platform->WindowFromPoint({10, 10}), owner);
}
