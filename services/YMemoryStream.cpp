#include "services/YMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"

namespace
{
YSharedMemoryBlock NewEmptyBlock()
{
    return YSharedMemoryBlock::Adopt(nullptr, 0);
}
} // namespace

YMemoryStream::YMemoryStream() : m_block(NewEmptyBlock())
{
}

YMemoryStream::~YMemoryStream() = default;

void YMemoryStream::Clear()
{
    m_block = NewEmptyBlock();
    m_size = 0;
    m_position = 0;
}

void YMemoryStream::Attach(void* data, int32_t size)
{
    size = std::max(size, 0);
    m_block = YSharedMemoryBlock::Borrow(data, size);
    m_size = size;
    m_position = 0;
}

void YMemoryStream::SetSharedBuffer(const YSharedMemoryBlock& block)
{
    m_block = block.IsNull() ? NewEmptyBlock() : block;
    m_size = m_block.GetSize();
    m_position = 0;
}

YSharedMemoryBlock YMemoryStream::GetSharedBuffer() const
{
    return m_block;
}

void YMemoryStream::MakeOwn(bool copyBorrowed)
{
    YMemoryBlock* block = m_block.GetBlock();
    if (m_block.GetReferenceCount() < 2 && !(copyBorrowed && block->IsBorrowed()))
        return;
    int32_t capacity = block->size;
    YSharedMemoryBlock own = YSharedMemoryBlock::Allocate(capacity);
    if (capacity > 0)
        std::memcpy(own.GetData(), block->data, static_cast<size_t>(capacity));
    m_block = own;
}

void YMemoryStream::Reserve(int32_t n)
{
    int32_t capacity = GetCapacity();
    if (n <= capacity)
        return;
    int64_t wanted = capacity == 0 ? n : capacity;
    while (wanted < n)
        wanted *= 2;
    wanted = std::min<int64_t>(wanted, std::numeric_limits<int32_t>::max());
    // Borrowed memory cannot grow in place: the data moves into an own block.
    MakeOwn(true);
    YMemoryBlock* block = m_block.GetBlock();
    block->data = YReallocate(block->data, static_cast<uint64_t>(wanted));
    block->size = static_cast<int32_t>(wanted);
}

void YMemoryStream::Write(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    int64_t end = static_cast<int64_t>(m_position) + count;
    if (end > std::numeric_limits<int32_t>::max())
        throw YException(YTranslate("Out of memory."));
    MakeOwn(false);
    if (end > GetCapacity())
        Reserve(static_cast<int32_t>(end));
    std::memcpy(Data() + m_position, data, static_cast<size_t>(count));
    m_position = static_cast<int32_t>(end);
    m_size = std::max(m_size, m_position);
}

int32_t YMemoryStream::Read(void* buffer, int32_t count)
{
    int32_t n = std::min(std::max(count, 0), m_size - m_position);
    if (n > 0)
        std::memcpy(buffer, Data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int32_t YMemoryStream::ReadTextLine(char* buffer, int32_t size)
{
    if (size < 1)
        return BufferFilled;
    if (m_position >= m_size)
    {
        buffer[0] = 0;
        return StreamEnded;
    }
    const uint8_t* data = Data();
    int32_t stored = 0;
    int32_t result = LineEnded;
    int32_t position = m_position;
    for (;;)
    {
        if (stored >= size - 1)
        {
            result = BufferFilled;
            break;
        }
        if (position >= m_size)
            break;
        uint8_t byte = data[position++];
        // A zero byte ends the line as it does for every other stream; stored, it
        // would cut off the rest of the line for readers of terminated pieces.
        if (byte == 10 || byte == 0)
            break;
        if (byte != 13)
            buffer[stored++] = static_cast<char>(byte);
    }
    m_position = position;
    buffer[stored] = 0;
    return result;
}

void YMemoryStream::Seek(int64_t offset, int32_t origin)
{
    int64_t base;
    switch (origin)
    {
    case YSeekFromStart:
        base = 0;
        break;
    case YSeekFromCurrent:
        base = m_position;
        break;
    case YSeekFromEnd:
        base = m_size;
        break;
    default:
        throw YException("Invalid seek origin.", YException::InvalidSeekOrigin);
    }
    // The whole 64-bit offset counts: a distance beyond the data lands at its end
    // (or its start), whatever its low 32 bits say. The base is at most 2^31 - 1,
    // so only offsets that large can overflow the sum.
    int64_t position;
    if (offset > std::numeric_limits<int64_t>::max() - base)
        position = m_size;
    else
        position = std::clamp<int64_t>(base + offset, 0, m_size);
    m_position = static_cast<int32_t>(position);
}

int64_t YMemoryStream::GetPosition()
{
    return m_position;
}

void YMemoryStream::Flush()
{
}

bool YMemoryStream::IsEnd()
{
    return m_position >= m_size;
}

int64_t YMemoryStream::GetSize()
{
    return m_size;
}

int64_t YMemoryStream::GetMostRemaining()
{
    return m_size - m_position;
}

uint8_t* YMemoryStream::GetCurrentData()
{
    return Data() + m_position;
}

void YMemoryStream::Compact()
{
    if (m_size == 0)
    {
        Clear();
        return;
    }
    if (GetCapacity() == m_size)
        return;
    MakeOwn(true);
    YMemoryBlock* block = m_block.GetBlock();
    block->data = YReallocate(block->data, static_cast<uint64_t>(m_size));
    block->size = m_size;
}
