// Binary data kept as hex text in settings items, plain or zlib-compressed.

#include <algorithm>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "services/YZLibStream.h"

namespace
{
constexpr int32_t PieceSize = 4096;
// Compressed hex data is made at the highest level.
constexpr int32_t Quality = 100;

// The hex text of the bytes that fill writes to the stream it is given: the hex
// stream itself, or a zlib stream on top of it.
template <typename Fill> YString HexText(bool compressed, Fill fill)
{
    YMemoryStream memory;
    YHexaStream hexa(&memory);
    if (compressed)
    {
        YZLibStream zlib;
        zlib.Open(&hexa, true, Quality);
        fill(static_cast<YStream&>(zlib));
        zlib.Finish();
        zlib.Close();
    }
    else
    {
        fill(static_cast<YStream&>(hexa));
    }
    memory.Compact();
    return YEncoding::GetCodec(YString()).Decode(memory.GetSharedBuffer());
}

uint8_t DecodePair(const YString& text, int32_t pair)
{
    return static_cast<uint8_t>(YHexDigitToNumber(text.CharAt(2 * pair)) * 16 +
                                YHexDigitToNumber(text.CharAt(2 * pair + 1)));
}

// Reads the text's compressed bytes: read(zlib) takes them from the zlib stream.
template <typename Read> void InflateText(const YString& text, Read read)
{
    // The 8-bit copy below would narrow a character beyond ASCII to a digit
    // ("\u0141" to "A"): such a character is refused as the plain path does.
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (text.CharAt(i) > 0x7F)
            YHexDigitToNumber(text.CharAt(i));
    }
    YMemoryStream memory;
    memory.SetSharedBuffer(text.CopyToAsciiBuffer(false));
    YHexaStream hexa(&memory);
    YZLibStream zlib;
    zlib.Open(&hexa, false, Quality);
    read(zlib);
    zlib.Close();
}
} // namespace

void YXMLItem::WriteHexData(YStream& source, bool compressed)
{
    m_text = HexText(compressed,
                     [&source](YStream& target)
                     {
                         source.Seek(0, YSeekFromStart);
                         uint8_t piece[PieceSize];
                         for (;;)
                         {
                             int32_t read = source.Read(piece, PieceSize);
                             target.Write(piece, read);
                             if (read < PieceSize)
                                 break;
                         }
                     });
}

void YXMLItem::WriteHexBuffer(const void* data, int32_t size, bool compressed)
{
    m_text = HexText(compressed, [=](YStream& target) { target.Write(data, size); });
}

void YXMLItem::ReadHexData(YStream& target, bool compressed) const
{
    int64_t position = target.GetPosition();
    if (compressed)
    {
        InflateText(m_text,
                    [&target](YZLibStream& zlib)
                    {
                        uint8_t piece[PieceSize];
                        for (;;)
                        {
                            int32_t read = zlib.Read(piece, PieceSize);
                            if (read > 0)
                                target.Write(piece, read);
                            if (read < PieceSize)
                                break;
                        }
                    });
    }
    else
    {
        int32_t pairs = m_text.Length() / 2;
        for (int32_t i = 0; i < pairs; ++i)
        {
            uint8_t byte = DecodePair(m_text, i);
            target.Write(&byte, 1);
        }
    }
    target.Seek(position, YSeekFromStart);
}

int32_t YXMLItem::ReadHexBuffer(void* buffer, int32_t size, bool compressed) const
{
    if (size <= 0)
        return 0;
    if (compressed)
    {
        InflateText(m_text,
                    [=](YZLibStream& zlib)
                    {
                        if (zlib.Read(buffer, size) < size)
                            throw YException("Value doesn't have correct format.");
                    });
        return size;
    }
    int32_t count = std::min(size, m_text.Length() / 2);
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = DecodePair(m_text, i);
    return count;
}
