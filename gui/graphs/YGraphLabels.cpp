#include "gui/graphs/YGraphLabels.h"

#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "gui/kernels/YTextLayout.h"

namespace YGraphLabels
{
YContent MakeContent(const YString& text)
{
    YContent content = YContent::FromText(text, YTextFlags::SingleLine);
    content.MakePrivate().alignment = CentreBottom;
    return content;
}

void Measure(YFont* font, const YContent& content, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (font != nullptr && !content.IsNull())
        font->GetTextSize(content.GetText(), width, height);
}

uint8_t TextFlagsOf(uint8_t alignment) noexcept
{
    uint8_t flags = YTextFlags::SingleLine;
    if ((alignment & 2) != 0)
        flags |= YTextFlags::Right;
    else if ((alignment & 1) == 0)
        flags |= YTextFlags::Center;
    if ((alignment & 8) != 0)
        flags |= YTextFlags::Bottom;
    else if ((alignment & 4) == 0)
        flags |= YTextFlags::VerticalCenter;
    return flags;
}

void Draw(YDrawer& drawer, YFont* font, const YContent& content, const YRectangle& rectangle,
          const YColor& colour)
{
    if (font == nullptr || content.IsNull())
        return;
    YColor shown = colour;
    if (content->color != 0)
        shown = ColorOfBytes(content->color);
    drawer.AlignedTextOut(font, rectangle, content.GetText(), TextFlagsOf(content->alignment),
                          shown, YColorOp::Alphablend);
}
} // namespace YGraphLabels
