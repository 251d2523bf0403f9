#pragma once

#include <cstdint>

#include "foundation/YString.h"

// The one exception type of the system: an English sentence for the user or the
// log, and a number that only a few throwers set. Handlers read the message.
class YException
{
public:
    // Codes.
    static constexpr int32_t General = 0;
    static constexpr int32_t NotImplemented = 1;    // a stream service the stream lacks
    static constexpr int32_t InvalidSeekOrigin = 2; // a seek origin that does not exist
    static constexpr int32_t StreamError = 256;     // read, write, seek and data errors
    static constexpr int32_t OpenError = 257;       // a file or compressor not opened
    static constexpr int32_t NotSetUp = 258;        // a stream used before its set-up
    static constexpr int32_t SocketError = 512;     // socket and TCP failures
    static constexpr int32_t HttpError = 513;       // HTTP reply failures

    explicit YException(const YString& message, int32_t code = General);
    YException(const YException& other);
    YException& operator=(const YException& other);
    virtual ~YException();

    const YString& GetMessage() const noexcept { return m_message; }
    int32_t GetCode() const noexcept { return m_code; }

private:
    YString m_message;
    int32_t m_code;
};

// Throws "Index out of range." (code 0), the failure of list accesses by index.
[[noreturn]] void YThrowIndexOutOfRange();

// The system's description of an errno value, in the user's language;
// "No error description available." for 0. Without an argument it describes the
// current errno, so call it right after the failing call.
YString YGetLastErrorText(int error);
YString YGetLastErrorText();
YString YGetSystemErrorText();

// The last resort when none of the system's windows can be shown: the text goes
// to the standard error stream, where the host's log collects it.
void YShowSystemWarning(const YString& text);
