#include "gui/shapes/YRetiredWindows.h"

#include "foundation/YEventProcessor.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"

YRetiredWindows::YRetiredWindows()
{
    m_collect.AddHandler(this, &YRetiredWindows::OnCollect);
}

YRetiredWindows::~YRetiredWindows()
{
    m_collect.CancelPending();
    m_windows.clear();
}

bool YRetiredWindows::RunsOwnDialog(const YControl& window)
{
    for (YWindow* owned : window.GetOwnedWindows())
    {
        if (owned->IsModalDialog() || RunsOwnDialog(*owned))
            return true;
    }
    return false;
}

void YRetiredWindows::Retire(std::unique_ptr<YControl> window)
{
    if (window == nullptr)
        return;
    window->SetVisible(false);
    m_windows.push_back(std::move(window));
    m_collect.Post(&YEventProcessor::GetGlobal(), YOnNotifyParams{});
}

int32_t YRetiredWindows::Collect()
{
    // A window's destruction may run code that retires another one: take the list first.
    std::vector<std::unique_ptr<YControl>> kept, gone;
    for (std::unique_ptr<YControl>& window : m_windows)
        (RunsOwnDialog(*window) ? kept : gone).push_back(std::move(window));
    m_windows = std::move(kept);
    gone.clear();
    return Count();
}

void YRetiredWindows::OnCollect(const YOnNotifyParams&)
{
    Collect();
}
