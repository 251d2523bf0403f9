#include "foundation/YStringConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace
{
constexpr char Digits[] = "0123456789ABCDEF";
// Enough for a 64-bit value in radix 2.
constexpr int32_t MaxDigits = 64;

YString DigitsToString(uint64_t magnitude, bool negative, int8_t radix, int8_t minDigits,
                       char16_t fill)
{
    uint64_t base = (radix >= 2 && radix <= 16) ? static_cast<uint64_t>(radix) : 10;
    int32_t width = std::clamp<int32_t>(minDigits, 0, MaxDigits);
    // Built from the end: digits, then fill, then the sign.
    char16_t buffer[MaxDigits + 1];
    int32_t start = MaxDigits + 1;
    do
    {
        buffer[--start] = static_cast<char16_t>(Digits[magnitude % base]);
        magnitude /= base;
    } while (magnitude > 0);
    while (MaxDigits + 1 - start < width)
        buffer[--start] = fill;
    YString text;
    int32_t length = MaxDigits + 1 - start + (negative ? 1 : 0);
    text.Reserve(length + 1);
    char16_t* out = text.GetBuffer();
    if (negative)
        *out++ = u'-';
    std::copy(buffer + start, buffer + MaxDigits + 1, out);
    text.SetLength(length);
    return text;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

YString MapLetters(const YString& source, char16_t first, char16_t last, int shift)
{
    YString text(source);
    text.Reserve(text.Length() + 1);
    char16_t* chars = text.GetBuffer();
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (chars[i] >= first && chars[i] <= last)
            chars[i] = static_cast<char16_t>(chars[i] + shift);
    }
    return text;
}
// The shortest digits that read back as the same value, in fixed notation where the
// decimal exponent is -4 to 16 (so whole numbers below 10^17 stay integer texts, as the
// 12-digit texts of earlier versions were), else with an exponent.
template <typename T> YString ShortestText(T value)
{
    char scientific[48];
    std::to_chars_result result = std::to_chars(scientific, scientific + sizeof scientific - 1,
                                                value, std::chars_format::scientific);
    *result.ptr = 0;
    const char* exponent = std::strchr(scientific, 'e');
    const int power = exponent != nullptr ? std::atoi(exponent + 1) : 0;
    if (exponent == nullptr || power < -4 || power >= 17)
        return YString::FromAnsi(scientific);
    // The same digits placed around the point (the C library's fixed form would write a
    // large value's exact integer digits instead of the shortest ones and zeros).
    char digits[24];
    int count = 0;
    for (const char* c = scientific; c < exponent; ++c)
    {
        if (*c >= '0' && *c <= '9')
            digits[count++] = *c;
    }
    char fixed[48];
    int length = 0;
    if (scientific[0] == '-')
        fixed[length++] = '-';
    if (power < 0)
    {
        fixed[length++] = '0';
        fixed[length++] = '.';
        for (int i = 0; i < -power - 1; ++i)
            fixed[length++] = '0';
        for (int i = 0; i < count; ++i)
            fixed[length++] = digits[i];
    }
    else
    {
        for (int i = 0; i <= power; ++i)
            fixed[length++] = i < count ? digits[i] : '0';
        if (count > power + 1)
        {
            fixed[length++] = '.';
            for (int i = power + 1; i < count; ++i)
                fixed[length++] = digits[i];
        }
    }
    fixed[length] = 0;
    return YString::FromAnsi(fixed);
}
} // namespace

YString YStringConversion::IntegerToString(int64_t value, int8_t radix, int8_t minDigits,
                                           char16_t fill)
{
    // The magnitude in unsigned arithmetic also holds that of the most negative value.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return DigitsToString(magnitude, value < 0, radix, minDigits, fill);
}

YString YStringConversion::UnsignedToString(uint64_t value, int8_t radix, int8_t minDigits,
                                            char16_t fill)
{
    return DigitsToString(value, false, radix, minDigits, fill);
}

YString YStringConversion::DoubleToString(double value, int8_t decimals)
{
    int precision = std::clamp<int>(decimals, 0, 99);
    // Fixed notation of the largest double with 9 decimals takes 320 characters.
    char buffer[400];
    std::to_chars_result result = precision < 10
                                      ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::fixed, precision)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::general, precision);
    *result.ptr = 0;
    return YString::FromAnsi(buffer);
}

YString YStringConversion::DoubleToStoredString(double value)
{
    return ShortestText(value);
}

YString YStringConversion::FloatToStoredString(float value)
{
    YString text = ShortestText(value);
    // The float's own digits are read as a double and narrowed: where that rounds twice onto
    // another float, the double's digits serve.
    if (std::isfinite(value) && static_cast<float>(ToDouble(text)) != value)
        return ShortestText(static_cast<double>(value));
    return text;
}

int64_t YStringConversion::StringToInteger(const YString& text, int32_t radix, int32_t* count)
{
    int32_t length = text.Length();
    int32_t i = 0;
    bool negative = length > 0 && text.CharAt(0) == u'-';
    if (negative)
        i = 1;
    // The magnitude stops at the limit of the sign's range; later digits are read on.
    uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t value = 0;
    for (; i < length; ++i)
    {
        char16_t c = text.CharAt(i);
        int32_t digit;
        if (IsDigit(c))
            digit = c - u'0';
        else if (radix != 10 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (radix != 10 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;
        if (digit >= radix)
            break;
        uint64_t base = static_cast<uint64_t>(radix);
        uint64_t d = static_cast<uint64_t>(digit);
        value = value > (limit - d) / base ? limit : value * base + d;
    }
    if (count != nullptr)
        *count = i;
    return static_cast<int64_t>(negative ? 0 - value : value);
}

bool YStringConversion::ParseDecimal(const YString& text, int64_t limit, int64_t& value)
{
    if (text.IsEmpty() || limit < 0)
        return false;
    int64_t result = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        char16_t c = text.CharAt(i);
        if (!IsDigit(c))
            return false;
        // Checked before the step, so that no value beyond the limit is formed.
        int64_t digit = c - u'0';
        if (digit > limit || result > (limit - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

double YStringConversion::ToDouble(const YString& text)
{
    return ToDouble(text, nullptr);
}

double YStringConversion::ToDouble(const YString& text, int32_t* count)
{
    if (count != nullptr)
        *count = 0;
    int32_t length = text.Length();
    auto at = [&](int32_t index) -> char16_t { return index < length ? text.CharAt(index) : 0; };
    int32_t i = 0;
    while (at(i) == u' ' || (at(i) >= u'\t' && at(i) <= u'\r'))
        ++i;
    bool negative = at(i) == u'-';
    if (at(i) == u'-' || at(i) == u'+')
        ++i;
    // The number without its sign, as ASCII, for from_chars.
    std::string number;
    int32_t digits = 0;
    for (; IsDigit(at(i)); ++i, ++digits)
        number += static_cast<char>(at(i));
    if (at(i) == u'.')
    {
        number += '.';
        for (++i; IsDigit(at(i)); ++i, ++digits)
            number += static_cast<char>(at(i));
    }
    if (digits == 0)
        return 0;
    if (at(i) == u'e' || at(i) == u'E')
    {
        // An exponent counts only when at least one digit follows its sign.
        int32_t j = i + 1;
        bool negativeExponent = at(j) == u'-';
        if (at(j) == u'-' || at(j) == u'+')
            ++j;
        if (IsDigit(at(j)))
        {
            number += negativeExponent ? "e-" : "e";
            for (; IsDigit(at(j)); ++j)
                number += static_cast<char>(at(j));
            i = j;
        }
    }
    double value = 0;
    std::from_chars_result result =
        std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc())
        return 0;
    if (count != nullptr)
        *count = i;
    return negative ? -value : value;
}

YString YStringConversion::ToUpper(const YString& text)
{
    return MapLetters(text, u'a', u'z', -32);
}

YString YStringConversion::ToLower(const YString& text)
{
    return MapLetters(text, u'A', u'Z', 32);
}

int32_t YHexDigitToNumber(char16_t c)
{
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    throw YException(YTranslate("Invalid character to be converted to a number."));
}
