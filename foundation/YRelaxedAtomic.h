#pragma once

#include <atomic>
#include <type_traits>

// A value that one thread writes and others read without a lock: every access is a relaxed
// atomic load or store, so readers see some recent value and never a torn one. Copying
// copies the value, so records holding such fields stay plain, copyable and comparable.
template <typename T> class YRelaxedAtomic
{
public:
    YRelaxedAtomic(T value = T()) noexcept : m_value(value) {}
    YRelaxedAtomic(const YRelaxedAtomic& other) noexcept : m_value(other.Load()) {}
    YRelaxedAtomic& operator=(const YRelaxedAtomic& other) noexcept
    {
        Store(other.Load());
        return *this;
    }
    YRelaxedAtomic& operator=(T value) noexcept
    {
        Store(value);
        return *this;
    }

    operator T() const noexcept { return Load(); }
    T Load() const noexcept { return m_value.load(std::memory_order_relaxed); }
    void Store(T value) noexcept { m_value.store(value, std::memory_order_relaxed); }

    bool operator==(const YRelaxedAtomic& other) const noexcept { return Load() == other.Load(); }

private:
    std::atomic<T> m_value;
};

// The same access to a plain field that other threads also reach without a lock (the field
// suitably aligned, as every scalar member is).
template <typename T> T YRelaxedLoad(const T& field) noexcept
{
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <typename T> void YRelaxedStore(T& field, T value) noexcept
{
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// For templates over numbers and other types alike: numbers and flags through the relaxed
// access above, other types (which threads share only under a lock) plainly.
template <typename T> T YRelaxedLoadIfScalar(const T& field)
{
    if constexpr (std::is_arithmetic_v<T>)
        return YRelaxedLoad(field);
    else
        return field;
}
template <typename T> void YRelaxedStoreIfScalar(T& field, const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        YRelaxedStore(field, value);
    else
        field = value;
}
