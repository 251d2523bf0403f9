/*
 * Checks how one pixel is blended in each colour mode, in two forms: a colour with a coverage, and
 * a source pixel with an overall alpha. Two helpers put the target pixel into a tiny bitmap, blend
 * it, check that its neighbours are untouched and return the result. The worked tables hold each
 * expected pixel against both the reference model and the renderer, so the two cannot be wrong
 * together unnoticed on those values. The random test then relies on the model for a far wider
 * range of inputs.
 */
#include <gtest/gtest.h>

#include "gui/kernels/YBlendPixel.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// The colour form through YBlendPixel on the middle pixel of a 3 x 3 bitmap
// whose other pixels must stay as they were.
YColor BlendedPixel(Op mode, const YColor& colour, const YColor& target, uint8_t coverage)
{
    // Four different values, so that a write to a neighbour shows whichever channel it hits.
    const YColor around{11, 22, 33, 44};
    YBitmap bitmap;
    Paint(bitmap, 3, 3, [&](int x, int y) { return x == 1 && y == 1 ? target : around; });
    // The blend takes its mode as a template argument, so a mode known only at run time needs one
    // case for each. The list macro writes those cases, and a mode added to that list is covered
    // here without a change.
    switch (mode)
    {
#define Y_MODE(Mode)                                                                               \
    case Op::Mode:                                                                                 \
        YBlendPixel<Op::Mode>(colour, bitmap, 1, 1, coverage);                                     \
        break;
        Y_FOR_EACH_COLOR_OP(Y_MODE)
#undef Y_MODE
    default:
        // A mode outside the list blends nothing, and the target comes back as it was.
        break;
    }
    for (int i = 0; i < 9; ++i)
    {
        // Index 4 is the middle pixel, 1 * 3 + 1.
        if (i != 4)
        {
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
            // in a function that returns a colour.
            EXPECT_TRUE(SameColor(bitmap.GetPixels()[i], around)) << "pixel " << i;
        }
    }
    return bitmap.GetPixels()[4];
}

// The source form through YBlendSourcePixel; scratch is the copy it was handed.
YColor SourceBlendedPixel(Op mode, uint8_t alpha, YColor& scratch, const YColor& target)
{
    // The target is the right pixel of two, so x = 1 must be honoured: a blend at x = 0 would
    // change the left one and leave the target as it was.
    YBitmap bitmap;
    Paint(bitmap, 2, 1, [&](int x, int) { return x == 1 ? target : YColor{1, 2, 3, 4}; });
    // Only the alpha is meant to count in this form. The odd colour channels are in none of the
    // expected results, so a blend that used them in place of the source's would fail.
    const YColor colour{99, 98, 97, alpha};
    switch (mode)
    {
// Same scheme as in BlendedPixel, with the source form in each case. The scratch pixel is handed
// over by reference and is changed by the blend.
#define Y_MODE(Mode)                                                                               \
    case Op::Mode:                                                                                 \
        YBlendSourcePixel<Op::Mode>(colour, bitmap, 1, 0, scratch);                                \
        break;
        Y_FOR_EACH_COLOR_OP(Y_MODE)
#undef Y_MODE
    default:
        break;
    }
    EXPECT_TRUE(SameColor(bitmap.GetPixels()[0], YColor{1, 2, 3, 4}));
    return bitmap.GetPixels()[1];
}

TEST(YColorOps, WorkedExamplesOfTheColourForm)
{
    // Each expected pixel follows from the stated rule by hand; the table pins
    // the reference model as well as the renderer.
    const YColor alphaZero{10, 20, 30, 0};
    // The channels cover a middle value, the lowest and the highest, and the alpha of 80 is
    // neither 0 nor 255. Modes that treat a clear or an opaque target in their own way are thus
    // not set off by accident.
    const YColor someTarget{100, 0, 255, 80};
    // someTarget after a mix in which the colour has no weight. The numbers agree with (channel *
    // 255) >> 8: 100 gives 25500 >> 8 = 99, 255 gives 254 and 0 stays 0. The alpha is not touched.
    const YColor lowered{99, 0, 254, 80};
    const struct
    {
        const char* name;
        Op mode;
        // Colours are written blue, green, red, alpha, as the pure blue {255, 0, 0, 255} shows.
        // Lighten and Darken take their amount from red alone: 128 at alpha 200 and full coverage
        // gives the 100 that black is raised by.
        YColor colour;
        // Its alpha is kept by most modes, while Copy and Overlay set it. For Overlay an alpha of
        // 0 is a case of its own: the colour is written instead of mixed, since there is nothing
        // below it to mix with.
        YColor target;
        // Scales the colour's alpha into the weight of the blend: alpha 255 at coverage 128 gives
        // 128. Coverage 0 does not mean that the pixel is skipped. Copy then writes the colour
        // with alpha 0, and Alphablend still lowers 200 to 199.
        uint8_t coverage;
        // Mixing modes work out their own value first and then lose one in the mix. Difference of
        // 200 and 10 is 190 and lands as 189; DecContrast turns 200 into 163 and lands as 162.
        // Lighten does not mix: the largest channel 100 rises by 128 to 228, and the others grow
        // by the same ratio, so 50 becomes 114 and 20 becomes 45. AddAndOverflow keeps the low
        // byte, so 200 + 100 = 300 becomes 44.
        YColor expected;
    } cases[] = {
        {"opaque Alphablend lands one below the colour",
         Op::Alphablend,
         {200, 1, 0, 255},
         {50, 60, 70, 90},
         255,
         {199, 0, 0, 90}},
        {"opaque white Alphablend gives 254",
         Op::Alphablend,
         {255, 255, 255, 255},
         {0, 100, 200, 33},
         255,
         {254, 254, 254, 33}},
        {"coverage 0 still lowers each channel by one",
         Op::Alphablend,
         {255, 255, 255, 255},
         {200, 1, 0, 90},
         0,
         {199, 0, 0, 90}},
        {"alpha 0: Add leaves the target", Op::Add, alphaZero, someTarget, 255, someTarget},
        {"alpha 0: Subtract leaves the target", Op::Subtract, alphaZero, someTarget, 255,
         someTarget},
        {"alpha 0: Lighten leaves the target", Op::Lighten, alphaZero, someTarget, 255, someTarget},
        {"alpha 0: Darken leaves the target", Op::Darken, alphaZero, someTarget, 255, someTarget},
        {"alpha 0: LightenByContrast leaves the target", Op::LightenByContrast, alphaZero,
         someTarget, 255, someTarget},
        {"alpha 0: DarkenByContrast leaves the target", Op::DarkenByContrast, alphaZero, someTarget,
         255, someTarget},
        {"alpha 0: Alphablend mixes the loss in", Op::Alphablend, alphaZero, someTarget, 255,
         lowered},
        {"alpha 0: Modulate mixes the loss in", Op::Modulate, alphaZero, someTarget, 255, lowered},
        {"alpha 0: Invert mixes the loss in", Op::Invert, alphaZero, someTarget, 255, lowered},
        {"alpha 0: Difference mixes the loss in", Op::Difference, alphaZero, someTarget, 255,
         lowered},
        {"alpha 0: IncContrast mixes the loss in", Op::IncContrast, alphaZero, someTarget, 255,
         lowered},
        {"alpha 0: DecContrast mixes the loss in", Op::DecContrast, alphaZero, someTarget, 255,
         lowered},
        {"alpha 0: Color mixes the loss in", Op::Color, alphaZero, someTarget, 255, lowered},
        {"alpha 0: Overlay on an alpha mixes the loss in", Op::Overlay, alphaZero, someTarget, 255,
         lowered},
        {"alpha 0: Copy writes the colour with alpha 0",
         Op::Copy,
         alphaZero,
         someTarget,
         255,
         {10, 20, 30, 0}},
        {"alpha 0: Overlay on alpha 0 writes the colour",
         Op::Overlay,
         alphaZero,
         {100, 0, 255, 0},
         255,
         {10, 20, 30, 0}},
        {"Copy at full coverage writes the colour exactly",
         Op::Copy,
         {1, 2, 3, 200},
         {9, 9, 9, 9},
         255,
         {1, 2, 3, 200}},
        {"Copy of an opaque colour writes the coverage as alpha",
         Op::Copy,
         {1, 2, 3, 255},
         {9, 9, 9, 9},
         128,
         {1, 2, 3, 128}},
        {"Copy at coverage 0 still replaces the pixel",
         Op::Copy,
         {1, 2, 3, 255},
         {9, 9, 9, 9},
         0,
         {1, 2, 3, 0}},
        {"Overlay raises an alpha of 200 by 100 to 255",
         Op::Overlay,
         {0, 0, 0, 100},
         {10, 10, 10, 200},
         255,
         {6, 6, 6, 255}},
        {"Overlay onto alpha 0 writes the colour with the weight",
         Op::Overlay,
         {5, 6, 7, 100},
         {200, 200, 200, 0},
         255,
         {5, 6, 7, 100}},
        {"Overlay onto alpha 0 writes even weight 0",
         Op::Overlay,
         {5, 6, 7, 100},
         {200, 200, 200, 0},
         0,
         {5, 6, 7, 0}},
        {"Add of 255 saturates",
         Op::Add,
         {255, 255, 255, 255},
         {1, 100, 255, 7},
         255,
         {255, 255, 255, 7}},
        {"Add of 100 onto 200 saturates",
         Op::Add,
         {100, 0, 0, 255},
         {200, 0, 0, 1},
         255,
         {255, 0, 0, 1}},
        {"Subtract of 255 clears",
         Op::Subtract,
         {255, 255, 255, 255},
         {1, 100, 255, 7},
         255,
         {0, 0, 0, 7}},
        {"Difference is one-sided",
         Op::Difference,
         {10, 200, 0, 255},
         {200, 10, 0, 5},
         255,
         {0, 189, 0, 5}},
        {"Lighten onto black gives a grey",
         Op::Lighten,
         {0, 0, 128, 200},
         {0, 0, 0, 50},
         255,
         {100, 100, 100, 50}},
        {"Darken of black stays black",
         Op::Darken,
         {0, 0, 128, 200},
         {0, 0, 0, 50},
         255,
         {0, 0, 0, 50}},
        {"Lighten keeps the channel ratios",
         Op::Lighten,
         {0, 0, 128, 255},
         {50, 100, 20, 255},
         255,
         {114, 228, 45, 255}},
        {"Darken below black clears",
         Op::Darken,
         {0, 0, 128, 255},
         {50, 100, 20, 255},
         255,
         {0, 0, 0, 255}},
        {"IncContrast leaves 127 at 127 before mixing",
         Op::IncContrast,
         {0, 77, 255, 255},
         {127, 127, 127, 1},
         255,
         {126, 126, 126, 1}},
        {"DecContrast leaves 127 at 127 before mixing",
         Op::DecContrast,
         {0, 77, 255, 255},
         {127, 127, 127, 1},
         255,
         {126, 126, 126, 1}},
        {"IncContrast 0 pushes 140 past 255",
         Op::IncContrast,
         {0, 0, 0, 255},
         {140, 140, 140, 3},
         255,
         {254, 254, 254, 3}},
        {"IncContrast 0 turns 200 into 255 and 100 into 0",
         Op::IncContrast,
         {0, 0, 0, 255},
         {200, 100, 127, 9},
         255,
         {254, 0, 126, 9}},
        {"IncContrast 255 keeps the channel",
         Op::IncContrast,
         {255, 255, 255, 255},
         {200, 0, 255, 9},
         255,
         {199, 0, 254, 9}},
        {"DecContrast 255 keeps the channel",
         Op::DecContrast,
         {255, 255, 255, 255},
         {200, 0, 255, 9},
         255,
         {199, 0, 254, 9}},
        {"DecContrast 128 turns 200 into 163 and 0 into 64",
         Op::DecContrast,
         {128, 128, 128, 255},
         {200, 0, 127, 4},
         255,
         {162, 63, 126, 4}},
        {"LightenByContrast with white saturates",
         Op::LightenByContrast,
         {255, 255, 255, 255},
         {0, 10, 200, 1},
         255,
         {255, 255, 255, 1}},
        {"LightenByContrast with black keeps the target",
         Op::LightenByContrast,
         {0, 0, 0, 255},
         {0, 10, 200, 1},
         255,
         {0, 10, 200, 1}},
        {"DarkenByContrast with black clears",
         Op::DarkenByContrast,
         {0, 0, 0, 255},
         {0, 10, 255, 1},
         255,
         {0, 0, 0, 1}},
        {"DarkenByContrast with white keeps the target",
         Op::DarkenByContrast,
         {255, 255, 255, 255},
         {0, 10, 255, 1},
         255,
         {0, 10, 255, 1}},
        {"DarkenByContrast clears a channel below its amount",
         Op::DarkenByContrast,
         {128, 128, 128, 255},
         {100, 200, 255, 1},
         255,
         {0, 145, 255, 1}},
        {"Color of pure blue onto red",
         Op::Color,
         {255, 0, 0, 255},
         {0, 0, 200, 255},
         255,
         {199, 1, 0, 255}},
        {"Color of a grey colour takes hue 0",
         Op::Color,
         {50, 50, 50, 255},
         {0, 0, 200, 7},
         255,
         {0, 0, 199, 7}},
        {"Color keeps a grey target grey",
         Op::Color,
         {255, 0, 0, 255},
         {90, 90, 90, 7},
         255,
         {89, 89, 89, 7}},
        {"Color wraps a negative red hue to 214",
         Op::Color,
         {255, 0, 255, 255},
         {0, 0, 200, 255},
         255,
         {196, 0, 199, 255}},
        {"AddAndOverflow wraps and ignores alpha and coverage",
         Op::AddAndOverflow,
         {200, 0, 255, 0},
         {100, 5, 2, 9},
         0,
         {44, 5, 1, 9}},
    };
    // Failures are reported with EXPECT, so one wrong row does not hide those after it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            SameColor(Model::BlendColour(int(c.mode), c.target, c.colour, c.coverage), c.expected))
            << "model";
        // The model was held to the same row just above. A failure in both points at the expected
        // value, a failure in one at that side.
        YColor got = BlendedPixel(c.mode, c.colour, c.target, c.coverage);
        EXPECT_TRUE(SameColor(got, c.expected)) << Describe(got);
    }
}

TEST(YColorOps, WorkedExamplesOfTheSourceForm)
{
    // Same channels as in the colour form's table, so the alpha 0 rows of the two can be compared.
    const YColor target{100, 0, 255, 80};
    // With a source alpha of 0 the weight is 0 for any overall alpha: (200 * (0 + 1)) >> 8 = 0.
    // The colour is not black, so that modes which write or add it regardless still show it.
    const YColor clearSource{50, 60, 70, 0};
    const struct
    {
        const char* name;
        Op mode;
        // The overall alpha, which takes the place that coverage has in the colour form. At 255
        // the source's own alpha survives unchanged: (255 * (77 + 1)) >> 8 = 19890 >> 8 = 77. This
        // is why Copy at 255 is exact.
        uint8_t alpha;
        YColor source;
        YColor target;
        // With weight 128 a blue of 255 onto 0 gives (255 * 128) >> 8 = 127. Invert ignores the
        // source's colour: 100 becomes 155 and lands as 154. AddAndOverflow ignores the weight
        // too: 255 + 70 = 325 wraps to 69.
        YColor expected;
        uint8_t weight; // left in the scratch copy's alpha
    } cases[] = {
        {"a clear source pixel: Add leaves the target", Op::Add, 200, clearSource, target, target,
         0},
        {"a clear source pixel: Subtract leaves the target", Op::Subtract, 200, clearSource, target,
         target, 0},
        {"a clear source pixel: Alphablend loses one",
         Op::Alphablend,
         200,
         clearSource,
         target,
         {99, 0, 254, 80},
         0},
        {"a clear source pixel: Copy writes its colour with alpha 0",
         Op::Copy,
         200,
         clearSource,
         target,
         {50, 60, 70, 0},
         0},
        {"a clear source pixel: AddAndOverflow still adds",
         Op::AddAndOverflow,
         200,
         clearSource,
         target,
         {150, 60, 69, 80},
         0},
        {"Copy at alpha 255 writes the source exactly",
         Op::Copy,
         255,
         {1, 2, 3, 77},
         {9, 9, 9, 9},
         {1, 2, 3, 77},
         77},
        {"Copy at alpha 0 writes alpha 0",
         Op::Copy,
         0,
         {1, 2, 3, 77},
         {9, 9, 9, 9},
         {1, 2, 3, 0},
         0},
        {"the weight is (alpha * (S.A + 1)) >> 8",
         Op::Alphablend,
         128,
         {255, 0, 0, 255},
         {0, 0, 0, 5},
         {127, 0, 0, 5},
         128},
        {"Difference of 200 onto 10",
         Op::Difference,
         255,
         {200, 10, 0, 255},
         {10, 200, 0, 1},
         {189, 0, 0, 1},
         255},
        {"Overlay onto alpha 0 writes as Copy",
         Op::Overlay,
         128,
         {5, 6, 7, 255},
         {9, 9, 9, 0},
         {5, 6, 7, 128},
         128},
        {"Invert uses only the weight",
         Op::Invert,
         255,
         {0, 0, 0, 255},
         {0, 100, 255, 3},
         {254, 154, 0, 3},
         255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            SameColor(Model::BlendSource(int(c.mode), c.target, c.source, c.alpha), c.expected))
            << "model";
        // The blend writes its weight into the pixel it is given, so it gets a copy and the
        // table's source stays whole for the checks below.
        YColor scratch = c.source;
        YColor got = SourceBlendedPixel(c.mode, c.alpha, scratch, c.target);
        EXPECT_TRUE(SameColor(got, c.expected)) << Describe(got);
        // The weight is stored in every mode of the table, even in AddAndOverflow, whose result
        // does not depend on it.
        EXPECT_EQ(scratch.alpha, c.weight);
        // Only the alpha of the scratch pixel may change; blue stands for the colour channels
        // here.
        EXPECT_EQ(scratch.blue, c.source.blue);
    }
}

// Runs both forms on the same random pixels for each drawing mode. ASSERT ends the whole test at
// the first difference, so later modes are not tried after a failure; the message gives the inputs
// needed to repeat the blend by hand.
TEST(YColorOps, EveryModeMatchesTheReferenceOnRandomPixels)
{
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        // A fixed seed for each mode, so the same pixels come up on every run.
        Draws draws(uint32_t(mode) * 7919u);
        for (int i = 0; i < 3000; ++i)
        {
            YColor colour = draws.Colour();
            YColor target = draws.Colour();
            uint8_t coverage = draws.EdgyByte();
            // The model takes the target before the colour, the helper the colour before the
            // target. Swapping them would still compile, as both are colours.
            YColor expected = Model::BlendColour(int(mode), target, colour, coverage);
            YColor got = BlendedPixel(mode, colour, target, coverage);
            ASSERT_TRUE(SameColor(got, expected))
                << "colour " << Describe(colour) << " onto " << Describe(target) << " at "
                << int(coverage) << ": " << Describe(got) << ", expected " << Describe(expected);

            uint8_t alpha = draws.EdgyByte();
            // The source form changes the pixel it is handed, while colour is still needed
            // unchanged for the model and the failure message.
            YColor scratch = colour;
            expected = Model::BlendSource(int(mode), target, colour, alpha);
            got = SourceBlendedPixel(mode, alpha, scratch, target);
            ASSERT_TRUE(SameColor(got, expected))
                << "source " << Describe(colour) << " onto " << Describe(target) << " at alpha "
                << int(alpha) << ": " << Describe(got) << ", expected " << Describe(expected);
        }
    }
}
} // namespace
