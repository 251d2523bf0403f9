#include "analyzer/display/YSpectralAnalyzerGraphsT.h"

#include <cmath>

#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphEditor.h"
#include "values/YValueText.h"

namespace
{
// log10 of the lowest display frequency, 20 Hz: where the axis begins.
constexpr double LogLowest = 1.3010299956639813;
// The axis spans three decades, 20 Hz to 20 kHz.
constexpr double AxisDecades = 3.0;
// How far above its point a peak's label sits, pixels.
constexpr int32_t LabelRise = 20;
constexpr int32_t DotRadius = 2;
// Each weaker peak's label is this much less opaque (of 255).
constexpr int32_t AlphaStepPerRank = 31;
constexpr int32_t ColorBarSteps = 5;

// A pixel coordinate from a position, or false when it is not finite or lies outside
// first .. last.
bool PixelWithin(double position, int32_t first, int32_t last, int32_t& pixel)
{
    if (!(position > first - 1.0 && position < last + 1.0))
        return false;
    pixel = static_cast<int32_t>(position);
    return pixel >= first && pixel <= last;
}
} // namespace

template <typename T, int32_t P>
float YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::Update()
{
    float spectrum[P] = {};
    GetValues(spectrum);
    if (source != nullptr)
    {
        source->ApplyPrefilter(spectrum);
        // A preparation replaces the mapping under the read-out locks: copy, never keep a
        // pointer into it.
        source->CopyDisplayFrequencies(source->GetChannelAnalysis(0), frequencies);
    }
    return DisplayValues::Update(spectrum);
}

template <typename T, int32_t P>
bool YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::PrepareLevels(const YGraphEditor& editor)
{
    DisplayValues::PrepareLevels(source != nullptr ? source->GetDisplayFloor()
                                                   : DisplayValues::DefaultFloor);
    const YRectangle& plot = editor.GetPlotArea();
    const double* window = editor.GetVisibleWindow();
    return plot.bottom >= plot.top && this->Choose(window[0], window[1], plot.left, plot.right);
}

template <typename T, int32_t P>
YColor YSpectralAnalyzerGraphsT<T, P>::GraphBaseWithRelease::MapColor(const YColor* map,
                                                                      double level) noexcept
{
    float v = static_cast<float>(ColorBarSteps * level);
    v = v >= 0.0f ? std::min(v, float(ColorBarSteps - 1)) : 0.0f;
    const int32_t j = std::min(static_cast<int32_t>(v), ColorBarSteps - 2);
    // Weights of 256 in all, so that the map's colours show exactly at their levels.
    const auto t = static_cast<int32_t>(std::lround((v - float(j)) * 256.0f));
    const YColor& a = map[j];
    const YColor& b = map[j + 1];
    const auto mix = [t](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>((from * (256 - t) + to * t) >> 8); };
    return YColor{mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red),
                  mix(a.alpha, b.alpha)};
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintSpectrum(YGraphEditor& editor,
                                                                      YDrawer& drawer)
{
    this->Normalize();
    if (!this->PrepareLevels(editor) || this->source == nullptr)
        return;
    const YColor colour = this->GetColor(drawer);
    if (this->showPeaks)
        PaintPeakLabels(editor, drawer, colour);
    if (this->colorBar)
        PaintColorBar(editor, drawer, colour);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintPeakLabels(YGraphEditor& editor,
                                                                        YDrawer& drawer,
                                                                        const YColor& colour)
{
    int32_t peaks[DisplayValues::MaxPeaks] = {};
    const int32_t count = this->FindPeaks(peaks);
    if (count == 0)
        return;
    const YRectangle& plot = editor.GetPlotArea();
    const double* w = editor.GetVisibleWindow();
    if (!(w[1] != w[0]) || !(w[3] != w[2]))
        return;
    const uint8_t ink = colour.GetLuminance() < 128 ? 255 : 0;
    YFont* font = drawer.GetFont(0);
    // The strongest last, on top.
    for (int32_t k = count - 1; k >= 0; --k)
    {
        const int32_t i = peaks[k];
        const double level = this->levels[i];
        const double f = this->RefinePeak(this->frequencies, i);
        if (!(f > 0.0))
            continue;
        const double x = (std::log10(f) - LogLowest) / AxisDecades;
        int32_t px = 0, py = 0;
        if (!PixelWithin((plot.right - plot.left) * (x - w[0]) / (w[1] - w[0]) + plot.left,
                         plot.left, plot.right, px) ||
            !PixelWithin(plot.bottom - (plot.bottom - plot.top) * (level - w[2]) / (w[3] - w[2]),
                         plot.top, plot.bottom, py))
            continue;
        const YString label = YString::Concat(
            YString::Concat(YFormatFrequency(f), YString::FromChar(10)), YFormatNoteName(f));
        int32_t width = 0, height = 0;
        if (font != nullptr)
            font->GetTextSize(label, width, height);
        const YRectangle box =
            editor.GetInfoTextRectangle(YPoint{px, py - LabelRise}, YSize{width + 4, height + 4});
        const auto alpha =
            static_cast<uint8_t>(((colour.alpha + 1) * (255 - AlphaStepPerRank * k)) >> 8);
        const YColor text{ink, ink, ink, alpha};
        const YColor back{static_cast<uint8_t>(255 - ink), static_cast<uint8_t>(255 - ink),
                          static_cast<uint8_t>(255 - ink), alpha};
        drawer.FillCircle(YPoint{px, py}, DotRadius, text, YColorOp::Alphablend);
        const YPoint anchor{px < box.left ? box.left : box.right, (box.top + box.bottom) / 2};
        drawer.MoveTo(anchor);
        drawer.LineTo(YPoint{(anchor.x + px) / 2, anchor.y}, text, YColorOp::Alphablend);
        drawer.LineTo(YPoint{px, py}, text, YColorOp::Alphablend);
        editor.DrawInfoBox(drawer, label, back, text, font, box);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphFunctionBase::PaintColorBar(const YGraphEditor& editor,
                                                                      YDrawer& drawer,
                                                                      const YColor& colour)
{
    const YColor* map = this->source->GetSettings().scaleColors;
    const YRectangle& plot = editor.GetPlotArea();
    const double* w = editor.GetVisibleWindow();
    const int32_t step = drawer.ScaleY(ColorBarHeight);
    const int64_t bottom = plot.bottom - int64_t{this->colorBarRow} * step;
    const int64_t height = this->colorBarFill ? bottom - plot.top + 1 : step;
    const int32_t graphAlpha = this->colorBarFill ? colour.alpha >> 1 : colour.alpha;
    const int64_t first = std::min(bottom - height, bottom),
                  last = std::max(bottom - height, bottom);
    // Rows far outside the plot are clipped anyway; held so that they stay integers.
    const auto top =
        static_cast<int32_t>(std::clamp<int64_t>(first, plot.top - 1, plot.bottom + 1));
    const auto low = static_cast<int32_t>(std::clamp<int64_t>(last, plot.top - 1, plot.bottom + 1));
    for (int32_t x = plot.left; x <= plot.right; ++x)
    {
        const double xf = plot.right == plot.left
                              ? w[0]
                              : (w[1] - w[0]) * (x - plot.left) / (plot.right - plot.left) + w[0];
        YColor c = GraphBaseWithRelease::MapColor(map, this->Value(this->levels, xf));
        c.alpha = static_cast<uint8_t>(((c.alpha + 1) * graphAlpha) >> 8);
        drawer.FillRectangle(YRectangle{x, top, x, low}, c, YColorOp::Alphablend);
    }
}

template class YSpectralAnalyzerGraphsT<float, 1024>;
