#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YString.h"

// Where a seek offset counts from.
enum YStreamSeekOrigin : int32_t
{
    YSeekFromStart = 0,
    YSeekFromCurrent = 1,
    YSeekFromEnd = 2,
};

// The abstract byte stream every reader and writer of the system talks to: files,
// the console, memory, compressed data, hex text, digests and connections. Each
// operation has a default: most refuse with the "not implemented" exception
// (code 1), while the line, text and padding operations are built on Read and
// Write so that every stream has them. Counts are signed 32-bit, positions and
// sizes signed 64-bit. A stream is used by one thread at a time.
class YStream : public YObject
{
public:
    // Results of ReadTextLine.
    static constexpr int32_t LineEnded = 0;    // terminator consumed, or end after a character
    static constexpr int32_t BufferFilled = 1; // the rest of the line is still unread
    static constexpr int32_t StreamEnded = 2;  // the end came before any character

    // The stream this one wraps.
    virtual YStream* GetSubStream();
    virtual void Write(const void* data, int32_t count);
    // Writes count filler bytes (zeros) through Write; nothing for count <= 0.
    virtual void WritePadding(int32_t count);
    // Reads up to count bytes; returns how many were read, 0 at the end.
    virtual int32_t Read(void* buffer, int32_t count);
    // Reads one line into the 8-bit buffer of the given size (at least 1) and
    // terminates it with 0. Byte 10 or 0 ends the line and is consumed; byte 13 is
    // dropped wherever it stands. Returns LineEnded, BufferFilled or StreamEnded.
    virtual int32_t ReadTextLine(char* buffer, int32_t size);
    // The UTF-8 bytes of the text, without terminator or byte-order mark.
    virtual void WriteText(const YString& text);
    // WriteText, then one line feed.
    virtual void WriteLine(const YString& text);
    // The base moves forward by reading and discarding; it stops quietly at the end.
    // Throws "Invalid seek origin." (code 2) for an origin other than 0, 1, 2 and
    // the not-implemented exception for a backward distance.
    virtual void Seek(int64_t offset, int32_t origin);
    virtual int64_t GetPosition();
    virtual void Flush();
    virtual bool IsEnd();
    // The current position becomes the end of the stream.
    virtual void Truncate();
    virtual int64_t GetSize();
    virtual bool IsOpen();
    // At least as many bytes as Read can still give from here, or -1 when the
    // stream cannot tell (the base): lets a reader refuse a header that promises
    // more data than there can be before it makes room for that data.
    virtual int64_t GetMostRemaining();

    // One text line of any length, each byte widened by sign extension (the 8-bit
    // rule of YString). False only when the stream ended before any character.
    bool ReadLine(YString& line);
    // ReadLine, or "Could not load a line from stream." (code 256) at the end.
    YString ReadLineRequired();
    // The rest of the stream (from the start when asked) as UTF-8 text: zero bytes
    // become line feeds, and characters below 32 other than tab and line feed are
    // dropped.
    YString ReadText(bool fromStart);
    // The rest of the stream (from the start when asked) as upper-case hex digits,
    // two per byte, high digit first.
    YString ToHexString(bool fromStart);
};

// Copies the rest of the source into the target in pieces of 4096 bytes.
void YCopyStream(YStream& source, YStream& target);

// "Could not read required data from stream." (code 256): the failure of readers of
// fixed-size data after a short read.
[[noreturn]] void YThrowStreamReadError();
// The refusal of a document's or file's contents: "Invalid file contents. "
// followed by the reader's sentence, both translated, code 256.
[[noreturn]] void YThrowInvalidFileContents(const char* sentence);

// "Service "{0}" is not implemented." (code 1) for the named service.
[[noreturn]] void YThrowNotImplemented(const char* service);
