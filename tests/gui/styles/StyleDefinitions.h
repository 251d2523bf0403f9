#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YColor.h"
#include "gui/YStyle.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"

// Style definitions written by the tests: an XML description and resource
// bytes packed into a style resource stream by hand (header, zlib-packed
// description, data area), so that the reader under test reads what the test
// wrote.

// An uncompressed 32-bit TGA image with its rows from the top.
inline Bytes TgaImage(int32_t width, int32_t height,
                      const std::function<YColor(int32_t, int32_t)>& colour)
{
    Bytes file = {0,
                  0,
                  2,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  uint8_t(width),
                  uint8_t(width >> 8),
                  uint8_t(height),
                  uint8_t(height >> 8),
                  32,
                  0x28};
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            YColor c = colour(x, y);
            file.insert(file.end(), {c.blue, c.green, c.red, c.alpha});
        }
    }
    return file;
}

inline Bytes SolidTga(int32_t width, int32_t height, YColor colour)
{
    return TgaImage(width, height, [colour](int32_t, int32_t) { return colour; });
}

// A colour-mapped, run-length coded TGA image of one colour (palette entry 0,
// grey), rows from the top: two bytes for every 128 pixels.
inline Bytes UniformRunLengthTga(int32_t width, int32_t height)
{
    Bytes file = {0,
                  1,
                  9,
                  0,
                  0,
                  1,
                  0,
                  24,
                  0,
                  0,
                  0,
                  0,
                  uint8_t(width),
                  uint8_t(width >> 8),
                  uint8_t(height),
                  uint8_t(height >> 8),
                  8,
                  0x20,
                  128,
                  128,
                  128};
    for (int64_t left = int64_t(width) * height; left > 0; left -= 128)
        file.insert(file.end(), {uint8_t(0x80 | (std::min<int64_t>(left, 128) - 1)), 0});
    return file;
}

inline void PutWord(Bytes& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(word >> shift));
}

// The stream of a description and a data area, the first word as given.
inline Bytes ResourceStream(const YXMLItem& description, const Bytes& data, uint32_t reserved = 0)
{
    YMemoryStream text;
    description.WriteToStream(text, false, "utf-8");
    Bytes packed = Deflated(ContentsOf(text));
    Bytes stream;
    PutWord(stream, reserved);
    PutWord(stream, uint32_t(packed.size()));
    PutWord(stream, uint32_t(data.size()));
    stream.insert(stream.end(), packed.begin(), packed.end());
    stream.insert(stream.end(), data.begin(), data.end());
    return stream;
}

// A description being written and the data area its resources cut.
class DefinitionBuilder
{
public:
    DefinitionBuilder() : root(std::make_unique<YXMLItem>(YString("style"))) {}

    // Appends the bytes as a resource; its element is returned for more
    // attributes (a cursor's hot spot).
    YXMLItem* AddResource(const std::string& id, const Bytes& bytes, bool compressed = false)
    {
        Bytes stored = compressed ? Deflated(bytes) : bytes;
        YXMLItem* element = root->GetOrAddSubItem("resources")->AddSubItem("resource");
        element->SetAttribute("id", YString::FromAnsi(id.c_str()));
        element->SetIntAttribute("offset", int32_t(data.size()));
        element->SetIntAttribute("size", int32_t(stored.size()));
        if (compressed)
            element->SetAttribute("compressed", "1");
        data.insert(data.end(), stored.begin(), stored.end());
        return element;
    }
    void RemoveResource(const std::string& id)
    {
        YXMLItem* resources = root->GetOrAddSubItem("resources");
        YXMLItem* element =
            resources->FindSubItemByAttribute("resource", "id", YString::FromAnsi(id.c_str()));
        if (element != nullptr)
            YXMLItem::DeleteItem(element);
    }
    YXMLItem& Root() { return *root; }
    Bytes Build(uint32_t reserved = 0) const { return ResourceStream(*root, data, reserved); }

    std::unique_ptr<YXMLItem> root;
    Bytes data;
};

// A complete small definition the base style loads: the required root items,
// "defaultcontrolsizes" (x 20, y 12), "minimalcontrolsizes" (x 10, y 8),
// "fonts" with "normal" ... "large3" from the font file resource "font" (no
// faces), the eight colours of "colors" and the 14 cursors as 2 x 2 images.
DefinitionBuilder SmallDefinition();

// The bytes of DejaVu Sans, the font file the definitions carry.
const Bytes& FontFileBytes();
