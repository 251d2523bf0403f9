// Integer-to-float conversions: the two primitives and the companion kernels of levels 1-4.

#include "vector/YVecConvert.h"
#include "tests/vector/YVecElementwiseCheck.h"

#include <algorithm>
#include <limits>
#include <random>

namespace
{

using Bytes = std::uint8_t*;

std::vector<int> Lengths()
{
    return YVecTestLengths({1000, 2048, 2049});
}

// Random values with the extremes of the type and the rounding edges of float mixed in.
template <typename T> std::vector<T> RandomIntegers(std::size_t n)
{
    // For unsigned types T(-1) is the maximum once more.
    std::vector<T> values = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 0, T(-1),
                             T(1)};
    // Narrower types fit the 24-bit significand of float, so only 4-byte values can round.
    // 2147483583 lies one below the midpoint of 2147483520 and 2^31, so it must round down.
    if constexpr (sizeof(T) == 4)
    {
        // 2^24 + 1 rounds to 2^24 (ties to even), 2^24 + 3 to 2^24 + 4.
        values.insert(values.end(), {T(16777217), T(16777219), T(-16777217), T(2147483583)});
    }
    // The 64-bit type holds the limits of each source type, and the standard distribution is not
    // defined for 8-bit integers.
    std::uniform_int_distribution<std::int64_t> pick(std::numeric_limits<T>::min(),
                                                     std::numeric_limits<T>::max());
    while (values.size() < n)
    {
        values.push_back(T(pick(YVecTestRandom())));
    }
    // Shuffling moves the fixed edge values away from the front, so they can land in any vector
    // lane or in the tail.
    std::shuffle(values.begin(), values.end(), YVecTestRandom());
    return values;
}

// The list must not be empty, since the result of max_element is dereferenced.
int Longest(const std::vector<int>& lengths)
{
    return *std::max_element(lengths.begin(), lengths.end());
}

// Checks a conversion at levels first..4 against the C++ conversion of each element;
// run(level, src, dst, len) converts at one level.
template <typename S, typename D, typename Run> void ExpectConversion(int firstLevel, Run&& run)
{
    const std::vector<int> lengths = Lengths();
    const std::vector<S> x = RandomIntegers<S>(std::size_t(Longest(lengths)));
    YVecExpectMap<S, D>(
        lengths, {firstLevel, 4}, false, x, x,
        [&](std::size_t i) { return YVecAllowedBits(YVecBitsOf(D(x[i]))); },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        { run(level, reinterpret_cast<const S*>(src), reinterpret_cast<D*>(dst), len); });
}

} // namespace

TEST(YVecConvert, Int16AndInt32ToFloatAtEveryLevelAndOffset)
{
    // These entry points return a status and are checked from level 0, unlike the companions
    // below, which are called without one from level 1.
    const auto int16 = YVEC_TEST_ENTRIES(YVecConvertInt16ToFloat);
    const auto int32 = YVEC_TEST_ENTRIES(YVecConvertInt32ToFloat);
    // ASSERT_EQ needs a function returning void; on failure it leaves only this lambda.
    ExpectConversion<std::int16_t, float>(
        0, [&](int level, const std::int16_t* src, float* dst, int len)
        { ASSERT_EQ(YVecOk, int16[level](src, dst, len)); });
    ExpectConversion<std::int32_t, float>(
        0, [&](int level, const std::int32_t* src, float* dst, int len)
        { ASSERT_EQ(YVecOk, int32[level](src, dst, len)); });
}

TEST(YVecConvert, CompanionWideningsAreExactAtLevelsOneToFour)
{
    // The source and destination arguments carry only their types, read with decltype. The kernels
    // arrive as std::array because a braced list cannot bind to an auto parameter.
    const auto check = [](auto kernels, auto source, auto destination)
    {
        using S = decltype(source);
        using D = decltype(destination);
        // No rounding can occur here: 8 and 16 bits fit the 24-bit significand of float, and 32
        // bits the 53-bit one of double.
        ExpectConversion<S, D>(1, [&](int level, const S* src, D* dst, int len)
                               { kernels[level](src, dst, len); });
    };
    using U16 = void (*)(const std::uint16_t*, float*, int);
    using I8 = void (*)(const std::int8_t*, float*, int);
    using U8 = void (*)(const std::uint8_t*, float*, int);
    using I32D = void (*)(const std::int32_t*, double*, int);
    check(std::array<U16, YVecLevelCount> YVEC_COMPANIONS(YVecConvertUInt16ToFloatKernel),
          std::uint16_t(), float());
    check(std::array<I8, YVecLevelCount> YVEC_COMPANIONS(YVecConvertInt8ToFloatKernel),
          std::int8_t(), float());
    check(std::array<U8, YVecLevelCount> YVEC_COMPANIONS(YVecConvertUInt8ToFloatKernel),
          std::uint8_t(), float());
    check(std::array<I32D, YVecLevelCount> YVEC_COMPANIONS(YVecConvertInt32ToDoubleKernel),
          std::int32_t(), double());
}
