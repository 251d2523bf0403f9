#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "foundation/YPointF.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "gui/images/YBaseBitmap.h"

class YAlphaMask;
class YResource;
class YStream;

// The five bytes of a stamp: the colour that multiplies the pixels (blue,
// green, red and its strength alpha) and the alpha byte written into every
// pixel the stamp touches.
struct YStampColor
{
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;
    uint8_t writtenAlpha = 0;
};

// The in-memory picture of the GUI: the canvas of the software renderer, the
// window's back buffer and the form every image file is read into.
//
// A bitmap is empty, or holds 32-bit pixels, or is indexed.
//
// 32-bit pixels are YColor values (bytes blue, green, red, alpha; straight,
// not premultiplied alpha), width x height of them, rows from the top, each
// row exactly width pixels long: pixel (x, y) is GetPixels()[y * width + x].
//
// An indexed bitmap holds one byte per pixel (same layout, rows of exactly
// width bytes, GetIndices()) and a palette of 256 colours (GetPalette()); the
// colour and alpha of a pixel are its palette entry's. Operations that read
// pixels as colours (CopyRectangle, Resize, the premultiplied copy, the alpha
// mask) go through the palette; the colour adjustments change the palette and
// keep the indices; operations that write 32-bit pixels (CopyRectangle and
// Smooth as targets, the stamps, contrast and brightness) leave an indexed
// bitmap unchanged. The renderer's kernels take 32-bit bitmaps only: they
// read an indexed source through its expanded copy (CreateExpandedCopy).
//
// There are no system bitmaps on this platform: the "with system bitmap"
// requests make plain storage, HasSystemBitmap is always false, and the
// premultiplied copy that a system blend would read is kept in memory. New
// storage is zero-filled, so pictures do not depend on what the memory held.
//
// A bitmap has no lock; its users serialise access.
class YBitmap : public YBaseBitmap
{
public:
    YBitmap() noexcept = default;
    // An empty bitmap, then Create.
    explicit YBitmap(YSize size, bool withSystemBitmap = true);
    ~YBitmap() override;

    // Storage.

    // Forgets the storage without freeing it: size 0 by 0, not indexed, the
    // empty clip. For code that has moved the storage elsewhere. The expanded
    // copy, a cache of the old storage, is deleted.
    void ResetFields() noexcept;
    // Frees the storage and the premultiplied copy; the bitmap becomes empty.
    void Free() noexcept;
    // 32-bit storage of the size, zero-filled. Nothing happens when the
    // bitmap already is a 32-bit bitmap of that size (its pixels stay); a
    // width or height below 1 leaves it empty. The flag has no effect here.
    // Allocation failure throws "Out of memory." and leaves the bitmap empty.
    void Create(YSize size, bool withSystemBitmap = true);
    // Indexed storage of the size with the palette (256 entries) and all
    // indices 0. Nothing happens when the bitmap already is an indexed bitmap
    // of that size (the palette is then not applied).
    void CreateIndexed(YSize size, const YColor* palette);
    // Stretches the picture to the new size by bilinear sampling: the
    // stretching Copy kernel from the whole of it onto the whole new size
    // (each target pixel as SampleBilinear gives it, the first and last rows
    // and columns on the source's). The result is a 32-bit bitmap (an indexed one is expanded
    // through its palette first). The same size does nothing; 0 by 0 keeps
    // the picture and drops the premultiplied copy; any other size below 1
    // leaves the bitmap empty.
    void Resize(YSize size);
    // (max(left, 0), max(top, 0), min(right, width - 1), min(bottom, height - 1));
    // the result may be empty, which makes drawing do nothing.
    void SetClipRectangle(const YRectangle& rectangle) noexcept;

    bool IsIndexed() const noexcept { return m_indexed; }
    // Always false here (see above); the drawer takes its kernel route.
    bool HasSystemBitmap() const noexcept { return false; }

    // The 32-bit pixels; null for an empty or indexed bitmap.
    YColor* GetPixels() noexcept { return m_pixels; }
    const YColor* GetPixels() const noexcept { return m_pixels; }
    // The 256 palette entries and the index bytes of an indexed bitmap; null otherwise.
    YColor* GetPalette() noexcept { return m_palette; }
    const YColor* GetPalette() const noexcept { return m_palette; }
    uint8_t* GetIndices() noexcept { return m_indices; }
    const uint8_t* GetIndices() const noexcept { return m_indices; }
    // The colour of a pixel inside the bitmap, through the palette when indexed.
    YColor GetColor(int32_t x, int32_t y) const noexcept
    {
        int64_t i = int64_t(y) * m_width + x;
        return m_indexed ? m_palette[m_indices[i]] : m_pixels[i];
    }

    // The integer and the fractional pen of the drawer's MoveTo and LineTo;
    // both start at the origin when the bitmap object is made, and storage
    // changes leave them.
    YPoint& Pen() noexcept { return m_pen; }
    YPointF& PenF() noexcept { return m_penF; }

    // Copies and conversions.

    // This bitmap becomes a copy of the source: size, pixels or palette and
    // indices; the clip becomes the whole bitmap. What it held is freed.
    virtual void CopyFrom(const YBitmap& source);
    // The alpha channel (through the palette when indexed) into the mask:
    // its size becomes this bitmap's; tiles whose pixels all equal 0 keep no
    // block. The mask's span list is not built.
    virtual void CopyTo(YAlphaMask& mask) const;
    // This bitmap becomes a 32-bit copy of the source, indexed pixels taken
    // through the palette.
    void ExpandFrom(const YBitmap& source);
    // Copies the source's pixels (alpha included) into the target rectangle,
    // the source point landing on its left-top corner. The rectangle (right
    // and bottom inclusive) is clipped in place to this bitmap's clip and to
    // the source, and is left narrowed to the area copied (the BitBlt rule of
    // the renderer). An indexed source is read through its palette; into an
    // indexed bitmap nothing is copied. The source may be this bitmap.
    void CopyRectangle(YRectangle& target, const YBitmap& source, YPoint sourcePoint);
    // No icons on this platform: frees the bitmap and answers false.
    bool LoadFromIcon(const void* icon) noexcept;
    // The bilinear mix of the four pixels around (x, y) of a 32-bit bitmap
    // (transparent black for an empty or indexed one: expand it first). The
    // integer position is kept inside the bitmap, the last column and row
    // being reached with the full weight on the far pixel, and a position
    // beyond them samples them; the far pixel's weight f is
    // trunc((x - cell) * 255) kept to 0..255, the weights 255 - f and f are
    // over 256, so every mixing step may lose one level. Alpha is mixed like
    // the colour.
    YColor& SampleBilinear(YColor& out, float x, float y) const noexcept;

    // The premultiplied copy (a system bitmap's role elsewhere).

    // Nothing to make here: pixels never live in a system bitmap.
    virtual void CreateSystemBitmap();
    // Builds the premultiplied copy: each colour byte c of a pixel of alpha A
    // becomes (c * A) >> 8, so an opaque 255 becomes 254. Never throws: when
    // memory is short the copy is simply not there.
    virtual void CreateSystemBitmapWithAlpha() noexcept;
    // Drops the premultiplied copy and the expanded copy (the pixels changed).
    virtual void ReleaseSystemBitmap() noexcept;
    // The premultiplied copy, or null.
    const YColor* GetSystemBitmapWithAlpha() const noexcept { return m_premultiplied; }

    // The 32-bit copy of an indexed bitmap through its palette, which the
    // renderer's kernels read in its place: made once by CreateExpandedCopy
    // (nothing for a bitmap that is not indexed; "Out of memory." when short)
    // and kept until ReleaseSystemBitmap or Free.
    void CreateExpandedCopy();
    const YBitmap* GetExpandedCopy() const noexcept { return m_expanded; }

    // Utilities.

    // Reverses the order of the rows (index rows of an indexed bitmap).
    void FlipVertical() noexcept;
    // Blends every inner pixel of a 32-bit bitmap of at least 3 by 3 with the
    // average of its four neighbours, at strength 0 to 1, in place and in row
    // order, so later pixels see smoothed left and upper neighbours.
    void Smooth(float strength) noexcept;

    // Colour adjustments in hue, saturation and value (YColor::ToHSV and
    // SetHSV): every pixel, or every palette entry of an indexed bitmap.
    // Alpha never changes.

    // The colour's hue at each pixel's saturation and value, mixed in by the
    // colour's alpha.
    void ColorizeToHue(const YColor& colour) noexcept;
    // The colour's hue and saturation at each pixel's value, mixed in by the
    // colour's alpha.
    void ColorizeToHueAndSaturation(const YColor& colour) noexcept;
    // The saturation becomes trunc(S * factor) + offset, clamped to 0..255.
    void AdjustSaturation(int32_t offset, float factor) noexcept;

    // Stamps: a colour written into pixels of a 32-bit bitmap together with
    // a chosen alpha, within the clip rectangle.

    // Row y from min(x1, x2) to max(x1, x2): each colour byte is multiplied by
    // the stamp's and mixed in by its alpha; the pixel's alpha becomes the
    // written alpha.
    void StampRowSpan(int32_t x1, int32_t y, int32_t x2, const YStampColor& colour) noexcept;
    // The same for column x from min(y1, y2) to max(y1, y2).
    void StampColumnSpan(int32_t x, int32_t y1, int32_t y2, const YStampColor& colour) noexcept;
    // An anti-aliased line whose pixels are set to the stamp's colour with the
    // written alpha scaled by their coverage.
    void StampLine(YPoint from, YPoint to, const YStampColor& colour) noexcept;
    // Each colour byte c inside the clip becomes ((c - 127) * contrast) / 255
    // + brightness + 127, clamped to 0..255; contrast 255 and brightness 0
    // change nothing. Indexed bitmaps are left alone.
    void ChangeContrastAndBrightness(int32_t contrast, int32_t brightness) noexcept;

    // Image files.

    // Reads a TGA image (true colour and grey as 32-bit, colour-mapped as
    // indexed bitmap), rows turned so that row 0 is the top. Throws
    // "Invalid file contents. No TGA header present.", "... Invalid TGA
    // header." and "... TGA image is too large." (more than 2^26 pixels),
    // each code 256, and "Could not read required data from stream." when the
    // data ends early (the bitmap then keeps what was read) or, before the image
    // is made, when the stream can tell it holds less than the pixel or index
    // data. Plain index data that ends early otherwise leaves the rest 0.
    void LoadTGA(YStream& stream, bool withSystemBitmap = true);
    // LoadTGA of a resource entry, inflated when it is stored compressed.
    void LoadTGAFromResource(YResource& resource, bool withSystemBitmap = true);
    // Reads a PNG image: grey and palette images become indexed bitmaps (grey
    // with its ramp as palette, a tRNS grey level at alpha 0), the others
    // 32-bit bitmaps (alpha 255 where the file has none). Any depth, colour
    // type and interlacing; 16-bit channels lose their low byte. Images above
    // 16384 pixels a side or 2^26 pixels are refused, and so, before the image
    // is made, are images whose samples a stream that can tell its size (memory,
    // a file, zlib over either) cannot hold inflated. Throws "Error loading a
    // PNG file." for every decoding failure, and the stream's own exception
    // unchanged when the stream failed.
    void LoadPNG(YStream& stream);
    // Writes the bitmap as an 8-bit RGBA image, or an indexed one as an 8-bit
    // palette image (with tRNS when an alpha is not 255). Throws "Empty image
    // cannot be saved to PNG." before writing anything, "Error loading a PNG
    // file." for a libpng failure and the stream's own exceptions unchanged.
    void SavePNG(YStream& stream) const;

private:
    // The pixels of a 32-bit bitmap; for an indexed one the palette at the
    // start of its block, the indices behind it in the same block.
    YColor* m_pixels = nullptr;
    YColor* m_palette = nullptr;
    uint8_t* m_indices = nullptr;
    YColor* m_premultiplied = nullptr;
    YBitmap* m_expanded = nullptr;
    YPoint m_pen;
    YPointF m_penF;
    bool m_indexed = false;
};

// The storage of an indexed bitmap: one block (YAllocate, freed with YFree)
// that starts with the 256 palette entries copied from the palette and holds
// width x height zeroed index bytes after them, rows from the top; bits
// points to the first index byte. Null when width or height is below 1.
void* YCreateIndexedSystemBitmap(int32_t width, int32_t height, uint8_t*& bits,
                                 const YColor* palette);
