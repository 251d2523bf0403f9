#pragma once

#include <cstdint>

#include "gui/layouts/YLayoutSideBase.h"

// Takes a strip along one side of the area (0 left, 1 top, 2 right, 3 bottom) as thick
// as its thickest visible control: a left or right layout stacks its controls from top
// to bottom in a column, a top or bottom layout lines them up from left to right in a
// row. The area left for the following layouts loses the strip and one spacing.
class YLayoutSide : public YLayoutSideBase
{
public:
    YLayoutSide(YControl* owner, int32_t side) : YLayoutSideBase(owner, side) {}

    // Throw "Invalid side-layout direction." for a side outside 0 to 3 when the layout
    // holds controls, with nothing changed.
    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;
    // A lone plastic control first gets the minimal extent across the strip it needs
    // for the owner's minimal client extent along it.
    void GetMinimalSize(YControl* owner, YLayoutSizes& sizes) override;
    // A row lets the owner grow horizontally, a column vertically, where one of its
    // visible stretching controls may.
    uint8_t GetResizeFlags() override;

private:
    // Whether the strip is a column (left, right); throws for an invalid side.
    bool IsColumn() const;
    // The layout's only control, when it is visible and plastic; else null.
    YControl* LonePlasticControl() const;
};

class YLayoutLeft : public YLayoutSide
{
public:
    explicit YLayoutLeft(YControl* owner) : YLayoutSide(owner, 0) {}
};

class YLayoutTop : public YLayoutSide
{
public:
    explicit YLayoutTop(YControl* owner) : YLayoutSide(owner, 1) {}
};

class YLayoutRight : public YLayoutSide
{
public:
    explicit YLayoutRight(YControl* owner) : YLayoutSide(owner, 2) {}
};

class YLayoutBottom : public YLayoutSide
{
public:
    explicit YLayoutBottom(YControl* owner) : YLayoutSide(owner, 3) {}
};
