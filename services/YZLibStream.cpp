/*
 * Adapts zlib to the stream interface, passing compressed bytes to or from an inner stream through
 * fixed buffers. Write and Finish share the Deflate loop, which empties m_output into the inner
 * stream; Read refills m_input from it and inflates straight into the caller's buffer. Between
 * calls m_zlib is non-null only while a compressor or inflater is live, and Write, Finish and Read
 * test it with m_mode to refuse wrong use.
 */
#include "services/YZLibStream.h"

#include <limits>

#include <zlib.h>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace
{
constexpr int32_t Deflating = 1;

[[noreturn]] void ThrowInvalidContent(int32_t code)
{
    throw YException(YTranslate("Source compressed stream has invalid content."), code);
}

[[noreturn]] void ThrowNotOpen()
{
    throw YException(YTranslate("ZLIB stream has not been opened."), YException::NotSetUp);
}
} // namespace

YZLibStream::~YZLibStream()
{
    // Close is not used here because it throws for an unfinished deflating stream, and an
    // exception leaving a destructor ends the program.
    ReleaseState();
}

void YZLibStream::ReleaseState() noexcept
{
    if (m_zlib == nullptr)
        return;
    if (m_mode == Deflating)
        deflateEnd(m_zlib);
    else
        inflateEnd(m_zlib);
    delete m_zlib;
    m_zlib = nullptr;
}

void YZLibStream::Open(YStream* inner, bool deflate, int32_t quality, int64_t inflateLimit)
{
    // Close must run before m_mode changes, because ReleaseState picks deflateEnd or inflateEnd by
    // it.
    Close();
    m_mode = deflate ? Deflating : 0;
    m_inner = inner;
    m_total = 0;
    m_ended = false;
    m_overLimit = false;
    m_inflateLimit = inflateLimit;
    if (inner == nullptr)
        return;
    // The braces zero the structure, so zlib finds null allocator fields and uses its default
    // allocator.
    m_zlib = new z_stream{};
    if (deflate)
    {
        // Quality 55 gives 54 / 10 = 5. Values outside 1 to 100 are clamped: 200 gives 19, then 9.
        int32_t level = (quality - 1) / 10;
        level = level < 0 ? 0 : (level > 9 ? 9 : level);
        if (deflateInit(m_zlib, level) != Z_OK)
        {
            // A failed init leaves no zlib state to end, so the structure is deleted directly and
            // not through ReleaseState.
            delete m_zlib;
            m_zlib = nullptr;
            throw YException(YTranslate("Could not initialize deflating."), YException::OpenError);
        }
    }
    else if (inflateInit(m_zlib) != Z_OK)
    {
        delete m_zlib;
        m_zlib = nullptr;
        throw YException(YTranslate("Could not initialize inflating."), YException::OpenError);
    }
}

void YZLibStream::Close()
{
    if (m_inner == nullptr)
        return;
    // Finish sets m_zlib to null, so only an unfinished compressor is refused here.
    if (m_mode == Deflating && m_zlib != nullptr)
        throw YException("ZLIB stream has not been terminated.", YException::StreamError);
    ReleaseState();
    m_inner = nullptr;
}

void YZLibStream::Deflate(int flush)
{
    // A full buffer may mean that more output is waiting, so the loop runs until deflate leaves
    // room. Output of 10000 bytes takes rounds of 4096, 4096 and 1808.
    do
    {
        m_zlib->next_out = m_output;
        m_zlib->avail_out = BufferSize;
        deflate(m_zlib, flush);
        int32_t produced = BufferSize - static_cast<int32_t>(m_zlib->avail_out);
        if (produced > 0)
            m_inner->Write(m_output, produced);
    } while (m_zlib->avail_out == 0);
}

void YZLibStream::Write(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    if (m_zlib == nullptr || m_mode != Deflating)
        ThrowNotOpen();
    m_zlib->next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_zlib->avail_in = static_cast<uInt>(count);
    Deflate(Z_NO_FLUSH);
    m_total += count;
}

void YZLibStream::Finish()
{
    if (m_zlib == nullptr || m_mode != Deflating)
        ThrowNotOpen();
    m_zlib->next_in = nullptr;
    m_zlib->avail_in = 0;
    Deflate(Z_FINISH);
    ReleaseState();
}

int32_t YZLibStream::Read(void* buffer, int32_t count)
{
    // Once the end was reached, further reads return 0 without touching zlib or the inner stream.
    if (count <= 0 || m_ended)
        return 0;
    if (m_zlib == nullptr || m_mode == Deflating)
        ThrowNotOpen();
    m_zlib->next_out = static_cast<Bytef*>(buffer);
    m_zlib->avail_out = static_cast<uInt>(count);
    for (;;)
    {
        // Input left over from the previous call is still in m_input, so the buffer is refilled
        // only when all of it is used.
        if (m_zlib->avail_in == 0)
        {
            int32_t read = m_inner->Read(m_input, BufferSize);
            // The source ran dry before zlib saw its end marker, so the data is cut short; this
            // throws instead of returning a short read.
            if (read <= 0)
                ThrowInvalidContent(YException::General);
            m_zlib->next_in = m_input;
            m_zlib->avail_in = static_cast<uInt>(read);
        }
        int result = inflate(m_zlib, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END)
        {
            m_ended = true;
            break;
        }
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR)
            ThrowInvalidContent(YException::StreamError);
        if (m_zlib->avail_out == 0)
            break;
    }
    int32_t produced = count - static_cast<int32_t>(m_zlib->avail_out);
    m_total += produced;
    // The test follows the inflating, so the buffer and m_total already include the bytes that
    // crossed the limit. A total equal to the limit passes.
    if (m_total > m_inflateLimit)
    {
        m_overLimit = true;
        throw YException(
            YTranslate("The compressed data expands to more than the size allowed for it."),
            YException::StreamError);
    }
    return produced;
}

YStream* YZLibStream::GetSubStream()
{
    return m_inner;
}

int64_t YZLibStream::GetPosition()
{
    return m_total;
}

void YZLibStream::Flush()
{
    if (m_inner == nullptr)
        ThrowNotOpen();
    m_inner->Flush();
}

int64_t YZLibStream::GetMostRemaining()
{
    if (m_ended)
        return 0;
    if (m_zlib == nullptr || m_mode == Deflating)
        return -1;
    int64_t inner = m_inner->GetMostRemaining();
    if (inner < 0)
        return -1;
    // Beside the unread input, the inflater may hold up to 8 bytes of bits.
    constexpr int64_t HeldBytes = 8;
    return YMostInflatedBytes(inner + int64_t(m_zlib->avail_in) + HeldBytes);
}

int64_t YMostInflatedBytes(int64_t deflated) noexcept
{
    constexpr int64_t MostExpansion = 1032;
    constexpr int64_t PendingMatch = 258;
    // Dividing the maximum avoids an overflow in the test itself. For 8 bytes the result is 8 *
    // 1032 + 258 = 8514.
    if (deflated > (std::numeric_limits<int64_t>::max() - PendingMatch) / MostExpansion)
        return std::numeric_limits<int64_t>::max();
    return deflated * MostExpansion + PendingMatch;
}

bool YZLibStream::IsEnd()
{
    if (m_inner == nullptr)
        ThrowNotOpen();
    return m_inner->IsEnd();
}
