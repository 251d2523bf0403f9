#include "presets/YPresetExchangeRun.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/YContent.h"
#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "presets/model/YPresetExchange.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

namespace
{
// What the worker reports, taken over by the GUI thread between its message passes.
struct ExchangeState
{
    std::mutex mutex;
    YString text;
    bool textChanged = false;
    int32_t steps = 0;
    bool done = false;
    int32_t added = 0;
};

class WorkerProgress : public YPresetExchangeProgress
{
public:
    explicit WorkerProgress(ExchangeState& state) : m_state(state) {}
    void SetText(const YString& text) override
    {
        const std::lock_guard<std::mutex> lock(m_state.mutex);
        m_state.text = text;
        m_state.textChanged = true;
    }
    void AddProgress(int32_t steps) override
    {
        const std::lock_guard<std::mutex> lock(m_state.mutex);
        m_state.steps += steps;
    }

private:
    ExchangeState& m_state;
};

bool IsDue(YPresetManagerBase& manager)
{
    try
    {
        YXMLItem root;
        // A file that cannot be read has no time: the exchange then ends on it at once.
        YReadPresetFile(YGetPresetFilePath(manager), root);
        return YIsPresetExchangeDue(root, manager.exchangeIntervalDays, YDateTime::GetLocalTime());
    }
    catch (const YException&)
    {
        return false;
    }
}
} // namespace

int32_t YRunDuePresetExchange(YPresetManagerBase& manager, YControl* parent,
                              const YOnlineTimeouts& timeouts)
{
    if (manager.exchangeAddress.IsEmpty() || !IsDue(manager))
        return 0;
    auto state = std::make_shared<ExchangeState>();
    const YString name = manager.name;
    const YString address = manager.exchangeAddress;
    const int32_t interval = manager.exchangeIntervalDays;
    std::thread worker(
        [state, name, address, interval, timeouts]
        {
            int32_t added = 0;
            try
            {
                YPresetManagerBase copy;
                copy.name = name;
                copy.exchangeAddress = address;
                copy.exchangeIntervalDays = interval;
                WorkerProgress progress(*state);
                added = YExchangePresetsOnline(copy, address, &progress, timeouts);
            }
            catch (...)
            {
                // A failed exchange keeps the window from nothing: it opens on the file.
            }
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->added = added;
            state->done = true;
        });

    YWindows* windows = YWindows::GetGlobal();
    YWindowSystem* system = windows != nullptr ? windows->GetWindowSystem() : nullptr;
    try
    {
        YProgressWindow window(
            YContent::FromText(
                YTranslate(YString("Searching for internet connection for online preset "
                                   "exchange")),
                24),
            parent, 0, YPresetExchangeSteps, 0, false, 1, YString());
        window.ShowModeless(parent);
        for (;;)
        {
            YString text;
            bool textChanged = false;
            int32_t steps = 0;
            bool done = false;
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                text = state->text;
                textChanged = state->textChanged;
                state->textChanged = false;
                steps = state->steps;
                state->steps = 0;
                done = state->done;
            }
            if (textChanged)
                window.SetLineContent(YContent::FromText(text, 24), 0);
            if (steps != 0)
                window.AddProgress(steps);
            if (done)
                break;
            // The host's other windows go on being handled meanwhile.
            if (system != nullptr)
                system->HostPump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    catch (const YException&)
    {
        // Without the progress window the exchange still ends before the window opens.
    }
    worker.join();
    return state->added;
}
