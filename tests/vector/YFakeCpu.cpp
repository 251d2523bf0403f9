#include "tests/vector/YFakeCpu.h"

#include <cstring>

YFakeCpu::YFakeCpu(std::uint32_t maxLeaf, const char* vendor)
{
    Regs leaf0{maxLeaf, 0, 0, 0};
    // The vendor text is read from EBX, EDX, ECX in that order.
    std::memcpy(&leaf0[1], vendor, 4);
    std::memcpy(&leaf0[3], vendor + 4, 4);
    std::memcpy(&leaf0[2], vendor + 8, 4);
    SetLeaf(0, leaf0);
}

void YFakeCpu::SetLeaf(std::int32_t leaf, Regs regs, std::int32_t subLeaf)
{
    leaves_[{leaf, subLeaf}] = regs;
}

void YFakeCpu::SetLeaf1(std::uint32_t ecx, std::uint32_t edx)
{
    SetLeaf(1, {0, 0, ecx, edx});
}

void YFakeCpu::QueryLeaf(std::uint32_t regs[4], std::int32_t leaf, std::int32_t subLeaf) const
{
    ++queries_;
    ++asked_[{leaf, subLeaf}];
    // Leaves 0-2 ignore the sub-leaf, as the processor does.
    const std::int32_t key = leaf == 4 ? subLeaf : 0;
    const auto it = leaves_.find({leaf, key});
    const Regs r = it == leaves_.end() ? Regs{0, 0, 0, 0} : it->second;
    std::memcpy(regs, r.data(), sizeof r);
}

std::uint64_t YFakeCpu::ReadXcr0() const
{
    ++xcr0Reads_;
    return xcr0_;
}

int YFakeCpu::QueriesOf(std::int32_t leaf, std::int32_t subLeaf) const
{
    const auto it = asked_.find({leaf, subLeaf});
    return it == asked_.end() ? 0 : it->second;
}

YFakeCpu::Regs YFakeCacheLeaf(std::uint32_t type, std::uint32_t ways, std::uint32_t partitions,
                              std::uint32_t lineSize, std::uint32_t sets)
{
    const std::uint32_t ebx = ((ways - 1) << 22) | ((partitions - 1) << 12) | (lineSize - 1);
    return {type, ebx, sets - 1, 0};
}
