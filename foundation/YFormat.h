#pragma once

#include <cstdint>

#include "foundation/YString.h"

// Texts made of fixed wording and values: a format such as "{0} presets have been
// added." or "{0:02}:{1:02}" is parsed once, the values are fed in placeholder
// order, and the finished text is taken out:
//
//     YFormat("{0} of {1}").ArgInteger(3).ArgInteger(8).ToString()
//
// Placeholder grammar: "{{" is one "{"; a "}" outside a placeholder is dropped and
// the character after it taken literally ("}}" is one "}"). "{" opens a
// placeholder: its number (0 to 31; up to three characters, an optional "-" and
// digits; none means 0), then up to the closing "}": " " or "0" set the fill and
// read a width of up to two characters, "." reads the decimals of doubles the
// same way, "+" asks for a sign on positive values, "x" for hexadecimal integers;
// every other character (":" and ";" by convention) is skipped.
//
// Values may fill placeholders that stand in any order in the format. A value for
// a placeholder number the format does not use, or beyond the 32 numbers, is
// dropped; placeholders that receive no value leave no text.
//
// Copies of a YFormat share one record; one format is used by one thread at a time.
class YFormat
{
public:
    static constexpr int32_t SlotCount = 32;

    // Throws "Formatting string ends in an argument specification." when a
    // placeholder is not closed or its number is outside 0 to 31.
    explicit YFormat(const YString& format);
    YFormat(const YFormat& other) noexcept;
    YFormat& operator=(const YFormat& other) noexcept;
    ~YFormat();

    // The text unchanged.
    YFormat& Arg(const YString& text);
    // An 8-bit text, bytes widened by sign extension; null counts as empty.
    YFormat& ArgLiteral(const char* text);
    // Decimal or hexadecimal with the placeholder's width and fill; "+" first for
    // values of 1 or more when the placeholder asks for a sign.
    YFormat& ArgInteger(int64_t value);
    // The same for unsigned values; "+" first for values other than 0.
    YFormat& ArgUnsigned(uint64_t value);
    // With the placeholder's decimals (4 unless given); "+" first for values above
    // 1e-20 when the placeholder asks for a sign. Width and fill play no part.
    YFormat& ArgDouble(double value);

    // The text with the values fed so far; the format stays usable.
    YString ToString() const;

private:
    struct Slot;
    struct Record;

    // The slot the next value fills, or null when that value is to be dropped.
    Slot* CurrentSlot() const noexcept;
    YFormat& Insert(const YString& text);

    Record* m_record;
};

// The fields a text matched against a format of the YFormat grammar, read back
// as numbers in field order from field 0:
//
//     YFormatScanner("{0:04}-{1:02}-{2:02}", text).ReadInt16(&year).ReadByte(&month)...
//
// The integer readers take the field at the read position: an optional "-",
// then decimal digits (hexadecimal when the placeholder had "x"); the first
// other character ends the number, which saturates at the ends of the target's
// range. A field without even a "-" or a digit leaves its target alone and ends
// every later read. Reads beyond the captured fields leave their targets
// unchanged.
class YFormatScanResult
{
public:
    YFormatScanResult(const YFormatScanResult& other) noexcept;
    YFormatScanResult& operator=(const YFormatScanResult& other) noexcept;
    ~YFormatScanResult();

    YFormatScanResult& ReadByte(uint8_t* target);
    YFormatScanResult& ReadInt16(int16_t* target);
    YFormatScanResult& ReadInt32(int32_t* target);
    YFormatScanResult& ReadInt32(uint32_t* target);
    // The same digits, but a field without them reads as 0 and the reads go on.
    YFormatScanResult& ReadInt64(int64_t* target);
    // The field's leading decimal number (YStringConversion::ToDouble: 0 when
    // there is none, never NaN or infinity); the reads go on.
    YFormatScanResult& ReadDouble(double* target);
    // The same, limited to the float range.
    YFormatScanResult& ReadFloat(float* target);

    // The number of placeholders matched.
    int32_t GetCapturedCount() const noexcept;
    // The highest placeholder number matched + 1.
    int32_t GetFieldCount() const noexcept;
    // The text captured for placeholder n (0 to 31), empty when none was.
    const YString& GetField(int32_t n) const noexcept;
    // Whether placeholder n asked for hexadecimal digits.
    bool IsHexadecimal(int32_t n) const noexcept;

protected:
    struct Record;

    explicit YFormatScanResult(Record* record) noexcept : m_record(record) {}
    // Reads the next field as an integer limited to [low, high]; false when
    // nothing is left to read or the field holds no number and digits are needed.
    bool ReadNext(int64_t& value, int64_t low, int64_t high, bool needDigits);
    // The next field's text, or null when nothing is left to read; the read
    // position advances.
    const YString* TakeField();

    Record* m_record;
};

class YFormatScanner : public YFormatScanResult
{
public:
    // Matches the text against the format. A text that stops matching ends the
    // scan quietly with the fields captured so far. Throws "Formatting string
    // ends in an argument specification." as the format parser does.
    YFormatScanner(const YString& format, const YString& text);
};
