#include "dsp/filters/YSampleRing.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

#include "vector/YVecMemory.h"

namespace
{

// In-place blocks are read out through a copy of this many samples at a time.
constexpr int32_t InPlaceChunk = 128;
// At most this many samples of the ring are asked for ahead of the next block.
constexpr int32_t LongestPrefetch = 1024;

// The ring's own copies, of parts that never overlap: the C library's copy, whose short
// copies take a fraction of the instructions of the vector library's general one (a ring of
// short blocks makes four to six of them a block).
void CopySamples(const float* from, float* to, int32_t count)
{
    if (count > 0)
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(float));
}

} // namespace

void YSampleRing::Linearize(int32_t minCapacity)
{
    if (m_position == 0)
    {
        m_buffer.Reserve(minCapacity);
        return;
    }
    // buffer[0 .. position-1] are the newest samples: append them behind the oldest.
    m_buffer.Reserve(std::max(minCapacity, m_length + m_position));
    float* buffer = m_buffer.Data();
    YVecCopy(buffer, buffer + m_length, m_position);
    YVecMove(buffer + m_position, buffer, m_length);
    m_position = 0;
}

void YSampleRing::Prefetch(int32_t len) const
{
    // The samples a delay hands out were stored a whole length before: long since out of the
    // caches. The next block of the same size is asked for now, to arrive while this one is
    // processed.
    const float* buffer = m_buffer.Data();
    const int32_t n = std::min({len, m_length, LongestPrefetch});
    constexpr int32_t PerLine = 16;
    for (int32_t i = 0; i < n; i += PerLine)
    {
        int32_t at = m_position + i;
        if (at >= m_length)
            at -= m_length;
        _mm_prefetch(reinterpret_cast<const char*>(buffer + at), _MM_HINT_T0);
    }
}

void YSampleRing::Exchange(const float* in, float* out, int32_t len)
{
    float* buffer = m_buffer.Data();
    const int32_t first = std::min(len, m_length - m_position);
    CopySamples(buffer + m_position, out, first);
    CopySamples(in, buffer + m_position, first);
    CopySamples(buffer, out + first, len - first);
    CopySamples(in + first, buffer, len - first);
    m_position += len;
    if (m_position >= m_length)
    {
        m_position -= m_length;
    }
}

void YSampleRing::Feed(const float* src, int32_t len)
{
    if (len < 1 || m_length < 1)
        return;
    // Only the newest Length() samples stay.
    if (len > m_length)
    {
        m_position = (m_position + (len - m_length)) % m_length;
        src += len - m_length;
        len = m_length;
    }
    float* buffer = m_buffer.Data();
    const int32_t first = std::min(len, m_length - m_position);
    CopySamples(src, buffer + m_position, first);
    CopySamples(src + first, buffer, len - first);
    m_position += len;
    if (m_position >= m_length)
        m_position -= m_length;
    Prefetch(len);
}

void YSampleRing::Process(const float* src, float* dst, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    if (m_length < 1)
    {
        if (src != dst)
        {
            YVecMove(src, dst, len);
        }
        return;
    }
    if (src != dst)
    {
        // Each chunk of at most one delay length is read out before it is overwritten.
        for (int32_t done = 0; done < len;)
        {
            const int32_t n = std::min(len - done, m_length);
            Exchange(src + done, dst + done, n);
            done += n;
        }
        Prefetch(len);
        return;
    }
    float held[InPlaceChunk];
    for (int32_t done = 0; done < len;)
    {
        const int32_t n = std::min({len - done, m_length, InPlaceChunk});
        Exchange(dst + done, held, n);
        YVecCopy(held, dst + done, n);
        done += n;
    }
    Prefetch(len);
}
