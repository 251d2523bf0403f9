#pragma once

#include <cstdint>

class YString;

// One area of bytes. Unless the data is borrowed, the block owns it (allocated
// with YAllocate) and frees it when destroyed.
struct YMemoryBlock
{
    static constexpr uint8_t BorrowedFlag = 1;

    void* data = nullptr;
    int32_t size = 0;
    uint8_t flags = 0;

    YMemoryBlock() noexcept = default;
    YMemoryBlock(void* data, int32_t size, uint8_t flags) noexcept
        : data(data), size(size), flags(flags)
    {
    }
    YMemoryBlock(const YMemoryBlock&) = delete;
    YMemoryBlock& operator=(const YMemoryBlock&) = delete;
    ~YMemoryBlock();

    bool IsBorrowed() const noexcept { return (flags & BorrowedFlag) != 0; }
};

// A reference-counted handle to one YMemoryBlock. Copies of the handle share the
// block and count it atomically; the last handle destroys it. A null handle holds
// no block.
class YSharedMemoryBlock
{
public:
    YSharedMemoryBlock() noexcept = default;
    YSharedMemoryBlock(const YSharedMemoryBlock& other) noexcept;
    YSharedMemoryBlock(YSharedMemoryBlock&& other) noexcept;
    YSharedMemoryBlock& operator=(const YSharedMemoryBlock& other) noexcept;
    YSharedMemoryBlock& operator=(YSharedMemoryBlock&& other) noexcept;
    ~YSharedMemoryBlock() { Release(); }

    // A block that owns size bytes of new, uninitialised memory.
    static YSharedMemoryBlock Allocate(int32_t size);
    // A block that takes over data allocated with YAllocate; null data with size 0
    // gives an empty block that owns nothing.
    static YSharedMemoryBlock Adopt(void* data, int32_t size);
    // A block that borrows bytes which outlive it (constant data, for instance).
    static YSharedMemoryBlock Borrow(const void* data, int32_t size);
    // A block that borrows bytes held by a string's heap block and keeps a
    // reference on that block for as long as the shared block lives.
    static YSharedMemoryBlock BorrowKeeping(const YString& owner, const void* data, int32_t size);

    // Drops this handle's reference (the last one destroys the block) and makes
    // the handle null.
    void Release() noexcept;

    bool IsNull() const noexcept { return m_record == nullptr; }
    // The number of handles sharing the block; 0 for a null handle.
    int32_t GetReferenceCount() const noexcept;
    YMemoryBlock* GetBlock() const noexcept;
    void* GetData() const noexcept;
    int32_t GetSize() const noexcept;

private:
    struct Record;
    explicit YSharedMemoryBlock(Record* record) noexcept : m_record(record) {}

    Record* m_record = nullptr;
};
