/*
 * Builds alpha mask files byte by byte in memory and checks what YAlphaMask makes of them: its
 * size in pixels and 16 by 16 tiles, the coverage of single pixels, and the exception for a
 * malformed file. The helpers only append to a buffer, so they have to be called in file order:
 * header, tile records from left to right, terminator. Other tests load built-in masks or set
 * coverage directly, then check the coloured bitmap and whether the spans still match the
 * coverage.
 */
#include <gtest/gtest.h>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
// Appends the lowest byte first, as a mask file stores its numbers: 24 becomes 24, 0, 0, 0.
// Shifting gives the same bytes whatever the machine's byte order.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A mask file with the header's tile counts and words as given.
Bytes MaskHeader(uint32_t width, uint32_t height, uint16_t across = 0, uint16_t down = 0,
                 uint32_t word1 = 0, uint32_t word2 = 0)
{
    // The fields come to 4 + 4 + 2 + 2 + 4 + 4 = 20 bytes, so the first tile record starts at
    // offset 20.
    Bytes b;
    Put32(b, width);
    Put32(b, height);
    b.insert(b.end(), {uint8_t(across), uint8_t(across >> 8), uint8_t(down), uint8_t(down >> 8)});
    Put32(b, word1);
    Put32(b, word2);
    return b;
}

// State word 0 means one coverage value for the whole tile, so the record takes 8 bytes.
void UniformTile(Bytes& b, uint8_t value)
{
    Put32(b, 0);
    Put32(b, 0xABCDEF00u | value); // only the lowest byte counts
}

// State word 1 is followed by 256 coverage bytes, row after row, 260 bytes in all. A tile at the
// right or bottom edge carries all 256 too, including those for pixels beyond the mask's size.
void BlockTile(Bytes& b, uint8_t (*coverage)(int row, int column))
{
    Put32(b, 1);
    for (int r = 0; r < 16; ++r)
    {
        for (int c = 0; c < 16; ++c)
            b.push_back(coverage(r, c));
    }
}

void Terminate(Bytes& b)
{
    b.insert(b.end(), {'M', 'A', 'S', 'K'});
}

TEST(YAlphaMask, FileOfTilesGivesItsCoverage)
{
    Bytes two = MaskHeader(24, 12);
    // A width of 24 needs two tiles, the second covering only columns 16 to 23. The file is 20 + 8
    // + 8 + 4 = 40 bytes.
    UniformTile(two, 0);
    UniformTile(two, 255);
    Terminate(two);
    ASSERT_EQ(two.size(), 40u);

    // The header's tile counts and words do not matter.
    Bytes odd = MaskHeader(24, 12, 77, 99, 0xFFFFFFFF, 12345);
    UniformTile(odd, 0);
    BlockTile(odd, [](int r, int c) { return uint8_t(r * 16 + c); });
    Terminate(odd);

    YAlphaMask mask;
    BytesStream stream(two);
    mask.Load(stream);
    EXPECT_EQ(mask.GetWidth(), 24);
    EXPECT_EQ(mask.GetHeight(), 12);
    EXPECT_EQ(mask.GetTilesAcross(), 2);
    EXPECT_EQ(mask.GetTilesDown(), 1);
    EXPECT_EQ(mask.GetClipRectangle(), (YRectangle{0, 0, 23, 11}));
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(mask.GetCoverage(x, y), x < 16 ? 0 : 255) << x << ", " << y;
    }
    // A uniform tile has no block, so code that reads the tiles directly has to test the pointer
    // first.
    EXPECT_EQ(mask.GetTiles()[0].block, nullptr);
    EXPECT_EQ(mask.GetSpans(), nullptr);

    mask.LoadFromMemory(odd.data(), int32_t(odd.size()));
    EXPECT_EQ(mask.GetTilesAcross(), 2);
    EXPECT_EQ(mask.GetCoverage(3, 5), 0);
    EXPECT_EQ(mask.GetCoverage(16 + 7, 2), 2 * 16 + 7);
    EXPECT_EQ(mask.GetCoverage(23, 11), 11 * 16 + 7);
}

TEST(YAlphaMask, TileCountsFollowTheSize)
{
    // Counts round up, so 17 pixels take two tiles. A size of zero or below gives none in that
    // direction while the other is still counted.
    const struct
    {
        int32_t width, height, across, down;
    } cases[] = {{16, 1, 1, 1}, {17, 1, 2, 1}, {0, 5, 0, 1}, {33, 32, 3, 2}, {-4, 3, 0, 1}};
    for (const auto& c : cases)
    {
        YAlphaMask mask;
        mask.SetSize(c.width, c.height);
        EXPECT_EQ(mask.GetTilesAcross(), c.across) << c.width;
        EXPECT_EQ(mask.GetTilesDown(), c.down) << c.height;
    }
    // Width 0: the header and then the terminator.
    Bytes none = MaskHeader(0, 7);
    Terminate(none);
    YAlphaMask mask;
    BytesStream stream(none);
    mask.Load(stream);
    EXPECT_EQ(mask.GetWidth(), 0);
    EXPECT_EQ(mask.GetHeight(), 7);
    EXPECT_EQ(mask.GetTiles(), nullptr);
}

TEST(YAlphaMask, BadFilesAreRefused)
{
    // The state word ends this file, so the state has to be rejected before the value after it is
    // read; otherwise the message would be the one for a short read.
    Bytes badState = MaskHeader(20, 5);
    Put32(badState, 2);
    Bytes reversed = MaskHeader(3, 3);
    UniformTile(reversed, 9);
    reversed.insert(reversed.end(), {'K', 'S', 'A', 'M'});
    // These two hold only a header. The size has to be refused before the mask takes it, which the
    // width of 0 afterwards confirms.
    Bytes tooWide = MaskHeader(16385, 1);
    Bytes tooTall = MaskHeader(1, 600000);
    Bytes shortHeader = MaskHeader(3, 3);
    shortHeader.resize(15);
    Bytes shortValue = MaskHeader(3, 3);
    Put32(shortValue, 0);
    shortValue.push_back(1);
    Bytes noTerminator = MaskHeader(3, 3);
    UniformTile(noTerminator, 1);
    noTerminator.insert(noTerminator.end(), {'M', 'A'});

    const std::string invalid = "Invalid file contents. ";
    const std::string shortRead = "Could not read required data from stream.";
    const struct
    {
        const char* name;
        Bytes file;
        std::string message;
        int32_t widthAfter;
    } cases[] = {
        // The state error comes after the header, with the mask sized.
        {"tile state 2", badState, invalid + "Invalid sector state.", 20},
        {"terminator KSAM", reversed, invalid + "No alpha mask terminator found.", 3},
        {"too wide", tooWide, invalid + "Alpha mask is too large.", 0},
        {"too tall", tooTall, invalid + "Alpha mask is too large.", 0},
        {"short header", shortHeader, shortRead, 0},
        {"short tile value", shortValue, shortRead, 3},
        {"short terminator", noTerminator, shortRead, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YAlphaMask mask;
        BytesStream stream(c.file);
        EXPECT_YEXCEPTION(mask.Load(stream), c.message, 256);
        // A failed load does not restore the mask: once the header is accepted, the new size stays
        // although the tiles are incomplete.
        EXPECT_EQ(mask.GetWidth(), c.widthAfter);
    }

    // A block that ends early keeps 0 in its missing bytes; the terminator is
    // then missing.
    Bytes shortBlock = MaskHeader(16, 1);
    Put32(shortBlock, 1);
    shortBlock.insert(shortBlock.end(), {200, 201, 202});
    YAlphaMask mask;
    BytesStream stream(shortBlock);
    EXPECT_THROW(mask.Load(stream), YException);
    EXPECT_EQ(mask.GetCoverage(2, 0), 202);
    EXPECT_EQ(mask.GetCoverage(3, 0), 0);
}

TEST(YAlphaMask, BuiltInMasks)
{
    const struct
    {
        const char* name;
        const uint8_t* data;
        int32_t width, height;
    } masks[] = {
        {"enter-arrow", YEnterArrowMask, 24, 12},
        {"left-arrow", YLeftArrowMask, 20, 5},
        {"keyboard-symbol", YKeyboardSymbolMask, 19, 11},
    };
    for (const auto& m : masks)
    {
        SCOPED_TRACE(m.name);
        // 20 header bytes, two block tiles of 260 bytes and the terminator.
        EXPECT_EQ(m.data[8] | m.data[9] << 8, 2);
        EXPECT_EQ(m.data[10] | m.data[11] << 8, 1);
        EXPECT_EQ(m.data[20], 1);
        // The second tile's state word begins at 20 + 260 = 280.
        EXPECT_EQ(m.data[280], 1);
        YAlphaMask mask;
        mask.LoadFromMemory(m.data, YBuiltInAlphaMaskBytes);
        ASSERT_EQ(mask.GetWidth(), m.width);
        ASSERT_EQ(mask.GetHeight(), m.height);
        // Anti-aliased shapes: empty, full and partial pixels, nothing outside.
        int empty = 0, full = 0, partial = 0;
        for (int y = 0; y < m.height; ++y)
        {
            for (int x = 0; x < m.width; ++x)
            {
                uint8_t c = mask.GetCoverage(x, y);
                (c == 0 ? empty : c == 255 ? full : partial) += 1;
            }
        }
        EXPECT_GT(empty, 0);
        EXPECT_GT(full, 0);
        EXPECT_GT(partial, 0);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                if (x >= m.width || y >= m.height)
                {
                    // Reads the block itself, since this padding lies beyond the mask's size. In
                    // the 20 by 5 mask, x = 20 and y = 5 is tile 1, byte 5 * 16 + 4 = 84.
                    ASSERT_EQ(mask.GetTiles()[x / 16].block[y * 16 + x % 16], 0);
                }
            }
        }
        YBitmap picture;
        mask.ToColoredBitmap(picture, YColor{40, 40, 40, 255});
        WriteArtefact(picture, std::string("mask-") + m.name + ".png");
    }
}

TEST(YAlphaMask, ColouredBitmapOfAMask)
{
    YAlphaMask mask;
    mask.SetSize(18, 2);
    mask.SetCoverage(0, 0, 255);
    mask.SetCoverage(17, 1, 100);
    const struct
    {
        uint8_t colourAlpha;
        uint8_t alphaAt00, alphaAt171;
    } cases[] = {{255, 255, 100}, {0, 0, 0}, {127, 127, 50}};
    // The bitmap's alpha is coverage times colour alpha over 255, rounded to nearest: 100 * 127 /
    // 255 is 49.8 and has to give 50. The colour bytes stay unscaled, even at alpha 0.
    for (const auto& c : cases)
    {
        YBitmap bitmap;
        mask.ToColoredBitmap(bitmap, YColor{1, 2, 3, c.colourAlpha});
        ASSERT_EQ(bitmap.GetWidth(), 18);
        ASSERT_EQ(bitmap.GetHeight(), 2);
        EXPECT_TRUE(SameColor(bitmap.GetColor(0, 0), {1, 2, 3, c.alphaAt00}));
        EXPECT_TRUE(SameColor(bitmap.GetColor(17, 1), {1, 2, 3, c.alphaAt171}));
        EXPECT_TRUE(SameColor(bitmap.GetColor(5, 1), {1, 2, 3, 0}));
    }
    // A mask without a size empties the target, which held 3 by 3 pixels before.
    YAlphaMask empty;
    YBitmap bitmap(YSize{3, 3});
    empty.ToColoredBitmap(bitmap, YColor{1, 2, 3, 255});
    EXPECT_TRUE(bitmap.IsEmpty());
}

// Drawing through the spans of a glyph's mask may take them for its runs of
// non-zero coverage only while nothing could have changed the mask since.
TEST(YAlphaMask, SpansCountAsTheCoverageRunsUntilTheMaskMayHaveChanged)
{
    struct Change
    {
        const char* name;
        void (*change)(YAlphaMask& mask);
    };
    // Calls that merely hand out writable access, such as the non-const GetTiles, count as changes
    // too, because the mask cannot see what is written through the pointer later.
    const Change changes[] = {
        {"SetCoverage", [](YAlphaMask& m) { m.SetCoverage(1, 1, 9); }},
        {"MakeSpans", [](YAlphaMask& m) { m.MakeSpans(); }},
        {"FreeSpans", [](YAlphaMask& m) { m.FreeSpans(); }},
        {"GetTiles", [](YAlphaMask& m) { (void)m.GetTiles(); }},
        {"Tile", [](YAlphaMask& m) { (void)m.Tile(0, 0); }},
        {"GetByteBuffer", [](YAlphaMask& m) { (void)m.GetByteBuffer(); }},
        {"AdoptByteBuffer", [](YAlphaMask& m) { m.AdoptByteBuffer(nullptr); }},
        {"SetSize", [](YAlphaMask& m) { m.SetSize(4, 4); }},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.name);
        // A fresh mask for each case, so that the drop to false comes from this one call.
        YAlphaMask mask;
        mask.SetSize(20, 3);
        EXPECT_FALSE(mask.SpansAreCoverageRuns());
        mask.SetCoverage(3, 1, 200);
        mask.BuildSpans();
        EXPECT_TRUE(mask.SpansAreCoverageRuns());
        // The const reference selects the const overloads; GetTiles on the non-const mask is one
        // of the changes above and would end the match.
        const YAlphaMask& reader = mask;
        (void)reader.GetTiles();
        (void)reader.GetCoverage(3, 1);
        EXPECT_TRUE(mask.SpansAreCoverageRuns()) << "reading changes nothing";
        c.change(mask);
        EXPECT_FALSE(mask.SpansAreCoverageRuns());
    }
}
} // namespace
