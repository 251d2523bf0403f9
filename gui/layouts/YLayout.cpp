#include "gui/layouts/YLayout.h"

#include "gui/controls/YControl.h"

YLayout::YLayout(YControl* owner)
{
    if (owner != nullptr)
        owner->AddLayout(this);
}

YLayout::~YLayout()
{
    // The base detach only: the layout of a derived class is gone by now.
    while (!m_controls.IsEmpty())
    {
        YControl* control = m_controls[0];
        m_controls.RemoveAt(0);
        control->SetPlacingLayout(nullptr);
    }
    m_controls.FreeStorage();
}

void YLayout::Load(YXMLItem&)
{
}

void YLayout::LoadControlSettings(YControl*, YXMLItem&)
{
}

void YLayout::Attach(YControl* control)
{
    control->SetPlacingLayout(this);
    m_controls.Add(control);
}

void YLayout::Detach(YControl* control)
{
    int32_t index = 0;
    while (index < m_controls.Count() && m_controls[index] != control)
        ++index;
    m_controls.RemoveAt(index);
    control->SetPlacingLayout(nullptr);
}

void YLayout::AddControl(YControl* control)
{
    Attach(control);
    control->SetLayoutSpace(0);
}

void YLayout::RemoveControl(YControl* control)
{
    Detach(control);
}

YRectangle YLayout::Arrange(YControl*, const YRectangle& area)
{
    return area;
}

void YLayout::GetMinimalSize(YControl*, YLayoutSizes&)
{
}

void YLayout::GetCurrentSize(YControl*, YLayoutSizes&)
{
}

uint8_t YLayout::GetResizeFlags()
{
    return 0;
}
