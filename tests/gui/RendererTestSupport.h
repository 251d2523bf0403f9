#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "foundation/YIdentifiers.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YColorOp.h"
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
