// Resource streams (the built-in block, ".yrf" files): loading a copy and loading
// in place agree, every entry lies inside the data area, every resource reads
// (compressed ones inflate or fail with an exception), and a loaded table that
// is saved loads back with the same entries and bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YResourceTable.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzSettingsText.h"

namespace
{
struct Entry
{
    std::u16string id;
    std::vector<uint8_t> bytes;
    int compressed;
    bool operator==(const Entry&) const = default;
};

// The entries with the bytes they stand for in the data area; ids as a saved
// description carries them.
std::vector<Entry> EntriesOf(YResourceTable& table)
{
    std::vector<Entry> entries;
    const uint8_t* area = table.GetDataArea();
    int32_t areaSize = table.GetDataSize();
    for (YResource* resource : table.GetEntries())
    {
        resource->data.Seek(0, YSeekFromStart);
        const uint8_t* start = resource->data.GetCurrentData();
        int64_t size = resource->data.GetSize();
        Y_FUZZ_CHECK(size >= 0 && size <= areaSize);
        Y_FUZZ_CHECK(size == 0 || (start >= area && start + size <= area + areaSize));
        entries.push_back({YFuzzCarried(resource->id), std::vector<uint8_t>(start, start + size),
                           resource->compressed});
    }
    return entries;
}

std::string Show(const std::vector<Entry>& entries)
{
    std::string shown;
    for (const Entry& entry : entries)
        shown += YFuzzShow(Heap(entry.id)) + " (" + std::to_string(entry.bytes.size()) +
                 " bytes, " + std::to_string(entry.compressed) + ") ";
    return shown;
}

// Reads every resource through its reader; a damaged compressed one may throw.
void ReadAll(YResourceTable& table)
{
    for (YResource* resource : table.GetEntries())
    {
        try
        {
            YStream& reader = resource->GetReader();
            uint8_t piece[4096];
            int64_t total = 0;
            for (int32_t got; (got = reader.Read(piece, sizeof piece)) > 0;)
            {
                total += got;
                Y_FUZZ_CHECK(resource->compressed != 0 || total <= resource->data.GetSize());
            }
        }
        catch (const YException&)
        {
            Y_FUZZ_CHECK(resource->compressed != 0);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);

    YResourceTable copied;
    bool copiedLoaded = true;
    try
    {
        YMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        stream.Seek(0, YSeekFromStart);
        copied.Load(stream);
    }
    catch (const YException&)
    {
        copiedLoaded = false;
    }

    // In place the stream's memory must outlive the table.
    YMemoryStream block;
    block.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
    YResourceTable inPlace;
    bool inPlaceLoaded = true;
    try
    {
        inPlace.LoadFromMemory(block);
    }
    catch (const YException&)
    {
        inPlaceLoaded = false;
    }
    Y_FUZZ_CHECK(copiedLoaded == inPlaceLoaded);
    if (!copiedLoaded)
        return 0;
    std::vector<Entry> entries = EntriesOf(copied);
    Y_FUZZ_CHECK(entries == EntriesOf(inPlace));
    Y_FUZZ_CHECK(copied.GetDataSize() == inPlace.GetDataSize());
    ReadAll(copied);

    YMemoryStream saved;
    try
    {
        copied.Save(saved);
    }
    catch (const YException&)
    {
        // A description whose names are no XML names cannot be written.
        return 0;
    }
    saved.Seek(0, YSeekFromStart);
    YResourceTable back;
    back.Load(saved);
    std::vector<Entry> loaded = EntriesOf(back);
    Y_FUZZ_CHECK_TEXT(loaded == entries, (Show(entries) + "came back as " + Show(loaded)).c_str());
    return 0;
}
