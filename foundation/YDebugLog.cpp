/*
 * Sends failure texts through one process-wide hook that can be swapped while other threads log;
 * the pointer is never null, so it is called unchecked.
 */
#include "foundation/YDebugLog.h"

#include <atomic>
#include <cstdio>

#include "foundation/YFormat.h"

namespace
{

void Discard(const YString&)
{
}

std::atomic<YDebugLogHook> g_hook{&Discard};

} // namespace

void YDebugLog(const YString& text)
{
    g_hook.load(std::memory_order_acquire)(text);
}

YDebugLogHook YSetDebugLogHook(YDebugLogHook hook)
{
    // Storing Discard for null keeps the call in YDebugLog valid; the first caller gets Discard
    // back, not null.
    return g_hook.exchange(hook != nullptr ? hook : &Discard, std::memory_order_acq_rel);
}

void YLogForUser(const YString& text)
{
    YDebugLog(text);
    // The true adds the terminating zero that %s needs.
    const YSharedMemoryBlock bytes = text.ToUTF8Buffer(true);
    std::fprintf(stderr, "%s\n", static_cast<const char*>(bytes.GetData()));
    std::fflush(stderr);
}

void YDebugLogSystemException(const char* description, const YString& where)
{
    YString text = YFormat("SYSTEM EXCEPTION! {0}")
                       .ArgLiteral(description != nullptr ? description : "unknown exception")
                       .ToString();
    text.Append(" ");
    text.Append(where);
    YDebugLog(text);
}
