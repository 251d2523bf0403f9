#pragma once

#include <cstdint>

// The constant part of one single-byte code page: the names it is known by
// (main name first, a null pointer after the last) and the UTF-16 character of
// each byte 0x80..0xFF. Bytes below 0x80 are ASCII in every page; U+FFFD marks
// a byte the page leaves undefined.
struct YCodePageData
{
    const char* names[7];
    uint16_t table[128];
};

inline constexpr int YCodePageCount = 28;

// In registry order: the page at position k belongs to the k-th table codec.
extern const YCodePageData YCodePages[YCodePageCount];
