#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/YMemory.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YClipLineToRectangle.h"

namespace
{
// The run stamp on one pixel: the colour multiplies the pixel and is mixed
// in by its alpha, and the alpha byte becomes the written alpha.
void StampPixel(YColor& pixel, const YStampColor& c) noexcept
{
    uint32_t a = ((uint32_t(c.alpha) + 1) * 255) >> 8;
    auto channel = [a](uint8_t p, uint8_t colour)
    {
        uint32_t m = ((uint32_t(p) + 1) * colour) >> 8;
        return uint8_t((m * a + p * (255 - a)) >> 8);
    };
    pixel.blue = channel(pixel.blue, c.blue);
    pixel.green = channel(pixel.green, c.green);
    pixel.red = channel(pixel.red, c.red);
    pixel.alpha = uint8_t(((uint32_t(c.writtenAlpha) + 1) * 255) >> 8);
}
} // namespace

void YBitmap::StampRowSpan(int32_t x1, int32_t y, int32_t x2, const YStampColor& colour) noexcept
{
    if (m_indexed || y < m_clip.top || y > m_clip.bottom)
        return;
    int32_t first = std::max(std::min(x1, x2), m_clip.left);
    int32_t last = std::min(std::max(x1, x2), m_clip.right);
    YColor* row = m_pixels + int64_t(y) * m_width;
    for (int32_t x = first; x <= last; ++x)
        StampPixel(row[x], colour);
}

void YBitmap::StampColumnSpan(int32_t x, int32_t y1, int32_t y2, const YStampColor& colour) noexcept
{
    if (m_indexed || x < m_clip.left || x > m_clip.right)
        return;
    int32_t first = std::max(std::min(y1, y2), m_clip.top);
    int32_t last = std::min(std::max(y1, y2), m_clip.bottom);
    for (int32_t y = first; y <= last; ++y)
        StampPixel(m_pixels[int64_t(y) * m_width + x], colour);
}

void YBitmap::StampLine(YPoint from, YPoint to, const YStampColor& colour) noexcept
{
    if (m_indexed || !YClipLineToRectangle(m_clip, from, to))
        return;
    // Each touched pixel is set to the colour with the written alpha scaled
    // by its weight.
    auto set = [this, &colour](int32_t x, int32_t y, uint32_t weight)
    {
        if (!m_clip.Contains(x, y))
            return;
        m_pixels[int64_t(y) * m_width + x] =
            YColor{colour.blue, colour.green, colour.red,
                   uint8_t(((uint32_t(colour.writtenAlpha) + 1) * weight) >> 8)};
    };
    // 64-bit terms: the error grows by 512 per pixel of a bitmap's extent.
    int64_t dx = int64_t(to.x) - from.x;
    int64_t dy = int64_t(to.y) - from.y;
    bool alongX = std::abs(dx) > std::abs(dy);
    int64_t major = alongX ? std::abs(dx) : std::abs(dy);
    int64_t minor = alongX ? std::abs(dy) : std::abs(dx);
    int32_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    int32_t minorStep = (alongX ? dy : dx) < 0 ? -1 : 1;
    int32_t x = from.x;
    int32_t y = from.y;
    int64_t error = 0;
    int64_t decision = -major;
    for (int64_t step = 0; step < major; ++step)
    {
        int32_t e = int32_t(error / (2 * major));
        int32_t weight = 255 - std::abs(e);
        if (weight > 0)
            set(x, y, uint32_t(weight));
        if (e != 0)
        {
            int32_t side = e > 0 ? minorStep : -minorStep;
            if (alongX)
                set(x, y + side, uint32_t(std::abs(e)));
            else
                set(x + side, y, uint32_t(std::abs(e)));
        }
        error += minor * 512;
        decision += 2 * minor;
        if (decision >= 0)
        {
            if (alongX)
                y += minorStep;
            else
                x += minorStep;
            decision -= 2 * major;
            error -= major * 512;
        }
        if (alongX)
            x += majorStep;
        else
            y += majorStep;
    }
    set(to.x, to.y, 255);
}

void YBitmap::ChangeContrastAndBrightness(int32_t contrast, int32_t brightness) noexcept
{
    if (m_indexed || m_clip.IsEmpty())
        return;
    // 64-bit arithmetic: the factors come from style files.
    auto change = [contrast, brightness](uint8_t c)
    {
        int64_t v = (int64_t(c) - 127) * contrast / 255 + brightness + 127;
        return uint8_t(std::clamp<int64_t>(v, 0, 255));
    };
    for (int32_t y = m_clip.top; y <= m_clip.bottom; ++y)
    {
        YColor* pixel = m_pixels + int64_t(y) * m_width + m_clip.left;
        for (int32_t x = m_clip.left; x <= m_clip.right; ++x, ++pixel)
        {
            pixel->blue = change(pixel->blue);
            pixel->green = change(pixel->green);
            pixel->red = change(pixel->red);
        }
    }
}

void* YCreateIndexedSystemBitmap(int32_t width, int32_t height, uint8_t*& bits,
                                 const YColor* palette)
{
    bits = nullptr;
    if (width < 1 || height < 1)
        return nullptr;
    uint64_t indexBytes = uint64_t(width) * uint64_t(height);
    uint8_t* block = static_cast<uint8_t*>(YAllocateZeroed(256 * sizeof(YColor) + indexBytes));
    std::memcpy(block, palette, 256 * sizeof(YColor));
    bits = block + 256 * sizeof(YColor);
    return block;
}
