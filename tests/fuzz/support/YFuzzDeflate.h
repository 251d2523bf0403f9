#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>

// The bytes as one zlib stream at the level, made by zlib itself.
inline std::vector<uint8_t> YFuzzDeflate(const uint8_t* data, size_t size, int level)
{
    uLongf length = compressBound(size);
    std::vector<uint8_t> bytes(length);
    if (compress2(bytes.data(), &length, data, size, level) != Z_OK)
        abort();
    bytes.resize(length);
    return bytes;
}
