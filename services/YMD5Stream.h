#pragma once

#include <cstdint>

#include "services/YHashStream.h"

// The MD5 digest of RFC 1321 over everything written.
class YMD5Stream : public YHashStream
{
public:
    // Ready to be written. The starting values are offset by the variant times a
    // per-word factor; variant 0 gives the standard values of RFC 1321, which
    // every digest of the system uses.
    explicit YMD5Stream(uint32_t variant = 0) : m_variant(variant) { Reset(); }

    void Write(const void* data, int32_t count) override;
    void Reset() override;
    // Pads the data and appends its length in bits; the chaining values are then
    // the digest.
    void Finish() override;
    // The 16 digest bytes, each chaining value least significant byte first.
    void WriteDigest(YStream& target) override;
    int32_t GetDigestSize() override { return 16; }
    // Write processes its own blocks.
    void ProcessBlock(const uint8_t*) override {}

private:
    void Transform(const uint8_t* block);

    uint32_t m_variant;
    uint64_t m_bitCount = 0;
    uint8_t m_buffer[64] = {};
    uint32_t m_state[4] = {};
};
