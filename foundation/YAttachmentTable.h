#pragma once

#include <cstdint>

#include "foundation/YObject.h"

// One entry of an attachment table: a tag, whether the table owns the object,
// and the object, or a plain 64-bit value in place of an object.
struct YAttachmentSlot
{
    static constexpr uint32_t Free = 0xFFFFFFFF;
    static constexpr int32_t Plain = 1;
    static constexpr int32_t Owned = 2;

    uint32_t tag = Free;
    int32_t mode = 0;
    YObject* object = nullptr;
    int64_t value = 0;

    // Frees the slot: the object is deleted when it is owned.
    void Release() noexcept
    {
        tag = Free;
        if (mode == Owned && object != nullptr)
            delete object;
        object = nullptr;
        value = 0;
        mode = 0;
    }
};

// The tag of four characters as they lie in memory ("W3WD" is 0x44573357).
constexpr uint32_t YAttachmentTag(const char (&name)[5]) noexcept
{
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

// The few objects that other subsystems hang on a bitmap, cursor, control or
// host (a native window, a native cursor, a control's bitmap), each under its
// tag. A tag's search starts at its home slot (the exclusive-or of its four
// bytes, modulo N) and goes round the table once. The table holds at most N
// attachments and deletes the owned ones when it is destroyed.
template <int N> class YAttachmentTable
{
    static_assert(N > 0);

public:
    YAttachmentTable() noexcept = default;
    YAttachmentTable(const YAttachmentTable&) = delete;
    YAttachmentTable& operator=(const YAttachmentTable&) = delete;
    ~YAttachmentTable() { Clear(); }

    static int32_t HomeSlot(uint32_t tag) noexcept
    {
        uint32_t folded = (tag ^ tag >> 8 ^ tag >> 16 ^ tag >> 24) & 0xFF;
        return static_cast<int32_t>(folded % N);
    }

    // The object attached under the tag, or null.
    YObject* Find(uint32_t tag) const noexcept
    {
        int32_t slot = tag == YAttachmentSlot::Free ? -1 : FindSlot(tag);
        return slot < 0 ? nullptr : m_slots[slot].object;
    }

    // Attaches the object under the tag, replacing (and, when owned, deleting)
    // what the tag held; mode Owned gives the object to the table. False when
    // every slot holds another tag: the object then stays the caller's.
    bool Attach(uint32_t tag, YObject* object, int32_t mode) noexcept
    {
        if (tag == YAttachmentSlot::Free)
            return false;
        int32_t slot = FindSlot(tag);
        if (slot < 0)
            slot = FindSlot(YAttachmentSlot::Free, HomeSlot(tag));
        if (slot < 0)
            return false;
        YAttachmentSlot& entry = m_slots[slot];
        if (entry.object != object)
            entry.Release();
        entry.tag = tag;
        entry.mode = mode;
        entry.object = object;
        return true;
    }

    // Stores a plain value under the tag (mode Plain), replacing what the tag held;
    // false when every slot holds another tag.
    bool AttachValue(uint32_t tag, int64_t value) noexcept
    {
        if (!Attach(tag, nullptr, YAttachmentSlot::Plain))
            return false;
        m_slots[FindSlot(tag)].value = value;
        return true;
    }

    // The value stored under the tag; false when the tag holds none.
    bool FindValue(uint32_t tag, int64_t& value) const noexcept
    {
        int32_t slot = tag == YAttachmentSlot::Free ? -1 : FindSlot(tag);
        if (slot < 0 || m_slots[slot].object != nullptr)
            return false;
        value = m_slots[slot].value;
        return true;
    }

    // Frees the tag's slot, deleting an owned object; an absent tag is ignored.
    void Remove(uint32_t tag) noexcept
    {
        int32_t slot = tag == YAttachmentSlot::Free ? -1 : FindSlot(tag);
        if (slot >= 0)
            m_slots[slot].Release();
    }

    // Frees every slot in use.
    void Clear() noexcept
    {
        for (YAttachmentSlot& slot : m_slots)
        {
            if (slot.tag != YAttachmentSlot::Free)
                slot.Release();
        }
    }

    const YAttachmentSlot& Slot(int32_t index) const noexcept { return m_slots[index]; }

private:
    // The first slot holding the tag, searched from the start slot (the tag's
    // home unless given) round the table.
    int32_t FindSlot(uint32_t tag) const noexcept { return FindSlot(tag, HomeSlot(tag)); }
    int32_t FindSlot(uint32_t tag, int32_t home) const noexcept
    {
        for (int32_t i = 0; i < N; ++i)
        {
            int32_t slot = (home + i) % N;
            if (m_slots[slot].tag == tag)
                return slot;
        }
        return -1;
    }

    YAttachmentSlot m_slots[N];
};
