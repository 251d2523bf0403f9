#pragma once

#include <cstdint>
#include <thread>

#include "foundation/YEventTarget.h"

class YEventProcessor;

// The part of every event that the processors and the targets see. An event is itself a
// target, so that one event can forward to another.
class YEventBase : public YEventTarget
{
public:
    // Runs the oldest queued record.
    virtual void DispatchNext() = 0;
    // Drops every queued record.
    virtual void CancelPending() = 0;
    // Removes every handler entry of the target.
    virtual void DisconnectTarget(YEventTarget* target) = 0;

    // Marks the calling thread as walking an event's handlers for as long as it lives, and
    // names the target it is calling. Other threads use it to hold off destroying the event
    // or a target it is about to call. When the event is destroyed on this thread during the
    // walk, Alive turns false so that the walk stops instead of touching it. Everything but
    // construction and destruction runs with the global event lock held.
    class DispatchScope
    {
    public:
        explicit DispatchScope(YEventBase* event);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

        bool Alive() const noexcept { return m_event != nullptr; }
        void SetCalling(YEventTarget* target) noexcept { m_calling = target; }

    private:
        friend class YEventBase;
        YEventBase* m_event;
        YEventTarget* m_calling = nullptr;
        std::thread::id m_thread;
        DispatchScope* m_previous = nullptr;
        DispatchScope* m_next = nullptr;
    };

protected:
    YEventBase() = default;
    ~YEventBase() override;

    // The waits below let go of the global event lock while they wait (YEventLock::Pause), so
    // whatever was read under it must be read again afterwards; they do not touch the event.

    // Waits until no other thread walks this event's handlers.
    void WaitForOtherDispatches() const;
    // Waits until no other thread is calling the target through this event.
    void WaitUntilNotCalledElsewhere(const YEventTarget* target) const;
    // Every walk of this event on the calling thread stops at its next step.
    void EndOwnDispatches() noexcept;

    // The processor the event was last posted to; null before the first post.
    YEventProcessor* m_processor = nullptr;

private:
    template <class Match> static bool AnyOtherThread(Match match);
};
