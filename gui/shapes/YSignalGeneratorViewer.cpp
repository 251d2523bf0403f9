/*
 * Draws one period of a generator's waveform table and turns mouse input over it into a phase
 * value. The constructor settles once which generator is shown, and Paint reads its table under
 * its lock. Drag, wheel and double click go through ChangePhase, which limits the number behind
 * phaseTarget and posts the notifications; it leaves the waveform table alone.
 */
#include "gui/shapes/YSignalGeneratorViewer.h"

#include <algorithm>
#include <cmath>

#include "foundation/YPointF.h"
#include "foundation/YSynchronizer.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"

YSignalGenerator* YChooseGenerator(const YSignalGeneratorHolder& holder, YSignalGenerator& own)
{
    if (holder.variable != nullptr)
        return holder.variable;
    // Copying is skipped when the initial value is the control's own generator, so Assign does not
    // run on itself.
    if (holder.assigned && holder.initial != nullptr && holder.initial != &own)
        own.Assign(*holder.initial);
    return &own;
}

// embeddedGenerator is declared before generator, so it is already constructed when
// YChooseGenerator copies into it or returns its address. Keep that member order.
YSignalGeneratorViewer::YSignalGeneratorViewer(YControl* parent, const YString& name,
                                               const YSignalGeneratorHolder& holder)
    : YControl(parent, name), generator(YChooseGenerator(holder, embeddedGenerator))
{
    SetControlType(YControlTypeNoBackground);
    Flags().SetTabStop(false);
}

YSignalGeneratorViewer::~YSignalGeneratorViewer() = default;

void YSignalGeneratorViewer::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = 1;
    height = ScaleSizeY(92);
}

void YSignalGeneratorViewer::Paint(YDrawer& drawer)
{
    const YRectangle rect = GetRect();
    const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r < l || b < t)
        return;
    const YColor base = drawer.GetColor(1);
    const YColor zeroColour = base.WithAlphaScaled(80);
    const YColor fillColour = base.WithAlphaScaled(100);
    const YColor curveColour = base.WithAlphaScaled(200);

    const int32_t midY = ((t + 1) + (b - 1)) / 2;
    drawer.MoveTo(YPoint{l + 5, midY});
    drawer.LineTo(YPoint{r - 5, midY}, zeroColour, YColorOp::Alphablend);

    // w equals the number of columns from l + 5 to r - 5, and a is half the curve's height. With
    // right 100 and bottom 91 from a zero origin, w is 91 and a is 41, so the values 1, 0 and -1
    // land on y 4, 45 and 86.
    const int32_t w = r - l - 9;
    const int32_t a = (b - t - 9) / 2;
    if (w <= 0 || a <= 0)
        return;

    // Held to the end of the loop, so the table stays the same for the whole curve.
    YSynchronizerLocker locker(generator->Lock);
    const float* table = generator->Waveform;
    for (int32_t x = l + 5; x <= r - 5; ++x)
    {
        const int32_t i = x - (l + 5);
        const double p = i * (1.0 / w) * YSignalGenerator::PeriodLength;
        const int32_t k = static_cast<int32_t>(p) % YSignalGenerator::PeriodLength;
        const float f = static_cast<float>(p - k);
        // Linear interpolation between neighbours. k can reach PeriodLength - 1, so the table
        // needs one sample past the period.
        const float v = (1.0f - f) * table[k] + f * table[k + 1];
        const double y = (b - 5) - (double(v) * a + a);
        if (x == l + 5)
            drawer.MoveToF(YPointF{double(l + 5), y});
        // Rounds halves upwards, also for negative rows, where a plain cast would cut towards
        // zero.
        const double whole = std::floor(y);
        const int32_t yi = static_cast<int32_t>(whole) + (y - whole >= 0.5 ? 1 : 0);
        drawer.FillRectangle(YRectangle{x, std::min(yi, midY), x, std::max(yi, midY)}, fillColour,
                             YColorOp::Alphablend);
        drawer.LineToF(YPointF{double(x), y}, curveColour, YColorOp::Alphablend);
    }
}

// Needs a phaseTarget, which OnEvent checks first. Both notifications go out even if the clamped
// phase did not move.
void YSignalGeneratorViewer::ChangePhase(double delta)
{
    *phaseTarget = std::clamp(*phaseTarget + delta, -1.0, 1.0);
    PostChange();
    YOnNotifyParams params;
    params.sender = this;
    OnPhaseChange.Post(&YEventProcessor::GetGlobal(), params);
}

int32_t YSignalGeneratorViewer::OnEvent(const YControlEvent& event)
{
    if (phaseTarget == nullptr)
        return YControl::OnEvent(event);
    const YPoint origin = GetOrigin();
    const YPoint at{event.x - origin.x, event.y - origin.y};
    switch (event.code)
    {
    case YControlEvent::LeftPress:
        isDragging = true;
        dragAnchor = at;
        return 1;
    case YControlEvent::LeftRelease:
        isDragging = false;
        return 1;
    case YControlEvent::LeftDoubleClick:
        *phaseTarget = 0.0;
        // A delta of zero keeps the reset phase and only sends the notifications.
        ChangePhase(0.0);
        return 1;
    case YControlEvent::MouseMove:
    {
        if (!isDragging)
            return YControl::OnEvent(event);
        const YRectangle rect = GetRect();
        // Dragging across the full width changes the phase by 1: 50 pixels on a control 200 wide
        // add 0.25.
        ChangePhase(double(at.x - dragAnchor.x) / double(rect.right - rect.left + 1));
        // If the pointer cannot be put back, the anchor follows it, so the next move counts only
        // its own distance. A move that ends on the anchor does not set the pointer again.
        if ((at.x != dragAnchor.x || at.y != dragAnchor.y) && !SetMousePosition(dragAnchor))
            dragAnchor = at;
        return 1;
    }
    case YControlEvent::Wheel:
    {
        const int64_t delta = event.extra;
        // Whole notches count by division, smaller turns as one step by their sign: 240 gives 2,
        // 30 gives 1 and -30 gives -1.
        const int64_t steps =
            (delta >= 120 || delta <= -120) ? delta / 120 : (delta > 0) - (delta < 0);
        ChangePhase(0.01 * double(steps));
        return 1;
    }
    default:
        return YControl::OnEvent(event);
    }
}

int32_t YSignalGeneratorViewer::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    if (isDragging)
        return YStdCursorHollow;
    if (phaseTarget != nullptr)
        return YStdCursorArrowLR;
    return YControl::GetCursor(x, y, custom);
}
