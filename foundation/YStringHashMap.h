#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/YNamedRecordList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

// The string-keyed hash map of the registries and name lookups: a fixed number of
// buckets (a power of two), each a list of (name, value) records sorted by name.
// A name's bucket is its YString::HashName, so names that the comparisons find
// equal (ignoring case and accents) always share a bucket; a lookup hashes once
// and halves one short bucket. The map has no lock: fill it before other threads
// read it.
//
// When T is a pointer, the map can own what the values point to (OwnValues) and
// deletes them when destroyed. An owned object of any kind can be attached to be
// deleted with the map (SetOwnedObject).
template <typename T, int BucketCount = 32> class YStringHashMap
{
    static_assert(BucketCount > 0 && (BucketCount & (BucketCount - 1)) == 0,
                  "the bucket count is a power of two");

public:
    using Record = YNamedRecord<T>;

    YStringHashMap() = default;
    YStringHashMap(const YStringHashMap&) = delete;
    YStringHashMap& operator=(const YStringHashMap&) = delete;
    ~YStringHashMap() { Destroy(); }

    static int32_t BucketOf(const YString& name)
    {
        return static_cast<int32_t>(name.HashName() & (BucketCount - 1));
    }

    // Adds the entry before the first one in its bucket whose name is not smaller:
    // a name inserted twice gives two entries, the later one first.
    void Insert(const YString& name, T value)
    {
        m_buckets[BucketOf(name)].InsertSorted(Record{name, value});
        ++m_count;
    }

    // The entry with that name, or null.
    const Record* Find(const YString& name) const
    {
        const YNamedRecordListT<T>& bucket = m_buckets[BucketOf(name)];
        int32_t index = bucket.FindSorted(0, bucket.Count() - 1, name);
        return index < 0 ? nullptr : &bucket[index];
    }
    // The value of the entry with that name, or the fallback.
    T FindValue(const YString& name, T fallback = T{}) const
    {
        const Record* record = Find(name);
        return record != nullptr ? record->value : fallback;
    }

    int32_t Count() const noexcept { return m_count; }
    const YNamedRecordListT<T>& Bucket(int32_t index) const { return m_buckets[index]; }

    // The map deletes the objects its pointer values point to.
    void OwnValues() noexcept requires std::is_pointer_v<T> { m_ownsValues = true; }
    // An object deleted with the map; a previous one is deleted at once.
    void SetOwnedObject(YObject* object)
    {
        delete m_ownedObject;
        m_ownedObject = object;
    }

    // Releases every entry (and the owned values and object), frees the buckets'
    // arrays; the map is empty afterwards and can be filled again.
    void Destroy() noexcept
    {
        for (YNamedRecordListT<T>& bucket : m_buckets)
        {
            if constexpr (std::is_pointer_v<T>)
            {
                if (m_ownsValues)
                {
                    for (Record& record : bucket)
                        delete record.value;
                }
            }
            bucket.FreeStorage();
        }
        m_count = 0;
        m_ownsValues = false;
        delete m_ownedObject;
        m_ownedObject = nullptr;
    }

private:
    YNamedRecordListT<T> m_buckets[BucketCount];
    int32_t m_count = 0;
    bool m_ownsValues = false;
    YObject* m_ownedObject = nullptr;
};
