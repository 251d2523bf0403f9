#pragma once

#include <cstdint>

#include "platform/mpeg/YBinFile.h"

// A read-only view of part of a source: the length bytes that follow the start
// position. Reads never pass the window's end, so the data of a container chunk
// can be decoded without what follows it.
class YMpegFileWindow : public YBinFile
{
public:
    // The source moves to start; a negative length counts as 0.
    bool Open(YBinFile& source, int64_t start, int64_t length);
    void Close() noexcept { m_source = nullptr; }

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Peek(void* buffer, int32_t count) override;
    // Positions count from the window's start and are clamped to the window.
    int64_t Seek(int64_t position) override;
    int64_t GetLength() override { return m_length; }

private:
    int32_t Clamp(int32_t count) const noexcept;

    YBinFile* m_source = nullptr;
    int64_t m_start = 0;
    int64_t m_length = 0;
    int64_t m_position = 0;
};
