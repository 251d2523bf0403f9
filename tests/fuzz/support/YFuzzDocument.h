#pragma once

#include <cstdint>
#include <string>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

// Reads the bytes as a settings document into root; false when they are none.
inline bool YFuzzReadDocument(const uint8_t* data, int32_t count, YXMLItem& root)
{
    try
    {
        YMemoryStream stream;
        stream.Write(data, count);
        stream.Seek(0, 0);
        return root.ReadFromStream(stream);
    }
    catch (const YException&)
    {
        return false;
    }
}

// The document with the item as its root, as the writer makes it (compact, UTF-8).
inline std::string YFuzzDocumentText(const YXMLItem& item)
{
    YMemoryStream stream;
    item.WriteToStream(stream, true, YString("UTF-8"));
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, 0);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}
