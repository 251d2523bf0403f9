#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"
#include "presets/model/YPresetManagerT.h"

class YDrawer;
struct YXMLArchive;

// A map of values to colours: N colours from the low end of a scale to the high end.
template <int N> struct YValueToColor;

// The five colours of a sonogram's scale; index 0 is the low end. The colour array belongs to
// its user: these functions work on a pointer to it.
template <> struct YValueToColor<5>
{
    static constexpr int32_t Count = 5;

    // The colours as "Color0" to "Color4" (eight hex digits red, green, blue, alpha); reading
    // leaves a colour whose attribute is missing unchanged.
    static void Store(YColor* colours, const YXMLArchive& archive);
    // The scale drawn into rect over black with white dots, the colours' positions measured
    // across range (both inclusive): colour 0 at its left, colours 1 to 3 at a fifth, two and
    // three fifths, colour 4 from four fifths on. Without colours only the dotted ground is
    // drawn; a range narrower than a pixel shows colour 0 throughout.
    static void DrawScale(YDrawer* drawer, const YColor* colours, const YRectangle* range,
                          const YRectangle* rect);

    class Editor;
};

// Colour-map presets hold the five colours as "Color0" to "Color4"; a preset's row shows its
// scale.
template <> struct YPresetTraits<YValueToColor<5>::Editor>
{
    static bool Load(YValueToColor<5>::Editor& editor, YXMLItem& settings, YObject* control);
    static bool Store(YValueToColor<5>::Editor& editor, YXMLItem& preset, int32_t index,
                      YObject* parent, bool replacing);
    static YObject* Sender(YValueToColor<5>::Editor& editor, YPresetManagerBase& manager);
    // The content is a YContent.
    static bool MakeRow(YXMLItem& preset, void* content, YObject* control);
};

// The control that edits a five-colour array in place (not owned): a colour-select button
// per colour ("0" to "4") over the scale, and presets of colour sets (kind "YValueToColor5").
// Every change of a colour, by a button or a preset, writes the array, raises the editor's
// change notification and repaints it.
class YValueToColor<5>::Editor : public YControl
{
public:
    Editor(YControl* parent, const YString& name, YColor* colours);
    ~Editor() override;

    // 96 x 24, scaled.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // The scale over the control's width, inside the client area shrunk by 4.
    void Paint(YDrawer& drawer) override;

    // A preset's row picture: the scale of its colours (the defaults, violet to red, for the
    // missing ones) on a 200 x 24 bitmap (scaled by the scaler) drawn in the styler's style,
    // with a border of 1. The content is made private first.
    static bool CreatePresetIcon(YControl* scaler, YXMLItem* preset, YContent* content,
                                 YControl* styler);

    YColor* GetColours() const noexcept { return m_colours; }
    YPresetManagerT<Editor>& GetPresets() noexcept { return m_presets; }

private:
    void OnColourChanged(const YOnNotifyParams& change);

    YColor* m_colours;
    YPresetManagerT<Editor> m_presets;
};
