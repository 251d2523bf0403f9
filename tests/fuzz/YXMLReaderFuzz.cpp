// The settings reader: plain documents, compressed ones (the input itself, and
// the input deflated first so that the parser sees it whole) and trees kept as
// hex text. A tree that loads and is written, in either layout, compressed or as
// hex text, reads back as the same tree, up to what the writer cannot carry.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YSortedList.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "services/YZLibStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzSettingsText.h"

namespace
{
// An element text as it reads back: the reader trims it and folds runs of spaces
// that stand in the document as they are.
std::u16string CarriedText(const YString& text)
{
    std::u16string carried = YFuzzCarried(text);
    std::u16string folded;
    for (char16_t c : carried)
    {
        if (c == u' ' && !folded.empty() && folded.back() == u' ')
            continue;
        folded += c;
    }
    size_t first = 0;
    while (first < folded.size() && folded[first] <= 32)
        ++first;
    size_t last = folded.size();
    while (last > first && folded[last - 1] <= 32)
        --last;
    return folded.substr(first, last - first);
}

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// The attributes in order, and as written: of the same exact name only the
// first (the one read last) is written. Lookups find the first of equal names,
// so the order matters and must survive the round trip.
Pairs AttributesOf(const YXMLItem& item, bool asWritten)
{
    Pairs pairs;
    const YXMLItem::AttributeList& attributes = item.GetAttributes();
    // The exact names of the run of equal names so far: a set, so that an
    // element of many equal names costs the check no quadratic time.
    std::set<std::u16string> run;
    for (int32_t i = 0; i < attributes.Count(); ++i)
    {
        const YAttribute* attribute = attributes[i];
        std::u16string name = Chars(attribute->name);
        if (i > 0 && YSortedList::CompareNames(attributes[i - 1]->name, attribute->name) != 0)
            run.clear();
        bool repeated = !run.insert(name).second;
        if (asWritten && repeated)
            continue;
        pairs.emplace_back(name,
                           asWritten ? YFuzzCarried(attribute->value) : Chars(attribute->value));
    }
    return pairs;
}

std::string Show(const Pairs& pairs)
{
    std::string shown;
    for (const auto& [name, value] : pairs)
        shown += " " + YFuzzShow(Heap(name)) + "=" + YFuzzShow(Heap(value));
    return shown;
}

void CheckSameTree(const YXMLItem& written, const YXMLItem& back)
{
    std::string where = YFuzzShow(written.GetName());
    Y_FUZZ_CHECK_TEXT(written.GetName() == back.GetName(), where.c_str());
    Y_FUZZ_CHECK_TEXT(
        CarriedText(written.GetText()) == Chars(back.GetText()),
        (where + ": " + YFuzzShow(written.GetText()) + " came back as " + YFuzzShow(back.GetText()))
            .c_str());
    Pairs expected = AttributesOf(written, true);
    Pairs actual = AttributesOf(back, false);
    Y_FUZZ_CHECK_TEXT(expected == actual,
                      (where + ": " + Show(expected) + " came back as " + Show(actual)).c_str());
    Y_FUZZ_CHECK_TEXT(written.GetSubItemCount() == back.GetSubItemCount(), where.c_str());
    for (int32_t i = 0; i < written.GetSubItemCount(); ++i)
        CheckSameTree(*written.GetSubItem(i), *back.GetSubItem(i));
}

// A stream holding the bytes, read from its start.
void Fill(YMemoryStream& stream, const void* data, size_t size)
{
    stream.Write(data, static_cast<int32_t>(size));
    stream.Seek(0, YSeekFromStart);
}

// A memory stream whose reads give a few bytes at a time.
class ShortReads final : public YMemoryStream
{
public:
    explicit ShortReads(int32_t piece) : m_piece(piece) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        return YMemoryStream::Read(buffer, std::min(count, m_piece));
    }

private:
    int32_t m_piece;
};

// The trees are the same, name for name and character for character.
void CheckIdentical(const YXMLItem& expected, const YXMLItem& actual)
{
    std::string where = YFuzzShow(expected.GetName());
    Y_FUZZ_CHECK_TEXT(expected.GetName() == actual.GetName(), where.c_str());
    Y_FUZZ_CHECK_TEXT(expected.GetText() == actual.GetText(), where.c_str());
    Y_FUZZ_CHECK_TEXT(AttributesOf(expected, false) == AttributesOf(actual, false), where.c_str());
    Y_FUZZ_CHECK_TEXT(expected.GetSubItemCount() == actual.GetSubItemCount(), where.c_str());
    for (int32_t i = 0; i < expected.GetSubItemCount(); ++i)
        CheckIdentical(*expected.GetSubItem(i), *actual.GetSubItem(i));
}

// Every way the tree is stored reads back as the tree. The writer refuses trees
// whose names are no XML names; nothing else of a loaded tree may fail.
void CheckRoundTrips(const YXMLItem& tree)
{
    for (bool compact : {false, true})
    {
        YMemoryStream document;
        try
        {
            tree.WriteToStream(document, compact, "utf-8");
        }
        catch (const YException&)
        {
            return;
        }
        document.Seek(0, YSeekFromStart);
        YXMLItem back;
        Y_FUZZ_CHECK(back.ReadFromStream(document));
        CheckSameTree(tree, back);
    }
    YMemoryStream compressed;
    tree.WriteCompressed(compressed, "utf-8");
    compressed.Seek(0, YSeekFromStart);
    YXMLItem back;
    back.ReadCompressed(compressed);
    CheckSameTree(tree, back);
    for (bool packed : {false, true})
    {
        YXMLItem holder("holder");
        holder.WriteTreeHex(tree, packed);
        YXMLItem fromHex;
        holder.ReadTreeHex(fromHex, packed);
        CheckSameTree(tree, fromHex);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t choice = input.TakeByte();
    YXMLItem tree;
    try
    {
        switch (choice % 5)
        {
        case 0: // a plain document, the same however its stream gives the bytes
        {
            YMemoryStream stream;
            Fill(stream, input.Data(), input.Size());
            if (!tree.ReadFromStream(stream))
                return 0;
            ShortReads pieces(1 + choice / 5 % 8);
            Fill(pieces, input.Data(), input.Size());
            YXMLItem again;
            bool readAgain = false;
            try
            {
                readAgain = again.ReadFromStream(pieces);
            }
            catch (const YException& e)
            {
                YFuzzFail("short reads read the document too", __FILE__, __LINE__,
                          YFuzzShow(e.GetMessage()).c_str());
            }
            Y_FUZZ_CHECK(readAgain);
            CheckIdentical(tree, again);
            break;
        }
        case 1: // compressed or not, as it comes
        {
            YMemoryStream stream;
            Fill(stream, input.Data(), input.Size());
            tree.ReadCompressed(stream);
            break;
        }
        case 2: // a document deflated, so that the inflating reader sees all of it
        {
            YMemoryStream packed;
            YZLibStream zlib;
            zlib.Open(&packed, true, 100);
            zlib.Write(input.Data(), input.Count());
            zlib.Finish();
            zlib.Close();
            packed.Seek(0, YSeekFromStart);
            tree.ReadCompressed(packed);
            break;
        }
        default: // hex text of a tree, plain or compressed
        {
            YXMLItem holder("holder");
            holder.SetText(input.RestAsText(false));
            holder.ReadTreeHex(tree, choice % 5 == 4);
            break;
        }
        }
    }
    catch (const YException&)
    {
        return 0;
    }
    if (tree.GetName().IsEmpty())
        return 0;
    CheckRoundTrips(tree);
    return 0;
}
