/*
 * Supplies the neutral defaults of a graph, the painter that lifts a graph above its editor, and
 * the arithmetic between values and pixels. The painter is a child control of the editor: it calls
 * the graph's own Paint through a shifted drawer and passes input back to the editor. The mapping
 * is worked out from the full ranges, the plot and the visible window, and goes stale when one of
 * them changes until it is updated again.
 */
#include "gui/graphs/YGraph.h"

#include <cmath>

#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YGraphEditor.h"

YColor YGraph::ApplyColorRule(const YColor& own, int32_t index, float opacity,
                              const YDrawer& drawer)
{
    YColor colour = own.alpha != 0 ? own : drawer.GetColor(index);
    // A NaN opacity counts as 0: the graph is as faint as it can be, not undefined.
    const double factor = std::isnan(opacity) ? 0.0 : double(opacity);
    double alpha = double(colour.alpha) * factor;
    alpha = alpha < 0.0 ? 0.0 : (alpha > 255.0 ? 255.0 : alpha);
    const auto truncated = static_cast<uint8_t>(alpha);
    // The alpha is cut, not rounded: 255 at opacity 0.5 gives 127.5 and so 127. A result of 0 is
    // raised to 1.
    colour.alpha = truncated == 0 ? 1 : truncated;
    return colour;
}

YColor YGraph::GetColor(const YDrawer& drawer) const
{
    return ApplyColorRule(ownColor, colorIndex, opacity, drawer);
}

void YGraph::GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = 0.0;
    xmax = 1.0;
    ymin = 0.0;
    ymax = 1.0;
}

void YGraph::Paint(YGraphEditor&, YDrawer&)
{
}

bool YGraph::OnEvent(YGraphEditor&, const YControlEvent&)
{
    return false;
}

int32_t YGraph::GetCursor(YGraphEditor&, YPoint)
{
    return -1;
}

void YGraph::GetHelpInfo(YXMLItem&)
{
}

void YGraph::UpdateMapping(YGraphEditor&)
{
}

bool YGraph::StoreState(YXMLItem&)
{
    return false;
}

void YGraph::RestoreState(YXMLItem&)
{
}

// --- The overlay painter

YGraph::YOverlayPainter::YOverlayPainter(YGraphEditor* editor, const YString& name, YGraph* graph)
    : YControl(editor, name), m_graph(graph), m_editor(editor)
{
    SetControlType(YControlTypeNoBackground);
    Flags().SetOverlay(true);
    Flags().SetTabStop(false);
}

void YGraph::YOverlayPainter::Paint(YDrawer& drawer)
{
    const YRectangle& area = m_editor->GetOverlayArea();
    YDrawer shifted;
    shifted.SetTarget(&drawer);
    // The graph paints in editor coordinates, so the origin moves back by the area's corner and
    // the editor's pixel at area.left, area.top becomes the painter's 0, 0. The sizes below add 1
    // because right and bottom are inclusive.
    shifted.SetOrigin(-area.left, -area.top);
    shifted.SetSize(area.right - area.left + 1, area.bottom - area.top + 1);
    m_graph->Paint(*m_editor, shifted);
}

int32_t YGraph::YOverlayPainter::OnEvent(const YControlEvent& event)
{
    // The painter stands above the editor; the input is the editor's and its graphs'.
    return m_editor->OnEvent(event);
}

int32_t YGraph::YOverlayPainter::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    const YPoint at = GetPositionInParent();
    return m_editor->GetCursor(x + at.x, y + at.y, custom);
}

// --- The mapping

void YGraphMapping::Update(double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                           const YRectangle& plot, const double window[4]) noexcept
{
    xmin = xMinimum;
    xmax = xMaximum;
    ymin = yMinimum;
    ymax = yMaximum;
    // The window cuts the visible part out of the full range. Range 0 to 10 with window 0.25 to
    // 0.75 gives firstX 2.5 and spanX 5; on a plot from 100 to 200 xScale is then 20, and the
    // value 5 lands at (5 - 2.5) x 20 + 100 = 200 - 50 = 150.
    const double firstX = (xmax - xmin) * window[0] + xmin;
    const double spanX = (xmax - xmin) * window[1] + xmin - firstX;
    const double firstY = (ymax - ymin) * window[2] + ymin;
    const double spanY = (ymax - ymin) * window[3] + ymin - firstY;
    const double width = double(plot.right) - double(plot.left);
    const double height = double(plot.bottom) - double(plot.top);
    xOffset = -firstX;
    xOrigin = plot.left;
    yOffset = -firstY;
    yOrigin = plot.bottom;
    xNormaliser = 1.0 / (xmax - xmin);
    yNormaliser = 1.0 / (ymax - ymin);
    // A collapsed plot (or an empty span) maps nothing rather than dividing by zero.
    if (width < 1.0 || height < 1.0 || !(spanX != 0.0) || !(spanY != 0.0))
    {
        xScale = xStep = yScale = yStep = 0.0;
        return;
    }
    xScale = width / spanX;
    xStep = spanX / width;
    yScale = -height / spanY;
    yStep = -spanY / height;
}

void YGraphMapping::Update(const YGraphEditor& editor, double xMinimum, double xMaximum,
                           double yMinimum, double yMaximum) noexcept
{
    Update(xMinimum, xMaximum, yMinimum, yMaximum, editor.GetPlotArea(), editor.GetVisibleWindow());
}
