#pragma once

#include "foundation/YString.h"

// An advisory lock on "<file>.lock" held for one read-modify-write of the file, so that
// instances and hosts sharing the file do not lose each other's changes. Every holder of the
// lock, in this process or another, waits for the one before it. Readers that do not write
// take no lock: the file is replaced atomically. The lock file stays: removing it would let
// two writers lock different files.
class YFileLock
{
public:
    // Waits until the lock is free. Without a lock file (its folder is missing) nothing is
    // locked, and the save that follows reports the failure.
    explicit YFileLock(const YString& file);
    ~YFileLock();
    YFileLock(const YFileLock&) = delete;
    YFileLock& operator=(const YFileLock&) = delete;

private:
    int m_handle = -1;
};
