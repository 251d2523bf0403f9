#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

// Shows how far a long operation has got: the style draws the filled part as the
// bar's background, the bar writes the percentage over it. The value lies between
// the minimum (0 %) and the maximum (100 %) or beyond them; nothing is clamped.
class YProgressBar : public YControl
{
public:
    // Range 0 to 100, value 0; the layouts keep its height.
    YProgressBar(YControl* parent, const YString& name);

    double minimum = 0.0;
    double maximum = 100.0;

    // The fraction of the current value, and of another one: (value - minimum) /
    // (maximum - minimum), 1.0 when the two are equal; not clamped.
    double GetFraction() const;
    double GetFraction(double value) const;
    double GetValue() const;
    // Stores the value; when the shown percentage stays, only the strip between
    // the old and the new fill position is repainted, else the whole bar.
    void SetValue(double value);
    // The value that shows the fraction.
    void SetFraction(double fraction);

    // The fraction times 100 rounded to the nearest integer, halves up; held to
    // the 32-bit range, and 0 for a fraction that is not a number.
    static int32_t GetPercentage(double fraction);
    // The percentage shown now: its digits, a "-" first when negative, then "%".
    YString GetPercentText() const;

    void LoadFromXml(YXMLItem& element) override;
    uint8_t GetResizeFlags() override;
    // Room for the widest percentage of the range, "100%", as Paint draws it.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }

private:
    double m_value = 0.0;
};
