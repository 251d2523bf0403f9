/*
 * Owns a picture's memory and converts it between two forms: one block of 32-bit pixels, or one
 * block holding a palette with index bytes behind it. Operations that replace the storage go
 * through Free, which also drops two derived copies, the premultiplied pixels and the expanded
 * 32-bit picture. Both copies are snapshots made on request, so after pixels are changed in place
 * ReleaseSystemBitmap has to run before they are built again. Resize and the indexed case of
 * ExpandFrom build their result in a temporary bitmap, take over its pointers and then reset the
 * temporary's fields, so that each block keeps one owner.
 */
#include "gui/images/YBitmap.h"

#include <algorithm>
#include <cstring>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBilinearSample.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YStretchKernels.h"
#include "vector/YImage32.h"

namespace
{
// Both factors are widened before multiplying, so 65536 by 65536 gives 2^32 instead of wrapping to
// 0. A negative side would turn into a huge count, so sizes are checked before they get here.
uint64_t PixelCount(YSize size) noexcept
{
    return uint64_t(size.width) * uint64_t(size.height);
}

YColor* AllocateZeroedPixels(YSize size)
{
    return static_cast<YColor*>(YAllocateZeroed(PixelCount(size) * sizeof(YColor)));
}
} // namespace

YBitmap::YBitmap(YSize size, bool withSystemBitmap)
{
    Create(size, withSystemBitmap);
}

YBitmap::~YBitmap()
{
    Free();
}

// The premultiplied pointer is only forgotten, not freed, so a bitmap that still owns such a copy
// must go through ReleaseSystemBitmap first, as Free does.
void YBitmap::ResetFields() noexcept
{
    m_width = 0;
    m_height = 0;
    m_indexed = false;
    m_pixels = nullptr;
    m_palette = nullptr;
    m_indices = nullptr;
    m_premultiplied = nullptr;
    delete m_expanded;
    m_expanded = nullptr;
    m_clip = YRectangle();
}

void YBitmap::Free() noexcept
{
    ReleaseSystemBitmap();
    // An indexed bitmap's block starts with its palette.
    void* block = m_indexed ? static_cast<void*>(m_palette) : static_cast<void*>(m_pixels);
    // The index bytes lie in the palette's block and must not be freed on their own.
    if (block != nullptr)
        YFree(block);
    ResetFields();
}

void YBitmap::Create(YSize size, bool)
{
    // On this early return the clip and the derived copies stay as they were, too.
    if (size.width == m_width && size.height == m_height && !m_indexed)
        return;
    // Freeing before allocating means old and new storage never coexist, and a failed allocation
    // finds the fields already reset.
    Free();
    if (size.width < 1 || size.height < 1)
        return;
    m_pixels = AllocateZeroedPixels(size);
    m_width = size.width;
    m_height = size.height;
    ClipToWhole();
}

void YBitmap::CreateIndexed(YSize size, const YColor* palette)
{
    if (size.width == m_width && size.height == m_height && m_indexed)
        return;
    Free();
    if (size.width < 1 || size.height < 1)
        return;
    uint8_t* bits = nullptr;
    void* block = YCreateIndexedSystemBitmap(size.width, size.height, bits, palette);
    if (block == nullptr)
        throw YException(YTranslate("Could not create system bitmap with direct access."));
    m_palette = static_cast<YColor*>(block);
    m_indices = bits;
    m_indexed = true;
    m_width = size.width;
    m_height = size.height;
    ClipToWhole();
}

void YBitmap::SetClipRectangle(const YRectangle& r) noexcept
{
    // On a 10 by 10 bitmap (-5, 2, 20, 8) becomes (0, 2, 9, 8), while a left of 12 stays 12
    // against a right of 9, which is an empty clip.
    m_clip = YRectangle{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, m_width - 1),
                        std::min(r.bottom, m_height - 1)};
}

void YBitmap::CopyFrom(const YBitmap& source)
{
    // Without this check Free would destroy the pixels about to be copied.
    if (&source == this)
        return;
    Free();
    if (source.IsEmpty())
        return;
    YSize size{source.m_width, source.m_height};
    if (source.m_indexed)
    {
        // This copies the palette but leaves the indices 0, so they are copied separately.
        CreateIndexed(size, source.m_palette);
        std::memcpy(m_indices, source.m_indices, PixelCount(size));
    }
    else
    {
        Create(size);
        std::memcpy(m_pixels, source.m_pixels, PixelCount(size) * sizeof(YColor));
    }
}

void YBitmap::ExpandFrom(const YBitmap& source)
{
    if (!source.m_indexed)
    {
        CopyFrom(source);
        return;
    }
    // The source may be this bitmap: expand into a new one first.
    YBitmap expanded(YSize{source.m_width, source.m_height});
    uint64_t count = PixelCount(YSize{source.m_width, source.m_height});
    for (uint64_t i = 0; i < count; ++i)
        expanded.m_pixels[i] = source.m_palette[source.m_indices[i]];
    Free();
    m_pixels = expanded.m_pixels;
    m_width = expanded.m_width;
    m_height = expanded.m_height;
    ClipToWhole();
    // The pixels now belong to this bitmap; without the reset the temporary's destructor would
    // free them.
    expanded.ResetFields();
}

void YBitmap::CopyTo(YAlphaMask& mask) const
{
    mask.SetSize(m_width, m_height);
    for (int32_t y = 0; y < m_height; ++y)
    {
        for (int32_t x = 0; x < m_width; ++x)
            mask.SetCoverage(x, y, GetColor(x, y).alpha);
    }
}

void YBitmap::CopyRectangle(YRectangle& r, const YBitmap& source, YPoint sourcePoint)
{
    if (m_indexed)
        return;
    if (source.m_indexed)
    {
        // The temporary is a 32-bit bitmap, so the call below recurses only once.
        YBitmap expanded;
        expanded.ExpandFrom(source);
        CopyRectangle(r, expanded, sourcePoint);
        return;
    }
    // The clipping of the renderer's BitBlt kernels.
    if (!YClipBitBlt(r, sourcePoint, m_clip, source.m_width, source.m_height))
        return;
    int32_t width = r.right - r.left + 1;
    int32_t height = r.bottom - r.top + 1;
    const YColor* from = source.m_pixels + int64_t(sourcePoint.y) * source.m_width + sourcePoint.x;
    YColor* to = m_pixels + int64_t(r.top) * m_width + r.left;
    if (&source == this)
    {
        // Overlapping rows: move them in the order that reads each row
        // before it is overwritten.
        bool down = to > from;
        // Copying rows 0 to 2 onto rows 1 to 3 runs 2 to 3, 1 to 2, 0 to 1. When source and target
        // share a row, memmove takes care of the sideways overlap.
        for (int32_t i = 0; i < height; ++i)
        {
            int32_t row = down ? height - 1 - i : i;
            std::memmove(to + int64_t(row) * m_width, from + int64_t(row) * m_width,
                         size_t(width) * sizeof(YColor));
        }
        return;
    }
    YImageCopy32(reinterpret_cast<const uint8_t*>(from), source.m_width * 4,
                 reinterpret_cast<uint8_t*>(to), m_width * 4, YImageSize{width, height});
}

bool YBitmap::LoadFromIcon(const void*) noexcept
{
    Free();
    return false;
}

YColor& YBitmap::SampleBilinear(YColor& out, float x, float y) const noexcept
{
    if (m_pixels == nullptr)
        return out = YColor();
    // At width 4, x = 1.5 gives cell 1 and weight trunc(127.5) = 127, so bytes 0 and 255 mix to
    // (255 * 127) >> 8 = 126.
    return out = YSampleBilinear(m_pixels, m_width, YSampleAxisAt(x, m_width),
                                 YSampleAxisAt(y, m_height));
}

void YBitmap::Resize(YSize size)
{
    if (size.width == m_width && size.height == m_height)
        return;
    // The result is built apart because the old pixels are read during the stretch; an exception
    // before Free leaves this bitmap unchanged.
    YBitmap resized;
    if (size.width == 0 && size.height == 0)
    {
        resized.CopyFrom(*this);
    }
    else
    {
        resized.Create(size);
        if (!resized.IsEmpty() && !IsEmpty())
        {
            YBitmap expanded;
            const YBitmap* source = this;
            if (m_indexed)
            {
                expanded.ExpandFrom(*this);
                source = &expanded;
            }
            // The whole source onto the whole target by the stretching Copy
            // kernel at alpha 255: the first target column samples at 0 and
            // the last at width - 1 (rows alike).
            YRectangle all{0, 0, size.width - 1, size.height - 1};
            YPixelKernel<YDrawOperation::StretchBlt, YColorOp::Copy>::Draw(
                resized, all, *source, 0.0f, 0.0f, float(m_width - 1), float(m_height - 1),
                YColor{0, 0, 0, 255});
        }
    }
    Free();
    m_pixels = resized.m_pixels;
    m_palette = resized.m_palette;
    m_indices = resized.m_indices;
    m_indexed = resized.m_indexed;
    m_width = resized.m_width;
    m_height = resized.m_height;
    m_clip = resized.m_clip;
    resized.ResetFields();
}

void YBitmap::CreateSystemBitmap()
{
}

void YBitmap::CreateSystemBitmapWithAlpha() noexcept
{
    // Releasing first leaves the pointer null on each early return below, so no outdated copy
    // remains. The expanded copy goes as well.
    ReleaseSystemBitmap();
    if (IsEmpty())
        return;
    YColor* copy = nullptr;
    try
    {
        copy = static_cast<YColor*>(YAllocate(PixelCount(YSize{m_width, m_height}) * 4));
    }
    catch (const YException&)
    {
        return;
    }
    YColor* to = copy;
    for (int32_t y = 0; y < m_height; ++y)
    {
        for (int32_t x = 0; x < m_width; ++x)
        {
            YColor c = GetColor(x, y);
            // In 32 bits the product, at most 255 * 255 = 65025, fits; colour 200 at alpha 128
            // gives 25600 >> 8 = 100.
            uint32_t a = c.alpha;
            *to++ = YColor{uint8_t((c.blue * a) >> 8), uint8_t((c.green * a) >> 8),
                           uint8_t((c.red * a) >> 8), c.alpha};
        }
    }
    m_premultiplied = copy;
}

void YBitmap::ReleaseSystemBitmap() noexcept
{
    if (m_premultiplied != nullptr)
        YFree(m_premultiplied);
    m_premultiplied = nullptr;
    delete m_expanded;
    m_expanded = nullptr;
}

void YBitmap::CreateExpandedCopy()
{
    // An existing copy is kept even if the palette or indices have changed since it was made.
    if (!m_indexed || m_expanded != nullptr)
        return;
    YBitmap* expanded = new YBitmap;
    try
    {
        expanded->ExpandFrom(*this);
    }
    catch (...)
    {
        delete expanded;
        throw;
    }
    // Stored only once complete, so a failed expansion leaves the pointer null and a later call
    // can try again.
    m_expanded = expanded;
}
