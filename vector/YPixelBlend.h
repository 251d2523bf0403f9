#pragma once

// The renderer's colour operations on four pixels at a time (Lighten, Darken
// and the four contrast rules on eight, a last four alone). A pixel is a
// 32-bit word of bytes blue, green, red, alpha (in memory order), straight
// alpha; every channel is combined by the same integer products, truncations
// and divisions as the renderer's scalar rules, so a row written here holds
// exactly the bytes the scalar rule would write. The scalar rules stay the
// reference and do what these kernels leave: every count here is a multiple
// of 4, and the caller blends the rest of a row itself.
//
// A weight w (0 to 255) goes with each pixel, as the scalar rules take it.
// The colour forms combine one colour c into every pixel, at one weight or at
// ((c.alpha + 1) * k) >> 8 for the coverage byte k of each pixel; the source
// forms combine a source pixel s into each pixel at (alpha * (s.alpha + 1))
// >> 8, s.alpha taking that weight's place. Declarations only: the level
// units include this file.

#include "vector/YVecDispatch.h"

#include <cstdint>

// The operations, numbered as the renderer numbers its colour operations.
// Color (5), which goes through hue, saturation and value, has no lanes.
enum class YPixelOp : std::int32_t
{
    Alphablend = 1,
    Modulate = 2,
    Copy = 3,
    Overlay = 4,
    Invert = 6,
    Add = 7,
    Subtract = 8,
    Lighten = 9,
    Darken = 10,
    Difference = 11,
    IncContrast = 12,
    DecContrast = 13,
    LightenByContrast = 14,
    DarkenByContrast = 15,
    AddAndOverflow = 16,
};

// Whether an operation number has lanes here.
constexpr bool YPixelOpHasLanes(std::int32_t op) noexcept
{
    return op >= 1 && op <= 16 && op != 5;
}

// One target row of a stretch: each target pixel i samples the near source
// row at columns cells[i] and cells[i] + 1 (both inside the row: the source
// is at least 2 pixels wide), mixed by weights[i] (0 to 255), then mixes that
// with the far row's sample by rowWeight. Without a far row (rowMixes false)
// the near row's pixel at cells[i], unmixed, stands in for the far sample and
// far is not read.
struct YPixelStretchRow
{
    const std::uint32_t* near;
    const std::uint32_t* far;
    const std::int32_t* cells;
    const std::uint32_t* weights;
    std::uint32_t rowWeight;
    bool rowMixes;
};

// Levels 1 and 3 run the builds below them; level 2 shuffles bytes (SSSE3),
// level 4 has the three-operand forms (AVX).
#define YPixelBlendBuilds YVEC_BUILDS(0, 2, 4)

// count pixels from pixels on, each combined with colour at weight.
YVEC_DECLARE_BUILDS(void, YPixelBlendWeight, YPixelBlendBuilds,
                    (std::int32_t op, std::uint32_t* pixels, std::int32_t count,
                     std::uint32_t colour, std::uint32_t weight));
// count pixels in each of rows rows, each combined with colour at the weight
// of its coverage byte (coverage[i] ^ flip); the rows lie pixelStep pixels
// and coverageStep bytes apart. With visits, a byte beside each coverage byte
// (at the same steps), only the pixels whose visit byte is not 0 change.
YVEC_DECLARE_BUILDS(void, YPixelBlendCoverage, YPixelBlendBuilds,
                    (std::int32_t op, std::uint32_t* pixels, std::int64_t pixelStep,
                     const std::uint8_t* coverage, const std::uint8_t* visits,
                     std::int64_t coverageStep, std::int32_t count, std::int32_t rows,
                     std::uint32_t colour, std::uint32_t flip));
// count pixels, each combined with its source pixel under alpha. The rows do
// not overlap.
YVEC_DECLARE_BUILDS(void, YPixelBlendSource, YPixelBlendBuilds,
                    (std::int32_t op, std::uint32_t* pixels, const std::uint32_t* source,
                     std::int32_t count, std::uint32_t alpha));
// count pixels, each combined with its bilinear sample of the row under alpha
// (the source form). The source rows do not overlap the target row.
YVEC_DECLARE_BUILDS(void, YPixelBlendStretch, YPixelBlendBuilds,
                    (std::int32_t op, std::uint32_t* pixels, const YPixelStretchRow& row,
                     std::int32_t count, std::uint32_t alpha));

// The kernels of one level.
struct YPixelBlendLanes
{
    decltype(&YPixelBlendWeight_Sse2) weight;
    decltype(&YPixelBlendCoverage_Sse2) coverage;
    decltype(&YPixelBlendSource_Sse2) source;
    decltype(&YPixelBlendStretch_Sse2) stretch;
};

// The kernels that serve each level (0 to 5), indexed by level; a caller
// picks the level the processor has (YVecLevel) or one below it.
extern const YPixelBlendLanes YPixelBlendLevels[YVecLevelCount];
