// The text codecs, both directions: the lines ReadLine reads hold what Decode
// reads from the same bytes, through read buffers of any size; what Encode makes
// decodes back to the text, less what the codec cannot carry; the stream writer
// puts the bytes Encode makes; names are found whatever blanks surround them.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/YCodePageData.h"
#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YTextReader.h"
#include "foundation/YTextWriter.h"
#include "services/YMemoryStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{

YSharedMemoryBlock Borrowed(const std::vector<uint8_t>& bytes)
{
    return YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::vector<uint8_t> BytesOf(const YSharedMemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*>(block.GetData());
    return std::vector<uint8_t>(data, data + block.GetSize());
}

// The codec the choice names: ASCII, UTF-8, UTF-16 or one of the code pages.
const YEncoding::Codec& CodecOf(uint8_t choice)
{
    int32_t pick = choice % (3 + YCodePageCount);
    if (pick == 0)
        return YEncoding::GetCodec("ascii");
    if (pick == 1)
        return YEncoding::GetCodec("utf-8");
    if (pick == 2)
        return YEncoding::GetCodec("utf-16");
    return YEncoding::GetCodec(YString::FromLiteral(YCodePages[pick - 3].names[0]));
}

bool IsUtf16(const YEncoding::Codec& codec)
{
    return codec.GetName() == "utf16";
}

// Lines end at a zero as at a line feed, while Decode stops there: the bytes are
// compared without zero characters (a zero unit for UTF-16, a zero byte
// otherwise, which is a zero character in every other codec).
std::vector<uint8_t> WithoutZeros(std::vector<uint8_t> bytes, bool utf16)
{
    if (utf16)
    {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        {
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                bytes[i] = ' ';
        }
    }
    else
    {
        for (uint8_t& byte : bytes)
            byte = byte == 0 ? ' ' : byte;
    }
    return bytes;
}

void CheckLinesAgreeWithDecode(const YEncoding::Codec& codec, const std::vector<uint8_t>& input,
                               int32_t capacity)
{
    std::vector<uint8_t> bytes = WithoutZeros(input, IsUtf16(codec));
    std::u16string decoded = Chars(codec.Decode(Borrowed(bytes)));
    std::u16string expected;
    for (char16_t c : decoded)
    {
        if (c != u'\r')
            expected += c;
    }
    if (!expected.empty() && expected.back() != u'\n')
        expected += u'\n';

    YMemoryStream stream;
    stream.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
    YStreamReadBuffer reader(&stream, capacity);
    std::u16string lines;
    YString line;
    for (size_t guard = 0; guard <= bytes.size() && codec.ReadLine(reader, line); ++guard)
        lines += Chars(line) + u'\n';
    Y_FUZZ_CHECK_TEXT(lines == expected,
                      (YFuzzShow(Heap(lines)) + " against " + YFuzzShow(Heap(expected))).c_str());
}

// The text cut at its first zero, which ends every decoded text.
std::u16string UpToZero(std::u16string text)
{
    size_t zero = text.find(u'\0');
    return zero == std::u16string::npos ? text : text.substr(0, zero);
}

void CheckEncodeDecode(const YEncoding::Codec& codec, const std::u16string& units)
{
    YString text = Heap(units);
    std::vector<uint8_t> encoded = BytesOf(codec.Encode(text, false));
    std::u16string back = Chars(codec.Decode(Borrowed(encoded)));
    std::u16string expected;
    if (codec.GetName() == "utf8")
    {
        // Unpaired surrogates are dropped alone; a byte-order mark reads as nothing.
        for (size_t i = 0; i < units.size(); ++i)
        {
            char16_t c = units[i];
            bool high = c >= 0xD800 && c <= 0xDBFF;
            bool low = c >= 0xDC00 && c <= 0xDFFF;
            if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            {
                expected += c;
                expected += units[++i];
            }
            else if (!high && !low && c != 0xFEFF)
                expected += c;
        }
    }
    else if (IsUtf16(codec))
        expected = units;
    else if (codec.GetName() == "ascii")
    {
        // Only ASCII goes through both ways unchanged.
        for (char16_t c : units)
        {
            if (c >= 0x80)
                return;
        }
        expected = units;
    }
    else
    {
        // A page drops what it lacks and reads back each character it has.
        for (char16_t c : units)
        {
            std::u16string one(1, c);
            if (codec.Encode(Heap(one), false).GetSize() > 0)
                expected += c;
        }
    }
    Y_FUZZ_CHECK_TEXT(
        back == UpToZero(expected),
        (YFuzzShow(Heap(back)) + " against " + YFuzzShow(Heap(UpToZero(expected)))).c_str());

    // Writing through a stream buffer puts the same bytes; for ASCII, Write keeps
    // the low bytes while Encode also takes accents off.
    if (codec.GetName() == "ascii")
        return;
    YStreamWriteBuffer writer;
    codec.Write(writer, text);
    std::vector<uint8_t> written(writer.Data(), writer.Data() + writer.count);
    Y_FUZZ_CHECK(written == encoded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const YEncoding::Codec& codec = CodecOf(input.TakeByte());
    uint8_t sizes = input.TakeByte();
    int32_t capacity = (sizes & 7) == 7 ? 1024 : 1 + (sizes & 7);
    std::vector<uint8_t> bytes(input.Data(), input.Data() + input.Size());

    CheckLinesAgreeWithDecode(codec, bytes, capacity);

    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    CheckEncodeDecode(codec, units);

    // A name is found with blanks around it as without, or refused both ways.
    std::u16string name;
    for (size_t i = 0; i < bytes.size() && i < 24; ++i)
        name += static_cast<char16_t>(bytes[i]);
    const YEncoding::Codec* plain = nullptr;
    const YEncoding::Codec* padded = nullptr;
    try
    {
        plain = &YEncoding::GetCodec(Heap(name));
    }
    catch (const YException&)
    {
    }
    try
    {
        padded = &YEncoding::GetCodec(Heap(u" \t" + name + u"\r\n"));
    }
    catch (const YException&)
    {
    }
    Y_FUZZ_CHECK(plain == padded);
    return 0;
}
