/*
 * Gives a test window a native window in the headless window system and passes the system's events
 * on to its controls. ShowAndSettle creates the window if needed, shows it and empties the message
 * queue. An event that arrives at DispatchEvent is turned into a control event and handed to one
 * target, whose answer goes back to the system.
 */
#include "tests/gui/controls/ControlTestSupport.h"

#include "tests/foundation/TestStrings.h"

std::string RecordingControl::Name() const
{
    return Ascii(GetName());
}

ControlWindow::ControlWindow(YStyle* style, YSize size, std::vector<std::string>* log)
    : YWindow("Window"), log(log)
{
    SetStyle(style);
    StoreSize(size);
}

void ControlWindow::Create(YPoint position)
{
    auto* system = static_cast<YWindowSystemNative*>(YWindows::GetGlobal()->GetWindowSystem());
    SetPosition(position);
    system->CreateWindow(this, GetCaption(), true, position, GetSize());
    // ShowAndSettle reads this flag, so a window created beforehand is not created twice.
    SetNativeWindowCreated(true);
    YWindows::GetGlobal()->AddTopLevelWindow(this);
}

ywin::WindowHandle ControlWindow::Handle()
{
    return static_cast<YWindowSystemNative*>(YWindows::GetGlobal()->GetWindowSystem())
        ->GetWindowHandle(this);
}

int32_t ControlWindow::DispatchEvent(const YSystemEvent& event)
{
    if (event.type == YSystemEvent::Focus)
    {
        SetWindowActive(event.gained);
        return 0;
    }
    YControlEvent controlEvent;
    controlEvent.code = event.type;
    controlEvent.x = event.position.x;
    controlEvent.y = event.position.y;
    controlEvent.key = event.keyCode;
    YControl* target = this;
    // Types from KeyDown upwards count as keys; with no focused control the window itself answers.
    if (event.type >= YSystemEvent::KeyDown)
        target = GetFocusedControl() != nullptr ? GetFocusedControl() : this;
    else
    {
        // The hover chain counts only when nobody holds the mouse, so a drag keeps its target
        // after the pointer leaves it.
        while (target->GetMouseHolder() != nullptr)
            target = target->GetMouseHolder();
        if (target == this)
        {
            while (target->GetHoveredChild() != nullptr)
                target = target->GetHoveredChild();
        }
    }
    return target->OnEvent(controlEvent);
}

void ControlWindow::ActivateWindow()
{
    YWindows::GetGlobal()->GetWindowSystem()->Activate(this);
}

int32_t ControlWindow::OnEvent(const YControlEvent& event)
{
    if (log != nullptr)
        log->push_back("Window:" + std::to_string(event.code));
    return 1;
}

void ControlTest::ShowAndSettle(ControlWindow& window)
{
    if (!window.IsNativeWindowCreated())
        window.Create();
    system->Show(&window);
    while (system->ProcessMessages() > 0)
    {
    }
}
