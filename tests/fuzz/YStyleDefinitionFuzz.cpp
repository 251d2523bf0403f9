// Style definitions (".yrf" files, the built-in style): a stream that the base
// style reads either loads or fails with a YException that leaves the style
// without resources; a definition that loads holds only values within their
// bounds (scale factors, sizes, hot spots, picture sizes, the pixels of all its
// pictures together); and a loaded definition, with the elements its loading
// added, is written back and read again with the same description and resource
// bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YMemoryStream.h"
#include "services/YResourceTable.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{
// The base style with the two metrics a drawing style adds; its loaded values
// are open to the checks.
class FuzzStyle : public NeutralMetrics<YBaseStyle>
{
public:
    void CheckBounds() const
    {
        Y_FUZZ_CHECK(m_resizeX >= MinimalResize && m_resizeX <= MaximalResize);
        Y_FUZZ_CHECK(m_resizeY >= MinimalResize && m_resizeY <= MaximalResize);
        for (int32_t size : m_sizes)
            Y_FUZZ_CHECK(size >= -MaximalSize && size <= MaximalSize);
        for (int32_t type = 0; type < YControlTypeCount; ++type)
        {
            for (const YSize& size : {m_defaultControlSizes[type], m_minimalControlSizes[type]})
            {
                Y_FUZZ_CHECK(size.width >= -MaximalSize && size.width <= MaximalSize);
                Y_FUZZ_CHECK(size.height >= -MaximalSize && size.height <= MaximalSize);
            }
        }
        int64_t pixels = 0;
        for (const YCursor& cursor : m_cursors)
        {
            Y_FUZZ_CHECK(cursor.image != nullptr);
            pixels += int64_t(cursor.image->GetWidth()) * cursor.image->GetHeight();
            Y_FUZZ_CHECK(cursor.hotSpotX >= 0 &&
                         (cursor.hotSpotX == 0 || cursor.hotSpotX < cursor.image->GetWidth()));
            Y_FUZZ_CHECK(cursor.hotSpotY >= 0 &&
                         (cursor.hotSpotY == 0 || cursor.hotSpotY < cursor.image->GetHeight()));
        }
        for (const YBitmap* pictures : {&m_icons[0], &m_bitmaps[0]})
        {
            int32_t count = pictures == &m_icons[0] ? YStdIconCount : YStdBitmapCount;
            for (int32_t i = 0; i < count; ++i)
            {
                Y_FUZZ_CHECK(int64_t(pictures[i].GetWidth()) * pictures[i].GetHeight() <= 1 << 26);
                pixels += int64_t(pictures[i].GetWidth()) * pictures[i].GetHeight();
            }
        }
        Y_FUZZ_CHECK(pixels <= MaximalDefinitionPixels);
        for (const YFont& font : m_fonts)
            Y_FUZZ_CHECK(font.Height == font.Height && font.Width == font.Width);
    }
};

std::vector<uint8_t> Saved(YBaseStyle& style)
{
    YMemoryStream stream;
    style.SaveBinary(stream);
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    const uint8_t* data = static_cast<const uint8_t*>(block.GetData());
    return std::vector<uint8_t>(data, data + stream.GetSize());
}

std::vector<std::vector<uint8_t>> ResourceBytes(YResourceTable& table)
{
    std::vector<std::vector<uint8_t>> all;
    for (YResource* resource : table.GetEntries())
    {
        resource->data.Seek(0, YSeekFromStart);
        const uint8_t* start = resource->data.GetCurrentData();
        all.emplace_back(start, start + resource->data.GetSize());
    }
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FuzzStyle style;
    try
    {
        YMemoryStream stream;
        stream.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
        style.LoadBinary(stream);
    }
    catch (const YException&)
    {
        bool none = false;
        try
        {
            style.GetResources();
        }
        catch (const YException&)
        {
            none = true;
        }
        Y_FUZZ_CHECK(none);
        return 0;
    }

    bool loaded = true;
    try
    {
        style.LoadDefinition(nullptr);
    }
    catch (const YException&)
    {
        loaded = false;
    }
    if (!loaded)
        return 0;
    style.CheckBounds();

    std::vector<uint8_t> saved;
    try
    {
        saved = Saved(style);
    }
    catch (const YException&)
    {
        // A description whose names are no XML names cannot be written.
        return 0;
    }
    FuzzStyle back;
    YMemoryStream stream;
    stream.Attach(saved.data(), static_cast<int32_t>(saved.size()));
    back.LoadBinary(stream);
    Y_FUZZ_CHECK(ResourceBytes(back.GetResources()) == ResourceBytes(style.GetResources()));
    Y_FUZZ_CHECK(Saved(back) == saved);
    return 0;
}
