#pragma once

#include <cstdint>

// A user's gesture on the thread that handles the input: from a press of the pointer to its
// release. The edits made meanwhile on that thread belong to the gesture, and whoever made
// them hears its end once, so that a host can record a drag as one edit. Another thread never
// sees a gesture open.
class YEditGesture
{
public:
    class Member
    {
    public:
        // The gesture the member joined ended.
        virtual void OnGestureEnded() = 0;

    protected:
        ~Member() = default;
    };

    // A press: a gesture opens (one already open goes on). Answers the gesture's number.
    static uint32_t Begin() noexcept;
    // The release of the gesture of that number: every member hears the end; nothing when
    // another press opened a gesture since, or none is open.
    static void End(uint32_t gesture);
    static bool IsOpen() noexcept;
    // The number of the open gesture, or of the last one.
    static uint32_t Current() noexcept;
    // The member hears the end of the open gesture (once, however often it joins).
    static void Join(Member& member);
    // A member that goes before the end.
    static void Leave(Member& member) noexcept;
};
