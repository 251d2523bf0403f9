/*
 * Fills the point colours once at start-up, leaves the icons null until an owner loads some, and
 * passes on the graph's help texts.
 */
#include "gui/graphs/YPullPointGraph.h"

#include <array>

#include "gui/help/YHelpTexts.h"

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
        // Paint takes an entry of alpha 0 as unset and falls back on the graph's inverted colour,
        // so alpha must be set here.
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
    YFillHelp(help, YHelpType::PullPointGraph);
}
