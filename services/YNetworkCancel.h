#pragma once

#include <atomic>

// A cancellation that the network waits of one thread listen to: while a thread holds one as
// its current cancellation (Scope), every socket wait on it (connection, receive, send) also
// ends when another thread cancels, and the operation throws "The network request was
// cancelled." (a socket error). Cancelling is for any thread and never blocks.
class YNetworkCancel
{
public:
    YNetworkCancel();
    ~YNetworkCancel();
    YNetworkCancel(const YNetworkCancel&) = delete;
    YNetworkCancel& operator=(const YNetworkCancel&) = delete;

    void Cancel() noexcept;
    bool IsCancelled() const noexcept { return m_cancelled.load(std::memory_order_acquire); }
    // The descriptor that turns readable once cancelled; -1 when the system gave none (the
    // waits then look at the flag between slices).
    int Descriptor() const noexcept { return m_descriptor; }

    // The calling thread's current cancellation, or null.
    static YNetworkCancel* Current() noexcept;

    // Makes the cancellation the calling thread's current one for its lifetime.
    class Scope
    {
    public:
        explicit Scope(YNetworkCancel& cancel) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        YNetworkCancel* m_previous;
    };

private:
    std::atomic<bool> m_cancelled{false};
    int m_descriptor = -1;
};
