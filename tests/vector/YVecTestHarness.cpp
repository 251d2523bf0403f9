/*
 * Decides which instruction-set levels the processor can run, and supplies the guarded memory,
 * test values and byte comparisons that vector tests use at those levels. For each level,
 * YVecForEachLevel asks YVecLevelSupported, records the level through YVecNoteLevelRan and holds a
 * YVecScopedMxcsr around the test body. The recorded bits gather in levelsRan, which a global test
 * environment prints after the last test. A guarded buffer lays down canaries and poison when
 * built, and its check methods look for changes after a kernel has run. Random values come from
 * generators passed in by the caller, usually the shared one.
 */
#include "tests/vector/YVecTestHarness.h"

#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

const char* YVecLevelName(int level)
{
    // Indexed by level, so the order must agree with the cases in YVecLevelSupported.
    static const char* const names[YVecLevelCount] = {"Sse2",  "Sse3", "Ssse3",
                                                      "Sse41", "Avx",  "Avx2"};
    return level >= 0 && level < YVecLevelCount ? names[level] : "?";
}

bool YVecLevelSupported(int level)
{
    // Fills the feature data that the checks below read. This matters if a call comes before
    // static constructors have run; repeating it does no harm.
    __builtin_cpu_init();
    switch (level)
    {
    case 0:
        return true;
    case 1:
        return __builtin_cpu_supports("sse3");
    case 2:
        return __builtin_cpu_supports("ssse3");
    case 3:
        return __builtin_cpu_supports("sse4.1");
    case 4:
        // Includes the operating system's saving of the AVX registers.
        return __builtin_cpu_supports("avx");
    case 5:
        // Level 5 needs FMA as well as AVX2. A processor with only one of them is treated as
        // lacking the level, and its tests are skipped.
        return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
               __builtin_cpu_supports("fma");
    default:
        // A level added to the count without a case here ends up as unsupported, so
        // YVecForEachLevel passes over it without a failure.
        return false;
    }
}

namespace
{

// Bit n stands for level n. Atomic, so notes from several threads do not lose bits.
std::atomic<unsigned> levelsRan{0};

// Reports the level the library chose and, at the end, the levels the tests ran, so that a
// log shows what a run covered. On an emulated processor the expected level is given, and a
// library or harness that sees another one fails the whole run.
class YVecLevelReport : public testing::Environment
{
public:
    void SetUp() override
    {
        // Ends as the last supported level, even past a gap: support for 0, 1 and 3 gives 3.
        int highest = 0;
        for (int level = 0; level < YVecLevelCount; ++level)
        {
            if (YVecLevelSupported(level))
            {
                highest = level;
            }
        }
        std::printf("vector tests: the library runs level %d (%s)\n", int(YVecLevel),
                    YVecLevelName(YVecLevel));
        const char* expected = std::getenv("VELLUMBRA_EXPECT_VECTOR_LEVEL");
        // An empty variable counts as unset, so no level is demanded.
        if (expected != nullptr && *expected != '\0')
        {
            const int want = std::atoi(expected);
            // Two separate checks: the first concerns the library's own choice, the second this
            // harness's detection. Both are non-fatal, so the tests still run and the run is
            // reported as failed.
            EXPECT_EQ(want, YVecLevel) << "the library chose another level than this processor's";
            EXPECT_EQ(want, highest) << "the tests would run other levels than this processor's";
        }
    }

    void TearDown() override
    {
        std::string ran;
        for (int level = 0; level < YVecLevelCount; ++level)
        {
            if (levelsRan.load() & (1u << level))
            {
                ran += std::string(ran.empty() ? "" : ", ") + std::to_string(level) + " (" +
                       YVecLevelName(level) + ")";
            }
        }
        std::printf("vector tests ran levels: %s\n", ran.empty() ? "none" : ran.c_str());
    }
};

// The initializer registers the environment during static initialization, before the tests start.
// googletest takes ownership and deletes the object, so nothing here may delete it.
[[maybe_unused]] testing::Environment* const levelReport =
    testing::AddGlobalTestEnvironment(new YVecLevelReport);

} // namespace

void YVecNoteLevelRan(int level)
{
    // Noting a level again leaves the mask unchanged.
    levelsRan.fetch_or(1u << level);
}

// The caller's value is saved before the body overwrites it. 0x1F80 also masks all floating-point
// exceptions and rounds to nearest, so signalling NaNs in the test data do not trap. The register
// belongs to the thread, so other threads are unaffected.
YVecScopedMxcsr::YVecScopedMxcsr() : saved_(_mm_getcsr())
{
    _mm_setcsr(0x1F80);
}

YVecScopedMxcsr::~YVecScopedMxcsr()
{
    _mm_setcsr(saved_);
}

// Beyond the block and its two guards, 64 bytes allow for rounding up to the boundary and 64 for
// the offset. At worst the block starts 64 + 63 + 63 = 190 bytes in, which leaves room for the
// rear guard.
YVecGuardedBuffer::YVecGuardedBuffer(std::size_t bytes, unsigned offset)
    : storage_(bytes + 2 * GuardBytes + 64 + 64), size_(bytes)
{
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
    // Adding GuardBytes before rounding keeps a full guard in front. A base of 0x1010 gives
    // 0x1080, 112 bytes in.
    const std::uintptr_t aligned = (base + GuardBytes + 63) & ~std::uintptr_t(63);
    data_ = storage_.data() + (aligned - base) + (offset % 64);
    for (std::size_t i = 0; i < GuardBytes; ++i)
    {
        // The signed casts matter: negating an unsigned GuardBytes would wrap. i = 0 writes byte
        // -64 and i = 63 byte -1.
        data_[-std::ptrdiff_t(GuardBytes) + std::ptrdiff_t(i)] = Canary(i);
        data_[size_ + i] = Canary(GuardBytes + i);
    }
    std::memset(data_, Poison, size_);
}

void YVecGuardedBuffer::Assign(const void* bytes, std::size_t count)
{
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (count > 0)
    {
        // Clamped to the block so that excess input cannot overwrite the rear canaries. With
        // shorter input the rest keeps its poison.
        std::memcpy(data_, bytes, std::min(count, size_));
    }
}

std::uint8_t YVecGuardedBuffer::Canary(std::size_t i)
{
    // Because 37 is odd, the 128 canaries all differ, so a uniform fill or a shifted copy shows.
    // They start 0x5A, 0x7F and wrap at 256: index 5 gives 0x13.
    return std::uint8_t(0x5A + 37 * i);
}

testing::AssertionResult YVecGuardedBuffer::CheckGuards() const
{
    for (std::size_t i = 0; i < GuardBytes; ++i)
    {
        if (data_[-std::ptrdiff_t(GuardBytes) + std::ptrdiff_t(i)] != Canary(i))
        {
            return testing::AssertionFailure()
                   << "byte " << (std::ptrdiff_t(i) - std::ptrdiff_t(GuardBytes))
                   << " before the block was written";
        }
        if (data_[size_ + i] != Canary(GuardBytes + i))
        {
            return testing::AssertionFailure() << "byte " << i << " after the block was written";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult YVecGuardedBuffer::CheckUnwrittenFrom(std::size_t from) const
{
    for (std::size_t i = from; i < size_; ++i)
    {
        // A kernel that writes the poison value itself cannot be told from one that wrote nothing.
        if (data_[i] != Poison)
        {
            return testing::AssertionFailure() << "byte " << i << " of the block was written";
        }
    }
    return CheckGuards();
}

std::vector<std::uint32_t> YVecSpecialFloatBits()
{
    // Kept as integers because float operations can quiet a signalling NaN and so change its bits.
    return {
        0x00000000, // +0
        0x80000000, // -0
        0x7F800000, // +inf
        0xFF800000, // -inf
        0x7FC00000, // quiet NaN
        0x7FC12345, // quiet NaN with payload
        0xFFC54321, // negative quiet NaN with payload
        0x7F800001, // signalling NaN, smallest payload
        0x7FA5A5A5, // signalling NaN with payload
        0x00000001, // smallest subnormal
        0x007FFFFF, // largest subnormal
        0x80000001, // negative subnormal
        0x00800000, // smallest normal
        0x7F7FFFFF, // largest finite
        0xFF7FFFFF, // most negative finite
        0x3F800000, // 1
        0xBF800000, // -1
    };
}

std::vector<std::uint64_t> YVecSpecialDoubleBits()
{
    // Matches the float list case by case; a harness test requires equal lengths.
    return {
        0x0000000000000000, // +0
        0x8000000000000000, // -0
        0x7FF0000000000000, // +inf
        0xFFF0000000000000, // -inf
        0x7FF8000000000000, // quiet NaN
        0x7FF80000DEADBEEF, // quiet NaN with payload
        0xFFF8123456789ABC, // negative quiet NaN with payload
        0x7FF0000000000001, // signalling NaN, smallest payload
        0x7FF4A5A5A5A5A5A5, // signalling NaN with payload
        0x0000000000000001, // smallest subnormal
        0x000FFFFFFFFFFFFF, // largest subnormal
        0x8000000000000001, // negative subnormal
        0x0010000000000000, // smallest normal
        0x7FEFFFFFFFFFFFFF, // largest finite
        0xFFEFFFFFFFFFFFFF, // most negative finite
        0x3FF0000000000000, // 1
        0xBFF0000000000000, // -1
    };
}

std::mt19937& YVecTestRandom()
{
    // One sequence serves all callers, so a test's values depend on the draws made before it.
    // Running a test alone can give it other data than a full run.
    static std::mt19937 rng(20240611);
    return rng;
}

namespace
{

template <typename Bits, typename Real>
std::vector<Bits> RandomBits(std::size_t n, std::mt19937& rng, const std::vector<Bits>& specials)
{
    std::uniform_real_distribution<Real> value(Real(-1000), Real(1000));
    // specials must not be empty, or size() - 1 would wrap.
    std::uniform_int_distribution<std::size_t> pick(0, specials.size() - 1);
    std::bernoulli_distribution special(0.25);
    std::vector<Bits> out(n);
    for (Bits& b : out)
    {
        if (special(rng))
        {
            b = specials[pick(rng)];
        }
        else
        {
            const Real v = value(rng);
            // Bits and Real must have the same size, as the two callers ensure by pairing 32 bits
            // with float and 64 with double.
            std::memcpy(&b, &v, sizeof b);
        }
    }
    return out;
}

} // namespace

std::vector<std::uint32_t> YVecRandomFloatBits(std::size_t n, std::mt19937& rng)
{
    return RandomBits<std::uint32_t, float>(n, rng, YVecSpecialFloatBits());
}

std::vector<std::uint64_t> YVecRandomDoubleBits(std::size_t n, std::mt19937& rng)
{
    return RandomBits<std::uint64_t, double>(n, rng, YVecSpecialDoubleBits());
}

std::vector<int> YVecTestLengths(std::initializer_list<int> thresholds)
{
    std::vector<int> lengths;
    // Reaches past two blocks of 32, so every remainder modulo 4, 8, 16 and 32 occurs. Length 0 is
    // not included.
    for (int len = 1; len <= 70; ++len)
    {
        lengths.push_back(len);
    }
    lengths.insert(lengths.end(), thresholds.begin(), thresholds.end());
    return lengths;
}

testing::AssertionResult YVecSameBytes(const void* expected, const void* actual, std::size_t n)
{
    const auto* e = static_cast<const std::uint8_t*>(expected);
    const auto* a = static_cast<const std::uint8_t*>(actual);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (e[i] != a[i])
        {
            std::ostringstream text;
            // The position and length are written before std::hex, so they stay decimal. The int
            // casts make the bytes print as numbers rather than characters.
            text << "byte " << i << " of " << n << " is 0x" << std::hex << int(a[i])
                 << ", expected 0x" << int(e[i]);
            return testing::AssertionFailure() << text.str();
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult YVecSameBytes(const std::vector<std::uint8_t>& expected,
                                       const YVecGuardedBuffer& actual)
{
    // Sizes are compared first because the byte comparison reads expected.size() bytes from both
    // sides.
    if (expected.size() != actual.Size())
    {
        return testing::AssertionFailure()
               << expected.size() << " bytes expected, the block has " << actual.Size();
    }
    return YVecSameBytes(expected.data(), actual.Data(), expected.size());
}
