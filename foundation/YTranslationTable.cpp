/*
 * Maps a text and its context to a translation through hash buckets of sorted entries. Adding and
 * translating choose the bucket and search it in the same way, so both depend on one hash and one
 * comparison. The installed table sits in an atomic pointer that owns it.
 */
#include "foundation/YTranslationTable.h"

#include <atomic>

#include "foundation/YFindSorted.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

namespace
{
std::atomic<YTranslationTable*> s_installed{nullptr};

int32_t ComparePair(const YTranslationTable::Entry& entry, const YString& text,
                    const YString& context)
{
    // The context decides only between entries whose texts compare equal.
    int32_t c = YStringConversion::CompareNoCase(entry.text, 0, text, 0, YCompareWhole);
    return c != 0 ? c
                  : YStringConversion::CompareNoCase(entry.context, 0, context, 0, YCompareWhole);
}
} // namespace

YTranslationTable::~YTranslationTable() = default;

int32_t YTranslationTable::BucketOf(const YString& text, const YString& context)
{
    // The exclusive or is symmetric, so a pair and its swapped form share a bucket; ComparePair
    // tells them apart.
    return static_cast<int32_t>((text.HashNoCase() ^ context.HashNoCase()) & 0xFF);
}

void YTranslationTable::Add(const YString& text, const YString& context, const YString& translation)
{
    int32_t index = BucketOf(text, context);
    YList<Entry, 2>& bucket = m_buckets[index];
    // For an empty bucket the range is 0 to -1, which holds no index.
    int32_t found = FindEntry(index, 0, bucket.Count() - 1, text, context);
    if (found >= 0)
    {
        bucket[found]->translation = translation;
        return;
    }
    auto entry = std::make_unique<Entry>(Entry{text, context, translation});
    // Sorts with the comparison that FindEntry searches by; a different order here would make
    // entries impossible to find.
    bucket.InsertSorted(entry.get(), [](const Entry* a, const Entry* b)
                        { return ComparePair(*a, b->text, b->context); });
    // Ownership passes to the bucket only after the insertion, so an exception there still frees
    // the entry.
    entry.release();
}

int32_t YTranslationTable::FindEntry(int32_t bucket, int32_t first, int32_t last,
                                     const YString& text, const YString& context) const
{
    const YList<Entry, 2>& entries = m_buckets[bucket];
    return YFindSorted(first, last,
                       [&](int32_t index) { return ComparePair(*entries[index], text, context); });
}

YString YTranslationTable::Translate(const YString& text, const YString& context) const
{
    int32_t bucket = BucketOf(text, context);
    int32_t found = FindEntry(bucket, 0, m_buckets[bucket].Count() - 1, text, context);
    return found >= 0 ? m_buckets[bucket][found]->translation : text;
}

void YTranslationTable::Install(std::unique_ptr<YTranslationTable> table)
{
    // The exchange publishes the new table's contents to threads that load the pointer with
    // acquire, and returns the old table for deletion; deleting null does nothing.
    delete s_installed.exchange(table.release(), std::memory_order_acq_rel);
}

const YTranslationTable* YTranslationTable::Installed() noexcept
{
    return s_installed.load(std::memory_order_acquire);
}

void YTranslationTable::DeleteInstalled()
{
    Install(nullptr);
}
