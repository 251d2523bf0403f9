#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "gui/images/YBaseBitmap.h"

class YBitmap;
class YStream;

// One 16 by 16 tile of an alpha mask: without a block every pixel has the
// uniform value; with one, pixel (row r, column c) of the tile is block
// byte r * 16 + c, and the uniform value is what the block was filled with.
struct YAlphaMaskTile
{
    static constexpr int32_t Size = 16;
    static constexpr int32_t BlockBytes = Size * Size;

    uint8_t value = 0;
    uint8_t* block = nullptr;

    YAlphaMaskTile() noexcept = default;
    YAlphaMaskTile(const YAlphaMaskTile&) = delete;
    YAlphaMaskTile& operator=(const YAlphaMaskTile&) = delete;
    ~YAlphaMaskTile();

    uint8_t At(int32_t row, int32_t column) const noexcept
    {
        return block != nullptr ? block[row * Size + column] : value;
    }
    // The tile's block, made and filled with the uniform value when missing.
    uint8_t* MakeBlock();
};

// A horizontal run of non-zero coverage: row y, first and last column (inclusive).
struct YAlphaMaskSpan
{
    int32_t y = 0;
    int32_t first = 0;
    int32_t last = -1;

    friend bool operator==(const YAlphaMaskSpan&, const YAlphaMaskSpan&) = default;
};

// An 8-bit coverage map, 0 (not covered) to 255 (fully covered) per pixel:
// glyphs, symbols and window shapes. Masks are mostly empty or mostly full,
// so they are stored in tiles of 16 by 16 pixels (rows of tiles from the top,
// each row from the left), and a tile whose pixels are all alike keeps one
// value instead of a block. The last tile row and column may reach beyond the
// mask's size; those pixels belong to no picture.
//
// The drawer may attach a list of spans (ordered by row, then first column)
// to speed up drawing; a mask without one is drawn from its tiles. The mask
// owns its tiles, their blocks, the spans and a byte buffer that glyph code
// may hand it.
//
// The alpha-mask file (little-endian): width (4 bytes), height (4), tiles
// across and down (2 each) and two 4-byte words, all four not used; then one
// record per tile in tile order, either state 0 (4 bytes) and a 4-byte value
// whose lowest byte is the tile's value, or state 1 and the 256 coverage
// bytes; then the characters "MASK".
class YAlphaMask : public YBaseBitmap
{
public:
    // The largest width and height a mask file may give.
    static constexpr uint32_t MaximumFileSide = 16384;

    YAlphaMask() noexcept = default;
    ~YAlphaMask() override;

    // A mask of the new size (sizes below 0 count as 0), every tile uniform 0,
    // without spans or byte buffer.
    void SetSize(int32_t width, int32_t height);
    // Reads the alpha-mask file. A short read of a header field, a tile state
    // or value or the terminator throws "Could not read required data from
    // stream." (a short block of coverage bytes keeps 0 in the missing bytes);
    // a side above MaximumFileSide throws "Invalid file contents. Alpha mask
    // is too large.", a tile state other than 0 and 1 "Invalid file contents.
    // Invalid sector state." and a wrong terminator "Invalid file contents.
    // No alpha mask terminator found." (code 256 each). After an exception the
    // mask keeps its size and the tiles read so far.
    void Load(YStream& stream);
    // Load from memory that is read in place and neither copied nor freed.
    void LoadFromMemory(const void* data, int32_t size);
    // The bitmap becomes the mask's size, each pixel the colour's blue, green
    // and red with alpha ((colour alpha + 1) * coverage) >> 8.
    void ToColoredBitmap(YBitmap& bitmap, const YColor& colour) const;

    // The coverage of a pixel inside the mask.
    uint8_t GetCoverage(int32_t x, int32_t y) const noexcept
    {
        return Tile(x, y).At(y % YAlphaMaskTile::Size, x % YAlphaMaskTile::Size);
    }
    // Sets the coverage of a pixel inside the mask; a tile gets its block only
    // when the value differs from its uniform value.
    void SetCoverage(int32_t x, int32_t y, uint8_t coverage);

    // The tiles, row by row; GetTilesAcross() * GetTilesDown() of them.
    YAlphaMaskTile* GetTiles() noexcept
    {
        m_spansAreRuns = false;
        return m_tiles;
    }
    const YAlphaMaskTile* GetTiles() const noexcept { return m_tiles; }
    int32_t GetTilesAcross() const noexcept { return m_tilesAcross; }
    int32_t GetTilesDown() const noexcept { return m_tilesDown; }
    const YAlphaMaskTile& Tile(int32_t x, int32_t y) const noexcept
    {
        return m_tiles[(y / YAlphaMaskTile::Size) * m_tilesAcross + x / YAlphaMaskTile::Size];
    }
    YAlphaMaskTile& Tile(int32_t x, int32_t y) noexcept
    {
        m_spansAreRuns = false;
        return m_tiles[(y / YAlphaMaskTile::Size) * m_tilesAcross + x / YAlphaMaskTile::Size];
    }

    // The span list, or null when none was built.
    const YList<YAlphaMaskSpan>* GetSpans() const noexcept { return m_spans; }
    // Replaces the span list by one that lists every run of non-zero
    // coverage, row by row, each row from the left. A mask of height 0 ends
    // with an empty list; so does one whose list cannot grow (drawing
    // through it then draws nothing): nothing is reported.
    void BuildSpans();
    // The span list, made empty when there was none.
    YList<YAlphaMaskSpan>& MakeSpans();
    void FreeSpans() noexcept;
    // Whether the span list is the one BuildSpans made, nothing that could
    // change the coverage or the list having been called since (the getters
    // of writable tiles, spans or bytes count as changes): then the spans are
    // exactly the runs of non-zero coverage, row by row, each from the left.
    bool SpansAreCoverageRuns() const noexcept { return m_spansAreRuns; }

    // Hands the mask a buffer allocated with YAllocate, which it frees (with
    // the previous one) when it is resized or destroyed.
    void AdoptByteBuffer(uint8_t* buffer) noexcept;
    uint8_t* GetByteBuffer() noexcept
    {
        m_spansAreRuns = false;
        return m_byteBuffer;
    }

private:
    void Free() noexcept;

    uint8_t* m_byteBuffer = nullptr;
    YAlphaMaskTile* m_tiles = nullptr;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    YList<YAlphaMaskSpan>* m_spans = nullptr;
    bool m_spansAreRuns = false;
};
