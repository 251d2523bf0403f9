#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"
#include "foundation/YEventTarget.h"

// A handler's method, type-erased: a member function of the target's class taking the
// parameter record, kept as the bytes of a member-function pointer. Only YHandlerMethodOf
// makes one and only YInvokeHandler calls one.
struct YHandlerMethod
{
    uintptr_t words[2] = {0, 0};
};

template <class Params> using YTargetMethod = void (YEventTarget::*)(const Params&);

static_assert(sizeof(YTargetMethod<int>) == sizeof(YHandlerMethod),
              "member pointers are two words");

// Calls a handler method on its target with a pointer to the record.
using YHandlerInvoker = void (*)(YEventTarget* target, YHandlerMethod method, void* record);

template <class Params, class Target>
YHandlerMethod YHandlerMethodOf(void (Target::*method)(const Params&))
{
    static_assert(std::is_base_of_v<YEventTarget, Target>, "handlers are event targets");
    // The pointer carries the class's this-adjustment, so it can be called on the YEventTarget
    // that the entry keeps.
    return std::bit_cast<YHandlerMethod>(static_cast<YTargetMethod<Params>>(method));
}

// The one invoker that every event of a record type shares.
template <class Params>
void YInvokeHandler(YEventTarget* target, YHandlerMethod method, void* record)
{
    auto typed = std::bit_cast<YTargetMethod<Params>>(method);
    (target->*typed)(*static_cast<const Params*>(record));
}

// The plain handler entry: every call reaches it.
struct YHandlerNoAdditionals
{
    YEventTarget* target = nullptr;
    YHandlerMethod method;
    YHandlerInvoker invoker = nullptr;

    template <class Params> static void PrepareRecord(Params&) noexcept {}
    template <class Params> bool Accepts(Params&) const noexcept { return true; }
};

// Calls the entries in order on the calling thread. Each entry is read afresh under the global
// event lock and called without it, so a handler may add or remove entries: those not reached
// yet that were removed are not called, and when an entry at or before the current index is
// removed, the entry that moves into its place is skipped. With a scope, each step names the
// target it calls, and the walk stops when the event is destroyed on this thread.
template <class Handler, class Params>
void YCallHandlers(const std::vector<Handler>& handlers, Params& record,
                   YEventBase::DispatchScope* scope)
{
    Handler::PrepareRecord(record);
    for (size_t index = 0;; ++index)
    {
        Handler entry;
        {
            YEventLock lock;
            if (scope != nullptr && !scope->Alive())
                return;
            const bool more = index < handlers.size();
            if (scope != nullptr)
                scope->SetCalling(more ? handlers[index].target : nullptr);
            if (!more)
                return;
            entry = handlers[index];
        }
        if (entry.Accepts(record))
            entry.invoker(entry.target, entry.method, &record);
    }
}
