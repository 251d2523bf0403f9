#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// Another thread holds a lock, as a GUI thread or a save would, from construction until Release
// or destruction: take() returns the guard that holds it. The thread lets go by itself after two
// seconds, so that code that waits for the lock shows as a failure, not a hang.
class TestLockHeldElsewhere
{
public:
    template <class Take>
    explicit TestLockHeldElsewhere(Take take)
        : m_thread(
              [this, take]
              {
                  const auto held = take();
                  m_stage = Held;
                  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                  while (m_stage == Held && std::chrono::steady_clock::now() < until)
                      std::this_thread::yield();
                  if (m_stage == Held)
                      m_stage = TimedOut;
              })
    {
        while (m_stage == Starting)
            std::this_thread::yield();
    }
    ~TestLockHeldElsewhere() { Release(); }
    TestLockHeldElsewhere(const TestLockHeldElsewhere&) = delete;
    TestLockHeldElsewhere& operator=(const TestLockHeldElsewhere&) = delete;

    // Whether the other thread still holds the lock (it has not let go by itself).
    bool StillHeld() const { return m_stage == Held; }
    void Release()
    {
        if (!m_thread.joinable())
            return;
        int expected = Held;
        m_stage.compare_exchange_strong(expected, Released);
        m_thread.join();
    }

private:
    enum
    {
        Starting,
        Held,
        Released,
        TimedOut,
    };
    std::atomic<int> m_stage{Starting};
    std::thread m_thread;
};
