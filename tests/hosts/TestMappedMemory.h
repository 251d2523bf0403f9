#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>

// The bytes of address space the process has mapped (the first field of /proc/self/statm, in
// pages): a reservation counts in full whether or not its pages were touched, which is what a
// host that limits its memory meets.
inline int64_t MappedBytes()
{
    long pages = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(file, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(file);
    }
    return static_cast<int64_t>(pages) * sysconf(_SC_PAGESIZE);
}
