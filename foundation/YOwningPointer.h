#pragma once

#include "foundation/YObject.h"

// A pointer to an object together with whether it owns the object. Values that
// wrap other values, and controls and windows that may or may not own their
// parts, keep them this way: releasing deletes the object only when it is owned.
// A fresh pointer is null and owning, so that whatever it is given later is
// deleted with it unless the owner says otherwise.
template <typename T = YObject> class YOwningPointer
{
public:
    YOwningPointer() noexcept = default;
    YOwningPointer(T* object, bool owned) noexcept : m_object(object), m_owned(owned) {}
    YOwningPointer(const YOwningPointer&) = delete;
    YOwningPointer& operator=(const YOwningPointer&) = delete;
    ~YOwningPointer() { Release(); }

    // Deletes the object when it is owned, and clears the pointer; the owned
    // flag stays.
    void Release() noexcept
    {
        if (m_owned && m_object != nullptr)
            delete m_object;
        m_object = nullptr;
    }

    // Holds another object; the old one is released first unless it is the same.
    void Reset(T* object, bool owned) noexcept
    {
        if (object != m_object)
            Release();
        m_object = object;
        m_owned = owned;
    }

    T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    bool IsOwned() const noexcept { return m_owned; }

private:
    T* m_object = nullptr;
    bool m_owned = true;
};
