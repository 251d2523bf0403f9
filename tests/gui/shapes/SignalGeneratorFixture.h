#pragma once

#include <cstdint>

#include "foundation/YSynchronizer.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/lists/ListTestSupport.h"

// A lock that counts how often it was taken.
class CountingLock : public YSynchronizer
{
public:
    uint32_t Acquire(uint32_t) override
    {
        ++acquired;
        return 0;
    }
    void Release() override { ++released; }
    int32_t acquired = 0;
    int32_t released = 0;
};

// A live window of the graph style (navy controls, white colour 1) at (100, 100) on the
// screen, without caption, so that window and screen coordinates differ by (100, 100).
class ShapeWindowTest : public LiveTest
{
protected:
    explicit ShapeWindowTest(YSize size = YSize{400, 300}) : window(&graphStyle, size) {}

    void OpenWindow()
    {
        if (!opened)
        {
            window.Open(YPoint{100, 100});
            opened = true;
        }
        window.UpdateDisplay();
        Settle();
    }
    // A point of the control on the screen.
    YPoint Screen(const YControl& control, YPoint inControl) const
    {
        const YPoint origin = control.GetOrigin();
        return YPoint{100 + origin.x + inControl.x, 100 + origin.y + inControl.y};
    }
    void MoveTo(YPoint screen)
    {
        backend->MouseMove(screen);
        Settle();
    }
    void Press(YPoint screen, ywin::Button button = ywin::Button::Left)
    {
        MoveTo(screen);
        backend->ButtonDown(button);
        Settle();
    }
    void Release(ywin::Button button = ywin::Button::Left)
    {
        backend->ButtonUp(button);
        Settle();
    }
    void Click(YPoint screen, ywin::Button button = ywin::Button::Left)
    {
        backend->Advance(1000);
        Press(screen, button);
        Release(button);
        backend->Advance(1000);
    }
    void Shoot()
    {
        Settle();
        LiveTest::Shot(window, shot);
    }
    YColor At(const YControl& control, YPoint p) const
    {
        const YPoint origin = control.GetOrigin();
        return shot.GetColor(origin.x + p.x, origin.y + p.y);
    }

    // Texts in an 11-pixel DejaVu Sans, for pictures a person reads.
    void ShowReadableTexts()
    {
        LoadByPath(readable, DejaVuSansPath);
        readable.SetSize(11, 0);
        graphStyle.shown = &readable;
    }

    // The window in the installed style, where presses land along a tracker as a person
    // sees it; false when the style is not built.
    bool UseInstalledStyle()
    {
        if (!LoadInstalledStyle(textured))
            return false;
        window.SetStyle(&textured);
        return true;
    }
    // A left drag from the middle of the tracker to far past its upper or lower end.
    void DragPastEnd(YControl& tracker, bool up)
    {
        const YPoint origin = tracker.GetScreenOrigin();
        const YSize size = tracker.GetCurrentSize();
        const int32_t y = origin.y + size.height / 2;
        Press(YPoint{origin.x + size.width / 2, y});
        MoveTo(YPoint{up ? origin.x + 3 * size.width : origin.x - 2 * size.width, y});
        Release();
    }

    YFont readable;
    // For pictures in the installed style; it outlives the window that uses it.
    YTexturedStyle textured;
    GraphStyle graphStyle;
    LiveWindow window;
    bool opened = false;
    YBitmap shot;
};
