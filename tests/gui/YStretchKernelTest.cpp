#include <gtest/gtest.h>

#include <vector>

#include "gui/kernels/YStretchKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

YColor AlphaOf(uint8_t alpha)
{
    return YColor{7, 7, 7, alpha};
}

void StretchBlt(Op mode, YBitmap& target, YRectangle r, const YBitmap& source, float sl, float st,
                float sr, float sb, uint8_t alpha = 255)
{
    YDrawWithColorOp<YDrawOperation::StretchBlt>(mode, target, r, source, sl, st, sr, sb,
                                                 AlphaOf(alpha));
}

void StretchBltH(Op mode, YBitmap& target, YRectangle r, const YBitmap& source, float sl,
                 int32_t st, float sr, int32_t sb, uint8_t alpha = 255)
{
    YDrawWithColorOp<YDrawOperation::StretchBltH>(mode, target, r, source, sl, st, sr, sb,
                                                  AlphaOf(alpha));
}

void StretchBltV(Op mode, YBitmap& target, YRectangle r, const YBitmap& source, int32_t sl,
                 float st, int32_t sr, float sb, uint8_t alpha = 255)
{
    YDrawWithColorOp<YDrawOperation::StretchBltV>(mode, target, r, source, sl, st, sr, sb,
                                                  AlphaOf(alpha));
}

// (v * 255) >> 8, one mixing step at a whole-numbered position.
constexpr int Step(int v)
{
    return (v * 255) >> 8;
}

TEST(YBilinearSample, FollowsTheStatedSteps)
{
    // Each expected value is worked out from the rule: weights 255 - f and f
    // over 256, the horizontal steps first, then the vertical one.
    YBitmap one;
    Paint(one, 1, 1, [](int, int) { return YColor{100, 0, 255, 1}; });
    YBitmap square;
    Paint(square, 2, 2, [](int x, int y) { return GreyPixel(uint8_t(x * 100 + y * 50), 255); });
    YBitmap row; // 0, 20, ..., 180 in one row
    Paint(row, 10, 1, [](int x, int) { return GreyPixel(uint8_t(x * 20)); });
    const struct
    {
        const char* name;
        const YBitmap* bitmap;
        float x, y;
        YColor expected;
    } cases[] = {
        {"1 x 1: only the vertical step", &one, 0.0f, 0.0f, {99, 0, 254, 0}},
        {"an opaque pixel at its own position passes two steps",
         &square,
         0.0f,
         0.0f,
         {0, 0, 0, 253}},
        {"the far corner by full far weights",
         &square,
         1.0f,
         1.0f,
         {uint8_t(Step(Step(150))), uint8_t(Step(Step(150))), uint8_t(Step(Step(150))), 253}},
        {"halfway: f = 127",
         &square,
         0.5f,
         0.0f,
         {uint8_t(Step((100 * 127) >> 8)), uint8_t(Step((100 * 127) >> 8)),
          uint8_t(Step((100 * 127) >> 8)), 253}},
        {"the last column at 9.0 is cell 8 with f = 255",
         &row,
         9.0f,
         0.0f,
         {uint8_t(Step(Step(180))), uint8_t(Step(Step(180))), uint8_t(Step(Step(180))), 253}},
        {"a position past the last column samples it",
         &row,
         9.6f,
         0.0f,
         {uint8_t(Step(Step(180))), uint8_t(Step(Step(180))), uint8_t(Step(Step(180))), 253}},
        {"a single row mixes its unmixed pixel vertically",
         &row,
         4.5f,
         0.5f,
         {uint8_t((((80 * 128 + 100 * 127) >> 8) * 128 + 80 * 127) >> 8),
          uint8_t((((80 * 128 + 100 * 127) >> 8) * 128 + 80 * 127) >> 8),
          uint8_t((((80 * 128 + 100 * 127) >> 8) * 128 + 80 * 127) >> 8),
          uint8_t(((Step(255) * 128 + 255 * 127) >> 8))}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameColor(Model::Sample(Model::Of(*c.bitmap), c.x, c.y), c.expected))
            << "model";
        YColor out;
        EXPECT_TRUE(SameColor(c.bitmap->SampleBilinear(out, c.x, c.y), c.expected))
            << Describe(out);
    }
}

// Red of each target pixel of row y from x0 to x1, after a Copy.
std::vector<int> Reds(const YBitmap& b, int y, int x0, int x1)
{
    std::vector<int> reds;
    for (int x = x0; x <= x1; ++x)
        reds.push_back(b.GetColor(x, y).red);
    return reds;
}

TEST(YStretchKernels, MapTheTargetOntoTheSourceRectangle)
{
    // A grey ramp 0, 20, ..., 180; Copy shows each sample.
    YBitmap ramp;
    Paint(ramp, 10, 2, [](int x, int) { return GreyPixel(uint8_t(x * 20)); });
    Model::Picture model = Model::Of(ramp);
    auto sampleRed = [&](float x) { return int(Model::Sample(model, x, 0.0f).red); };

    // Source 0 to 9 on target 0 to 19: dx = 9/19, column 19 samples at 9.0.
    YBitmap wide(YSize{20, 1});
    StretchBlt(Op::Copy, wide, YRectangle{0, 0, 19, 0}, ramp, 0, 0, 9, 0);
    EXPECT_EQ(wide.GetColor(19, 0).red, Step(Step(180)));
    EXPECT_EQ(wide.GetColor(0, 0).red, 0);

    // Source columns 0 to 4 on 0 to 9: dx = 4/9, both ends reached exactly.
    YBitmap nine(YSize{10, 1});
    StretchBlt(Op::Copy, nine, YRectangle{0, 0, 9, 0}, ramp, 0, 0, 4, 0);
    EXPECT_EQ(nine.GetColor(9, 0).red, sampleRed(4.0f));
    EXPECT_EQ(nine.GetColor(9, 0).red, Step(Step(80)));

    // dx = 0.5 and the rectangle 4 columns left of the clip: the first drawn
    // pixel samples at 2.0.
    YBitmap clipped(YSize{20, 1});
    clipped.SetClipRectangle(YRectangle{4, 0, 19, 0});
    StretchBlt(Op::Copy, clipped, YRectangle{0, 0, 18, 0}, ramp, 0, 0, 9, 0);
    EXPECT_EQ(clipped.GetColor(4, 0).red, sampleRed(2.0f));
    EXPECT_EQ(clipped.GetColor(3, 0).red, 0);
    EXPECT_EQ(clipped.GetColor(3, 0).alpha, 0);

    // A source start of -2 at dx = 0.5 drops trunc(2 * 2) = 4 columns and
    // then samples from 0.0 on.
    YBitmap negative(YSize{20, 1});
    StretchBlt(Op::Copy, negative, YRectangle{0, 0, 18, 0}, ramp, -2, 0, 7, 0);
    EXPECT_EQ(Reds(negative, 0, 0, 3), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(negative.GetColor(3, 0).alpha, 0);
    EXPECT_EQ(negative.GetColor(4, 0).red, sampleRed(0.0f));
    EXPECT_EQ(negative.GetColor(5, 0).red, sampleRed(0.5f));

    // A source reaching past the right edge shortens the target instead:
    // 0 to 19 at dx = 1 stops at column 9.
    YBitmap past(YSize{20, 1});
    StretchBlt(Op::Copy, past, YRectangle{0, 0, 19, 0}, ramp, 0, 0, 19, 0);
    EXPECT_EQ(past.GetColor(9, 0).red, sampleRed(9.0f));
    EXPECT_EQ(past.GetColor(9, 0).alpha, Step(Step(255)));
    EXPECT_EQ(past.GetColor(10, 0).alpha, 0);

    // A target one pixel wide samples at sl; a one-column source fills the row.
    YBitmap single(YSize{3, 1});
    StretchBlt(Op::Copy, single, YRectangle{1, 0, 1, 0}, ramp, 3, 0, 8, 0);
    EXPECT_EQ(single.GetColor(1, 0).red, sampleRed(3.0f));
    YBitmap column(YSize{6, 1});
    StretchBlt(Op::Copy, column, YRectangle{0, 0, 5, 0}, ramp, 6, 0, 6, 0);
    EXPECT_EQ(Reds(column, 0, 0, 5), std::vector<int>(6, sampleRed(6.0f)));

    // The same size is no exact copy: every non-zero channel loses a level or two.
    YBitmap same(YSize{10, 2});
    StretchBlt(Op::Copy, same, YRectangle{0, 0, 9, 1}, ramp, 0, 0, 9, 1);
    for (int x = 1; x < 10; ++x)
    {
        int v = x * 20;
        EXPECT_GE(same.GetColor(x, 0).red, v - 2);
        EXPECT_LT(same.GetColor(x, 0).red, v);
    }
}

TEST(YStretchKernels, RepeatTheRowsOrColumnsFromTheGivenCorner)
{
    // Row (column) r of the source is grey 40 r + 20; a one-column source
    // (one-row source) makes each target pixel that line's own value.
    YBitmap rows;
    Paint(rows, 1, 5, [](int, int y) { return GreyPixel(uint8_t(40 * y + 20)); });
    YBitmap columns;
    Paint(columns, 5, 1, [](int x, int) { return GreyPixel(uint8_t(40 * x + 20)); });
    // A one-column source mixes in the vertical step only, a one-row source
    // in both (the vertical step of a single row mixes the pixel with itself).
    auto lines = [](std::vector<int> sourceLines)
    {
        for (int& l : sourceLines)
            l = Step(40 * l + 20);
        return sourceLines;
    };
    auto onceMore = [](std::vector<int> v)
    {
        for (int& l : v)
            l = Step(l);
        return v;
    };
    const struct
    {
        const char* name;
        int32_t first, last; // source rows (columns)
        int32_t clipFirst;   // first target row (column) inside the clip
        std::vector<int> expected;
    } cases[] = {
        {"rows 0 to 3 on 10", 0, 3, 0, lines({0, 1, 2, 3, 0, 1, 2, 3, 0, 1})},
        {"the top two clipped away", 0, 3, 2, lines({2, 3, 0, 1, 2, 3, 0, 1})},
        {"rows 2 to 4 on 7, then 3 more", 2, 4, 0, lines({2, 3, 4, 2, 3, 4, 2, 3, 4, 2})},
        {"rows 2 to 4 with the top two clipped", 2, 4, 2, lines({4, 2, 3, 4, 2, 3, 4, 2})},
        {"a range past the last row shrinks the period", 3, 9, 0,
         lines({3, 4, 3, 4, 3, 4, 3, 4, 3, 4})},
        {"a range before the first row starts at 0", -2, 1, 0,
         lines({0, 1, 0, 1, 0, 1, 0, 1, 0, 1})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap down(YSize{1, 10});
        down.SetClipRectangle(YRectangle{0, c.clipFirst, 0, 9});
        StretchBltH(Op::Copy, down, YRectangle{0, 0, 0, 9}, rows, 0, c.first, 0, c.last);
        YBitmap across(YSize{10, 1});
        across.SetClipRectangle(YRectangle{c.clipFirst, 0, 9, 0});
        StretchBltV(Op::Copy, across, YRectangle{0, 0, 9, 0}, columns, c.first, 0, c.last, 0);
        std::vector<int> gotDown, gotAcross;
        for (int i = c.clipFirst; i < 10; ++i)
        {
            gotDown.push_back(down.GetColor(0, i).red);
            gotAcross.push_back(across.GetColor(i, 0).red);
        }
        EXPECT_EQ(gotDown, c.expected);
        EXPECT_EQ(gotAcross, onceMore(c.expected));
    }
}

TEST(YStretchKernels, EndsBetweenTheLastPixelAndTheEdgeAreShortened)
{
    // A source rectangle ending at 9.5 on a source 10 wide: the target stops
    // where the mapping reaches 9.0 instead of sampling beyond the last pixel.
    YBitmap ramp;
    Paint(ramp, 10, 10, [](int x, int y) { return GreyPixel(uint8_t(x * 20 + y)); });
    Model::Picture model = Model::Of(ramp);
    for (Op mode : {Op::Copy, Op::Alphablend})
    {
        SCOPED_TRACE(ModeName(mode));
        YBitmap across(YSize{20, 20});
        StretchBlt(mode, across, YRectangle{0, 0, 19, 19}, ramp, 0.0f, 0.0f, 9.5f, 9.5f);
        // dx = 0.5: column 18 samples at 9.0, 19 is left alone.
        EXPECT_TRUE(SameColor(
            across.GetColor(18, 18),
            Model::BlendSource(int(mode), YColor{}, Model::Sample(model, 9.0f, 9.0f), 255)));
        EXPECT_TRUE(SameColor(across.GetColor(19, 5), YColor{}));
        EXPECT_TRUE(SameColor(across.GetColor(5, 19), YColor{}));

        YBitmap rowsRepeated(YSize{20, 4});
        StretchBltH(mode, rowsRepeated, YRectangle{0, 0, 19, 3}, ramp, 0.0f, 0, 9.5f, 1);
        EXPECT_TRUE(SameColor(rowsRepeated.GetColor(19, 0), YColor{}));
        YBitmap columnsRepeated(YSize{4, 20});
        StretchBltV(mode, columnsRepeated, YRectangle{0, 0, 3, 19}, ramp, 0, 0.0f, 1, 9.5f);
        EXPECT_TRUE(SameColor(columnsRepeated.GetColor(0, 19), YColor{}));
    }
}

TEST(YStretchKernels, TheShorteningAtTheSourceEndNeverLengthens)
{
    // A one-column source range beyond the source has step 0, so the end
    // found at the source's edge is the start again; here the start was moved
    // to the clip's left (20, past the bitmap's right edge) from a rectangle
    // that lies wholly left of it. Nothing may be drawn, least of all column 20.
    YBitmap source;
    Paint(source, 4, 4, [](int, int) { return GreyPixel(200); });
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        YBitmap across(YSize{8, 8});
        across.SetClipRectangle(YRectangle{20, 0, 7, 7});
        StretchBlt(mode, across, YRectangle{-10, 0, -10, 7}, source, 6, 0, 6, 3);
        StretchBltH(mode, across, YRectangle{-10, 0, -10, 7}, source, 6, 0, 6, 3);
        YBitmap down(YSize{8, 8});
        down.SetClipRectangle(YRectangle{0, 20, 7, 7});
        StretchBlt(mode, down, YRectangle{0, -10, 7, -10}, source, 0, 6, 3, 6);
        StretchBltV(mode, down, YRectangle{0, -10, 7, -10}, source, 0, 6, 3, 6);
        for (int i = 0; i < 64; ++i)
        {
            ASSERT_TRUE(SameColor(across.GetPixels()[i], YColor{})) << i;
            ASSERT_TRUE(SameColor(down.GetPixels()[i], YColor{})) << i;
        }
    }
}

TEST(YStretchKernels, ARepeatedRangeOutsideTheSourceDrawsNothing)
{
    YBitmap source;
    Paint(source, 4, 4, [](int, int) { return GreyPixel(200); });
    const struct
    {
        const char* name;
        int32_t first, last;
    } cases[] = {
        {"below the last line", 5, 8},
        {"at the size", 4, 4},
        {"before the first line", -6, -1},
        {"far away", INT32_MIN, INT32_MIN + 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (Op mode : DrawingModes)
        {
            YBitmap down(YSize{4, 8});
            StretchBltH(mode, down, YRectangle{0, 0, 3, 7}, source, 0, c.first, 3, c.last);
            YBitmap across(YSize{8, 4});
            StretchBltV(mode, across, YRectangle{0, 0, 7, 3}, source, c.first, 0, c.last, 3);
            for (int i = 0; i < 32; ++i)
            {
                ASSERT_TRUE(SameColor(down.GetPixels()[i], YColor{})) << ModeName(mode);
                ASSERT_TRUE(SameColor(across.GetPixels()[i], YColor{})) << ModeName(mode);
            }
        }
    }
}

// A source position on a scaled axis: mostly whole numbers as the drawer
// passes them, some quarters, some ends between the last pixel and the edge.
float Position(Draws& draws, int32_t size)
{
    switch (draws.Int(0, 5))
    {
    case 0:
        return float(draws.Int(-4 * size, 8 * size)) * 0.25f;
    case 1:
        return float(size - 1) + float(draws.Int(1, 3)) * 0.25f;
    default:
        return float(draws.Int(-4, size + 4));
    }
}

enum class Family
{
    Both,
    Rows,
    Columns
};

TEST(YStretchKernels, EveryModeOfEveryFamilyMatchesTheReference)
{
    for (Family family : {Family::Both, Family::Rows, Family::Columns})
    {
        for (Op mode : DrawingModes)
        {
            SCOPED_TRACE(ModeName(mode) + " family " + std::to_string(int(family)));
            Draws draws(uint32_t(mode) * 7u + uint32_t(family) * 1000u);
            for (int i = 0; i < 200; ++i)
            {
                YBitmap target;
                RandomPicture(target, draws.Int(1, 24), draws.Int(1, 24), draws);
                YBitmap source;
                RandomPicture(source, draws.Int(1, 16), draws.Int(1, 16), draws);
                int32_t w = target.GetWidth(), h = target.GetHeight();
                int32_t sw = source.GetWidth(), sh = source.GetHeight();
                target.SetClipRectangle(YRectangle{draws.Int(-3, w), draws.Int(-3, h),
                                                   draws.Int(-1, w + 3), draws.Int(-1, h + 3)});
                YRectangle r{draws.Int(-10, w + 4), draws.Int(-10, h + 4), 0, 0};
                r.right = r.left + draws.Int(-2, 30);
                r.bottom = r.top + draws.Int(-2, 30);
                float sl = Position(draws, sw), sr = sl + float(draws.Int(-1, 3 * sw)) * 0.5f;
                float st = Position(draws, sh), sb = st + float(draws.Int(-1, 3 * sh)) * 0.5f;
                int32_t il = draws.Int(-3, sw + 2), ir = il + draws.Int(-1, sw + 2);
                int32_t it = draws.Int(-3, sh + 2), ib = it + draws.Int(-1, sh + 2);
                uint8_t alpha = draws.EdgyByte();

                Model::Picture expected = Model::Of(target);
                Model::Picture sourceBefore = Model::Of(source);
                const YRectangle clip = target.GetClipRectangle();
                switch (family)
                {
                case Family::Both:
                    Model::StretchBlt(expected, clip, sourceBefore, r, sl, st, sr, sb, int(mode),
                                      alpha);
                    StretchBlt(mode, target, r, source, sl, st, sr, sb, alpha);
                    break;
                case Family::Rows:
                    Model::StretchBltH(expected, clip, sourceBefore, r, sl, it, sr, ib, int(mode),
                                       alpha);
                    StretchBltH(mode, target, r, source, sl, it, sr, ib, alpha);
                    break;
                case Family::Columns:
                    Model::StretchBltV(expected, clip, sourceBefore, r, il, st, ir, sb, int(mode),
                                       alpha);
                    StretchBltV(mode, target, r, source, il, st, ir, sb, alpha);
                    break;
                }
                ASSERT_TRUE(SamePixels(target, expected))
                    << "case " << i << ": rectangle " << DescribeRectangle(r) << " clip "
                    << DescribeRectangle(clip) << " source " << sl << ", " << st << ", " << sr
                    << ", " << sb << " / " << il << ", " << it << ", " << ir << ", " << ib;
                ASSERT_TRUE(SamePixels(source, sourceBefore)) << "the source changed";
            }
        }
    }
}

TEST(YStretchKernels, RowsWiderThanTheColumnTableSampleAlike)
{
    // Beyond 1024 columns the positions are found per pixel instead of once.
    Draws draws(1031);
    YBitmap source;
    RandomPicture(source, 40, 3, draws);
    for (Op mode : {Op::Alphablend, Op::Copy, Op::Lighten})
    {
        SCOPED_TRACE(ModeName(mode));
        for (int32_t width : {1024, 1025, 1100})
        {
            YBitmap target;
            RandomPicture(target, width, 2, draws);
            Model::Picture expected = Model::Of(target);
            const YRectangle r{0, 0, width - 1, 1};
            Model::StretchBlt(expected, target.GetClipRectangle(), Model::Of(source), r, 0.5f, 0.0f,
                              38.25f, 2.0f, int(mode), 230);
            StretchBlt(mode, target, r, source, 0.5f, 0.0f, 38.25f, 2.0f, 230);
            EXPECT_TRUE(SamePixels(target, expected)) << width;
        }
    }
}

TEST(YStretchKernels, AClipMasksTheUnclippedDrawing)
{
    // Steps of 0.5 and 2 are exact in binary, so the positions after the clip
    // restarts the mapping are the unclipped ones.
    YBitmap source;
    Draws draws(2024);
    RandomPicture(source, 9, 7, draws);
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        for (int i = 0; i < 20; ++i)
        {
            YBitmap original;
            RandomPicture(original, 20, 16, draws);
            YRectangle clip{draws.Int(0, 10), draws.Int(0, 8), draws.Int(5, 19), draws.Int(4, 15)};
            uint8_t alpha = draws.EdgyByte();
            // Target 17 x 13 from source 8 x 6 (0.5) or 4 x 3 onto 3 x 2.5 steps.
            YRectangle r{draws.Int(-4, 6), draws.Int(-4, 4), 0, 0};
            r.right = r.left + 16;
            r.bottom = r.top + 12;
            auto drawAll = [&](YBitmap& b)
            {
                StretchBlt(mode, b, r, source, 0, 0, 8, 6, alpha);
                StretchBltH(mode, b, r, source, 0, 1, 8, 4, alpha);
                StretchBltV(mode, b, r, source, 2, 0, 5, 6, alpha);
            };
            YBitmap full;
            full.CopyFrom(original);
            drawAll(full);
            YBitmap clipped;
            clipped.CopyFrom(original);
            clipped.SetClipRectangle(clip);
            drawAll(clipped);
            for (int y = 0; y < 16; ++y)
            {
                for (int x = 0; x < 20; ++x)
                {
                    const YBitmap& expected = clip.Contains(x, y) ? full : original;
                    ASSERT_TRUE(SameColor(clipped.GetColor(x, y), expected.GetColor(x, y)))
                        << "case " << i << " at " << x << ", " << y;
                }
            }
        }
    }
}
} // namespace
