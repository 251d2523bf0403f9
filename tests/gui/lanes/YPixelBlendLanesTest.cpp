// The vector kernels of the colour operations, every level the processor has,
// against the scalar rules (YApplyColorOp) on the same pixels: each form, each
// operation with lanes, every count of whole groups up to 68 pixels, rows at
// every 4-byte offset from a 16-byte boundary, bytes biased toward the values
// where the rules turn (0, 1, 127, 128, 254, 255).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gui/kernels/YBlendRows.h"
#include "gui/kernels/YPixelKernel.h"
#include "tests/gui/RendererTestSupport.h"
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
                const std::vector<YColor> expected = Expected(form.form, op, in);
                const unsigned offset = unsigned(draws.Int(0, 3)) * 4;
                YVecForEachLevel(
                    [&](int level)
                    {
                        YVecGuardedBuffer pixels(size_t(count) * 4, offset);
                        pixels.Assign(in.target.data(), size_t(count) * 4);
                        RunLanes(YPixelBlendLevels[level], form.form, op, in,
                                 pixels.As<uint32_t>());
                        EXPECT_TRUE(pixels.CheckGuards());
                        EXPECT_TRUE(YVecSameBytes(expected.data(), pixels.Data(), pixels.Size()));
                    });
            }
        }
    }
}
} // namespace
