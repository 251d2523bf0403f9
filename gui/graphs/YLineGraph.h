/*
 * Draws an owner's value as a vertical line and lets the mouse drag it sideways. ValueToPosition
 * turns the value into a place in the graph's range and the mapping turns that into a pixel
 * column, which painting, hit tests and the cursor share; a drag runs the same path backward
 * through PositionToValue. A press near the line sets DraggingFlag, moves write the value and post
 * onChange while it is set, and the release clears it. Without a value nothing is drawn or hit.
 */
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YPointF.h"
#include "gui/controls/YControlEvent.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"

// A graph over one value of its owner: it only points to the value (none until the owner
// sets it) and announces every change a drag makes through its change event.
template <class Base> class YLineGraphBase : public YGraphWithRanges<Base>
{
public:
    static constexpr uint32_t DraggingFlag = 16;
    static constexpr uint32_t WideFlag = 32;

    YLineGraphBase() { this->SetFlags(this->GetFlags() & ~(DraggingFlag | WideFlag)); }

    double* value = nullptr;
    YEvent<YOnNotifyParams> onChange;
};

// A vertical line across the plot at the value's position, dragged sideways.
template <class Base> class YLineGraphVertical : public YLineGraphBase<Base>
{
public:
    using Flags = YLineGraphBase<Base>;
    static constexpr uint32_t CursorResize = 12;

    // An override of one of these two needs the matching inverse in the other, or the line leaves
    // the mouse during a drag.
    virtual double ValueToPosition(double v) const { return v; }
    virtual double PositionToValue(double position) const { return position; }

    // The line's pixel column, unrounded.
    double LinePixel() const { return this->mapping.ToPixelX(ValueToPosition(*this->value)); }

    void Paint(YGraphEditor& editor, YDrawer& drawer) override
    {
        int32_t column = 0;
        // The null test comes first because LinePixel dereferences the value.
        if (this->value == nullptr || !YGraphPixel::Round(LinePixel(), column))
            return;
        const YColor colour = this->GetColor(drawer).WithAlphaScaled(120);
        const YRectangle& plot = editor.GetPlotArea();
        const auto line = [&](int32_t x, const YColor& c)
        {
            drawer.MoveToF(YPointF{static_cast<double>(x), static_cast<double>(plot.top)});
            drawer.LineToF(YPointF{static_cast<double>(x), static_cast<double>(plot.bottom)}, c,
                           YColorOp::Alphablend);
        };
        line(column, colour);
        if (this->HasFlag(Flags::WideFlag))
        {
            const YColor side = colour.WithAlphaScaled(128);
            line(column - 1, side);
            line(column + 1, side);
        }
        // Set again in each paint, since the text is shown for one paint only; the text function
        // gets the stored value, which is a log10 for the frequency line.
        if (this->HasFlag(Flags::DraggingFlag))
            editor.SetInfoText(editor.FormatX(*this->value), YColor{});
    }

    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override
    {
        if (this->value == nullptr)
            return false;
        const int32_t x = event.x - editor.GetOrigin().x;
        switch (event.code)
        {
        case YControlEvent::LeftPress:
            if (!IsNear(x))
                return false;
            this->SetFlag(Flags::DraggingFlag, true);
            return true;
        case YControlEvent::LeftRelease:
            if (!this->HasFlag(Flags::DraggingFlag))
                return false;
            this->SetFlag(Flags::DraggingFlag, false);
            return true;
        case YControlEvent::MouseMove:
        {
            if (!this->HasFlag(Flags::DraggingFlag) || this->mapping.IsEmpty())
                return false;
            // The mouse may leave the plot during a drag; the value then stops at the end of the
            // range.
            const double position = std::clamp(this->mapping.ToValueX(x), 0.0, 1.0);
            *this->value = PositionToValue(position);
            editor.Invalidate();
            YOnNotifyParams params;
            params.sender = this;
            this->onChange.Post(&YEventProcessor::GetGlobal(), params);
            return true;
        }
        default:
            return false;
        }
    }

    int32_t GetCursor(YGraphEditor& editor, YPoint point) override
    {
        if (this->value == nullptr)
            return -1;
        // During a drag the cursor stays even when the mouse is out of reach of a line held at the
        // end of the range.
        return this->HasFlag(Flags::DraggingFlag) || IsNear(point.x - editor.GetOrigin().x)
                   ? static_cast<int32_t>(CursorResize)
                   : -1;
    }

private:
    // Within 3 pixels of the truncated line column.
    bool IsNear(int32_t x) const
    {
        int32_t column = 0;
        if (!YGraphPixel::Truncate(LinePixel(), column))
            return false;
        // Computed in 64 bits because the column can be as far out as 2^30 either way; column 100
        // takes x from 97 to 103.
        const int64_t distance = static_cast<int64_t>(column) - x;
        return distance > -4 && distance < 4;
    }
};

// A vertical line over log10 of a frequency in Hz, 20 Hz to 20 kHz across the range.
class YLineGraphVerticalLogFrequency : public YLineGraphVertical<YGraphWithRangesBase<0, 1, 0, 1>>
{
public:
    static constexpr double LowLog = 1.3010299956639813;
    static constexpr double HighLog = 4.301029995663981;

    double ValueToPosition(double v) const override
    {
        // The value is already a log10: 2.30103 for 200 Hz gives 1 / 3, and values beyond the
        // range stand at its ends.
        return std::clamp((v - LowLog) / 3.0, 0.0, 1.0);
    }
    double PositionToValue(double position) const override
    {
        return std::clamp(position * 3.0 + LowLog, LowLog, HighLog);
    }
};
