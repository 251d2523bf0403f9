// The vector kernels of the colour operations, every level the processor has,
// against the scalar rules (YApplyColorOp) on the same pixels: each form, each
// operation with lanes, every count of whole groups up to 68 pixels, rows at
// every 4-byte offset from a 16-byte boundary, bytes biased toward the values
// where the rules turn (0, 1, 127, 128, 254, 255). The rules that divide or
// clamp per channel are also swept over every target and colour byte at the
// weights where their reciprocals and guards change (0, 1, 254, 255 and a few
// between), and Lighten and Darken over every brightest channel and every
// amount it moves by; the single-precision quotients in every rounding mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include "gui/kernels/YBlendRows.h"
#include "gui/kernels/YPixelKernel.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/hosts/TestGuardedBytes.h"
#include "tests/vector/YVecTestHarness.h"

namespace
{
enum class Form
{
    Weight,
    Coverage,
    Source,
    Stretch,
};

struct FormCase
{
    const char* name;
    Form form;
};

constexpr FormCase Forms[] = {
    {"one colour at one weight", Form::Weight},
    {"one colour through coverage bytes, where visited", Form::Coverage},
    {"source pixels under an alpha", Form::Source},
    {"bilinear samples of a source row under an alpha", Form::Stretch},
};

bool HasLanes(YColorOp op)
{
    bool has = false;
    YWithColorOp(op, [&]<YColorOp Mode>() { has = YHasPixelLanes<Mode>; });
    return has;
}

std::vector<YColor> Colours(Draws& draws, int count)
{
    std::vector<YColor> colours(static_cast<size_t>(count));
    for (YColor& c : colours)
        c = draws.Colour();
    return colours;
}

// One case of a form: the pixels and everything the kernels take.
struct Inputs
{
    std::vector<YColor> target;
    YColor colour;
    uint32_t weight = 0;
    std::vector<uint8_t> coverage;
    // Empty, or which pixels the coverage form changes.
    std::vector<uint8_t> visits;
    uint8_t flip = 0;
    std::vector<YColor> source;
    // The stretch: two source rows of sourceWidth pixels, near then far.
    int32_t sourceWidth = 0;
    std::vector<int32_t> cells;
    std::vector<uint32_t> weights;
    YSampleAxis row;
};

Inputs Draw(Draws& draws, int count)
{
    Inputs in;
    in.target = Colours(draws, count);
    in.colour = draws.Colour();
    in.weight = draws.EdgyByte();
    for (int i = 0; i < count; ++i)
        in.coverage.push_back(draws.EdgyByte());
    in.flip = draws.Int(0, 1) != 0 ? 255 : 0;
    if (draws.Int(0, 1) != 0)
    {
        for (int i = 0; i < count; ++i)
            in.visits.push_back(draws.Int(0, 2) == 0 ? 0 : draws.Byte());
    }
    in.sourceWidth = draws.Int(2, 40);
    in.source = Colours(draws, std::max(count, 2 * in.sourceWidth));
    for (int i = 0; i < count; ++i)
    {
        in.cells.push_back(draws.Int(0, in.sourceWidth - 2));
        in.weights.push_back(draws.EdgyByte());
    }
    in.row = YSampleAxis{0, draws.EdgyByte(), draws.Int(0, 1) != 0};
    return in;
}

// The pixels the scalar rule gives.
std::vector<YColor> Expected(Form form, YColorOp op, const Inputs& in)
{
    std::vector<YColor> pixels = in.target;
    const uint32_t alpha = in.colour.alpha;
    YWithColorOp(
        op,
        [&]<YColorOp Mode>()
        {
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                YColor s;
                switch (form)
                {
                case Form::Weight:
                    YApplyColorOp<Mode>(pixels[i], in.colour, in.weight);
                    break;
                case Form::Coverage:
                    if (!in.visits.empty() && in.visits[i] == 0)
                        break;
                    YApplyColorOp<Mode>(pixels[i], in.colour,
                                        YColorWeight(alpha, uint8_t(in.coverage[i] ^ in.flip)));
                    break;
                case Form::Source:
                case Form::Stretch:
                    s = form == Form::Source
                            ? in.source[i]
                            : YSampleBilinear(in.source.data(), in.sourceWidth,
                                              YSampleAxis{in.cells[i], in.weights[i], true},
                                              in.row);
                    s.alpha = uint8_t(YSourceWeight(alpha, s.alpha));
                    YApplyColorOp<Mode>(pixels[i], s, s.alpha);
                    break;
                }
            }
        });
    return pixels;
}

void RunLanes(const YPixelBlendLanes& lanes, Form form, YColorOp op, const Inputs& in,
              uint32_t* pixels)
{
    const int32_t count = int32_t(in.target.size());
    const auto* source = reinterpret_cast<const uint32_t*>(in.source.data());
    const uint32_t colour = YColorBits(in.colour);
    switch (form)
    {
    case Form::Weight:
        lanes.weight(int32_t(op), pixels, count, colour, in.weight);
        break;
    case Form::Coverage:
        lanes.coverage(int32_t(op), pixels, 0, in.coverage.data(),
                       in.visits.empty() ? nullptr : in.visits.data(), 0, count, 1, colour,
                       in.flip);
        break;
    case Form::Source:
        lanes.source(int32_t(op), pixels, source, count, in.colour.alpha);
        break;
    case Form::Stretch:
    {
        const YPixelStretchRow row{source,          source + in.sourceWidth,
                                   in.cells.data(), in.weights.data(),
                                   in.row.weight,   in.row.mixes};
        lanes.stretch(int32_t(op), pixels, row, count, in.colour.alpha);
        break;
    }
    }
}

// The scalar rule's pixels against the lanes' at every level.
void ExpectLanesMatch(Form form, YColorOp op, const Inputs& in, unsigned offset = 0)
{
    const std::vector<YColor> expected = Expected(form, op, in);
    const size_t bytes = in.target.size() * 4;
    YVecForEachLevel(
        [&](int level)
        {
            YVecGuardedBuffer pixels(bytes, offset);
            pixels.Assign(in.target.data(), bytes);
            RunLanes(YPixelBlendLevels[level], form, op, in, pixels.As<uint32_t>());
            EXPECT_TRUE(pixels.CheckGuards());
            EXPECT_TRUE(YVecSameBytes(expected.data(), pixels.Data(), pixels.Size()));
        });
}

TEST(YPixelBlendLanes, EveryFormOfEveryOperationMatchesTheScalarRuleAtEveryLevel)
{
    Draws draws(53);
    for (const FormCase& form : Forms)
    {
        for (YColorOp op : DrawingModes)
        {
            if (!HasLanes(op))
                continue;
            for (int count = 4; count <= 68; count += 4)
            {
                SCOPED_TRACE(std::string(form.name) + ", " + ModeName(op) + ", " +
                             std::to_string(count) + " pixels");
                const Inputs in = Draw(draws, count);
                ExpectLanesMatch(form.form, op, in, unsigned(draws.Int(0, 3)) * 4);
            }
        }
    }
}

// A row read past its last pixel would stop the test: the target row, and
// the source row beside it, end where an inaccessible page begins.
TEST(YPixelBlendLanes, RowsAreReadNoFurtherThanTheirLastPixel)
{
    Draws draws(77);
    for (const FormCase& form : Forms)
    {
        if (form.form != Form::Weight && form.form != Form::Source)
            continue;
        for (YColorOp op : DrawingModes)
        {
            if (!HasLanes(op))
                continue;
            for (int count : {4, 8, 12, 16, 20, 24, 28, 36, 68})
            {
                SCOPED_TRACE(std::string(form.name) + ", " + ModeName(op) + ", " +
                             std::to_string(count) + " pixels");
                Inputs in = Draw(draws, count);
                in.source.resize(size_t(count));
                const std::vector<YColor> expected = Expected(form.form, op, in);
                const size_t bytes = size_t(count) * 4;
                YVecForEachLevel(
                    [&](int level)
                    {
                        TestGuardedBytes pixels(bytes);
                        TestGuardedBytes source(bytes);
                        ASSERT_NE(pixels.Data(), nullptr);
                        ASSERT_NE(source.Data(), nullptr);
                        std::memcpy(pixels.Data(), in.target.data(), bytes);
                        std::memcpy(source.Data(), in.source.data(), bytes);
                        auto* row = reinterpret_cast<uint32_t*>(pixels.Data());
                        const YPixelBlendLanes& lanes = YPixelBlendLevels[level];
                        if (form.form == Form::Weight)
                            lanes.weight(int32_t(op), row, count, YColorBits(in.colour), in.weight);
                        else
                            lanes.source(int32_t(op), row,
                                         reinterpret_cast<const uint32_t*>(source.Data()), count,
                                         in.colour.alpha);
                        EXPECT_TRUE(YVecSameBytes(expected.data(), pixels.Data(), bytes));
                    });
            }
        }
    }
}

// The rules that divide or clamp per channel, where each channel's result
// depends on its target byte, its colour byte and the weight alone.
constexpr YColorOp ChannelRules[] = {YColorOp::IncContrast, YColorOp::DecContrast,
                                     YColorOp::LightenByContrast, YColorOp::DarkenByContrast};

constexpr unsigned DirectedRoundings[] = {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO};

// The caller's rounding mode while it lives.
class Rounding
{
public:
    explicit Rounding(unsigned mode) : before_(_mm_getcsr()) { _MM_SET_ROUNDING_MODE(mode); }
    ~Rounding() { _mm_setcsr(before_); }
    Rounding(const Rounding&) = delete;
    Rounding& operator=(const Rounding&) = delete;

private:
    unsigned before_;
};

// Weights where the reciprocals and the guards against a zero span change,
// and two between.
constexpr uint8_t EdgeWeights[] = {0, 1, 127, 200, 254, 255};

// The three channels of pixel i take the bytes i, i + 85 and i + 170 (of 256).
YColor Spread(int i, uint8_t alpha)
{
    return YColor{uint8_t(i), uint8_t(i + 85), uint8_t(i + 170), alpha};
}

// Sweeps (t, c) for one weight in each form: every target byte against
// every colour byte in every channel.
struct ChannelSweep
{
    const char* name;
    Form form;
    // The drawing's alpha for the coverage and source forms: an opaque one
    // lets a weight reach 255.
    uint8_t alpha;
};

constexpr ChannelSweep ChannelSweeps[] = {
    {"one colour at one weight", Form::Weight, 255},
    {"one colour of alpha 255 through coverage", Form::Coverage, 255},
    {"one colour of alpha 200 through coverage", Form::Coverage, 200},
    {"opaque source pixels", Form::Source, 255},
    {"source pixels under alpha 200", Form::Source, 200},
};

TEST(YPixelBlendLanes, ChannelRulesMatchTheScalarRuleOnEveryTargetAndColourByte)
{
    for (const ChannelSweep& sweep : ChannelSweeps)
    {
        for (YColorOp op : ChannelRules)
        {
            for (uint8_t w : EdgeWeights)
            {
                SCOPED_TRACE(std::string(sweep.name) + ", " + ModeName(op) + ", weight " +
                             std::to_string(w));
                if (sweep.form == Form::Weight)
                {
                    // One call per colour; its channels take three colour
                    // bytes, its 256 pixels every target byte.
                    for (int c = 0; c < 256; c += 3)
                    {
                        Inputs in;
                        for (int i = 0; i < 256; ++i)
                            in.target.push_back(Spread(i, uint8_t(i)));
                        in.colour = YColor{uint8_t(c), uint8_t(std::min(c + 1, 255)),
                                           uint8_t(std::min(c + 2, 255)), 255};
                        in.weight = w;
                        ExpectLanesMatch(sweep.form, op, in);
                    }
                    continue;
                }
                // Pixel i pairs target bytes i and colour bytes i >> 8; the
                // coverage form's colour is fixed, so its colour bytes come
                // from one call per colour (86 of them run every byte through
                // the three channels), and coverage bytes about w set the
                // weights.
                Inputs in;
                if (sweep.form == Form::Source)
                {
                    // Channel k of pixel i takes pair 3 * i + k of the 65536
                    // (target byte, source byte) pairs.
                    auto pair = [](int p, int shift)
                    { return uint8_t(std::min(p, 65535) >> shift); };
                    for (int i = 0; i < 21848; i += 1)
                    {
                        const int p = 3 * i;
                        in.target.push_back(
                            YColor{pair(p, 0), pair(p + 1, 0), pair(p + 2, 0), uint8_t(i)});
                        in.source.push_back(YColor{pair(p, 8), pair(p + 1, 8), pair(p + 2, 8), w});
                    }
                    in.colour = YColor{0, 0, 0, sweep.alpha};
                    ExpectLanesMatch(sweep.form, op, in);
                    // Their quotients from pixel to pixel are taken in single
                    // precision, which must hold in whatever rounding the
                    // caller has set.
                    if (op == YColorOp::LightenByContrast || op == YColorOp::DarkenByContrast)
                    {
                        for (unsigned rounding : DirectedRoundings)
                        {
                            SCOPED_TRACE("MXCSR rounding bits " + std::to_string(rounding));
                            const Rounding set(rounding);
                            ExpectLanesMatch(sweep.form, op, in);
                        }
                    }
                    continue;
                }
                for (int c = 0; c < 86; ++c)
                {
                    Inputs one;
                    for (int i = 0; i < 256; ++i)
                    {
                        one.target.push_back(Spread(i, uint8_t(i)));
                        one.coverage.push_back(uint8_t(std::clamp(int(w) + (i & 3) - 1, 0, 255)));
                    }
                    one.colour = Spread(c, sweep.alpha);
                    ExpectLanesMatch(sweep.form, op, one);
                }
            }
        }
    }
}

// At one colour and weight a row takes its own constants from the colour and
// the weight (below 128 and from 128 on they take different products), so
// the one-weight form runs every weight against every colour byte in every
// channel (channel k of colour c takes c + 85 * k) and every target byte,
// the last four pixels of the row on their own. Modulate's row keeps each
// target's alpha by its weights alone, so it is swept beside them.
constexpr YColorOp OneWeightRules[] = {YColorOp::Modulate, YColorOp::IncContrast,
                                       YColorOp::DecContrast, YColorOp::LightenByContrast,
                                       YColorOp::DarkenByContrast};

TEST(YPixelBlendLanes, ChannelRulesAtOneWeightMatchTheScalarRuleOnEveryWeightAndByte)
{
    Inputs in;
    for (int i = 0; i < 260; ++i)
        in.target.push_back(Spread(i, uint8_t(255 - i)));
    for (YColorOp op : OneWeightRules)
    {
        for (int w = 0; w < 256; ++w)
        {
            SCOPED_TRACE(ModeName(op) + ", weight " + std::to_string(w));
            in.weight = uint32_t(w);
            for (int c = 0; c < 256; ++c)
            {
                in.colour = Spread(c, uint8_t(c));
                ExpectLanesMatch(Form::Weight, op, in);
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Lighten and Darken move the brightest channel b by g = ((Brightest(c) + 1)
// * w) >> 8 or ((256 - Brightest(c)) * w) >> 8, which at w = 255 is
// Brightest(c) or 255 - Brightest(c): one call per colour runs every b (in
// each channel, the others at 0, 1, b / 3, b / 2 and b - 1) against every g,
// the black pixel among them. The quotients hold in every rounding the caller
// may have set, and the kernels leave the caller's MXCSR as it is.
struct BrightestSweep
{
    const char* name;
    unsigned rounding;
};

constexpr BrightestSweep BrightestSweeps[] = {
    {"rounding to nearest", _MM_ROUND_NEAREST},
    {"rounding down", _MM_ROUND_DOWN},
    {"rounding up", _MM_ROUND_UP},
    {"rounding toward zero", _MM_ROUND_TOWARD_ZERO},
};

TEST(YPixelBlendLanes, LightenAndDarkenMatchTheScalarRuleOnEveryBrightestChannel)
{
    std::vector<YColor> target;
    for (int b = 0; b < 256; ++b)
    {
        const uint8_t low = uint8_t(std::max(b - 1, 0));
        const uint8_t b8 = uint8_t(b);
        for (YColor t : {YColor{1, b8, low, 9}, YColor{uint8_t(b / 2), uint8_t(b / 3), b8, 9},
                         YColor{b8, low, 0, 9}})
            target.push_back(
                YColor{std::min(t.blue, b8), std::min(t.green, b8), std::min(t.red, b8), t.alpha});
    }
    for (const BrightestSweep& sweep : BrightestSweeps)
    {
        for (YColorOp op : {YColorOp::Lighten, YColorOp::Darken})
        {
            for (const FormCase& form : Forms)
            {
                // The coverage and source forms share their quotients, and
                // the one-weight form has its own: the other roundings run
                // through the source and one-weight forms.
                if (form.form == Form::Stretch ||
                    (sweep.rounding != _MM_ROUND_NEAREST && form.form == Form::Coverage))
                    continue;
                SCOPED_TRACE(std::string(sweep.name) + ", " + ModeName(op) + ", " + form.name);
                for (int brightest = 0; brightest < 256; brightest += 1)
                {
                    Inputs in;
                    in.target = target;
                    in.colour = YColor{uint8_t(brightest), 0, uint8_t(brightest / 2), 255};
                    in.weight = 255;
                    in.coverage.assign(target.size(), 255);
                    in.source.assign(target.size(), in.colour);
                    const std::vector<YColor> expected = Expected(form.form, op, in);
                    YVecForEachLevel(
                        [&](int level)
                        {
                            std::vector<YColor> pixels = in.target;
                            unsigned caller = 0;
                            unsigned after = 0;
                            {
                                const Rounding set(sweep.rounding);
                                caller = _mm_getcsr();
                                RunLanes(YPixelBlendLevels[level], form.form, op, in,
                                         reinterpret_cast<uint32_t*>(pixels.data()));
                                after = _mm_getcsr();
                            }
                            EXPECT_EQ(caller & ~0x3Fu, after & ~0x3Fu) << "the caller's MXCSR";
                            EXPECT_TRUE(
                                YVecSameBytes(expected.data(), pixels.data(), pixels.size() * 4));
                        });
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}
} // namespace
