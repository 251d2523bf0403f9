#pragma once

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

    // The pending list, under the global event lock. Entries keep their room once grown, so
    // that posting from the audio thread stops allocating.
    void AddEvent(YEventBase* event);
    // The same without waiting for the lock: false, with nothing added, while another thread
    // holds it. A caller that holds the lock always adds.
    bool TryAddEvent(YEventBase* event);
    void RemoveEventAll(YEventBase* event);
    int32_t GetPendingCount() const;
    // Room for count more pending entries, made ahead on a thread that may allocate.
    void Reserve(size_t count);

    // The processor of the GUI thread; it lives as long as the process.
    static YEventProcessor& GetGlobal();

private:
    YPostedQueue<YEventBase*> m_pending;
};
