#include "foundation/YNameMatch.h"
#include "plugin/YAudioPlugin.h"

// Finding parameters again by the texts that stored settings, presets and controller
// set-ups keep for them.

namespace
{

// The form of an identifier without its dashes, as older versions named parameters.
YString SimplifiedIdentifier(const YString& identifier)
{
    YString text = identifier;
    text.ReplaceNoCase("- Shape - Shape", "Shape");
    text.ReplaceNoCase(" - ", " ");
    return text;
}

// The index of the text in the map, else of "Band 1 " and the text; -1 when neither.
int32_t FindWithBandFallback(const YStringHashMap<int32_t>& map, const YString& text)
{
    if (const YStringHashMap<int32_t>::Record* record = map.Find(text))
        return record->value;
    if (const YStringHashMap<int32_t>::Record* record =
            map.Find(YString::ConcatLiteral("Band 1 ", text)))
        return record->value;
    return -1;
}

} // namespace

int32_t YAudioPlugin::FindParameterByID(const YString& text)
{
    if (m_parameterCount <= 0)
        return -1;
    if (text.IsEmpty())
        return 0;
    if (!parameterIdentifierMapBuilt)
    {
        parameterIdentifierMap.Destroy();
        parameterIdentifiers.FreeStorage();
        for (int32_t index = 0; index < m_parameterCount; ++index)
        {
            parameterIdentifiers.Add(GetParameterID(index));
            parameterIdentifierMap.Insert(parameterIdentifiers[index], index);
        }
        parameterIdentifierMapBuilt = true;
        // The simplified map is made from these identifiers.
        parameterNameMapBuilt = false;
    }
    return FindWithBandFallback(parameterIdentifierMap, text);
}

int32_t YAudioPlugin::FindParameterByName(const YString& text, YString* identifier)
{
    const int32_t exact = FindParameterByID(text);
    if (exact >= 0 || m_parameterCount <= 0)
        return exact;
    if (!parameterNameMapBuilt)
    {
        parameterNameMap.Destroy();
        for (int32_t index = 0; index < parameterIdentifiers.Count(); ++index)
            parameterNameMap.Insert(SimplifiedIdentifier(parameterIdentifiers[index]), index);
        parameterNameMapBuilt = true;
    }
    const YString rewritten = MoveQualifiersBeforeWords(text);
    int32_t found = FindWithBandFallback(parameterNameMap, rewritten);
    if (found < 0)
    {
        // Parameter 0 is never scored: it is the answer when nothing else scores.
        found = 0;
        int32_t bestScore = 0;
        for (int32_t index = 1; index < parameterIdentifiers.Count(); ++index)
        {
            const int32_t score = YNameMatchScore(rewritten, parameterIdentifiers[index]);
            if (score > bestScore)
            {
                bestScore = score;
                found = index;
            }
        }
    }
    if (identifier != nullptr)
        *identifier = parameterIdentifiers[found];
    return found;
}

YString YAudioPlugin::MoveQualifiersBeforeWords(const YString& text)
{
    YString result = text;
    // Each pass removes one ")", so the passes are bounded even when a qualifier itself
    // holds a "(" that a later pass would find again.
    int32_t passes = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
        passes += text.CharAt(i) == u')' ? 1 : 0;
    for (; passes > 0; --passes)
    {
        const int32_t open = result.FindChar(u'(', 0);
        const int32_t close = open < 0 ? -1 : result.FindChar(u')', open + 1);
        if (close < 0)
            break;
        const YString qualifier = result.Mid(open + 1, close - open - 1);
        // The start of the word before the bracket: a capital after a blank, else the start.
        int32_t wordStart = 0;
        for (int32_t i = open - 1; i >= 1; --i)
        {
            const char16_t c = result.CharAt(i);
            if (c >= u'A' && c <= u'Z' && result.CharAt(i - 1) <= 32)
            {
                wordStart = i;
                break;
            }
        }
        // The bracketed qualifier goes with the blank before it, or after it when it opens
        // the text; a letter before it stays.
        int32_t first = open;
        int32_t last = close;
        if (open > 0 && result.CharAt(open - 1) <= 32)
            --first;
        else if (open == 0 && close + 1 < result.Length() && result.CharAt(close + 1) <= 32)
            ++last;
        result.Delete(first, last - first + 1);
        YString inserted = qualifier;
        inserted.AppendAnsi(" ");
        result.Insert(wordStart < result.Length() ? wordStart : result.Length(), inserted);
    }
    return result;
}
