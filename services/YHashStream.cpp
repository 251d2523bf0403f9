#include "services/YHashStream.h"

#include <cstring>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"
#include "services/YMemoryStream.h"

YHashStream::~YHashStream()
{
    if (m_block != nullptr)
        YFree(m_block);
}

void YHashStream::SetBlockSize(int32_t size)
{
    if (m_block != nullptr)
        YFree(m_block);
    m_block = size > 0 ? static_cast<uint8_t*>(YAllocate(static_cast<uint64_t>(size))) : nullptr;
    m_blockSize = size > 0 ? size : 0;
    m_pending = 0;
}

void YHashStream::Write(const void* data, int32_t count)
{
    if (m_blockSize < 1)
        throw YException(YTranslate("Cryptographic hash stream has not been initialized."));
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (count >= m_blockSize - m_pending)
    {
        int32_t taken = m_blockSize - m_pending;
        std::memcpy(m_block + m_pending, bytes, static_cast<size_t>(taken));
        ProcessBlock(m_block);
        bytes += taken;
        count -= taken;
        m_pending = 0;
    }
    if (count > 0)
    {
        std::memcpy(m_block + m_pending, bytes, static_cast<size_t>(count));
        m_pending += count;
    }
}

void YHashStream::Reset()
{
    m_pending = 0;
}

void YHashStream::Finish()
{
    if (m_pending > 0)
    {
        std::memset(m_block + m_pending, 0, static_cast<size_t>(m_blockSize - m_pending));
        ProcessBlock(m_block);
        m_pending = 0;
    }
}

void YHashStream::ProcessBlock(const uint8_t*)
{
}

YString YHashStream::GetDigestHex()
{
    YMemoryStream memory;
    WriteDigest(memory);
    return memory.ToHexString(true);
}
