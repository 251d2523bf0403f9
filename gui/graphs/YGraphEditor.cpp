/*
 * Lays out, paints and drives a plot that shows a list of graphs owned elsewhere. The visible
 * window holds x0, x1, y0 and y1 as fractions of the full ranges; zooming, scrolling and restoring
 * reach it through the two zoomers, after which layout and mappings are brought up to date. Layout
 * derives the margins, plot and overlay area that painting and hit tests read. Input passes the
 * editor's own gestures first, then the graphs, then the wheel and key defaults. Painting also
 * refills the grid positions that the snapping functions use.
 */
#include "gui/graphs/YGraphEditor.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YZoomer.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraphLabels.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/help/YHelpTexts.h"
#include "gui/kernels/YTextLayout.h"
#include "gui/layouts/YLayoutCorner.h"
#include "services/YXMLItem.h"
#include <string>

namespace
{
constexpr uint32_t DefaultOptions = YGraphEditor::XZoom | YGraphEditor::YZoom |
                                    YGraphEditor::BottomLabels | YGraphEditor::LeftLabels |
                                    YGraphEditor::AxisLines;

// Least number of blank pixels between two labels of an axis.
constexpr int32_t LabelGap = 10;

// A value for which YGraphPixel::Round reports failure becomes pixel 0, so callers get a usable
// coordinate without a check of their own.
int32_t RoundHalfUp(double value)
{
    int32_t pixel = 0;
    return YGraphPixel::Round(value, pixel) ? pixel : 0;
}

// The text flags for one line placed so in its band.
constexpr uint8_t LeftMiddle = YTextFlags::SingleLine | YTextFlags::VerticalCenter;
constexpr uint8_t RightMiddle = LeftMiddle | YTextFlags::Right;
constexpr uint8_t CentreMiddle = LeftMiddle | YTextFlags::Center;
constexpr uint8_t RightBottom = YTextFlags::SingleLine | YTextFlags::Right | YTextFlags::Bottom;
constexpr uint8_t RightTop = YTextFlags::SingleLine | YTextFlags::Right;
constexpr uint8_t LeftBottom = YTextFlags::SingleLine | YTextFlags::Bottom;
constexpr uint8_t LeftTop = YTextFlags::SingleLine;

// The lengths must be equal first: the comparison covers only a.Length() characters, so without
// that test "graph1" would also match "graph10".
bool NamesEqualNoCase(const YString& a, const YString& b)
{
    return a.Length() == b.Length() &&
           YStringConversion::CompareNoCase(a, 0, b, 0, a.Length()) == 0;
}

// The name is made from the graph's place in the list, so stored state finds its graph again only
// when the graphs are added in the same order as at the time of storing.
YString GraphElementName(int32_t index)
{
    return YString::Concat("graph", YString::FromInteger(index));
}
} // namespace

// The colours of one paint.
struct YGraphPaintColors
{
    // label colours the texts and axis lines, major the grid lines at labels and minor those
    // between them. font may be null; DrawPlainLabels then draws nothing.
    YColor label;
    YColor major;
    YColor minor;
    YFont* font;
};

// A plain label to draw: its text placed by the flags in the cell.
struct YGraphPlainText
{
    YString text;
    YRectangle cell;
    uint8_t flags;
};

YGraphEditor::YGraphEditor(YControl* parent, const YString& name)
    : YControl(parent, name), invalidator(this), m_xText(&DefaultValueToText),
      m_yText(&DefaultValueToText), m_rightYText(&DefaultValueToText),
      m_pointText(&DefaultPointToText)
{
    SetOptions(DefaultOptions);
    SetControlType(YControlTypeControl);
    auto* corner = new YLayoutCorner(this);
    constexpr uint8_t buttons =
        YZoomer::ZoomInButton | YZoomer::ZoomOutButton | YZoomer::ZoomDefaultButton;
    zoomerX = new YZoomer(this, "ZoomerX", 1, 0.0, 1.0, buttons, 1e-8);
    // The x zoomer is linked straight to the window's x0 and x1. The y zoomer gets no link because
    // it counts from the top while the window counts from the bottom;
    // UpdateVerticalRangeFromScrollBar converts between them.
    zoomerX->linkedStart = &m_window[0];
    zoomerX->linkedEnd = &m_window[1];
    zoomerY = new YZoomer(this, "ZoomerY", 2, 0.0, 1.0, buttons, 1e-8);
    zoomerX->onChange.AddHandler(this, &YGraphEditor::OnZoomerChange);
    zoomerY->onChange.AddHandler(this, &YGraphEditor::OnZoomerChange);
    corner->GetStrip(3).AddControl(zoomerX);
    corner->GetStrip(2).AddControl(zoomerY);
}

YGraphEditor::~YGraphEditor()
{
    // The graphs are their owners'; they may be gone already and are not touched.
    YTreeLocker lock(this, YERWLock::Write);
    m_graphs.FreeStorage();
}

// The options occupy 16 bits in bytes 10 and 11 of the control's flags, the low byte first: 0x0123
// is kept as 0x23 and 0x01. SetOptions drops bits from 16 upward, so an option must lie below
// that.
uint32_t YGraphEditor::GetOptions() const noexcept
{
    return uint32_t(Flags().Byte(10)) | uint32_t(Flags().Byte(11)) << 8;
}

void YGraphEditor::SetOptions(uint32_t options) noexcept
{
    Flags().Byte(10) = static_cast<uint8_t>(options);
    Flags().Byte(11) = static_cast<uint8_t>(options >> 8);
}

void YGraphEditor::SetOption(uint32_t option, bool on) noexcept
{
    SetOptions(on ? GetOptions() | option : GetOptions() & ~option);
}

// A side with labels takes the width measured in the last layout, but no less than
// LeastLabelMargin; a side without them keeps 5 pixels. Top and bottom depend on the options
// alone, which lets UpdateVisibleRect work out the plot height before the side margins are known.
void YGraphEditor::GetMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    YTreeLocker lock(this, YERWLock::Read);
    left = HasOption(LeftLabels) ? std::max(m_leftLabelMargin, LeastLabelMargin) : 5;
    top = 5;
    right = HasOption(RightLabels) ? std::max(m_rightLabelMargin, LeastLabelMargin) : 5;
    bottom = HasOption(BottomLabels) ? 17 : 5;
}

void YGraphEditor::AddGraph(YGraph* graph, bool takeRanges)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_graphs.Add(graph);
        // The count is taken after the graph was added, so 1 means it is the first in the list. A
        // later graph leaves xRange and yRange alone even with takeRanges set.
        if (takeRanges && m_graphs.Count() == 1)
            graph->GetRanges(xRange[0], xRange[1], yRange[0], yRange[1]);
        // A graph that already has a painter keeps it. A new one starts with the position and size
        // of the current overlay area, and UpdateVisibleRect keeps both up to date from then on.
        if (graph->IsOverlay() && graph->overlayPainter == nullptr)
        {
            graph->overlayPainter = new YGraph::YOverlayPainter(this, YString(), graph);
            graph->overlayPainter->SetPositionInParent(YPoint{m_overlay.left, m_overlay.top});
            graph->overlayPainter->StoreSize(
                YSize{m_overlay.right - m_overlay.left + 1, m_overlay.bottom - m_overlay.top + 1});
        }
        // The mapping is computed at once from the present plot and window, so that the graph does
        // not wait for the next layout to get one.
        graph->UpdateMapping(*this);
    }
    // A new painter is a child that needs its place on screen.
    if (graph->overlayPainter != nullptr)
        UpdateDisplay();
    Invalidate();
}

void YGraphEditor::RemoveAllGraphs()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_graphs.FreeStorage();
    }
    Invalidate();
}

// --- Texts

void YGraphEditor::SetXValueToText(ValueToText function) noexcept
{
    // Null brings the default back, so the pointer is never null and FormatX can call it without a
    // test. The other three setters keep the same rule.
    m_xText = function != nullptr ? function : &DefaultValueToText;
}

void YGraphEditor::SetYValueToText(ValueToText function) noexcept
{
    m_yText = function != nullptr ? function : &DefaultValueToText;
}

void YGraphEditor::SetRightYValueToText(ValueToText function) noexcept
{
    m_rightYText = function != nullptr ? function : &DefaultValueToText;
}

void YGraphEditor::SetPointToText(PointToText function) noexcept
{
    m_pointText = function != nullptr ? function : &DefaultPointToText;
}

YString YGraphEditor::FormatX(double value)
{
    YString text;
    m_xText(text, *this, value);
    return text;
}

YString YGraphEditor::YValueToText(double value)
{
    YString text;
    m_yText(text, *this, value);
    return text;
}

YString YGraphEditor::RightYValueToText(double value)
{
    YString text;
    m_rightYText(text, *this, value);
    return text;
}

YString YGraphEditor::FormatPoint(const YPointF& point)
{
    YString text;
    m_pointText(text, *this, point);
    return text;
}

void YGraphEditor::DefaultValueToText(YString& text, YGraphEditor&, double value)
{
    // The value is a fraction turned into a percentage: 0.25 is formatted as 25. Magnitudes below
    // 0.01, less than one percent, take the first format; fabs makes the choice the same for both
    // signs.
    text =
        YFormat(std::fabs(value) < 0.01 ? "{0.2}%" : "{0.1}%").ArgDouble(value * 100.0).ToString();
}

void YGraphEditor::DefaultPointToText(YString& text, YGraphEditor& editor, const YPointF& point)
{
    // Character 10 is the line feed, at which DrawInfoText splits, so x stands above y. Both parts
    // go through the editor's own formatters, and a custom value function therefore shapes the
    // default point text too.
    text = YString::Concat(YString::Concat(editor.FormatX(point.x), YString::FromChar(10)),
                           editor.YValueToText(point.y));
}

// This works from within a graph's Paint: the editor clears the text before the graphs are painted
// and draws it after the last one. If several graphs set a text in one paint, the last one painted
// wins. A text set outside painting is cleared before it could be shown.
void YGraphEditor::SetInfoText(const YString& text, const YColor& colour)
{
    m_infoText = text;
    m_infoColor = colour;
}

// The box is centred on the point's row and placed 20 pixels to its right, or to its left when it
// would reach the plot's right edge. With a plot from 0 to 200 and a box 60 wide, a point at x 50
// gives 70 to 129. At x 150 the right edge would be 229, so the box ends at 130 instead.
YRectangle YGraphEditor::GetInfoTextRectangle(YPoint point, YSize size) const
{
    const YRectangle& plot = m_plot;
    YRectangle r;
    r.top = point.y - size.height / 2;
    if (r.top <= plot.top)
        r.top = plot.top + 1;
    r.bottom = r.top + size.height - 1;
    // A box that reaches the plot's bottom is moved up to end one pixel above it. If it is too
    // tall for the plot, its top is held one pixel below the plot's top, so the start of the text
    // stays in view.
    if (r.bottom >= plot.bottom)
    {
        r.bottom = plot.bottom - 1;
        r.top = plot.bottom - size.height - 2;
        if (r.top <= plot.top)
            r.top = plot.top + 1;
    }
    r.left = std::max(plot.left, point.x) + 20;
    r.right = r.left + size.width - 1;
    if (r.right >= plot.right)
    {
        r.right = std::min(point.x, plot.right) - 20;
        r.left = r.right - size.width - 1;
    }
    return r;
}

// Tries the box where it is, then the places just above and just below each placed box, in list
// order, and takes the first that is free. Only the rows change; left, right and height stay. When
// nothing fits it returns false and leaves the box as it was.
bool YGraphEditor::PlaceClearOf(YRectangle& box, const YRectangle* placed, int32_t count) const
{
    // One blank pixel between boxes, so that their outlines stay apart.
    const auto clear = [&](const YRectangle& r)
    {
        // The box must lie strictly between the plot's top and bottom rows. Its left and right are
        // not tested here, as moving it up or down cannot change them.
        if (r.top <= m_plot.top || r.bottom >= m_plot.bottom)
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            const YRectangle& other = placed[i];
            if (r.left <= other.right + 1 && other.left <= r.right + 1 &&
                r.top <= other.bottom + 1 && other.top <= r.bottom + 1)
                return false;
        }
        return true;
    };
    if (clear(box))
        return true;
    const int64_t height = int64_t{box.bottom} - box.top;
    for (int32_t i = 0; i < count; ++i)
    {
        for (const int64_t top : {int64_t{placed[i].top} - 2 - height, int64_t{placed[i].bottom} + 2})
        {
            // The sums are made in 64 bits, so a coordinate near the end of the int32_t range
            // cannot wrap; a place that does not fit is passed over. For a placed box on rows 40
            // to 59 and a box of 20 rows the tops tried are 19 and 61, leaving rows 39 and 60
            // blank.
            if (top < INT32_MIN || top + height > INT32_MAX)
                continue;
            YRectangle moved = box;
            moved.top = static_cast<int32_t>(top);
            moved.bottom = static_cast<int32_t>(top + height);
            if (clear(moved))
            {
                box = moved;
                return true;
            }
        }
    }
    return false;
}

void YGraphEditor::DrawInfoText(YDrawer& drawer, YPoint point, const YString& text,
                                const YColor& colour)
{
    YFont* font = drawer.GetFont(YGraphLabels::Font);
    if (font == nullptr || text.Length() == 0)
        return;
    // A colour with alpha 0 counts as not given, and the text then takes the inverse of the
    // drawer's colour 1. The box is filled from the inverse of the text colour, so the two
    // contrast.
    const YColor textColour = colour.alpha != 0 ? colour : drawer.GetColor(1).Inverted();
    // The text's lines, measured one by one.
    int32_t width = 0, height = 0;
    std::u16string line;
    // The loop takes one step past the last character, and that step closes the final line as a
    // line feed closes the others. For "ab", a line feed and "cd", lines end at i = 2 and i = 5.
    for (int32_t i = 0; i <= text.Length(); ++i)
    {
        if (i < text.Length() && text.CharAt(i) != 10)
        {
            line.push_back(text.CharAt(i));
            continue;
        }
        int32_t w = 0, h = 0;
        font->GetTextSize(YString::FromWide(line.data(), int32_t(line.size())), w, h);
        width = std::max(width, w);
        // An empty line still takes the font's full line height, so blank lines in the text keep
        // their room in the box.
        height += std::max(h, int32_t(font->GetLineHeight()));
        line.clear();
    }
    // DrawInfoBox insets the text by the same 2 pixels on each side. The two figures must stay
    // equal, or the text no longer fits the box measured for it.
    constexpr int32_t border = 2;
    const YRectangle box =
        GetInfoTextRectangle(point, YSize{width + 2 * border, height + 2 * border});
    DrawInfoBox(drawer, text, textColour.Inverted(), textColour, font, box);
}

void YGraphEditor::DrawInfoBox(YDrawer& drawer, const YString& text, const YColor& fill,
                               const YColor& textColour, YFont* font, const YRectangle& box)
{
    // Outline and inside are the grey of the fill colour by luminance, so that a coloured
    // text still sits on a neutral box.
    const uint8_t grey = fill.GetLuminance();
    const YColor shade{grey, grey, grey, fill.alpha};
    // An opaque outline is copied: the blend would round it a step darker.
    drawer.Rectangle(box, shade, fill.alpha == 255 ? YColorOp::Copy : YColorOp::Alphablend);
    // The inside starts one pixel in from the outline, so the two are not blended over each other.
    // Alpha 255 scaled by 100 becomes 100, which lets the graph show through.
    drawer.FillRectangle(YRectangle{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                         shade.WithAlphaScaled(100), YColorOp::Alphablend);
    if (font != nullptr)
        drawer.AlignedTextOut(font,
                              YRectangle{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2},
                              text, 0, textColour, YColorOp::Alphablend);
}

// --- Snapping

double YGraphEditor::Snap(std::vector<double>& positions, bool& prepared, double value)
{
    // With no recorded grid positions there is nothing to snap to and the value passes unchanged.
    if (positions.empty())
        return value;
    if (!prepared)
    {
        // The ends 0 and 1 are added and the list is sorted at the first use after a paint,
        // because the positions are recorded in drawing order and lower_bound needs them
        // ascending. Paint clears the lists and resets both flags together; a cleared list with
        // its flag still set would stay without ends and unsorted.
        positions.push_back(0.0);
        positions.push_back(1.0);
        std::sort(positions.begin(), positions.end());
        prepared = true;
    }
    // Values beyond the ends go to the nearest end. With positions 0, 0.25, 0.5 and 1, the value
    // 0.3 goes to 0.25, while 0.375 lies exactly between two and goes up to 0.5.
    const auto above = std::lower_bound(positions.begin(), positions.end(), value);
    if (above == positions.end())
        return positions.back();
    if (above == positions.begin())
        return *above;
    const double lowerValue = *(above - 1);
    // A tie goes to the upper position.
    return value - lowerValue < *above - value ? lowerValue : *above;
}

double YGraphEditor::SnapToGridX(double value)
{
    return Snap(xGridPositions, m_xGridPrepared, value);
}

double YGraphEditor::SnapToGridY(double value)
{
    return Snap(yGridPositions, m_yGridPrepared, value);
}

// --- Layout and the window

void YGraphEditor::GetMinimalSize(int32_t& width, int32_t& height)
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetMargins(left, top, right, bottom);
    // The least width leaves the plot one x label spacing between the margins, and the least
    // height leaves it 30 rows.
    width = xLabelSpacing + left + right;
    height = top + bottom + 30;
}

void YGraphEditor::GetDefaultSize(int32_t& width, int32_t& height)
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetMargins(left, top, right, bottom);
    width = xLabelSpacing + left + right + 96;
    // Both default sides are 96 pixels above the least ones: 126 is 30 + 96.
    height = top + bottom + 126;
}

void YGraphEditor::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    // The zoomers' visibility first, so that this layout already gives them their space.
    zoomerX->Flags().SetVisible(HasOption(XZoom));
    zoomerY->Flags().SetVisible(HasOption(YZoom));
    // The base layout runs before the client rectangle is read below, so the margins are taken
    // from the space that remains beside the visible zoomers.
    YControl::UpdateVisibleRect();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetMargins(left, top, right, bottom);
    const YRectangle& client = GetClientRect();
    // The labels of the y axes stand beside the plot: the margins grow to hold the widest,
    // so that none reaches over the axis line.
    const int32_t height = client.bottom - top - (client.top + bottom) + 1;
    m_leftLabelMargin = SideMarginFor(leftOverride != nullptr ? leftOverride : leftRenderer, yRange,
                                      &YGraphEditor::YValueToText, height);
    m_rightLabelMargin = SideMarginFor(rightOverride != nullptr ? rightOverride : rightRenderer,
                                       rightYRange, &YGraphEditor::RightYValueToText, height);
    // The margins are read again because the measured labels may have widened the sides. The
    // height passed to the measurement still holds, since top and bottom did not change.
    GetMargins(left, top, right, bottom);
    m_plot = YRectangle{client.left + left, client.top + top, client.right - right,
                        client.bottom - bottom};
    m_frame = YRectangle{m_plot.left - 1, m_plot.top - 1, m_plot.right + 1, m_plot.bottom + 1};
    // The overlay area reaches from 2 pixels left of the plot to the client's right edge, and from
    // the client's top to 2 pixels below the plot. An overlay graph can thus paint over the top
    // and right margins.
    m_overlay = YRectangle{m_plot.left - 2, client.top, client.right, m_plot.bottom + 2};
    for (YGraph* graph : m_graphs)
    {
        graph->UpdateMapping(*this);
        if (YControl* painter = graph->overlayPainter)
        {
            painter->SetPositionInParent(YPoint{m_overlay.left, m_overlay.top});
            const YSize size{m_overlay.right - m_overlay.left + 1,
                             m_overlay.bottom - m_overlay.top + 1};
            // The painter's position is set in each layout, but its size is stored and a repaint
            // asked for only when the size differs.
            if (!(painter->GetSize() == size))
            {
                painter->StoreSize(size);
                painter->Invalidate();
            }
        }
    }
}

// Turns the y zoomer's view over into the window. A view that starts at 0.2 with size 0.5 covers
// 0.2 to 0.7 from the top, which is 0.3 to 0.8 from the bottom. Each path that moves a zoomer
// without notification must end here, or the graphs keep their old mapping.
void YGraphEditor::UpdateVerticalRangeFromScrollBar()
{
    YTreeLocker lock(this, YERWLock::Write);
    // The x zoomer wrote x0 and x1 already; the y zoomer runs from the top downward.
    m_window[2] = 1.0 - zoomerY->viewStart - zoomerY->viewSize;
    m_window[3] = 1.0 - zoomerY->viewStart;
    // The display is updated before the mappings, because they read the plot area as well as the
    // window.
    Actualise();
    for (YGraph* graph : m_graphs)
        graph->UpdateMapping(*this);
}

void YGraphEditor::OnZoomerChange(const YOnNotifyParams&)
{
    UpdateVerticalRangeFromScrollBar();
}

void YGraphEditor::Actualise()
{
    UpdateDisplay();
    Invalidate();
}

bool YGraphEditor::IsPlotEmpty() const noexcept
{
    return m_plot.right < m_plot.left || m_plot.bottom < m_plot.top;
}

// The plot's edges are inclusive, so right equal to left is a plot one pixel wide: not empty, but
// with no distance to divide by. ValueAt divides by right - left and bottom - top, and this test
// comes before it.
bool YGraphEditor::CanZoom() const noexcept
{
    return m_plot.right - m_plot.left >= 1 && m_plot.bottom - m_plot.top >= 1;
}

// Gives the place as fractions of the full ranges, not in axis units, with y counted from the
// bottom. On a plot from 100 to 300 with x window 0.2 to 0.6, pixel 200 gives 0.4. Nothing is
// clamped: a point outside the plot gives a fraction outside the window. Call it only when CanZoom
// is true.
YPointF YGraphEditor::ValueAt(YPoint point) const
{
    const double* w = m_window;
    return YPointF{w[0] + (w[1] - w[0]) * (double(point.x) - m_plot.left) /
                              (double(m_plot.right) - m_plot.left),
                   w[2] + (w[3] - w[2]) * (double(m_plot.bottom) - point.y) /
                              (double(m_plot.bottom) - m_plot.top)};
}

bool YGraphEditor::IsInside(YPoint point) const
{
    return m_plot.Contains(point.x, point.y);
}

void YGraphEditor::ZoomInAt(YPoint point)
{
    if (!CanZoom())
        return;
    // The point is converted once, before a zoomer moves, so that both axes zoom about the same
    // place. The x zoomer writes into the window that ValueAt reads, and a later conversion could
    // give another point.
    const YPointF value = ValueAt(point);
    if (HasOption(XZoom))
        zoomerX->ZoomInAt(value.x, false);
    if (HasOption(YZoom))
        zoomerY->ZoomInAt(1.0 - value.y, false);
    UpdateVerticalRangeFromScrollBar();
}

void YGraphEditor::ZoomOutAt(YPoint point)
{
    if (!CanZoom())
        return;
    const YPointF value = ValueAt(point);
    if (HasOption(XZoom))
        zoomerX->ZoomOutAt(value.x, false);
    if (HasOption(YZoom))
        zoomerY->ZoomOutAt(1.0 - value.y, false);
    UpdateVerticalRangeFromScrollBar();
}

// --- Input

int32_t YGraphEditor::HandleOwnGesture(const YControlEvent& event, YPoint point, bool& done)
{
    // done is set in advance, so a return inside the switch claims the event. Leaving the switch
    // by break clears it again, and OnEvent goes on to offer the event to the graphs.
    done = true;
    // GetCursor tests the same bits, 32 and 16. Its cursors, 9 with both held and 2 with the first
    // alone, are the ones it shows during the scroll drag and the zoom drag.
    const bool alt = (event.modifiers & 32) != 0;
    const bool ctrl = (event.modifiers & 16) != 0;
    const bool inside = IsInside(point) && CanZoom();
    switch (event.code)
    {
    case YControlEvent::LeftPress:
        if (alt && inside)
        {
            // Start and end begin at the same place, so a press and release without movement spans
            // nothing and leaves the window alone.
            m_dragStart = m_dragEnd = ValueAt(point);
            SetOption(ctrl ? ScrollDrag : ZoomDrag, true);
            Invalidate();
            return 1;
        }
        break;
    case YControlEvent::LeftRelease:
        // The end of a scroll drag is not claimed, so the graphs are offered this release too; the
        // release of a zoom drag is.
        SetOption(ScrollDrag, false);
        if (HasOption(ZoomDrag))
        {
            SetOption(ZoomDrag, false);
            Invalidate();
            const double x0 = std::min(m_dragStart.x, m_dragEnd.x),
                         x1 = std::max(m_dragStart.x, m_dragEnd.x);
            const double y0 = std::min(m_dragStart.y, m_dragEnd.y),
                         y1 = std::max(m_dragStart.y, m_dragEnd.y);
            // The rectangle needs an extent on both axes. A plain click, or a drag straight along
            // one axis, changes nothing.
            if (!(x1 - x0 < 1e-50 || y1 - y0 < 1e-50))
            {
                zoomerX->SetViewSize(x1 - x0, false);
                zoomerX->SetViewStart(x0, false);
                // The y zoomer counts from the top, so the rectangle's upper edge becomes its
                // start. Dragging y from 0.6 to 0.9 asks for size 0.3 and start 0.1, which turn
                // back into the window 0.6 to 0.9.
                zoomerY->SetViewSize(y1 - y0, false);
                zoomerY->SetViewStart(1.0 - y1, false);
                UpdateVerticalRangeFromScrollBar();
            }
            return 1;
        }
        break;
    // A double click zooms and then leaves by break, so it is also offered to the graphs.
    case YControlEvent::LeftDoubleClick:
        if (alt && inside)
            ZoomOutAt(point);
        break;
    case YControlEvent::RightDoubleClick:
        if (alt && inside)
            ZoomInAt(point);
        break;
    case YControlEvent::MouseMove:
        if (HasOption(LiveReadout))
            Invalidate();
        if (HasOption(ScrollDrag))
        {
            if (CanZoom())
            {
                const YPointF value = ValueAt(point);
                // The view moves by as much as the pointer did, the other way, so that the grabbed
                // value stays under the pointer. If the drag began at 0.40 and the pointer is now
                // over 0.45, the x view starts 0.05 lower. The y line has its signs swapped
                // because that zoomer runs downward.
                zoomerX->SetViewStart(zoomerX->viewStart + m_dragStart.x - value.x, false);
                zoomerY->SetViewStart(value.y + zoomerY->viewStart - m_dragStart.y, false);
                UpdateVerticalRangeFromScrollBar();
                // The start is read again after the update because the window under the pointer
                // has moved. Keeping the old one would apply the same distance twice at the next
                // move.
                m_dragStart = ValueAt(point);
            }
            return 1;
        }
        if (HasOption(ZoomDrag))
        {
            if (CanZoom())
                m_dragEnd = ValueAt(point);
            Invalidate();
            return 1;
        }
        break;
    default:
        break;
    }
    done = false;
    return 0;
}

// Graphs are asked from the front of the list, and the first to handle the event ends the search.
// A graph must have both flags, interactive and visible. The handlers run while the tree's read
// lock is held, and an empty plot offers nothing.
int32_t YGraphEditor::OfferToGraphs(const YControlEvent& event)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (IsPlotEmpty())
        return 0;
    for (YGraph* graph : m_graphs)
    {
        if (graph->HasFlag(YGraph::InteractiveFlag | YGraph::VisibleFlag) &&
            graph->OnEvent(*this, event))
            return 1;
    }
    return 0;
}

int32_t YGraphEditor::HandleLeftOver(const YControlEvent& event, YPoint point)
{
    switch (event.code)
    {
    case YControlEvent::Wheel:
    {
        // One step per event, whatever its notch count.
        const int64_t delta = event.extra;
        // A full notch is 120. Smaller deltas count by their sign, so 30 gives 1 and -30 gives -1,
        // and a fine wheel is not lost to the division. Only the sign is used below: 240 gives 2
        // and still zooms in by one step.
        const int64_t notches =
            (delta >= 120 || delta <= -120) ? delta / 120 : (delta > 0) - (delta < 0);
        if (notches < 0)
            ZoomOutAt(point);
        else
            ZoomInAt(point);
        return 1;
    }
    case YControlEvent::KeyPress:
    {
        if (event.key < 37 || event.key > 40)
            return YControl::OnEvent(event);
        // Left and Up step back, Right and Down forward, through the bars with notification.
        YTreeLocker lock(this, YERWLock::Write);
        // The codes 37 to 40 are Left, Up, Right and Down, so the odd ones move the x bar and the
        // even ones the y bar.
        YScrollBar* bar = (event.key == 37 || event.key == 39 ? zoomerX : zoomerY)->scrollBar;
        if (bar != nullptr)
        {
            if (event.key <= 38)
                bar->StepBack(true);
            else
                bar->StepForward(true);
        }
        return 1;
    }
    case YControlEvent::KeyRelease:
        // The release of an arrow key is claimed just as its press is, so the base control sees
        // neither half.
        if (event.key >= 37 && event.key <= 40)
            return 1;
        return YControl::OnEvent(event);
    case YControlEvent::Character:
        if (event.key >= '0' && event.key <= '9' && (HasOption(XZoom) || HasOption(YZoom)))
        {
            // Each digit after 1 narrows the view by a quarter: 1 gives the full range, 2 gives
            // 0.75 and 3 gives 0.5625. 0 follows 9 as the tenth step, with 0.75 to the power 9,
            // about 0.075.
            const int32_t n = event.key == '0' ? 9 : int32_t(event.key - '1');
            const double fraction = std::pow(0.75, n);
            if (HasOption(XZoom))
                zoomerX->SetZoom(fraction, true);
            if (HasOption(YZoom))
                zoomerY->SetZoom(fraction, true);
            return 1;
        }
        return 0;
    default:
        return YControl::OnEvent(event);
    }
}

int32_t YGraphEditor::OnEvent(const YControlEvent& event)
{
    const YPoint origin = GetOrigin();
    // The editor's own handling works in its own coordinates, so the origin is taken off here. The
    // graphs receive the event as it came, in window coordinates.
    const YPoint point{event.x - origin.x, event.y - origin.y};
    // The editor's gestures need both zoom options, since a drag spans or moves both axes. Without
    // both, the event goes to the graphs at once.
    if (HasOption(XZoom) && HasOption(YZoom))
    {
        bool done = false;
        const int32_t result = HandleOwnGesture(event, point, done);
        if (done)
            return result;
    }
    if (OfferToGraphs(event) != 0)
    {
        // The base control still sees an event that a graph has handled, but its result is
        // dropped. Codes from KeyPress to Character are kept from it, so a key the graph used is
        // not acted on a second time.
        if (event.code < YControlEvent::KeyPress || event.code > YControlEvent::Character)
            YControl::OnEvent(event);
        return 1;
    }
    return HandleLeftOver(event, point);
}

int32_t YGraphEditor::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    YTreeLocker lock(this, YERWLock::Read);
    // A drag under way decides the cursor before the graphs are asked, so it does not flicker as
    // the pointer passes over them.
    if (HasOption(ScrollDrag))
        return 9;
    if (HasOption(ZoomDrag))
        return 2;
    const YPoint origin = GetOrigin();
    // Here the position comes in the control's coordinates and the origin is added, the reverse of
    // OnEvent, because graphs expect window coordinates.
    const YPoint inWindow{x + origin.x, y + origin.y};
    for (YGraph* graph : m_graphs)
    {
        if (!graph->HasFlag(YGraph::InteractiveFlag | YGraph::VisibleFlag))
            continue;
        const int32_t cursor = graph->GetCursor(*this, inWindow);
        if (cursor != -1)
            return cursor;
    }
    const uint8_t keys = GetModifierKeys();
    if ((keys & 32) != 0 && (HasOption(XZoom) || HasOption(YZoom)))
        return (keys & 16) != 0 ? 9 : 2;
    return YControl::GetCursor(x, y, custom);
}

// --- Help and state

void YGraphEditor::GetHelpInfo(YXMLItem& description)
{
    // The graphs add their lines under the same lock.
    YTreeLocker lock(this, YERWLock::Read);
    const bool x = HasOption(XZoom);
    const bool y = HasOption(YZoom);
    YDescribeControl(*this, description, YHelpType::GraphEditor,
                     (x || y ? YHelpCondition::AnyZoom : 0u) |
                         (x && y ? YHelpCondition::BothZooms : 0u));
    for (YGraph* graph : m_graphs)
        graph->GetHelpInfo(description);
}

bool YGraphEditor::StoreState(YXMLItem& element)
{
    bool stored = YControl::StoreState(element);
    for (int32_t i = 0; i < m_graphs.Count(); ++i)
    {
        const YString name = GraphElementName(i);
        // The element is added first, as the graph needs one to write into, and removed again when
        // the graph stored nothing.
        YXMLItem* sub = element.AddSubItem(name);
        if (m_graphs[i]->StoreState(*sub))
            stored = true;
        else
            element.RemoveSubItems(name);
    }
    return stored;
}

void YGraphEditor::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    // Elements are matched by name without regard to case, and the first match is used. A graph
    // with no element of its name is not called and keeps its present state.
    for (int32_t i = 0; i < m_graphs.Count(); ++i)
    {
        const YString name = GraphElementName(i);
        for (YXMLItem* sub : element.GetSubItems())
        {
            if (NamesEqualNoCase(sub->GetName(), name))
            {
                m_graphs[i]->RestoreState(*sub);
                break;
            }
        }
    }
    // The y part of the window has to be worked out again from the zoomer, while the x part is
    // linked to its zoomer. The mappings come last, once window and display are settled.
    m_window[2] = 1.0 - zoomerY->viewStart - zoomerY->viewSize;
    m_window[3] = 1.0 - zoomerY->viewStart;
    Actualise();
    for (YGraph* graph : m_graphs)
        graph->UpdateMapping(*this);
}

// --- Paint

void YGraphEditor::Paint(YDrawer& drawer)
{
    // The order is from back to front: axis lines, labels and grids, the graphs, those marked on
    // top, the readout and last the zoom rectangle. Overlay graphs are passed over in both rounds,
    // because their own painters draw them.
    if (IsPlotEmpty())
        return;
    YColor base{};
    GetStateColor(base, 1);
    YGraphPaintColors colours{base.WithAlphaScaled(150), base.Inverted().WithAlphaScaled(120),
                              base.Inverted().WithAlphaScaled(50),
                              drawer.GetFont(YGraphLabels::Font)};
    if (HasOption(AxisLines))
    {
        if (HasOption(BottomLabels))
        {
            drawer.MoveTo(YPoint{m_plot.left, m_plot.bottom});
            drawer.LineTo(YPoint{m_plot.right, m_plot.bottom}, colours.label, YColorOp::Alphablend);
        }
        if (HasOption(LeftLabels) || HasOption(RightLabels))
        {
            drawer.MoveTo(YPoint{m_plot.left, m_plot.top});
            drawer.LineTo(YPoint{m_plot.left, m_plot.bottom}, colours.label, YColorOp::Alphablend);
        }
    }
    // The grid positions and drawn labels belong to one paint and are recorded afresh by the axis
    // functions. Without clearing them, positions from an earlier window would remain as places to
    // snap to.
    xGridPositions.clear();
    yGridPositions.clear();
    m_plainLabels.clear();
    m_xGridPrepared = m_yGridPrepared = false;
    {
        // Layout and drawing reach the renderer's labels through pointers and shift their
        // rectangles, so all three axes are painted under one hold of this lock. SideMarginFor
        // takes the same lock while it measures.
        YSynchronizerLocker axes(axisLock);
        PaintXAxis(drawer, colours);
        PaintLeftAxis(drawer, colours);
        PaintRightAxis(drawer, colours);
    }
    m_infoText = YString();
    bool anyOnTop = false;
    // Painting runs from the last graph to the first, so within a round the first lies uppermost.
    // It is also the one OfferToGraphs asks first.
    for (int32_t i = m_graphs.Count() - 1; i >= 0; --i)
    {
        YGraph* graph = m_graphs[i];
        anyOnTop = anyOnTop || graph->IsOnTop();
        if (graph->IsVisible() && !graph->IsOverlay() && !graph->IsOnTop())
            graph->Paint(*this, drawer);
    }
    if (anyOnTop)
    {
        for (int32_t i = m_graphs.Count() - 1; i >= 0; --i)
        {
            YGraph* graph = m_graphs[i];
            if (graph->IsVisible() && graph->IsOnTop() && !graph->IsOverlay())
                graph->Paint(*this, drawer);
        }
    }
    const YPoint mouse = GetMousePositionInControl();
    // A text set by a graph takes precedence over the live readout, so at most one info box is
    // drawn here.
    if (m_infoText.Length() != 0)
        DrawInfoText(drawer, mouse, m_infoText, m_infoColor);
    else if (HasOption(LiveReadout) && IsInside(mouse) && CanZoom())
    {
        const YPointF value = ValueAt(mouse);
        // ValueAt gives fractions, which the full ranges turn into axis values: 0.75 on a range
        // from -100 to 100 reads 50.
        const YPointF point{xRange[0] + (xRange[1] - xRange[0]) * value.x,
                            yRange[0] + (yRange[1] - yRange[0]) * value.y};
        DrawInfoText(drawer, mouse, FormatPoint(point), drawer.GetColor(1));
    }
    if (HasOption(ZoomDrag))
        PaintZoomRectangle(drawer);
}

namespace
{
// Major lines at the inner labels, minor lines by subdivisions or at the renderer's grid
// lines; every position is recorded. line draws one line at a pixel.
template <class Line>
void PaintRendererGrid(const YAxisLabelList& layout, int32_t subdivisions,
                       const YGraphPaintColors& colours, std::vector<double>& positions, Line line)
{
    // A pixel that is not a number draws no line.
    const auto draw = [&](double pixel, const YColor& colour)
    {
        int32_t at = 0;
        if (YGraphPixel::Truncate(pixel, at))
            line(at, colour);
    };
    const auto& labels = layout.labels;
    const int32_t count = int32_t(labels.size());
    // The first and last labels get no major line: with five labels, lines are drawn at those with
    // index 1, 2 and 3. A position is recorded even when its pixel cannot be drawn, so snapping
    // does not depend on the drawing.
    for (int32_t i = 1; i + 1 < count; ++i)
    {
        draw(labels[i]->pixel, colours.major);
        positions.push_back(labels[i]->position);
    }
    if (!layout.grid)
    {
        for (int32_t i = 0; i + 1 < count; ++i)
        {
            const int32_t p = YGraphPixel::Clamp(labels[i]->pixel);
            const int32_t d = YGraphPixel::Clamp(labels[i + 1]->pixel - labels[i]->pixel);
            const double a = labels[i]->position, b = labels[i + 1]->position;
            // The pixels are cut to whole numbers while the positions stay exact. Between labels
            // at pixels 100 and 150 with 4 subdivisions the lines fall at 112, 125 and 137, but
            // the recorded positions are exact quarters. One subdivision gives no minor line.
            for (int32_t k = 1; k < subdivisions; ++k)
            {
                draw(double(p) + std::trunc(double(k) * d / subdivisions), colours.minor);
                positions.push_back(a + k * (b - a) / subdivisions);
            }
        }
    }
    else
    {
        // A renderer that brings its own grid lines replaces the even subdivisions, whose count is
        // then not used.
        for (const YAxisLabelList::GridLine& grid : layout.gridLines)
        {
            draw(grid.pixel, colours.minor);
            positions.push_back(grid.position);
        }
    }
}

// The labels of an axis stand centred on their values: one near an end of the plot reaches
// past it (and past the control where the margin beside the plot is small) and would lose part
// of its text at the clip. Labels of values inside the plot are drawn whole, moved back inside
// the room they may take (along the axis); those of values outside it (a zoomed window) are not
// drawn. A label moved so near its neighbour that the gap of the layout is broken is left out.
// The grid keeps the whole layout.
YAxisLabelList LabelsInside(const YAxisLabelList& layout, bool horizontal, const YRectangle& plot,
                            const YRectangle& room)
{
    const auto from = [horizontal](const YRectangle& r) { return horizontal ? r.left : r.top; };
    const auto to = [horizontal](const YRectangle& r) { return horizontal ? r.right : r.bottom; };
    std::vector<YAxisRendererLabel*> inside;
    std::vector<bool> moved;
    for (YAxisRendererLabel* label : layout.labels)
    {
        // The half pixel of tolerance keeps a label whose value falls on the plot's edge but whose
        // pixel is off by a rounding.
        if (label->pixel < from(plot) - 0.5 || label->pixel > to(plot) + 0.5)
            continue;
        YRectangle& r = label->rectangle;
        int32_t shift = 0;
        // The far end is corrected first and the near end after it, so a label longer than the
        // room starts at its beginning and runs over at the end. In a room from 0 to 200, a label
        // from 190 to 215 moves by -15 to 175 to 200.
        if (to(r) > to(room))
            shift = to(room) - to(r);
        if (from(r) + shift < from(room))
            shift = from(room) - from(r);
        (horizontal ? r.left : r.top) += shift;
        (horizontal ? r.right : r.bottom) += shift;
        inside.push_back(label);
        moved.push_back(shift != 0);
    }
    // Blank pixels between two labels along the axis, whichever comes first.
    const auto apart = [&](const YAxisRendererLabel* a, const YAxisRendererLabel* b)
    {
        // Counts the blank pixels: labels at 10 to 19 and 30 to 39 are 30 - 19 - 1 = 10 apart. The
        // result is negative when they overlap.
        return std::max(from(a->rectangle), from(b->rectangle)) -
               std::min(to(a->rectangle), to(b->rectangle)) - 1;
    };
    YAxisLabelList shown;
    const size_t count = inside.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Only a moved label can be dropped, as the layout already kept the gap between the
        // others. If one now starts at 175 and its neighbour ends at 168, 6 pixels are left, less
        // than LabelGap, and the moved one goes.
        if (moved[i] && ((i > 0 && apart(inside[i - 1], inside[i]) < LabelGap) ||
                         (i + 1 < count && apart(inside[i], inside[i + 1]) < LabelGap)))
            continue;
        shown.labels.push_back(inside[i]);
    }
    return shown;
}

void DrawLabels(YDrawer& drawer, const YAxisLabelList& layout, const YGraphPaintColors& colours,
                int32_t alignment)
{
    for (YAxisRendererLabel* label : layout.labels)
    {
        YGraphLabels::SetLook(label->content, colours.label, alignment);
        label->content->Draw(label->content, drawer, label->rectangle);
    }
}
} // namespace

void YGraphEditor::PaintXAxis(YDrawer& drawer, const YGraphPaintColors& colours)
{
    const YRectangle& client = GetClientRect();
    const int32_t width = m_plot.right - m_plot.left + 1;
    const int32_t spacing = std::max(xLabelSpacing, 1);
    const int32_t subdivisions = std::max(xGridSubdivisions, 1);
    YAxisRenderer* renderer = bottomOverride != nullptr ? bottomOverride : bottomRenderer;
    const YRectangle band{m_plot.left, m_plot.bottom + 1, m_plot.right, client.bottom};
    auto vertical = [&](int32_t px, const YColor& colour)
    {
        drawer.FillRectangle(YRectangle{px, m_plot.top, px, m_plot.bottom}, colour,
                             YColorOp::Alphablend);
    };
    // The renderer is used only while more than a tenth of the range is in view. Closer in, evenly
    // spaced plain labels with the values of the window take over.
    if (renderer != nullptr && m_window[1] - m_window[0] > 0.1)
    {
        YAxisLabelList layout;
        renderer->LayoutLabels(drawer, band, YAxisRenderer::Horizontal, layout, LabelGap,
                               m_window[0], m_window[1]);
        YClipScope clip(drawer, YRectangle{m_plot.left, m_plot.top, m_plot.right, client.bottom});
        if (HasOption(BottomLabels))
            DrawLabels(drawer, LabelsInside(layout, true, m_plot, m_plot), colours, -1);
        PaintRendererGrid(layout, subdivisions, colours, xGridPositions, vertical);
        return;
    }
    if (HasOption(BottomLabels))
    {
        const double s = xRange[0] + (xRange[1] - xRange[0]) * m_window[0];
        const double e = xRange[0] + (xRange[1] - xRange[0]) * m_window[1];
        std::vector<YGraphPlainText> texts{{FormatX(s), band, LeftMiddle},
                                           {FormatX(e), band, RightMiddle}};
        // The width is cut into n equal parts, with labels at the inner boundaries: 400 pixels at
        // spacing 100 give three, 100 pixels apart, besides the two at the ends. Each cell reaches
        // one spacing to either side so that the centred text has room.
        const int32_t n = width / spacing;
        for (int32_t i = 1; n > 1 && i < n; ++i)
        {
            const int32_t px = m_plot.left + int32_t(int64_t(i) * width / n);
            texts.push_back(
                {FormatX(s + i * (e - s) / n),
                 YRectangle{px - spacing, m_plot.bottom + 1, px + spacing, client.bottom},
                 CentreMiddle});
        }
        DrawPlainLabels(drawer, colours, YGraphPlainLabel::Bottom, texts);
    }
    const int32_t m = std::max(spacing / std::max(yLabelSpacing, 1), 1);
    // The lines are spread evenly over the width. With width 400, spacing 100, m 4 and 2
    // subdivisions there are 32 parts of 12.5 pixels, and every second line is major. No positions
    // are recorded on this path, so SnapToGridX returns values unchanged.
    const int64_t count = int64_t(width / spacing) * m * subdivisions;
    for (int64_t j = 1; count > 1 && j < count; ++j)
        vertical(m_plot.left + int32_t(j * width / count),
                 j % subdivisions == 0 ? colours.major : colours.minor);
}

void YGraphEditor::PaintLeftAxis(YDrawer& drawer, const YGraphPaintColors& colours)
{
    const YRectangle& client = GetClientRect();
    const int32_t height = m_plot.bottom - m_plot.top + 1;
    const int32_t spacing = std::max(yLabelSpacing, 1);
    const int32_t subdivisions = std::max(yGridSubdivisions, 1);
    YAxisRenderer* renderer = leftOverride != nullptr ? leftOverride : leftRenderer;
    // The band ends 4 pixels short of the plot, the same 4 that SideMarginFor adds to the widest
    // label. Change one and the other must follow.
    const YRectangle band{client.left, m_plot.top, m_plot.left - 4, m_plot.bottom};
    auto horizontal = [&](int32_t py, const YColor& colour)
    {
        drawer.FillRectangle(YRectangle{m_plot.left, py, m_plot.right, py}, colour,
                             YColorOp::Alphablend);
    };
    if (renderer != nullptr && m_window[3] - m_window[2] > 0.1)
    {
        YAxisLabelList layout;
        renderer->LayoutLabels(drawer, band, YAxisRenderer::Vertical, layout, LabelGap, m_window[2],
                               m_window[3]);
        {
            YClipScope clip(drawer,
                            YRectangle{client.left, client.top, m_plot.left - 1, client.bottom});
            // The room is the client area, not the plot, so a label at the top or bottom value may
            // reach into the margin above or below rather than be moved.
            DrawLabels(drawer, LabelsInside(layout, false, m_plot, client), colours,
                       YGraphLabels::RightCentre);
        }
        YClipScope clip(drawer, YRectangle{client.left, m_plot.top, m_plot.right, m_plot.bottom});
        PaintRendererGrid(layout, subdivisions, colours, yGridPositions, horizontal);
        return;
    }
    if (HasOption(LeftLabels))
        PaintPlainVerticalLabels(drawer, colours, band, yRange, &YGraphEditor::YValueToText, false);
    const int32_t m = std::max(spacing / std::max(xLabelSpacing, 1), 1);
    const int64_t count = int64_t(height / spacing) * subdivisions * m;
    // Rows are counted from the bottom upward, in the direction in which y grows, and the count
    // starts at 1 so that no line falls on the axis itself.
    for (int64_t j = 1; count > 1 && j < count; ++j)
        horizontal(m_plot.bottom - int32_t(j * height / count),
                   j % subdivisions == 0 ? colours.major : colours.minor);
}

void YGraphEditor::PaintRightAxis(YDrawer& drawer, const YGraphPaintColors& colours)
{
    const YRectangle& client = GetClientRect();
    YAxisRenderer* renderer = rightOverride != nullptr ? rightOverride : rightRenderer;
    const YRectangle band{m_plot.right + 4, m_plot.top, client.right, m_plot.bottom};
    if (renderer != nullptr && m_window[3] - m_window[2] > 0.1)
    {
        // The right axis has labels only. Its layout is not passed on to the grid, so
        // yGridPositions holds just the positions of the left axis.
        YAxisLabelList layout;
        renderer->LayoutLabels(drawer, band, YAxisRenderer::Vertical, layout, LabelGap, m_window[2],
                               m_window[3]);
        YClipScope clip(drawer,
                        YRectangle{m_plot.right + 1, client.top, client.right, client.bottom});
        DrawLabels(drawer, LabelsInside(layout, false, m_plot, client), colours,
                   YGraphLabels::LeftCentre);
        return;
    }
    if (!HasOption(RightLabels))
        return;
    PaintPlainVerticalLabels(drawer, colours, band, rightYRange, &YGraphEditor::RightYValueToText,
                             true);
}

// The order is part of the result: the bottom value, the top value, then the inner ones from the
// bottom up. Height 120 and spacing 30 over a full range of 0 to 1 give 0, 1, 0.25, 0.5 and 0.75.
// Measuring and painting both use this list, so the margin is made for the labels that are drawn.
std::vector<double> YGraphEditor::PlainVerticalValues(const double range[2], int32_t height) const
{
    const int32_t spacing = std::max(yLabelSpacing, 1);
    const double s = range[0] + (range[1] - range[0]) * m_window[2];
    const double e = range[0] + (range[1] - range[0]) * m_window[3];
    std::vector<double> values{s, e};
    const int32_t n = height / spacing;
    for (int32_t i = 1; n > 1 && i < n; ++i)
        values.push_back(s + i * (e - s) / n);
    return values;
}

// Measures the side labels before they are painted, so that the plot can be placed beside them. It
// has to choose between renderer and plain labels just as the paint functions do, or the margin
// would fit the wrong texts. Without a font or a row of height it falls back to the least margin.
int32_t YGraphEditor::SideMarginFor(YAxisRenderer* renderer, const double range[2],
                                    YString (YGraphEditor::*text)(double), int32_t height)
{
    YStyle* style = GetStyle();
    YFont* font =
        style != nullptr ? style->GetFont(YGraphLabels::Font, this, GetDrawState()) : nullptr;
    if (font == nullptr || height < 1)
        return LeastLabelMargin;
    int32_t widest = 0;
    if (renderer != nullptr && m_window[3] - m_window[2] > 0.1)
    {
        // The renderer's labels for the window, measured in the label font as drawn.
        YDrawerUsingStyle<YDrawer> measuring;
        measuring.SetStyle(style);
        measuring.SetControl(this);
        measuring.SetState(GetDrawState());
        YAxisLabelList layout;
        YSynchronizerLocker axes(axisLock);
        // The band is as high as the plot but stands at 0. The widths wanted here come from
        // measuring the contents below, not from the label rectangles.
        renderer->LayoutLabels(measuring, YRectangle{0, 0, 0, height - 1}, YAxisRenderer::Vertical,
                               layout, LabelGap, m_window[2], m_window[3]);
        for (const YAxisRendererLabel* label : layout.labels)
        {
            YContent content = label->content;
            YGraphLabels::SetLook(content, YColor{}, -1);
            int32_t width = 0, textHeight = 0;
            YGraphLabels::Measure(measuring, content, width, textHeight);
            widest = std::max(widest, width);
        }
    }
    else
    {
        for (const double value : PlainVerticalValues(range, height))
        {
            int32_t width = 0, textHeight = 0;
            YTextLayout::Measure((this->*text)(value), *font,
                                 YRectangle{0, 0, 2147483645, 2147483645}, YTextFlags::SingleLine,
                                 width, textHeight);
            widest = std::max(widest, width);
        }
    }
    // The band of the labels ends 4 pixels before the axis line.
    return std::max(LeastLabelMargin, widest + 4);
}

void YGraphEditor::PaintPlainVerticalLabels(YDrawer& drawer, const YGraphPaintColors& colours,
                                            const YRectangle& band, const double range[2],
                                            YString (YGraphEditor::*text)(double), bool left)
{
    const int32_t height = m_plot.bottom - m_plot.top + 1;
    const std::vector<double> values = PlainVerticalValues(range, height);
    // left names the side the text is aligned to, not the side of the axis. The right axis passes
    // true and the left one false, so in both bands the text stands against the plot.
    std::vector<YGraphPlainText> texts{
        {(this->*text)(values[0]), band, left ? LeftBottom : RightBottom},
        {(this->*text)(values[1]), band, left ? LeftTop : RightTop}};
    // The list holds two ends and n - 1 inner values, so its size less 1 is again the number of
    // parts: five values mean n = 4. Two values give n = 1 and no inner label.
    const int32_t n = int32_t(values.size()) - 1;
    for (int32_t i = 1; i < n; ++i)
    {
        const int32_t py = m_plot.bottom - int32_t(int64_t(i) * height / n);
        // The inner values begin at index 2, after the two ends, hence i + 1. The cell reaches 10
        // rows to either side of the value's row and the text is centred in it.
        texts.push_back({(this->*text)(values[size_t(i) + 1]),
                         YRectangle{band.left, py - 10, band.right, py + 10},
                         left ? LeftMiddle : RightMiddle});
    }
    DrawPlainLabels(drawer, colours, left ? YGraphPlainLabel::Right : YGraphPlainLabel::Left,
                    texts);
}

namespace
{
// Where one line of text lands when drawn with the flags in the cell, as the text layout
// places it.
YRectangle PlacedText(YFont& font, const YGraphPlainText& text)
{
    // DrawPlainLabels decides from this rectangle which labels clear each other, so the arithmetic
    // has to agree with where the drawer puts the text for the same flags.
    int32_t width = 0, height = 0;
    YTextLayout::Measure(text.text, font, YRectangle{0, 0, 2147483645, 2147483645},
                         YTextFlags::SingleLine, width, height);
    const YRectangle& c = text.cell;
    const int32_t cellWidth = c.right - c.left + 1, cellHeight = c.bottom - c.top + 1;
    int32_t dx = 0, dy = 0;
    // Text wider than its cell gets a negative dx and hangs over: 25 pixels centred in 20 give -4
    // >> 1 = -2. The vertical offsets are held at 0 instead, so tall text starts at the cell's
    // top.
    if ((text.flags & YTextFlags::Center) != 0)
        dx = (cellWidth - width + 1) >> 1;
    else if ((text.flags & YTextFlags::Right) != 0)
        dx = cellWidth - width;
    if ((text.flags & YTextFlags::VerticalCenter) != 0)
        dy = std::max((cellHeight - height) / 2, 0);
    else if ((text.flags & YTextFlags::Bottom) != 0)
        dy = std::max(cellHeight - height, 0);
    return YRectangle{c.left + dx, c.top + dy, c.left + dx + width - 1, c.top + dy + height - 1};
}
} // namespace

// texts holds the start label, the end label, then the inner ones from the start on. The
// ends are always drawn (the end one only where it clears the start one); an inner label
// only where it keeps the gap to the label before it and to the end label, so no two labels
// run into each other however the window is zoomed or scrolled. Vertical labels stand one
// line apart already, so they need no more than a small gap.
void YGraphEditor::DrawPlainLabels(YDrawer& drawer, const YGraphPaintColors& colours, int32_t axis,
                                   std::vector<YGraphPlainText>& texts)
{
    if (colours.font == nullptr || texts.size() < 2)
        return;
    const bool horizontal = axis == YGraphPlainLabel::Bottom;
    const int32_t gap = horizontal ? 10 : 2;
    // Coordinates along the axis, growing from the start label toward the end one.
    auto from = [&](const YRectangle& r) { return horizontal ? r.left : -r.bottom; };
    // Rows are negated because a vertical axis starts at the bottom. A label on rows 90 to 100
    // runs from -100 to -90 and the one above it on rows 70 to 80 from -80 to -70, so the same
    // comparisons serve both directions.
    auto to = [&](const YRectangle& r) { return horizontal ? r.right : -r.top; };
    auto draw = [&](const YGraphPlainText& text, const YRectangle& placed)
    {
        drawer.AlignedTextOut(colours.font, text.cell, text.text, text.flags, colours.label,
                              YColorOp::Alphablend);
        m_plainLabels.push_back({axis, text.text, placed});
    };
    // A label wider than its band (an end label of the x axis, a y label in a control too
    // narrow for its margins) would run off the control and lose an end: it is moved back
    // inside, toward the plot.
    const YRectangle& client = GetClientRect();
    // The cell is shifted along with the measured rectangle, so the text is drawn where the later
    // tests assume it. The left edge is corrected last and wins when the text is wider than the
    // client area.
    auto place = [&](YGraphPlainText& text)
    {
        const YRectangle placed = PlacedText(*colours.font, text);
        int32_t shift = 0;
        if (placed.right > client.right)
            shift = client.right - placed.right;
        if (placed.left + shift < client.left)
            shift = client.left - placed.left;
        text.cell.left += shift;
        text.cell.right += shift;
        return YRectangle{placed.left + shift, placed.top, placed.right + shift, placed.bottom};
    };
    const YRectangle first = place(texts[0]);
    const YRectangle last = place(texts[1]);
    draw(texts[0], first);
    // At the bottom axis, with a start label ending at 40, the end label must begin at 51 or
    // later, leaving at least 10 blank pixels.
    const bool lastShown = int64_t(from(last)) > int64_t(to(first)) + gap;
    if (lastShown)
        draw(texts[1], last);
    int64_t reached = to(first);
    // When the end label is not shown there is nothing to keep clear of, and the limit is lifted
    // for the inner ones.
    const int64_t limit = lastShown ? int64_t(from(last)) : std::numeric_limits<int64_t>::max();
    for (size_t i = 2; i < texts.size(); ++i)
    {
        const YRectangle placed = place(texts[i]);
        if (int64_t(from(placed)) <= reached + gap || int64_t(to(placed)) + gap >= limit)
            continue;
        draw(texts[i], placed);
        // Only a drawn label moves this mark. After a skipped one, the next is compared with the
        // last label that is really there.
        reached = to(placed);
    }
}

void YGraphEditor::PaintZoomRectangle(YDrawer& drawer)
{
    const double* w = m_window;
    // Both spans of the window are divisors below and must be positive. Written this way the test
    // also turns away a span that is not a number.
    if (!CanZoom() || !(w[1] - w[0] > 0.0) || !(w[3] - w[2] > 0.0))
        return;
    auto px = [&](double v)
    {
        // This is the reverse of ValueAt: on a plot from 100 to 300 with window 0.2 to 0.6, the
        // fraction 0.4 comes back to pixel 200.
        return RoundHalfUp(m_plot.left +
                           (v - w[0]) * (double(m_plot.right) - m_plot.left) / (w[1] - w[0]));
    };
    auto py = [&](double v)
    {
        return RoundHalfUp(m_plot.bottom -
                           (double(m_plot.bottom) - m_plot.top) * (v - w[2]) / (w[3] - w[2]));
    };
    // The drag may have run in any direction, so the pixels are put in order with min and max when
    // the rectangle is made.
    const int32_t x0 = px(m_dragStart.x), x1 = px(m_dragEnd.x);
    const int32_t y0 = py(m_dragStart.y), y1 = py(m_dragEnd.y);
    YDrawSelectionRectangle(
        drawer, YRectangle{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)},
        7);
}

void YDrawSelectionRectangle(YDrawer& drawer, const YRectangle& rectangle, int32_t number)
{
    const YColor fill = drawer.GetColor(number);
    // The fill goes first at low alpha, 50 for an opaque colour, so the graphs stay visible; the
    // opaque outline then covers its edge.
    drawer.FillRectangle(rectangle, fill.WithAlphaScaled(50), YColorOp::Alphablend);
    // The outline is a near-black made from the number's own bytes, drawn opaque.
    YColor outline = YGraphLabels::ColorOfBytes(static_cast<uint32_t>(number));
    outline.alpha = 255;
    drawer.Rectangle(rectangle, outline, YColorOp::Alphablend);
}
