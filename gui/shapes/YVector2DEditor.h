#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"
#include "values/YValueNumber.h"

// A direction in the plane, or (0, 0) for none.
struct YVector2D
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const YVector2D&) const = default;
};

// The small control with which the user picks a direction: a circle with a dot at its centre
// and a line from the centre towards the direction. A left press or drag turns the line
// towards the pointer. The vector is the control's own or a caller's (which must outlive the
// control); it is kept at unit length. Window descriptions build it as "vector2deditor", and
// it keeps the vector in the window state as "x" and "y".
class YVector2DEditor : public YControl
{
public:
    using Reference = YValueReference<YVector2D>;

    // Bit 0 of the control's own option byte: positive y points up on the screen. Nothing
    // here sets it.
    static constexpr uint8_t UpwardAxis = 1;

    // A reference bound to a caller's vector binds it; otherwise the own vector, which starts
    // at (0, 0), takes the reference's value when it holds one.
    YVector2DEditor(YControl* parent, const YString& name, const Reference& value = Reference());

    // The control's attributes, then "value" ("x,y" or "x;y") as a value of its own.
    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    // Left presses and moves with the left button held set the vector from the pointer.
    int32_t OnEvent(const YControlEvent& event) override;
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // Binds a caller's vector, takes a value (when it differs by 1e-50 or more) or goes back
    // to the own vector; after a change the vector is brought to unit length and the control
    // repainted. No change notification.
    void SetValue(const Reference& value);
    // The direction from the control's centre to the point (window coordinates), (0, 0) at
    // the centre; posts the change notification.
    void SetFromPoint(int32_t x, int32_t y);
    // "x,y", else "x;y"; a component that does not read is 0.
    static YVector2D ParseValue(const YString& text);

    YVector2D GetValue() const noexcept { return *m_vector; }
    const YVector2D* GetVectorPointer() const noexcept { return m_vector; }
    bool IsSet() const noexcept { return m_set != 0; }
    bool HasUpwardAxis() const noexcept { return Flags().HasOption(UpwardAxis); }

    // The centre of the control's rectangle (integer halves), in control coordinates.
    YPoint Centre() const;

private:
    YVector2D m_own;
    YVector2D* m_vector = &m_own;
    uint8_t m_set = 0;
};
