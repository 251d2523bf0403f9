#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/YColor.h"
#include "foundation/YException.h"
#include "foundation/YStream.h"
#include "foundation/YString.h"
#include "gui/images/YBitmap.h"
#include "services/YMemoryStream.h"
#include "tests/foundation/TestStrings.h"

using Bytes = std::vector<uint8_t>;

class YXMLItem;

// The settings tree of a markup text, its single quotes taken as double ones; a
// markup that does not parse fails the test.
std::unique_ptr<YXMLItem> ParseMarkup(std::string markup);
// The item as "name{attribute=value ...}(sub items)"; braces and parentheses only when
// there is something in them.
std::string DumpSettings(const YXMLItem& item);

// A memory stream that reads the bytes in place.
class BytesStream : public YMemoryStream
{
public:
    explicit BytesStream(const Bytes& bytes) : m_bytes(bytes)
    {
        Attach(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
    }

private:
    Bytes m_bytes;
};

// The bytes in the zlib format at level 9, by zlib itself; nothing when zlib fails.
inline Bytes Deflated(const Bytes& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

// What a stream holds, from its start.
inline Bytes ContentsOf(YMemoryStream& stream)
{
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    const uint8_t* data = static_cast<const uint8_t*>(block.GetData());
    return Bytes(data, data + stream.GetSize());
}

// A stream whose reads or writes throw once a number of bytes went through.
class FailingStream : public YStream
{
public:
    FailingStream(Bytes input, size_t failAt) : m_input(std::move(input)), m_failAt(failAt) {}

    int32_t Read(void* buffer, int32_t count) override
    {
        size_t n = std::min<size_t>(size_t(count), m_input.size() - m_position);
        if (m_position + n > m_failAt)
            throw YException("The stream broke.", 4242);
        std::memcpy(buffer, m_input.data() + m_position, n);
        m_position += n;
        return int32_t(n);
    }
    void Write(const void*, int32_t count) override
    {
        if (m_written + size_t(count) > m_failAt)
            throw YException("The disk is full.", 4243);
        m_written += size_t(count);
    }
    void Flush() override {}

private:
    Bytes m_input;
    size_t m_position = 0;
    size_t m_written = 0;
    size_t m_failAt;
};

inline bool SameColor(const YColor& a, const YColor& b)
{
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.alpha == b.alpha;
}

inline std::string Describe(const YColor& c)
{
    return "(" + std::to_string(c.blue) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.red) + ", " + std::to_string(c.alpha) + ")";
}

// A 32-bit bitmap whose pixel (x, y) is colour(x, y).
inline void Paint(YBitmap& bitmap, int32_t width, int32_t height,
                  const std::function<YColor(int32_t, int32_t)>& colour)
{
    bitmap.Create(YSize{width, height});
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
            bitmap.GetPixels()[y * width + x] = colour(x, y);
    }
}

// The folder of pictures the tests leave for a person to look at.
inline std::string ArtefactPath(const std::string& name)
{
    std::filesystem::path folder = VELLUMBRA_GUI_ARTEFACTS;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The message of the YException the call throws, or "nothing thrown".
inline std::string ThrownText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const YException& e)
    {
        return Ascii(e.GetMessage());
    }
    return "nothing thrown";
}

// Leaves the bitmap as a PNG file among the artefacts.
void WriteArtefact(const YBitmap& bitmap, const std::string& name);

// Expects the call to throw a YException with that message and code.
#define EXPECT_YEXCEPTION(statement, message, code)                                                \
    do                                                                                             \
    {                                                                                              \
        try                                                                                        \
        {                                                                                          \
            statement;                                                                             \
            ADD_FAILURE() << "no exception from " #statement;                                      \
        }                                                                                          \
        catch (const YException& e)                                                                \
        {                                                                                          \
            EXPECT_EQ(Ascii(e.GetMessage()), message);                                             \
            EXPECT_EQ(e.GetCode(), code);                                                          \
        }                                                                                          \
    } while (false)
