/*
 * Implements passive display controls: plain and multi-line statics, a filled colour box and
 * panels with a gradient and optional edge lines. MakeStatic gives them their common settings, and
 * the constructors then adjust type and layout ratio, so its call has to come first. The painting
 * methods fill the background before YControlContent draws the content over it. Colours come from
 * an explicit value when its alpha is not zero, otherwise from the drawer by index. A left press
 * on a gradient panel goes through OnPress, which posts a change.
 */
#include "gui/controls/YStatic.h"

#include <algorithm>

#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"

namespace
{
// The parts every static shares: passive, no tab stop, the style's default size.
void MakeStatic(YControl& control, int32_t type, bool stretch)
{
    control.Flags().SetTabStop(false);
    control.Flags().SetPassive(true);
    control.SetControlType(type);
    // Without stretching only the horizontal ratio is cleared; the vertical one stays as the
    // control had it.
    if (!stretch)
        control.SetLayoutRatio(YPoint{0, control.GetLayoutRatio().y});
    control.SetDefaultSizeFromStyle();
}
} // namespace

YStatic::YStatic(YControl* parent, const YString& name, const YContent& content, bool stretch)
    : YControlContent(parent, name, content)
{
    MakeStatic(*this, YControlTypeStatic, stretch);
}

YStaticMultiLine::YStaticMultiLine(YControl* parent, const YString& name, const YString& text,
                                   uint8_t textFlags)
    : YStatic(parent, name,
              YContent::FromText(text, static_cast<uint8_t>(textFlags & ~YContentData::SingleLine)))
{
    // Set after the base constructor, so it replaces whatever ratio MakeStatic left. The
    // single-line bit was already masked out of the text flags above.
    SetLayoutRatio(YPoint{100, 100});
}

// --- The colour box ---

YColorBox::YColorBox(YControl* parent, const YString& name, const YContent& content, bool stretch)
    : YControlContent(parent, name, content)
{
    MakeStatic(*this, YControlTypeNoBackground, stretch);
}

YColorBox::YColorBox(YControl* parent, const YString& name)
    : YColorBox(parent, name, YContent::FromText(YString(), 24), true)
{
}

void YColorBox::GetMinimalSize(int32_t& width, int32_t& height)
{
    // The incoming values are overwritten, so an empty box asks for one pixel each way. With
    // something to show, the content's measurement starts from 1 by 1.
    width = 1;
    height = 1;
    if (ShowsSomething(GetContent()))
        YControlContent::GetMinimalSize(width, height);
}

void YColorBox::Paint(YDrawer& drawer)
{
    const YRectangle client = GetClientRect();
    const YRectangle r{client.left + inset, client.top + inset, client.right - inset,
                       client.bottom - inset};
    // An alpha of 0 marks the explicit colour as not set. Either colour is then scaled by the
    // box's own alpha and by the drawer's state alpha, so both can fade it.
    const YColor colour = (color.alpha != 0 ? color : drawer.GetColor(colorIndex))
                              .WithAlphaScaled(alpha)
                              .WithAlphaScaled(drawer.GetStateAlpha());
    if (cornerRadius != 0)
        drawer.FillRoundRectangle(r, cornerRadius, colour, YColorOp::Alphablend);
    else
        drawer.FillRectangle(r, colour, YColorOp::Alphablend);
    if (ShowsSomething(GetContent()))
        YControlContent::Paint(drawer);
}

// --- Gradient panels ---

YPanelGradient::YPanelGradient(YControl* parent, const YString& name, const YContent& content)
    : YStatic(parent, name, content)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Replaces the static type that the base constructor has just set, as Paint fills the
        // whole area itself.
        SetControlType(YControlTypeNoBackground);
        Invalidate();
    }
    SetLayoutRatio(YPoint{100, 100});
}

YColor YPanelGradient::Factored(const YColor& colour, float factor) noexcept
{
    auto channel = [factor](uint8_t value)
    {
        const float product = static_cast<float>(value) * factor;
        // Limits the product before the cast, since a float beyond the range of uint8_t has no
        // defined conversion. A channel of 200 becomes 50 with factor 0.25 and 255 with factor
        // 1.5; alpha is left unscaled.
        return product >= 255.0F ? uint8_t{255} : static_cast<uint8_t>(std::max(product, 0.0F));
    };
    return YColor{channel(colour.blue), channel(colour.green), channel(colour.red), colour.alpha};
}

void YPanelGradient::Paint(YDrawer& drawer)
{
    YRectangle r = GetClientControlRect();
    auto line = [&](uint32_t index, float factor, YPoint from, YPoint to)
    {
        drawer.MoveTo(from);
        drawer.LineTo(to, Factored(drawer.GetColor(static_cast<int32_t>(index)), factor),
                      YColorOp::Alphablend);
    };
    // Each line drawn moves its edge of the rectangle one pixel inwards, so the order decides who
    // gets the corners, and the gradient fills only what is left. With left and top lines on a
    // rectangle from (0, 0), the gradient starts at (1, 1).
    if (leftLineIndex != NoLine)
    {
        line(leftLineIndex, leftFactor, YPoint{r.left, r.top}, YPoint{r.left, r.bottom});
        ++r.left;
    }
    if (topLineIndex != NoLine)
    {
        line(topLineIndex, topFactor, YPoint{r.left, r.top}, YPoint{r.right, r.top});
        ++r.top;
    }
    if (rightLineIndex != NoLine)
    {
        line(rightLineIndex, rightFactor, YPoint{r.right, r.top}, YPoint{r.right, r.bottom});
        --r.right;
    }
    if (bottomLineIndex != NoLine)
    {
        line(bottomLineIndex, bottomFactor, YPoint{r.left, r.bottom}, YPoint{r.right, r.bottom});
        --r.bottom;
    }
    // The factor applies only to the colour taken by index; an explicit colour is used as given.
    YColor first =
        color1.alpha != 0 ? color1 : Factored(drawer.GetColor(color1Index), color1Factor);
    YColor second =
        color2.alpha != 0 ? color2 : Factored(drawer.GetColor(color2Index), color2Factor);
    // Must follow the choice above, which reads alpha as the "set" mark. A half-transparent
    // explicit colour is therefore painted opaque.
    first.alpha = 255;
    second.alpha = 255;
    drawer.FillRectangleGradient(r, first, second, 2, YColorOp::Alphablend);
    YControlContent::Paint(drawer);
}

int32_t YPanelGradient::OnEvent(const YControlEvent& event)
{
    if (event.code == YControlEvent::LeftPress)
    {
        OnPress();
        // The press ends here and does not reach YControl::OnEvent.
        return 0;
    }
    return YControl::OnEvent(event);
}

int32_t YPanelGradient::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    // MakeStatic makes the panel passive, so the link cursor appears only after that flag has been
    // cleared.
    if (!Flags().Passive())
        return YStdCursorLink;
    return YControl::GetCursor(x, y, custom);
}

void YPanelGradient::OnPress()
{
    PostChange();
}

YPanelGradientRed::YPanelGradientRed(YControl* parent, const YString& name, const YContent& content)
    : YPanelGradient(parent, name, content)
{
    // Takes effect as long as color1 and color2 keep an alpha of 0. The second colour has a
    // quarter of the indexed colour's brightness.
    color1Index = YStdColorRed;
    color2Index = YStdColorRed;
    color2Factor = 0.25F;
}

YPanelGradientBlack::YPanelGradientBlack(YControl* parent, const YString& name,
                                         const YContent& content)
    : YPanelGradient(parent, name, content)
{
    // Same scheme as the red panel, with the dark standard colour at both ends.
    color1Index = YStdColorDark;
    color2Index = YStdColorDark;
    color2Factor = 0.25F;
}
