#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"

class YDrawer;

// How an axis is drawn beside a meter or graph.
struct YAxisOptions
{
    // Least number of pixels between two labels.
    int32_t gap = 10;
    bool ticks = true;
    // Which edge carries the ticks: the top (left) one when set.
    bool side = false;
    int32_t tickLength = 2;
};

// One label of an axis: its text at a position 0 to 1 along the full range, with the
// scratch values of the last layout and the unlabelled grid positions that belong to it.
struct YAxisRendererLabel
{
    YContent content;
    double pixel = 0.0;
    double position = 0.0;
    double visiblePosition = 0.0;
    int32_t size = 0;
    YRectangle rectangle{0, 0, -1, -1};
    std::vector<double> furtherValues;
};

// What laying out an axis gives: the labels that fit (ascending), the grid lines as
// (pixel, position) pairs, and the renderer's grid flag.
struct YAxisLabelList
{
    struct GridLine
    {
        double pixel;
        double position;
    };
    std::vector<YAxisRendererLabel*> labels;
    std::vector<GridLine> gridLines;
    bool grid = false;

    // Both lists emptied, their storage freed.
    void Clear() noexcept
    {
        std::vector<YAxisRendererLabel*>().swap(labels);
        std::vector<GridLine>().swap(gridLines);
    }
};

// The labels of one axis, and which of them fit a rectangle without overlapping.
class YAxisRenderer
{
public:
    static constexpr int32_t Horizontal = 1;
    static constexpr int32_t Vertical = 2;
    // At most this many labels: a huge range in small steps stops there.
    static constexpr int32_t MaximalLabelCount = 4096;

    // Lays the labels out along the rectangle (orientation Horizontal or Vertical) over
    // the visible part start to end of the full range, keeping the gap between labels.
    virtual void LayoutLabels(YDrawer& drawer, const YRectangle& rectangle, int32_t orientation,
                              YAxisLabelList& layout, int32_t gap, double start, double end) = 0;

    // Lays the labels out over the whole range and draws their ticks and texts.
    static void Draw(YAxisRenderer& renderer, YDrawer& drawer, const YRectangle& rectangle,
                     int32_t orientation, const YAxisOptions& options);

    // The width of the widest label and the height of the tallest, as drawn; 0 without
    // labels.
    virtual void MeasureLabels(YDrawer& drawer, int32_t& width, int32_t& height);

protected:
    ~YAxisRenderer() = default;
};

// A renderer over a list of labels it owns.
class YAxisRendererList : public YAxisRenderer
{
public:
    using Label = YAxisRendererLabel;

    YAxisRendererList() = default;
    YAxisRendererList(const YAxisRendererList&) = delete;
    YAxisRendererList& operator=(const YAxisRendererList&) = delete;
    ~YAxisRendererList();

    void LayoutLabels(YDrawer& drawer, const YRectangle& rectangle, int32_t orientation,
                      YAxisLabelList& layout, int32_t gap, double start, double end) override;
    void MeasureLabels(YDrawer& drawer, int32_t& width, int32_t& height) override;

    // Deletes every label.
    void Clear();
    // A label of the text at the position (the caller keeps ascending order); false,
    // with nothing added, once the list is full.
    bool AddLabel(const YString& text, double position);

    YList<Label, 2> labels;
    bool grid = true;
};

// Integers min, min + step ... up to max.
class YAxisRendererIntegers : public YAxisRendererList
{
public:
    void SetRange(int32_t minimum, int32_t maximum, int32_t step);
};

// The same walk, each number followed by "%".
class YAxisRendererPercents : public YAxisRendererList
{
public:
    void SetRange(int32_t minimum, int32_t maximum, int32_t step);
};

// Volume on a square-root amplitude scale: "silence" at 0, then -120 dB, -114 dB ... in
// steps of 6 up to the top.
class YAxisRendererVolumedB : public YAxisRendererList
{
public:
    explicit YAxisRendererVolumedB(int32_t top);
};

// Volume on a linear dB scale from min to max.
class YAxisRendererVolumedBValues : public YAxisRendererList
{
public:
    void SetRange(double minimum, double maximum, int32_t step, bool unit);
};

// Frequencies on a log10 scale: 20, 50, 100, 200, 500, 1k ... 20k within the range, with
// unlabelled grid lines between them.
class YAxisRendererFrequencyLog : public YAxisRendererList
{
public:
    YAxisRendererFrequencyLog(double lowLog10, double highLog10);
};

// A control that draws one renderer's labels and ticks beside a meter or graph,
// horizontally when wider than tall.
class YStaticAxis : public YControl
{
public:
    YStaticAxis(YControl* parent, const YString& name, YAxisRenderer* renderer);

    // Wide and tall enough for every label whole, whichever way the axis runs.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;

    // Not owned.
    YAxisRenderer* renderer;
    YAxisOptions options;
};
