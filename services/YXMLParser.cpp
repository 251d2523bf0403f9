#include "services/YXMLParser.h"

#include "foundation/YException.h"
#include "foundation/YSortedList.h"
#include "foundation/YTextReader.h"
#include "foundation/YTranslate.h"

namespace YLibraryInternals
{
bool YXMLParser::OnElement(const YString& name, YList<YAttribute, 2>& attributes, bool closing)
{
    if (closing)
    {
        if (m_current == nullptr || YSortedList::CompareNames(name, m_current->m_name) != 0)
            YThrowInvalidFileContents("Invalid closing element name.");
        --m_depth;
        if (m_current == m_root)
        {
            m_current = nullptr;
            return true;
        }
        m_current = m_current->m_parent;
        return false;
    }
    if (m_depth >= MaxDepth)
        YThrowInvalidFileContents("Elements are nested too deeply.");
    if (m_current == nullptr)
    {
        m_current = m_root;
        m_current->m_name = name;
    }
    else
    {
        m_current = m_current->AddSubItem(name);
    }
    ++m_depth;
    m_current->m_attributes.TakeOver(attributes);
    return false;
}

bool YXMLParser::OnText(const YString& text)
{
    // Trimming a shared text would copy it: the ends are found first, and the text is taken as
    // it is when there is nothing to cut, and left when there is nothing else.
    int32_t first = 0;
    int32_t end = text.Length();
    while (first < end && text.CharAt(first) <= 32)
        ++first;
    while (end > first && text.CharAt(end - 1) <= 32)
        --end;
    if (first == end)
        return false;
    const YString trimmed = end - first == text.Length() ? text : text.Mid(first, end - first);
    if (m_current == nullptr)
        throw YException(YTranslate("Text outside of any element."));
    if (m_current->m_text.IsEmpty())
        m_current->m_text = trimmed;
    else
    {
        m_current->m_text.Append(" ");
        m_current->m_text.Append(trimmed);
    }
    return false;
}
} // namespace YLibraryInternals

bool YXMLItem::ReadFromStream(YStream& stream)
{
    ClearContent();
    // The declaration names the encoding; until it is read, the text is UTF-8. It is
    // looked at first, so that its encoding decodes everything after it.
    YTextReader reader(stream, "utf-8", 1024);
    YMLSource source(&reader);
    source.BreakAfterDeclaration();
    YLibraryInternals::YXMLParser builder(*this);
    if (!builder.Parse(source))
        return false;
    // A truncated document must not load as a smaller tree that a later save
    // would make permanent.
    if (builder.IsElementOpen())
        YThrowInvalidFileContents("Unexpected end of file.");
    if (m_name.IsEmpty())
        throw YException(YTranslate("The XML does not contain any elements."));
    return true;
}
