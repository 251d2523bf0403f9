#include "gui/controls/YCheckBox.h"

YBitmap* YCheckBox::GetStateImage(int32_t, uint8_t& opacity) const
{
    opacity = 255;
    return nullptr;
}
