#include "services/YXMLEntityTable.h"

#include <algorithm>
#include <cstring>

#include "foundation/YStringBuffer.h"

const YXMLEntityTable::Pair YXMLEntityTable::SettingsPairs[SettingsPairCount] = {
    {'&', "amp"},  {'<', "lt"},   {'>', "gt"},  {'\'', "apos"},
    {'"', "quot"}, {'\n', "#10"}, {'\t', "#9"}, {'\r', "#13"},
};

const YXMLEntityTable& YXMLEntityTable::Settings()
{
    static const YXMLEntityTable table(SettingsPairs, SettingsPairCount);
    return table;
}

void YXMLEntityTable::Build()
{
    Clear();
    m_lookup = new Lookup();
    for (int32_t c = 0; c < 32; ++c)
    {
        if (c != '\t' && c != '\n' && c != '\r')
            m_lookup->flags[c] = true;
    }
    for (int32_t i = 0; i < m_count; ++i)
    {
        uint8_t c = static_cast<uint8_t>(m_pairs[i].character);
        m_lookup->flags[c] = true;
        m_lookup->replacements[c] = YString::Concat(
            YString::ConcatLiteral("&", YString::FromLiteral(m_pairs[i].name)), ";");
    }
}

void YXMLEntityTable::Clear() noexcept
{
    delete m_lookup;
    m_lookup = nullptr;
}

YString YXMLEntityTable::Escape(const YString& text) const
{
    if (m_lookup != nullptr)
        return EscapeWithLookup(*m_lookup, text);
    YXMLEntityTable table(m_pairs, m_count);
    table.Build();
    return EscapeWithLookup(*table.m_lookup, text);
}

namespace
{
// Whether the unit at index is a surrogate without its partner beside it.
bool IsUnpairedSurrogate(const YString& text, int32_t index)
{
    char16_t c = text.CharAt(index);
    if (c >= 0xD800 && c <= 0xDBFF)
    {
        char16_t next = index + 1 < text.Length() ? text.CharAt(index + 1) : char16_t(0);
        return next < 0xDC00 || next > 0xDFFF;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
    {
        char16_t previous = index > 0 ? text.CharAt(index - 1) : char16_t(0);
        return previous < 0xD800 || previous > 0xDBFF;
    }
    return false;
}

// Whether the unit at index is replaced or dropped. An unpaired surrogate is
// dropped here, where its neighbours are still those of the text: dropped later,
// after a character between two of them, they would join into a pair.
bool IsReplaced(const YXMLEntityTable::Lookup& lookup, const YString& text, int32_t index)
{
    char16_t c = text.CharAt(index);
    if (c < 256)
        return lookup.flags[c];
    return c >= 0xFFFE || (c >= 0xD800 && c <= 0xDFFF && IsUnpairedSurrogate(text, index));
}
} // namespace

YString YXMLEntityTable::EscapeWithLookup(const Lookup& lookup, const YString& text)
{
    int32_t length = text.Length();
    int32_t first = 0;
    while (first < length && !IsReplaced(lookup, text, first))
        ++first;
    if (first == length)
        return text;

    // Characters are staged in runs of 1024 and appended to the result.
    YString result = text.Mid(0, first);
    char16_t staging[1024];
    int32_t staged = 0;
    auto flush = [&]
    {
        result.Append(YString::FromWide(staging, staged));
        staged = 0;
    };
    for (int32_t i = first; i < length; ++i)
    {
        char16_t c = text.CharAt(i);
        if (!IsReplaced(lookup, text, i))
        {
            if (staged == 1024)
                flush();
            staging[staged++] = c;
            continue;
        }
        if (c >= 256)
            continue;
        const YString& replacement = lookup.replacements[c];
        for (int32_t k = 0; k < replacement.Length(); ++k)
        {
            if (staged == 1024)
                flush();
            staging[staged++] = replacement.CharAt(k);
        }
    }
    if (staged > 0)
        flush();
    return result;
}

namespace
{
// Whether XML lets a document carry the code point.
bool IsXMLChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int32_t DigitValue(char16_t c, bool hexadecimal)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (hexadecimal && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (hexadecimal && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character reference "&#N;" or "&#xH;" at position (its "&"): the length
// of the reference and its code point, or 0 when there is none or it names a
// code point XML does not allow.
int32_t ReadCharacterReference(const YString& text, int32_t position, uint32_t& value)
{
    int32_t length = text.Length();
    int32_t i = position + 2;
    if (i > length || text.CharAt(position + 1) != u'#')
        return 0;
    bool hexadecimal = i < length && text.CharAt(i) == u'x';
    if (hexadecimal)
        ++i;
    int32_t first = i;
    value = 0;
    for (int32_t digit; i < length && (digit = DigitValue(text.CharAt(i), hexadecimal)) >= 0; ++i)
    {
        // Past the largest code point the value stays out of range.
        value = value > 0x10FFFF ? value
                                 : value * (hexadecimal ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    if (i == first || i >= length || text.CharAt(i) != u';' || !IsXMLChar(value))
        return 0;
    return i + 1 - position;
}

// Whether the entity name and its ";" follow the "&" at position, exactly.
bool IsNamedReference(const YString& text, int32_t position, const char* name)
{
    int32_t i = position + 1;
    for (; *name != 0; ++name, ++i)
    {
        if (i >= text.Length() || text.CharAt(i) != static_cast<uint8_t>(*name))
            return false;
    }
    return i < text.Length() && text.CharAt(i) == u';';
}
} // namespace

namespace
{
template <typename Unit> int32_t FindAmpersand(const Unit* units, int32_t length)
{
    return static_cast<int32_t>(std::find(units, units + length, Unit('&')) - units);
}
} // namespace

YString YXMLEntityTable::Decode(const YString& text) const
{
    int32_t length = text.Length();
    // Most texts hold no reference: one scan of the units finds that.
    int32_t position = text.IsLiteral() ? FindAmpersand(text.GetLiteral(), length)
                                        : FindAmpersand(text.GetWide(), length);
    if (position == length)
        return text;

    YString result = text.Mid(0, position);
    {
        YStringBuffer buffer(result);
        while (position < length)
        {
            char16_t c = text.CharAt(position);
            int32_t consumed = 1;
            if (c == u'&')
            {
                uint32_t value = 0;
                for (int32_t i = 0; i < m_count; ++i)
                {
                    if (IsNamedReference(text, position, m_pairs[i].name))
                    {
                        value = static_cast<uint8_t>(m_pairs[i].character);
                        consumed = 2 + static_cast<int32_t>(strlen(m_pairs[i].name));
                        break;
                    }
                }
                if (consumed == 1)
                    consumed = std::max(1, ReadCharacterReference(text, position, value));
                if (consumed > 1 && value > 0xFFFF)
                {
                    buffer.Append(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
                    c = static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
                }
                else if (consumed > 1)
                    c = static_cast<char16_t>(value);
            }
            buffer.Append(c);
            position += consumed;
        }
        buffer.Flush();
    }
    return result;
}
