// Textured style definitions: a stream the textured style reads either loads
// or fails with a YException; whatever was read holds only values within the
// style's bounds (lengths, corners within their bitmaps, layer counts, finite
// angles, the pixels of all layers however many name one picture), and every
// control type then draws and measures without fault.

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YMemoryStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
// Both limits are inclusive and lie symmetrically around zero, so negative offsets pass as well.
// The 64-bit parameter takes narrower fields without truncating them before the comparison.
bool Within(int64_t value)
{
    return value >= -YStyleBounds::MaximalLength && value <= YStyleBounds::MaximalLength;
}

// Adds the pixels of the element's layers to pixels.
void CheckElement(const YStyleElement& element, int64_t& pixels)
{
    Y_FUZZ_CHECK(Within(element.borderX) && Within(element.borderY));
    Y_FUZZ_CHECK(Within(element.contentOffsetX) && Within(element.contentOffsetY));
    for (const YStyleImage& image : element.images)
    {
        Y_FUZZ_CHECK(image.layers.Count() <= YStyleBounds::MaximalLayers);
        Y_FUZZ_CHECK(Within(image.width) && Within(image.height) && Within(image.cornerSize));
        Y_FUZZ_CHECK(Within(image.rectangleBorderX) && Within(image.rectangleBorderY));
        for (const YStyleImageLayer* layer : image.layers)
        {
            const YStyleLayerParams& p = layer->params;
            Y_FUZZ_CHECK(Within(p.minWidth) && Within(p.minHeight));
            // Two corners must fit side by side: a bitmap 10 pixels wide allows a corner of up to
            // 5. An empty bitmap counts as 1 wide, which still leaves 0 as the only valid corner.
            Y_FUZZ_CHECK(p.hCorner >= 0 && 2 * p.hCorner <= std::max(layer->bitmap.GetWidth(), 1));
            Y_FUZZ_CHECK(p.vCorner >= 0 && 2 * p.vCorner <= std::max(layer->bitmap.GetHeight(), 1));
            // The cast comes before the multiplication, so the product is formed in 64 bits and
            // large bitmaps can't overflow it.
            pixels += int64_t(layer->bitmap.GetWidth()) * layer->bitmap.GetHeight();
        }
    }
}

void CheckCaptions(const YStyleFrameElement& frame, int64_t& pixels)
{
    CheckElement(frame.image, pixels);
    for (const YStyleCaption* caption :
         {&frame.smallCaption, &frame.normalCaption, &frame.largeCaption})
    {
        CheckElement(caption->element, pixels);
        Y_FUZZ_CHECK(Within(caption->height) && Within(caption->imageHeight));
        Y_FUZZ_CHECK(Within(caption->topBorder) && Within(caption->textOffset));
    }
}

// Runs whether or not loading succeeded, so it must hold for a partly read style too.
void CheckStyle(const YTexturedStyle& s)
{
    int64_t pixels = 0;
    for (const YStyleFrameElement* frame :
         {&s.windowFrame, &s.panelFrame, &s.controlFrame, &s.menuFrame, &s.editFrame})
        CheckCaptions(*frame, pixels);
    for (const YStyleElement* element :
         {&s.button.image,        &s.captionButton.image,      &s.checkBoxImages.image,
          &s.checkBoxImages.on,   &s.radioButtonImages.grayed, &s.tracker.image,
          &s.tracker.selector,    &s.tracker.valueButton,      &s.progressBar.image,
          &s.rotatorImages.image, &s.rotatorImages.selector,   &s.knobImages.valueButton,
          &s.hScrollBar.image,    &s.hScrollBar.locator,       &s.vScrollBar.locator,
          &s.tabSet.item,         &s.menuBar.selectedItem,     &s.listItems.first,
          &s.menuItems.second,    &s.splitterImages.first})
        CheckElement(*element, pixels);
    Y_FUZZ_CHECK(Within(s.hScrollBar.arrowSize) && Within(s.vScrollBar.arrowSize));
    Y_FUZZ_CHECK(Within(s.tracker.borderSize) && Within(s.treeCrossOffset));
    // Only NaN and infinities are rejected here; the size of these numbers isn't limited.
    for (double number :
         {s.rotatorBaseAngle, s.rotatorSelectorRatio, s.knobBaseAngle, s.knobSelectorRatio})
        Y_FUZZ_CHECK(std::isfinite(number));
    // The radio buttons may hold a copy of the check box's layers.
    Y_FUZZ_CHECK(pixels <= 2 * YBaseStyle::MaximalDefinitionPixels);
}

// The type and size are set before UpdateControl, and ReleaseControl comes last, while the control
// still exists in the caller.
template <class Control> void DrawAndMeasure(YTexturedStyle& style, Control& control, int32_t type)
{
    control.SetControlType(type);
    control.SetSize(YSize{20, 12});
    control.SetCaption("C", 2);
    // Two pixels larger than the 20 by 12 control in each direction.
    YBitmap bitmap(YSize{22, 14});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    style.UpdateControl(&control);
    style.DrawControl(&control, drawer);
    YRectangle frame;
    YRectangle client;
    style.GetClientRectangle(&control, frame, client);
    // For a control 20 pixels wide, -5 lies outside, 0 is the first column and 19 the last. The
    // hit test gets the same number twice, so 19 also lies beyond the height of 12.
    for (int32_t x : {-5, 0, 19})
    {
        Y_FUZZ_CHECK(std::isfinite(style.TrackerPositionToValue(&control, x)));
        style.HitTestScrollBar(&control, x, x);
    }
    style.ReleaseControl(&control);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libFuzzer's input must not be modified, so the stream gets a writable copy. Declared outside
    // the try block, it outlives the stream.
    std::vector<uint8_t> bytes(data, data + size);
    YTexturedStyle style;
    try
    {
        YMemoryStream stream;
        stream.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
        // If this throws, LoadDefinition is skipped and the checks below still run. Exceptions
        // other than YException aren't caught and end the run.
        style.LoadBinary(stream);
        style.LoadDefinition(nullptr);
    }
    catch (const YException&)
    {
        // What was read before the failure stays, within its bounds.
    }
    CheckStyle(style);
    // Without a renderer the drawing part is skipped, but the bounds have been checked by then.
    if (style.GetRenderer() == nullptr)
        return 0;
    // A plain control takes on each type in turn, so the style also meets types whose specialised
    // control class is absent.
    for (int32_t type = 0; type < YControlTypeCount; ++type)
    {
        YControl plain(nullptr, "plain");
        DrawAndMeasure(style, plain, type);
    }
    YTracker tracker(nullptr, "tracker");
    tracker.SetValueButton(true);
    DrawAndMeasure(style, tracker, YControlTypeTracker);
    YCheckBox box(nullptr, "box");
    box.SetState(2);
    DrawAndMeasure(style, box, YControlTypeCheckBox);
    YProgressBar progress(nullptr, "progress");
    progress.SetFraction(0.5);
    DrawAndMeasure(style, progress, YControlTypeProgressBar);
    for (int32_t type : {YControlTypeHScrollBar, YControlTypeVScrollBar})
    {
        // The orientation passed to the constructor follows the type, so the two agree.
        YScrollBar bar(nullptr, "bar", type == YControlTypeVScrollBar);
        bar.maximum = 99;
        bar.pageSize = 7;
        // A page of 7 from position 40 ends at 47, well short of the maximum of 99.
        bar.position = 40;
        DrawAndMeasure(style, bar, type);
    }
    return 0;
}
