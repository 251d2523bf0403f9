#include "gui/kernels/YBlendPixel.h"

void YColorOpDetail::ApplyColor(YColor& t, const YColor& c, uint32_t w) noexcept
{
    // ToHSV gives the hue with red winning ties over green and green over
    // blue, and the saturation (V - min) * 255 / V, 0 for grey.
    uint8_t hue = 0;
    uint8_t unused = 0;
    c.ToHSV(hue, unused, unused);
    uint8_t saturation = 0;
    uint8_t value = 0;
    t.ToHSV(unused, saturation, value);
    YColor shade;
    shade.SetHSV(hue, saturation, value);
    t.blue = Mix(shade.blue, t.blue, w);
    t.green = Mix(shade.green, t.green, w);
    t.red = Mix(shade.red, t.red, w);
}
