/*
 * Demultiplexes on demand: Read and Peek ask FillPayload for bytes, which calls NextUnit until
 * enough payload waits or the stream ends. NextUnit looks at the start code at the input position,
 * skips the unit or passes its body to TakePacket, and always leaves the position behind what it
 * handled, unless it reports the end. Two vectors, source bytes and payload, each have a read
 * position; consumed bytes are erased only when more are added. Ensure may therefore move the
 * input, so pointers into it must be taken again afterwards.
 */
#include "platform/mpeg/YMpegSystemSplitter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t PackStart = 0xBA;
constexpr uint8_t EndCode = 0xB9;
constexpr uint8_t SystemHeader = 0xBB;
constexpr size_t ReadSize = 65536;

bool IsStartCode(const uint8_t* p) noexcept
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1;
}

// The length of a pack header at p (at least 14 bytes available), or 0 when it
// is neither the MPEG-1 nor the MPEG-2 form.
size_t PackHeaderLength(const uint8_t* p) noexcept
{
    // The low three bits of byte 13 count the stuffing bytes: a value of 3 there gives 14 + 3 =
    // 17.
    if ((p[4] & 0xC0) == 0x40)
        return 14 + (p[13] & 0x07);
    if ((p[4] & 0xF0) == 0x20)
        return 12;
    return 0;
}

// Where the payload of a packet body starts: after the MPEG-2 header, or after
// the MPEG-1 stuffing, buffer size and time stamps. Returns a value above the
// length when the header does not fit.
size_t PayloadOffset(const uint8_t* body, size_t length) noexcept
{
    if (length == 0)
        return 0;
    // Byte 2 counts the header bytes after the first three, so a value of 5 puts the payload at 8
    // without parsing the time stamps.
    if ((body[0] & 0xC0) == 0x80)
        return length < 3 ? length + 1 : 3 + size_t{body[2]};
    size_t p = 0;
    for (int stuffing = 0; p < length && body[p] == 0xFF && stuffing < 16; ++stuffing)
        ++p;
    if (p < length && (body[p] & 0xC0) == 0x40)
        p += 2;
    if (p >= length)
        return p;
    // The high bits tell which stamps follow: one (5 bytes), two (10 bytes), or none, marked by a
    // single 0x0F. Body FF FF 21 has two stuffing bytes, then one stamp: payload at 2 + 5 = 7.
    if ((body[p] & 0xF0) == 0x20)
        p += 5;
    else if ((body[p] & 0xF0) == 0x30)
        p += 10;
    else if (body[p] == 0x0F)
        p += 1;
    else
        return length + 1;
    return p;
}
} // namespace

bool YMpegSystemSplitter::Open(YBinFile& source, int32_t streamId)
{
    Close();
    m_source = &source;
    m_streamId = streamId;
    // PackHeaderLength reads up to byte 13. Nothing is consumed here, so NextUnit meets the same
    // pack header again.
    if (!Ensure(14))
        return false;
    const uint8_t* p = m_input.data() + m_inputPosition;
    return IsStartCode(p) && p[3] == PackStart && PackHeaderLength(p) != 0;
}

void YMpegSystemSplitter::Close() noexcept
{
    m_source = nullptr;
    m_input.clear();
    m_inputPosition = 0;
    m_sourceEnded = false;
    m_ended = false;
    m_payload.clear();
    m_payloadPosition = 0;
    m_position = 0;
}

bool YMpegSystemSplitter::Ensure(size_t n)
{
    while (m_input.size() - m_inputPosition < n)
    {
        if (m_sourceEnded || m_source == nullptr)
            return false;
        if (m_inputPosition > 0)
        {
            m_input.erase(m_input.begin(),
                          m_input.begin() + static_cast<ptrdiff_t>(m_inputPosition));
            m_inputPosition = 0;
        }
        size_t have = m_input.size();
        m_input.resize(have + ReadSize);
        int32_t got = m_source->Read(m_input.data() + have, static_cast<int32_t>(ReadSize));
        // Cuts the buffer back to what arrived; an error (negative) counts as nothing and ends the
        // source like 0 does.
        m_input.resize(have + static_cast<size_t>(std::max(got, 0)));
        if (got <= 0)
            m_sourceEnded = true;
    }
    return true;
}

void YMpegSystemSplitter::SkipInput(uint64_t n)
{
    size_t buffered = m_input.size() - m_inputPosition;
    if (n <= buffered)
    {
        m_inputPosition += static_cast<size_t>(n);
        return;
    }
    n -= buffered;
    // The rest is read into scratch and discarded, so a long skip never grows the input buffer.
    m_input.clear();
    m_inputPosition = 0;
    uint8_t scratch[4096];
    while (n > 0 && !m_sourceEnded)
    {
        int32_t want = static_cast<int32_t>(std::min<uint64_t>(n, sizeof scratch));
        int32_t got = m_source->Read(scratch, want);
        if (got <= 0)
            m_sourceEnded = true;
        else
            n -= static_cast<uint64_t>(got);
    }
}

void YMpegSystemSplitter::TakePacket(const uint8_t* body, size_t length)
{
    size_t offset = PayloadOffset(body, length);
    // Covers both a header that does not fit and a packet without payload.
    if (offset >= length)
        return;
    if (m_payloadPosition > 0)
    {
        m_payload.erase(m_payload.begin(),
                        m_payload.begin() + static_cast<ptrdiff_t>(m_payloadPosition));
        m_payloadPosition = 0;
    }
    m_payload.insert(m_payload.end(), body + offset, body + length);
}

bool YMpegSystemSplitter::NextUnit()
{
    if (!Ensure(4))
        return false;
    const uint8_t* p = m_input.data() + m_inputPosition;
    if (!IsStartCode(p))
    {
        // One byte at a time, so a start code at any alignment is found.
        SkipInput(1);
        return true;
    }
    uint8_t code = p[3];
    if (code == EndCode)
        return false;
    if (code == PackStart)
    {
        size_t length = Ensure(14) ? PackHeaderLength(m_input.data() + m_inputPosition) : 0;
        // An unreadable pack header loses only its start code; the search resumes right behind it.
        SkipInput(length == 0 ? 4 : length);
        return true;
    }
    if (code < SystemHeader)
    {
        SkipInput(4);
        return true;
    }
    // The system header and every packet carry a 16-bit length.
    if (!Ensure(6))
        return false;
    p = m_input.data() + m_inputPosition;
    // High byte first: 07 EC is 7 * 256 + 236 = 2028.
    size_t length = size_t{p[4]} << 8 | p[5];
    if (code == m_streamId)
    {
        // When the source ends inside the packet, the part that arrived is still delivered. The
        // subtraction cannot wrap, as six bytes are known to be there.
        size_t available = Ensure(6 + length) ? length : m_input.size() - m_inputPosition - 6;
        TakePacket(m_input.data() + m_inputPosition + 6, available);
    }
    SkipInput(6 + length);
    return true;
}

void YMpegSystemSplitter::FillPayload(size_t count)
{
    while (Pending() < count && !m_ended)
        if (!NextUnit())
            m_ended = true;
}

int32_t YMpegSystemSplitter::Read(void* buffer, int32_t count)
{
    int32_t n = Peek(buffer, count);
    m_payloadPosition += static_cast<size_t>(n);
    m_position += n;
    return n;
}

int32_t YMpegSystemSplitter::Peek(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    FillPayload(static_cast<size_t>(count));
    size_t n = std::min(Pending(), static_cast<size_t>(count));
    if (n > 0)
        std::memcpy(buffer, m_payload.data() + m_payloadPosition, n);
    return static_cast<int32_t>(n);
}

int64_t YMpegSystemSplitter::Seek(int64_t position)
{
    uint8_t scratch[4096];
    while (m_position < position)
    {
        int32_t want =
            static_cast<int32_t>(std::min<int64_t>(position - m_position, sizeof scratch));
        if (Read(scratch, want) <= 0)
            break;
    }
    return m_position;
}
