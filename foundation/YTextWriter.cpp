/*
 * Encodes text through a codec into a byte buffer, which empties into the stream when it is full,
 * flushed or destroyed. The header goes to the stream directly, before any text is buffered, so it
 * comes first.
 */
#include "foundation/YTextWriter.h"

#include <algorithm>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YStream.h"

YStreamWriteBuffer::YStreamWriteBuffer(YStream* target, int32_t capacity) : target(target)
{
    SetCapacity(capacity);
}

YStreamWriteBuffer::~YStreamWriteBuffer()
{
    try
    {
        Flush();
    }
    catch (const YException&)
    {
        // A destructor has nobody to tell; writers that must know call Flush.
    }
}

void YStreamWriteBuffer::SetCapacity(int32_t capacity)
{
    // Going below the pending count would cut off bytes not yet written.
    capacity = std::max(capacity, count);
    if (capacity == buffer.size)
        return;
    buffer.data = YReallocate(buffer.data, static_cast<uint64_t>(capacity));
    buffer.size = capacity;
}

void YStreamWriteBuffer::Flush()
{
    if (target != nullptr && count > 0)
    {
        target->Write(buffer.data, count);
        // Reset only after Write returns, so the bytes stay pending if it throws.
        count = 0;
    }
}

void YStreamWriteBuffer::MakeRoom()
{
    Flush();
    // Still full after the flush means no target or no capacity; the size then goes 0, 1, 2, 4.
    if (count >= buffer.size)
        SetCapacity(std::max(1, 2 * buffer.size));
}

YTextWriter::YTextWriter(YStream& stream, const YString& encoding, int32_t capacity)
    : m_codec(&YEncoding::GetCodec(encoding)), m_buffer(&stream)
{
    m_codec->WriteHeader(stream);
    m_buffer.SetCapacity(capacity);
}

void YTextWriter::Write(const YString& text)
{
    m_codec->Write(m_buffer, text);
}

void YTextWriter::WriteLine(const YString& text)
{
    m_codec->WriteLine(m_buffer, text);
}

void YTextWriter::Flush()
{
    m_buffer.Flush();
}
