#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "foundation/YStringList.h"

// A set of names that ignores the case of A to Z (accents count): 32 buckets of
// texts picked by YString::HashNoCase. The preset code collects names in it to
// find which presets a tree already holds. An object can be handed to the set to
// be deleted with it (mode Owned).
class YStringHashSet
{
public:
    static constexpr int32_t BucketCount = 32;
    static constexpr int32_t Owned = 2;

    YStringHashSet() noexcept = default;
    YStringHashSet(const YStringHashSet&) = delete;
    YStringHashSet& operator=(const YStringHashSet&) = delete;
    ~YStringHashSet() { Destroy(); }

    // Adds the name unless the set holds it already; true when it was added.
    bool Insert(const YString& name);
    bool Contains(const YString& name) const;
    int32_t Count() const noexcept { return m_count; }
    const YStringList& Bucket(int32_t index) const noexcept { return m_buckets[index]; }

    // An object deleted with the set in mode Owned; a previous owned one is
    // deleted at once.
    void SetObject(YObject* object, int32_t mode) noexcept;

    // Releases every name and frees the buckets' arrays, deletes an owned
    // object; the set is empty afterwards and can be filled again.
    void Destroy() noexcept;

    static int32_t BucketOf(const YString& name) noexcept
    {
        return static_cast<int32_t>(name.HashNoCase() & (BucketCount - 1));
    }

private:
    int32_t IndexIn(const YStringList& bucket, const YString& name) const;

    YStringList m_buckets[BucketCount];
    int32_t m_count = 0;
    int32_t m_mode = 0;
    YObject* m_object = nullptr;
};
