#pragma once

#include <cstddef>
#include <exception>
#include <png.h>

class YStream;

// What libpng carries as its I/O pointer for the callbacks below: the stream
// read or written, and the exception the stream threw. An exception must not
// unwind through libpng's frames, so the callbacks keep it here and turn it
// into a libpng error; the caller rethrows it unchanged once libpng is gone.
struct YPNGStreamIO
{
    YStream* stream = nullptr;
    std::exception_ptr error;
};

// Reads exactly length bytes; fewer raise the libpng error "read error".
void YPNGReadCallback(png_structp png, png_bytep data, size_t length);
// Writes the bytes to the stream.
void YPNGWriteCallback(png_structp png, png_bytep data, size_t length);
// Flushes the stream.
void YPNGFlushCallback(png_structp png);
