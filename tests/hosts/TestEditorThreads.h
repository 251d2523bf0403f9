#pragma once

// Editors on host threads of their own, as some Linux hosts run VST 2.4 editors: a thread
// opens one effect's editor and idles it until the host takes the effect off its list, while
// the host's main thread creates and closes the effects. A deadline ends a run that stops
// moving.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/YVst2.h"

namespace EditorThreads
{
using Clock = std::chrono::steady_clock;

// Ends the program when the run is not finished by the deadline (a deadlock between the
// host's threads and the effect's), saying what it was doing.
class Deadline
{
public:
    explicit Deadline(std::chrono::seconds limit)
        : m_thread(
              [this, limit]
              {
                  std::unique_lock<std::mutex> lock(m_lock);
                  if (!m_wake.wait_for(lock, limit, [this] { return m_finished; }))
                  {
                      std::fprintf(stderr, "deadline: the editor threads are stuck (%s)\n",
                                   m_step.load());
                      std::abort();
                  }
              })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_finished = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Step(const char* step) { m_step = step; }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::atomic<const char*> m_step{"starting"};
    std::thread m_thread;
};

// A host's editor thread for one effect: asks for the rectangle, opens the editor in the
// parent and idles it (with a pause of pace ms between idles) until stopped.
class EditorThread
{
public:
    EditorThread(Vst2::AEffect* effect, void* parent, int pace = 2)
        : m_effect(effect), m_thread([this, parent, pace] { Run(parent, pace); })
    {
    }
    ~EditorThread() { Stop(); }
    EditorThread(const EditorThread&) = delete;
    EditorThread& operator=(const EditorThread&) = delete;

    // The host takes the effect off the thread's list: no call of the thread's reaches it
    // afterwards.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits (up to a minute) until the thread has idled the editor count more times.
    bool IdlesMore(int64_t count)
    {
        const int64_t target = m_idles.load() + count;
        const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
        while (m_idles.load() < target)
        {
            if (m_stop.load() || Clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Makes the call on the thread between two idles, as a host passes on a key.
    void Post(std::function<void(Vst2::AEffect*)> call)
    {
        std::lock_guard<std::mutex> guard(m_callsLock);
        m_calls.push_back(std::move(call));
    }
    bool Opened() const noexcept { return m_opened.load(); }
    // The rectangle's width as the thread was given it; 0 for none.
    int32_t Width() const noexcept { return m_width.load(); }

private:
    Vst2::VstIntPtr Dispatch(Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, void* ptr = nullptr)
    {
        return m_effect->dispatcher(m_effect, opcode, 0, value, ptr, 0.0f);
    }
    void Run(void* parent, int pace)
    {
        Vst2::ERect* rect = nullptr;
        if (Dispatch(Vst2::effEditGetRect, 0, &rect) == 1 && rect != nullptr)
            m_width = rect->right - rect->left;
        m_opened = Dispatch(Vst2::effEditOpen, 0, parent) == 1;
        while (!m_stop.load())
        {
            std::function<void(Vst2::AEffect*)> call;
            {
                std::lock_guard<std::mutex> guard(m_callsLock);
                if (!m_calls.empty())
                {
                    call = std::move(m_calls.front());
                    m_calls.pop_front();
                }
            }
            if (call)
                call(m_effect);
            Dispatch(Vst2::effEditIdle);
            ++m_idles;
            std::this_thread::sleep_for(std::chrono::milliseconds(pace));
        }
    }

    Vst2::AEffect* m_effect;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::atomic<int32_t> m_width{0};
    std::atomic<int64_t> m_idles{0};
    std::mutex m_callsLock;
    std::deque<std::function<void(Vst2::AEffect*)>> m_calls;
    std::thread m_thread;
};

// A host whose callback, once armed, holds the first call of an opcode made on a thread other
// than the arming one until released: a host's editor thread that waits for its main thread
// inside a call of the effect's. One at a time (the callback has no user pointer).
class HoldingHost
{
public:
    HoldingHost() { current = this; }
    ~HoldingHost()
    {
        Release();
        current = nullptr;
    }
    HoldingHost(const HoldingHost&) = delete;
    HoldingHost& operator=(const HoldingHost&) = delete;

    static Vst2::VstIntPtr Callback(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32,
                                    Vst2::VstIntPtr, void*, float)
    {
        if (opcode == Vst2::audioMasterVersion)
            return 2400;
        if (HoldingHost* host = current)
            host->Hold(opcode);
        return 0;
    }
    void Arm(Vst2::VstInt32 opcode)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_opcode = opcode;
        m_arming = std::this_thread::get_id();
        m_armed = true;
    }
    // Waits (up to a minute) until a call is held.
    bool WaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_held; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    void Hold(Vst2::VstInt32 opcode)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_armed || opcode != m_opcode || std::this_thread::get_id() == m_arming)
            return;
        m_armed = false;
        m_held = true;
        m_changed.notify_all();
        // Bounded, so that a deadlock shows as a failure of the waits after it.
        m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    Vst2::VstInt32 m_opcode = 0;
    std::thread::id m_arming;
    bool m_armed = false;
    bool m_held = false;
    bool m_released = false;
    static inline HoldingHost* current = nullptr;
};
} // namespace EditorThreads
