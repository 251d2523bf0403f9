#pragma once

#include <cstdint>

#include "foundation/YString.h"

// The stateless service for number texts and case conversion. Number texts never
// depend on the process locale: ASCII digits, "." as the decimal point, "-" as
// the sign, no grouping.
class YStringConversion
{
public:
    // The digits of |value| in radix 2 to 16 (upper-case letters; other radices
    // count as 10), filled in front up to minDigits (at most 64) with the fill
    // character, then "-" for a negative value.
    static YString IntegerToString(int64_t value, int8_t radix = 10, int8_t minDigits = 0,
                                   char16_t fill = u'0');
    static YString UnsignedToString(uint64_t value, int8_t radix = 10, int8_t minDigits = 0,
                                    char16_t fill = u'0');
    // Decimals 0 to 9: fixed notation with exactly that many decimals; 10 to 99:
    // general notation with that many significant digits, trailing zeros removed.
    // Decimals below 0 count as 0, above 99 as 99.
    static YString DoubleToString(double value, int8_t decimals);
    // The stored form of a number: the shortest text (at most 17 significant digits) that
    // ToDouble reads back as the very same double; fixed notation for decimal exponents from
    // -4 to 16, else an exponent ("1e-05", "1.5e+20"). Settings keep their numbers in it, so
    // that saving and loading changes no value.
    static YString DoubleToStoredString(double value);
    // The shortest text that ToDouble, narrowed to float, reads back as the very same float.
    static YString FloatToStoredString(float value);

    // Reads an optional "-" and the digits of the radix from the first character
    // on; the first other character ends the number. A number beyond the 64-bit
    // range gives the nearest end of it. The count receives the characters read,
    // "-" included; no digits give 0.
    static int64_t StringToInteger(const YString& text, int32_t radix = 10,
                                   int32_t* count = nullptr);
    // Whether the whole text is decimal digits (at least one, no sign, no blanks)
    // of a number within 0..limit (limit at least 0); the value is then stored.
    // The strict reading of numbers in stored files and protocol headers, where
    // anything else means damage.
    static bool ParseDecimal(const YString& text, int64_t limit, int64_t& value);
    // Skips leading white space, then reads an optional sign, digits with an
    // optional "." and fraction, and an optional exponent; the first other
    // character ends the number. Text without a number, and a number beyond the
    // range of a double, give 0: no text yields NaN or infinity.
    static double ToDouble(const YString& text);
    // The same; the count receives the characters read, leading white space
    // included, and 0 when the text holds no number or one beyond the range.
    static double ToDouble(const YString& text, int32_t* count);

    // Copies whose buffer is their own, with a to z made upper case (ToUpper) or
    // A to Z made lower case (ToLower); no other character changes.
    static YString ToUpper(const YString& text);
    static YString ToLower(const YString& text);

    // Compares a from positionA with b from positionB over at most count
    // characters, ignoring ASCII case and accents (YStringCompare.h): the order of
    // every name sort and name lookup. Only the sign of the result matters.
    static int32_t CompareNoCase(const YString& a, int32_t positionA, const YString& b,
                                 int32_t positionB, int32_t count);
};

// The value 0 to 15 of a hexadecimal digit; any other character throws
// "Invalid character to be converted to a number.".
int32_t YHexDigitToNumber(char16_t c);
