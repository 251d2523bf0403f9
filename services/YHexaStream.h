#pragma once

#include <cstdint>

#include "services/YDispatchStream.h"

// Converts between bytes and hex text on top of a target stream: every byte
// written becomes two upper-case digits, high four bits first; reading turns
// pairs of digits (either case) back into bytes. Positions and sizes count
// bytes; Seek passes its offset to the target unchanged, in characters.
class YHexaStream : public YDispatchStream
{
public:
    explicit YHexaStream(YStream* target) noexcept : YDispatchStream(target) {}

    void Write(const void* data, int32_t count) override;
    // Throws "Invalid character to be converted to a number." for a character
    // other than a hex digit; an odd last character of the text is dropped. A
    // target that gives an odd count part way has its last digit kept for the
    // next read, so that the pairs stay aligned.
    int32_t Read(void* buffer, int32_t count) override;
    // Forgets a digit kept from the last read: it belongs to the place left.
    void Seek(int64_t offset, int32_t origin) override;
    int64_t GetPosition() override;
    int64_t GetSize() override;

private:
    // The first digit of a pair whose second one the target has not given yet.
    char m_pendingDigit = 0;
    bool m_hasPendingDigit = false;
};
