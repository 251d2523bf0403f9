#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "foundation/YColor.h"
#include "gui/images/YBilinearSample.h"
#include "gui/kernels/YBlendPixel.h"
#include "foundation/YColorOp.h"
#include "vector/YPixelBlend.h"

// Runs of neighbouring pixels in one row, the loops of the kernels. Each
// combines its pixels by YApplyColorOp<Mode>, exactly as a loop over them
// would; where the mode has lanes (every mode but Color) the whole groups of
// four go through the vector kernels of the processor's level
// (vector/YPixelBlend.h), which write the same bytes, and the scalar rule
// does the pixels after them. Every pixel is combined once, and no pixel is
// read after a later one of its row is written, except where a source row
// overlaps its target row ahead of it: there the scalar rule does the row.

#define Y_PIXEL_OP_NUMBER(Mode)                                                                    \
    static_assert(int32_t(YColorOp::Mode) == int32_t(YPixelOp::Mode), "one numbering");
#define Y_PIXEL_OP_NUMBERS(X)                                                                      \
    X(Alphablend)                                                                                  \
    X(Modulate)                                                                                    \
    X(Copy)                                                                                        \
    X(Overlay) X(Invert) X(Add) X(Subtract) X(Lighten) X(Darken) X(Difference) X(IncContrast)      \
        X(DecContrast) X(LightenByContrast) X(DarkenByContrast) X(AddAndOverflow)
Y_PIXEL_OP_NUMBERS(Y_PIXEL_OP_NUMBER)
#undef Y_PIXEL_OP_NUMBERS
#undef Y_PIXEL_OP_NUMBER

template <YColorOp Mode> inline constexpr bool YHasPixelLanes = YPixelOpHasLanes(int32_t(Mode));

namespace YBlendRowsDetail
{
// The level a test chose (-1 for none), or Library for the vector library's.
inline constexpr int32_t Library = -2;
extern std::atomic<int32_t> chosenLevel;
} // namespace YBlendRowsDetail

// The lanes the rows use: those of the vector library's level, or of the
// level a YRowLanesAtLevel chose; null when the scalar rules do every pixel.
inline const YPixelBlendLanes* YRowLanes() noexcept
{
    int32_t level = YBlendRowsDetail::chosenLevel.load(std::memory_order_relaxed);
    if (level == YBlendRowsDetail::Library)
        level = YVecLevel;
    return level >= 0 ? &YPixelBlendLevels[level] : nullptr;
}

// For tests: while it lives the rows use the lanes of a level at or below the
// processor's (one above it is taken as the processor's), or none at -1.
// Drawing on other threads meanwhile sees the choice too.
class YRowLanesAtLevel
{
public:
    explicit YRowLanesAtLevel(int32_t level) noexcept;
    ~YRowLanesAtLevel();
    YRowLanesAtLevel(const YRowLanesAtLevel&) = delete;
    YRowLanesAtLevel& operator=(const YRowLanesAtLevel&) = delete;

private:
    int32_t m_saved;
};

namespace YBlendRowsDetail
{
inline uint32_t* Words(YColor* pixels) noexcept
{
    return reinterpret_cast<uint32_t*>(pixels);
}

inline const uint32_t* Words(const YColor* pixels) noexcept
{
    return reinterpret_cast<const uint32_t*>(pixels);
}

// The pixels the lanes take of a row of count, and the lanes, when Mode has
// them; 0 and null otherwise.
template <YColorOp Mode> inline int64_t LaneShare(int64_t count, const YPixelBlendLanes*& lanes)
{
    lanes = nullptr;
    if constexpr (YHasPixelLanes<Mode>)
    {
        if (count >= 4)
            lanes = YRowLanes();
    }
    return lanes != nullptr ? count & ~int64_t(3) : 0;
}

// Whether two bitmaps' pixels share memory (a source that is the target).
inline bool SharePixels(const YBitmap& a, const YBitmap& b) noexcept
{
    auto span = [](const YBitmap& bitmap, uintptr_t& first, uintptr_t& end)
    {
        first = reinterpret_cast<uintptr_t>(bitmap.GetPixels());
        end = first + uintptr_t(bitmap.GetWidth()) * uintptr_t(bitmap.GetHeight()) * sizeof(YColor);
    };
    uintptr_t aFirst, aEnd, bFirst, bEnd;
    span(a, aFirst, aEnd);
    span(b, bFirst, bEnd);
    return aFirst < bEnd && bFirst < aEnd;
}

// The source form on one pixel: the source's alpha scaled to its weight.
template <YColorOp Mode> inline void BlendSource(YColor& t, YColor s, uint32_t alpha) noexcept
{
    s.alpha = uint8_t(YSourceWeight(alpha, s.alpha));
    YApplyColorOp<Mode>(t, s, s.alpha);
}
} // namespace YBlendRowsDetail

// count pixels from row on, each combined with the colour at one weight.
template <YColorOp Mode>
inline void YBlendWeightRow(YColor* row, int64_t count, const YColor& colour,
                            uint32_t weight) noexcept
{
    using namespace YBlendRowsDetail;
    const YPixelBlendLanes* lanes;
    const int64_t done = LaneShare<Mode>(count, lanes);
    if (done > 0)
        lanes->weight(int32_t(Mode), Words(row), int32_t(done), YColorBits(colour), weight);
    for (int64_t i = done; i < count; ++i)
        YApplyColorOp<Mode>(row[i], colour, weight);
}

// count pixels from row on, each combined with the colour at full coverage;
// the loop of the spans and of the rectangle fills.
template <YColorOp Mode>
inline void YBlendRow(YColor* row, int64_t count, const YColor& colour) noexcept
{
    YBlendWeightRow<Mode>(row, count, colour, YColorWeight(colour.alpha, 255));
}

// Pixels of short runs in one colour, each at the weight of its own coverage
// byte, gathered in turn and blended in groups of four by the lanes, the
// scalar rule doing the last few: for runs too short to fill groups of their
// own (the ends of a glyph's rows, its spans). Every pixel is combined once
// and its bytes are those of a walk in order; a caller adds no pixel twice
// between flushes. Blends what it holds when it ends.
template <YColorOp Mode> class YGatheredCoverage
{
public:
    YGatheredCoverage(const YPixelBlendLanes& lanes, const YColor& colour, uint8_t flip) noexcept
        : m_lanes(lanes), m_colour(colour), m_flip(flip)
    {
    }
    ~YGatheredCoverage() { Flush(); }
    YGatheredCoverage(const YGatheredCoverage&) = delete;
    YGatheredCoverage& operator=(const YGatheredCoverage&) = delete;

    // count pixels from to on, at the coverage bytes from coverage on, or
    // all at value when coverage is null; with visits (bytes beside the
    // coverage) only those whose visit byte is not 0.
    void Add(YColor* to, const uint8_t* coverage, const uint8_t* visits, uint8_t value,
             int64_t count) noexcept
    {
        while (count > 0)
        {
            if (m_count == Capacity)
                Flush();
            const int32_t n = int32_t(std::min<int64_t>(count, Capacity - m_count));
            m_pieces[m_pieceCount++] = Piece{to, n};
            for (int32_t i = 0; i < n; ++i)
            {
                m_pixels[m_count + i] = YColorBits(to[i]);
                m_coverage[m_count + i] = coverage != nullptr ? coverage[i] : value;
                m_visits[m_count + i] = visits != nullptr ? visits[i] : 1;
            }
            m_count += n;
            to += n;
            if (coverage != nullptr)
                coverage += n;
            if (visits != nullptr)
                visits += n;
            count -= n;
        }
    }

    void Flush() noexcept
    {
        const int32_t grouped = m_count & ~3;
        if (grouped > 0)
            m_lanes.coverage(int32_t(Mode), m_pixels, 0, m_coverage, m_visits, 0, grouped, 1,
                             YColorBits(m_colour), m_flip);
        for (int32_t k = grouped; k < m_count; ++k)
        {
            if (m_visits[k] == 0)
                continue;
            YColor pixel = YColorOfBits(m_pixels[k]);
            YApplyColorOp<Mode>(pixel, m_colour,
                                YColorWeight(m_colour.alpha, uint8_t(m_coverage[k] ^ m_flip)));
            m_pixels[k] = YColorBits(pixel);
        }
        for (int32_t p = 0, k = 0; p < m_pieceCount; ++p)
        {
            for (int32_t i = 0; i < m_pieces[p].count; ++i)
                m_pieces[p].to[i] = YColorOfBits(m_pixels[k++]);
        }
        m_count = m_pieceCount = 0;
    }

private:
    static constexpr int32_t Capacity = 128;
    struct Piece
    {
        YColor* to;
        int32_t count;
    };

    const YPixelBlendLanes& m_lanes;
    const YColor m_colour;
    const uint8_t m_flip;
    int32_t m_count = 0;
    int32_t m_pieceCount = 0;
    // Words, not colours, so that the arrays are left uninitialised.
    uint32_t m_pixels[Capacity];
    uint8_t m_coverage[Capacity];
    uint8_t m_visits[Capacity];
    Piece m_pieces[Capacity];
};

// count pixels from row on in each of rows rows (rowStep pixels apart),
// pixel i of a row combined with the colour at the weight of its coverage
// byte ^ flip, the coverage rows coverageStep bytes apart (a glyph's or a
// mask tile's rows). With visits (bytes at the coverage's steps) only the
// pixels whose visit byte is not 0. The lanes do the groups of four of every
// row; the last pixels of the rows, too few for a group in one row, are
// gathered into groups across the rows. Every pixel is combined once, so the
// bytes are those of a walk in order.
template <YColorOp Mode>
inline void YBlendCoverageRows(YColor* row, int64_t rowStep, const uint8_t* coverage,
                               int64_t coverageStep, int64_t count, int32_t rows,
                               const YColor& colour, uint8_t flip,
                               const uint8_t* visits = nullptr) noexcept
{
    using namespace YBlendRowsDetail;
    const YPixelBlendLanes* lanes;
    const int64_t done = LaneShare<Mode>(count * rows, lanes) > 0 ? count & ~int64_t(3) : 0;
    auto visited = [visits, coverageStep](int32_t y, int64_t i)
    { return visits == nullptr || visits[y * coverageStep + i] != 0; };
    if constexpr (YHasPixelLanes<Mode>)
    {
        if (lanes != nullptr)
        {
            if (done > 0)
                lanes->coverage(int32_t(Mode), Words(row), rowStep, coverage, visits, coverageStep,
                                int32_t(done), rows, YColorBits(colour), flip);
            if (done < count)
            {
                YGatheredCoverage<Mode> rest(*lanes, colour, flip);
                for (int32_t y = 0; y < rows; ++y)
                    rest.Add(row + y * rowStep + done, coverage + y * coverageStep + done,
                             visits != nullptr ? visits + y * coverageStep + done : nullptr, 0,
                             count - done);
            }
            return;
        }
    }
    for (int32_t y = 0; y < rows; ++y)
    {
        for (int64_t i = 0; i < count; ++i)
        {
            if (visited(y, i))
                YApplyColorOp<Mode>(
                    row[y * rowStep + i], colour,
                    YColorWeight(colour.alpha, uint8_t(coverage[y * coverageStep + i] ^ flip)));
        }
    }
}

// count pixels from to on, pixel i combined with source pixel from[i] under
// alpha (the source form). The source may be the target's own row.
template <YColorOp Mode>
inline void YBlendSourceRow(YColor* to, const YColor* from, int64_t count, uint32_t alpha) noexcept
{
    using namespace YBlendRowsDetail;
    const YPixelBlendLanes* lanes;
    int64_t done = LaneShare<Mode>(count, lanes);
    // A target ahead of its source in the same pixels would read pixels the
    // lanes had not yet written.
    const uintptr_t target = reinterpret_cast<uintptr_t>(to);
    const uintptr_t source = reinterpret_cast<uintptr_t>(from);
    if (target > source && target < source + uintptr_t(count) * sizeof(YColor))
        done = 0;
    if (done > 0)
        lanes->source(int32_t(Mode), Words(to), Words(from), int32_t(done), alpha);
    for (int64_t i = done; i < count; ++i)
        BlendSource<Mode>(to[i], from[i], alpha);
}
