#pragma once

#include <cstdint>

// The byte source of the MPEG decoder kit: the decoder, its header query, the
// file window and the system-stream splitter all read through it, so that each
// can sit on top of another. Sources are read forward; Peek looks ahead without
// consuming.
class YBinFile
{
public:
    virtual ~YBinFile() = default;

    // Up to count bytes; the count read, 0 at the end.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // The bytes Read would return next, left unread.
    virtual int32_t Peek(void* buffer, int32_t count) = 0;
    // Moves to the position counted from the source's start; returns the
    // position reached.
    virtual int64_t Seek(int64_t position) = 0;
    // The length in bytes, or -1 when the source cannot tell it in advance.
    virtual int64_t GetLength() = 0;
};
