#include "gui/controls/YControl.h"

#include "gui/controls/YWindow.h"

YString YControl::GetPathName(int32_t maxNameLength) const
{
    YString path;
    for (const YControl* control = this; control != nullptr; control = control->GetParent())
    {
        YString name = control->GetName();
        if (name.IsEmpty())
            continue;
        if (maxNameLength >= 0 && name.Length() > maxNameLength)
            name = name.Mid(0, maxNameLength);
        if (!path.IsEmpty())
            name = YString::Concat(YString::Concat(name, "_"), path);
        path = name;
    }
    return path;
}

bool YControl::IsTopLevelWindow() const
{
    return static_cast<const YControl*>(GetWindow()) == this;
}

YDrawState YControl::GetDrawState() const
{
    return YDrawStateEnabled;
}

bool YControl::IsMaximized() const
{
    return false;
}

void YControl::Maximize()
{
}

void YControl::Restore()
{
}

bool YControl::CanMinimize() const
{
    return false;
}

void YControl::Minimize()
{
}

bool YControl::QueryClose()
{
    return true;
}

void YControl::ShowContextHelp(int32_t, YControl*)
{
}

YPoint YControl::GetPositionInWindow() const
{
    return YPoint{};
}

YSize YControl::GetCurrentSize() const
{
    YSize size = m_size;
    if (m_collapsed)
    {
        if (m_collapsedSize.width != 0)
            size.width = m_collapsedSize.width;
        if (m_collapsedSize.height != 0)
            size.height = m_collapsedSize.height;
    }
    return size;
}

YWindow* YControl::GetWindow() const
{
    return m_parent != nullptr ? m_parent->GetWindow() : nullptr;
}

void YControl::Invalidate()
{
}

void YControl::InvalidateRect(const YRectangle&)
{
}

void YControl::OnTimer()
{
}
