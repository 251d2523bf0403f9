#include <csetjmp>
#include <cstring>
#include <png.h>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YPNGStreamCallbacks.h"
#include "services/YZLibStream.h"

namespace
{
// Limits checked before anything is allocated for an image.
constexpr png_uint_32 MaximumSide = 16384;
constexpr uint64_t MaximumPixels = uint64_t(1) << 26;
constexpr png_alloc_size_t MaximumChunkBytes = 8u << 20;

// libpng's messages are not shown: a failure becomes our own exception.
void SilentError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void SilentWarning(png_structp, png_const_charp)
{
}

// The libpng structures of one reading or writing, released with it.
struct PNGJob
{
    PNGJob(bool writing, YStream& stream) : writing(writing)
    {
        io.stream = &stream;
        png = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError,
                                                SilentWarning)
                      : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError,
                                               SilentWarning);
        if (png == nullptr)
            throw YException(YTranslate("Could not initialize libpng."));
        info = png_create_info_struct(png);
        if (info == nullptr)
        {
            Release();
            throw YException(YTranslate("Could not initialize libpng info structure."));
        }
    }
    PNGJob(const PNGJob&) = delete;
    PNGJob& operator=(const PNGJob&) = delete;
    ~PNGJob() { Release(); }

    void Release() noexcept
    {
        png_infopp infoAddress = info != nullptr ? &info : nullptr;
        if (writing)
            png_destroy_write_struct(&png, infoAddress);
        else
            png_destroy_read_struct(&png, infoAddress, nullptr);
    }

    // After a failure: the stream's own exception, else libpng's failure.
    [[noreturn]] void ThrowFailure() const
    {
        if (io.error)
            std::rethrow_exception(io.error);
        throw YException(YTranslate("Error loading a PNG file."));
    }

    bool writing;
    png_structp png = nullptr;
    png_infop info = nullptr;
    YPNGStreamIO io;
    YBitmap* target = nullptr;
    const YBitmap* source = nullptr;
};

// Grey and palette images become indexed bitmaps. Transforms make every row
// one byte per pixel: grey below 8 bits scaled to 8 (without turning tRNS into
// alpha), palette indices unpacked, 16 bits cut to the high byte.
void SetUpIndexed(PNGJob& r, int colourType, int depth, YColor* palette)
{
    png_structp png = r.png;
    png_infop info = r.info;
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colourType == PNG_COLOR_TYPE_GRAY)
    {
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        for (int i = 0; i < 256; ++i)
            palette[i] = YColor{uint8_t(i), uint8_t(i), uint8_t(i), 255};
        png_color_16p key = nullptr;
        if (transparency && png_get_tRNS(png, info, nullptr, nullptr, &key) != 0 && key != nullptr)
        {
            // The transparent level in the row's 8-bit form.
            uint32_t level = key->gray;
            uint32_t top = (1u << depth) - 1;
            if (level <= top)
            {
                uint32_t index = depth == 16 ? level >> 8 : level * (255 / top);
                palette[index].alpha = 0;
            }
        }
    }
    else
    {
        if (depth < 8)
            png_set_packing(png);
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) != 0 && count > 256)
            throw YException(YTranslate("Error loading PNG palette."));
        for (int i = 0; i < count; ++i)
            palette[i] = YColor{entries[i].blue, entries[i].green, entries[i].red, 255};
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (transparency && png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 &&
            alphas != nullptr)
        {
            for (int i = 0; i < alphaCount && i < 256; ++i)
                palette[i].alpha = alphas[i];
        }
    }
    if (depth == 16)
        png_set_strip_16(png);
}

// Every other image becomes B, G, R, A bytes straight into the pixel rows:
// grey with alpha as colour, alpha 255 added where the file has none.
void SetUpPixels(PNGJob& r, int colourType, int depth)
{
    if (depth == 16)
        png_set_strip_16(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(r.png);
    png_set_bgr(r.png);
    png_set_filler(r.png, 255, PNG_FILLER_AFTER);
}

// Whether what the stream can still give, inflated at deflate's greatest
// expansion, can hold the image's samples (its rows without their filter bytes,
// interlaced or not): a header of a few bytes must not make room for a large
// image. A stream that cannot tell is read as far as it goes.
bool StreamCanHoldImage(YStream& stream, uint64_t width, uint64_t height, uint64_t bitsPerPixel)
{
    int64_t most = stream.GetMostRemaining();
    if (most < 0)
        return true;
    uint64_t least = (width * height * bitsPerPixel + 7) / 8;
    return least <= uint64_t(YMostInflatedBytes(most));
}

// The part of the reading that libpng may jump out of. It sets the jump
// point, so it holds no object with a destructor. False on a libpng error or
// an image it refuses.
bool ReadImage(PNGJob& r)
{
    png_structp png = r.png;
    png_infop info = r.info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, MaximumSide, MaximumSide);
    png_set_chunk_malloc_max(png, MaximumChunkBytes);
    // Only IHDR, PLTE, tRNS, IDAT and IEND make the picture; every other chunk is
    // passed over in small pieces. libpng would read a text or profile chunk whole
    // into a buffer it clears first, and the limit above only warns on reading: a
    // file of a few bytes claiming a 2 GB text chunk would take 2 GB.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, &r.io, YPNGReadCallback);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (width < 1 || height < 1 || uint64_t(width) * height > MaximumPixels)
        return false;
    if (!StreamCanHoldImage(*r.io.stream, width, height,
                            uint64_t(png_get_channels(png, info)) * uint64_t(depth)))
        return false;
    YSize size{int32_t(width), int32_t(height)};
    bool indexed = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE;
    YColor palette[256];
    if (indexed)
        SetUpIndexed(r, colourType, depth, palette);
    else
        SetUpPixels(r, colourType, depth);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // A transform that is missing must never make a row overrun its storage.
    size_t rowBytes = size_t(width) * (indexed ? 1 : 4);
    if (png_get_rowbytes(png, info) > rowBytes)
        return false;

    uint8_t* rows;
    if (indexed)
    {
        r.target->CreateIndexed(size, palette);
        rows = r.target->GetIndices();
    }
    else
    {
        r.target->Create(size);
        rows = reinterpret_cast<uint8_t*>(r.target->GetPixels());
    }
    // Interlaced images come in passes that each add to the rows read before.
    for (int pass = 0; pass < passes; ++pass)
    {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rows + y * rowBytes, nullptr);
    }
    return true;
}

// The part of the writing that libpng may jump out of (no destructors).
bool WriteImage(PNGJob& w)
{
    png_structp png = w.png;
    png_infop info = w.info;
    const YBitmap& bitmap = *w.source;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &w.io, YPNGWriteCallback, YPNGFlushCallback);
    png_set_compression_level(png, 9);
    bool indexed = bitmap.IsIndexed();
    png_uint_32 width = png_uint_32(bitmap.GetWidth());
    png_uint_32 height = png_uint_32(bitmap.GetHeight());
    png_set_IHDR(png, info, width, height, 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const uint8_t* rows;
    size_t rowBytes;
    if (indexed)
    {
        const YColor* palette = bitmap.GetPalette();
        png_color entries[256];
        png_byte alphas[256];
        bool opaque = true;
        for (int i = 0; i < 256; ++i)
        {
            entries[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
            alphas[i] = palette[i].alpha;
            opaque = opaque && alphas[i] == 255;
        }
        png_set_PLTE(png, info, entries, 256);
        if (!opaque)
            png_set_tRNS(png, info, alphas, 256, nullptr);
        rows = bitmap.GetIndices();
        rowBytes = width;
    }
    else
    {
        // Memory order B, G, R, A goes out as R, G, B, A.
        png_set_bgr(png);
        rows = reinterpret_cast<const uint8_t*>(bitmap.GetPixels());
        rowBytes = size_t(width) * 4;
    }
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, rows + y * rowBytes);
    png_write_end(png, info);
    return true;
}

} // namespace

void YBitmap::LoadPNG(YStream& stream)
{
    Free();
    PNGJob job(false, stream);
    job.target = this;
    // The bytes after the image data are not read.
    if (!ReadImage(job))
        job.ThrowFailure();
}

void YBitmap::SavePNG(YStream& stream) const
{
    if (IsEmpty())
        throw YException(YTranslate("Empty image cannot be saved to PNG."));
    PNGJob job(true, stream);
    job.source = this;
    if (!WriteImage(job))
        job.ThrowFailure();
}
