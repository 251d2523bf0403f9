#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "services/YZLibStream.h"

// One named block of bytes of a resource table. It reads the table's data area
// in place and never outlives its table.
class YResource
{
public:
    YString id;
    // The resource's bytes inside the table's data area.
    YMemoryStream data;
    // Opened over data by GetReader for a compressed resource.
    YZLibStream inflater;
    // Non-zero: the bytes are a zlib stream of the resource.
    uint8_t compressed = 0;
    // The resource's element in the table's description.
    YXMLItem* element = nullptr;

    // The stream of the resource's contents from their start: the inflater over
    // the bytes of a compressed resource, the bytes themselves otherwise.
    YStream& GetReader();
};

// Named blocks of bytes described by an XML document and kept together in one
// resource stream (the form of the built-in block and of ".yrf" files):
//
//     offset 0   4 bytes  a word readers skip (0)
//            4   4 bytes  D, the length of the description
//            8   4 bytes  N, the length of the data area
//           12   D bytes  the description, XML in UTF-8, plain or zlib-compressed
//       12 + D   N bytes  the data area
//
// The table itself is the description's root item. Every child of its
// "resources" item whose name begins with "resource" (ignoring case) is one
// resource: "id", and "offset" and "size" within the data area, optionally
// "compressed". Loading checks every length and range against the data there
// is, so a damaged or crafted file is refused with "Could not read required data
// from stream." instead of being read beyond its end.
class YResourceTable : public YXMLItem
{
public:
    using EntryList = YList<YResource, 2>;

    YResourceTable();
    ~YResourceTable();

    // Empties the table and reads a resource stream from the source's position
    // into memory the table owns.
    void Load(YStream& source);
    // The same, reading the description and the data area in place from the
    // stream's memory, which must outlive the table (the built-in block).
    void LoadFromMemory(YMemoryStream& source);
    // Writes the table as a resource stream with a compressed description.
    void Save(YStream& target);
    // Deletes the entries, empties the description (its name stays) and drops
    // the data area.
    void Clear();
    // The first entry whose id equals the name ignoring case, rewound to its
    // start; throws "Cannot find requested resource ({0})." when there is none.
    YResource* Find(const YString& name);
    // The same, null when there is none.
    YResource* FindEntry(const YString& name);

    const EntryList& GetEntries() const noexcept { return m_entries; }
    const uint8_t* GetDataArea() const noexcept { return m_dataArea; }
    int32_t GetDataSize() const noexcept { return m_dataSize; }

private:
    void ReadHeader(YStream& source, int32_t& descriptionSize, int32_t& dataSize);
    void BuildEntries();
    void IndexEntries();

    EntryList m_entries;
    // The entries sorted by id, equal ids in document order: a style looks a
    // resource up for every picture it reads, so a lookup must not cost a pass
    // over all of them.
    std::vector<YResource*> m_byId;
    uint8_t* m_dataArea = nullptr;
    int32_t m_dataSize = 0;
    bool m_dataBorrowed = false;
};
