#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YPostedQueue.h"

class YEventBase;

// Runs posted calls on its owner's thread: one pending entry per posted record, in posting
// order across all its events. The global processor is run by the window system on the GUI
// thread.
class YEventProcessor : public YObject
{
public:
    YEventProcessor() = default;
    ~YEventProcessor() override = default;
    YEventProcessor(const YEventProcessor&) = delete;
    YEventProcessor& operator=(const YEventProcessor&) = delete;

    // Called by a thread after it has posted here; does nothing in this class.
    virtual void NotifyPosted();

    // Runs the pending records oldest first: all those of the start, and a bounded number more.
    // The global processor left with records sets the events-pending flag for another pass.
    void ProcessPendingEvents();

    // The pending list, under the global event lock. Entries keep their room once grown.
    void AddEvent(YEventBase* event);
    // The same without waiting for the lock: false, with nothing added, while another thread
    // holds it. A caller that holds the lock always adds.
    bool TryAddEvent(YEventBase* event);
    // The audio thread's add, by a caller that holds the global event lock: only into the room
    // made ahead (Reserve), never growing the list. False, with nothing added and the post
    // counted as dropped, when the room is used up.
    bool AddEventWithinRoom(YEventBase* event);
    // Posts that found no room, here or in their event's own queue, since the processor began.
    void CountDroppedPost() noexcept { m_droppedPosts.fetch_add(1, std::memory_order_relaxed); }
    uint64_t GetDroppedPostCount() const noexcept
    {
        return m_droppedPosts.load(std::memory_order_relaxed);
    }
    void RemoveEventAll(YEventBase* event);
    int32_t GetPendingCount() const;
    // Room for count more pending entries, made ahead on a thread that may allocate.
    void Reserve(size_t count);

    // The processor of the GUI thread; it lives as long as the process.
    static YEventProcessor& GetGlobal();

private:
    YPostedQueue<YEventBase*> m_pending;
    std::atomic<uint64_t> m_droppedPosts{0};
};
