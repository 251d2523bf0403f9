/*
 * Changes a bitmap's pixels in place, with stamped spans and lines and a contrast and brightness
 * change, and allocates the memory block of an indexed bitmap. The YBitmap methods write YColor
 * pixels directly, so they leave indexed bitmaps alone, and they stay within the clip rectangle,
 * whose right and bottom edges are inclusive.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/YMemory.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YLineKernels.h"

namespace
{
// The run stamp on one pixel: the colour multiplies the pixel and is mixed
// in by its alpha, and the alpha byte becomes the written alpha.
void StampPixel(YColor& pixel, const YStampColor& c) noexcept
{
    uint32_t a = YColor::ScaleAlpha(c.alpha, 255);
    auto channel = [a](uint8_t p, uint8_t colour)
    {
        // The + 1 lets a colour byte of 255 keep the pixel's value. With p 200, colour 128 and a
        // 255, m is 201 * 128 >> 8 = 100 and the result 100 * 255 >> 8 = 99.
        uint32_t m = ((uint32_t(p) + 1) * colour) >> 8;
        return uint8_t((m * a + p * (255 - a)) >> 8);
    };
    pixel.blue = channel(pixel.blue, c.blue);
    pixel.green = channel(pixel.green, c.green);
    pixel.red = channel(pixel.red, c.red);
    pixel.alpha = uint8_t(YColor::ScaleAlpha(c.writtenAlpha, 255));
}
} // namespace

void YBitmap::StampRowSpan(int32_t x1, int32_t y, int32_t x2, const YStampColor& colour) noexcept
{
    if (m_indexed || y < m_clip.top || y > m_clip.bottom)
        return;
    // The ends may come in either order. A span wholly outside the clip gives first > last, and
    // the loop does not run.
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
    if (m_indexed)
        return;
    // Each touched pixel is set to the colour with the written alpha scaled
    // by its coverage.
    YWalkIntegerLine(m_clip, from, to,
                     [this, &colour](int32_t x, int32_t y, uint32_t coverage)
                     {
                         m_pixels[int64_t(y) * m_width + x] =
                             YColor{colour.blue, colour.green, colour.red,
                                    uint8_t(YColor::ScaleAlpha(colour.writtenAlpha, coverage))};
                     });
}

void YBitmap::ChangeContrastAndBrightness(int32_t contrast, int32_t brightness) noexcept
{
    if (m_indexed || m_clip.IsEmpty())
        return;
    // 64-bit arithmetic: the factors come from style files.
    auto change = [contrast, brightness](uint8_t c)
    {
        // Contrast scales the distance from 127, with 255 as the neutral factor. At contrast 510
        // and brightness 10, a byte of 100 becomes -54 + 10 + 127 = 83, while 200 gives 283 and is
        // clamped to 255. Alpha is not changed.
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

// Returns one block holding 256 palette entries followed by an index byte per pixel, rows without
// padding and all indices zero. The palette must have 256 entries. bits points into the block and
// is no allocation of its own.
void* YCreateIndexedSystemBitmap(int32_t width, int32_t height, uint8_t*& bits,
                                 const YColor* palette)
{
    bits = nullptr;
    if (width < 1 || height < 1)
        return nullptr;
    // Widened before multiplying: 70000 by 70000 is 4.9 billion, past 32 bits.
    uint64_t indexBytes = uint64_t(width) * uint64_t(height);
    uint8_t* block = static_cast<uint8_t*>(YAllocateZeroed(256 * sizeof(YColor) + indexBytes));
    std::memcpy(block, palette, 256 * sizeof(YColor));
    bits = block + 256 * sizeof(YColor);
    return block;
}
