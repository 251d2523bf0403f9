/*
 * Computes the waveform tables from formulas and hands out pointers into them. Both pointer
 * getters go through Build, whose once flag lets a single thread run BuildAll while others wait,
 * so no caller gets a half-filled row. Many basic shapes come from a quarter wave mirrored into a
 * full period; many step shapes come as a curve and its reversal, which makes the order inside
 * BuildStepShapes matter.
 */
#include "dsp/generator/YSignalGeneratorShapes.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace
{

using namespace YSignalGeneratorShapes;

float s_basic[BasicShapeCount][PeriodLength];
float s_steps[StepShapeCount][StepShapeLength];
std::once_flag s_built;

// Indexed by step type, in the row order of s_steps. Names repeat: types 21 to 24 and 25 to 28 are
// both "Wobble 1" to "Wobble 4" with different exponents, so a name does not identify a type.
const char* const s_stepNames[StepShapeCount] = {
    "Default",         "Linear up",        "Linear down",      "Sqr up",
    "Sqr down",        "4th up",           "4th down",         "SqrRoot up",
    "SqrRoot down",    "1/4th up",         "1/4th down",       "Sine up",
    "Sine down",       "Step left smooth", "Step right smooth", "Step left",
    "Step right",      "Saw",              "Saw down",         "Sine saw",
    "Sine saw down",   "Wobble 1",         "Wobble 2",         "Wobble 3",
    "Wobble 4",        "Wobble 1",         "Wobble 2",         "Wobble 3",
    "Wobble 4",        "Wobble 1 mirror",  "Wobble 2 mirror",  "Wobble 3 mirror",
    "Wobble 4 mirror", "Wobble 1 mirror",  "Wobble 2 mirror",  "Wobble 3 mirror",
    "Wobble 4 mirror",
};

constexpr double Pi = std::numbers::pi;

// A symmetric period from a quarter wave q(0..2048) with q(0) = 0, q(2048) = 1.
template <typename Quarter> void MirroredQuarter(float* t, Quarter q)
{
    // The loop starts at 1 and never reaches these two zero crossings. For the linear quarter, i =
    // 1024 puts 0.5 at 1024 and 3072, and -0.5 at 5120 and 7168.
    t[0] = 0.0f;
    t[4096] = 0.0f;
    for (int32_t i = 1; i <= 2048; ++i)
    {
        const float v = static_cast<float>(q(i));
        t[i] = v;
        t[4096 - i] = v;
        t[4096 + i] = -v;
        t[8192 - i] = -v;
    }
}

// Rises from 0 at i = 0 to 1 at i = 2048, as MirroredQuarter requires. Powers of it keep both ends
// and change the curve between.
double SineQuarter(int32_t i) { return std::sin(Pi * i / 4096.0); }

// Passes f both the angle and the sample index, so that shapes without a sine, such as the ramps,
// can use the index alone.
template <typename F> void Sines(float* t, F f)
{
    for (int32_t n = 0; n < PeriodLength; ++n)
    {
        t[n] = static_cast<float>(f(2.0 * Pi * n / PeriodLength, n));
    }
}

void BuildBasicShapes()
{
    MirroredQuarter(s_basic[0], [](int32_t i) { return std::pow(i / 2048.0, 4.0); });
    MirroredQuarter(s_basic[1], [](int32_t i) { return i / 2048.0; });
    MirroredQuarter(s_basic[2], [](int32_t i) { return std::pow(SineQuarter(i), 8.0); });
    MirroredQuarter(s_basic[3], [](int32_t i) { return std::pow(SineQuarter(i), 4.0); });
    MirroredQuarter(s_basic[4], [](int32_t i) { return std::pow(SineQuarter(i), 2.0); });
    MirroredQuarter(s_basic[5], [](int32_t i) { return SineQuarter(i); });
    const auto harmonics = [](double th) {
        return 0.5 * std::sin(th) + 0.3 * std::sin(2 * th) + 0.1 * std::sin(4 * th);
    };
    Sines(s_basic[6], [&](double th, int32_t) { return harmonics(th); });
    Sines(s_basic[7], [&](double th, int32_t) {
        return harmonics(th) + 0.05 * std::sin(8 * th) + 0.02 * std::sin(16 * th);
    });
    Sines(s_basic[8], [](double th, int32_t) {
        return 0.3 * std::sin(th) + 0.2 * std::sin(1.1 * th) + 0.2 * std::sin(1.2 * th) +
               0.2 * std::sin(1.3 * th) + 0.1 * std::sin(1.4 * th);
    });
    // The inharmonic partials do not close the period: fade both ends.
    for (int32_t j = 0; j < 1024; ++j)
    {
        // Runs from 0 to exactly 1 at j = 1023, so both ends of the period reach 0 and the fade
        // joins the untouched middle without a jump.
        const double fade = j / 1023.0;
        s_basic[8][j] = static_cast<float>(s_basic[8][j] * fade);
        s_basic[8][8191 - j] = static_cast<float>(s_basic[8][8191 - j] * fade);
    }
    MirroredQuarter(s_basic[9], [](int32_t i) { return std::sqrt(SineQuarter(i)); });
    MirroredQuarter(s_basic[10], [](int32_t i) { return std::pow(SineQuarter(i), 0.2); });

    float* const rect = s_basic[11];
    for (int32_t n = 0; n < PeriodLength; ++n)
    {
        rect[n] = n < 4096 ? 1.0f : -1.0f;
    }
    // Replaces the hard edges with 16-sample ramps, j / 15 from 0 to 1, at both ends of each half,
    // so the wave passes through 0 at the middle and where the period repeats.
    for (int32_t j = 0; j < 16; ++j)
    {
        const float v = static_cast<float>(j * 0.06666666666666667);
        rect[j] = v;
        rect[4095 - j] = v;
        rect[4096 + j] = -v;
        rect[8191 - j] = -v;
    }
    // Falls from 1 to 1/8192 over the period; the next shape falls twice as fast, to about
    // -0.9998.
    Sines(s_basic[12], [](double, int32_t n) { return 1.0 - n * 0x1p-13; });
    Sines(s_basic[13], [](double, int32_t n) { return 1.0 - n * 0x1p-12; });

    // Starting from a fixed 0 makes the noise the same in every run. The first step gives x =
    // 2531011, whose upper bits are 38, so the first sample is about -0.9977.
    uint32_t x = 0;
    for (float& v : s_basic[14])
    {
        x = x * 214013u + 2531011u;
        v = static_cast<float>(((x >> 16) & 0x7FFF) * 2.0 / 32767.0 - 1.0);
    }
    uint32_t c = 0;
    for (float& v : s_basic[15])
    {
        // The remainder 0..999999 maps to -1..0.999998. c relies on unsigned wrap-around.
        v = static_cast<float>(((c ^ 0xCCDD1122u) % 1000000u) * 2e-6 - 1.0);
        c += 0x4246859Au;
    }
}

// Dividing by 1023, not 1024, lets x reach exactly 1 on the last sample.
template <typename F> void Step(int32_t type, F f)
{
    for (int32_t j = 0; j < StepShapeLength; ++j)
    {
        s_steps[type][j] = static_cast<float>(f(j / 1023.0, j));
    }
}

// Row of must already be filled, otherwise zeros are copied.
void Reverse(int32_t type, int32_t of)
{
    for (int32_t j = 0; j < StepShapeLength; ++j)
    {
        s_steps[type][j] = s_steps[of][StepShapeLength - 1 - j];
    }
}

// frac(m x)^e x (0.8 + 0.2 x), or x^e for m = 1.
double Wobble(int32_t m, double e, double x, int32_t j)
{
    // Without this case the last sample would be fmod(1, 1) = 0 instead of 1.
    if (m == 1)
    {
        return std::pow(x, e);
    }
    return std::pow(std::fmod(m * j / 1023.0, 1.0), e) * (0.8 + 0.2 * x);
}

void BuildStepShapes()
{
    Step(0, [](double, int32_t) { return 1.0; });
    Step(1, [](double x, int32_t) { return x; });
    Reverse(2, 1);
    Step(3, [](double x, int32_t) { return x * x; });
    Reverse(4, 3);
    Step(5, [](double x, int32_t) { return std::pow(x, 4.0); });
    Reverse(6, 5);
    Step(7, [](double x, int32_t) { return std::sqrt(x); });
    Reverse(8, 7);
    Step(9, [](double x, int32_t) { return std::pow(x, 0.25); });
    Reverse(10, 9);
    Step(11, [](double x, int32_t) { return 0.5 * std::sin(Pi * x - Pi / 2) + 0.5; });
    Reverse(12, 11);
    Step(13, [](double x, int32_t) { return std::pow(0.5 * std::cos(Pi * x - Pi / 2) + 0.5, 8.0); });
    Reverse(14, 13);
    Step(15, [](double, int32_t j) { return j < 512 ? 0.0 : 1.0; });
    Reverse(16, 15);
    Step(17, [](double x, int32_t) { return 1.0 - std::fabs(2 * x - 1); });
    Step(18, [](double x, int32_t) { return std::fabs(2 * x - 1); });
    Step(19, [](double x, int32_t) { return 0.5 * std::sin(2 * Pi * x - Pi / 2) + 0.5; });
    Step(20, [](double x, int32_t) { return 1.0 - (0.5 * std::sin(2 * Pi * x - Pi / 2) + 0.5); });
    // Fills types 21 to 24 with an exponent that bends each rise below a straight line; the next
    // loop fills 25 to 28 with 0.625, which bends it above.
    for (int32_t m = 1; m <= 4; ++m)
    {
        Step(20 + m, [m](double x, int32_t j) { return Wobble(m, 1.6, x, j); });
    }
    for (int32_t m = 1; m <= 4; ++m)
    {
        Step(24 + m, [m](double x, int32_t j) { return Wobble(m, 0.625, x, j); });
    }
    // Has to follow both loops above: types 29 to 36 are reversals of 21 to 28.
    for (int32_t k = 0; k < 8; ++k)
    {
        Reverse(29 + k, 21 + k);
    }
}

void BuildAll()
{
    BuildBasicShapes();
    BuildStepShapes();
}

} // namespace

void YSignalGeneratorShapes::Build()
{
    std::call_once(s_built, BuildAll);
}

// position indexes the table directly and must be within 0..15. The pointer refers to static
// storage, so the caller does not free it.
const float* YSignalGeneratorShapes::BasicShape(int32_t position)
{
    Build();
    return s_basic[position];
}

const float* YSignalGeneratorShapes::StepShape(int32_t type)
{
    Build();
    return s_steps[type];
}

const char* YSignalGeneratorShapes::StepShapeName(int32_t type) noexcept
{
    return type >= 0 && type < StepShapeCount ? s_stepNames[type] : "";
}
