/*
 * Answers what the processor can do and how large its caches are, from the register words that a
 * YCpuidSource delivers. Feature bits are gathered into one mask, and the mask alone decides the
 * level. Cache sizes come either from the cache parameters of leaf 4 or from descriptor bytes of
 * leaf 2 looked up in a table. Functions that take a source compute afresh, except the cache-size
 * memo, which keeps its first answer; the process-wide getters keep the real processor's answers
 * in function-local statics. Streaming facts can also be replaced through an atomic pointer, which
 * is consulted before the kept answer.
 */
#include "vector/YCpu.h"

#include <cpuid.h>

namespace
{

// Holds no state, so one constant instance can serve all threads.
class YCpuidHardware final : public YCpuidSource
{
public:
    void QueryLeaf(std::uint32_t regs[4], std::int32_t leaf, std::int32_t subLeaf) const override
    {
        YCpuQueryLeaf(regs, leaf, subLeaf);
    }

    // XGETBV raises an invalid-opcode fault unless the operating system has set OSXSAVE, so
    // callers must test that bit of leaf 1 first.
    std::uint64_t ReadXcr0() const override
    {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        // XGETBV with ECX = 0; written as asm so that no -mxsave is needed.
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        // The instruction returns the register in two halves, the high one in EDX.
        return (std::uint64_t(hi) << 32) | lo;
    }
};

constexpr std::uint32_t Kb = 1024;
constexpr std::uint32_t Mb = 1024 * 1024;

// Leaf-1 bits.
constexpr std::uint32_t EcxSse3 = 1u << 0;
constexpr std::uint32_t EcxPclmulqdq = 1u << 1;
constexpr std::uint32_t EcxSsse3 = 1u << 9;
constexpr std::uint32_t EcxFma = 1u << 12;
constexpr std::uint32_t EcxSse41 = 1u << 19;
constexpr std::uint32_t EcxSse42 = 1u << 20;
constexpr std::uint32_t EcxMovbe = 1u << 22;
constexpr std::uint32_t EcxAes = 1u << 25;
constexpr std::uint32_t EcxOsxsave = 1u << 27;
constexpr std::uint32_t EcxAvx = 1u << 28;
constexpr std::uint32_t EdxMmx = 1u << 23;
constexpr std::uint32_t EdxSse = 1u << 25;
constexpr std::uint32_t EdxSse2 = 1u << 26;
// Leaf-7 (sub-leaf 0) bits.
constexpr std::uint32_t Leaf7EbxAvx2 = 1u << 5;

// Bit 1 covers the SSE registers and bit 2 the upper halves of the AVX registers; AVX code needs
// both to survive a task switch.
constexpr std::uint64_t Xcr0SseAndAvxState = 0x6;

// "Genu", "ineI", "ntel" as little-endian words.
constexpr std::uint32_t VendorEbx = 0x756e6547;
constexpr std::uint32_t VendorEdx = 0x49656e69;
constexpr std::uint32_t VendorEcx = 0x6c65746e;

} // namespace

const YCpuidSource& YCpuHardware()
{
    // A local static is constructed on first use, so initialisers of other files can already call
    // this.
    static const YCpuidHardware hardware;
    return hardware;
}

void YCpuQueryLeaf(std::uint32_t regs[4], std::int32_t leaf, std::int32_t subLeaf)
{
    __cpuid_count(std::uint32_t(leaf), std::uint32_t(subLeaf), regs[0], regs[1], regs[2], regs[3]);
}

int YCpuHasCpuid()
{
    return 1;
}

int YCpuGetMaxLeaf(const YCpuidSource& cpu)
{
    std::uint32_t regs[4];
    cpu.QueryLeaf(regs, 0, 0);
    return int(regs[0]);
}

int YCpuIsGenuineIntel(const YCpuidSource& cpu)
{
    std::uint32_t regs[4];
    cpu.QueryLeaf(regs, 0, 0);
    // The vendor text runs through EBX, EDX, ECX, which is why regs[3] is compared before regs[2].
    return regs[1] == VendorEbx && regs[3] == VendorEdx && regs[2] == VendorEcx ? 1 : 0;
}

int YCpuIsAvxEnabled(const YCpuidSource& cpu)
{
    std::uint32_t regs[4];
    cpu.QueryLeaf(regs, 1, 0);
    // Comparing with the whole mask demands both bits; a plain non-zero test would accept either
    // one and could reach XGETBV without OSXSAVE.
    if ((regs[2] & (EcxOsxsave | EcxAvx)) != (EcxOsxsave | EcxAvx))
    {
        return 0;
    }
    // An XCR0 of 0x3 has the SSE bit but not the AVX bit: 0x3 & 0x6 is 0x2, so the answer is 0
    // although the processor has AVX.
    return (cpu.ReadXcr0() & Xcr0SseAndAvxState) == Xcr0SseAndAvxState ? 1 : 0;
}

std::uint64_t YCpuComputeFeatureMask(const YCpuidSource& cpu)
{
    std::uint32_t regs[4];
    cpu.QueryLeaf(regs, 1, 0);
    // Copied out because regs is filled again by the leaf-7 query below.
    const std::uint32_t ecx = regs[2];
    const std::uint32_t edx = regs[3];
    struct Bit
    {
        std::uint32_t word;
        std::uint32_t bit;
        std::uint64_t feature;
    };
    // Each row maps one register bit to one mask bit, so a further leaf-1 feature needs only a row
    // here and its constants.
    const Bit bits[] = {
        {edx, EdxMmx, YCpuFeatureMmx},
        {edx, EdxSse, YCpuFeatureSse},
        {edx, EdxSse2, YCpuFeatureSse2},
        {ecx, EcxSse3, YCpuFeatureSse3},
        {ecx, EcxSsse3, YCpuFeatureSsse3},
        {ecx, EcxMovbe, YCpuFeatureMovbe},
        {ecx, EcxSse41, YCpuFeatureSse41},
        {ecx, EcxSse42, YCpuFeatureSse42},
        {ecx, EcxAvx, YCpuFeatureAvx},
        {ecx, EcxAes, YCpuFeatureAes},
        {ecx, EcxPclmulqdq, YCpuFeaturePclmulqdq},
        {ecx, EcxFma, YCpuFeatureFma},
    };
    std::uint64_t mask = 0;
    for (const Bit& b : bits)
    {
        if (b.word & b.bit)
        {
            mask |= b.feature;
        }
    }
    // The AVX bit in the mask reports the processor alone; this separate bit adds that the
    // operating system saves the registers. Level selection needs both.
    if ((ecx & (EcxOsxsave | EcxAvx)) == (EcxOsxsave | EcxAvx) && YCpuIsAvxEnabled(cpu))
    {
        mask |= YCpuFeatureAvxEnabled;
    }
    // Intel processors answer a leaf above their highest one with the data of another leaf, so an
    // unguarded query could read unrelated bits as AVX2.
    if (YCpuGetMaxLeaf(cpu) >= 7)
    {
        cpu.QueryLeaf(regs, 7, 0);
        if (regs[1] & Leaf7EbxAvx2)
        {
            mask |= YCpuFeatureAvx2;
        }
    }
    return mask;
}

int YCpuGetFeatureMask(std::uint64_t* mask)
{
    // Computed on first use; the load-time level selection is the first user,
    // and the static's guard keeps any later concurrent caller safe.
    static const std::uint64_t computed = YCpuComputeFeatureMask(YCpuHardware());
    // The static above is initialised before this test, so even a call with a null mask computes
    // the features.
    if (!mask)
    {
        return 0;
    }
    *mask = computed;
    return 1;
}

// Tests run from the highest level down. A mask with AVX2 and enabled AVX but without FMA gets 4,
// not 5; one with AVX but no enabled state falls through to the SSE tests and gets 3 if it has
// SSE4.1.
int YCpuLevelFromMask(std::uint64_t mask)
{
    constexpr std::uint64_t avx = YCpuFeatureAvx | YCpuFeatureAvxEnabled;
    constexpr std::uint64_t avx2 = avx | YCpuFeatureAvx2 | YCpuFeatureFma;
    if ((mask & avx2) == avx2)
    {
        return 5;
    }
    if ((mask & avx) == avx)
    {
        return 4;
    }
    if (mask & YCpuFeatureSse41)
    {
        return 3;
    }
    if (mask & YCpuFeatureSsse3)
    {
        return 2;
    }
    if (mask & YCpuFeatureSse3)
    {
        return 1;
    }
    return 0;
}

YVecStatus YCpuSelectLevelFor(const YCpuidSource& cpu, std::int32_t* level)
{
    *level = YCpuHasCpuid() ? YCpuLevelFromMask(YCpuComputeFeatureMask(cpu)) : 0;
    // The vendor affects only the status; the level has already been stored from the feature mask.
    return YCpuHasCpuid() && YCpuIsGenuineIntel(cpu) ? YVecOk : YVecWarnOtherVendor;
}

namespace
{

// Rows from the largest cache down; within a row the codes keep their order.
constexpr YCpuCacheDescriptor AllDescriptors[56] = {
    {0xEC, 24 * Mb},  {0xEB, 18 * Mb},  {0x4D, 16 * Mb},  {0xEA, 12 * Mb},  {0x4C, 12 * Mb},
    {0xE4, 8 * Mb},   {0xDE, 8 * Mb},   {0x4B, 8 * Mb},   {0x47, 8 * Mb},   {0x4E, 6 * Mb},
    {0x4A, 6 * Mb},   {0xE3, 4 * Mb},   {0xDD, 4 * Mb},   {0xD8, 4 * Mb},   {0x49, 4 * Mb},
    {0x29, 4 * Mb},   {0x46, 4 * Mb},   {0x48, 3 * Mb},   {0xE2, 2 * Mb},   {0xDC, 2 * Mb},
    {0xD7, 2 * Mb},   {0xD2, 2 * Mb},   {0x25, 2 * Mb},   {0x7D, 2 * Mb},   {0x85, 2 * Mb},
    {0x45, 2 * Mb},   {0xD6, 1 * Mb},   {0xD1, 1 * Mb},   {0x23, 1 * Mb},   {0x87, 1 * Mb},
    {0x7C, 1 * Mb},   {0x78, 1 * Mb},   {0x84, 1 * Mb},   {0x44, 1 * Mb},   {0xD0, 512 * Kb},
    {0x22, 512 * Kb}, {0x7B, 512 * Kb}, {0x80, 512 * Kb}, {0x86, 512 * Kb}, {0x3E, 512 * Kb},
    {0x7F, 512 * Kb}, {0x83, 512 * Kb}, {0x43, 512 * Kb}, {0x3D, 384 * Kb}, {0x21, 256 * Kb},
    {0x7A, 256 * Kb}, {0x82, 256 * Kb}, {0x3C, 256 * Kb}, {0x3F, 256 * Kb}, {0x42, 256 * Kb},
    {0x3A, 192 * Kb}, {0x79, 128 * Kb}, {0x39, 128 * Kb}, {0x3B, 128 * Kb}, {0x41, 128 * Kb},
    {0, 0},
};

// Must match the number of leading rows of 512 KB and more in the full table; the assertion below
// stops the build when an edit moves that boundary.
constexpr int FillTableEntries = 43;

struct FillTable
{
    YCpuCacheDescriptor entries[FillTableEntries + 1];
};

// The fill table is the head of the full table, so the codes are kept once.
constexpr FillTable MakeFillTable(const YCpuCacheDescriptor (&full)[56])
{
    FillTable t{};
    for (int i = 0; i < FillTableEntries; ++i)
    {
        t.entries[i] = full[i];
    }
    // Lookups get no length and stop at code 0, so the shortened copy needs its own end entry.
    t.entries[FillTableEntries] = {0, 0};
    return t;
}

constexpr FillTable FillDescriptors = MakeFillTable(AllDescriptors);
static_assert(AllDescriptors[FillTableEntries - 1].code == 0x43 &&
                  AllDescriptors[FillTableEntries - 1].size == 512 * Kb &&
                  AllDescriptors[FillTableEntries].size < 512 * Kb,
              "the fill table holds exactly the caches of 512 KB and more");

} // namespace

// Both references bind to constant data at compile time, so they are usable during the start-up of
// other files.
const YCpuCacheDescriptor (&YCpuCacheDescriptorTable)[56] = AllDescriptors;
const YCpuCacheDescriptor (&YFillCacheDescriptorTable)[44] = FillDescriptors.entries;

std::int32_t YCpuFindCacheDescriptorIn(const std::uint32_t leaf2[4],
                                       const YCpuCacheDescriptor* table)
{
    // The low byte of EAX says how often leaf 2 must be queried for the full set; only the
    // single-query form is handled.
    if ((leaf2[0] & 0xFF) != 1)
    {
        return -1;
    }
    // Three descriptor bytes from EAX and four from each of the other three registers: 3 + 12 = 15
    // at most.
    std::uint8_t bytes[15];
    int count = 0;
    for (int w = 0; w < 4; ++w)
    {
        const std::uint32_t word = leaf2[w];
        // A set top bit marks a register that holds no valid descriptors.
        if (word == 0 || (word & 0x80000000u))
        {
            continue;
        }
        // Byte 0 of EAX is the query count, not a descriptor.
        for (int b = w == 0 ? 1 : 0; b < 4; ++b)
        {
            bytes[count++] = std::uint8_t(word >> (8 * b));
        }
    }
    // The table is the outer loop, so its order decides and not that of the registers: with 0x43
    // (512 KB) and 0x4B (8 MB) both present, 8 MB is returned. Zero filler bytes match nothing,
    // because the loop ends at code 0.
    for (const YCpuCacheDescriptor* e = table; e->code != 0; ++e)
    {
        for (int i = 0; i < count; ++i)
        {
            if ((e->code & 0xFF) == bytes[i])
            {
                return std::int32_t(e->size);
            }
        }
    }
    return -1;
}

std::int32_t YCpuFindCacheDescriptor(const YCpuCacheDescriptor* table, const YCpuidSource& cpu)
{
    std::uint32_t regs[4];
    cpu.QueryLeaf(regs, 2, 0);
    return YCpuFindCacheDescriptorIn(regs, table);
}

std::int32_t YCpuDetermineCacheSize(const YCpuidSource& cpu, std::int32_t* size)
{
    *size = 0;
    if (!YCpuHasCpuid())
    {
        return YVecWarnNoProcessorInfo;
    }
    const int maxLeaf = YCpuGetMaxLeaf(cpu);
    if (maxLeaf < 2 || !YCpuIsGenuineIntel(cpu))
    {
        return YVecWarnNoProcessorInfo;
    }
    std::int32_t found = -1;
    // Leaf 4 is preferred where it exists. If it lists no usable cache, the descriptors are not
    // tried and the result is YVecWarnNoCacheSize.
    if (maxLeaf >= 4)
    {
        std::int32_t largest = 0;
        // Each sub-leaf describes one cache and type 0 ends the list; the bound of 32 ends the
        // loop even for a source that never reports type 0.
        for (std::int32_t sub = 0; sub < 32; ++sub)
        {
            std::uint32_t regs[4];
            cpu.QueryLeaf(regs, 4, sub);
            const std::uint32_t type = regs[0] & 0x1F;
            if (type == 0)
            {
                break;
            }
            if (type == 2)
            {
                continue; // an instruction cache
            }
            const std::uint32_t ebx = regs[1];
            // Ways, partitions, line size and sets are each stored less one. Fields of 15, 0, 63
            // and 8191 give 16 * 1 * 64 * 8192 = 8388608 bytes, or 8 MB.
            const std::uint32_t bytes = ((ebx >> 22) + 1) * (((ebx >> 12) & 0x3FF) + 1) *
                                        ((ebx & 0xFFF) + 1) * (regs[2] + 1);
            if (std::int32_t(bytes) > largest)
            {
                largest = std::int32_t(bytes);
            }
        }
        found = largest > 0 ? largest : -1;
    }
    else
    {
        found = YCpuFindCacheDescriptor(YCpuCacheDescriptorTable, cpu);
    }
    if (found <= 0)
    {
        return YVecWarnNoCacheSize;
    }
    *size = found;
    return YVecOk;
}

std::int32_t YCpuCacheSizeMemo::Get(std::int32_t* size, const YCpuidSource& cpu)
{
    if (!size)
    {
        return YVecErrNullPointer;
    }
    // The acquire load pairs with the release store below: a thread that sees a status other than
    // 1 also sees the size stored before it.
    std::int32_t status = status_.load(std::memory_order_acquire);
    if (status == 1)
    {
        // Concurrent first callers compute the same answer; the size is
        // published before the status that makes it valid.
        std::int32_t found = 0;
        // Failures are kept like successes, and later calls ignore their cpu argument, so a memo
        // must be used with one source only.
        status = YCpuDetermineCacheSize(cpu, &found);
        size_.store(found, std::memory_order_relaxed);
        status_.store(status, std::memory_order_release);
    }
    *size = size_.load(std::memory_order_relaxed);
    return status;
}

std::int32_t YCpuGetCacheSize(std::int32_t* size)
{
    static YCpuCacheSizeMemo memo;
    return memo.Get(size, YCpuHardware());
}

YCpuStreamingInfo YCpuComputeStreamingInfo(const YCpuidSource& cpu)
{
    YCpuStreamingInfo info{-1, 1};
    // Only the descriptor lookup depends on the vendor; the core count below is read from any
    // processor whose leaves reach 4.
    if (YCpuIsGenuineIntel(cpu))
    {
        info.cacheSize = YCpuFindCacheDescriptor(YFillCacheDescriptorTable, cpu);
    }
    if (YCpuGetMaxLeaf(cpu) >= 4)
    {
        std::uint32_t regs[4];
        cpu.QueryLeaf(regs, 4, 0);
        // The top six bits of EAX hold the number of core ids per package less one, so a field of
        // 7 gives 8.
        info.coresPerPackage = std::int32_t(regs[0] >> 26) + 1;
    }
    return info;
}

namespace
{

// Holds the caller's pointer, not a copy; null means that nothing is replaced.
std::atomic<const YCpuStreamingInfo*> replacedStreamingInfo{nullptr};

} // namespace

void YCpuReplaceStreamingInfo(const YCpuStreamingInfo* info)
{
    replacedStreamingInfo.store(info, std::memory_order_release);
}

YCpuStreamingInfo YCpuGetStreamingInfo()
{
    // Checked on each call, so a replacement works even after the processor's answer has been
    // computed, and null brings that answer back. The acquire load makes the fields written before
    // the pointer was stored visible here.
    if (const YCpuStreamingInfo* replaced = replacedStreamingInfo.load(std::memory_order_acquire))
    {
        return *replaced;
    }
    static const YCpuStreamingInfo info = YCpuComputeStreamingInfo(YCpuHardware());
    return info;
}
