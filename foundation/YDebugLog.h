#pragma once

#include "foundation/YString.h"

// Where failures end up that no caller can be told about (host entries and thread bodies
// catch everything). The hook discards the text unless one is installed.
using YDebugLogHook = void (*)(const YString& text);

void YDebugLog(const YString& text);
// Installs a hook (null restores the one that discards) and returns the previous one.
YDebugLogHook YSetDebugLogHook(YDebugLogHook hook);

// Reports an exception other than YException caught at such a boundary:
// "SYSTEM EXCEPTION! " with the exception's description, followed by the boundary's name.
void YDebugLogSystemException(const char* description, const YString& where);
