#pragma once

#include <cstdint>

// A thread-local slot: every thread sees its own value, 0 until it stores another. Slots are
// no limited resource of the process (the host and other plug-ins share the system's few
// keys), so any number of them may exist. Each slot has an identity that is never used again,
// so a new slot never sees values left behind for an old one.
class YThreadLocalStorage
{
public:
    YThreadLocalStorage();
    // Drops the calling thread's value; values that other threads left are never read again.
    ~YThreadLocalStorage();
    YThreadLocalStorage(const YThreadLocalStorage&) = delete;
    YThreadLocalStorage& operator=(const YThreadLocalStorage&) = delete;

    uintptr_t GetValue() const noexcept;
    // Storing 0 forgets the calling thread's entry.
    void SetValue(uintptr_t value);

private:
    uint64_t m_id;
};
