#pragma once

#include <cstdint>

#include "platform/mpeg/YBinFile.h"

class YStream;

// The MPEG kit's byte source over a YStream. Peeks read and seek back, so the
// stream must be able to seek backwards (files and memory streams can).
class YBinFileStream : public YBinFile
{
public:
    explicit YBinFileStream(YStream& stream) noexcept : m_stream(stream) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Peek(void* buffer, int32_t count) override;
    int64_t Seek(int64_t position) override;
    int64_t GetLength() override;

private:
    YStream& m_stream;
};
