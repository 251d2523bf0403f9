#include "services/YMLParser.h"

#include <algorithm>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YSortedList.h"
#include "foundation/YStringBuffer.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTextReader.h"
#include "foundation/YTranslate.h"
#include "services/YXMLEntityTable.h"

// The source.

void YMLSource::SetClasses()
{
    for (int32_t c = 0; c < 256; ++c)
        classes[c] = c <= 32 ? SpaceClass : WordClass;
    for (const char* special = "<>\"/!="; *special != 0; ++special)
        classes[static_cast<uint8_t>(*special)] = SpecialClass;
}

bool YMLSource::NextLine()
{
    if (reader == nullptr || !reader->ReadLine(line))
        return false;
    position = 0;
    return true;
}

bool YMLSource::Peek(char16_t& c)
{
    for (;;)
    {
        int32_t length = line.Length();
        if (position < length)
        {
            c = line.CharAt(position);
            return true;
        }
        if (position == length)
        {
            c = 0;
            return true;
        }
        if (!NextLine())
        {
            end = true;
            return false;
        }
    }
}

bool YMLSource::PeekRaw(char16_t& c)
{
    while (position >= line.Length())
    {
        if (!NextLine())
        {
            end = true;
            return false;
        }
    }
    c = line.CharAt(position);
    return true;
}

bool YMLSource::IsExhausted()
{
    if (position < line.Length() || NextLine())
        return false;
    end = true;
    return true;
}

void YMLSource::BreakAfterDeclaration()
{
    if (reader == nullptr)
        return;
    // A declaration is short; a longer one is left to the line-by-line switch.
    constexpr int32_t Longest = 1024;
    uint8_t byte = 0;
    auto peek = [&](int32_t at) { return at < Longest && reader->PeekByte(at, byte); };
    static constexpr uint8_t Mark[3] = {0xEF, 0xBB, 0xBF};
    int32_t at = 0;
    while (at < 3 && peek(at) && byte == Mark[at])
        ++at;
    if (at < 3)
        at = 0;
    while (peek(at) && (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'))
        ++at;
    if (!peek(at) || byte != '<' || !peek(at + 1) || byte != '?')
        return;
    // The first ">" outside a quoted value ends the instruction, as ReadElement reads it.
    bool quoted = false;
    for (at += 2; peek(at); ++at)
    {
        if (byte == '"')
            quoted = !quoted;
        else if (byte == '>' && !quoted)
        {
            reader->BreakLineAfter(at + 1);
            return;
        }
    }
}

char16_t YMLSource::ReadNonSpace()
{
    char16_t c;
    while (Peek(c))
    {
        ++position;
        if (c > 32)
            return c;
    }
    return 0;
}

char16_t YMLSource::ReadSpecial()
{
    char16_t c;
    while (Peek(c))
    {
        uint8_t kind = ClassOf(c);
        if (kind == WordClass)
            return 0;
        ++position;
        if (kind == SpecialClass)
            return c;
    }
    return 0;
}

YString YMLSource::TakeWord(int32_t start, int32_t count)
{
    const char16_t* units = line.GetWide() + start;
    for (const YString& recent : m_recentWords)
    {
        if (recent.Length() == count && !recent.IsLiteral() &&
            std::equal(units, units + count, recent.GetWide()))
            return recent;
    }
    YString word = line.Mid(start, count);
    m_recentWords[m_nextRecentWord] = word;
    m_nextRecentWord = (m_nextRecentWord + 1) % RecentWordCount;
    return word;
}

YString YMLSource::ReadWord()
{
    char16_t c;
    for (;;)
    {
        if (!Peek(c))
            return YString();
        if (ClassOf(c) != SpaceClass)
            break;
        ++position;
    }
    if (ClassOf(c) == SpecialClass)
        return YString::FromChar(c);
    int32_t start = position;
    int32_t length = line.Length();
    while (position < length && ClassOf(line.CharAt(position)) == WordClass)
        ++position;
    YString word = TakeWord(start, position - start);
    // The space that stops the word goes with it; a line end counts as one.
    if (position == length || ClassOf(line.CharAt(position)) == SpaceClass)
        ++position;
    return word;
}

namespace
{
[[noreturn]] void ThrowNoEndingDelimiter()
{
    YThrowInvalidFileContents("No ending delimiter found.");
}
} // namespace

YString YMLSource::ReadNormalised(char16_t delimiter, bool required)
{
    YString result;
    {
        YStringBuffer buffer(result);
        bool pendingSpace = false;
        char16_t c;
        for (;;)
        {
            if (!Peek(c))
            {
                if (required)
                    ThrowNoEndingDelimiter();
                break;
            }
            if (c > 32 && c != delimiter)
            {
                // A run of plain characters within the line is appended at once.
                if (pendingSpace)
                {
                    buffer.Append(u' ');
                    pendingSpace = false;
                }
                buffer.Flush();
                const int32_t length = line.Length();
                const char16_t* units = line.GetWide();
                int32_t at = position + 1;
                while (at < length && units[at] > 32 && units[at] != delimiter)
                    ++at;
                const int32_t kept = result.Length();
                result.Reserve(kept + at - position + 1);
                std::copy(units + position, units + at, result.GetBuffer() + kept);
                result.SetLength(kept + at - position);
                position = at;
                continue;
            }
            ++position;
            if (c == delimiter)
            {
                if (pendingSpace)
                {
                    // Mostly the spaces between two tags: a text made for them alone would
                    // be freed at once.
                    if (result.IsEmpty() && buffer.Count() == 0)
                        return YString(" ");
                    buffer.Append(u' ');
                }
                break;
            }
            // A space or a line end.
            pendingSpace = true;
        }
        buffer.Flush();
    }
    return result;
}

YString YMLSource::ReadTextUntil(char16_t delimiter)
{
    return ReadNormalised(delimiter, false);
}

YString YMLSource::ReadUntilChar(char16_t delimiter, bool normalise)
{
    if (IsExhausted())
        return YString();
    if (normalise)
        return ReadNormalised(delimiter, true);
    YString result;
    {
        YStringBuffer buffer(result);
        char16_t c;
        for (;;)
        {
            if (!PeekRaw(c))
                ThrowNoEndingDelimiter();
            ++position;
            if (c == delimiter)
                break;
            // A zero unit cannot stand in XML, and the buffer would drop what
            // follows it in its run: a damaged document keeps the rest.
            buffer.Append(c == u'\0' ? u'\uFFFD' : c);
        }
        buffer.Flush();
    }
    return result;
}

namespace
{
bool StartsAt(const YString& text, int32_t position, const YString& needle)
{
    if (text.Length() - position < needle.Length())
        return false;
    for (int32_t k = 0; k < needle.Length(); ++k)
    {
        if (text.CharAt(position + k) != needle.CharAt(k))
            return false;
    }
    return true;
}
} // namespace

YString YMLSource::ReadUntilString(const YString& delimiter)
{
    if (IsExhausted())
        return YString();
    // One pass over the characters: looking for the delimiter in each word taken
    // up to its line end would cost the rest of the line for every delimiter in a
    // line without spaces. The delimiter has no spaces, so it never spans words.
    YString result;
    {
        YStringBuffer buffer(result);
        bool started = false;
        bool pendingSpace = false;
        for (;;)
        {
            char16_t c;
            if (!Peek(c))
                ThrowNoEndingDelimiter();
            if (c <= 32)
            {
                ++position;
                pendingSpace = started;
                continue;
            }
            if (pendingSpace)
            {
                buffer.Append(u' ');
                pendingSpace = false;
            }
            started = true;
            if (StartsAt(line, position, delimiter))
            {
                position += delimiter.Length();
                break;
            }
            buffer.Append(c);
            ++position;
        }
        buffer.Flush();
    }
    return result;
}

// The engine.

template <typename Attribute, typename AttributeList>
bool YMLParser<Attribute, AttributeList>::OnText(const YString&)
{
    return false;
}

template <typename Attribute, typename AttributeList>
bool YMLParser<Attribute, AttributeList>::Parse(YMLSource& source)
{
    source.SetClasses();
    const YXMLEntityTable& entities = YXMLEntityTable::Settings();
    bool counted = false;
    for (;;)
    {
        YString text = entities.Decode(source.ReadTextUntil(u'<'));
        if (!text.IsEmpty() && OnText(text))
            return true;
        if (source.end)
            return counted;
        char16_t c = source.ReadSpecial();
        if (c == 0)
        {
            if (ReadElement(source))
                return true;
        }
        else if (c == u'/')
        {
            YString name = source.ReadWord();
            if (source.ReadSpecial() != u'>')
                YThrowInvalidFileContents("Invalid closing element syntax.");
            AttributeList none;
            if (OnElement(name, none, true))
                return true;
        }
        else if (c == u'!')
        {
            if (ReadDeclaration(source))
                return true;
        }
        counted = true;
    }
}

template <typename Attribute, typename AttributeList>
bool YMLParser<Attribute, AttributeList>::ReadDeclaration(YMLSource& source)
{
    char16_t kind = source.ReadNonSpace();
    if (kind == u'-')
    {
        source.ReadUntilString("-->");
    }
    else if (kind == u'[')
    {
        YString keyword = source.ReadTextUntil(u'[');
        YString content = source.ReadUntilString("]]>");
        if (YStringConversion::CompareNoCase(keyword, 0, "CDATA", 0, YCompareWhole) == 0)
        {
            content.Trim();
            if (!content.IsEmpty() && OnText(content))
                return true;
        }
    }
    else
    {
        source.ReadUntilChar(u'>', true);
    }
    return false;
}

template <typename Attribute, typename AttributeList>
bool YMLParser<Attribute, AttributeList>::ReadElement(YMLSource& source)
{
    YString name = source.ReadWord();
    if (name.IsEmpty())
        YThrowInvalidFileContents("No element name found.");
    AttributeList attributes;
    bool closing = false;
    for (;;)
    {
        char16_t c;
        for (;;)
        {
            if (!source.Peek(c))
                YThrowInvalidFileContents("Invalid character found where attribute expected.");
            if (source.ClassOf(c) != YMLSource::SpaceClass)
                break;
            ++source.position;
        }
        if (c == u'>')
        {
            ++source.position;
            break;
        }
        if (c == u'/')
        {
            ++source.position;
            if (source.ReadSpecial() != u'>')
                YThrowInvalidFileContents("Invalid element finishing sequence.");
            closing = true;
            break;
        }
        if (source.ClassOf(c) == YMLSource::SpecialClass)
            YThrowInvalidFileContents("Special character found where attribute expected.");
        YString word = source.ReadWord();
        if (word.Length() == 1 && word.CharAt(0) == u'?')
        {
            if (source.ReadSpecial() != u'>')
                YThrowInvalidFileContents("Invalid special element sequence.");
            break;
        }
        if (source.ReadSpecial() != u'=')
            YThrowInvalidFileContents("Invalid character found where attribute expected.");
        YString value =
            source.ReadSpecial() == u'"' ? source.ReadUntilChar(u'"', false) : source.ReadWord();
        attributes.Add(new Attribute{word, YXMLEntityTable::Settings().Decode(value)});
    }
    // Sorted once when the tag is complete: an insertion per attribute would make
    // an element with many of them cost quadratic time.
    YSortedList::SortAsInserted(
        attributes, [](const Attribute* attribute) -> const YString& { return attribute->name; });
    // An empty-element tag opens the element and closes it at once.
    if (closing && OnElement(name, attributes, false))
        return true;
    if (name.CharAt(0) == u'?')
    {
        if (source.reader != nullptr)
        {
            for (const Attribute* attribute : attributes)
            {
                if (YStringConversion::CompareNoCase(attribute->name, 0, "encoding", 0,
                                                     YCompareWhole) == 0)
                {
                    source.reader->SetCodec(YEncoding::GetCodec(attribute->value));
                    break;
                }
            }
        }
        return false;
    }
    return OnElement(name, attributes, closing);
}

template class YMLParser<YAttribute, YList<YAttribute, 2>>;
