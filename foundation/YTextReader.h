#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"

class YStream;
namespace YEncoding
{
class Codec;
}

// The byte buffer that the codecs' ReadLine drains: a refill asks the source for
// up to the capacity; bytes read beyond a line end stay for the next line.
struct YStreamReadBuffer
{
    YStream* source = nullptr;
    YMemoryBlock buffer;
    int32_t filled = 0;
    int32_t position = 0;
    // A pause: bytes buffered beyond filled that it holds back, how many more the
    // source may still give before it (-1: no pause), and whether it was reached.
    int32_t held = 0;
    int32_t allowance = -1;
    bool paused = false;

    YStreamReadBuffer() = default;
    explicit YStreamReadBuffer(YStream* source, int32_t capacity = 0);
    YStreamReadBuffer(const YStreamReadBuffer&) = delete;
    YStreamReadBuffer& operator=(const YStreamReadBuffer&) = delete;
    ~YStreamReadBuffer() = default;

    // Sets the capacity (at least 1) and drops the buffered bytes and any pause.
    void SetCapacity(int32_t capacity);
    int32_t Capacity() const noexcept { return m_capacity; }

    // The byte that many places after the next one, without taking it: the source is
    // read (and the buffer grown) as far as needed, never beyond that byte when the
    // capacity is 1. False when the data ends first. Not while a pause is set.
    bool Peek(int32_t ahead, uint8_t& byte);
    // After the next count bytes, Next answers false as at the end of the data, and
    // Paused tells the two apart, until Resume.
    void PauseAfter(int32_t count);
    bool Paused() const noexcept { return paused; }
    void Resume() noexcept;

    // The next byte; false at the end of the data. Exceptions of the source pass.
    bool Next(uint8_t& byte)
    {
        if (position >= filled && !Refill())
            return false;
        byte = static_cast<const uint8_t*>(buffer.data)[position++];
        return true;
    }

private:
    bool Refill();

    int32_t m_capacity = 0;
};

// Reads text lines from a stream in one encoding through a buffer.
class YTextReader
{
public:
    // Finds the codec of the encoding name (YEncoding::GetCodec, which throws for
    // an unknown name), reads and checks its header at the stream's position and
    // gives the buffer the capacity. A capacity of 1 never takes a byte from the
    // stream beyond a line end.
    YTextReader(YStream& stream, const YString& encoding, int32_t capacity = 1024);
    YTextReader(const YTextReader&) = delete;
    YTextReader& operator=(const YTextReader&) = delete;

    // The next line without its line end; false when the data ended before any
    // character.
    bool ReadLine(YString& line);

    const YEncoding::Codec& GetCodec() const noexcept { return *m_codec; }
    // Decodes the lines read from now on with another codec: the encoding that a
    // document declares after its first bytes.
    void SetCodec(const YEncoding::Codec& codec) noexcept { m_codec = &codec; }

    // The byte that many places after the next unread one, without taking it.
    bool PeekByte(int32_t ahead, uint8_t& byte) { return m_buffer.Peek(ahead, byte); }
    // Ends a line after the next count bytes, wherever they end: what a line holds up
    // to there comes back as a line of its own, so that a codec set after reading it
    // decodes all that follows. The count should end between two characters.
    void BreakLineAfter(int32_t count) { m_buffer.PauseAfter(count); }

private:
    const YEncoding::Codec* m_codec;
    YStreamReadBuffer m_buffer;
};
