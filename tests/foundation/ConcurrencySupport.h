#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "foundation/YException.h"
#include "tests/foundation/TestStrings.h"

// Polls until the condition holds or ten seconds have passed; answers the condition. Tests
// wait for states of other threads with it instead of sleeping for a guessed time.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Milliseconds that the call took.
inline long long MillisecondsOf(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// The message of the YException that the call throws, or "(nothing thrown)".
inline std::u16string MessageOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const YException& exception)
    {
        return Chars(exception.GetMessage());
    }
    return u"(nothing thrown)";
}

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

// A thread that runs the calls handed to it one after another, so that a test can make it
// take a lock, keep it and release it later.
class Actor
{
public:
    Actor() : m_thread([this] { Loop(); }) {}
    ~Actor()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // Starts the call on the actor's thread; the future holds its result.
    template <class Call> auto Start(Call call) -> std::future<decltype(call())>
    {
        auto task = std::make_shared<std::packaged_task<decltype(call())()>>(std::move(call));
        auto future = task->get_future();
        {
            std::lock_guard lock(m_mutex);
            m_calls.emplace_back([task] { (*task)(); });
        }
        m_changed.notify_all();
        return future;
    }
    // Runs the call on the actor's thread and waits for its result.
    template <class Call> auto Run(Call call) -> decltype(call())
    {
        return Start(std::move(call)).get();
    }

private:
    void Loop()
    {
        for (;;)
        {
            std::function<void()> call;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_done || !m_calls.empty(); });
                if (m_calls.empty())
                    return;
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_calls;
    bool m_done = false;
    std::thread m_thread;
};

// Whether the future is still waiting after a short while.
template <class T> bool StillWaiting(std::future<T>& future)
{
    return future.wait_for(std::chrono::milliseconds(60)) == std::future_status::timeout;
}
