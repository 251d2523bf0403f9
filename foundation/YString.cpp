/*
 * Implements text values that borrow 8-bit constants or share reference-counted heap blocks of
 * 16-bit units, with the flag in m_flags telling which union member is valid. Operations that
 * write characters first call Reserve, which leaves a heap block owned by this value alone, then
 * write through m_wide and finally bring length and terminator into line. Copying only raises the
 * count in the header before the characters, and whichever owner lowers it last frees the block.
 * Reading code that must treat both forms alike goes through CharAt, while number formatting and
 * upper-casing are handed to YStringConversion.
 */
#include "foundation/YString.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/YAccentTable.h"
#include "foundation/YCharFilter.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"

// The 8 bytes in front of the characters of a heap block.
struct YString::Header
{
    int32_t capacity; // bytes of the whole block, header included
    int32_t references;
};

namespace
{
// Must match the size of Header, two 4-byte fields: AllocateBlock steps forward by it to reach the
// characters and GetHeader steps back by it.
constexpr int32_t HeaderSize = 8;
// The largest unit count whose block size still fits a signed 32-bit capacity.
constexpr int32_t MaxUnits = (0x40000000 - HeaderSize) / 2;

// Once a block is shared, its count may be touched by several threads, so it is accessed through
// this wrapper; the plain write in AllocateBlock happens before anyone else can see the block.
std::atomic_ref<int32_t> References(int32_t& count)
{
    return std::atomic_ref<int32_t>(count);
}

// The smallest power of two that holds units 16-bit characters and the header.
int32_t BlockSizeFor(int32_t units)
{
    // At MaxUnits the need is exactly 0x40000000 bytes, itself a power of two; one unit more would
    // round up to 2^31, which a signed capacity cannot hold.
    if (units > MaxUnits)
        throw YException(YTranslate("Out of memory."));
    // Four units need 2 * 4 + 8 = 16 bytes and get 16; five need 18 and get 32. The spare room
    // lets repeated appends often stay in the same block.
    uint32_t need = 2u * static_cast<uint32_t>(std::max(units, 1)) + HeaderSize;
    return static_cast<int32_t>(std::bit_ceil(std::max(need, 16u)));
}

int32_t LiteralLength(const char* text)
{
    return static_cast<int32_t>(std::strlen(text));
}
} // namespace

// Valid for the heap form only; a literal has no header in front of its text.
YString::Header* YString::GetHeader() const noexcept
{
    return reinterpret_cast<Header*>(reinterpret_cast<char*>(m_wide) - HeaderSize);
}

char16_t* YString::AllocateBlock(int32_t units)
{
    int32_t size = BlockSizeFor(units);
    auto* header = static_cast<Header*>(YAllocate(static_cast<uint64_t>(size)));
    header->capacity = size;
    header->references = 1;
    return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(header) + HeaderSize);
}

// Leaves the pointer, length and flags as they were, so a caller that goes on using the string
// must set them afterwards.
void YString::ReleaseBlock() noexcept
{
    if (IsLiteral())
        return;
    Header* header = GetHeader();
    // fetch_sub returns the count before the decrement, so 1 means this was the last owner. The
    // acquire-release order makes the other owners' earlier accesses complete before the block is
    // freed.
    if (References(header->references).fetch_sub(1, std::memory_order_acq_rel) == 1)
        YFree(header);
}

void YString::SetLiteral(const char* text, int32_t length) noexcept
{
    m_literal = text;
    m_length = length;
    m_flags = LiteralFlag;
}

// Overwrites the fields without releasing what they held, so it suits only a string under
// construction. Relaxed order is enough for the increment because the source already holds a
// reference that keeps the block alive.
void YString::ShareFrom(const YString& other) noexcept
{
    m_literal = other.m_literal;
    m_length = other.m_length;
    m_flags = other.m_flags;
    if (!IsLiteral())
        References(GetHeader()->references).fetch_add(1, std::memory_order_relaxed);
}

YString::YString(const YString& other) noexcept
{
    ShareFrom(other);
}

YString::YString(YString&& other) noexcept
    : m_literal(other.m_literal), m_length(other.m_length), m_flags(other.m_flags)
{
    // The reference moves without touching the count; the source must drop its pointer, or its
    // destructor would release the same block again.
    other.SetLiteral(s_emptyText, 0);
}

YString::~YString()
{
    ReleaseBlock();
}

YString& YString::operator=(YString&& other) noexcept
{
    if (this != &other)
    {
        ReleaseBlock();
        m_literal = other.m_literal;
        m_length = other.m_length;
        m_flags = other.m_flags;
        other.SetLiteral(s_emptyText, 0);
    }
    return *this;
}

YString YString::FromLiteral(const char* text) noexcept
{
    return text == nullptr ? YString() : FromLiteralUnchecked(text);
}

YString YString::FromLiteralUnchecked(const char* text) noexcept
{
    YString s;
    s.SetLiteral(text, LiteralLength(text));
    return s;
}

YString YString::FromAnsi(const char* text)
{
    if (text == nullptr)
        return YString();
    YString s;
    s.AppendAnsi(text);
    return s;
}

YString YString::FromWide(const char16_t* text)
{
    if (text == nullptr)
        return YString();
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    return FromWide(text, length);
}

YString YString::FromWide(const char16_t* text, int32_t length)
{
    if (text == nullptr)
        return YString();
    length = std::max(length, 0);
    YString s;
    s.Reserve(length + 1);
    std::memcpy(s.m_wide, text, static_cast<size_t>(length) * 2);
    s.SetLength(length);
    return s;
}

YString YString::FromChar(char16_t c)
{
    YString s;
    s.Reserve(2);
    s.m_wide[0] = c;
    // For character 0 the length becomes 0 and the terminator falls on index 0, yet the string
    // stays in heap form.
    s.SetLength(c != 0 ? 1 : 0);
    return s;
}

YString YString::FromInteger(int64_t value, int8_t radix, int8_t minDigits, char16_t fill)
{
    return YStringConversion::IntegerToString(value, radix, minDigits, fill);
}

YString YString::FromUnsigned(uint64_t value, int8_t radix, int8_t minDigits, char16_t fill)
{
    return YStringConversion::UnsignedToString(value, radix, minDigits, fill);
}

YString YString::FromDouble(double value, int8_t decimals)
{
    return YStringConversion::DoubleToString(value, decimals);
}

YString YString::FromPrintf(const char* format, ...)
{
    char buffer[8192];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result means that formatting failed and the buffer content cannot be relied on,
    // so the result becomes an empty text. Output that is too long is cut and terminated by
    // vsnprintf.
    if (written < 0)
        buffer[0] = 0;
    YString s;
    s.AppendAnsi(buffer);
    return s;
}

YString& YString::Assign(const YString& other) noexcept
{
    if (this != &other)
    {
        // Take the new reference first: the other string may share this block.
        YString keep(other);
        *this = static_cast<YString&&>(keep);
    }
    return *this;
}

YString& YString::AssignLiteral(const char* text) noexcept
{
    ReleaseBlock();
    SetLiteral(text, LiteralLength(text));
    return *this;
}

YString& YString::Clear() noexcept
{
    ReleaseBlock();
    SetLiteral(s_emptyText, 0);
    return *this;
}

// Takes one of three ways: a literal is widened into a new block, a shared block is copied, and a
// block with a single owner is kept or enlarged. Only the first two can shorten the text: "hello"
// as a literal with n = 3 becomes "he". Callers that want to keep the text pass at least the
// length + 1.
YString& YString::Reserve(int32_t n)
{
    n = std::max(n, 1);
    if (IsLiteral())
    {
        char16_t* block = AllocateBlock(n);
        int32_t kept = std::min(m_length, n - 1);
        for (int32_t i = 0; i < kept; ++i)
            block[i] = Widen(m_literal[i]);
        block[kept] = 0;
        m_wide = block;
        m_length = kept;
        m_flags = 0;
        return *this;
    }
    Header* header = GetHeader();
    // The acquire load pairs with the release in ReleaseBlock: on seeing a count of 1, the former
    // owners are done with the characters and writing in place is allowed.
    if (References(header->references).load(std::memory_order_acquire) >= 2)
    {
        char16_t* block = AllocateBlock(n);
        int32_t kept = std::min(m_length, n - 1);
        std::memcpy(block, m_wide, static_cast<size_t>(kept) * 2);
        block[kept] = 0;
        // Must come before m_wide changes, because ReleaseBlock finds the old header through it.
        ReleaseBlock();
        m_wide = block;
        m_length = kept;
        return *this;
    }
    // Never shrinks the block. With a capacity of 32 bytes, n = 12 still fits (24 + 8), while n =
    // 13 asks for 64.
    int32_t size = BlockSizeFor(n);
    if (header->capacity < size)
    {
        // The block may move, so m_wide is derived again. Only the capacity is written; the count
        // and characters are relied on to come over from the old block.
        header = static_cast<Header*>(YReallocate(header, static_cast<uint64_t>(size)));
        header->capacity = size;
        m_wide = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(header) + HeaderSize);
    }
    return *this;
}

// Needs an unshared heap block with room for length + 1 units; nothing is checked here, and on a
// shared block the terminator would show in the copies.
void YString::SetLength(int32_t length) noexcept
{
    m_length = length;
    m_wide[length] = 0;
}

int32_t YString::BlockSize() const noexcept
{
    return IsLiteral() ? 0 : GetHeader()->capacity;
}

YString& YString::Append(const YString& other)
{
    return Insert(m_length, other);
}

YString& YString::AppendAnsi(const char* text)
{
    int32_t added = LiteralLength(text);
    Reserve(m_length + added + 1);
    for (int32_t i = 0; i < added; ++i)
        m_wide[m_length + i] = Widen(text[i]);
    SetLength(m_length + added);
    return *this;
}

YString& YString::AppendNewLine()
{
    Reserve(m_length + 2);
    m_wide[m_length] = 10;
    SetLength(m_length + 1);
    return *this;
}

YString& YString::Insert(int32_t position, const YString& text)
{
    // The text may share this string's block, which Reserve may move or free.
    const YString source(text);
    int32_t added = source.m_length;
    position = std::clamp(position, 0, m_length);
    Reserve(m_length + added + 1);
    // Opens the gap, with memmove because the ranges can overlap. Inserting "XY" at 1 into "abcd"
    // moves 3 units from index 1 to 3, giving "aXYbcd" once the gap is filled.
    std::memmove(m_wide + position + added, m_wide + position,
                 static_cast<size_t>(m_length - position) * 2);
    for (int32_t i = 0; i < added; ++i)
        m_wide[position + i] = source.CharAt(i);
    SetLength(m_length + added);
    return *this;
}

// A start outside the text or a count of 0 or less changes nothing, so a literal then stays a
// literal; a count beyond the end is cut to the tail.
YString& YString::Delete(int32_t start, int32_t count)
{
    if (start < 0 || start >= m_length)
        return *this;
    int32_t removed = std::min(count, m_length - start);
    if (removed <= 0)
        return *this;
    Reserve(m_length + 1);
    // The + 1 moves the terminator along: removing 2 of 6 characters at index 1 moves 4 units, so
    // only the length remains to be set.
    std::memmove(m_wide + start, m_wide + start + removed,
                 static_cast<size_t>(m_length - start - removed + 1) * 2);
    m_length -= removed;
    return *this;
}

int32_t YString::ReplaceChar(char16_t c, const YString& replacement)
{
    // Holds the replacement's characters even if it is this very string, which the loop changes.
    const YString source(replacement);
    int32_t replaced = 0;
    int32_t position = 0;
    while (position < m_length)
    {
        int32_t found = position;
        while (found < m_length && CharAt(found) != c)
            ++found;
        if (found == m_length)
            break;
        Delete(found, 1);
        Insert(found, source);
        // Resumes behind the inserted text. Replacing '-' by "--" in "a-b" finds index 1 and goes
        // on at 3, so the loop ends even though the replacement contains c.
        position = found + source.m_length;
        ++replaced;
    }
    return replaced;
}

YString& YString::Trim()
{
    // Also makes the block this string's own, even when nothing is removed, which the direct use
    // of m_wide and SetLength below depends on.
    TrimLeft();
    int32_t end = m_length;
    while (end > 0 && m_wide[end - 1] <= 32)
        --end;
    SetLength(end);
    return *this;
}

YString& YString::TrimLeft()
{
    Reserve(m_length + 1);
    int32_t leading = 0;
    while (leading < m_length && m_wide[leading] <= 32)
        ++leading;
    Delete(0, leading);
    return *this;
}

YString& YString::Filter(const YCharFilter::Interface& filter)
{
    Reserve(m_length + 1);
    int32_t kept = 0;
    for (int32_t i = 0; i < m_length; ++i)
    {
        // Compacts in place: kept never exceeds i, so no unit is overwritten before it has been
        // read.
        if (filter.IsAllowed(m_wide[i]))
            m_wide[kept++] = m_wide[i];
    }
    SetLength(kept);
    return *this;
}

YString YString::Concat(const YString& a, const YString& b)
{
    YString s(a);
    s.Append(b);
    return s;
}

YString YString::ConcatLiteral(const char* literal, const YString& b)
{
    YString s = FromLiteral(literal);
    s.Append(b);
    return s;
}

YString YString::Mid(int32_t start, int32_t count) const
{
    if (start < 0)
        return YString();
    // A start at or past the end gives 0 or less and thus an empty result; length 5, start 3 and
    // count 10 take 2 characters.
    int32_t taken = std::min(m_length - start, count);
    if (taken <= 0)
        return YString();
    // The whole text is returned as a sharing copy, without a new block.
    if (start == 0 && taken == m_length)
        return *this;
    YString s;
    s.Reserve(taken + 1);
    if (IsLiteral())
    {
        for (int32_t i = 0; i < taken; ++i)
            s.m_wide[i] = Widen(m_literal[start + i]);
    }
    else
        std::memcpy(s.m_wide, m_wide + start, static_cast<size_t>(taken) * 2);
    s.SetLength(taken);
    return s;
}

YString YString::ToUpper() const
{
    return YStringConversion::ToUpper(*this);
}

int32_t YString::FindLastChar(char16_t c, int32_t position) const
{
    if (position < 0)
        return -1;
    for (int32_t i = std::min(position, m_length - 1); i >= 0; --i)
    {
        if (CharAt(i) == c)
            return i;
    }
    return -1;
}

uint32_t YString::HashNoCase() const
{
    return Hash([](char16_t c) { return c; });
}

uint32_t YString::HashName() const
{
    return Hash(YAccentTable::BaseOf);
}

// Folds each character, lowers A to Z, then combines the terms by exclusive or: "ab" and "AB" both
// give 97 ^ (98 << 1) = 165. Reading through CharAt makes equal texts hash alike in either form.
template <typename Fold> uint32_t YString::Hash(Fold fold) const
{
    auto term = [this, &fold](int32_t index)
    {
        char16_t c = fold(CharAt(index));
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        // The low 8 bits as a signed byte, sign-extended, shifted by the index.
        auto folded = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c & 0xFF)));
        return folded << (index % 32);
    };
    uint32_t hash = 0;
    if (m_length < 16)
    {
        for (int32_t i = 0; i < m_length; ++i)
            hash ^= term(i);
    }
    else
    {
        // Longer texts are sampled at every fourth index, at most 8 times: length 16 reads 0, 4, 8
        // and 12, and nothing past index 28 counts. Texts that differ only elsewhere share a hash.
        int32_t samples = std::min(m_length / 4, 8);
        for (int32_t k = 0; k < samples; ++k)
            hash ^= term(4 * k);
    }
    return hash;
}

YSharedMemoryBlock YString::ToWideBuffer(bool terminate) const
{
    // A literal has no 16-bit characters to lend, so it is widened into a new buffer.
    if (IsLiteral())
        return CopyToWideBuffer(terminate);
    int32_t size = 2 * (m_length + (terminate ? 1 : 0));
    return YSharedMemoryBlock::BorrowKeeping(*this, m_wide, size);
}

YSharedMemoryBlock YString::CopyToWideBuffer(bool terminate) const
{
    YSharedMemoryBlock buffer = YSharedMemoryBlock::Allocate(2 * (m_length + (terminate ? 1 : 0)));
    auto* out = static_cast<char16_t*>(buffer.GetData());
    for (int32_t i = 0; i < m_length; ++i)
        out[i] = CharAt(i);
    if (terminate)
        out[m_length] = 0;
    return buffer;
}

YSharedMemoryBlock YString::ToAsciiBuffer(bool terminate) const
{
    // The length of a literal is its strlen, so the extra byte lent for the terminator is the
    // literal's own zero.
    if (IsLiteral())
        return YSharedMemoryBlock::Borrow(m_literal, m_length + (terminate ? 1 : 0));
    return CopyToAsciiBuffer(terminate);
}

YSharedMemoryBlock YString::CopyToAsciiBuffer(bool terminate) const
{
    YSharedMemoryBlock buffer = YSharedMemoryBlock::Allocate(m_length + (terminate ? 1 : 0));
    auto* out = static_cast<char*>(buffer.GetData());
    for (int32_t i = 0; i < m_length; ++i)
        out[i] = static_cast<char>(YAccentTable::BaseOf(CharAt(i)) & 0xFF);
    if (terminate)
        out[m_length] = 0;
    return buffer;
}

bool operator==(const YString& a, const YString& b) noexcept
{
    if (a.m_length != b.m_length)
        return false;
    if (a.IsLiteral() && b.IsLiteral())
        return std::memcmp(a.m_literal, b.m_literal, static_cast<size_t>(a.m_length)) == 0;
    if (!a.IsLiteral() && !b.IsLiteral())
        return std::memcmp(a.m_wide, b.m_wide, static_cast<size_t>(a.m_length) * 2) == 0;
    // Mixed forms compare after widening: literal byte 0xE9 equals the heap unit 0xFFE9, not
    // 0x00E9.
    for (int32_t i = 0; i < a.m_length; ++i)
    {
        if (a.CharAt(i) != b.CharAt(i))
            return false;
    }
    return true;
}
