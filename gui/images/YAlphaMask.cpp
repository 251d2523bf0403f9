/*
 * Stores 8-bit coverage in tiles, reads it from a stream and turns it into spans or a coloured
 * bitmap. Load sizes the mask through SetSize and then fills the tiles in file order; BuildSpans
 * and ToColoredBitmap read them through GetCoverage. The flag m_spansAreRuns ties the span list to
 * the tiles: BuildSpans sets it last, and handing out a writable tile or list clears it.
 */
#include "gui/images/YAlphaMask.h"

#include <cstring>
#include <new>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YStream.h"
#include "foundation/YTranslate.h"
#include "gui/images/YBitmap.h"
#include "services/YMemoryStream.h"

YAlphaMaskTile::~YAlphaMaskTile()
{
    if (block != nullptr)
        YFree(block);
    block = nullptr;
}

uint8_t* YAlphaMaskTile::MakeBlock()
{
    if (block == nullptr)
    {
        block = static_cast<uint8_t*>(YAllocate(BlockBytes));
        // The other 255 pixels must keep their coverage when a single one is about to change.
        std::memset(block, value, BlockBytes);
    }
    return block;
}

YAlphaMask::~YAlphaMask()
{
    Free();
}

void YAlphaMask::Free() noexcept
{
    // The array delete runs each tile's destructor, which frees its block. Pointers and sizes are
    // then reset, so a second call finds nothing to free.
    delete[] m_tiles;
    m_tiles = nullptr;
    m_tilesAcross = 0;
    m_tilesDown = 0;
    if (m_byteBuffer != nullptr)
        YFree(m_byteBuffer);
    m_byteBuffer = nullptr;
    FreeSpans();
    m_width = 0;
    m_height = 0;
    m_clip = YRectangle();
}

void YAlphaMask::SetSize(int32_t width, int32_t height)
{
    // The old content goes first, so an exception below leaves an empty mask of size 0.
    Free();
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    // Tile counts in 32 bits: any bitmap's size has room.
    int32_t across = int32_t((int64_t(width) + YAlphaMaskTile::Size - 1) / YAlphaMaskTile::Size);
    // Rounds up: 16 pixels need (16 + 15) / 16 = 1 tile, 17 need 2. The 64-bit sum cannot overflow
    // for heights near the 32-bit limit.
    int32_t down = int32_t((int64_t(height) + YAlphaMaskTile::Size - 1) / YAlphaMaskTile::Size);
    uint64_t count = uint64_t(across) * uint64_t(down);
    if (count > 0)
    {
        if (count > uint64_t(INT32_MAX))
            throw YException(YTranslate("Out of memory."));
        m_tiles = new (std::nothrow) YAlphaMaskTile[count];
        if (m_tiles == nullptr)
            throw YException(YTranslate("Out of memory."));
    }
    m_tilesAcross = across;
    m_tilesDown = down;
    m_width = width;
    m_height = height;
    ClipToWhole();
}

void YAlphaMask::SetCoverage(int32_t x, int32_t y, uint8_t coverage)
{
    YAlphaMaskTile& tile = Tile(x, y);
    // Writing the uniform value to a tile without a block changes nothing and saves the
    // allocation. A tile with a block is written regardless, because its pixels may differ from
    // value.
    if (tile.block == nullptr && coverage == tile.value)
        return;
    // Pixel x 18, y 5 lies in tile column 1 at byte 5 * 16 + 2 = 82.
    tile.MakeBlock()[(y % YAlphaMaskTile::Size) * YAlphaMaskTile::Size + x % YAlphaMaskTile::Size] =
        coverage;
}

YList<YAlphaMaskSpan>& YAlphaMask::MakeSpans()
{
    // The caller may edit the list it receives, so it no longer counts as built from the coverage.
    m_spansAreRuns = false;
    if (m_spans == nullptr)
        m_spans = new YList<YAlphaMaskSpan>();
    return *m_spans;
}

void YAlphaMask::FreeSpans() noexcept
{
    m_spansAreRuns = false;
    delete m_spans;
    m_spans = nullptr;
}

void YAlphaMask::BuildSpans()
{
    FreeSpans();
    YList<YAlphaMaskSpan>& spans = MakeSpans();
    try
    {
        for (int32_t y = 0; y < m_height; ++y)
        {
            for (int32_t x = 0; x < m_width;)
            {
                if (GetCoverage(x, y) == 0)
                {
                    ++x;
                    continue;
                }
                const int32_t first = x;
                while (x < m_width && GetCoverage(x, y) != 0)
                    ++x;
                // x already stands one past the run: coverage 0, 9, 9, 0 gives first 1 and last 2.
                spans.Add(YAlphaMaskSpan{y, first, x - 1});
            }
        }
        m_spansAreRuns = true;
    }
    catch (const YException&)
    {
        // Rather no pixel than a glyph with runs missing.
        spans.FreeStorage();
    }
}

void YAlphaMask::AdoptByteBuffer(uint8_t* buffer) noexcept
{
    m_spansAreRuns = false;
    // Handing over the buffer already held must not free it.
    if (m_byteBuffer != nullptr && m_byteBuffer != buffer)
        YFree(m_byteBuffer);
    m_byteBuffer = buffer;
}

namespace
{
uint32_t ReadWord(YStream& stream, int32_t bytes)
{
    uint8_t b[4] = {0, 0, 0, 0};
    if (stream.Read(b, bytes) != bytes)
        YThrowStreamReadError();
    // Bytes not asked for stay 0, so a 2-byte field needs no special case, and the result does not
    // depend on the host's byte order.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

void YAlphaMask::Load(YStream& stream)
{
    uint32_t width = ReadWord(stream, 4);
    uint32_t height = ReadWord(stream, 4);
    // The tile counts and the two words after them are not used.
    ReadWord(stream, 2);
    ReadWord(stream, 2);
    ReadWord(stream, 4);
    ReadWord(stream, 4);
    if (width > MaximumFileSide || height > MaximumFileSide)
    {
        // Drops the previous picture, so a refused file leaves an empty mask.
        SetSize(0, 0);
        YThrowInvalidFileContents("Alpha mask is too large.");
    }
    SetSize(int32_t(width), int32_t(height));

    // Sides of at most 16384 give at most 1024 * 1024 tiles, so the product fits 32 bits.
    int32_t count = m_tilesAcross * m_tilesDown;
    for (int32_t i = 0; i < count; ++i)
    {
        YAlphaMaskTile& tile = m_tiles[i];
        uint32_t state = ReadWord(stream, 4);
        if (state == 0)
            tile.value = uint8_t(ReadWord(stream, 4));
        else if (state == 1)
            stream.Read(tile.MakeBlock(), YAlphaMaskTile::BlockBytes);
        else
            YThrowInvalidFileContents("Invalid sector state.");
    }
    if (ReadWord(stream, 4) != 0x4B53414Du)
        YThrowInvalidFileContents("No alpha mask terminator found.");
}

void YAlphaMask::LoadFromMemory(const void* data, int32_t size)
{
    YMemoryStream stream;
    // Reading never writes, so the constant data is never changed.
    stream.Attach(const_cast<void*>(data), size);
    Load(stream);
}

void YAlphaMask::ToColoredBitmap(YBitmap& bitmap, const YColor& colour) const
{
    bitmap.Create(YSize{m_width, m_height});
    YColor* pixel = bitmap.GetPixels();
    // Adding 1 lets the shift by 8 keep full values: 256 * 255 >> 8 = 255. Alpha 128 with coverage
    // 200 gives 129 * 200 >> 8 = 100.
    uint32_t a = uint32_t(colour.alpha) + 1;
    for (int32_t y = 0; y < m_height; ++y)
    {
        for (int32_t x = 0; x < m_width; ++x)
        {
            *pixel++ = YColor{colour.blue, colour.green, colour.red,
                              uint8_t((a * GetCoverage(x, y)) >> 8)};
        }
    }
}
