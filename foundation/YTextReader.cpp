#include "foundation/YTextReader.h"

#include <algorithm>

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
    if (capacity != buffer.size)
    {
        buffer.data = YReallocate(buffer.data, static_cast<uint64_t>(capacity));
        buffer.size = capacity;
    }
    filled = 0;
    position = 0;
}

bool YStreamReadBuffer::Refill()
{
    filled = 0;
    position = 0;
    if (source == nullptr)
        return false;
    int32_t read = source->Read(buffer.data, buffer.size);
    filled = read > 0 ? read : 0;
    return filled > 0;
}

YTextReader::YTextReader(YStream& stream, const YString& encoding, int32_t capacity)
    : m_codec(&YEncoding::GetCodec(encoding)), m_buffer(&stream)
{
    m_codec->ReadHeader(stream);
    m_buffer.SetCapacity(capacity);
}

bool YTextReader::ReadLine(YString& line)
{
    return m_codec->ReadLine(m_buffer, line);
}
