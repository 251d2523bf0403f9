#include "services/YHexaStream.h"

#include <algorithm>

#include "foundation/YStringConversion.h"

namespace
{
constexpr int32_t PieceSize = 128;
const char Digits[] = "0123456789ABCDEF";
} // namespace

void YHexaStream::Write(const void* data, int32_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    char digits[2 * PieceSize];
    while (count > 0)
    {
        int32_t piece = std::min(count, PieceSize);
        for (int32_t i = 0; i < piece; ++i)
        {
            digits[2 * i] = Digits[bytes[i] >> 4];
            digits[2 * i + 1] = Digits[bytes[i] & 15];
        }
        m_target->Write(digits, 2 * piece);
        bytes += piece;
        count -= piece;
    }
}

int32_t YHexaStream::Read(void* buffer, int32_t count)
{
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    char digits[2 * PieceSize];
    int32_t total = 0;
    while (total < count)
    {
        const int32_t piece = std::min(count - total, PieceSize);
        const int32_t kept = m_hasPendingDigit ? 1 : 0;
        digits[0] = m_pendingDigit;
        // Ends are told by counts below 1 (some streams answer -1).
        const int32_t got = std::max(m_target->Read(digits + kept, 2 * piece - kept), 0);
        const int32_t characters = kept + got;
        const int32_t pairs = characters / 2;
        m_hasPendingDigit = characters % 2 != 0;
        if (m_hasPendingDigit)
            m_pendingDigit = digits[characters - 1];
        for (int32_t i = 0; i < pairs; ++i)
        {
            bytes[total + i] =
                static_cast<uint8_t>(YHexDigitToNumber(static_cast<uint8_t>(digits[2 * i])) * 16 +
                                     YHexDigitToNumber(static_cast<uint8_t>(digits[2 * i + 1])));
        }
        total += pairs;
        // A lone digit from a target that has not ended is no end: an answer of 0
        // would tell the caller there is nothing more.
        if (pairs == 0 && got > 0)
            continue;
        if (pairs < piece)
            break;
    }
    return total;
}

void YHexaStream::Seek(int64_t offset, int32_t origin)
{
    m_hasPendingDigit = false;
    YDispatchStream::Seek(offset, origin);
}

int64_t YHexaStream::GetPosition()
{
    return m_target->GetPosition() / 2;
}

int64_t YHexaStream::GetSize()
{
    return m_target->GetSize() / 2;
}
