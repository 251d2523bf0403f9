#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YRelocatable.h"

namespace YCharFilter
{
class Interface;
}
class YStringList;

// The one text type of the system. A string either refers to a constant,
// zero-terminated 8-bit literal (never copied, never freed, never written) or to
// a reference-counted heap block of 16-bit code units that copies share. Every
// change first makes the buffer the string's own, so a change never shows in a
// copy, and a literal becomes a heap string on its first change.
//
// Literal bytes read as 16-bit characters are sign-extended: bytes 128 to 255
// become 0xFF80 to 0xFFFF. Code units are not combined into code points.
//
// Copies of one string may be used and released on different threads at once;
// one YString value itself is not synchronised.
class YString
{
public:
    // The empty literal.
    constexpr YString() noexcept : m_literal(s_emptyText), m_length(0), m_flags(LiteralFlag) {}

    // A string literal of the program in literal form.
    template <std::size_t N>
    YString(const char (&literal)[N]) noexcept : YString(FromLiteralUnchecked(literal))
    {
    }
    // A modifiable array is no literal: it may change or die while the string refers to it.
    template <std::size_t N> YString(char (&)[N]) = delete;

    YString(const YString& other) noexcept;
    YString(YString&& other) noexcept;
    ~YString();

    YString& operator=(const YString& other) noexcept { return Assign(other); }
    YString& operator=(YString&& other) noexcept;

    static YString Empty() noexcept { return YString(); }

    // Literal form referring to the text; null gives the empty literal. The text
    // must live as long as the program (a literal or other constant data).
    static YString FromLiteral(const char* text) noexcept;
    static YString FromLiteralUnchecked(const char* text) noexcept;
    // Heap copies; null gives the empty literal.
    static YString FromAnsi(const char* text);
    static YString FromWide(const char16_t* text);
    static YString FromWide(const char16_t* text, int32_t length);
    // A heap string of that one character; character 0 gives a heap string of length 0.
    static YString FromChar(char16_t c);
    static YString FromInteger(int64_t value, int8_t radix = 10, int8_t minDigits = 0,
                               char16_t fill = u'0');
    static YString FromUnsigned(uint64_t value, int8_t radix = 10, int8_t minDigits = 0,
                                char16_t fill = u'0');
    static YString FromDouble(double value, int8_t decimals);
    // Formats with the C library's printf into an 8191-character buffer and widens
    // each byte. The C library follows the process locale: number texts are made
    // with FromInteger and FromDouble instead.
    static YString FromPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    YString& Assign(const YString& other) noexcept;
    YString& AssignLiteral(const char* text) noexcept;
    YString& Clear() noexcept;

    // Makes the buffer the string's own heap block with room for n units including
    // the terminator. A literal or shared text keeps at most n - 1 characters.
    YString& Reserve(int32_t n);

    YString& Append(const YString& other);
    YString& AppendAnsi(const char* text);
    YString& AppendNewLine();
    // Inserts the text before the character at position (clipped to 0..length).
    YString& Insert(int32_t position, const YString& text);
    YString& Delete(int32_t start, int32_t count);
    // Replaces every c by the replacement, which is never searched itself.
    int32_t ReplaceChar(char16_t c, const YString& replacement);
    // Remove characters with codes up to 32 at both ends, or at the start only.
    YString& Trim();
    YString& TrimLeft();
    // Keeps the characters the filter allows, in their order.
    YString& Filter(const YCharFilter::Interface& filter);

    static YString Concat(const YString& a, const YString& b);
    static YString ConcatLiteral(const char* literal, const YString& b);
    YString Mid(int32_t start, int32_t count) const;
    // A copy in which a to z become A to Z.
    YString ToUpper() const;

    // The first index at or after start (0 when below) that holds c, or -1.
    int32_t FindChar(char16_t c, int32_t start) const;
    // The last index at or before position that holds c, or -1.
    int32_t FindLastChar(char16_t c, int32_t position) const;
    // A hash that ignores ASCII case; it only picks buckets of in-memory tables.
    uint32_t HashNoCase() const;
    // The same hash with accented letters taken as their base letters, so texts
    // that the name comparisons (YStringConversion::CompareNoCase) find equal hash
    // equal: the bucket of the name-keyed hash maps.
    uint32_t HashName() const;

    // Searching ignores ASCII case only (accents count). The first index at or
    // after start (below 0 counts as 0) where the needle stands, or -1; an empty
    // needle is never found.
    int32_t FindNoCase(const YString& needle, int32_t start) const;
    // Replaces every occurrence of the needle; the text behind a replacement is
    // searched again, the replacement itself is not. Returns the count.
    int32_t ReplaceNoCase(const YString& needle, const YString& replacement);
    // Appends the pieces between separators to the list. Separators at the start
    // and the end give no pieces; two in a row give an empty piece.
    void Split(char16_t separator, YStringList& target) const;
    // The same with a separator text found by FindNoCase; a separator at the
    // start gives an empty first piece.
    void SplitByText(const YString& separator, YStringList& target) const;
    // a, " - ", b; only b when a is empty, only a when b is empty.
    static YString JoinWithDash(const YString& a, const YString& b);

    // 16-bit characters, 2 bytes per character (+ 2 for the terminator). A heap
    // string's block is shared with the buffer, which keeps it alive: the buffer
    // stays valid and unchanged whatever happens to the string afterwards.
    YSharedMemoryBlock ToWideBuffer(bool terminate) const;
    YSharedMemoryBlock CopyToWideBuffer(bool terminate) const;
    // 8-bit characters (+ 1 byte for the terminator). A literal is borrowed; a heap
    // string is copied with accented letters replaced by their base letters and
    // the low 8 bits of every character kept.
    YSharedMemoryBlock ToAsciiBuffer(bool terminate) const;
    YSharedMemoryBlock CopyToAsciiBuffer(bool terminate) const;
    // The UTF-8 bytes of the text (+ 1 zero byte for the terminator), made by the
    // UTF-8 codec (YEncoding.h): the form of text in files, sockets and host data.
    YSharedMemoryBlock ToUTF8Buffer(bool terminate) const;

    int32_t Length() const noexcept { return m_length; }
    bool IsEmpty() const noexcept { return m_length == 0; }
    bool IsLiteral() const noexcept { return (m_flags & LiteralFlag) != 0; }
    // The character at index (unchecked); literal bytes are sign-extended.
    char16_t CharAt(int32_t index) const noexcept
    {
        return IsLiteral() ? Widen(m_literal[index]) : m_wide[index];
    }
    // The literal text (literal form only).
    const char* GetLiteral() const noexcept { return m_literal; }
    // The zero-terminated characters (heap form only).
    const char16_t* GetWide() const noexcept { return m_wide; }
    // The writable characters of an own heap block: call Reserve first, then write
    // at most the reserved units and set the new length.
    char16_t* GetBuffer() noexcept { return m_wide; }
    // Sets the length of an own heap block and writes its terminator.
    void SetLength(int32_t length) noexcept;
    // Size in bytes of the heap block, header included; 0 for a literal.
    int32_t BlockSize() const noexcept;

    static char16_t Widen(char c) noexcept
    {
        return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
    }

    friend bool operator==(const YString& a, const YString& b) noexcept;

private:
    static constexpr uint8_t LiteralFlag = 1;
    static constexpr char s_emptyText[1] = {0};

    struct Header;
    Header* GetHeader() const noexcept;
    static char16_t* AllocateBlock(int32_t units);
    void ReleaseBlock() noexcept;
    void SetLiteral(const char* text, int32_t length) noexcept;
    void ShareFrom(const YString& other) noexcept;
    template <typename Fold> uint32_t Hash(Fold fold) const;

    // Literal form: the 8-bit text; heap form: the first character of the block.
    union
    {
        const char* m_literal;
        char16_t* m_wide;
    };
    int32_t m_length;
    uint8_t m_flags;
};

// Both forms are a pointer into memory that does not depend on the value's address.
template <> struct YIsRelocatable<YString> : std::true_type
{
};

// The joined name of parameters and group paths: YString::JoinWithDash.
YString YJoinWithDash(const YString& a, const YString& b);
