/*
 * Builds, measures and colours the one-line contents of the axis labels; MakeContent and SetLook
 * set the same font, so that recolouring a label does not change the size Measure found.
 */
#include "gui/graphs/YGraphLabels.h"

#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/kernels/YTextLayout.h"

namespace YGraphLabels
{
YContent MakeContent(const YString& text)
{
    YContent content = YContent::FromText(text, YTextFlags::SingleLine);
    YContentData& data = content.MakePrivate();
    data.alignment = CentreBottom;
    data.font = Font;
    return content;
}

void Measure(YDrawer& drawer, const YContent& content, int32_t& width, int32_t& height)
{
    width = height = 0;
    YDrawerContentStyle style(drawer);
    content.GetMinimalSize(style, width, height);
}

void SetLook(YContent& content, const YColor& colour, int32_t alignment)
{
    YContentData& data = content.MakePrivate();
    data.textColorIndex = YContentData::OwnColor;
    data.color = BytesOfColor(colour);
    data.font = Font;
    // A negative value keeps the alignment the content already has, such as CentreBottom from
    // MakeContent.
    if (alignment >= 0)
        data.alignment = static_cast<uint8_t>(alignment);
}
} // namespace YGraphLabels
