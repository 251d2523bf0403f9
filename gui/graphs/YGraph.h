#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"

class YDrawer;
class YGraphEditor;
class YXMLItem;
struct YControlEvent;

// A graph shown by a graph editor: a plain object (not a control) that the editor keeps
// in its list, never owns, and asks for colour and ranges, to paint into the plot area,
// to take mouse input, to name a cursor, for help lines, to recompute its mapping and
// to store and restore its state.
class YGraph : public YObject
{
public:
    // Flag bits; bits 4 and up belong to the derived graphs.
    static constexpr uint32_t InteractiveFlag = 1; // offered mouse events and cursor queries
    static constexpr uint32_t VisibleFlag = 2;     // painted and offered input
    static constexpr uint32_t OverlayFlag = 4;     // painted by its own overlay painter
    static constexpr uint32_t OnTopFlag = 8;       // painted in the editor's second pass

    class YOverlayPainter;

    YGraph() = default;
    YGraph(const YGraph&) = delete;
    YGraph& operator=(const YGraph&) = delete;
    ~YGraph() override = default;

    // The colour rule: the own colour when its alpha is not 0, else the drawer's colour
    // of the colour index; its alpha times the opacity, never fully transparent.
    virtual YColor GetColor(const YDrawer& drawer) const;
    // The full ranges; 0 to 1 on both axes here.
    virtual void GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const;
    // Draws into the drawer in editor coordinates; nothing here.
    virtual void Paint(YGraphEditor& editor, YDrawer& drawer);
    // Input in window coordinates; true when handled. Not handled here.
    virtual bool OnEvent(YGraphEditor& editor, const YControlEvent& event);
    // A cursor number for the point (window coordinates), or -1 for no opinion.
    virtual int32_t GetCursor(YGraphEditor& editor, YPoint point);
    // Adds the graph's lines to the editor's help record; nothing here.
    virtual void GetHelpInfo(YXMLItem& help);
    // Called whenever the plot area or the visible window changes.
    virtual void UpdateMapping(YGraphEditor& editor);
    // True when anything was stored; nothing is stored here.
    virtual bool StoreState(YXMLItem& element);
    virtual void RestoreState(YXMLItem& element);

    uint32_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(uint32_t flags) noexcept { m_flags = flags; }
    bool HasFlag(uint32_t flag) const noexcept { return (m_flags & flag) == flag; }
    void SetFlag(uint32_t flag, bool on) noexcept
    {
        m_flags = on ? m_flags | flag : m_flags & ~flag;
    }
    bool IsInteractive() const noexcept { return HasFlag(InteractiveFlag); }
    bool IsVisible() const noexcept { return HasFlag(VisibleFlag); }
    bool IsOverlay() const noexcept { return HasFlag(OverlayFlag); }
    bool IsOnTop() const noexcept { return HasFlag(OnTopFlag); }

    // Set by the editor for an overlay graph; not owned.
    YOverlayPainter* overlayPainter = nullptr;
    int32_t colorIndex = 1;
    YColor ownColor{};
    float opacity = 1.0f;

    // The colour rule on its own, for paint operations that inline it.
    static YColor ApplyColorRule(const YColor& own, int32_t index, float opacity,
                                 const YDrawer& drawer);

private:
    uint32_t m_flags = InteractiveFlag | VisibleFlag;
};

// The child control of the editor that paints one overlay graph above the editor's other
// content. It draws nothing of its own (control type 1), takes no focus, and hands mouse
// input and cursor queries to the editor, so that the editor and its graphs see them as
// if the painter were not there.
class YGraph::YOverlayPainter : public YControl
{
public:
    YOverlayPainter(YGraphEditor* editor, const YString& name, YGraph* graph);

    YGraph* GetGraph() const noexcept { return m_graph; }
    YGraphEditor* GetEditor() const noexcept { return m_editor; }

    // The graph paints through a drawer shifted by the overlay area, in editor
    // coordinates.
    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    YGraph* m_graph;
    YGraphEditor* m_editor;
};

// The value-to-pixel mapping of a graph with ranges. y scale and y step are negative:
// the first visible y value lies on the plot's bottom row and y grows upward.
struct YGraphMapping
{
    double xOffset = 0.0;
    double xScale = 0.0;
    double xStep = 0.0;
    double xOrigin = 0.0;
    double yOffset = 0.0;
    double yScale = 0.0;
    double yStep = 0.0;
    double yOrigin = 0.0;
    double xNormaliser = 0.0;
    double yNormaliser = 0.0;
    double xmin = 0.0;
    double xmax = 1.0;
    double ymin = 0.0;
    double ymax = 1.0;

    // From the full ranges, the plot area (inclusive) and the visible window x0, x1, y0,
    // y1 (fractions of the ranges). A plot less than one pixel wide or high maps
    // nothing: its scales and steps are 0.
    void Update(double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                const YRectangle& plot, const double window[4]) noexcept;
    // The same from the editor's plot area and visible window.
    void Update(const YGraphEditor& editor, double xMinimum, double xMaximum, double yMinimum,
                double yMaximum) noexcept;

    double ToPixelX(double x) const noexcept { return (x + xOffset) * xScale + xOrigin; }
    double ToPixelY(double y) const noexcept { return (y + yOffset) * yScale + yOrigin; }
    double ToValueX(double px) const noexcept { return (px - xOrigin) * xStep - xOffset; }
    double ToValueY(double py) const noexcept { return (py - yOrigin) * yStep - yOffset; }
    // Whether the mapping puts anything on screen (the plot is at least a pixel).
    bool IsEmpty() const noexcept { return xScale == 0.0 || yScale == 0.0; }
};

// A graph base whose full ranges are four fixed integers.
template <int XMin, int XMax, int YMin, int YMax> class YGraphWithRangesBase : public YGraph
{
public:
    void GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const override
    {
        xmin = XMin;
        xmax = XMax;
        ymin = YMin;
        ymax = YMax;
    }
};

// A graph that keeps the mapping of its ranges to the editor's plot area.
template <class Base> class YGraphWithRanges : public Base
{
public:
    using Base::Base;

    void UpdateMapping(YGraphEditor& editor) override
    {
        double xmin = 0.0, xmax = 1.0, ymin = 0.0, ymax = 1.0;
        this->GetRanges(xmin, xmax, ymin, ymax);
        mapping.Update(editor, xmin, xmax, ymin, ymax);
    }

    YGraphMapping mapping;
};
