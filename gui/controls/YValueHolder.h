#pragma once

#include <cstdint>

#include "foundation/YRelaxedAtomic.h"

// A state a control keeps itself or reads from a variable of the caller: its own
// value, the variable in force (the own value or the caller's) and whether it holds a
// value. The controls' setters take one as their argument: a holder bound to an
// outside variable binds the control to it, a holder with a plain value writes it to
// the variable in force, and an empty holder binds the control back to its own value.
template <class T> class YValueHolder
{
public:
    YValueHolder() noexcept : m_pointer(&m_own) {}
    // A plain value.
    explicit YValueHolder(T value) noexcept : m_own(value), m_pointer(&m_own), m_assigned(true) {}
    // Bound to the caller's variable, which must outlive every control bound to it.
    static YValueHolder Bound(T* variable) noexcept
    {
        YValueHolder holder;
        holder.m_pointer = variable != nullptr ? variable : &holder.m_own;
        holder.m_assigned = variable != nullptr;
        return holder;
    }
    YValueHolder(const YValueHolder& other) noexcept
        : m_own(other.m_own), m_pointer(other.IsBound() ? other.m_pointer : &m_own),
          m_assigned(other.m_assigned)
    {
    }
    YValueHolder& operator=(const YValueHolder&) = delete;

    bool IsBound() const noexcept { return m_pointer != &m_own; }
    bool IsAssigned() const noexcept { return m_assigned; }
    T Get() const noexcept { return YRelaxedLoadIfScalar(*m_pointer); }
    T* GetPointer() const noexcept { return m_pointer; }

    // Takes the given holder as told above; whether anything changed.
    bool Assign(const YValueHolder& given) noexcept
    {
        if (given.IsBound())
        {
            const bool changed = m_pointer != given.m_pointer;
            m_pointer = given.m_pointer;
            m_assigned = true;
            return changed;
        }
        if (given.m_assigned)
        {
            const bool changed = YRelaxedLoadIfScalar(*m_pointer) != given.m_own;
            YRelaxedStoreIfScalar(*m_pointer, given.m_own);
            m_assigned = true;
            return changed;
        }
        const bool changed = IsBound();
        m_pointer = &m_own;
        return changed;
    }
    // Writes the value into the variable in force; whether it differed.
    bool Set(T value) noexcept
    {
        const bool changed = YRelaxedLoadIfScalar(*m_pointer) != value;
        YRelaxedStoreIfScalar(*m_pointer, value);
        m_assigned = true;
        return changed;
    }

private:
    T m_own{};
    T* m_pointer;
    bool m_assigned = false;
};
