// Layout, taps and statuses of the IIR filter states.

#include "tests/vector/iir/YIIRTestSupport.h"
#include "vector/YVecAllocationHooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>

using namespace yiirtest;

namespace
{

// Distance in bytes from the start of the state to one of its regions. A region the state does not
// have is null and gives -1, which no region inside the block can give.
ptrdiff_t Offset(const YIIRState* st, const void* p)
{
    return p ? static_cast<const char*>(p) - reinterpret_cast<const char*>(st) : -1;
}

int64_t FloatSize(int level, int n, uint32_t id = kYIIRFloatBiquadId)
{
    int64_t size = 0;
    // ASSERT_EQ needs a function that returns void, so a failed query is recorded here and the
    // size returned is whatever the call left, 0 if it wrote nothing.
    EXPECT_EQ(0, YVEC_TEST_ENTRIES(YIIRFloatBiquadStateSize)[level](n, &size, id));
    return size;
}

int64_t DoubleSize(int level, int n, uint32_t id = kYIIRDoubleBiquadId)
{
    int64_t size = 0;
    EXPECT_EQ(0, YVEC_TEST_ENTRIES(YIIRDoubleBiquadStateSize)[level](n, &size, id));
    return size;
}

// In the order b0 b1 b2 a0 a1 a2. Division by a0 = 2 gives 1 2 3 and 0.5 0.25, all exact in float
// too, so tests can compare with equality.
const std::vector<double> kExampleTaps = {2, 4, 6, 2, 1, 0.5};

} // namespace

TEST(YIIRStateLayout, BlockSizesPerLevelAndKind)
{
    struct Case
    {
        int n;
        int64_t float0, float14, double0, double14;
    };
    const Case cases[] = {
        {1, 176, 4472, 160, 16800}, {2, 192, 4648, 208, 17104}, {3, 224, 4840, 272, 17424}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.float0, FloatSize(0, c.n)) << c.n;
        EXPECT_EQ(c.double0, DoubleSize(0, c.n)) << c.n;
        // Levels 1 to 4 must agree on the size, as they share one layout with tables and work
        // buffers that level 0 lacks.
        for (int level = 1; level <= 4; ++level)
        {
            EXPECT_EQ(c.float14, FloatSize(level, c.n)) << c.n << " " << level;
            EXPECT_EQ(c.double14, DoubleSize(level, c.n)) << c.n << " " << level;
        }
    }
    // Kinds without a second work buffer: "II02" float, "II14" double; all
    // others get one.
    EXPECT_EQ(4472 + 4096, FloatSize(1, 1, 0x49493031));
    EXPECT_EQ(16800 - 8192, DoubleSize(4, 1, kYIIRII14Id));
}

TEST(YIIRStateLayout, HugeSectionCountsNeedNoWrappedBlock)
{
    // A 32-bit size would wrap to a few kilobytes here; the 64-bit size
    // does not, and creation refuses it without allocating.
    const int huge = 22845571;
    const int hugeAtEveryLevel = 100000000;
    // In 32 bits this size would come out as 4328: the sections take 4294967360 bytes with
    // rounding, 64 more than 2^32, and the constant part adds 4264.
    EXPECT_GT(FloatSize(1, huge), int64_t(INT32_MAX));
    auto r16 = [](int64_t v) { return (v + 15) / 16 * 16; };
    EXPECT_EQ(r16(20LL * huge) + r16(8LL * huge) + 160LL * huge + 4264, FloatSize(1, huge));
    // The next four lines pin the last section count whose size fits a signed 32-bit integer. For
    // double, 312 bytes a section and a constant 16480 give 2147483776 at 6882908 sections, 129
    // above INT32_MAX, and one section less fits. For float the step lies between 11422762 and
    // 11422763.
    EXPECT_GT(DoubleSize(4, 6882908), int64_t(INT32_MAX));
    EXPECT_LE(DoubleSize(4, 6882907), int64_t(INT32_MAX));
    EXPECT_LE(FloatSize(2, 11422762), int64_t(INT32_MAX));
    EXPECT_GT(FloatSize(2, 11422763), int64_t(INT32_MAX));

    // One section only, while creation is told of 100000000. The refusal therefore has to come
    // before the taps of a second section are read.
    const std::vector<float> ftaps = {1, 0, 0, 1, 0, 0};
    const std::vector<double> dtaps = {1, 0, 0, 1, 0, 0};
    // Level 0 has no tables and needs only 28 bytes a section in float, so the smaller count would
    // take about 640 million bytes there. With 100000000 sections even that level needs 2.8
    // billion, above INT32_MAX.
    ForEachLevelOps<float>(
        [&](const Ops<float>& ops)
        {
            // A made-up address that is compared but never dereferenced; it shows that a failed
            // creation leaves the caller's pointer as it was.
            YIIRState* out = reinterpret_cast<YIIRState*>(0x1234);
            EXPECT_EQ(YVecErrNoMemory, ops.init(&out, ftaps.data(), hugeAtEveryLevel, nullptr))
                << LevelName(ops.level);
            EXPECT_EQ(reinterpret_cast<YIIRState*>(0x1234), out);
        });
    ForEachLevelOps<double>(
        [&](const Ops<double>& ops)
        {
            YIIRState* out = nullptr;
            EXPECT_EQ(YVecErrNoMemory, ops.init(&out, dtaps.data(), hugeAtEveryLevel, nullptr))
                << LevelName(ops.level);
            EXPECT_EQ(nullptr, out);
        });
}

TEST(YIIRStateLayout, RegionsOfOneSection)
{
    struct Expected
    {
        ptrdiff_t taps, delay, num, rec, step, work, work2;
    };
    // Each offset is the end of the region before it, rounded up to 16. Float taps at 96 take 20
    // bytes and end at 116, so the delay line starts at 128; its 8 bytes put the numerator table
    // at 144, and tables of 48, 80 and 32 bytes lead to 192, 272 and 304. In double the first work
    // buffer takes 8192 bytes, from 416 to 8608.
    const Expected float0 = {96, 128, -1, -1, -1, -1, -1};
    const Expected float14 = {96, 128, 144, 192, 272, 304, -1};
    const Expected double0 = {96, 144, -1, -1, -1, -1, -1};
    const Expected double14 = {96, 144, 160, 208, 368, 416, 8608};
    auto check = [](const YIIRState* st, const Expected& e, int order, const std::string& what)
    {
        SCOPED_TRACE(what);
        // The block itself is aligned to 32 bytes, although the regions inside it are only spaced
        // in multiples of 16.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(st) % 32);
        EXPECT_EQ(e.taps, Offset(st, st->taps));
        EXPECT_EQ(e.delay, Offset(st, st->delayLine));
        EXPECT_EQ(e.num, Offset(st, st->numeratorTable));
        EXPECT_EQ(e.rec, Offset(st, st->recursionTable));
        EXPECT_EQ(e.step, Offset(st, st->stepTable));
        EXPECT_EQ(e.work, Offset(st, st->workBuffer));
        EXPECT_EQ(e.work2, Offset(st, st->workBuffer2));
        // The order counts two for each section, which is also the number of delay values a
        // section keeps.
        EXPECT_EQ(order, st->order);
        EXPECT_EQ(order / 2, st->numSections);
        EXPECT_EQ(1u, st->ownsBlock);
    };
    ForEachLevelOps<float>(
        [&](const Ops<float>& ops)
        {
            StateHolder<float> h(ops, Convert<float>(kExampleTaps));
            ASSERT_EQ(0, h.status());
            EXPECT_EQ(kYIIRFloatBiquadId, h.get()->id);
            check(h.get(), ops.level == 0 ? float0 : float14, 2, "float " + LevelName(ops.level));
        });
    ForEachLevelOps<double>(
        [&](const Ops<double>& ops)
        {
            StateHolder<double> h(ops, kExampleTaps);
            ASSERT_EQ(0, h.status());
            EXPECT_EQ(kYIIRDoubleBiquadId, h.get()->id);
            check(h.get(), ops.level == 0 ? double0 : double14, 2,
                  "double " + LevelName(ops.level));
        });
}

// The tables set-taps derives, for sections whose weights are exact.
template <typename T> void CheckTables()
{
    struct Case
    {
        std::vector<double> taps;
        std::vector<double> normalised; // b0 b1 b2 a1 a2
        std::vector<double> recursion;  // 20 weights
    };
    // The recursion holds five groups of four weights, one weight per output of a block: for
    // y[m-1], y[m-2], u[m], u[m+1] and u[m+2]. The first row has c1 = -0.5 and c2 = -0.25, so its
    // first group is c1 = -0.5, then c1 * c1 + c2 = 0, then c1 * 0 + c2 * c1 = 0.125, then c1 *
    // 0.125 + c2 * 0 = -0.0625. The last input of the block needs no group, as it reaches only its
    // own output, with weight 1.
    const Case cases[] = {
        {{2, 4, 6, 2, 1, 0.5}, {1, 2, 3, 0.5, 0.25}, {-0.5,     0, 0.125, -0.0625, -0.25, 0.125, 0,
                                                      -0.03125, 1, -0.5,  0,       0.125, 0,     1,
                                                      -0.5,     0, 0,     0,       1,     -0.5}},
        // a0 = 1 keeps the taps; no feedback gives the identity rows.
        {{3, -1, 0.5, 1, 0, 0}, {3, -1, 0.5, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                                                     0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        // c1 = 1, c2 = 0.
        {{1, 0, 0, 1, -1, 0}, {1, 0, 0, -1, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
                                                 1, 1, 0, 1, 1, 1, 0, 0, 1, 1}},
    };
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(LevelName(ops.level) + " b0 " + std::to_string(c.taps[0]));
                StateHolder<T> h(ops, Convert<T>(c.taps));
                ASSERT_EQ(0, h.status());
                const YIIRState* st = h.get();
                const T* taps = static_cast<const T*>(st->taps);
                for (int i = 0; i < 5; ++i)
                {
                    EXPECT_EQ(T(c.normalised[i]), taps[i]) << i;
                }
                // Level 0 keeps null table pointers, so only its taps can be checked.
                if (ops.level == 0)
                {
                    continue;
                }
                const T* rec = static_cast<const T*>(st->recursionTable);
                for (int i = 0; i < 20; ++i)
                {
                    EXPECT_EQ(T(c.recursion[i]), rec[i]) << i;
                }
                // The state stores a1 and a2 with the sign they have in the denominator, while the
                // tables use the negated values, so that the recursion only adds: y = u + c1 *
                // y[m-1] + c2 * y[m-2].
                const T b0 = T(c.normalised[0]), b1 = T(c.normalised[1]), b2 = T(c.normalised[2]);
                const T c1 = -T(c.normalised[3]), c2 = -T(c.normalised[4]);
                std::vector<T> num, step;
                // The size of T tells the two kinds apart. Float tables repeat each coefficient
                // four times and pad the step row with zeros to two groups of four; double tables
                // repeat it twice, and their step row begins with b0 twice and has no padding.
                if constexpr (sizeof(T) == sizeof(float))
                {
                    num = {b0, b0, b0, b0, b1, b1, b1, b1, b2, b2, b2, b2};
                    step = {b0, b1, b2, 0, c1, c2, 0, 0};
                }
                else
                {
                    num = {b0, b0, b1, b1, b2, b2};
                    step = {b0, b0, b1, b2, c1, c2};
                }
                const T* gotNum = static_cast<const T*>(st->numeratorTable);
                const T* gotStep = static_cast<const T*>(st->stepTable);
                EXPECT_EQ(num, std::vector<T>(gotNum, gotNum + num.size()));
                EXPECT_EQ(step, std::vector<T>(gotStep, gotStep + step.size()));
            }
        });
}

TEST(YIIRSetTaps, TablesOfKnownSectionsFloat)
{
    CheckTables<float>();
}

TEST(YIIRSetTaps, TablesOfKnownSectionsDouble)
{
    CheckTables<double>();
}

// The block-recursion weights are the powers of the feedback that carry
// y[m-1], y[m-2] and u into four outputs; check them against the impulse
// response of 1 / (1 - c1 z^-1 - c2 z^-2) for a general section.
template <typename T> void CheckWeightsAgainstImpulseResponse(T tolerance)
{
    const std::vector<double> taps = Design(Shape::Peak, 1000, 48000, 0.7, 6);
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            if (ops.level == 0)
            {
                return;
            }
            StateHolder<T> h(ops, Convert<T>(taps));
            ASSERT_EQ(0, h.status());
            // The feedback is read back from the state, already divided and rounded to T. The
            // comparison then sees only the error of deriving the weights, not that of normalising
            // the taps.
            const T* t = static_cast<const T*>(h.get()->taps);
            const long double c1 = -static_cast<long double>(t[3]);
            const long double c2 = -static_cast<long double>(t[4]);
            // The impulse response starts with 1 and c1, and each later value follows from the two
            // before it. It is computed in long double so that its own rounding adds little.
            long double hr[5] = {1, c1, 0, 0, 0};
            for (int i = 2; i < 5; ++i)
            {
                hr[i] = c1 * hr[i - 1] + c2 * hr[i - 2];
            }
            // The same five groups as in the table. The weights of y[m-2] are the response scaled
            // by c2, and the last three groups are the response itself, delayed by 0, 1 and 2
            // outputs with zeros in front.
            const long double want[20] = {
                c1,    hr[2], hr[3], hr[4], c2, c2 * hr[1], c2 * hr[2], c2 * hr[3], 1, c1,
                hr[2], hr[3], 0,     1,     c1, hr[2],      0,          0,          1, c1};
            const T* rec = static_cast<const T*>(h.get()->recursionTable);
            for (int i = 0; i < 20; ++i)
            {
                EXPECT_NEAR(static_cast<double>(want[i]), static_cast<double>(rec[i]), tolerance)
                    << LevelName(ops.level) << " weight " << i;
            }
        });
}

TEST(YIIRSetTaps, WeightsAreTheFeedbackImpulseResponse)
{
    // The tolerances are absolute: about 8 times the epsilon of float and 4.5 times that of
    // double.
    CheckWeightsAgainstImpulseResponse<float>(1e-6f);
    CheckWeightsAgainstImpulseResponse<double>(1e-15);
}

// Refused taps anywhere in a cascade change nothing in the state: not the
// earlier sections' taps, not the tables, not the delay line.
template <typename T> void CheckRefusedTaps()
{
    const T inf = std::numeric_limits<T>::infinity();
    const T nan = std::numeric_limits<T>::quiet_NaN();
    // Finite and not zero, so a test of a0 against zero lets it through. Only the division shows
    // the fault, as 1 / denorm_min is infinite.
    const T tinyA0 = std::numeric_limits<T>::denorm_min();
    // Finite itself, but its square is 16 times the largest value. The normalised taps are
    // therefore all finite and the overflow first appears in the weights, where c1 is squared.
    const T big = std::sqrt(std::numeric_limits<T>::max()) * T(4);
    struct Case
    {
        const char* what;
        std::vector<T> middle;
    };
    const Case cases[] = {
        {"a0 zero", {1, 2, 1, 0, 0.5, 0.25}},
        {"a0 negative zero", {1, 2, 1, -T(0), 0.5, 0.25}},
        {"b0 zero", {0, 2, 1, 1, 0.5, 0.25}},
        {"b0 negative zero", {-T(0), 2, 1, 1, 0.5, 0.25}},
        {"NaN a0", {1, 2, 1, nan, 0.5, 0.25}},
        {"NaN b0", {nan, 2, 1, 1, 0.5, 0.25}},
        {"NaN b1", {1, nan, 1, 1, 0.5, 0.25}},
        {"infinite b2", {1, 2, inf, 1, 0.5, 0.25}},
        {"infinite a1", {1, 2, 1, 1, -inf, 0.25}},
        {"NaN a2", {1, 2, 1, 1, 0.5, nan}},
        {"tiny a0 overflows the taps", {1, 2, 1, tinyA0, 0.5, 0.25}},
        {"feedback whose weights overflow", {1, 2, 1, 1, big, 0.25}},
    };
    const std::vector<T> good = Convert<T>(Design(Shape::LowPass, 500, 44100, 0.8, 0));
    const std::vector<T> other = Convert<T>(Design(Shape::HighPass, 900, 44100, 1.2, 0));
    // The state is built from three copies of the good section, and the refused call offers
    // different taps, so a partial update could not go unnoticed.
    std::vector<T> initial;
    for (int i = 0; i < 3; ++i)
    {
        initial.insert(initial.end(), good.begin(), good.end());
    }
    const std::vector<float> signal = Noise(300, 5);
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(LevelName(ops.level) + " " + c.what);
                // The bad section stands between two valid ones. Code that stored each section as
                // it went would already have replaced the first when it met the second.
                std::vector<T> taps = other;
                taps.insert(taps.end(), c.middle.begin(), c.middle.end());
                taps.insert(taps.end(), other.begin(), other.end());

                YIIRState* out = reinterpret_cast<YIIRState*>(0x40);
                EXPECT_EQ(YVecErrZeroDivisor, ops.init(&out, taps.data(), 3, nullptr));
                EXPECT_EQ(reinterpret_cast<YIIRState*>(0x40), out);

                // A running filter: set-taps refuses and the output goes on as
                // if the call had not been made.
                StateHolder<T> a(ops, initial);
                // A twin that gets the same samples but never the refused call; it supplies the
                // output the first filter must go on to give.
                StateHolder<T> b(ops, initial);
                ASSERT_EQ(0, a.status());
                FilterInCalls(ops, a.get(), signal);
                FilterInCalls(ops, b.get(), signal);
                // Everything from the record to the work buffers (to the end of
                // the delay line at level 0).
                const char* bytes = reinterpret_cast<const char*>(a.get());
                // The work buffers are left out because they are scratch space. The range relies
                // on the taps, delay line and tables lying before them in the block. At level 0
                // workBuffer is null, so the end is counted from the delay line, which holds one
                // value for each order.
                const char* end = ops.level == 0 ? static_cast<const char*>(a.get()->delayLine) +
                                                       sizeof(T) * a.get()->order
                                                 : static_cast<const char*>(a.get()->workBuffer);
                const std::vector<char> before(bytes, end);
                EXPECT_EQ(YVecErrZeroDivisor, ops.setTaps(taps.data(), a.get()));
                EXPECT_EQ(before, std::vector<char>(bytes, end));
                // Both states continue from the delay line the first run left, so a change to it
                // would show here. The two calls may be evaluated in either order, since they
                // touch separate states.
                EXPECT_EQ(FilterInCalls(ops, b.get(), signal), FilterInCalls(ops, a.get(), signal));
            }
        });
}

TEST(YIIRSetTaps, RefusedTapsChangeNothingFloat)
{
    CheckRefusedTaps<float>();
}

TEST(YIIRSetTaps, RefusedTapsChangeNothingDouble)
{
    CheckRefusedTaps<double>();
}

// Every status of every operation, at every level, for both kinds.
template <typename T, typename Other> void CheckStatuses()
{
    const std::vector<T> taps = {1, 0.5, 0.25, 1, -0.5, 0.25};
    const std::vector<Other> otherTaps = {1, 0.5, 0.25, 1, -0.5, 0.25};
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            YIIRState* st = nullptr;
            EXPECT_EQ(YVecErrNullPointer, ops.init(nullptr, taps.data(), 1, nullptr));
            EXPECT_EQ(YVecErrNullPointer, ops.init(&st, nullptr, 1, nullptr));
            // A missing taps array is reported before a section count of zero, which the next line
            // expects as an error of its own.
            EXPECT_EQ(YVecErrNullPointer, ops.init(&st, nullptr, 0, nullptr));
            EXPECT_EQ(YVecErrBadSectionCount, ops.init(&st, taps.data(), 0, nullptr));
            EXPECT_EQ(YVecErrBadSectionCount, ops.init(&st, taps.data(), -3, nullptr));
            EXPECT_EQ(nullptr, st);

            StateHolder<T> h(ops, taps);
            ASSERT_EQ(0, h.status());
            // A valid state of the other sample kind at the same level. Only its id can make the
            // operations refuse it, since nothing else about it is wrong.
            StateHolder<Other> foreign(AllLevels<Other>()[ops.level], otherTaps);
            ASSERT_EQ(0, foreign.status());
            const std::vector<T> delayBefore = h.DelayLine();
            float in[4] = {1, 2, 3, 4};
            float out[4] = {9, 9, 9, 9};
            EXPECT_EQ(YVecErrNullPointer, ops.filter(nullptr, out, 4, h.get()));
            EXPECT_EQ(YVecErrNullPointer, ops.filter(in, nullptr, 4, h.get()));
            EXPECT_EQ(YVecErrNullPointer, ops.filter(in, out, 4, nullptr));
            // The null state is reported first although the length is bad too; the length gets its
            // own status only once the pointers are good.
            EXPECT_EQ(YVecErrNullPointer, ops.filter(in, out, 0, nullptr));
            EXPECT_EQ(YVecErrBadSize, ops.filter(in, out, 0, h.get()));
            EXPECT_EQ(YVecErrBadSize, ops.filter(in, out, -1, h.get()));
            EXPECT_EQ(YVecErrWrongContext, ops.filter(in, out, 4, foreign.get()));
            // None of the refused calls may have written output or advanced the delay line.
            EXPECT_EQ(9.0f, out[0]);
            EXPECT_EQ(delayBefore, h.DelayLine());

            EXPECT_EQ(YVecErrNullPointer, ops.setTaps(nullptr, h.get()));
            EXPECT_EQ(YVecErrNullPointer, ops.setTaps(taps.data(), nullptr));
            EXPECT_EQ(YVecErrWrongContext, ops.setTaps(taps.data(), foreign.get()));

            EXPECT_EQ(YVecErrNullPointer, ops.free(nullptr));
            // The refusal must leave the block allocated, because the same state is passed to
            // another free function a few lines below.
            EXPECT_EQ(YVecErrWrongContext, ops.free(foreign.get()));
            // This function frees another pair of kinds, so it has to refuse both biquad states,
            // float and double.
            const auto freeII13 = YVEC_TEST_ENTRIES(YIIRFreeII13)[ops.level];
            EXPECT_EQ(YVecErrNullPointer, freeII13(nullptr));
            EXPECT_EQ(YVecErrWrongContext, freeII13(h.get()));
            EXPECT_EQ(YVecErrWrongContext, freeII13(foreign.get()));

            // Still usable after every refusal.
            EXPECT_EQ(0, ops.filter(in, out, 4, h.get()));
            // The first output is b0 * 1 = 1 only if the delay line is still zero, as it was after
            // creation.
            EXPECT_EQ(1.0f, out[0]);
            EXPECT_EQ(0, ops.setTaps(taps.data(), h.get()));
        });
}

TEST(YIIRStatus, EveryStatusFloat)
{
    CheckStatuses<float, double>();
}

TEST(YIIRStatus, EveryStatusDouble)
{
    CheckStatuses<double, float>();
}

TEST(YIIRStatus, FreeOfAHighOrderKindReleasesItsOwnBlockOnly)
{
    // No operation creates "II13" or "II14" states; a record of that kind
    // that owns nothing is accepted and left alone.
    for (int (*freeII13)(YIIRState*) : {YIIRFreeII13_Sse2, YIIRFreeII13_Avx})
    {
        for (uint32_t id : {kYIIRII13Id, kYIIRII14Id})
        {
            // The record lives on the stack and its ownsBlock is 0, so releasing it would hand a
            // stack address to the heap. Free must return success without doing so and leave the
            // id in place.
            YIIRState st = {};
            st.id = id;
            EXPECT_EQ(0, freeII13(&st));
            EXPECT_EQ(id, st.id);
        }
    }
}

TEST(YIIRStatus, PublicOperationsReachALevel)
{
    // Divided by a0 = 2, these taps become b0 = 1 with all else zero, so the filter returns its
    // input exactly and the outputs can be compared for equality.
    const std::vector<float> ftaps = {2, 0, 0, 2, 0, 0};
    const std::vector<double> dtaps = {2, 0, 0, 2, 0, 0};
    YIIRState* fs = nullptr;
    YIIRState* ds = nullptr;
    ASSERT_EQ(0, YIIRFloatInitAllocBiquad(&fs, ftaps.data(), 1, nullptr));
    ASSERT_EQ(0, YIIRDoubleInitAllocBiquad(&ds, dtaps.data(), 1, nullptr));
    const std::vector<float> in = Noise(40, 2);
    std::vector<float> out(40);
    EXPECT_EQ(0, YIIRFloatFilter(in.data(), out.data(), 40, fs));
    EXPECT_EQ(in, out);
    EXPECT_EQ(0, YIIRDoubleFilter(in.data(), out.data(), 40, ds));
    EXPECT_EQ(in, out);
    // Both kinds filter float samples, so the state's id is what tells a mismatch. The refused
    // calls here and below must leave both states usable, since they are given new taps and freed
    // afterwards.
    EXPECT_EQ(YVecErrWrongContext, YIIRFloatFilter(in.data(), out.data(), 40, ds));
    EXPECT_EQ(YVecErrWrongContext, YIIRDoubleSetTaps(dtaps.data(), fs));
    EXPECT_EQ(0, YIIRFloatSetTaps(ftaps.data(), fs));
    EXPECT_EQ(0, YIIRDoubleSetTaps(dtaps.data(), ds));
    EXPECT_EQ(YVecErrWrongContext, YIIRFreeII13(fs));
    EXPECT_EQ(YVecErrWrongContext, YIIRDoubleFree(fs));
    EXPECT_EQ(0, YIIRFloatFree(fs));
    EXPECT_EQ(0, YIIRDoubleFree(ds));
}

namespace
{

// Counts the blocks that pass through the allocation hooks and can refuse
// them, for as long as it lives.
class CountingHeap
{
public:
    // The current hooks are saved before the body replaces them. A block must be allocated and
    // released within the life of the same object, because the hooks pair malloc with free and the
    // saved ones may use another heap.
    CountingHeap() : savedAlloc_(YVecAllocationHook), savedRelease_(YVecReleaseHook)
    {
        allocations = releases = 0;
        refuse = false;
        YVecAllocationHook = &Allocate;
        YVecReleaseHook = &Release;
    }
    ~CountingHeap()
    {
        YVecAllocationHook = savedAlloc_;
        YVecReleaseHook = savedRelease_;
    }
    // A copy would put the saved hooks back when it died, while the original was still counting.
    CountingHeap(const CountingHeap&) = delete;
    CountingHeap& operator=(const CountingHeap&) = delete;

    // Static because the hooks are plain function pointers and carry no object. Each new object
    // sets them back, so only one should live at a time.
    static inline int allocations = 0;
    static inline int releases = 0;
    static inline bool refuse = false;

private:
    static void* Allocate(std::uint64_t bytes)
    {
        // A refused request is not counted, so allocations is the number of blocks really handed
        // out and can be compared with releases.
        if (refuse)
        {
            return nullptr;
        }
        ++allocations;
        return std::malloc(bytes);
    }
    static void Release(void* p)
    {
        ++releases;
        std::free(p);
    }

    void* (*savedAlloc_)(std::uint64_t);
    void (*savedRelease_)(void*);
};

// Creation that fails leaves no block behind and writes nothing to out; a
// state allocates once and filtering or new taps allocate nothing.
template <typename T> void CheckAllocations()
{
    const std::vector<T> taps = Convert<T>(Design(Shape::Peak, 800, 48000, 1, 4));
    const std::vector<T> refused = {1, 0, 0, 0, 0, 0};
    const std::vector<float> in = Noise(3000, 6);
    std::vector<float> out(in.size());
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            // Made anew for each level, so the counts below start from zero every time.
            CountingHeap heap;
            YIIRState* st = reinterpret_cast<YIIRState*>(0x80);
            CountingHeap::refuse = true;
            EXPECT_EQ(YVecErrNoMemory, ops.init(&st, taps.data(), 1, nullptr));
            CountingHeap::refuse = false;
            EXPECT_EQ(reinterpret_cast<YIIRState*>(0x80), st);
            EXPECT_EQ(YVecErrZeroDivisor, ops.init(&st, refused.data(), 1, nullptr));
            EXPECT_EQ(reinterpret_cast<YIIRState*>(0x80), st);
            // Of the two failed creations only the second got a block. It was allocated before the
            // zero a0 was found, and had to be released again.
            EXPECT_EQ(1, CountingHeap::allocations);
            EXPECT_EQ(1, CountingHeap::releases);

            ASSERT_EQ(YVecOk, ops.init(&st, taps.data(), 1, nullptr));
            EXPECT_EQ(2, CountingHeap::allocations);
            // New taps are set after each run, so both operations are tried on a state already in
            // use, with lengths from a single sample to 1500.
            for (int len : {1, 4, 5, 1024, 1500})
            {
                EXPECT_EQ(YVecOk, ops.filter(in.data(), out.data(), len, st));
                EXPECT_EQ(YVecOk, ops.setTaps(taps.data(), st));
            }
            EXPECT_EQ(2, CountingHeap::allocations);
            // The second release matches the second allocation: the state is one block, so a
            // single free returns its record, tables and buffers together.
            EXPECT_EQ(YVecOk, ops.free(st));
            EXPECT_EQ(2, CountingHeap::releases);
        });
}

} // namespace

TEST(YIIRStateLayout, AllocationsFloat)
{
    CheckAllocations<float>();
}

TEST(YIIRStateLayout, AllocationsDouble)
{
    CheckAllocations<double>();
}
