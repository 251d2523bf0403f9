/*
 * Compares generated signal windows with formulas evaluated in long double, and fixes the table
 * sizes, the stored sums and the state left by a failed Generate. One table of cases gives most
 * tests their types, names, formulas and tolerances, so a new window type is added there. A window
 * is filled by Generate from a length, a type and a flag for complementary halves; the Kaiser
 * attenuation is set before that call. The Bessel function behind the Kaiser shape is checked
 * separately at the end.
 */
#include "dsp/spectral/YSignalWindow.h"

#include "foundation/YException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr long double Pi = std::numbers::pi_v<long double>;

// The published forms of the windows, n = 0 .. N - 1, written out here.
struct WindowCase
{
    YSignalWindowType type;
    // More than a trace label: TypesAreNumberedAsTheirStoredNames looks the type up by this text,
    // so it must match the stored name exactly.
    std::string name;
    std::function<long double(long double n, long double N)> formula;
    // Hann, Blackman and Bartlett come from the vector library, whose levels round differently.
    double tolerance;
};

// Works out to 0.1102 * 161.3 = 17.77526, the beta for 170 dB. The formula tests never set an
// attenuation, so they rely on 170 being the default of a new window.
const double KaiserBeta = 0.1102 * (170.0 - 8.7);

// Most of the formulas divide by N - 1, so they hold only from length 2 up; a length of 1 is
// covered by KnownCoefficients.
std::vector<WindowCase> WindowCases()
{
    return {
        {YSignalWindowRectangular, "Rectangular", [](long double, long double) { return 1.0L; },
         0.0},
        {YSignalWindowHamming, "Hamming",
         [](long double n, long double N)
         { return 0.53836L - 0.46164L * std::cos(2 * Pi * n / (N - 1)); },
         1e-7},
        {YSignalWindowHann, "Hann",
         [](long double n, long double N) { return 0.5L * (1 - std::cos(2 * Pi * n / (N - 1))); },
         1e-6},
        {YSignalWindowBlackman, "Blackman",
         [](long double n, long double N) {
             return 0.42L - 0.5L * std::cos(2 * Pi * n / (N - 1)) +
                    0.08L * std::cos(4 * Pi * n / (N - 1));
         },
         1e-6},
        {YSignalWindowCosine, "Cosine",
         [](long double n, long double N) { return std::sin(Pi * n / (N - 1)); }, 1e-7},
        // The system's Lanczos: the sinc argument runs over -1..1 radians, not -pi..pi.
        {YSignalWindowLanczos, "Lanczos",
         [](long double n, long double N)
         {
             const long double x = 2 * n / (N - 1) - 1;
             // For N = 5 the arguments are -1, -0.5, 0, 0.5 and 1. The middle one would be 0/0, so
             // the limit 1 is given directly.
             return x == 0 ? 1.0L : std::sin(x) / x;
         },
         1e-7},
        {YSignalWindowBartlett, "Bartlett",
         [](long double n, long double N) { return 1 - std::abs(2 * n / (N - 1) - 1); }, 1e-6},
        {YSignalWindowGauss, "Gauss",
         [](long double n, long double N)
         {
             const long double h = (N - 1) / 2;
             // The deviation is 0.4 of the half width. For N = 9, h is 4 and the deviation 1.6, so
             // the ends lie at u = -2.5 and 2.5 with the value exp(-3.125).
             const long double u = (n - h) / (0.4L * h);
             return std::exp(-0.5L * u * u);
         },
         1e-7},
        // Centred on N / 2 with N in the normalisation (not (N - 1) / 2 and N - 1).
        {YSignalWindowKaiser, "Kaiser",
         [](long double n, long double N)
         {
             // For N = 4, r runs -1, -0.5, 0, 0.5: the peak is at n = 2 and the low end value
             // appears only at the start. As r stays within -1..1, the square root below never
             // gets a negative argument.
             const double r = double(2 * (n - N / 2) / N);
             return (long double)(std::cyl_bessel_i(0.0, KaiserBeta * std::sqrt(1.0 - r * r)) /
                                  std::cyl_bessel_i(0.0, KaiserBeta));
         },
         1e-7},
    };
}

TEST(YSignalWindow, MatchesThePublishedFormulas)
{
    for (const WindowCase& c : WindowCases())
    {
        // Odd lengths put a sample on the centre of the symmetric shapes, even lengths straddle
        // it. Length 2 is left out because some types depart from their formula there, as
        // ShortVectorWindowsStayRectangular shows.
        for (int32_t length : {3, 5, 8, 1024})
        {
            SCOPED_TRACE(c.name + " N=" + std::to_string(length));
            YSignalWindow window;
            window.Generate(length, c.type, false);
            ASSERT_EQ(window.Length(), length);
            EXPECT_EQ(window.Type(), c.type);
            EXPECT_EQ(window.RequestedLength(), length);
            long double sum = 0, squares = 0;
            for (int32_t n = 0; n < length; ++n)
            {
                const long double want = c.formula(n, length);
                // The relative part, 6e-8, is about half a float rounding step; it is all the room
                // the rectangular window gets, its own tolerance being 0.
                ASSERT_NEAR(window.Coefficients()[n], double(want), c.tolerance + 6e-8 * want)
                    << "n=" << n;
                sum += want;
                squares += want * want;
            }
            EXPECT_NEAR(window.Sum(), double(sum), 1e-5 * double(sum));
            EXPECT_NEAR(window.SumOfSquares(), double(squares), 1e-5 * double(squares) + 1e-12);
        }
    }
}

TEST(YSignalWindow, SumIsTheSumOfItsCoefficients)
{
    for (const WindowCase& c : WindowCases())
    {
        SCOPED_TRACE(c.name);
        YSignalWindow window;
        // A length of 1000 sits in a table of 1024, so a sum that ran over the whole capacity
        // instead of the length could be caught here.
        window.Generate(1000, c.type, false);
        long double sum = 0;
        for (int32_t n = 0; n < 1000; ++n)
        {
            // Adds the stored floats rather than the formula's values, which ties Sum to the table
            // the callers actually read.
            sum += window.Coefficients()[n];
        }
        EXPECT_NEAR(window.Sum(), double(sum), 1e-5 * double(sum));
    }
}

// The cases the window's owners depend on: Hamming's ends, Lanczos's near-flat shape, the
// Gaussian's ends and the two branches of Kaiser's beta.
TEST(YSignalWindow, KnownCoefficients)
{
    struct Known
    {
        std::string name;
        YSignalWindowType type;
        int32_t length;
        // Matters to the Kaiser rows only; the other rows carry the default 170.
        double attenuation;
        std::vector<double> want;
    };
    const double s1 = std::sin(1.0);
    const double g = std::exp(-3.125);
    const double i0 = std::cyl_bessel_i(0.0, 17.77526);
    // Hamming 5 takes the cosine at 0, 1/4 and 1/2 turn: 0.53836 - 0.46164 = 0.07672, then
    // 0.53836, then 1. At length 1 the N - 1 of the formulas would be 0, and a single coefficient
    // of 1 is expected instead.
    const std::vector<Known> cases = {
        {"Hamming 5", YSignalWindowHamming, 5, 170, {0.07672, 0.53836, 1.0, 0.53836, 0.07672}},
        {"Lanczos 3", YSignalWindowLanczos, 3, 170, {s1, 1.0, s1}},
        {"Gauss 9",
         YSignalWindowGauss,
         9,
         170,
         {g, std::exp(-0.5 * std::pow(3 / 1.6, 2)), std::exp(-0.5 * std::pow(2 / 1.6, 2)),
          std::exp(-0.5 * std::pow(1 / 1.6, 2)), 1.0, std::exp(-0.5 * std::pow(1 / 1.6, 2)),
          std::exp(-0.5 * std::pow(2 / 1.6, 2)), std::exp(-0.5 * std::pow(3 / 1.6, 2)), g}},
        {"Hamming 1", YSignalWindowHamming, 1, 170, {1.0}},
        {"Gauss 1", YSignalWindowGauss, 1, 170, {1.0}},
        {"Kaiser 19.9 dB is flat", YSignalWindowKaiser, 6, 19.9, {1, 1, 1, 1, 1, 1}},
        {"Kaiser 170 dB starts at 1/I0(beta)",
         YSignalWindowKaiser,
         4,
         170,
         {1 / i0, std::cyl_bessel_i(0.0, 17.77526 * std::sqrt(0.75)) / i0, 1.0,
          std::cyl_bessel_i(0.0, 17.77526 * std::sqrt(0.75)) / i0}},
    };
    for (const Known& c : cases)
    {
        SCOPED_TRACE(c.name);
        YSignalWindow window;
        window.SetKaiserAttenuation(c.attenuation);
        window.Generate(c.length, c.type, false);
        ASSERT_EQ(window.Length(), c.length);
        for (int32_t n = 0; n < c.length; ++n)
        {
            // The tolerance is purely relative, so a row with an expected value of 0 would demand
            // an exact match.
            EXPECT_NEAR(window.Coefficients()[n], c.want[n], 2e-6 * c.want[n]) << "n=" << n;
        }
    }
    YSignalWindow lanczos;
    lanczos.Generate(3, YSignalWindowLanczos, false);
    EXPECT_EQ(lanczos.Coefficients()[1], 1.0f);
}

TEST(YSignalWindow, ComplementaryHalvesAddUpToExactlyOne)
{
    for (const WindowCase& c : WindowCases())
    {
        for (int32_t length : {3, 5, 8, 1024})
        {
            SCOPED_TRACE(c.name + " N=" + std::to_string(length));
            YSignalWindow plain;
            plain.Generate(length, c.type, false);
            YSignalWindow window;
            window.Generate(length, c.type, true);
            // Rounds down: for length 5 the pairs are 0 with 2 and 1 with 3, and the last
            // coefficient has no partner.
            const int32_t half = length / 2;
            for (int32_t i = 0; i < half; ++i)
            {
                ASSERT_EQ(window.Coefficients()[i] + window.Coefficients()[i + half], 1.0f)
                    << "i=" << i;
            }
            for (int32_t i = half; i < length; ++i)
            {
                // The upper part must equal the plain window bit for bit, so only the lower half
                // is altered to make the pairs add up.
                ASSERT_EQ(window.Coefficients()[i], plain.Coefficients()[i]) << "i=" << i;
            }
        }
    }
}

TEST(YSignalWindow, TableSizeFollowsTheLength)
{
    struct Step
    {
        int32_t length;
        int32_t capacity;
    };
    // Capacity is the next power of two at or above the length, and it follows the length down as
    // well as up: 4096 then 100 ends at 128. A length of 0 or less releases the table.
    const std::vector<std::vector<Step>> sequences = {
        {{4096, 4096}, {100, 128}},
        {{100, 128}, {4096, 4096}},
        {{100, 128}, {120, 128}},
        {{3, 4}},
        {{2, 2}},
        {{1, 1}},
        {{1000, 1024}, {0, 0}},
        {{5, 8}, {-3, 0}},
    };
    YSignalWindow huge;
    // The next power of two above this length is 1 << 31, which an int32_t cannot hold; the call
    // throws and allocates nothing.
    EXPECT_THROW(huge.Generate((1 << 30) + 1, YSignalWindowRectangular, false), YException);
    EXPECT_EQ(huge.Capacity(), 0);
    for (const auto& steps : sequences)
    {
        YSignalWindow window;
        for (const Step& step : steps)
        {
            SCOPED_TRACE("length " + std::to_string(step.length));
            window.Generate(step.length, YSignalWindowHann, false);
            EXPECT_EQ(window.Capacity(), step.capacity);
            // Length is clamped at 0 while RequestedLength keeps the value as given, so -3 reads
            // back as 0 and -3.
            EXPECT_EQ(window.Length(), std::max(step.length, 0));
            EXPECT_EQ(window.RequestedLength(), step.length);
            if (step.length < 1)
            {
                EXPECT_EQ(window.Coefficients(), nullptr);
                EXPECT_EQ(window.Sum(), 0.0f);
                EXPECT_EQ(window.SumOfSquares(), 0.0f);
            }
        }
    }
}

TEST(YSignalWindow, ShortVectorWindowsStayRectangular)
{
    // At length 2 both samples are end points, where these three formulas give 0 (Blackman: 0.42 -
    // 0.5 + 0.08). The expected window is all ones, so its sum is 2 and not 0.
    for (YSignalWindowType type : {YSignalWindowHann, YSignalWindowBlackman, YSignalWindowBartlett})
    {
        YSignalWindow window;
        window.Generate(2, type, false);
        EXPECT_EQ(window.Coefficients()[0], 1.0f);
        EXPECT_EQ(window.Coefficients()[1], 1.0f);
        EXPECT_EQ(window.Sum(), 2.0f);
    }
}

TEST(YSignalWindow, UnknownTypeThrowsAfterStoringTypeAndLength)
{
    for (int32_t type : {9, -1, 1000})
    {
        SCOPED_TRACE(type);
        YSignalWindow window;
        window.Generate(16, YSignalWindowHann, false);
        // Taken from the valid Hann window, to show below that the failed call leaves this value
        // alone.
        const float squares = window.SumOfSquares();
        try
        {
            window.Generate(40, static_cast<YSignalWindowType>(type), false);
            FAIL() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(e.GetMessage(), "Unknown signal window type.");
            EXPECT_EQ(e.GetCode(), 0);
        }
        EXPECT_EQ(int32_t(window.Type()), type);
        EXPECT_EQ(window.RequestedLength(), 40);
        EXPECT_EQ(window.Length(), 40);
        EXPECT_EQ(window.Capacity(), 64);
        // After the throw the new length, type and table size are in place, but Sum is 0 and
        // SumOfSquares still belongs to the 16-point window. The object needs another successful
        // Generate before its figures agree.
        EXPECT_EQ(window.Sum(), 0.0f);
        EXPECT_EQ(window.SumOfSquares(), squares);
    }
}

// Settings store the type by name, so the members must keep the name table's numbering.
TEST(YSignalWindow, TypesAreNumberedAsTheirStoredNames)
{
    for (const WindowCase& c : WindowCases())
    {
        const YString name = YString::FromAnsi(c.name.c_str());
        // Checked in both directions, since saving turns the type into text and loading parses it
        // back.
        EXPECT_TRUE(YGetEnumText<YSignalWindowType>(c.type) == name) << c.name;
        EXPECT_EQ(YEnumNames<YSignalWindowType>::Parse(name), c.type);
    }
}

TEST(YSignalWindow, NewWindowIsAnEmptyHann)
{
    YSignalWindow window;
    EXPECT_EQ(window.Capacity(), 0);
    EXPECT_EQ(window.Length(), 0);
    EXPECT_EQ(window.Type(), YSignalWindowHann);
    EXPECT_EQ(window.RequestedLength(), 0);
    EXPECT_EQ(window.Sum(), 0.0f);
    EXPECT_EQ(window.KaiserAttenuation(), 170.0);
}

TEST(YBesselI0, MatchesTheStandardLibraryUpToTwenty)
{
    // The step 0.125 is exact in binary, so the loop really reaches 20.0. The range takes in
    // 17.77526, the largest argument the default Kaiser window needs.
    for (double x = 0.0; x <= 20.0; x += 0.125)
    {
        const double want = std::cyl_bessel_i(0.0, x);
        EXPECT_NEAR(YBesselI0(&x), want, 1e-8 * want) << "x=" << x;
    }
}

} // namespace
