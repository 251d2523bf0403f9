/*
 * Scores how alike two names are by splitting both into normalised words and comparing these
 * pairwise. A first pass counts the words of a found anywhere in b and settles the full match;
 * otherwise a second pass adds up matching runs. Argument order matters, since extra words in b do
 * not prevent the best score.
 */
#include "foundation/YNameMatch.h"

#include <algorithm>

#include "foundation/YCharFilter.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringList.h"

namespace
{
bool SameWord(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole) == 0;
}

bool IsDigits(const YString& word)
{
    for (int32_t i = 0; i < word.Length(); ++i)
    {
        if (word.CharAt(i) < u'0' || word.CharAt(i) > u'9')
            return false;
    }
    return true;
}

YStringList Words(const YString& name)
{
    YStringList words;
    name.Split(u' ', words);
    YNormalizeNameWords(words);
    return words;
}
} // namespace

void YNormalizeNameWords(YStringList& words)
{
    int32_t k = 0;
    while (k < words.Count())
    {
        YString& word = words[k];
        word.Filter(YCharFilter::AlphaStrictFilter::Instance);
        if (word.IsEmpty())
        {
            words.RemoveAt(k);
        }
        else if (k > 0 && IsDigits(word))
        {
            // Further numbers join as well: "Band", "1", "2" become "Band 1 2". As word refers
            // into the list, it is appended before RemoveAt; k stays, because the next word has
            // moved to it.
            words[k - 1].AppendAnsi(" ");
            words[k - 1].Append(word);
            words.RemoveAt(k);
        }
        else
        {
            ++k;
        }
    }
}

int32_t YNameMatchScore(const YString& a, const YString& b)
{
    YStringList wordsA = Words(a);
    YStringList wordsB = Words(b);
    if (wordsB.IsEmpty())
        return 0;
    int32_t matched = 0;
    for (const YString& wordA : wordsA)
    {
        for (const YString& wordB : wordsB)
        {
            if (SameWord(wordA, wordB))
            {
                ++matched;
                break;
            }
        }
    }
    // Only a name all of whose words are found is taken as the same name.
    if (matched == wordsA.Count())
        return YNameMatchBest;

    // Long names of repeated words could pass the 32-bit range: the sum is kept
    // wide and stays below the best score.
    int64_t score = 0;
    int32_t countA = wordsA.Count();
    int32_t countB = wordsB.Count();
    for (int32_t i = 0; i < countA; ++i)
    {
        int32_t j = 0;
        while (j < countB)
        {
            if (!SameWord(wordsA[i], wordsB[j]))
            {
                ++j;
                continue;
            }
            int32_t run = 1;
            while (i + run < countA && j + run < countB &&
                   SameWord(wordsA[i + run], wordsB[j + run]))
                ++run;
            // The outer loop advances by one word, so the tail of a run scores again: "Low Cut
            // Gain" against "Low Cut Freq" gives 4 for "Low Cut" and 1 for "Cut", 5 in all.
            score += static_cast<int64_t>(run) * run;
            j += run;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(score, YNameMatchBest - 1));
}
