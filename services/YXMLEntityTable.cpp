#include "services/YXMLEntityTable.h"

#include "foundation/YStringBuffer.h"
#include "foundation/YStringConversion.h"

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
bool IsReplaced(const YXMLEntityTable::Lookup& lookup, char16_t c)
{
    return c < 256 ? lookup.flags[c] : c >= 0xFFFE;
}
} // namespace

YString YXMLEntityTable::EscapeWithLookup(const Lookup& lookup, const YString& text)
{
    int32_t length = text.Length();
    int32_t first = 0;
    while (first < length && !IsReplaced(lookup, text.CharAt(first)))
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
        if (!IsReplaced(lookup, c))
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

YString YXMLEntityTable::Decode(const YString& text) const
{
    int32_t length = text.Length();
    int32_t position = 0;
    while (position < length && text.CharAt(position) != u'&')
        ++position;
    if (position == length)
        return text;

    YString result = text.Mid(0, position);
    {
        YStringBuffer buffer(result);
        while (position < length)
        {
            char16_t c = text.CharAt(position);
            if (c != u'&')
            {
                buffer.Append(c);
                ++position;
                continue;
            }
            int32_t consumed = 1;
            for (int32_t i = 0; i < m_count; ++i)
            {
                YString name = YString::FromLiteral(m_pairs[i].name);
                if (YStringConversion::CompareNoCase(text, position + 1, name, 0, name.Length()) ==
                    0)
                {
                    c = static_cast<char16_t>(static_cast<uint8_t>(m_pairs[i].character));
                    consumed = 1 + name.Length() + 1;
                    break;
                }
            }
            buffer.Append(c);
            position += consumed;
        }
        buffer.Flush();
    }
    return result;
}
