/*
 * Turns markup into a settings tree, prints such a tree as one line of text for tests to compare,
 * and saves bitmaps as PNG files in the artefact folder. ParseMarkup builds the kind of tree that
 * DumpSettings walks recursively.
 */
#include "tests/gui/GuiTestSupport.h"

#include "services/YMLParser.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "services/YXMLParser.h"
#include "tests/foundation/TestStrings.h"

void WriteArtefact(const YBitmap& bitmap, const std::string& name)
{
    if (bitmap.IsEmpty())
        return;
    YStdFileStream file(YString::FromAnsi(ArtefactPath(name).c_str()),
                        YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    bitmap.SavePNG(file);
    file.Close();
}

std::unique_ptr<YXMLItem> ParseMarkup(std::string markup)
{
    // This spares tests from escaping quotes inside C++ string literals, but an apostrophe within
    // a value becomes a double quote as well.
    for (char& c : markup)
    {
        if (c == '\'')
            c = '"';
    }
    auto item = std::make_unique<YXMLItem>();
    YMLSource source(YString::FromAnsi(markup.c_str()));
    YLibraryInternals::YXMLParser parser(*item);
    // A failed expectation does not stop the function, so the caller still gets an item.
    EXPECT_TRUE(parser.Parse(source)) << markup;
    return item;
}

std::string DumpSettings(const YXMLItem& item)
{
    std::string text = Ascii(item.GetName());
    std::string attributes;
    for (const YAttribute* a : item.GetAttributes())
        attributes += (attributes.empty() ? "" : " ") + Ascii(a->name) + "=" + Ascii(a->value);
    if (!attributes.empty())
        text += "{" + attributes + "}";
    std::string subs;
    for (const YXMLItem* sub : item.GetSubItems())
        subs += (subs.empty() ? "" : " ") + DumpSettings(*sub);
    if (!subs.empty())
        text += "(" + subs + ")";
    return text;
}
