// Argument tests of the element-wise primitives: a null pointer gives -8 even when the length is
// bad too, a length below 1 gives -6, and a rejected call writes nothing. Checked through every
// level's entry and through the stub.

#include "tests/vector/YVecElementwiseCheck.h"
#include "vector/YVecAbs.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecComplexMul.h"
#include "vector/YVecConvert.h"
#include "vector/YVecFlip.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecSquare.h"
#include "vector/YVecSum.h"
#include "vector/YVecThreshold.h"

#include <functional>

namespace
{

// Gives primitives with different signatures one shape, so a single loop can spoil their arguments
// in turn. pointers must equal the number of p slots that call passes on. Set too high, the test
// nulls a slot the primitive ignores and waits for an error that does not come; set too low, the
// last pointer goes without a null test.
struct Primitive
{
    const char* name;
    int pointers; // how many of p[0], p[1], p[2] the primitive takes
    // level -1 calls the stub
    std::function<YVecStatus(int level, float* const* p, int len)> call;
};

// A negative level selects the stub and any other value indexes the entry list, so level must lie
// within that list. Fn is deduced from both arguments, so a stub whose type differs from that of
// its entries does not compile.
template <typename Fn> Fn* Pick(const YVecEntryList<Fn>& entries, Fn* stub, int level)
{
    return level < 0 ? stub : entries[level];
}

// A row hides one primitive's argument order behind (level, p, length) and fixes its constants.
// The slots are numbered in the order the primitive takes its pointers, whatever scalars stand
// between them: for YVecMix p[1] comes after the first constant, and a trace of "pointer 1" means
// that argument.
std::vector<Primitive> Primitives()
{
    using I16 = const std::int16_t*;
    using I32 = const std::int32_t*;
    // These lists are static because the lambdas below use them without a capture and are called
    // after this function has returned. Automatic variables would need capturing, and by reference
    // they would dangle.
    static const auto add = YVEC_TEST_ENTRIES(YVecAdd);
    static const auto addInPlace = YVEC_TEST_ENTRIES(YVecAddInPlace);
    static const auto addConst = YVEC_TEST_ENTRIES(YVecAddConst);
    static const auto addConstInPlace = YVEC_TEST_ENTRIES(YVecAddConstInPlace);
    static const auto sub = YVEC_TEST_ENTRIES(YVecSub);
    static const auto subInPlace = YVEC_TEST_ENTRIES(YVecSubInPlace);
    static const auto mulConst = YVEC_TEST_ENTRIES(YVecMulConstInPlace);
    static const auto square = YVEC_TEST_ENTRIES(YVecSquare);
    static const auto squareInPlace = YVEC_TEST_ENTRIES(YVecSquareInPlace);
    static const auto abs = YVEC_TEST_ENTRIES(YVecAbs);
    static const auto absInPlace = YVEC_TEST_ENTRIES(YVecAbsInPlace);
    static const auto flip = YVEC_TEST_ENTRIES(YVecFlip);
    static const auto flipInPlace = YVEC_TEST_ENTRIES(YVecFlipInPlace);
    static const auto threshold = YVEC_TEST_ENTRIES(YVecThresholdLowerInPlace);
    static const auto complexMul = YVEC_TEST_ENTRIES(YVecComplexMul);
    // The two converters read integers, so their rows cast p[0], a float buffer. The test compares
    // statuses and untouched buffers but no converted value, so it does not matter which integers
    // those bits give.
    static const auto int16 = YVEC_TEST_ENTRIES(YVecConvertInt16ToFloat);
    static const auto int32 = YVEC_TEST_ENTRIES(YVecConvertInt32ToFloat);
    static const auto scale = YVEC_TEST_ENTRIES(YVecScale);
    static const auto scaleInPlace = YVEC_TEST_ENTRIES(YVecScaleInPlace);
    static const auto addScaled = YVEC_TEST_ENTRIES(YVecAddScaled);
    static const auto mul = YVEC_TEST_ENTRIES(YVecMul);
    static const auto addConstMul = YVEC_TEST_ENTRIES(YVecAddConstMulInPlace);
    static const auto mix = YVEC_TEST_ENTRIES(YVecMix);
    static const auto clamp = YVEC_TEST_ENTRIES(YVecClampInPlace);
    // The two reductions take the length before the result pointer. That pointer is p[1], so a
    // null result is tested just like a null source.
    static const auto sum = YVEC_TEST_ENTRIES(YVecSum);
    static const auto maxAbs = YVEC_TEST_ENTRIES(YVecMaxAbs);
    // Constants that would take a shortcut still come after the tests.
    return {
        {"Add", 3,
         [](int l, float* const* p, int n) { return Pick(add, YVecAdd, l)(p[0], p[1], p[2], n); }},
        {"AddInPlace", 2,
         [](int l, float* const* p, int n)
         { return Pick(addInPlace, YVecAddInPlace, l)(p[0], p[1], n); }},
        {"AddConst", 2,
         [](int l, float* const* p, int n)
         { return Pick(addConst, YVecAddConst, l)(p[0], 0.0f, p[1], n); }},
        {"AddConstInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(addConstInPlace, YVecAddConstInPlace, l)(0.0f, p[0], n); }},
        {"Sub", 3,
         [](int l, float* const* p, int n) { return Pick(sub, YVecSub, l)(p[0], p[1], p[2], n); }},
        {"SubInPlace", 2,
         [](int l, float* const* p, int n)
         { return Pick(subInPlace, YVecSubInPlace, l)(p[0], p[1], n); }},
        {"MulConstInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(mulConst, YVecMulConstInPlace, l)(0.0f, p[0], n); }},
        {"Square", 2,
         [](int l, float* const* p, int n) { return Pick(square, YVecSquare, l)(p[0], p[1], n); }},
        {"SquareInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(squareInPlace, YVecSquareInPlace, l)(p[0], n); }},
        {"Abs", 2,
         [](int l, float* const* p, int n) { return Pick(abs, YVecAbs, l)(p[0], p[1], n); }},
        {"AbsInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(absInPlace, YVecAbsInPlace, l)(p[0], n); }},
        {"Flip", 2,
         [](int l, float* const* p, int n) { return Pick(flip, YVecFlip, l)(p[0], p[1], n); }},
        {"FlipInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(flipInPlace, YVecFlipInPlace, l)(p[0], n); }},
        {"ThresholdLowerInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(threshold, YVecThresholdLowerInPlace, l)(p[0], n, 1.0f); }},
        {"ComplexMul", 3,
         [](int l, float* const* p, int n)
         { return Pick(complexMul, YVecComplexMul, l)(p[0], p[1], p[2], n); }},
        {"ConvertInt16ToFloat", 2,
         [](int l, float* const* p, int n)
         { return Pick(int16, YVecConvertInt16ToFloat, l)(reinterpret_cast<I16>(p[0]), p[1], n); }},
        {"ConvertInt32ToFloat", 2,
         [](int l, float* const* p, int n)
         { return Pick(int32, YVecConvertInt32ToFloat, l)(reinterpret_cast<I32>(p[0]), p[1], n); }},
        {"Scale", 2,
         [](int l, float* const* p, int n)
         { return Pick(scale, YVecScale, l)(p[0], 2.0f, p[1], n); }},
        {"ScaleInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(scaleInPlace, YVecScaleInPlace, l)(2.0f, p[0], n); }},
        {"AddScaled", 2,
         [](int l, float* const* p, int n)
         { return Pick(addScaled, YVecAddScaled, l)(p[0], 2.0f, p[1], n); }},
        {"Mul", 3,
         [](int l, float* const* p, int n) { return Pick(mul, YVecMul, l)(p[0], p[1], p[2], n); }},
        {"AddConstMulInPlace", 2,
         [](int l, float* const* p, int n)
         { return Pick(addConstMul, YVecAddConstMulInPlace, l)(1.0f, p[0], p[1], n); }},
        {"Mix", 3,
         [](int l, float* const* p, int n)
         { return Pick(mix, YVecMix, l)(p[0], 1.0f, p[1], 1.0f, p[2], n); }},
        {"ClampInPlace", 1,
         [](int l, float* const* p, int n)
         { return Pick(clamp, YVecClampInPlace, l)(-1.0f, 1.0f, p[0], n); }},
        {"Sum", 2,
         [](int l, float* const* p, int n) { return Pick(sum, YVecSum, l)(p[0], n, p[1]); }},
        {"MaxAbs", 2,
         [](int l, float* const* p, int n) { return Pick(maxAbs, YVecMaxAbs, l)(p[0], n, p[1]); }},
    };
}

} // namespace

TEST(YVecElementwise, BadArgumentsAreRejectedInOrderAndNothingIsWritten)
{
    for (const Primitive& primitive : Primitives())
    {
        // The expectations below are shared by the whole table, so without this trace a failure
        // would not tell which primitive it belongs to.
        SCOPED_TRACE(primitive.name);
        const auto run = [&](int level)
        {
            // Fresh buffers for each level keep one level's stray write from failing the next. The
            // three fill values differ so that a copy shows: AddConst with 0.0f would turn the 3s
            // of b into 2s if it ran before its tests.
            std::vector<float> a(8, 2.0f), b(8, 3.0f), c(8, 4.0f);
            float* const valid[3] = {a.data(), b.data(), c.data()};
            for (int missing = 0; missing < primitive.pointers; ++missing)
            {
                // Starts again from the valid pointers, so exactly one is null in each round and
                // the error can only come from that one.
                float* p[3] = {valid[0], valid[1], valid[2]};
                p[missing] = nullptr;
                // Length 4 shows that the null test works by itself; 0 and -1 are bad as well, and
                // show that the null pointer is reported first.
                for (int len : {4, 0, -1})
                {
                    EXPECT_EQ(YVecErrNullPointer, primitive.call(level, p, len))
                        << "pointer " << missing << ", length " << len;
                }
            }
            // With valid pointers only the length is left to reject. The last value is the
            // smallest int, written as a difference because 2147483648 does not fit an int; code
            // that negated or decremented the length before testing it would overflow there.
            for (int len : {0, -1, -2147483647 - 1})
            {
                EXPECT_EQ(YVecErrBadSize, primitive.call(level, valid, len)) << len;
            }
            // Compared after the rejected calls and before the accepted one, which may write to
            // these buffers. One comparison covers the whole group, so a failure here does not
            // tell which call wrote.
            EXPECT_EQ(std::vector<float>(8, 2.0f), a);
            EXPECT_EQ(std::vector<float>(8, 3.0f), b);
            EXPECT_EQ(std::vector<float>(8, 4.0f), c);
            // Length 1 is the smallest accepted. It shows that the same pointers and constants
            // pass once the length is good, so the errors above came from the length alone.
            EXPECT_EQ(YVecOk, primitive.call(level, valid, 1));
        };
        YVecForEachLevel(run);
        // The stub is no level of its own, so the walk over the levels does not reach it; -1 makes
        // Pick choose it.
        run(-1);
    }
}
