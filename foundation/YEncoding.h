#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"

class YStream;
struct YStreamReadBuffer;
struct YStreamWriteBuffer;

// Text codecs: conversions between texts (16-bit units) and the bytes of one named
// encoding, for whole texts in memory and for buffered stream reading and writing.
// The codecs are static objects without per-call state, usable from any thread.
namespace YEncoding
{
class Codec
{
public:
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    // "ascii", "utf8", "utf16" or the main name of a code page.
    virtual YString GetName() const = 0;
    // The text encoded in the block's bytes.
    virtual YString Decode(const YSharedMemoryBlock& block) const = 0;
    // The encoded bytes of the text in a new block, with a zero terminator when
    // asked (two zero bytes for UTF-16).
    virtual YSharedMemoryBlock Encode(const YString& text, bool terminate) const = 0;
    // Reads and checks the byte-order mark at the stream's position (UTF-16 only).
    virtual void ReadHeader(YStream& stream) const;
    // Writes the byte-order mark (UTF-16 only).
    virtual void WriteHeader(YStream& stream) const;
    // Reads one line from the reader's stream through its buffer: 13 is dropped,
    // 10 and 0 end the line. False when the data ended before any character.
    // Exceptions of the stream pass to the caller.
    virtual bool ReadLine(YStreamReadBuffer& reader, YString& line) const = 0;
    // Appends the encoded text to the writer's buffer; full buffers go to its stream.
    virtual void Write(YStreamWriteBuffer& writer, const YString& text) const = 0;
    // Write of the text followed by one line feed.
    void WriteLine(YStreamWriteBuffer& writer, const YString& text) const;

protected:
    constexpr Codec() = default;
    // Codecs live as long as the module and are never deleted through the interface.
    ~Codec() = default;
};

// One character per byte. Decoding widens by sign extension (bytes from 0x80 become
// U+FF80 to U+FFFF) and stops at a zero byte; encoding replaces accented letters by
// their base letters and keeps the low 8 bits, while Write keeps the low 8 bits only.
class ASCIICodec final : public Codec
{
public:
    constexpr ASCIICodec() = default;
    YString GetName() const override;
    YString Decode(const YSharedMemoryBlock& block) const override;
    YSharedMemoryBlock Encode(const YString& text, bool terminate) const override;
    bool ReadLine(YStreamReadBuffer& reader, YString& line) const override;
    void Write(YStreamWriteBuffer& writer, const YString& text) const override;
};

// UTF-8. Decoding turns each ill-formed piece (a byte that cannot start a
// sequence, or the bytes of a sequence up to the one that breaks it: overlong
// forms, surrogates, values above U+10FFFF, a sequence cut short) into one
// U+FFFD, and reads the byte that broke a sequence again, so no character after
// a damaged one is lost; ReadLine and Decode read the same text. U+FEFF (a
// byte-order mark) is dropped. Encoding follows RFC 3629 and drops each unpaired
// surrogate alone; no byte-order mark.
class UTF8Codec final : public Codec
{
public:
    constexpr UTF8Codec() = default;
    YString GetName() const override;
    YString Decode(const YSharedMemoryBlock& block) const override;
    YSharedMemoryBlock Encode(const YString& text, bool terminate) const override;
    bool ReadLine(YStreamReadBuffer& reader, YString& line) const override;
    void Write(YStreamWriteBuffer& writer, const YString& text) const override;
};

// UTF-16 little-endian. The header is the byte-order mark FF FE; decoding a block
// keeps a mark as U+FEFF.
class UTF16Codec final : public Codec
{
public:
    constexpr UTF16Codec() = default;
    YString GetName() const override;
    YString Decode(const YSharedMemoryBlock& block) const override;
    YSharedMemoryBlock Encode(const YString& text, bool terminate) const override;
    // Throws "Invalid UTF8 header." unless the stream holds FF FE, and the stream
    // read error when it holds fewer than two bytes.
    void ReadHeader(YStream& stream) const override;
    void WriteHeader(YStream& stream) const override;
    bool ReadLine(YStreamReadBuffer& reader, YString& line) const override;
    void Write(YStreamWriteBuffer& writer, const YString& text) const override;
};

// A single-byte code page. Characters the page cannot represent are dropped when
// encoding; encoding looks characters up in a reverse index built on first use.
class TableCodec final : public Codec
{
public:
    // The codec of the page at that position of YCodePages.
    constexpr explicit TableCodec(int32_t page) : m_page(page) {}
    YString GetName() const override;
    YString Decode(const YSharedMemoryBlock& block) const override;
    YSharedMemoryBlock Encode(const YString& text, bool terminate) const override;
    bool ReadLine(YStreamReadBuffer& reader, YString& line) const override;
    void Write(YStreamWriteBuffer& writer, const YString& text) const override;

    // The number of entries of the reverse index; 0 until the first encoding.
    int32_t GetReverseIndexCount() const;

private:
    int32_t m_page;
};

// The codec of an encoding name, compared ignoring case and accents after
// trimming: an empty name gives UTF-8; "utf8", "utf-8", "utf16", "utf-16",
// "utf-16le", "ascii", "us-ascii" and a few other spellings give UTF-8, UTF-16
// and ASCII; any other name is looked up among the code-page names and their
// common aliases ("ISO-8859-1" and "latin1" are the windows-1252 page). Throws
// "No codec found for encoding {0}." with the name as given for an unknown one
// (there is no big-endian UTF-16 codec).
const Codec& GetCodec(const YString& name);

// Empties the code-page name registry and every reverse index, at module unload.
// Codecs found afterwards build them again.
void ReleaseCaches();
} // namespace YEncoding
