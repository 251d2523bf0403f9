#pragma once

#include <cstdint>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "dsp/envelope/YEnvelopePresetBase.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YGraph.h"
#include "gui/shapes/YStepSequencerEditor.h"

class YContent;
class YControl;
class YGraphEditor;
class YXMLItem;

// The index of the point in the envelope's list (by identity), or -1.
int32_t IndexOfPoint(const YEnvelope& envelope, const YEnvelope::Point* point) noexcept;

class YEnvelopeGraphBase : public YGraph
{
};

// The graph in which the user draws an envelope: the curve (filled from FillBase), a dot
// per point, a smoothing controller per point and a curvature circle per bending segment;
// points are dragged, selected, added, deleted, drawn and erased with the mouse, and a
// right click opens the point menu. Every read or change of the points runs under the
// owner's synchronizer (when given); painting draws from a copy taken under it.
class YEnvelopeGraph : public YGraphWithRanges<YEnvelopeGraphBase>, public YEnvelopePresetBase
{
public:
    // Flag bits beyond the graph family's.
    static constexpr uint32_t Enabled = InteractiveFlag;
    static constexpr uint32_t Visible = VisibleFlag;
    static constexpr uint32_t Dragging = 1u << 4;
    static constexpr uint32_t FillUnderCurve = 1u << 5;
    static constexpr uint32_t ChangePending = 1u << 7;
    static constexpr uint32_t NotifyImmediately = 1u << 10;
    static constexpr uint32_t OwnsEnvelope = 1u << 11;

    enum DragModes : int32_t
    {
        DragRectangle = 0,
        DragPoint = 1,
        DragSelection = 2,
        DragCurvature = 3,
        DragLine = 4,
        DragSmoothingLeft = 5,
        DragSmoothingRight = 6,
    };

    // Cursor numbers of the standard cursors.
    static constexpr int32_t CursorArrow = 0;
    static constexpr int32_t CursorLink = 4;
    static constexpr int32_t CursorPen = 6;
    static constexpr int32_t CursorMove = 9;
    static constexpr int32_t CursorUpDown = 11;
    static constexpr int32_t CursorLeftRight = 12;

    using PointTextFunction = YString (*)(YEnvelopeGraph& graph, const YEnvelope::Point& point);
    using ChangeEvent = YEvent<YOnNotifyParams, YHandlerNoAdditionals>;

    YEnvelopeGraph();
    ~YEnvelopeGraph() override;

    // Shows another envelope; with own the graph frees it when it is replaced or destroyed.
    // An owned envelope shown before is freed; a drag in progress ends.
    void AttachEnvelope(YEnvelope* envelope, bool own);
    YEnvelope* GetEnvelopePointer() const noexcept { return m_envelope; }

    void GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const override;
    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override;
    int32_t GetCursor(YGraphEditor& editor, YPoint point) override;
    // The mapping of the envelope's ranges, and the unit grids of "OverrideUnitsX/Y".
    void UpdateMapping(YGraphEditor& editor) override;
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // The preview of an envelope preset beside the preset's row: a 48 x 48 picture (scaled by
    // the style of the control's window) with a faint frame and the preset's curve, drawn in
    // the control's style and state. Only a preset made for the part's ranges ("minx", "maxx",
    // "miny" and "maxy", each absent one counting as the part's own written with six
    // decimals) gets one, and only over ranges of some extent: otherwise false, with the
    // content unchanged. Holds the part's synchronizer (when it has one) throughout.
    static bool DrawPresetPreview(YEnvelopePresetBase& part, YXMLItem& preset, YContent& content,
                                  YControl& control);

    YEnvelope* GetEnvelope() override { return m_envelope; }
    YSynchronizer* GetSynchronizer() override { return synchronizer; }
    // Posts OnChange, then OnChange2.
    void NotifyChanged() override;
    void GetHelpInfo(YXMLItem& help) override;
    // With NotifyImmediately posts both events; otherwise records changed in ChangePending.
    void NotifyChange(bool changed);

    // Installs (3 to 100 units) or clears the editor's x and y unit grids from the envelope's
    // unit counts, under the editor's data lock (the graph's own when the editor has none).
    void ApplyUnits(YGraphEditor& editor);

    // Whether the mapping puts the envelope on screen: a plot of at least a pixel and finite,
    // increasing ranges. A graph that cannot be mapped paints nothing and takes no input.
    bool IsMapped() const noexcept;

    // Hit tests in editor pixels (positions of points truncated); each answers an index or -1.
    int32_t HitTestPoint(int32_t x, int32_t y);
    int32_t HitTestCurvatureCircle(int32_t x, int32_t y);
    int32_t HitTestLine(int32_t x, int32_t y);
    // The point whose controller holds the pixel; left tells whether it lies left of the point.
    int32_t HitTestSmoothingController(int32_t x, int32_t y, bool& left);

    // The editing steps of the mouse, in editor pixels.
    void AddPoint(YGraphEditor& editor, int32_t x, int32_t y, int32_t direction);
    void DrawAt(YGraphEditor& editor, int32_t x, int32_t y, int32_t previousX);
    void ErasePoints(YGraphEditor& editor, int32_t x, int32_t y, int32_t previousX);
    bool DeletePointAt(YGraphEditor& editor, int32_t x, int32_t y);
    // The selected points, or every point when none is selected.
    void GetMenuPoints(YList<YEnvelope::Point*>& points);

    // The pixel of a value and the value of a pixel, by the last mapping.
    double PixelX(double x) const noexcept { return mapping.ToPixelX(x); }
    double PixelY(double y) const noexcept { return mapping.ToPixelY(y); }
    double ValueX(double px) const noexcept { return mapping.ToValueX(px); }
    double ValueY(double py) const noexcept { return mapping.ToValueY(py); }

    int32_t dragMode = DragRectangle;
    // The dragged point or segment; -1 when validation removed the dragged point.
    int32_t dragIndex = -1;
    YEnvelope::Point* segmentA = nullptr;
    YEnvelope::Point* segmentB = nullptr;
    // The pointer at the previous input event, editor pixels.
    YPoint lastPointer{0, 0};
    // x0, y0 (where the rectangle started), x1, y1 (its moving corner), in values.
    double selection[4] = {0, 0, 0, 0};
    // Double clicks and "Clear points" need more points than this.
    int32_t minPoints = 0;
    // Adding points stops at this count.
    int32_t maxPoints = 2147483647;
    // The dragged point's text; the editor's point text when null.
    PointTextFunction pointToText = nullptr;
    // The owner's lock around every access to the points; null for none. Not owned.
    YSynchronizer* synchronizer = nullptr;
    double fillBase = 0.0;
    // The steps of the step-sequencer window the point menu opens: no count until it is
    // first opened, the levels zero.
    YEnvelopeStepStorage steps;
    YLock lock;
    YAxisRendererIntegers xUnits;
    YAxisRendererIntegers yUnits;
    ChangeEvent onChange;
    ChangeEvent onChange2;

    // The compiled curve of the last paint, which hit tests and drag texts use.
    YEnvelopeComputer computer;

private:
    struct Colours;
    YString PointText(YGraphEditor& editor, const YEnvelope::Point& point);
    // The circle of segment i of the envelope, in values; false when it has none.
    bool CirclePosition(const YEnvelope& envelope, int32_t i, double& x, double& y);
    void PaintHandles(YGraphEditor& editor, YDrawer& drawer, const YEnvelope& shown,
                      const Colours& colours);
    bool OnLeftPress(YGraphEditor& editor, const YControlEvent& event, YPoint p, bool inside);
    bool OnMove(YGraphEditor& editor, const YControlEvent& event, YPoint p);
    void MovePoints(YGraphEditor& editor, const YControlEvent& event, YPoint p);
    void MoveCurvature(YPoint p);
    void MoveLine(YGraphEditor& editor, const YControlEvent& event, YPoint p);
    void MoveSmoothing(YPoint p);
    bool OnLeftRelease(YGraphEditor& editor, const YControlEvent& event);
    bool OnDoubleClick(YGraphEditor& editor, YPoint p, bool inside);
    bool OnRightRelease(YGraphEditor& editor, const YControlEvent& event, YPoint p);
    bool OnWheel(YGraphEditor& editor, const YControlEvent& event, YPoint p);
    bool OnKeyRelease(YGraphEditor& editor, const YControlEvent& event);
    bool PostPending();
    // Shows the point menu for the listed points (which it takes) at the pointer and returns.
    void RunMenu(YGraphEditor& editor, YPoint pointer, YList<YEnvelope::Point*>& points,
                 bool offerInsert);
    // A value of the envelope's range moved to the editor's grid.
    double SnapX(YGraphEditor& editor, double x) const;
    double SnapY(YGraphEditor& editor, double y) const;
    void FreeEnvelope();

    YEnvelope* m_envelope = nullptr;
    // Where the dragged line's ends stood at the last paint's copy.
    int32_t m_lineIndices[2] = {-1, -1};
};
