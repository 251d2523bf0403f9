/*
 * Draws the visible stretch of a piece of audio into a bitmap and blends that bitmap over the
 * plot. A changed mapping renders at once through UpdateMapping, while new audio only empties the
 * bitmap and leaves the drawing to Paint. The audio and an outside bitmap are borrowed, so both
 * must outlive their use here.
 */
#include "gui/graphs/YAudioImageGraph.h"

#include <algorithm>
#include <cmath>

#include "dsp/audiofiles/YAudioData.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YRenderer.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/images/YAudioDrawing.h"

YAudioImageGraph::YAudioImageGraph()
{
    SetFlags(InteractiveFlag | VisibleFlag);
}

void YAudioImageGraph::SetAudioData(YAudioData* data, BitmapHolder holder)
{
    audio = data;
    if (holder.bitmap != nullptr && !holder.copy)
        m_image = holder.bitmap;
    else if (holder.bitmap != nullptr)
    {
        m_image->Free();
        m_image->CopyFrom(*holder.bitmap);
    }
    else
        m_image = &m_ownImage;
    m_image->Free();
}

void YAudioImageGraph::Render(YGraphEditor& editor)
{
    YTreeLocker lock(&editor, YERWLock::Write);
    const YRectangle& plot = editor.GetPlotArea();
    // Audio without samples would leave no sample to clamp the time window to.
    if (audio == nullptr || audio->GetLength() < 1 || audio->GetChannelCount() < 1 ||
        plot.IsEmpty())
    {
        m_image->Free();
        return;
    }
    m_image->Create(YSize{plot.Width(), plot.Height()});
    // Starts from fully transparent white, so the plot shows through wherever no waveform is
    // drawn. The 64-bit product keeps the pixel count from overflowing.
    if (YColor* pixels = m_image->GetPixels())
        std::fill(pixels, pixels + int64_t(plot.Width()) * plot.Height(), YColor{255, 255, 255, 0});
    YColor odd{}, even{};
    editor.GetStateColor(odd, 5);
    editor.GetStateColor(even, 7);
    odd.alpha = even.alpha = 255;
    const double* w = editor.GetVisibleWindow();
    const bool vertical = HasFlag(VerticalFlag);
    const double t0 = vertical ? w[2] : w[0], t1 = vertical ? w[3] : w[1];
    const double a0 = vertical ? w[0] : w[2], a1 = vertical ? w[1] : w[3];
    const int32_t length = audio->GetLength();
    // Gives an index that exists: with 1000 samples, position 1.0 gives 1000 and is held to 999.
    auto frame = [length](double position)
    { return std::clamp(YGraphPixel::Clamp(length * position), 0, length - 1); };
    // Mode 0 spans -1 to 1, so a window of 0.25 to 0.75 becomes -0.5 to 0.5.
    const float low = float(displayMode == 0 ? 2.0 * a0 - 1.0 : a0);
    const float high = float(displayMode == 0 ? 2.0 * a1 - 1.0 : a1);
    YDrawAudio(*m_image, *audio, vertical, frame(t0), frame(t1), low, high, odd, even, displayMode);
    YStyle* style = editor.GetStyle();
    if (auto* renderer =
            style != nullptr ? dynamic_cast<YRenderer_YBitmap*>(style->GetRenderer()) : nullptr)
        renderer->UpdateBitmap(m_image);
}

void YAudioImageGraph::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    if (audio == nullptr)
        return;
    const YRectangle& plot = editor.GetPlotArea();
    // Only a size mismatch triggers drawing here; a changed displayMode alone shows after the next
    // Render.
    if (m_image->GetWidth() != plot.Width() || m_image->GetHeight() != plot.Height())
        Render(editor);
    if (m_image->IsEmpty())
        return;
    // Clamping before the cast keeps an opacity of 300 from wrapping to 44.
    drawer.StretchBlt(plot, m_image,
                      YRectangle{0, 0, m_image->GetWidth() - 1, m_image->GetHeight() - 1},
                      static_cast<uint8_t>(std::clamp(imageOpacity, 0, 255)), YColorOp::Alphablend);
}

void YAudioImageGraph::UpdateMapping(YGraphEditor& editor)
{
    Render(editor);
}
