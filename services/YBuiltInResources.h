#pragma once

#include <cstdint>

// The resource block built into the library (a resource stream: header,
// description, data area), which the module reads its global resources from.
// It is constant data of the library; the table borrows it in place.
struct YBuiltInResourceBlock
{
    const void* data;
    int32_t size;
};

// Set before any code runs; a null address means the library has no block.
extern YBuiltInResourceBlock YBuiltInResources;
