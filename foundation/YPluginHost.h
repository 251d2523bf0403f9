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
};

static_assert(sizeof(YPluginRequestEntry) == 16 && sizeof(YPluginRequestBlock) == 64,
              "the request block is laid out byte for byte");

// The effect interface function: (effect instance, request number, request block) -> answer.
using YPluginInterfaceFunction = int64_t (*)(void* instance, int64_t request,
                                             YPluginRequestBlock* block);

// The host side of an effect reached through the effect interface: the interface function
// and the effect instance that requests go to.
class YPluginHost
{
public:
    YPluginInterfaceFunction interfaceFunction = nullptr;
    void* instance = nullptr;

    // Sends one request; -1 without calling anything when there is no interface function.
    static int64_t CallPlugin(YPluginHost* host, int64_t request, YPluginRequestBlock* block);

    // Request 3 with an integer (a parameter index); the answer is dropped.
    static void SendRequest3(YPluginHost* host, int32_t value);
    // Request 4 with an integer (the parameter the user chose); the answer is dropped.
    static void SendRequest4(YPluginHost* host, int32_t value);
    // Request 7 with an empty block: the partner's answer.
    static int64_t SendRequest7(YPluginHost* host);
};
