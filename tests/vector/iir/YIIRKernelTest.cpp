// The block-path kernels of levels 1 to 4 on their own: every count and
// alignment, and nothing read or written outside the stated ranges (the
// buffers end exactly where the kernel must stop, so the sanitizer build
// catches any access beyond).

#include "tests/vector/iir/YIIRTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace yiirtest;

namespace
{

// Runs the single-section IIR routines directly and holds their results against a formula written
// out in the test. Tables takes one section's coefficient tables from a state, and
// ForEachKernelLevel hands the kernels of each level above 0 to a test body. The kernels split a
// section in two: the numerator or input stage forms w from count + 2 inputs, and the recursion or
// output stage turns w into outputs behind two earlier ones. The last two tests call the block
// matrix and the direct-form section by themselves. Exact comparisons stand where the order of
// summation is fixed, tolerances where it may differ.
struct Kernels
{
    int level;
    // The source starts two samples before the block, so it holds count + 2 values and output i
    // combines x[i], x[i + 1] and x[i + 2].
    void (*floatNumerator)(const float*, float*, int, const float*);
    // The second argument enters with the two previous outputs in y[0] and y[1], the older first,
    // and receives new outputs from y[2] on.
    void (*floatRecursion)(const float*, float*, int, const float*);
    void (*inputStage)(const float*, double*, int, const double*, int);
    void (*inputStageFromDouble)(const double*, double*, int, const double*, int);
    void (*outputStageToDouble)(const double*, double*, int, const double*, int);
    // Works on y like outputStageToDouble and also writes each output, narrowed to float, to the
    // destination at the same index as in y.
    void (*outputStage)(const double*, double*, int, const double*, int, float*);
};

// Runs body(kernels) at every level from 1 the processor has.
template <typename Body> void ForEachKernelLevel(Body&& body)
{
    YVecForEachLevel(
        [&](int level)
        {
            // Level 0 is left out here; DirectFormOneSection covers it for the whole-section
            // routine.
            if (level > 0)
            {
                // The order must follow the fields. Both float kernels share one signature, and so
                // do inputStageFromDouble and outputStageToDouble, so swapping either pair would
                // still compile and call the wrong kernel.
                body(Kernels{level, YVEC_TEST_ENTRIES(YIIRFloatBiquadNumerator)[level],
                             YVEC_TEST_ENTRIES(YIIRFloatBiquadRecursion)[level],
                             YVEC_TEST_ENTRIES(YIIRDoubleInputStage)[level],
                             YVEC_TEST_ENTRIES(YIIRDoubleInputStageFromDouble)[level],
                             YVEC_TEST_ENTRIES(YIIRDoubleOutputStageToDouble)[level],
                             YVEC_TEST_ENTRIES(YIIRDoubleOutputStage)[level]});
            }
        });
}

// A section's tables as a state of the level holds them.
template <typename T> struct Tables
{
    // Builds a state through entry 1 of AllLevels, and the tests pass the tables taken from it to
    // the kernels of every level they run. They therefore rely on one table layout that all those
    // levels read alike.
    explicit Tables(const std::vector<double>& design)
    {
        const Ops<T> ops = AllLevels<T>()[1];
        StateHolder<T> h(ops, Convert<T>(design));
        const YIIRState* st = h.get();
        const T* n = static_cast<const T*>(st->numeratorTable);
        const T* r = static_cast<const T*>(st->recursionTable);
        const T* t = static_cast<const T*>(st->taps);
        // The values are copied out because the holder is local to this constructor, while the
        // tests use the tables long after it returns.
        for (int i = 0; i < 12; ++i)
        {
            num[i] = n[i];
        }
        for (int i = 0; i < 20; ++i)
        {
            rec[i] = r[i];
        }
        b0 = t[0];
        b1 = t[1];
        b2 = t[2];
        // The stored feedback taps are meant to be subtracted. Negating them here lets the
        // expected values add every term: y = w + c1 * y1 + c2 * y2.
        c1 = -t[3];
        c2 = -t[4];
    }
    alignas(16) T num[12];
    alignas(16) T rec[20];
    T b0, b1, b2, c1, c2;
};

// Six design values, whereas Tables reads five taps from the state, so the tests take their
// coefficients from there and not from this list.
const std::vector<double> kDesign = {0.9, -1.7, 0.85, 1.05, -1.6, 0.7};

// A 16-byte aligned buffer of doubles that the sanitizer guards at its end.
struct AlignedDoubles
{
    // The extra element leaves room to skip one double for alignment, and it keeps the vector
    // non-empty when n is 0.
    explicit AlignedDoubles(size_t n) : storage(n + 1)
    {
        data = storage.data();
        // A double array starts on a multiple of 8 here, so an address that is not a multiple of
        // 16 is 8 past one, and a single step of 8 bytes reaches the next.
        if (reinterpret_cast<uintptr_t>(data) % 16 != 0)
        {
            ++data;
        }
    }
    std::vector<double> storage;
    // Points into storage, so it holds only as long as that vector is neither resized nor
    // replaced.
    double* data;
};

} // namespace

// Four float offsets cover each position within 16 bytes, for source and destination
// independently. Counts from 0 to 40 take in empty blocks, blocks shorter than a vector and the
// leftovers after full vectors.
TEST(YIIRKernels, FloatNumeratorAtEveryOffsetAndCount)
{
    const Tables<float> t(kDesign);
    ForEachKernelLevel(
        [&](const Kernels& k)
        {
            for (int count = 0; count <= 40; ++count)
            {
                const std::vector<float> x = Noise(count + 2, count);
                for (int xOffset = 0; xOffset < 4; ++xOffset)
                {
                    for (int wOffset = 0; wOffset < 4; ++wOffset)
                    {
                        SCOPED_TRACE(LevelName(k.level) + " count " + std::to_string(count) +
                                     " offsets " + std::to_string(xOffset) + " " +
                                     std::to_string(wOffset));
                        // The input ends right after x[count + 1].
                        std::vector<float> src(xOffset + count + 2);
                        std::copy(x.begin(), x.end(), src.begin() + xOffset);
                        // One element more than the kernel may write; its 99 must survive, also
                        // for count 0, where it is the sole element past the offset.
                        std::vector<float> w(wOffset + count + 1, 99.0f);
                        k.floatNumerator(src.data() + xOffset, w.data() + wOffset, count, t.num);
                        for (int i = 0; i < count; ++i)
                        {
                            // The brackets matter: the comparison is exact, so every level must
                            // add the b2 and b1 products first and the b0 product last.
                            const float want = (t.b2 * x[i] + t.b1 * x[i + 1]) + t.b0 * x[i + 2];
                            ASSERT_EQ(want, w[wOffset + i]) << i;
                        }
                        EXPECT_EQ(99.0f, w[wOffset + count]);
                    }
                }
            }
        });
}

// Checks the feedback half alone, on arbitrary w values, with w aligned to 16 bytes and y sized to
// exactly count + 2.
TEST(YIIRKernels, FloatRecursionForEveryCount)
{
    const Tables<float> t(kDesign);
    ForEachKernelLevel(
        [&](const Kernels& k)
        {
            for (int count = 0; count <= 23; ++count)
            {
                SCOPED_TRACE(LevelName(k.level) + " count " + std::to_string(count));
                alignas(16) float w[24];
                const std::vector<float> u = Noise(24, 100 + count);
                std::copy(u.begin(), u.end(), w);
                std::vector<float> y(count + 2);
                y[0] = 0.25f;
                y[1] = -0.5f;
                k.floatRecursion(w, y.data(), count, t.rec);
                // The reference feeds back its own long double results rather than the kernel's,
                // so rounding that builds up along the kernel's recursion counts against the
                // tolerance. The first output is w[0] + c1 * -0.5 + c2 * 0.25.
                long double p2 = y[0], p1 = y[1];
                for (int i = 0; i < count; ++i)
                {
                    const long double want = w[i] + t.c1 * p1 + t.c2 * p2;
                    EXPECT_NEAR(static_cast<double>(want), y[i + 2], 2e-6) << i;
                    p2 = p1;
                    p1 = want;
                }
            }
        });
}

// Both input stages must give the same w from the same samples, whether these arrive as floats or
// as doubles; the float noise converts to double exactly, so one expected value serves both.
TEST(YIIRKernels, DoubleInputStagesForEveryCountAndAlignment)
{
    const Tables<double> t(kDesign);
    ForEachKernelLevel(
        [&](const Kernels& k)
        {
            for (int count = 0; count <= 40; ++count)
            {
                const std::vector<float> x = Noise(count + 2, 7 * count);
                auto want = [&](int i) {
                    return (t.b2 * double(x[i]) + t.b1 * double(x[i + 1])) +
                           t.b0 * double(x[i + 2]);
                };
                auto expectW = [&](const double* w, const std::string& what)
                {
                    // A failed ASSERT in this lambda leaves just the lambda, so the other input
                    // forms and counts are still tried.
                    for (int i = 0; i < count; ++i)
                    {
                        // Two orders of summation are allowed: one unit in the last place.
                        ASSERT_NEAR(want(i), w[i], 4e-16 * (1 + std::fabs(want(i))))
                            << what << " " << i;
                    }
                };
                SCOPED_TRACE(LevelName(k.level) + " count " + std::to_string(count));
                {
                    std::vector<float> src(x);
                    AlignedDoubles w(count);
                    k.inputStage(src.data(), w.data, count, t.num, 2);
                    expectW(w.data, "float input");
                }
                // Double input 16-byte aligned, 8 past a boundary, and at an odd
                // byte address, each ending right after x[count + 1].
                for (int shift : {0, 8, 3})
                {
                    std::vector<unsigned char> bytes(shift + 8 * (count + 2));
                    // The shifts mean what they say only from a 16-byte boundary: 8 then lands
                    // midway between two boundaries and 3 on an odd address.
                    ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(bytes.data()) % 16);
                    unsigned char* q = bytes.data() + shift;
                    for (int i = 0; i < count + 2; ++i)
                    {
                        const double v = x[i];
                        // Copied as bytes because q + 8 * i need not be aligned for a double,
                        // which rules out a plain store through a double pointer.
                        std::memcpy(q + 8 * i, &v, 8);
                    }
                    AlignedDoubles w(count);
                    k.inputStageFromDouble(reinterpret_cast<const double*>(q), w.data, count, t.num,
                                           2);
                    expectW(w.data, "double input shift " + std::to_string(shift));
                }
            }
        });
}

// Runs the output stage twice from the same seeds, first into doubles checked against a long
// double recursion, then with a float destination checked against those doubles.
TEST(YIIRKernels, DoubleOutputStagesForEveryCount)
{
    const Tables<double> t(kDesign);
    ForEachKernelLevel(
        [&](const Kernels& k)
        {
            for (int count = 0; count <= 23; ++count)
            {
                SCOPED_TRACE(LevelName(k.level) + " count " + std::to_string(count));
                AlignedDoubles w(24);
                const std::vector<float> u = Noise(24, 300 + count);
                std::copy(u.begin(), u.end(), w.data);
                std::vector<long double> want(count + 2);
                want[0] = 0.125;
                want[1] = -0.75;
                for (int i = 0; i < count; ++i)
                {
                    want[i + 2] = w.data[i] + t.c1 * want[i + 1] + t.c2 * want[i];
                }

                std::vector<double> y(count + 2);
                y[0] = 0.125;
                y[1] = -0.75;
                k.outputStageToDouble(w.data, y.data(), count, t.rec, 2);
                for (int i = 2; i < count + 2; ++i)
                {
                    ASSERT_NEAR(static_cast<double>(want[i]), y[i], 1e-14) << i;
                }

                // The filler lies far outside float range, so an entry left unwritten cannot pass
                // for an output. Apart from the last two, the entries of y2 are not checked, which
                // leaves the stage free in how it uses them.
                std::vector<double> y2(count + 2, 1e300);
                y2[0] = 0.125;
                y2[1] = -0.75;
                std::vector<float> dst(count + 2, 42.0f);
                k.outputStage(w.data, y2.data(), count, t.rec, 2, dst.data());
                // The destination is indexed like y, so its first two places belong to the history
                // and must keep their filler.
                EXPECT_EQ(42.0f, dst[0]);
                EXPECT_EQ(42.0f, dst[1]);
                for (int i = 2; i < count + 2; ++i)
                {
                    // The same recursion as the double stage, narrowed.
                    ASSERT_EQ(static_cast<float>(y[i]), dst[i]) << i;
                }
                // The last two outputs stay behind as doubles.
                EXPECT_EQ(y[count], y2[count]);
                EXPECT_EQ(y[count + 1], y2[count + 1]);
            }
        });
}

// The matrix has 15 rows of 8 floats and gives eight outputs at once: rows 0 to 9 weigh x, rows 10
// and 11 the two previous outputs, and rows 12 to 14 are zero.
TEST(YIIRKernels, BlockMatrixOfAnOrderTwoSection)
{
    // A level-4 routine: it runs only where the processor has AVX.
    const auto blockMatrix = YVEC_TEST_ENTRIES(YIIRFloatBlockMatrix8)[4];
    YVecAtLevel(4,
                [&]
                {
                    const float taps[5] = {0.5f, -0.25f, 0.125f, -0.75f, 0.375f}; // b0 b1 b2 a1 a2
                    // 15 * 8 = 120 floats for the matrix and one more, so that it can also start
                    // at area + 1.
                    float area[121];
                    for (float& v : area)
                    {
                        v = 7.0f;
                    }
                    // Any other order leaves the area alone.
                    EXPECT_EQ(0, blockMatrix(3, taps, area + 1));
                    for (float v : area)
                    {
                        EXPECT_EQ(7.0f, v);
                    }
                    // At an address that is not 16-byte aligned.
                    ASSERT_EQ(1, blockMatrix(2, taps, area + 1));
                    const float* m = area + 1;
                    for (int r = 12; r < 15; ++r)
                    {
                        for (int j = 0; j < 8; ++j)
                        {
                            EXPECT_EQ(0.0f, m[8 * r + j]);
                        }
                    }
                    // Column j must produce y[n+j] from x[n-2] .. x[n+7], y[n-2], y[n-1].
                    const std::vector<float> x = Noise(10, 1);
                    const float yPrev2 = 0.3f, yPrev1 = -0.6f;
                    long double y[10] = {yPrev2, yPrev1};
                    for (int j = 0; j < 8; ++j)
                    {
                        // Each output feeds the next, so later columns fold earlier ones in.
                        // Column 0 has 0.125, -0.25, 0.5 in rows 0 to 2, -0.375 in row 10 and 0.75
                        // in row 11. In column 1, row 2 becomes -0.25 + 0.75 * 0.5 = 0.125, and
                        // row 11 becomes 0.75 * 0.75 - 0.375 = 0.1875.
                        y[j + 2] = taps[0] * x[j + 2] + taps[1] * x[j + 1] + taps[2] * x[j] -
                                   taps[3] * y[j + 1] - taps[4] * y[j];
                        long double got = 0;
                        for (int r = 0; r < 10; ++r)
                        {
                            got += m[8 * r + j] * static_cast<long double>(x[r]);
                        }
                        got += m[80 + j] * static_cast<long double>(yPrev2) +
                               m[88 + j] * static_cast<long double>(yPrev1);
                        EXPECT_NEAR(static_cast<double>(y[j + 2]), static_cast<double>(got), 1e-5)
                            << j;
                    }
                    // Without feedback each column holds only its band b2, b1, b0.
                    const float fir[5] = {0.5f, -0.25f, 0.125f, 0, 0};
                    ASSERT_EQ(1, blockMatrix(2, fir, area));
                    for (int j = 0; j < 8; ++j)
                    {
                        for (int r = 0; r < 15; ++r)
                        {
                            const float want = r == j       ? 0.125f
                                               : r == j + 1 ? -0.25f
                                               : r == j + 2 ? 0.5f
                                                            : 0.0f;
                            // Compared by value, so a negative zero from negating the zero
                            // feedback taps counts as zero.
                            EXPECT_EQ(want, area[8 * r + j]) << r << " " << j;
                        }
                    }
                });
}

// The state holds the last two inputs, then the last two outputs, the older first in each pair.
// This test includes level 0, whose output serves as the yardstick for levels 1 to 3.
TEST(YIIRKernels, DirectFormOneSection)
{
    const auto members = YVEC_TEST_ENTRIES(YIIRFloatBiquadSection);
    const std::vector<float> in = Noise(10, 12);
    std::vector<std::vector<float>> outputs(YVecLevelCount);
    YVecForEachLevel(
        [&](int level)
        {
            const auto section = members[level];
            // Unit taps copy the block and keep the last inputs and outputs.
            const float unit[5] = {1, 0, 0, 0, 0};
            // The nines differ from any expected result: the zero taps cancel them in the output,
            // and the call must replace all four.
            float state[4] = {9, 9, 9, 9};
            std::vector<float> out(10);
            section(in.data(), out.data(), 10, unit, state);
            EXPECT_EQ(in, out);
            EXPECT_EQ(in[8], state[0]);
            EXPECT_EQ(in[9], state[1]);
            EXPECT_EQ(in[8], state[2]);
            EXPECT_EQ(in[9], state[3]);
            // No samples: the state stays as it was.
            section(in.data(), out.data(), 0, unit, state);
            EXPECT_EQ(in[9], state[3]);

            // Two calls of five continue one call of ten, in place too, and
            // follow the direct-form recursion.
            const float taps[5] = {0.3f, -0.2f, 0.1f, -0.9f, 0.4f};
            float whole[4] = {0.5f, -0.5f, 0.25f, 0.125f};
            float split[4] = {0.5f, -0.5f, 0.25f, 0.125f};
            std::vector<float> one(10), two = in;
            section(in.data(), one.data(), 10, taps, whole);
            // In place, each input is overwritten by its output, so the section must keep the two
            // inputs it still needs. After this call the state has to carry samples 3 and 4 over
            // to the second half.
            section(two.data(), two.data(), 5, taps, split);
            section(two.data() + 5, two.data() + 5, 5, taps, split);
            EXPECT_EQ(one, two);
            EXPECT_EQ(std::vector<float>(whole, whole + 4), std::vector<float>(split, split + 4));
            long double x2 = 0.5f, x1 = -0.5f, y2 = 0.25f, y1 = 0.125f;
            for (int i = 0; i < 10; ++i)
            {
                // The feedback taps are subtracted here. The initial state adds 0.1 + 0.05 +
                // 0.1125 - 0.1 = 0.1625 to the first output, beside 0.3 * in[0].
                const long double y = taps[0] * (long double)in[i] + taps[1] * x1 + taps[2] * x2 -
                                      taps[3] * y1 - taps[4] * y2;
                EXPECT_NEAR(static_cast<double>(y), one[i], 1e-6) << i;
                x2 = x1;
                x1 = in[i];
                y2 = y1;
                y1 = y;
            }
            outputs[level] = one;
        });
    // Levels 0 to 3 sum in one order.
    for (int level = 1; level < 4; ++level)
    {
        // A level the processor lacks has left its entry in outputs empty, which would not equal
        // ten samples. Levels from 4 up are held to the tolerance above instead of to level 0.
        if (YVecLevelSupported(level))
        {
            EXPECT_EQ(outputs[0], outputs[level]) << level;
        }
    }
}
