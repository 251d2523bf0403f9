#pragma once

#include <gtest/gtest.h>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YControl.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "tests/gui/controls/LiveWindowSupport.h"

// The flat style at one pixel a style unit.
class UnitStyle : public FlatStyle
{
public:
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
};

// Live windows of the flat style over an owner window, with the user's input: clicks at
// a control's place on the screen and keys, run at once or left to the loop that runs (a
// dialog's).
class DialogTest : public LiveTest
{
protected:
    DialogTest() : owner(&unit, YSize{300, 200}, "Owner") {}

    // The messages and posted calls until none is left.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // The middle of the control on the screen, from its window's place.
    static YPoint ScreenCentre(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        const YPoint window = control.GetRoot()->GetPosition();
        return YPoint{window.x + at.x + size.width / 2, window.y + at.y + size.height / 2};
    }
    void ClickAt(YPoint screen, bool run = true)
    {
        backend->Advance(1000); // no double click with an earlier press
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        if (run)
            Run();
        backend->MouseMove(screen);
        backend->ButtonUp(ywin::Button::Left);
        if (run)
            Run();
    }
    void ClickOn(YControl& control, bool run = true) { ClickAt(ScreenCentre(control), run); }
    void Key(uint32_t key, bool run = true)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        if (run)
            Run();
    }
    // The foreground window's picture.
    void ShotOfForeground(YBitmap& picture)
    {
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(system->GetForegroundControl())),
                      picture);
    }

    UnitStyle unit;
    LiveWindow owner;
};
