/*
 * Shows a direction as a line in a circle and lets the pointer turn it. Edits, attributes and
 * restored state all write through m_vector, which points at the control's own vector or at one a
 * caller bound. Attribute and state values go through SetValue, which ignores unchanged input and
 * posts no notification; pointer events go from OnEvent to SetFromPoint, which always posts one.
 */
#include "gui/shapes/YVector2DEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/YFormat.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/help/YHelpTexts.h"
#include "gui/state/YControlState.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YXMLItem.h"

namespace
{
// Brings the vector to unit length; (0, 0) and vectors without finite components stay.
// std::hypot keeps components near the double range from overflowing the length, up to
// where the length itself lies beyond it: those are first scaled down by the larger one.
void Normalise(YVector2D& vector)
{
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y))
        return;
    double length = std::hypot(vector.x, vector.y);
    if (std::isinf(length))
    {
        // For (1.5e308, 1.5e308) the length would be about 2.1e308, beyond a double; divided by
        // the larger they become (1, 1), which ends as about (0.707, 0.707).
        const double larger = std::max(std::fabs(vector.x), std::fabs(vector.y));
        vector.x /= larger;
        vector.y /= larger;
        length = std::hypot(vector.x, vector.y);
    }
    if (length == 0.0)
        return;
    vector.x /= length;
    vector.y /= length;
}

// A component of the drawn line's end: r times the component, cut toward zero; what is not
// a finite number draws no line.
int32_t LineEnd(int32_t centre, int32_t radius, double component)
{
    // Tested first, since std::clamp lets NaN through and converting NaN to an integer is
    // undefined. With centre 31 and radius 32, a component of 0.6 gives 19.2, cut to 19, so the
    // line ends at 50.
    if (!std::isfinite(component))
        return centre;
    return centre + static_cast<int32_t>(std::clamp(radius * component, -1e9, 1e9));
}

void RegisterVectorEditor(YControl::YXmlLoader& loader)
{
    // Its own vector, no value until "value" or the user gives one.
    loader.RegisterControl<YVector2DEditor>("vector2deditor", [](YControl* parent)
                                            { return new YVector2DEditor(parent, {}); });
}

// In place before any window is built.
const bool registered = YControl::YXmlLoader::AddRegistration(&RegisterVectorEditor);
} // namespace

YVector2DEditor::YVector2DEditor(YControl* parent, const YString& name, const Reference& value)
    : YControl(parent, name)
{
    m_set = value.assigned ? 1 : 0;
    if (value.variable != nullptr)
        m_vector = value.variable;
    else if (value.assigned)
        m_own = value.initial;
    Flags().SetTabStop(true);
    SetControlType(YControlTypeControl);
    Invalidate();
    if (HasUpwardAxis())
    {
        Flags().SetOption(UpwardAxis, false);
        Invalidate();
    }
}

void YVector2DEditor::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    static const YString key = YString::FromLiteral("value");
    // GetCachedAttribute takes no name and relies on the HasAttribute call just before it.
    // SetValue then stores "3,4" as (0.6, 0.8).
    if (element.HasAttribute(key))
        SetValue(Reference(ParseValue(element.GetCachedAttribute())));
}

YVector2D YVector2DEditor::ParseValue(const YString& text)
{
    YVector2D vector;
    YFormatScanner comma(YString::FromLiteral("{0},{1}"), text);
    comma.ReadDouble(&vector.x).ReadDouble(&vector.y);
    // The comma form counts only with both parts captured; in the semicolon form one part is
    // enough to set x.
    if (comma.GetCapturedCount() == 2)
        return vector;
    YFormatScanner semicolon(YString::FromLiteral("{0};{1}"), text);
    if (semicolon.GetCapturedCount() >= 1)
        semicolon.ReadDouble(&vector.x);
    if (semicolon.GetCapturedCount() >= 2)
        semicolon.ReadDouble(&vector.y);
    return vector;
}

void YVector2DEditor::SetValue(const Reference& value)
{
    YTreeLocker lock(this, YERWLock::Write);
    bool changed = false;
    if (value.variable != nullptr)
    {
        changed = m_vector != value.variable;
        m_vector = value.variable;
        m_set = 1;
    }
    else if (value.assigned)
    {
        // The input is compared before normalising, so (3, 4) counts as a change against (0.6,
        // 0.8). The negated test makes NaN a change too. An equal value still marks the vector as
        // set.
        changed = !(std::fabs(m_vector->x - value.initial.x) < 1e-50 &&
                    std::fabs(m_vector->y - value.initial.y) < 1e-50);
        if (changed)
            *m_vector = value.initial;
        m_set = 1;
    }
    else
    {
        changed = m_vector != &m_own;
        m_vector = &m_own;
    }
    if (!changed)
        return;
    Normalise(*m_vector);
    Invalidate();
}

YPoint YVector2DEditor::Centre() const
{
    const YSize size = GetCurrentSize();
    return YPoint{(size.width - 1) / 2, (size.height - 1) / 2};
}

void YVector2DEditor::SetFromPoint(int32_t x, int32_t y)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        const YPoint centre = Centre();
        const YPoint origin = GetOrigin();
        const double dx = double(x - origin.x) - centre.x;
        const double localY = double(y - origin.y);
        // An upward axis swaps the subtraction. In a 64 by 64 control at origin (100, 50) the
        // centre is (31, 31), so the point (161, 121) gives dx 30 and dy 40: (0.6, 0.8), or (0.6,
        // -0.8) with the upward axis.
        const double dy = HasUpwardAxis() ? centre.y - localY : localY - centre.y;
        YVector2D vector;
        if (dx != 0.0 || dy != 0.0)
        {
            vector = YVector2D{dx, dy};
            Normalise(vector);
        }
        *m_vector = vector;
        m_set = 1;
        Invalidate();
    }
    // Posted once this method's own lock is released, and even when the direction stays the same.
    PostChange();
}

void YVector2DEditor::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = ScaleSizeX(64);
    height = ScaleSizeY(64);
}

void YVector2DEditor::Paint(YDrawer& drawer)
{
    const YSize size = GetCurrentSize();
    const int32_t radius = std::min(size.width, size.height) / 2;
    const YPoint centre = Centre();
    const YColor colour = drawer.GetColor(1);
    const YColor faint = colour.WithAlphaScaled(120);
    drawer.FillCircle(centre, 3, faint, YColorOp::Alphablend);
    drawer.Circle(centre, radius, faint, YColorOp::Alphablend);
    const YVector2D vector = *m_vector;
    // Mirrors the flip in SetFromPoint, so the line points at the pressed place under either axis.
    const double y = HasUpwardAxis() ? -vector.y : vector.y;
    drawer.MoveTo(centre);
    drawer.LineTo(YPoint{LineEnd(centre.x, radius, vector.x), LineEnd(centre.y, radius, y)}, colour,
                  YColorOp::Alphablend);
}

void YVector2DEditor::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::VectorEditor);
}

int32_t YVector2DEditor::OnEvent(const YControlEvent& event)
{
    if (event.code != YControlEvent::LeftPress && event.code != YControlEvent::MouseMove)
        return YControl::OnEvent(event);
    YTreeLocker lock(this, YERWLock::Write);
    Invalidate();
    // A move without the button sets nothing but still repaints and counts as handled.
    if (event.code == YControlEvent::LeftPress || Flags().LeftButtonHeld())
        SetFromPoint(event.x, event.y);
    return 1;
}

bool YVector2DEditor::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControl::StoreState(element);
    element.SetAttribute(YString::FromLiteral("x"), YStateDoubleText(m_vector->x));
    element.SetAttribute(YString::FromLiteral("y"), YStateDoubleText(m_vector->y));
    // True whatever the base returns: a false would make the parent's StoreState delete this
    // element, and x and y with it.
    return true;
}

void YVector2DEditor::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    // Both are read before SetValue overwrites the vector; a missing one takes the current value
    // at six decimals.
    const double y = YReadStateDouble(element, YString::FromLiteral("y"), m_vector->y);
    const double x = YReadStateDouble(element, YString::FromLiteral("x"), m_vector->x);
    SetValue(Reference(YVector2D{x, y}));
}
