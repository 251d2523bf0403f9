/*
 * Provides a button that shows a colour swatch and a field for picking a colour by hue, saturation
 * and value. The field's mode puts one component on a vertical strip and the other two on a 256 by
 * 256 square, both drawn into bitmaps that Paint only copies. Rendering, marker positions and
 * mouse picking share one mapping, with 255 at the top and 0 at the bottom, so a change to one
 * needs the same change in the others. A press or drag stores the components, renders the bitmap
 * that depends on them, and posts the change once the lock is released.
 */
#include "gui/controls/YColorControls.h"

#include <algorithm>

#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "services/YXMLItem.h"

namespace
{
const char* const ColorKey = "color";

int32_t Clamp255(int32_t v) noexcept
{
    return std::clamp(v, 0, 255);
}

YColor Opaque(YColor colour) noexcept
{
    colour.alpha = 255;
    return colour;
}
} // namespace

// Leaves alone what the colour cannot tell: black has no hue or saturation, a grey no hue. With
// hue 40 and saturation 200 held, taking black changes only the value to 0, so the markers keep
// their place. The references must therefore hold valid components on entry.
void YTakeColorComponents(const YColor& colour, uint8_t& hue, uint8_t& saturation,
                          uint8_t& value) noexcept
{
    uint8_t h = 0;
    uint8_t s = 0;
    uint8_t v = 0;
    colour.ToHSV(h, s, v);
    value = v;
    if (v == 0)
        return;
    saturation = s;
    if (s != 0)
        hue = h;
}

// Expects a hue of 0 to 255 and splits the circle into six sectors of 256 steps, p rising and q
// falling within each. Hue 100 gives t = 600, sector 2 and p = 88, so (0, 255, 88). Hue 255 gives
// t = 1530, sector 5 and q = 5, so (255, 0, 5), just short of the red at hue 0.
YColor YHueStripColor(int32_t hue) noexcept
{
    const int32_t t = 6 * hue;
    const auto p = static_cast<uint8_t>(t % 256);
    const auto q = static_cast<uint8_t>(255 - p);
    switch (t / 256)
    {
    case 0:
        return YColor::FromRGBA(255, p, 0, 255);
    case 1:
        return YColor::FromRGBA(q, 255, 0, 255);
    case 2:
        return YColor::FromRGBA(0, 255, p, 255);
    case 3:
        return YColor::FromRGBA(0, q, 255, 255);
    case 4:
        return YColor::FromRGBA(p, 0, 255, 255);
    default:
        return YColor::FromRGBA(255, 0, q, 255);
    }
}

// --- Colour buttons ---

YColorButton::YColorButton(YControl* parent, const YString& name,
                           const YValueHolder<YColor>& colour)
    : YButton(parent, name, YContent::FromText(YString(), 24)), m_colour(colour)
{
}

void YColorButton::LoadFromXml(YXMLItem& element)
{
    YButton::LoadFromXml(element);
    YString text;
    // Without the attribute the colour given to the constructor stays.
    if (YFindXmlAttribute(element, ColorKey, text))
        SetColor(YValueHolder<YColor>(YColor::FromText(text)));
}

// A fixed size scaled by the control; the button's content is not measured.
void YColorButton::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = ScaleSizeX(32);
    height = ScaleSizeY(16);
}

void YColorButton::Paint(YDrawer& drawer)
{
    YRectangle r = GetContentRect();
    // A content rectangle of (0, 0, 31, 15) gives a frame at (4, 4, 27, 11) and a swatch one pixel
    // further in, at (5, 5, 26, 10).
    r = YRectangle{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    YColor state;
    GetStateColor(state, 1);
    drawer.Rectangle(r, state, YColorOp::Alphablend);
    YColor swatch = GetColor();
    // The swatch takes the state colour's alpha in place of its own, so it fades together with the
    // frame and a transparent colour still shows.
    swatch.alpha = state.alpha;
    drawer.FillRectangle(YRectangle{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, swatch,
                         YColorOp::Alphablend);
}

bool YColorButton::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YButton::StoreState(element);
    element.SetAttribute(YString::FromLiteral(ColorKey), GetColor().ToText());
    return true;
}

void YColorButton::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YButton::RestoreState(element);
    // The present colour is the fallback, so a state without the attribute keeps it.
    const YString text = element.GetAttribute(YString::FromLiteral(ColorKey), GetColor().ToText());
    SetColor(YValueHolder<YColor>(YColor::FromText(text)));
}

void YColorButton::SetColor(const YValueHolder<YColor>& colour)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Assign reports whether something changed; setting the same colour again causes no repaint.
    if (m_colour.Assign(colour))
        Invalidate();
}

YColor YColorButton::GetColor() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_colour.Get();
}

// --- The colour field ---

YColorEditorField::YColorEditorField(YControl* parent, const YString& name)
    : YControl(parent, name), m_square(YSize{256, 256}, false),
      m_strip(YSize{StripWidth, 256}, false)
{
    SetControlType(YControlTypeNoBackground);
    Flags().SetTabStop(false);
    // Both bitmaps are filled here so that a first Paint has pixels to copy, even when neither
    // SetColor nor SetMode was called.
    RenderStrip();
    RenderSquare();
}

void YColorEditorField::GetMinimalSize(int32_t& width, int32_t& height)
{
    // Not scaled, because each bitmap row stands for one component step. The 16 pixels past the
    // strip make room for the right half of the row marker.
    width = StripLeft + StripWidth + 16;
    height = 256;
}

// Returns a reference, so OnEvent can write the strip's component without knowing which one the
// mode selects.
uint8_t& YColorEditorField::StripComponent() noexcept
{
    return m_mode == 0 ? hue : (m_mode == 1 ? saturation : value);
}

YColor YColorEditorField::GetColor() const
{
    YTreeLocker lock(this, YERWLock::Read);
    YColor colour{0, 0, 0, 255};
    colour.SetHSV(hue, saturation, value);
    return colour;
}

// All three components may change, so both bitmaps are rendered again. No change is posted, unlike
// for a pick with the mouse.
void YColorEditorField::SetColor(const YColor& colour)
{
    YTreeLocker lock(this, YERWLock::Write);
    YTakeColorComponents(colour, hue, saturation, value);
    RenderStrip();
    RenderSquare();
    Invalidate();
}

void YColorEditorField::SetMode(int32_t mode)
{
    YTreeLocker lock(this, YERWLock::Write);
    // A mode outside the range goes to the nearest one: 7 becomes 2, -1 becomes 0.
    m_mode = std::clamp(mode, 0, 2);
    RenderStrip();
    RenderSquare();
    Invalidate();
}

void YColorEditorField::RenderStrip()
{
    YTreeLocker lock(this, YERWLock::Read);
    YColor* pixels = m_strip.GetPixels();
    for (int32_t i = 0; i < 256; ++i)
    {
        YColor colour{0, 0, 0, 255};
        // The hue strip shows pure hues whatever the saturation and value are; the other two modes
        // show the current colour with only the strip's component varied.
        if (m_mode == 0)
            colour = YHueStripColor(i);
        else if (m_mode == 1)
            colour.SetHSV(hue, static_cast<uint8_t>(i), value);
        else
            colour.SetHSV(hue, saturation, static_cast<uint8_t>(i));
        // Step 0 fills the bottom row, 255, and step 255 the top row, 0, as GetStripMarkerRow
        // expects.
        std::fill_n(pixels + (255 - i) * StripWidth, StripWidth, Opaque(colour));
    }
    YDrawerToYBitmap::UpdateBitmap(&m_strip);
}

// Column c and height k stand for saturation and value in mode 0, hue and value in mode 1, hue and
// saturation in mode 2. Only the strip's component is read from the fields, so a pick inside the
// square leaves these pixels valid.
void YColorEditorField::RenderSquare()
{
    YTreeLocker lock(this, YERWLock::Read);
    YColor* pixels = m_square.GetPixels();
    for (int32_t k = 0; k < 256; ++k)
    {
        YColor* row = pixels + (255 - k) * 256;
        for (int32_t c = 0; c < 256; ++c)
        {
            YColor colour{0, 0, 0, 255};
            const auto cc = static_cast<uint8_t>(c);
            const auto kk = static_cast<uint8_t>(k);
            if (m_mode == 0)
                colour.SetHSV(hue, cc, kk);
            else if (m_mode == 1)
                colour.SetHSV(cc, saturation, kk);
            else
                colour.SetHSV(cc, kk, value);
            row[c] = colour;
        }
    }
    YDrawerToYBitmap::UpdateBitmap(&m_square);
}

// The inverse of the square's layout: in mode 0 a saturation of 200 and a value of 255 put the
// marker at (200, 0), on the top row. Both coordinates stay within 0 to 255, so Paint can use them
// as a pixel index.
YPoint YColorEditorField::GetSquareMarker() const noexcept
{
    if (m_mode == 0)
        return YPoint{saturation, 255 - value};
    if (m_mode == 1)
        return YPoint{hue, 255 - value};
    return YPoint{hue, 255 - saturation};
}

int32_t YColorEditorField::GetStripMarkerRow() const noexcept
{
    const uint8_t component = m_mode == 0 ? hue : (m_mode == 1 ? saturation : value);
    return 255 - component;
}

void YColorEditorField::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle client = GetClientRect();
    const YPoint at{client.left, client.top};
    // The right and bottom edges are inclusive: 0 to 255 covers all 256 pixels.
    drawer.BitBlt(YRectangle{at.x, at.y, at.x + 255, at.y + 255}, &m_square, YPoint{0, 0}, 255,
                  YColorOp::Copy);
    const YPoint marker = GetSquareMarker();
    // The marker's colour depends on the pixel beneath it: black from a luminance of 128 up, white
    // below, so that the circle stands out on both.
    const YColor under = m_square.GetPixels()[marker.y * 256 + marker.x];
    const uint32_t luminance = under.GetLuminance();
    const YColor markerColour =
        luminance >= 128 ? YColor{0, 0, 0, 255} : YColor{255, 255, 255, 255};
    drawer.Circle(YPoint{at.x + marker.x, at.y + marker.y}, 4, markerColour, YColorOp::Alphablend);
    const int32_t stripLeft = at.x + StripLeft;
    drawer.BitBlt(YRectangle{stripLeft, at.y, stripLeft + StripWidth - 1, at.y + 255}, &m_strip,
                  YPoint{0, 0}, 255, YColorOp::Copy);
    const int32_t row = at.y + GetStripMarkerRow();
    const YColor line = drawer.GetColor(1);
    // Two short lines mark the row, one on each side of the strip, leaving the strip's own pixels
    // uncovered.
    drawer.MoveTo(YPoint{stripLeft - 8, row});
    drawer.LineTo(YPoint{stripLeft - 1, row}, line, YColorOp::Alphablend);
    drawer.MoveTo(YPoint{stripLeft + StripWidth, row});
    drawer.LineTo(YPoint{stripLeft + StripWidth + 8, row}, line, YColorOp::Alphablend);
}

int32_t YColorEditorField::OnEvent(const YControlEvent& event)
{
    if (event.code != YControlEvent::LeftPress && event.code != YControlEvent::MouseMove)
        return YControl::OnEvent(event);
    // Moves without the button held are consumed but pick nothing.
    if (event.code == YControlEvent::MouseMove && !Flags().LeftButtonHeld())
        return 1;
    {
        YTreeLocker lock(this, YERWLock::Write);
        const YPoint origin = GetOrigin();
        const YRectangle client = GetClientRect();
        // Event positions are relative to the window; taking off the control's origin and the
        // client offset gives bitmap coordinates.
        const int32_t x = event.x - origin.x - client.left;
        const int32_t y = event.y - origin.y - client.top;
        // Decided anew for each event, so a drag that crosses this column goes over from the
        // square's components to the strip's.
        if (x >= StripPickFrom)
        {
            // Clamping lets a drag run past the edges: y = 300 gives 0 and y = -20 gives 255. Only
            // the square is rendered, as the strip does not depend on its own component.
            StripComponent() = static_cast<uint8_t>(255 - Clamp255(y));
            RenderSquare();
        }
        else
        {
            const auto u = static_cast<uint8_t>(Clamp255(x));
            const auto v = static_cast<uint8_t>(255 - Clamp255(y));
            if (m_mode == 0)
                saturation = u, value = v;
            else if (m_mode == 1)
                hue = u, value = v;
            else
                hue = u, saturation = v;
            // The square depends only on the strip's component, which has not changed, so the
            // strip alone is rendered.
            RenderStrip();
        }
        Invalidate();
    }
    PostChange();
    return 1;
}
