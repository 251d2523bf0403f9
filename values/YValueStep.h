#pragma once

#include "values/YValueText.h"
#include "values/YValueUnitT.h"

// A double whose value is always a whole multiple of a step: validation rounds
// it to the nearest multiple (halves upward) before it clamps it, so only a
// clamp to a minimum or maximum off the grid leaves it off the grid.
class YValueStepDouble : public YValueNumber<double, double, 0, 0>
{
public:
    // A number of its own, 0 within 0 to 100, on a grid of 0.01.
    YValueStepDouble();
    // Steps by the grid, or by 1 % of a range narrower than 100 steps.
    YValueStepDouble(const Reference& reference, double min, double max, double step);

    // The number definition and the attribute "step".
    void LoadDefinition(YXMLItem& definition) override;
    void Validate() override;

    double GetStepSize() const noexcept { return m_step; }
    // A step that is not positive, or too small to have a reciprocal, is
    // refused: the grid stays as it was.
    void SetStepSize(double step);

private:
    double m_step = 0.01;
    double m_reciprocal = 100.0;
};

// A step value shown and typed in percents.
using YValueStepPercents = YValueUnitT<YValueStepDouble, YFormatPercents, YParsePercents>;
