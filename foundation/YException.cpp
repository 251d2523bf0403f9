/*
 * Gives the exception class its members and turns errno values into text. The functions without an
 * argument read errno and pass it to the one that takes a number, which decodes the C library's
 * multibyte message into UTF-16.
 */
#include "foundation/YException.h"

#include <cerrno>
#include <cstdio>
#include <cuchar>
#include <cwchar>
#include <string>
#include <system_error>

YException::YException(const YString& message, int32_t code) : m_message(message), m_code(code)
{
}

YException::YException(const YException& other) = default;
YException& YException::operator=(const YException& other) = default;
YException::~YException() = default;

void YThrowIndexOutOfRange()
{
    throw YException("Index out of range.");
}

YString YGetLastErrorText(int error)
{
    if (error == 0)
        return "No error description available.";
    // The C library gives the text in the encoding of the process locale.
    std::string text = std::generic_category().message(error);
    YString result;
    // The text never needs more UTF-16 units than it has bytes (four UTF-8 bytes give two), so the
    // writes through out need no check.
    result.Reserve(static_cast<int32_t>(text.size()) + 1);
    char16_t* out = result.GetBuffer();
    int32_t length = 0;
    std::mbstate_t state{};
    const char* in = text.data();
    const char* end = in + text.size();
    while (in < end)
    {
        char16_t unit;
        size_t used = std::mbrtoc16(&unit, in, static_cast<size_t>(end - in), &state);
        if (used == static_cast<size_t>(-3)) // the second half of a surrogate pair
        {
            out[length++] = unit;
            continue;
        }
        // mbrtoc16 answers -1 for an invalid and -2 for a cut sequence; as size_t both exceed the
        // bytes left. Zero stands for a null character and would not move in forward.
        if (used == 0 || used > static_cast<size_t>(end - in))
        {
            // An invalid or cut sequence: keep the byte as it is and start afresh.
            out[length++] = static_cast<unsigned char>(*in++);
            state = std::mbstate_t{};
            continue;
        }
        out[length++] = unit;
        in += used;
    }
    result.SetLength(length);
    return result;
}

YString YGetLastErrorText()
{
    return YGetLastErrorText(errno);
}

YString YGetSystemErrorText()
{
    return YGetLastErrorText(errno);
}

void YShowSystemWarning(const YString& text)
{
    YSharedMemoryBlock bytes = text.CopyToAsciiBuffer(true);
    // The text is an argument, not the format, so a percent sign in it is printed as it stands.
    std::fprintf(stderr, "%s\n", static_cast<const char*>(bytes.GetData()));
    std::fflush(stderr);
}
