#pragma once

#include <cstdint>

// Name comparisons. The NoCase functions ignore ASCII case and accents (an
// accented letter counts as its base letter: Crème equals CREME, while ß has no
// base letter); the NoAccent functions ignore accents only. 8-bit characters are
// widened by sign extension. At most count characters are compared (pass
// YCompareWhole for whole texts); the result is 0 for equal texts, otherwise the
// difference of the first pair of folded characters that differ, so only its
// sign matters. A text that ends first compares below the longer one.
constexpr int32_t YCompareWhole = 2147483647;

int32_t YCompareNoCaseAnsiAnsi(const char* a, const char* b, int32_t count);
int32_t YCompareNoCaseAnsiWide(const char* a, const char16_t* b, int32_t count);
int32_t YCompareNoCaseWideAnsi(const char16_t* a, const char* b, int32_t count);
int32_t YCompareNoCaseWideWide(const char16_t* a, const char16_t* b, int32_t count);

int32_t YCompareNoAccentAnsiAnsi(const char* a, const char* b, int32_t count);
int32_t YCompareNoAccentAnsiWide(const char* a, const char16_t* b, int32_t count);
int32_t YCompareNoAccentWideAnsi(const char16_t* a, const char* b, int32_t count);
int32_t YCompareNoAccentWideWide(const char16_t* a, const char16_t* b, int32_t count);
