/*
 * Connects the preset managers to whichever GUI hook is installed, and lets callers go on without
 * one. Window building and name asking may finish within the call or after it, so their callbacks
 * hold shared state instead of references to locals. A store runs first with its name step held
 * back in a thread-local slot; the hook asks for the name afterwards, and done follows the answer.
 */
#include "presets/model/YPresetGUIHook.h"

#include <atomic>
#include <memory>
#include <utility>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"

#include "presets/model/YPresetManagerT.h"

namespace
{
// Holds the pointer alone: a swap neither deletes the old hook nor waits for calls still running
// in it.
std::atomic<YPresetGUIHook*> installed{nullptr};

// The name request a store made while YStoreNewPreset held its name step back (GUI thread).
struct NameRequest
{
    bool asked = false;
    int32_t index = 0;
    YObject* parent = nullptr;
};
// Points at a local of the running YStoreNewPreset, so it must be reset before that call ends, by
// a throw too.
thread_local NameRequest* t_heldBack = nullptr;
} // namespace

void YPresetGUIHook::AskNewPresetNameLater(int32_t index, YObject* parent,
                                           std::function<void(const YString& name)> named)
{
    YXMLItem preset("preset");
    if (AskNewPresetName(preset, index, parent))
        named(preset.GetAttribute("name", YString()));
}

void YPresetGUIHook::ReportPresetFailure(YObject*, const YString& message)
{
    YDebugLog(message);
}

YPresetGUIHook* YSetPresetGUIHook(YPresetGUIHook* hook)
{
    return installed.exchange(hook);
}

YPresetGUIHook* YGetPresetGUIHook()
{
    return installed.load();
}

bool YOpenPresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                       YObject* control)
{
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (hook == nullptr)
        return true;
    // Stays true when the window comes later.
    auto shown = std::make_shared<bool>(true);
    hook->CreatePresetWindow(manager, kind, control,
                             [&manager, control, shown](YObject* window)
                             {
                                 // The old window goes only now that building has finished, so a
                                 // build that throws leaves it in place.
                                 if (manager.ownsPresetWindow && manager.presetWindow != window)
                                     delete manager.presetWindow;
                                 manager.presetWindow = window;
                                 // Looked up again, since the hook may have changed by the time a
                                 // later window arrives.
                                 YPresetGUIHook* showing = YGetPresetGUIHook();
                                 *shown = window == nullptr ||
                                          (showing != nullptr &&
                                           showing->ShowPresetWindow(window, control));
                             });
    return *shown;
}

void YUpdatePresetDisplay(YObject* control)
{
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (hook != nullptr && control != nullptr)
        hook->UpdateDisplay(control);
}

bool YAskNewPresetName(YXMLItem& preset, int32_t index, YObject* parent, bool replacing)
{
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (replacing || hook == nullptr)
        return true;
    // Answers true so that the store carries on unnamed; a second request in the same store
    // overwrites the first.
    if (t_heldBack != nullptr)
    {
        *t_heldBack = NameRequest{true, index, parent};
        return true;
    }
    return hook->AskNewPresetName(preset, index, parent);
}

bool YStoreNewPreset(const std::function<bool(YXMLItem& preset)>& store,
                     std::function<void(YXMLItem& preset)> done)
{
    auto preset = std::make_shared<YXMLItem>("preset");
    NameRequest request;
    // Kept so that a store nested in another gives the outer one its slot back.
    NameRequest* const outer = t_heldBack;
    t_heldBack = &request;
    bool stored = false;
    try
    {
        stored = store(*preset);
    }
    catch (...)
    {
        t_heldBack = outer;
        throw;
    }
    t_heldBack = outer;
    if (!stored)
        return false;
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (!request.asked || hook == nullptr)
    {
        done(*preset);
        return true;
    }
    // Whether the call below is still under way, and whether done ran within it.
    struct Answering
    {
        bool within = true;
        bool ran = false;
    };
    // Shared with the callback, which may run after this function has returned.
    auto answering = std::make_shared<Answering>();
    YObject* const parent = request.parent;
    struct EndOfCall
    {
        // A destructor clears the flag even when the hook throws, so a later answer never counts
        // as one given within the call.
        Answering& answering;
        ~EndOfCall() { answering.within = false; }
    } endOfCall{*answering};
    hook->AskNewPresetNameLater(
        request.index, parent,
        [preset, parent, answering, done = std::move(done)](const YString& name)
        {
            preset->SetAttribute("name", name);
            if (answering->within)
            {
                // Answered within the call: its caller hears a failure as it throws.
                answering->ran = true;
                done(*preset);
                return;
            }
            // No caller of YStoreNewPreset is left to catch this, so a YException goes to the hook
            // installed by then; other exceptions pass on.
            try
            {
                done(*preset);
            }
            catch (const YException& failure)
            {
                if (YPresetGUIHook* shown = YGetPresetGUIHook())
                    shown->ReportPresetFailure(parent, failure.GetMessage());
            }
        });
    // False covers both a cancelled name and one still awaited.
    return answering->ran;
}
