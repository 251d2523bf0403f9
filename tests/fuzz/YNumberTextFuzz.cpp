// Number texts: the integer and double readers of YStringConversion against the
// C library's readers, and the writers read back.

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/YString.h"
#include "foundation/YStringConversion.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{

// The units first..first+count as ASCII; false when one is not.
bool AsciiOf(const YString& text, int32_t first, int32_t count, std::string& ascii)
{
    ascii.clear();
    for (int32_t i = first; i < first + count; ++i)
    {
        char16_t c = text.CharAt(i);
        if (c >= 128)
            return false;
        ascii += static_cast<char>(c);
    }
    return true;
}

void CheckInteger(const YString& text, int32_t radix)
{
    int32_t count = -1;
    int64_t value = YStringConversion::StringToInteger(text, radix, &count);
    Y_FUZZ_CHECK(count >= 0 && count <= text.Length());
    bool negative = text.Length() > 0 && text.CharAt(0) == u'-';
    std::string ascii;
    bool digits = count > (negative ? 1 : 0);
    if (!digits)
    {
        Y_FUZZ_CHECK(value == 0);
        return;
    }
    // What was read is a sign and digits: strtoll saturates as the reader does.
    Y_FUZZ_CHECK(AsciiOf(text, 0, count, ascii));
    errno = 0;
    long long reference = std::strtoll(ascii.c_str(), nullptr, radix);
    Y_FUZZ_CHECK_TEXT(value == reference, ascii.c_str());
    // The writer's digits read back to the value.
    YString written = YStringConversion::IntegerToString(value, static_cast<int8_t>(radix));
    Y_FUZZ_CHECK(YStringConversion::StringToInteger(written, radix) == value);
}

void CheckDouble(const YString& text)
{
    int32_t count = -1;
    double value = YStringConversion::ToDouble(text, &count);
    Y_FUZZ_CHECK(std::isfinite(value));
    Y_FUZZ_CHECK(count >= 0 && count <= text.Length());
    if (count == 0)
    {
        Y_FUZZ_CHECK(value == 0);
        return;
    }
    // The characters read hold the number alone.
    Y_FUZZ_CHECK(YStringConversion::ToDouble(text.Mid(0, count)) == value);
    std::string ascii;
    Y_FUZZ_CHECK(AsciiOf(text, 0, count, ascii));
    errno = 0;
    char* end = nullptr;
    double reference = std::strtod(ascii.c_str(), &end);
    if (errno == 0 && end == ascii.c_str() + ascii.size())
        Y_FUZZ_CHECK_TEXT(value == reference, ascii.c_str());
    // Seventeen significant digits hold every double.
    YString written = YStringConversion::DoubleToString(value, 17);
    Y_FUZZ_CHECK_TEXT(YStringConversion::ToDouble(written) == value, YFuzzShow(written).c_str());
    // So do the stored forms, to the sign of a zero, and a float's through narrowing.
    const YString stored = YStringConversion::DoubleToStoredString(value);
    const double back = YStringConversion::ToDouble(stored);
    Y_FUZZ_CHECK_TEXT(back == value && std::signbit(back) == std::signbit(value),
                      YFuzzShow(stored).c_str());
    const float narrow = static_cast<float>(value);
    if (std::isfinite(narrow))
    {
        const YString storedFloat = YStringConversion::FloatToStoredString(narrow);
        const float backFloat = static_cast<float>(YStringConversion::ToDouble(storedFloat));
        Y_FUZZ_CHECK_TEXT(backFloat == narrow && std::signbit(backFloat) == std::signbit(narrow),
                          YFuzzShow(storedFloat).c_str());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The C readers must read "." as the decimal point whatever the process locale.
    static const bool locale = std::setlocale(LC_NUMERIC, "C") != nullptr;
    (void)locale;
    YFuzzInput input(data, size);
    uint8_t choice = input.TakeByte();
    // Pairs of bytes make units beyond 255 too.
    YString text = input.RestAsText((choice & 0x80) != 0);
    CheckInteger(text, 2 + (choice & 0x0F) % 15);
    CheckInteger(text, 10);
    CheckDouble(text);
    return 0;
}
