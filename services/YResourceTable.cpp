/*
 * Loads, searches and saves a container of named byte blocks. Both loaders empty the table, read
 * the header, parse the description into the table's own XML item and set the data area, from
 * which BuildEntries makes the entries. Entries point into the data area and the description
 * instead of copying them, so all of these live and go together. Lookups use a sorted index that
 * is rebuilt whenever the entries are.
 */
#include "services/YResourceTable.h"

#include <algorithm>
#include <memory>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YMemory.h"
#include "foundation/YSortedList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"

namespace
{
uint32_t ReadWord(YStream& source)
{
    uint8_t bytes[4];
    if (source.Read(bytes, 4) != 4)
        YThrowStreamReadError();
    // Least significant byte first: 2C 01 00 00 gives 300. The top byte is widened to unsigned
    // before the shift, since 0x80 or more moved up 24 bits does not fit a signed int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteWord(YStream& target, uint32_t word)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                        static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    target.Write(bytes, 4);
}

// Reads exactly count bytes into memory allocated with YAllocate, growing it as
// the data arrives, so that a length beyond the data allocates no more than the
// data there is. A short read throws the stream read error.
uint8_t* ReadExactly(YStream& source, int32_t count)
{
    constexpr int32_t Piece = 65536;
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t filled = 0;
    try
    {
        while (filled < count)
        {
            int32_t wanted = count - filled < Piece ? count - filled : Piece;
            if (filled + wanted > capacity)
            {
                // Doubled in 64 bits, because twice a capacity above 2^30 overflows 32. For a
                // count of 200000 the block grows to 65536, 131072 and then 200000 bytes.
                int64_t grown = capacity == 0 ? Piece : 2 * static_cast<int64_t>(capacity);
                capacity = static_cast<int32_t>(grown < count ? grown : count);
                data = static_cast<uint8_t*>(YReallocate(data, static_cast<uint64_t>(capacity)));
            }
            int32_t got = source.Read(data + filled, wanted);
            // A short read only goes round the loop again; zero or a negative answer means that
            // nothing more comes.
            if (got < 1)
                YThrowStreamReadError();
            filled += got;
        }
    }
    catch (...)
    {
        if (data != nullptr)
            YFree(data);
        throw;
    }
    // The caller owns the block. It is null when count is 0, as nothing was allocated.
    return data;
}

// A number attribute of a resource element: entirely decimal digits within
// 0..limit. Anything else (a sign, blanks, another base, an exponent, nothing, a
// number beyond the limit) throws the stream read error, so that a damaged table
// does not load with wrong ranges.
int64_t ReadNumber(const YString& text, int64_t limit)
{
    int64_t value = 0;
    if (!YStringConversion::ParseDecimal(text, limit, value))
        YThrowStreamReadError();
    return value;
}

int64_t ReadRange(const YXMLItem& element, const char* name, int64_t limit)
{
    return ReadNumber(element.GetRequiredAttribute(YString::FromLiteral(name)), limit);
}
} // namespace

YStream& YResource::GetReader()
{
    // Each call starts over. An entry has one read position, so a second call also moves a reader
    // handed out earlier.
    data.Seek(0, YSeekFromStart);
    if (compressed == 0)
        return data;
    inflater.Open(&data, false, 100);
    return inflater;
}

YResourceTable::YResourceTable() = default;

YResourceTable::~YResourceTable()
{
    Clear();
}

void YResourceTable::Clear()
{
    // The index goes first because it points at the entries, and the entries before the
    // description and data area they refer to.
    m_byId.clear();
    m_entries.Clear();
    SetText(YString());
    DeleteSubItems();
    while (GetAttributes().Count() > 0)
        RemoveAttribute(GetAttributes()[0]->name);
    // A borrowed area belongs to the memory of the stream given to LoadFromMemory and must not be
    // freed here.
    if (m_dataArea != nullptr && !m_dataBorrowed)
        YFree(m_dataArea);
    m_dataArea = nullptr;
    m_dataSize = 0;
    m_dataBorrowed = false;
}

void YResourceTable::ReadHeader(YStream& source, int32_t& descriptionSize, int32_t& dataSize)
{
    ReadWord(source);
    uint32_t d = ReadWord(source);
    uint32_t n = ReadWord(source);
    // Lengths of a signed 32-bit count at most; longer ones cannot be read.
    if (d > 0x7FFFFFFFu || n > 0x7FFFFFFFu)
        YThrowStreamReadError();
    descriptionSize = static_cast<int32_t>(d);
    dataSize = static_cast<int32_t>(n);
}

void YResourceTable::Load(YStream& source)
{
    Clear();
    int32_t descriptionSize;
    int32_t dataSize;
    ReadHeader(source, descriptionSize, dataSize);
    {
        // The stream takes over the bytes read: no second copy of the description.
        YMemoryStream text;
        text.SetSharedBuffer(
            YSharedMemoryBlock::Adopt(ReadExactly(source, descriptionSize), descriptionSize));
        ReadCompressed(text);
    }
    // If this read throws, the area is still null and its size 0 from Clear, so the table has a
    // description but no entries.
    m_dataArea = ReadExactly(source, dataSize);
    m_dataSize = dataSize;
    m_dataBorrowed = false;
    BuildEntries();
}

void YResourceTable::LoadFromMemory(YMemoryStream& source)
{
    Clear();
    int32_t descriptionSize;
    int32_t dataSize;
    ReadHeader(source, descriptionSize, dataSize);
    int64_t available = source.GetSize() - source.GetPosition();
    // The second test runs only when the description fits, so the difference is not negative. With
    // 100 bytes left, a description of 60 and data of 50 are refused, as 50 exceeds 40.
    if (descriptionSize > available || dataSize > available - descriptionSize)
        YThrowStreamReadError();
    {
        YMemoryStream text;
        text.Attach(source.GetCurrentData(), descriptionSize);
        ReadCompressed(text);
    }
    // The description was parsed through a stream of its own, so the source still stands at its
    // start and has to be moved on to the data area.
    source.Seek(descriptionSize, YSeekFromCurrent);
    m_dataArea = source.GetCurrentData();
    m_dataSize = dataSize;
    m_dataBorrowed = true;
    BuildEntries();
}

void YResourceTable::BuildEntries()
{
    // A description without this item gets an empty one, and the table loads with no entries.
    YXMLItem* resources = GetOrAddSubItem("resources");
    try
    {
        for (int32_t i = 0; i < resources->GetSubItemCount(); ++i)
        {
            YXMLItem* element = resources->GetSubItem(i);
            if (YStringConversion::CompareNoCase(element->GetName(), 0, "resource", 0, 8) != 0)
                continue;
            std::unique_ptr<YResource> entry(new YResource);
            entry->id = element->GetRequiredAttribute("id");
            entry->element = element;
            entry->compressed =
                static_cast<uint8_t>(ReadNumber(element->GetAttribute("compressed", "0"), 255));
            int64_t offset = ReadRange(*element, "offset", m_dataSize);
            // The size is limited to what the offset leaves: in an area of 100 bytes, offset 80
            // allows at most 20. The end of a resource therefore stays within the area, and both
            // numbers fit 32 bits.
            int64_t size = ReadRange(*element, "size", m_dataSize - offset);
            entry->data.Attach(m_dataArea + offset, static_cast<int32_t>(size));
            m_entries.Add(entry.get());
            // Given up only after the list has taken the entry, so that an exception before this
            // point still frees it.
            entry.release();
        }
    }
    catch (...)
    {
        // The entries read before a damaged one stay, and are found like the others.
        IndexEntries();
        throw;
    }
    IndexEntries();
}

void YResourceTable::IndexEntries()
{
    m_byId.assign(m_entries.begin(), m_entries.end());
    // The stable sort keeps equal ids in document order, which is what makes FindEntry return the
    // first of them.
    std::stable_sort(m_byId.begin(), m_byId.end(),
                     [](const YResource* a, const YResource* b)
                     { return YSortedList::CompareNames(a->id, b->id) < 0; });
}

YResource* YResourceTable::FindEntry(const YString& name)
{
    // This must compare in the same way as the sort in IndexEntries, or the binary search misses
    // entries.
    auto found = std::lower_bound(m_byId.begin(), m_byId.end(), name,
                                  [](const YResource* entry, const YString& id)
                                  { return YSortedList::CompareNames(entry->id, id) < 0; });
    // The search stops at the first id not less than the name, which may be a greater one, so
    // equality is tested separately.
    if (found == m_byId.end() || YSortedList::CompareNames((*found)->id, name) != 0)
        return nullptr;
    (*found)->data.Seek(0, YSeekFromStart);
    // The table keeps ownership; the pointer is valid until the next Clear or load.
    return *found;
}

YResource* YResourceTable::Find(const YString& name)
{
    if (YResource* entry = FindEntry(name))
        return entry;
    throw YException(
        YFormat(YTranslate("Cannot find requested resource ({0}).")).Arg(name).ToString());
}

void YResourceTable::Save(YStream& target)
{
    // Built in memory first because its length has to be written ahead of it. The data area
    // follows unchanged, so the offsets in the description still hold.
    YMemoryStream description;
    WriteCompressed(description, "utf-8");
    WriteWord(target, 0);
    WriteWord(target, static_cast<uint32_t>(description.GetSize()));
    WriteWord(target, static_cast<uint32_t>(m_dataSize));
    description.Seek(0, YSeekFromStart);
    YCopyStream(description, target);
    target.Write(m_dataArea, m_dataSize);
}
