#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YObject.h"
#include "gui/drawing/YDrawState.h"

class YBitmap;
class YControl;
class YFont;
class YWindows;

// The look of the GUI: the pictures, fonts, colours and sizes a style
// defines, asked for by number. So far only what the drawers and the window
// system ask of a style; the style subsystem derives the real styles.
class YStyle : public YObject
{
public:
    // Sets the style up once the GUI manager has it (its own or its default
    // style); a style makes its renderer here.
    virtual void LoadDefinition(YWindows* manager) = 0;

    // Named sizes the drawers read: the alpha of pictures of enabled and of
    // disabled controls.
    static constexpr int32_t SizeAlphaEnabled = 10;  // "alphaenabled"
    static constexpr int32_t SizeAlphaDisabled = 11; // "alphadisabled"

    // A standard icon (53 numbers, "left" to "phone") and a standard bitmap
    // (5 numbers, "yes" to "exclamation") for the control in the state; null
    // when the style has none.
    virtual YBitmap* GetIcon(int32_t id, YControl* control, YDrawState state) = 0;
    virtual YBitmap* GetBitmap(int32_t id, YControl* control, YDrawState state) = 0;
    virtual YFont* GetFont(int32_t id, YControl* control, YDrawState state) = 0;
    // The colour, its alpha adjusted for the control's state.
    virtual YColor GetColor(int32_t id, YControl* control, YDrawState state) = 0;
    // A named size (0 "deflayoutspace" to 26 "windowbordersizey").
    virtual int32_t GetSize(int32_t id) = 0;
    // The value times the style's horizontal or vertical factor, truncated
    // toward zero.
    virtual int32_t ScaleX(int32_t value) = 0;
    virtual int32_t ScaleY(int32_t value) = 0;
    // The "textshadowalpha" of the control type's "contentrendering" entry.
    virtual uint8_t GetControlTypeByte(YControl* control) = 0;
};
