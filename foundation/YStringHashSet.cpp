/*
 * Keeps names in buckets chosen by a case-blind hash, so insertion and lookup compare lowered
 * names within a single bucket; it also holds one object that it deletes in mode Owned.
 */
#include "foundation/YStringHashSet.h"

#include "foundation/YStringConversion.h"

int32_t YStringHashSet::IndexIn(const YStringList& bucket, const YString& name) const
{
    const YString lowered = YStringConversion::ToLower(name);
    for (int32_t i = 0; i < bucket.Count(); ++i)
    {
        if (YStringConversion::ToLower(bucket[i]) == lowered)
            return i;
    }
    return -1;
}

bool YStringHashSet::Insert(const YString& name)
{
    YStringList& bucket = m_buckets[BucketOf(name)];
    if (IndexIn(bucket, name) >= 0)
        return false;
    bucket.Add(name);
    ++m_count;
    return true;
}

bool YStringHashSet::Contains(const YString& name) const
{
    return IndexIn(m_buckets[BucketOf(name)], name) >= 0;
}

void YStringHashSet::SetObject(YObject* object, int32_t mode) noexcept
{
    // Handing over the object already held must not delete it, since the same pointer is stored
    // next.
    if (m_mode == Owned && m_object != object)
        delete m_object;
    m_object = object;
    m_mode = mode;
}

void YStringHashSet::Destroy() noexcept
{
    for (YStringList& bucket : m_buckets)
        bucket.Clear();
    m_count = 0;
    if (m_mode == Owned)
        delete m_object;
    m_object = nullptr;
    // With the mode back at 0, a later Destroy, such as the destructor's, deletes no object.
    m_mode = 0;
}
