#pragma once

#include <future>
#include <thread>

#include "foundation/YSynchronizer.h"
#include "plugin/YPluginLocks.h"

// Another thread holds the global plug-in lock (as an editor or a save would) from
// construction until Release or destruction.
class TestHeldPluginLock
{
public:
    TestHeldPluginLock()
        : m_thread(
              [this]
              {
                  YGlobalPluginLock().Acquire(YSynchronizer::Infinite);
                  m_held.set_value();
                  m_release.get_future().wait();
                  YGlobalPluginLock().Release();
              })
    {
        m_held.get_future().wait();
    }
    ~TestHeldPluginLock() { Release(); }
    TestHeldPluginLock(const TestHeldPluginLock&) = delete;
    TestHeldPluginLock& operator=(const TestHeldPluginLock&) = delete;

    void Release()
    {
        if (!m_thread.joinable())
            return;
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_held;
    std::promise<void> m_release;
    std::thread m_thread;
};
