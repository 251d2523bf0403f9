#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YStringList;

// The score of the maximum similarity: every word of the first name is in the second.
constexpr int32_t YNameMatchBest = 2147483647;

// How similar two names are, higher for more similar ones: finds a parameter
// again after its name has changed. Names are split into words at spaces and
// normalised (YNormalizeNameWords); words compare ignoring case and accents.
// YNameMatchBest when every word of a is a word of b (also when a has no words);
// 0 when b has none; otherwise the sum of the squared lengths of the runs of
// consecutive words of a that stand in the same order in b.
int32_t YNameMatchScore(const YString& a, const YString& b);

// Prepares word lists for the score: keeps only ASCII letters and digits of each
// word, removes words left empty, and joins a word of digits to the word before
// it with one space ("Band", "1", "Gain" become "Band 1", "Gain").
void YNormalizeNameWords(YStringList& words);
