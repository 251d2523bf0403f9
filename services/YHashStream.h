#pragma once

#include <cstdint>

#include "foundation/YStream.h"
#include "foundation/YString.h"

// A write-only stream that digests everything written to it: write the data,
// Finish, then take the digest with WriteDigest or GetDigestHex. Reset starts a
// new digest. The base buffers whole blocks for digests that process them
// through ProcessBlock.
class YHashStream : public YStream
{
public:
    YHashStream() = default;
    YHashStream(const YHashStream&) = delete;
    YHashStream& operator=(const YHashStream&) = delete;
    ~YHashStream() override;

    // Throws "Cryptographic hash stream has not been initialized." without a block size.
    void Write(const void* data, int32_t count) override;

    virtual void Reset();
    // Pads a pending partial block with zeros and processes it.
    virtual void Finish();
    virtual void WriteDigest(YStream& target) = 0;
    virtual int32_t GetDigestSize() = 0;
    virtual void ProcessBlock(const uint8_t* block);

    // The digest as upper-case hex digits, in digest order; call Finish first.
    YString GetDigestHex();

protected:
    // Sets up the block buffering of the base with blocks of that many bytes.
    void SetBlockSize(int32_t size);

private:
    int32_t m_blockSize = 0;
    int32_t m_pending = 0;
    uint8_t* m_block = nullptr;
};
