#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YStream.h"

// A stream over a byte string that implements Read and Write only, so that the
// base class's defaults do everything else. It records every call's size, can
// fail its reads after a number of bytes to show how readers take source errors,
// and can give its bytes in short pieces.
class ByteStream : public YStream
{
public:
    explicit ByteStream(std::string input = {}) : input(std::move(input)) {}

    int32_t Read(void* buffer, int32_t count) override
    {
        readSizes.push_back(count);
        if (failAfter >= 0 && position >= static_cast<size_t>(failAfter))
            throw YException("read failed", YException::StreamError);
        if (chunk > 0)
            count = std::min(count, chunk);
        size_t n = std::min(static_cast<size_t>(std::max(count, 0)), input.size() - position);
        std::memcpy(buffer, input.data() + position, n);
        position += n;
        return static_cast<int32_t>(n);
    }
    void Write(const void* data, int32_t count) override
    {
        writeSizes.push_back(count);
        written.append(static_cast<const char*>(data), static_cast<size_t>(count));
    }

    std::string input;
    size_t position = 0;
    // Reads throw once this many bytes were delivered (-1: never).
    long failAfter = -1;
    // Reads give at most this many bytes (0: as many as asked).
    int32_t chunk = 0;
    std::string written;
    std::vector<int32_t> readSizes;
    std::vector<int32_t> writeSizes;
};

// The bytes of a block as a string, for comparisons.
inline std::string BytesOf(const YSharedMemoryBlock& block)
{
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(block.GetSize()));
}

// The rest of a stream, read in pieces, as a string.
inline std::string ReadRest(YStream& stream)
{
    std::string bytes;
    char piece[1000];
    int32_t got;
    while ((got = stream.Read(piece, sizeof piece)) > 0)
        bytes.append(piece, static_cast<size_t>(got));
    return bytes;
}
