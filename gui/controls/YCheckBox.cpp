/*
 * Keeps a check box's state in a value holder or behind a pair of read and write functions, and
 * keeps grouped boxes exclusive. Presses and Enter arrive in OnEvent and go through Toggle, which
 * works out the next state, stores it through SetChecked and then posts the change. Readers go
 * through GetState, which prefers the functions and otherwise reads the holder. A group and its
 * boxes point at each other, so whichever is destroyed first clears the other's pointer. Restoring
 * a saved state writes the value directly, with no repaint, notification or group update.
 */
#include "gui/controls/YCheckBox.h"

#include <algorithm>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/state/YControlState.h"
#include "gui/stml/YSTML.h"
#include "services/YXMLItem.h"

namespace
{
constexpr uint32_t EnterKey = 13;

// A bound holder passes through untouched, since a clamped copy would be a plain value and lose
// the binding; GetState deals with odd values there. A plain 7 becomes 2 and a plain -1 becomes 0.
YValueHolder<int8_t> Clamped(const YValueHolder<int8_t>& state)
{
    if (state.IsBound() || !state.IsAssigned())
        return state;
    return YValueHolder<int8_t>(std::clamp<int8_t>(state.Get(), 0, 2));
}

// Runs from the end because RemoveAt shifts the later entries down; a forward loop would skip the
// entry after a removed one.
void RemoveFrom(YList<YCheckBox*>& list, YCheckBox* box)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i] == box)
            list.RemoveAt(i);
}
} // namespace

// Clearing the back pointers lets boxes outlive the group: their destructors call
// SetGroup(nullptr), which then returns at once instead of reaching into a destroyed list.
YCheckBoxGroup::~YCheckBoxGroup()
{
    for (int32_t i = 0; i < members.Count(); ++i)
        members[i]->m_group = nullptr;
}

YCheckBox::YCheckBox(YControl* parent, const YString& name, const YContent& content,
                     const YValueHolder<int8_t>& state)
    : YControlContent(parent, name, content)
{
    m_checked.Assign(Clamped(state));
    // Taken after the clamping, and not moved by later state changes: RestoreState falls back to
    // this value when the stored one is missing or out of range.
    m_defaultState = m_checked.Get();
    SetControlType(YControlTypeCheckBox);
    SetDefaultSizeFromStyle();
}

YCheckBox::YCheckBox(YControl* parent, const YString& name)
    : YCheckBox(parent, name, YContent::FromText(YString(), 24))
{
}

YCheckBox::~YCheckBox()
{
    SetGroup(nullptr);
}

void YCheckBox::SetGroup(YCheckBoxGroup* group)
{
    if (group == m_group)
        return;
    if (m_group != nullptr)
    {
        RemoveFrom(m_group->members, this);
        // When the box that is on leaves, no other member is switched on; the group has no current
        // box until one is changed or joins on.
        if (m_group->current == this)
            m_group->current = nullptr;
    }
    m_group = group;
    if (group == nullptr)
        return;
    group->members.Add(this);
    // A box that is off or grayed (2) joins without touching the group's current box.
    if (GetState() != 1)
        return;
    // A group has one box on: a box that comes in on follows a group that already has one.
    if (group->current == nullptr)
    {
        group->current = this;
        return;
    }
    if (m_readChecked)
        m_writeChecked(false);
    else
        m_checked.Set(0);
    Invalidate();
}

void YCheckBox::SetThreeState(bool on) noexcept
{
    Flags().SetOption(ThreeState, on);
}

int32_t YCheckBox::GetState() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // The functions carry a bool, so a box with them never reports grayed.
    if (m_readChecked)
        return m_readChecked() ? 1 : 0;
    const int32_t state = m_checked.Get();
    return state >= 0 && state <= 2 ? state : 0;
}

void YCheckBox::SetState(int32_t state)
{
    // The number is not clamped here: a 5 is stored as it is, and GetState then reports 0.
    SetChecked(YValueHolder<int8_t>(static_cast<int8_t>(state)));
}

void YCheckBox::SetChecked(const YValueHolder<int8_t>& state)
{
    YTreeLocker lock(this, YERWLock::Write);
    // A plain state goes through the functions and returns before the group code below. Only 1
    // counts as on, so 2 writes false; an unchanged flag is neither written nor repainted.
    if (m_readChecked && !state.IsBound() && state.IsAssigned())
    {
        const bool on = state.Get() == 1;
        if (m_readChecked() == on)
            return;
        m_writeChecked(on);
        Invalidate();
        return;
    }
    const bool accessed = static_cast<bool>(m_readChecked);
    m_readChecked = nullptr;
    m_writeChecked = nullptr;
    // Dropping the functions counts as a change even when the holder's value stays the same,
    // because the state shown now comes from another source.
    if (!m_checked.Assign(state) && !accessed)
        return;
    Invalidate();
    if (m_group == nullptr)
        return;
    // In a group the changed box ends up on whatever was asked for. Toggling the box that is on
    // first stores 0, then this loop sets it back to 1, so a click cannot leave the group with
    // nothing on.
    for (int32_t i = 0; i < m_group->members.Count(); ++i)
    {
        YCheckBox* member = m_group->members[i];
        if (member->m_checked.Set(member == this ? 1 : 0))
            member->Invalidate();
    }
    m_group->current = this;
}

// Pass both functions or neither: SetChecked tests only the read before calling the write, and
// calling an empty std::function throws. The holder keeps its old value meanwhile but is not read.
void YCheckBox::SetCheckedAccess(std::function<bool()> read, std::function<void(bool)> write)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_readChecked = std::move(read);
    m_writeChecked = std::move(write);
    Invalidate();
}

void YCheckBox::BindFlag(bool* flag)
{
    // The pointer is dereferenced at each read and write, so null does not serve to unbind.
    SetCheckedAccess([flag] { return *flag; }, [flag](bool on) { *flag = on; });
}

void YCheckBox::Toggle(int32_t, int32_t)
{
    {
        // One write lock spans the read and the write, so no other change slips in between them.
        // The inner block ends before PostChange, so this lock is released by then.
        YTreeLocker lock(this, YERWLock::Write);
        const int32_t state = GetState();
        // With three states 2 gives (2 + 1) % 3 = 0; with two states a grayed box goes to 0 as
        // well.
        const int32_t next = IsThreeState() ? (state + 1) % 3 : (state == 0 ? 1 : 0);
        SetChecked(YValueHolder<int8_t>(static_cast<int8_t>(next)));
    }
    PostChange();
}

YBitmap* YCheckBox::GetStateImage(int32_t state, uint8_t& opacity) const
{
    YTreeLocker lock(this, YERWLock::Read);
    // The pictures are not stored in state order: slot 0 holds on, slot 1 off and slot 2 grayed.
    int32_t slot = 0;
    switch (state)
    {
    case 0:
        slot = 1;
        break;
    case 1:
        slot = 0;
        break;
    case 2:
        slot = 2;
        break;
    default:
        throw YException(YString::FromLiteral("Invalid checkbox state to get image to."));
    }
    opacity = m_opacities[slot];
    return m_images[slot];
}

void YCheckBox::GetMinimalSize(int32_t& width, int32_t& height)
{
    YControlContent::GetMinimalSize(width, height);
    if (YStyle* style = GetStyle())
        width = YAddSaturated(width, style->GetSize(YStyleSizeCheckBoxIconSize));
}

void YCheckBox::AddDecorationSize(YRectangle& inner, YRectangle& client)
{
    const int32_t room =
        GetStyle() != nullptr ? GetStyle()->GetSize(YStyleSizeCheckBoxIconSize) : 0;
    // Both edges move by the same room that GetMinimalSize adds to the width, so the content keeps
    // its full width beside the box. Without a style neither method adds anything.
    inner.left = YAddSaturated(inner.left, room);
    client.left = YAddSaturated(client.left, room);
}

int32_t YCheckBox::OnEvent(const YControlEvent& event)
{
    if (event.code == YControlEvent::LeftPress)
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (IsPointInside(event.x, event.y))
            Toggle(event.x, event.y);
        // A press outside the box is consumed too, without toggling.
        return 1;
    }
    if (event.key == EnterKey && event.code == YControlEvent::KeyPress)
    {
        Toggle(event.x, event.y);
        return 1;
    }
    // The release is consumed because the press already did the toggle; it does not reach the base
    // class.
    if (event.key == EnterKey && event.code == YControlEvent::KeyRelease)
        return 1;
    return YControlContent::OnEvent(event);
}

int32_t YCheckBox::GetCursor(int32_t, int32_t, YCursor*&)
{
    return YStdCursorLink;
}

bool YCheckBox::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControlContent::StoreState(element);
    element.SetAttribute(YString::FromLiteral("check"), YString::FromInteger(GetState()));
    return true;
}

void YCheckBox::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControlContent::RestoreState(element);
    int32_t state = YReadStateInteger(element, YString::FromLiteral("check"), m_defaultState);
    // A state no box can show is taken as never stored.
    if (state < 0 || state > 2)
        state = m_defaultState;
    // Restored before the window is shown: nothing to repaint.
    if (m_writeChecked)
        m_writeChecked(state == 1);
    else
        m_checked.Set(static_cast<int8_t>(state));
}

void YCheckBox::LoadFromXml(YXMLItem& element)
{
    YControlContent::LoadFromXml(element);
    YString value;
    if (YFindXmlAttribute(element, "threestate", value))
    {
        SetThreeState(static_cast<uint8_t>(YReadXmlInteger(value)) != 0);
        UpdateDisplay();
    }
    // Changes only the fallback for RestoreState; the state shown stays until "check" or a later
    // call sets it.
    if (YFindXmlAttribute(element, "default", value))
        m_defaultState = static_cast<int8_t>(YReadXmlInteger(value));
    if (YFindXmlAttribute(element, "check", value))
        SetChecked(YValueHolder<int8_t>(static_cast<int8_t>(YReadXmlInteger(value))));
}

// The base starts with an empty text, which is then replaced by a document holding the title in
// bold and the description as a paragraph.
YCheckBoxWithInfo::YCheckBoxWithInfo(YControl* parent, const YString& name, const YString& title,
                                     const YString& description, const YValueHolder<int8_t>& state)
    : YCheckBox(parent, name, YContent::FromText(YString(), 24), state)
{
    const YString text =
        YFormat(YString::FromLiteral("<b>{0}</b><p>{1}")).Arg(title).Arg(description).ToString();
    auto* document = new YSTML();
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLDocument(document);
    document->SetText(text);
    SetContent(content);
    YContent& held = GetContentHolder();
    held.MakePrivate().alignment = 1;
}

namespace
{
// The position is the state number: "off" must stay at 0, "on" at 1 and "grayed" at 2.
const char* const s_checkBoxStates[3] = {
    "off",
    "on",
    "grayed",
};
} // namespace

const YNameTable YCheckBoxStateNames = YNameTable::Of(s_checkBoxStates);

int32_t YParseCheckBoxState(const YString& text)
{
    return YParseName<s_checkBoxStates>(text);
}
