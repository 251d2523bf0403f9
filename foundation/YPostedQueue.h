#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The first-in first-out list of posted records: taking the oldest costs the same however many
// wait behind it, and the room stays once grown, so that a thread posting at a steady rate stops
// allocating. The owner guards it (with the event lock).
template <typename T> class YPostedQueue
{
public:
    bool IsEmpty() const noexcept { return m_front == m_items.size(); }
    size_t Count() const noexcept { return m_items.size() - m_front; }

    void Push(const T& item) { m_items.push_back(item); }
    // Room for count more records than wait now, so that they are pushed without allocating.
    void Reserve(size_t count) { m_items.reserve(m_items.size() + count); }
    // Whether one more record fits into the room made, without allocating.
    bool HasRoom() const noexcept { return m_items.size() < m_items.capacity(); }
    T& Back() { return m_items.back(); }
    // Takes back the record pushed last.
    void PopBack()
    {
        m_items.pop_back();
        if (IsEmpty())
            Clear();
    }

    // Takes out the oldest record; the queue must not be empty.
    T TakeFront()
    {
        T item = std::move(m_items[m_front]);
        ++m_front;
        // The records taken are dropped once they are as many as those left: each record is
        // moved once more at the most on average.
        if (IsEmpty())
            Clear();
        else if (m_front * 2 >= m_items.size())
        {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_front));
            m_front = 0;
        }
        return item;
    }

    void Clear() noexcept
    {
        m_items.clear();
        m_front = 0;
    }

    // Drops every waiting record equal to the one given.
    void Remove(const T& item)
    {
        m_items.erase(std::remove(m_items.begin() + static_cast<std::ptrdiff_t>(m_front),
                                  m_items.end(), item),
                      m_items.end());
        if (IsEmpty())
            Clear();
    }

private:
    std::vector<T> m_items;
    size_t m_front = 0; // m_items before it were taken already
};
