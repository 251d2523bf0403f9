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
        int32_t piece = std::min(count - total, PieceSize);
        int32_t pairs = m_target->Read(digits, 2 * piece) / 2;
        for (int32_t i = 0; i < pairs; ++i)
        {
            bytes[total + i] =
                static_cast<uint8_t>(YHexDigitToNumber(static_cast<uint8_t>(digits[2 * i])) * 16 +
                                     YHexDigitToNumber(static_cast<uint8_t>(digits[2 * i + 1])));
        }
        total += pairs;
        if (pairs < piece)
            break;
    }
    return total;
}

int64_t YHexaStream::GetPosition()
{
    return m_target->GetPosition() / 2;
}

int64_t YHexaStream::GetSize()
{
    return m_target->GetSize() / 2;
}
