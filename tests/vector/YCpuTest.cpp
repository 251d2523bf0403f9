#include "vector/YCpu.h"
#include "tests/vector/YFakeCpu.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YVecDispatch.h"

#include <cpuid.h>

namespace
{

constexpr std::uint32_t Sse3 = 1u << 0, Pclmul = 1u << 1, Ssse3 = 1u << 9, Sse41 = 1u << 19,
                        Sse42 = 1u << 20, Movbe = 1u << 22, Aes = 1u << 25, Osxsave = 1u << 27,
                        Avx = 1u << 28, Fma = 1u << 12;
constexpr std::uint32_t Avx2 = 1u << 5; // leaf 7, EBX
constexpr std::uint32_t Mmx = 1u << 23, Sse = 1u << 25, Sse2 = 1u << 26;
constexpr std::uint32_t BaseEdx = Mmx | Sse | Sse2;

constexpr std::int32_t Kb = 1024, Mb = 1024 * 1024;

} // namespace

TEST(YCpuFeatureMask, TakesEachBitFromLeafOne)
{
    struct Case
    {
        std::uint32_t ecx, edx;
        std::uint64_t xcr0;
        std::uint64_t mask;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, BaseEdx, 0, 0x7},
        {Sse3, BaseEdx, 0, 0xF},
        {Ssse3, 0, 0, 0x10},
        {Movbe, 0, 0, 0x20},
        {Sse41, 0, 0, 0x40},
        {Sse42, 0, 0, 0x80},
        {Aes, 0, 0, 0x400},
        {Pclmul, 0, 0, 0x800},
        // AVX without OSXSAVE: the AVX bit, not the enabled bit.
        {Avx, 0, 0x7, 0x100},
        // OSXSAVE and AVX with SSE and AVX state saved.
        {Avx | Osxsave, 0, 0x7, 0x300},
        {Avx | Osxsave, 0, 0x6, 0x300},
        // Either state bit missing from XCR0.
        {Avx | Osxsave, 0, 0x5, 0x100},
        {Avx | Osxsave, 0, 0x3, 0x100},
        {Sse3 | Pclmul | Ssse3 | Sse41 | Sse42 | Movbe | Aes | Osxsave | Avx, BaseEdx, 0x7, 0xFFF},
        {Fma, 0, 0, 0x1000},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(13, "GenuineIntel");
        cpu.SetLeaf1(c.ecx, c.edx);
        cpu.SetXcr0(c.xcr0);
        EXPECT_EQ(c.mask, YCpuComputeFeatureMask(cpu)) << std::hex << c.ecx << " " << c.edx;
    }
}

TEST(YCpuFeatureMask, TakesAvx2FromLeafSevenWhereTheHighestLeafReachesIt)
{
    struct Case
    {
        std::uint32_t maxLeaf;
        std::uint32_t leaf7Ebx;
        std::uint64_t mask;
        int leaf7Queries;
    };
    const Case cases[] = {
        {13, Avx2, 0x1000 | 0x2000, 1},
        {7, Avx2, 0x1000 | 0x2000, 1},
        {13, ~Avx2, 0x1000, 1},
        // A processor whose leaves end below 7 is not asked for it.
        {6, Avx2, 0x1000, 0},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(c.maxLeaf, "AuthenticAMD");
        cpu.SetLeaf1(Fma, 0);
        cpu.SetLeaf(7, {0, c.leaf7Ebx, 0, 0});
        EXPECT_EQ(c.mask, YCpuComputeFeatureMask(cpu))
            << c.maxLeaf << " " << std::hex << c.leaf7Ebx;
        EXPECT_EQ(c.leaf7Queries, cpu.QueriesOf(7, 0)) << c.maxLeaf;
    }
}

TEST(YCpuIsAvxEnabled, ReadsXcr0OnlyWhenTheProcessorReportsOsxsaveAndAvx)
{
    struct Case
    {
        std::uint32_t ecx;
        std::uint64_t xcr0;
        int enabled;
        int xcr0Reads;
    };
    const Case cases[] = {
        {Avx, 0x7, 0, 0},           {Osxsave, 0x7, 0, 0},       {Avx | Osxsave, 0x7, 1, 1},
        {Avx | Osxsave, 0x2, 0, 1}, {Avx | Osxsave, 0x4, 0, 1},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(13, "AuthenticAMD");
        cpu.SetLeaf1(c.ecx, BaseEdx);
        cpu.SetXcr0(c.xcr0);
        EXPECT_EQ(c.enabled, YCpuIsAvxEnabled(cpu));
        EXPECT_EQ(c.xcr0Reads, cpu.Xcr0Reads());
    }
}

TEST(YCpuLevel, FirstRuleThatHoldsWins)
{
    struct Case
    {
        std::uint64_t mask;
        int level;
    };
    const Case cases[] = {
        {0, 0},
        {YCpuFeatureSse2, 0},
        {YCpuFeatureSse3, 1},
        {YCpuFeatureSsse3, 2}, // SSSE3 without SSE3
        {YCpuFeatureSse3 | YCpuFeatureSsse3, 2},
        {YCpuFeatureSse41, 3}, // SSE4.1 without SSSE3
        {YCpuFeatureSse3 | YCpuFeatureSsse3 | YCpuFeatureSse41, 3},
        {YCpuFeatureSse41 | YCpuFeatureAvx, 3},        // AVX state not enabled
        {YCpuFeatureSse41 | YCpuFeatureAvxEnabled, 3}, // enabled bit alone
        {YCpuFeatureAvx | YCpuFeatureAvxEnabled, 4},
        {0xFFF, 4},
        // AVX2 and FMA3 both, and AVX with its state enabled.
        {0x3FFF, 5},
        {YCpuFeatureAvx | YCpuFeatureAvxEnabled | YCpuFeatureAvx2 | YCpuFeatureFma, 5},
        {YCpuFeatureAvx | YCpuFeatureAvxEnabled | YCpuFeatureAvx2, 4},
        {YCpuFeatureAvx | YCpuFeatureAvxEnabled | YCpuFeatureFma, 4},
        {YCpuFeatureAvx | YCpuFeatureAvx2 | YCpuFeatureFma | YCpuFeatureSse41, 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.level, YCpuLevelFromMask(c.mask)) << std::hex << c.mask;
    }
}

TEST(YCpuSelectLevel, OtherVendorsKeepTheirLevelAndGetTheWarning)
{
    struct Case
    {
        const char* vendor;
        std::uint32_t ecx;
        std::uint64_t xcr0;
        std::int32_t level;
        YVecStatus status;
    };
    const Case cases[] = {
        {"GenuineIntel", Sse3 | Ssse3 | Sse41 | Osxsave | Avx, 0x7, 4, YVecOk},
        {"AuthenticAMD", Sse3 | Ssse3 | Sse41 | Osxsave | Avx, 0x7, 4, YVecWarnOtherVendor},
        {"GenuineIntel", Sse3 | Ssse3 | Sse41 | Avx, 0x7, 3, YVecOk}, // no OSXSAVE
        {"GenuineIntel", Sse3 | Ssse3 | Sse41 | Osxsave | Avx, 0x3, 3, YVecOk},
        {"CentaurHauls", Sse3, 0, 1, YVecWarnOtherVendor},
        // The vendor text must match in every word.
        {"GenuineIntex", Sse3 | Ssse3, 0, 2, YVecWarnOtherVendor},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(13, c.vendor);
        cpu.SetLeaf1(c.ecx, BaseEdx);
        cpu.SetXcr0(c.xcr0);
        std::int32_t level = -1;
        EXPECT_EQ(c.status, YCpuSelectLevelFor(cpu, &level)) << c.vendor;
        EXPECT_EQ(c.level, level) << c.vendor;
    }
}

TEST(YCpuSelectLevel, LoadTimeLevelIsThisProcessorsLevel)
{
    // The library's constructor has run before main.
    std::uint64_t mask = 0;
    ASSERT_EQ(1, YCpuGetFeatureMask(&mask));
    EXPECT_EQ(YCpuLevelFromMask(mask), YVecLevel);
    // The chosen level is the highest one the harness finds supported.
    int highest = 0;
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        if (YVecLevelSupported(level))
        {
            highest = level;
        }
    }
    EXPECT_EQ(highest, YVecLevel);
    std::uint64_t again = 0;
    ASSERT_EQ(1, YCpuGetFeatureMask(&again));
    EXPECT_EQ(mask, again);
    EXPECT_EQ(0, YCpuGetFeatureMask(nullptr));
    // The status names the vendor; the level stays as it was.
    const std::int32_t before = YVecLevel;
    EXPECT_EQ(YCpuIsGenuineIntel() ? YVecOk : YVecWarnOtherVendor, YVecInitDispatch());
    EXPECT_EQ(before, YVecLevel);
}

TEST(YCpuQueries, HardwareAnswersMatchTheCompilerIntrinsics)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(0, a, b, c, d);
    EXPECT_EQ(int(a), YCpuGetMaxLeaf());
    std::uint32_t regs[4];
    YCpuQueryLeaf(regs, 1, 0);
    __cpuid(1, a, b, c, d);
    EXPECT_EQ(c, regs[2]);
    EXPECT_EQ(d, regs[3]);
    EXPECT_EQ(__builtin_cpu_supports("avx") ? 1 : 0, YCpuIsAvxEnabled());
}

TEST(YCpuDescriptorTables, RunFromTheLargestCacheDownAndShareTheirHead)
{
    int entries = 0;
    for (const YCpuCacheDescriptor* e = YCpuCacheDescriptorTable; e->code != 0; ++e, ++entries)
    {
        if (entries > 0)
        {
            EXPECT_LE(e->size, e[-1].size);
        }
    }
    EXPECT_EQ(55, entries);
    int fill = 0;
    for (const YCpuCacheDescriptor* e = YFillCacheDescriptorTable; e->code != 0; ++e, ++fill)
    {
        EXPECT_EQ(YCpuCacheDescriptorTable[fill].code, e->code);
        EXPECT_EQ(YCpuCacheDescriptorTable[fill].size, e->size);
        EXPECT_GE(e->size, std::uint32_t(512 * Kb));
    }
    EXPECT_EQ(43, fill);
    // Spot checks of the size codes: EC 24 MB, 48 3 MB, 43 512 KB, 3D 384 KB.
    EXPECT_EQ(std::uint32_t(24 * Mb), YCpuCacheDescriptorTable[0].size);
    EXPECT_EQ(0xECu, YCpuCacheDescriptorTable[0].code);
    EXPECT_EQ(0x48u, YCpuCacheDescriptorTable[17].code);
    EXPECT_EQ(std::uint32_t(3 * Mb), YCpuCacheDescriptorTable[17].size);
    EXPECT_EQ(0x3Du, YCpuCacheDescriptorTable[43].code);
    EXPECT_EQ(std::uint32_t(384 * Kb), YCpuCacheDescriptorTable[43].size);
}

TEST(YCpuFindCacheDescriptor, ComparesTheDescriptorBytesOfValidWords)
{
    struct Case
    {
        const char* what;
        std::uint32_t eax, ebx, ecx, edx;
        std::int32_t full, fill;
    };
    const Case cases[] = {
        {"512 KB and 4 MB: the larger comes first", 0x00434901, 0, 0, 0, 4 * Mb, 4 * Mb},
        {"count byte 2", 0x00004902, 0, 0, 0, -1, -1},
        {"no descriptors at all", 0x00000001, 0, 0, 0, -1, -1},
        {"bit 31 hides EAX, EBX counts", 0x80004901, 0x0000007D, 0, 0, 2 * Mb, 2 * Mb},
        {"bit 31 hides EDX", 0x00000001, 0, 0, 0x80000049, -1, -1},
        {"descriptor in ECX", 0x00000001, 0, 0x00230000, 0, 1 * Mb, 1 * Mb},
        {"descriptor in EDX", 0x00000001, 0, 0, 0x00EC0000, 24 * Mb, 24 * Mb},
        {"only small caches: the fill table knows none", 0x00003A01, 0x00000041, 0, 0, 192 * Kb,
         -1},
        {"unknown descriptors", 0x00FFF001, 0x01020304, 0, 0, -1, -1},
    };
    for (const Case& c : cases)
    {
        const std::uint32_t words[4] = {c.eax, c.ebx, c.ecx, c.edx};
        EXPECT_EQ(c.full, YCpuFindCacheDescriptorIn(words, YCpuCacheDescriptorTable)) << c.what;
        EXPECT_EQ(c.fill, YCpuFindCacheDescriptorIn(words, YFillCacheDescriptorTable)) << c.what;
    }
}

namespace
{

YFakeCpu IntelWithLeaf4(std::initializer_list<YFakeCpu::Regs> caches)
{
    YFakeCpu cpu(13, "GenuineIntel");
    std::int32_t sub = 0;
    for (const YFakeCpu::Regs& r : caches)
    {
        cpu.SetLeaf(4, r, sub++);
    }
    return cpu;
}

} // namespace

TEST(YCpuGetCacheSize, TakesTheLargestDataOrUnifiedCacheOfLeafFour)
{
    const YFakeCpu::Regs l1d = YFakeCacheLeaf(1, 8, 1, 64, 64);            // 32 KB
    const YFakeCpu::Regs l1i = YFakeCacheLeaf(2, 8, 1, 64, 64);            // 32 KB
    const YFakeCpu::Regs l2 = YFakeCacheLeaf(3, 4, 1, 64, 1024);           // 256 KB
    const YFakeCpu::Regs l3 = YFakeCacheLeaf(3, 16, 1, 64, 8192);          // 8 MB
    const YFakeCpu::Regs bigI = YFakeCacheLeaf(2, 16, 1, 64, 16384);       // 16 MB instructions
    const YFakeCpu::Regs odd = YFakeCacheLeaf(5, 2, 2, 64, 2048);          // other type: 512 KB
    const YFakeCpu::Regs overflow = YFakeCacheLeaf(3, 1024, 512, 4096, 1); // 2 GB: negative

    struct Case
    {
        const char* what;
        YFakeCpu cpu;
        std::int32_t status, size;
    };
    Case cases[] = {
        {"four caches", IntelWithLeaf4({l1d, l1i, l2, l3}), 0, 8 * Mb},
        {"instruction caches only", IntelWithLeaf4({l1i, bigI}), 37, 0},
        {"instruction cache skipped", IntelWithLeaf4({l1d, bigI}), 0, 32 * Kb},
        {"other non-zero type counts", IntelWithLeaf4({l1d, odd}), 0, 512 * Kb},
        {"sizes compare as signed", IntelWithLeaf4({l2, overflow}), 0, 256 * Kb},
        {"no caches", IntelWithLeaf4({}), 37, 0},
    };
    for (Case& c : cases)
    {
        std::int32_t size = -1;
        EXPECT_EQ(c.status, YCpuDetermineCacheSize(c.cpu, &size)) << c.what;
        EXPECT_EQ(c.size, size) << c.what;
    }
}

TEST(YCpuGetCacheSize, StopsAfterThirtyTwoSubLeaves)
{
    YFakeCpu cpu(13, "GenuineIntel");
    for (std::int32_t sub = 0; sub < 40; ++sub)
    {
        cpu.SetLeaf(4, YFakeCacheLeaf(1, 1, 1, 64, std::uint32_t(sub + 1)), sub);
    }
    std::int32_t size = 0;
    EXPECT_EQ(0, YCpuDetermineCacheSize(cpu, &size));
    EXPECT_EQ(64 * 32, size);
    EXPECT_EQ(1, cpu.QueriesOf(4, 31));
    EXPECT_EQ(0, cpu.QueriesOf(4, 32));
}

TEST(YCpuGetCacheSize, UsesLeafTwoBelowLeafFourAndRefusesOtherVendors)
{
    struct Case
    {
        const char* what;
        std::uint32_t maxLeaf;
        const char* vendor;
        std::uint32_t eax, ebx;
        std::int32_t status, size;
    };
    const Case cases[] = {
        {"leaf 2: 43 and 49", 3, "GenuineIntel", 0x00434901, 0, 0, 4 * Mb},
        {"leaf 2: small caches count here", 2, "GenuineIntel", 0x00004101, 0, 0, 128 * Kb},
        {"leaf 2: count byte 2", 3, "GenuineIntel", 0x00434902, 0, 37, 0},
        {"leaf 2: bit 31 in EAX", 3, "GenuineIntel", 0x80ECEC01, 0x00000022, 0, 512 * Kb},
        {"highest leaf 1", 1, "GenuineIntel", 0x00434901, 0, 36, 0},
        {"other vendor", 3, "AuthenticAMD", 0x00434901, 0, 36, 0},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(c.maxLeaf, c.vendor);
        cpu.SetLeaf(2, {c.eax, c.ebx, 0, 0});
        std::int32_t size = -1;
        EXPECT_EQ(c.status, YCpuDetermineCacheSize(cpu, &size)) << c.what;
        EXPECT_EQ(c.size, size) << c.what;
    }
}

TEST(YCpuGetCacheSize, MemoAnswersLaterCallsWithoutQueries)
{
    YFakeCpu cpu = IntelWithLeaf4({YFakeCacheLeaf(3, 16, 1, 64, 8192)});
    YCpuCacheSizeMemo memo;
    // A null pointer leaves the memo undetermined.
    EXPECT_EQ(YVecErrNullPointer, memo.Get(nullptr, cpu));
    EXPECT_EQ(0, cpu.Queries());
    std::int32_t size = 0;
    EXPECT_EQ(0, memo.Get(&size, cpu));
    EXPECT_EQ(8 * Mb, size);
    const int queries = cpu.Queries();
    EXPECT_GT(queries, 0);
    size = 0;
    EXPECT_EQ(0, memo.Get(&size, cpu));
    EXPECT_EQ(8 * Mb, size);
    EXPECT_EQ(YVecErrNullPointer, memo.Get(nullptr, cpu));
    EXPECT_EQ(queries, cpu.Queries());

    // A failure is kept the same way.
    YFakeCpu amd(16, "AuthenticAMD");
    YCpuCacheSizeMemo failed;
    EXPECT_EQ(36, failed.Get(&size, amd));
    EXPECT_EQ(0, size);
    const int amdQueries = amd.Queries();
    size = 5;
    EXPECT_EQ(36, failed.Get(&size, amd));
    EXPECT_EQ(0, size);
    EXPECT_EQ(amdQueries, amd.Queries());
}

TEST(YCpuGetCacheSize, HardwareAnswerIsStable)
{
    std::int32_t first = -1, second = -1;
    const std::int32_t status = YCpuGetCacheSize(&first);
    EXPECT_EQ(status, YCpuGetCacheSize(&second));
    EXPECT_EQ(first, second);
    if (!YCpuIsGenuineIntel())
    {
        EXPECT_EQ(36, status);
        EXPECT_EQ(0, first);
    }
    EXPECT_EQ(YVecErrNullPointer, YCpuGetCacheSize(nullptr));
}

TEST(YCpuStreamingInfo, CacheOnlyForIntelCoresFromLeafFour)
{
    struct Case
    {
        const char* what;
        std::uint32_t maxLeaf;
        const char* vendor;
        std::uint32_t leaf2Eax;
        std::uint32_t leaf4Eax;
        std::int64_t cache;
        std::int32_t cores;
    };
    const Case cases[] = {
        {"Intel, 2 MB, 4 cores", 11, "GenuineIntel", 0x00007D01, (3u << 26) | 0x121, 2 * Mb, 4},
        {"Intel, no leaf 4", 3, "GenuineIntel", 0x00007D01, 0, 2 * Mb, 1},
        {"Intel, small caches only", 11, "GenuineIntel", 0x00004101, 0x121, -1, 1},
        {"AMD never streams", 16, "AuthenticAMD", 0x00007D01, (7u << 26) | 0x121, -1, 8},
    };
    for (const Case& c : cases)
    {
        YFakeCpu cpu(c.maxLeaf, c.vendor);
        cpu.SetLeaf(2, {c.leaf2Eax, 0, 0, 0});
        cpu.SetLeaf(4, {c.leaf4Eax, 0, 0, 0}, 0);
        const YCpuStreamingInfo info = YCpuComputeStreamingInfo(cpu);
        EXPECT_EQ(c.cache, info.cacheSize) << c.what;
        EXPECT_EQ(c.cores, info.coresPerPackage) << c.what;
    }
    if (!YCpuIsGenuineIntel())
    {
        EXPECT_EQ(-1, YCpuGetStreamingInfo().cacheSize);
    }
}
