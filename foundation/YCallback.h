#pragma once

#include <algorithm>
#include <vector>

#include "foundation/YEventLock.h"
#include "foundation/YEventParams.h"
#include "foundation/YHandler.h"
#include "foundation/YObject.h"

// A synchronous notification list: the handler entries of an event, called at once by the
// owner, without queue or processor. The targets are not told about it, so one that dies does
// not leave by itself: the owner disconnects it (or owns its targets).
template <class Params = YOnNotifyParams, class Handler = YHandlerNoAdditionals>
class YCallback : public YObject
{
public:
    YCallback() = default;
    YCallback(const YCallback&) = delete;
    YCallback& operator=(const YCallback&) = delete;

    template <class Target> void AddHandler(Target* target, void (Target::*method)(const Params&))
    {
        Handler entry{};
        entry.target = target;
        entry.method = YHandlerMethodOf<Params>(method);
        entry.invoker = &YInvokeHandler<Params>;
        YEventLock lock;
        m_handlers.push_back(entry);
    }

    // Calls every entry in order on the calling thread. Entries are added and removed while no
    // other thread calls (set-up and tear-down), so a call reads them without the global
    // event lock and the audio thread may call; a handler may still add or remove entries, as
    // each entry is read afresh by its index.
    void Call(const Params& record)
    {
        Params copy = record;
        Handler::PrepareRecord(copy);
        for (size_t index = 0; index < m_handlers.size(); ++index)
        {
            const Handler entry = m_handlers[index];
            if (entry.Accepts(copy))
                entry.invoker(entry.target, entry.method, &copy);
        }
    }

    // Removes every entry of the target.
    virtual void DisconnectTarget(YEventTarget* target)
    {
        YEventLock lock;
        std::erase_if(m_handlers,
                      [target](const Handler& entry) { return entry.target == target; });
    }

    int32_t GetHandlerCount() const
    {
        YEventLock lock;
        return static_cast<int32_t>(m_handlers.size());
    }

private:
    std::vector<Handler> m_handlers;
};
