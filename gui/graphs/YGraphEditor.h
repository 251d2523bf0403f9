#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YPointF.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "gui/controls/YControl.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YGraph.h"
#include "gui/windowsystem/YControlInvalidator.h"

class YFont;
class YSynchronizer;
class YZoomer;

// One label of the plain labelling as a paint placed it: its axis, its text and the
// rectangle its line of text covers.
struct YGraphPlainLabel
{
    static constexpr int32_t Bottom = 0;
    static constexpr int32_t Left = 1;
    static constexpr int32_t Right = 2;
    int32_t axis = Bottom;
    YString text;
    YRectangle rectangle{0, 0, -1, -1};
};

// The control in which graphs are shown and edited. It owns no graph: it keeps a list
// of them, a plot area inside its client area, the full ranges of its axes and a visible
// window into them (fractions 0 to 1), two zoomers that move and size the window, and
// the functions that turn axis values into text. It paints axes, labels, grid and
// graphs, routes input to its own zoom and scroll gestures or to the graphs, chooses the
// cursor, and stores and restores the graphs' state.
class YGraphEditor : public YControl
{
public:
    // Option bits, kept in the control's bytes for derived controls.
    static constexpr uint32_t XZoom = 1;
    static constexpr uint32_t YZoom = 2;
    static constexpr uint32_t BottomLabels = 4;
    static constexpr uint32_t LeftLabels = 8;
    static constexpr uint32_t AxisLines = 16;
    static constexpr uint32_t LiveReadout = 32;
    static constexpr uint32_t ZoomDrag = 64;
    static constexpr uint32_t ScrollDrag = 128;
    static constexpr uint32_t RightLabels = 256;
    // A side margin with y labels is never narrower; it grows for wider labels.
    static constexpr int32_t LeastLabelMargin = 41;

    using ValueToText = void (*)(YString& text, YGraphEditor& editor, double value);
    using PointToText = void (*)(YString& text, YGraphEditor& editor, const YPointF& point);

    YGraphEditor(YControl* parent, const YString& name);
    ~YGraphEditor() override;

    uint32_t GetOptions() const noexcept;
    void SetOptions(uint32_t options) noexcept;
    bool HasOption(uint32_t option) const noexcept { return (GetOptions() & option) == option; }
    void SetOption(uint32_t option, bool on) noexcept;

    // Appends the graph (not owned); with takeRanges the first graph's ranges become the
    // editor's. An overlay graph gets its painter.
    void AddGraph(YGraph* graph, bool takeRanges);
    const YList<YGraph*>& GetGraphs() const noexcept { return m_graphs; }
    // Forgets every graph, for an owner whose graphs go before the editor; overlay graphs
    // keep their painters and are not to be removed so.
    void RemoveAllGraphs();

    // Inclusive, in the control's coordinates; 0, 0, -1, -1 before the first layout.
    const YRectangle& GetPlotArea() const noexcept { return m_plot; }
    const YRectangle& GetFrameRect() const noexcept { return m_frame; }
    const YRectangle& GetOverlayArea() const noexcept { return m_overlay; }
    // x0, x1, y0, y1.
    const double* GetVisibleWindow() const noexcept { return m_window; }
    void GetMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;

    // Text makers over the stored functions; a null function restores the default.
    void SetXValueToText(ValueToText function) noexcept;
    void SetYValueToText(ValueToText function) noexcept;
    void SetRightYValueToText(ValueToText function) noexcept;
    void SetPointToText(PointToText function) noexcept;
    YString FormatX(double value);
    YString YValueToText(double value);
    YString RightYValueToText(double value);
    YString FormatPoint(const YPointF& point);
    // The value times 100 with "%", two decimals below a magnitude of 0.01, else one.
    static void DefaultValueToText(YString& text, YGraphEditor& editor, double value);
    // The x text, a line break, the y text.
    static void DefaultPointToText(YString& text, YGraphEditor& editor, const YPointF& point);

    // Graphs call it from their paint: the text is shown for this paint.
    void SetInfoText(const YString& text, const YColor& colour);
    // The box beside the point for a text of the size, kept inside the plot.
    YRectangle GetInfoTextRectangle(YPoint point, YSize size) const;
    // A box beside count boxes placed before it: where it is when it overlaps none, else just
    // above or just below one of them (above first), inside the plot and clear of all; false
    // when no such place is left (the box is then not shown).
    bool PlaceClearOf(YRectangle& box, const YRectangle* placed, int32_t count) const;
    // Draws the text in a box beside the point; a colour of alpha 0 is the inverse of
    // the drawer's colour 1.
    void DrawInfoText(YDrawer& drawer, YPoint point, const YString& text, const YColor& colour);
    // An information box: outlined in the grey of the fill colour (by luminance) at its
    // alpha, filled inside the outline with that grey at (alpha + 1) x 100 / 256, and the
    // text in the text colour two pixels inside the box.
    void DrawInfoBox(YDrawer& drawer, const YString& text, const YColor& fill,
                     const YColor& textColour, YFont* font, const YRectangle& box);

    // A window value moved to the nearest grid position of the last paint (the upper one
    // on a tie); unchanged when that paint recorded none.
    double SnapToGridX(double value);
    double SnapToGridY(double value);

    // Zooming around a point in editor coordinates; the window follows at once.
    void ZoomInAt(YPoint point);
    void ZoomOutAt(YPoint point);
    // The zoomers changed: the window, the display and the graphs' mappings follow.
    void UpdateVerticalRangeFromScrollBar();
    // The zoomers' change notification.
    void OnZoomerChange(const YOnNotifyParams& change);

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void GetDefaultSize(int32_t& width, int32_t& height) override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    void Actualise() override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    int32_t xLabelSpacing = 60;
    int32_t yLabelSpacing = 30;
    int32_t xGridSubdivisions = 4;
    int32_t yGridSubdivisions = 4;
    double xRange[2] = {0.0, 1.0};
    double yRange[2] = {0.0, 1.0};
    double rightYRange[2] = {0.0, 1.0};
    // Child controls below and right of the plot: the x zoomer writes x0 and x1, the y
    // zoomer runs from the top of the axis downward.
    YZoomer* zoomerX = nullptr;
    YZoomer* zoomerY = nullptr;
    YAxisRenderer* bottomRenderer = nullptr;
    YAxisRenderer* leftRenderer = nullptr;
    YAxisRenderer* rightRenderer = nullptr;
    YAxisRenderer* bottomOverride = nullptr;
    YAxisRenderer* leftOverride = nullptr;
    YAxisRenderer* rightOverride = nullptr;
    // Window positions of the grid lines an axis renderer gave at the last paint.
    std::vector<double> xGridPositions;
    std::vector<double> yGridPositions;
    // Held while the paint lays out axes; not owned.
    YSynchronizer* axisLock = nullptr;
    YControlInvalidator invalidator;

    const YString& GetInfoText() const noexcept { return m_infoText; }
    // The plain labels the last paint drew, axis by axis, each axis's two ends first.
    const std::vector<YGraphPlainLabel>& GetPlainLabels() const noexcept { return m_plainLabels; }
    YPointF GetDragStart() const noexcept { return m_dragStart; }
    YPointF GetDragEnd() const noexcept { return m_dragEnd; }

private:
    // The window value under a point of editor coordinates.
    YPointF ValueAt(YPoint point) const;
    bool IsInside(YPoint point) const;
    bool IsPlotEmpty() const noexcept;
    // Whether a gesture may change the window: a plot of at least a pixel each way.
    bool CanZoom() const noexcept;
    int32_t HandleOwnGesture(const YControlEvent& event, YPoint point, bool& done);
    int32_t OfferToGraphs(const YControlEvent& event);
    int32_t HandleLeftOver(const YControlEvent& event, YPoint point);
    double Snap(std::vector<double>& positions, bool& prepared, double value);
    void PaintXAxis(YDrawer& drawer, const struct YGraphPaintColors& colours);
    void PaintLeftAxis(YDrawer& drawer, const struct YGraphPaintColors& colours);
    void PaintRightAxis(YDrawer& drawer, const struct YGraphPaintColors& colours);
    void PaintPlainVerticalLabels(YDrawer& drawer, const struct YGraphPaintColors& colours,
                                  const YRectangle& band, const double range[2],
                                  YString (YGraphEditor::*text)(double), bool left);
    // The values of the plain labels of a vertical axis over a plot of the height: the
    // start, the end, then the inner ones from the start on.
    std::vector<double> PlainVerticalValues(const double range[2], int32_t height) const;
    // The side margin that holds the widest label of the axis (the renderer's, or the plain
    // ones without) beside the axis line, at least the least margin.
    int32_t SideMarginFor(YAxisRenderer* renderer, const double range[2],
                          YString (YGraphEditor::*text)(double), int32_t height);
    void DrawPlainLabels(YDrawer& drawer, const struct YGraphPaintColors& colours, int32_t axis,
                         std::vector<struct YGraphPlainText>& texts);
    void PaintZoomRectangle(YDrawer& drawer);

    YList<YGraph*> m_graphs;
    YRectangle m_plot{0, 0, -1, -1};
    YRectangle m_frame{0, 0, -1, -1};
    YRectangle m_overlay{0, 0, -1, -1};
    double m_window[4] = {0.0, 1.0, 0.0, 1.0};
    ValueToText m_xText;
    ValueToText m_yText;
    ValueToText m_rightYText;
    PointToText m_pointText;
    bool m_xGridPrepared = false;
    bool m_yGridPrepared = false;
    YPointF m_dragStart{};
    YPointF m_dragEnd{};
    YString m_infoText;
    YColor m_infoColor{};
    std::vector<YGraphPlainLabel> m_plainLabels;
    // The side margins with labels as the last layout found them.
    int32_t m_leftLabelMargin = LeastLabelMargin;
    int32_t m_rightLabelMargin = LeastLabelMargin;
};

// A selection rectangle: filled in the colour of the number at (alpha + 1) x 50 / 256 and
// outlined in a near-black made from the bytes of the number.
void YDrawSelectionRectangle(YDrawer& drawer, const YRectangle& rectangle, int32_t number);
