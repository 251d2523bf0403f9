#include "tests/vector/YVecElementaryTestSupport.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace
{

std::string Hex(std::uint32_t bits)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << bits;
    return text.str();
}

} // namespace

YVecUnaryResult YVecRunUnary(YVecUnaryFunction* entry, const std::vector<std::uint32_t>& input)
{
    YVecUnaryResult result{std::vector<std::uint32_t>(input.size(), 0xDEADBEEF), 0};
    std::vector<float> src(input.size());
    std::memcpy(src.data(), input.data(), 4 * input.size());
    result.status =
        entry(src.data(), reinterpret_cast<float*>(result.bits.data()), std::int32_t(input.size()));
    return result;
}

double YVecUlpError(float result, long double exact)
{
    const long double magnitude = std::fabs(exact);
    int e = 0;
    std::frexp(magnitude, &e); // magnitude in [2^(e-1), 2^e)
    const int ulpExponent = std::max(e - 1 - 23, -149);
    return double(std::fabs((long double)result - exact) / std::ldexp(1.0L, ulpExponent));
}

std::vector<std::uint32_t> YVecBitRange(std::uint32_t first, std::uint32_t last,
                                        std::uint32_t stride)
{
    std::vector<std::uint32_t> bits;
    for (std::uint64_t b = first; b <= last; b += stride)
    {
        bits.push_back(std::uint32_t(b));
    }
    return bits;
}

YVecUnaryResult YVecExpectSameAtEveryLevel(const YVecUnaryEntries& entries,
                                           const std::vector<std::uint32_t>& input)
{
    YVecUnaryResult reference;
    YVecForEachLevel(
        entries,
        [&](int level, YVecUnaryFunction* entry)
        {
            const YVecUnaryResult r = YVecRunUnary(entry, input);
            if (level == 0)
            {
                reference = r;
                return;
            }
            EXPECT_EQ(reference.status, r.status);
            EXPECT_TRUE(YVecSameBytes(reference.bits.data(), r.bits.data(), 4 * r.bits.size()));
        });
    return reference;
}

void YVecSweepBits(std::uint32_t first, std::uint32_t last,
                   const std::function<void(std::uint32_t first, std::uint32_t last)>& check)
{
    constexpr std::uint64_t Range = 1 << 24;
    for (std::uint64_t from = first; from <= last; from += Range)
    {
        check(std::uint32_t(from), std::uint32_t(std::min<std::uint64_t>(from + Range - 1, last)));
    }
}

bool YVecSlowTestsEnabled()
{
    const char* value = std::getenv("VELLUMBRA_SLOW_TESTS");
    return value && *value && std::strcmp(value, "0") != 0;
}

void YVecExpectMxcsrRule(const YVecUnaryEntries& entries, const std::vector<std::uint32_t>& input,
                         unsigned raised)
{
    constexpr unsigned Default = 0x1F80;  // all exceptions masked, round to nearest
    constexpr unsigned EarlierFlag = 0x4; // divide by zero, set before the call
    const unsigned modes[] = {0x8000, 0x0040, 0x8040, 0x2000, 0x4000, 0x6000, 0xE040};
    std::vector<float> src(input.size());
    std::memcpy(src.data(), input.data(), 4 * input.size());
    const std::int32_t len = std::int32_t(input.size());
    YVecForEachLevel(
        entries,
        [&](int, YVecUnaryFunction* entry)
        {
            std::vector<float> plain(input.size()), moded(input.size());
            _mm_setcsr(Default | EarlierFlag);
            entry(src.data(), plain.data(), len);
            const unsigned after = _mm_getcsr();
            _mm_setcsr(Default);
            EXPECT_EQ(Default, after & ~0x3Fu) << "control and mask bits changed";
            EXPECT_EQ(raised | EarlierFlag, after & (raised | EarlierFlag)) << Hex(after);
            for (unsigned mode : modes)
            {
                const unsigned caller = Default | mode | EarlierFlag;
                _mm_setcsr(caller);
                entry(src.data(), moded.data(), len);
                const unsigned back = _mm_getcsr();
                _mm_setcsr(Default);
                EXPECT_EQ(caller, back) << "caller's MXCSR " << Hex(caller);
                EXPECT_TRUE(YVecSameBytes(plain.data(), moded.data(), 4 * input.size()))
                    << "caller's MXCSR " << Hex(caller);
            }
        });
}

void YVecExpectSameAsOneElementCalls(const YVecUnaryEntries& entries,
                                     const std::vector<std::uint32_t>& values,
                                     const std::vector<std::uint32_t>& specials,
                                     const std::vector<int>& lengths)
{
    YVecForEachLevel(
        entries,
        [&](int, YVecUnaryFunction* entry)
        {
            for (int len : lengths)
            {
                for (std::uint32_t special : specials)
                {
                    for (int at = 0; at < len; ++at)
                    {
                        std::vector<std::uint32_t> input(static_cast<std::size_t>(len));
                        for (int k = 0; k < len; ++k)
                        {
                            input[std::size_t(k)] = values[std::size_t(k) % values.size()];
                        }
                        input[std::size_t(at)] = special;
                        std::vector<std::uint32_t> expected;
                        YVecStatus expectedStatus = YVecOk;
                        for (std::uint32_t x : input)
                        {
                            const YVecUnaryResult one = YVecRunUnary(entry, {x});
                            expected.push_back(one.bits[0]);
                            if (one.status != YVecOk)
                            {
                                expectedStatus = one.status;
                            }
                        }
                        const YVecUnaryResult all = YVecRunUnary(entry, input);
                        EXPECT_EQ(expectedStatus, all.status)
                            << "len " << len << ", " << Hex(special) << " at " << at;
                        EXPECT_TRUE(YVecSameBytes(expected.data(), all.bits.data(), 4 * len))
                            << "len " << len << ", " << Hex(special) << " at " << at;
                        std::vector<std::uint32_t> inPlace = input;
                        float* data = reinterpret_cast<float*>(inPlace.data());
                        EXPECT_EQ(expectedStatus, entry(data, data, len));
                        EXPECT_TRUE(YVecSameBytes(expected.data(), inPlace.data(), 4 * len))
                            << "in place, len " << len << ", " << Hex(special) << " at " << at;
                    }
                }
            }
        });
}

void YVecExpectArgumentTests(const YVecUnaryEntries& entries)
{
    YVecForEachLevel(entries,
                     [&](int, YVecUnaryFunction* entry)
                     {
                         std::vector<float> src(8, 4.0f);
                         std::vector<std::uint32_t> dst(8, 0xEEEEEEEE);
                         float* d = reinterpret_cast<float*>(dst.data());
                         EXPECT_EQ(YVecErrNullPointer, entry(src.data(), nullptr, 8));
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, d, 8));
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, nullptr, 0));
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, d, -1));
                         EXPECT_EQ(YVecErrBadSize, entry(src.data(), d, 0));
                         EXPECT_EQ(YVecErrBadSize, entry(src.data(), d, -5));
                         EXPECT_EQ(std::vector<std::uint32_t>(8, 0xEEEEEEEE), dst);
                     });
}

void YVecExpectPinned(const YVecUnaryEntries& entries, const std::vector<YVecPinnedCase>& cases,
                      const std::vector<int>& levels)
{
    for (int level : levels)
    {
        YVecAtLevel(level,
                    [&]
                    {
                        for (const YVecPinnedCase& c : cases)
                        {
                            const YVecUnaryResult r =
                                YVecRunUnary(entries[std::size_t(level)], {c.input});
                            EXPECT_EQ(Hex(c.result), Hex(r.bits[0]))
                                << "level " << level << ", " << Hex(c.input);
                            EXPECT_EQ(c.status, r.status)
                                << "level " << level << ", " << Hex(c.input);
                        }
                    });
    }
}
