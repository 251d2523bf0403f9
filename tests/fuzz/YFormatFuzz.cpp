// The formatter and the scanner of YFormat's placeholder grammar: any format and
// text either throws the grammar's message or formats and scans within bounds,
// scanned numbers are finite, and numbers written through a format of plain
// fields scan back to themselves.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YString.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{

int64_t Int64Of(YFuzzInput& input)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | input.TakeByte();
    return static_cast<int64_t>(value);
}

// Any format fed any values, and any text scanned against it.
void CheckAnyFormat(const YString& format, const YString& text, YFuzzInput& values)
{
    try
    {
        YFormat formatter(format);
        for (int i = 0; i < 40 && values.Size() > 0; ++i)
        {
            uint8_t kind = values.TakeByte();
            switch (kind % 5)
            {
            case 0:
                formatter.ArgInteger(Int64Of(values));
                break;
            case 1:
                formatter.ArgUnsigned(static_cast<uint64_t>(Int64Of(values)));
                break;
            case 2:
            {
                int64_t bits = Int64Of(values);
                double number;
                static_assert(sizeof number == sizeof bits);
                memcpy(&number, &bits, sizeof number);
                formatter.ArgDouble(number);
                break;
            }
            case 3:
                formatter.Arg(text);
                break;
            default:
                formatter.ArgLiteral("lit");
                break;
            }
        }
        formatter.ToString();
    }
    catch (const YException&)
    {
    }

    try
    {
        YFormatScanner scan(format, text);
        // A format may repeat numbers: more placeholders than slots can match.
        Y_FUZZ_CHECK(scan.GetCapturedCount() >= 0 && scan.GetCapturedCount() <= format.Length());
        Y_FUZZ_CHECK(scan.GetFieldCount() >= 0 && scan.GetFieldCount() <= YFormat::SlotCount);
        for (int32_t n = 0; n < YFormat::SlotCount; ++n)
            scan.GetField(n);
        double number = 0;
        float single = 0;
        int64_t wide = 0;
        int32_t whole = 0;
        uint8_t byte = 0;
        scan.ReadDouble(&number).ReadFloat(&single).ReadInt64(&wide).ReadInt32(&whole).ReadByte(
            &byte);
        Y_FUZZ_CHECK(std::isfinite(number) && std::isfinite(single));
    }
    catch (const YException&)
    {
    }
}

// A format of plain integer fields between separators that no number holds:
// what it writes scans back to the same numbers.
void CheckWrittenFieldsScanBack(YFuzzInput& input)
{
    static const char16_t separators[] = u";, /:|#=_";
    int count = 1 + input.TakeByte() % 6;
    std::u16string format;
    std::vector<int64_t> numbers;
    std::vector<bool> hexadecimal;
    for (int i = 0; i < count; ++i)
    {
        uint8_t shape = input.TakeByte();
        format += u"{" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        if (shape & 1)
            format += u":0" + std::u16string(1, static_cast<char16_t>(u'1' + shape % 9));
        hexadecimal.push_back((shape & 2) != 0);
        if (shape & 2)
            format += u"x";
        format += u"}";
        if (i + 1 < count)
            format += separators[(shape >> 4) % 9];
        numbers.push_back(Int64Of(input));
    }
    YFormat formatter(Heap(format));
    for (int64_t number : numbers)
        formatter.ArgInteger(number);
    YString written = formatter.ToString();
    YFormatScanner scan(Heap(format), written);
    Y_FUZZ_CHECK_TEXT(scan.GetCapturedCount() == count,
                      (YFuzzShow(Heap(format)) + " wrote " + YFuzzShow(written)).c_str());
    for (int i = 0; i < count; ++i)
    {
        int64_t back = 0;
        scan.ReadInt64(&back);
        Y_FUZZ_CHECK_TEXT(back == numbers[i],
                          (YFuzzShow(Heap(format)) + " wrote " + YFuzzShow(written)).c_str());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    if (input.TakeByte() & 1)
    {
        CheckWrittenFieldsScanBack(input);
        return 0;
    }
    // A format up to the first zero byte, a text up to the next, values after.
    std::u16string format;
    std::u16string text;
    while (input.Size() > 0)
    {
        uint8_t byte = input.TakeByte();
        if (byte == 0)
            break;
        format += static_cast<char16_t>(byte);
    }
    while (input.Size() > 0)
    {
        uint8_t byte = input.TakeByte();
        if (byte == 0)
            break;
        text += static_cast<char16_t>(byte);
    }
    CheckAnyFormat(Heap(format), Heap(text), input);
    return 0;
}
