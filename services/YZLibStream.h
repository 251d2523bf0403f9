#pragma once

#include <cstdint>

#include "foundation/YStream.h"

struct z_stream_s;

// The most bytes zlib data of the given size can inflate to: deflate codes a
// 258-byte match in two bits at best (1032 to 1), and the last match may be
// pending beside it. Saturates at the largest int64_t.
int64_t YMostInflatedBytes(int64_t deflated) noexcept;

// Compresses what is written to it into another stream, or decompresses what it
// reads from another stream, in the zlib format (RFC 1950). Memory use is fixed
// whatever the size of the data: 4096-byte buffers and the zlib state.
//
// Writing: Open (target, true, quality), Write as often as needed, Finish, then
// Close or destroy. Reading: Open (source, false, quality), Read until it returns
// fewer bytes than asked, then Close or destroy. Using a stream that is not open
// for the operation throws "ZLIB stream has not been opened." (code 258).
class YZLibStream : public YStream
{
public:
    static constexpr int32_t BufferSize = 4096;
    // The most bytes a stream inflates unless its opener allows another amount,
    // so that a small damaged or hostile input cannot exhaust memory.
    static constexpr int64_t DefaultInflateLimit = int64_t(64) << 20;

    YZLibStream() = default;
    YZLibStream(const YZLibStream&) = delete;
    YZLibStream& operator=(const YZLibStream&) = delete;
    // Releases the zlib state; a deflating stream that was not finished leaves
    // its data incomplete.
    ~YZLibStream() override;

    // The inner stream.
    YStream* GetSubStream() override;
    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    // The number of uncompressed bytes written or read so far.
    int64_t GetPosition() override;
    // Flushes the inner stream; the compressor keeps its pending data.
    void Flush() override;
    bool IsEnd() override;
    // Reading: from what the inner stream can still give and the input taken
    // but not yet inflated, at deflate's greatest expansion (1032 to 1); -1
    // when the inner stream cannot tell, or when the stream is not reading.
    int64_t GetMostRemaining() override;

    // Detaches the inner stream. A deflating stream must be finished first, or
    // this throws "ZLIB stream has not been terminated." (code 256).
    virtual void Close();
    // Completes the compressed data of a deflating stream and releases the
    // compressor; the inner stream stays attached until Close.
    virtual void Finish();

    // Attaches the stream for deflating onto a target or inflating from a source;
    // a null inner stream leaves the stream closed. Quality 1 to 100 selects the
    // compression level (quality - 1) / 10, so 100 gives level 9. Reading more
    // than inflateLimit bytes throws "The compressed data expands to more than the
    // size allowed for it." (code 256).
    void Open(YStream* inner, bool deflate, int32_t quality,
              int64_t inflateLimit = DefaultInflateLimit);
    // Whether reading stopped at the inflate limit: the data was compressed,
    // only too large.
    bool IsOverInflateLimit() const noexcept { return m_overLimit; }

private:
    void ReleaseState() noexcept;
    // Runs deflate over the input given, writing every full output buffer on.
    void Deflate(int flush);

    int32_t m_mode = 0; // 1 deflating, 0 inflating
    YStream* m_inner = nullptr;
    z_stream_s* m_zlib = nullptr;
    uint8_t m_input[BufferSize];
    uint8_t m_output[BufferSize];
    int64_t m_total = 0;
    int64_t m_inflateLimit = DefaultInflateLimit;
    bool m_ended = false;
    bool m_overLimit = false;
};
