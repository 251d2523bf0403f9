/*
 * Adapts a YStream to the byte source interface, sharing the stream's own position.
 */
#include "dsp/audiofiles/YBinFileStream.h"

#include "foundation/YStream.h"

int32_t YBinFileStream::Read(void* buffer, int32_t count)
{
    return count <= 0 ? 0 : m_stream.Read(buffer, count);
}

int32_t YBinFileStream::Peek(void* buffer, int32_t count)
{
    int32_t n = Read(buffer, count);
    // Steps back by the bytes really read, not by count, so a short peek also restores the
    // position.
    if (n > 0)
        m_stream.Seek(-static_cast<int64_t>(n), YSeekFromCurrent);
    return n;
}

int64_t YBinFileStream::Seek(int64_t position)
{
    m_stream.Seek(position, YSeekFromStart);
    return m_stream.GetPosition();
}

int64_t YBinFileStream::GetLength()
{
    return m_stream.GetSize();
}
