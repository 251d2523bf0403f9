#include "foundation/YStream.h"

#include <algorithm>
#include <string>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"

void YThrowNotImplemented(const char* service)
{
    throw YException(
        YFormat(YTranslate("Service \"{0}\" is not implemented.")).ArgLiteral(service).ToString(),
        YException::NotImplemented);
}

void YThrowStreamReadError()
{
    throw YException(YTranslate("Could not read required data from stream."),
                     YException::StreamError);
}

void YThrowInvalidFileContents(const char* sentence)
{
    throw YException(YString::Concat(YTranslate("Invalid file contents. "),
                                     YTranslate(YString::FromLiteral(sentence))),
                     YException::StreamError);
}

YStream* YStream::GetSubStream()
{
    YThrowNotImplemented("return substream");
}

void YStream::Write(const void*, int32_t)
{
    YThrowNotImplemented("write to stream");
}

void YStream::WritePadding(int32_t count)
{
    static const uint8_t zeros[1024] = {};
    while (count > 0)
    {
        int32_t piece = std::min<int32_t>(count, sizeof zeros);
        Write(zeros, piece);
        count -= piece;
    }
}

int32_t YStream::Read(void*, int32_t)
{
    YThrowNotImplemented("read from stream");
}

int32_t YStream::ReadTextLine(char* buffer, int32_t size)
{
    int32_t result = StreamEnded;
    int32_t remaining = size;
    char* out = buffer;
    while (remaining > 1)
    {
        char c;
        if (Read(&c, 1) < 1)
            break;
        if (c == 0 || c == 10)
        {
            result = LineEnded;
            break;
        }
        if (c == 13)
            continue;
        *out++ = c;
        --remaining;
        result = LineEnded;
    }
    if (remaining <= 1)
        result = BufferFilled;
    *out = 0;
    return result;
}

void YStream::WriteText(const YString& text)
{
    YSharedMemoryBlock bytes = text.ToUTF8Buffer(false);
    Write(bytes.GetData(), bytes.GetSize());
}

void YStream::WriteLine(const YString& text)
{
    WriteText(text);
    const char lineFeed = 10;
    Write(&lineFeed, 1);
}

void YStream::Seek(int64_t offset, int32_t origin)
{
    int64_t distance;
    switch (origin)
    {
    case YSeekFromStart:
        distance = offset - GetPosition();
        break;
    case YSeekFromCurrent:
        distance = offset;
        break;
    case YSeekFromEnd:
        distance = GetSize() + offset - GetPosition();
        break;
    default:
        throw YException("Invalid seek origin.", YException::InvalidSeekOrigin);
    }
    if (distance < 0)
        YThrowNotImplemented("backward seek in a stream");
    uint8_t scratch[1024];
    while (distance > 0)
    {
        int32_t piece = static_cast<int32_t>(std::min<int64_t>(distance, sizeof scratch));
        int32_t read = Read(scratch, piece);
        if (read < piece)
            break;
        distance -= read;
    }
}

int64_t YStream::GetPosition()
{
    YThrowNotImplemented("get stream position");
}

void YStream::Flush()
{
    YThrowNotImplemented("flush stream");
}

bool YStream::IsEnd()
{
    YThrowNotImplemented("end of stream test");
}

void YStream::Truncate()
{
    YThrowNotImplemented("truncate stream");
}

int64_t YStream::GetSize()
{
    YThrowNotImplemented("stream size detection");
}

bool YStream::IsOpen()
{
    return true;
}

int64_t YStream::GetMostRemaining()
{
    return -1;
}

bool YStream::ReadLine(YString& line)
{
    line.Clear();
    char piece[256];
    int32_t result;
    do
    {
        result = ReadTextLine(piece, sizeof piece);
        line.AppendAnsi(piece);
    } while (result == BufferFilled);
    return !line.IsEmpty() || result != StreamEnded;
}

YString YStream::ReadLineRequired()
{
    YString line;
    if (!ReadLine(line))
        throw YException(YTranslate("Could not load a line from stream."), YException::StreamError);
    return line;
}

YString YStream::ReadText(bool fromStart)
{
    if (fromStart)
        Seek(0, YSeekFromStart);
    // Zero bytes become line feeds before decoding, so the decoder never stops early.
    std::string bytes;
    char piece[256];
    int32_t read;
    while ((read = Read(piece, sizeof piece)) >= 1)
    {
        std::replace(piece, piece + read, '\0', '\n');
        bytes.append(piece, static_cast<size_t>(read));
    }
    YString text = YEncoding::GetCodec("utf8").Decode(
        YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size())));
    YString kept;
    kept.Reserve(text.Length() + 1);
    char16_t* out = kept.GetBuffer();
    int32_t length = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        char16_t c = text.CharAt(i);
        if (c >= 32 || c == 9 || c == 10)
            out[length++] = c;
    }
    kept.SetLength(length);
    return kept;
}

YString YStream::ToHexString(bool fromStart)
{
    if (fromStart)
        Seek(0, YSeekFromStart);
    static const char digits[] = "0123456789ABCDEF";
    YString hex;
    uint8_t piece[128];
    int32_t read;
    while ((read = Read(piece, sizeof piece)) >= 1)
    {
        YString part;
        part.Reserve(2 * read + 1);
        char16_t* out = part.GetBuffer();
        for (int32_t i = 0; i < read; ++i)
        {
            out[2 * i] = static_cast<char16_t>(digits[piece[i] >> 4]);
            out[2 * i + 1] = static_cast<char16_t>(digits[piece[i] & 15]);
        }
        part.SetLength(2 * read);
        hex.Append(part);
    }
    return hex;
}

void YCopyStream(YStream& source, YStream& target)
{
    uint8_t piece[4096];
    for (;;)
    {
        int32_t read = source.Read(piece, sizeof piece);
        if (read > 0)
            target.Write(piece, read);
        if (read < static_cast<int32_t>(sizeof piece))
            break;
    }
}
