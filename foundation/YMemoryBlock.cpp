/*
 * Implements a handle whose copies point at one heap record holding the count, the block and, if
 * needed, a string. The factories create the record with count 1; copying adds one, moving hands
 * the reference over, and Release takes one away and deletes the record with the last. Only the
 * count is atomic, so threads sharing one handle or the bytes must synchronise themselves.
 */
#include "foundation/YMemoryBlock.h"

#include <atomic>

#include "foundation/YMemory.h"
#include "foundation/YString.h"

YMemoryBlock::~YMemoryBlock()
{
    // YFree throws on null, and an exception leaving a destructor would end the program.
    if (data != nullptr && !IsBorrowed())
        YFree(data);
}

struct YSharedMemoryBlock::Record
{
    int32_t references = 1;
    YMemoryBlock block;
    // Keeps the string block alive whose characters a borrowed block points into.
    YString keeper;
};

YSharedMemoryBlock::YSharedMemoryBlock(const YSharedMemoryBlock& other) noexcept
    : m_record(other.m_record)
{
    // Relaxed order is enough, because the handle being copied already keeps the record alive.
    if (m_record != nullptr)
        std::atomic_ref<int32_t>(m_record->references).fetch_add(1, std::memory_order_relaxed);
}

YSharedMemoryBlock::YSharedMemoryBlock(YSharedMemoryBlock&& other) noexcept
    : m_record(other.m_record)
{
    other.m_record = nullptr;
}

YSharedMemoryBlock& YSharedMemoryBlock::operator=(const YSharedMemoryBlock& other) noexcept
{
    if (m_record != other.m_record)
    {
        // The copy counts the new reference before Release drops the old one; clearing its pointer
        // then hands that reference over without another count change.
        YSharedMemoryBlock copy(other);
        Release();
        m_record = copy.m_record;
        copy.m_record = nullptr;
    }
    return *this;
}

YSharedMemoryBlock& YSharedMemoryBlock::operator=(YSharedMemoryBlock&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_record = other.m_record;
        other.m_record = nullptr;
    }
    return *this;
}

YSharedMemoryBlock YSharedMemoryBlock::Allocate(int32_t size)
{
    return Adopt(YAllocate(size > 0 ? static_cast<uint64_t>(size) : 0), size);
}

YSharedMemoryBlock YSharedMemoryBlock::Adopt(void* data, int32_t size)
{
    Record* record = new Record;
    record->block.data = data;
    record->block.size = size > 0 ? size : 0;
    return YSharedMemoryBlock(record);
}

YSharedMemoryBlock YSharedMemoryBlock::Borrow(const void* data, int32_t size)
{
    Record* record = new Record;
    record->block.data = const_cast<void*>(data);
    record->block.size = size;
    record->block.flags = YMemoryBlock::BorrowedFlag;
    return YSharedMemoryBlock(record);
}

YSharedMemoryBlock YSharedMemoryBlock::BorrowKeeping(const YString& owner, const void* data,
                                                     int32_t size)
{
    YSharedMemoryBlock shared = Borrow(data, size);
    shared.m_record->keeper = owner;
    return shared;
}

void YSharedMemoryBlock::Release() noexcept
{
    Record* record = m_record;
    m_record = nullptr;
    // fetch_sub gives the count before the subtraction, so 1 marks the last handle;
    // acquire-release order makes writes made before other handles let go visible to the delete.
    if (record != nullptr &&
        std::atomic_ref<int32_t>(record->references).fetch_sub(1, std::memory_order_acq_rel) <= 1)
        delete record;
}

YMemoryBlock* YSharedMemoryBlock::GetBlock() const noexcept
{
    return m_record != nullptr ? &m_record->block : nullptr;
}

void* YSharedMemoryBlock::GetData() const noexcept
{
    return m_record != nullptr ? m_record->block.data : nullptr;
}

int32_t YSharedMemoryBlock::GetSize() const noexcept
{
    return m_record != nullptr ? m_record->block.size : 0;
}

int32_t YSharedMemoryBlock::GetReferenceCount() const noexcept
{
    return m_record != nullptr
               ? std::atomic_ref<int32_t>(m_record->references).load(std::memory_order_acquire)
               : 0;
}
