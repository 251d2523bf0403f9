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

void YRetiredWindows::CancelOwnDialogs(YControl& window)
{
    for (YWindow* owned : window.GetOwnedWindows())
    {
        CancelOwnDialogs(*owned);
        if (owned->IsModalDialog() && owned->GetModalResult() == 0)
            owned->Close(2);
    }
}

void YRetiredWindows::Retire(std::unique_ptr<YControl> window)
{
    if (window == nullptr)
        return;
    // The dialogs the window runs are cancelled: the handler waiting in one goes on once the
    // dialog's loop has returned, so such a window waits for a later tick of the owner.
    Entry entry{std::move(window), false};
    entry.waitsForTick = RunsOwnDialog(*entry.window);
    CancelOwnDialogs(*entry.window);
    if (entry.window->IsTopLevel())
        entry.window->HideWindow();
    else
        entry.window->SetVisible(false);
    m_windows.push_back(std::move(entry));
    m_collect.Post(&YEventProcessor::GetGlobal(), YOnNotifyParams{});
}

int32_t YRetiredWindows::Collect(bool tick)
{
    // A window's destruction may run code that retires another one: take the list first.
    std::vector<Entry> kept, gone;
    for (Entry& entry : m_windows)
    {
        const bool keep = RunsOwnDialog(*entry.window) || (entry.waitsForTick && !tick);
        (keep ? kept : gone).push_back(std::move(entry));
    }
    m_windows = std::move(kept);
    gone.clear();
    return Count();
}

void YRetiredWindows::OnCollect(const YOnNotifyParams&)
{
    if (Collect(false) > 0 && whenKept)
        whenKept();
}
