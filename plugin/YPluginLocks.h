#pragma once

#include <cstdint>
#include <optional>

#include "foundation/YSynchronizer.h"

// The locks of the plug-in layer and the one order in which they are taken.
//
// Per plug-in instance there are three locks. Whoever takes more than one takes them in the
// order below and releases them in reverse:
//   1. the set-up lock: processing set-up, loading settings, random settings and changes of
//      the upsampling factor; the processing entry only tries it, and a block that meets a
//      running set-up comes out silent;
//   2. the editor lock: editor operations, and saving the state, which only reads and so
//      never keeps a block from running;
//   3. the processing lock: held for a whole block; the effect's own lock points at it.
// Named by their use instead, they are the first processing lock, the editor lock and the
// block lock.
// The process-wide plug-in lock comes after all three: code that holds an instance's
// processing lock may take it, code that holds it never waits for an instance lock.

// The process-wide plug-in lock: guards the multiparameters and their targets.
YLock& YGlobalPluginLock();

struct YPluginInstanceLocks
{
    enum Order
    {
        SetUp = 0,
        Editor = 1,
        Processing = 2,
    };

    YPluginInstanceLocks() = default;
    YPluginInstanceLocks(const YPluginInstanceLocks&) = delete;
    YPluginInstanceLocks& operator=(const YPluginInstanceLocks&) = delete;

    YLock& SetUpLock() noexcept { return locks[SetUp]; }
    YLock& EditorLock() noexcept { return locks[Editor]; }
    YLock& ProcessingLock() noexcept { return locks[Processing]; }

    YLock locks[3];
};

// Holds the locks of one instance from the first up to a last one, taken in order and
// released in reverse; by default all three, as processing set-up needs them. A lock that
// is not taken within the timeout throws "Could not acquire mutex." and leaves none held.
class YPluginInstanceLocker
{
public:
    explicit YPluginInstanceLocker(
        YPluginInstanceLocks& locks,
        YPluginInstanceLocks::Order first = YPluginInstanceLocks::SetUp,
        YPluginInstanceLocks::Order last = YPluginInstanceLocks::Processing,
        uint32_t timeout = YSynchronizer::Infinite);
    ~YPluginInstanceLocker();
    YPluginInstanceLocker(const YPluginInstanceLocker&) = delete;
    YPluginInstanceLocker& operator=(const YPluginInstanceLocker&) = delete;

    using Call = void (*)(void* context);
    // Runs the call once this thread holds no instance locks: at once when no locker of this
    // thread is alive, else right after the outermost one has released its locks. For work
    // whose own locks come before the instance locks, which a set-up nested in a load or a
    // random change would otherwise reach with them held. A call already waiting with the
    // same context is not added again; with MaxWaiting calls waiting it runs at once.
    static void RunUnlocked(Call call, void* context);
    static constexpr int32_t MaxWaiting = 8;

private:
    // Released last to first, before the waiting calls run.
    std::optional<YSynchronizerLocker> m_held[3];
};
