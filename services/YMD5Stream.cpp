#include "services/YMD5Stream.h"

#include <algorithm>
#include <cstring>

namespace
{
// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32_t Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint32_t Start[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
// Offsets per unit of variant; odd, so that each variant gives other values.
constexpr uint32_t VariantFactors[4] = {0x9e3779b9, 0x7f4a7c15, 0x85ebca6b, 0xc2b2ae35};

uint32_t RotateLeft(uint32_t x, uint32_t n)
{
    return (x << n) | (x >> (32 - n));
}
} // namespace

void YMD5Stream::Reset()
{
    YHashStream::Reset();
    m_bitCount = 0;
    for (int i = 0; i < 4; ++i)
        m_state[i] = Start[i] + m_variant * VariantFactors[i];
}

namespace
{
// One round of sixteen steps; the round fixed at compile time, so that the mixing function and
// the word order need no branch per step.
template <int Round>
void MixRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x)
{
#pragma GCC unroll 16
    for (int j = 0; j < 16; ++j)
    {
        const int i = Round * 16 + j;
        uint32_t f;
        int k;
        if constexpr (Round == 0)
        {
            f = (b & c) | (~b & d);
            k = j;
        }
        else if constexpr (Round == 1)
        {
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
        }
        else if constexpr (Round == 2)
        {
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
        }
        else
        {
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
        }
        const uint32_t rotated = RotateLeft(a + f + Sines[i] + x[k], Shifts[i]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
}
} // namespace

void YMD5Stream::Transform(const uint8_t* block)
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0];
    uint32_t b = m_state[1];
    uint32_t c = m_state[2];
    uint32_t d = m_state[3];
    MixRound<0>(a, b, c, d, x);
    MixRound<1>(a, b, c, d, x);
    MixRound<2>(a, b, c, d, x);
    MixRound<3>(a, b, c, d, x);
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void YMD5Stream::Write(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t index = static_cast<uint32_t>(m_bitCount / 8 % 64);
    m_bitCount += uint64_t(count) * 8;
    // Whole blocks are mixed where they lie; only a partial block goes through the buffer.
    if (index > 0)
    {
        const int32_t fill = std::min<int32_t>(count, static_cast<int32_t>(64 - index));
        std::memcpy(m_buffer + index, bytes, static_cast<size_t>(fill));
        bytes += fill;
        count -= fill;
        index += static_cast<uint32_t>(fill);
        if (index < 64)
            return;
        Transform(m_buffer);
    }
    for (; count >= 64; bytes += 64, count -= 64)
        Transform(bytes);
    if (count > 0)
        std::memcpy(m_buffer, bytes, static_cast<size_t>(count));
}

void YMD5Stream::Finish()
{
    uint64_t bits = m_bitCount;
    uint32_t index = static_cast<uint32_t>(bits / 8 % 64);
    static const uint8_t padding[64] = {0x80};
    Write(padding, static_cast<int32_t>(index < 56 ? 56 - index : 120 - index));
    for (int i = 0; i < 8; ++i)
        m_buffer[56 + i] = static_cast<uint8_t>(bits >> (8 * i));
    Transform(m_buffer);
}

void YMD5Stream::WriteDigest(YStream& target)
{
    uint8_t digest[16];
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<uint8_t>(m_state[i / 4] >> (8 * (i % 4)));
    target.Write(digest, 16);
}
