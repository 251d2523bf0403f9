/*
 * Builds texts from a format with numbered placeholders, and reads such texts back into values.
 * Building strips the placeholders out at once and remembers where each stood; every argument is
 * then inserted at the position of the next number, and the positions behind it move along.
 * Scanning walks format and text side by side, cuts out one field per placeholder, and the Read
 * methods then convert the fields in number order. Both sides use the same placeholder parser and
 * keep their state in a reference-counted record, so a copy shares its progress with the object it
 * was copied from.
 */
#include "foundation/YFormat.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/YException.h"
#include "foundation/YStringBuffer.h"
#include "foundation/YStringConversion.h"

namespace
{
constexpr uint8_t HexFlag = 1;
constexpr uint8_t SignFlag = 2;

// Drops one reference of a shared record; the last one frees it.
template <typename Record> void Release(Record* record) noexcept
{
    // The release half publishes this owner's writes and the acquire half lets the last owner see
    // them all before it deletes the record.
    if (record->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete record;
}

// Thrown in two cases: the format ends before the closing brace, or the placeholder's number has
// no slot.
[[noreturn]] void ThrowBadSpecification()
{
    throw YException("Formatting string ends in an argument specification.");
}

// What one placeholder of a format says; the parts not given are left unset.
struct PlaceholderSpec
{
    int32_t number = 0;
    uint8_t flags = 0;
    // Kept apart from the value, so that a placeholder without a width or decimals leaves the
    // slot's own setting, such as the four decimals, as it is.
    bool hasWidth = false;
    int8_t width = 0;
    char16_t fill = u' ';
    bool hasDecimals = false;
    int8_t decimals = 0;
};

// Reads an optional "-" and decimal digits from at most the next maxChars
// characters; the characters read are consumed. No digits give 0.
int32_t ReadShortNumber(const YString& format, int32_t& i, int32_t maxChars)
{
    // The minus sign counts towards maxChars: with 2 the result lies in -9..99, which fits the
    // int8_t fields it is stored in.
    int32_t end = std::min(format.Length(), i + maxChars);
    bool negative = i < end && format.CharAt(i) == u'-';
    if (negative)
        ++i;
    int32_t value = 0;
    while (i < end && format.CharAt(i) >= u'0' && format.CharAt(i) <= u'9')
        value = value * 10 + (format.CharAt(i++) - u'0');
    return negative ? -value : value;
}

// Parses a placeholder from just behind its "{" up to and including its "}".
PlaceholderSpec ParsePlaceholder(const YString& format, int32_t& i)
{
    // Example: "{1x08}" is number 1, hexadecimal, filled with zeros to width 8. Up to three digits
    // right behind the brace belong to the number, so in "{108}" no fill or width is read.
    PlaceholderSpec spec;
    spec.number = ReadShortNumber(format, i, 3);
    // Numbers beyond the slot table would index memory that is not there.
    if (spec.number < 0 || spec.number >= YFormat::SlotCount)
        ThrowBadSpecification();
    for (;;)
    {
        if (i >= format.Length())
            ThrowBadSpecification();
        char16_t c = format.CharAt(i++);
        switch (c)
        {
        case u'}':
            return spec;
        case u' ':
        case u'0':
            spec.fill = c;
            spec.hasWidth = true;
            spec.width = static_cast<int8_t>(ReadShortNumber(format, i, 2));
            break;
        case u'.':
            spec.hasDecimals = true;
            spec.decimals = static_cast<int8_t>(ReadShortNumber(format, i, 2));
            break;
        case u'+':
            spec.flags |= SignFlag;
            break;
        case u'x':
            spec.flags |= HexFlag;
            break;
        // Unknown characters between the braces are skipped without an error.
        default:
            break;
        }
    }
}
} // namespace

// ---------------------------------------------------------------------------
// YFormat

struct YFormat::Slot
{
    // An offset into the text as it is now, with the values inserted so far, not into the format.
    int32_t position = -1; // where the value goes in the text; -1 while unused
    uint8_t flags = 0;
    int8_t width = 0;
    char16_t fill = u' ';
    int8_t decimals = 4;
    // How many other placeholders stood at the same position when this one was
    // parsed: among values inserted at one place it keeps the format's order.
    uint8_t order = 0;
};

// Shared by all copies of a YFormat and never split: an argument given to one copy shows in the
// others and uses up their next number too.
struct YFormat::Record
{
    std::atomic<int32_t> references{1};
    Slot slots[SlotCount];
    YString text;
    int32_t slotCount = 0;
    // The number that the next argument fills; arguments go by number, not by the order of the
    // placeholders in the format.
    int32_t current = 0;
};

YFormat::YFormat(const YString& format)
{
    // A bad placeholder throws from here, and the destructor of a half-built YFormat does not run,
    // so the unique_ptr has to free the record until the end.
    auto record = std::make_unique<Record>();
    YStringBuffer literal(record->text);
    int32_t i = 0;
    while (i < format.Length())
    {
        char16_t c = format.CharAt(i++);
        if (c == u'{' && i < format.Length() && format.CharAt(i) == u'{')
        {
            ++i;
            literal.Append(u'{');
        }
        else if (c == u'{')
        {
            PlaceholderSpec spec = ParsePlaceholder(format, i);
            int32_t n = spec.number;
            Slot& slot = record->slots[n];
            // The highest number plus one, not how many placeholders there are. Numbers left out
            // in between keep position -1.
            record->slotCount = std::max(record->slotCount, n + 1);
            // Characters still waiting in the buffer are not in the text yet, so both lengths
            // count. For "a{0}b{1}" the text becomes "ab", with the positions 1 and 2.
            slot.position = record->text.Length() + literal.Count();
            for (int32_t k = 0; k < record->slotCount; ++k)
            {
                if (k != n && record->slots[k].position == slot.position)
                    ++slot.order;
            }
            slot.flags |= spec.flags;
            if (spec.hasWidth)
            {
                slot.fill = spec.fill;
                slot.width = spec.width;
            }
            if (spec.hasDecimals)
                slot.decimals = spec.decimals;
        }
        else if (c == u'}')
        {
            // The character after a "}" is literal; a "}" that ends the format is dropped.
            if (i < format.Length())
                literal.Append(format.CharAt(i++));
        }
        else
        {
            literal.Append(c);
        }
    }
    literal.Flush();
    m_record = record.release();
}

YFormat::YFormat(const YFormat& other) noexcept : m_record(other.m_record)
{
    // Relaxed is enough: the other object holds a reference during the copy, so the count cannot
    // reach zero.
    m_record->references.fetch_add(1, std::memory_order_relaxed);
}

YFormat& YFormat::operator=(const YFormat& other) noexcept
{
    // Taken before the old record is released; otherwise assigning an object to itself could free
    // the record that it goes on using.
    other.m_record->references.fetch_add(1, std::memory_order_relaxed);
    Release(m_record);
    m_record = other.m_record;
    return *this;
}

YFormat::~YFormat()
{
    Release(m_record);
}

// Null when the arguments outnumber the placeholders or the format leaves out the current number.
YFormat::Slot* YFormat::CurrentSlot() const noexcept
{
    int32_t n = m_record->current;
    if (n >= m_record->slotCount || m_record->slots[n].position < 0)
        return nullptr;
    return &m_record->slots[n];
}

YFormat& YFormat::Insert(const YString& value)
{
    Record& r = *m_record;
    if (Slot* slot = CurrentSlot())
    {
        int32_t m = value.Length();
        r.text.Insert(std::min(slot->position, r.text.Length()), value);
        // Only higher numbers are still to be filled, so only they move. With "a{0}b{1}",
        // inserting "xyz" at 1 gives "axyzb" and moves slot 1 from 2 to 5.
        for (int32_t k = r.current + 1; k < r.slotCount; ++k)
        {
            Slot& later = r.slots[k];
            // At equal positions the order decides. In "{1}{0}" both stand at 0, slot 1 with order
            // 0 and slot 0 with order 1. Value 0 goes in first and slot 1 stays at 0, so value 1
            // lands before it, as the format asks.
            if (later.position > slot->position ||
                (later.position == slot->position && later.order > slot->order))
                later.position += m;
        }
    }
    // Moves on even when nothing was inserted, so that later arguments still meet their own
    // numbers. It stops at SlotCount, where further arguments are ignored.
    if (r.current < SlotCount)
        ++r.current;
    return *this;
}

YFormat& YFormat::Arg(const YString& text)
{
    return Insert(text);
}

YFormat& YFormat::ArgLiteral(const char* text)
{
    return Insert(YString::FromLiteral(text));
}

YFormat& YFormat::ArgInteger(int64_t value)
{
    const Slot* slot = CurrentSlot();
    // The empty text only uses up the argument's number.
    if (slot == nullptr)
        return Insert(YString());
    int8_t radix = (slot->flags & HexFlag) != 0 ? 16 : 10;
    YString digits = YString::FromInteger(value, radix, slot->width, slot->fill);
    // The plus goes in front of the finished digits and is not counted in the width. Zero gets
    // none.
    if ((slot->flags & SignFlag) != 0 && value >= 1)
        return Insert(YString::ConcatLiteral("+", digits));
    return Insert(digits);
}

YFormat& YFormat::ArgUnsigned(uint64_t value)
{
    const Slot* slot = CurrentSlot();
    if (slot == nullptr)
        return Insert(YString());
    int8_t radix = (slot->flags & HexFlag) != 0 ? 16 : 10;
    YString digits = YString::FromUnsigned(value, radix, slot->width, slot->fill);
    if ((slot->flags & SignFlag) != 0 && value != 0)
        return Insert(YString::ConcatLiteral("+", digits));
    return Insert(digits);
}

YFormat& YFormat::ArgDouble(double value)
{
    const Slot* slot = CurrentSlot();
    if (slot == nullptr)
        return Insert(YString());
    YString digits = YString::FromDouble(value, slot->decimals);
    // Zero, NaN and positive values up to 1e-20 get no plus.
    if ((slot->flags & SignFlag) != 0 && value > 1e-20)
        return Insert(YString::ConcatLiteral("+", digits));
    return Insert(digits);
}

// May be called before all arguments are given; placeholders still open simply leave no trace in
// the text.
YString YFormat::ToString() const
{
    return m_record->text;
}

// ---------------------------------------------------------------------------
// YFormatScanResult and YFormatScanner

struct YFormatScanResult::Record
{
    std::atomic<int32_t> references{1};
    YString fields[YFormat::SlotCount];
    uint8_t flags[YFormat::SlotCount] = {};
    YString text;
    // Counts matched placeholders, repeated numbers included, while fieldCount is the highest
    // matched number plus one. A failed read lowers it.
    int32_t capturedCount = 0;
    int32_t fieldCount = 0;
    int32_t readPosition = 0;
};

YFormatScanResult::YFormatScanResult(const YFormatScanResult& other) noexcept
    : m_record(other.m_record)
{
    m_record->references.fetch_add(1, std::memory_order_relaxed);
}

YFormatScanResult& YFormatScanResult::operator=(const YFormatScanResult& other) noexcept
{
    other.m_record->references.fetch_add(1, std::memory_order_relaxed);
    Release(m_record);
    m_record = other.m_record;
    return *this;
}

YFormatScanResult::~YFormatScanResult()
{
    Release(m_record);
}

int32_t YFormatScanResult::GetCapturedCount() const noexcept
{
    return m_record->capturedCount;
}

int32_t YFormatScanResult::GetFieldCount() const noexcept
{
    return m_record->fieldCount;
}

// The number is not checked: it must lie in 0..SlotCount - 1. The reference lives only as long as
// the record.
const YString& YFormatScanResult::GetField(int32_t n) const noexcept
{
    return m_record->fields[n];
}

bool YFormatScanResult::IsHexadecimal(int32_t n) const noexcept
{
    return (m_record->flags[n] & HexFlag) != 0;
}

const YString* YFormatScanResult::TakeField()
{
    Record& r = *m_record;
    // A format may repeat a number, so more placeholders than fields can match.
    if (r.readPosition >= std::min(r.capturedCount, YFormat::SlotCount))
        return nullptr;
    return &r.fields[r.readPosition++];
}

// Values outside low..high are clamped, not refused: 300 read as a byte gives 255.
bool YFormatScanResult::ReadNext(int64_t& value, int64_t low, int64_t high, bool needDigits)
{
    Record& r = *m_record;
    int32_t position = r.readPosition;
    const YString* field = TakeField();
    if (field == nullptr)
        return false;
    int32_t radix = (r.flags[position] & HexFlag) != 0 ? 16 : 10;
    int32_t read = 0;
    value = std::clamp(YStringConversion::StringToInteger(*field, radix, &read), low, high);
    if (read == 0 && needDigits)
    {
        // Ends the reading for good: with the count cut down to this position, every later read
        // finds no field and leaves its target alone. If the second of three fields has no digits,
        // the captured count becomes 1.
        r.readPosition = position;
        r.capturedCount = position;
        return false;
    }
    return true;
}

YFormatScanResult& YFormatScanResult::ReadByte(uint8_t* target)
{
    int64_t value;
    if (ReadNext(value, 0, UINT8_MAX, true))
        *target = static_cast<uint8_t>(value);
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadInt16(int16_t* target)
{
    int64_t value;
    if (ReadNext(value, INT16_MIN, INT16_MAX, true))
        *target = static_cast<int16_t>(value);
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadInt32(int32_t* target)
{
    int64_t value;
    if (ReadNext(value, INT32_MIN, INT32_MAX, true))
        *target = static_cast<int32_t>(value);
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadInt32(uint32_t* target)
{
    int64_t value;
    if (ReadNext(value, 0, UINT32_MAX, true))
        *target = static_cast<uint32_t>(value);
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadInt64(int64_t* target)
{
    int64_t value;
    // Unlike the narrower reads, a field without digits is no failure here: the converted value is
    // stored and reading goes on.
    if (ReadNext(value, INT64_MIN, INT64_MAX, false))
        *target = value;
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadDouble(double* target)
{
    if (const YString* field = TakeField())
        *target = YStringConversion::ToDouble(*field);
    return *this;
}

YFormatScanResult& YFormatScanResult::ReadFloat(float* target)
{
    // Clamped before the cast, because converting a double beyond the range of float is undefined.
    constexpr double largest = std::numeric_limits<float>::max();
    if (const YString* field = TakeField())
        *target =
            static_cast<float>(std::clamp(YStringConversion::ToDouble(*field), -largest, largest));
    return *this;
}

// A mismatch is no error: the scan stops there and keeps the fields found so far. "{0}:{1}" on
// "12:ab c" gives "12" and "ab".
YFormatScanner::YFormatScanner(const YString& format, const YString& text)
    : YFormatScanResult(new Record)
{
    // When the format is bad the base destructor frees the record.
    Record& r = *m_record;
    r.text = text;
    int32_t length = text.Length();
    // Zero past the end lets the loops below stop without a length check; a null character inside
    // the text ends the scan likewise.
    auto at = [&](int32_t j) { return j < length ? text.CharAt(j) : char16_t(0); };
    int32_t i = 0;
    int32_t j = 0;
    while (i < format.Length())
    {
        char16_t c = format.CharAt(i++);
        // A placeholder reached at the end of the text is not counted: "{0}:{1}" on "12:" captures
        // one field.
        if (at(j) == 0)
            break;
        if (c == u'{' && i < format.Length() && format.CharAt(i) == u'{')
        {
            ++i;
            if (at(j) != u'{')
                break;
            ++j;
        }
        else if (c == u'{')
        {
            PlaceholderSpec spec = ParsePlaceholder(format, i);
            r.flags[spec.number] |= spec.flags;
            r.fieldCount = std::max(r.fieldCount, spec.number + 1);
            ++r.capturedCount;
            int32_t start = j;
            char16_t next = i < format.Length() ? format.CharAt(i) : char16_t(0);
            // A visible character behind the placeholder ends the field, which may thus contain
            // blanks or be empty. Otherwise the field ends at the first blank or control
            // character.
            if (next > 32)
            {
                while (at(j) != 0 && at(j) != next)
                    ++j;
            }
            else
            {
                while (at(j) > 32)
                    ++j;
            }
            r.fields[spec.number] = text.Mid(start, j - start);
        }
        else
        {
            if (c == u'}')
            {
                // The character after a "}" is literal; a "}" that ends the format ends the scan.
                if (i >= format.Length())
                    break;
                c = format.CharAt(i++);
            }
            if (c > 32)
            {
                if (at(j) != c)
                    break;
                ++j;
            }
            else
            {
                // Any run of blanks in the format matches any run of at least one in the text, so
                // a single space also matches two tabs.
                if (at(j) > 32)
                    break;
                while (i < format.Length() && format.CharAt(i) <= 32)
                    ++i;
                ++j;
                while (at(j) != 0 && at(j) <= 32)
                    ++j;
            }
        }
    }
}
