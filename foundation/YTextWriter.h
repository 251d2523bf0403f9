#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"

class YStream;
namespace YEncoding
{
class Codec;
}

// The byte buffer that the codecs' Write fills. Before a byte is stored into a full
// buffer, the pending bytes go to the target stream. Without a target the buffer
// grows instead, so no byte is ever lost; a buffer without capacity gets room for
// one byte.
struct YStreamWriteBuffer
{
    YStream* target = nullptr;
    YMemoryBlock buffer;
    int32_t count = 0;

    YStreamWriteBuffer() = default;
    explicit YStreamWriteBuffer(YStream* target, int32_t capacity = 0);
    YStreamWriteBuffer(const YStreamWriteBuffer&) = delete;
    YStreamWriteBuffer& operator=(const YStreamWriteBuffer&) = delete;
    // Writes the pending bytes to the target. A failure of the stream here cannot
    // be reported: call Flush first where it matters.
    ~YStreamWriteBuffer();

    // Sets the capacity (at least the pending count); pending bytes stay.
    void SetCapacity(int32_t capacity);
    int32_t Capacity() const noexcept { return buffer.size; }
    const uint8_t* Data() const noexcept { return static_cast<const uint8_t*>(buffer.data); }

    void Put(uint8_t byte)
    {
        if (count >= buffer.size)
            MakeRoom();
        static_cast<uint8_t*>(buffer.data)[count++] = byte;
    }
    // Writes the pending bytes to the target (when there is one); count becomes 0.
    void Flush();

private:
    void MakeRoom();
};

// Writes texts to a stream in one encoding through a buffer.
class YTextWriter
{
public:
    // Finds the codec of the encoding name (YEncoding::GetCodec, which throws for
    // an unknown name), writes its header to the stream and gives the buffer the
    // capacity.
    YTextWriter(YStream& stream, const YString& encoding, int32_t capacity = 1024);
    YTextWriter(const YTextWriter&) = delete;
    YTextWriter& operator=(const YTextWriter&) = delete;
    // The pending bytes go to the stream (see ~YStreamWriteBuffer).
    ~YTextWriter() = default;

    void Write(const YString& text);
    void WriteLine(const YString& text);
    // Writes the pending bytes to the stream.
    void Flush();

    const YEncoding::Codec& GetCodec() const noexcept { return *m_codec; }
    YStreamWriteBuffer& GetBuffer() noexcept { return m_buffer; }

private:
    const YEncoding::Codec* m_codec;
    YStreamWriteBuffer m_buffer;
};
