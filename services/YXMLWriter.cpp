// Writing settings trees as XML text.

#include <array>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YSortedList.h"
#include "foundation/YTextWriter.h"
#include "foundation/YTranslate.h"
#include "services/YXMLEntityTable.h"
#include "services/YXMLItem.h"
#include "services/YXMLName.h"

namespace
{
// Deeper items are all indented by this much, since trees may nest far beyond it.
constexpr int32_t MaxIndentation = 32;
// Text lines are broken at the first space at least this far into the line.
constexpr int32_t WrapColumn = 60;

// Indentations of 0 to 33 tabs: text lines stand one deeper than their item.
const YString& Tabs(int32_t count)
{
    // Built once, on the first call, and kept, so the returned references stay valid. Entry 0
    // stays empty and each further one adds a tab to the entry before it. The index is not
    // checked: callers keep it within 0 to 33.
    static const std::array<YString, MaxIndentation + 2> tabs = []
    {
        std::array<YString, MaxIndentation + 2> table;
        for (int32_t i = 1; i <= MaxIndentation + 1; ++i)
            table[i] = YString::Concat(table[i - 1], "\t");
        return table;
    }();
    return tabs[count];
}

// The gaps between the ranges matter: 0xD7 and 0xF7 are signs, not letters, and no range covers
// 0xD800 to 0xDFFF, so an unpaired surrogate is refused.
bool IsNameStart(uint32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// Characters allowed after the first: "a-1" is a name, "1a" and "-a" are not.
bool IsNameChar(uint32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Whether the text is a Name of XML 1.0: anything else would make the document
// unreadable, here and for other parsers.
bool IsXMLName(const YString& name)
{
    int32_t length = name.Length();
    for (int32_t i = 0; i < length; ++i)
    {
        uint32_t c = name.CharAt(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && name.CharAt(i + 1) >= 0xDC00 &&
            name.CharAt(i + 1) <= 0xDFFF)
        {
            // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. After a leading pair i is already 1, so IsNameChar judges it; that
            // changes nothing, as both tests agree above 0xFFFF.
            c = 0x10000 + ((c - 0xD800) << 10) + (name.CharAt(i + 1) - 0xDC00);
            ++i;
        }
        if (!(i == 0 ? IsNameStart(c) : IsNameChar(c)))
            return false;
    }
    return length > 0;
}

void CheckElementName(const YString& name)
{
    if (name.IsEmpty())
        throw YException(YTranslate("XML entity cannot have empty name."));
    if (!IsXMLName(name))
        throw YException(
            YFormat(YTranslate("XML entity cannot have the name \"{0}\".")).Arg(name).ToString());
}

void CheckAttributeName(const YString& name)
{
    if (!IsXMLName(name))
        throw YException(YFormat(YTranslate("XML attribute cannot have the name \"{0}\"."))
                             .Arg(name)
                             .ToString());
}

// Whether an attribute before the one at index has exactly its name, as a parsed
// document may repeat a name; XML allows each name once per element.
bool RepeatsName(const YXMLItem::AttributeList& attributes, int32_t index)
{
    const YString& name = attributes[index]->name;
    for (int32_t i = index - 1; i >= 0; --i)
    {
        const YString& other = attributes[i]->name;
        // The list is sorted, so names that compare equal stand together and the first different
        // one ends the search. Among "A", "a", "A" the last still finds the first, past the "a"
        // between them.
        if (YSortedList::CompareNames(other, name) != 0)
            return false;
        if (other == name)
            return true;
    }
    return false;
}
} // namespace

void YXMLItem::WriteToStream(YStream& stream, bool compact, const YString& encoding) const
{
    // Asks the codec for its name instead of comparing the caller's spelling, and does so before
    // anything reaches the stream.
    if (YEncoding::GetCodec(encoding).GetName() == "utf16")
        throw YException(YTranslate("Settings documents cannot be written in UTF-16."));
    YTextWriter writer(stream, encoding, 1024);
    writer.Write("<?xml version=\"1.0\" encoding=\"");
    writer.Write(encoding);
    writer.WriteLine("\"?>");
    // Built once per document and handed down through the recursion.
    YXMLEntityTable entities(YXMLEntityTable::SettingsPairs, YXMLEntityTable::SettingsPairCount);
    entities.Build();
    if (compact)
        WriteElementCompact(writer, entities, 0);
    else
        WriteElementIndented(writer, entities, 0);
    // An exception from a refused name skips this, so the stream may then hold only part of the
    // document.
    writer.Flush();
}

void YXMLItem::WriteStartTag(YTextWriter& writer, const YXMLEntityTable& entities) const
{
    writer.Write("<");
    writer.Write(m_name);
    int32_t count = m_attributes.Count();
    // Each round handles one run of names that compare equal, from first up to but excluding end;
    // usually that is a single attribute.
    for (int32_t first = 0; first < count;)
    {
        // Names equal but for case or accents (only a parsed document has them)
        // are written in reverse: reading puts the later of them first, so they
        // read back in the order they have here.
        int32_t end = first + 1;
        while (end < count &&
               YSortedList::CompareNames(m_attributes[first]->name, m_attributes[end]->name) == 0)
            ++end;
        // For the stored order a, B, b, c the tag gets a, b, B, c.
        for (int32_t i = end - 1; i >= first; --i)
        {
            const YAttribute* attribute = m_attributes[i];
            CheckAttributeName(attribute->name);
            // Of exact repeats the first in list order is the one written. The name check stands
            // before this, so a refused name throws even when it is a repeat.
            if (RepeatsName(m_attributes, i))
                continue;
            writer.Write(" ");
            writer.Write(attribute->name);
            writer.Write("=\"");
            writer.Write(entities.Escape(attribute->value));
            writer.Write("\"");
        }
        first = end;
    }
}

void YXMLItem::WriteElementIndented(YTextWriter& writer, const YXMLEntityTable& entities,
                                    int32_t level) const
{
    // Checked only when the recursion arrives here, after the items before it have been written.
    CheckElementName(m_name);
    writer.Write(Tabs(level));
    WriteStartTag(writer, entities);
    if (m_subItems.IsEmpty() && m_text.IsEmpty())
    {
        writer.WriteLine("/>");
        return;
    }
    writer.WriteLine(">");
    if (!m_text.IsEmpty())
    {
        // Escaping comes before wrapping, so the line widths count the escaped characters.
        YString text = entities.Escape(m_text);
        int32_t length = text.Length();
        int32_t start = 0;
        while (start < length)
        {
            writer.Write(Tabs(level + 1));
            // With 130 characters and spaces at 58, 63 and 125, the lines hold characters 0 to 62,
            // 64 to 124 and 126 to 129. The length test keeps the search inside the text, and a
            // rest of at most 60 characters is not broken.
            int32_t space =
                start + WrapColumn < length ? text.FindChar(u' ', start + WrapColumn) : -1;
            if (space < 0)
            {
                writer.WriteLine(start == 0 ? text : text.Mid(start, length - start));
                break;
            }
            writer.WriteLine(text.Mid(start, space - start));
            // The line end takes the place of the space. If that space was the last character,
            // start equals length and no empty line follows.
            start = space + 1;
        }
    }
    // Level 31 leads to 32, and 32 stays 32, so the text lines at level + 1 never pass the last
    // entry of Tabs.
    int32_t subLevel = level + 1 < MaxIndentation ? level + 1 : MaxIndentation;
    for (const YXMLItem* item : m_subItems)
        item->WriteElementIndented(writer, entities, subLevel);
    writer.Write(Tabs(level));
    writer.Write("</");
    writer.Write(m_name);
    writer.WriteLine(">");
}

void YXMLItem::WriteElementCompact(YTextWriter& writer, const YXMLEntityTable& entities,
                                   int32_t level) const
{
    CheckElementName(m_name);
    WriteStartTag(writer, entities);
    // Only the root and its direct sub items end their lines.
    bool lineEnd = level <= 1;
    if (m_subItems.IsEmpty() && m_text.IsEmpty())
    {
        writer.Write("/>");
        if (lineEnd)
            writer.Write("\n");
        return;
    }
    writer.Write(">");
    // The item holds its text as one string, so it goes out whole before the sub items, without
    // wrapping.
    writer.Write(entities.Escape(m_text));
    for (const YXMLItem* item : m_subItems)
        item->WriteElementCompact(writer, entities, level + 1);
    writer.Write("</");
    writer.Write(m_name);
    writer.Write(">");
    // A root a with the empty sub items b and c gives the lines "<a><b/>", "<c/>" and "</a>".
    if (lineEnd)
        writer.Write("\n");
}

bool YIsXMLName(const YString& name)
{
    return IsXMLName(name);
}

int32_t YXMLItem::DropUnwritableNames()
{
    int32_t dropped = 0;
    // Runs backwards so that a removal does not move the entries still to be tested. The item's
    // own name is not tested, so writing from this item can still throw on it.
    for (int32_t i = m_attributes.Count() - 1; i >= 0; --i)
    {
        if (IsXMLName(m_attributes[i]->name))
            continue;
        RemoveAttributeAt(i);
        ++dropped;
    }
    for (int32_t i = m_subItems.Count() - 1; i >= 0; --i)
    {
        if (IsXMLName(m_subItems[i]->m_name))
        {
            // Only kept sub items are searched further. A refused one counts as one, however many
            // items stand below it.
            dropped += m_subItems[i]->DropUnwritableNames();
            continue;
        }
        RemoveSubItemAt(i);
        ++dropped;
    }
    return dropped;
}
