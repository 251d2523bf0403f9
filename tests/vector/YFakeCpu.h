#pragma once

// A processor made of fabricated register words, counting what is asked.

#include "vector/YCpu.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

class YFakeCpu final : public YCpuidSource
{
public:
    using Regs = std::array<std::uint32_t, 4>; // EAX, EBX, ECX, EDX

    // A processor answering leaves up to maxLeaf with the given vendor text.
    YFakeCpu(std::uint32_t maxLeaf, const char* vendor);

    void SetLeaf(std::int32_t leaf, Regs regs, std::int32_t subLeaf = 0);
    void SetLeaf1(std::uint32_t ecx, std::uint32_t edx);
    void SetXcr0(std::uint64_t xcr0) { xcr0_ = xcr0; }

    void QueryLeaf(std::uint32_t regs[4], std::int32_t leaf, std::int32_t subLeaf) const override;
    std::uint64_t ReadXcr0() const override;

    int Queries() const { return queries_; }
    int QueriesOf(std::int32_t leaf, std::int32_t subLeaf) const;
    int Xcr0Reads() const { return xcr0Reads_; }

private:
    std::map<std::pair<std::int32_t, std::int32_t>, Regs> leaves_;
    std::uint64_t xcr0_ = 0;
    mutable std::map<std::pair<std::int32_t, std::int32_t>, int> asked_;
    mutable int queries_ = 0;
    mutable int xcr0Reads_ = 0;
};

// Leaf-4 words of one cache: type (1 data, 2 instruction, 3 unified), ways,
// partitions, line size and sets.
YFakeCpu::Regs YFakeCacheLeaf(std::uint32_t type, std::uint32_t ways, std::uint32_t partitions,
                              std::uint32_t lineSize, std::uint32_t sets);
