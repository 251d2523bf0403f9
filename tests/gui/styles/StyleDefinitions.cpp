/*
 * Assembles a fresh definition on every call, so a test can alter or remove entries before
 * building the stream, while the font file's bytes are read once and copied into each definition.
 */
#include "tests/gui/styles/StyleDefinitions.h"

#include "tests/gui/FontTestSupport.h"

const Bytes& FontFileBytes()
{
    // Initialised on the first call only; the returned reference stays valid for later callers.
    static const Bytes bytes = FileBytes(DejaVuSansPath);
    return bytes;
}

DefinitionBuilder SmallDefinition()
{
    DefinitionBuilder definition;
    YXMLItem& root = definition.Root();
    root.SetAttribute("iconcolor", "000000");
    for (int32_t i = 0; i < 4; ++i)
        root.SetAttribute(YString::Concat("maincolor", YString::FromInteger(i)), "808080FF");
    YXMLItem* sizes = root.AddSubItem("defaultcontrolsizes");
    sizes->SetAttribute("x", "20");
    sizes->SetAttribute("y", "12");
    YXMLItem* minimal = root.AddSubItem("minimalcontrolsizes");
    minimal->SetAttribute("x", "10");
    minimal->SetAttribute("y", "8");
    YXMLItem* fonts = root.AddSubItem("fonts");
    // Matched to the font names by index, so the order matters: index 3 gets 9.
    const char* heights[] = {"12", "12", "12", "9", "14", "16", "20"};
    for (int32_t i = 0; i < 7; ++i)
    {
        YXMLItem* font = fonts->AddSubItem(YStdFontNames.Text(i));
        font->SetAttribute("height", YString::FromAnsi(heights[i]));
        font->SetAttribute("id", "font");
    }
    YXMLItem* colors = root.AddSubItem("colors");
    const char* values[] = {"000000", "404040", "3060C0", "E0E0E0",
                            "202020", "FF0000", "00FF00", "0000FF"};
    for (int32_t i = 0; i < 8; ++i)
        colors->SetAttribute(YStdColorNames.Text(i), YString::FromAnsi(values[i]));
    // The index becomes the red channel, so a test can tell cursors apart: cursor 5 is solid (5,
    // 0, 0).
    for (int32_t i = 0; i < YStdCursorNames.count; ++i)
    {
        std::string id = "cursor" + Ascii(YStdCursorNames.Text(i));
        definition.AddResource(id, SolidTga(2, 2, YColor::FromRGBA(uint8_t(i), 0, 0, 255)));
    }
    // Must keep the id that all seven font items name.
    definition.AddResource("font", FontFileBytes());
    return definition;
}
