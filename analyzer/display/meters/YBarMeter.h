#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"

class YButton;
class YDrawer;

// A segmented bar, like the LEDs of a hardware meter, over a value range: it draws the
// whole range faintly, then the ranges of its list (not owned) in their colours. Values
// written into a range take effect at the next paint, which latches them. Vertical bars
// grow upward, horizontal ones to the right (whichever way the bar is longer).
class YBarMeter : public YControl
{
public:
    class Range
    {
    public:
        virtual ~Range() = default;
    };

    // A range of the bar: from and to are written through their pointers, which may be
    // pointed at the owner's values; each write marks the value changed.
    class RangeBase : public Range
    {
    public:
        RangeBase() noexcept : from(&m_ownFrom), to(&m_ownTo) {}
        RangeBase(const RangeBase&) = delete;
        RangeBase& operator=(const RangeBase&) = delete;

        virtual void Draw(YBarMeter& bar, YDrawer& drawer) = 0;
        // Copies the values in use into the latched ones.
        virtual void Latch() noexcept;

        void SetFrom(double value) noexcept
        {
            *from = value;
            fromChanged = true;
        }
        void SetTo(double value) noexcept
        {
            *to = value;
            toChanged = true;
        }

        bool enabled = true;
        double latchedFrom = 0.0;
        double latchedTo = 0.0;
        double* from;
        bool fromChanged = false;
        double* to;
        bool toChanged = false;

    private:
        double m_ownFrom = 0.0;
        double m_ownTo = 0.0;
    };

    // One colour: the own colour unless its alpha is 0, else the drawer's colour number.
    class RangeColor : public RangeBase
    {
    public:
        void Draw(YBarMeter& bar, YDrawer& drawer) override;

        int32_t colorIndex = 1;
        YColor color;
    };

    // The part below the split in the lower colour, the part above in the upper one.
    class Range2Colors : public RangeBase
    {
    public:
        void Draw(YBarMeter& bar, YDrawer& drawer) override;

        int32_t lowerColorIndex = 1;
        int32_t upperColorIndex = 5;
        YColor lowerColor;
        YColor upperColor;
        double split = 0.5;
    };

    // With text, a button "text" beside the bar (below a vertical bar, right of a
    // horizontal one, at the given height or width) whose clicks raise onNotify.
    YBarMeter(YControl* parent, const YString& name, bool withText = false, bool horizontal = false,
              int32_t font = 0, int32_t textWidth = 0, int32_t textHeight = 0);
    ~YBarMeter() override;

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override { return 3; }
    void Paint(YDrawer& drawer) override;

    // Lights the segments from..to in the colour, Alphablend. Nothing for an empty or
    // reversed range, for one wholly outside minimum..maximum, or when those bounds are
    // not finite or not increasing; a segment size below 1 counts as 1.
    void DrawSegments(YDrawer& drawer, double from, double to, const YColor& colour);
    // Where the bar's segments go: the control less its text, right and bottom exclusive.
    YRectangle GetBarRectangle() const;
    // The colour of the shaded rows: the strongest channel m moved to m + 64 below 128,
    // else to m - 64, the others in proportion; black becomes grey 64.
    static YColor ShadeColor(const YColor& colour) noexcept;

    YButton* GetTextControl() const noexcept { return m_text; }
    YList<RangeBase*>& GetRanges() noexcept { return m_ranges; }

    double minimum = 0.0;
    double maximum = 1.0;
    int32_t segmentSize = 2;
    // Raised when the text is clicked.
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> onNotify;

private:
    void OnTextClick(const YOnClickParams& click);

    YButton* m_text = nullptr;
    YList<RangeBase*> m_ranges;
};
