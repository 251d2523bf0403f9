#pragma once

#include <exception>

#include "foundation/YException.h"
#include "foundation/YString.h"

// Where failures end up that no caller can be told about (host entries and thread bodies
// catch everything). The hook discards the text unless one is installed.
using YDebugLogHook = void (*)(const YString& text);

void YDebugLog(const YString& text);
// Installs a hook (null restores the one that discards) and returns the previous one.
YDebugLogHook YSetDebugLogHook(YDebugLogHook hook);

// A failure the user should hear of where no window can say it (a setting that could not be
// kept, a style passed over): the debug log's hook hears it, and the host's standard error,
// where a plug-in's messages are read on Linux, shows it as one line.
void YLogForUser(const YString& text);

// Reports an exception other than YException caught at such a boundary:
// "SYSTEM EXCEPTION! " with the exception's description, followed by the boundary's name.
void YDebugLogSystemException(const char* description, const YString& where);

// Runs the body as such a boundary: a YException ends it silently, any other exception is
// reported with YDebugLogSystemException under the boundary's name (constant text).
// Answers whether the body ran to its end.
template <typename Body> bool YRunGuarded(const char* where, Body&& body)
{
    try
    {
        body();
        return true;
    }
    catch (const YException&)
    {
    }
    catch (const std::exception& exception)
    {
        YDebugLogSystemException(exception.what(), YString::FromLiteral(where));
    }
    catch (...)
    {
        YDebugLogSystemException(nullptr, YString::FromLiteral(where));
    }
    return false;
}
