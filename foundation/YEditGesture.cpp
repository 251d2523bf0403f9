#include "foundation/YEditGesture.h"

#include <algorithm>
#include <vector>

namespace
{
struct GestureState
{
    bool open = false;
    uint32_t number = 0;
    std::vector<YEditGesture::Member*> members;
};

// Each thread its own: only the thread that took the press has the gesture open.
GestureState& State() noexcept
{
    thread_local GestureState state;
    return state;
}
} // namespace

uint32_t YEditGesture::Begin() noexcept
{
    GestureState& state = State();
    ++state.number;
    state.open = true;
    return state.number;
}

void YEditGesture::End(uint32_t gesture)
{
    GestureState& state = State();
    if (!state.open || gesture != state.number)
        return;
    state.open = false;
    // A member may leave or join (a new gesture) while it hears the end.
    std::vector<Member*> members;
    members.swap(state.members);
    for (Member* member : members)
        member->OnGestureEnded();
}

bool YEditGesture::IsOpen() noexcept
{
    return State().open;
}

uint32_t YEditGesture::Current() noexcept
{
    return State().number;
}

void YEditGesture::Join(Member& member)
{
    std::vector<Member*>& members = State().members;
    if (std::find(members.begin(), members.end(), &member) == members.end())
        members.push_back(&member);
}

void YEditGesture::Leave(Member& member) noexcept
{
    std::vector<Member*>& members = State().members;
    members.erase(std::remove(members.begin(), members.end(), &member), members.end());
}
