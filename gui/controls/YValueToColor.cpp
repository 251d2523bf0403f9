/*
 * Draws a scale of five blended colours, edits those colours in place and moves them to and from
 * XML presets. The colours stay in the caller's array throughout: the editor's buttons are bound
 * to its elements, preset loading overwrites them, and painting reads them afresh. Store handles
 * both directions of the XML traffic, and DrawScale serves both the editor's painting and the
 * preset rows. The array therefore has to outlive the editor and hold five elements.
 */
#include "gui/controls/YValueToColor.h"

#include <algorithm>

#include "gui/YStyle.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YColorControls.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "foundation/YColorOp.h"
#include "gui/layouts/YLayoutSide.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

YString ColourKey(int32_t index)
{
    return YString::Concat(YString::FromLiteral("Color"), YString::FromInteger(index));
}

// Each byte weighted by k of 255 toward the upper colour.
YColor Blend(const YColor& lower, const YColor& upper, int32_t k)
{
    // The shift divides by 256 while the weights add up to 255, so a nonzero byte that is equal on
    // both sides comes out one lower: 255 and 255 give 254, 0 and 0 stay 0. The largest sum, 255 *
    // 255, fits an int easily.
    const auto mix = [k](uint8_t a, uint8_t b)
    { return static_cast<uint8_t>((b * k + a * (255 - k)) >> 8); };
    return YColor{mix(lower.blue, upper.blue), mix(lower.green, upper.green),
                  mix(lower.red, upper.red), mix(lower.alpha, upper.alpha)};
}

} // namespace

// The archive decides the direction: the callers here pass 0 to read and 1 to write. A null array
// or an archive without an item makes the call do nothing, which is how an editor without colours
// gets through loading and storing.
void YValueToColor<5>::Store(YColor* colours, const YXMLArchive& archive)
{
    if (colours == nullptr || archive.Item == nullptr)
        return;
    YXMLItem& item = *archive.Item;
    for (int32_t i = 0; i < Count; ++i)
    {
        const YString key = ColourKey(i);
        // GetCachedAttribute takes no key and delivers what the HasAttribute call just before it
        // found, so no other lookup on the item may come between the two.
        if (!archive.IsReading())
            item.SetAttribute(key, colours[i].ToText());
        else if (item.HasAttribute(key))
            colours[i] = YColor::FromText(item.GetCachedAttribute());
    }
}

void YValueToColor<5>::DrawScale(YDrawer* drawer, const YColor* colours, const YRectangle* range,
                                 const YRectangle* rect)
{
    if (drawer == nullptr || range == nullptr || rect == nullptr)
        return;
    const YRectangle& r = *rect;
    // The ground comes first because the colour columns are alpha-blended over it: the dots show
    // through wherever a colour is not opaque.
    drawer->FillRectangle(r, YColor::FromRGBA(0, 0, 0, 255), YColorOp::Alphablend);
    const YColor white = YColor::FromRGBA(255, 255, 255, 255);
    // Setting the lowest bit gives the first odd coordinate at or after the edge, so a top of 4
    // starts at 5 and a top of 5 stays. One pixel in four becomes white.
    for (int32_t y = r.top | 1; y <= r.bottom; y += 2)
        for (int32_t x = r.left | 1; x <= r.right; x += 2)
            drawer->SetPixel(YPoint{x, y}, white);
    if (colours == nullptr)
        return;
    // The columns are drawn even if the rectangle is upside down, as when the editor is too low
    // for its margins. A rectangle reversed sideways gets no columns, because the loop over x does
    // not run.
    const int32_t top = std::min(r.top, r.bottom);
    const int32_t bottom = std::max(r.top, r.bottom);
    // Widened to 64 bits before the subtraction, so that extreme range ends cannot overflow.
    const int64_t width = int64_t{range->right} - range->left + 1;
    for (int32_t x = r.left; x <= r.right; ++x)
    {
        int32_t i = 0;
        int32_t k = 0;
        // A range under a pixel has no positions: colour 0 stands everywhere.
        if (width >= 1)
        {
            // t counts colours from the left. With a range of 0 to 199, x = 50 gives t = 1.25, so
            // i = 1 and k = 63, about a quarter of the way from colour 1 to colour 2. From x = 160
            // on, t stays at 4; i is held at 3 so that i + 1 is still inside the array, and k =
            // 255 then selects colour 4.
            const double step = 1.0 / static_cast<double>(width);
            const double t = std::clamp((x - double(range->left)) * step * 5.0, 0.0, 4.0);
            i = std::min(static_cast<int32_t>(t), 3);
            const auto f = static_cast<float>(t - i);
            k = static_cast<int32_t>(f * 255.0) & 255;
        }
        drawer->FillRectangle(YRectangle{x, top, x, bottom}, Blend(colours[i], colours[i + 1], k),
                              YColorOp::Alphablend);
    }
}

// --- The editor ---

YValueToColor<5>::Editor::Editor(YControl* parent, const YString& name, YColor* colours)
    : YControl(parent, name), m_colours(colours)
{
    m_presets.name =
        YString::Concat(YString::FromLiteral("YValueToColor"), YString::FromInteger(Count));
    m_presets.presetObject = this;
    SetLayoutRatio(YPoint{100, 100});
    // Presets and buttons are wired alike: their change is passed on as the editor's own and also
    // repaints the scale.
    m_presets.changeEvent.ForwardTo(onChange);
    m_presets.changeEvent.AddHandler(this, &Editor::OnColourChanged);
    auto* layout = new YLayoutTop(this);
    for (int32_t j = 0; j < Count; ++j)
    {
        // Without an array the holder is empty, so the button is bound to nothing of the caller's
        // and works on a value of its own.
        auto* button = new YColorSelectButton(
            this, YString::FromInteger(j),
            YValueHolder<YColor>::Bound(colours != nullptr ? &colours[j] : nullptr));
        button->onChange.ForwardTo(onChange);
        button->onChange.AddHandler(this, &Editor::OnColourChanged);
        layout->AddControl(button);
    }
}

YValueToColor<5>::Editor::~Editor() = default;

void YValueToColor<5>::Editor::OnColourChanged(const YOnNotifyParams&)
{
    // The new colour is already in the array when this runs, so a repaint is enough.
    Actualise();
}

void YValueToColor<5>::Editor::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = ScaleSizeX(96);
    height = ScaleSizeY(24);
}

void YValueToColor<5>::Editor::Paint(YDrawer& drawer)
{
    const YSize size = GetCurrentSize();
    // The range spans the whole control while the rectangle is inset, so the outermost parts of
    // the scale are cut off, not squeezed in. With a client area starting at 0 and a width of 100,
    // the first column is x = 4, where t = 0.2.
    const YRectangle range{0, 0, size.width - 1, size.height - 1};
    const YRectangle& client = GetClientRect();
    const YRectangle rect{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
    DrawScale(&drawer, m_colours, &range, &rect);
}

bool YValueToColor<5>::Editor::CreatePresetIcon(YControl* scaler, YXMLItem* preset,
                                                YContent* content, YControl* styler)
{
    if (content == nullptr)
        return false;
    // Violet (hue 0.8) down to red (hue 0), opaque, where the preset names no colour.
    YColor colours[Count];
    // The defaults have to be in place before Store reads the preset, since it leaves a colour
    // without an attribute as it is.
    for (int32_t j = 0; j < Count; ++j)
    {
        colours[j] = YColor::FromRGBA(0, 0, 0, 255);
        colours[j].SetHSVFloat(static_cast<float>(Count - 1 - j) / Count, 1.0f, 0.5f);
    }
    if (preset != nullptr)
        Store(colours, YXMLArchive{0, preset});
    const YSize size{scaler != nullptr ? scaler->ScaleSizeX(200) : 200,
                     scaler != nullptr ? scaler->ScaleSizeY(24) : 24};
    // The bitmap belongs to the content, so what is drawn below appears there without a copy.
    YBitmap& bitmap = YBitmapContentObject::Install(*content, size);

    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    YStyle* style = styler != nullptr ? styler->GetStyle() : nullptr;
    drawer.SetStyle(style);
    drawer.SetControl(styler);
    if (styler != nullptr)
    {
        drawer.SetState(styler->GetDrawState());
        drawer.SetTextShadowAlpha(style != nullptr && styler->HasTextShadow()
                                      ? style->GetTextShadowAlpha(styler)
                                      : uint8_t{0});
    }
    drawer.SetTargetBitmap(&bitmap);
    const YRectangle whole{0, 0, size.width - 1, size.height - 1};
    drawer.SetClipRectangle(whole);
    DrawScale(&drawer, colours, &whole, &whole);
    content->MakePrivate().SetBorder(1, 1);
    return true;
}

// --- Presets ---

bool YPresetTraits<YValueToColor<5>::Editor>::Load(YValueToColor<5>::Editor& editor,
                                                   YXMLItem& settings, YObject*)
{
    // Only the array is written here; the editor's notification and repaint hang on the preset
    // manager's changeEvent, wired in the constructor.
    YValueToColor<5>::Store(editor.GetColours(), YXMLArchive{0, &settings});
    return true;
}

bool YPresetTraits<YValueToColor<5>::Editor>::Store(YValueToColor<5>::Editor& editor,
                                                    YXMLItem& preset, int32_t index,
                                                    YObject* parent, bool replacing)
{
    // When no name is settled, the function ends before any colour is written to the preset.
    if (!YAskNewPresetName(preset, index, parent, replacing))
        return false;
    YValueToColor<5>::Store(editor.GetColours(), YXMLArchive{1, &preset});
    return true;
}

YObject* YPresetTraits<YValueToColor<5>::Editor>::Sender(YValueToColor<5>::Editor& editor,
                                                         YPresetManagerBase&)
{
    return &editor;
}

bool YPresetTraits<YValueToColor<5>::Editor>::MakeRow(YXMLItem& preset, void* content,
                                                      YObject* control)
{
    // A control that is null or no YControl gives null here, and the row is then drawn unscaled at
    // 200 x 24 without a style.
    auto* editor = dynamic_cast<YControl*>(control);
    return YValueToColor<5>::Editor::CreatePresetIcon(editor, &preset,
                                                      static_cast<YContent*>(content), editor);
}
