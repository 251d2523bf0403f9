/*
 * Checks the dot product kernels of yvec::lvl0 against sums computed independently in the tests.
 * Random vectors are drawn from the shared test generator, placed at several offsets and passed to
 * the kernels, while the references read the original vectors. Floating-point results may differ
 * within a bound that grows with the length, whereas the 16-bit results must match exactly. The
 * scaled 32-bit forms use small fixed inputs instead, so that the expected rounding can be worked
 * out by hand.
 */
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>

namespace
{

using namespace yvec::lvl0;

// Inputs placed at a misaligned address, so that no kernel may rely on
// alignment.
template <typename T> struct Placed
{
    Placed(const std::vector<T>& values, unsigned offset) : block(values.size() * sizeof(T), offset)
    {
        block.Assign(values.data(), values.size() * sizeof(T));
    }
    const T* Get() { return block.As<T>(); }
    YVecGuardedBuffer block;
};

using Complex = std::complex<long double>;

// Complex elements are interleaved, real part at 2i and imaginary part at 2i + 1, so a complex
// vector needs 2 * len values. A real element gets a zero imaginary part, which lets Reference
// handle mixed operands with one product.
template <typename T> Complex At(const std::vector<T>& v, int i, bool complex)
{
    return complex ? Complex(v[2 * i], v[2 * i + 1]) : Complex(v[i], 0);
}

// The exact (long double) sum of non-conjugated products.
template <typename A, typename B>
Complex Reference(const std::vector<A>& a, bool aComplex, const std::vector<B>& b, bool bComplex,
                  int len)
{
    Complex s = 0;
    for (int i = 0; i < len; ++i)
        s += At(a, i, aComplex) * At(b, i, bComplex);
    return s;
}

// Values are drawn as double and then converted, so the float vectors hold rounded draws.
template <typename T> std::vector<T> Values(int n, std::mt19937& rng, double range)
{
    std::uniform_real_distribution<double> value(-range, range);
    std::vector<T> v(n);
    for (T& x : v)
        x = T(value(rng));
    return v;
}

TEST(YVecDotProductCompanions, FloatingPointFormsSumTheProducts)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({1000}))
        for (unsigned offset : {0u, 4u, 1u})
        {
            // With 2 * len values the same vector serves both forms: real kernels read the first
            // len values, complex ones all of them.
            const auto f1 = Values<float>(2 * len, rng, 10), f2 = Values<float>(2 * len, rng, 10);
            const auto d1 = Values<double>(2 * len, rng, 10), d2 = Values<double>(2 * len, rng, 10);
            // The second operand gets 16 - offset, so offsets 4 and 1 pair with 12 and 15 and the
            // two inputs are misaligned differently.
            Placed<float> a(f1, offset), b(f2, 16 - offset);
            Placed<double> c(d1, offset), d(d2, 16 - offset);
            double r[2];
            float s[2];
            // Sums in double: close to the exact sum; in single: to float
            // accuracy over the summed magnitudes.
            const auto near = [&](Complex want, double re, double im, double relative)
            {
                // Factors are at most 10 in magnitude, so a product is at most 100. The added 1
                // keeps the bound above zero for tiny lengths. At len 1000 and 1e-6 the tolerance
                // is about 0.1.
                const double bound = relative * (100.0 * len + 1);
                EXPECT_NEAR(double(want.real()), re, bound) << "len " << len;
                EXPECT_NEAR(double(want.imag()), im, bound) << "len " << len;
            };
            YVecDotProductFloatToDoubleKernel(a.Get(), b.Get(), len, r);
            // A real form has no imaginary result, so 0 is passed in place of r[1].
            near(Reference(f1, false, f2, false, len), r[0], 0, 1e-15);
            YVecDotProductFloatComplexToDoubleKernel(a.Get(), b.Get(), len, r);
            near(Reference(f1, false, f2, true, len), r[0], r[1], 1e-15);
            YVecDotProductComplexToDoubleKernel(a.Get(), b.Get(), len, r);
            near(Reference(f1, true, f2, true, len), r[0], r[1], 1e-15);
            YVecDotProductFloatComplexKernel(a.Get(), b.Get(), len, s);
            near(Reference(f1, false, f2, true, len), s[0], s[1], 1e-6);
            YVecDotProductComplexKernel(a.Get(), b.Get(), len, s);
            near(Reference(f1, true, f2, true, len), s[0], s[1], 1e-6);
            YVecDotProductDoubleKernel(c.Get(), d.Get(), len, r);
            near(Reference(d1, false, d2, false, len), r[0], 0, 1e-15);
            YVecDotProductDoubleComplexKernel(c.Get(), d.Get(), len, r);
            near(Reference(d1, false, d2, true, len), r[0], r[1], 1e-15);
            YVecDotProductComplexDoubleKernel(c.Get(), d.Get(), len, r);
            near(Reference(d1, true, d2, true, len), r[0], r[1], 1e-15);
        }
}

TEST(YVecDotProductCompanions, SixteenBitFormsAreExact)
{
    std::mt19937& rng = YVecTestRandom();
    std::uniform_int_distribution<int> value(-32768, 32767);
    for (int len : YVecTestLengths({1000, 4096}))
        for (unsigned offset : {0u, 2u, 8u, 1u})
        {
            std::vector<std::int16_t> a(2 * len), b(2 * len);
            for (int i = 0; i < 2 * len; ++i)
                a[i] = std::int16_t(value(rng)), b[i] = std::int16_t(value(rng));
            // The pair that overflows 32 bits when two products are added.
            a[0] = a[1] = b[0] = b[1] = -32768;
            Placed<std::int16_t> x(a, offset), y(b, offset);
            // The sum needs 64 bits: (-32768)^2 is 2^30, and two such products make 2^31, one more
            // than an int32 can hold.
            std::int64_t want = 0;
            for (int i = 0; i < len; ++i)
                want += std::int64_t(a[i]) * b[i];
            std::int64_t got = 0, blocked = 0, c[2];
            YVecDotProductInt16Kernel(x.Get(), y.Get(), len, &got);
            YVecDotProductInt16BlockedKernel(x.Get(), y.Get(), len, &blocked);
            EXPECT_EQ(want, got);
            EXPECT_EQ(want, blocked) << "len " << len << " offset " << offset;
            // The floating-point reference is still exact here: at length 4096 each part stays
            // within 4096 * 2^31 = 2^43, well inside even a double's 53 bits.
            const Complex mixed = Reference(a, true, b, false, len);
            YVecDotProductComplexInt16Int16Kernel(x.Get(), y.Get(), len, c);
            EXPECT_EQ(std::int64_t(mixed.real()), c[0]);
            EXPECT_EQ(std::int64_t(mixed.imag()), c[1]);
            const Complex both = Reference(a, true, b, true, len);
            YVecDotProductComplexInt16Kernel(x.Get(), y.Get(), len, c);
            EXPECT_EQ(std::int64_t(both.real()), c[0]);
            EXPECT_EQ(std::int64_t(both.imag()), c[1]);
        }
}

// Sums in double, scaled, rounded to nearest even whatever the caller's
// mode, and saturated to 32 bits.
TEST(YVecDotProductCompanions, ThirtyTwoBitFormsScaleRoundAndSaturate)
{
    const std::int32_t a[4] = {3, 5, -7, 1}, b[4] = {1, 1, 1, 1};
    const std::int16_t a16[4] = {3, 5, -7, 1};
    struct Case
    {
        // The unscaled sum is 2, so 0.25, 0.75 and 1.25 produce the ties 0.5, 1.5 and 2.5.
        // Rounding up would turn 0.5 into 1, truncation 1.5 into 1, which exposes a kernel that
        // follows the caller's mode.
        double scale;
        std::int32_t want;
    };
    // 3 + 5 - 7 + 1 = 2.
    const Case cases[] = {{0.25, 0},   {0.75, 2},          {1.25, 2},
                          {-1.25, -2}, {1e10, 2147483647}, {-1e10, -2147483647 - 1}};
    const int saved = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_TOWARDZERO})
        for (const Case& c : cases)
        {
            std::fesetround(mode);
            std::int32_t got = 0, got16 = 0;
            YVecDotProductInt32ScaledKernel(a, b, 4, &c.scale, &got);
            YVecDotProductInt16Int32ScaledKernel(a16, b, 4, &c.scale, &got16);
            // The mode is read before it is restored, to show that the kernels put back what they
            // found.
            EXPECT_EQ(mode, std::fegetround());
            std::fesetround(saved);
            EXPECT_EQ(c.want, got) << "scale " << c.scale;
            EXPECT_EQ(c.want, got16);
        }
    // (3 + 5i)(1 + 1i) + (-7 + 1i)(1 + 1i) = (-2 + 8i) + (-8 - 6i) = -10 + 2i.
    const double half = 0.5;
    std::int32_t complex[2];
    // The length counts complex elements, so 2 covers all four integers. The sum -10 + 2i is
    // halved to -5 + 1i.
    YVecDotProductComplexInt32ScaledKernel(a, b, 2, &half, complex);
    EXPECT_EQ(-5, complex[0]);
    EXPECT_EQ(1, complex[1]);
    // 3 (1 + 1i) + 5 (1 + 1i) = 8 + 8i.
    YVecDotProductInt32ComplexScaledKernel(a, b, 2, &half, complex);
    // Here a is read as real numbers, so only its first two values take part; 8 + 8i halves to 4 +
    // 4i.
    EXPECT_EQ(4, complex[0]);
    EXPECT_EQ(4, complex[1]);
}

} // namespace
