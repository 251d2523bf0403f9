#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YValueHolder.h"
#include "gui/images/YBitmap.h"

class YColorEditor;

// A button that shows a colour swatch. The colour is its own or the caller's variable
// (YValueHolder).
class YColorButton : public YButton
{
public:
    YColorButton(YControl* parent, const YString& name,
                 const YValueHolder<YColor>& colour = YValueHolder<YColor>());

    // The button's attributes, then "color" in the colour text form.
    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // An outline in the state colour 1 and, inside it, the colour with that colour's
    // alpha.
    void Paint(YDrawer& drawer) override;
    // The colour under "color"; it is read back whatever the parent's flags say.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // Takes the holder (bound, plain value or back to its own); repaints on a change.
    // No change notification.
    void SetColor(const YValueHolder<YColor>& colour);
    YColor GetColor() const;
    // The variable in force (the button's own or the caller's).
    const YColor* GetColorPointer() const noexcept { return m_colour.GetPointer(); }

private:
    YValueHolder<YColor> m_colour;
};

// A colour button whose click opens the colour editor in a modal "Select a color" window;
// the button follows every change live and goes back to its old colour on Cancel.
class YColorSelectButton : public YColorButton
{
public:
    using YColorButton::YColorButton;

    void Click(int32_t x = 0, int32_t y = 0) override;
    // The editor's colour becomes the button's, and the button tells its listeners.
    void OnEditorChange(const YOnNotifyParams& change);
};

// The picking field of the colour editor: a 256 x 256 square of two of hue, saturation
// and value, and beside it a 24-pixel strip of the third (the mode: 0 hue, 1 saturation,
// 2 value). A component value v lies on row 255 - v. Positions are measured from the
// inner rectangle's top-left corner; the strip starts at x 272.
class YColorEditorField : public YControl
{
public:
    static constexpr int32_t StripLeft = 272;
    static constexpr int32_t StripWidth = 24;
    // Presses from here on pick on the strip.
    static constexpr int32_t StripPickFrom = 264;

    YColorEditorField(YControl* parent, const YString& name);

    // 312 x 256.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;
    // A left press, and a move with the left button held, pick a colour.
    int32_t OnEvent(const YControlEvent& event) override;

    // Takes the colour's value, saturation and hue by the editor's rule (black keeps
    // hue and saturation, grey keeps the hue), renders both pictures and repaints.
    void SetColor(const YColor& colour);
    // The colour of the field's hue, saturation and value, opaque.
    YColor GetColor() const;
    // The component the strip shows; renders both pictures and repaints.
    void SetMode(int32_t mode);
    int32_t GetMode() const noexcept { return m_mode; }
    void RenderStrip();
    void RenderSquare();
    const YBitmap& GetSquare() const noexcept { return m_square; }
    const YBitmap& GetStrip() const noexcept { return m_strip; }
    // Where the marker of the square sits (column, row) and which row the strip marks.
    YPoint GetSquareMarker() const noexcept;
    int32_t GetStripMarkerRow() const noexcept;

    uint8_t hue = 0;
    uint8_t saturation = 128;
    uint8_t value = 128;

private:
    // The byte the strip shows in the mode.
    uint8_t& StripComponent() noexcept;

    int32_t m_mode = 0;
    YBitmap m_square;
    YBitmap m_strip;
};

// Applies a colour to hue, saturation and value as the colour editor does: the value is
// the largest channel; a black colour keeps saturation and hue, a grey one keeps the hue.
void YTakeColorComponents(const YColor& colour, uint8_t& hue, uint8_t& saturation,
                          uint8_t& value) noexcept;
// The colour of the strip row for a hue in hue mode: the full hue circle at full
// saturation and value.
YColor YHueStripColor(int32_t hue) noexcept;
