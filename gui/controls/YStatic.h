#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "gui/controls/YControlContent.h"

// A passive control that shows a content: a label, an icon, an image. Without stretch
// it keeps its width in layouts.
class YStatic : public YControlContent
{
public:
    YStatic(YControl* parent, const YString& name, const YContent& content, bool stretch = false);
};

// A static whose text wraps and that takes the room a layout gives it.
class YStaticMultiLine : public YStatic
{
public:
    // The text flags without the one-line bit.
    YStaticMultiLine(YControl* parent, const YString& name, const YString& text, uint8_t textFlags);
};

// A filled swatch, plain or rounded, that may carry a content.
class YColorBox : public YControlContent
{
public:
    YColorBox(YControl* parent, const YString& name, const YContent& content, bool stretch);
    // A swatch without content that stretches.
    YColorBox(YControl* parent, const YString& name);

    // 1 x 1, or the content's size when it shows something.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;

    // The standard colour of the swatch, unless color has an alpha.
    int32_t colorIndex = 1;
    // The opacity multiplier of the swatch colour.
    uint8_t alpha = 255;
    YColor color{};
    int32_t cornerRadius = 0;
    // The margin between the client rectangle and the swatch on every side.
    int32_t inset = 0;
};

// A panel filled with a vertical two-colour gradient, with optional one-pixel lines
// along its edges and a content drawn over it. A left press posts its change and still
// travels on.
class YPanelGradient : public YStatic
{
public:
    // Line index that draws no line.
    static constexpr uint32_t NoLine = 0xFFFFFFFF;

    YPanelGradient(YControl* parent, const YString& name, const YContent& content);

    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    // The link cursor unless the panel passes the cursor to its parent.
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // A left press: posts the change.
    virtual void OnPress();

    // A standard colour with each of red, green and blue multiplied by the factor,
    // held to 255; alpha unchanged.
    static YColor Factored(const YColor& colour, float factor) noexcept;

    int32_t color1Index = 3;
    int32_t color2Index = 4;
    // Used instead of the indexed colours when their alpha is not 0.
    YColor color1{};
    YColor color2{};
    uint32_t leftLineIndex = NoLine;
    uint32_t rightLineIndex = NoLine;
    uint32_t topLineIndex = NoLine;
    uint32_t bottomLineIndex = NoLine;
    float color1Factor = 1.0F;
    float color2Factor = 1.0F;
    float leftFactor = 1.0F;
    float rightFactor = 1.0F;
    float topFactor = 1.0F;
    float bottomFactor = 1.0F;
};

// Gradient panels from the style's red and dark colours to a quarter of their
// brightness.
class YPanelGradientRed : public YPanelGradient
{
public:
    YPanelGradientRed(YControl* parent, const YString& name, const YContent& content);
};

class YPanelGradientBlack : public YPanelGradient
{
public:
    YPanelGradientBlack(YControl* parent, const YString& name, const YContent& content);
};
