#pragma once

// Processor queries: identification leaves, the feature mask and level, the
// cache sizes that decide streaming stores.
//
// Every query reads the processor through a YCpuidSource, by default the real
// processor; tests pass fabricated register words. The decisions themselves
// are pure functions of those words.

#include "vector/YVecStatus.h"
#include "vector/YVecStreaming.h"

#include <atomic>
#include <cstdint>

// The identification instruction and the extended-control-register read.
class YCpuidSource
{
public:
    // Stores EAX, EBX, ECX and EDX of (leaf, subLeaf) in regs[0] to regs[3].
    virtual void QueryLeaf(std::uint32_t regs[4], std::int32_t leaf,
                           std::int32_t subLeaf) const = 0;
    // XCR0, read with XGETBV; asked only when the processor reports OSXSAVE.
    virtual std::uint64_t ReadXcr0() const = 0;

protected:
    ~YCpuidSource() = default;
};

// The processor this code runs on.
const YCpuidSource& YCpuHardware();

// Executes the identification instruction on the real processor.
void YCpuQueryLeaf(std::uint32_t regs[4], std::int32_t leaf, std::int32_t subLeaf);

// 1: the identification instruction exists on every x86-64 processor.
int YCpuHasCpuid();
// EAX of leaf 0: the highest standard leaf.
int YCpuGetMaxLeaf(const YCpuidSource& cpu = YCpuHardware());
// 1 when EBX, EDX, ECX of leaf 0 spell "GenuineIntel".
int YCpuIsGenuineIntel(const YCpuidSource& cpu = YCpuHardware());
// 1 when the processor has AVX and the operating system saves its registers
// (OSXSAVE and AVX in leaf 1, then XCR0 bits 1 and 2); XCR0 is read only when
// leaf 1 passes.
int YCpuIsAvxEnabled(const YCpuidSource& cpu = YCpuHardware());

// Feature-mask bits (low 14 bits used).
inline constexpr std::uint64_t YCpuFeatureMmx = 0x1;
inline constexpr std::uint64_t YCpuFeatureSse = 0x2;
inline constexpr std::uint64_t YCpuFeatureSse2 = 0x4;
inline constexpr std::uint64_t YCpuFeatureSse3 = 0x8;
inline constexpr std::uint64_t YCpuFeatureSsse3 = 0x10;
inline constexpr std::uint64_t YCpuFeatureMovbe = 0x20;
inline constexpr std::uint64_t YCpuFeatureSse41 = 0x40;
inline constexpr std::uint64_t YCpuFeatureSse42 = 0x80;
inline constexpr std::uint64_t YCpuFeatureAvx = 0x100;
inline constexpr std::uint64_t YCpuFeatureAvxEnabled = 0x200;
inline constexpr std::uint64_t YCpuFeatureAes = 0x400;
inline constexpr std::uint64_t YCpuFeaturePclmulqdq = 0x800;
// Leaf 1's FMA3 and leaf 7's AVX2 (read where the highest leaf reaches 7).
inline constexpr std::uint64_t YCpuFeatureFma = 0x1000;
inline constexpr std::uint64_t YCpuFeatureAvx2 = 0x2000;

// The feature mask of a processor, computed afresh from leaves 1 and 7 (and XCR0).
std::uint64_t YCpuComputeFeatureMask(const YCpuidSource& cpu);
// The real processor's feature mask, computed once per process. Stores it in
// *mask and returns 1; returns 0 (storing nothing) for a null mask.
int YCpuGetFeatureMask(std::uint64_t* mask);
// The level (0 to 5) that a feature mask allows; the first rule that holds
// wins: AVX with its state enabled and both AVX2 and FMA3 5, AVX with its state
// enabled 4, SSE4.1 3, SSSE3 2, SSE3 1, else 0.
int YCpuLevelFromMask(std::uint64_t mask);
// Level selection for a processor: stores the level and returns YVecOk, or
// YVecWarnOtherVendor for a vendor other than "GenuineIntel" (the level is the
// same either way).
YVecStatus YCpuSelectLevelFor(const YCpuidSource& cpu, std::int32_t* level);

// One entry of a leaf-2 cache-descriptor table: the descriptor code (its low
// byte is compared) and the size in bytes of the cache it denotes. Tables are
// ordered by non-increasing size and end with code 0.
struct YCpuCacheDescriptor
{
    std::uint32_t code;
    std::uint32_t size;
};

// The second- and third-level cache descriptors (55 entries and the end).
extern const YCpuCacheDescriptor (&YCpuCacheDescriptorTable)[56];
// The caches of 512 KB and more: the first 43 entries of the table above,
// then the end entry. Decides streaming in the fill, zero and copy kernels.
extern const YCpuCacheDescriptor (&YFillCacheDescriptorTable)[44];

// The size of the first table entry that a descriptor of the given leaf-2
// words (EAX, EBX, ECX, EDX) matches, or -1: a count byte other than 1, no
// word with descriptors, or no match.
std::int32_t YCpuFindCacheDescriptorIn(const std::uint32_t leaf2[4],
                                       const YCpuCacheDescriptor* table);
// The same lookup on the processor's own leaf 2.
std::int32_t YCpuFindCacheDescriptor(const YCpuCacheDescriptor* table,
                                     const YCpuidSource& cpu = YCpuHardware());

// Once-per-process answer of the largest data or unified cache. Status 1
// until determined; then 0 (size found), 36 (no usable processor answer or a
// vendor other than "GenuineIntel") or 37 (no size found) for good.
class YCpuCacheSizeMemo
{
public:
    // Stores the size (0 when none) in *size and returns the status; a null
    // size returns YVecErrNullPointer and leaves the memo as it is.
    std::int32_t Get(std::int32_t* size, const YCpuidSource& cpu);

private:
    std::atomic<std::int32_t> status_{1};
    std::atomic<std::int32_t> size_{0};
};

// The largest cache size from a processor's answers, without memo: the
// status (0, 36 or 37) and the size in *size (0 when none).
std::int32_t YCpuDetermineCacheSize(const YCpuidSource& cpu, std::int32_t* size);
// The real processor's cache size through the process-wide memo.
std::int32_t YCpuGetCacheSize(std::int32_t* size);

// The streaming facts of a processor, computed afresh (YCpuGetStreamingInfo
// keeps the real processor's).
YCpuStreamingInfo YCpuComputeStreamingInfo(const YCpuidSource& cpu);

// For tests only: makes YCpuGetStreamingInfo answer *info (null restores the
// processor's answer), so that the streaming roads of the kernels can run on
// processors that never take them. The object must outlive its use.
void YCpuReplaceStreamingInfo(const YCpuStreamingInfo* info);
