#pragma once

#include <cstdint>
#include <memory>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

// A dictionary from (text, context) pairs to translated texts, through which
// YTranslate shows messages in another language. Texts and contexts compare
// ignoring case and accents. At most one table is installed for the process;
// nothing in this system installs one, so every message is shown as written.
class YTranslationTable
{
public:
    struct Entry
    {
        YString text;
        YString context;
        YString translation;
    };

    static constexpr int32_t BucketCount = 256;

    YTranslationTable() = default;
    YTranslationTable(const YTranslationTable&) = delete;
    YTranslationTable& operator=(const YTranslationTable&) = delete;
    // Deletes every entry and the owned object.
    ~YTranslationTable();

    // Adds the translation of the pair, or replaces the one the table has.
    void Add(const YString& text, const YString& context, const YString& translation);
    // The translation of the pair, or the text itself when the table has none.
    YString Translate(const YString& text, const YString& context) const;
    // The index of the entry for the pair in first..last of a bucket, or -1.
    int32_t FindEntry(int32_t bucket, int32_t first, int32_t last, const YString& text,
                      const YString& context) const;
    // The bucket of a pair: the low 8 bits of the texts' case-insensitive hashes.
    static int32_t BucketOf(const YString& text, const YString& context);

    // An object that lives and dies with the table, such as the data it was read from.
    void SetOwnedObject(std::unique_ptr<YObject> object) { m_owned = std::move(object); }

    // Installs the table for YTranslate, which owns it from then on; a table
    // installed before is deleted. Install before other threads translate.
    static void Install(std::unique_ptr<YTranslationTable> table);
    // The installed table, or null.
    static const YTranslationTable* Installed() noexcept;
    // Deletes the installed table (at unload); YTranslate then returns texts unchanged.
    static void DeleteInstalled();

private:
    // Each bucket is sorted by text, then by context.
    YList<Entry, 2> m_buckets[BucketCount];
    std::unique_ptr<YObject> m_owned;
};
