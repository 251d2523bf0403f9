#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mpeg/YBinFile.h"

// Takes one elementary stream out of an MPEG-1 system stream or an MPEG-2
// program stream: pack headers (with their stuffing), system headers and the
// packets of other streams (padding included) are skipped, the payload of the
// chosen stream's packets is handed on in order, and the end code stops it.
// Bytes that are no start code are passed over until the next one, so a
// damaged stream costs what is damaged and never loops.
class YMpegSystemSplitter : public YBinFile
{
public:
    // The first MPEG audio stream.
    static constexpr int32_t FirstAudioStream = 0xC0;

    // False when the source does not start with a pack header.
    bool Open(YBinFile& source, int32_t streamId);
    void Close() noexcept;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Peek(void* buffer, int32_t count) override;
    // Forward only: a position ahead is reached by reading; the position reached
    // is returned.
    int64_t Seek(int64_t position) override;
    int64_t GetLength() override { return -1; }

private:
    // Makes at least n source bytes available from the input position; false
    // when the source ends first.
    bool Ensure(std::size_t n);
    // Drops n source bytes, reading past those not yet buffered.
    void SkipInput(uint64_t n);
    // Demultiplexes until count payload bytes are waiting or the stream ends.
    void FillPayload(std::size_t count);
    // Handles the unit at the input position; false at the end of the stream.
    bool NextUnit();
    void TakePacket(const uint8_t* body, std::size_t length);
    std::size_t Pending() const noexcept { return m_payload.size() - m_payloadPosition; }

    YBinFile* m_source = nullptr;
    int32_t m_streamId = FirstAudioStream;
    std::vector<uint8_t> m_input;
    std::size_t m_inputPosition = 0;
    bool m_sourceEnded = false;
    bool m_ended = false;
    std::vector<uint8_t> m_payload;
    std::size_t m_payloadPosition = 0;
    int64_t m_position = 0;
};
