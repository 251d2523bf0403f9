#include "gui/graphs/YPullPointGraph.h"

#include <array>

#include "foundation/YTranslate.h"

namespace
{
// Hue and value of each point's colour; saturation 100, opaque.
std::array<YColor, YPullPointColorCount> MakeColors()
{
    constexpr uint8_t hueValue[YPullPointColorCount][2] = {
        {0, 120},  {31, 60},   {63, 120}, {95, 60}, {127, 120},
        {159, 60}, {191, 120}, {223, 60}, {0, 120}, {31, 60}};
    std::array<YColor, YPullPointColorCount> colours{};
    for (int32_t i = 0; i < YPullPointColorCount; ++i)
    {
        colours[i].alpha = 255;
        colours[i].SetHSV(hueValue[i][0], 100, hueValue[i][1]);
    }
    return colours;
}
} // namespace

const std::array<YColor, YPullPointColorCount> YPullPointColors = MakeColors();
YBitmap* YPullPointIcons[YPullPointIconCount] = {};

void YPullPointHelpLines(YXMLItem& help)
{
    static const char* const lines[] = {
        "<control>Left mouse button</control> can be used to drag a <i>point</i> or <i>point "
        "width</i>. Hold <control>Ctrl</control> for more accuracy. Hold <control>Shift</control> "
        "to keep X coordinate and move just with Y. Hold <control>Alt</control> to keep Y "
        "coordinate and move just with X.",
        "<control>Left mouse button double-click</control> enables or disables the point.",
        "<control>Mouse wheel</control> modifies a <i>point width</i>. Hold "
        "<control>Ctrl</control> for more accuracy.",
    };
    for (const char* line : lines)
        help.AddSubItem("controlitem")->SetText(YTranslate(YString::FromAnsi(line)));
}
