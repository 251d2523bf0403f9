#include "foundation/YEncoding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "foundation/YCodePageData.h"
#include "foundation/YException.h"
#include "foundation/YFindSorted.h"
#include "foundation/YFormat.h"
#include "foundation/YList.h"
#include "foundation/YMemory.h"
#include "foundation/YStream.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringHashMap.h"
#include "foundation/YTextReader.h"
#include "foundation/YTextWriter.h"

namespace YEncoding
{
namespace
{
// The mutable part of a code page: the reverse index from characters to bytes,
// 32 buckets by code & 31, each sorted by code. Built once on the first encoding.
struct ReverseEntry
{
    uint16_t code;
    uint8_t byte;
};

struct CodePage
{
    YList<ReverseEntry> buckets[32];
    int32_t entryCount = 0;
    std::atomic<bool> built{false};
};

// Guards the builds and the release of the registry and the reverse indexes;
// lookups after a build only read.
constinit std::mutex s_cacheLock;
constinit CodePage s_pages[YCodePageCount];
constinit YStringHashMap<const TableCodec*> s_registry;
constinit std::atomic<bool> s_registryBuilt{false};

constinit const ASCIICodec s_ascii;
constinit const UTF8Codec s_utf8;
constinit const UTF16Codec s_utf16;

template <std::size_t... Pages>
constexpr std::array<TableCodec, sizeof...(Pages)> MakeTableCodecs(std::index_sequence<Pages...>)
{
    return {{TableCodec(static_cast<int32_t>(Pages))...}};
}
constinit const std::array<TableCodec, YCodePageCount> s_tableCodecs =
    MakeTableCodecs(std::make_index_sequence<YCodePageCount>{});

// A block holding the first used bytes of data (allocated with YAllocate),
// the rest given back.
YSharedMemoryBlock ShrinkToBlock(uint8_t* data, int32_t used)
{
    return YSharedMemoryBlock::Adopt(YReallocate(data, static_cast<uint64_t>(used)), used);
}

// A text of the characters that fill writes (at most capacity of them).
template <typename Fill> YString MakeText(int32_t capacity, Fill fill)
{
    YString text;
    text.Reserve(capacity + 1);
    text.SetLength(fill(text.GetBuffer()));
    return text;
}

// Collects the characters of one line in chunks of 64 before the line grows.
class LineCollector
{
public:
    explicit LineCollector(YString& line) : m_line(line) {}

    void Add(char16_t c)
    {
        if (m_count == ChunkSize)
            Flush();
        m_chunk[m_count++] = c;
    }
    // Appends bytes below 0x80, each the character of its code, straight into the line.
    void AddAscii(const uint8_t* bytes, int32_t count)
    {
        Flush();
        const int32_t length = m_line.Length();
        m_line.Reserve(length + count + 1);
        char16_t* out = m_line.GetBuffer() + length;
        for (int32_t i = 0; i < count; ++i)
            out[i] = bytes[i];
        m_line.SetLength(length + count);
    }
    void Flush()
    {
        if (m_count > 0)
        {
            // Written into the line's own block: no string per chunk.
            const int32_t length = m_line.Length();
            m_line.Reserve(length + m_count + 1);
            std::copy_n(m_chunk, m_count, m_line.GetBuffer() + length);
            m_line.SetLength(length + m_count);
            m_count = 0;
        }
    }

private:
    static constexpr int32_t ChunkSize = 256;
    YString& m_line;
    char16_t m_chunk[ChunkSize];
    int32_t m_count = 0;
};

// Adds one decoded character to a line: 13 is dropped, 0 and 10 end the line
// (the result is then true).
bool AddLineChar(char16_t c, LineCollector& out)
{
    if (c == 0 || c == 10)
        return true;
    if (c != 13)
        out.Add(c);
    return false;
}

// The line-reading loop of every codec. step(byte, out) decodes one byte and
// answers true at a line end; the end of the data ends the line with what was
// collected, after finish(out) has added what a codec still holds. Failures of
// the source pass on: a damaged or unreadable file must not read as a shorter
// one.
// A run taker that takes nothing: every byte goes through the step.
struct NoRuns
{
    void operator()(YStreamReadBuffer&, LineCollector&) const noexcept {}
};

template <typename Step, typename Finish, typename Runs = NoRuns>
bool ReadLineWith(YStreamReadBuffer& reader, YString& line, Step step, Finish finish,
                  Runs runs = {})
{
    // The line's block is kept for the next line (a shared one is left to its other owners).
    line.Reserve(1);
    line.SetLength(0);
    LineCollector out(line);
    bool lineEnded = false;
    uint8_t byte;
    // runs(reader, out) may first take buffered bytes the step would add one by one.
    for (;;)
    {
        runs(reader, out);
        if (!reader.Next(byte))
            break;
        if (step(byte, out))
        {
            lineEnded = true;
            break;
        }
    }
    if (!lineEnded)
        finish(out);
    out.Flush();
    return lineEnded || !line.IsEmpty();
}

template <typename Step> bool ReadLineWith(YStreamReadBuffer& reader, YString& line, Step step)
{
    return ReadLineWith(reader, line, step, [](LineCollector&) {});
}

// The first of the bytes from at to end, eight at a time, whose group of eight holds one that is
// not plain ASCII for a line (0x80 and up, 0, 10 or 13); the caller checks the rest one by one.
int32_t SkipPlainAscii(const uint8_t* bytes, int32_t at, int32_t end)
{
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t Highs = 0x8080808080808080u;
    auto hasZero = [](uint64_t v) { return (v - Ones) & ~v & Highs; };
    for (; end - at >= 8; at += 8)
    {
        uint64_t group;
        std::memcpy(&group, bytes + at, sizeof group);
        if (((group & Highs) | hasZero(group) | hasZero(group ^ (Ones * 10)) |
             hasZero(group ^ (Ones * 13))) != 0)
            break;
    }
    return at;
}

// The UTF-8 byte state machine over the well-formed sequences of the Unicode
// standard. A lead byte sets the number of continuation bytes and the range the
// first of them must fall in, so that overlong forms, surrogates and values above
// U+10FFFF never complete. A byte that breaks a sequence ends it as U+FFFD and is
// read again as the start of the next; a byte that cannot start one is U+FFFD by
// itself: one U+FFFD per maximal subpart, and never a character that a parser
// would take as markup or a line end.
class Utf8Decoder
{
public:
    static constexpr uint32_t Replacement = 0xFFFD;

    // Gives emit(value) each value the byte completes: the U+FFFD of a sequence
    // it breaks first, then its own when it stands alone.
    template <typename Emit> void Feed(uint8_t byte, Emit emit)
    {
        if (m_expected > 0)
        {
            if (byte >= m_low && byte <= m_high)
            {
                m_value = m_value << 6 | (byte & 0x3Fu);
                m_low = 0x80;
                m_high = 0xBF;
                if (--m_expected == 0)
                    emit(m_value);
                return;
            }
            m_expected = 0;
            emit(Replacement);
        }
        Start(byte, emit);
    }

    // No sequence begun: a byte below 0x80 stands for itself.
    bool Idle() const noexcept { return m_expected == 0; }

    // At the end of the data an unfinished sequence is U+FFFD.
    template <typename Emit> void Finish(Emit emit)
    {
        if (m_expected > 0)
        {
            m_expected = 0;
            emit(Replacement);
        }
    }

private:
    template <typename Emit> void Start(uint8_t byte, Emit emit)
    {
        m_low = 0x80;
        m_high = 0xBF;
        if (byte < 0x80)
            emit(byte);
        else if (byte >= 0xC2 && byte <= 0xDF)
            Begin(byte & 0x1Fu, 1);
        else if (byte >= 0xE0 && byte <= 0xEF)
        {
            Begin(byte & 0x0Fu, 2);
            if (byte == 0xE0)
                m_low = 0xA0; // below: overlong
            else if (byte == 0xED)
                m_high = 0x9F; // above: surrogates
        }
        else if (byte >= 0xF0 && byte <= 0xF4)
        {
            Begin(byte & 0x07u, 3);
            if (byte == 0xF0)
                m_low = 0x90; // below: overlong
            else if (byte == 0xF4)
                m_high = 0x8F; // above: beyond U+10FFFF
        }
        else
            emit(Replacement); // continuation bytes, C0, C1, F5 to FF
    }

    void Begin(uint32_t bits, int32_t expected) noexcept
    {
        m_value = bits;
        m_expected = expected;
    }

    uint32_t m_value = 0;
    int32_t m_expected = 0;
    uint8_t m_low = 0x80;
    uint8_t m_high = 0xBF;
};

// Writes a decoded value as one unit or a surrogate pair; U+FEFF is dropped.
template <typename Emit> void EmitValue(uint32_t value, Emit emit)
{
    if (value == 0xFEFF)
        return;
    if (value > 0xFFFF)
    {
        emit(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
        emit(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        return;
    }
    emit(static_cast<char16_t>(value));
}

// The UTF-8 bytes of a text, given to put one by one (RFC 3629). A surrogate
// that is not part of a pair is dropped by itself; the units around it stay.
template <typename Put> void EncodeUtf8(const YString& text, Put put)
{
    int32_t length = text.Length();
    for (int32_t i = 0; i < length; ++i)
    {
        char16_t unit = text.CharAt(i);
        uint32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            char16_t next = i + 1 < length ? text.CharAt(i + 1) : char16_t(0);
            if (unit > 0xDBFF || next < 0xDC00 || next > 0xDFFF)
                continue;
            cp = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (next - 0xDC00u);
            ++i;
        }

        if (cp < 0x80)
            put(static_cast<uint8_t>(cp));
        else if (cp < 0x800)
        {
            put(static_cast<uint8_t>(0xC0 | (cp >> 6)));
            put(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            put(static_cast<uint8_t>(0xE0 | (cp >> 12)));
            put(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        else
        {
            put(static_cast<uint8_t>(0xF0 | (cp >> 18)));
            put(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
}

bool SameName(const YString& name, const YString& fixed)
{
    return YStringConversion::CompareNoCase(name, 0, fixed, 0, YCompareWhole) == 0;
}

// The names of the codecs that are no code page.
struct FixedName
{
    const char* name;
    const Codec* codec;
};
constexpr FixedName FixedNames[] = {
    {"utf8", &s_utf8},     {"utf-8", &s_utf8},   {"unicode-1-1-utf-8", &s_utf8},
    {"utf16", &s_utf16},   {"utf-16", &s_utf16}, {"utf-16le", &s_utf16},
    {"utf16le", &s_utf16}, {"ascii", &s_ascii},  {"us-ascii", &s_ascii},
};

// Other common names (labels of the WHATWG encoding standard, IANA aliases) of the
// pages, beside the names the pages carry: documents name their encoding in
// whatever spelling their writer used.
struct PageAlias
{
    const char* name;
    const char* page;
};
constexpr PageAlias PageAliases[] = {
    {"koi8r", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"koi", "KOI8-R"},
    {"cskoi8r", "KOI8-R"},
    {"koi8u", "KOI8-U"},
    {"l2", "ISO-8859-2"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso88592", "ISO-8859-2"},
    {"iso_8859-2", "ISO-8859-2"},
    {"iso_8859-2:1987", "ISO-8859-2"},
    {"csisolatin2", "ISO-8859-2"},
    {"l3", "ISO-8859-3"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso88593", "ISO-8859-3"},
    {"iso_8859-3", "ISO-8859-3"},
    {"iso_8859-3:1988", "ISO-8859-3"},
    {"csisolatin3", "ISO-8859-3"},
    {"l4", "ISO-8859-4"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso88594", "ISO-8859-4"},
    {"iso_8859-4", "ISO-8859-4"},
    {"iso_8859-4:1988", "ISO-8859-4"},
    {"csisolatin4", "ISO-8859-4"},
    {"iso8859-5", "ISO-8859-5"},
    {"iso88595", "ISO-8859-5"},
    {"iso_8859-5", "ISO-8859-5"},
    {"iso_8859-5:1988", "ISO-8859-5"},
    {"csisolatincyrillic", "ISO-8859-5"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso88596", "ISO-8859-6"},
    {"iso_8859-6", "ISO-8859-6"},
    {"iso_8859-6:1987", "ISO-8859-6"},
    {"csisolatinarabic", "ISO-8859-6"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso88597", "ISO-8859-7"},
    {"iso_8859-7", "ISO-8859-7"},
    {"iso_8859-7:1987", "ISO-8859-7"},
    {"csisolatingreek", "ISO-8859-7"},
    {"greek8", "ISO-8859-7"},
    {"elot_928", "ISO-8859-7"},
    {"iso8859-8", "ISO-8859-8"},
    {"iso88598", "ISO-8859-8"},
    {"iso_8859-8", "ISO-8859-8"},
    {"iso_8859-8:1988", "ISO-8859-8"},
    {"csisolatinhebrew", "ISO-8859-8"},
    {"l5", "ISO-8859-9"},
    {"iso8859-9", "ISO-8859-9"},
    {"iso88599", "ISO-8859-9"},
    {"iso_8859-9", "ISO-8859-9"},
    {"iso_8859-9:1989", "ISO-8859-9"},
    {"csisolatin5", "ISO-8859-9"},
    {"l6", "ISO-8859-10"},
    {"iso8859-10", "ISO-8859-10"},
    {"iso885910", "ISO-8859-10"},
    {"csisolatin6", "ISO-8859-10"},
    {"iso8859-13", "ISO-8859-13"},
    {"iso885913", "ISO-8859-13"},
    {"iso8859-14", "ISO-8859-14"},
    {"iso885914", "ISO-8859-14"},
    {"iso_8859-14", "ISO-8859-14"},
    {"iso8859-16", "ISO-8859-16"},
    {"iso_8859-16", "ISO-8859-16"},
    {"850", "IBM850"},
    {"cspc850multilingual", "IBM850"},
    {"866", "IBM866"},
    {"csibm866", "IBM866"},
    {"x-cp1250", "windows-1250"},
    {"x-cp1251", "windows-1251"},
    {"latin1", "windows-1252"},
    {"l1", "windows-1252"},
    {"iso8859-1", "windows-1252"},
    {"iso88591", "windows-1252"},
    {"iso_8859-1", "windows-1252"},
    {"iso_8859-1:1987", "windows-1252"},
    {"iso-ir-100", "windows-1252"},
    {"csisolatin1", "windows-1252"},
    {"cp819", "windows-1252"},
    {"ibm819", "windows-1252"},
    {"x-cp1252", "windows-1252"},
    {"x-cp1253", "windows-1253"},
    {"x-cp1254", "windows-1254"},
    {"x-cp1255", "windows-1255"},
    {"x-cp1256", "windows-1256"},
    {"x-cp1257", "windows-1257"},
    {"x-cp1258", "windows-1258"},
    {"macintosh", "Apple Roman"},
    {"mac", "Apple Roman"},
    {"macroman", "Apple Roman"},
    {"x-mac-roman", "Apple Roman"},
    {"csmacintosh", "Apple Roman"},
    {"r8", "roman8"},
    {"cshproman8", "roman8"},
};

void BuildRegistry()
{
    std::lock_guard<std::mutex> guard(s_cacheLock);
    if (s_registryBuilt.load(std::memory_order_relaxed))
        return;
    for (int32_t k = 0; k < YCodePageCount; ++k)
    {
        for (const char* const* name = YCodePages[k].names; *name != nullptr; ++name)
            s_registry.Insert(YString::FromLiteral(*name), &s_tableCodecs[k]);
    }
    for (const PageAlias& alias : PageAliases)
    {
        for (int32_t k = 0; k < YCodePageCount; ++k)
        {
            if (SameName(YString::FromLiteral(YCodePages[k].names[0]),
                         YString::FromLiteral(alias.page)))
                s_registry.Insert(YString::FromLiteral(alias.name), &s_tableCodecs[k]);
        }
    }
    s_registryBuilt.store(true, std::memory_order_release);
}

// The page's reverse index, built on first use: the bytes 0x80 to 0xFF in
// ascending order, each before the first entry whose code is not smaller, so among
// equal codes (only U+FFFD repeats) the higher byte comes first.
const CodePage& IndexedPage(int32_t k)
{
    CodePage& page = s_pages[k];
    if (page.built.load(std::memory_order_acquire))
        return page;
    std::lock_guard<std::mutex> guard(s_cacheLock);
    if (!page.built.load(std::memory_order_relaxed))
    {
        for (int32_t byte = 0x80; byte <= 0xFF; ++byte)
        {
            uint16_t code = YCodePages[k].table[byte - 0x80];
            page.buckets[code & 31].InsertSorted(ReverseEntry{code, static_cast<uint8_t>(byte)},
                                                 [](const ReverseEntry& a, const ReverseEntry& b)
                                                 { return int32_t(a.code) - int32_t(b.code); });
            ++page.entryCount;
        }
        page.built.store(true, std::memory_order_release);
    }
    return page;
}

// The byte of a character in the page, or false when the page lacks it.
bool EncodeChar(const CodePage& page, char16_t c, uint8_t& byte)
{
    if (c < 0x80)
    {
        byte = static_cast<uint8_t>(c);
        return true;
    }
    const YList<ReverseEntry>& bucket = page.buckets[c & 31];
    int32_t index = YFindSorted(0, bucket.Count() - 1,
                                [&](int32_t i) { return int32_t(bucket[i].code) - int32_t(c); });
    if (index < 0)
        return false;
    byte = bucket[index].byte;
    return true;
}

char16_t DecodeTableByte(int32_t k, uint8_t byte)
{
    return byte < 0x80 ? byte : YCodePages[k].table[byte - 0x80];
}

const uint8_t* BytesOf(const YSharedMemoryBlock& block)
{
    return static_cast<const uint8_t*>(block.GetData());
}

// One character per byte up to the first zero byte.
template <typename Map> YString DecodeSingleBytes(const YSharedMemoryBlock& block, Map map)
{
    const uint8_t* bytes = BytesOf(block);
    int32_t size = block.GetSize();
    return MakeText(size,
                    [&](char16_t* out)
                    {
                        int32_t n = 0;
                        while (n < size && bytes[n] != 0)
                        {
                            out[n] = map(bytes[n]);
                            ++n;
                        }
                        return n;
                    });
}
} // namespace

void Codec::ReadHeader(YStream&) const
{
}

void Codec::WriteHeader(YStream&) const
{
}

void Codec::WriteLine(YStreamWriteBuffer& writer, const YString& text) const
{
    YString line(text);
    line.AppendAnsi("\n");
    Write(writer, line);
}

// ASCII

YString ASCIICodec::GetName() const
{
    return "ascii";
}

YString ASCIICodec::Decode(const YSharedMemoryBlock& block) const
{
    return DecodeSingleBytes(block,
                             [](uint8_t byte) { return YString::Widen(static_cast<char>(byte)); });
}

YSharedMemoryBlock ASCIICodec::Encode(const YString& text, bool terminate) const
{
    return text.CopyToAsciiBuffer(terminate);
}

bool ASCIICodec::ReadLine(YStreamReadBuffer& reader, YString& line) const
{
    return ReadLineWith(reader, line,
                        [](uint8_t byte, LineCollector& out)
                        { return AddLineChar(YString::Widen(static_cast<char>(byte)), out); });
}

void ASCIICodec::Write(YStreamWriteBuffer& writer, const YString& text) const
{
    for (int32_t i = 0; i < text.Length(); ++i)
        writer.Put(static_cast<uint8_t>(text.CharAt(i)));
}

// UTF-8

YString UTF8Codec::GetName() const
{
    return "utf8";
}

YString UTF8Codec::Decode(const YSharedMemoryBlock& block) const
{
    const uint8_t* bytes = BytesOf(block);
    int32_t size = block.GetSize();
    // Every unit takes at least one byte: a pair takes four, and each U+FFFD
    // stands for at least one byte of its own.
    return MakeText(size,
                    [&](char16_t* out)
                    {
                        int32_t n = 0;
                        Utf8Decoder decoder;
                        // A zero byte ends the text, also where it breaks a sequence.
                        bool ended = false;
                        auto add = [&](uint32_t value)
                        {
                            if (value == 0)
                                ended = true;
                            else
                                EmitValue(value, [&](char16_t c) { out[n++] = c; });
                        };
                        for (int32_t i = 0; i < size && !ended; ++i)
                            decoder.Feed(bytes[i], add);
                        if (!ended)
                            decoder.Finish(add);
                        return n;
                    });
}

YSharedMemoryBlock UTF8Codec::Encode(const YString& text, bool terminate) const
{
    // Three bytes per unit at most (a pair of units gives four), and the terminator.
    auto* data = static_cast<uint8_t*>(YAllocate(3 * static_cast<uint64_t>(text.Length()) + 1));
    int32_t used = 0;
    EncodeUtf8(text, [&](uint8_t byte) { data[used++] = byte; });
    if (terminate)
        data[used++] = 0;
    return ShrinkToBlock(data, used);
}

bool UTF8Codec::ReadLine(YStreamReadBuffer& reader, YString& line) const
{
    // A line end breaks a sequence like any other byte, so the decoder is idle
    // at the end of every line but the last.
    Utf8Decoder decoder;
    bool lineEnd = false;
    auto add = [&lineEnd](uint32_t value, LineCollector& out)
    {
        if (value == 0 || value == 10)
            lineEnd = true;
        else if (value != 13)
            EmitValue(value, [&out](char16_t c) { out.Add(c); });
    };
    return ReadLineWith(
        reader, line,
        [&](uint8_t byte, LineCollector& out)
        {
            decoder.Feed(byte, [&](uint32_t value) { add(value, out); });
            return lineEnd;
        },
        [&](LineCollector& out) { decoder.Finish([&](uint32_t value) { add(value, out); }); },
        [&decoder](YStreamReadBuffer& buffered, LineCollector& out)
        {
            // Plain ASCII between sequences and line ends, taken straight from the buffer.
            if (!decoder.Idle())
                return;
            const auto* bytes = static_cast<const uint8_t*>(buffered.buffer.data);
            int32_t at = SkipPlainAscii(bytes, buffered.position, buffered.filled);
            for (; at < buffered.filled; ++at)
            {
                const uint8_t byte = bytes[at];
                if (byte >= 0x80 || byte == 0 || byte == 10 || byte == 13)
                    break;
            }
            if (at > buffered.position)
                out.AddAscii(bytes + buffered.position, at - buffered.position);
            buffered.position = at;
        });
}

void UTF8Codec::Write(YStreamWriteBuffer& writer, const YString& text) const
{
    EncodeUtf8(text, [&writer](uint8_t byte) { writer.Put(byte); });
}

// UTF-16

YString UTF16Codec::GetName() const
{
    return "utf16";
}

YString UTF16Codec::Decode(const YSharedMemoryBlock& block) const
{
    const uint8_t* bytes = BytesOf(block);
    int32_t units = block.GetSize() / 2;
    return MakeText(units,
                    [&](char16_t* out)
                    {
                        int32_t n = 0;
                        for (; n < units; ++n)
                        {
                            char16_t unit =
                                static_cast<char16_t>(bytes[2 * n] | bytes[2 * n + 1] << 8);
                            if (unit == 0)
                                break;
                            out[n] = unit;
                        }
                        return n;
                    });
}

YSharedMemoryBlock UTF16Codec::Encode(const YString& text, bool terminate) const
{
    return text.CopyToWideBuffer(terminate);
}

void UTF16Codec::ReadHeader(YStream& stream) const
{
    uint8_t mark[2];
    for (uint8_t& byte : mark)
    {
        if (stream.Read(&byte, 1) != 1)
            YThrowStreamReadError();
    }
    if (mark[0] != 0xFF || mark[1] != 0xFE)
        throw YException("Invalid UTF8 header.");
}

void UTF16Codec::WriteHeader(YStream& stream) const
{
    const uint8_t first = 0xFF;
    const uint8_t second = 0xFE;
    stream.Write(&first, 1);
    stream.Write(&second, 1);
}

bool UTF16Codec::ReadLine(YStreamReadBuffer& reader, YString& line) const
{
    // A unit may straddle two refills: its low byte waits here.
    int32_t low = -1;
    return ReadLineWith(reader, line,
                        [&low](uint8_t byte, LineCollector& out)
                        {
                            if (low < 0)
                            {
                                low = byte;
                                return false;
                            }
                            auto unit = static_cast<char16_t>(low | byte << 8);
                            low = -1;
                            return AddLineChar(unit, out);
                        });
}

void UTF16Codec::Write(YStreamWriteBuffer& writer, const YString& text) const
{
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        char16_t c = text.CharAt(i);
        writer.Put(static_cast<uint8_t>(c & 0xFF));
        writer.Put(static_cast<uint8_t>(c >> 8));
    }
}

// Code pages

YString TableCodec::GetName() const
{
    return YString::FromLiteral(YCodePages[m_page].names[0]);
}

YString TableCodec::Decode(const YSharedMemoryBlock& block) const
{
    return DecodeSingleBytes(block, [this](uint8_t byte) { return DecodeTableByte(m_page, byte); });
}

YSharedMemoryBlock TableCodec::Encode(const YString& text, bool terminate) const
{
    const CodePage& page = IndexedPage(m_page);
    auto* data = static_cast<uint8_t*>(YAllocate(static_cast<uint64_t>(text.Length()) + 1));
    int32_t used = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (EncodeChar(page, text.CharAt(i), data[used]))
            ++used;
    }
    if (terminate)
        data[used++] = 0;
    return ShrinkToBlock(data, used);
}

bool TableCodec::ReadLine(YStreamReadBuffer& reader, YString& line) const
{
    return ReadLineWith(reader, line,
                        [this](uint8_t byte, LineCollector& out)
                        { return AddLineChar(DecodeTableByte(m_page, byte), out); });
}

void TableCodec::Write(YStreamWriteBuffer& writer, const YString& text) const
{
    const CodePage& page = IndexedPage(m_page);
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        uint8_t byte;
        if (EncodeChar(page, text.CharAt(i), byte))
            writer.Put(byte);
    }
}

int32_t TableCodec::GetReverseIndexCount() const
{
    std::lock_guard<std::mutex> guard(s_cacheLock);
    return s_pages[m_page].entryCount;
}

// Lookup by name

const Codec& GetCodec(const YString& name)
{
    YString trimmed = name;
    trimmed.Trim();
    // A document that names no encoding is in the encoding of documents.
    if (trimmed.IsEmpty())
        return s_utf8;
    for (const FixedName& fixed : FixedNames)
    {
        if (SameName(trimmed, YString::FromLiteral(fixed.name)))
            return *fixed.codec;
    }
    if (!s_registryBuilt.load(std::memory_order_acquire))
        BuildRegistry();
    const TableCodec* codec = s_registry.FindValue(trimmed, nullptr);
    if (codec == nullptr)
        throw YException(YFormat("No codec found for encoding {0}.").Arg(name).ToString());
    return *codec;
}

void ReleaseCaches()
{
    std::lock_guard<std::mutex> guard(s_cacheLock);
    s_registry.Destroy();
    s_registryBuilt.store(false, std::memory_order_release);
    for (CodePage& page : s_pages)
    {
        for (YList<ReverseEntry>& bucket : page.buckets)
            bucket.FreeStorage();
        page.entryCount = 0;
        page.built.store(false, std::memory_order_release);
    }
}
} // namespace YEncoding

YSharedMemoryBlock YString::ToUTF8Buffer(bool terminate) const
{
    return YEncoding::s_utf8.Encode(*this, terminate);
}
