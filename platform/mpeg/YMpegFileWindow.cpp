/*
 * Presents a section of another YBinFile as a source of its own, by limiting counts and shifting
 * positions; it moves the shared source, so nothing else may move that between calls.
 */
#include "platform/mpeg/YMpegFileWindow.h"

#include <algorithm>

bool YMpegFileWindow::Open(YBinFile& source, int64_t start, int64_t length)
{
    m_source = &source;
    m_start = source.Seek(start);
    m_length = std::max<int64_t>(length, 0);
    m_position = 0;
    return true;
}

int32_t YMpegFileWindow::Clamp(int32_t count) const noexcept
{
    // With length 100 and position 90, a count of 32 becomes 10.
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, m_length - m_position));
}

int32_t YMpegFileWindow::Read(void* buffer, int32_t count)
{
    if (m_source == nullptr)
        return 0;
    int32_t n = m_source->Read(buffer, Clamp(count));
    m_position += n;
    return n;
}

int32_t YMpegFileWindow::Peek(void* buffer, int32_t count)
{
    return m_source == nullptr ? 0 : m_source->Peek(buffer, Clamp(count));
}

int64_t YMpegFileWindow::Seek(int64_t position)
{
    if (m_source == nullptr)
        return 0;
    position = std::clamp<int64_t>(position, 0, m_length);
    // Taken from where the source really landed, so Clamp stays right after a short seek.
    m_position = m_source->Seek(m_start + position) - m_start;
    return m_position;
}
