#pragma once

#include <cstdint>

// One entry of the effect interface's request block: 16 bytes, read through raw pointers by
// both sides of the interface.
struct YPluginRequestEntry
{
    static constexpr uint32_t Empty = 0;
    static constexpr uint32_t Value = 1;       // an integer or a pointer
    static constexpr uint32_t OwnedObject = 2; // a YObject that the block owns

    uint32_t type = Empty;
    uint32_t reserved = 0;
    uint64_t value = 0;

    void SetInteger(int32_t integer);
    // Deletes an owned object and leaves the entry empty.
    void Release() noexcept;
};

// The four entries of one request. Whoever builds a block releases it after the call, since
// the partner may have put objects into it; the destructor does so as well.
struct YPluginRequestBlock
{
    YPluginRequestEntry entries[4];

    YPluginRequestBlock() = default;
    ~YPluginRequestBlock() { Release(); }
    YPluginRequestBlock(const YPluginRequestBlock&) = delete;
    YPluginRequestBlock& operator=(const YPluginRequestBlock&) = delete;

    // Releases the entries from the last to the first.
    void Release() noexcept;

    // Entry n as an integer argument: its low 32 bits, signed.
    int32_t GetInteger(int index) const noexcept
    {
        return static_cast<int32_t>(static_cast<uint32_t>(entries[index].value));
    }
    template <typename T> T* GetPointer(int index) const noexcept
    {
        return reinterpret_cast<T*>(entries[index].value);
    }
};

static_assert(sizeof(YPluginRequestEntry) == 16 && sizeof(YPluginRequestBlock) == 64,
              "the request block is laid out byte for byte");
