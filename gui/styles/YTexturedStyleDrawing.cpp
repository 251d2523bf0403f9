/*
 * Paints controls and their parts from the elements that LoadDefinition filled. DrawControl picks
 * the element by control type and passes the work to helpers for frames with captions, trackers,
 * rotating controls, scroll bars and check boxes, while list items, tabs, tree parts and splitters
 * have entry points of their own. Rectangles include their right and bottom edges, hence the many
 * "- 1" and "+ 1". The draw state chooses an element's look, and colours drawn without an element
 * are faded by StateFactor instead.
 */
#include <algorithm>
#include <cmath>

#include "foundation/YList.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/kernels/YDottedLineKernels.h"
#include "gui/styles/YTexturedStyle.h"
#include "values/YValue.h"

namespace
{
constexpr double Pi = 3.14159265358979323846;

// Rectangles that do not meet give a right edge left of the left one, or a bottom above the top,
// so the result has to be tested with IsEmpty before use.
YRectangle Intersection(const YRectangle& a, const YRectangle& b)
{
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

// Scales an alpha and cuts off the fraction: 255 at 0.3 gives 76. The result is held to 0 to 255.
uint8_t ScaledAlpha(uint8_t alpha, float factor)
{
    const double scaled = alpha * double(factor);
    // Written as a negation so that a NaN factor also ends here; converting it to uint8_t would be
    // undefined.
    if (!(scaled > 0))
        return 0;
    return scaled >= 255 ? 255 : uint8_t(scaled);
}

// A control without a value is drawn as if it stood at its lower end.
double Position(YValue* value)
{
    return value != nullptr ? value->Get01() : 0.0;
}

// The size of the first bitmap of an element's normal image; 0 x 0 without.
YSize FirstLayerSize(const YStyleElement& element)
{
    const YImageEntryList& layers = element.images[YStyleStateNormal].layers;
    if (layers.IsEmpty())
        return YSize{};
    return YSize{layers[0]->bitmap.GetWidth(), layers[0]->bitmap.GetHeight()};
}

// The control's area in its own coordinates, both edges included: 100 x 20 gives 0, 0, 99, 19.
YRectangle ControlRectangle(const YControl* control)
{
    const YSize size = control->GetCurrentSize();
    return YRectangle{0, 0, size.width - 1, size.height - 1};
}

// The bitmap drawer at the end of a chain of offset drawers, with the origin
// the chain adds; null when the chain ends elsewhere.
YDrawerToYBitmap* BitmapDrawer(YDrawer& drawer, YPoint& origin)
{
    origin = YPoint{};
    YDrawer* at = &drawer;
    while (at != nullptr)
    {
        // Tested before the origin is added, so the offset of the bitmap drawer itself is not part
        // of the sum. The origin is meaningful only when a drawer is returned.
        if (auto* bitmapDrawer = dynamic_cast<YDrawerToYBitmap*>(at))
            return bitmapDrawer;
        origin.x += at->GetOriginX();
        origin.y += at->GetOriginY();
        at = at->GetTarget();
    }
    return nullptr;
}
} // namespace

// Draws a control's background and, for value controls, its position. All coordinates are the
// control's own, starting at 0, 0. The two types without a background leave before anything is
// computed, and an unknown type draws nothing.
void YTexturedStyle::DrawControl(YControl* control, YDrawer& drawer)
{
    const int32_t type = control->GetControlType();
    if (type == YControlTypeEmpty || type == YControlTypeNoBackground)
        return;
    const YDrawState state = control->GetDrawState();
    const YRectangle r = ControlRectangle(control);
    switch (type)
    {
    case YControlTypeWindow:
        DrawFrame(windowFrame, control, drawer, r, state);
        if (control->IsResizableX() || control->IsResizableY())
        {
            // A small resize grip in the lower right corner, drawn over the frame. For a 100 x 50
            // window its corners are 93, 47 and 97, 47 and 97, 43.
            const YSize size = control->GetCurrentSize();
            const YColor grip = drawer.GetColor(YStdColorShape).WithAlphaScaled(180);
            YList<YPoint> triangle;
            triangle.Add(YPoint{size.width - 7, size.height - 3});
            triangle.Add(YPoint{size.width - 3, size.height - 3});
            triangle.Add(YPoint{size.width - 3, size.height - 7});
            drawer.FillPolygon(triangle, grip, YColorOp::Alphablend);
        }
        break;
    case YControlTypePanel:
        DrawFrame(panelFrame, control, drawer, r, state);
        break;
    case YControlTypeControl:
    case YControlTypeListBox:
    case YControlTypeTreeControl:
        DrawFrame(controlFrame, control, drawer, r, state);
        break;
    case YControlTypeEdit:
    case YControlTypeSwitcher:
        DrawFrame(editFrame, control, drawer, r, state);
        break;
    case YControlTypeMenu:
        DrawFrame(menuFrame, control, drawer, r, state);
        break;
    case YControlTypeButton:
        button.image.Draw(drawer, r, state);
        break;
    case YControlTypeCaptionButton:
        captionButton.image.Draw(drawer, r, state);
        break;
    case YControlTypeCheckBox:
        DrawCheckBox(control, drawer, r, state);
        break;
    case YControlTypeTracker:
    {
        double from = 0;
        double to = 0;
        if (auto* value = dynamic_cast<YControlValue*>(control))
        {
            // With a second value the filled part runs between the two values; with one it starts
            // at 0. A control that is no YControlValue keeps 0 to 0.
            if (value->GetSecondValue() != nullptr)
            {
                from = Position(value->GetValue());
                to = Position(value->GetSecondValue());
            }
            else
                to = Position(value->GetValue());
        }
        DrawTracker(tracker, drawer, control, from, to, r, state);
        break;
    }
    case YControlTypeRotator:
        DrawRotating(rotatorImages, rotatorBaseAngle, rotatorSelectorRatio, false, control, drawer,
                     r, state);
        break;
    case YControlTypeKnob:
        DrawRotating(knobImages, knobBaseAngle, knobSelectorRatio, true, control, drawer, r, state);
        break;
    case YControlTypeHScrollBar:
    case YControlTypeVScrollBar:
        DrawScrollBar(control, drawer, r, state);
        break;
    case YControlTypeProgressBar:
    {
        auto* bar = dynamic_cast<YProgressBar*>(control);
        DrawTracker(progressBar, drawer, control, 0, bar != nullptr ? bar->GetFraction() : 0, r,
                    state);
        break;
    }
    case YControlTypeTabSet:
        tabSet.image.Draw(drawer, r, state);
        break;
    case YControlTypeMenuBar:
        menuBar.image.Draw(drawer, r, state);
        break;
    default:
        break;
    }
}

// Draws a frame, with its caption if the control's caption type has one in this frame. The text
// comes last so that neither image covers it.
void YTexturedStyle::DrawFrame(const YStyleFrameElement& frame, YControl* control, YDrawer& drawer,
                               const YRectangle& q, YDrawState state)
{
    const YStyleCaption* caption = frame.Caption(control->GetCaptionType());
    if (caption == nullptr)
    {
        frame.image.Draw(drawer, q, state);
        return;
    }
    // Covers the rows 0 to imageHeight - 1. With an imageHeight of 24 the caption ends at row 23,
    // and a frame drawn below it starts at row 24 without overlap.
    const YRectangle captionRectangle{q.left, q.top, q.right, caption->imageHeight - 1};
    // At 0 the frame fills the whole control and the caption lies on top of it. Otherwise the two
    // share the height, so a translucent caption does not show the frame beneath it.
    if (caption->backgroundUnderCaption == 0)
    {
        frame.image.Draw(drawer, q, state);
        caption->element.DrawClipped(drawer, captionRectangle, state);
    }
    else
    {
        caption->element.Draw(drawer, captionRectangle, state);
        frame.image.Draw(drawer, YRectangle{q.left, caption->imageHeight, q.right, q.bottom},
                         state);
    }
    DrawCaptionText(control, drawer, q);
}

// Finds the caption itself from the control's types, so it does not depend on the frame being
// drawn. It places the text either at the centre of the caption or within the space that the
// caption's panel leaves free.
void YTexturedStyle::DrawCaptionText(YControl* control, YDrawer& drawer, const YRectangle&)
{
    const YStyleCaption* caption =
        FindCaption(control->GetControlType(), control->GetCaptionType());
    if (caption == nullptr)
        return;
    YRectangle area;
    YRectangle text;
    CaptionTextAreas(control, *caption, area, text);
    // Both rectangles move by the same amount, which keeps their vertical relation intact for the
    // containment test below.
    area.top += caption->textOffset;
    area.bottom += caption->textOffset;
    text.top += caption->textOffset;
    text.bottom += caption->textOffset;

    YColor colour = caption->textColor;
    colour.alpha = ScaledAlpha(colour.alpha, StateFactor(control->GetDrawState()));
    // A font number outside the standard fonts takes font 0, so a wrong number in a style cannot
    // index past m_fonts.
    YFont& font = m_fonts[caption->font >= 0 && caption->font < YStdFontCount ? caption->font : 0];
    const YString caption_text = control->GetCaption();
    if (caption->centerText != 0)
    {
        int64_t width = 0;
        for (int32_t i = 0; i < caption_text.Length(); ++i)
            width += font.AdvanceAt(caption_text, i);
        // Centring is tried over the whole caption first, so the title sits in the middle of the
        // window and not of the free space. With an area of 0 to 199 and a text 100 wide, spare is
        // 100 and the text gets 50 to 149. Without spare room, text keeps the free rectangle.
        const int64_t spare = int64_t(area.right) - area.left + 1 - width;
        if (spare > 0)
        {
            const YRectangle centred{area.left + int32_t(spare / 2), area.top,
                                     area.right - int32_t(spare / 2), area.bottom};
            if (centred.left >= text.left && centred.right <= text.right &&
                centred.top >= text.top && centred.bottom <= text.bottom)
                text = centred;
            else
            {
                // The centred place would leave the free space, so the text is centred within that
                // instead. Continuing the example, free space from 20 to 139 ends before 149;
                // narrowing is (120 - 100) / 2 = 10 and the text gets 30 to 129.
                const int64_t narrowing = (int64_t(text.right) - text.left + 1 - width) / 2;
                text.left = int32_t(text.left + narrowing);
                text.right = int32_t(text.right - narrowing);
            }
        }
    }
    drawer.AlignedTextOut(&font, text, caption_text, 24, colour, caption->textOp);
}

// Draws a bar filled between two positions from 0 to 1, for trackers and progress bars alike. The
// image and the selector are both laid out over the whole bar and revealed through clip
// rectangles, so a selector's picture does not stretch or shift as the value moves. q is passed by
// value because the value button takes its share of it.
void YTexturedStyle::DrawTracker(const YStyleTrackerElement& element, YDrawer& drawer,
                                 YControl* control, double from, double to, YRectangle q,
                                 YDrawState state)
{
    // Kept for two uses: the parts below may not draw outside it, and it has to be put back at the
    // end.
    const YRectangle clip = drawer.GetClipRectangle();
    auto* trackerControl = dynamic_cast<YTracker*>(control);
    if (element.enableValueButton != 0 && trackerControl != nullptr &&
        trackerControl->HasValueButton())
    {
        const int32_t buttonWidth = element.valueButton.images[YStyleStateNormal].RequestedWidth();
        // The button is left out when it would take up nearly the whole bar: one 20 wide needs a
        // control at least 26 wide.
        if (buttonWidth * 1.3 <= double(q.right) - q.left + 1)
        {
            element.valueButton.Draw(
                drawer, YRectangle{q.right - buttonWidth, q.top, q.right, q.bottom}, state);
            // One more than the width, as the button's rectangle includes both edges. On 0 to 199
            // a button of 20 covers 179 to 199, and the bar keeps 0 to 178.
            q.right -= buttonWidth + 1;
        }
    }
    const int64_t border = element.borderSize;
    // The way the position can travel between the two borders. For 0 to 99 with a border of 5 it
    // is 89, so position 0 lies at 5, 0.5 at 49 and 1 at 94.
    const int64_t length = int64_t(q.right) - 2 * border - q.left;
    const int32_t pFrom = int32_t(std::trunc(double(length) * from) + double(border));
    const int32_t pTo = int32_t(std::trunc(double(length) * to) + double(border));
    // An element drawn over the whole of q, seen only through a part of it.
    auto drawThrough = [&](const YStyleElement& part, const YRectangle& window)
    {
        // Intersected with the caller's clip, so a partial repaint never spreads beyond its area.
        const YRectangle visible = Intersection(window, clip);
        if (visible.IsEmpty())
            return;
        // The narrowed clip stays set after the lambda returns; the last line of DrawTracker
        // restores it. A return added in between would leave the drawer clipped.
        drawer.SetClipRectangle(visible);
        part.Draw(drawer, q, state);
    };
    // In overlay mode the selector is laid over the complete image. Otherwise the image is drawn
    // only left and right of it, so that a translucent selector does not blend with the image.
    if (element.selectorOverlay != 0)
        element.image.Draw(drawer, q, state);
    else
    {
        // Either side is skipped when the clip does not reach it, which saves drawing on small
        // repaints.
        if (clip.left < pFrom)
            drawThrough(element.image, YRectangle{q.left, q.top, pFrom - 1, q.bottom});
        if (pTo < clip.right)
            drawThrough(element.image, YRectangle{pTo + 1, q.top, q.right, q.bottom});
    }
    drawThrough(element.selector, YRectangle{pFrom, q.top, pTo, q.bottom});
    drawer.SetClipRectangle(clip);
}

// Draws a rotator or a knob: the image first, then the selector as a mark on an ellipse around the
// centre. selectorRatio says how far out the mark sits, 0 being the centre and 1 the edge of the
// image. The knob also draws its value button between the two.
void YTexturedStyle::DrawRotating(const YStyleElementTriple& images, double baseAngle,
                                  double selectorRatio, bool knob, YControl* control,
                                  YDrawer& drawer, const YRectangle& r, YDrawState state)
{
    auto* value = dynamic_cast<YControlValue*>(control);
    const double v = value != nullptr ? Position(value->GetValue()) : 0.0;
    const YSize size = control->GetCurrentSize();
    // The turn runs clockwise and leaves a gap of twice baseAngle at the bottom. With baseAngle Pi
    // / 4, the value 0 gives -Pi / 4, 0.5 gives Pi / 2 and 1 gives 5 Pi / 4. As the mark is placed
    // by the negated cosine and sine and y grows downwards, these are lower left, top and lower
    // right.
    const double angle = (2 * Pi - 2 * baseAngle) * v + baseAngle - Pi / 2;
    const YSize selector = FirstLayerSize(images.selector);
    YSize image = FirstLayerSize(images.image);
    if (knob)
    {
        images.image.Draw(drawer, YRectangle{0, 0, image.width - 1, size.height - 1}, state);
        images.valueButton.Draw(drawer, r, state);
        // The offset from the centre, less half the selector so that its middle lands on the
        // point. For a 40 wide image in a 40 high knob, a 6 x 6 selector, ratio 0.5 and the value
        // 0.5, x is 0 + 20 - 3 = 17 and y is -10 + 20 - 3 = 7.
        const int32_t x =
            int32_t(std::trunc(std::trunc((image.width / 2) * -std::cos(angle)) * selectorRatio)) +
            image.width / 2 - selector.width / 2;
        const int32_t y =
            int32_t(std::trunc(std::trunc((size.height / 2) * -std::sin(angle)) * selectorRatio)) +
            size.height / 2 - selector.height / 2;
        images.selector.Draw(
            drawer, YRectangle{x, y, x + selector.width - 1, y + selector.height - 1}, state);
        return;
    }
    const int32_t cx = size.width / 2;
    // The centre moves up by half the height of the value button's image, leaving room below the
    // dial. This branch uses that image for its height only and does not draw it.
    const int32_t cy = (size.height - images.valueButton.images[YStyleStateNormal].height) / 2;
    // Guards the divisions below; without a size on either side the image keeps its own
    // dimensions.
    if (size.width > 0 && size.height > 0 && image.width != 0 && image.height != 0)
    {
        // The larger ratio decides, so the image fits in both directions and keeps its
        // proportions: 120 x 100 in a 60 x 80 control has the ratios 2 and 1.25, is scaled by 0.5
        // and becomes 60 x 50.
        const double scale =
            1.0 / std::max(double(image.width) / size.width, double(image.height) / size.height);
        image.width = int32_t(std::trunc(image.width * scale));
        image.height = int32_t(std::trunc(image.height * scale));
    }
    const YRectangle placed{cx - image.width / 2, cy - image.height / 2, cx + image.width / 2,
                            cy + image.height / 2};
    images.image.Draw(drawer, placed, state);
    // The radius comes from the image as placed, so the mark follows the scaling of the dial while
    // the selector keeps its own bitmap size.
    const int32_t x =
        int32_t(std::trunc(std::trunc(((placed.right - placed.left + 1) / 2) * -std::cos(angle)) *
                           selectorRatio)) +
        cx - selector.width / 2;
    const int32_t y =
        int32_t(std::trunc(std::trunc(((placed.bottom - placed.top + 1) / 2) * -std::sin(angle)) *
                           selectorRatio)) +
        cy - selector.height / 2;
    images.selector.Draw(drawer, YRectangle{x, y, x + selector.width - 1, y + selector.height - 1},
                         state);
}

// Draws the bar and then its thumb. A control that is no YScrollBar gets the background alone.
void YTexturedStyle::DrawScrollBar(YControl* control, YDrawer& drawer, const YRectangle& r,
                                   YDrawState state)
{
    const bool horizontal = control->GetControlType() == YControlTypeHScrollBar;
    const YStyleScrollBarElement& element = horizontal ? hScrollBar : vScrollBar;
    element.image.Draw(drawer, r, state);
    auto* bar = dynamic_cast<YScrollBar*>(control);
    if (bar == nullptr)
        return;
    // Has to come before thumbFirst and thumbLast are read. It uses the sizes of the current
    // style, so the thumb fits again after a change of style; drawing therefore also updates the
    // control.
    bar->ComputeThumb(element.arrowSize, element.locatorHeight);
    const YRectangle thumb = horizontal ? YRectangle{bar->thumbFirst, 0, bar->thumbLast, r.bottom}
                                        : YRectangle{0, bar->thumbFirst, r.right, bar->thumbLast};
    element.locator.Draw(drawer, thumb, state);
}

// Draws the box background and then the mark for its state, with the radio button images for a box
// in a radio group.
void YTexturedStyle::DrawCheckBox(YControl* control, YDrawer& drawer, const YRectangle& r,
                                  YDrawState state)
{
    auto* box = dynamic_cast<YCheckBox*>(control);
    const YStyleElementQuad& images =
        box != nullptr && box->IsInRadioGroup() ? radioButtonImages : checkBoxImages;
    images.image.Draw(drawer, r, state);
    const int32_t checkState = box != nullptr ? box->GetState() : 0;
    uint8_t opacity = 255;
    // A box that brings its own image for this state shows it unscaled in the upper left corner,
    // in place of the style's mark.
    if (YBitmap* own = box != nullptr ? box->GetStateImage(checkState, opacity) : nullptr)
    {
        drawer.AlignedBitBlt(YRectangle{0, 0, own->GetWidth() - 1, own->GetHeight() - 1}, own,
                             YRectangle{0, 0, own->GetWidth() - 1, own->GetHeight() - 1}, 0,
                             opacity, YColorOp::Alphablend);
        return;
    }
    // State 0 is off and 2 is grayed; every other value counts as on.
    const YStyleElement& mark = checkState == 0   ? images.off
                                : checkState == 2 ? images.grayed
                                                  : images.on;
    mark.DrawAligned(drawer, YRectangle{0, 0, m_sizes[YStyleSizeCheckBoxIconSize], r.bottom}, 0,
                     state);
}

// Draws the small check mark used inside other controls, stretched to the rectangle given.
void YTexturedStyle::DrawCheckIcon(YControl*, YDrawer& drawer, int32_t state,
                                   const YRectangle& rectangle)
{
    // Only the two lowest bits count, so further flags in state do no harm: 6 is drawn as 2,
    // grayed, while 1 and 3 are both on.
    const int32_t s = state & 3;
    YBitmap* icon = s == 0 ? &checkIconOff : s == 2 ? &checkIconGrayed : &checkIconOn;
    const uint8_t opacity = ScaledAlpha(checkIconAlpha, StateFactor(drawer.GetState()));
    drawer.StretchBlt(rectangle, icon,
                      YRectangle{0, 0, icon->GetWidth() - 1, icon->GetHeight() - 1}, opacity,
                      YColorOp::Alphablend);
}

// Draws the background of one entry of a list or a menu. The control may be null, which selects
// the list images.
void YTexturedStyle::DrawListItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                                  uint32_t itemFlags, bool selector)
{
    const YStyleElementPair& pair =
        control != nullptr && control->GetControlType() == YControlTypeMenu ? menuItems : listItems;
    YDrawState state = drawer.GetState();
    // An entry without flag 4 looks disabled even in an enabled control. The flag cannot do the
    // reverse, as the enabled bit is only ever removed.
    if ((itemFlags & 4) == 0)
        state = YDrawState(state & ~YDrawStateEnabled);
    // The selected item's image goes first and the selector above it, so an entry that is both
    // shows the two together.
    if ((itemFlags & 8) != 0)
        pair.second.Draw(drawer, rectangle, state);
    if (selector)
        pair.first.Draw(drawer, rectangle, state);
}

// Draws the circle with a plus for a closed branch or a minus for an open one. The strokes pass
// through x and y as given, not through the computed centre, so the caller can line them up with
// the tree's lines.
void YTexturedStyle::DrawTreeExpander(YControl*, YDrawer& drawer, const YRectangle& r, int32_t x,
                                      int32_t y, bool expanded)
{
    const float factor = StateFactor(drawer.GetState());
    YColor fill = treeFillColor;
    fill.alpha = ScaledAlpha(fill.alpha, factor);
    YColor line = treeLineColor;
    line.alpha = ScaledAlpha(line.alpha, factor);
    // Summed in 64 bits, so that large coordinates do not overflow before the halving.
    const YPoint centre{int32_t((int64_t(r.left) + r.right) / 2),
                        int32_t((int64_t(r.top) + r.bottom) / 2)};
    // Leaves a margin inside the rectangle: 0 to 16 is 17 wide and gives a radius of 6. The
    // rectangle must be at least 6 wide for the radius to be above 0.
    const int32_t radius = int32_t((int64_t(r.right) - r.left + 1) / 2 - 2);
    drawer.FillCircle(centre, radius, fill, YColorOp::Alphablend);
    drawer.Circle(centre, radius, line, YColorOp::Alphablend);
    const int32_t o = treeCrossOffset;
    drawer.MoveTo(YPoint{r.left + o, y});
    drawer.LineTo(YPoint{r.right - o - 1, y}, line, YColorOp::Alphablend);
    if (!expanded)
    {
        drawer.MoveTo(YPoint{x, r.top + o});
        drawer.LineTo(YPoint{x, r.bottom - o - 1}, line, YColorOp::Alphablend);
    }
}

// Draws a dotted line straight into the target bitmap through the pixel kernel, not through the
// drawer's own methods. On a drawer that does not end in a bitmap with pixels nothing is drawn.
void YTexturedStyle::DrawTreeLine(YControl*, YDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2)
{
    YPoint origin;
    YDrawerToYBitmap* bitmapDrawer = BitmapDrawer(drawer, origin);
    if (bitmapDrawer == nullptr || bitmapDrawer->GetTargetBitmap() == nullptr ||
        bitmapDrawer->GetTargetBitmap()->GetPixels() == nullptr)
        return;
    YColor first = treeLineColor;
    first.alpha = ScaledAlpha(first.alpha, StateFactor(drawer.GetState()));
    const YColor second = first.WithAlphaScaled(128);
    // The kernel knows nothing of the offset drawers, so their origin is added by hand: under an
    // offset of 10, 20 the point 5, 5 becomes 15, 25. The two colours differ only in alpha, which
    // makes the dots.
    YPixelKernel<YDrawOperation::DottedLineTo, YColorOp::Alphablend>::Draw(
        *bitmapDrawer->GetTargetBitmap(), YPoint{x1 + origin.x, y1 + origin.y},
        YPoint{x2 + origin.x, y2 + origin.y}, first, second);
}

void YTexturedStyle::DrawTab(YControl*, YDrawer& drawer, const YRectangle& rectangle, bool selected)
{
    (selected ? tabSet.selectedItem : tabSet.item).Draw(drawer, rectangle, drawer.GetState());
}

// A disabled item loses the enabled bit, but an enabled one does not gain it, so the items of a
// disabled bar all stay disabled.
void YTexturedStyle::DrawMenuBarItem(YControl*, YDrawer& drawer, const YRectangle& rectangle,
                                     bool selected, bool enabled)
{
    YDrawState state = drawer.GetState();
    if (!enabled)
        state = YDrawState(state & ~YDrawStateEnabled);
    (selected ? menuBar.selectedItem : menuBar.item).Draw(drawer, rectangle, state);
}

// Orientation 2 takes the vertical image and any other value the horizontal one.
void YTexturedStyle::DrawSplitter(YControl*, YDrawer& drawer, const YRectangle& rectangle,
                                  int32_t orientation, bool clicked)
{
    YDrawState state = drawer.GetState();
    // The clicked bit is set or cleared to match the argument, so a click recorded in the drawer's
    // state for something else does not show on the splitter.
    state =
        clicked ? YDrawState(state | YDrawStateClicked) : YDrawState(state & ~YDrawStateClicked);
    (orientation == 2 ? splitterImages.first : splitterImages.second)
        .Draw(drawer, rectangle, state);
}

// Gives two rectangles in the control's coordinates: area is the whole caption content, and text
// the part of it free for the title. DrawCaptionText centres in the first and falls back to the
// second.
void YTexturedStyle::CaptionTextAreas(YControl* control, const YStyleCaption& caption,
                                      YRectangle& area, YRectangle& text)
{
    auto moved = [](YRectangle r, YPoint by) {
        return YRectangle{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
    };
    if (ControlCaptionInstance* instance = GetCaptionInstance(control))
    {
        // The panel's rectangles are in its own coordinates, so both are moved by its position in
        // the parent.
        const YSize size = instance->panel->GetSize();
        const YPoint at = instance->panel->GetPositionInParent();
        area = moved(YRectangle{0, 0, size.width - 1, size.height - 1}, at);
        text = moved(instance->GetInnerRectangle(), at);
        return;
    }
    // No panel (yet): the place it would take, inside the caption's content
    // borders, all free.
    const int32_t width = control->GetCurrentSize().width;
    // The extra 1 makes the edges inclusive. A control 200 wide, with an imageHeight of 24, side
    // borders of 4 and top and bottom borders of 3, gives 4, 3, 195, 20.
    area = YRectangle{caption.contentLeftBorder, caption.contentTopBorder,
                      width - caption.contentRightBorder - 1,
                      caption.imageHeight - caption.contentBottomBorder - 1};
    // With both rectangles equal, a centred title that fits always passes the containment test in
    // DrawCaptionText.
    text = area;
}
