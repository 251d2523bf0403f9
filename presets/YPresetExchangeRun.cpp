/*
 * Runs an online preset exchange, if one is due, before handing control to the caller's
 * continuation. The due check reads the presets file before YRunDuePresetExchange returns, while
 * the exchange itself goes to YRunAside as a task with a completion. Those two share one
 * heap-allocated count, which the task writes and the completion reads.
 */
#include "presets/YPresetExchangeRun.h"

#include <memory>
#include <utility>

#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YEdit.h"
#include "gui/dialogs/YRunAside.h"
#include "presets/model/YPresetExchange.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

namespace
{
// The exchange's progress, passed on to the waiting window.
class WorkerProgress : public YPresetExchangeProgress
{
public:
    explicit WorkerProgress(YAsideProgress& shown) : m_shown(shown) {}
    void SetText(const YString& text) override { m_shown.SetText(text); }
    void AddProgress(int32_t steps) override { m_shown.AddProgress(steps); }

private:
    YAsideProgress& m_shown;
};

bool IsDue(const YPresetManagerBase& manager)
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
        // A YException while checking counts as not due, so the continuation still runs, with 0.
        return false;
    }
}
} // namespace

void YRunDuePresetExchange(const YPresetManagerBase& manager, YControl* owner,
                           std::function<void(int32_t received)> then,
                           const YOnlineTimeouts& timeouts)
{
    // IsDue stands last because it reads and parses the file; a missing owner or address spares
    // that work.
    if (owner == nullptr || manager.exchangeAddress.IsEmpty() || !IsDue(manager))
    {
        // Here the continuation runs inside the caller's own call, so whatever it throws reaches
        // the caller instead of the error box.
        then(0);
        return;
    }
    // Both lambdas outlive this function's frame, hence the shared ownership. The initial 0 is
    // what the continuation receives when the exchange throws.
    auto received = std::make_shared<int32_t>(0);
    // The task works on these copies because the manager may be gone before it ends.
    const YString name = manager.name;
    const YString address = manager.exchangeAddress;
    const int32_t interval = manager.exchangeIntervalDays;
    YRunAside(
        owner,
        [received, name, address, interval, timeouts](YAsideProgress& shown)
        {
            try
            {
                YPresetManagerBase copy;
                copy.name = name;
                copy.exchangeAddress = address;
                copy.exchangeIntervalDays = interval;
                WorkerProgress progress(shown);
                *received = YExchangePresetsOnline(copy, address, &progress, timeouts);
            }
            catch (...)
            {
                // A failed exchange keeps the window from nothing: it opens on the file.
            }
        },
        [owner, received, then = std::move(then)](std::exception_ptr)
        {
            try
            {
                // The exception pointer is ignored because the task catches everything itself. The
                // catch below therefore concerns failures of the continuation alone.
                then(*received);
            }
            catch (const YException& failure)
            {
                YEdit::ShowError(owner, failure.GetMessage());
            }
        },
        YTranslate(YString("Searching for internet connection for online preset exchange")),
        YPresetExchangeSteps);
}
