/*
 * Gives controls their standard images, fonts, colours and sizes from tables indexed by number,
 * and works out their geometry from borders and captions. Numbers outside a table lead to a
 * fallback instead of an access beyond it. The geometry methods build on GetBorder, which yields
 * the thickness of one side, and on the caption's size, which takes the place of the top border.
 * UpdateControl stores in a control whether its content is inverted, and GetColor reads that back,
 * so it has to run before colours are asked for.
 */
#include "gui/styles/YBaseStyle.h"

#include <cmath>
#include <cstdint>

#include "gui/controls/YControl.h"
#include "services/YResourceTable.h"

namespace
{
// Both limits matter: ids and control types are signed and may be -1.
bool InRange(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}

uint8_t ClampByte(double value)
{
    // Written as a negation so that NaN ends up here too; converting it, or a value out of range,
    // to a byte would be undefined. Fractions are cut off: 127.5 gives 127.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<uint8_t>(value);
}
} // namespace

// The content wrappers point into this object's own arrays, so they hold good only while it lives
// and stays at its address. The 1 by 1 bitmap is what GetIcon and GetBitmap hand out for unknown
// numbers.
YBaseStyle::YBaseStyle()
{
    m_neutralBitmap.Create(YSize{1, 1}, false);
    for (int32_t i = 0; i < YStdIconCount; ++i)
        m_contentIcons[i].bitmap = &m_icons[i];
    for (int32_t i = 0; i < YStdBitmapCount; ++i)
        m_contentBitmaps[i].bitmap = &m_bitmaps[i];
}

YBaseStyle::~YBaseStyle() = default;

// Factors of states that apply together multiply: 0.5 for focused and 0.5 for highlighted give
// 0.25. Being disabled is the absence of the enabled bit, so a state of 0 counts as disabled.
float YBaseStyle::StateFactor(YDrawState state) const
{
    float factor = (state & YDrawStateEnabled) != 0 ? 1.0f : m_stateAlphas[DisabledAlpha];
    if ((state & YDrawStateFocused) != 0)
        factor *= m_stateAlphas[FocusedAlpha];
    if ((state & YDrawStateHighlighted) != 0)
        factor *= m_stateAlphas[HighlightedAlpha];
    if ((state & YDrawStateClicked) != 0)
        factor *= m_stateAlphas[ClickedAlpha];
    return factor;
}

YBitmap* YBaseStyle::GetIcon(int32_t id, YControl*, YDrawState)
{
    return InRange(id, YStdIconCount) ? &m_icons[id] : &m_neutralBitmap;
}

YBitmap* YBaseStyle::GetBitmap(int32_t id, YControl*, YDrawState)
{
    return InRange(id, YStdBitmapCount) ? &m_bitmaps[id] : &m_neutralBitmap;
}

YFont* YBaseStyle::GetFont(int32_t id, YControl*, YDrawState)
{
    return &m_fonts[InRange(id, YStdFontCount) ? id : YStdFontNormal];
}

YCursor* YBaseStyle::GetCursor(int32_t id)
{
    return &m_cursors[InRange(id, YStdCursorCount) ? id : YStdCursorArrow];
}

YColor YBaseStyle::GetColor(int32_t id, YControl* control, YDrawState state)
{
    if (!InRange(id, YStdColorCount))
        id = YStdColorText;
    YColor colour = m_colors[id];
    // Without a control there is neither state nor inversion to apply, and the table's colour is
    // returned as it is.
    if (control == nullptr)
        return colour;
    colour.alpha = ClampByte(colour.alpha * static_cast<double>(StateFactor(state)));

    // The two inversions cancel each other: an inverted control within inverted content shows its
    // normal colours.
    bool inverted = control->IsContentInverted() != control->IsInverted();
    uint8_t hue;
    uint8_t saturation;
    uint8_t value;
    colour.ToHSV(hue, saturation, value);
    // Relies on the signal colours having consecutive numbers from red to blue.
    if (id >= YStdColorRed && id <= YStdColorBlue)
    {
        // The signal colours follow the text's brightness so that they stay
        // readable on either background.
        uint8_t textHue;
        uint8_t textSaturation;
        uint8_t textValue;
        m_colors[YStdColorText].ToHSV(textHue, textSaturation, textValue);
        if (inverted)
            textValue = static_cast<uint8_t>(255 - textValue);
        // Two thirds of the colour's own brightness and one third of the text's: a value of 255
        // becomes 170 beside black text and 255 beside white. Each part is divided before the sum,
        // so the result stays within a byte. Inversion enters through the text's brightness alone.
        colour.SetHSV(hue, saturation, static_cast<uint8_t>(2 * value / 3 + textValue / 3));
    }
    else if (inverted)
        colour.SetHSV(hue, saturation, static_cast<uint8_t>(255 - value));
    return colour;
}

int32_t YBaseStyle::GetSize(int32_t id)
{
    return InRange(id, YStyleSizeCount) ? m_sizes[id] : 0;
}

uint8_t YBaseStyle::GetTextShadowAlpha(YControl* control)
{
    int32_t type = control != nullptr ? control->GetControlType() : -1;
    return InRange(type, YControlTypeCount) ? m_contentRendering[type].textShadowAlpha
                                            : YStyle::GetTextShadowAlpha(control);
}

// A control with a window frame has the same border for each borderKind. The control must not be
// null.
void YBaseStyle::GetBorder(YControl* control, uint8_t borderKind, int32_t& width, int32_t& height)
{
    if (control->HasWindowFrame())
    {
        width = m_sizes[YStyleSizeWindowBorderSizeX];
        height = m_sizes[YStyleSizeWindowBorderSizeY];
        return;
    }
    GetControlBorder(control->GetControlType(), borderKind, width, height);
}

YSize YBaseStyle::CurrentSize(const YControl* control)
{
    YSize size = control->GetSize();
    if (control->IsCollapsed())
    {
        // A collapsed dimension of 0 means "unchanged": 200 by 100 with a collapsed size of 0 by
        // 20 gives 200 by 20.
        YSize collapsed = control->GetCollapsedSize();
        if (collapsed.width != 0)
            size.width = collapsed.width;
        if (collapsed.height != 0)
            size.height = collapsed.height;
    }
    return size;
}

int32_t YBaseStyle::Scale(int32_t value, double factor)
{
    // Rounds towards zero, so -7 at 0.5 gives -3. Results beyond 32 bits are held to the limits,
    // since converting them would be undefined; the negated test sends NaN to the lower one.
    double scaled = std::trunc(value * factor);
    if (!(scaled > -2147483648.0))
        return INT32_MIN;
    return scaled < 2147483647.0 ? static_cast<int32_t>(scaled) : INT32_MAX;
}

// Replaces the top set by the caller instead of adding to it, and leaves it alone without a
// caption; the rectangle must therefore be filled in first.
void YBaseStyle::GetCaptionHeight(YControl* control, YRectangle& rectangle)
{
    if (control->GetCaptionType() != YCaptionTypeNone)
        rectangle.top = GetCaptionSize(control->GetControlType(), control->GetCaptionType(),
                                       control->HasWindowFrame());
}

// The border counts on both sides: 100 with a border of 3 gives 106. RemoveBorder is the exact
// reverse.
int32_t YBaseStyle::AddBorder(YControl* control, bool vertical, int32_t size)
{
    int32_t width;
    int32_t height;
    GetBorder(control, FrameBorder, width, height);
    return size + 2 * (vertical ? height : width);
}

int32_t YBaseStyle::RemoveBorder(YControl* control, bool vertical, int32_t size)
{
    int32_t width;
    int32_t height;
    GetBorder(control, FrameBorder, width, height);
    return size - 2 * (vertical ? height : width);
}

// Both rectangles are relative to the control's upper left corner and include their last pixel:
// 100 by 50 with a border of 2 and no caption gives 2, 2, 97, 47. A collapsed control is measured
// at its collapsed size.
void YBaseStyle::GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client)
{
    YSize size = CurrentSize(control);
    int32_t right = size.width - 1;
    int32_t bottom = size.height - 1;
    int32_t bx;
    int32_t by;
    GetBorder(control, FrameBorder, bx, by);
    frame = YRectangle{bx, by, right - bx, bottom - by};
    GetCaptionHeight(control, frame);
    GetBorder(control, ClientBorder, bx, by);
    client = YRectangle{bx, by, right - bx, bottom - by};
    GetCaptionHeight(control, client);
}

bool YBaseStyle::HitTest(YControl* control, int32_t x, int32_t y)
{
    return control->GetVisibleRect().Contains(x, y);
}

bool YBaseStyle::IsInCaption(YControl* control, int32_t, int32_t y)
{
    if (control->GetCaptionType() != YCaptionTypeNone)
        return y < GetCaptionSize(control->GetControlType(), control->GetCaptionType(), false);
    // Without a caption, the strip of the top client border stands in for one.
    int32_t bx;
    int32_t by;
    GetBorder(control, ClientBorder, bx, by);
    return y < by;
}

void YBaseStyle::GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height)
{
    int32_t type = control->GetControlType();
    if (!InRange(type, YControlTypeCount))
    {
        width = height = 0;
        return;
    }
    int32_t bx;
    int32_t by;
    // The table holds sizes with the border, the result is without it: 80 with a border of 3 gives
    // 74. GetDefaultControlSize, in contrast, subtracts nothing.
    GetBorder(control, FrameBorder, bx, by);
    width = m_minimalControlSizes[type].width - 2 * bx;
    height = m_minimalControlSizes[type].height - 2 * by;
}

void YBaseStyle::GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height)
{
    int32_t type = control->GetControlType();
    if (!InRange(type, YControlTypeCount))
    {
        width = height = 0;
        return;
    }
    const YSize& given = m_defaultControlSizes[type];
    const YSize& minimal = m_minimalControlSizes[type];
    // Each dimension is raised to the minimum by itself: a default of 0 by 20 with a minimum of 50
    // by 10 gives 50 by 20.
    width = given.width > minimal.width ? given.width : minimal.width;
    height = given.height > minimal.height ? given.height : minimal.height;
}

void YBaseStyle::GetNonClientSize(YControl* control, int32_t& width, int32_t& height)
{
    width = 0;
    if (control->GetCaptionType() != YCaptionTypeNone)
    {
        height = GetCaptionSize(control->GetControlType(), control->GetCaptionType(),
                                control->HasWindowFrame());
        return;
    }
    int32_t bx;
    // The height parameter first receives the border of one side and is then doubled for top and
    // bottom.
    GetBorder(control, ClientBorder, bx, height);
    height *= 2;
}

YButton* YBaseStyle::GetSpecialCaptionButton(YCaptionButton*)
{
    return nullptr;
}

int32_t YBaseStyle::ScaleX(int32_t value)
{
    return Scale(value, m_resizeX);
}

int32_t YBaseStyle::ScaleY(int32_t value)
{
    return Scale(value, m_resizeY);
}

// The caption replaces the top border but not the bottom one: a client area of 200 by 100 with a
// border of 4 becomes 208 by 124 under a caption of 20, and 208 by 108 without one.
void YBaseStyle::ClientToWindowSize(YControl* control, int32_t clientWidth, int32_t clientHeight,
                                    int32_t& width, int32_t& height, uint8_t borderKind)
{
    int32_t bx;
    int32_t by;
    GetBorder(control, borderKind, bx, by);
    width = clientWidth + 2 * bx;
    if (control->GetCaptionType() != YCaptionTypeNone)
        height = GetCaptionSize(control->GetControlType(), control->GetCaptionType(),
                                control->HasWindowFrame()) +
                 by + clientHeight;
    else
        height = clientHeight + 2 * by;
}

void YBaseStyle::UpdateControl(YControl* control)
{
    bool inverted = false;
    // The nearest control, starting with this one, whose type says 0 or 1 decides; another value
    // passes the question on to the parent. If none decides, the content is not inverted.
    for (YControl* at = control; at != nullptr; at = at->GetParent())
    {
        int32_t type = at->GetControlType();
        int8_t invert = InRange(type, YControlTypeCount) ? m_contentRendering[type].invert : -1;
        if (invert == 0 || invert == 1)
        {
            inverted = invert == 1;
            break;
        }
    }
    control->SetContentInverted(inverted);
}

int32_t YBaseStyle::PreviewEvent(YControl*, const YControlEvent&)
{
    return 0;
}

void YBaseStyle::ReleaseControl(YControl*)
{
}

const YContentFont& YBaseStyle::GetFont(int32_t number) const
{
    return m_fonts[InRange(number, YStdFontCount) ? number : YStdFontNormal];
}

int32_t YBaseStyle::GetSize(int32_t index) const
{
    return InRange(index, YStyleSizeCount) ? m_sizes[index] : 0;
}

// Unlike GetIcon, an unknown number gives null here, so the caller has to check.
const YContentBitmap* YBaseStyle::GetStdIcon(int32_t number) const
{
    return InRange(number, YStdIconCount) ? &m_contentIcons[number] : nullptr;
}

const YContentBitmap* YBaseStyle::GetStdBitmap(int32_t number) const
{
    return InRange(number, YStdBitmapCount) ? &m_contentBitmaps[number] : nullptr;
}

YColor YBaseStyle::GetMainColor(int32_t index) const noexcept
{
    return InRange(index, 4) ? m_mainColors[index] : YColor{};
}
