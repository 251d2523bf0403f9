#include <algorithm>
#include <cmath>

#include "gui/images/YBitmap.h"

void YBitmap::FlipVertical() noexcept
{
    if (IsEmpty())
        return;
    // An indexed bitmap turns its index rows; its palette stays.
    int64_t rowBytes = m_indexed ? m_width : int64_t(m_width) * 4;
    uint8_t* rows = m_indexed ? m_indices : reinterpret_cast<uint8_t*>(m_pixels);
    for (int32_t y = 0; y < m_height / 2; ++y)
    {
        uint8_t* a = rows + y * rowBytes;
        uint8_t* b = rows + (m_height - 1 - y) * rowBytes;
        std::swap_ranges(a, a + rowBytes, b);
    }
}

void YBitmap::Smooth(float strength) noexcept
{
    if (m_indexed || m_width < 3 || m_height < 3)
        return;
    // The strength's low 8 bits, from its truncated 0-255 form; a strength
    // beyond what 32 bits hold counts as 0.
    double scaled = double(strength) * 255.0;
    uint32_t k = std::fabs(scaled) < 2147483648.0 ? uint32_t(int32_t(scaled)) & 255 : 0;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(m_pixels);
    int64_t row = int64_t(m_width) * 4;
    for (int32_t y = 1; y < m_height - 1; ++y)
    {
        for (int32_t x = 1; x < m_width - 1; ++x)
        {
            uint8_t* p = bytes + y * row + int64_t(x) * 4;
            for (int c = 0; c < 4; ++c)
            {
                // Each neighbour is quartered before the sum, which stays a byte.
                uint32_t a = uint32_t(p[c - row] >> 2) + (p[c + row] >> 2) + (p[c - 4] >> 2) +
                             (p[c + 4] >> 2);
                p[c] = uint8_t((k * a + (255 - k) * p[c]) >> 8);
            }
        }
    }
}
