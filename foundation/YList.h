#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/YException.h"
#include "foundation/YFindSorted.h"
#include "foundation/YMemory.h"
#include "foundation/YRelocatable.h"
#include "foundation/YSort.h"
#include "foundation/YTranslate.h"

// The capacity a list keeps for a count: 0, 1, 2, then the smallest power of two
// that holds the count, so it never exceeds twice the count.
inline int32_t YListCapacityFor(int32_t count)
{
    if (count <= 2)
        return count > 0 ? count : 0;
    uint32_t c = static_cast<uint32_t>(count) - 1;
    c |= c >> 1;
    c |= c >> 2;
    c |= c >> 4;
    c |= c >> 8;
    c |= c >> 16;
    return static_cast<int32_t>(c + 1);
}

// The growable array under every list of the framework: capacity, slot array,
// count. The array grows to the capacity for the count on insertion and shrinks
// to it on removal; slots are moved as bytes, in one block move. Removing at an
// index outside the list throws "Index out of range."; other accesses are not
// checked. Lists are copied only by an explicit Assign.
template <typename Slot> class YListBase
{
    static_assert(YIsRelocatableV<Slot>,
                  "list slots move as bytes: specialise YIsRelocatable for the element type");

public:
    YListBase(const YListBase&) = delete;
    YListBase& operator=(const YListBase&) = delete;

    int32_t Count() const noexcept { return m_count; }
    int32_t Capacity() const noexcept { return m_capacity; }
    bool IsEmpty() const noexcept { return m_count == 0; }
    Slot* Items() noexcept { return m_items; }
    const Slot* Items() const noexcept { return m_items; }
    Slot& operator[](int32_t index) noexcept { return m_items[index]; }
    const Slot& operator[](int32_t index) const noexcept { return m_items[index]; }
    Slot* begin() noexcept { return m_items; }
    Slot* end() noexcept { return m_items + m_count; }
    const Slot* begin() const noexcept { return m_items; }
    const Slot* end() const noexcept { return m_items + m_count; }

    // Appends the value at index count.
    void Add(Slot value) { InsertAt(m_count, std::move(value)); }

    // Inserts before the slot at index, clipped to 0..count; returns the index used.
    int32_t InsertAt(int32_t index, Slot value)
    {
        index = index < 0 ? 0 : (index > m_count ? m_count : index);
        Grow(m_count + 1);
        MoveSlots(index + 1, index, m_count - index);
        new (m_items + index) Slot(std::move(value));
        ++m_count;
        return index;
    }

    // Inserts before the first element e with compare(e, value) >= 0, so after
    // all smaller ones and before equal ones; returns the index. The list is
    // sorted by compare: the place is found by binary search.
    template <typename Compare> int32_t InsertSorted(Slot value, Compare compare)
    {
        int32_t index = YFindSortedInsertion(0, m_count - 1,
                                             [&](int32_t i) { return compare(m_items[i], value); });
        return InsertAt(index, std::move(value));
    }

    // Removes the slot; a value is destroyed, a pointer's element is left alone.
    void RemoveAt(int32_t index)
    {
        CheckIndex(index);
        m_items[index].~Slot();
        --m_count;
        MoveSlots(index, index + 1, m_count - index);
        Reallocate(YListCapacityFor(m_count));
    }

    // Takes the element at from (held to 0..count-1) out and puts it in at to
    // (held to the same range); the elements between shift one place toward from.
    void Move(int32_t from, int32_t to) noexcept
    {
        if (m_count == 0)
            return;
        from = from < 0 ? 0 : (from >= m_count ? m_count - 1 : from);
        to = to < 0 ? 0 : (to >= m_count ? m_count - 1 : to);
        if (from == to)
            return;
        alignas(Slot) unsigned char held[sizeof(Slot)];
        std::memcpy(static_cast<void*>(held), static_cast<const void*>(m_items + from), sizeof(Slot));
        if (from < to)
            MoveSlots(from, from + 1, to - from);
        else
            MoveSlots(to + 1, to, from - to);
        std::memcpy(static_cast<void*>(m_items + to), static_cast<const void*>(held), sizeof(Slot));
    }

    // A larger count appends value-initialised slots; a smaller one (clamped at 0)
    // destroys the slots behind it.
    void SetCount(int32_t count)
    {
        count = count > 0 ? count : 0;
        if (count > m_count)
        {
            Grow(count);
            for (int32_t i = m_count; i < count; ++i)
                new (m_items + i) Slot();
        }
        else
        {
            DestroySlots(count, m_count);
            Reallocate(YListCapacityFor(count));
        }
        m_count = count;
    }

    // Destroys the values and frees the array; capacity and count become 0.
    void FreeStorage() noexcept
    {
        DestroySlots(0, m_count);
        m_count = 0;
        FreeArray();
    }

    template <typename Compare> void QuickSort(int32_t first, int32_t last, Compare compare)
    {
        YQuickSort(m_items, first, last, compare);
    }

    // keyOf(slot) gives the float key; keys within 1e-20 of each other are equal.
    template <typename KeyOf> void QuickSortByFloatKey(int32_t first, int32_t last, KeyOf keyOf)
    {
        YQuickSort(m_items, first, last,
                   [&keyOf](const Slot& a, const Slot& b)
                   { return YCompareFloatKeys(keyOf(a), keyOf(b)); });
    }

    template <typename Compare> void BubbleSort(Compare compare)
    {
        YBubbleSort(m_items, m_count, compare);
    }

    // Sorts all slots in O(n log n) into the order the bubble sort gives: a slot
    // goes before an earlier one only when compare(earlier, later) > 0, so slots
    // that compare equal keep their order. It may allocate a work buffer.
    template <typename Compare> void StableSort(Compare compare)
    {
        std::stable_sort(begin(), end(),
                         [&compare](const Slot& a, const Slot& b) { return compare(b, a) > 0; });
    }

protected:
    YListBase() noexcept = default;
    YListBase(YListBase&& other) noexcept
        : m_capacity(other.m_capacity), m_items(other.m_items), m_count(other.m_count)
    {
        other.m_capacity = 0;
        other.m_items = nullptr;
        other.m_count = 0;
    }
    ~YListBase() { FreeStorage(); }

    void CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= m_count)
            YThrowIndexOutOfRange();
    }

    // Replaces the content by copies of the other list's slots, made by copy.
    template <typename Copy> void CopyFrom(const YListBase& other, Copy copy)
    {
        FreeStorage();
        Reallocate(YListCapacityFor(other.m_count));
        for (; m_count < other.m_count; ++m_count)
            new (m_items + m_count) Slot(copy(other.m_items[m_count]));
    }

    void FreeArray() noexcept
    {
        if (m_items != nullptr)
            YFree(m_items);
        m_items = nullptr;
        m_capacity = 0;
    }

    int32_t m_capacity = 0;
    Slot* m_items = nullptr;
    int32_t m_count = 0;

private:
    void Grow(int32_t count)
    {
        // Capacities above 2^30 slots have no signed 32-bit form.
        if (count > (1 << 30))
            throw YException(YTranslate("Out of memory."));
        int32_t wanted = YListCapacityFor(count);
        if (wanted > m_capacity)
            Reallocate(wanted);
    }

    void Reallocate(int32_t capacity)
    {
        if (capacity == m_capacity)
            return;
        if (capacity == 0)
        {
            FreeArray();
            return;
        }
        m_items = static_cast<Slot*>(
            YReallocate(m_items, static_cast<uint64_t>(capacity) * sizeof(Slot)));
        m_capacity = capacity;
    }

    void MoveSlots(int32_t to, int32_t from, int32_t count) noexcept
    {
        if (count > 0)
            std::memmove(static_cast<void*>(m_items + to), static_cast<const void*>(m_items + from),
                         static_cast<size_t>(count) * sizeof(Slot));
    }

    void DestroySlots(int32_t from, int32_t to) noexcept
    {
        if constexpr (!std::is_trivially_destructible_v<Slot>)
        {
            for (int32_t i = from; i < to; ++i)
                m_items[i].~Slot();
        }
    }
};

// A list of values, or of pointers it does not own (YList<T*>): it never deletes
// what a pointer points to, except through FreeAll.
template <typename T, int Storage = 0> class YList : public YListBase<T>
{
public:
    YList() noexcept = default;
    YList(YList&&) noexcept = default;

    // Replaces the content by copies of the other list's values.
    YList& Assign(const YList& other)
    {
        if (this != &other)
            this->CopyFrom(other, [](const T& value) -> const T& { return value; });
        return *this;
    }

    // Deletes every non-null element (plain records without a destructor of their
    // own), then frees the array.
    void FreeAll() noexcept requires std::is_pointer_v<T>
    {
        static_assert(std::is_trivially_destructible_v<std::remove_pointer_t<T>>);
        for (T element : *this)
            delete element;
        this->m_count = 0;
        this->FreeArray();
    }

    // Asks every control of a list of controls to repaint (null entries are skipped).
    void InvalidateAll() const requires std::is_pointer_v<T> && requires(T item)
    {
        item->Invalidate();
    }
    {
        for (T element : *this)
        {
            if (element != nullptr)
                element->Invalidate();
        }
    }
};

// A list of pointers to elements it owns: removing and clearing delete the
// element unless the caller keeps it, and the destructor deletes them all. A slot
// may hold null; deleting skips it.
template <typename T> class YList<T, 2> : public YListBase<T*>
{
public:
    YList() noexcept = default;
    YList(YList&&) noexcept = default;
    ~YList() { Clear(false); }

    void RemoveAt(int32_t index, bool keep = false)
    {
        this->CheckIndex(index);
        if (!keep)
            delete this->m_items[index];
        YListBase<T*>::RemoveAt(index);
    }

    // Deletes every element unless keep is set, frees the array; capacity and
    // count become 0.
    void Clear(bool keep = false) noexcept
    {
        if (!keep)
        {
            for (T* element : *this)
                delete element;
        }
        this->m_count = 0;
        this->FreeArray();
    }
    void DeleteAll(bool keep = false) noexcept { Clear(keep); }

    // Moves the source's elements behind this list's ones, in their order; the
    // source is left empty without deleting them. An empty list takes the
    // source's array as it is.
    void TakeOver(YList& source)
    {
        if (this == &source)
            return;
        if (this->m_count == 0)
        {
            this->FreeArray();
            std::swap(this->m_capacity, source.m_capacity);
            std::swap(this->m_items, source.m_items);
            std::swap(this->m_count, source.m_count);
            return;
        }
        for (T* element : source)
            this->Add(element);
        source.Clear(true);
    }

    // Deletes the own elements and fills the list with fresh copies of the other
    // list's elements: polymorphic elements copy themselves through Clone.
    YList& Assign(const YList& other)
    {
        if (this != &other)
        {
            Clear(false);
            this->CopyFrom(other, CopyOf);
        }
        return *this;
    }

    // Appends fresh copies of the other list's elements, in their order; the
    // list may be its own source.
    YList& AppendCopies(const YList& other)
    {
        const int32_t count = other.Count();
        for (int32_t i = 0; i < count; ++i)
        {
            T* copy = CopyOf(other[i]);
            try
            {
                this->Add(copy);
            }
            catch (...)
            {
                delete copy;
                throw;
            }
        }
        return *this;
    }

private:
    static T* CopyOf(T* element)
    {
        if (element == nullptr)
            return nullptr;
        if constexpr (requires { element->Clone(); })
            return element->Clone();
        else
            return new T(*element);
    }
};
