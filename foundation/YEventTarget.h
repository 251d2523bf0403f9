#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YGuiLock.h"
#include "foundation/YObject.h"

class YEventBase;

// The base of every object that receives events. A target keeps the list of the events that
// hold handlers for it, so that when it dies it can make each of them drop those handlers and
// no event ever calls a destroyed target. All of this runs under the global event lock.
class YEventTarget : public YObject
{
public:
    YEventTarget() = default;
    ~YEventTarget() override;
    YEventTarget(const YEventTarget&) = delete;
    YEventTarget& operator=(const YEventTarget&) = delete;

    // Appends the event, also when it is listed already.
    void AddEvent(YEventBase* event);
    // Appends the event only when it is not listed yet.
    void AddEventOnce(YEventBase* event);
    // Removes the first entry of the event, if any.
    void RemoveEvent(YEventBase* event);
    // Removes every entry of the event.
    void RemoveEventAll(YEventBase* event);

    // The events that hold handlers for this target, in the order they were added.
    std::vector<YEventBase*> GetEvents() const;

private:
    std::vector<YEventBase*> m_events;
};

// Objects that own events or receive handlers are destroyed on the GUI thread (YIsGUIThread in
// foundation/YGuiLock.h); debug builds check it.
