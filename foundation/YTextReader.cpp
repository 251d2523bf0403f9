/*
 * Turns a byte stream into text lines: the codec drains a buffer that refills from the stream, and
 * the reader ties the two together. Unread bytes lie between position and filled. A pause lowers
 * filled or limits later refills, so that a line can end at a chosen byte and another codec can
 * take over there.
 */
#include "foundation/YTextReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/YEncoding.h"
#include "foundation/YMemory.h"
#include "foundation/YStream.h"

YStreamReadBuffer::YStreamReadBuffer(YStream* source, int32_t capacity) : source(source)
{
    SetCapacity(capacity);
}

void YStreamReadBuffer::SetCapacity(int32_t capacity)
{
    capacity = std::max(capacity, 1);
    // Compares with the real size, not m_capacity, because Peek may have grown the buffer beyond
    // the capacity.
    if (capacity != buffer.size)
    {
        buffer.data = YReallocate(buffer.data, static_cast<uint64_t>(capacity));
        buffer.size = capacity;
    }
    m_capacity = capacity;
    filled = 0;
    position = 0;
    held = 0;
    allowance = -1;
    paused = false;
}

bool YStreamReadBuffer::Refill()
{
    // This comes before the reset of filled and position, because held bytes may still lie behind
    // filled and Resume has to find them there.
    if (allowance == 0)
    {
        paused = true;
        return false;
    }
    filled = 0;
    position = 0;
    if (source == nullptr)
        return false;
    int32_t count = allowance > 0 ? std::min(m_capacity, allowance) : m_capacity;
    int32_t read = source->Read(buffer.data, count);
    filled = read > 0 ? read : 0;
    if (allowance > 0)
        allowance -= filled;
    return filled > 0;
}

bool YStreamReadBuffer::Peek(int32_t ahead, uint8_t& byte)
{
    const int32_t needed = ahead + 1;
    while (filled - position < needed)
    {
        if (source == nullptr)
            return false;
        // The unread bytes move to the front, and the buffer grows when they would
        // fill it.
        auto* data = static_cast<uint8_t*>(buffer.data);
        int32_t kept = filled - position;
        if (position > 0)
        {
            std::memmove(data, data + position, static_cast<size_t>(kept));
            position = 0;
            filled = kept;
        }
        if (buffer.size < needed)
        {
            // Doubling stops at 0x40000000, where twice the size would overflow int32_t.
            int32_t size = std::max(needed, buffer.size < 0x40000000 ? 2 * buffer.size : needed);
            buffer.data = YReallocate(buffer.data, static_cast<uint64_t>(size));
            buffer.size = size;
            data = static_cast<uint8_t*>(buffer.data);
        }
        // With capacity 1 and an empty buffer, Peek(3) needs 4 bytes: the buffer grows to 4 and
        // the source is asked for 4, not one more.
        int32_t count = std::min(buffer.size - filled, std::max(m_capacity, needed - filled));
        int32_t read = source->Read(data + filled, count);
        if (read <= 0)
            return false;
        filled += read;
    }
    byte = static_cast<const uint8_t*>(buffer.data)[position + ahead];
    return true;
}

void YStreamReadBuffer::PauseAfter(int32_t count)
{
    count = std::max(count, 0);
    int32_t buffered = filled - position;
    // With 10 bytes buffered, a count of 4 holds back 6; a count of 15 holds back none and lets
    // the source give 5 more.
    if (count < buffered)
    {
        held = buffered - count;
        filled = position + count;
        allowance = 0;
    }
    else
    {
        held = 0;
        allowance = count - buffered;
    }
    paused = false;
}

void YStreamReadBuffer::Resume() noexcept
{
    // The held bytes directly follow filled, so raising it makes them readable again without a
    // copy.
    filled += held;
    held = 0;
    allowance = -1;
    paused = false;
}

YTextReader::YTextReader(YStream& stream, const YString& encoding, int32_t capacity)
    : m_codec(&YEncoding::GetCodec(encoding)), m_buffer(&stream)
{
    // The header is taken straight from the stream while the buffer is still empty, so buffering
    // starts with the first byte after it.
    m_codec->ReadHeader(stream);
    m_buffer.SetCapacity(capacity);
}

bool YTextReader::ReadLine(YString& line)
{
    for (;;)
    {
        bool read = m_codec->ReadLine(m_buffer, line);
        if (!m_buffer.Paused())
            return read;
        // The break: the line ends here, and the codec current at the next call
        // decodes what follows.
        m_buffer.Resume();
        // A break that falls where a line begins yields no empty line; the loop reads on past it.
        if (!line.IsEmpty())
            return true;
    }
}
