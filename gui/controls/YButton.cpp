#include "gui/controls/YButton.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawer.h"
#include "gui/state/YControlState.h"
#include "gui/stml/YSTML.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"

namespace
{
constexpr uint32_t EnterKey = 13;

YContent IconContent(int32_t icon)
{
    return icon >= 0 ? YContent::FromStdIcon(icon, 0) : YContent::Create();
}

struct StandardKind
{
    const char* word;
    int32_t icon;
    int32_t modalValue;
};
constexpr StandardKind StandardKinds[] = {
    {"Ok", 29, 1},  {"Cancel", 28, 2}, {"Close", 28, 2},
    {"Yes", 29, 3}, {"No", 28, 4},     {"Process", 38, 0},
};
} // namespace

YButton::YButton(YControl* parent, const YString& name, const YContent& content)
    : YControlContent(parent, name, YContent::Create()), m_switchedContent(YContent::Create())
{
    Flags().SetHoverLook(true);
    SetControlType(YControlTypeButton);
    YTreeLocker lock(this, YERWLock::Write);
    ReplaceContent(content.IsNull() ? YContent::Create() : content);
    Invalidate();
}

YButton::YButton(YControl* parent, const YString& name, int32_t icon)
    : YButton(parent, name, IconContent(icon))
{
    m_icon = icon;
}

YButton::YButton(YControl* parent, const YString& name, YStandardButton kind)
    : YButton(parent, name, YContent::Create())
{
    const auto number = static_cast<int32_t>(kind);
    m_standardKind = number;
    YContent content = YContent::Create();
    if (number >= 0 && number < static_cast<int32_t>(std::size(StandardKinds)))
    {
        const StandardKind& entry = StandardKinds[number];
        YContentData& data = content.MakePrivate();
        data.SetText(YTranslate(YString::FromLiteral(entry.word)));
        data.SetStdIcon(entry.icon);
        m_icon = entry.icon;
        m_modalValue = entry.modalValue;
    }
    SetContent(content);
}

YButton::~YButton()
{
    Unlink();
}

// The buttons that belong to a radio group, so that one deleted leaves every chain it
// is in (trees live on the GUI thread).
namespace
{
std::vector<YButton*>& GroupedButtons()
{
    static std::vector<YButton*> buttons;
    return buttons;
}
} // namespace

void YButton::Unlink() noexcept
{
    std::vector<YButton*>& grouped = GroupedButtons();
    grouped.erase(std::remove(grouped.begin(), grouped.end(), this), grouped.end());
    YButton* after = m_nextInGroup == this ? nullptr : m_nextInGroup;
    for (YButton* other : grouped)
        if (other->m_nextInGroup == this)
            other->m_nextInGroup = other == after ? nullptr : after;
    m_nextInGroup = nullptr;
    m_groupValue = nullptr;
}

void YButton::SetGroup(int32_t* groupValue, int32_t switchedValue, YButton* nextInGroup)
{
    YTreeLocker lock(this, YERWLock::Write);
    std::vector<YButton*>& grouped = GroupedButtons();
    if (m_groupValue == nullptr && groupValue != nullptr)
        grouped.push_back(this);
    else if (m_groupValue != nullptr && groupValue == nullptr)
        grouped.erase(std::remove(grouped.begin(), grouped.end(), this), grouped.end());
    m_groupValue = groupValue;
    m_switchedValue = switchedValue;
    m_nextInGroup = nextInGroup;
    Invalidate();
}

// --- Contents ---

void YButton::PrepareContent(YContent& content)
{
    if (content.IsNull())
        content = YContent::Create();
    content.MakePrivate().alignment = 0;
}

YContent YButton::GetContent()
{
    YTreeLocker lock(this, YERWLock::Read);
    if (HasOption(HasSwitchedContent) && IsSwitched())
        return m_switchedContent;
    return YControlContent::GetContent();
}

void YButton::SetSwitchedContent(const YContent& content)
{
    YTreeLocker lock(this, YERWLock::Write);
    {
        YSynchronizerLocker guard(m_contentLock);
        m_switchedContent = content;
        PrepareContent(m_switchedContent);
        SetOption(HasSwitchedContent, true);
    }
    Invalidate();
}

void YButton::SetIcon(int32_t icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    SetContent(IconContent(icon));
}

void YButton::SetSwitchedIcon(int32_t icon)
{
    if (icon == m_switchedIcon)
        return;
    m_switchedIcon = icon;
    if (icon >= 0)
        SetSwitchedContent(YContent::FromStdIcon(icon, 0));
    else
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetOption(HasSwitchedContent, false);
        Invalidate();
    }
}

// --- State ---

bool YButton::IsSwitched() const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (m_groupValue != nullptr)
        return *m_groupValue == m_switchedValue;
    if (m_readSwitched)
        return m_readSwitched();
    return m_switched.Get();
}

bool YButton::IsDrawnPressed() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return IsSwitched() || HasOption(Pressed) || HasOption(KeyPressed);
}

void YButton::Switch(bool on)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_groupValue == nullptr && m_readSwitched)
    {
        if (m_readSwitched() != on)
        {
            m_writeSwitched(on);
            Invalidate();
        }
        return;
    }
    if (m_groupValue == nullptr)
    {
        if (m_switched.Get() != on)
        {
            m_switched.Set(on);
            Invalidate();
        }
        return;
    }
    if (*m_groupValue != m_switchedValue)
    {
        for (YButton* other = m_nextInGroup; other != nullptr && other != this;
             other = other->m_nextInGroup)
        {
            if (other->m_switchedValue == *m_groupValue)
                other->Invalidate();
        }
        *m_groupValue = m_switchedValue;
        Invalidate();
        return;
    }
    if (HasOption(Unswitchable))
    {
        *m_groupValue = m_unswitchedValue;
        Invalidate();
    }
}

void YButton::SetSwitched(const YValueHolder<bool>& state)
{
    YTreeLocker lock(this, YERWLock::Write);
    const bool accessed = static_cast<bool>(m_readSwitched);
    m_readSwitched = nullptr;
    m_writeSwitched = nullptr;
    if (m_switched.Assign(state) || accessed)
        Invalidate();
}

void YButton::SetSwitchedAccess(std::function<bool()> read, std::function<void(bool)> write)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_readSwitched = std::move(read);
    m_writeSwitched = std::move(write);
    Invalidate();
}

void YButton::SetUnswitchedValue(int32_t value)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_unswitchedValue = value;
    Invalidate();
}

void YButton::SetDrawBackground(bool draw)
{
    SetControlType(draw ? YControlTypeButton : YControlTypeNoBackground);
}

void YButton::SetDefault()
{
    YTreeLocker lock(this, YERWLock::Write);
    SetOption(IsDefaultButton, true);
    SetFont(1);
    Invalidate();
    AddDefaultButton();
    AddInputListener(this);
}

// --- Clicks and input ---

void YButton::Click(int32_t x, int32_t y)
{
    if (IsSwitchable())
    {
        const bool switched = IsSwitched();
        Switch(!switched);
        PostChange();
    }
    YOnClickParams click;
    click.sender = this;
    click.x = x;
    click.y = y;
    onButtonClick.Post(&YEventProcessor::GetGlobal(), click);
    if (m_modalValue != 0)
        GetRoot()->Close(m_modalValue);
}

void YButton::OnMousePress(int32_t, int32_t)
{
}

void YButton::OnMouseRelease(int32_t x, int32_t y)
{
    if (IsPointInside(x, y))
        Click(x, y);
}

void YButton::OnKeyPress(int32_t, int32_t)
{
}

void YButton::OnKeyRelease(int32_t x, int32_t y)
{
    Click(x, y);
}

int32_t YButton::HandleEnter(const YControlEvent& event)
{
    if (event.key != EnterKey)
        return 0;
    if (event.code == YControlEvent::KeyPress)
    {
        {
            YTreeLocker lock(this, YERWLock::Write);
            SetOption(KeyPressed, true);
            Invalidate();
        }
        OnKeyPress(event.x, event.y);
        return 1;
    }
    if (event.code == YControlEvent::KeyRelease)
    {
        // Only a release whose press reached this button clicks: a release left over
        // from a press in another window (one that opened this one) does nothing.
        if (!HasOption(KeyPressed))
            return 1;
        {
            YTreeLocker lock(this, YERWLock::Write);
            SetOption(KeyPressed, false);
            Invalidate();
        }
        OnKeyRelease(event.x, event.y);
        return 1;
    }
    return 0;
}

int32_t YButton::OnInputEvent(const YControlEvent& event)
{
    if (const int32_t handled = HandleEnter(event))
        return handled;
    return YControlContent::OnInputEvent(event);
}

int32_t YButton::OnEvent(const YControlEvent& event)
{
    if (event.code == YControlEvent::LeftPress)
    {
        {
            YTreeLocker lock(this, YERWLock::Write);
            SetOption(Pressed, true);
            Invalidate();
        }
        OnMousePress(event.x, event.y);
        return 1;
    }
    if (event.code == YControlEvent::LeftRelease)
    {
        {
            YTreeLocker lock(this, YERWLock::Write);
            SetOption(Pressed, false);
            Invalidate();
        }
        OnMouseRelease(event.x, event.y);
        return 1;
    }
    if (const int32_t handled = HandleEnter(event))
        return handled;
    return YControlContent::OnEvent(event);
}

int32_t YButton::GetCursor(int32_t, int32_t, YCursor*&)
{
    return YStdCursorLink;
}

YDrawState YButton::GetDrawState() const
{
    YDrawState state = YControlContent::GetDrawState();
    if (IsDrawnPressed())
        state = static_cast<YDrawState>(state | YDrawStateClicked);
    else
        state = static_cast<YDrawState>(state & ~YDrawStateClicked);
    return state;
}

void YButton::DrawBackground(YDrawer& drawer)
{
    if (GetControlType() != YControlTypeNoBackground)
    {
        YControlContent::DrawBackground(drawer);
        return;
    }
    if (HasOption(NoHighlight))
        return;
    const YDrawState state = GetDrawState();
    YColor colour = drawer.GetColor(highlightColorIndex);
    if ((state & YDrawStateClicked) != 0)
    {
        colour = colour.Inverted().WithAlphaScaled(230);
    }
    else if ((state & YDrawStateHighlighted) != 0)
        colour = colour.WithAlphaScaled(30);
    else if (HasOption(ShadeIdle))
        colour = colour.WithAlphaScaled(10);
    else
        return;
    colour = colour.WithAlphaScaled(drawer.GetStateAlpha());
    const YSize size = GetCurrentSize();
    drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, colour,
                         YColorOp::Alphablend);
}

// --- XML ---

void YButton::LoadFromXml(YXMLItem& element)
{
    YControlContent::LoadFromXml(element);
    YString value;
    if (YFindXmlAttribute(element, "default", value) && YReadXmlInteger(value) != 0)
        SetDefault();
    // Each attribute is one option, on for a number that is not 0.
    if (YFindXmlAttribute(element, "switchable", value))
        SetOption(Switchable, static_cast<uint8_t>(YReadXmlInteger(value)) != 0);
    if (YFindXmlAttribute(element, "unswitchable", value))
        SetOption(Unswitchable, static_cast<uint8_t>(YReadXmlInteger(value)) != 0);
    if (YFindXmlAttribute(element, "switched", value))
        Switch(static_cast<uint8_t>(YReadXmlInteger(value)) != 0);
    if (YFindXmlAttribute(element, "switchedvalue", value))
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_switchedValue = YReadXmlInteger(value);
        Invalidate();
    }
    if (YFindXmlAttribute(element, "unswitchedvalue", value))
        SetUnswitchedValue(YReadXmlInteger(value));
    if (YFindXmlAttribute(element, "modalvalue", value))
        m_modalValue = YParseModalValue(value);
    if (YFindXmlAttribute(element, "showbackground", value))
        SetDrawBackground(static_cast<uint8_t>(YReadXmlInteger(value)) != 0);
}

bool YButton::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    const bool stored = YControlContent::StoreState(element);
    // A plain push button has no state of its own to keep.
    if (m_groupValue == nullptr && !IsSwitchable())
        return stored;
    element.SetAttribute(YString::FromLiteral("switched"),
                         YString::FromInteger(IsSwitched() ? 1 : 0));
    return true;
}

void YButton::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControlContent::RestoreState(element);
    const YString key = YString::FromLiteral("switched");
    if (m_groupValue != nullptr)
    {
        // Only the chosen member says something: a stored "0" leaves the group as it is.
        if (YReadStateInteger(element, key, 0) != 0 && !IsSwitched())
            Switch(true);
    }
    else if (IsSwitchable())
        Switch(static_cast<uint8_t>(YReadStateInteger(element, key, IsSwitched() ? 1 : 0)) != 0);
}

// --- Repeater buttons ---

YRepeaterButton::YRepeaterButton(YControl* parent, const YString& name, const YContent& content)
    : YButton(parent, name, content)
{
}

void YRepeaterButton::OnPress(int32_t x, int32_t y)
{
    if (HasOption(Pressed) && HasOption(KeyPressed))
        return;
    Click(x, y);
    currentInterval = initialInterval;
    StartTimer(currentInterval);
}

void YRepeaterButton::OnTimer()
{
    const YPoint mouse = GetMousePosition();
    Click(mouse.x, mouse.y);
    currentInterval = std::max(static_cast<int32_t>(currentInterval * 0.9), minimalInterval);
    StartTimer(currentInterval);
}

void YRepeaterButton::OnRelease(int32_t, int32_t)
{
    if (HasOption(Pressed) && HasOption(KeyPressed))
        return;
    if (Flags().TimerRunning())
        StopTimer();
}

// --- Large buttons ---

YButtonWithInfo::YButtonWithInfo(YControl* parent, const YString& name, const YString& title,
                                 const YString& description, int32_t icon)
    : YButton(parent, name, YContent::FromText(YString(), 24))
{
    YString cell;
    if (icon != -1)
        cell = YFormat(YString::FromLiteral("<img icon={0} align=center valign=center>"))
                   .Arg(YStdIconNames.Text(icon))
                   .ToString();
    const YString row =
        YFormat(YString::FromLiteral("<tr padding=0 cellspaces=0 height=100%><td valign=center "
                                     "width=MaxStdIconSizeX padding=3>{0}</td><td valign=center "
                                     "autosize=1><p><b>{1}</b><p>{2}</td></tr>"))
            .Arg(cell)
            .Arg(title)
            .Arg(description)
            .ToString();
    auto* document = new YSTML();
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLDocument(document);
    document->SetText(row);
    SetContent(content);
}

namespace
{
const char* const s_modalValues[5] = {
    "none", "ok", "cancel", "yes", "no",
};
} // namespace

const YNameTable YModalValueNames = YNameTable::Of(s_modalValues);

int32_t YParseModalValue(const YString& text)
{
    return YParseName<s_modalValues>(text);
}
