#include "gui/menus/YMenuBase.h"

#include "gui/YStyle.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YSystemEvent.h"

// The window a menu shows in: it hands its focus loss and its close notification to
// the menu.
class YMenuWindow : public YWindow
{
public:
    YMenuWindow(YMenuBase& menu, YControl* owner) : YWindow(YString()), m_menu(menu)
    {
        CreateWindow(owner, YString(), 0, YPoint{0, 0}, YSize{1, 1});
        SetCaptionType(YCaptionTypeNone);
        SetControlType(YControlTypeMenu);
        SetCaptionButtonFlags(1);
        Flags().SetMoveToScreenCenter(false);
        Flags().SetAutoSaveState(false);
        Flags().SetEnableSaveState(false);
        SetCloseOnFocusLoss(true);
        // A sub-menu takes the mouse while its parent keeps the keyboard.
        SetMouseWhileInactive(true);
    }

    int32_t DispatchEvent(const YSystemEvent& event) override
    {
        if (event.type == YSystemEvent::Focus && !event.gained)
            m_receiving = event.otherWindow;
        return YWindow::DispatchEvent(event);
    }
    int32_t OnEvent(const YControlEvent& event) override
    {
        // A sub-menu window has no owner that would hide it: whatever hides this menu (its
        // owner hidden, the chain ended) hides the chain below it too, or a sub-menu would
        // stay on the screen with the keyboard and choose for a menu no one sees.
        if (event.code == YControlEvent::Hidden && m_menu.openSubMenu != nullptr)
        {
            YMenuBase* below = m_menu.openSubMenu;
            m_menu.openSubMenu = nullptr;
            YMenuBase::HideChain(below);
        }
        if (event.code != YControlEvent::Activation)
            return YWindow::OnEvent(event);
        if (event.active == 0 && GetModalResult() == 0 && GetCloseOnFocusLoss() && IsWindowShown())
        {
            const YWindow* receiving = m_receiving;
            m_receiving = nullptr;
            m_menu.OnFocusLost(receiving);
        }
        return 1;
    }
    void OnClose() override
    {
        YWindow::OnClose();
        m_menu.GetMenuControl().OnClose();
    }

private:
    YMenuBase& m_menu;
    YWindow* m_receiving = nullptr;
};

YMenuBase::YMenuBase(YControl* owner) : m_window(new YMenuWindow(*this, owner))
{
}

YMenuBase::~YMenuBase()
{
    delete m_window;
}

YWindow* YMenuBase::GetMenuWindow() const noexcept
{
    return m_window;
}

YMenuBase* YMenuBase::GetRootMenu() noexcept
{
    YMenuBase* menu = this;
    while (menu->parentMenu != nullptr)
        menu = menu->parentMenu;
    return menu;
}

bool YMenuBase::IsInChain(const YMenuBase* menu) const noexcept
{
    for (const YMenuBase* m = this; m != nullptr; m = m->parentMenu)
    {
        if (m == menu)
            return true;
    }
    for (const YMenuBase* m = openSubMenu; m != nullptr; m = m->openSubMenu)
    {
        if (m == menu)
            return true;
    }
    return false;
}

YMenuBase* YMenuBase::FindInChain(const YWindow* window) noexcept
{
    if (window == nullptr)
        return nullptr;
    for (YMenuBase* m = this; m != nullptr; m = m->parentMenu)
    {
        if (m->GetMenuWindow() == window)
            return m;
    }
    for (YMenuBase* m = openSubMenu; m != nullptr; m = m->openSubMenu)
    {
        if (m->GetMenuWindow() == window)
            return m;
    }
    return nullptr;
}

void YMenuBase::HideChain(YMenuBase* menu)
{
    while (menu != nullptr)
    {
        YMenuBase* next = menu->openSubMenu;
        menu->openSubMenu = nullptr;
        // Hiding a window blocks clicks for a moment: only a shown menu is hidden.
        if (menu->m_window->IsWindowShown())
            menu->m_window->HideWindow();
        menu = next;
    }
}

void YMenuBase::EndMenu(YMenuBase* menu, int32_t result)
{
    HideChain(menu->openSubMenu);
    menu->openSubMenu = nullptr;
    if (menu->notifyTarget != nullptr)
    {
        YControlEvent event;
        event.code = YControlEvent::MenuEnded;
        event.extra = result;
        event.sender = &menu->GetMenuControl();
        menu->notifyTarget->SendEvent(event);
        return;
    }
    menu->m_window->Close(result);
}

void YMenuBase::CancelMenu()
{
    chosenTag = -1;
    EndMenu(GetRootMenu(), 2);
}

void YMenuBase::OnFocusLost(const YWindow* receiving)
{
    YMenuBase* root = GetRootMenu();
    if (root->notifyTarget != nullptr || FindInChain(receiving) != nullptr)
        return;
    CancelMenu();
}

void YMenuBase::PrepareWindow()
{
    m_window->SetModalResult(0);
}

void YMenuBase::LeaveChain() noexcept
{
    try
    {
        if (openSubMenu != nullptr)
        {
            YMenuBase* below = openSubMenu;
            HideChain(below);
            below->parentMenu = nullptr;
            openSubMenu = nullptr;
        }
        if (parentMenu != nullptr)
        {
            if (parentMenu->openSubMenu == this)
                parentMenu->openSubMenu = nullptr;
            parentMenu = nullptr;
        }
        // A modal loop or a modeless showing still running ends as cancelled, and its
        // close notification runs while the menu can still be read.
        if (m_window->Flags().DialogRunning())
        {
            chosenTag = -1;
            chosenItem = nullptr;
            m_window->Close(2);
        }
        m_window->HideWindow();
    }
    catch (...)
    {
        // A destructor lets nothing out; the window goes with the menu anyway.
    }
}
