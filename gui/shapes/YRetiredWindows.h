#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"

class YControl;

// The windows an editor replaced by newer ones of their kind. A replaced window may still
// be inside one of its own handlers (one that runs a modal file dialog, for instance), so it
// is hidden at once and deleted only from a later posted call, and not while a modal dialog
// it owns runs: its handler continues when that dialog returns, and the window goes at a
// later tick of the owner's timer, which the owner starts when whenKept is called. What is
// left goes with the list.
class YRetiredWindows : public YEventTarget
{
public:
    YRetiredWindows();
    ~YRetiredWindows() override;

    // Cancels the modal dialogs the window runs, hides it and schedules its deletion; null
    // is ignored.
    void Retire(std::unique_ptr<YControl> window);
    // Deletes the retired windows that run no modal dialog of their own, those that ran one
    // when they were retired only at a tick of the owner's timer; answers how many are left.
    int32_t Collect(bool tick);
    int32_t Count() const noexcept { return static_cast<int32_t>(m_windows.size()); }

    // Called when a posted collection had to keep windows.
    std::function<void()> whenKept;

    // Whether a modal dialog owned by the window (at any depth) is running.
    static bool RunsOwnDialog(const YControl& window);
    // Ends every modal dialog owned by the window (at any depth, the innermost first) that
    // runs with no result yet, with the cancel result.
    static void CancelOwnDialogs(YControl& window);

private:
    void OnCollect(const YOnNotifyParams& params);

    struct Entry
    {
        std::unique_ptr<YControl> window;
        bool waitsForTick;
    };
    std::vector<Entry> m_windows;
    YEvent<YOnNotifyParams> m_collect;
};

// A slot that owns the last window of a kind an editor opened: a new one retires the old.
template <class Window> class YOwnedWindowSlot
{
public:
    explicit YOwnedWindowSlot(YRetiredWindows& retired) : m_retired(retired) {}
    ~YOwnedWindowSlot() { m_retired.Retire(std::move(m_window)); }
    YOwnedWindowSlot(const YOwnedWindowSlot&) = delete;
    YOwnedWindowSlot& operator=(const YOwnedWindowSlot&) = delete;

    Window* Get() const noexcept { return m_window.get(); }
    // The window takes the slot; the one before is retired.
    Window* Replace(std::unique_ptr<Window> window)
    {
        std::unique_ptr<Window> previous = std::move(m_window);
        m_window = std::move(window);
        m_retired.Retire(std::move(previous));
        return m_window.get();
    }

private:
    YRetiredWindows& m_retired;
    std::unique_ptr<Window> m_window;
};
