#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/images/YBitmap.h"
#include "foundation/YColorOp.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"

// The sixteen modes that draw.
inline constexpr YColorOp DrawingModes[] = {
#define Y_MODE(Mode) YColorOp::Mode,
    Y_FOR_EACH_COLOR_OP(Y_MODE)
#undef Y_MODE
};

inline std::string ModeName(YColorOp mode)
{
    return Ascii(YColorOpNames.Text(int32_t(mode)));
}

// Fixed-seed draws, taken straight from the engine so that a case is the
// same wherever it runs.
class Draws
{
public:
    explicit Draws(uint32_t seed) : m_engine(seed) {}
    // lo to hi inclusive.
    int32_t Int(int32_t lo, int32_t hi)
    {
        return lo + int32_t(m_engine() % uint32_t(int64_t(hi) - lo + 1));
    }
    uint8_t Byte() { return uint8_t(m_engine() >> 24); }
    // Bytes biased toward the values where the rules turn: 0, 1, 127, 128, 254, 255.
    uint8_t EdgyByte()
    {
        static constexpr uint8_t Edges[] = {0, 1, 127, 128, 254, 255};
        return Int(0, 3) == 0 ? Edges[Int(0, 5)] : Byte();
    }
    YColor Colour() { return YColor{EdgyByte(), EdgyByte(), EdgyByte(), EdgyByte()}; }

private:
    std::mt19937 m_engine;
};

inline YColor GreyPixel(uint8_t v, uint8_t alpha = 255)
{
    return YColor{v, v, v, alpha};
}

// A 32-bit bitmap of random pixels.
inline void RandomPicture(YBitmap& bitmap, int32_t width, int32_t height, Draws& draws)
{
    Paint(bitmap, width, height, [&](int, int) { return draws.Colour(); });
}

// The bitmap equals the picture, pixel for pixel (the first difference reported).
inline ::testing::AssertionResult SamePixels(const YBitmap& bitmap, const Model::Picture& expected)
{
    if (bitmap.GetWidth() != expected.width || bitmap.GetHeight() != expected.height)
        return ::testing::AssertionFailure() << "sizes differ";
    for (int32_t y = 0; y < expected.height; ++y)
    {
        for (int32_t x = 0; x < expected.width; ++x)
        {
            if (!SameColor(bitmap.GetColor(x, y), expected.At(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Describe(bitmap.GetColor(x, y))
                       << ", expected " << Describe(expected.At(x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::string DescribeRectangle(const YRectangle& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// What a shape gives each pixel it reaches: the coverages, in drawing order.
using CoverageMap = std::map<std::pair<int64_t, int64_t>, std::vector<int>>;

// A map written as rows of cells apart by blanks, the first cell being pixel
// origin: "." for a pixel the shape leaves alone, else its coverages joined
// by "+" ("127+128": first 127, then 128). Pixels beyond the rows are left
// alone too.
inline CoverageMap CoverageGrid(std::initializer_list<const char*> rows, YPoint origin = {})
{
    CoverageMap map;
    int64_t y = origin.y;
    for (const char* row : rows)
    {
        std::istringstream cells(row);
        std::string cell;
        for (int64_t x = origin.x; cells >> cell; ++x)
        {
            if (cell == ".")
                continue;
            std::istringstream parts(cell);
            std::string part;
            while (std::getline(parts, part, '+'))
                map[{x, y}].push_back(std::stoi(part));
        }
        ++y;
    }
    return map;
}

inline CoverageMap CoverageOf(const Model::Visits& visits)
{
    CoverageMap map;
    for (const Model::Visit& v : visits)
        map[{v.x, v.y}].push_back(v.coverage);
    return map;
}

// A shape drawn into a target (whose clip is set) in a mode and a colour.
using DrawShape = std::function<void(YBitmap& target, YColorOp mode, const YColor& colour)>;

// The shape drawn with the clip set equals, inside the clip, the same shape
// drawn without it, and leaves the start picture outside the clip.
inline ::testing::AssertionResult ClippedEqualsWhole(const DrawShape& draw, const YBitmap& start,
                                                     const YRectangle& clip, YColorOp mode,
                                                     const YColor& colour)
{
    YBitmap whole;
    whole.CopyFrom(start);
    YBitmap clipped;
    clipped.CopyFrom(start);
    clipped.SetClipRectangle(clip);
    draw(whole, mode, colour);
    draw(clipped, mode, colour);
    Model::Picture expected = Model::Of(start);
    for (int32_t y = std::max(clip.top, 0); y <= std::min(clip.bottom, expected.height - 1); ++y)
    {
        for (int32_t x = std::max(clip.left, 0); x <= std::min(clip.right, expected.width - 1); ++x)
            expected.At(x, y) = whole.GetColor(x, y);
    }
    return SamePixels(clipped, expected) << " in " << ModeName(mode);
}

// Draws the shape on a width x height target with the clip and checks it
// against the expected coverages three ways: Copy of an opaque colour onto a
// transparent target reads each pixel's last coverage as its alpha;
// AddAndOverflow of blue 1 counts the visits; and each of the sixteen modes,
// on random pixels in a random colour, gives every pixel its coverages
// combined in order by the reference's colour form, and leaves every other
// pixel as it was.
inline ::testing::AssertionResult DrawsCoverage(const DrawShape& draw, int32_t width,
                                                int32_t height, const YRectangle& clip,
                                                const CoverageMap& expected, uint32_t seed = 1)
{
    auto grid = [&](const std::function<std::string(int64_t, int64_t)>& cell)
    {
        std::string text;
        for (int64_t y = 0; y < height; ++y)
        {
            text += "\n";
            for (int64_t x = 0; x < width; ++x)
                text += cell(x, y) + " ";
        }
        return text;
    };
    auto fresh = [&](YBitmap& target)
    {
        target.Create(YSize{width, height});
        target.SetClipRectangle(clip);
    };
    {
        YBitmap target;
        fresh(target);
        draw(target, YColorOp::Copy, YColor{10, 20, 30, 255});
        bool same = true;
        for (int64_t y = 0; y < height; ++y)
        {
            for (int64_t x = 0; x < width; ++x)
            {
                auto found = expected.find({x, y});
                YColor want = found == expected.end()
                                  ? YColor{}
                                  : YColor{10, 20, 30, uint8_t(found->second.back())};
                same = same && SameColor(target.GetColor(int32_t(x), int32_t(y)), want);
            }
        }
        if (!same)
            return ::testing::AssertionFailure()
                   << "coverage (alpha after Copy, . untouched):"
                   << grid(
                          [&](int64_t x, int64_t y)
                          {
                              YColor c = target.GetColor(int32_t(x), int32_t(y));
                              return c.blue == 0 ? std::string(".") : std::to_string(c.alpha);
                          });
    }
    {
        YBitmap target;
        fresh(target);
        draw(target, YColorOp::AddAndOverflow, YColor{1, 0, 0, 0});
        for (int64_t y = 0; y < height; ++y)
        {
            for (int64_t x = 0; x < width; ++x)
            {
                auto found = expected.find({x, y});
                size_t want = found == expected.end() ? 0 : found->second.size();
                if (target.GetColor(int32_t(x), int32_t(y)).blue != want)
                    return ::testing::AssertionFailure()
                           << "visits (blue after AddAndOverflow):"
                           << grid(
                                  [&](int64_t gx, int64_t gy) {
                                      return std::to_string(
                                          target.GetColor(int32_t(gx), int32_t(gy)).blue);
                                  });
            }
        }
    }
    Draws draws(seed);
    for (YColorOp mode : DrawingModes)
    {
        YBitmap target;
        RandomPicture(target, width, height, draws);
        target.SetClipRectangle(clip);
        Model::Picture want = Model::Of(target);
        const YColor colour = draws.Colour();
        for (const auto& [at, coverages] : expected)
        {
            for (int coverage : coverages)
                want.At(at.first, at.second) =
                    Model::BlendColour(int(mode), want.At(at.first, at.second), colour, coverage);
        }
        draw(target, mode, colour);
        ::testing::AssertionResult same = SamePixels(target, want);
        if (!same)
            return same << " in " << ModeName(mode) << " with colour " << Describe(colour);
    }
    return ::testing::AssertionSuccess();
}
