#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YStream.h"

// A growable, seekable byte stream in memory. Its storage is a shared memory block,
// so finished data is handed out without a copy (GetSharedBuffer) and memory that
// arrived in one piece is read in place (Attach, SetSharedBuffer). A write first
// copies a block that others share, so data handed out never changes afterwards.
// The capacity grows by doubling: building n bytes costs O(n) copies.
class YMemoryStream : public YStream
{
public:
    YMemoryStream();
    ~YMemoryStream() override;
    YMemoryStream(const YMemoryStream&) = delete;
    YMemoryStream& operator=(const YMemoryStream&) = delete;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    // Scans the block directly: 10 and 0 end the line, 13 is dropped.
    int32_t ReadTextLine(char* buffer, int32_t size) override;
    // The position is clamped to 0..size: a seek beyond either end stops there.
    void Seek(int64_t offset, int32_t origin) override;
    int64_t GetPosition() override;
    void Flush() override;
    bool IsEnd() override;
    int64_t GetSize() override;
    // The bytes after the position.
    int64_t GetMostRemaining() override;
    // The byte at the current position.
    virtual uint8_t* GetCurrentData();

    // Drops the data: a new empty block, size and position 0.
    void Clear();
    // Reads (and writes within its size) the caller's memory in place; the caller
    // keeps it alive while the stream uses it, and the stream never frees it. A
    // write beyond it moves the data into a block of the stream's own.
    void Attach(void* data, int32_t size);
    // Takes one more reference to the block and reads it from the start.
    void SetSharedBuffer(const YSharedMemoryBlock& block);
    // One more reference to the block; its first GetSize() bytes are the data.
    YSharedMemoryBlock GetSharedBuffer() const;
    // Cuts the capacity to the size (an empty stream gets a fresh empty block).
    void Compact();
    // Grows the capacity to at least n: n itself from 0, otherwise by doubling.
    void Reserve(int32_t n);

    int32_t GetCapacity() const noexcept { return m_block.GetSize(); }

private:
    // Makes the block the stream's own: copies it when it is shared, or when it is
    // borrowed and copyBorrowed is set.
    void MakeOwn(bool copyBorrowed);
    uint8_t* Data() const noexcept { return static_cast<uint8_t*>(m_block.GetData()); }

    YSharedMemoryBlock m_block;
    int32_t m_size = 0;
    int32_t m_position = 0;
};
